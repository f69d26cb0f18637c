// The script functions that run outputs by name, queue work for the queue
// workstation, import output definitions and show or export a statement's
// rows, run as scripts through the general host on a fresh company copy.
#include "scripttest.h"

#include "common/frmsimpleinquiry.h"
#include "common/screenutils.h"
#include "core/frmmain.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "customscreens/editview/frmeditform.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/viewers/frmanalysis.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "reporting/queue/outputqueue.h"
#include "reporting/runner/repinfo.h"
#include "scripting/host/dmscripter.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Texts in a failure as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// What the report runner was handed: read while the run's datasets live.
struct Handed {
    // Copied out of the run's TRepInfo, so that a test can compare it after the run is over.
    QString output;
    // Stays at -1 until the hook fills it, so an unset device cannot pass for device 0.
    int device = -1;
    QString addresses; // to|cc|bcc
    // Keyed by the parameter name in upper case, so a test finds a value however the criteria
    // spelled the name.
    QVariantMap params;
    // The first column of each row in the dataset's order; for outputs made by addOutput that is
    // the order number.
    QStringList rows;
};

class OutputFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The modal analysis viewer gives way to its stand-in window, which
        // tells what it was handed.
        core::RegisterOpenRoutine(QStringLiteral("ShowAnalysis"), {});
        // So does the modal edit view.
        core::RegisterOpenRoutine(QStringLiteral("ShowEditView"), {});
        // Two orders with different numbers let a test see whether a criterion narrowed a report
        // to one of them.
        exec({
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('1001', 'Open', 'C1')"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('1002', 'Open', 'C2')"),
        });
        // Replaces the report runner for the whole process. The lambda captures this fixture, so
        // TearDown has to take it out again before the fixture goes.
        reporting::setRunReportEntry([this](const reporting::TRepInfo &r) {
            Handed h;
            h.output = r.OutputName;
            h.device = r.DeviceIndex;
            h.addresses = r.EmailTo + QLatin1Char('|') + r.CCEmailTo + QLatin1Char('|') + r.BCCEmailTo;
            // For another kind of dataset the cast gives null, and params and rows stay empty
            // while output, device and addresses are still recorded.
            if (auto *ds = qobject_cast<db::SqlDataSet *>(r.DS)) {
                for (const QString &p : ds->paramNames())
                    h.params.insert(p.toUpper(), ds->param(p));
                // The conditions are applied before opening so that the rows read below are the
                // narrowed ones.
                ds->applyConditions();
                // The dataset is opened here only if the caller has not done so already.
                if (!ds->isActive())
                    ds->open();
                for (ds->first(); !ds->eof(); ds->next())
                    h.rows << ds->field(0).asString();
            }
            handed << h;
        });
    }

    void TearDown() override
    {
        // Removed first, as the entry holds a pointer to this fixture and would dangle in the next
        // test.
        reporting::setRunReportEntry({});
        // Placeholders left open would be counted by openedViewers in a later test.
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // SetUp put empty routines in the registry for these two viewers; registering the real
        // ones again keeps the change from leaking into other tests.
        reporting::RegisterAnalysisViewer();
        customscreens::RegisterEditView();
        CompanyTest::TearDown();
    }

    // Commits the statements for the test's company, then also moves the data module's own read
    // transaction on, since the script functions may read through it.
    void exec(const QStringList &statements)
    {
        execOn(company, statements);
        dm->ReadTransaction->commitRetaining();
    }

    // Adds an output of the given type: 0 is a report, 1 an analysis view, 2 a chart, 3 a pivot, 4
    // an inquiry and 5 an edit view, as the tests below use them. The statement is the same for
    // each type and lists order numbers, so a report's first column shows which orders it got.
    void addOutput(const QString &name, int type, const QString &criteria = QString())
    {
        db::Database &database = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, "
                                       "SELECTIONCRITERIA, MASTERSQL, OUTPUTFILENAME) values (:N, :T, 'System', :C, "
                                       "'select ORDERNUMBER from SALESHEADER order by ORDERNUMBER', 'List.fr3')"),
                        {{QStringLiteral("N"), name}, {QStringLiteral("T"), type}, {QStringLiteral("C"), criteria}},
                        &t);
        });
        dm->ReadTransaction->commitRetaining();
    }

    // Wraps body in begin and end, so callers give statements only; vars is given without the word
    // var. "Abort;" becomes "begin", "Abort;" and "end." on lines of their own.
    bool run(const QString &body, const QString &vars = QString())
    {
        QString status, position;
        const bool ok = scripting::RunGeneralScript(
            QStringLiteral("T"), (vars.isEmpty() ? QString() : QStringLiteral("var ") + vars + QLatin1Char('\n'))
                                     + QStringLiteral("begin\n") + body + QStringLiteral("\nend."),
            false, status, position);
        // Joins the script's status with the messages shown to the user, because a reason may turn
        // up in either place and the tests search for it with contains.
        failure = status + QLatin1Char('|') + messageTexts().join(QLatin1Char('|'));
        return ok;
    }

    // Reads the API_STRING_OUT of the shared scripter, so it must be called before another script
    // changes it.
    static QString out() { return scripting::scripter().ApiStringOut; }

    // The open placeholders as "routine:output name", and the open
    // inquiry windows (the inquiry viewer is built) as "ShowInquiry:"
    // and their title, in no set order.
    static QStringList openedViewers()
    {
        // Only visible inquiry windows count: one that is closed but not yet deleted is still
        // among the top-level widgets.
        QStringList opened;
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            opened << p->routine() + QLatin1Char(':') + p->arguments().value(0).toString();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && core::FormClassName(w) == QLatin1String("TfrmInquiry"))
                opened << QStringLiteral("ShowInquiry:") + w->windowTitle();
        // Sorted so that a comparison does not depend on the order in which the windows are
        // listed.
        opened.sort();
        return opened;
    }

    // Reads in a new transaction of its own, so it sees what the script left committed and not
    // what is still pending in some other transaction.
    QVariant committed(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        // The blob is resolved before the commit, while the transaction it was read in is still
        // open. Results of list() arrive as blobs, so most callers depend on this.
        const QVariant v = db::resolveBlob(db::selectValue(d, sql, params, &read));
        read.commit();
        return v;
    }

    // One entry for each report run, in order. A test that runs several scripts clears it between
    // them.
    QList<Handed> handed;
    // Status and messages of the latest script, overwritten by each call to run.
    QString failure;
};

