// Running outputs by name over a real company database: the output's row by
// level, the caller's values as conditions and parameters on the master and
// its linked detail datasets, the Selection Criteria form, specific layouts
// and the road to the runner and the viewers.
#include "runnertest.h"
#include "reporting/frmcomposeemail.h"

#include "common/reportprocessing.h"
#include "core/frmdberror.h"
#include "core/screenregistry.h"
#include "core/userrights.h"
#include "core/workstation.h"
#include "platform/db/dberror.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/outputs/frmspecificforms.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/viewers/frminquiry.h"

#include "../core/standins.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace reporting;
using namespace runnertest;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace runoutputtestdetail {

// What the runner was handed, read while the run's datasets still live.
struct Handed {
    // A copy of the request. The pointers inside it, such as DS, are for use during the run only;
    // what a test needs from the master is therefore read into the fields below.
    TRepInfo request;
    QStringList conditions; // "name=text" of the enabled conditions of the master
    // Keys are in upper case, whatever the case in the SQL: a parameter :OpenStatus is looked up
    // as OPENSTATUS.
    QVariantMap params;
    QStringList rows; // the master's first column, row by row
    int count = 0;
};

// Puts outputs and orders into the company and runs them by name. With recordRuns a run ends at
// the recorder and its request lands in handed; without it the base fixture's real runner prints
// through the recording viewer.
class RunOutputTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        // These settings are shared by the whole process, so each test starts as a plain user; a
        // test of user rights switches this on for itself.
        core::run().IsAdministrator = false;
        // One printer by default, so a run to dcPrint has somewhere to go. Tests empty the list to
        // provoke kNoPrinter.
        printers = {QStringLiteral("Office")};
    }

    void TearDown() override
    {
        // Screens left open by a test are deleted before the base fixture takes its own set-up
        // down.
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // Reset here and not only in the test that sets it, so that a failed assertion there
        // cannot carry the mode into the next test.
        core::run().QueueServiceMode = false;
        RunnerTest::TearDown();
    }

    // One row of OUTPUTMASTER. The keys of details and links are the numbers in the column names,
    // so details[2] is stored in DETAILSQL2 and links[2] in DETAILLINKINDEX2.
    struct Output {
        QString name;
        int type = 0;
        QString level = QStringLiteral("System");
        QString criteria;
        QString editTypes;
        QString master;
        QMap<int, QString> details;
        QMap<int, int> links;
        QString file;
    };
    // Inserts the row with one named parameter per column. The column list grows with the details,
    // so the columns of details a test does not give are left out of the statement altogether.
    void addOutput(const Output &o) const
    {
        QStringList columns{QStringLiteral("OUTPUTNAME"), QStringLiteral("OUTPUTTYPE"), QStringLiteral("OUTPUTLEVEL"),
                            QStringLiteral("SELECTIONCRITERIA"), QStringLiteral("SELECTIONEDITTYPES"),
                            QStringLiteral("MASTERSQL"), QStringLiteral("OUTPUTFILENAME")};
        QVariantMap values{{QStringLiteral("OUTPUTNAME"), o.name},
                           {QStringLiteral("OUTPUTTYPE"), o.type},
                           {QStringLiteral("OUTPUTLEVEL"), o.level},
                           {QStringLiteral("SELECTIONCRITERIA"), o.criteria},
                           {QStringLiteral("SELECTIONEDITTYPES"), o.editTypes},
                           {QStringLiteral("MASTERSQL"), o.master},
                           {QStringLiteral("OUTPUTFILENAME"), o.file}};
        for (auto it = o.details.begin(); it != o.details.end(); ++it) {
            columns << QStringLiteral("DETAILSQL%1").arg(it.key()) << QStringLiteral("DETAILLINKINDEX%1").arg(it.key());
            values.insert(QStringLiteral("DETAILSQL%1").arg(it.key()), it.value());
            // A detail without an entry in links gets 0, which hangs it on the master; 1 hangs it
            // on detail 1.
            values.insert(QStringLiteral("DETAILLINKINDEX%1").arg(it.key()), o.links.value(it.key()));
        }
        // The parameters carry the names of their columns, so the keys of values fit them without
        // a second list to keep in step.
        QStringList params;
        for (const QString &c : columns)
            params << QLatin1Char(':') + c;
        exec(QStringLiteral("insert into OUTPUTMASTER (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                 + params.join(QLatin1Char(',')) + QLatin1Char(')'),
             values);
    }

    // Orders SO100 (Open, two lines), SO101 (On Hold, one line), SO102
    // (Closed).
    void addSalesOrders() const
    {
        // Each order is number;status;date, cut apart by section() below. The status may hold a
        // blank, as "On Hold" does, but no semicolon.
        const QStringList orders{QStringLiteral("SO100;Open;2026-03-01"), QStringLiteral("SO101;On Hold;2026-03-05"),
                                 QStringLiteral("SO102;Closed;2026-03-09")};
        for (const QString &o : orders)
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER) "
                                "values (:N, :S, :D, 'C100')"),
                 {{QStringLiteral("N"), o.section(QLatin1Char(';'), 0, 0)},
                  {QStringLiteral("S"), o.section(QLatin1Char(';'), 1, 1)},
                  {QStringLiteral("D"), QDate::fromString(o.section(QLatin1Char(';'), 2, 2), Qt::ISODate)}});
        // SO102 has no lines on purpose, and Sprocket belongs to SO101 alone, so its appearance in
        // a run for SO100 shows that the detail link failed.
        const QStringList lines{QStringLiteral("SO100;1;Widget"), QStringLiteral("SO100;2;Gadget"),
                                QStringLiteral("SO101;1;Sprocket")};
        for (const QString &l : lines)
            exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) values (:N, :L, :D)"),
                 {{QStringLiteral("N"), l.section(QLatin1Char(';'), 0, 0)},
                  {QStringLiteral("L"), l.section(QLatin1Char(';'), 1, 1).toInt()},
                  {QStringLiteral("D"), l.section(QLatin1Char(';'), 2, 2)}});
    }

    // The output most tests start from; they change fields of the returned copy before adding it.
    Output salesOrder() const
    {
        Output o;
        o.name = QStringLiteral("Sales Order");
        // A criterion is "caption;condition", quoted as one item of a comma list. The caption
        // becomes the condition's name on the dataset, and :SCREENPARAM is answered by the
        // caller's "SCREENPARAM;SO100".
        o.criteria = QStringLiteral("\"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM\"");
        // The master names no order itself, so a run that lost its condition would return all
        // three orders and fail the row checks.
        o.master = QStringLiteral("select ORDERNUMBER, ORDERSTATUS from SALESHEADER order by ORDERNUMBER");
        // The parameter is named like the master's column, which is how the detail follows the
        // master's current row.
        o.details[1] = QStringLiteral("select LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER "
                                      "order by LINENUMBER");
        o.file = QStringLiteral("SalesOrder.fr3");
        return o;
    }

    // The runner's entry records what it is handed.
    void recordRuns()
    {
        // Takes the runner's place, so nothing is printed and no layout file is needed. The lambda
        // holds this; the next fixture's SetUp replaces the entry before it could be called again.
        reporting::setRunReportEntry([this](const TRepInfo &r) {
            Handed h;
            h.request = r;
            // A DS of another kind leaves the lists empty and count at 0, but the request is still
            // recorded.
            if (auto *ds = qobject_cast<db::SqlDataSet *>(r.DS)) {
                // Disabled conditions are skipped: a criterion left blank can stay on the dataset
                // without filtering, and the tests expect it to be absent here.
                for (const QString &name : ds->conditionNames())
                    if (ds->conditionEnabled(name))
                        h.conditions << name + QLatin1Char('=') + ds->conditionText(name);
                for (const QString &p : ds->paramNames())
                    h.params.insert(p.toUpper(), ds->param(p));
                // Conditions have to be applied before the rows are read, or the dataset would
                // show the unfiltered select.
                ds->applyConditions();
                if (!ds->isActive())
                    ds->open();
                // Starts from first() because a dataset that is already open may stand on any row.
                for (ds->first(); !ds->eof(); ds->next())
                    h.rows << ds->field(0).asString();
                h.count = int(h.rows.size());
            }
            handed << h;
        });
    }

    // Output type 0 is passed for a plain report. The condition values are a comma list of
    // "PARAMETER;value" items, hence the inner quotes in the calls.
    static core::OutputRunArgs args(const QString &name, int device, const QString &conditionValues = QString())
    {
        core::OutputRunArgs a = core::OutputByName(name, 0);
        a.DeviceIndex = device;
        a.ConditionValues = conditionValues;
        return a;
    }

    // Grows by one entry per run and is not emptied between runs, so tests check its size or clear
    // it themselves.
    QList<Handed> handed;
};

// Reads a PDF back as text. The last argument "-" sends the result to standard output, and -layout
// keeps words of one printed line together so that a phrase can be searched for.
QString outputPdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when the program cannot be started. Callers then see an empty text, which looks
    // the same as a PDF without text.
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace runoutputtestdetail
using namespace runoutputtestdetail;

