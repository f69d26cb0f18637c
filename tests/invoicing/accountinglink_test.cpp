// The accounting link's whole loop: "Ready to Send" rows numbered into a
// batch file, the package simulator answering it as a real process, the
// answers read back, a failed batch corrected and re-posted on "Failed
// Accounting Batches", and the next export taking the corrected row. Then
// the file contents, the import's refusals of what does not answer a batch
// of this company, the folder faults, and the unattended runs.
#include "../documents/documentstest.h"

#include "core/coresettings.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "invoicing/accounting_link/batchfiles.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/accounting_link/frmfailedbatches.h"
#include "platform/db/dataset.h"
#include "platform/db/tablestream.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <sys/stat.h>

namespace {

using namespace invoicing;

// Runs each test against a scratch program folder, with the output style "MYOB Link" and the
// accounting ID "ACME", so that batch files are named ACME_<number>.dat. Rows go in through
// salesRow, an export puts them in Pending, the simulator or writeResult leaves an answer in
// Processed, and an import posts it. Results are then read back from the database with status,
// column and batchStatus, and from the folders held in the folders member. The application path
// and the posting flags are state of the whole process, so SetUp and TearDown have to stay a pair.
class AccountingLinkTest : public documentstest::DocumentsTest {
protected:
    // The order counts: the base fixture comes first, because the options are stored through it,
    // and the application path has to be replaced before the folders are worked out.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        RegisterAccountingLinkScreens();
        programFolder = testsupport::scratchDir();
        savedAppPath = core::run().AppPath;
        // The path is set with a closing slash, while programFolder is kept without one.
        core::run().AppPath = programFolder + QLatin1Char('/');
        setOption(QStringLiteral("ACCLINKOUTPUTSTYLE"), QStringLiteral("MYOB Link"));
        setOption(QStringLiteral("COMPANYACCOUNTINGID"), QStringLiteral("ACME"));
        // Taken after AppPath points at the scratch folder, since the link's base folder lies
        // directly under the program folder. Moved above that line, the tests would work in the
        // folders of the saved path.
        folders = AccountingLinkFolders();
        testsupport::setUpDone("AccountingLinkTest");
    }
    // Puts back what outlives a test in the process-wide run state. AccLinkPostNow is left at 1 by
    // the online part of UnattendedRuns, and a later test would otherwise start with a posting
    // already asked for.
    void TearDown() override
    {
        core::run().AppPath = savedAppPath;
        core::run().AccLinkPostNow = 0;
        core::run().AccLinkResendBatchNo = 0;
        DocumentsTest::TearDown();
    }

    // Adds one sales row of 100 and returns its SYSUNIQUEID. Neither status nor batch number is
    // given, and such a row counts as ready to send, so the next export takes it.
    qint64 salesRow(const QString &invoice, const QString &debit = QStringLiteral("DEBTORS"))
    {
        exec(QStringLiteral("insert into FINANCIALSALESINVOICES (TRANSACTIONDATE, INVOICENUMBER, FINANCIALINCOME, "
                            "DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE) values ('2026-03-01', :I, 100, :D, 'INCOME')"),
             {{QStringLiteral("I"), invoice}, {QStringLiteral("D"), debit}});
        refreshReads();
        // The highest id is taken as the new row's, which holds as long as ids rise and nothing
        // else inserts into the table between the two statements.
        return committed(QStringLiteral("select max(SYSUNIQUEID) from FINANCIALSALESINVOICES")).toLongLong();
    }
    // The table name is put into the text because SQL cannot bind an identifier; the id is bound
    // as a parameter.
    QString status(const QString &table, qint64 id)
    {
        return committed(QStringLiteral("select TRANSACTIONSTATUS from %1 where SYSUNIQUEID=:I").arg(table),
                         {{QStringLiteral("I"), id}})
            .toString();
    }
    // Returns the QVariant itself so that a caller can tell null from 0: a re-posted row must have
    // a null BATCHFILENO, which toInt() would turn into 0.
    QVariant column(const QString &table, const QString &field, qint64 id)
    {
        return committed(QStringLiteral("select %1 from %2 where SYSUNIQUEID=:I").arg(field, table),
                         {{QStringLiteral("I"), id}});
    }
    // A batch that has not been answered has no status and reads here as an empty string, which
    // the refusal tests rely on.
    QString batchStatus(int batch)
    {
        return committed(QStringLiteral("select BATCHFILESTATUS from FINANCIALBATCHFILES where BATCHFILENO=:B"),
                         {{QStringLiteral("B"), batch}})
            .toString();
    }

    // The package simulator run over the company's folders.
    int simulate(const QStringList &extra, QString *errors = nullptr)
    {
        // Blocks until the simulator ends, so its files are complete when this returns. The extra
        // arguments follow --base, and the exit code is handed back for the caller to judge.
        QProcess p;
        p.start(QStringLiteral(TV_ACCLINKSIM), QStringList{QStringLiteral("--base"), folders.base} + extra);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(p.waitForFinished(60000));
        if (errors)
            *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    // Makes a run whose messages are appended to the caller's list instead of being shown. The
    // list is held by pointer, so it must outlive the run, and it is not emptied between runs: a
    // test that compares the whole list clears it first.
    AccountingLinkRun quietRun(QStringList *told)
    {
        AccountingLinkRun run(false);
        run.Inform = [told](const QString &m) { *told << m; };
        return run;
    }

    // Loads a saved file into the caller's table and stands on its first row, so that field()
    // reads the single record of a batch file. The pointer returned is that same table, not a new
    // one.
    static db::MemTable *loadRecord(const QString &path, db::MemTable &table)
    {
        table.loadFromFile(path);
        table.open();
        table.first();
        return &table;
    }

    // A result file written by hand: one table's answers and the batch status.
    void writeResult(const QString &name, const QString &table, const QList<QVariantList> &answers,
                     const QString &batchStatusWord)
    {
        // The inner table: one row for each answer, in the order id, status word, message. It
        // becomes a single blob value of the outer record below.
        db::MemTable rows;
        rows.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt);
        rows.addField(QStringLiteral("TRANSACTIONSTATUS"), db::FieldType::VarChar, 20);
        // Wider than what the database keeps, so that a message of 400 characters reaches the
        // import whole and the cut to 300 is seen to happen there and not in this helper.
        rows.addField(QStringLiteral("TRANSACTIONMESSAGE"), db::FieldType::VarChar, 400);
        rows.open();
        for (const QVariantList &a : answers) {
            rows.append();
            // QList::value gives an empty QVariant past the end of the list, so an answer with
            // fewer than three values does not read out of range.
            for (int i = 0; i < 3; ++i)
                rows.field(i).setValue(a.value(i));
            rows.post();
        }
        db::MemTable result;
        // The outer record has one blob named after the answered table and the batch status. The
        // other financial tables are left out altogether, so the import has to accept a result
        // without them.
        result.addField(table, db::FieldType::BlobBinary);
        result.addField(QStringLiteral("BATCHSTATUS"), db::FieldType::VarChar, 20);
        result.open();
        result.append();
        result.fieldByName(table).setValue(rows.saveToBytes());
        result.fieldByName(QStringLiteral("BATCHSTATUS")).setValue(batchStatusWord);
        result.post();
        // An import may not have made the folder yet; mkpath also succeeds when it already exists.
        QDir().mkpath(folders.processed);
        result.saveToFile(folders.processed + QLatin1Char('/') + name);
    }

