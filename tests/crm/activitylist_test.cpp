// The operations centre's activity list as the database computes it: which
// rows a selection of company, mode, dates, pending events, priority notes,
// balance buttons and site gives, and their columns. The activity types
// are configured here as a company would configure them; the documents are
// plain rows of their tables.
#include "crmtest.h"

#include <QDate>

namespace {

// A default-constructed Selection asks for everything dated in the last 90 days for the customer
// Harbour Marine, so rows({}) is the plain customer list. Each test changes just the fields it is
// about, so a changed default shifts the expected rows of tests that never mention the field.
struct Selection {
    QString companyType = QStringLiteral("Customer");
    QString company = QStringLiteral("Harbour Marine");
    QString mode = QStringLiteral("Activity");
    QString activityType = QStringLiteral("All");
    // Empty here, like an empty company or site, reaches the procedure as null, because params()
    // turns it into one.
    QString activityId;
    // The window runs from this many days ago up to today. With 90, an invoice dated 5 days ago is
    // inside and one dated 120 days ago is outside.
    int daysBack = 90;
    int pending = 0;
    // One number selects one button: 0 for none, 1 for the priority notes, 2 to 8 for the balance
    // buttons. The buttons therefore cannot be combined in one selection.
    int priority = 0;
    QString site;
};

// The writers below insert plain rows, and rows(), sortedRows() and value() read them back through
// RETURN_ACTIVITYLIST. Every expectation on the list thus goes through the one procedure, with the
// arguments params() builds from a Selection.
class ActivityListTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, then the customers and types are added on top. The seeded
        // types must be gone before the new ones are inserted, or an "All" selection could list
        // types the tests do not expect.
        CrmTest::SetUp();
        for (const char *name : {"Harbour Marine", "Quay Cafe"})
            exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS) "
                                "values (:C, :C, 'Trade', 'Active')"),
                 {{QStringLiteral("C"), QLatin1String(name)}});
        // The pending types are the orders, invoices and notes.
        // Each test names its own activity types in place of the seeded ones.
        exec(QStringLiteral("delete from OPCENTREACTIVITIES"));
        // The second argument is the name the list prints and the third is the kind of document
        // behind it: a sales invoice prints as "Invoice:INV1". The colour 255 is read back by the
        // first test.
        activityType("Customer", "Invoice", "Sales Invoice", true, 255);
        activityType("Customer", "Payment", "Customer Payment", false);
        activityType("Customer", "Sales Order", "Sales Order", true);
        activityType("Customer", "Job Order", "Job Order", true);
        activityType("Customer", "Deposit", "Customer Deposit", false);
        activityType("Customer", "Delivery", "Sales Delivery", false);
        activityType("Customer", "Call Ticket", "Call Ticket", false);
        activityType("Customer", "History Note", "History Note", true);
        activityType("Customer", "Email", "Email", false);
        // The same kinds carry other names under another company type. Ticket 41 prints as "Call
        // Ticket:41" for its customer but as "Asset Ticket:41" for the asset.
        activityType("Customer Asset", "Asset Job", "Job Order", false);
        activityType("Customer Asset", "Asset Ticket", "Call Ticket", false);
        // Orders and invoices are the only types of this area, so the payment that settles an
        // invoice in the area test adds no row to its list.
        activityType("Sales", "Sales Order", "Sales Order", true);
        activityType("Sales", "Invoice", "Sales Invoice", true);
        testsupport::setUpDone("ActivityListTest");
    }

    // Dates are counted back from the current day, which keeps each row at the same place in the
    // selection's window whenever the tests run. A larger number is an older date.
    static QDate daysAgo(int Days) { return QDate::currentDate().addDays(-Days); }

    // Colour 0 means no colour and is stored as null, so a colour of zero cannot be configured
    // through this helper.
    void activityType(const char *CompanyType, const char *Type, const char *Kind, bool Pending, int Colour = 0)
    {
        exec(QStringLiteral("insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE, SCREENORTABLENAME, "
                            "PENDINGEVENT, BACKGROUNDCOLOUR) values (:T, :A, :K, :P, :C)"),
             {{QStringLiteral("T"), QLatin1String(CompanyType)},
              {QStringLiteral("A"), QLatin1String(Type)},
              {QStringLiteral("K"), QLatin1String(Kind)},
              {QStringLiteral("P"), Pending ? 1 : 0},
              {QStringLiteral("C"), Colour ? QVariant(Colour) : QVariant()}});
    }

    // An invoice of one line; its total and balance follow from the line.
    void invoice(const char *Customer, const char *Number, int DaysAgo, const char *Amount,
                 const char *Order = nullptr, const char *Reference = nullptr, const char *Site = nullptr)
    {
        // The header is written without a total, and :D fills both the invoice date and the due
        // date, so the two are equal. A missing Reference or Site becomes null, which is what
        // keeps an invoice out of a list limited to a site.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER, "
                            "DIRECTPURCHASEREF, SITENAME) values (:N, :D, :D, :C, :R, :S)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("R"), Reference ? QVariant(QLatin1String(Reference)) : QVariant()},
              {QStringLiteral("S"), Site ? QVariant(QLatin1String(Site)) : QVariant()}});
        // The amount travels as text and is cast in the database, so "115" becomes exactly 115.00
        // with no binary rounding. The order number sits on the line, not on the header; the
        // relationship test finds an order's invoices through it.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINEDESCRIPTION, "
                            "INVOICEQTY, EXTENDEDNETTPRICE, ORDERNUMBER) "
                            "values (:N, 1, 10, 'Line', 1, cast(:A as numeric(18,2)), :O)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("A"), QLatin1String(Amount)},
              {QStringLiteral("O"), Order ? QVariant(QLatin1String(Order)) : QVariant()}});
    }

    // The payment is left unapplied: no CUSTOMERPAYMENTTRANS row is written, so its whole amount
    // remains as its balance. A test that wants it set against an invoice inserts that row itself.
    void payment(const char *Customer, int Number, int DaysAgo, const char *Amount)
    {
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                            "PAYMENTSTYLE) values (:P, :D, :C, cast(:A as numeric(18,2)), 'Received Payment')"),
             {{QStringLiteral("P"), Number},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("A"), QLatin1String(Amount)}});
    }

    // Pays the invoice in full, as a payment applied to it does.
    void payInFull(const char *Customer, const char *Invoice, int Payment)
    {
        // This map serves the first insert. The second has no :C placeholder and gets a map of its
        // own with just the three values it names.
        const QVariantMap p{{QStringLiteral("C"), QLatin1String(Customer)},
                            {QStringLiteral("I"), QLatin1String(Invoice)},
                            {QStringLiteral("P"), Payment},
                            {QStringLiteral("D"), daysAgo(1)}};
        // The amount is taken from the invoice's own total, so the invoice must be written before
        // this is called. With an unknown invoice number the select finds no row and nothing is
        // inserted, without an SQL error.
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                            "PAYMENTSTYLE) select :P, :D, :C, INVOICETOTALAMOUNT, 'Received Payment' "
                            "from SALESINVOICEHEADER where INVOICENUMBER = :I"),
             p);
        // Applying the same total brings the invoice's balance to nothing: an invoice of 100 gets
        // a payment of 100 with 100 applied. The payment itself also becomes a row of the
        // customer's list, dated yesterday, which expected lists must allow for.
        exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                            "select :P, :I, INVOICETOTALAMOUNT, :D from SALESINVOICEHEADER where INVOICENUMBER = :I"),
             {{QStringLiteral("I"), QLatin1String(Invoice)},
              {QStringLiteral("P"), Payment},
              {QStringLiteral("D"), daysAgo(1)}});
    }

    // A null Customer writes an order that belongs to nobody, which the area test still expects to
    // see. Status is stored as given, and the pending and area tests depend on its exact words,
    // such as "Closed" or "Lost".
    void salesOrder(const char *Customer, const char *Number, int DaysAgo, const char *Status = "Open",
                    const char *Description = nullptr)
    {
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, ORDERDESCRIPTION) "
                            "values (:N, :C, :D, :S, :DS)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("C"), Customer ? QVariant(QLatin1String(Customer)) : QVariant()},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("S"), QLatin1String(Status)},
              {QStringLiteral("DS"), Description ? QVariant(QLatin1String(Description)) : QVariant()}});
    }

    // The asset name, when given, is what brings the job into that asset's list. Without it the
    // job is found through its customer alone.
    void job(const char *Customer, const char *Number, int DaysAgo, const char *Asset = nullptr)
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, PROJECTORASSET) "
                            "values (:N, :C, :D, 'Open', :A)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("A"), Asset ? QVariant(QLatin1String(Asset)) : QVariant()}});
    }

    // RelatesTo and LinkedTo work as a pair: "Sales Order" with "SO1" ties the ticket to that
    // order. Asset ties it to a customer asset in the same way that job() does.
    void ticket(const char *Customer, int Id, int DaysAgo, const char *RelatesTo = nullptr,
                const char *LinkedTo = nullptr, const char *Asset = nullptr)
    {
        exec(QStringLiteral("insert into CALLNOTES (TICKETID, COMPANYTYPE, COMPANYNAME, CALLDATE, CALLSTATUS, "
                            "CALLBRIEFDESCRIPTION, CALLRELATESTO, CALLLINKEDTO, CUSTASSETNAME) "
                            "values (:T, 'Customer', :C, :D, 'Open', 'Call', :R, :L, :A)"),
             {{QStringLiteral("T"), Id},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("R"), RelatesTo ? QVariant(QLatin1String(RelatesTo)) : QVariant()},
              {QStringLiteral("L"), LinkedTo ? QVariant(QLatin1String(LinkedTo)) : QVariant()},
              {QStringLiteral("A"), Asset ? QVariant(QLatin1String(Asset)) : QVariant()}});
    }

    // A note kept on OwnerKind/Key; CompanyName names the company it is
    // about (for notes kept on documents).
    void note(const char *OwnerKind, const char *Key, const char *Reference, int DaysAgo,
              const char *CompanyName = nullptr, int Priority = 0, int FollowUp = 0, int Actioned = 0,
              const char *FollowUpUser = nullptr, const char *FollowUpEmployee = nullptr)
    {
        // Reference is the text the expected lists show for a note, so it should be unique within
        // a test. Without CompanyName both company columns go in as null; the last test relies on
        // this to see the database fill them from the document the note is kept on.
        exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                            "HISTORYNOTEREFERENCE, NOTECOMPANYTYPE, NOTECOMPANYNAME, PRIORITYNOTE, FOLLOWUPREQUIRED, "
                            "FOLLOWUPACTIONED, FOLLOWUPUSER, FOLLOWUPEMPLOYEENAME) "
                            "values (:K, :L, :D, :R, :CT, :CN, :P, :F, :A, :FU, :FE)"),
             {{QStringLiteral("K"), QLatin1String(OwnerKind)},
              {QStringLiteral("L"), QLatin1String(Key)},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("R"), QLatin1String(Reference)},
              {QStringLiteral("CT"), CompanyName ? QVariant(QStringLiteral("Customer")) : QVariant()},
              {QStringLiteral("CN"), CompanyName ? QVariant(QLatin1String(CompanyName)) : QVariant()},
              {QStringLiteral("P"), Priority},
              {QStringLiteral("F"), FollowUp},
              {QStringLiteral("A"), Actioned},
              {QStringLiteral("FU"), FollowUpUser ? QVariant(QLatin1String(FollowUpUser)) : QVariant()},
              {QStringLiteral("FE"), FollowUpEmployee ? QVariant(QLatin1String(FollowUpEmployee)) : QVariant()}});
    }

    // Type and Value together say where the message is filed, for example "Sales Invoice" with
    // "INV1". The time of day is fixed at 9:00, so messages of one day tie on their timestamp and
    // are compared through sortedRows().
    void email(const char *Id, const char *Subject, int DaysAgo, const char *Type = nullptr,
               const char *Value = nullptr)
    {
        exec(QStringLiteral("insert into EMAILLOG (EMAILID, EMAILSUBJECT, EMAILTIMESTAMP, EMAILTYPE, EMAILVALUE) "
                            "values (:I, :S, :D, :T, :V)"),
             {{QStringLiteral("I"), QLatin1String(Id)},
              {QStringLiteral("S"), QLatin1String(Subject)},
              {QStringLiteral("D"), QDateTime(daysAgo(DaysAgo), QTime(9, 0))},
              {QStringLiteral("T"), Type ? QVariant(QLatin1String(Type)) : QVariant()},
              {QStringLiteral("V"), Value ? QVariant(QLatin1String(Value)) : QVariant()}});
    }

    static QVariantMap params(const Selection &s)
    {
        // The keys must match the ten placeholders in call(), one for one. Company, activity id
        // and site become null when empty, which stands for "not given"; the end of the date range
        // is always today.
        return {{QStringLiteral("CT"), s.companyType},
                {QStringLiteral("CN"), s.company.isEmpty() ? QVariant() : QVariant(s.company)},
                {QStringLiteral("M"), s.mode},
                {QStringLiteral("AT"), s.activityType},
                {QStringLiteral("AI"), s.activityId.isEmpty() ? QVariant() : QVariant(s.activityId)},
                {QStringLiteral("DF"), daysAgo(s.daysBack)},
                {QStringLiteral("DT"), QDate::currentDate()},
                {QStringLiteral("PE"), s.pending},
                {QStringLiteral("PN"), s.priority},
                {QStringLiteral("S"), s.site.isEmpty() ? QVariant() : QVariant(s.site)}};
    }

    // The arguments are positional, so their order here must follow the procedure's own
    // parameters. The text is placed after "from", and the procedure is read like a table.
    static QString call() { return QStringLiteral("RETURN_ACTIVITYLIST(:CT, :CN, :M, :AT, :AI, :DF, :DT, :PE, :PN, :S)"); }

    // The list as the centre orders it, one "type:id" per row (a note,
    // reminder or document by its text, its id being a key).
    QString rows(const Selection &s) const
    {
        // The inner select puts the newest date first and breaks ties by creation time; the outer
        // one joins the rows into one string. The coalesce matters because joining text to null
        // gives null and list() skips nulls, so a row without an id would vanish instead of
        // showing as "-". The three names tested are configured type names, so a notes type under
        // another name would print its id.
        return committed(QStringLiteral("select list(ACTIVITYTYPE || ':' || coalesce(iif(ACTIVITYTYPE in "
                                        "('History Note', 'Reminder', 'Document'), ACTIVITYDESCRIPTION, ACTIVITYID), '-'), ', ') "
                                        "from (select * from %1 order by ACTIVITYDATE desc, ACTIVITYDATECREATED desc)")
                             .arg(call()),
                         params(s))
            .toString();
    }

    // The same rows in a fixed order, for selections whose dates tie.
    QString sortedRows(const Selection &s) const
    {
        // Sorting is by the finished text, so "Call Ticket:41" comes before "Invoice:INV1"
        // whatever their dates. Duplicates are kept: a document returned twice shows twice and
        // fails the comparison. With no rows list() gives null, which toString() turns into an
        // empty string.
        return committed(QStringLiteral("select list(R, ', ') from (select ACTIVITYTYPE || ':' || coalesce(iif("
                                        "ACTIVITYTYPE in ('History Note', 'Reminder', 'Document'), ACTIVITYDESCRIPTION, ACTIVITYID), "
                                        "'-') as R from %1 order by 1)")
                             .arg(call()),
                         params(s))
            .toString();
    }

    QString value(const Selection &s, const char *Column, const char *Type, const char *Id) const
    {
        // The type and id that pick the row are bound under names of their own, beside the ten the
        // procedure takes.
        QVariantMap p = params(s);
        p.insert(QStringLiteral("TT"), QLatin1String(Type));
        p.insert(QStringLiteral("TI"), QLatin1String(Id));
        // Column goes into the statement as text, so callers can pass an expression over several
        // columns as well as a single name. Type is the configured name the list prints, not the
        // kind of document. Both markers are filled by one arg() call, so nothing inside Column is
        // taken for a marker.
        return committed(QStringLiteral("select %1 from %2 where ACTIVITYTYPE = :TT and ACTIVITYID = :TI")
                             .arg(QLatin1String(Column), call()),
                         p)
            .toString();
    }
};

