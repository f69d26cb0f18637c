// The document a finished sale is printed with: the station's receipt or
// invoice output run for the sale's key with the customer's conditions,
// the drawer opened first, the confirmation asked again until Yes; and the
// point-of-sale outputs of a new company printed to PDF and read back.
#include "posdevicestest.h"

#include "../app/documentprint.h"
#include "core/standins.h"
#include "pos/posdevices.h"
#include "pos/posprinting.h"
#include "reporting/reportingservices.h"

#include <QScopeGuard>

namespace {

using posdevicestest::kDrawerBytes;

class PosPrintingTest : public posdevicestest::PosDevicesTest {
protected:
    // Records each run of an output and what had reached the drawer by then.
    void recordRuns()
    {
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) {
            runs << args;
            drawerAtRun << drawer.read();
        };
    }
    void answer(QList<int> answers)
    {
        ui::setMessageAnswerer([answers](const ui::MessageRequest &) mutable {
            return answers.isEmpty() ? int(ui::mrYes) : answers.takeFirst();
        });
    }
    void rule(bool noReprintPrompt)
    {
        if (committed(QStringLiteral("select count(*) from POSRULES")).toInt() == 0)
            exec(QStringLiteral("insert into POSRULES (NOREPRINTPROMPT) values (0)"));
        exec(QStringLiteral("update POSRULES set NOREPRINTPROMPT = :N"), {{QStringLiteral("N"), noReprintPrompt ? 1 : 0}});
        refreshReads();
    }
    QList<core::OutputRunArgs> runs;
    QList<QByteArray> drawerAtRun;
};

// A receipt is the station's receipt output keyed by the sale number, an
// invoice its invoice output keyed by the invoice number; both on the
// station's printer and destination, with the customer's type and name as
// the conditions, its invoice addresses (INVOICEEMAIL blank: the customer's
// own) and its preference as the note. The drawer has opened before the run.
TEST_F(PosPrintingTest, TheStationsOutputRunsForTheKeyWithTheCustomersConditions)
{
    recordRuns();
    struct Case {
        bool invoice;
        const char *key, *output;
    } cases[] = {{false, "1042", "POS Receipt"}, {true, "INV7", "POS Invoice"}};
    for (const Case &c : cases) {
        runs.clear();
        drawerAtRun.clear();
        pos::PrintPOSDocument(QLatin1String(c.key), c.invoice, QStringLiteral("CASH"), station, QStringLiteral("LPT1"));
        ASSERT_EQ(runs.size(), 1) << c.output;
        const core::OutputRunArgs &a = runs.first();
        EXPECT_EQ(a.OutputName, QLatin1String(c.output));
        EXPECT_EQ(a.OutputType, 0);
        EXPECT_EQ(a.DeviceIndex, 2);
        EXPECT_EQ(a.PrinterName, QStringLiteral("Receipt Printer"));
        EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(QLatin1String(c.key)));
        EXPECT_EQ(a.SpecificFormConditions, QStringLiteral("\"Customer Type;Retail\",\"Customer;CASH\""));
        EXPECT_EQ(a.EmailAddress, QStringLiteral("till@shop.example"));
        EXPECT_EQ(a.CCAddress, QStringLiteral("cc@shop.example"));
        EXPECT_EQ(a.BCCAddress, QString());
        EXPECT_EQ(a.PrintOptionsMsg, QStringLiteral("Customer Preference: Print Only"));
        EXPECT_EQ(drawerAtRun.first(), kDrawerBytes) << c.output;
    }
    // The destination word of the station.
    struct Destination {
        const char *printTo;
        int code;
    } destinations[] = {{"Screen", 5}, {"Prompt", 0}, {"Printer", 2}, {"", 2}, {"Fax", 2}};
    for (const Destination &d : destinations) {
        runs.clear();
        documents::PosStationSettings s = station;
        s.PrintTo = QLatin1String(d.printTo);
        pos::PrintPOSDocument(QStringLiteral("1042"), false, QStringLiteral("CASH"), s, QStringLiteral("NOPORT"));
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs.first().DeviceIndex, d.code) << d.printTo;
    }
}