    // Rows of invoices I1, I2, ... each sent in a batch of its own; the rows
    // and their batches' numbers.
    QList<int> exportOneBatchEach(int count, QList<qint64> &rows)
    {
        // Each export takes every ready row, so exporting straight after each insert is what gives
        // a row a batch of its own. Inserting all rows first would put them in one batch.
        QList<int> batches;
        QStringList told;
        for (int i = 1; i <= count; ++i) {
            rows << salesRow(QStringLiteral("I%1").arg(i));
            AccountingLinkRun run = quietRun(&told);
            EXPECT_TRUE(run.ExportFinancialBatch());
            // The number is read from the row and not counted here, so a batch is matched to its
            // row whatever number the generator stood at. The caller's rows and the list returned
            // run in parallel.
            batches << column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), rows.last()).toInt();
        }
        return batches;
    }
    // The exported file, its answer, and the copies in the history and Failed folders share this
    // name. The prefix is the accounting ID set in SetUp.
    QString batchFile(int batch) const { return QStringLiteral("ACME_%1.dat").arg(batch); }
    // Gives an empty string when the list cannot be opened, so a list that was not written reads
    // the same as one without entries.
    QString failedList() const
    {
        QFile list(folders.failed + QStringLiteral("/Failed.txt"));
        return list.open(QIODevice::ReadOnly) ? QString::fromUtf8(list.readAll()) : QString();
    }
    // What the refusal lines of the list say about the file: its reason.
    QString failedReason(const QString &name) const
    {
        // Fields are divided by tabs, with the file name at index 1 and the reason from index 2 to
        // the end. For a line "x<tab>ACME_7.dat<tab>cut off" the reason is "cut off". The first
        // line with the name wins.
        for (const QString &line : failedList().split(QLatin1Char('\n')))
            if (line.section(QLatin1Char('\t'), 1, 1) == name)
                return line.section(QLatin1Char('\t'), 2);
        return QString();
    }

    // Scratch folder that stands in for the program's own; the link's base folder is made directly
    // inside it.
    QString programFolder;
    // The real application path, put back by TearDown.
    QString savedAppPath;
    // Worked out once in SetUp. A test that changes the company afterwards has to call
    // AccountingLinkFolders() again, as this copy does not follow.
    AccLinkFolders folders;
};