// A customer's list: its invoices, payments, jobs, notes and tickets dated
// within the selection, newest first, and nothing of another customer or
// from before "Date From".
TEST_F(ActivityListTest, CustomerActivitiesOnlyItsOwnNewestFirst)
{
    // The six rows expected below have six different dates, 1, 2, 3, 4, 5 and 10 days ago, so
    // their order is fully determined and rows() can check it.
    invoice("Harbour Marine", "INV1", 5, "115");
    // At 120 days this invoice lies before the 90-day start of the default selection.
    invoice("Harbour Marine", "INV0", 120, "80");
    payment("Harbour Marine", 7, 3, "50");
    job("Harbour Marine", "J1005", 10);
    note("Customer", "Harbour Marine", "Rang about the winch", 1);
    // No order SO9 is written in this test, so the note can reach the list only through the
    // company named on it.
    note("Sales", "SO9", "Delivery window agreed", 4, "Harbour Marine");
    ticket("Harbour Marine", 41, 2);
    // The other customer gets rows of the same types, with dates inside the window, so nothing but
    // the company can keep them out.
    invoice("Quay Cafe", "INV2", 6, "60");
    payment("Quay Cafe", 8, 3, "20");
    job("Quay Cafe", "J2000", 10);
    note("Customer", "Quay Cafe", "Quay Cafe called", 1);
    ticket("Quay Cafe", 42, 2);

    // Traced by age: the note of 1 day, the ticket of 2, the payment of 3, the order's note of 4,
    // the invoice of 5 and the job of 10.
    EXPECT_EQ(rows({}), QStringLiteral("History Note:Rang about the winch, Call Ticket:41, Payment:7, "
                                       "History Note:Delivery window agreed, Invoice:INV1, Job Order:J1005"));

    // One type only; the row's key is the document's own key.
    Selection invoices;
    invoices.activityType = QStringLiteral("Invoice");
    EXPECT_EQ(rows(invoices), QStringLiteral("Invoice:INV1"));
    // The key is generated by the database, so it is compared with the one stored on the header
    // instead of a fixed value.
    EXPECT_EQ(value({}, "UNIQUEID", "Invoice", "INV1"),
              committed(QStringLiteral("select SYSUNIQUEID from SALESINVOICEHEADER where INVOICENUMBER = 'INV1'"))
                  .toString());
    // Columns the centre paints and shows: the type's colour, value and balance.
    EXPECT_EQ(value({}, "ACTIVITYCOLOUR", "Invoice", "INV1"), QStringLiteral("255"));
    // Joining with || yields null as soon as one part is null, so this one comparison also proves
    // that both columns are filled. Nothing has been paid, hence value and balance agree; both
    // come back with four decimals although 115.00 was written with two.
    EXPECT_EQ(value({}, "ACTIVITYVALUE || '/' || ACTIVITYBALANCE", "Invoice", "INV1"),
              QStringLiteral("115.0000/115.0000"));
    EXPECT_EQ(value({}, "ACTIVITYCOMPANYTYPE || '/' || ACTIVITYCOMPANYNAME", "Job Order", "J1005"),
              QStringLiteral("Customer/Harbour Marine"));
    // These columns give the kind and key under which tickets and notes are tied to the row. They
    // hold the kind "Sales Invoice", not the configured name "Invoice" that the list prints.
    EXPECT_EQ(value({}, "CALLRELATESTO || '/' || CALLLINKEDTO || '/' || HISTORYNOTETYPE", "Invoice", "INV1"),
              QStringLiteral("Sales Invoice/INV1/Sales Invoice"));
}