// Runs the same output twice: once through to a PDF file, to see what is printed, and once into
// the recorder, to see which condition and parameter caused it.
TEST_F(RunOutputTest, AScreenKeyPrintsThatOrderAndItsLinesOnly)
{
    addSalesOrders();
    addOutput(salesOrder());
    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER]"));
    DataBand lines;
    // DD_1 is the name a run gives the dataset of DETAILSQL1, as MD_ is that of the master. A
    // layout has to use these names to reach the data.
    lines.dataSet = QStringLiteral("DD_1");
    lines.band.name = QStringLiteral("Lines");
    lines.band.height = 5;
    lines.band.objects.append(textObject(QStringLiteral("Line"), 0, QStringLiteral("Line [DD_1.LINEDESCRIPTION]")));
    // Nested under the order's band, so the lines are printed after each order and not as a list
    // of their own.
    layout.pages[0].dataBands[0].details.append(lines);
    saveLayout(layout, QStringLiteral("SalesOrder.fr3"));

    QTemporaryDir dir;
    core::OutputRunArgs a = args(QStringLiteral("Sales Order"), dcEmailDirect, QStringLiteral("\"SCREENPARAM;SO100\""));
    // With kExportOnly as the address the run writes a PDF to the path in CCAddress; no mail
    // window opens.
    a.EmailAddress = kExportOnly;
    a.CCAddress = dir.path() + QStringLiteral("/so.pdf");
    RunOutputByName(a);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The request stays readable after the run, and its key value is the one the screen passed,
    // without the parameter's name.
    EXPECT_EQ(ReportRequest().PrintWithKeyValue, QStringLiteral("SO100"));
    // Stops here without the file, as the reading below would have nothing to work on.
    ASSERT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/so.pdf")));
    // Where pdftotext is not installed the wording goes unchecked, but the file's existence has
    // been tested above.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = outputPdfText(dir.path() + QStringLiteral("/so.pdf"));
        EXPECT_TRUE(text.contains(QStringLiteral("Order SO100"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Line Widget")));
        EXPECT_TRUE(text.contains(QStringLiteral("Line Gadget")));
        // SO101 tests the master's condition and Sprocket the detail's link; either could fail
        // without the other.
        EXPECT_FALSE(text.contains(QStringLiteral("SO101")));
        EXPECT_FALSE(text.contains(QStringLiteral("Sprocket")));
    }

    // The master carries the screen's condition with its key.
    recordRuns();
    RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO100\"")));
    ASSERT_EQ(handed.size(), 1);
    // The condition still holds the placeholder: the order number travels as a parameter and is
    // not written into the SQL.
    EXPECT_EQ(handed[0].conditions, QStringList{QStringLiteral("Order No=SALESHEADER.ORDERNUMBER = :SCREENPARAM")});
    EXPECT_EQ(handed[0].params.value(QStringLiteral("SCREENPARAM")).toString(), QStringLiteral("SO100"));
    EXPECT_EQ(handed[0].rows, QStringList{QStringLiteral("SO100")});
    EXPECT_EQ(handed[0].request.PrintWithKeyValue, QStringLiteral("SO100"));
}

// Two criteria, one answered by the calling screen. The form must show a row for the other alone,
// and Cancel must stop the run before it reaches the runner.
TEST_F(RunOutputTest, TheFormAsksOnlyWhatTheScreenDidNotAnswer)
{
    addSalesOrders();
    Output o = salesOrder();
    // Appended with its own comma and quotes, so the list now has two items.
    o.criteria += QStringLiteral(",\"From Date;SALESHEADER.ORDERDATE >= :FROMDATE\"");
    // One edit type per criterion, matched by position.
    o.editTypes = QStringLiteral("2001,2002");
    addOutput(o);
    recordRuns();
    QStringList captions;
    // The handler is set before the run, because RunOutputByName does not return while the form is
    // open.
    whenModal([&](QDialog *d) {
        auto *form = qobject_cast<TfrmParam *>(d);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Selection Criteria"));
        for (ui::TVerticalGridRow *row : form->pCardView->rows())
            captions << row->caption();
        EXPECT_LE(form->height(), 540);
        EXPECT_GE(form->width(), 350);
        form->btnCancel->click();
    });
    RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO100\"")));
    EXPECT_EQ(captions, QStringList{QStringLiteral("From Date")});
    EXPECT_TRUE(handed.isEmpty()); // cancelled: nothing
}

// Invoice is stored at System and at Company level, Delivery Docket at System level alone. That
// gives a choice between two rows, a level without a row and a name without any.
TEST_F(RunOutputTest, LevelsPickTheRowAndAnUnknownOutputDoesNothing)
{
    addSalesOrders();
    Output o = salesOrder();
    o.name = QStringLiteral("Invoice");
    addOutput(o);
    o.level = QStringLiteral("Company");
    addOutput(o);
    o.name = QStringLiteral("Delivery Docket");
    o.level = QStringLiteral("System");
    addOutput(o);
    recordRuns();

    // A level before the semicolon fixes the row. The bare name in the next call takes the Company
    // row, which shows in UserReport.
    RunOutputByName(args(QStringLiteral("System;Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;SO100\"")));
    RunOutputByName(args(QStringLiteral("Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;SO100\"")));
    // Both runs must have arrived before their entries are indexed.
    ASSERT_EQ(handed.size(), 2);
    EXPECT_FALSE(handed[0].request.UserReport);
    EXPECT_TRUE(handed[1].request.UserReport);
    // The invoice layout gets its Preview variable, and no question is asked.
    EXPECT_TRUE(handed[1].request.VarList.contains(QStringLiteral("Preview;{Boolean};False")))
        << handed[1].request.VarList.toStdString();
    // The added Preview variable brings its edit type to the end of the list. 9000 is also what
    // the {Boolean} criterion Totals is given in TheFormsEditorsAndTheirAnswers.
    EXPECT_TRUE(handed[1].request.ParamInfo.endsWith(QStringLiteral("9000")));

    // A level that was named is binding: Delivery Docket has no Company row, and its System row is
    // not used in its place. Like the unknown name, this ends without a message.
    RunOutputByName(args(QStringLiteral("Company;Delivery Docket"), dcPrint, QStringLiteral("\"SCREENPARAM;SO100\"")));
    RunOutputByName(args(QStringLiteral("No Such Output"), dcPrint));
    EXPECT_EQ(handed.size(), 2);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The activity centre's marker, in any case, is taken out of the name.
    RunOutputByName(args(QStringLiteral("[oc_report]System;Delivery Docket"), dcPrint,
                         QStringLiteral("\"SCREENPARAM;SO100\"")));
    // The marker was written in lower case and is stored in upper case; the rest of the string
    // then picks level and name as usual.
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed[2].request.RequestingSource, QStringLiteral("OC_REPORT"));
}

// Follows three ways to run "Invoice": asked and switched to the proforma, asked and cancelled,
// and printed directly. The orders' SQL serves as master, so INV5 matches no row; what counts is
// the request.
TEST_F(RunOutputTest, InvoiceOrProformaIsAskedOnlyOnDestinationZero)
{
    addSalesOrders();
    Output o = salesOrder();
    o.name = QStringLiteral("Invoice");
    addOutput(o);
    // A second row under this name has to exist, since choosing the proforma runs another output
    // and not the invoice with a flag.
    o.name = QStringLiteral("Proforma Invoice");
    addOutput(o);
    recordRuns();

    // Destination 0 asks; "Proforma" runs the proforma and applies nothing.
    // The runner's own "Report Options" follows: the screen.
    QString title;
    // Two dialogs come one after the other. The handler for the second is set inside the first,
    // before OK, as the second opens once the first is accepted.
    whenModal([&](QDialog *d) {
        auto *form = qobject_cast<core::TfrmProforma *>(d);
        ASSERT_TRUE(form);
        title = form->windowTitle();
        // Invoice and preview are the defaults, checked before the test changes both.
        EXPECT_TRUE(form->rbInvoice->isChecked());
        EXPECT_TRUE(form->chbxPreview->isChecked());
        form->rbProforma->click();
        form->chbxPreview->setChecked(false);
        whenModal([](QDialog *options) {
            auto *print = qobject_cast<core::TfrmPrintOption *>(options);
            ASSERT_TRUE(print);
            print->btnScreen->click();
        });
        form->btnOK->click();
    });
    RunOutputByName(args(QStringLiteral("Invoice"), dcAsk, QStringLiteral("\"SCREENPARAM;INV5\"")));
    EXPECT_EQ(title, QStringLiteral("Invoice / Proforma"));
    ASSERT_EQ(handed.size(), 1);
    // The output was called as "Invoice"; the name handed on is that of the chosen one.
    EXPECT_EQ(handed[0].request.OutputName, QStringLiteral("Proforma Invoice"));
    EXPECT_TRUE(handed[0].request.VarList.contains(QStringLiteral("Preview;{Boolean};False")));

    // Cancelled: nothing, and the run says so.
    whenModal([](QDialog *d) { d->reject(); });
    const core::OutputRunResult cancelled =
        RunOutputByName(args(QStringLiteral("Invoice"), dcAsk, QStringLiteral("\"SCREENPARAM;INV5\"")));
    // Still the one run from before the cancelled dialog.
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(cancelled.Outcome, core::OutputOutcome::Nothing);
    // Declining the question is an answer and not a failure, so the text stays empty. A cancelled
    // mail window, in contrast, reports kMailWindowClosed.
    EXPECT_TRUE(cancelled.Failure.isEmpty()) << cancelled.Failure.toStdString();

    // Destinations 2 ask nothing, previewed or not.
    RunOutputByName(args(QStringLiteral("Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;INV5\"")));
    core::OutputRunArgs previewed = args(QStringLiteral("Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;INV5\""));
    // Without a dialog the Preview variable comes from this argument; the last check looks for
    // True, where the proforma had False.
    previewed.Preview = true;
    RunOutputByName(previewed);
    EXPECT_EQ(handed.size(), 3);
    EXPECT_TRUE(handed[2].request.VarList.contains(QStringLiteral("Preview;{Boolean};True")));
}

