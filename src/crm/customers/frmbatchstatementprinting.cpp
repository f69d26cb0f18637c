/*
 * Shows the statements of one run in a grid, where ticks and output methods are edited, and sends
 * the chosen ones to the output host. ShowBatchStatementPrinting settles which run is meant,
 * ShowRun opens the run and its statements, and the buttons then work on those open datasets.
 * Printing the selection copies the ticked rows, turns them into output runs, and marks their
 * lines as printed only after the user confirms. Closing goes through reject, which posts a
 * pending edit and keeps the layout.
 */
#include "crm/customers/frmbatchstatementprinting.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/currencydisplay.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "crm/customers/frmstatementselection.h"
#include "crm/customers/statementruns.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace crm {

namespace {

// The window size is saved and restored under this name. kFormName instead ties the outputs being
// run to the check made on closing, so both of those places must use the same text.
const QString kStore = QStringLiteral("CustomerStatementPrinting");
const QString kFormName = QStringLiteral("frmBatchStatementPrinting");

// Becomes null when the screen is deleted, so a later call opens a new one instead of reaching for
// the old.
QPointer<TfrmBatchStatementPrinting> frmBatchStatementPrinting;

// A copy of what the output needs from one grid row, so that the printing loop does not depend on
// the dataset's current row. HeaderId is the statement's own SYSUNIQUEID, not the id of the run.
struct StatementRow {
    qint64 HeaderId = 0;
    QString Customer;
    QString OutputMethod;
};

} // namespace