// A customer asset's list: the jobs done on it and its tickets.
TEST_F(ActivityListTest, CustomerAssetShowsItsJobsAndTickets)
{
    job("Harbour Marine", "J1005", 3, "COPIER-HM1");
    // This job and ticket 43 belong to the same customer but name no asset, so a list picked by
    // customer instead of by asset would show them.
    job("Harbour Marine", "J1006", 2);
    ticket("Harbour Marine", 41, 1, nullptr, nullptr, "COPIER-HM1");
    ticket("Harbour Marine", 43, 1);

    Selection asset;
    asset.companyType = QStringLiteral("Customer Asset");
    // For this company type the company field carries the asset's name.
    asset.company = QStringLiteral("COPIER-HM1");
    EXPECT_EQ(rows(asset), QStringLiteral("Asset Ticket:41, Asset Job:J1005"));
    EXPECT_EQ(value(asset, "ACTIVITYCOMPANYTYPE || '/' || ACTIVITYCOMPANYNAME", "Asset Ticket", "41"),
              QStringLiteral("Customer Asset/COPIER-HM1"));
}

// "Relationship" of an order: the order, its deliveries, the invoices of
// its lines, its deposit, the notes kept on it and the ticket linked to it,
// whatever their dates; nothing of another order.
TEST_F(ActivityListTest, RelationshipOfAnOrderGathersWhatBelongsToIt)
{
    // SO1 and everything tied to it is dated 180 to 200 days ago, outside the default window,
    // while the rows of SO2 are recent. Filtering by date would lose the wanted rows and could not
    // pass by chance.
    salesOrder("Harbour Marine", "SO1", 200);
    salesOrder("Harbour Marine", "SO2", 5);
    exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYDATE) values "
                        "(501, 'SO1', :D)"),
         {{QStringLiteral("D"), daysAgo(190)}});
    exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYDATE) values "
                        "(502, 'SO2', :D)"),
         {{QStringLiteral("D"), daysAgo(4)}});
    // The invoice is tied to SO1 through the order number on its line.
    invoice("Harbour Marine", "INV1", 180, "100", "SO1");
    invoice("Harbour Marine", "INV2", 3, "100", "SO2");
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, ORDERNUMBER, "
                        "DEPOSITAMOUNT) values (61, :D, 'Harbour Marine', 'SO1', 20)"),
         {{QStringLiteral("D"), daysAgo(199)}});
    note("Sales", "SO1", "Order note", 195);
    note("Sales", "SO2", "Other order note", 2);
    // This note is about the same customer but is kept on the customer, not on the order, so it
    // must stay out of the order's relationship.
    note("Customer", "Harbour Marine", "Customer note", 1);
    ticket("Harbour Marine", 41, 198, "Sales Order", "SO1");
    ticket("Harbour Marine", 42, 1, "Sales Order", "SO2");

    Selection order;
    order.mode = QStringLiteral("Relationship");
    order.activityType = QStringLiteral("Sales Order");
    order.activityId = QStringLiteral("SO1");
    EXPECT_EQ(sortedRows(order), QStringLiteral("Call Ticket:41, Delivery:501, Deposit:61, History Note:Order note, "
                                                "Invoice:INV1, Sales Order:SO1"));

    // An invoice's payments and its source order.
    payment("Harbour Marine", 7, 170, "100");
    // This row is the link between payment 7 and INV1. The payment alone names just the customer
    // and would not say which invoice it settles.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                        "values (7, 'INV1', 100, :D)"),
         {{QStringLiteral("D"), daysAgo(170)}});
    // Copying the order's selection keeps the "Relationship" mode. The delivery, deposit and order
    // note gathered for SO1 are not expected here: an invoice reaches its order, but not the rest
    // of what hangs on that order.
    Selection inv = order;
    inv.activityType = QStringLiteral("Invoice");
    inv.activityId = QStringLiteral("INV1");
    EXPECT_EQ(sortedRows(inv), QStringLiteral("Invoice:INV1, Payment:7, Sales Order:SO1"));

    // A ticket and the order it is linked to.
    Selection call = order;
    // Within this test the variable hides the fixture's call(); sortedRows() still uses the member
    // function.
    call.activityType = QStringLiteral("Call Ticket");
    call.activityId = QStringLiteral("41");
    EXPECT_EQ(sortedRows(call), QStringLiteral("Call Ticket:41, Sales Order:SO1"));

    // Nothing is related to an activity that is not named.
    inv.activityId.clear();
    // The cleared id reaches the procedure as null. The result must be empty, not a fallback to
    // the customer's whole list.
    EXPECT_EQ(sortedRows(inv), QString());
}

