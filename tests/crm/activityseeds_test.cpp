// What every company starts the operations centre with: the activity types
// of each company type and the kind each is, the centre's rules with the
// customer's and supplier's information sheets, and the previews of an
// invoice and a sales order; and what the version step gives a company
// made before them.

#include "crmtest.h"

#include "common/storedselect.h"
#include "core/dbversion.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "crm/centre/activitycontext.h"
#include "platform/db/sqlscript.h"
#include "platform/db/values.h"
#include "reporting/outputs/outputdefinitions.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

class ActivitySeedsTest : public crmtest::CrmTest {
protected:
    // One text per row: the columns joined by "|", null as "-".
    QStringList rows(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = db::resolveBlob(q.value(i));
                values << (v.isNull() ? QStringLiteral("-") : db::variantText(v).trimmed());
            }
            out << values.join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return out;
    }

    // The version step that brings an earlier company to these rows, as the
    // update program runs it.
    static QString seedStep()
    {
        QFile file(QDir(testsupport::schemaDir()).filePath(QStringLiteral("DBUpdate.sql")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const core::UpdateScriptBlock &block : core::UpdateScriptBlocks(QString::fromUtf8(file.readAll())))
            if (block.Version == 399)
                return block.Text;
        ADD_FAILURE() << "the update script has no step 399";
        return QString();
    }

    void runStep() const
    {
        db::runSqlScript(testsupport::sharedAttachment(company), seedStep(), QStringLiteral("DBUpdate.sql"));
        refreshReads();
    }

    // The standard outputs a new company is given beside its schema.
    void loadStandardOutputs() const
    {
        db::runSqlFile(testsupport::sharedAttachment(company),
                       QDir(testsupport::schemaDir()).filePath(QStringLiteral("seed/outputs.sql")));
        refreshReads();
    }

    // Everything the seeds hold, to compare two states of a company by.
    QStringList seeded() const
    {
        return rows(QStringLiteral("select COMPANYTYPE, ACTIVITYTYPE, SCREENORTABLESTYLE, SCREENORTABLENAME, "
                                   "PENDINGEVENT, BACKGROUNDCOLOUR from OPCENTREACTIVITIES order by 1, 2"))
               + rows(QStringLiteral("select ACTIVITYTYPE, REPORTNAME, INQUIRYNAME from OPCENTREPREVIEW order by 1"))
               + rows(QStringLiteral("select DAYSBACK, PRODUCTHISTORYDAYSBACK, CUSTOMERINFOSQL, SUPPLIERINFOSQL "
                                     "from OPCENTRERULES"))
               + rows(QStringLiteral("select OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, "
                                     "ANALYSISTITLE, MASTERSQL, DETAILSQL1, DETAILCAPTION1, INCLUDEMAIN from "
                                     "OUTPUTMASTER where OUTPUTNAME starting 'OC ' order by 1"));
    }

    // A company as it was before the centre's seeds: none of its rows, the
    // rules row blank.
    void forgetTheSeeds() const
    {
        exec(QStringLiteral("delete from OPCENTREACTIVITIES"));
        exec(QStringLiteral("delete from OPCENTREPREVIEW"));
        exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTNAME starting 'OC '"));
        exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = null, INVOICEDHISTORYDAYSBACK = null, "
                            "CUSTOMERINFOSQL = null, SUPPLIERINFOSQL = null"));
    }

    // Harbour Marine's invoice INV7 and order SO12, each with two lines, and
    // a document of Quay Cafe's beside each that must not show.
    void writeDocuments()
    {
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        const char *invoiceLine =
            "insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
            "LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values ";
        const char *orderLine = "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                                "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ";
        for (const QString &sql :
             {QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                             "EXCHANGERATE) values ('INV7', '2026-12-20', 'Direct Invoice', 'Harbour Marine', 1)"),
              QLatin1String(invoiceLine) + QStringLiteral("('INV7', 1, 20, 'Descriptor Code', 'INSTALL', 'Installation "
                                                          "labour', 'HR', 1, 100, 100, 15, 115)"),
              QLatin1String(invoiceLine) + QStringLiteral("('INV7', 1, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 2, "
                                                          "10, 20, 3, 23)"),
              QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                             "EXCHANGERATE) values ('INV8', '2026-12-21', 'Direct Invoice', 'Quay Cafe', 1)"),
              QLatin1String(invoiceLine) + QStringLiteral("('INV8', 1, 10, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 5, "
                                                          "1, 5, 0.75, 5.75)"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER, "
                             "ORDERDATE) values ('SO12', 'DELIVERY', 'Delivery', 'Open', 'Harbour Marine', "
                             "'2026-12-28')"),
              QLatin1String(orderLine) + QStringLiteral("('SO12', 1, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 100, "
                                                        "0.45)"),
              QLatin1String(orderLine) + QStringLiteral("('SO12', 2, 'Descriptor Code', 'INSTALL', 'Installation "
                                                        "labour', 'HR', 2, 85)"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER, "
                             "ORDERDATE) values ('SO13', 'DELIVERY', 'Delivery', 'Open', 'Quay Cafe', '2026-12-29')"),
              QLatin1String(orderLine) + QStringLiteral("('SO13', 1, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 3, 1)")})
            exec(sql);
        refreshReads();
    }

    // The named fields of a dataset's current record, joined by "|".
    static QString record(db::DataSet &ds, const QStringList &fields)
    {
        QStringList values;
        for (const QString &f : fields)
            values << db::variantText(ds.fieldByName(f).value()).trimmed();
        return values.join(QLatin1Char('|'));
    }
};

