#pragma once
// The item master "Items": the stock items of the company, a searchable
// list and the Detail page of one item. Items are created here (from
// scratch or as copies, through the "Item Code Creation" dialog), edited
// and deleted, and every item sub-screen is opened from here with the
// current item's code: units, pack sizes, batches, colours, sizes, grades,
// revisions, properties, pricing, costing, availability and the rest.
//
// Other screens open it with ShowItemMaster, positioned on an item code,
// or with a new item already started under a code a user typed elsewhere.

#include "platform/ui/screenform.h"

#include <QPointer>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBSpinEdit;
struct ButtonEditorItem;
}

namespace items {

struct NewItemCodeAnswer;

// A panel dropped down under its button (the button toggles it; clicking
// elsewhere closes it).
class TItemPopupPanel;

class TfrmItemMaster : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmItemMaster(QWidget *parent = nullptr);
    ~TfrmItemMaster() override;

    // --- the entry routine's requests
    // Before the screen is shown: the code to show, or with Create the
    // code of a new item to start (acts once, when the screen shows).
    void setStartRequest(const QString &ItemCode, bool Create);
    // The open screen asked for another item: pending edits are saved and
    // the list goes to the item; its Detail page shows when it is there.
    void locateItem(const QString &ItemCode);
    // A new item under the given code, without the code dialog.
    void startNewItemWithCode(const QString &ItemCode);

    // The item code the links work on: the list's current row on the List
    // page, the entry's on the Detail page.
    QString currentItemCode() const;
    // Runs a command of the links by its action name: the main data
    // module's action (which hands over to this screen's own action of the
    // name), or this screen's action when the module has none.
    void runLink(const QString &ActionName);

    // --- state kept from the entry routine to closing
    bool addingWithGivenCode() const { return m_addingWithGivenCode; }
    bool pricingOpened() const { return m_pricingOpened; }
    bool costingOpened() const { return m_costingOpened; }

    // --- components
    db::SqlDataSet *qryItemImages_ = nullptr;
    QWidget *grpDetail = nullptr;       // the Detail group
    QScrollArea *sbDetail = nullptr;
    QToolButton *btnRelated = nullptr;  // menu pmnuLinks
    QToolButton *btnReports = nullptr;  // menu pumnuItemsReports
    QMenu *pumnuItemsReports = nullptr;

    // header
    QLabel *lblItemCode = nullptr;
    ui::TDBEdit *edtItemCode = nullptr;
    ui::TButtonEdit *edtItemUnit = nullptr;
    ui::TDBEdit *edtDescription = nullptr;
    ui::TDBEdit *edtBarcode = nullptr;
    ui::TDBComboBox *cbxItemStatus = nullptr;

    // settings pages
    QTabWidget *pcSettings = nullptr;
    QWidget *tsSettings = nullptr;
    QWidget *tsManufInfo = nullptr;
    QWidget *tsAdditional = nullptr;
    QWidget *tsOrderDims = nullptr;
    QWidget *tsBudget = nullptr;
    QWidget *tsTimes = nullptr;
    ui::TButtonEdit *edtCategory = nullptr;
    ui::TButtonEdit *edtSubCategory = nullptr;
    ui::TButtonEdit *edtPricingGroup = nullptr;
    ui::TButtonEdit *edtAnalysisGroup = nullptr;
    ui::TButtonEdit *edtTaxGroup = nullptr;
    ui::TDBComboBox *cbxSupplyMethod = nullptr;
    ui::TButtonEdit *edtManufacturer = nullptr;
    ui::TButtonEdit *edtBrand = nullptr;
    ui::TDBEdit *edtModel = nullptr;
    ui::TDBEdit *edtWebLink = nullptr;
    ui::TDBEdit *edtRTFPath = nullptr;
    ui::TDBVerticalGrid *cvAdditionalFields = nullptr;
    ui::TDBCheckBox *chbxUseLength = nullptr;
    ui::TDBCheckBox *chbxUseWidth = nullptr;
    ui::TDBCheckBox *chbxUseDepth = nullptr;
    ui::TDBCheckBox *chbxUsePackSize = nullptr;
    ui::TDBCheckBox *chbxLengthFixed = nullptr;
    ui::TDBCheckBox *chbxWidthFixed = nullptr;
    ui::TDBCheckBox *chbxDepthFixed = nullptr;
    ui::TDBEdit *edtLengthValue = nullptr;
    ui::TDBEdit *edtWidthValue = nullptr;
    ui::TDBEdit *edtDepthValue = nullptr;
    ui::TDBEdit *edtConversionFactor = nullptr;
    QPushButton *btnPackSizes = nullptr;
    ui::TButtonEdit *edtBudgetCode = nullptr;
    ui::TDBCheckBox *chbxOverridePickTime = nullptr;
    ui::TDBCheckBox *chbxMultipleByQty = nullptr;
    ui::TDBEdit *edtPickMinutes = nullptr;
    ui::TButtonEdit *edtSetupGroup = nullptr;