// The invoice "INV5" of C100 (150.00 due) with a deposit of 100.00 of
// C100, and an "Invoice" output that prints its balance due.
class InvoiceRunTest : public RunOutputTest {
protected:
    // Builds a case where the deposit covers part of the invoice: 150.00 due less 100.00 leaves
    // 50.00, so a spent deposit can be told from an untouched one in both figures.
    void SetUp() override
    {
        RunOutputTest::SetUp();
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('INV5', 'C100')"));
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) "
                            "values ('INV5', 10, 150)"));
        exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, UNAPPLIEDAMOUNT, EXCHANGERATE) "
                            "values (1, 'C100', 100, 1)"));
        Output o;
        o.name = QStringLiteral("Invoice");
        o.criteria = QStringLiteral("\"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM\"");
        // The balance is read from the table when the report runs, so the printed figure shows
        // whether the deposit was applied before or after the data was read.
        o.master = QStringLiteral("select INVOICENUMBER, BALANCEDUE from SALESINVOICEHEADER");
        o.file = QStringLiteral("InvoiceDue.fr3");
        addOutput(o);
        saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Due [MD_.BALANCEDUE]")),
                   QStringLiteral("InvoiceDue.fr3"));
        // The real runner, with the recording viewer as preview and printer.
        reporting::setRunReportEntry({});
    }

    core::OutputRunResult run(int device, bool preview = false) const
    {
        core::OutputRunArgs a = args(QStringLiteral("Invoice"), device, QStringLiteral("\"SCREENPARAM;INV5\""));
        a.Preview = preview;
        // Used by the mail cases; the other destinations run with it set as well and must not be
        // affected.
        a.EmailAddress = QStringLiteral("accounts@c100.example");
        return RunOutputByName(a);
    }

    // Joins balance and remaining deposit into one string, "150.00|100.00" before and "50.00|0.00"
    // after the deposit is spent. The selects need no where, since SetUp puts one row into each
    // table.
    QString stored() const
    {
        return committed(QStringLiteral("select BALANCEDUE from SALESINVOICEHEADER")).toString() + QLatin1Char('|')
               + committed(QStringLiteral("select UNAPPLIEDAMOUNT from CUSTOMERDEPOSITS")).toString();
    }
};

// Each run answers what it did, and the deposit is spent, and the printed
// balance shows it, only when the invoice went out.
TEST_F(InvoiceRunTest, EachRunAnswersWhatItDidAndSpendsTheDepositOnlyWhenItWentOut)
{
    using core::OutputOutcome;
    // What the user answers: nothing asked, the mail window cancelled, or
    // "Invoice" without preview and then the screen or the printer in
    // "Report Options".
    enum Answer { None, CancelMail, ChooseScreen, ChoosePrint };
    // The cases share one database and run in this order. The one that spends the deposit has to
    // stay last, because each case before it expects the full 150.00 and 100.00.
    const struct {
        const char *name;
        bool printer;
        int device;
        bool preview;
        Answer answer;
        OutputOutcome outcome;
        QString failure;
        QString stored;
    } cases[] = {
        {"no printer", false, dcPrint, false, None, OutputOutcome::Nothing, kNoPrinter, QStringLiteral("150.00|100.00")},
        {"screen", true, dcScreen, false, None, OutputOutcome::Shown, QString(), QStringLiteral("150.00|100.00")},
        {"asked, the screen chosen", true, dcAsk, false, ChooseScreen, OutputOutcome::Shown, QString(),
         QStringLiteral("150.00|100.00")},
        {"mail window cancelled", true, dcEmailShown, false, CancelMail, OutputOutcome::Nothing, kMailWindowClosed,
         QStringLiteral("150.00|100.00")},
        {"previewed print", true, dcPrint, true, None, OutputOutcome::Printed, QString(),
         QStringLiteral("150.00|100.00")},
        {"asked, the printer chosen", true, dcAsk, false, ChoosePrint, OutputOutcome::Printed, QString(),
         QStringLiteral("50.00|0.00")},
    };
    for (const auto &c : cases) {
        // Names the case in any failure below; the loop would otherwise report the same place for
        // all of them.
        SCOPED_TRACE(c.name);
        // Set for each case, so the empty list of the first does not reach the second.
        printers = c.printer ? QStringList{QStringLiteral("Office")} : QStringList();
        ui::clearShownMessages();
        // Prints add up over the cases, so each is measured against the count before it.
        const int printed = viewer.prints;
        if (c.answer == CancelMail)
            whenModal([](QDialog *d) {
                // Cancels the window with a click, as a user would; the run must then answer
                // Nothing and leave the deposit alone.
                auto *window = qobject_cast<reporting::TfrmComposeEmail *>(d);
                ASSERT_NE(window, nullptr);
                QTest::mouseClick(window->btnCancel, Qt::LeftButton);
            });
        if (c.answer == ChooseScreen || c.answer == ChoosePrint)
            whenModal([this, &c](QDialog *d) {
                auto *form = qobject_cast<core::TfrmProforma *>(d);
                ASSERT_TRUE(form);
                // Unticked, so that the choice in the second dialog decides. The "previewed print"
                // case shows that a print with preview leaves the deposit unspent.
                form->chbxPreview->setChecked(false);
                const bool screen = c.answer == ChooseScreen;
                // screen is copied into the inner handler, because that one runs after the outer
                // handler has returned and its locals are gone.
                whenModal([screen](QDialog *options) {
                    auto *print = qobject_cast<core::TfrmPrintOption *>(options);
                    ASSERT_TRUE(print);
                    (screen ? print->btnScreen : print->btnPrint)->click();
                });
                form->btnOK->click();
            });
        const core::OutputRunResult r = run(c.device, c.preview);
        // Compared as int so that a mismatch prints as numbers.
        EXPECT_EQ(int(r.Outcome), int(c.outcome)) << r.Failure.toStdString();
        EXPECT_EQ(r.Failure, c.failure);
        EXPECT_EQ(stored(), c.stored);
        if (c.outcome == OutputOutcome::Printed) {
            // shown also keeps pages of earlier runs, so the count must prove that this case
            // printed before its text is compared. With the deposit spent the text has to be "Due
            // 50.00", which means it was applied before the data was read.
            ASSERT_EQ(viewer.prints, printed + 1);
            // The printed balance is the one stored after the run.
            EXPECT_EQ(pageTexts(viewer.shown),
                      QStringList{QStringLiteral("Due ") + c.stored.section(QLatin1Char('|'), 0, 0)});
        }
    }
    // No printer: the message is the run's failure, shown.
    printers.clear();
    // Emptied once more, so the list compared below holds this run's message and nothing from the
    // loop.
    ui::clearShownMessages();
    run(dcPrint);
    EXPECT_EQ(messageTexts(), QStringList{kNoPrinter});
}

// A batch run shows none of its failures: it answers them.
TEST_F(InvoiceRunTest, ABatchRunAnswersItsFailureWithoutShowingIt)
{
    // The same failure as in the "no printer" case above, but with IsBatch set it comes back in
    // the result and no message is shown.
    printers.clear();
    core::OutputRunArgs a = args(QStringLiteral("Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;INV5\""));
    a.IsBatch = true;
    const core::OutputRunResult r = RunOutputByName(a);
    EXPECT_EQ(r.Outcome, core::OutputOutcome::Nothing);
    EXPECT_EQ(r.Failure, kNoPrinter);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("150.00|100.00"));
}

