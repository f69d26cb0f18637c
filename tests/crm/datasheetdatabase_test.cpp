// A data sheet turned into what it bills: the actuals of its job, or a
// planned direct invoice for its customer; once only.

#include "crmtest.h"

#include "../app/documentprint.h"
#include "crm/calls/datasheetservices.h"
#include "platform/ui/messagebox.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

// Each test seeds sheets through addSheet, addMaterial and addTime, hands the sheet's id as text
// to crm::CreateServiceJobOrInvoice and then reads the committed rows back with text() or count().
// The job, its two tasks, its two lines and the default tax code come from SetUp, so the expected
// line numbers, tasks and tax amounts in the tests depend on the values inserted there.
class DataSheetDatabaseTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // One tax rate for everything: 15 %.
        exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)"));
        // The sheet rows carry no tax code of their own, yet the new job line and the invoice
        // lines are expected with T15. Changing this default changes every tax amount worked out
        // below.
        exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE = 'T15'"));
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        // A repaint job: its tasks out of name order (WORK comes first by
        // sequence), a material and a labour line already on the second task.
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                            "values ('J2001', 'Harbour Marine', 'Open', CURRENT_DATE - 10)"));
        // ANCHOR is inserted first and also sorts first by name, so only an order by TASKSEQUENCE
        // (10 before 20) leads to WORK. The line for BRUSH is expected there.
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J2001', 'ANCHOR', 20)"));
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J2001', 'WORK', 10)"));
        // The prices on these lines, 40 and 65, differ from the 38 and 70 the first test puts on
        // its sheet. That difference is what shows whose price values the actuals. Numbers 10 and
        // 20 also make 30 the next free line.
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                            "ORDERQTY, ORDERUNITPRICE, TAXCODE) "
                            "values ('J2001', 10, 'ANCHOR', 'Item Code', 'PAINT-5L', 'EA', 2, 40, 'T15')"));
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                            "ORDERQTY, ORDERUNITPRICE, TAXCODE) "
                            "values ('J2001', 20, 'ANCHOR', 'Labour Code', 'FITTER', 'HR', 4, 65, 'T15')"));
    }

    // An empty kind makes a customer sheet: CUSTOMERORJOB becomes 'Customer' and INVOICEORJOB
    // stays null until the update fills it. A job sheet still carries its customer in
    // CUSTOMERORJOBVALUE. INVOICEORJOBCREATED starts at 0, meaning not yet updated.
    void addSheet(int id, const QString &kind, const QString &reference, const QString &customer)
    {
        exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID, STYLENAME, EMPLOYEENAME, CUSTOMERORJOB, "
                            "CUSTOMERORJOBVALUE, INVOICEORJOB, INVOICEORJOBREFERENCE, INVOICEORJOBCREATED) "
                            "values (:ID, 'SERVICE', 'Sam Fitter', :COJ, :CUST, :KIND, :REF, 0)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("COJ"), kind == QLatin1String("Job") ? QStringLiteral("Job") : QStringLiteral("Customer")},
              {QStringLiteral("CUST"), customer},
              {QStringLiteral("KIND"), kind.isEmpty() ? QVariant() : QVariant(kind)},
              {QStringLiteral("REF"), reference.isEmpty() ? QVariant() : QVariant(reference)}});
    }

    // Quantity, price and work date go into the statement as SQL text, so a caller may pass an
    // expression such as CURRENT_DATE - 3; numbers need a decimal point. The id, record, code and
    // unit are bound as values.
    void addMaterial(int id, int recordId, const QString &code, const QString &unit, const QString &qty,
                     const QString &price, const QString &workDate = QStringLiteral("CURRENT_DATE - 1"))
    {
        // The three-argument arg() fills %1 to %3 in one pass, so a value put in is not searched
        // for further markers. The code is bound once and used twice, which gives BRUSH the
        // description "BRUSH used" that the new job line is later checked for.
        exec(QStringLiteral("insert into SERVICESHEETMATERIALS (SERVICEID, SUBJECTTYPE, RECORDID, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, LINEQTY, LINEUNITPRICE, WORKDATE, SERIALNUMBER) "
                            "values (:ID, 'MATERIALS', :R, 'Item Code', :C, :C || ' used', :U, %1, %2, %3, null)")
                 .arg(qty, price, workDate),
             {{QStringLiteral("ID"), id}, {QStringLiteral("R"), recordId}, {QStringLiteral("C"), code},
              {QStringLiteral("U"), unit}});
    }

    // Unlike a material, a time row names its own employee, and that name is expected on its
    // actual instead of the one in the sheet's header. The unit is fixed at HR and the work date
    // at two days ago, which is the 2 in the expected actuals.
    void addTime(int id, int recordId, const QString &code, const QString &qty, const QString &price,
                 const QString &employee)
    {
        exec(QStringLiteral("insert into SERVICESHEETLABOUR (SERVICEID, SUBJECTTYPE, RECORDID, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, LINEQTY, LINEUNITPRICE, WORKDATE, EMPLOYEENAME) "
                            "values (:ID, 'TIMES', :R, 'Labour Code', :C, 'Labour', 'HR', %1, %2, CURRENT_DATE - 2, :E)")
                 .arg(qty, price),
             {{QStringLiteral("ID"), id}, {QStringLiteral("R"), recordId}, {QStringLiteral("C"), code},
              {QStringLiteral("E"), employee}});
    }

    QString text(const QString &sql) const { return committed(sql).toString(); }

    // What a sheet's update may write, as one text: compared before and
    // after a refusal.
    QString everythingWritten() const
    {
        // The two parts are row counts and each sheet's state: after one updated job sheet the
        // text reads like 1/2/0/0/503:1:Job. A null inside a concatenation makes the whole result
        // null, so coalesce puts '-' for a sheet whose INVOICEORJOB is not filled.
        return text(QStringLiteral(
            "select (select count(*) from JOBLINESACTUALS) || '/' || (select count(*) from JOBLINES) || '/' || "
            "(select count(*) from SALESINVOICEHEADER) || '/' || (select count(*) from SALESINVOICELINES) || '/' || "
            "(select list(SERVICEID || ':' || INVOICEORJOBCREATED || ':' || coalesce(INVOICEORJOB, '-'), ' ') "
            "from SERVICESHEETHEADER) from RDB$DATABASE"));
    }
};

