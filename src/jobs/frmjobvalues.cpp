/*
 * Shows the planned, invoiced and projected figures of one job, and lets its completion
 * percentages for cost and hours be overridden. The constructor hands the specification to the
 * base screen, adds two tables of figures to the resulting page, and reads the estimating rule
 * that decides whether the override boxes can be used. Edits then come in through fieldChanged: a
 * changed override or estimate reads the entry's stored figures into a JobCompletion, runs the
 * completion rules on it and writes the results back to the entry. The derived percentages are
 * worked out afresh after that and go only into read-only edits, not into the entry. The open
 * routines share one guarded pointer to the screen.
 */
#include "jobs/frmjobvalues.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/jobtasks.h"
#include "jobs/jobvaluerules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/formspec.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace jobs {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so the functions below can test it
// instead of keeping a separate open flag.
QPointer<TfrmJobValues> frmJobValues;

const QString kOrderNumber = QStringLiteral("ORDERNUMBER");
// The two sides double as column prefixes: kCost with "CALCULATEDPERCENT" gives
// COSTCALCULATEDPERCENT. Both are four letters long, which fieldChanged relies on when it cuts the
// side from a field name.
const QString kCost = QStringLiteral("COST");
const QString kTime = QStringLiteral("TIME");

// The stored figure of the entry as a decimal; 0 when null.
db::Decimal entryDecimal(db::DataSet &Entry, const QString &Field)
{
    return documents::decimalValue(Entry.fieldByName(Field).value());
}

// The columns of one side of the completion: cost or hours.
struct CompletionColumns {
    QString actual, planned, projected, proPlan;
};
// These names are looked up and not built from the side, because they don't follow one pattern:
// JOBACTUALCOSTS is plural, JOBACTUALTIME is not. A side other than kCost gets the hours columns.
CompletionColumns columnsOf(const QString &Side)
{
    if (Side == kCost)
        return {QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("JOBPLANNEDCOSTS"),
                QStringLiteral("JOBPROJECTEDCOSTS"), QStringLiteral("JOBPROPLANCOSTPERCENT")};
    return {QStringLiteral("JOBACTUALTIME"), QStringLiteral("JOBPLANNEDTIME"), QStringLiteral("JOBPROJECTEDTIME"),
            QStringLiteral("JOBPROPLANTIMEPERCENT")};
}

// Takes a copy of the stored figures of one side, with nulls read as 0. The completion rules
// change only this copy, so the caller has to write back the fields it wants kept.
JobCompletion readCompletion(db::DataSet &Entry, const QString &Side)
{
    const CompletionColumns c = columnsOf(Side);
    JobCompletion j;
    j.Calculated = entryDecimal(Entry, Side + QStringLiteral("CALCULATEDPERCENT"));
    j.Estimated = entryDecimal(Entry, Side + QStringLiteral("ESTIMATEDPERCENT"));
    j.Variance = entryDecimal(Entry, Side + QStringLiteral("VARIANCETOCALC"));
    j.Actual = entryDecimal(Entry, c.actual);
    j.Planned = entryDecimal(Entry, c.planned);
    j.Projected = entryDecimal(Entry, c.projected);
    j.ProjectedOverPlanned = entryDecimal(Entry, c.proPlan);
    return j;
}

// Hours are kept as floating point, money and percentages as decimals.
QVariant asColumn(const db::Decimal &Value, bool Hours)
{
    return Hours ? QVariant(Value.toDouble()) : QVariant::fromValue(Value);
}

// Built as an ordinary check field and then locked, for flags that are shown here but not edited.
FieldSpec readOnlyCheck(const QString &name, const QString &field, const QString &caption)
{
    FieldSpec f = checkField(name, field, caption);
    f.readOnly = true;
    return f;
}

