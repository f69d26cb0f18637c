// The standard documents every company gets: the outputs tarvane-makedb
// puts in a new company (demo or not) and the seed file of "Copy / Create
// Company" holds, their layouts beside the program, each printing for a
// document of its kind; and a long order broken over pages as paper needs
// it (the header on every page, the totals once at the end).
#include "core/coretest.h"

#include "buildpaths.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "documentprint.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

namespace {

using documentprint::holdsWord;
using documentprint::lineHolds;
using documentprint::pdfText;

// One expected row of OUTPUTMASTER without its level, which is System for all of them. The file
// field is both the OUTPUTFILENAME value and the base name of the layout, so "SalesQuote" stands
// for Reports/SalesQuote.fr3; an empty one means the output has no layout to look for.
struct StandardOutput {
    const char *name, *group, *file;
};
// The standard documents, their menu group and their layout.
const StandardOutput kStandard[] = {
    {"Sales Quote", "Sales", "SalesQuote"},
    {"Sales Order", "Sales", "SalesOrder"},
    {"Delivery Document", "Sales", "DeliveryDocument"},
    {"Pick List", "Sales", "PickList"},
    {"Shipping Labels", "Sales", "ShippingLabels"},
    {"Sales Quote Change Log", "Sales", "SalesQuoteChangeLog"},
    {"Invoice", "Sales", "Invoice"},
    {"Statement", "Sales", "Statement"},
    {"Deposit Slip", "Sales", "DepositSlip"},
    {"Purchase Order", "Purchasing", "PurchaseOrder"},
    {"Purchase Shipment", "Purchasing", "PurchaseShipment"},
    {"Reminder Letter", "Service", "ReminderLetter"},
    {"Reminder List", "Service", "ReminderList"},
    {"Service Sheet", "Service", "ServiceSheet"},
    {"Assembly Issue Batch", "Assembly", "AssemblyIssueBatch"},
    {"Assembly Receipt Batch", "Assembly", "AssemblyReceiptBatch"},
    {"Job Pick List", "Jobs", "JobPickList"},
    {"Job Shipping Labels", "Jobs", "JobShippingLabels"},
    {"Job Delivery", "Jobs", "JobDelivery"},
    {"POS Receipt", "POS", "POSReceipt"},
    {"POS Invoice", "POS", "POSInvoice"},
    {"POS Quote", "POS", "POSQuote"},
    {"Workshop Sheet", "POS", "WorkshopSheet"},
    {"Layby Sheet", "POS", "LaybySheet"},
    {"POS X-Report", "POS", "POSXReport"},
    {"POS Z-Report", "POS", "POSZReport"},
};
// The standard inquiries run by name (no layout of their own).
const StandardOutput kStandardInquiries[] = {
    {"OC Invoice", "CRM", ""},
    {"OC Sales Order", "CRM", ""},
};

// Fixture that gives each test a company database of its own and a program set up to print from
// it. A test calls make() first, because exec(), rows() and print() all work on what it prepares.
// Tests then write documents as plain rows, print them to PDF and check the text that comes out.
class StandardDocumentsTest : public coretest::CoreTest {
protected:
    // The report request is state of the whole process, reached by reference, so it is emptied
    // here before the base class takes the rest down. Otherwise the next test would start with
    // this one's request.
    void TearDown() override
    {
        reporting::ReportRequest() = {};
        CoreTest::TearDown();
    }