    // item sales settings
    ui::TDBCheckBox *chbxWarrantyApplies = nullptr;
    QLabel *lblWarrantyCode = nullptr;
    ui::TButtonEdit *edtWarrantyCode = nullptr;
    ui::TDBCheckBox *chbxCreateCustAsset = nullptr;
    QPushButton *btnCustomerAssetOptions = nullptr;
    ui::TDBCheckBox *chbxAddOnSalesApply = nullptr;
    QPushButton *btnAddOnSales = nullptr;
    QLabel *lblConfiguredBy = nullptr;
    ui::TDBComboBox *cbxConfiguredBy = nullptr;
    QPushButton *btnConfiguredItemCode = nullptr;

    // inventory information
    ui::TDBEdit *edtOnhandQty = nullptr;
    QPushButton *btnAvailability = nullptr;
    QLabel *lblReorderLevel = nullptr;
    ui::TDBEdit *edtReorderLevel = nullptr;
    QLabel *lblReorderQty = nullptr;
    ui::TDBEdit *edtReorderQty = nullptr;
    ui::TDBEdit *edtReorderMultiple = nullptr;
    ui::TDBEdit *edtLeadTime = nullptr;
    ui::TDBComboBox *cbxReorderBasis = nullptr;
    ui::TDBEdit *edtSupplyQty = nullptr;
    ui::TDBEdit *edtDemandQty = nullptr;
    ui::TButtonEdit *edtPrimarySupplier = nullptr;
    ui::TDBComboBox *cbxSourcedBy = nullptr;
    QPushButton *btnAdditionalInventorySettings = nullptr;
    ui::TDBEdit *edtSellPrice = nullptr;
    ui::TDBEdit *edtSellPriceIncTax = nullptr;
    QLabel *lblBuyPrice = nullptr;
    ui::TDBEdit *edtBuyPrice = nullptr;
    QPushButton *btnPricing = nullptr;
    QPushButton *btnCosting = nullptr;
    ui::TDBCheckBox *chbxActualCosting = nullptr;
    ui::TDBCheckBox *chbxPriceFromReceiptCost = nullptr;
    QLabel *lblReceiptCostMarkup = nullptr;
    ui::TDBEdit *edtReceiptCostMarkup = nullptr;
    QLabel *imgMobilityImage = nullptr;

    // inventory tracking
    ui::TDBCheckBox *chbxSerialTracked = nullptr;
    ui::TDBCheckBox *chbxSerialKit = nullptr;
    QLabel *lblKitList = nullptr;
    ui::TButtonEdit *edtKitList = nullptr;
    ui::TDBCheckBox *chbxExpiryTracked = nullptr;
    ui::TDBCheckBox *chbxRevisionTracked = nullptr;
    QLabel *lblCurrentRevision = nullptr;
    ui::TButtonEdit *edtCurrentRevision = nullptr;
    ui::TDBCheckBox *chbxBatchTracked = nullptr;
    QPushButton *btnBatches = nullptr;
    ui::TDBCheckBox *chbxBatchRequiresQC = nullptr;
    ui::TDBCheckBox *chbxColourTracked = nullptr;
    QPushButton *btnColours = nullptr;
    ui::TDBCheckBox *chbxGradeTracked = nullptr;
    QPushButton *btnGrades = nullptr;
    ui::TDBCheckBox *chbxSizeTracked = nullptr;
    QPushButton *btnSizes = nullptr;
    ui::TDBCheckBox *chbxContainerBatchNonMix = nullptr;
    ui::TButtonEdit *edtContainerContentGroup = nullptr;
    ui::TDBCheckBox *chbxUseVirtualContainer = nullptr;

    // notes
    QTabWidget *pcNotes = nullptr;
    ui::TDBMemo *memItemNotes = nullptr;
    ui::TDBMemo *memSalesNotes = nullptr;
    ui::TDBMemo *memJobNotes = nullptr;
    ui::TDBMemo *memPurchaseNotes = nullptr;
    ui::TDBMemo *memAssemblyNotes = nullptr;
    ui::TDBEdit *edtSalesMessage = nullptr;
    ui::TDBEdit *edtPurchaseMessage = nullptr;
    ui::TDBEdit *edtJobMessage = nullptr;
    ui::TDBEdit *edtAssemblyMessage = nullptr;