// With NOREPRINTPROMPT set one finish prints once and opens the drawer once;
// without it the operator is asked after each print and a No prints again,
// drawer and all. A printer without a port prints and sends nothing.
TEST_F(PosPrintingTest, TheConfirmationReprintsUntilYesUnlessSwitchedOff)
{
    recordRuns();
    struct Case {
        bool noPrompt, invoice;
        QList<int> answers;
        const char *port;
        int prints;
        QStringList asked;
        QByteArray drawerBytes;
    } cases[] = {
        {true, false, {}, "LPT1", 1, {}, kDrawerBytes},
        {true, true, {}, "LPT1", 1, {}, kDrawerBytes},
        {false, false, {ui::mrNo, ui::mrYes}, "LPT1", 2,
         {QStringLiteral("Did the Receipt print correctly?"), QStringLiteral("Did the Receipt print correctly?")},
         kDrawerBytes + kDrawerBytes},
        {false, true, {ui::mrYes}, "LPT1", 1, {QStringLiteral("Did the Invoice print correctly?")}, kDrawerBytes},
        {false, true, {ui::mrNo, ui::mrNo, ui::mrYes}, "NOPORT", 3,
         {QStringLiteral("Did the Invoice print correctly?"), QStringLiteral("Did the Invoice print correctly?"),
          QStringLiteral("Did the Invoice print correctly?")},
         QByteArray()},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(++n);
        rule(c.noPrompt);
        answer(c.answers);
        ui::clearShownMessages();
        runs.clear();
        drawerAtRun.clear();
        EXPECT_EQ(pos::PrintPOSDocumentConfirmed(QStringLiteral("K1"), c.invoice, QStringLiteral("CASH"), station,
                                                 QLatin1String(c.port)),
                  c.prints);
        EXPECT_EQ(int(runs.size()), c.prints);
        EXPECT_EQ(messageTexts(), c.asked);
        EXPECT_EQ(drawerAtRun.join(), c.drawerBytes);
    }
}