// One row is answered as invalid and its neighbour as valid. The whole batch n then fails, yet
// only the bad row is corrected and goes out again, as batch n + 1; the good row keeps its first
// answer.
TEST_F(AccountingLinkTest, ScenarioFTheWholeLoopThroughTheScreens)
{
    const qint64 bad = salesRow(QStringLiteral("I1"));
    const qint64 good = salesRow(QStringLiteral("I2"));

    TfrmAccountingLink form;
    // Activating the form is enough to make the history folders, which the next lines check before
    // anything is sent. The height of 160 is the form without its warning; it grows to 200 when a
    // failed batch is announced.
    ASSERT_TRUE(activate(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Accounting Link - Output to: MYOB "));
    EXPECT_TRUE(QFileInfo(folders.pendingHistory).isDir());
    EXPECT_TRUE(QFileInfo(folders.processedHistory).isDir());
    EXPECT_EQ(form.height(), core::ScaleToScreenDPI(160));
    // With import switched off, OK runs just the export, so the message list below can be compared
    // as a whole.
    form.chbxImport->setChecked(false);
    ui::clearShownMessages();
    form.btnOK->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Batch Files were created")});
    // The run's time as the company's fields show a date and time: today in
    // its date format and its time format (to the second at most), no "T",
    // no fraction.
    const QRegularExpression dateAndTime(QStringLiteral("^\\d{1,2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}(:\\d{2})?$"));
    const QString today = QDate::currentDate().toString(QStringLiteral("d MMM yyyy"));
    EXPECT_TRUE(dateAndTime.match(form.edtLastBatch->text()).hasMatch()) << form.edtLastBatch->text().toStdString();
    EXPECT_TRUE(form.edtLastBatch->text().startsWith(today)) << form.edtLastBatch->text().toStdString();
    const int n = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), bad).toInt();
    // A null batch number reads as 0, so this proves the export wrote one before n is used in file
    // names and later comparisons.
    ASSERT_GT(n, 0);
    EXPECT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), good).toInt(), n);
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), bad), kTransactionSent);
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), good), kTransactionSent);
    const QString file = QStringLiteral("ACME_%1.dat").arg(n);
    ASSERT_TRUE(QFile::exists(folders.pending + QLatin1Char('/') + file));

    // The argument is table, row id and message divided by colons. Rows that are not named are
    // answered as valid, which is how the second row gets its status.
    EXPECT_EQ(simulate({QStringLiteral("--invalid"),
                        QStringLiteral("FINANCIALSALESINVOICES:%1:Bad ledger code").arg(bad)}),
              0);
    // Checked before the import runs: it is the package's side that moves the exported file to the
    // pending history, not the program.
    EXPECT_TRUE(QFile::exists(folders.pendingHistory + QLatin1Char('/') + file));
    form.chbxImport->setChecked(true);
    form.chbxExport->setChecked(false);
    ui::clearShownMessages();
    form.btnOK->click();
    // One invalid row is enough to fail the batch of two, while the valid row is still marked with
    // its own answer.
    EXPECT_EQ(batchStatus(n), kBatchFailed);
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), bad), kTransactionInvalid);
    EXPECT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("TRANSACTIONMESSAGE"), bad).toString(),
              QStringLiteral("Bad ledger code"));
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), good), kTransactionValid);
    // After posting, the import moves the answer from Processed to its history, so the same file
    // is not read again by the next run.
    EXPECT_TRUE(QFile::exists(folders.processedHistory + QLatin1Char('/') + file));
    EXPECT_FALSE(QFile::exists(folders.processed + QLatin1Char('/') + file));
    EXPECT_EQ(form.lblWarning->text(), QStringLiteral("Warning There are [1] Failed Batches"));
    EXPECT_TRUE(form.lblWarning->isVisible());
    EXPECT_EQ(form.height(), core::ScaleToScreenDPI(200));

    // The row is corrected and the batch re-posted on the failed batches.
    whenModal([&](QWidget *modal) {
        // Runs while the click further down is held inside the modal dialog, so it has to be
        // registered before that click. The cast gives null for a window of another class.
        auto *failed = qobject_cast<TfrmFailedBatches *>(modal);
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->windowTitle(), QStringLiteral("Failed Accounting Batches"));
        // "Date Sent" as "Last Date Time run" reads.
        ui::TGridColumn *sent = failed->DBView->columnByFieldName(QStringLiteral("BATCHFILEDATESENT"));
        ASSERT_NE(sent, nullptr);
        ASSERT_GE(failed->DBView->dataModel()->rowCount(), 1);
        // Asks the grid's model for its display text, so the check is of what the user sees and
        // not of the stored timestamp.
        const QString sentText =
            failed->DBView->dataModel()->index(0, int(failed->DBView->columns().indexOf(sent))).data().toString();
        EXPECT_TRUE(dateAndTime.match(sentText).hasMatch()) << sentText.toStdString();
        failed->pcMaster->setCurrentWidget(failed->tsDetail);
        // The tabs stand in the order of FinancialTableNames(), so a table's place in that list is
        // also its tab and its index in TableViews. Only the tab of the table with invalid rows
        // may be visible.
        const int table = int(FinancialTableNames().indexOf(QStringLiteral("FINANCIALSALESINVOICES")));
        EXPECT_EQ(failed->pcRecords->currentIndex(), table);
        for (int i = 0; i < failed->pcRecords->count(); ++i)
            EXPECT_EQ(failed->pcRecords->isTabVisible(i), i == table) << i;
        ui::TGridDBTableView *view = failed->TableViews.at(table);
        // Two rows were sent in the batch, but the grid offers just the one that was refused; the
        // valid one is not there to be edited.
        ASSERT_EQ(view->dataModel()->rowCount(), 1);
        // The new value is typed into the cell and the re-post pressed straight afterwards, so the
        // button has to save the edit as well as reset the row. The check for DEBTORS2 below
        // depends on it.
        typeIntoCell(view, 0, columnOf(view, QStringLiteral("DEBITCOSTCENTRECODE")), QStringLiteral("DEBTORS2"));
        failed->btnReset->click();
    });
    form.btnFailedBatches->click();
    // Ready to send alone is not enough: the batch number must be null too, since numbered rows
    // are passed over when a batch is made.
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), bad), kReadyToSend);
    EXPECT_TRUE(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), bad).isNull());
    EXPECT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("DEBITCOSTCENTRECODE"), bad).toString(),
              QStringLiteral("DEBTORS2"));
    // With its invalid row released, the old batch counts as succeeded. That takes it off the
    // failed list and hides the warning.
    EXPECT_EQ(batchStatus(n), kBatchSucceeded);
    EXPECT_FALSE(form.lblWarning->isVisible());

    form.chbxExport->setChecked(true);
    form.chbxImport->setChecked(false);
    form.btnOK->click();
    // The corrected row takes the next number, and the row already valid is not sent a second
    // time.
    EXPECT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), bad).toInt(), n + 1);
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), good), kTransactionValid);
}

// The word "Link" is dropped but the space before it stays, so "MYOB Link" ends as "MYOB " with a
// trailing space. A style without the word, such as "Xero", is left as it is.
TEST_F(AccountingLinkTest, CaptionsDropEveryLink)
{
    EXPECT_EQ(AccountingLinkCaption(QStringLiteral("MYOB Link")), QStringLiteral("Accounting Link - Output to: MYOB "));
    EXPECT_EQ(AccountingLinkCaption(QStringLiteral("Quickbooks Link")),
              QStringLiteral("Accounting Link - Output to: Quickbooks "));
    EXPECT_EQ(AccountingLinkCaption(QStringLiteral("Xero")), QStringLiteral("Accounting Link - Output to: Xero"));
}

