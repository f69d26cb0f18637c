// "POS Deliveries", "POS Pickups" and "POS Workshop" as the back office
// uses them: the rows each lists and in which order, the box that brings
// the finished ones back, the finished mark saved the moment it is ticked
// (also on a sale already paid and invoiced), the sale's delivery address
// changed once for every line of the sale, the Detail page only over rows,
// and the pending changes asked about on close.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "pos/frmposfollowups.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using pos::TfrmPOSFollowUps;

// Each test stores its sales by SQL, opens a screen through its registered routine and then works
// it with key and mouse events, so focus, pending edits and shortcuts take part as they do for an
// operator. Results are read back from the tables, not just from the screen's boxes.
class PosFollowUpsTest : public documentstest::DocumentsTest {
protected:
    // The base fixture is set up first. Registering the screens is needed because open() reaches
    // them by routine name, through core::CallOpenRoutine.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        pos::RegisterPosFollowUpScreens();
    }

    // Billing and delivery customer both become "Customer of " plus the sale number, so a search
    // for "Customer of S2" can match one sale. The address is the same for each sale, and tests
    // compare with '1 Quay Street' and 'Port'. An empty firstDate is stored as null; line-based
    // tests leave it so and date the lines instead.
    void addSale(const QString &sale, const QString &mode, const QString &status, const QString &saleDate,
                 const QString &firstDate = QString(), int workFinished = 0)
    {
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESMODE, SALESTATUS, SALEDATE, FIRSTDATE, "
                            "WORKFINISHED, COMPANYSITE, BILLINGCUSTOMER, DELIVERYCUSTOMER, DELIVERYADDRESS1, "
                            "DELIVERYCITY) values (:S, :M, :ST, :D, :F, :W, 'Head Office', :C, :C, '1 Quay Street', "
                            "'Port')"),
             {{QStringLiteral("S"), sale},
              {QStringLiteral("M"), mode},
              {QStringLiteral("ST"), status},
              {QStringLiteral("D"), saleDate},
              {QStringLiteral("F"), firstDate.isEmpty() ? QVariant() : QVariant(firstDate)},
              {QStringLiteral("W"), workFinished},
              {QStringLiteral("C"), QStringLiteral("Customer of ") + sale}});
    }

    // Lines must go in before invoice() is called for their sale, because an invoiced sale refuses
    // an insert into POSLINES. The quantity is fixed at 2, which a later check compares as 2.0000.
    void addLine(const QString &sale, int line, const QString &mode, const QString &firstDate, int finished = 0)
    {
        exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, LINECODE, LINEDESCRIPTION, ORDERQTY, "
                            "LINEUNIT, DELIVERYMODE, FIRSTDATE, LINEFINISHED) values (:S, :L, 'BOLT-M8', 'Bolt M8', 2, "
                            "'EA', :M, :F, :X)"),
             {{QStringLiteral("S"), sale},
              {QStringLiteral("L"), line},
              {QStringLiteral("M"), mode},
              {QStringLiteral("F"), firstDate},
              {QStringLiteral("X"), finished}});
    }

    // Paid at the till: the sale carries its invoice from then on.
    void invoice(const QString &sale)
    {
        // Status and invoice number change in one statement, and the number is derived from the
        // sale: S1 gets INV-S1.
        exec(QStringLiteral("update POSHEADER set SALESTATUS = 'Invoiced', INVOICENUMBER = :I where SALENUMBER = :S"),
             {{QStringLiteral("S"), sale}, {QStringLiteral("I"), QStringLiteral("INV-") + sale}});
    }

    // The column is put into the SQL text rather than bound, so a caller can pass an expression as
    // well as a name. Tests use this for coalesce(THIRDDATE, '-'), because a null on its own would
    // come back as an empty string and look the same as stored empty text.
    QString lineValue(const QString &sale, int line, const QString &column) const
    {
        return committed(QStringLiteral("select %1 from POSLINES where SALENUMBER = :S and LINENUMBER = :L").arg(column),
                         {{QStringLiteral("S"), sale}, {QStringLiteral("L"), line}})
            .toString();
    }

    // Call this after the rows are stored, since the reads are refreshed here, just before the
    // routine runs. A screen that fails to appear is recorded as a failure and returned as null,
    // so the caller still has to assert the pointer before using it.
    template <class Screen> Screen *open(const char *routine, Screen *(*instance)())
    {
        refreshReads();
        core::CallOpenRoutine(QLatin1String(routine), {});
        settle();
        // The accessor is asked after the routine has run and events have settled. It gives null
        // while no such screen exists, as the closing test checks, so a pointer must not be kept
        // from one opening to the next.
        Screen *f = instance();
        EXPECT_NE(f, nullptr) << routine;
        if (f) {
            EXPECT_TRUE(activate(f));
        }
        return f;
    }
    // The three openers differ in the routine name and the matching accessor. The name must be one
    // that RegisterPosFollowUpScreens() has registered.
    pos::TfrmPOSDeliveries *openDeliveries() { return open("ShowPOSDeliveries", &pos::frmPOSDeliveries); }
    pos::TfrmPOSPickups *openPickups() { return open("ShowPOSPickups", &pos::frmPOSPickups); }
    pos::TfrmPOSWorkshop *openWorkshop() { return open("ShowPOSWorkshop", &pos::frmPOSWorkshop); }

    // The sale numbers the list shows, top to bottom.
    static QStringList listed(TfrmPOSFollowUps *f)
    {
        // Ticking the box or searching may leave events waiting, so they are handled before the
        // rows are read. Callers can therefore compare the list straight after a key press.
        settle();
        QStringList out;
        // The position is looked up by field name, so the helper does not depend on the order of
        // the columns.
        const int at = columnOf(f->DBView, QStringLiteral("SALENUMBER"));
        // A model may load its rows in portions, and rowCount() then counts just those already
        // loaded. Fetching until nothing is left keeps a long list from looking complete too
        // early.
        while (f->DBView->model()->canFetchMore(QModelIndex()))
            f->DBView->model()->fetchMore(QModelIndex());
        for (int row = 0; row < f->DBView->model()->rowCount(); ++row)
            out << f->DBView->model()->index(row, at).data().toString();
        return out;
    }

    // The row showing the sale is clicked and opened with Enter.
    static void openRow(TfrmPOSFollowUps *f, const QString &sale)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may merely follow from this one.
        ASSERT_TRUE(clickRowShowing(f->DBView, "SALENUMBER", sale)) << sale.toStdString();
        QTest::keyClick(f->DBView, Qt::Key_Return);
        settle();
        // Enter on a row has to bring up the Detail page; the helpers that type into boxes rely on
        // it being in front.
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    }

    // The click lands 8 pixels from the left at half height, on the tick square. The middle of the
    // widget would not do, because a check box stretched wider than its caption does not react to
    // clicks in the empty part.
    static void clickBox(QWidget *f, const char *name)
    {
        auto *box = f->findChild<QCheckBox *>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle();
    }

    // Replaces the whole text one key at a time and lets events run after each key, so handlers
    // see every intermediate text. No Enter or Tab follows: the box keeps the focus with its text
    // just typed, and the caller's next action has to cope with that. Characters must fit Latin-1.
    static void type(QWidget *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : text) {
            QTest::keyClick(edit, c.toLatin1());
            settle(1);
        }
    }

    // The selection is made in the line edit inside the date box, so the typed date replaces the
    // old one. 3 March 2026 is typed as 03/03/2026, and Tab then leaves the box so that the entry
    // is taken over.
    static void typeDate(QWidget *f, const char *name, const QDate &date)
    {
        auto *edit = f->findChild<ui::TDBDateEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, date.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }

    // Nothing is selected first, so the text is inserted at the cursor. That suits a memo that
    // starts empty, as those in these tests do; text already there would stay.
    static void typeMemo(QWidget *f, const char *name, const QString &text)
    {
        auto *memo = f->findChild<ui::TDBMemo *>(QLatin1String(name));
        ASSERT_NE(memo, nullptr) << name;
        memo->setFocus();
        QTest::keyClicks(memo, text);
        settle();
    }

    // Ctrl+S goes to the widget that has the focus, normally the box just typed into, so saving
    // must also collect text that box still holds. The form receives the key when nothing has the
    // focus.
    static void save(TfrmPOSFollowUps *f)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_S, Qt::ControlModifier);
        settle();
    }
};