// The fields of one progress group (cost or hours), named by prefix.
QList<FieldSpec> progressFields(const QString &Prefix, const QString &Side, const QString &Projected)
{
    // Prefix is the mixed-case part of the widget names and Side the upper-case part of the column
    // names: "Cost" and "COST" give chkCostOverride bound to COSTCALCULATEDOVERRIDE. The
    // constructor and UpdateEstimateEditing find these widgets by name and skip one they can't
    // find, so a renamed widget would lose its enabling without an error.
    const CompletionColumns c = columnsOf(Side);
    // The percentage of plan and the remaining figure are only displayed, so their columns are
    // chosen in place below and are not part of CompletionColumns.
    const bool cost = Side == kCost;
    return {readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("Planned"), c.planned, QStringLiteral("Planned")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("Actual"), c.actual, QStringLiteral("Actual")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("PercentOfPlan"),
                          cost ? QStringLiteral("JOBACTPLANCOSTPERCENT") : QStringLiteral("JOBACTPLANTIMEPERCENT"),
                          QStringLiteral("% of Plan")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("Remaining"),
                          cost ? QStringLiteral("JOBREMAININGCOSTS") : QStringLiteral("JOBREMAININGTIME"),
                          QStringLiteral("Remaining Planned")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("CalculatedPercent"),
                          Side + QStringLiteral("CALCULATEDPERCENT"), QStringLiteral("Calculated %")),
            besidePrevious(readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("CompletionComment"),
                                         Side + QStringLiteral("COMPLETIONCOMMENT"), QString())),
            wholeRow(checkField(QStringLiteral("chk") + Prefix + QStringLiteral("Override"),
                                Side + QStringLiteral("CALCULATEDOVERRIDE"),
                                QStringLiteral("Override the System Calculated Completion %"))),
            editField(QStringLiteral("edt") + Prefix + QStringLiteral("EstimatedPercent"),
                      Side + QStringLiteral("ESTIMATEDPERCENT"), QStringLiteral("Estimated Completion %")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("Variance"),
                          Side + QStringLiteral("VARIANCETOCALC"), QStringLiteral("Calc-Est Diff")),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("Projected"), c.projected, Projected),
            readOnlyField(QStringLiteral("edt") + Prefix + QStringLiteral("ProjectedPercent"), c.proPlan,
                          QStringLiteral("% of Planned"))};
}

} // namespace

// Static because the constructor passes the result to the base class, before this object's own
// members exist. The names given here are also a contract with the rest of the class: grpJob
// anchors the value tables and lblCustomer is the label that recordShown retitles.
common::RecordScreenSpec TfrmJobValues::jobValuesSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmJobValues");
    s.caption = QStringLiteral("Job Values");
    s.list = common::MasterList(
        QStringLiteral("JOBHEADER"),
        QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ORDERDESCRIPTION, JOBTYPE, INVOICESTYLE, CUSTOMER, "
                       "ORIGINALTOTALAMOUNT, INVOICEDTOTALAMOUNT from JOBHEADER order by SYSDATECREATED"),
        {{"ORDERNUMBER", "Order No", 90}, {"ORDERSTATUS", "Status", 80}, {"ORDERDESCRIPTION", "Description", 220},
         {"JOBTYPE", "Job Type", 90}, {"INVOICESTYLE", "Invoice Style", 120}, {"CUSTOMER", "Customer", 160},
         {"ORIGINALTOTALAMOUNT", "Job Value", 90}, {"INVOICEDTOTALAMOUNT", "Invoice Value", 90}});
    // "is distinct from" also keeps jobs whose status is null. A plain <> would give null for them
    // and drop them from the list along with the closed ones.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("ORDERSTATUS is distinct from 'Closed'"));
    // A doubled && in a caption shows as one ampersand, since Qt reads a single one as the mark of
    // a shortcut letter. The table captions in buildValueGroups are written the same way.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlJobValues", .groups = {
            {.name = "grpJob", .columns = 4, .fields = {
                readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
                readOnlyField("edtOrderDate", "ORDERDATE", "Order Date"),
                readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
                readOnlyField("edtInvoiceStyle", "INVOICESTYLE", "Invoice Style"),
                wholeRow(readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description")),
                labelled(wholeRow(readOnlyField("edtCustomer", "CUSTOMER", "Customer or Site")), "lblCustomer"),
                readOnlyCheck("chkRetentionApplies", "RETENTIONAPPLIES", "Retention Applies"),
                readOnlyField("edtRetentionPercent", "RETENTIONPERCENT", "Retention %")}},
            {.name = "grpCostProgress", .caption = "Costs && Progress", .columns = 2,
             .fields = progressFields(QStringLiteral("Cost"), kCost, QStringLiteral("Projected Cost"))},
            {.name = "grpTimeProgress", .caption = "Time && Progress", .columns = 2,
             .fields = progressFields(QStringLiteral("Time"), kTime, QStringLiteral("Projected Hours")),
             .besidePrevious = true},
            {.name = "grpWIP", .caption = "Current Work in Progress Valuation", .columns = 2,
             .fields = {readOnlyField("edtWIPValue", "CURRENTWIPVALUE", "WIP Value")}}}}}};
    s.codeField = kOrderNumber;
    s.storeName = QStringLiteral("JobValues");
    s.standardKeys = true;
    return s;
}