TEST_F(AccountingLinkTest, NothingReadyMakesNoBatchAndTakesNoNumber)
{
    QStringList told;
    AccountingLinkRun run = quietRun(&told);
    // gen_id with a step of 0 reads the generator without moving it. Generators stand outside
    // transactions in Firebird, so a number taken and rolled back would still show in the second
    // reading.
    const qint64 before = committed(QStringLiteral("select gen_id(BATCHFILENO, 0) from RDB$DATABASE")).toLongLong();
    EXPECT_FALSE(run.ExportFinancialBatch());
    EXPECT_EQ(told, QStringList{QStringLiteral("There are no financial records ready to send")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FINANCIALBATCHFILES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select gen_id(BATCHFILENO, 0) from RDB$DATABASE")).toLongLong(), before);
}

TEST_F(AccountingLinkTest, TheBatchFileHoldsTwentyFieldsAndTheSameColumnsInBothEncodings)
{
    // Two terms, so that the last field of the record has a known row count to check.
    exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS) values ('30 Days', 30)"));
    exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS) values ('COD', 0)"));
    salesRow(QStringLiteral("I1"));
    // An excluded column added later changes nothing that is sent.
    exec(QStringLiteral("alter table FINANCIALSALESINVOICES add FXVALUE numeric(18,2)"));
    QStringList told;
    AccountingLinkRun run = quietRun(&told);
    ASSERT_TRUE(run.ExportFinancialBatch());
    // Batch numbers rise, so the highest one is the batch just made.
    const int n = committed(QStringLiteral("select max(BATCHFILENO) from FINANCIALBATCHFILES")).toInt();
    db::MemTable record;
    loadRecord(folders.pending + QStringLiteral("/ACME_%1.dat").arg(n), record);
    ASSERT_EQ(record.fieldCount(), 20);
    // The first 19 fields are the financial tables in the order of FinancialTableNames(). Each is
    // a blob that stays empty when the table had nothing to send, so for the sales table isEmpty
    // must be false and for the other 18 true.
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(record.field(i).def().name, FinancialTableNames().at(i));
        EXPECT_EQ(record.field(i).def().type, db::FieldType::BlobBinary);
        EXPECT_EQ(record.field(i).value().toByteArray().isEmpty(), FinancialTableNames().at(i) != "FINANCIALSALESINVOICES")
            << i;
    }
    EXPECT_EQ(record.field(19).def().name, QStringLiteral("CREDITTERMS"));
    db::MemTable terms;
    db::loadTableStream(record.field(19).value().toByteArray(), terms);
    EXPECT_EQ(terms.recordCount(), 2);
    // The order of the fields is part of the check, as QStringList compares position by position.
    // TERMDAYSFROM is sent although the inserted rows gave it no value.
    EXPECT_EQ(terms.fieldNames(), (QStringList{QStringLiteral("CREDITTERM"), QStringLiteral("TERMDAYS"),
                                               QStringLiteral("TERMDAYSFROM"), QStringLiteral("SYSUNIQUEID")}));
    db::MemTable sales;
    const QByteArray binary = record.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).value().toByteArray();
    db::loadTableStream(binary, sales);
    EXPECT_FALSE(sales.fieldNames().contains(QStringLiteral("FXVALUE")));
    EXPECT_TRUE(sales.fieldNames().contains(QStringLiteral("TRANSACTIONMESSAGE")));
    EXPECT_EQ(sales.fieldNames().first(), QStringLiteral("TRANSACTIONDATE"));

    // The same batch written for "Reckon Accounts Hosted": only the table
    // streams differ, and they hold the same fields and values.
    QFile::remove(folders.pending + QStringLiteral("/ACME_%1.dat").arg(n));
    // The first file had to be removed above: re-posting refuses while a file for that batch
    // number still waits in Pending. A second export would not do, as the row is already marked as
    // sent.
    AccountingLinkRun hosted = quietRun(&told);
    // Switches the table streams inside the record to CBOR; the record around them keeps its form
    // and is loaded in the same way.
    hosted.ClientDataSet = true;
    ASSERT_TRUE(hosted.ReprocessBatch(n));
    db::MemTable other;
    loadRecord(folders.pending + QStringLiteral("/ACME_%1.dat").arg(n), other);
    const QByteArray cbor = other.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).value().toByteArray();
    EXPECT_TRUE(db::isCborTableStream(cbor));
    EXPECT_FALSE(db::isCborTableStream(binary));
    db::MemTable fromCbor;
    // The same loader reads both encodings, so a reader need not be told which one a file was
    // written in.
    db::loadTableStream(cbor, fromCbor);
    ASSERT_EQ(fromCbor.fieldNames(), sales.fieldNames());
    // Values are compared as text, so a mere difference in the variant's type between the two
    // encodings does not count.
    for (int c = 0; c < sales.fieldCount(); ++c)
        EXPECT_EQ(fromCbor.valueAt(0, c).toString(), sales.valueAt(0, c).toString()) << c;
    // A table with nothing to send must be empty in both files; an encoding that wrote a header
    // for an empty table would fail here.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(other.field(i).value().toByteArray().isEmpty(), record.field(i).value().toByteArray().isEmpty()) << i;
}

