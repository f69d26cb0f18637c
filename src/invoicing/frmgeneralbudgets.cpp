/*
 * Edits budgets on a document screen: a list, a header kept in BUDGETMASTER and lines kept in
 * BUDGETDETAIL, joined by BUDGETNAME. budgetSpec() describes the screen to the base class, and the
 * constructor then adds signal handlers and locks. The overridden actions work on the line data
 * set while the lines page is shown and fall back to the base otherwise. The header's class and
 * styles feed new lines and decide which style values may be typed. After a line is stored or
 * deleted, rereadLines() fetches the values the database derives and applies the locks again.
 */
#include "invoicing/frmgeneralbudgets.h"

#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "invoicing/budgetrules.h"
#include "invoicing/frmbudgetcomparisons.h"
#include "invoicing/frmcostcentretrans.h"
#include "invoicing/frmglobaltaxcodechange.h"
#include "invoicing/frminventorywipvalue.h"
#include "invoicing/frmnewbudget.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"

#include <QCloseEvent>
#include <QDate>
#include <QTabWidget>
#include <QTimer>

namespace invoicing {

namespace {

using namespace ui;

QPointer<TfrmGeneralBudgets> frmGeneralBudgets;

const QStringList kClassAndStyles{QStringLiteral("cbxBudgetClass"), QStringLiteral("cbxStyle1"),
                                  QStringLiteral("cbxStyle2"), QStringLiteral("cbxStyle3"),
                                  QStringLiteral("cbxBillingOrDelivery")};

const FormSpec kBudgetDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpBudget", .columns = 2, .fields = {
            {.name = "edtBudgetName", .field = "BUDGETNAME", .caption = "Budget Name", .maxLength = 50, .span = 2},
            fieldOf(FieldKind::Spin, "spnBudgetYear", "BUDGETYEAR", "Budget Year"),
            comboField("cbxValueType", "BUDGETVALUETYPE", "Budget Type", "BUDGET_VALUETYPE"),
            comboField("cbxBudgetClass", "BUDGETCLASS", "Budget Class", "BUDGET_CLASS"),
            comboField("cbxBillingOrDelivery", "BILLINGORDELIVERY", "Billing or Delivery", "BILLING_DELIVERY"),
            comboField("cbxStyle1", "BUDGETSTYLE1", "Budget Style 1", "BUDGET_STYLE"),
            comboField("cbxStyle2", "BUDGETSTYLE2", "Budget Style 2", "BUDGET_STYLE"),
            comboField("cbxStyle3", "BUDGETSTYLE3", "Budget Style 3", "BUDGET_STYLE"),
            readOnlyField("edtTotalValue", "BUDGETTOTALVALUE", "Total Value"),
            {.name = "memNotes", .field = "BUDGETNOTES", .kind = FieldKind::Memo, .caption = "Notes", .span = 2}}}}}}};

// The shared BUDGET_STYLE editor is taken as the starting point and then turned into a list-only
// combo, so a style can be picked but not typed freely.
ColumnDecl styleColumn(const char *Field, const char *Caption)
{
    ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), 64};
    c.properties = core::RepositoryEditor(QStringLiteral("BUDGET_STYLE"));
    c.properties.kind = EditorKind::Combo;
    c.properties.dropDownListOnly = true;
    return c;
}

ColumnDecl valueColumn(const char *Field, const char *Caption)
{
    ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), 52};
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

// Columns for the lines grid. The field names follow patterns that other methods rebuild,
// BUDGETSTYLEnVALUE and PERIODnVALUE, so a renamed column would no longer get its lookup or
// caption.
QList<ColumnDecl> lineColumns()
{
    QList<ColumnDecl> c{styleColumn("BUDGETSTYLE1", "Budget Style 1"), valueColumn("BUDGETSTYLE1VALUE", "Style 1 Value"),
                        styleColumn("BUDGETSTYLE2", "Budget Style 2"), valueColumn("BUDGETSTYLE2VALUE", "Style 2 Value"),
                        styleColumn("BUDGETSTYLE3", "Budget Style 3"), valueColumn("BUDGETSTYLE3VALUE", "Style 3 Value")};
    // "Period 1" to "Period 12" are placeholders until periodCaptions() replaces them for the
    // budget's year.
    for (int n = 1; n <= 12; ++n)
        c << ColumnDecl{QStringLiteral("PERIOD%1VALUE").arg(n), QStringLiteral("Period %1").arg(n), 62};
    ColumnDecl spread{QStringLiteral("SPREADFACTOR"), QStringLiteral("Spread Factor"), 52, 1177};
    spread.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ColumnDecl total{QStringLiteral("BUDGETTOTALVALUE"), QStringLiteral("Total Value"), 64};
    total.readOnly = true;
    total.footer = SummaryKind::Sum;
    // Twenty-one columns on a laptop's width: narrow, their captions on
    // two lines.
    c << ColumnDecl{QStringLiteral("ANNUALVALUE"), QStringLiteral("Annual Spread Amount"), 70} << spread << total;
    return c;
}

} // namespace