// "Search" finds rows whose id or description holds the text, in any case
// and whatever their dates; other modes pass the activity id unused.
TEST_F(ActivityListTest, SearchIgnoresCaseAndDates)
{
    // INV7 and the note of 400 days lie outside the default window, so finding them proves that
    // the dates are ignored.
    invoice("Harbour Marine", "INV7", 300, "10");
    salesOrder("Harbour Marine", "SO1", 2, "Open", "Bilge PUMP spares");
    note("Customer", "Harbour Marine", "pump serviced", 400);
    invoice("Harbour Marine", "INV8", 2, "10");
    // The description matches "Pump" too, but the order is another customer's: a search stays
    // within the selected company.
    salesOrder("Quay Cafe", "SO2", 2, "Open", "Pump for Quay Cafe");

    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {{"inv7", "Invoice:INV7"},
                 {"Pump", "History Note:pump serviced, Sales Order:SO1"},
                 {"nothing like it", ""}};
    for (const Case &c : cases) {
        Selection s;
        s.mode = QStringLiteral("Search");
        s.activityId = QLatin1String(c.text);
        // The searched text is added to the failure message, and EXPECT lets the remaining cases
        // run after one has failed.
        EXPECT_EQ(sortedRows(s), QLatin1String(c.expected)) << c.text;
    }
}