// Row a goes out in batch n1, rows b and c in n2. The answers then cross those borders: n1's file
// names a row of n2, and two further files match no batch at all.
TEST_F(AccountingLinkTest, TheImportTakesOnlyAnswersOfItsOwnBatches)
{
    const qint64 a = salesRow(QStringLiteral("I1"));
    QStringList told;
    AccountingLinkRun first = quietRun(&told);
    ASSERT_TRUE(first.ExportFinancialBatch());
    const int n1 = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), a).toInt();
    // Inserted after the first export, so both rows fall into the second batch.
    const qint64 b = salesRow(QStringLiteral("I2"));
    const qint64 c = salesRow(QStringLiteral("I3"));
    ASSERT_TRUE(first.ExportFinancialBatch());
    const int n2 = n1 + 1;
    ASSERT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), b).toInt(), n2);

    const QString table = QStringLiteral("FINANCIALSALESINVOICES");
    // The first batch failed, and its answer also names a row of the second.
    writeResult(QStringLiteral("ACME_%1.dat").arg(n1), table,
                {{a, kTransactionInvalid, QString(400, QLatin1Char('x'))}, {b, kTransactionInvalid, QStringLiteral("no")}},
                kBatchFailed);
    // The second succeeded; a row answered with a word of its own.
    writeResult(QStringLiteral("ACME_%1.dat").arg(n2), table, {{c, QStringLiteral("Maybe"), QString()}},
                kBatchSucceeded);
    // One name has a number with a letter in it, the other a well-formed number that was not given
    // to any batch. Both carry a "valid" answer for row a, which would show in its status if
    // either were taken.
    writeResult(QStringLiteral("ACME_12x.dat"), table, {{a, kTransactionValid, QString()}}, kBatchSucceeded);
    writeResult(QStringLiteral("ACME_999.dat"), table, {{a, kTransactionValid, QString()}}, kBatchSucceeded);
    // A file of the same name already in history is replaced.
    QDir().mkpath(folders.processedHistory);
    // Stands where the import will move the second answer, so the move must replace an existing
    // file and not stop at it.
    QFile old(folders.processedHistory + QStringLiteral("/ACME_%1.dat").arg(n2));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Read before the import, to compare with afterwards: a refused file has to keep its contents
    // as well as its place.
    const QByteArray refusedBytes = [&] {
        QFile f(folders.processed + QStringLiteral("/ACME_999.dat"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    told.clear();
    AccountingLinkRun import = quietRun(&told);
    // Returns true although two files were passed over. Files that answer no batch are reported
    // and left where they are, whereas a damaged answer to a known batch makes the import return
    // false.
    EXPECT_TRUE(import.ImportProcessedBatches());
    // Lists the batches answered as failed, by number; files that were not imported do not appear
    // in it.
    EXPECT_EQ(import.FailedBatches, QStringList{QString::number(n1)});
    EXPECT_EQ(status(table, a), kTransactionInvalid);
    // The message sent was 400 characters long and 300 are kept.
    EXPECT_EQ(column(table, QStringLiteral("TRANSACTIONMESSAGE"), a).toString(), QString(300, QLatin1Char('x')));
    // The second batch's row answered under the first batch is untouched by
    // it; its own batch's "Batch Succeeded" makes it valid.
    EXPECT_EQ(status(table, b), kTransactionValid);
    EXPECT_EQ(column(table, QStringLiteral("TRANSACTIONMESSAGE"), b).toString(), QString());
    EXPECT_EQ(batchStatus(n1), kBatchFailed);
    EXPECT_EQ(batchStatus(n2), kBatchSucceeded);
    // A word that is neither answer leaves the row for a person; the
    // succeeded batch then makes every row valid, as the rule says.
    EXPECT_EQ(status(table, c), kTransactionValid);
    QFile replaced(folders.processedHistory + QStringLiteral("/ACME_%1.dat").arg(n2));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_NE(replaced.readAll(), QByteArray("old"));
    for (const QString &name : {QStringLiteral("ACME_12x.dat"), QStringLiteral("ACME_999.dat")}) {
        EXPECT_TRUE(QFile::exists(folders.processed + QLatin1Char('/') + name)) << name.toStdString();
        EXPECT_TRUE(told.contains(
            QStringLiteral("The file %1 does not answer a batch of this company and was not imported").arg(name)))
            << told.join(QLatin1Char('|')).toStdString();
    }
    QFile refused(folders.processed + QStringLiteral("/ACME_999.dat"));
    ASSERT_TRUE(refused.open(QIODevice::ReadOnly));
    EXPECT_EQ(refused.readAll(), refusedBytes);
}

// The word "Posted" is neither of the two answers. As the batch itself failed, nothing makes the
// row valid afterwards, so it stays invalid, and the message keeps the word for whoever corrects
// it.
TEST_F(AccountingLinkTest, AnUnknownStatusWordMarksTheRowInvalidInAFailedBatch)
{
    const qint64 a = salesRow(QStringLiteral("I1"));
    QStringList told;
    AccountingLinkRun run = quietRun(&told);
    ASSERT_TRUE(run.ExportFinancialBatch());
    const int n = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), a).toInt();
    writeResult(QStringLiteral("ACME_%1.dat").arg(n), QStringLiteral("FINANCIALSALESINVOICES"),
                {{a, QStringLiteral("Posted"), QString()}}, kBatchFailed);
    run.ImportProcessedBatches();
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), a), kTransactionInvalid);
    EXPECT_EQ(column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("TRANSACTIONMESSAGE"), a).toString(),
              QStringLiteral("Unrecognised status: Posted"));
}

TEST_F(AccountingLinkTest, FoldersAreMadeAgainAndAFailedWriteLeavesTheBatchForReprocessing)
{
    const qint64 a = salesRow(QStringLiteral("I1"));
    // Makes all the folders first, so that the removal which follows takes away one that really
    // existed.
    EnsureAccountingLinkFolders(folders);
    ASSERT_TRUE(QDir(folders.pending).removeRecursively());
    QStringList told;
    AccountingLinkRun run = quietRun(&told);
    ASSERT_TRUE(run.ExportFinancialBatch());
    const int n = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), a).toInt();
    EXPECT_TRUE(QFile::exists(folders.pending + QStringLiteral("/ACME_%1.dat").arg(n)));
    // Masks the permissions down to reading and writing by others and expects nothing left, since
    // the files hold the company's financial rows.
    EXPECT_EQ(QFile::permissions(folders.pending) & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Pending cannot be written: a plain file stands where the folder was.
    const qint64 b = salesRow(QStringLiteral("I2"));
    // A file in the folder's place stops both making the folder and writing into it. Taking away
    // write permission would not stop a test run as the superuser.
    ASSERT_TRUE(QDir(folders.pending).removeRecursively());
    QFile blocker(folders.pending);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Kept to show that a failed export does not move the time of the last run.
    const QString lastTime = core::GetSystemMasterValue(QStringLiteral("GLPOSTINGLASTTIME"), true);
    told.clear();
    EXPECT_THROW(run.ExportFinancialBatch(), std::exception);
    EXPECT_FALSE(told.contains(QStringLiteral("Batch Files were created")));
    // Rows are marked and numbered before the file is written, and that stays when the write
    // fails. The next export will therefore not take the row again; re-posting its batch number is
    // the way to get the file.
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), b), kTransactionSent);
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("GLPOSTINGLASTTIME"), true), lastTime);
    const int n2 = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), b).toInt();

    // With the blocking file gone, re-posting makes the folder again and writes the file under the
    // number the row already has.
    ASSERT_TRUE(QFile::remove(folders.pending));
    told.clear();
    EXPECT_TRUE(run.ReprocessBatch(n2));
    EXPECT_EQ(told, QStringList{QStringLiteral("Process Complete")});
    EXPECT_TRUE(QFile::exists(folders.pending + QStringLiteral("/ACME_%1.dat").arg(n2)));
    told.clear();
    // The file just written is still waiting, so a second request is turned down with a message
    // and false, and not with an exception. Otherwise a file the package may be about to read
    // would be overwritten.
    EXPECT_FALSE(run.ReprocessBatch(n2));
    EXPECT_EQ(told, QStringList{QStringLiteral("An un-processed file for the chosen batch number already exists")});

    told.clear();
    // The lookup files go to Pending beside the batch files and need no ready rows.
    run.ExportLookupFiles();
    EXPECT_EQ(told, QStringList{QStringLiteral("Export Complete")});
    for (const char *name : {"costcentre.lup", "taxcodes.lup", "creditterms.lup"})
        EXPECT_TRUE(QFile::exists(folders.pending + QLatin1Char('/') + QLatin1String(name))) << name;
}