// Gives each function the names of all five outputs and expects one window, that of the output
// with the function's own type. The names of other types must pass without stopping the script, as
// run has to succeed.
TEST_F(OutputFunctionsTest, EachRunnerOpensOnlyTheOutputOfItsKind)
{
    const QList<QPair<QString, int>> outputs{{QStringLiteral("Sales View"), 1},  {QStringLiteral("Sales Chart"), 2},
                                             {QStringLiteral("Sales Pivot"), 3}, {QStringLiteral("Open Orders"), 4},
                                             {QStringLiteral("Order Edit"), 5}};
    for (const auto &[name, type] : outputs)
        addOutput(name, type);
    struct Case {
        const char *function;
        const char *opens;
    };
    // The first three functions share the ShowAnalysis viewer, so the output name after the colon
    // is what tells them apart.
    const Case cases[] = {
        {"TarvaneAnalysis", "ShowAnalysis:Sales View"}, {"TarvaneChart", "ShowAnalysis:Sales Chart"},
        {"TarvanePivot", "ShowAnalysis:Sales Pivot"},   {"TarvaneInquiry", "ShowInquiry:Open Orders"},
        {"TarvaneEditView", "ShowEditView:Order Edit"},
    };
    for (const Case &c : cases) {
        // Called with every name: only the output of the function's own
        // type exists for it.
        QString body;
        // For TarvaneChart this builds five calls, from TarvaneChart('Sales View'); to
        // TarvaneChart('Order Edit');, and only the one with 'Sales Chart' opens something.
        for (const auto &output : outputs)
            body += QLatin1String(c.function) + QStringLiteral("('") + output.first + QStringLiteral("');\n");
        ASSERT_TRUE(run(body)) << c.function << failure.toStdString();
        EXPECT_EQ(openedViewers(), QStringList{QLatin1String(c.opens)}) << c.function;
        // The windows of this case must go before the next one, or openedViewers would list them
        // again beside the new one.
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        common::CloseAllInquiries();
        // Lets the closing of the inquiries finish before the next function is tried.
        QApplication::processEvents();
    }
    // A report as HTML is known to scripts and does nothing.
    addOutput(QStringLiteral("Order List"), 0);
    // The output exists and is a report, so an empty result cannot be put down to an unknown name.
    ASSERT_TRUE(run(QStringLiteral("TarvaneReportAsHTML('Order List');"))) << failure.toStdString();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(openedViewers().isEmpty());
}