// The Deliver lines of S1, S2 and S3 are dated 9, 4 and 6 March, and S3's is finished. Without
// finished lines the order is therefore S2, S1, and with them S2, S3, S1. The sale dates run S3,
// S1, S2, so a list sorted by sale date would not pass.
TEST_F(PosFollowUpsTest, GoodsDeliveredIsSavedAtOnceAndTheLineLeavesTheListUnlessFinishedOnesAreAsked)
{
    // S1 was paid at the till: its goods go out later. S2 is an order on
    // hold, S3's delivery is done already; Counter and Pickup lines are
    // not deliveries.
    addSale(QStringLiteral("S1"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S1"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-09"));
    // Dated before each of the deliveries, so if Counter lines were let in this one would head the
    // list.
    addLine(QStringLiteral("S1"), 20, QStringLiteral("Counter"), QStringLiteral("2026-03-01"));
    // Invoiced after its lines are stored and before the screen opens, so everything done to S1
    // below is done to an invoiced sale.
    invoice(QStringLiteral("S1"));
    addSale(QStringLiteral("S2"), QStringLiteral("Retail"), QStringLiteral("OnHold"), QStringLiteral("2026-03-02"));
    addLine(QStringLiteral("S2"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-04"));
    // S2 has a Deliver line and a Pickup line. Choosing by sale instead of by line would list S2
    // twice.
    addLine(QStringLiteral("S2"), 20, QStringLiteral("Pickup"), QStringLiteral("2026-03-03"));
    addSale(QStringLiteral("S3"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-02-20"));
    addLine(QStringLiteral("S3"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-06"), 1);

    auto *f = openDeliveries();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("POS Deliveries"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Finished Deliveries"));
    EXPECT_FALSE(f->chbxListStatus->isChecked());
    QStringList captions;
    // Hidden columns are passed over, so the comparison covers what the user sees, from left to
    // right.
    for (ui::TGridColumn *c : f->DBView->columns())
        if (c->isVisible())
            captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Sale No", "Sale Date", "Delivery Date", "Billing Customer"}));
    // By the date the customer wants the goods.
    EXPECT_EQ(listed(f), (QStringList{"S2", "S1"}));
    // The quick search narrows the deliveries, never brings another kind in.
    typeAndEnter(f->GridSearch, QStringLiteral("Customer of S2"));
    EXPECT_EQ(listed(f), QStringList{"S2"});
    // Ctrl+C in the search box drops the search here instead of copying, and the full list comes
    // back.
    f->GridSearch->setFocus();
    QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(listed(f), (QStringList{"S2", "S1"}));

    openRow(f, QStringLiteral("S1"));
    // The paid sale's goods still go where the back office says.
    type(f, "edtDeliveryCity", QStringLiteral("Harbourside"));
    // The city was typed without Enter or Tab, so the tick has to save the sale's address together
    // with the line's finished mark.
    clickBox(f, "chbxFinished");
    // Saved with the tick, with what was typed before it: nothing is left
    // pending, the paid sale keeps its invoice, and its other line is
    // untouched.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineValue(QStringLiteral("S1"), 10, QStringLiteral("LINEFINISHED")), QStringLiteral("1"));
    EXPECT_EQ(committed(QStringLiteral("select DELIVERYCITY from POSHEADER where SALENUMBER = 'S1'")).toString(),
              QStringLiteral("Harbourside"));
    EXPECT_EQ(lineValue(QStringLiteral("S1"), 20, QStringLiteral("LINEFINISHED")), QStringLiteral("0"));
    EXPECT_EQ(committed(QStringLiteral("select INVOICENUMBER from POSHEADER where SALENUMBER = 'S1'")).toString(),
              QStringLiteral("INV-S1"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Read again, the delivered line has left the list …
    f->pcMaster->setCurrentWidget(f->tsList);
    // S1 has gone because its line is now finished, and S3 was finished from the start, which
    // leaves S2.
    EXPECT_EQ(listed(f), QStringList{"S2"});
    // Going back to the list page gives the focus to the grid, so the keyboard works there at
    // once.
    EXPECT_EQ(QApplication::focusWidget(), f->DBView);
    // … and the box brings back every finished one, in the same order.
    clickBox(f, "chbxListStatus");
    // Dates 4, 6 and 9 March: finished lines are sorted in among the open ones, not added at the
    // end.
    EXPECT_EQ(listed(f), (QStringList{"S2", "S3", "S1"}));
    clickBox(f, "chbxListStatus");
    EXPECT_EQ(listed(f), QStringList{"S2"});
}

// Tests the rule in the database itself, with plain SQL and no screen. The statements run one
// after the other on the same sale, so accepted values add up while refused ones must leave
// nothing behind.
TEST_F(PosFollowUpsTest, AnInvoicedSaleTakesItsFollowUpAndNothingElse)
{
    addSale(QStringLiteral("S9"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S9"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-05"));
    invoice(QStringLiteral("S9"));
    // A statement counts as taken when it runs without an exception.
    struct Case {
        const char *sql;
        bool taken;
    };
    // The open columns are tried together in one update per table, and each closed column alone,
    // so one refusal cannot hide that another column is unguarded. FIRSTDATE is closed although
    // SECONDDATE and THIRDDATE are open.
    const Case cases[] = {
        {"update POSLINES set LINEFINISHED = 1, SECONDDATE = '2026-03-04', THIRDDATE = '2026-03-05', "
         "SHIPPINGREFERENCE = 'CN-9', SHIPPINGNOTES = 'Left at the gate' where SALENUMBER = 'S9'", true},
        {"update POSLINES set ORDERQTY = 3 where SALENUMBER = 'S9'", false},
        {"update POSLINES set FIRSTDATE = '2026-03-09' where SALENUMBER = 'S9'", false},
        {"update POSLINES set DELIVERYMODE = 'Counter' where SALENUMBER = 'S9'", false},
        {"update POSLINES set LINENOTES = 'x' where SALENUMBER = 'S9'", false},
        {"delete from POSLINES where SALENUMBER = 'S9'", false},
        {"insert into POSLINES (SALENUMBER, LINENUMBER, LINECODE) values ('S9', 20, 'NUT-M8')", false},
        {"update POSHEADER set DELIVERYADDRESS1 = '3 Slipway Lane', DELIVERYCITY = 'Harbourside', "
         "DELIVERYCONTACT = 'Sam Keel', DELIVERYPHONE = '555 0301' where SALENUMBER = 'S9'", true},
        {"update POSHEADER set DELIVERYCUSTOMER = 'Someone else' where SALENUMBER = 'S9'", false},
        {"update POSHEADER set BILLINGCITY = 'Harbourside' where SALENUMBER = 'S9'", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Stays empty when the statement is accepted. For a refusal the message itself is
        // compared, so an error of another kind, such as a misspelt column, does not pass as the
        // rule at work.
        QString refusal;
        try {
            exec(QLatin1String(c.sql));
        } catch (const std::exception &e) {
            refusal = QString::fromUtf8(e.what());
        }
        if (c.taken)
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QLatin1String("Sorry this POS Order has been Invoiced"))) << refusal.toStdString();
    }
    // Read after all the statements: finished mark, shipping reference and city have changed,
    // while the quantity is still 2 and the delivery customer is the first one. Joining with ||
    // gives null as soon as one part is null, so a single missing value would fail the whole
    // comparison.
    EXPECT_EQ(committed(QStringLiteral("select L.LINEFINISHED || '/' || L.ORDERQTY || '/' || L.SHIPPINGREFERENCE || '/' "
                                       "|| H.DELIVERYCITY || '/' || H.DELIVERYCUSTOMER from POSLINES L join POSHEADER H "
                                       "on H.SALENUMBER = L.SALENUMBER where L.SALENUMBER = 'S9'"))
                  .toString(),
              QStringLiteral("1/2.0000/CN-9/Harbourside/Customer of S9"));
}

// A column added to the lines is closed on an invoiced sale unless the
// follow-up writes it.
TEST_F(PosFollowUpsTest, TheInvoicedLineRuleNamesEveryOtherColumnOfTheLine)
{
    // The line columns that may change on an invoiced sale. When the follow-up is to write another
    // column, this list and the trigger must change together, or the loop below fails for that
    // column.
    const QStringList open{QStringLiteral("SECONDDATE"),        QStringLiteral("THIRDDATE"),
                           QStringLiteral("SHIPPINGREFERENCE"), QStringLiteral("SHIPPINGNOTES"),
                           QStringLiteral("LINEFINISHED"),      QStringLiteral("SYSDATEMODIFIED"),
                           QStringLiteral("SYSUSERMODIFIED")};
    // Firebird keeps the text of a trigger in its system tables as a blob, which has to be
    // resolved before it can be searched.
    const QString rule = db::resolveBlob(committed(QStringLiteral("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
                                                                  "where RDB$TRIGGER_NAME = 'POSLINES_INVOICED'")))
                             .toString();
    // An empty text would contain no comparison at all, so the test stops here with a clear cause
    // instead of failing for column after column.
    ASSERT_FALSE(rule.isEmpty());
    // The names come from the live table, so a newly added column is checked without touching this
    // test. Firebird pads names in its system tables with blanks, hence the trim before they are
    // joined and split.
    const QStringList columns = committed(QStringLiteral("select list(trim(RDB$FIELD_NAME), ',') from "
                                                         "RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'POSLINES'"))
                                    .toString()
                                    .split(QLatin1Char(','));
    // Guards the loop, which would have nothing to check if the query returned no or too few
    // columns.
    ASSERT_GT(columns.size(), 80);
    // Works both ways: a closed column must be compared in the trigger and an open one must not
    // be. For ORDERQTY the text looked for is "NEW.ORDERQTY IS DISTINCT FROM OLD.ORDERQTY". The
    // match is on text, so the trigger has to keep this wording and spacing. IS DISTINCT FROM also
    // sees a change from or to null, which a plain <> would miss.
    for (const QString &c : columns)
        EXPECT_EQ(rule.contains(QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(c)), !open.contains(c))
            << c.toStdString();
}

// S5 has two Deliver lines, dated 5 and 7 March, and so fills two rows. The address is stored with
// the sale and the shipping reference with the line, which lets one save show both what is shared
// and what is not.
TEST_F(PosFollowUpsTest, TheDeliveryAddressIsTheSalesAndShowsOnEveryLineOfIt)
{
    addSale(QStringLiteral("S5"), QStringLiteral("Retail"), QStringLiteral("OnHold"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S5"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-05"));
    addLine(QStringLiteral("S5"), 20, QStringLiteral("Deliver"), QStringLiteral("2026-03-07"));
    auto *f = openDeliveries();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(listed(f), (QStringList{"S5", "S5"}));

    openRow(f, QStringLiteral("S5"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryAddress1"))->text(), QStringLiteral("1 Quay Street"));
    // The customer delivered to and the billing block are shown only.
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryCustomer"))->isReadOnly());
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtBillingAddress1"))->isReadOnly());
    // Escape gives up the line and the address together.
    type(f, "edtDeliveryCity", QStringLiteral("Nowhere"));
    // City and reference go to different tables, POSHEADER and POSLINES, yet form one pending edit
    // that Escape must undo as a whole.
    type(f, "edtShippingReference", QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryCity"))->text(), QStringLiteral("Port"));
    // The reference was never stored, and a null shows as an empty box.
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtShippingReference"))->text(), QString());

    type(f, "edtDeliveryAddress1", QStringLiteral("12 Wharf Road"));
    type(f, "edtDeliveryCity", QStringLiteral("Harbourside"));
    type(f, "edtShippingReference", QStringLiteral("CN-4471"));
    save(f);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // One sale, one address: both lines show it, each line keeps its own.
    EXPECT_EQ(committed(QStringLiteral("select list(DELIVERYADDRESS1 || '/' || DELIVERYCITY || '/' || "
                                       "coalesce(SHIPPINGREFERENCE, '-'), ' ') from (select * from POSRETAIL_VIEW "
                                       "where SALENUMBER = 'S5' order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("12 Wharf Road/Harbourside/CN-4471 12 Wharf Road/Harbourside/-"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // Both rows show S5, so a search by sale number could not tell them apart. Rows count from
    // zero, so 1 is the second row.
    f->DBView->setFocusedRow(1);
    QTest::keyClick(f->DBView, Qt::Key_Return);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("LINEFIRSTDATE")).value().toDate(), QDate(2026, 3, 7));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryAddress1"))->text(), QStringLiteral("12 Wharf Road"));
}

// S6 has one line of each mode, all on the same date, so the mode alone decides what is listed. S7
// is added later but wanted a day earlier, and both sales share a sale date, so S7 can come first
// just by its line's date.
TEST_F(PosFollowUpsTest, PickupsListOnlyPickupLinesAndWriteOnlyTheLine)
{
    addSale(QStringLiteral("S6"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S6"), 10, QStringLiteral("Pickup"), QStringLiteral("2026-03-02"));
    addLine(QStringLiteral("S6"), 20, QStringLiteral("Deliver"), QStringLiteral("2026-03-02"));
    addLine(QStringLiteral("S6"), 30, QStringLiteral("Counter"), QStringLiteral("2026-03-02"));
    invoice(QStringLiteral("S6"));
    addSale(QStringLiteral("S7"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S7"), 10, QStringLiteral("Pickup"), QStringLiteral("2026-03-01"));

    auto *f = openPickups();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("POS Pickups"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Goods Picked Up"));
    EXPECT_EQ(listed(f), (QStringList{"S7", "S6"}));

    openRow(f, QStringLiteral("S6"));
    // The delivery address is shown here, not written.
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryAddress1"))->isReadOnly());
    typeDate(f, "edtActualDate", QDate(2026, 3, 3));
    typeMemo(f, "memShippingNotes", QStringLiteral("Collected by the owner"));
    save(f);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The box for the actual date is stored in the line's THIRDDATE. S6 is already invoiced here,
    // and this is one of the columns still open then.
    EXPECT_EQ(lineValue(QStringLiteral("S6"), 10, QStringLiteral("THIRDDATE")), QStringLiteral("2026-03-03"));
    EXPECT_EQ(lineValue(QStringLiteral("S6"), 10, QStringLiteral("SHIPPINGNOTES")),
              QStringLiteral("Collected by the owner"));
    // The '-' stands for null: the other line of the same sale received no date.
    EXPECT_EQ(lineValue(QStringLiteral("S6"), 20, QStringLiteral("coalesce(THIRDDATE, '-')")), QStringLiteral("-"));
    // Not picked up yet: still listed.
    f->pcMaster->setCurrentWidget(f->tsList);
    // An actual date does not finish a pickup; the line stays until its finished mark is set.
    EXPECT_EQ(listed(f), (QStringList{"S7", "S6"}));
}

// No lines are added, because a workshop row stands for a sale, with its mode, status, date and
// finished mark all in POSHEADER.
TEST_F(PosFollowUpsTest, AWorkshopSaleShowsWhileOpenAndNeverOnceInvoicedVoidedOrSignedOut)
{
    struct Case {
        const char *sale, *mode, *status;
        int finished;
        bool listed, listedWithFinished;
    };
    // The Workshop sales pair each closed status with an unfinished and a finished sale, so
    // ticking the box cannot bring back a closed one. R1 and L1 are open but of another mode.
    const Case cases[] = {
        {"W1", "Workshop", "Planned", 0, true, true},    {"W2", "Workshop", "OnHold", 0, true, true},
        {"W3", "Workshop", "OnHold", 1, false, true},    {"W4", "Workshop", "Invoiced", 0, false, false},
        {"W5", "Workshop", "Invoiced", 1, false, false}, {"W6", "Workshop", "NoSale", 0, false, false},
        {"W7", "Workshop", "NoSale", 1, false, false},   {"W8", "Workshop", "SignOut", 0, false, false},
        {"W9", "Workshop", "SignOut", 1, false, false},  {"R1", "Retail", "OnHold", 0, false, false},
        {"L1", "Layby", "OnHold", 0, false, false},
    };
    // Wanted back in the reverse order of their numbers.
    int day = 28;
    // The days count down from 28, so W1 wants 28 March, W2 the 27th and W3 the 26th, ending with
    // L1 on the 18th. All have two digits, which keeps the date text valid.
    for (const Case &c : cases)
        addSale(QLatin1String(c.sale), QLatin1String(c.mode), QLatin1String(c.status), QStringLiteral("2026-02-01"),
                QStringLiteral("2026-03-%1").arg(day--), c.finished);
    QStringList open, withFinished;
    // Walking the table backwards gives ascending dates, the order the screen must show: W2, W1
    // with the box clear, and W3, W2, W1 with it ticked.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        if (it->listed)
            open << QLatin1String(it->sale);
        if (it->listedWithFinished)
            withFinished << QLatin1String(it->sale);
    }
    auto *f = openWorkshop();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("POS Workshop"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Work Finished"));
    EXPECT_EQ(listed(f), open);
    clickBox(f, "chbxListStatus");
    EXPECT_EQ(listed(f), withFinished);
}

TEST_F(PosFollowUpsTest, WorkFinishedIsSavedAtOnceWithTheWorkshopsOwnFields)
{
    // Stored before the screen opens, so the workflow status typed below is an existing one.
    exec(QStringLiteral("insert into SALESWORKFLOWSTATUSES (WORKFLOWSTATUS, TRACKINGSTATUS) values "
                        "('On the bench', 'Active')"));
    addSale(QStringLiteral("W1"), QStringLiteral("Workshop"), QStringLiteral("OnHold"), QStringLiteral("2026-03-01"),
            QStringLiteral("2026-03-04"));
    auto *f = openWorkshop();
    ASSERT_NE(f, nullptr);
    openRow(f, QStringLiteral("W1"));
    type(f, "edtReference", QStringLiteral("Outboard 9.9"));
    type(f, "edtWorkflowStatus", QStringLiteral("On the bench"));
    typeDate(f, "edtActualDate", QDate(2026, 3, 3));
    typeMemo(f, "memInternalNotes", QStringLiteral("New impeller"));
    // Four boxes were filled with no save in between, so the tick has to store all of them along
    // with the mark.
    clickBox(f, "chbxFinished");
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Every value here is in the sale's own row. The status is still OnHold: finishing the work
    // neither invoices nor closes the sale.
    EXPECT_EQ(committed(QStringLiteral("select POSREFERENCE || '/' || WORKFLOWSTATUS || '/' || THIRDDATE || '/' || "
                                       "WORKFINISHED || '/' || INTERNALNOTES || '/' || SALESTATUS from POSHEADER "
                                       "where SALENUMBER = 'W1'"))
                  .toString(),
              QStringLiteral("Outboard 9.9/On the bench/2026-03-03/1/New impeller/OnHold"));
    // The instructions the till took are shown, not edited.
    EXPECT_TRUE(f->findChild<ui::TDBMemo *>(QStringLiteral("memSaleNotes"))->isReadOnly());
}

TEST_F(PosFollowUpsTest, TheDetailPageNeedsARow)
{
    auto *f = openDeliveries();
    ASSERT_NE(f, nullptr);
    // The test needs an empty list, so it stops if rows are present.
    ASSERT_TRUE(listed(f).isEmpty());
    QTest::keyClick(f->DBView, Qt::Key_Return);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Changes the page directly, without the Enter key, so the screen has to turn back the page
    // change itself and not just ignore the key.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

// Runs the same edit twice, answering No and then Yes. No has to come first: it leaves the
// reference null for the second round, whereas a saved CN-1 would make the No case fail.
TEST_F(PosFollowUpsTest, ClosingAsksAboutPendingChangesAndSavesOnYes)
{
    addSale(QStringLiteral("S8"), QStringLiteral("Retail"), QStringLiteral("Planned"), QStringLiteral("2026-03-01"));
    addLine(QStringLiteral("S8"), 10, QStringLiteral("Deliver"), QStringLiteral("2026-03-02"));
    struct Case {
        int answer;
        const char *stored;
    };
    for (const Case &c : {Case{ui::mrNo, "-"}, Case{ui::mrYes, "CN-1"}}) {
        SCOPED_TRACE(c.stored);
        auto *f = openDeliveries();
        ASSERT_NE(f, nullptr);
        openRow(f, QStringLiteral("S8"));
        type(f, "edtShippingReference", QStringLiteral("CN-1"));
        QStringList asked;
        // The answerer replaces the message box and refers to asked and to the current case by
        // reference, so it must be replaced before this round ends.
        ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
            asked << r.text;
            return c.answer;
        });
        QTest::mouseClick(f->btnClose, Qt::LeftButton);
        settle();
        // From here on each message is answered with its default button again, and nothing refers
        // to this round's variables.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        EXPECT_EQ(asked, QStringList{"Do you wish to save pending changes?"});
        // The screen is gone after closing, whichever answer was given, so the next round opens a
        // new one.
        EXPECT_EQ(pos::frmPOSDeliveries(), nullptr);
        EXPECT_EQ(lineValue(QStringLiteral("S8"), 10, QStringLiteral("coalesce(SHIPPINGREFERENCE, '-')")),
                  QLatin1String(c.stored));
    }
}

} // namespace