// Drives the link through its entry point alone, first without a screen, then with one open, and
// last with an online output style.
TEST_F(AccountingLinkTest, UnattendedRuns)
{
    const qint64 a = salesRow(QStringLiteral("I1"));
    // An import on its own must not send anything, so the row is still ready.
    RunAccountingLink(true, QStringLiteral("Import Now"));
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), a), kReadyToSend);
    // Written in lower case here and in mixed case further down; both have to be understood as the
    // same task.
    RunAccountingLink(true, QStringLiteral("import and export"));
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), a), kTransactionSent);
    // Nobody is there to close a message box, so an unattended run must not show one.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const int n = column(QStringLiteral("FINANCIALSALESINVOICES"), QStringLiteral("BATCHFILENO"), a).toInt();
    // Without --invalid the simulator answers every row as valid.
    ASSERT_EQ(simulate({}), 0);
    // Export first (nothing new), then the import of the answer.
    RunAccountingLink(true, QStringLiteral("Import and Export"));
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), a), kTransactionValid);
    EXPECT_EQ(batchStatus(n), kBatchSucceeded);

    // With the screen open the run returns at once.
    const qint64 b = salesRow(QStringLiteral("I2"));
    whenModal([&](QWidget *modal) {
        // Called while the screen is open. Row b is ready and would be sent if the run went ahead,
        // so its unchanged status at the end is the proof that it did not.
        RunAccountingLink(true, QStringLiteral("Export"));
        modal->close();
    });
    // The false asks for the screen itself, which is modal: the call returns after the handler
    // above has closed it.
    RunAccountingLink(false, QString());
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), b), kReadyToSend);

    // An online style writes no file: the posting worker is asked to post.
    setOption(QStringLiteral("ACCLINKOUTPUTSTYLE"), QStringLiteral("Xero"));
    // Posting is allowed, the database matches and no posting is under way: with these three set,
    // the request is expected to be raised.
    core::coreSettings().GLPostingAllowed = true;
    core::coreSettings().AccLinkDatabaseMatches = true;
    core::run().AccLinkPostingBusy = false;
    RunAccountingLink(true, QStringLiteral("Export"));
    // Only the request is recorded. The row's status does not change, since posting it is left to
    // the worker.
    EXPECT_EQ(int(core::run().AccLinkPostNow), 1);
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), b), kReadyToSend);
}

