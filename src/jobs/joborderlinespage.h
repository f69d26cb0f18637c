#pragma once
// The Lines page of the job order screen: the "Job Line" and "Schedule
// Info" pages of the line page control, and the handlers of the lines
// dataset by their names: new-line defaults, the line type and code, the
// defaults a code brings, unit, quantities and packs, tax code and task,
// the stock warning, posting with the order pricing after it, and the
// pricing of a line: typed prices, discounts, costs, markups and margins,
// the repricing loops, the batch discount and the price information.
//
// Settings: JOBRULES.DEFAULTLINETYPE (a new line's type),
// PRICECHANGEDWITHCOST, SHOWSTOCKWARNINGMESSAGE, PLANNEDKITSETCOSTMETHOD,
// PLANNEDTASKBILLCOSTMETHOD; the company's DEFAULTTASKNAME and
// SALESRULES.DEACTIVATEORDERPRICINGMATRIX; the user's
// CANNOTCHANGEORDERPRICES and ALLOWCHANGINGCUSTOMERPRICE.

#include "jobs/joblinepricing.h"
#include "jobs/joborderlines.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace documents {
class TLineSpeedEntry;
}

namespace ui {
class TButtonEdit;
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace jobs {

class TfrmJobOrders;

class TJobOrderLines : public QObject {
    Q_OBJECT
public:
    explicit TJobOrderLines(TfrmJobOrders *Screen);
    ~TJobOrderLines() override;

    // --- handlers by their names
    void qryDetailLines_NewRecord(db::DataSet &Lines);
    void qryDetailLines_BeforePost(db::DataSet &Lines);
    void qryDetailLines_AfterPost();
    void qryDetailLines_AfterDelete();
    void qryDetailLines_LINECODEChange();
    void qryDetailLines_LINEUNITChange();
    void qryDetailLines_ORDERQTYChange();
    void qryDetailLines_PACKSIZEQTYChange();
    void qryDetailLines_TAXCODEChange();
    void qryDetailLines_TASKNAMEChange();
    void cbxLineTypePropertiesChange();
    void edtCodePropertiesButtonClick(int Button);
    bool edtCodePropertiesValidate(QString &Value, QString &Message);
    void edtCodeEnter();
    bool edtUnitPropertiesValidate(QString &Value, QString &Message);
    void edtTaskNamePropertiesButtonClick();
    bool edtTaskNamePropertiesValidate(QString &Value, QString &Message);
    void chbxOverrideScheduleLabourCodePropertiesChange();
    void SetUnitEditState();
    void RunJobOrderPricing();
    void CancelLineWithoutCode();
    // A double click on a custom product's line acts as its code edit's
    // "Custom Product" button; rows of the drag list dropped on the grid
    // become item lines, a line begun without a code giving way.
    void DBViewLinesDblClick();
    bool DBViewLinesDragOver(QObject *Source) const;
    void DBViewLinesDragDrop(QObject *Source);
    void RefreshLineControls();
    // The pack quantity shown, captioned with the pack size, only for an
    // item with one pack size entered by none of its dimensions; a new
    // line's quantity then follows its packs.
    void ArrangePackQtyControls();
    // The actual-issue grid's columns for the focused line: its type's
    // columns and the tracking its item keeps.
    void SetupActualIssueColumns();
    // The header's "Override Locations": its issue warehouse and location
    // are chosen only while it is ticked.
    void chbxOverridelocationsPropertiesChange();

    // --- pricing
    void CalculateJobLinePrice(bool CodeChanged);
    void qryDetailLines_ORDERUNITPRICEChange();
    void qryDetailLines_ORDERUNITINCLPRICEChange();
    void qryDetailLines_DISCOUNTPERCENTChange();
    void qryDetailLines_ORDERUNITCOSTChange();
    void qryDetailLines_ORDERUNITMARKUPChange();
    void qryDetailLines_ORDERUNITMARGINChange();
    void edtStdPricePropertiesEditValueChanged();
    void chbxOverridePropertiesEditValueChanged();
    void edtCost4PropertiesChange();
    void ApplyCostMarkupMargin();
    void OverrideLinePrice(const db::Decimal &NewPrice);
    // The price a freight line's consignments make (Line Freight) becomes
    // the line's order and standard price without a discount; the line is
    // priced and posted with the line-processing guard up.
    void TakeFreightPrice(const db::Money &Price);
    void RecalculateLinePrices(bool Force);
    void SupplierChangeTimerTimer();
    void CopyRecalcTimerTimer();
    void btnBatchDiscountClick();
    void btnPriceChangesClick();
    void mnuQtyBreakPricingClick();
    void mnuAlternateItemClick();
    // "Add-On Sale Items": the item's add-ons offered for the posted line.
    void mnuAddonSalesClick();
    // "Templates": template tasks copied into the job, then the order priced.
    void mnuBatchTemplatesClick();
    // --- the "Batch" bar (jobbatchbar.cpp): lines written by the shared
    // batch screens (document kind 0); a screen that wrote lines brings the
    // refresh, then the order pricing. Lists, items, descriptors, kitsets
    // and catalogue lines need a task that takes multiple job lines.
    void mnuListsClick();
    void mnuItemsClick();
    void mnuDescriptorsClick();
    void mnuBatchKitSetsClick();
    void mnuCatalogueClick();
    // "Issues": the job's issue screen (TfrmJobOrders::mnuBatchIssuesClick).
    void mnuBatchIssuesClick();
    // After a batch screen wrote lines: the order (its list row while it is
    // being added) and its lines read again, the last line current.
    void RefreshAfterBatchEntry();
    QString GetOrderPriceLevel() const;
    // "Alter Markups": the lines of each group repriced from their cost
    // by its new markup, the job held meanwhile and recalculated after.
    void acAlterMarkupsExecute();

    // --- the values bar: eight hidden edits over the header's order and
    // actual values, each mirrored into the bar's figure while the bar's
    // combo shows its kind.
    void edtOrigOrderAmtPropertiesChange();
    void edtOrigOrderCostPropertiesChange();
    void edtJOBMarkupPropertiesChange();
    void edtJOBMarginPropertiesChange();
    void edtACTOrderAmtPropertiesChange();
    void edtACTCostsPropertiesChange();
    void edtACTMarkupPropertiesChange();
    void edtACTMarginPropertiesChange();
    // The bar's four figures of the order (Actual false) or the actuals.
    void MirrorValuesBar(bool Actual);

    // The pricing mode of each line.
    JobLinePricingModes PricingModes;
    // The on-hand quantity of the focused item line at the header's site.
    double OnHandQty = 0;
    CostEntryKind CostEntry = CostEntryKind::Cost;
    // The custom-product flags of the current line.
    bool CustomSourced = false;
    bool CustomStyleManual = false;
    bool CustomStyleFeatures = false;

    // Enter walking the "Job Line" editors of a new line in the order of
    // JOBRULES.SPEEDENTRYORDER, and "Set Speed Entry Order".
    documents::TLineSpeedEntry *SpeedEntry = nullptr;
    // "Set Speed Entry Order" of the links menu.
    void mnuSetSpeedEntryOrderClick();

    // --- components
    QWidget *tsJobLine = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QPushButton *btnPriceChanges = nullptr;
    QPushButton *btnBatchDiscount = nullptr;

private:
    JobPricingContext headerContext() const;
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    QString orderNumber() const;
    qint64 lineKey() const;
    void fieldChanged(const QString &Field);
    void priceEntered(const QString &Field);
    void costEntered(CostEntryKind Kind);
    void applyCodeDefaults();
    void stockWarning();
    void lookUpCost();
    void runLoop(const QString &Progress, const std::function<bool(db::DataSet &)> &Select,
                 const std::function<void(db::DataSet &)> &Prepare);
    void repriceAll();
    void buildPage();
    // The batch bar's buttons, before the bar's stretch.
    void buildBatchBar(QBoxLayout *Bar);
    // Lines and descriptors screens by Which (0 lists, 1 items, 2
    // descriptors, 3 kitsets, 4 catalogue): the task test, the screen, and
    // after lines were written the refresh and the order pricing.
    void runBatchEntry(int Which);
    void buildValuesMirrors();
    void mirrorValue(const char *Hidden, const char *Bar, bool Actual);
    // The pages, code buttons, roll-up boxes and locks of the focused
    // line's type and task.
    void showLineTypeControls();
    QWidget *control(const char *Name) const;
    ui::TGridDBTableView *actualIssuesView() const;
    QPointer<TfrmJobOrders> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem, m_unitItem, m_taskItem;
    // Whether the rules script run by the code change accepted the line.
    std::optional<bool> m_customScriptAccepted;
    bool m_newLine = false;
    bool m_relocate = false;
    QVariant m_relocateKey;
    // The tasks' places read once in a loop over the lines, which changes
    // no task: set while runLoop runs.
    std::optional<QHash<QString, int>> m_loopTaskSequences;
};

} // namespace jobs