    // A company made by the tool, signed in as its administrator, with the
    // layouts where the build puts them (the program folder's "Reports").
    void make(bool demo)
    {
        // An ASSERT leaves only the function it stands in, so a failure here ends make() but not
        // the test. That is why the tests call it inside ASSERT_NO_FATAL_FAILURE. The check comes
        // first so that a machine without the tool gets this message and not a row of failed text
        // comparisons.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext is missing: scripts/bootstrap.sh installs poppler-utils";
        // Both branches must leave the path of a finished database in company, since everything
        // below and the helpers open that path. The demo comes filled with its own customers and
        // orders; the plain company has little more than what the tool puts there.
        if (demo) {
            company = testsupport::demoCompanyDatabase(QStringLiteral("documents"));
            ASSERT_FALSE(company.isEmpty());
        } else {
            company = testsupport::scratchDir() + QStringLiteral("/documents.fdb");
            QProcess makedb;
            // The tool runs as a separate process from the build folder, so the output rows under
            // test are the ones it really writes and not a copy prepared by the test.
            makedb.start(buildpaths::binaryDir() + QStringLiteral("/tarvane-makedb"),
                         {QStringLiteral("--no-sync"), company});
            // The limit is in milliseconds, so ten minutes. waitForFinished also returns false
            // when the program could not be started at all, so this message can mean a missing
            // binary as well as a slow one.
            ASSERT_TRUE(makedb.waitForFinished(600000)) << "tarvane-makedb did not finish";
            // The exit code means something only once the process has finished, hence the order of
            // the two checks. The tool's error output goes into the failure message.
            ASSERT_EQ(makedb.exitCode(), 0) << makedb.readAllStandardError().toStdString();
        }
        // The plain company gets its SYSTEMMASTER row here, before the program connects and loads
        // its settings. The later checks rest on these values: "Fresh Start Ltd" and "9 Mill Road"
        // are looked for on every document in the case table, and "Tax Invoice" is the title
        // expected on the invoice.
        if (!demo)
            exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME, COMPANYADDRESS1, COMPANYCITY, SALESINVOICENAME, "
                                "SALESCREDITNAME, DEFAULTSITENAME, NOOFDECIMALPLACES, DISPLAYDECIMALS) values ('Fresh Start "
                                "Ltd', '9 Mill Road', 'Lowtown', 'Tax Invoice', 'Credit Note', 'Head Office', 2, 2)"));
        // The cipher and the override that names this company have to be in place before the data
        // module is created, because the connection is checked straight after that.
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The sign-in is made by setting the run state directly; no login window is involved. It
        // comes after the connection check and before the settings are loaded.
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
        core::LoadSystemSettings();
        // The path is filled in only when nothing has set it yet. It must end in a slash, because
        // "Reports/" is appended to it without one.
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        const QDir built(buildpaths::binaryDir() + QStringLiteral("/Reports"));
        // QFile::copy does not overwrite and returns false when the target exists, so this loop
        // needs a Reports folder that does not hold these layouts yet. Copying gives the test
        // files of its own: one test deletes a layout from this folder without touching the
        // build's.
        for (const QString &name : built.entryList({QStringLiteral("*.fr3")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(name), reports + name));
        // The run entry, the request and the list of shown messages are cleared last, so that
        // nothing left by the set-up or an earlier test reaches the first print.
        reporting::setRunReportEntry({});
        reporting::ReportRequest() = {};
        ui::clearShownMessages();
    }

    // Runs one statement in a transaction of its own on the shared attachment. Each statement is
    // therefore finished before the next one starts, and the reads and prints that follow, which
    // use other transactions, can see its rows. No parameters are passed, so values are written
    // into the SQL text.
    void exec(const QString &sql)
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    }

    // Returns each record as one string, its values trimmed and joined by a bar, for example
    // "Sales Quote|System|Sales|SalesQuote". That lets whole result sets be compared as string
    // lists. A value that itself held a bar would look like two columns, so the queries here
    // select plain names and numbers.
    QStringList rows(const QString &sql) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A read transaction of its own, opened for this call. The query is closed before the
        // commit, so no cursor is still open when its transaction ends.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        q.execute();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i)).trimmed();
            out << values.join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return out;
    }

    // The output printed for the key; its PDF's path.
    QString print(const QString &output, const QString &key)
    {
        // Every call writes to the same path, so a print replaces the one before. Read the text or
        // count the pages before printing again; a path kept from an earlier call would lead to
        // the newer document.
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/document.pdf");
        documentprint::printToPdf(output, key, pdf);
        return pdf;
    }

    // Builds the rows the company and the seed file must hold, in the same bar-joined form that
    // rows() returns. An inquiry ends in an empty field: "OC Invoice|System|CRM|".
    static QStringList expectedRows()
    {
        QStringList out;
        const auto add = [&out](const StandardOutput &o) {
            // The three values are passed to one arg() call, which fills all the places at once,
            // so a percent sign inside a value would not be taken for a place to fill.
            out << QStringLiteral("%1|System|%2|%3").arg(QLatin1String(o.name), QLatin1String(o.group), QLatin1String(o.file));
        };
        for (const StandardOutput &o : kStandard)
            add(o);
        for (const StandardOutput &o : kStandardInquiries)
            add(o);
        // Neither the table nor the seed file promises an order, so both sides are sorted before
        // they are compared.
        out.sort();
        return out;
    }

    // Path of the database, set by make(). exec() and rows() find the shared attachment through
    // it, so neither can be used earlier.
    QString company;
};