documents::DocumentScreenSpec TfrmGeneralBudgets::budgetSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("BUDGETMASTER");
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmGeneralBudgets");
    s.caption = QStringLiteral("Budgets");
    ColumnDecl name{"BUDGETNAME", "Budget Name", 160};
    name.footer = SummaryKind::Count;
    s.list = common::MasterList(
        QStringLiteral("BUDGETMASTER"),
        QStringLiteral("select BUDGETNAME, BUDGETYEAR, BUDGETCLASS, BUDGETVALUETYPE, BUDGETTOTALVALUE, BUDGETSTYLE1, "
                       "BUDGETSTYLE2, BUDGETSTYLE3, SYSUNIQUEID from BUDGETMASTER order by SYSDATECREATED, SYSUNIQUEID"),
        {name, {"BUDGETYEAR", "Budget Year", 80}, {"BUDGETCLASS", "Budgetr Class", 90}, {"BUDGETVALUETYPE", "Budget Type", 90},
         {"BUDGETTOTALVALUE", "Total Value", 110}, {"BUDGETSTYLE1", "Budget Style 1", 120},
         {"BUDGETSTYLE2", "Budget Style 2", 120}, {"BUDGETSTYLE3", "Budget Style 3", 120}});
    s.detail = kBudgetDetail;
    s.codeField = QStringLiteral("BUDGETNAME");
    s.storeName = QStringLiteral("GeneralBudgets");
    // BUDGETNAME is the link to the lines, so it can be typed only while the budget is new.
    s.rules = {enabledWhileNew({"edtBudgetName"})};
    s.defaults = [](db::DataSet &entry, const QString &) {
        const QVariantMap initial{{QStringLiteral("BUDGETYEAR"), QDate::currentDate().year()},
                                  {QStringLiteral("BUDGETCLASS"), QStringLiteral("Sales")},
                                  {QStringLiteral("BUDGETVALUETYPE"), QStringLiteral("Revenue")},
                                  {QStringLiteral("BUDGETSTYLE1"), QStringLiteral("All")},
                                  {QStringLiteral("BUDGETSTYLE2"), QStringLiteral("All")},
                                  {QStringLiteral("BUDGETSTYLE3"), QStringLiteral("All")},
                                  {QStringLiteral("BILLINGORDELIVERY"), QStringLiteral("Billing")}};
        for (auto it = initial.cbegin(); it != initial.cend(); ++it)
            entry.fieldByName(it.key()).setValue(it.value());
    };
    // One lines page is declared, which gives it index 0; onLines() relies on that.
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Budget Name: ",
                     .dataSet = "qryDetailLines_", .table = "BUDGETDETAIL", .linkField = "BUDGETNAME",
                     .orderBy = "SYSUNIQUEID", .columns = lineColumns(), .view = "DBEntryView"}};
    d.commonTextMemos = {QStringLiteral("memNotes")};
    return d;
}