TfrmJobValues::TfrmJobValues(QWidget *parent) : TRecordScreen(jobValuesSpec(), parent)
{
    resize(1340, 720);
    // The base constructor has built the detail page by now, so its widgets can be found by name.
    // The same holds for grpJob, which buildValueGroups needs.
    lblCustomer = findChild<QLabel *>(QStringLiteral("lblCustomer"));
    buildValueGroups();
    // The comments sit beside the calculated completion, without a caption
    // of their own.
    for (const QString &side : {QStringLiteral("Cost"), QStringLiteral("Time")})
        if (QWidget *comment = findChild<QWidget *>(QStringLiteral("edt") + side + QStringLiteral("CompletionComment")))
            comment->setAccessibleName(side + QStringLiteral(" Completion Comment"));

    auto *schedule = MasterActions->add(QStringLiteral("acInvoiceSchedule"), QStringLiteral("Jobs"),
                                        QStringLiteral("Invoice Schedule"));
    schedule->setHandler([this] { core::RunHandler([this] { btnInvoiceScheduleClick(); }); });
    btnInvoiceSchedule = actionStrip()->addActionButton(schedule, QStringLiteral("btnInvoiceSchedule"));
    // Read when the screen is made: whether completion is typed at job level.
    m_jobLevel = core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("COMPLETIONESTIMATING"))
                 == kJobLevelEstimating;
}