// Each company type offers its types by the names the list shows, each the
// kind of activity the preview and the actions go by.
TEST_F(ActivitySeedsTest, ANewCompanyHasEachCompanyTypesActivityTypesAndTheirKinds)
{
    struct Case {
        const char *companyType;
        QStringList types; // type>kind, in the database's order of the type
    };
    const Case cases[] = {
        {"Customer",
         {"Call Ticket>Call Ticket", "Delivery>Sales Delivery", "Deposit>Customer Deposit", "Document>Document",
          "Email>Email", "History Note>History Note", "Invoice>Sales Invoice", "Job Order>Job Order", "POS Sale>POS",
          "Payment>Customer Payment", "Recurring Invoice>Recurring Invoice", "Sales Order>Sales Order"}},
        {"Supplier",
         {"Call Ticket>Call Ticket", "Document>Document", "Email>Email", "History Note>History Note",
          "Purchase Invoice>Purchase Invoice", "Purchase Order>Purchase Order", "Purchase Receipt>Purchase Receipt",
          "Purchase Shipment>Purchase Shipment"}},
        {"Customer Asset",
         {"Call Ticket>Call Ticket", "Document>Document", "History Note>History Note", "Job Order>Job Order"}},
        {"Sales",
         {"Delivery>Sales Delivery", "Deposit>Customer Deposit", "Invoice>Sales Invoice", "Payment>Customer Payment",
          "Sales Order>Sales Order"}},
        {"Jobs", {"Job Order>Job Order"}},
        {"Purchasing",
         {"Purchase Invoice>Purchase Invoice", "Purchase Order>Purchase Order", "Purchase Receipt>Purchase Receipt",
          "Purchase Shipment>Purchase Shipment"}},
        {"Manufacturing", {"Assembly Order>Assembly Order"}},
        {"Un-Assigned Emails", {"Email>Email"}},
        {"To Do",
         {"Call Ticket>Call Ticket", "History Note>History Note", "Job Order>Job Order",
          "Reminder>ACTIVITYREMINDERS", "Sales Order>Sales Order"}},
    };
    int total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.companyType);
        EXPECT_EQ(rows(QStringLiteral("select ACTIVITYTYPE || '>' || SCREENORTABLENAME from OPCENTREACTIVITIES where "
                                      "COMPANYTYPE = :T order by ACTIVITYTYPE"),
                       {{QStringLiteral("T"), QLatin1String(c.companyType)}}),
                  c.types);
        total += int(c.types.size());
    }
    // Nothing under a company type the centre does not offer.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OPCENTREACTIVITIES")), total);
    // The Types editor's "Company Type" offers the centre's nine, so each
    // seeded row can be kept there and new ones made for any of them.
    const core::RepositoryComboEditor *offered =
        core::dmModule()->Repository->findCombo(QStringLiteral("OPCentreCompanyTypeCombo"));
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->items, crm::ActivityCompanyTypes());
    for (const QString &type : rows(QStringLiteral("select distinct COMPANYTYPE from OPCENTREACTIVITIES")))
        EXPECT_TRUE(offered->items.contains(type)) << type.toStdString();
}