TfrmBatchStatementPrinting::TfrmBatchStatementPrinting(QWidget *parent) : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Customer Statement Printing"));
    qryRun_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryRun_->setObjectName(QStringLiteral("qryRun_"));
    qryRun_->setSelectSql(QStringLiteral("select * from CUSTOMERSTATEMENTS where SYSUNIQUEID = :RUNID"));
    qryRun_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryRun_->setTransaction(core::companyReadTransaction());

    qryStatements_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryStatements_->setObjectName(QStringLiteral("qryStatements_"));
    // The left join keeps a statement whose customer has no master row; its LASTSTATEMENTTIME is
    // then null. The :SYSUNIQUEID parameter is the id of the run, while the selected H.SYSUNIQUEID
    // identifies the single statement.
    qryStatements_->setSelectSql(QStringLiteral(
        "select H.SYSUNIQUEID, H.STATEMENTSYSUNIQUEID, H.CUSTOMER, H.SELECTEDFORPRINT, H.OUTPUTFORSTATEMENT, "
        "H.TOTALBALANCE, H.UNAPPLIEDDEPOSITS, H.UNAPPLIEDPAYMENTS, H.CURRENCYCODE, C.LASTSTATEMENTTIME "
        "from CUSTOMERSTATEMENTHEADER H left join CUSTOMERMASTER C on C.CUSTOMER = H.CUSTOMER "
        "where H.STATEMENTSYSUNIQUEID = :SYSUNIQUEID order by H.CUSTOMER"));
    // The select joins two tables, so the one to write to and its key are named here.
    // LASTSTATEMENTTIME belongs to CUSTOMERMASTER and has to stay out of the updates.
    qryStatements_->setUpdateTable(QStringLiteral("CUSTOMERSTATEMENTHEADER"));
    qryStatements_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryStatements_->setReadOnlyFields({QStringLiteral("LASTSTATEMENTTIME")});
    qryStatements_->setTransaction(core::companyReadTransaction());
    qryStatements_->setUpdateTransaction(core::companyWriteTransaction());
    qryStatements_->setMasterSource(qryRun_);
    qryStatements_->fetchSize = 0;

    auto *column = new QVBoxLayout(this);
    ui::TFormBuilder builder(qryRun_);
    auto *runRow = new QHBoxLayout;
    ui::FieldSpec asAt = ui::fieldOf(ui::FieldKind::Date, QStringLiteral("dteAgingAsAtDate"),
                                     QStringLiteral("AGINGASATDATE"));
    // The date and the zero balance choice belong to the stored run, so they are shown for
    // information and cannot be changed here.
    asAt.readOnly = true;
    ui::FieldSpec zeros = ui::checkField(QStringLiteral("chbxIncludeZeroBalance"), QStringLiteral("INCLUDEZEROBALANCE"),
                                         QStringLiteral("Include Zero Balance Customers"));
    zeros.readOnly = true;
    runRow->addWidget(new QLabel(QStringLiteral("Run Statements as at"), this));
    runRow->addWidget(builder.makeField(asAt, this));
    runRow->addWidget(builder.makeField(zeros, this));
    runRow->addStretch(1);
    column->addLayout(runRow);

    cxGridStatements = new ui::TGrid(QStringLiteral("cxGridStatements"), this);
    DBViewStatements = cxGridStatements->addTableView(QStringLiteral("DBViewStatements"));
    DBViewStatements->setDataSet(qryStatements_);
    // A column is read-only unless its entry says otherwise, so a new one cannot become editable
    // by oversight. The tick and the output method are the two that are.
    struct Column {
        const char *field, *caption;
        int width;
        bool editable = false;
    };
    for (const Column &c : {Column{"SELECTEDFORPRINT", "Select", 50, true},
                            Column{"OUTPUTFORSTATEMENT", "Output Method", 120, true},
                            Column{"CUSTOMER", "Customer", 180}, Column{"LASTSTATEMENTTIME", "Last Statement", 100},
                            Column{"TOTALBALANCE", "Total Balance", 100},
                            Column{"UNAPPLIEDDEPOSITS", "UnApplied Deposits", 110},
                            Column{"UNAPPLIEDPAYMENTS", "UnApplied Payments", 110},
                            Column{"CURRENCYCODE", "Currency", 70}, Column{"SYSUNIQUEID", "SYSUNIQUEID", 80}}) {
        ui::TGridColumn *col = DBViewStatements->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        col->readOnly = !c.editable;
        if (QLatin1String(c.field) == QLatin1String("SELECTEDFORPRINT")) {
            col->properties.kind = ui::EditorKind::CheckBox;
            // Lets a click on the box reach the dataset without leaving the cell first, since
            // selectAll and printSelected read the ticks from the dataset.
            col->properties.postImmediately = true;
        } else if (QLatin1String(c.field) == QLatin1String("OUTPUTFORSTATEMENT")) {
            col->properties.kind = ui::EditorKind::Combo;
            // statementRuns compares these texts letter for letter. A wording changed here and not
            // there would leave such statements without any output.
            col->properties.items = {QStringLiteral("Print Only"), QStringLiteral("Email Only"),
                                     QStringLiteral("Print and Email")};
            col->properties.dropDownListOnly = true;
        } else if (QLatin1String(c.field) == QLatin1String("SYSUNIQUEID")) {
            col->setVisible(false);
        }
        col->takesSpareWidth = QLatin1String(c.field) == QLatin1String("CUSTOMER");
    }
    column->addWidget(cxGridStatements, 1);

    auto *buttons = new QHBoxLayout;
    // Work is copied into the connection because the parameter is gone once this helper returns.
    // Each click runs it through core::RunHandler.
    const auto button = [this, buttons](const char *Name, const QString &Caption, std::function<void()> Work) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        // Push buttons in a QDialog are auto-default, so otherwise Enter could press one of them,
        // printing included, while the user is working in the grid.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [Work] { core::RunHandler(Work); });
        buttons->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", QStringLiteral("Select All Statements"), [this] { selectAll(true); });
    btnDeselectAll = button("btnDeselectAll", QStringLiteral("De-Select All Statements"), [this] { selectAll(false); });
    buttons->addStretch(1);
    btnPrintCurrent = button("btnPrintCurrent", QStringLiteral("Print Current Statement"), [this] { printCurrent(); });
    btnPrintSelected =
        button("btnPrintSelected", QStringLiteral("Print All Selected Statements"), [this] { printSelected(); });
    btnClose = button("btnClose", QStringLiteral("Close"), [this] { close(); });
    column->addLayout(buttons);
    resize(900, 560);
}