// The two tables of planned against invoiced and projected values: a row
// per figure, a column per kind, the derived percentages beside the stored
// figures.
void TfrmJobValues::buildValueGroups()
{
    // The tables go into the layout that holds grpJob, and only a box layout can take a row at a
    // given position. With no such group or another kind of layout the method ends without
    // building them, and the screen carries on without derived figures.
    QWidget *job = findChild<QWidget *>(QStringLiteral("grpJob"));
    auto *column = job ? qobject_cast<QBoxLayout *>(job->parentWidget()->layout()) : nullptr;
    if (!column)
        return;
    QWidget *page = job->parentWidget();
    // Makes the box for a calculated figure, which has no field behind it. It takes focus by click
    // but not by the Tab key, so its text can be selected and copied without adding a stop to
    // keyboard entry.
    const auto derived = [](QWidget *parent, const QString &name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    struct Cell {
        QString name, field; // a stored field, or a derived value when field is blank
    };
    // Grid row 0 holds the column headings and grid column 0 the row labels, so a cell moves by
    // one each way: row 0, column 1 of the first table, edtInvoicedCost, lands at grid position
    // (1, 2). There must be a list of cells for each row label, and no row may have more cells
    // than there are column headings.
    const auto table = [&](const QString &name, const QString &caption, const QStringList &columns,
                           const QStringList &rows, const QList<QList<Cell>> &cells) {
        auto *box = new QGroupBox(caption, page);
        box->setObjectName(name);
        auto *grid = new QGridLayout(box);
        for (int c = 0; c < columns.size(); ++c) {
            auto *head = new QLabel(columns.at(c), box);
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 0, c + 1);
        }
        for (int r = 0; r < rows.size(); ++r) {
            auto *label = new QLabel(rows.at(r), box);
            grid->addWidget(label, r + 1, 0);
            for (int c = 0; c < cells.at(r).size(); ++c) {
                const Cell &cell = cells.at(r).at(c);
                // A cell without a name leaves its place in the grid empty. The margin rows use
                // this, as they have no figure in the third column.
                if (cell.name.isEmpty())
                    continue;
                // A cell with a column becomes a normal bound field made by the form builder. One
                // without becomes a plain edit that stays blank until ShowDerivedValues fills it.
                QWidget *w = cell.field.isEmpty() ? static_cast<QWidget *>(derived(box, cell.name))
                                                  : builder().makeField(readOnlyField(cell.name, cell.field, QString()), box);
                // Named by its row and column, as a reader of the table says it.
                w->setAccessibleName(rows.at(r) + QLatin1Char(' ') + columns.at(c));
                grid->addWidget(w, r + 1, c + 1);
            }
        }
        // The three figure columns share the spare width equally, while the label column keeps the
        // width it needs.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        grid->setColumnStretch(3, 1);
        return box;
    };
    QGroupBox *invoices = table(
        QStringLiteral("grpPlannedInvoices"), QStringLiteral("Planned && Actual Invoices"),
        {QStringLiteral("Planned"), QStringLiteral("Invoiced To Date"), QStringLiteral("% To Date")},
        {QStringLiteral("Costs"), QStringLiteral("Price"), QStringLiteral("Margin %")},
        {{{"edtOriginalOrderCost", "ORIGINALORDERCOST"}, {"edtInvoicedCost", "INVOICEDCOST"},
          {"edtCostVariancePercent", ""}},
         {{"edtOriginalOrderAmount", "ORIGINALORDERAMOUNT"}, {"edtInvoicedNettAmount", "INVOICEDNETTAMOUNT"},
          {"edtPriceVariancePercent", ""}},
         {{"edtPlannedMarginPercent", ""}, {"edtPlannedMarginPercentInv", ""}, {}}});
    // Some stored columns appear a second time here, such as ORIGINALORDERAMOUNT, which is the
    // planned price in both tables. Each widget still needs an object name of its own, because
    // findChild returns just one match.
    QGroupBox *projected = table(
        QStringLiteral("grpPlannedProjected"), QStringLiteral("Planned && Projected Values"),
        {QStringLiteral("Planned"), QStringLiteral("Projected (Est)"), QStringLiteral("Variance %")},
        {QStringLiteral("Hours"), QStringLiteral("Costs"), QStringLiteral("Price"), QStringLiteral("Margin %")},
        {{{"edtPlannedHours", "JOBPLANNEDTIME"}, {"edtProjectedHours", "JOBPROJECTEDTIME"},
          {"edtHoursVariancePercent", "JOBPROPLANTIMEPERCENT"}},
         {{"edtPlannedCosts", "JOBPLANNEDCOSTS"}, {"edtProjectedCosts", "JOBPROJECTEDCOSTS"},
          {"edtCostsVariancePercent", "JOBPROPLANCOSTPERCENT"}},
         {{"edtPlannedPrice", "ORIGINALORDERAMOUNT"}, {"edtProjectedPrice", "JOBPROJECTEDPRICE"},
          {"edtPriceVariancePercentProjected", ""}},
         {{"edtPlannedMarginPercentProjected", ""}, {"edtPlannedMarginPercentProjInv", ""}, {}}});
    auto *row = new QHBoxLayout;
    row->addWidget(invoices, 1);
    row->addWidget(projected, 1);
    // Places both tables side by side directly below the job group: with grpJob at index 0 the row
    // goes in at index 1, and the progress groups move down.
    column->insertLayout(column->indexOf(job) + 1, row);

    // These edits were made inside the table lambda, which returns only the group box, so they are
    // fetched by name. The names must match the cells above exactly, since ShowDerivedValues
    // writes through these pointers.
    edtPlannedMarginPercent = findChild<QLineEdit *>(QStringLiteral("edtPlannedMarginPercent"));
    edtPlannedMarginPercentInv = findChild<QLineEdit *>(QStringLiteral("edtPlannedMarginPercentInv"));
    edtCostVariancePercent = findChild<QLineEdit *>(QStringLiteral("edtCostVariancePercent"));
    edtPriceVariancePercent = findChild<QLineEdit *>(QStringLiteral("edtPriceVariancePercent"));
    edtPlannedMarginPercentProjected = findChild<QLineEdit *>(QStringLiteral("edtPlannedMarginPercentProjected"));
    edtPlannedMarginPercentProjInv = findChild<QLineEdit *>(QStringLiteral("edtPlannedMarginPercentProjInv"));
    edtPriceVariancePercentProjected = findChild<QLineEdit *>(QStringLiteral("edtPriceVariancePercentProjected"));
}