// A type is one kind of activity wherever it appears, with one colour that
// no other type has; the documents still to be finished, and the notes and
// tickets with a follow-up, can be pending; the kinds are those the centre
// knows, the reminders of the calendar a table of their own.
TEST_F(ActivitySeedsTest, ATypeIsOneKindWithOneColourAndOrdersInvoicesAndFollowUpsArePending)
{
    const QStringList perType = rows(QStringLiteral(
        "select ACTIVITYTYPE, min(SCREENORTABLESTYLE), min(SCREENORTABLENAME), min(PENDINGEVENT), "
        "min(BACKGROUNDCOLOUR), count(distinct SCREENORTABLESTYLE || '/' || SCREENORTABLENAME || '/' || PENDINGEVENT || "
        "'/' || coalesce(BACKGROUNDCOLOUR, -1)) from OPCENTREACTIVITIES group by ACTIVITYTYPE order by ACTIVITYTYPE"));
    const QStringList pending = {QStringLiteral("Assembly Order"), QStringLiteral("Call Ticket"),
                                 QStringLiteral("History Note"),   QStringLiteral("Invoice"),
                                 QStringLiteral("Job Order"),      QStringLiteral("Purchase Invoice"),
                                 QStringLiteral("Purchase Order"), QStringLiteral("Reminder"),
                                 QStringLiteral("Sales Order")};
    QSet<QString> colours;
    ASSERT_EQ(perType.size(), 18);
    for (const QString &row : perType) {
        const QStringList v = row.split(QLatin1Char('|'));
        SCOPED_TRACE(v.at(0).toStdString());
        EXPECT_EQ(v.at(5), QStringLiteral("1")) << "the same under every company type";
        if (v.at(0) == QLatin1String("Reminder"))
            EXPECT_EQ(v.at(1) + QLatin1Char('/') + v.at(2), QStringLiteral("Table/ACTIVITYREMINDERS"));
        else
            EXPECT_TRUE(v.at(1) == QLatin1String("Screen") && crm::ActivityKinds().contains(v.at(2))) << row.toStdString();
        EXPECT_EQ(v.at(3), pending.contains(v.at(0)) ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_NE(v.at(4), QStringLiteral("-"));
        colours.insert(v.at(4));
    }
    EXPECT_EQ(colours.size(), perType.size());
}

// The rules start the list 90 days back with a year of invoiced history;
// an invoice and a sales order preview their printed document and an
// inquiry, both standard outputs of the company.
TEST_F(ActivitySeedsTest, TheRulesAndPreviewsNameWhatTheCompanyHas)
{
    EXPECT_EQ(rows(QStringLiteral("select DAYSBACK, PRODUCTHISTORYDAYSBACK from OPCENTRERULES")),
              QStringList{QStringLiteral("90|365")});
    EXPECT_EQ(rows(QStringLiteral("select ACTIVITYTYPE, REPORTNAME, INQUIRYNAME from OPCENTREPREVIEW order by 1")),
              (QStringList{QStringLiteral("Invoice|Invoice|OC Invoice"),
                           QStringLiteral("Sales Order|Sales Order|OC Sales Order")}));
    loadStandardOutputs();
    EXPECT_EQ(rows(QStringLiteral("select P.ACTIVITYTYPE, R.OUTPUTTYPE, R.OUTPUTLEVEL, I.OUTPUTTYPE, I.ANALYSISTITLE, "
                                  "I.INCLUDEMAIN from OPCENTREPREVIEW P join OUTPUTMASTER R on R.OUTPUTNAME = "
                                  "P.REPORTNAME and R.OUTPUTTYPE = 0 join OUTPUTMASTER I on I.OUTPUTNAME = "
                                  "P.INQUIRYNAME order by 1")),
              (QStringList{QStringLiteral("Invoice|0|System|4|Invoice|0"),
                           QStringLiteral("Sales Order|0|System|4|Sales Order|0")}));
}

// A company made before the seeds gets every row of a new one from the
// step; run again, the step adds nothing.
TEST_F(ActivitySeedsTest, TheStepGivesAnEarlierCompanyWhatANewOneHasOnce)
{
    loadStandardOutputs();
    const QStringList newCompany = seeded();
    ASSERT_EQ(newCompany.size(), 41 + 2 + 1 + 2);
    forgetTheSeeds();
    ASSERT_NE(seeded(), newCompany);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        runStep();
        EXPECT_EQ(seeded(), newCompany);
    }
}