TEST_F(DataSheetDatabaseTest, AJobSheetBecomesTheJobsActualsOnItsLinesOrNewOnesUnderTheFirstTask)
{
    addSheet(501, QStringLiteral("Job"), QStringLiteral("J2001"), QStringLiteral("Harbour Marine"));
    // The job line asks 40 for this code and the sheet says 38. The expected total is 80.00, which
    // is 2 x 40, so the line's price counts and not the sheet's 76.00.
    addMaterial(501, 1, QStringLiteral("PAINT-5L"), QStringLiteral("EA"), QStringLiteral("2"), QStringLiteral("38"));
    // BRUSH is on no line of the job, so it needs a new one. The quantities 2, 4 and 3.5 must stay
    // different from each other, because the actuals are listed by quantity below and equal ones
    // would leave the order of the expected text open.
    addMaterial(501, 2, QStringLiteral("BRUSH"), QStringLiteral("EA"), QStringLiteral("4"), QStringLiteral("12.50"),
                QStringLiteral("CURRENT_DATE - 3"));
    // Nothing to book: no code, or no quantity.
    addMaterial(501, 3, QString(), QStringLiteral("EA"), QStringLiteral("1"), QStringLiteral("5"));
    addMaterial(501, 4, QStringLiteral("RAG"), QStringLiteral("EA"), QStringLiteral("0"), QStringLiteral("1"));
    // Same split of prices as for the paint: 3.5 hours at the line's 65 give the expected 227.50,
    // while the sheet's 70 would give 245.00.
    addTime(501, 5, QStringLiteral("FITTER"), QStringLiteral("3.5"), QStringLiteral("70"), QStringLiteral("Lee Rigger"));

    ASSERT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("501")));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // One actual per row, on the line of its code; the brush has a new line
    // 30 under WORK. Materials carry the sheet's employee, times their own.
    EXPECT_EQ(text(QStringLiteral(
                  "select list(L.LINENUMBER || ':' || A.TASKNAME || ':' || A.CODETYPE || ':' || A.LINECODE || ':' || "
                  "A.ACTUALUNIT || ':' || cast(A.ACTUALQTY as numeric(18,2)) || ':' || "
                  "cast(A.CHARGEABLEQTY as numeric(18,2)) || ':' || A.CHARGESTYLE || ':' || A.ISSUESOURCE || ':' || "
                  "A.NOINVENTORYTRANS || ':' || (CURRENT_DATE - A.ACTUALDATE) || ':' || A.EMPLOYEENAME, ' ') "
                  "from (select * from JOBLINESACTUALS order by ACTUALQTY) A "
                  "join JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where A.ORDERNUMBER = 'J2001'")),
              QStringLiteral("10:ANCHOR:Item Code:PAINT-5L:EA:2.00:2.00:Chargeable:Data Sheet:1:1:Sam Fitter "
                             "20:ANCHOR:Labour Code:FITTER:HR:3.50:3.50:Chargeable:Data Sheet:1:2:Lee Rigger "
                             "30:WORK:Item Code:BRUSH:EA:4.00:4.00:Chargeable:Data Sheet:1:3:Sam Fitter"));
    // The new line: "Open", ordered 0 at the sheet's price with its tax
    // (12.50 at 15 % is 1.875), its description from the sheet.
    EXPECT_EQ(text(QStringLiteral(
                  "select LINESTATUS || ':' || TASKSEQUENCE || ':' || LINEDESCRIPTION || ':' || "
                  "cast(ORDERQTY as numeric(18,2)) || ':' || cast(ORDERUNITPRICE as numeric(18,2)) || ':' || "
                  "TAXCODE || ':' || cast(ORDERUNITTAX as numeric(18,4)) from JOBLINES "
                  "where ORDERNUMBER = 'J2001' and LINECODE = 'BRUSH'")),
              QStringLiteral("Open:10:BRUSH used:0.00:12.50:T15:1.8750"));
    // The lines add up their actuals at their own price: 2 x 40, 3.5 x 65,
    // 4 x 12.50.
    EXPECT_EQ(text(QStringLiteral(
                  "select list(LINENUMBER || '=' || cast(TOTALACTUALQTY as numeric(18,2)) || '/' || "
                  "cast(TOTALISSUEDQTY as numeric(18,2)) || '/' || TOTALACTUALVALUE, ' ') "
                  "from (select * from JOBLINES where ORDERNUMBER = 'J2001' order by LINENUMBER)")),
              QStringLiteral("10=2.00/2.00/80.00 20=3.50/3.50/227.50 30=4.00/4.00/50.00"));
    // No stock moves: the device's materials came from its own stock.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS")), 0);
    // The job's number stays as the sheet's reference; only the created flag changes from 0 to 1.
    // That flag is what a second update is refused on in the refusals test.
    EXPECT_EQ(text(QStringLiteral("select INVOICEORJOBCREATED || ':' || INVOICEORJOB || ':' || INVOICEORJOBREFERENCE "
                                  "from SERVICESHEETHEADER where SERVICEID = 501")),
              QStringLiteral("1:Job:J2001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 0);
}

TEST_F(DataSheetDatabaseTest, ACustomerSheetBecomesOnePlannedDirectInvoice)
{
    // With neither kind nor reference the sheet belongs to its customer alone, and this is the
    // case that leads to an invoice. Quay Cafe has to be among the customers added in SetUp,
    // otherwise the update is refused as for sheet 505.
    addSheet(502, QString(), QString(), QStringLiteral("Quay Cafe"));
    addMaterial(502, 1, QStringLiteral("FILTER"), QStringLiteral("EA"), QStringLiteral("3"), QStringLiteral("19.99"));
    addTime(502, 2, QStringLiteral("SERVICE"), QStringLiteral("1.5"), QStringLiteral("80"), QStringLiteral("Lee Rigger"));

    ASSERT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("502")));

    // The invoice number is given out during the update, so the test can't know it beforehand. It
    // is read from the sheet's reference and then used to find the lines and the header.
    const QString number = text(QStringLiteral("select INVOICEORJOBREFERENCE from SERVICESHEETHEADER where SERVICEID = 502"));
    // Stop here when no number came back: the queries below would match no row and only report
    // confusing differences.
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(text(QStringLiteral("select INVOICEORJOBCREATED || ':' || INVOICEORJOB from SERVICESHEETHEADER "
                                  "where SERVICEID = 502")),
              QStringLiteral("1:Invoice"));
    // 3 x 19.99 = 59.97, tax 3 x 2.9985 = 8.9955 -> 9.00;
    // 1.5 x 80 = 120.00, tax 1.5 x 12 = 18.00.
    EXPECT_EQ(text(QStringLiteral(
                  "select list(LINENUMBER || ':' || CODETYPE || ':' || LINECODE || ':' || LINEUNIT || ':' || "
                  "cast(INVOICEQTY as numeric(18,2)) || ':' || INVOICEUNITPRICE || ':' || TAXCODE || ':' || "
                  "EXTENDEDNETTPRICE || ':' || EXTENDEDTAX || ':' || EXTENDEDTOTALPRICE, ' ') "
                  "from (select * from SALESINVOICELINES where INVOICENUMBER = '%1' order by LINENUMBER)")
                       .arg(number)),
              QStringLiteral("1:Item Code:FILTER:EA:3.00:19.9900:T15:59.97:9.00:68.97 "
                             "2:Labour Code:SERVICE:HR:1.50:80.0000:T15:120.00:18.00:138.00"));
    // The header adds up its lines: 59.97 + 120.00 = 179.97 net, 9.00 + 18.00 = 27.00 tax, 206.97
    // in total, and all of it still due. The 1 and 502 lead back to the sheet, and the closing 0
    // says the invoice is dated today.
    EXPECT_EQ(text(QStringLiteral(
                  "select CUSTOMER || ':' || INVOICETYPE || ':' || INVOICESTATUS || ':' || INVOICEORCREDIT || ':' || "
                  "INVOICENETTAMOUNT || ':' || INVOICETAXAMOUNT || ':' || INVOICETOTALAMOUNT || ':' || BALANCEDUE || "
                  "':' || CREATEDFROMSERVICESHEET || ':' || SERVICESHEETID || ':' || (INVOICEDATE - CURRENT_DATE) "
                  "from SALESINVOICEHEADER where INVOICENUMBER = '%1'")
                       .arg(number)),
              QStringLiteral("Quay Cafe:Direct Invoice:Planned:Invoice:179.97:27.00:206.97:206.97:1:502:0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINESACTUALS")), 0);
}