// Pending events: only the pending types, and of them what is still open
// (an invoice with a balance, an order not closed, a note whose follow-up
// is not actioned); a payment's type is not pending.
TEST_F(ActivityListTest, PendingEventsAreTheOpenRowsOfPendingTypes)
{
    invoice("Harbour Marine", "INV1", 5, "100");
    invoice("Harbour Marine", "INV2", 5, "100");
    // INV2 is left without a balance, which makes it no longer pending. Payment 9, written by the
    // same call, turns up in the full list further down.
    payInFull("Harbour Marine", "INV2", 9);
    salesOrder("Harbour Marine", "SO1", 5, "Open");
    salesOrder("Harbour Marine", "SO2", 5, "Closed");
    // The last three arguments are priority, follow-up required and follow-up actioned. Of the
    // three notes just this one, with 0, 1, 0, is open; the next is actioned and the third never
    // asked for a follow-up.
    note("Customer", "Harbour Marine", "Call back", 5, nullptr, 0, 1, 0);
    note("Customer", "Harbour Marine", "Called back", 5, nullptr, 0, 1, 1);
    note("Customer", "Harbour Marine", "Plain note", 5);
    payment("Harbour Marine", 7, 5, "30");

    Selection s;
    s.pending = 1;
    EXPECT_EQ(sortedRows(s), QStringLiteral("History Note:Call back, Invoice:INV1, Sales Order:SO1"));
    s.pending = 0;
    // With the switch off all nine rows return, which shows that the shorter list above comes from
    // the pending filter and not from the data.
    EXPECT_EQ(sortedRows(s), QStringLiteral("History Note:Call back, History Note:Called back, History Note:Plain note, "
                                            "Invoice:INV1, Invoice:INV2, Payment:7, Payment:9, Sales Order:SO1, "
                                            "Sales Order:SO2"));
}

// "Display Priority Notes" (1) lists the company's priority notes whatever
// their dates; the balance buttons (2 to 8) list the open items behind
// their amount. Aging periods 30/60/90 by invoice date: 115.00 of 10 days
// is in period 1, 130.00 of 45 days in period 2, the unapplied 50.00 is
// the unapplied balance; the total holds all three.
TEST_F(ActivityListTest, PriorityNotesAndBalanceButtons)
{
    // The limits decide the period by the invoice's age: 10 days is below 30, so period 1; 45 days
    // lies between 30 and 60, so period 2.
    exec(QStringLiteral("insert into AGINGPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                        "values ('Invoice Date', 30, 60, 90)"));
    note("Customer", "Harbour Marine", "Priority one", 5, nullptr, 1);
    // At 200 days this note is outside the date window, and button 1 must list it all the same.
    note("Customer", "Harbour Marine", "Priority two", 200, nullptr, 1);
    note("Customer", "Harbour Marine", "Ordinary", 5);
    note("Customer", "Quay Cafe", "Quay priority", 5, nullptr, 1);
    invoice("Harbour Marine", "INV1", 10, "115");
    invoice("Harbour Marine", "INV2", 45, "130");
    // Its age of 20 days would put INV3 in period 1, but payment 8 settles it in full. Neither of
    // the two may then appear behind a balance button.
    invoice("Harbour Marine", "INV3", 20, "40");
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                        "PAYMENTSTYLE) values (8, :D, 'Harbour Marine', 40, 'Received Payment')"),
         {{QStringLiteral("D"), daysAgo(20)}});
    // The effect is that of payInFull(), with the payment and its application dated on the
    // invoice's own day instead of yesterday.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                        "values (8, 'INV3', 40, :D)"),
         {{QStringLiteral("D"), daysAgo(20)}});
    payment("Harbour Marine", 7, 5, "50");

    // Button 2 is the total, 3 the unapplied balance, and 5 and 6 are aging periods 1 and 2. INV1
    // thus shows under 2 and 5, INV2 under 2 and 6, and payment 7 under 2 and 3.
    struct Case {
        int button;
        const char *expected;
    } cases[] = {{1, "History Note:Priority one, History Note:Priority two"},
                 {2, "Invoice:INV1, Invoice:INV2, Payment:7"},
                 {3, "Payment:7"},
                 {4, ""},
                 {5, "Invoice:INV1"},
                 {6, "Invoice:INV2"},
                 {7, ""},
                 {8, ""}};
    for (const Case &c : cases) {
        Selection s;
        s.priority = c.button;
        EXPECT_EQ(sortedRows(s), QLatin1String(c.expected)) << c.button;
    }
    // The unapplied payment's balance is what is left of it.
    Selection unapplied;
    unapplied.priority = 3;
    EXPECT_EQ(value(unapplied, "ACTIVITYBALANCE", "Payment", "7"), QStringLiteral("50.0000"));
}