void TfrmJobValues::openOn(const QString &OrderNumber)
{
    // The number is kept as well as used for the start request, because btnInvoiceScheduleClick
    // falls back on it. A blank number makes no start request.
    m_orderNumber = OrderNumber.trimmed();
    if (!m_orderNumber.isEmpty())
        setStartRequest(m_orderNumber, false);
}

void TfrmJobValues::formShow()
{
    // Puts the boxes and derived figures into a proper state even if no record is loaded yet: the
    // override and estimate boxes are then disabled and the derived edits blank. recordShown
    // repeats both calls for each record.
    UpdateEstimateEditing();
    ShowDerivedValues();
}

void TfrmJobValues::recordShown()
{
    if (lblCustomer) {
        // Only the styles with a customer or a site name the field.
        QString caption;
        // The caption is returned through the second argument. It starts out empty, so a style
        // that sets none doesn't keep the caption of the job shown before.
        documents::GetJobStyleCustomerCaption(common::EntryText(qryMasterEntry_, QStringLiteral("JOBSTYLE")), caption);
        ui::setCaption(lblCustomer, caption);
    }
    // Both depend on the record: the override flags differ from job to job, and the derived edits
    // are not bound to fields, so they would go on showing the previous job's figures.
    UpdateEstimateEditing();
    ShowDerivedValues();
}