// Checks the database procedure by itself. Deposit 1 gives its 100.00 and leaves 50.00 due;
// deposit 2 gives 50.00 of its 80.00 and keeps 30.00; deposit 3 belongs to C200 and stays at
// 500.00.
TEST_F(RunOutputTest, DepositsApplyOnlyWhatIsUnapplied)
{
    // The invoice's total and balance follow its lines.
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('INV5', 'C100')"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) "
                        "values ('INV5', 10, 150)"));
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, UNAPPLIEDAMOUNT, EXCHANGERATE) "
                        "values (1, 'C100', 100, 1)"));
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, UNAPPLIEDAMOUNT, EXCHANGERATE) "
                        "values (2, 'C100', 80, 1)"));
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, UNAPPLIEDAMOUNT, EXCHANGERATE) "
                        "values (3, 'C200', 500, 1)"));
    // The second pass finds nothing left to pay. Were it to apply anything again, the amounts and
    // the payments below would differ.
    for (int pass = 0; pass < 2; ++pass)
        exec(QStringLiteral("execute procedure APPLY_DEPOSITTOINVOICE('INV5')"));
    // 150 less 100 less 50.
    EXPECT_EQ(committed(QStringLiteral("select BALANCEDUE from SALESINVOICEHEADER")).toString(), QStringLiteral("0.00"));
    // The rows are sorted in an inner select so that list() joins them by deposit number and the
    // string can be compared as a whole.
    EXPECT_EQ(committed(QStringLiteral("select list(UNAPPLIEDAMOUNT, '|') from (select UNAPPLIEDAMOUNT from "
                                       "CUSTOMERDEPOSITS order by DEPOSITNUMBER)"))
                  .toString(),
              QStringLiteral("0.00|30.00|500.00"));
    // Each deposit is spent through a "Use Customer Deposit" payment of what
    // it applied, fully applied at once.
    EXPECT_EQ(committed(QStringLiteral("select list(DEPOSITNUMBER || ':' || PAYMENTAMOUNT || ':' || PAYMENTSTATUS, '|') "
                                       "from (select * from CUSTOMERPAYMENTS where PAYMENTSTYLE = 'Use Customer Deposit' "
                                       "order by DEPOSITNUMBER)"))
                  .toString(),
              QStringLiteral("1:100.00:Fully Applied|2:50.00:Fully Applied"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERDEPOSITTRANS")).toInt(), 0);
    // One deposit in each state: used up, partly used, and untouched because it is another
    // customer's.
    EXPECT_EQ(committed(QStringLiteral("select list(DEPOSITSTATUS, '|') from (select DEPOSITSTATUS from "
                                       "CUSTOMERDEPOSITS order by DEPOSITNUMBER)"))
                  .toString(),
              QStringLiteral("Fully Applied|Partially Applied|Received"));
    EXPECT_EQ(committed(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER")).toString(),
              QStringLiteral("Fully Paid"));
}

// Starts two further runs from inside an open preview, a report and an inquiry, to tell the two
// kinds apart.
TEST_F(RunOutputTest, AReportWaitsForTheOpenReportFormAnInquiryDoesNot)
{
    // The program's viewers, as the program registers them.
    RegisterOutputScreens();
    addSalesOrders();
    addOutput(salesOrder());
    Output inquiry = salesOrder();
    inquiry.type = otInquiry;
    inquiry.name = QStringLiteral("Orders");
    // Without criteria there is nothing to ask, so no selection form can get in the way of the
    // open preview.
    inquiry.criteria.clear();
    addOutput(inquiry);
    saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER]")),
               QStringLiteral("SalesOrder.fr3"));
    // -1 remains if the hook is not called, which the check for 1 then catches.
    int previewsDuring = -1;
    // Runs while the first preview is on screen, which is the moment IsReportFormOpen has to be
    // true.
    viewer.duringPreview = [&](PreviewSession &) {
        EXPECT_TRUE(IsReportFormOpen());
        RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO101\"")));
        // Taken directly after the second report's call: still 1, so it has not opened a preview
        // of its own.
        previewsDuring = viewer.previews;
        core::OutputRunArgs i = core::OutputByName(QStringLiteral("Orders"), otInquiry);
        RunOutputByName(i);
    };
    RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO100\"")));
    // The hook refers to locals of this test, so it is removed as soon as the run is over.
    viewer.duringPreview = {};
    EXPECT_EQ(previewsDuring, 1);
    EXPECT_EQ(viewer.previews, 1);
    // The inquiry opened beside the open report form, without waiting.
    QWidget *opened = nullptr;
    // The inquiry's window is found among the top-level widgets by object name, as RunOutputByName
    // does not hand it back.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInquiry") && w->isVisible())
            opened = w;
    ASSERT_NE(opened, nullptr);
    // It was opened without blocking and would otherwise outlive the test.
    opened->close();
    delete opened;
}

