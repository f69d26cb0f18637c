#pragma once
// The descriptor master "Descriptors": the list of descriptors (non-stock
// line codes) and the Detail page of one, on which descriptors are made
// (from scratch or as copies of others, through the code creation dialog),
// edited, checked, saved and deleted, and from which the descriptor's
// pricing, costing, properties, markups, mobility and web texts, linked
// documents, images, history notes and freight rates are opened with its
// code.
//
// A descriptor's code and unit can be typed only while it is new. Opened
// with a code and the add flag (a purchase screen's offer to create a
// typed code that does not exist), the screen starts a new descriptor
// under that code without the dialog, until the first save.

#include "items/descriptors/frmnewdescriptorcode.h"
#include "platform/ui/screenform.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBImage;
class TDBMemo;
class TDBSpinEdit;
}

namespace items {

class TfrmDescriptorMaster : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmDescriptorMaster(QWidget *parent = nullptr);
    ~TfrmDescriptorMaster() override;

    // The code and add flag of the open routine, acted on when the screen
    // first shows.
    void setStartCode(const QString &Code, bool AddWithCode);
    // An open screen asked for a code again: pending edits are saved, the
    // list is positioned on the code and its Detail page shown when found.
    void positionOnCode(const QString &Code);
    // The code the screen's actions take: of the focused list row on the
    // List page, of the entry on the Detail page.
    QString currentCode() const;
    bool addWithCodeMode() const { return m_addWithCode; }

    // --- the screen's own actions, answered for the main data module's
    // actions of the same names while the screen is active
    ui::TAction *acDescriptorPricing = nullptr;
    ui::TAction *acDescriptorCosting = nullptr;
    ui::TAction *acDescriptorProperties = nullptr;
    ui::TAction *acDescriptorMarkups = nullptr;
    ui::TAction *acDescMobilityandWeb = nullptr;
    ui::TAction *acDescriptorDocuments = nullptr;
    ui::TAction *acDescriptorImages = nullptr;
    ui::TAction *acDescriptorNotes = nullptr;
    ui::TAction *acFreightRates = nullptr;

    // --- the button strip
    QToolButton *btnPricing = nullptr;
    QToolButton *btnCosting = nullptr;
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuDescriptorsReports = nullptr;
    QWidget *DBNavigator = nullptr;

    // --- the Detail page
    QGroupBox *gbxMain = nullptr;
    ui::TDBEdit *edtDescriptorCode = nullptr;
    ui::TButtonEdit *edtDescriptorUnit = nullptr;
    ui::TDBEdit *edtDescription = nullptr;
    ui::TDBEdit *edtBarcode = nullptr;
    ui::TDBComboBox *cbxStatus = nullptr;
    ui::TDBComboBox *cbxDescriptorUse = nullptr;
    QLabel *lblFreeForm = nullptr;
    ui::TDBCheckBox *chkFreeForm = nullptr;

