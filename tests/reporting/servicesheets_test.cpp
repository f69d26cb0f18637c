// The data sheets of processed service sheets, filed once as PDFs in their
// records' document folders, and the mobility employee procedure.

#include "reportingtest.h"

#include "../app/documentprint.h"
#include "core/systemsettings.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/servicesheets.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using reporting::CreateServiceSheetDatasheets;

// Runs the data sheet filing against a seeded company database and a temporary folder tree. SetUp
// puts the rules, styles, output row and report layout in place; a test then adds sheets with
// addSheet, calls CreateServiceSheetDatasheets and compares both results of a run, the files on
// disk (filesWritten) and the mark in the database (saved). The two have to agree, since a mark
// without a file would lose a sheet and a file without a mark would be written again. Rows written
// directly must be followed by refreshReads before the routine reads them. The last test needs no
// folders and checks an employee lookup on the same database.
class ServiceSheetsTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // The data sheets are real PDFs from the runner.
        reporting::setRunReportEntry({});
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without a folder to write to.
        ASSERT_TRUE(root.isValid());
        exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('Harbour Services')"));
        // GENERALRULES and MOBILITYRULES are updated, not inserted into, so their single rows must
        // exist already; on an empty table these statements would change nothing and no sheet
        // would be filed.
        exec(QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS = 1, FOLDERPATH = :P"),
             {{QStringLiteral("P"), root.path()}});
        // The date itself is included: sheet 43, recorded at 2026-03-01 00:00:00, is filed, while
        // sheet 44, recorded one minute earlier, is not.
        exec(QStringLiteral("update MOBILITYRULES set CREATEDATASHEETSFROM = '2026-03-01'"));
        // The two styles differ in their copy flag, which comes back as the last field of the
        // DOCUMENTMASTER row: 0 for the REPAIR sheet, 1 for the INSTALL sheet.
        exec(QStringLiteral("insert into SERVICESHEETSTYLES (STYLENAME, COPYDATASHEETTOINVOICE) values ('REPAIR', 0)"));
        exec(QStringLiteral("insert into SERVICESHEETSTYLES (STYLENAME, COPYDATASHEETTOINVOICE) values ('INSTALL', 1)"));
        exec(testsupport::seedOutputStatement(reporting::kServiceSheetOutput));
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        // QFile::copy does not overwrite and returns false when the target exists, so a layout
        // left by an earlier test has to go first.
        QFile::remove(reports + QStringLiteral("ServiceSheet.fr3"));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/ServiceSheet.fr3"),
                                reports + QStringLiteral("ServiceSheet.fr3")));
        // The rules written above are to be visible to the read transaction before
        // LoadSystemSettings reads them.
        refreshReads();
        core::setCipher(coretest::testCipher);
        core::LoadSystemSettings();
    }

    // Commits what the shared read transaction holds but keeps it active for the code that goes on
    // using it. Called after direct writes and before the routine under test reads.
    static void refreshReads()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // The kind and reference decide the target folder: "Purchase" with "PO7" ends up in
    // Purchasing-Docs/PO7. The processed argument goes into INVOICEORJOBCREATED, and 0 there makes
    // a sheet one that is not processed yet. The reads are refreshed at the end, so a caller can
    // run the filing straight away.
    void addSheet(int id, const QString &employee, const QString &style, const QString &kind, const QString &reference,
                  const QString &recorded, int processed = 1)
    {
        exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID, STYLENAME, EMPLOYEENAME, INVOICEORJOB, "
                            "INVOICEORJOBREFERENCE, INVOICEORJOBCREATED, RECORDTIMESTAMP) "
                            "values (:ID, :S, :E, :K, :R, :P, :T)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("S"), style},
              {QStringLiteral("E"), employee},
              {QStringLiteral("K"), kind},
              {QStringLiteral("R"), reference},
              {QStringLiteral("P"), processed},
              {QStringLiteral("T"), recorded}});
        refreshReads();
    }

    // A null DOCUMENTSAVED converts to 0, so a sheet that was never marked and one marked 0 read
    // the same.
    int saved(int id) const
    {
        return committed(QStringLiteral("select DOCUMENTSAVED from SERVICESHEETHEADER where SERVICEID = :ID"),
                         {{QStringLiteral("ID"), id}})
            .toInt();
    }

    // Every file under the folders' root, relative to it.
    QStringList filesWritten() const
    {
        QStringList files;
        const QDir base(root.path());
        // The walk goes exactly two folders down, first the kind and then the record, which is the
        // layout the filing uses: Job-Docs/J10/file.pdf.
        for (const QFileInfo &f : QDir(root.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo &record : QDir(f.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QFileInfo &file : QDir(record.filePath()).entryInfoList(QDir::Files))
                    files << base.relativeFilePath(file.filePath());
        // The walk's order is not part of what is tested; sorted, Job-Docs comes before
        // Purchasing-Docs, as the expected lists have it.
        files.sort();
        return files;
    }

    // Each test gets its own fixture object and so its own empty folder, which is deleted with the
    // object.
    QTemporaryDir root;
};

// Five sheets go in and two qualify. Each of the other three misses one condition, and together
// they show that the date, the processed flag and the kind are each checked.
TEST_F(ServiceSheetsTest, EachProcessedSheetIsFiledOnceInItsRecordsFolder)
{
    addSheet(42, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Purchase"), QStringLiteral("PO7"),
             QStringLiteral("2026-03-03 14:20:00"));
    // A name that holds a separator stays in its record's folder.
    addSheet(43, QStringLiteral("Ana/Lee"), QStringLiteral("INSTALL"), QStringLiteral("Job"), QStringLiteral("J10"),
             QStringLiteral("2026-03-01 00:00:00"));
    // Left alone: recorded before the rules' date, not processed yet, and a
    // kind without document folders.
    addSheet(44, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Sales"), QStringLiteral("S5"),
             QStringLiteral("2026-02-28 23:59:00"));
    addSheet(45, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Sales"), QStringLiteral("S6"),
             QStringLiteral("2026-03-04 09:00:00"), 0);
    addSheet(46, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Customer"), QStringLiteral("Quay"),
             QStringLiteral("2026-03-04 09:00:00"));

    CreateServiceSheetDatasheets();

    const QString sheet42 = QStringLiteral("Purchasing-Docs/PO7/Datasheet 20260303 Sam 42.pdf");
    // The separator is dropped from the employee's name, so "Ana/Lee" becomes "AnaLee"; kept, it
    // would add a folder level. The name carries the recorded date without its time, and the
    // sheet's number last.
    EXPECT_EQ(filesWritten(), (QStringList{QStringLiteral("Job-Docs/J10/Datasheet 20260301 AnaLee 43.pdf"), sheet42}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString printed = documentprint::pdfText(root.filePath(sheet42));
    EXPECT_TRUE(documentprint::lineHolds(printed, {QStringLiteral("Sheet ID"), QStringLiteral("42")})) << printed.toStdString();
    EXPECT_TRUE(documentprint::lineHolds(printed, {QStringLiteral("Employee"), QStringLiteral("Sam")}));
    // Sheets that were passed over stay at 0, so they are not mistaken for filed ones.
    for (const auto &[id, marked] : {std::pair{42, 1}, {43, 1}, {44, 0}, {45, 0}, {46, 0}})
        EXPECT_EQ(saved(id), marked) << id;
    // The folders are in step with the records' documents, and the style
    // that copies data sheets to the invoice marks its sheet for it.
    EXPECT_EQ(committed(QStringLiteral("select list(DOCUMENTTYPE || '|' || LINKEDTO || '|' || DOCUMENTNAME || '|' || "
                                       "coalesce(COPYPROPERTYTOSALESINVOICES, 0), ',') from "
                                       "(select * from DOCUMENTMASTER order by LINKEDTO)"))
                  .toString(),
              QStringLiteral("Job|J10|Datasheet 20260301 AnaLee 43|1,Purchasing|PO7|Datasheet 20260303 Sam 42|0"));

    // Marked saved: a second run files nothing again.
    ASSERT_TRUE(QFile::remove(root.filePath(sheet42)));
    // The file of sheet 42 was removed just before, so it would reappear here if the run went by
    // missing files instead of the mark.
    CreateServiceSheetDatasheets();
    EXPECT_EQ(filesWritten(), QStringList{QStringLiteral("Job-Docs/J10/Datasheet 20260301 AnaLee 43.pdf")});
}

// In the queue an earlier mail row's file-name template neither renames the
// data sheet nor is lost for the rows after it.
TEST_F(ServiceSheetsTest, InTheQueueTheSheetKeepsItsOwnFileName)
{
    addSheet(42, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Purchase"), QStringLiteral("PO7"),
             QStringLiteral("2026-03-03 14:20:00"));
    core::run().QueueServiceMode = true;
    // These are the texts an earlier mail row would have left in the module. The file-name
    // template differs from the data sheet's name, so using it by mistake would show in the file
    // list.
    core::dmModule()->QueueEmailSubject = QStringLiteral("Invoice 1002");
    core::dmModule()->QueueEmailBody = QStringLiteral("Attached");
    core::dmModule()->QueueEmailFileName = QStringLiteral("Invoice_1002");
    CreateServiceSheetDatasheets();
    EXPECT_EQ(filesWritten(), QStringList{QStringLiteral("Purchasing-Docs/PO7/Datasheet 20260303 Sam 42.pdf")});
    EXPECT_EQ(saved(42), 1);
    EXPECT_EQ(core::dmModule()->QueueEmailSubject, QStringLiteral("Invoice 1002"));
    EXPECT_EQ(core::dmModule()->QueueEmailFileName, QStringLiteral("Invoice_1002"));
    // The texts live in the shared module and not in the fixture, so they are cleared by hand.
    reporting::ClearQueueEmailTexts();
}

TEST_F(ServiceSheetsTest, NoRulesDateOrNoFolderPathFilesNothing)
{
    addSheet(42, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Purchase"), QStringLiteral("PO7"),
             QStringLiteral("2026-03-03 14:20:00"));
    // Each statement takes away one thing the filing needs: the start date, the folder path
    // (blanks alone count as none), or the uniqueness of the rules row.
    const char *settings[] = {"update MOBILITYRULES set CREATEDATASHEETSFROM = null",
                              "update GENERALRULES set FOLDERPATH = '   '",
                              // Two rules rows are no rules at all.
                              "insert into MOBILITYRULES (CREATEDATASHEETSFROM) values ('2026-01-01')"};
    for (const char *setting : settings) {
        SCOPED_TRACE(setting);
        // Date and path are put back first, so that a case fails through its own statement and not
        // through the one before it.
        exec(QStringLiteral("update MOBILITYRULES set CREATEDATASHEETSFROM = '2026-03-01'"));
        exec(QStringLiteral("update GENERALRULES set FOLDERPATH = :P"), {{QStringLiteral("P"), root.path()}});
        exec(QStringLiteral("delete from MOBILITYRULES where CREATEDATASHEETSFROM = '2026-01-01'"));
        exec(QLatin1String(setting));
        refreshReads();
        CreateServiceSheetDatasheets();
        // Not even an empty record folder may be created when the rules are incomplete.
        EXPECT_TRUE(QDir(root.path()).isEmpty());
        EXPECT_EQ(saved(42), 0);
    }
}

// A sheet whose PDF is not written stays unmarked, and the run raises.
TEST_F(ServiceSheetsTest, ASheetWhoseDataSheetIsNotWrittenStaysUnmarked)
{
    addSheet(42, QStringLiteral("Sam"), QStringLiteral("REPAIR"), QStringLiteral("Purchase"), QStringLiteral("PO7"),
             QStringLiteral("2026-03-03 14:20:00"));
    const QString pdf = root.filePath(QStringLiteral("Purchasing-Docs/PO7/Datasheet 20260303 Sam 42.pdf"));
    // Each failure must raise, leave the mark at 0 so that the sheet is still due, and leave no
    // PDF.
    const auto fails = [&] {
        refreshReads();
        EXPECT_ANY_THROW(CreateServiceSheetDatasheets());
        EXPECT_EQ(saved(42), 0);
        // isFile is asked instead of exists because the first case puts a folder under this very
        // name.
        EXPECT_FALSE(QFileInfo(pdf).isFile());
    };
    {
        SCOPED_TRACE("its file name taken by a folder");
        // mkpath creates the whole path as folders, the last one named like the PDF, so the file
        // cannot be written there.
        ASSERT_TRUE(QDir().mkpath(pdf));
        fails();
        // The obstacle goes, so that the next case can only fail for want of the output row.
        ASSERT_TRUE(QDir(pdf).removeRecursively());
    }
    {
        SCOPED_TRACE("no such output");
        exec(QStringLiteral("delete from OUTPUTMASTER"));
        fails();
    }
}

TEST_F(ServiceSheetsTest, TheMobilityEmployeesStyleAndEmail)
{
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) "
                        "values ('Sam', 'Employee', 'sam@firm.test')"));
    // The filled SUBCONTRACTORSUPPLIER is all that sets Pat apart from Sam, and it turns the style
    // from "Internal" to "Mobility SubContractor".
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL, SUBCONTRACTORSUPPLIER) "
                        "values ('Pat', 'Employee', 'pat@sparks.test', 'Sparks Ltd')"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) "
                        "values ('Portal', 'Employee', 'portal@firm.test')"));
    // An asset is no employee: its address is in the table, yet the lookup is expected to return
    // none.
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) "
                        "values ('Van 3', 'Asset', 'van@firm.test')"));
    // The link is held on the customer's side: an active customer naming 'Portal' gives that
    // employee the "Mobility B2B" style.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, MOBILITYBTOBACTIVE, MOBILITYLINKEDEMPLOYEE) "
                        "values ('Quay Cafe', 1, 'Portal')"));
    // Access switched off gives the employee no customer style.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, MOBILITYBTOBACTIVE, MOBILITYLINKEDEMPLOYEE) "
                        "values ('Dock Bar', 0, 'Sam')"));
    // "sam" finds the row of 'Sam', so letter case does not matter; a name without an employee row
    // gives an empty address and "Internal".
    const struct {
        const char *name, *email, *style;
    } cases[] = {{"Sam", "sam@firm.test", "Internal"},
                 {"sam", "sam@firm.test", "Internal"},
                 {"Pat", "pat@sparks.test", "Mobility SubContractor"},
                 {"Portal", "portal@firm.test", "Mobility B2B"},
                 {"Van 3", "", "Internal"},
                 {"Nobody", "", "Internal"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The address starts as "old", so a lookup that finds nothing must clear it to pass.
        QString email = QStringLiteral("old"), style;
        reporting::GetCustomerMobilityEmployee(QLatin1String(c.name), email, style);
        EXPECT_EQ(email, QLatin1String(c.email));
        EXPECT_EQ(style, QLatin1String(c.style));
    }

    // A procedure that raises (a name longer than its parameter) leaves the
    // style at "Internal", and the error reaches the caller.
    QString email, style = QStringLiteral("Mobility B2B");
    EXPECT_ANY_THROW(reporting::GetCustomerMobilityEmployee(QString(60, QLatin1Char('x')), email, style));
    // The style went in as "Mobility B2B", so this value shows that it was reset although the call
    // raised.
    EXPECT_EQ(style, QStringLiteral("Internal"));
}

} // namespace