// The five documents of a new company, each printed for a sale of two lines
// (four bolts at 12.50 and an hour's fitting at 30.00, 15 % tax) paid with
// 100.00 in cash, 8.00 change: the company, the number, the date, the
// customer, every line with its quantity, unit price and value, the tax,
// the total, the payment and the change, and the page count.
TEST_F(PosPrintingTest, ThePointOfSaleDocumentsPrintTheSaleWithItsPaymentAndChange)
{
    const struct {
        const char *output, *file;
    } outputs[] = {{"POS Receipt", "POSReceipt.fr3"},
                   {"POS Invoice", "POSInvoice.fr3"},
                   {"POS Quote", "POSQuote.fr3"},
                   {"Workshop Sheet", "WorkshopSheet.fr3"},
                   {"Layby Sheet", "LaybySheet.fr3"}};
    for (const auto &o : outputs)
        ASSERT_NO_FATAL_FAILURE(useSeedOutput(QLatin1String(o.output), QLatin1String(o.file)));
    if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
        exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('T')"));
    exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME = 'Fresh Start Ltd', COMPANYADDRESS1 = '9 Mill Road', "
                        "COMPANYCITY = 'Lowtown', NOOFDECIMALPLACES = 2, DISPLAYDECIMALS = 2"));
    rows({QStringLiteral("update CUSTOMERMASTER set CUSTOMERADDRESS1 = '5 Ridge Lane' where CUSTOMER = 'CASH'"),
          QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', "
                         "'EA')"),
          QStringLiteral("insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, COMPANYSITE, STATIONID, SALESMODE, "
                         "ORDERSTYLE, BILLINGCUSTOMER, BILLINGADDRESS1, BILLINGCITY) values ('1042', '2026-03-02', "
                         "'Planned', 'Head Office', '01', 'Retail', 'Invoice', 'CASH', '5 Ridge Lane', 'Hilltop')"),
          QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                         "ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                         "EXTENDEDTOTALPRICE) values ('1042', 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 4, 'GST', "
                         "12.50, 1.875, 50.00, 7.50, 57.50)"),
          QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                         "ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                         "EXTENDEDTOTALPRICE) values ('1042', 20, 'Descriptor Code', 'FIT', 'Fitting', 'HR', 1, 'GST', "
                         "30.00, 4.50, 30.00, 4.50, 34.50)"),
          QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, "
                         "PAYMENTAMOUNT, CHARGEAMOUNT) values ('1042', '2026-03-02', 'CASH', 'Till 1', 100.00, 0)"),
          QStringLiteral("update POSHEADER set SALERECEIVEDAMOUNT = 100.00, SALECHANGEAMOUNT = 8.00 where SALENUMBER "
                         "= '1042'"),
          // The invoice the sale was posted as.
          QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, INVOICEORCREDIT, "
                         "BILLINGADDRESS1, BILLINGCITY) values ('I9', '2026-03-02', 'CASH', 'Invoice', '5 Ridge Lane', "
                         "'Hilltop')"),
          QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                         "LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                         "values ('I9', 1, 'Descriptor Code', 'BOLT-M8', 'Bolt M8', 'EA', 4, 12.50, 50.00, 7.50, 57.50)"),
          QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                         "LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                         "values ('I9', 2, 'Descriptor Code', 'FIT', 'Fitting', 'HR', 1, 30.00, 30.00, 4.50, 34.50)"),
          QStringLiteral("update POSHEADER set SALESTATUS = 'Invoiced', INVOICENUMBER = 'I9' where SALENUMBER = '1042'")});
    core::LoadSystemSettings();
    ASSERT_EQ(committed(QStringLiteral("select SALETOTALAMOUNT from POSHEADER where SALENUMBER = '1042'")).toString(),
              QStringLiteral("92.00"));

    documentprint::PdfPrinters printers(testsupport::scratchDir(), QStringLiteral("pos"));
    os::setPrinterNamesSource([] { return QStringList{QStringLiteral("Receipt Printer")}; });
    core::installOutputHost(&reporting::outputHost());
    const auto restore = qScopeGuard([] { core::installOutputHost(nullptr); });

    const auto checkDocument = [](const QString &text, const char *title, const char *key) {
        const auto holds = [&text](const QStringList &words) {
            EXPECT_TRUE(documentprint::lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << "\n"
                                                                << text.toStdString();
        };
        holds({QStringLiteral("Fresh Start Ltd")});
        holds({QStringLiteral("9 Mill Road")});
        holds({QLatin1String(title)});
        EXPECT_TRUE(documentprint::holdsWord(text, QLatin1String(key))) << key << "\n" << text.toStdString();
        holds({QStringLiteral("02/03/2026")});
        holds({QStringLiteral("CASH")});
        holds({QStringLiteral("5 Ridge Lane")});
        holds({QStringLiteral("BOLT-M8"), QStringLiteral("Bolt M8"), QStringLiteral("4"), QStringLiteral("12.50"),
               QStringLiteral("50.00")});
        holds({QStringLiteral("FIT"), QStringLiteral("Fitting"), QStringLiteral("1"), QStringLiteral("30.00"),
               QStringLiteral("30.00")});
        holds({QStringLiteral("Sub Total"), QStringLiteral("80.00")});
        holds({QStringLiteral("Tax"), QStringLiteral("12.00")});
        holds({QStringLiteral("Total"), QStringLiteral("92.00")});
        holds({QStringLiteral("CASH"), QStringLiteral("02/03/2026"), QStringLiteral("Till 1"), QStringLiteral("100.00")});
        holds({QStringLiteral("Received"), QStringLiteral("100.00")});
        holds({QStringLiteral("Change"), QStringLiteral("8.00")});
        holds({QStringLiteral("Page 1 of 1")});
    };

    // The receipt and the invoice as a finish prints them: on the station's
    // printer, the drawer opened each time.
    pos::PrintPOSDocument(QStringLiteral("1042"), false, QStringLiteral("CASH"), station, QStringLiteral("LPT1"));
    pos::PrintPOSDocument(QStringLiteral("I9"), true, QStringLiteral("CASH"), station, QStringLiteral("LPT1"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(drawer.read(), kDrawerBytes + kDrawerBytes);
    ASSERT_EQ(printers.files.size(), 2);
    {
        SCOPED_TRACE("POS Receipt");
        checkDocument(documentprint::pdfText(printers.files[0]), "POS Receipt", "1042");
    }
    {
        SCOPED_TRACE("POS Invoice");
        const QString invoice = documentprint::pdfText(printers.files[1]);
        checkDocument(invoice, "POS Invoice", "I9");
        EXPECT_TRUE(documentprint::lineHolds(invoice, {QStringLiteral("Sale No"), QStringLiteral("1042")}))
            << invoice.toStdString();
    }
    // The sale's sheets, keyed by the sale number.
    for (const char *sheet : {"POS Quote", "Workshop Sheet", "Layby Sheet"}) {
        SCOPED_TRACE(sheet);
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/sheet.pdf");
        ASSERT_TRUE(documentprint::printToPdf(QLatin1String(sheet), QStringLiteral("1042"), pdf));
        checkDocument(documentprint::pdfText(pdf), sheet, "1042");
    }
}

} // namespace