TEST_F(OutputFunctionsTest, ConditionLinesReachTheCriteriaTheyName)
{
    // A criterion is written as a name, a semicolon and the condition with its parameter, all
    // within double quotes.
    addOutput(QStringLiteral("Invoice"), 0, QStringLiteral("\"INVOICENUMBER;SALESHEADER.ORDERNUMBER = :INVOICENUMBER\""));
    addOutput(QStringLiteral("Order List"), 0, QStringLiteral("\"A;SALESHEADER.ORDERNUMBER = :A\""));
    // A criterion the output does not have is dropped before the runner
    // pairs values with criteria by their place, whichever line it is on.
    struct Case {
        const char *report;
        const char *values; // a Pascal expression
        const char *param;
        const char *value;
        QStringList rows;
    };
    // The good line comes first, last and after a blank line, with the name in three spellings
    // and, once, with a space before it and bare #10 line ends. In the last case A gets the whole
    // text "1,B=2", which equals no order number, so the report runs with no rows.
    const Case cases[] = {
        {"Invoice", "'INVOICENUMBER=1001' + #13#10 + 'UNKNOWN=5'", "INVOICENUMBER", "1001", {QStringLiteral("1001")}},
        {"Invoice", "'UNKNOWN=5' + #13#10 + 'invoicenumber=1002'", "INVOICENUMBER", "1002", {QStringLiteral("1002")}},
        {"Invoice", "'UNKNOWN=5' + #10 + #10 + ' InvoiceNumber=1001'", "INVOICENUMBER", "1001",
         {QStringLiteral("1001")}},
        // One line of commas is one pair: the first name and all the rest.
        {"Order List", "'A=1,B=2'", "A", "1,B=2", {}},
    };
    for (const Case &c : cases) {
        // Left uncleared, the entries of earlier cases would break the check for a size of one
        // below.
        handed.clear();
        // Every criterion is answered: the criteria form must not ask.
        QString asked;
        // Accepts whatever modal window comes up, notes its title and closes it. An unwanted
        // criteria form then shows up as a failed comparison instead of blocking the run.
        whenModalUp([](QWidget *) { return true; },
                    [&](QWidget *w) {
                        asked = w->windowTitle();
                        closeModal(w);
                    },
                    [] {});
        // Both texts are filled in by a single arg call, so a percent sign within the values would
        // not be taken for a place marker.
        ASSERT_TRUE(run(QStringLiteral("TarvaneReport('%1', 5, %2);").arg(QLatin1String(c.report), QLatin1String(c.values))))
            << c.values << failure.toStdString();
        ASSERT_EQ(handed.size(), 1) << c.values;
        EXPECT_EQ(handed[0].output, QLatin1String(c.report));
        EXPECT_EQ(handed[0].device, 5);
        // Params are keyed in upper case by the hook, so 'invoicenumber' in the script is still
        // found as INVOICENUMBER.
        EXPECT_EQ(handed[0].params.value(QLatin1String(c.param)).toString().trimmed(), QLatin1String(c.value))
            << c.values;
        // Checks that the value took effect in the statement and not just in the parameter: 1001
        // alone, out of the two orders seeded.
        EXPECT_EQ(handed[0].rows, c.rows) << c.values;
        EXPECT_EQ(asked, QString()) << c.values;
    }
}

// While the automation flag is set, the other outputs and the import are passed over in silence:
// the script still succeeds, but nothing opens and nothing is added.
TEST_F(OutputFunctionsTest, DuringAnAutomationCallOnlyAReportToDeviceThreeRuns)
{
    addOutput(QStringLiteral("Order List"), 0);
    addOutput(QStringLiteral("Sales View"), 1);
    addOutput(QStringLiteral("Order Edit"), 5);
    // The file is a real table stream, so the missing 'Imported' row at the end is due to the flag
    // and not to a file that could not be found.
    const QString file = testsupport::scratchDir() + QStringLiteral("/outputs.dat");
    {
        db::MemTable rows;
        rows.addField(QStringLiteral("OUTPUTNAME"), db::FieldType::VarChar, 100);
        rows.open();
        rows.append();
        rows.fieldByName(QStringLiteral("OUTPUTNAME")).setValue(QStringLiteral("Imported"));
        rows.post();
        rows.saveToFile(file);
    }
    // The flag belongs to the process-wide run state and not to the fixture.
    core::run().AutomationCallActive = true;
    ASSERT_TRUE(run(QStringLiteral("TarvaneReport('Order List');\n"
                                   "TarvaneReport('Order List', 2);\n"
                                   "TarvaneReport('Order List', 3, '', 'to@x.test', 'cc@x.test', 'bcc@x.test');\n"
                                   "TarvaneAnalysis('Sales View');\n"
                                   "TarvaneEditView('Order Edit', '', True);\n"
                                   "ImportReportView('%1');")
                        .arg(file)))
        << failure.toStdString();
    // Cleared again because the state outlives this test and would hold back the outputs of the
    // ones that follow.
    core::run().AutomationCallActive = false;
    // Of the three report calls, the one without a device and the one to device 2 leave no trace;
    // the one to device 3 reaches the runner with its three addresses in to, cc, bcc order.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].device, 3);
    EXPECT_EQ(handed[0].addresses, QStringLiteral("to@x.test|cc@x.test|bcc@x.test"));
    EXPECT_TRUE(openedViewers().isEmpty());
    // TarvaneEditView was called with True, yet the flag is untouched: the call was dropped before
    // it set any state.
    EXPECT_FALSE(core::run().CloseEditViewOnOpen);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTMASTER where OUTPUTNAME = 'Imported'")).toInt(), 0);
}