// Calls the status functions directly on two rows. The numbers they return are counts of rows
// changed, so 0 means that the conditions matched nothing.
TEST_F(AccountingLinkTest, StatusRoutines)
{
    const QString t = QStringLiteral("FINANCIALSALESINVOICES");
    const qint64 ready = salesRow(QStringLiteral("I1"));
    const qint64 numbered = salesRow(QStringLiteral("I2"));
    // Gives the row a batch number but leaves it ready to send, a mix that the exports in these
    // tests do not produce.
    exec(QStringLiteral("update FINANCIALSALESINVOICES set BATCHFILENO = 5 where SYSUNIQUEID = :I"),
         {{QStringLiteral("I"), numbered}});
    // Only a ready row without a number is taken, so the count is 1 and the row of batch 5 keeps
    // both its number and its status.
    EXPECT_EQ(MarkTransactionsSent(t, 12), 1);
    EXPECT_EQ(column(t, QStringLiteral("BATCHFILENO"), numbered).toInt(), 5);
    EXPECT_EQ(status(t, numbered), kReadyToSend);
    EXPECT_EQ(column(t, QStringLiteral("BATCHFILENO"), ready).toInt(), 12);
    // The table must be one of the financial ones; any other name is refused with an exception and
    // not quietly ignored.
    EXPECT_THROW(MarkTransactionsSent(QStringLiteral("CUSTOMERMASTER"), 12), std::exception);

    // Batch 12 has no status yet and batch 13 has already succeeded, the two starting points for
    // the calls below.
    exec(QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO) values (12)"));
    exec(QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (13, 'Batch Succeeded')"));
    EXPECT_TRUE(SetFinancialBatchFileStatus(kBatchFailed, 12));
    // A succeeded batch cannot be turned into a failed one. The other direction is allowed, as the
    // change of batch 12 near the end shows.
    EXPECT_FALSE(SetFinancialBatchFileStatus(kBatchFailed, 13));
    QString list;
    EXPECT_EQ(GetFailedBatches(list), 1);
    EXPECT_EQ(list, QStringLiteral("12"));
    // The row is in batch 12, so naming it under 13 changes nothing. This match on both id and
    // batch number keeps one batch's answer from touching another batch's rows.
    EXPECT_EQ(SetTransactionStatusById(t, kTransactionInvalid, QStringLiteral("m"), false, ready, 13), 0);
    EXPECT_EQ(SetTransactionStatusById(t, kTransactionInvalid, QStringLiteral("m"), false, ready, 12), 1);
    // The batch's only row is invalid, and with false given it is not made valid; its message also
    // survives.
    EXPECT_EQ(MarkTransactionsValid(t, false, 12), 0);
    EXPECT_EQ(column(t, QStringLiteral("TRANSACTIONMESSAGE"), ready).toString(), QStringLiteral("m"));
    QString first;
    EXPECT_TRUE(FindFirstInvalidTransactionTable(first, 12));
    EXPECT_EQ(first, t);
    // The list still held "12" from the earlier call. Equality with the table name shows that the
    // routine replaces the text and does not add to it.
    ListInvalidTransactionTables(list, 12);
    EXPECT_EQ(list, t);
    // Frees the invalid row from batch 12 by clearing its number, so the next export can pick it
    // up.
    EXPECT_EQ(ResetInvalidTransactions(t, 12), 1);
    EXPECT_TRUE(column(t, QStringLiteral("BATCHFILENO"), ready).isNull());
    EXPECT_TRUE(SetFinancialBatchFileStatus(kBatchSucceeded, 12));
    EXPECT_EQ(GetFailedBatches(list), 0);
    EXPECT_EQ(list, QString());
}

// A damaged file between two good ones: each file is its own unit of work,
// so the good ones are posted, the damaged one is moved to the Failed
// folder and listed with its name and why, its batch stays as sent, and
// the summary counts them.
TEST_F(AccountingLinkTest, ADamagedFileIsRefusedAloneAndTheFilesAroundItArePosted)
{
    QList<qint64> rows;
    const QList<int> n = exportOneBatchEach(3, rows);
    // Stops here if a batch is missing, because the lines that follow index the list without
    // checking.
    ASSERT_EQ(n.size(), 3);
    const qint64 a = rows[0], b = rows[1], c = rows[2];
    const QString table = QStringLiteral("FINANCIALSALESINVOICES");
    writeResult(batchFile(n[0]), table, {{a, kTransactionValid, QString()}}, kBatchSucceeded);
    writeResult(batchFile(n[2]), table, {{c, kTransactionValid, QString()}}, kBatchSucceeded);
    // The middle one's table stream is damaged inside a sound file.
    {
        // Built by hand because writeResult always puts a proper table stream in the blob. The
        // outer record is sound, so the damage is first met when the rows inside are read.
        db::MemTable result;
        result.addField(table, db::FieldType::BlobBinary);
        result.addField(QStringLiteral("BATCHSTATUS"), db::FieldType::VarChar, 20);
        result.open();
        result.append();
        result.fieldByName(table).setValue(QByteArray("not a table stream at all"));
        // Given the word "Batch Failed" on purpose: if the status were stored before the rows were
        // read, the batch would show it, and the checks below would catch that.
        result.fieldByName(QStringLiteral("BATCHSTATUS")).setValue(kBatchFailed);
        result.post();
        result.saveToFile(folders.processed + QLatin1Char('/') + batchFile(n[1]));
    }
    QStringList told;
    AccountingLinkRun import = quietRun(&told);
    // One refused file makes the result false, though the other two were posted.
    EXPECT_FALSE(import.ImportProcessedBatches());
    EXPECT_EQ(status(table, a), kTransactionValid);
    EXPECT_EQ(status(table, c), kTransactionValid);
    EXPECT_EQ(batchStatus(n[0]), kBatchSucceeded);
    EXPECT_EQ(batchStatus(n[2]), kBatchSucceeded);
    // Nothing of the damaged batch was taken.
    EXPECT_EQ(status(table, b), kTransactionSent);
    // Neither word may be there: the batch must look unanswered, so that a good answer can still
    // be imported later.
    EXPECT_NE(batchStatus(n[1]), kBatchFailed);
    EXPECT_NE(batchStatus(n[1]), kBatchSucceeded);
    EXPECT_TRUE(QFile::exists(folders.failed + QLatin1Char('/') + batchFile(n[1])));
    EXPECT_FALSE(QFile::exists(folders.processed + QLatin1Char('/') + batchFile(n[1])));
    // The reason is looked up by file name, so an entry for a different file cannot satisfy the
    // check.
    EXPECT_TRUE(failedReason(batchFile(n[1])).contains(QStringLiteral("could not be read as a result file")))
        << failedList().toStdString();
    EXPECT_EQ(import.LastImport.text(), QStringLiteral("3 read, 2 posted, 1 refused"));
    EXPECT_TRUE(told.contains(QStringLiteral("Received batch files: 3 read, 2 posted, 1 refused")))
        << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [&](const QString &t) {
        return t.startsWith(QStringLiteral("The file %1 was not imported: ").arg(batchFile(n[1])));
    })) << told.join(QLatin1Char('|')).toStdString();
}