// A new company made by the tool lists the standard documents under Sales or
// Purchasing (its main window's Reports menus too), each with its layout
// beside the program, and so does the
// seed file a new company is loaded from; each prints for a document of
// its kind with the company, the party, the number and the page count.
TEST_F(StandardDocumentsTest, ANewCompanyHasTheStandardDocumentsAndEachPrints)
{
    ASSERT_NO_FATAL_FAILURE(make(false));
    // There is no where clause on purpose: the whole table is compared, so an output too many, a
    // duplicate or a wrong group fails just as a missing one does.
    QStringList listed = rows(QStringLiteral("select OUTPUTNAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME from OUTPUTMASTER"));
    listed.sort();
    EXPECT_EQ(listed, expectedRows());
    // Only the outputs with a layout are gone through; the inquiries have an empty file name. The
    // build folder is checked, not the copies make() placed beside the program.
    for (const StandardOutput &o : kStandard)
        EXPECT_TRUE(QFileInfo::exists(buildpaths::binaryDir() + QStringLiteral("/Reports/%1.fr3").arg(QLatin1String(o.file))))
            << o.file;
    // "Copy / Create Company" loads the same rows from "ReportData.dat".
    const db::VerTable seed = reporting::LoadDefinitionFile(buildpaths::binaryDir() + QStringLiteral("/ReportData.dat"));
    // Finds a column of the seed table by name, so the order of the columns in the file does not
    // matter. An unknown name is reported as a failure and answered with column 0, which lets the
    // loop below go on and show the whole comparison.
    const auto at = [&](const char *field) {
        for (int i = 0; i < seed.fields.size(); ++i)
            if (seed.fields.at(i).name == QLatin1String(field))
                return i;
        ADD_FAILURE() << "the seed file lacks " << field;
        return 0;
    };
    QStringList seeded;
    // The four fields are joined in the order of the select above, so one list of expected rows
    // serves both the table and the file.
    for (const QVariantList &record : seed.records)
        seeded << QStringList{record.value(at("OUTPUTNAME")).toString(), record.value(at("OUTPUTLEVEL")).toString(),
                              record.value(at("OUTPUTGROUP")).toString(), record.value(at("OUTPUTFILENAME")).toString()}
                      .join(QLatin1Char('|'));
    seeded.sort();
    EXPECT_EQ(seeded, expectedRows());

    // The main window lists them under Sales → Reports and Purchasing →
    // Reports, in their menu order.
    {
        // The main window lives only inside this block and is gone before the documents are
        // written and printed.
        core::TfrmMain main;
        // Runs the action first and reads the menu afterwards, so the entries are those present
        // once the action has run. If the action or the menu is not found, the result is a failed
        // check or an empty list, not a crash. Inside the block this name hides the list of rows
        // above.
        const auto listed = [&](const char *action, const char *menuName) {
            QStringList names;
            ui::TAction *a = core::dmModule()->MainActions->find(QLatin1String(action));
            EXPECT_TRUE(a && a->execute()) << action;
            if (QMenu *menu = main.findMenu(QLatin1String(menuName)))
                for (QAction *entry : menu->actions())
                    names << entry->text();
            return names;
        };
        // These lists are not sorted: the order of the entries is part of what is checked.
        EXPECT_EQ(listed("acSMSalesReports", "mnuSalesReports"),
                  (QStringList{QStringLiteral("Sales Quote"), QStringLiteral("Sales Order"),
                               QStringLiteral("Delivery Document"), QStringLiteral("Pick List"),
                               QStringLiteral("Shipping Labels"), QStringLiteral("Sales Quote Change Log"),
                               QStringLiteral("Invoice"), QStringLiteral("Statement"), QStringLiteral("Deposit Slip")}));
        EXPECT_EQ(listed("acSMPurchasingReports", "mnuPurchasingReports"),
                  (QStringList{QStringLiteral("Purchase Order"), QStringLiteral("Purchase Shipment")}));
    }

    // One document of each kind, written as rows.
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE) values ('GST', 'GST', 15, "
                        "'Standard')"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERCITY, CUSTOMERCOUNTRY) values "
                        "('Kite Works', '5 Ridge Lane', 'Hilltop', 'Farland')"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERADDRESS1, SUPPLIERCITY) values ('Rope Mill', "
                        "'2 Spinner Row', 'Lowtown')"));
    // One header each for the quote and the order. The first letter picks the status: Q7 becomes a
    // Quote, S8 is Open.
    for (const char *number : {"Q7", "S8"})
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, ORDERDATE, "
                            "BILLINGADDRESS1, BILLINGCITY, ORDERADDRESS1, ORDERCITY) values ('%1', '%2', 'Kite Works', "
                            "'Kite Works', '2026-03-02', '5 Ridge Lane', 'Hilltop', '5 Ridge Lane', 'Hilltop')")
                 .arg(QLatin1String(number), QLatin1String(number[0] == 'Q' ? "Quote" : "Open")));
    // The select has no where clause, so each header present gets this line, Q7 as well as S8,
    // with the header's own SYSUNIQUEID as the link. Any header added above would get one too. The
    // amounts: 3 x 12.50 = 37.50, and 1.875 is 15 % of 12.50.
    exec(QStringLiteral("insert into SALESLINES (HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, LINESTATUS, ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX) "
                        "select SYSUNIQUEID, ORDERNUMBER, 1, 'Descriptor Code', 'KITE-RED', 'Red kite', 'EA', 'Open', 3, "
                        "'GST', 12.50, 1.875 from SALESHEADER"));
    // Two shipping pieces make the two labels that are counted at the end of this test.
    exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYCUSTOMER, DELIVERYADDRESS1, "
                        "DELIVERYCITY, NOOFSHIPPINGPIECES) values (41, 'S8', 'Kite Works', '5 Ridge Lane', 'Hilltop', 2)"));
    exec(QStringLiteral("insert into SALESDELLINES (DELIVERYNO, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, REQUIREDQTY, DELIVERYQTY) values (41, 'S8', 1, 'Descriptor Code', "
                        "'KITE-RED', 'Red kite', 'EA', 3, 3)"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, INVOICEORCREDIT, "
                        "INVOICETOTALAMOUNT, BALANCEDUE) values ('I9', '2026-03-03', 'Kite Works', 'Invoice', 43.13, 43.13)"));
    // 3 x 12.50 = 37.50 nett; 15 % of that is 5.625, stored rounded as 5.63, which makes the 43.13
    // that the header, the payment and the statement use as well.
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                        "LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values "
                        "('I9', 1, 'Descriptor Code', 'KITE-RED', 'Red kite', 'EA', 3, 12.50, 37.50, 5.63, 43.13)"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERDATE) values ('P5', 'Rope Mill', "
                        "'2026-03-04')"));
    // 4 x 2.25 = 9.00 nett and 4 x 0.3375 = 1.35 tax, together 10.35. The printed order is
    // expected to show the nett 9.00 as its line amount.
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                        "ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDORDERTAX, EXTENDEDORDERPRICE) values ('P5', 1, "
                        "'Descriptor Code', 'ROPE-10', 'Rope 10 m', 'EA', 4, 2.25, 0.3375, 1.35, 10.35)"));
    // P5 on shipment 12 with a freight charge of 2.00 over its 4 units.
    exec(QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE, SHIPMENTDATE) values (12, "
                        "'Container 12', '2026-03-06')"));
    exec(QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (12, 'P5')"));
    // Spread by quantity, 2.00 over 4 units is 0.50 each. The shipment line is therefore expected
    // to show 2.25, then 0.50, then 2.75 for both together, and 4 x 2.75 = 11.00 as the amount.
    exec(QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, CHARGEAMOUNT) "
                        "values (12, 'FREIGHT', 'Quantity', 2)"));
    // The new price 13.00 stands only in this log row, while the quote's line keeps 12.50. Finding
    // both on one printed line shows that the document reads the log.
    exec(QStringLiteral("insert into QUOTECHANGELOG (ORDERCLASS, ORDERNUMBER, LINENUMBER, LINECODE, CHANGETYPE, OLDVALUE, "
                        "NEWVALUE, LOGTYPE, LOGDATE) values ('Sales', 'Q7', 1, 'KITE-RED', 'Sell Price', '12.50', '13.00', "
                        "'Convert', '2026-03-05 10:00:00')"));

    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                        "PAYMENTMETHOD, BANKINGMETHOD, PAYMENTACCOUNT) values (1, '2026-03-06', 'Kite Works', 43.13, "
                        "'Cheque', 'Using Bank Deposit', 'BANK')"));
    exec(QStringLiteral("insert into BANKDEPOSITS (BANKINGNUMBER, BANKINGDATE, PAYMENTACCOUNT, BANKINGREFERENCE) "
                        "values (12, '2026-03-06', 'BANK', 'Kite money')"));
    // Ties payment 1 to deposit 12; the amount, method and customer are repeated here, and they
    // are what the slip's line is checked for.
    exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTDATE, "
                        "PAYMENTAMOUNT, PAYMENTMETHOD, CUSTOMER) values (12, 'Payment', 1, '2026-03-06', 43.13, "
                        "'Cheque', 'Kite Works')"));

    // Assembly batch 4 issues 8 rope ends to AO3, batch 5 receives 2 kites.
    exec(QStringLiteral("insert into ASSEMBLYISSUES (ISSUEBATCHNO, ISSUEREFERENCE) values (4, 'Rope ends')"));
    exec(QStringLiteral("insert into ASSEMBLYISSUELINES (ISSUEBATCHNO, ORDERNUMBER, STEPNAME, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE) values (4, 'AO3', 'SEW', "
                        "'Item Code', 'ROPE-10', 'Rope 10 m', 'EA', 8, 'MAIN', 'A1')"));
    exec(QStringLiteral("insert into ASSEMBLYBATCHRECEIPTS (RECEIPTBATCHNO, RECEIPTREFERENCE) values (5, 'Kites made')"));
    // 2 kites received and 1 scrapped: the two numbers differ, so a layout that mixed up the
    // columns would not give the expected "2" and "1".
    exec(QStringLiteral("insert into ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, "
                        "RECEIPTUNIT, RECEIPTQTY, SCRAPQTY, RECEIPTWAREHOUSE, RECEIPTLOCATION) values (5, 'AO3', "
                        "'KITE-RED', 'Red kite', 'EA', 2, 1, 'MAIN', 'A1')"));

    // Job issue batch 6 delivers 8 rope ends of job J3 to Kite Works.
    exec(QStringLiteral("insert into JOBISSUES (ISSUEBATCHNO, ISSUEREFERENCE, ISSUESTYLE, ORDERNUMBER, "
                        "DELIVERYCUSTOMER, DELIVERYADDRESS1, DELIVERYCITY) values (6, 'Rope out', 'Delivery', 'J3', "
                        "'Kite Works', '4 Kite Lane', 'Windy Bay')"));
    // Same rope and quantity as the assembly issue. The delivery address in the header above is
    // not the customer's own 5 Ridge Lane, Hilltop, so finding "4 Kite Lane" and "Windy Bay" shows
    // that the batch's address is printed.
    exec(QStringLiteral("insert into JOBISSUELINES (ISSUEBATCHNO, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE) values (6, 'J3', 'FIT', "
                        "'Item Code', 'ROPE-10', 'Rope 10 m', 'EA', 8, 'MAIN', 'A1')"));

    // Data sheet 8, sent back from a visit to Kite Works with its materials.
    exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID, STYLENAME, EMPLOYEENAME, CUSTOMERORJOB, "
                        "CUSTOMERORJOBVALUE) values (8, 'VISIT', 'Sam Fitter', 'Customer', 'Kite Works')"));
    exec(QStringLiteral("insert into SERVICESHEETSUMMARY (SERVICEID, RECORDID, SUBJECTTYPE, SUBJECTCAPTION, "
                        "SUBJECTSUBCAPTION) values (8, 1, 'MATERIALS', 'Materials', 'Rope used')"));

    // The statement of Kite Works: a one-customer run, printed by the
    // statement's own key.
    exec(QStringLiteral("update CUSTOMERMASTER set PRINTSTATEMENT = 1 where CUSTOMER = 'Kite Works'"));
    // Runs after the invoice is written and the customer is marked for statements, since the
    // printed statement must list I9.
    exec(QStringLiteral("execute procedure CREATE_SINGLECUSTOMERSTATEMENT('Kite Works')"));
    // The statement's key is made by the database, so it is read back. The byte array has to stay
    // a named variable: the case table keeps only a pointer into it. With no statement row the key
    // would be empty.
    const QByteArray statement = rows(QStringLiteral("select SYSUNIQUEID from CUSTOMERSTATEMENTHEADER")).value(0).toUtf8();

    // One document to print and what its text must show. The title can differ from the output's
    // name, as with "Quote Change Log" for "Sales Quote Change Log", and the party is any text
    // that tells whom or what the document is for.
    struct Case {
        const char *output, *key, *title, *party;
        // Values expected together on one printed line, which ties a quantity to its own item and
        // price.
        QStringList line;
        // The word the document shows for its key, when not the key itself.
        const char *shown = nullptr;
    };
    // Each key belongs to the rows written above. The same number can mean different documents: 12
    // is a shipment for one output and a bank deposit for another, 6 is one job batch printed in
    // three ways.
    const Case cases[] = {
        {"Sales Quote", "Q7", "Sales Quote", "Kite Works", {"KITE-RED", "3", "12.50", "37.50"}},
        {"Sales Order", "S8", "Sales Order", "Kite Works", {"KITE-RED", "3", "12.50", "37.50"}},
        {"Delivery Document", "41", "Delivery Document", "Kite Works", {"KITE-RED", "3", "3"}},
        {"Pick List", "41", "Pick List", "Kite Works", {"KITE-RED", "3"}},
        {"Shipping Labels", "41", "Shipping Labels", "Kite Works", {"Piece", "2", "of", "2"}},
        {"Sales Quote Change Log", "Q7", "Quote Change Log", "Kite Works", {"KITE-RED", "Sell Price", "12.50", "13.00"}},
        {"Invoice", "I9", "Tax Invoice", "Kite Works", {"KITE-RED", "3", "12.50", "37.50"}},
        {"Statement", statement.constData(), "Statement", "Kite Works", {"Invoice", "I9", "43.13", "43.13"},
         "Kite Works"},
        {"Deposit Slip", "12", "Bank Deposit Slip", "Kite Works", {"Payment", "1", "Kite Works", "Cheque", "43.13"}},
        {"Purchase Order", "P5", "Purchase Order", "Rope Mill", {"ROPE-10", "4", "2.25", "9.00"}},
        {"Purchase Shipment", "12", "Purchase Shipment", "Rope Mill", {"ROPE-10", "4", "2.25", "0.50", "2.75", "11.00"}},
        {"Assembly Issue Batch", "4", "Assembly Issues", "Rope ends", {"AO3", "SEW", "ROPE-10", "Rope 10 m", "EA", "8", "MAIN"}},
        {"Assembly Receipt Batch", "5", "Assembly Receipts", "Kites made", {"AO3", "KITE-RED", "Red kite", "EA", "2", "1", "MAIN"}},
        {"Job Pick List", "6", "Job Pick List", "Kite Works", {"J3", "FIT", "ROPE-10", "Rope 10 m", "EA", "8", "MAIN"}},
        {"Job Shipping Labels", "6", "Job Shipping Labels", "4 Kite Lane", {"J3", "ROPE-10", "8"}},
        {"Job Delivery", "6", "Job Delivery", "Windy Bay", {"J3", "FIT", "ROPE-10", "Rope 10 m", "EA", "8", "MAIN"}},
        {"Service Sheet", "8", "Service Sheet", "Kite Works", {"MATERIALS", "Materials", "Rope used"}},
    };
    for (const Case &c : cases) {
        // Puts the output's name into every failure of this round, as all rounds share the same
        // check lines.
        SCOPED_TRACE(c.output);
        const QString text = pdfText(print(QLatin1String(c.output), QLatin1String(c.key)));
        EXPECT_TRUE(text.contains(QStringLiteral("Fresh Start Ltd"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("9 Mill Road"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.party))) << text.toStdString();
        // The key is looked for as a whole word, because a short one such as "4" would also be
        // found inside "43.13". The statement shows the customer and not its internal key, so
        // there the shown text is used.
        EXPECT_TRUE(holdsWord(text, QLatin1String(c.shown ? c.shown : c.key))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, c.line)) << c.line.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    }
    // Freight has a row of its own only when the order charges some; the
    // tax and total stay the stored ones.
    EXPECT_FALSE(pdfText(print(QStringLiteral("Sales Order"), QStringLiteral("S8"))).contains(QStringLiteral("Freight")));
    // 10.00 nett and 1.50 tax make 11.50. The print without freight had to come before this
    // update, as both use order S8.
    exec(QStringLiteral("update SALESHEADER set CHARGEFREIGHT = 1, FREIGHTNETTAMOUNT = 10, FREIGHTTAXAMOUNT = 1.50, "
                        "FREIGHTTOTALAMOUNT = 11.50 where ORDERNUMBER = 'S8'"));
    // The test never writes these two columns itself, so the expected tax and total are read from
    // the database after the freight is set. The cast gives them two decimals, the form in which
    // the document shows them.
    const QStringList stored = rows(QStringLiteral("select cast(ORIGINALTAXAMOUNT as numeric(18,2)), "
                                                   "cast(ORIGINALTOTALAMOUNT as numeric(18,2)) from SALESHEADER where "
                                                   "ORDERNUMBER = 'S8'"));
    // Must stop the test when it fails, because the checks below take the first row without
    // asking.
    ASSERT_EQ(stored.size(), 1);
    const QString withFreight = pdfText(print(QStringLiteral("Sales Order"), QStringLiteral("S8")));
    // The sub total stays at the goods' 37.50; the 10.00 of freight is expected beside it and not
    // inside it.
    EXPECT_TRUE(lineHolds(withFreight, {QStringLiteral("Sub Total"), QStringLiteral("37.50")})) << withFreight.toStdString();
    EXPECT_TRUE(lineHolds(withFreight, {QStringLiteral("Freight"), QStringLiteral("10.00")})) << withFreight.toStdString();
    EXPECT_TRUE(lineHolds(withFreight, {QStringLiteral("Tax"), stored[0].section(QLatin1Char('|'), 0, 0)}))
        << withFreight.toStdString();
    EXPECT_TRUE(lineHolds(withFreight, {QStringLiteral("Total"), stored[0].section(QLatin1Char('|'), 1, 1)}))
        << withFreight.toStdString();
    // The trailing space makes this count rows that begin with the word Tax. There must be just
    // one, so the tax on freight gets no row of its own.
    EXPECT_EQ(int(withFreight.count(QStringLiteral("Tax "))), 1) << withFreight.toStdString();

    // Both labels of the two pieces.
    const QString labels = pdfText(print(QStringLiteral("Shipping Labels"), QStringLiteral("41")));
    EXPECT_TRUE(lineHolds(labels, {QStringLiteral("Piece"), QStringLiteral("1"), QStringLiteral("of"), QStringLiteral("2")}))
        << labels.toStdString();
    EXPECT_EQ(labels.count(QStringLiteral("Deliver To")), 2) << labels.toStdString();
}