// Both queries are closed before they get the new id, so the screen can be pointed at another run.
// Formats and layout follow the opening, because they are applied to the columns and fields of the
// opened data.
void TfrmBatchStatementPrinting::ShowRun(qint64 RunId)
{
    m_runId = RunId;
    qryRun_->close();
    qryRun_->setParam(QStringLiteral("RUNID"), RunId);
    qryRun_->open();
    qryStatements_->close();
    qryStatements_->setParam(QStringLiteral("SYSUNIQUEID"), RunId);
    qryStatements_->open();
    common::SetGridCurrencyFormats(DBViewStatements, false, false);
    common::PrepareScreen(this);
    // The stored value is a time, but the column shows it in the short date format of the running
    // session.
    qryStatements_->fieldByName(QStringLiteral("LASTSTATEMENTTIME")).displayFormat =
        core::run().RunFormatSettings.shortDateFormat;
    common::RestoreFormSizeFromRegistry(this, kStore);
    common::RestoreGridLayout(this, cxGridStatements, DBViewStatements, QString());
    DBViewStatements->columnsChanged();
}

// Works on the rows the grid shows, so a row hidden by a filter keeps its tick. The ids are
// gathered before the first change, because locating and posting move the current row and could
// shift the row numbers.
void TfrmBatchStatementPrinting::selectAll(bool Selected)
{
    const QList<int> shown = common::GetGridShownRows(DBViewStatements);
    QList<qint64> ids;
    for (const int row : shown)
        ids << qryStatements_->valueAt(row, QStringLiteral("SYSUNIQUEID")).toLongLong();
    for (const qint64 id : ids) {
        // A statement that can no longer be found is passed over and the rest are still handled.
        if (!qryStatements_->locate(QStringLiteral("SYSUNIQUEID"), id))
            continue;
        // Rows already in the wanted state are not written again: with three of ten shown rows
        // ticked, selecting all posts seven.
        if (qryStatements_->fieldByName(QStringLiteral("SELECTEDFORPRINT")).asBool() == Selected)
            continue;
        qryStatements_->edit();
        qryStatements_->fieldByName(QStringLiteral("SELECTEDFORPRINT")).setValue(Selected ? 1 : 0);
        common::PostDataSetWithRetry(*qryStatements_);
    }
}

namespace {

// The output runs of one statement by its output method: printed first,
// then e-mailed to the customer's statement addresses; any other method
// produces nothing.
QList<core::OutputRunArgs> statementRuns(const StatementRow &Row, bool ShowMail)
{
    const QString type = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMERTYPE"),
                                                  Row.Customer, QStringLiteral("CUSTOMER"), true);
    core::OutputRunArgs base = StatementOutputArgs(Row.HeaderId, type, Row.Customer);
    base.IsBatch = true;
    // Surrounding spaces are ignored but letter case is not: " Print Only " matches and "print
    // only" does not. "Print and Email" sets both flags and so gives two runs, while a blank
    // method sets neither.
    const QString method = Row.OutputMethod.trimmed();
    const bool print = method == QLatin1String("Print Only") || method == QLatin1String("Print and Email");
    const bool email = method == QLatin1String("Email Only") || method == QLatin1String("Print and Email");
    QList<core::OutputRunArgs> runs;
    if (print) {
        // Each run starts from its own copy of the base, so the device and addresses of one cannot
        // carry over into the other.
        core::OutputRunArgs printed = base;
        printed.DeviceIndex = 2;
        runs << printed;
    }
    if (email) {
        core::OutputRunArgs mailed = base;
        GetCustomerStatementEmails(Row.Customer, mailed.EmailAddress, mailed.CCAddress, mailed.BCCAddress);
        // The device follows the BATCHDISPLAYDIALOG rule read by showBatchMails: 4 when it is on,
        // 3 when it is off.
        mailed.DeviceIndex = ShowMail ? 4 : 3;
        runs << mailed;
    }
    return runs;
}

// Reads the GENERALRULES row with the lowest SYSUNIQUEID. Only the value 1 counts as on; a null
// converts to 0 and so counts as off.
bool showBatchMails()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 BATCHDISPLAYDIALOG from GENERALRULES order by SYSUNIQUEID"),
                           {}, core::companyReadTransaction())
               .toInt()
        == 1;
}

} // namespace