TEST_F(DataSheetDatabaseTest, RefusalsShowTheDatabasesTextAndWriteNothing)
{
    addSheet(503, QStringLiteral("Job"), QStringLiteral("J2001"), QStringLiteral("Harbour Marine"));
    addMaterial(503, 1, QStringLiteral("PAINT-5L"), QStringLiteral("EA"), QStringLiteral("1"), QStringLiteral("40"));
    // The first update has to succeed, since case 503 below is the second update of the same
    // sheet. It leaves the one actual counted at the end.
    ASSERT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("503")));
    // The material row is a valid one, so the job number, which is in no JOBHEADER row, is the
    // only thing to refuse. Sheet 505 does the same with a customer that was never added.
    addSheet(504, QStringLiteral("Job"), QStringLiteral("J9999"), QStringLiteral("Harbour Marine"));
    addMaterial(504, 1, QStringLiteral("PAINT-5L"), QStringLiteral("EA"), QStringLiteral("1"), QStringLiteral("40"));
    addSheet(505, QString(), QString(), QStringLiteral("Nobody Ltd"));
    addMaterial(505, 1, QStringLiteral("FILTER"), QStringLiteral("EA"), QStringLiteral("1"), QStringLiteral("10"));

    const struct {
        const char *sheet;
        const char *message;
    } cases[] = {
        {"503", "This Data Sheet has already been updated"},
        {"504", "The Job Order of this Data Sheet does not exist"},
        {"505", "The Customer of this Data Sheet does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        // Taken anew for each case, so a difference is blamed on the sheet named in the trace and
        // not on an earlier one.
        const QString before = everythingWritten();
        // The message list keeps growing across calls. Without clearing it the count of one below
        // would fail from the second case on, and first() would return the earlier sheet's text.
        ui::clearShownMessages();
        EXPECT_FALSE(crm::CreateServiceJobOrInvoice(QLatin1String(c.sheet)));
        // An assertion that stops the test, because first() must not be called on an empty list.
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text, QLatin1String(c.message));
        EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
        EXPECT_EQ(everythingWritten(), before);
    }
    // The first update's one actual is all there is.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINESACTUALS")), 1);
}