// An order of 60 lines goes over two pages: each names the order and the
// customer and says which page of how many it is; the column headings
// stand on both; the totals come once, after the last line.
TEST_F(StandardDocumentsTest, ASixtyLineOrderPrintsOverTwoPagesWithItsTotalsAtTheEnd)
{
    // The demo company is needed because only the order is written here; its customer, Harbour
    // Marine, is not inserted by this test.
    ASSERT_NO_FATAL_FAILURE(make(true));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, "
                        "ORDERDATE, BILLINGADDRESS1, BILLINGCITY) values ('SO60', 'DELIVERY', 'Open', 'Harbour Marine', "
                        "'Harbour Marine', '2026-02-11', '14 Wharf Road', 'Port Ellery')"));
    // Line n: n bolts at 0.38 (GST 15 %): nett 0.38 n, in all 0.38 x 1830
    // = 695.40, tax 15 % of each line rounded.
    exec(QStringLiteral("execute block as declare n integer = 1; declare h bigint; begin "
                        "select SYSUNIQUEID from SALESHEADER where ORDERNUMBER = 'SO60' into :h; "
                        "while (n <= 60) do begin "
                        "insert into SALESLINES (HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, LINESTATUS, ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX) values "
                        "(:h, 'SO60', :n, 'Item Code', 'BOLT-M8', 'Line ' || :n, 'EA', 'Open', :n, 'GST', 0.38, 0.057); "
                        "n = n + 1; end end"));
    // The order's amount is not set by the insert above, so this shows that the stored total
    // follows the lines. It is asserted before printing, so that wrong data is not mistaken for a
    // wrong layout.
    ASSERT_EQ(rows(QStringLiteral("select cast(ORIGINALORDERAMOUNT as numeric(18,2)) from SALESHEADER where ORDERNUMBER = "
                                  "'SO60'")),
              QStringList{QStringLiteral("695.40")});
    const QString pdf = print(QStringLiteral("Sales Order"), QStringLiteral("SO60"));
    // Asserted, because the checks below read page 2 by its number.
    ASSERT_EQ(documentprint::pdfPages(pdf), 2);
    const QString first = pdfText(pdf, 1), second = pdfText(pdf, 2);
    // The page header and the column headings are checked the same way on both pages; what differs
    // between the pages follows after the loop.
    for (const QString *page : {&first, &second}) {
        EXPECT_TRUE(page->contains(QStringLiteral("Demo Trading Ltd"))) << page->toStdString();
        EXPECT_TRUE(page->contains(QStringLiteral("Sales Order"))) << page->toStdString();
        EXPECT_TRUE(lineHolds(*page, {QStringLiteral("Order No"), QStringLiteral("SO60")})) << page->toStdString();
        EXPECT_TRUE(lineHolds(*page, {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Qty"),
                                      QStringLiteral("Unit Price"), QStringLiteral("Amount")}))
            << page->toStdString();
    }
    EXPECT_TRUE(first.contains(QStringLiteral("Harbour Marine"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of 2"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 2"))) << second.toStdString();
    // The first line has quantity 1, so its amount equals the unit price of 0.38.
    EXPECT_TRUE(lineHolds(first, {QStringLiteral("BOLT-M8"), QStringLiteral("Line 1"), QStringLiteral("0.38")}))
        << first.toStdString();
    // The last line must fall on the second page: 60 x 0.38 = 22.80.
    EXPECT_TRUE(lineHolds(second, {QStringLiteral("Line 60"), QStringLiteral("60"), QStringLiteral("22.80")}))
        << second.toStdString();
    // Every line once, over both pages.
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(int((first + second).count(QRegularExpression(QStringLiteral("\\bLine %1\\b").arg(n)))), 1) << n;
    EXPECT_FALSE(first.contains(QStringLiteral("Sub Total"))) << first.toStdString();
    // 695.40 is the sum over both pages. A total taken for the second page alone would be smaller
    // and fail here.
    EXPECT_TRUE(lineHolds(second, {QStringLiteral("Sub Total"), QStringLiteral("695.40")})) << second.toStdString();
    EXPECT_EQ(int(second.count(QStringLiteral("Sub Total"))), 1) << second.toStdString();
}