TfrmGeneralBudgets::TfrmGeneralBudgets(QWidget *parent) : TDocumentScreen(budgetSpec(), parent)
{
    resize(1200, 680);
    qryDetailLines_ = linesDataSet();
    DBEntryView = linesView();
    tsLines = linesPage();
    if (tsList)
        pcMaster->setTabText(pcMaster->indexOf(tsList), QStringLiteral("List"));
    if (tsEntry)
        pcMaster->setTabText(pcMaster->indexOf(tsEntry), QStringLiteral("Detail"));
    // m_blanking mutes this handler while the screen itself writes line fields, so only changes
    // from elsewhere, such as typing, clear a style value.
    connect(qryDetailLines_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (!m_blanking)
            core::RunHandler([this, Field] { lineStyleChanged(Field); });
    });
    // Column tags are set for the current line, so they must follow each move to another row.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { styleValueLookups(); });
    // Values the database derives (the line's and the budget's totals) show
    // as soon as a line is stored.
    connect(qryDetailLines_, &db::DataSet::recordPosted, this,
            [this] { QTimer::singleShot(0, this, [this] { core::RunHandler([this] { rereadLines(); }); }); });
    // Queued like the reread after posting, so the data set finishes its delete before it is read
    // again.
    qryDetailLines_->afterDelete = [this](db::DataSet &) { QMetaObject::invokeMethod(this, [this] { rereadLines(); }, Qt::QueuedConnection); };
    // The lines are made with the class and styles: those stay as they are
    // once there is a line; the year and the type can still change.
    rules()->add({.targets = kClassAndStyles, .fields = {QStringLiteral("BUDGETNAME")},
                  .predicate = [this](db::DataSet &e) { return !budgetHasLines(e); }});
    // The billing or delivery choice has a second rule besides the line lock: its predicate holds
    // only when the trimmed class is exactly Sales.
    rules()->add({.targets = {QStringLiteral("cbxBillingOrDelivery")}, .fields = {QStringLiteral("BUDGETCLASS")},
                  .predicate = [](db::DataSet &e) {
                      return db::variantText(e.fieldByName(QStringLiteral("BUDGETCLASS")).value()).trimmed()
                             == QLatin1String("Sales");
                  }});
    connect(qryDetailLines_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    for (const char *f : {"BUDGETSTYLE1VALUE", "BUDGETSTYLE2VALUE", "BUDGETSTYLE3VALUE"}) {
        TGridColumn *c = DBEntryView->columnByFieldName(QLatin1String(f));
        // The first 12 characters name the style field: BUDGETSTYLE1VALUE gives BUDGETSTYLE1.
        const QString style = QString::fromLatin1(f).left(12);
        c->cellStyle = [this, style](int row, TGridColumn::CellStyle &cell) {
            // The row being edited shows its style as typed.
            const QVariant v = row == qryDetailLines_->recNo() && qryDetailLines_->isEditing()
                                   ? qryDetailLines_->fieldByName(style).value()
                                   : qryDetailLines_->valueAt(row, style);
            const QString s = db::variantText(v).trimmed();
            // A lookup number of 0 means the style takes no value under this budget class, so the
            // cell is locked and marked as not applicable. This is decided per row, whereas the
            // column tag serves the current row only.
            cell.readOnly = BudgetStyleLookup(s, entry("BUDGETCLASS")) == 0;
            cell.notApplicable = cell.readOnly;
        };
    }
}

QString TfrmGeneralBudgets::entry(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field)).trimmed();
}

bool TfrmGeneralBudgets::onLines() const
{
    return linesPageShown() == 0;
}

void TfrmGeneralBudgets::acAddExecute()
{
    if (onLines()) {
        // A line needs a stored budget to belong to, so a nameless or still inserted header adds
        // nothing. updateActions() greys out the action by the same test.
        if (entry("BUDGETNAME").isEmpty() || qryMasterEntry_->state() == db::DataSetState::Insert)
            return;
        if (qryDetailLines_->isEditing())
            qryDetailLines_->post();
        qryDetailLines_->append();
        return;
    }
    // A header that can't be saved stops the action, so typed changes are not lost to the new
    // budget.
    if (hasPendingEdits() && !saveEntry())
        return;
    QString name;
    bool fromScratch = true;
    if (!ShowNewBudget(name, fromScratch))
        return;
    // From scratch, the name starts a new entry on this screen. Otherwise the list is queried
    // again first, so that locateCode() can find the budget under its new name.
    if (fromScratch) {
        startNewWithCode(name);
        return;
    }
    searchList();
    locateCode(name);
}

void TfrmGeneralBudgets::acSaveExecute()
{
    if (onLines()) {
        if (qryDetailLines_->isEditing())
            qryDetailLines_->post();
        return;
    }
    TDocumentScreen::acSaveExecute();
}

void TfrmGeneralBudgets::acCancelExecute()
{
    if (onLines()) {
        if (qryDetailLines_->isEditing())
            qryDetailLines_->cancel();
        return;
    }
    TDocumentScreen::acCancelExecute();
}