// CloseEditViewOnOpen is shared run state that the function sets on each call, so a value from an
// earlier call must not linger.
TEST_F(OutputFunctionsTest, AnEditViewIsToldWhetherToCloseThePreviousOne)
{
    addOutput(QStringLiteral("Order Edit"), 5);
    // The sequence ends on true on purpose: the call without the argument that follows can then be
    // seen to clear the flag.
    for (const bool close : {true, false, true}) {
        ASSERT_TRUE(run(QStringLiteral("TarvaneEditView('Order Edit', '', %1);")
                            .arg(close ? QStringLiteral("True") : QStringLiteral("False"))))
            << failure.toStdString();
        EXPECT_EQ(core::run().CloseEditViewOnOpen, close);
    }
    // Left out, the flag is cleared.
    ASSERT_TRUE(run(QStringLiteral("TarvaneEditView('Order Edit');"))) << failure.toStdString();
    EXPECT_FALSE(core::run().CloseEditViewOnOpen);
    // Four calls have been made by now, yet a single placeholder is open for the output.
    EXPECT_EQ(openedViewers(), QStringList{QStringLiteral("ShowEditView:Order Edit")});
}

// Walks ImportReportView through good, refused, repeated, truncated, damaged and oversized files.
// The names are chosen so that each new import sorts last, which is why later checks need only
// look at the end of the list.
TEST_F(OutputFunctionsTest, ImportedDefinitionsAreAddedWholeOrNotAtAll)
{
    // A definition file of another company: its keys, dates and record
    // numbers are not brought along, nor a field the table does not have.
    auto definitions = [](const QStringList &names) {
        // The table mixes columns that should be copied with ones that must not be: RECID,
        // SYSUNIQUEID, SYSDATECREATED and NOTACOLUMN.
        db::MemTable rows;
        rows.addField(QStringLiteral("RECID"), db::FieldType::Integer);
        rows.addField(QStringLiteral("OUTPUTNAME"), db::FieldType::VarChar, 100);
        rows.addField(QStringLiteral("OUTPUTTYPE"), db::FieldType::Integer);
        rows.addField(QStringLiteral("OUTPUTLEVEL"), db::FieldType::VarChar, 10);
        rows.addField(QStringLiteral("MASTERSQL"), db::FieldType::BlobText);
        rows.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt);
        rows.addField(QStringLiteral("SYSDATECREATED"), db::FieldType::Timestamp);
        rows.addField(QStringLiteral("NOTACOLUMN"), db::FieldType::VarChar, 10);
        rows.open();
        int n = 0;
        // Each name carries its type after a slash: "Imported B/4" becomes OUTPUTNAME "Imported B"
        // with OUTPUTTYPE 4.
        for (const QString &name : names) {
            rows.append();
            rows.fieldByName(QStringLiteral("RECID")).setValue(++n);
            const QString outputName = name.section(QLatin1Char('/'), 0, 0);
            // "/0" has nothing before the slash and is stored as a null name, not an empty text,
            // which makes the row one that the import has to refuse.
            rows.fieldByName(QStringLiteral("OUTPUTNAME"))
                .setValue(outputName.isEmpty() ? QVariant() : QVariant(outputName));
            rows.fieldByName(QStringLiteral("OUTPUTTYPE")).setValue(name.section(QLatin1Char('/'), 1, 1).toInt());
            rows.fieldByName(QStringLiteral("OUTPUTLEVEL")).setValue(QStringLiteral("System"));
            rows.fieldByName(QStringLiteral("MASTERSQL")).setValue(QStringLiteral("select CUSTOMER from CUSTOMERMASTER"));
            // Numbers above 900000000 mark a copied key; the query in imported tests for that
            // limit.
            rows.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(qint64(900000000 + n));
            // A fixed old date that a row made now cannot have, so a copied creation date is told
            // from a new one.
            rows.fieldByName(QStringLiteral("SYSDATECREATED")).setValue(QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
            rows.fieldByName(QStringLiteral("NOTACOLUMN")).setValue(QStringLiteral("x"));
            rows.post();
        }
        return rows.saveToBytes();
    };
    // Writes the bytes into the scratch directory and returns the path for use in a script. The
    // file is closed when f goes out of scope, before a script opens it.
    auto save = [](const QString &name, const QByteArray &bytes) {
        const QString path = testsupport::scratchDir() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    // The bad row stands third of four, so two good rows come before it for the import to undo and
    // one comes after it.
    const QString plain = save(QStringLiteral("plain.dat"),
                               definitions({QStringLiteral("Imported A/0"), QStringLiteral("Imported B/4"),
                                            QStringLiteral("/0"), QStringLiteral("Imported C/1")}));
    // The third row has no name: refused with its number, and the import is
    // undone whole.
    EXPECT_FALSE(run(QStringLiteral("ImportReportView('%1', 'IGNORED=1');").arg(plain)));
    // The number counts rows from 1, and the reason that follows names the column at fault.
    EXPECT_TRUE(failure.contains(QLatin1String("Row 3 of the file could not be imported: "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("OUTPUTNAME"))) << failure.toStdString();
    // Describes the imported rows in name order, each with its type, whether key and date were
    // copied or new, and its statement. The trim calls are there because iif pads the shorter
    // literal to the length of the longer, which would give 'new' trailing blanks.
    auto imported = [&] {
        return committed(QStringLiteral("select list(OUTPUTNAME || '/' || OUTPUTTYPE || '/' || "
                                        "trim(iif(SYSUNIQUEID > 900000000, 'copied', 'new')) || '/' || "
                                        "trim(iif(SYSDATECREATED = timestamp '2001-02-03 04:05:00', 'copied', 'new')) || "
                                        "'/' || MASTERSQL, ';') from (select * from OUTPUTMASTER "
                                        "where OUTPUTNAME starting with 'Imported' order by OUTPUTNAME)"))
            .toString();
    };
    // list() over no rows gives null, which reads as an empty text: the two good rows before the
    // refused one are gone too.
    EXPECT_EQ(imported(), QString());
    const QString twice = save(QStringLiteral("twice.dat"),
                               definitions({QStringLiteral("Imported A/0"), QStringLiteral("Imported B/4")}));
    // The same first two rows without the nameless one go in, which shows that it alone caused the
    // refusal.
    ASSERT_TRUE(run(QStringLiteral("ImportReportView('%1');").arg(twice))) << failure.toStdString();
    EXPECT_EQ(imported(), QStringLiteral("Imported A/0/new/new/select CUSTOMER from CUSTOMERMASTER;"
                                         "Imported B/4/new/new/select CUSTOMER from CUSTOMERMASTER"));
    // A file imported again adds its definitions again.
    ASSERT_TRUE(run(QStringLiteral("ImportReportView('%1');").arg(twice))) << failure.toStdString();
    EXPECT_EQ(imported(), QStringLiteral("Imported A/0/new/new/select CUSTOMER from CUSTOMERMASTER;"
                                         "Imported A/0/new/new/select CUSTOMER from CUSTOMERMASTER;"
                                         "Imported B/4/new/new/select CUSTOMER from CUSTOMERMASTER;"
                                         "Imported B/4/new/new/select CUSTOMER from CUSTOMERMASTER"));

    // The other form of the stream reads the same.
    db::MemTable cbor;
    // Loads the definitions into a table and writes them out again with the flag set, which
    // selects the stream's other form; the content stays the same.
    db::loadTableStream(definitions({QStringLiteral("Imported C/1")}), cbor);
    const QString other = save(QStringLiteral("cbor.dat"), db::saveTableStream(cbor, true));
    ASSERT_TRUE(run(QStringLiteral("ImportReportView('%1');").arg(other))) << failure.toStdString();
    EXPECT_TRUE(imported().endsWith(QLatin1String(";Imported C/1/new/new/select CUSTOMER from CUSTOMERMASTER")))
        << imported().toStdString();

    // A stream cut short is refused whole, whatever was read of it.
    const QByteArray whole = definitions({QStringLiteral("Imported E/0"), QStringLiteral("Imported F/0")});
    // Cuts near the start, in the middle and one byte short of the end. The last is the hardest to
    // notice, as nearly all of the data can be read.
    for (const qsizetype cut : {qsizetype(12), whole.size() / 2, whole.size() - 1}) {
        const QString truncated = save(QStringLiteral("truncated.dat"), whole.left(cut));
        EXPECT_FALSE(run(QStringLiteral("ImportReportView('%1');").arg(truncated))) << cut;
        EXPECT_FALSE(failure.isEmpty()) << cut;
    }
    EXPECT_FALSE(imported().contains(QLatin1String("Imported E")));

    // A definition file as the developer screen writes it reads the same; a
    // damaged one adds nothing; one beyond 256 MB is not read at all.
    QVariantMap row{{QStringLiteral("OUTPUTNAME"), QStringLiteral("Imported G")},
                    {QStringLiteral("OUTPUTTYPE"), 4},
                    {QStringLiteral("OUTPUTLEVEL"), QStringLiteral("Company")},
                    {QStringLiteral("MASTERSQL"), QStringLiteral("select CUSTOMER from CUSTOMERMASTER")},
                    {QStringLiteral("SYSUNIQUEID"), 900000001.0}};
    // Built by the writer the developer screen uses. SYSUNIQUEID is a double in this row and above
    // the marker limit, so a copied key would show up here as well.
    const QString definitionFile =
        save(QStringLiteral("definitions.dat"), reporting::WriteDefinitionFile({row}, false));
    ASSERT_TRUE(run(QStringLiteral("ImportReportView('%1');").arg(definitionFile))) << failure.toStdString();
    EXPECT_TRUE(imported().endsWith(QLatin1String(";Imported G/4/new/new/select CUSTOMER from CUSTOMERMASTER")))
        << imported().toStdString();
    // The file holds only the type number 4; the type's name is filled in by the import.
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTTYPENAME from OUTPUTMASTER where OUTPUTNAME='Imported G'"))
                  .toString(),
              QStringLiteral("Inquiry"));
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    const QString damaged = save(QStringLiteral("damaged.dat"), QByteArray("Ver\x01\x00", 5));
    EXPECT_FALSE(run(QStringLiteral("ImportReportView('%1');").arg(damaged)));
    EXPECT_TRUE(failure.contains(QLatin1String("Invalid stream format"))) << failure.toStdString();
    const QString huge = save(QStringLiteral("huge.dat"), definitions({QStringLiteral("Imported D/0")}));
    // Grows a valid file to one byte over the limit of 256 * 1024 * 1024, so the size is the
    // reason for the refusal and not the content at its start.
    ASSERT_TRUE(QFile(huge).resize(256LL * 1024 * 1024 + 1));
    EXPECT_FALSE(run(QStringLiteral("ImportReportView('%1');").arg(huge)));
    EXPECT_TRUE(failure.contains(QLatin1String("The definition file is too large (more than 256 MB)")))
        << failure.toStdString();
    // Deleted at once to free the space instead of leaving it for the scratch directory's cleanup.
    QFile::remove(huge);
    EXPECT_FALSE(imported().contains(QLatin1String("Imported D")));

    // A file that cannot be read stops the script with the reason.
    ui::clearShownMessages();
    // The path lies in a directory that exists, so the missing file itself is what stops the
    // script.
    EXPECT_FALSE(run(QStringLiteral("ImportReportView('%1/none.dat');").arg(testsupport::scratchDir())));
    EXPECT_TRUE(failure.contains(QLatin1String("none.dat"))) << failure.toStdString();
}

// Queue rows are committed apart from the script's transaction. The test ends its script with
// Abort to show this, then reads the rows back column by column.
TEST_F(OutputFunctionsTest, QueueRequestsAreRowsCommittedOfTheirOwn)
{
    // Without a cipher a password is refused, never written in the clear.
    core::setCipher({});
    EXPECT_FALSE(run(QStringLiteral("TarvaneAddToEmailQueue('to@y.test', 'mail.y.test', 'from@y.test', 'S', 'B', '', "
                                    "'', '', 'clerk', 'secret');")));
    // The refusal comes before the insert: no row is left, not even one without its password.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt(), 0);
    // The installation's own cipher, as the queue workstation reads it.
    core::useProgramCipher();
    // The script ends in an abort: its transaction is rolled back, the
    // requests it queued stay.
    EXPECT_FALSE(run(QStringLiteral(
        "TarvaneReportAddToEmailQueue('Statement', 'CUSTOMER;C1', 'to@x.test', 'bcc@x.test', 'mail.x.test',\n"
        "  'from@x.test', 'Your statement', 'Attached', 'cc@x.test', 'office', 'pw', 587, True);\n"
        "TarvaneReportAddToPrintQueue('Picking Slip', 'ORDERNUMBER;1001');\n"
        "TarvaneAddToEmailQueue('to@y.test', 'mail.y.test', 'from@y.test', 'Prices', 'See the file', '/tmp/p.csv',\n"
        "  'cc@y.test', 'bcc@y.test', 'clerk', '', 0);\n"
        "TarvaneAddToScriptQueue('Nightly Stock');\n"
        "Abort;")))
        << failure.toStdString();
    db::Database &d = testsupport::sharedAttachment(company);
    // A new read transaction sees just what was committed, so rows that show up here have outlived
    // the script's rollback.
    db::Transaction read(&d, db::TransactionParams::read());
    // Ordering by SYSUNIQUEID gives the rows in the order in which the script queued them.
    // EMAILPASS is selected last to keep it out of the joined text.
    db::Query q(&d,
                QStringLiteral("select OUTPUTNAME, OUTPUTTYPE, SELECTIONCRITERIA, EMAILRECIPIENTS, EMAILBCC, EMAILHOST, "
                               "EMAILFROM, EMAILSUBJECT, EMAILBODY, EMAILATTACHMENTS, EMAILCC, EMAILUSER, EMAILPORT, "
                               "EMAILUSESSL, EMAILUSETLS, IMAPUSESASLAUTH, IMAPMAILBOXNAME, ACCLINKMODE, FILENAME, "
                               "FILEPARAMS, SPECIFICPARAMS, EMAILPASS from OUTPUTQUEUE order by SYSUNIQUEID"),
                &read);
    q.execute();
    QStringList rows, passwords;
    while (q.next()) {
        QStringList values;
        // Columns 0 to 20 are joined for comparison. Column 21, the password, is collected on its
        // own, because its enciphered form is checked by its prefix and by deciphering it.
        for (int i = 0; i < 21; ++i)
            values << db::resolveBlob(q.value(i)).toString();
        rows << values.join(QLatin1Char('|'));
        passwords << db::resolveBlob(q.value(21)).toString();
    }
    // The query is closed before its transaction is committed, and the blobs were resolved inside
    // the loop while both were open.
    q.close();
    read.commit();
    // The last seven columns, from EMAILUSETLS to SPECIFICPARAMS, are the same for all four
    // requests: two zeros, two default texts and three empty values.
    const QString rest = QStringLiteral("0|0|INBOX|Import and Export|||");
    // The first request keeps its port 587 and SSL flag. The other three get port 25: the plain
    // e-mail passed 0, and the print and script requests have no port to pass. The plain e-mail
    // has no output name, so its row starts with an empty column.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("Statement|Email Report|CUSTOMER;C1|to@x.test|bcc@x.test|mail.x.test|"
                                       "from@x.test|Your statement|Attached||cc@x.test|office|587|1|")
                            + rest,
                        QStringLiteral("Picking Slip|Print Report|ORDERNUMBER;1001||||||||||25|0|") + rest,
                        QStringLiteral("|Email||to@y.test|bcc@y.test|mail.y.test|from@y.test|Prices|See the file|"
                                       "/tmp/p.csv|cc@y.test|clerk|25|0|")
                            + rest,
                        QStringLiteral("Nightly Stock|Script|||||||||||25|0|") + rest,
                    }));
    // Asserted because passwords[0] is read next.
    ASSERT_EQ(passwords.size(), 4);
    // Never in the clear: the queue deciphers what it was given.
    EXPECT_TRUE(passwords[0].startsWith(QLatin1String("TVC1:"))) << passwords[0].toStdString();
    // An empty password is stored as empty and not enciphered; the other requests gave none or an
    // empty one.
    EXPECT_EQ(passwords.mid(1), (QStringList{QString(), QString(), QString()}));
    // What the queue logs in with: the deciphered password, or the clear
    // one of a row from before passwords were enciphered; a damaged value
    // is refused rather than tried.
    EXPECT_EQ(reporting::QueuedEmailPassword(passwords[0]), QStringLiteral("pw"));
    // A value without the TVC1: prefix is handed back as it stands.
    EXPECT_EQ(reporting::QueuedEmailPassword(QStringLiteral("old-secret")), QStringLiteral("old-secret"));
    EXPECT_EQ(reporting::QueuedEmailPassword(QString()), QString());
    // Changes one character near the end, to B if it is an A and to A otherwise, so the text is
    // sure to differ while its prefix stays intact and it is still treated as enciphered.
    QString damaged = passwords[0];
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_ANY_THROW(reporting::QueuedEmailPassword(damaged));
}