// What is no readable result file is refused by its name and why, without
// being read: a named pipe (which would hold the import for ever), a link
// to a device (which would never end), a link out of the folder, a file
// over the size limit, a cut-off file and a batch status that is neither
// word. Each batch stays as it was sent, and the import ends at once.
TEST_F(AccountingLinkTest, WhatIsNoReadableResultFileIsRefusedByNameAtOnce)
{
    // Six batches, one for each kind of unreadable entry; the index into n and rows is also the
    // batch index in the table of expected reasons.
    QList<qint64> rows;
    const QList<int> n = exportOneBatchEach(6, rows);
    ASSERT_EQ(n.size(), 6);
    const QString table = QStringLiteral("FINANCIALSALESINVOICES");
    QDir().mkpath(folders.processed);
    // The path in Processed where the answer of batch i is looked for.
    auto at = [&](int i) { return folders.processed + QLatin1Char('/') + batchFile(n[i]); };
    // Opening a pipe for reading waits until somebody writes to it, so the import has to recognise
    // it before opening.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(0)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at(1)));
    const QString outside = testsupport::scratchDir() + QStringLiteral("/answer.dat");
    // A perfectly good answer is written, moved outside and linked back. Its contents would be
    // accepted, so the place it leads to is the only ground for refusing it.
    writeResult(batchFile(n[2]), table, {{rows[2], kTransactionValid, QString()}}, kBatchSucceeded);
    ASSERT_TRUE(QFile::rename(at(2), outside));
    ASSERT_TRUE(QFile::link(outside, at(2)));
    {
        QFile big(at(3));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Growing the file by resize gives it the length without writing the data. 100 * 1024 *
        // 1024 is 104857600 bytes, against a limit of 64 * 1024 * 1024 = 67108864.
        ASSERT_TRUE(big.resize(qint64(100) * 1024 * 1024));
    }
    writeResult(batchFile(n[4]), table, {{rows[4], kTransactionValid, QString()}}, kBatchSucceeded);
    {
        QFile cut(at(4));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        // Half of a proper answer: the beginning looks right and the rest is missing.
        ASSERT_TRUE(cut.resize(cut.size() / 2));
    }
    // The rows are readable and valid; only the batch status is wrong, and that alone must refuse
    // the whole file.
    writeResult(batchFile(n[5]), table, {{rows[5], kTransactionValid, QString()}}, QStringLiteral("Maybe"));

    QStringList told;
    AccountingLinkRun import = quietRun(&told);
    QElapsedTimer clock;
    clock.start();
    import.ImportProcessedBatches();
    // A second for all six is generous for looking at entries, but too short for an import that
    // reads through a device or the large file's contents.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(import.LastImport.text(), QStringLiteral("6 read, 0 posted, 6 refused"));
    // Parts of the reasons, matched with contains. The third leaves out the link's target, since
    // the scratch path differs from run to run.
    const struct {
        int batch;
        const char *reason;
    } expected[] = {
        {0, "it is a named pipe, not a file"},
        {1, "it is a link to /dev/zero, outside the accounting link folder"},
        {2, "outside the accounting link folder"},
        {3, "it holds 104857600 bytes, more than the limit of 64 MB"},
        {4, "it could not be read as a result file"},
        {5, "its batch status \"Maybe\" is neither \"Batch Failed\" nor \"Batch Succeeded\""},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.reason);
        EXPECT_TRUE(failedReason(batchFile(n[e.batch])).contains(QLatin1String(e.reason))) << failedList().toStdString();
        EXPECT_EQ(status(table, rows[e.batch]), kTransactionSent);
        EXPECT_TRUE(batchStatus(n[e.batch]).isEmpty()) << batchStatus(n[e.batch]).toStdString();
        // The entry itself moved: a link is still a link, the pipe a pipe.
        EXPECT_FALSE(QFileInfo::exists(at(e.batch)) || QFileInfo(at(e.batch)).isSymLink());
        // lstat looks at the entry itself. An ordinary stat would follow a link and could succeed
        // or fail because of its target.
        struct stat moved {};
        EXPECT_EQ(::lstat(QFile::encodeName(folders.failed + QLatin1Char('/') + batchFile(n[e.batch])).constData(),
                          &moved),
                  0);
    }
    // Moving the link must not move or remove the file it leads to.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [&](const QString &t) {
        return t.contains(batchFile(n[5])) && t.contains(QStringLiteral("\"Maybe\""));
    })) << told.join(QLatin1Char('|')).toStdString();

    // The limit is a setting: at 200 MB the large file is read, and refused
    // only for what it holds.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\AccLinkMaxFileMB"),
                         QStringLiteral("200"));
    // The limit is read from the setting at the time of the call, so a change works without a
    // restart. 200 MB is 209715200 bytes, above the size of the large file.
    EXPECT_EQ(AccountingLinkFileLimit(), qint64(200) * 1024 * 1024);
    // Takes the override away again, after which the limit is back at its default of 64 MB.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\AccLinkMaxFileMB"),
                         QString());
    EXPECT_EQ(AccountingLinkFileLimit(), qint64(64) * 1024 * 1024);
}

// A name made of the company's data never leaves the link folder: an
// accounting ID with a path in it refuses the export by name before a
// batch is numbered, and nothing is written anywhere; the company's own
// folder name keeps only safe characters.
TEST_F(AccountingLinkTest, ANameFromTheDataNeverLeavesTheLinkFolder)
{
    const qint64 a = salesRow(QStringLiteral("I1"));
    // The accounting ID is the first part of the batch file's name, so this one would lead three
    // folders up from where the file is written.
    setOption(QStringLiteral("COMPANYACCOUNTINGID"), QStringLiteral("../../../escaped"));
    QStringList told;
    AccountingLinkRun run = quietRun(&told);
    // A try block and not EXPECT_THROW, because the message is checked too: it has to quote the
    // offending ID so that the user can find the option to correct.
    try {
        run.ExportFinancialBatch();
        ADD_FAILURE() << "the export went ahead";
    } catch (const db::UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"../../../escaped\""))) << e.message().toStdString();
    }
    EXPECT_FALSE(told.contains(QStringLiteral("Batch Files were created")));
    // Still ready and with no batch recorded, so the refusal came before anything was marked. Once
    // the ID is corrected, an ordinary export will take the row.
    EXPECT_EQ(status(QStringLiteral("FINANCIALSALESINVOICES"), a), kReadyToSend);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FINANCIALBATCHFILES")).toInt(), 0);
    EXPECT_THROW(run.ReprocessBatch(1), db::UsageError);
    // Nothing named after it anywhere in the test's folders.
    QStringList written;
    // Climbs from the program folder to the root and lists each folder on the way, stopping at the
    // first hit or when cdUp fails. Hidden and System are included so that no kind of entry is
    // passed over.
    for (QDir up(programFolder); up.cdUp() && written.isEmpty();)
        written = up.entryList({QStringLiteral("*escaped*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QDir(folders.pending).entryList(QDir::Files).isEmpty());

    // Unsafe characters each become an underscore and leading dots are dropped. "../../../escaped"
    // first gives ".._.._.._escaped" and then "_.._.._escaped"; dots further in are harmless once
    // no slash is left. Letters, digits, "-", "." and "_" pass unchanged.
    const struct {
        const char *in, *out;
    } names[] = {{"../../../escaped", "_.._.._escaped"}, {"ACME-2.nz_01", "ACME-2.nz_01"}, {"Acme Ltd", "Acme_Ltd"},
                 {".hidden", "hidden"}, {"a/b\\c", "a_b_c"}};
    for (const auto &n : names)
        EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(n.in)), QString::fromUtf8(n.out)) << n.in;
    // Kept so that it can be put back at the end; TearDown does not restore the company.
    const QString saved = core::run().CompanyID;
    core::run().CompanyID = QStringLiteral("../Other");
    // "../Other" becomes "_Other", and with the prefix "AccLink_" that makes the double
    // underscore. AccountingLinkFolders() is called afresh because the fixture's copy was taken
    // under the old company.
    EXPECT_EQ(QFileInfo(AccountingLinkFolders().base).fileName(), QStringLiteral("AccLink__Other"));
    // The base must still be a direct child of the program folder, which a surviving ".." would
    // break.
    EXPECT_EQ(QFileInfo(AccountingLinkFolders().base).absolutePath(), QDir(programFolder).absolutePath());
    core::run().CompanyID = saved;
}

} // namespace