// Each value gets a parameter name made from its letters and digits, and the value itself is kept
// for the parameter. The cases cover names that collide, come out empty or start with a digit, and
// a value that contains SQL.
TEST_F(RunOutputTest, CheckListValuesTravelOnlyAsParameters)
{
    struct Case {
        QStringList values;
        QString condition;
        QStringList names;
    };
    const QList<Case> cases{
        {{QStringLiteral("A B"), QStringLiteral("C&D"), QStringLiteral("E-F")},
         QStringLiteral("STATUS in(:AB,:CD,:EF)"),
         {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")}},
        // A name that repeats, is empty or begins with a digit is made up.
        {{QStringLiteral("A-B"), QStringLiteral("AB"), QStringLiteral("()"), QStringLiteral("1st")},
         QStringLiteral("STATUS in(:AB,:P2,:P3,:P4)"),
         {QStringLiteral("AB"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")}},
        {{QStringLiteral("x');delete from SALESHEADER--")},
         QStringLiteral("STATUS in(:xdeletefromSALESHEADER)"),
         {QStringLiteral("xdeletefromSALESHEADER")}},
    };
    for (const Case &c : cases) {
        // The last argument starts the made-up names, followed by the value's position: "AB" is
        // second and repeats the name of "A-B", so it becomes P2; "()" has nothing left and
        // becomes P3; "1st" becomes P4.
        const CheckListParameters p = MakeCheckListParameters(QStringLiteral("STATUS"), c.values, QString(),
                                                              QStringLiteral("P"));
        EXPECT_EQ(p.Condition, c.condition);
        QStringList names, values;
        for (const auto &pv : p.Params)
            names << pv.first, values << pv.second;
        // Names and values must stay in step, since each pair is bound by its place in the list.
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values, c.values);
    }
    // 2,000 values are split into lists of at most 1,500: V0 to V1499 and V1500 to V1999. The
    // lists are joined by "or", with brackets round the whole so it can stand beside other
    // conditions.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("V%1").arg(i);
    const CheckListParameters split = MakeCheckListParameters(QStringLiteral("S"), many, QString(), QStringLiteral("P"));
    EXPECT_TRUE(split.Condition.startsWith(QStringLiteral("(S in(:V0,")));
    EXPECT_TRUE(split.Condition.contains(QStringLiteral(",:V1499) or S in(:V1500,")));
    EXPECT_TRUE(split.Condition.endsWith(QStringLiteral(":V1999))")));
}

// The same rules seen from outside: the values pass through a whole run and are judged by the rows
// that come back.
TEST_F(RunOutputTest, CheckListConditionValuesSelectTheirRowsAndNothingElse)
{
    addSalesOrders();
    // "A-B" and "AB" reduce to the same parameter name. If the second were lost, one of the two
    // orders would be missing from the result.
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = 'A-B' where ORDERNUMBER = 'SO100'"));
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = 'AB' where ORDERNUMBER = 'SO101'"));
    Output o;
    o.name = QStringLiteral("By Status");
    // A criterion with a column and no comparison; with edit type 3000 the run builds the in(...)
    // list itself.
    o.criteria = QStringLiteral("\"Status;SALESHEADER.ORDERSTATUS\"");
    o.editTypes = QStringLiteral("3000");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER order by ORDERNUMBER");
    addOutput(o);
    recordRuns();
    auto run = [&](const QStringList &values) {
        handed.clear();
        // One value is taken whole; several are a comma list.
        const QString list = values.size() == 1 ? values.constFirst() : core::BuildCommaText(values);
        // The list is quoted twice: first the values among themselves, then the whole
        // "ORDERSTATUS;..." as one item, so the inner commas do not split it.
        RunOutputByName(args(QStringLiteral("By Status"), dcScreen,
                             core::BuildCommaText({QStringLiteral("ORDERSTATUS;") + list})));
        EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
        // Tells a run that did not reach the runner from one that found no rows; the first check
        // expects the latter.
        return handed.isEmpty() ? QStringList{QStringLiteral("<nothing>")} : handed[0].rows;
    };
    EXPECT_EQ(run({QStringLiteral("x');delete from SALESHEADER--")}), QStringList());
    // All three orders are still there, so the text was compared as a value and not executed.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESHEADER")).toInt(), 3);
    EXPECT_EQ(run({QStringLiteral("A-B"), QStringLiteral("AB")}), (QStringList{QStringLiteral("SO100"), QStringLiteral("SO101")}));
    // Nothing chosen: no filter.
    EXPECT_EQ(run({QString()}).size(), 3);

    // 2,000 values: the same rows as the statement that lists them.
    QStringList many{QStringLiteral("Closed")};
    // 1,999 statuses that no order has, plus "Closed", pass the limit for one list, so the split
    // condition is executed too.
    for (int i = 0; i < 1999; ++i)
        many << QStringLiteral("S%1").arg(i);
    EXPECT_EQ(run(many), QStringList{QStringLiteral("SO102")});
}

// A parameter named DDC_2_... moves its condition from the master to detail 2, and a link index
// hangs one detail under another. Both are checked on the live datasets that the inquiry viewer is
// handed.
TEST_F(RunOutputTest, RoutedCriteriaAndDetailLinks)
{
    addSalesOrders();
    Output o;
    o.name = QStringLiteral("Routed");
    o.type = otInquiry;
    o.criteria = QStringLiteral("\"Line;LINEDESCRIPTION = :DDC_2_LINE\"");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER where ORDERNUMBER = 'SO100'");
    // ORDERNUMBER is selected here as well, because detail 2 takes its own :ORDERNUMBER from this
    // dataset and not from the master.
    o.details[1] = QStringLiteral("select ORDERNUMBER, LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER");
    o.details[2] = QStringLiteral("select LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER");
    // Detail 2 under detail 1; detail 1 has no entry and stays under the master.
    o.links[2] = 1;
    // Brings the details to fourteen, more than are handed on: the viewer is expected to receive
    // twelve.
    for (int n = 3; n <= 14; ++n)
        o.details[n] = QStringLiteral("select ORDERNUMBER from SALESHEADER");
    addOutput(o);
    QVariantList seen;
    // Stands in for the inquiry viewer. Its arguments are the caption, the master and the list of
    // details, and the datasets are looked at here, while the run holds them.
    core::RegisterOpenRoutine(kShowInquiry, [&](const QVariantList &a) {
        seen = a;
        auto *master = a.value(1).value<QObject *>();
        const QVariantList details = a.value(2).toList();
        EXPECT_EQ(details.size(), 12);
        auto *dd1 = qobject_cast<db::SqlDataSet *>(details.value(0).value<QObject *>());
        auto *dd2 = qobject_cast<db::SqlDataSet *>(details.value(1).value<QObject *>());
        EXPECT_TRUE(master && dd1 && dd2);
        // The routine returns a value, so ASSERT cannot be used to leave it; this return protects
        // the pointers used below.
        if (!dd1 || !dd2)
            return QVariant();
        EXPECT_EQ(dd1->objectName(), QStringLiteral("DD_1"));
        // The condition must be absent from the master and detail 1, neither of which it was meant
        // for.
        EXPECT_FALSE(qobject_cast<db::SqlDataSet *>(master)->hasCondition(QStringLiteral("Line")));
        EXPECT_FALSE(dd1->hasCondition(QStringLiteral("Line")));
        EXPECT_TRUE(dd2->hasCondition(QStringLiteral("Line")));
        EXPECT_EQ(dd2->masterSource(), dd1);
        EXPECT_EQ(dd1->masterSource(), master);
        // SO100 has Widget and Gadget. Detail 1 shows both, and detail 2, with the condition, just
        // Gadget.
        EXPECT_EQ(dd1->recordCount(), 2);
        EXPECT_EQ(dd2->recordCount(), 1);
        EXPECT_EQ(dd2->field(0).asString(), QStringLiteral("Gadget"));
        return QVariant();
    });
    core::OutputRunArgs a = core::OutputByName(QStringLiteral("Routed"), otInquiry);
    a.ConditionValues = QStringLiteral("DDC_2_LINE;Gadget");
    RunOutputByName(a);
    // Removed at once, since it refers to locals of this test.
    core::RegisterOpenRoutine(kShowInquiry, {});
    // Also proves that the routine was called; seen would be empty and the checks inside it would
    // not have run.
    EXPECT_EQ(seen.value(0).toString(), QStringLiteral("Routed"));
}

// Takes a form with a check list, a text and a yes/no row through three stages: incomplete check
// list information, ticked answers, and no answers.
TEST_F(RunOutputTest, TheFormsEditorsAndTheirAnswers)
{
    addSalesOrders();
    Output o;
    o.name = QStringLiteral("Form");
    o.criteria = QStringLiteral("\"Status;SALESHEADER.ORDERSTATUS\",\"Customer;SALESHEADER.CUSTOMER = :CUSTOMER\","
                                "\"Totals;{Boolean}\"");
    o.editTypes = QStringLiteral("3000,2001,9000");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER order by ORDERNUMBER");
    addOutput(o);
    // The check list has no table: the form warns and still opens.
    recordRuns();
    // The warning does not stop the form, so a handler is needed to close it.
    whenModal([](QDialog *d) { static_cast<TfrmParam *>(d)->btnCancel->click(); });
    RunOutputByName(args(QStringLiteral("Form"), dcScreen));
    EXPECT_EQ(messageTexts(), QStringList{kCheckListInfoMissing});
    // The check list's criterion now continues with table, value column and order column, from
    // which its choices are read.
    exec(QStringLiteral("update OUTPUTMASTER set SELECTIONCRITERIA = :C where OUTPUTNAME = 'Form'"),
         {{QStringLiteral("C"), QStringLiteral("\"Status;SALESHEADER.ORDERSTATUS;SALESHEADER;ORDERSTATUS;ORDERNUMBER\","
                                               "\"Customer;SALESHEADER.CUSTOMER = :CUSTOMER\",\"Totals;{Boolean}\"")}});
    ui::clearShownMessages();

    // One full run with the given answers. statuses and totals are copied into the handler, and
    // handed is emptied so index 0 is the current run.
    auto answer = [&](const QStringList &statuses, bool totals) {
        handed.clear();
        whenModal([&, statuses, totals](QDialog *d) {
            auto *form = static_cast<TfrmParam *>(d);
            ui::TDBVerticalGrid *grid = form->pCardView;
            ASSERT_EQ(grid->rows().size(), 3);
            EXPECT_EQ(grid->rows()[0]->objectName(), QStringLiteral("cxRow_0"));
            // Conditions and variables are numbered apart: the third row is the first variable and
            // so gets 0 again.
            EXPECT_EQ(grid->rows()[2]->objectName(), QStringLiteral("cxVarRow_0"));
            // The check list, ticked in its editor.
            const QModelIndex status = grid->model()->index(0, 0);
            // The editor exists once the cell is being edited and events have been handled, which
            // is why the combo is looked up after these steps.
            grid->setCurrentIndex(status);
            grid->edit(status);
            QApplication::processEvents();
            auto *combo = grid->findChild<ui::TCheckComboBox *>();
            ASSERT_TRUE(combo);
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemChecked(i, statuses.contains(combo->itemText(i)));
            // Moving the focus back to the grid ends the editing, so the ticks reach the form
            // before OK reads them.
            grid->setFocus();
            QApplication::processEvents();
            if (totals) {
                const QModelIndex t = grid->model()->index(2, 0);
                grid->setCurrentIndex(t);
                grid->edit(t);
                QApplication::processEvents();
                // Space toggles the yes/no cell. Without this step the row keeps its initial
                // state, which the second run expects to be No.
                QTest::keyClick(grid, Qt::Key_Space);
                QApplication::processEvents();
            }
            form->btnOK->click();
        });
        RunOutputByName(args(QStringLiteral("Form"), dcScreen));
    };
    answer({QStringLiteral("Open"), QStringLiteral("On Hold")}, true);
    ASSERT_EQ(handed.size(), 1);
    // The caption is added to each parameter name: "On Hold" under Status becomes OnHoldStatus.
    // The blank Customer row adds no condition.
    EXPECT_EQ(handed[0].conditions,
              QStringList{QStringLiteral("Status=SALESHEADER.ORDERSTATUS in(:OpenStatus,:OnHoldStatus)")});
    EXPECT_EQ(handed[0].params.value(QStringLiteral("ONHOLDSTATUS")).toString(), QStringLiteral("On Hold"));
    EXPECT_EQ(handed[0].params.value(QStringLiteral("OPENSTATUS")).toString(), QStringLiteral("Open"));
    // Open and On Hold, without the closed SO102.
    EXPECT_EQ(handed[0].rows, (QStringList{QStringLiteral("SO100"), QStringLiteral("SO101")}));
    EXPECT_TRUE(handed[0].request.VarList.contains(QStringLiteral("Totals;{Boolean};Yes")))
        << handed[0].request.VarList.toStdString();

    // Nothing ticked means no filter and not an empty result: all three orders come back.
    answer({}, false);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].conditions.isEmpty()) << handed[0].conditions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(handed[0].count, 3);
    EXPECT_TRUE(handed[0].request.VarList.contains(QStringLiteral("Totals;{Boolean};No")));
}

// Leaves the edit types empty and looks at the editors the form chooses. The same output is then
// run as the queue service, where nobody could answer a form.
TEST_F(RunOutputTest, WithoutEditTypesEveryRowIsTextAndTheQueueIsNeverAsked)
{
    Output o;
    o.name = QStringLiteral("Plain");
    o.criteria = QStringLiteral("\"From;ORDERDATE >= :F\",\"To;ORDERDATE <= :T\"");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER");
    addOutput(o);
    QList<ui::EditorKind> kinds;
    whenModal([&](QDialog *d) {
        for (ui::TVerticalGridRow *row : static_cast<TfrmParam *>(d)->pCardView->rows())
            kinds << row->properties.kind;
        // Closes the form without an answer; the kinds have been collected by then.
        d->reject();
    });
    RunOutputByName(args(QStringLiteral("Plain"), dcScreen));
    EXPECT_EQ(kinds, (QList<ui::EditorKind>{ui::EditorKind::Text, ui::EditorKind::Text}));

    core::run().QueueServiceMode = true;
    // Emptied first, so that the text found afterwards comes from this run.
    core::dmModule()->QueueRunStatus.clear();
    // With criteria unanswered the run gives up by throwing Abort, and the reason is left in
    // QueueRunStatus.
    EXPECT_THROW(RunOutputByName(args(QStringLiteral("Plain"), dcScreen)), db::Abort);
    EXPECT_EQ(core::dmModule()->QueueRunStatus, kIncompleteCriteria);
    // No form was left open, which would hold up a service for good.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    core::dmModule()->QueueRunStatus.clear();
}

// Turns "caption=value" lines into the two lists a run takes, then runs an output with such lines,
// first without and then with the right.
TEST_F(RunOutputTest, ScriptCriteriaBecomeValuesAndNeedTheRight)
{
    const QStringList criteria{QStringLiteral("Order Number;ORDERNUMBER = :ORDERNUMBER"),
                               QStringLiteral("Preview;{Boolean}")};
    QStringList values, vars;
    // "Order Number" finds its criterion and yields that one's parameter name; "preview" is
    // matched regardless of case and goes to the variables. The line without a name is dropped,
    // and "Other", which has no criterion, keeps its value under an empty name.
    CriteriaLinesToValues(criteria, QStringLiteral("Order Number=SO1234\npreview=True\n=skipped\nOther=7"), values, vars);
    EXPECT_EQ(values, (QStringList{QStringLiteral("ORDERNUMBER;SO1234"), QStringLiteral(";7")}));
    EXPECT_EQ(vars, QStringList{QStringLiteral("Preview;{Boolean};True")});

    addSalesOrders();
    addOutput(salesOrder());
    recordRuns();
    // Run as a plain user, so nothing reaches the runner and the warning names the refused output.
    RunOutputWithCriteria(otReport, QStringLiteral("Sales Order"), dcScreen, QStringLiteral("Order No=SO101"));
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_FALSE(warnings().isEmpty());
    EXPECT_TRUE(warnings().constLast().contains(QStringLiteral("Sales Order")));

    core::run().IsAdministrator = true;
    // The same call as administrator. The caption "Order No" leads to :SCREENPARAM, so SO101 alone
    // is selected.
    RunOutputWithCriteria(otReport, QStringLiteral("Sales Order"), dcScreen, QStringLiteral("Order No=SO101"));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].rows, QStringList{QStringLiteral("SO101")});
}