// DisplayData opens a modal window and answers with the result field of the selected rows, one per
// line. Each case plays the user through a callback that runs while the script waits for the
// window.
TEST_F(OutputFunctionsTest, DisplayDataHandsBackTheChosenRows)
{
    exec({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W1', 'Widget')"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W2', 'Washer')")});
    const QString sql = QStringLiteral("select ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE");
    // The message of a case is only a switch: when it is not null, the text in missing is
    // expected, whatever the case itself says.
    struct Case {
        const char *arguments; // after the statement
        std::function<void(common::TfrmSimpleInquiry *)> answer;
        const char *result;
        const char *message;
    };
    // Filled in by look while the window is up, since the window cannot be asked once the script
    // has returned. The starting values of search and onTop are the opposite of what is expected,
    // so the checks fail if look was not run.
    QString caption;
    QSize size;
    bool search = false, onTop = true, multi = false;
    auto look = [&](common::TfrmSimpleInquiry *f) {
        caption = f->windowTitle();
        size = f->size();
        search = f->GridSearch->isVisible();
        onTop = f->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        multi = f->DBView->selectionMode() == QAbstractItemView::ExtendedSelection;
    };
    const QString missing = QStringLiteral("The result field (CODE) requested was not included in your sql statement");
    // The numbers after the field are height, then width: 300, 520 gives a window of 520 by 300.
    // The True at the end of the second case allows several rows to be chosen. A field not in the
    // statement brings the message, an empty one answers nothing without a message, and Escape
    // gives up the choice even though the field is valid.
    const Case cases[] = {
        {", 'Pick an item', 'ITEMCODE', 300, 520",
         [&](common::TfrmSimpleInquiry *f) {
             look(f);
             f->btnClose->click();
         },
         "W1", nullptr},
        {", 'Pick items', 'ITEMDESCRIPTION', 320, 440, True",
         [&](common::TfrmSimpleInquiry *f) {
             look(f);
             f->DBView->selectAll();
             f->btnClose->click();
         },
         "Widget\nWasher", nullptr},
        {", 'Data', 'CODE'", [](common::TfrmSimpleInquiry *f) { f->btnClose->click(); }, "", "missing"},
        {", 'Data', ''", [](common::TfrmSimpleInquiry *f) { f->btnClose->click(); }, "", nullptr},
        {", 'Data', 'ITEMCODE'", [](common::TfrmSimpleInquiry *f) { QTest::keyClick(f->DBView, Qt::Key_Escape); },
         "", nullptr},
    };
    for (const Case &c : cases) {
        // The messages are compared as a whole list below, so those of the case before must be
        // gone.
        ui::clearShownMessages();
        // Has to be set up before the script starts, because run does not return until the modal
        // window is closed. The condition passes over windows of another class.
        whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmSimpleInquiry *>(w) != nullptr; },
                    [&](QWidget *w) { c.answer(static_cast<common::TfrmSimpleInquiry *>(w)); });
        // The statement is pasted between Pascal quotes, so it must not contain a quote of its
        // own.
        ASSERT_TRUE(run(QStringLiteral("API_STRING_OUT := DisplayData('%1'%2);").arg(sql, QLatin1String(c.arguments))))
            << c.arguments << failure.toStdString();
        EXPECT_EQ(out(), QLatin1String(c.result)) << c.arguments;
        EXPECT_EQ(messageTexts(), c.message ? QStringList{missing} : QStringList{}) << c.arguments;
        // The cases are walked by reference, so comparing addresses picks out the first one, whose
        // caption and size are checked here before the second case overwrites them.
        if (&c == &cases[0]) {
            EXPECT_EQ(caption, QStringLiteral("Pick an item"));
            EXPECT_EQ(size, QSize(520, 300));
            EXPECT_TRUE(search);
            EXPECT_FALSE(onTop);
            EXPECT_FALSE(multi);
        }
    }
    // The last three cases do not call look, so multi and caption still hold what the second case
    // saw.
    EXPECT_TRUE(multi);
    EXPECT_EQ(caption, QStringLiteral("Pick items"));

    // A statement the database refuses stops the script.
    ui::clearShownMessages();
    // Errors from the database are kept in a list apart from the messages; both are cleared so
    // that the text found below comes from this statement.
    core::clearShownDBErrors();
    EXPECT_FALSE(run(QStringLiteral("DisplayData('select NOSUCHCOLUMN from ITEMMASTER');")));
    EXPECT_TRUE(core::shownDBErrors().join(QLatin1Char('|')).contains(QLatin1String("NOSUCHCOLUMN")))
        << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
}