// A supplier's purchase documents, notes and documents; "Relationship" of
// an order gathers its receipts, supplier invoices and shipments, that of
// a receipt its order and the supplier invoice matching it.
TEST_F(ActivityListTest, SupplierDocumentsAndTheirRelationships)
{
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('Harbour Fasteners', 'Active')"));
    // These types are added to those of SetUp(), which configures none for suppliers.
    activityType("Supplier", "Purchase Order", "Purchase Order", true);
    activityType("Supplier", "Receipt", "Purchase Receipt", false);
    activityType("Supplier", "Supplier Invoice", "Purchase Invoice", false);
    activityType("Supplier", "Shipment", "Purchase Shipment", false);
    activityType("Supplier", "History Note", "History Note", true);
    activityType("Supplier", "Document", "Document", false);
    const QVariantMap dated{{QStringLiteral("D"), daysAgo(5)}};
    // PO1 gets the related documents and PO2 a receipt of its own, so receipt 73 would expose a
    // relationship that gathers by supplier instead of by order.
    for (const char *order : {"PO1", "PO2"})
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERDATE, ORDERSTATUS) "
                            "values ('%1', 'Harbour Fasteners', :D, 'Open')")
                 .arg(QLatin1String(order)),
             dated);
    // An order of another supplier, with the same date and status, must not appear in any of the
    // lists.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERDATE, ORDERSTATUS) "
                        "values ('PO3', 'Quay Supplies', :D, 'Open')"),
         dated);
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, SUPPLIER, RECEIPTDATE) "
                        "values (71, 'PO1', 'Harbour Fasteners', :D)"),
         dated);
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, SUPPLIER, RECEIPTDATE) "
                        "values (73, 'PO2', 'Harbour Fasteners', :D)"),
         dated);
    exec(QStringLiteral("insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVDATE) "
                        "values (81, 'Harbour Fasteners', :D)"),
         dated);
    // The invoice header names no order. This line ties invoice 81 to both PO1 and receipt 71,
    // which is why it is expected in the relationship of each.
    exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, ORDERNUMBER, RECEIPTNUMBER) "
                        "values (81, 1, 'PO1', 71)"));
    exec(QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SUPPLIER, SHIPMENTDATE) "
                        "values (91, 'Harbour Fasteners', :D)"),
         dated);
    // The shipment likewise reaches its order through its line, since the header carries just the
    // supplier.
    exec(QStringLiteral("insert into PURCHASESHIPMENTLINES (SHIPMENTNUMBER, ORDERNUMBER, LINENUMBER) "
                        "values (91, 'PO1', 1)"));
    // No company is named on this note, yet it is expected in the supplier's list, as a note on
    // one of the supplier's orders.
    note("Purchase", "PO1", "Order chased", 4);
    note("Supplier", "Harbour Fasteners", "Price list received", 3);
    // The drawing is linked to PO1 and also names the supplier, so it shows in both the order's
    // relationship and the supplier's list. "Terms" below is linked to the supplier itself and
    // shows in the supplier's list alone.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTFILE, DOCUMENTTYPE, LINKEDTO, "
                        "DOCCOMPANYTYPE, DOCCOMPANYNAME) values ('Drawing', 'drawing.pdf', 'Purchasing', 'PO1', "
                        "'Supplier', 'Harbour Fasteners')"));
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTFILE, DOCUMENTTYPE, LINKEDTO) "
                        "values ('Terms', 'terms.pdf', 'Supplier', 'Harbour Fasteners')"));

    struct Case {
        const char *mode;
        const char *type;
        const char *id;
        const char *expected;
    } cases[] = {
        {"Activity", "All", "",
         "Document:Drawing, Document:Terms, History Note:Order chased, History Note:Price list received, "
         "Purchase Order:PO1, Purchase Order:PO2, Receipt:71, Receipt:73, Shipment:91, Supplier Invoice:81"},
        {"Relationship", "Purchase Order", "PO1",
         "Document:Drawing, History Note:Order chased, Purchase Order:PO1, Receipt:71, Shipment:91, "
         "Supplier Invoice:81"},
        {"Relationship", "Receipt", "71", "Purchase Order:PO1, Receipt:71, Supplier Invoice:81"},
    };
    // The three cases share the supplier and differ in mode, type and id. Receipt 71 leads to its
    // order and invoice, but not to the order's shipment, note or drawing.
    for (const Case &c : cases) {
        Selection s;
        s.companyType = QStringLiteral("Supplier");
        s.company = QStringLiteral("Harbour Fasteners");
        s.mode = QLatin1String(c.mode);
        s.activityType = QLatin1String(c.type);
        s.activityId = QLatin1String(c.id);
        EXPECT_EQ(sortedRows(s), QLatin1String(c.expected)) << c.mode << " " << c.id;
    }
}