// The demo company's own "Sales Order" is a Company-level row over a copy
// of the standard layout, so that the layout editor has one to open; it is
// the one that runs.
TEST_F(StandardDocumentsTest, TheDemosOwnSalesOrderCopiesTheStandardLayout)
{
    ASSERT_NO_FATAL_FAILURE(make(true));
    // Two rows share the name and differ in level. "Company" sorts before "System", so the order
    // of the expected list is fixed.
    EXPECT_EQ(rows(QStringLiteral("select OUTPUTLEVEL, OUTPUTFILENAME from OUTPUTMASTER where OUTPUTNAME = 'Sales Order' "
                                  "order by OUTPUTLEVEL")),
              (QStringList{QStringLiteral("Company|SalesOrderDocument"), QStringLiteral("System|SalesOrder")}));
    // Both layouts are read from the source folders, not from the copies beside the program.
    QFile standard(testsupport::schemaDir() + QStringLiteral("/seed/Reports/SalesOrder.fr3"));
    QFile own(testsupport::schemaDir() + QStringLiteral("/demo/Reports/SalesOrderDocument.fr3"));
    ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // The files are compared byte for byte. Whoever changes the standard layout has to copy it to
    // the demo's file as well, or this fails.
    EXPECT_EQ(own.readAll(), standard.readAll());

    // Only the company's layout is there: the order still prints.
    QFile::remove(core::run().AppPath + QStringLiteral("Reports/SalesOrder.fr3"));
    // With the standard layout gone from the program's folder, this print can succeed only through
    // SalesOrderDocument.fr3, which shows that the Company row wins over the System row of the
    // same name. SD3 is an order the demo data brings along.
    const QString text = pdfText(print(QStringLiteral("Sales Order"), QStringLiteral("SD3")));
    EXPECT_TRUE(lineHolds(text, {QStringLiteral("Order No"), QStringLiteral("SD3")})) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
}

} // namespace