// What a company changed or added itself stays; only what it lacks is
// added; a company without a rules row gets one.
TEST_F(ActivitySeedsTest, TheStepKeepsWhatTheCompanySetItself)
{
    forgetTheSeeds();
    exec(QStringLiteral("insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE, SCREENORTABLESTYLE, "
                        "SCREENORTABLENAME, PENDINGEVENT, BACKGROUNDCOLOUR) values ('Customer', 'invoice', 'Screen', "
                        "'Sales Invoice', 0, 255)"));
    exec(QStringLiteral("insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE, SCREENORTABLESTYLE, "
                        "SCREENORTABLENAME) values ('Customer', 'Calls', 'Screen', 'Call Ticket')"));
    exec(QStringLiteral("insert into OPCENTREPREVIEW (ACTIVITYTYPE, REPORTNAME, INQUIRYNAME) values ('INVOICE', "
                        "'Our Invoice', 'Our Inquiry')"));
    exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 30, SUPPLIERINFOSQL = 'select SUPPLIER from "
                        "SUPPLIERMASTER where SUPPLIER = :COMPANYNAME'"));
    runStep();
    EXPECT_EQ(rows(QStringLiteral("select ACTIVITYTYPE, PENDINGEVENT, BACKGROUNDCOLOUR from OPCENTREACTIVITIES where "
                                  "COMPANYTYPE = 'Customer' and upper(ACTIVITYTYPE) in ('INVOICE', 'CALLS')")),
              (QStringList{QStringLiteral("invoice|0|255"), QStringLiteral("Calls|0|-")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from OPCENTREACTIVITIES")), 41 + 1);
    EXPECT_EQ(rows(QStringLiteral("select ACTIVITYTYPE, REPORTNAME, INQUIRYNAME from OPCENTREPREVIEW order by 1")),
              (QStringList{QStringLiteral("INVOICE|Our Invoice|Our Inquiry"),
                           QStringLiteral("Sales Order|Sales Order|OC Sales Order")}));
    EXPECT_EQ(rows(QStringLiteral("select DAYSBACK, PRODUCTHISTORYDAYSBACK, SUPPLIERINFOSQL, "
                                  "iif(CUSTOMERINFOSQL containing ':COMPANYNAME', 'set', 'not set') from OPCENTRERULES")),
              QStringList{QStringLiteral(
                  "30|365|select SUPPLIER from SUPPLIERMASTER where SUPPLIER = :COMPANYNAME|set")});

    exec(QStringLiteral("delete from OPCENTRERULES"));
    runStep();
    EXPECT_EQ(rows(QStringLiteral("select DAYSBACK, PRODUCTHISTORYDAYSBACK from OPCENTRERULES")),
              QStringList{QStringLiteral("90|365")});
}

// The Inquiry page's statements as the pane reads them: the header of the
// activity's number, its lines through the header's own fields; another
// customer's document beside it shows nowhere.
TEST_F(ActivitySeedsTest, TheInquiriesShowTheDocumentsHeaderAndItsLines)
{
    loadStandardOutputs();
    writeDocuments();
    struct Case {
        const char *inquiry, *number;
        QStringList headerFields;
        QString header;
        QStringList lineFields, lines;
    };
    const Case cases[] = {
        {"OC Invoice",
         "INV7",
         {"Invoice_Number", "Customer", "Invoice_Or_Credit", "Nett_Amount", "Tax_Amount", "Total_Amount",
          "Balance_Due"},
         "INV7|Harbour Marine|Invoice|120.00|18.00|138.00|138.00",
         {"Line", "Code", "Quantity", "Unit_Price", "Total"},
         {"10|BOLT-M8|2|10.0000|23.00", "20|INSTALL|1|100.0000|115.00"}},
        {"OC Sales Order",
         "SO12",
         {"Order_Number", "Customer", "Order_Type", "Status", "Total_Amount"},
         "SO12|Harbour Marine|DELIVERY|Open|215.00",
         {"Line", "Code", "Ordered", "Unit_Price", "Nett_Amount"},
         {"1|BOLT-M8|100|0.4500|45.00", "2|INSTALL|2|85.0000|170.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inquiry);
        const QString masterSql = reporting::GetInquiryDefinitionSQL(QLatin1String(c.inquiry), QStringLiteral("MASTER"));
        const QString detailSql = reporting::GetInquiryDefinitionSQL(QLatin1String(c.inquiry), QStringLiteral("DETAIL1"));
        // Both pass the guard the pane runs stored statements through.
        EXPECT_TRUE(common::IsSingleSelect(masterSql));
        EXPECT_TRUE(common::IsSingleSelect(detailSql));
        db::SqlDataSet master(&core::companyDatabase());
        ASSERT_TRUE(common::OpenStoredSelect(master, masterSql, {{QStringLiteral("SCREENPARAM"), QLatin1String(c.number)}}));
        db::SqlDataSet detail(&core::companyDatabase());
        detail.setMasterSource(&master);
        ASSERT_TRUE(common::OpenStoredSelect(detail, detailSql, {}));
        ASSERT_FALSE(master.eof());
        EXPECT_EQ(record(master, c.headerFields), c.header);
        QStringList lines;
        for (detail.first(); !detail.eof(); detail.next())
            lines << record(detail, c.lineFields);
        EXPECT_EQ(lines, c.lines);
        master.next();
        EXPECT_TRUE(master.eof()) << "one header";
        detail.close();
        master.close();
    }
}

// The information sheets: one select each, run with the company's name on
// a read-only transaction, the master's row under readable names.
TEST_F(ActivitySeedsTest, TheInformationStatementsShowTheCompanysOwnRow)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    addCustomer(QStringLiteral("Quay Cafe"));
    exec(QStringLiteral("update CUSTOMERMASTER set PRIMARYCONTACT = 'Jo Pier', CUSTOMERPHONE = '555 0301', "
                        "CREDITLIMIT = 5000 where CUSTOMER = 'Harbour Marine'"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERTYPE, PRIMARYCONTACT, SUPPLIERPHONE, BUYER) "
                        "values ('Harbour Fasteners', 'Local', 'Kim Bolt', '555 0200', 'Ana Desk')"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners Two')"));
    struct Case {
        const char *column, *company;
        QStringList fields;
        QString row;
    };
    const Case cases[] = {
        {"CUSTOMERINFOSQL",
         "Harbour Marine",
         {"Customer", "Customer_Type", "Primary_Contact", "Phone", "Credit_Limit"},
         "Harbour Marine|Trade|Jo Pier|555 0301|5000.00"},
        {"SUPPLIERINFOSQL",
         "Harbour Fasteners",
         {"Supplier", "Supplier_Type", "Primary_Contact", "Phone", "Buyer"},
         "Harbour Fasteners|Local|Kim Bolt|555 0200|Ana Desk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString sql =
            committed(QStringLiteral("select %1 from OPCENTRERULES").arg(QLatin1String(c.column))).toString();
        EXPECT_TRUE(common::IsSingleSelect(sql));
        db::SqlDataSet info(&core::companyDatabase());
        ASSERT_TRUE(common::OpenStoredSelect(info, sql, {{QStringLiteral("COMPANYNAME"), QLatin1String(c.company)}}));
        ASSERT_FALSE(info.eof());
        EXPECT_EQ(record(info, c.fields), c.row);
        // Names a user reads: no column is shown by its stored name.
        for (const QString &name : info.fieldNames())
            EXPECT_TRUE(name.at(0).isUpper() && name.mid(1) != name.mid(1).toUpper()) << name.toStdString();
        info.next();
        EXPECT_TRUE(info.eof()) << "the company's row alone";
        info.close();
    }
}

} // namespace