void TfrmGeneralBudgets::acDeleteExecute()
{
    if (onLines()) {
        // A line under edit can't be deleted; it has to be saved or cancelled first. The question
        // is asked only after these tests pass.
        if (!qryDetailLines_->isEmpty() && !qryDetailLines_->isEditing()
            && core::ShowMessageDialog(QStringLiteral("Delete Record?"), core::MsgKind::Confirmation,
                                       ui::BtnYes | ui::BtnNo) == ui::mrYes)
            qryDetailLines_->deleteRecord();
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// The base sets the actions for the header first, and the lines page then overrides four of them,
// so the base call has to stay in front.
void TfrmGeneralBudgets::updateActions()
{
    TDocumentScreen::updateActions();
    if (!MasterActions || !onLines())
        return;
    const bool editing = qryDetailLines_->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(!editing && qryDetailLines_->isActive() && !qryDetailLines_->isEmpty());
    acAdd->setEnabled(!entry("BUDGETNAME").isEmpty() && qryMasterEntry_->state() != db::DataSetState::Insert);
}

bool TfrmGeneralBudgets::validateEntry(db::DataSet &Entry)
{
    if (db::variantText(Entry.fieldByName(QStringLiteral("BUDGETNAME")).value()).trimmed().isEmpty()) {
        core::ShowMessageDialog(kEnterBudgetName, core::MsgKind::Information, ui::BtnOK);
        if (auto *w = component<QWidget>(QStringLiteral("edtBudgetName")))
            w->setFocus();
        return false;
    }
    return TDocumentScreen::validateEntry(Entry);
}

void TfrmGeneralBudgets::recordShown()
{
    TDocumentScreen::recordShown();
    applyBudgetLocks();
}

void TfrmGeneralBudgets::fieldChanged(db::Field &field)
{
    TDocumentScreen::fieldChanged(field);
}

// Counts the stored lines in the database, not those in the grid. An inserted header or an empty
// name answers false without a query, which keeps class and styles open on a new budget.
bool TfrmGeneralBudgets::budgetHasLines(db::DataSet &Entry) const
{
    const QString name = db::variantText(Entry.fieldByName(QStringLiteral("BUDGETNAME")).value()).trimmed();
    if (Entry.state() == db::DataSetState::Insert || name.isEmpty())
        return false;
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select count(*) from BUDGETDETAIL where BUDGETNAME = :N"),
                           {{QStringLiteral("N"), name}}, core::companyReadTransaction())
               .toInt()
           > 0;
}

// Evaluates the rules afresh, needed because adding or deleting a line changes budgetHasLines()
// without touching a header field.
void TfrmGeneralBudgets::applyBudgetLocks()
{
    rules()->apply();
}

// Renames the twelve period columns for the budget's year and the financial start month. A missing
// or non-positive year falls back to the current one.
void TfrmGeneralBudgets::periodCaptions()
{
    const int year = entry("BUDGETYEAR").toInt();
    const QStringList captions = BudgetPeriodCaptions(year > 0 ? year : QDate::currentDate().year(), FinancialStartMonth());
    // Periods count from 1 and the caption list from 0, so period 12 takes captions.at(11), and
    // the list must hold twelve entries.
    for (int n = 1; n <= 12; ++n)
        if (TGridColumn *c = DBEntryView->columnByFieldName(QStringLiteral("PERIOD%1VALUE").arg(n)))
            c->setCaption(captions.at(n - 1));
}

// Puts the lookup number for each style of the current line into the tag of its value column, with
// the class taken from the header.
void TfrmGeneralBudgets::styleValueLookups()
{
    if (!qryDetailLines_->isActive())
        return;
    const QString cls = entry("BUDGETCLASS");
    for (int n = 1; n <= 3; ++n) {
        const QString style =
            db::variantText(qryDetailLines_->fieldByName(QStringLiteral("BUDGETSTYLE%1").arg(n)).value()).trimmed();
        if (TGridColumn *c = DBEntryView->columnByFieldName(QStringLiteral("BUDGETSTYLE%1VALUE").arg(n)))
            c->setTag(BudgetStyleLookup(style, cls));
    }
}

// A value chosen for the old style has no meaning under the new one, so it is cleared to null: a
// change of BUDGETSTYLE2 empties BUDGETSTYLE2VALUE. The tags are then set again, since the lookup
// depends on the style.
void TfrmGeneralBudgets::lineStyleChanged(const QString &Field)
{
    static const QStringList styles{QStringLiteral("BUDGETSTYLE1"), QStringLiteral("BUDGETSTYLE2"),
                                    QStringLiteral("BUDGETSTYLE3")};
    if (!styles.contains(Field))
        return;
    if (qryDetailLines_->isEditing()) {
        m_blanking = true;
        qryDetailLines_->fieldByName(Field + QStringLiteral("VALUE")).setValue(QVariant());
        m_blanking = false;
    }
    styleValueLookups();
}

// The header can have changed since the lines were last shown, so captions and lookups are set
// again at each showing.
void TfrmGeneralBudgets::linesShown(int)
{
    periodCaptions();
    styleValueLookups();
}

// Copies the header's three styles into the new line. With m_blanking set the copies don't set off
// lineStyleChanged() one by one, and the lookups are set once at the end.
void TfrmGeneralBudgets::newLineDefaults(int, db::DataSet &Row)
{
    m_blanking = true;
    for (const char *f : {"BUDGETSTYLE1", "BUDGETSTYLE2", "BUDGETSTYLE3"})
        Row.fieldByName(QLatin1String(f)).setValue(qryMasterEntry_->fieldByName(QLatin1String(f)).value());
    m_blanking = false;
    styleValueLookups();
}

// Rereads the lines and returns to the row that was current. A line under edit stops it, because
// rereading would discard the typing; the header is likewise refreshed only when not being edited.
void TfrmGeneralBudgets::rereadLines()
{
    if (!qryDetailLines_->isActive() || qryDetailLines_->isEditing())
        return;
    // The id is taken before the reread, which may move the current row; with no lines it stays
    // null and nothing is located.
    const QVariant id = qryDetailLines_->isEmpty() ? QVariant()
                                                   : qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // The budget's total as the database keeps it now.
    if (!qryMasterEntry_->isEditing() && !qryMasterEntry_->isEmpty())
        qryMasterEntry_->refreshRecord();
    qryDetailLines_->reread();
    if (!db::isNullValue(id))
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), id);
    applyBudgetLocks();
    updateActions();
}