// An area lists every document of its types; "Exclude Closed and Updated"
// leaves out "Closed", "Updated", "Fully Paid" and "Lost". A site keeps
// only that site's documents.
TEST_F(ActivityListTest, AreaStatusChoiceAndSite)
{
    salesOrder("Harbour Marine", "SO1", 3, "Open");
    salesOrder("Quay Cafe", "SO2", 3, "Closed");
    salesOrder("Quay Cafe", "SO3", 3, "Updated");
    salesOrder("Harbour Marine", "SO4", 3, "Lost");
    // An order without a customer still belongs to the area, as an area is not picked by customer.
    salesOrder(nullptr, "SO5", 3, "Open");
    invoice("Quay Cafe", "INV1", 3, "10");
    invoice("Quay Cafe", "INV2", 3, "10");
    payInFull("Quay Cafe", "INV2", 9);
    // The status is set by the database once the payment is applied. It is asserted first because
    // leaving INV2 out below proves the "Fully Paid" rule only if the invoice really has that
    // status.
    ASSERT_EQ(committed(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER = 'INV2'")),
              QStringLiteral("Fully Paid"));

    Selection sales;
    sales.companyType = QStringLiteral("Sales");
    // For an area the company field holds the choice of statuses as bracketed text, so the wording
    // must match exactly.
    sales.company = QStringLiteral("[Sales - Exclude Closed and Updated]");
    // Closed SO2, updated SO3, lost SO4 and fully paid INV2 are dropped; the same area with all
    // statuses brings the four back.
    EXPECT_EQ(sortedRows(sales), QStringLiteral("Invoice:INV1, Sales Order:SO1, Sales Order:SO5"));
    sales.company = QStringLiteral("[Sales - All Statuses]");
    EXPECT_EQ(sortedRows(sales), QStringLiteral("Invoice:INV1, Invoice:INV2, Sales Order:SO1, Sales Order:SO2, "
                                                "Sales Order:SO3, Sales Order:SO4, Sales Order:SO5"));

    invoice("Harbour Marine", "INV3", 3, "10", nullptr, nullptr, "Auckland");
    invoice("Harbour Marine", "INV4", 3, "10", nullptr, nullptr, "Wellington");
    // The note has no site, so choosing one must exclude it, as it does Harbour Marine's orders
    // written above without a site.
    note("Customer", "Harbour Marine", "No site", 3);
    Selection site;
    site.site = QStringLiteral("Auckland");
    EXPECT_EQ(sortedRows(site), QStringLiteral("Invoice:INV3"));
}

// E-mails: a customer's own and those filed under its invoices; the
// "Un-Assigned Emails" list holds those filed under nothing.
TEST_F(ActivityListTest, EmailsOfTheCustomerAndUnassigned)
{
    invoice("Harbour Marine", "INV1", 3, "10");
    invoice("Quay Cafe", "INV2", 3, "10");
    email("9001", "Quote please", 2, "Customer", "Harbour Marine");
    email("9002", "Invoice INV1", 2, "Sales Invoice", "INV1");
    // This message is filed under an invoice of Quay Cafe, so following invoices to their customer
    // must keep it out of Harbour Marine's list.
    email("9003", "Invoice INV2", 2, "Sales Invoice", "INV2");
    email("9004", "Who is this for?", 1);
    email("9005", "Blank type", 1, "", nullptr);

    Selection email;
    email.activityType = QStringLiteral("Email");
    EXPECT_EQ(sortedRows(email), QStringLiteral("Email:9001, Email:9002"));

    Selection unassigned;
    unassigned.companyType = QStringLiteral("Un-Assigned Emails");
    unassigned.company.clear();
    EXPECT_EQ(sortedRows(unassigned), QStringLiteral("Email:9004, Email:9005"));
    // An e-mail has no separate generated key here: its unique id is the EMAILID it was stored
    // with.
    EXPECT_EQ(value(unassigned, "UNIQUEID", "Email", "9004"), QStringLiteral("9004"));
}

// "To Do": the signed-in user's open follow-ups: notes for the user or the
// user's employee not actioned, call actions of that employee not complete,
// quotes with a follow-up not actioned, the employee's event reminders;
// each keyed by the follow-up record, whatever its date.
TEST_F(ActivityListTest, ToDoListsTheUsersOpenFollowUps)
{
    // The user is not among the procedure's arguments; the list takes it from this session
    // variable, so it has to be set before any "To Do" selection is read.
    committed(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', 'ADMIN') from rdb$database"));
    // REMINDERUSERNAME joins the employee to the signed-in user. Follow-ups assigned to "Ann
    // Admin" count as those of ADMIN through this row, and Bob's stay out.
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, REMINDERUSERNAME) "
                        "values ('Ann Admin', 'Employee', 'ADMIN')"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, REMINDERUSERNAME) "
                        "values ('Bob Other', 'Employee', 'BOB')"));
    // One note is addressed to the employee and another to the user name, and both must be found.
    // This one is 200 days old, so it also shows that the date window does not apply.
    note("Customer", "Harbour Marine", "For Ann", 200, nullptr, 0, 1, 0, nullptr, "Ann Admin");
    note("Customer", "Harbour Marine", "For Ann done", 5, nullptr, 0, 1, 1, nullptr, "Ann Admin");
    note("Customer", "Harbour Marine", "For ADMIN", 5, nullptr, 0, 1, 0, "ADMIN");
    note("Customer", "Harbour Marine", "For Bob", 5, nullptr, 0, 1, 0, nullptr, "Bob Other");
    ticket("Harbour Marine", 41, 3);
    // The ticket is listed for its open action. The completed one below must not add a second
    // "Call Ticket:41".
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONASSIGNEDTO, ACTIONCOMPLETED) "
                        "values (41, 'Ring back', 'Ann Admin', 0)"));
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONASSIGNEDTO, ACTIONCOMPLETED) "
                        "values (41, 'Rang back', 'Ann Admin', 1)"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, SALESPERSON, "
                        "QUOTEFOLLOWUPREQUIRED, QUOTEFOLLOWUPACTIONED) values ('Q1', 'Harbour Marine', :D, 'Quote', "
                        "'Ann Admin', 1, 0)"),
         {{QStringLiteral("D"), daysAgo(3)}});
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, SALESPERSON, "
                        "QUOTEFOLLOWUPREQUIRED, QUOTEFOLLOWUPACTIONED) values ('Q2', 'Harbour Marine', :D, 'Quote', "
                        "'Ann Admin', 1, 1)"),
         {{QStringLiteral("D"), daysAgo(3)}});
    // The visit starts in two days, after the selection's end date of today, and its reminder is
    // still expected.
    exec(QStringLiteral("insert into ACTIVITYMASTER (ACTIVITYCAPTION, ACTIVITYSTART, ACTIVITYFINISH) "
                        "values ('Site visit', :S, :S)"),
         {{QStringLiteral("S"), QDateTime(QDate::currentDate().addDays(2), QTime(10, 0))}});
    // The select carries over the event's generated key. It writes one reminder for each event in
    // the table, so it relies on the visit being the only one; Bob's reminder below shares that
    // same event.
    exec(QStringLiteral("insert into ACTIVITYREMINDERS (RESOURCENAME, ACTIVITYID) "
                        "select 'Ann Admin', SYSUNIQUEID from ACTIVITYMASTER"));
    exec(QStringLiteral("insert into ACTIVITYREMINDERS (RESOURCENAME, ACTIVITYID) "
                        "select 'Bob Other', SYSUNIQUEID from ACTIVITYMASTER"));

    // This is the only type configured for "To Do", and its kind is a table name. The notes,
    // tickets and orders of the list are expected under their names without a configured "To Do"
    // type.
    activityType("To Do", "Reminder", "ACTIVITYREMINDERS", true, 10092543);

    Selection todo;
    todo.companyType = QStringLiteral("To Do");
    todo.company.clear();
    // A reminder's activity id is the event's key, while its unique id is the reminder's own. The
    // pointer from constData() belongs to a temporary that lives until the end of the full
    // expression, so it must not be kept in a variable for later use.
    EXPECT_EQ(value(todo, "ACTIVITYCOLOUR", "Reminder",
                    committed(QStringLiteral("select cast(SYSUNIQUEID as varchar(20)) from ACTIVITYMASTER"))
                        .toString()
                        .toLatin1()
                        .constData()),
              QStringLiteral("10092543"));
    EXPECT_EQ(sortedRows(todo), QStringLiteral("Call Ticket:41, History Note:For ADMIN, History Note:For Ann, "
                                               "Reminder:Site visit, Sales Order:Q1"));
    // Search narrows the follow-ups by their text: "ann" finds "For Ann" but not the action or
    // quote merely assigned to Ann Admin. "For Ann done" stays out because it is actioned.
    Selection found = todo;
    found.mode = QStringLiteral("Search");
    found.activityId = QStringLiteral("ann");
    EXPECT_EQ(sortedRows(found), QStringLiteral("History Note:For Ann"));
    // The keys are the follow-up records' own.
    QVariantMap p = params(todo);
    // The row shows ticket 41 but is keyed by the action "Ring back". Using list() makes a second
    // row visible as an extra key, which would break the equality.
    EXPECT_EQ(committed(QStringLiteral("select list(UNIQUEID) from %1 where ACTIVITYTYPE = 'Call Ticket'").arg(call()), p)
                  .toString(),
              committed(QStringLiteral("select SYSUNIQUEID from CALLNOTEACTIONS where ACTIONDESCRIPTION = 'Ring back'"))
                  .toString());
    // The key must be Ann's reminder, neither the event's key nor that of Bob's reminder for the
    // same event.
    EXPECT_EQ(committed(QStringLiteral("select list(UNIQUEID) from %1 where ACTIVITYTYPE = 'Reminder'").arg(call()), p)
                  .toString(),
              committed(QStringLiteral("select SYSUNIQUEID from ACTIVITYREMINDERS where RESOURCENAME = 'Ann Admin'"))
                  .toString());
}