// Rows of FORMLAYOUTS choose another layout by conditions such as the customer. The rule is tested
// by itself first, then inside a run whose chosen file does not exist.
TEST_F(RunOutputTest, SpecificFormLayoutsByPriority)
{
    // layoutId is left out for A.fr3 and given for B.fr3, a difference that matters when reports
    // are kept in the database.
    auto addRow = [&](int priority, const QString &condition, const QString &value, const QString &file,
                      const QString &layoutId = QString()) {
        exec(QStringLiteral("insert into FORMLAYOUTS (PRINTFORMNAME, CONDITIONNAME, CONDITIONVALUE, CONDITIONPRIORITY,"
                            " FORMFILENAME, REPORTLAYOUTID) values ('Invoice', :C, :V, :P, :F, :L)"),
             {{QStringLiteral("C"), condition},
              {QStringLiteral("V"), value},
              {QStringLiteral("P"), priority},
              {QStringLiteral("F"), file},
              {QStringLiteral("L"), layoutId}});
    };
    addRow(1, QStringLiteral("Customer Type"), QStringLiteral("Retail"), QStringLiteral("A.fr3"));
    addRow(2, QStringLiteral("Customer"), QStringLiteral("C100"), QStringLiteral("B.fr3"), QStringLiteral("L2"));
    const QString c100 = QStringLiteral("\"Customer Type;Retail\",\"Customer;C100\"");
    // Both rows fit these conditions; the one with priority 1 is taken.
    EXPECT_EQ(SelectSpecificFormLayout(QStringLiteral("Invoice"), c100), QStringLiteral("A.fr3"));
    // Neither row fits: the value "retail" differs in case from the stored "Retail", and C200 is
    // another customer.
    EXPECT_EQ(SelectSpecificFormLayout(QStringLiteral("Invoice"), QStringLiteral("\"customer type;retail\",\"Customer;C200\"")),
              QString());
    EXPECT_EQ(SelectSpecificFormLayout(QStringLiteral("Invoice"), QStringLiteral("\"Customer;C100\"")),
              QStringLiteral("B.fr3"));
    // The first row still wins but has no REPORTLAYOUTID, so the answer is empty; L2 of the second
    // row is not used in its place.
    core::run().ReportsInDatabase = true;
    EXPECT_EQ(SelectSpecificFormLayout(QStringLiteral("Invoice"), c100), QString());
    // Reset before the run below, which should look for files again.
    core::run().ReportsInDatabase = false;

    // A.fr3 is missing: the standard layout, with a warning.
    addSalesOrders();
    Output o = salesOrder();
    o.name = QStringLiteral("Invoice");
    addOutput(o);
    recordRuns();
    core::OutputRunArgs a = args(QStringLiteral("Invoice"), dcPrint, QStringLiteral("\"SCREENPARAM;SO100\""));
    a.SpecificFormConditions = c100;
    RunOutputByName(a);
    EXPECT_EQ(messageTexts(), QStringList{kSpecificLayoutMissing});
    // The run goes on after the warning and is recorded once.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(QFileInfo(handed[0].request.FileName).fileName(), QStringLiteral("SalesOrder.fr3"));
}

// While an output runs, its screen must refuse to close, and this has to end however the run ends.
// The test therefore leaves the run by an exception.
TEST_F(RunOutputTest, TheScreenCannotCloseWhileItsOutputRuns)
{
    addSalesOrders();
    addOutput(salesOrder());
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmSalesOrders"));
    screen.show();
    // The run remembers the form that is active when it starts, so the screen is made active
    // first.
    QApplication::setActiveWindow(&screen);
    bool during = false;
    reporting::setRunReportEntry([&](const TRepInfo &) {
        // Called from inside the run, the moment at which a user might try to close the screen.
        during = common::CheckReportProcessingOnClose(QStringLiteral("frmSalesOrders"));
        throw db::Abort();
    });
    EXPECT_THROW(RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO100\""))),
                 db::Abort);
    // A platform may not activate the window. The refusal is then not checked, but the checks
    // after it still are.
    if (QApplication::activeWindow() == &screen) {
        EXPECT_TRUE(during);
        EXPECT_EQ(messageTexts(), QStringList{common::kReportStillProcessing});
    }
    // After the exception the screen may close again and no form name is left behind.
    EXPECT_FALSE(common::CheckReportProcessingOnClose(QStringLiteral("frmSalesOrders")));
    EXPECT_TRUE(common::ActiveFormNameAtRun().isEmpty());
}

namespace {

// Fills one cell as a user would, through whatever editor the column opens: a combo is set by its
// text, a line edit is typed into, and Return ends both.
void chooseInCell(ui::TGridDBTableView *view, int row, int column, const QString &text)
{
    const QModelIndex at = view->model()->index(row, column);
    view->setFocus();
    view->setCurrentIndex(at);
    view->edit(at);
    QWidget *editor = view->indexWidget(at);
    // A text missing from the list gives index -1 and so leaves the combo without a choice; later
    // checks in the test then fail.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
        QTest::keyClick(combo, Qt::Key_Return);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Selected first, so typing replaces the old content instead of adding to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    } else {
        ADD_FAILURE() << "no editor in column " << column;
    }
    // Lets the view handle the ended edit before the next cell is opened.
    QCoreApplication::processEvents();
}

// The position in the view's list of columns, used as the model's column; -1 for a field the view
// does not have.
int columnOf(ui::TGridDBTableView *view, const QString &field)
{
    return int(view->columns().indexOf(view->columnByFieldName(field)));
}

} // namespace