bool TfrmGeneralBudgets::pageChanging(QWidget *From, QWidget *To)
{
    // Going to a page other than the list needs a budget to show: either a loaded one or one being
    // inserted.
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert
        && (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty()))
        return false;
    // Lines hang on the stored header, so going to them saves it first, and a refused save stops
    // the move.
    if (To != tsList && To != tsEntry && qryMasterEntry_->isEditing() && !saveEntry())
        return false;
    // A line left in edit is posted on the way out; if it is still being edited afterwards, the
    // page stays.
    if (From != tsList && From != tsEntry && qryDetailLines_->isEditing()) {
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing())
            return false;
    }
    return true;
}

// Settles a pending line first and leaves the header to the base, which runs only once the line is
// no longer being edited.
void TfrmGeneralBudgets::closeEvent(QCloseEvent *event)
{
    if (qryDetailLines_->isEditing()) {
        const bool save = core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                                  core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                          == ui::mrYes;
        core::RunHandler([&] { save ? qryDetailLines_->post() : qryDetailLines_->cancel(); });
        // Still editing means that the save did not go through, so the window stays open with the
        // typed line.
        if (qryDetailLines_->isEditing()) {
            event->ignore();
            return;
        }
    }
    TDocumentScreen::closeEvent(event);
}

void ShowGeneralBudgets()
{
    documents::TDocumentScreen::openScreen(frmGeneralBudgets);
}

void RegisterBudgetScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowGeneralBudgets"), [](const QVariantList &) {
        ShowGeneralBudgets();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowBudgetComparisons"), [](const QVariantList &) {
        ShowBudgetComparisons();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowJobBudgetComparisons"), [](const QVariantList &) {
        ShowJobBudgetComparisons();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryWipValue"), [](const QVariantList &) {
        ShowInventoryWipValue();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCostCentreTransactions"), [](const QVariantList &) {
        ShowCostCentreTransactions();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowGlobalTaxCodeChange"), [](const QVariantList &) {
        ShowGlobalTaxCodeChange();
        return QVariant();
    });
}

} // namespace invoicing