// The ticked rows are copied first, and the same copy serves both the output and the flagging, so
// a change in the grid between the two cannot alter which statements are flagged.
void TfrmBatchStatementPrinting::printSelected()
{
    // What the grid shows and is ticked, in its order: a row filtered out
    // is never output or flagged unseen.
    QList<StatementRow> ticked;
    for (const int row : common::GetGridShownRows(DBViewStatements)) {
        // A null tick converts to 0 and counts as not ticked.
        if (qryStatements_->valueAt(row, QStringLiteral("SELECTEDFORPRINT")).toInt() != 1)
            continue;
        ticked << StatementRow{qryStatements_->valueAt(row, QStringLiteral("SYSUNIQUEID")).toLongLong(),
                               db::variantText(qryStatements_->valueAt(row, QStringLiteral("CUSTOMER"))),
                               db::variantText(qryStatements_->valueAt(row, QStringLiteral("OUTPUTFORSTATEMENT")))};
    }
    if (ticked.isEmpty()) {
        core::ShowMessageDialog(kSelectAStatement, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Read once before the loop, so the whole batch is mailed under the same setting.
    const bool showMail = showBatchMails();
    {
        // The form name is in force just while the outputs are started; the scope ends before the
        // question below is asked.
        common::ActiveFormNameScope running(kFormName);
        for (const StatementRow &row : ticked)
            for (const core::OutputRunArgs &run : statementRuns(row, showMail))
                core::outputHost().RunOutputByName(run);
    }
    // The outputs have been handed over by now, so any answer but Yes only leaves the lines
    // unflagged. The ticks stay as they were, and the same selection can be run again.
    if (core::ShowMessageDialog(kFlagStatementsQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Only the statements that went out are flagged, all of them or none.
    QList<qint64> ids;
    for (const StatementRow &row : ticked)
        ids << row.HeaderId;
    // The date passed on is the aging date of the run, not today's: a run as at 31 March that is
    // printed on 4 April is marked with 31 March.
    const QDate asAt = qryRun_->fieldByName(QStringLiteral("AGINGASATDATE")).asDateTime().date();
    MarkStatementLinesPrinted(core::companyDatabase(), ids, asAt);
    // The marking works on the database and not through this dataset, so the rows are read again
    // to show the new last statement dates.
    qryStatements_->refresh();
}

// Takes the dataset's current row whether or not it is ticked, and neither asks nor flags anything
// afterwards. The e-mail addresses are filled in whatever the row's output method says, and
// IsBatch is not set here as it is for a batch.
void TfrmBatchStatementPrinting::printCurrent()
{
    if (qryStatements_->isEmpty())
        return;
    const QString customer = qryStatements_->fieldByName(QStringLiteral("CUSTOMER")).asString();
    const QString type = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMERTYPE"),
                                                  customer, QStringLiteral("CUSTOMER"), true);
    core::OutputRunArgs args =
        StatementOutputArgs(qryStatements_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong(), type,
                            customer);
    GetCustomerStatementEmails(customer, args.EmailAddress, args.CCAddress, args.BCCAddress);
    args.DeviceIndex = 0;
    common::ActiveFormNameScope running(kFormName);
    core::outputHost().RunOutputByName(args);
}

// The order matters: a refusal must come before anything is stored, and the pending edit is posted
// while the dialog is still open. If that post throws, QDialog::reject is not reached and the
// dialog stays.
void TfrmBatchStatementPrinting::reject()
{
    if (common::CheckReportProcessingOnClose(kFormName))
        return;
    if (qryStatements_->isEditing())
        common::PostDataSetWithRetry(*qryStatements_);
    common::SaveGridLayout(this, cxGridStatements, DBViewStatements, QString());
    common::SaveFormSizeToRegistry(this, kStore);
    QDialog::reject();
}

void ShowBatchStatementPrinting(qint64 RunId)
{
    // The selection dialog is tried first, then the screen; whichever is open comes to the front
    // and no second one is made.
    if (common::BringFormToFront(OpenStatementSelection()) || common::BringFormToFront(frmBatchStatementPrinting.data()))
        return;
    auto *screen = new TfrmBatchStatementPrinting(core::activeForm());
    frmBatchStatementPrinting = screen;
    qint64 run = RunId;
    // A real run id skips the dialog altogether. With -1 the dialog fills in run, and a cancelled
    // choice discards the screen before it was ever shown.
    if (RunId == -1 && !SelectCustomerStatementRun(run)) {
        delete screen;
        return;
    }
    screen->ShowRun(run);
    // Blocks until the dialog is closed, so the screen can be deleted straight after, which also
    // clears the pointer kept above.
    screen->exec();
    delete screen;
}

} // namespace crm