// ExportData answers the path of the file it wrote, or an empty text for a kind it does not know,
// and the script goes on in either case.
TEST_F(OutputFunctionsTest, ExportDataWritesTheFileOfItsKind)
{
    exec({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W1', 'Widget')")});
    struct Case {
        const char *kind;
        const char *suffix; // nullptr: nothing exported
        QByteArray starts;
    };
    // The kind is read without regard to case, and 'xlxs' is taken as a spelling of xlsx. An xlsx
    // file is a zip archive, which begins with "PK". An empty start matches any content, so for
    // HTML the test asks only that the file exists under the right suffix.
    const Case cases[] = {
        {"xlxs", ".xlsx", "PK"}, {"XLSX", ".xlsx", "PK"}, {"csv", ".csv", "ITEMCODE,ITEMDESCRIPTION\r\nW1,Widget"},
        {"Html", ".html", ""},   {"DOC", nullptr, ""},    {"", nullptr, ""},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(run(QStringLiteral("API_STRING_OUT := ExportData('select ITEMCODE, ITEMDESCRIPTION from "
                                       "ITEMMASTER', '%1');")
                            .arg(QLatin1String(c.kind))))
            << c.kind << failure.toStdString();
        const QString path = out();
        // No file exists for these kinds, so the case ends once the empty path is checked.
        if (!c.suffix) {
            EXPECT_EQ(path, QString()) << c.kind;
            continue;
        }
        EXPECT_TRUE(path.endsWith(QLatin1String(c.suffix))) << c.kind << " " << path.toStdString();
        QFile f(path);
        // Opening the file proves that the answered path leads to a file already written when the
        // script ends.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.kind << " " << path.toStdString();
        EXPECT_TRUE(f.readAll().startsWith(c.starts)) << c.kind;
    }
    // Left out, the kind is HTML.
    ASSERT_TRUE(run(QStringLiteral("API_STRING_OUT := ExportData('select ITEMCODE from ITEMMASTER');")))
        << failure.toStdString();
    // Leaving the kind out is not the same as passing an empty one, which the cases above show to
    // export nothing.
    EXPECT_TRUE(out().endsWith(QLatin1String(".html"))) << out().toStdString();
}

} // namespace