// Enters a layout row without its value and tries to save it. On the way it checks how each choice
// changes what the next column offers.
TEST_F(RunOutputTest, TheSpecificFormsScreenKeepsCompleteRowsOnly)
{
    // Forms of the POS stations come from elsewhere in the program; this answer must show up at
    // the end of the list.
    coretest::standIns().GetPOSStationFormNames = [] { return QStringList{QStringLiteral("Till Receipt")}; };
    RegisterOutputScreens();
    core::CallOpenRoutine(QStringLiteral("ShowSpecificForms"));
    // The form may be open without being the active modal widget, so the top-level widgets are
    // searched when the cast fails.
    auto *form = qobject_cast<TfrmSpecificForms *>(QApplication::activeModalWidget());
    if (!form)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSpecificForms *>(w))
                form = f;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Specific Form Layouts"));
    QStringList captions;
    for (ui::TGridColumn *c : form->DBView->columns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Print Form Name"), QStringLiteral("Condition"), QStringLiteral("Value"),
                                     QStringLiteral("File Name"), QStringLiteral("Email Form File Name ")}));
    const QStringList forms = form->DBView->columnByFieldName(QStringLiteral("PRINTFORMNAME"))->properties.items;
    EXPECT_EQ(forms.value(0), QStringLiteral("Invoice"));
    EXPECT_EQ(forms.constLast(), QStringLiteral("Till Receipt"));
    EXPECT_TRUE(form->acAdd->isEnabled());
    EXPECT_FALSE(form->acDelete->isEnabled());

    form->acAdd->trigger();
    EXPECT_TRUE(form->acSave->isEnabled());
    // The new row is not stored yet: it can be saved or cancelled but not deleted.
    EXPECT_FALSE(form->acDelete->isEnabled());
    ui::TGridDBTableView *view = form->DBView;
    // Read after the row was added, so that the edits go into the new row.
    const int row = form->qryMaster_->recNo();
    // The choice of form decides which conditions are on offer, as the next check shows for a
    // purchase order.
    chooseInCell(view, row, columnOf(view, QStringLiteral("PRINTFORMNAME")), QStringLiteral("Purchase Order"));
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("CONDITIONNAME"))->properties.items,
              (QStringList{QStringLiteral("Supplier Type"), QStringLiteral("Supplier"), QStringLiteral("Purchase Type")}));
    chooseInCell(view, row, columnOf(view, QStringLiteral("CONDITIONNAME")), QStringLiteral("Supplier"));
    // The Value column changes its tag with the chosen condition, so this shows that it followed
    // "Supplier".
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("CONDITIONVALUE"))->tag(), 1001);
    chooseInCell(view, row, columnOf(view, QStringLiteral("FORMFILENAME")), QStringLiteral("/layouts/PO.fr3"));
    // File and condition are filled in but the value is not, so saving must be refused with a
    // message and leave the table empty.
    form->acSave->trigger();
    EXPECT_EQ(messageTexts().value(0), kPleaseSelectConditionValue);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FORMLAYOUTS")).toInt(), 0);
    // Gives up the unsaved row before the form is closed.
    form->acCancel->trigger();
    form->close();
    QCoreApplication::processEvents();
}