    QTabWidget *pcSettings = nullptr;
    QWidget *tsSettings = nullptr;
    QWidget *tsAdditional = nullptr;
    QWidget *tsRental = nullptr;
    QWidget *tsFreight = nullptr;
    QWidget *tsOnCharge = nullptr;
    QWidget *tsBudget = nullptr;
    QWidget *tsTimes = nullptr;
    // Settings
    ui::TButtonEdit *edtCategory = nullptr;
    ui::TButtonEdit *edtSubCategory = nullptr;
    ui::TButtonEdit *edtPricingGroup = nullptr;
    ui::TButtonEdit *edtAnalysisGroup = nullptr;
    ui::TButtonEdit *edtTaxGroup = nullptr;
    ui::TButtonEdit *edtCostCentre = nullptr;
    ui::TButtonEdit *edtIncomeCostCentre = nullptr;
    ui::TDBComboBox *cbxSourcedBy = nullptr;
    ui::TDBDateEdit *edtIntroDate = nullptr;
    ui::TDBSpinEdit *edtLeadTime = nullptr;
    ui::TButtonEdit *edtPrimarySupplier = nullptr;
    ui::TDBEdit *edtSellPrice = nullptr;
    ui::TDBEdit *edtSellPriceIncTax = nullptr;
    QLabel *lblBuyPrice = nullptr;
    ui::TDBEdit *edtBuyPrice = nullptr;
    ui::TDBCheckBox *chkWarrantyApplies = nullptr;
    ui::TButtonEdit *edtWarrantyCode = nullptr;
    ui::TDBCheckBox *chkPriceFromReceiptCost = nullptr;
    QLabel *lblMarkup = nullptr;
    ui::TDBEdit *edtReceiptCostMarkup = nullptr;
    ui::TDBEdit *edtDutyPercent = nullptr;
    ui::TDBEdit *edtUnitWeight = nullptr;
    ui::TDBEdit *edtUnitVolume = nullptr;
    ui::TDBEdit *edtUnitArea = nullptr;
    ui::TDBCheckBox *chkExcludeFromWeb = nullptr;
    ui::TDBCheckBox *chkExcludeFromContainers = nullptr;
    ui::TDBCheckBox *chkSegmentedBarcode = nullptr;
    ui::TDBCheckBox *chkIncludeInBtoB = nullptr;
    ui::TDBComboBox *cbxMobilityQtyStyle = nullptr;
    ui::TDBComboBox *cbxMobilityQtyAggregate = nullptr;
    ui::TDBComboBox *cbxMobilityQtyLinkedTo = nullptr;
    ui::TButtonEdit *edtLinkedAsset = nullptr;
    ui::TButtonEdit *edtReadingName = nullptr;
    ui::TDBImage *imgMobilityImage = nullptr;
    // Additional
    ui::TDBVerticalGrid *AdditionalFieldsView = nullptr;
    QGroupBox *gbxAdditionalFields = nullptr;
    // Rental
    ui::TDBCheckBox *chkRentalFlag = nullptr;
    ui::TButtonEdit *edtRentalItemCode = nullptr;
    ui::TDBEdit *edtRentalDefaultQty = nullptr;
    ui::TDBCheckBox *chkRentalQtyLinked = nullptr;
    // Freight
    ui::TDBCheckBox *chkFreightFlag = nullptr;
    QPushButton *btnFreightRates = nullptr;
    // On Charge
    ui::TDBCheckBox *chkOnChargeFlag = nullptr;
    ui::TButtonEdit *edtOnChargeCustomer = nullptr;
    ui::TDBComboBox *cbxOnChargeAction = nullptr;
    // Budget
    ui::TButtonEdit *edtBudgetRepresentative = nullptr;
    ui::TButtonEdit *edtAccumulateCode = nullptr;
    // Times
    ui::TDBCheckBox *chkOverridePickTime = nullptr;
    ui::TDBEdit *edtPickMinutes = nullptr;
    ui::TDBCheckBox *chkMultipleByQty = nullptr;
    // Notes
    QTabWidget *pcNotes = nullptr;
    ui::TDBMemo *memGeneralNotes = nullptr;
    ui::TDBMemo *memSalesNotes = nullptr;
    ui::TDBMemo *memJobNotes = nullptr;
    ui::TDBMemo *memPurchaseNotes = nullptr;
    ui::TDBMemo *memAssemblyNotes = nullptr;
    ui::TDBEdit *edtSalesMessage = nullptr;
    ui::TDBEdit *edtJobMessage = nullptr;
    ui::TDBEdit *edtPurchaseMessage = nullptr;
    ui::TDBEdit *edtAssemblyMessage = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildButtons(QWidget *strip);
    void buildDetailPage();
    QWidget *buildSettingsPage();
    void buildOtherSettingPages();
    void buildNotes(QWidget *parent);
    void buildActions();
    void bindEntryEvents();
    void FormShow();
    // The new-record event: the code dialog (unless a code was given), then
    // a descriptor from scratch, a copy, or the new record given up.
    void entryNewRecord(db::DataSet &Entry);
    void entryAfterPost();
    void entryFieldChanged(db::Field &Field);
    void copyDescriptor(const NewDescriptorCode &Choice);
    void startAddWithCode();
    // Enabling of the Detail page's fields from the entry's state and values.
    void applyFieldRules();
    void placeAdditionalFields();
    // Runs the main data module's action of that name (the active screen's
    // own action answers it), or the screen's own when there is none.
    void runMainAction(const QString &Name, ui::TAction *Own);
    // Saves pending edits, then opens the routine with the current code.
    void openForCurrentCode(const std::function<void(const QString &code)> &open);
    void moveList(int step);
    void pageShown();

    QString m_startCode;
    bool m_addWithCode = false;
    bool m_shown = false;
    bool m_additionalFields = false;
    NewDescriptorCode m_pendingCopy;
};

// The open routine: a new screen, or the open one positioned on the code
// (pending edits saved first). With AddWithCode a new screen starts a new
// descriptor under the code.
void ShowDescriptorMaster(const QString &Code, bool AddWithCode);

} // namespace items