void TfrmJobValues::updateActions()
{
    // The base class goes first, so that the settings below have the last word over what it does
    // to the same actions.
    TRecordScreen::updateActions();
    if (!MasterActions || !acSave)
        return;
    // The job's figures are the database's: nothing is added or deleted.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    // Save and Cancel follow the state of the entry alone: they are enabled while it is being
    // edited and disabled when there is no entry or it is only being viewed.
    const bool editing = qryMasterEntry_ && qryMasterEntry_->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TfrmJobValues::UpdateEstimateEditing()
{
    // An open dataset with no rows counts as no record, so nothing can be typed before a job is
    // loaded.
    const bool hasRecord = qryMasterEntry_ && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    for (const QString &side : {QStringLiteral("Cost"), QStringLiteral("Time")}) {
        // One side name leads to all three parts: "Cost" gives the column COSTCALCULATEDOVERRIDE,
        // the box chkCostOverride and the edit edtCostEstimatedPercent.
        const QString column = side.toUpper() + QStringLiteral("CALCULATEDOVERRIDE");
        if (QWidget *box = findChild<QWidget *>(QStringLiteral("chk") + side + QStringLiteral("Override")))
            box->setEnabled(m_jobLevel && hasRecord);
        // The estimate needs one condition more than the override box: the override must be
        // ticked. Without the tick the estimate isn't the user's to type, and overrideChanged
        // resets it when the tick is removed.
        if (QWidget *estimate = findChild<QWidget *>(QStringLiteral("edt") + side + QStringLiteral("EstimatedPercent")))
            estimate->setEnabled(m_jobLevel && hasRecord && common::EntryFlag(qryMasterEntry_, column));
    }
}

void TfrmJobValues::ShowDerivedValues()
{
    // The derived edits are assigned together at the end of buildValueGroups, so testing one of
    // them tells whether the tables were built.
    if (!edtPlannedMarginPercent)
        return;
    const bool hasRecord = qryMasterEntry_ && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    JobDerivedValues v;
    if (hasRecord) {
        db::DataSet &e = *qryMasterEntry_;
        // The inputs are read from the entry and not from the list, so changes not yet saved count
        // at once. A null amount goes in as 0.
        v = DeriveJobValues({.OriginalOrderCost = entryDecimal(e, QStringLiteral("ORIGINALORDERCOST")),
                             .OriginalOrderAmount = entryDecimal(e, QStringLiteral("ORIGINALORDERAMOUNT")),
                             .InvoicedCost = entryDecimal(e, QStringLiteral("INVOICEDCOST")),
                             .InvoicedNettAmount = entryDecimal(e, QStringLiteral("INVOICEDNETTAMOUNT")),
                             .JobPlannedCosts = entryDecimal(e, QStringLiteral("JOBPLANNEDCOSTS")),
                             .JobProjectedCosts = entryDecimal(e, QStringLiteral("JOBPROJECTEDCOSTS")),
                             .JobProjectedPrice = entryDecimal(e, QStringLiteral("JOBPROJECTEDPRICE"))});
    }
    const QLocale locale;
    const auto show = [&](QLineEdit *edit, const db::Decimal &value) {
        // Without a record the edits are emptied and don't show a zero, which would look like a
        // calculated result.
        edit->setText(hasRecord ? value.toLocaleString(locale, 2) : QString());
    };
    show(edtCostVariancePercent, v.CostVariancePercent);
    show(edtPriceVariancePercent, v.PriceVariancePercent);
    show(edtPlannedMarginPercent, v.PlannedMarginPercent);
    show(edtPlannedMarginPercentInv, v.PlannedMarginPercentInv);
    show(edtPlannedMarginPercentProjected, v.PlannedMarginPercentProjected);
    show(edtPlannedMarginPercentProjInv, v.PlannedMarginPercentProjInv);
    show(edtPriceVariancePercentProjected, v.PriceVariancePercentProjected);
}

void TfrmJobValues::fieldChanged(db::Field &field)
{
    const QString name = field.name();
    // The first four letters of the field name are the side: "TIMEESTIMATEDPERCENT" gives "TIME",
    // the same text as kTime.
    if (name == QLatin1String("COSTCALCULATEDOVERRIDE") || name == QLatin1String("TIMECALCULATEDOVERRIDE"))
        overrideChanged(name.left(4));
    else if (name == QLatin1String("COSTESTIMATEDPERCENT") || name == QLatin1String("TIMEESTIMATEDPERCENT"))
        estimateChanged(name.left(4));
    // Comes last so that it sees what the handlers have just written, such as a new
    // JOBPROJECTEDCOSTS. It runs for other fields too, since any of them may be an input to the
    // percentages.
    ShowDerivedValues();
}

void TfrmJobValues::overrideChanged(const QString &Side)
{
    // The figures are recalculated only where completion is estimated at job level and the entry
    // page is in front. In other cases a change of the flag just refreshes which boxes are
    // enabled.
    if (!m_jobLevel || pcMaster->currentWidget() != tsEntry) {
        UpdateEstimateEditing();
        return;
    }
    db::DataSet &e = *qryMasterEntry_;
    // Writing ESTIMATEDPERCENT below is itself a field change that leads to estimateChanged. The
    // flag makes that method return at once, so it can't recalculate from a half-written set of
    // figures.
    m_changingOverride = true;
    // Only removing the tick changes figures. Setting it leaves the stored estimate as it is and,
    // through UpdateEstimateEditing, opens it for typing.
    if (!e.fieldByName(Side + QStringLiteral("CALCULATEDOVERRIDE")).asBool()) {
        if (!e.isEditing())
            e.edit();
        // The figures are read before anything is written, so the rule works on one consistent
        // set, and the four results are written together afterwards.
        JobCompletion c = readCompletion(e, Side);
        ClearJobCompletionOverride(c);
        const CompletionColumns columns = columnsOf(Side);
        const bool hours = Side == kTime;
        e.fieldByName(Side + QStringLiteral("ESTIMATEDPERCENT")).setValue(QVariant::fromValue(c.Estimated));
        e.fieldByName(Side + QStringLiteral("VARIANCETOCALC")).setValue(QVariant::fromValue(c.Variance));
        // Of the four results only the projected figure depends on the kind: hours go in as
        // floating point, costs as a decimal. The other three are percentages or their difference
        // and are decimals on both sides.
        e.fieldByName(columns.projected).setValue(asColumn(c.Projected, hours));
        e.fieldByName(columns.proPlan).setValue(QVariant::fromValue(c.ProjectedOverPlanned));
    }
    m_changingOverride = false;
    // Runs after the figures are written, so the estimate box is locked or opened according to the
    // new state of the flag.
    UpdateEstimateEditing();
}

void TfrmJobValues::estimateChanged(const QString &Side)
{
    if (m_changingOverride)
        return;
    db::DataSet &e = *qryMasterEntry_;
    // The entry already holds the newly typed estimate here, so readCompletion picks it up
    // together with the stored actual and planned figures.
    JobCompletion c = readCompletion(e, Side);
    ApplyJobEstimatedCompletion(c);
    const CompletionColumns columns = columnsOf(Side);
    // The estimate itself is not written back, so this method doesn't set itself off again. The
    // three columns it does write are not ones fieldChanged has a handler for, and their changes
    // only refresh the derived figures.
    e.fieldByName(Side + QStringLiteral("VARIANCETOCALC")).setValue(QVariant::fromValue(c.Variance));
    e.fieldByName(columns.projected).setValue(asColumn(c.Projected, Side == kTime));
    e.fieldByName(columns.proPlan).setValue(QVariant::fromValue(c.ProjectedOverPlanned));
}

void TfrmJobValues::btnInvoiceScheduleClick()
{
    // The job shown; from the list without one, the job the screen was
    // opened with.
    QString order = currentCode().trimmed();
    if (order.isEmpty())
        order = m_orderNumber;
    // The invoice screen is reached by its registered name, so this code doesn't depend on its
    // class. The order number is still blank if no job is shown and the screen was opened without
    // one.
    core::CallOpenRoutine(QStringLiteral("ShowJobInvoices"), {order});
}

void ShowJobValues(const QString &OrderNumber)
{
    // One screen serves all callers. If the existing one can be brought to the front the call ends
    // here, and openOn is run only for a screen that OpenScreen sets up.
    if (frmJobValues && common::BringFormToFront(frmJobValues.data()))
        return;
    common::OpenScreen(frmJobValues, {}, [&](TfrmJobValues &f) { f.openOn(OrderNumber); });
}

TfrmJobValues *JobValuesScreen()
{
    // Null when the screen has not been opened or has been destroyed, so callers must test the
    // result.
    return frmJobValues.data();
}

void RegisterJobValuesScreen()
{
    // Makes the screen available by name to callers that don't include its header. value(0) gives
    // an empty variant when no argument is passed, which becomes a blank order number, and the
    // screen then opens without a start request. The empty QVariant returned means there is no
    // result.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobValues"), [](const QVariantList &args) {
        ShowJobValues(args.value(0).toString());
        return QVariant();
    });
}

} // namespace jobs