    // pop-up panels
    TItemPopupPanel *pnlAdditionalInventorySettings = nullptr;
    TItemPopupPanel *pnlCustomerAssetOptions = nullptr;
    TItemPopupPanel *pnlConfiguredItemCode = nullptr;
    ui::TDBComboBox *cbxABCClass = nullptr;
    ui::TDBEdit *edtCycleCode = nullptr;
    ui::TDBCheckBox *chbxAlternateAvailable = nullptr;
    ui::TButtonEdit *edtAlternateItemCode = nullptr;
    ui::TButtonEdit *edtIssueWarehouse = nullptr;
    ui::TButtonEdit *edtIssueLocation = nullptr;
    ui::TButtonEdit *edtReceiptWarehouse = nullptr;
    ui::TButtonEdit *edtReceiptLocation = nullptr;
    ui::TDBDateEdit *dteIntroDate = nullptr;
    ui::TDBCheckBox *chbxNoNegativeStock = nullptr;
    ui::TDBEdit *edtDutyPercent = nullptr;
    ui::TDBCheckBox *chbxBackflush = nullptr;
    ui::TDBCheckBox *chbxExcludeFromWeb = nullptr;
    ui::TDBCheckBox *chbxPurchaseWarranty = nullptr;
    ui::TButtonEdit *edtPurchaseWarrantyCode = nullptr;
    ui::TDBCheckBox *chbxItemSuperseded = nullptr;
    ui::TButtonEdit *edtSupersessionCode = nullptr;
    ui::TDBCheckBox *chbxExcludeFromPOS = nullptr;
    ui::TDBCheckBox *chbxSegmentedBarcode = nullptr;
    ui::TDBCheckBox *chbxMultiScan = nullptr;
    ui::TButtonEdit *edtPickingClass = nullptr;
    ui::TDBSpinEdit *spnPickingSequence = nullptr;
    ui::TDBCheckBox *chbxIncludeInBtoB = nullptr;
    ui::TButtonEdit *edtAssetType = nullptr;
    ui::TDBCheckBox *chbxCreateAssetSchedule = nullptr;
    ui::TButtonEdit *edtServicePlan = nullptr;
    ui::TDBCheckBox *chbxCreateAssetRecurring = nullptr;
    ui::TDBComboBox *cbxRecurringPeriod = nullptr;
    ui::TButtonEdit *edtTemplateCode = nullptr;
    ui::TButtonEdit *edtJobType = nullptr;
    ui::TDBSpinEdit *spnRecurringFrequency = nullptr;
    ui::TDBCheckBox *chbxNearestWorkDay = nullptr;
    ui::TDBComboBox *cbxPredictiveStyle = nullptr;
    ui::TButtonEdit *edtReadingType = nullptr;
    ui::TDBEdit *edtReadingValue = nullptr;
    ui::TDBCheckBox *chbxConfiguredTemplate = nullptr;
    ui::TDBComboBox *cbxCodeStructure = nullptr;

    // right-hand panel of the wide layout
    QWidget *pnlRight = nullptr;
    QTabWidget *pcRightPanel = nullptr;
    QWidget *tsItemImages = nullptr;
    QWidget *tsAdditionalFields = nullptr;
    QLabel *imgItem = nullptr;
    QWidget *pnlImageNavigator = nullptr;
    QToolButton *btnPriorImage = nullptr;
    QToolButton *btnNextImage = nullptr;

protected:
    void acAddExecute() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildDetailPage();
    void buildPopupPanels();
    void buildActions();
    void bindEvents();
    void formShow();

    // entry events
    void entryNewRecord(db::DataSet &entry);
    void entryBeforePost(db::DataSet &entry);
    void entryAfterPost(db::DataSet &entry);
    void afterContainerTrackingTurnedOn(const QString &ItemCode);
    void copyNewItem(const NewItemCodeAnswer &answer);

    // pages and the list
    void pageChanged();
    void listRowChanged();
    // The entry shows the list's current row.
    void entryFollowsList();

    // the shown item
    void itemChanged();
    void applyEnablingRules();
    void applyTrackingLock();
    void applyPrimarySupplierLookup();
    void updateImage();
    void showImageOfRow();
    void updateMobilityImage();
    void applyWideLayout();
    bool isWideLayout() const;

    // links
    void openForItem(const QString &Routine, const QVariantList &ArgumentsAfterCode = {});
    void revisionButtonClick(ui::TButtonEdit &edit, int button);
    bool revisionRefused(ui::TButtonEdit &edit, QString &value, QString &error);
    void chooseRtfFile();
    void openWebLink();

    bool entryFlag(const char *field) const;
    QString entryText(const char *field) const;

    // The state of the screen (reset with each instance).
    QString m_keptCode;
    bool m_createWithCode = false;
    bool m_addingWithGivenCode = false;
    bool m_cancellingInsert = false;
    bool m_containerTrackingOn = false;
    bool m_pricingOpened = false;
    bool m_costingOpened = false;
    bool m_shownOnce = false;
    QString m_deletedCode;
    std::unique_ptr<NewItemCodeAnswer> m_pendingCopy;
    std::unique_ptr<ui::ButtonEditorItem> m_revisionEditor;
};

// Opens the item master (or brings it forward): positioned on ItemCode
// when given, or, with Create and a code, starting a new item under it.
void ShowItemMaster(const QString &ItemCode = QString(), bool Create = false);

} // namespace items