// Loads two shipped layouts and prints one of them, with a master and a detail select wide enough
// for the fields the standard layout uses.
TEST_F(RunOutputTest, TheDemoLayoutsPrintAnOrderWithItsLines)
{
    addSalesOrders();
    Output o = salesOrder();
    // The standard layout's master fields: the header and its address blocks.
    o.master = QStringLiteral("select SALESHEADER.*, BILLINGADDRESS1 as BILLINGADDRESSBLOCK, ORDERADDRESS1 as "
                              "ORDERADDRESSBLOCK from SALESHEADER");
    o.details[1] = QStringLiteral("select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, "
                                  "ORDERUNITPRICE, DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE "
                                  "from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER");
    addOutput(o);
    // The standard order layout and the demo's own report.
    for (const QString &path : {QStringLiteral("seed/Reports/SalesOrder.fr3"), QStringLiteral("demo/Reports/ItemsByCategory.fr3")})
        ASSERT_TRUE(QFile::copy(QDir(testsupport::schemaDir()).filePath(path),
                                app() + QStringLiteral("Reports/") + QFileInfo(path).fileName()));
    // Each layout is loaded by itself first, so that a fault in one is reported with the loader's
    // own text.
    for (const QString &name : {QStringLiteral("SalesOrder.fr3"), QStringLiteral("ItemsByCategory.fr3")}) {
        try {
            Layout::fromFile(app() + QStringLiteral("Reports/") + name);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
    RunOutputByName(args(QStringLiteral("Sales Order"), dcScreen, QStringLiteral("\"SCREENPARAM;SO101\"")));
    // A message would explain a missing preview, so the messages are printed on failure.
    EXPECT_EQ(viewer.previews, 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString text = pageTexts(viewer.shown).join(QLatin1Char('|'));
    // Items are joined with a bar: the label "Order No" must be followed directly by the number.
    EXPECT_TRUE(text.contains(QStringLiteral("Order No|SO101"))) << text.toStdString();
    // Sprocket is SO101's line and Widget one of SO100's, so both the detail and its link are
    // covered.
    EXPECT_TRUE(text.contains(QStringLiteral("Sprocket")));
    EXPECT_FALSE(text.contains(QStringLiteral("Widget")));
}

// A date-time of the master printed by a text without a format of its
// own shows "dd/mm/yyyy hh:mm AMPM", read from the PDF.
TEST_F(RunOutputTest, AMasterDateTimePrintsInItsDisplayFormat)
{
    addSalesOrders();
    Output o = salesOrder();
    // A fixed time makes the output predictable: 15:30 has to appear as 03:30 PM, and 11 February
    // as 11/02/2026 with the day first.
    o.master = QStringLiteral("select ORDERNUMBER, cast('2026-02-11 15:30:00' as timestamp) as SYSDATECREATED from SALESHEADER "
                              "order by ORDERNUMBER");
    // The layout has no band for lines, so the detail select is not needed.
    o.details.clear();
    addOutput(o);
    saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Created [MD_.SYSDATECREATED]")), QStringLiteral("SalesOrder.fr3"));
    QTemporaryDir dir;
    core::OutputRunArgs a = args(QStringLiteral("Sales Order"), dcEmailDirect, QStringLiteral("\"SCREENPARAM;SO100\""));
    a.EmailAddress = kExportOnly;
    a.CCAddress = dir.path() + QStringLiteral("/created.pdf");
    RunOutputByName(a);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The wording is the whole point here, so a missing pdftotext fails the test instead of
    // skipping the check as the first test does.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QString text = outputPdfText(dir.path() + QStringLiteral("/created.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Created 11/02/2026 03:30 PM"))) << text.toStdString();
}

// Calls RunOutputByNameFromWorker from a second thread and records on which thread the runner's
// entry is reached.
TEST_F(RunOutputTest, AWorkersRunIsMadeOnTheMainThreadWhileTheWorkerWaits)
{
    addSalesOrders();
    addOutput(salesOrder());
    QThread *ranOn = nullptr;
    reporting::setRunReportEntry([&](const TRepInfo &) { ranOn = QThread::currentThread(); });
    bool returned = false;
    QThread *worker = QThread::create([&] {
        core::OutputRunArgs a = args(QStringLiteral("Sales Order"), dcPrint, QStringLiteral("\"SCREENPARAM;SO100\""));
        // Nobody is there to choose a preview during this run.
        a.AllowPreviewChoice = false;
        RunOutputByNameFromWorker(a);
        // The run has ended when the call returns.
        returned = ranOn != nullptr;
    });
    worker->start();
    QElapsedTimer waited;
    waited.start();
    // The main thread has to keep handling events, because the worker's run is carried out there;
    // simply waiting for the worker would block both. The limit of ten seconds ends the loop if
    // the run does not come.
    while (!worker->isFinished() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A QThread must have finished before it is deleted.
    worker->wait();
    delete worker;
    EXPECT_EQ(ranOn, QThread::currentThread());
    // Set in the worker after its call, so it is true only if the run had been made by then.
    EXPECT_TRUE(returned);
}

// In web service mode there is no form to own the datasets. The details are then listed in
// FormlessDetailDataSets for the length of the run and must be gone afterwards.
TEST_F(RunOutputTest, TheWebServiceBuildsWithoutAFormAndFreesItsDetails)
{
    addSalesOrders();
    Output o;
    o.name = QStringLiteral("By Status");
    o.criteria = QStringLiteral("\"Status;SALESHEADER.ORDERSTATUS\"");
    o.editTypes = QStringLiteral("3000");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER order by ORDERNUMBER");
    o.details[1] = QStringLiteral("select LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER");
    // Given without an extension; the last check expects ".fr3" to be added.
    o.file = QStringLiteral("ByStatus");
    addOutput(o);
    core::run().WebServiceMode = true;
    QStringList listed;
    QString layout;
    reporting::setRunReportEntry([&](const TRepInfo &r) {
        // No form was created, so the request carries none.
        EXPECT_EQ(r.frm, nullptr);
        layout = r.FileName;
        // Read during the run, the time in which the list is filled.
        for (const NamedDataSet &d : FormlessDetailDataSets())
            listed << d.name;
        auto *ds = qobject_cast<db::SqlDataSet *>(r.DS);
        ASSERT_TRUE(ds);
        ds->open();
        EXPECT_EQ(ds->recordCount(), 3); // an empty value chooses nothing: no filter
    });
    RunOutputByName(args(QStringLiteral("By Status"), dcScreen, QStringLiteral("ORDERSTATUS;")));
    // A setting of the whole process, put back before the checks.
    core::run().WebServiceMode = false;
    EXPECT_EQ(listed, QStringList{QStringLiteral("DD_1")});
    EXPECT_TRUE(FormlessDetailDataSets().isEmpty());
    EXPECT_TRUE(layout.endsWith(QStringLiteral("ByStatus.fr3"))) << layout.toStdString();
}

// Calls GetReportParameters twice with the same dataset and info, the second time for new
// criteria, and looks at what the form shows before anything is typed.
TEST_F(RunOutputTest, NewSelectionCriteriaShowsTheLastAnswersAgain)
{
    TReporterInfo info;
    info.Conditions = {QStringLiteral("Customer;CUSTOMER = :CUSTOMER"), QStringLiteral("Order;ORDERNUMBER = :N")};
    db::SqlDataSet ds(&core::companyDatabase());
    ds.setTransaction(core::companyReadTransaction());
    ds.setSelectSql(QStringLiteral("select ORDERNUMBER from SALESHEADER"));
    auto typeAndOk = [&](const QString &text) {
        // text is copied, as the handler runs after typeAndOk has returned.
        whenModal([text](QDialog *d) {
            reportingtest::TypeFirstCriterionAndOk(static_cast<TfrmParam *>(d), text);
        });
    };
    typeAndOk(QStringLiteral("C100"));
    // The last argument is false for the first question and true when the criteria are asked
    // again.
    ASSERT_TRUE(GetReportParameters(&ds, info, false));
    EXPECT_EQ(ds.param(QStringLiteral("CUSTOMER")).toString(), QStringLiteral("C100"));
    EXPECT_TRUE(ds.conditionEnabled(QStringLiteral("Customer")));
    EXPECT_FALSE(ds.conditionEnabled(QStringLiteral("Order"))); // left empty: no filter

    QString shown;
    whenModal([&](QDialog *d) {
        auto *form = static_cast<TfrmParam *>(d);
        // Read before the form is rejected, so it is the value the form opened with.
        shown = form->values()->fieldByName(QStringLiteral("cxRow_0")).asString();
        d->reject();
    });
    // Cancelling returns false.
    EXPECT_FALSE(GetReportParameters(&ds, info, true));
    EXPECT_EQ(shown, QStringLiteral("C100"));
}

// Works the check list with real mouse clicks, where TheFormsEditorsAndTheirAnswers sets the ticks
// by code, so it also covers the drop-down list's own behaviour.
TEST_F(RunOutputTest, ACheckListRowShowsItsButtonAtOnceAndOpensOnOneClick)
{
    addSalesOrders();
    Output o;
    o.name = QStringLiteral("By Category");
    o.criteria = QStringLiteral("\"Customer;SALESHEADER.CUSTOMER = :CUSTOMER\","
                                "\"Category;SALESHEADER.ORDERSTATUS;SALESHEADER;ORDERSTATUS;ORDERNUMBER\"");
    o.editTypes = QStringLiteral("2001,3000");
    o.master = QStringLiteral("select ORDERNUMBER from SALESHEADER order by ORDERNUMBER");
    addOutput(o);
    recordRuns();
    bool buttonAtOnce = false, openedOnOneClick = false, stillOpenAfterTicks = false;
    QList<QPair<QString, QString>> closedWith;
    whenModal([&](QDialog *d) {
        auto *form = static_cast<TfrmParam *>(d);
        ui::TDBVerticalGrid *grid = form->pCardView;
        ASSERT_EQ(grid->rows().size(), 2);
        // The first row has the focus; the check list's editor is there
        // before anything touched it.
        auto *combo = qobject_cast<ui::TCheckComboBox *>(grid->indexWidget(grid->model()->index(1, 0)));
        ASSERT_TRUE(combo);
        // Row 0 is still the current one, so the editor was not opened by moving to its row.
        buttonAtOnce = combo->isVisible() && grid->currentIndex().row() == 0;
        // Eight pixels from the right edge, where the combo has its button.
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
        QApplication::processEvents();
        openedOnOneClick = combo->view()->isVisible();
        // The clicks below need the open list, so there is no sense in going on without it.
        ASSERT_TRUE(openedOnOneClick);
        for (const QString &status : {QStringLiteral("Open"), QStringLiteral("On Hold")}) {
            const int at = combo->findText(status);
            ASSERT_GE(at, 0) << status.toStdString();
            // The item's rectangle is in the coordinates of the viewport, which is therefore the
            // widget to click.
            const QRect cell = combo->view()->visualRect(combo->view()->model()->index(at, 0));
            QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
        }
        // A plain combo closes at the first choice; this one has to stay open so that several can
        // be ticked.
        stillOpenAfterTicks = combo->view()->isVisible();
        // Escape closes the list and keeps the ticks, as the selections read afterwards show.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QApplication::processEvents();
        closedWith = form->checkListSelections();
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    RunOutputByName(args(QStringLiteral("By Category"), dcScreen));
    EXPECT_TRUE(buttonAtOnce);
    EXPECT_TRUE(openedOnOneClick);
    EXPECT_TRUE(stillOpenAfterTicks);
    // One entry, for the check list's row, with its values joined by semicolons; the text row is
    // not part of it.
    EXPECT_EQ(closedWith, (QList<QPair<QString, QString>>{{QStringLiteral("cxRow_1"), QStringLiteral("Open;On Hold")}}));
    ASSERT_EQ(handed.size(), 1);
    // The blank Customer criterion adds nothing, and the parameter names end in this row's
    // caption, Category.
    EXPECT_EQ(handed[0].conditions,
              QStringList{QStringLiteral("Category=SALESHEADER.ORDERSTATUS in(:OpenCategory,:OnHoldCategory)")});
    EXPECT_EQ(handed[0].params.value(QStringLiteral("OPENCATEGORY")).toString(), QStringLiteral("Open"));
    EXPECT_EQ(handed[0].params.value(QStringLiteral("ONHOLDCATEGORY")).toString(), QStringLiteral("On Hold"));
    EXPECT_EQ(handed[0].rows, (QStringList{QStringLiteral("SO100"), QStringLiteral("SO101")}));
}

// An order e-mailed from its screen: the output's run reaches the program's
// mail window with the screen's address, the exported PDF and the order's
// linked document; Cancel sends nothing.
TEST_F(RunOutputTest, AnEmailedOrderOpensTheMailWindowWithItsAddressAndFiles)
{
    addSalesOrders();
    addOutput(salesOrder());
    saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER]")),
               QStringLiteral("SalesOrder.fr3"));
    const QString terms = app() + QStringLiteral("Terms.txt");
    // An empty file is enough: the document has to exist to be attached, and its content is not
    // read here.
    QFile(terms).open(QIODevice::WriteOnly);
    // LINKEDTO ties the document to the order, and PRINTWITHORDER is set so that it goes out with
    // it.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHORDER) "
                        "values ('Terms', 'Sales', 'SO100', :F, 1)"),
         {{QStringLiteral("F"), terms}});
    QString to;
    QStringList files;
    whenModal([&](QDialog *d) {
        auto *window = qobject_cast<reporting::TfrmComposeEmail *>(d);
        ASSERT_NE(window, nullptr);
        to = window->edtTo->text();
        // The files' full paths are in the items' user data, so they can be compared and opened.
        for (int i = 0; i < window->lstAttachments->count(); ++i)
            files << window->lstAttachments->item(i)->data(Qt::UserRole).toString();
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    core::OutputRunArgs a = args(QStringLiteral("Sales Order"), dcEmailShown, QStringLiteral("\"SCREENPARAM;SO100\""));
    a.EmailAddress = QStringLiteral("accounts@harbour-marine.example");
    RunOutputByName(a);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(to, QStringLiteral("accounts@harbour-marine.example"));
    // Both files are needed for the checks by index: the export comes first, the linked document
    // second.
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files.at(0).endsWith(QStringLiteral(".pdf"))) << files.at(0).toStdString();
    EXPECT_EQ(files.at(1), terms);
    // The PDF is still there after Cancel and holds the requested order.
    EXPECT_TRUE(outputPdfText(files.at(0)).contains(QStringLiteral("Order SO100")));
}