// A note written on one of a company's documents is about that company: it
// is listed under the company, not under another, and a company the writer
// named is kept.
TEST_F(ActivityListTest, NotesOnACompanysDocumentsListUnderTheCompany)
{
    invoice("Harbour Marine", "INV1", 5, "115");
    salesOrder("Harbour Marine", "SO1", 5);
    job("Quay Cafe", "J2000", 10);
    ticket("Harbour Marine", 41, 2);
    // This note and the three after it name no company; each has to get one from its invoice,
    // order, job or ticket, so those documents are written first.
    note("Sales Invoice", "INV1", "Invoice queried", 1);
    note("Sales", "SO1", "Order note", 2);
    note("Job", "J2000", "Quay Cafe job note", 3);
    note("Call Ticket", "41", "Ticket note", 3);
    // No such order exists, so the company can come only from the writer, and it must survive
    // although the document gives none.
    note("Sales", "NO-SUCH", "Named by the writer", 4, "Harbour Marine");

    Selection notes;
    notes.activityType = QStringLiteral("History Note");
    EXPECT_EQ(sortedRows(notes), QStringLiteral("History Note:Invoice queried, History Note:Named by the writer, "
                                                "History Note:Order note, History Note:Ticket note"));
    // This reads the note's table directly: the company is stored on the note itself, not merely
    // worked out while listing. The job J2000 belongs to Quay Cafe, which also explains the note's
    // absence from the list above.
    EXPECT_EQ(committed(QStringLiteral("select NOTECOMPANYTYPE || '/' || NOTECOMPANYNAME from NOTESHISTORYMASTER "
                                       "where HISTORYNOTEREFERENCE = 'Quay Cafe job note'"))
                  .toString(),
              QStringLiteral("Customer/Quay Cafe"));
}

} // namespace