TEST_F(DataSheetDatabaseTest, ASheetThatIsNotThereOrBillsNothingMakesNothing)
{
    const QString before = everythingWritten();
    // Having nothing to do is not a failure: an unknown id and an empty one both return true, and
    // no message is expected for either at the end of the test.
    EXPECT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("999")));
    EXPECT_TRUE(crm::CreateServiceJobOrInvoice(QString()));
    EXPECT_EQ(everythingWritten(), before);

    // Only a note on the sheet: updated, but no empty invoice.
    addSheet(506, QString(), QString(), QStringLiteral("Quay Cafe"));
    ASSERT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("506")));
    // The flag goes to 1 although INVOICEORJOB stays null, so a sheet counts as updated even when
    // nothing came of it. The coalesce keeps the null from swallowing the flag in the joined text.
    EXPECT_EQ(text(QStringLiteral("select INVOICEORJOBCREATED || ':' || coalesce(INVOICEORJOB, '-') "
                                  "from SERVICESHEETHEADER where SERVICEID = 506")),
              QStringLiteral("1:-"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 0);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The sheet on paper through the real runner: its header, the subjects the
// screen lists (not the device's own bookkeeping rows) and the signature
// picture.
TEST_F(DataSheetDatabaseTest, TheServiceSheetPrintsItsHeaderSubjectsAndSignature)
{
    addSheet(507, QStringLiteral("Job"), QStringLiteral("J2001"), QStringLiteral("Harbour Marine"));
    exec(QStringLiteral("update SERVICESHEETHEADER set SUBJECTSUBCAPTION = 'Hull repaint', ASSETNAME = 'LAUNCH-1', "
                        "CUSTOMERADDRESS = '14 Wharf Road' where SERVICEID = 507"));
    // The record numbers give the subjects an order, and the type decides which reach the paper.
    // COMPLETE is the one left out, and its description is a text found nowhere else so that its
    // absence can be checked.
    const struct {
        int record;
        const char *type, *caption, *description;
    } subjects[] = {
        {1, "SIGNATURE", "Customer Signature", "Signed on completion"},
        {2, "MATERIALS", "Materials", "Paint and brushes"},
        {3, "COMPLETE", "Complete", "Not for paper"},
        {4, "CHECKLIST", "Safety Checks", "Before work"},
    };
    for (const auto &s : subjects)
        exec(QStringLiteral("insert into SERVICESHEETSUMMARY (SERVICEID, RECORDID, SUBJECTTYPE, SUBJECTCAPTION, "
                            "SUBJECTSUBCAPTION) values (507, :R, :T, :C, :D)"),
             {{QStringLiteral("R"), s.record}, {QStringLiteral("T"), QLatin1String(s.type)},
              {QStringLiteral("C"), QLatin1String(s.caption)}, {QStringLiteral("D"), QLatin1String(s.description)}});
    // A small signature as the device sends it: a PNG of 60 by 20 pixels.
    QImage signature(60, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    signature.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved; an active painter should not
        // be left on an image that is being read.
        QPainter p(&signature);
        p.drawLine(2, 15, 58, 4);
    }
    QByteArray png;
    QBuffer buffer(&png);
    // QImage::save writes to a device that is already open for writing. The bytes end up in png,
    // which is then bound as the picture column's value.
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(signature.save(&buffer, "PNG"));
    exec(QStringLiteral("insert into SERVICESHEETSIGNATURES (SERVICEID, SUBJECTTYPE, SIGNATURENAME, SIGNATUREDATE, "
                        "SIGNATUREPRINTEDNAME, SIGNATURE) values (507, 'SIGNATURE', 'Customer Signature', "
                        "'2026-03-14 10:30:00', 'Jo Pier', :P)"),
             {{QStringLiteral("P"), png}});
    // Any row of this name is removed first, so the seeded statement leaves the one definition
    // that the print looks up by name.
    exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTNAME = 'Service Sheet'"));
    exec(testsupport::seedOutputStatement(QStringLiteral("Service Sheet")));
    refreshReads();
    // The folder name is appended without a separator, so this relies on AppPath ending in one.
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    // QFile::copy does not overwrite, so a layout left by an earlier run would make the copy below
    // return false.
    QFile::remove(reports + QStringLiteral("ServiceSheet.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/ServiceSheet.fr3"),
                            reports + QStringLiteral("ServiceSheet.fr3")));

    const QString pdf = testsupport::scratchDir() + QStringLiteral("/servicesheet.pdf");
    ASSERT_TRUE(documentprint::printToPdf(QStringLiteral("Service Sheet"), QStringLiteral("507"), pdf));
    const QString printed = documentprint::pdfText(pdf);
    // Asks that the words stand together on one line of the extracted text, not just somewhere on
    // the page. On failure it prints the words looked for and the whole text, as a PDF is hard to
    // inspect otherwise.
    const auto holds = [&printed](const QStringList &words) {
        EXPECT_TRUE(documentprint::lineHolds(printed, words)) << words.join(QLatin1Char(' ')).toStdString() << "\n"
                                                               << printed.toStdString();
    };
    holds({QStringLiteral("Service Sheet")});
    holds({QStringLiteral("Sheet ID"), QStringLiteral("507")});
    holds({QStringLiteral("Employee"), QStringLiteral("Sam Fitter")});
    holds({QStringLiteral("Job"), QStringLiteral("J2001")});
    holds({QStringLiteral("Harbour Marine"), QStringLiteral("LAUNCH-1")});
    holds({QStringLiteral("SIGNATURE"), QStringLiteral("Customer Signature"), QStringLiteral("Signed on completion")});
    holds({QStringLiteral("MATERIALS"), QStringLiteral("Materials"), QStringLiteral("Paint and brushes")});
    holds({QStringLiteral("CHECKLIST"), QStringLiteral("Safety Checks"), QStringLiteral("Before work")});
    EXPECT_FALSE(printed.contains(QLatin1String("Not for paper"))) << printed.toStdString();
    holds({QStringLiteral("Jo Pier")});
    // The signature was stored as 2026-03-14 with a time; on paper the day comes first.
    holds({QStringLiteral("14/03/2026")});
    holds({QStringLiteral("Page 1 of 1")});
    // The signature is on the page as a picture of its own size.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Also false when the pdfimages tool can't be started, so the machine running this test needs
    // it installed.
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages -list puts two heading lines before the first picture, so the picture's own line
    // is at index 2 and there must be at least three.
    ASSERT_GE(listed.size(), 3) << listed.join(QLatin1Char('\n')).toStdString();
    // The columns are padded with blanks, which simplified() reduces to one each. Counting from 0,
    // columns 3 and 4 are width and height, giving 60x20 when the picture was embedded without
    // being resampled.
    const QStringList first = listed.at(2).simplified().split(QLatin1Char(' '));
    EXPECT_EQ(first.value(3) + QLatin1Char('x') + first.value(4), QStringLiteral("60x20")) << listed.join(QLatin1Char('\n')).toStdString();
}

} // namespace
