// The history notes screen driven as a user works it: the owners of each
// kind of record, the notes of one owner in the order they are read, a
// note added through the entry and read back, owners of different kinds
// under the same name kept apart, and the screen opened again for another
// kind while a note is being typed; the activity centre's new note, Add
// with no owner to add to, a delete and the buttons of each page.
#include "partytest.h"

#include "crm/attachments/frmhistorynotes.h"
#include "crm/attachments/ownerkinds.h"
#include "crm/crmservices.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

namespace {

using partytest::PartyTest;

// The tests open the notes screen for a kind of owner and a key, work it by keys, clicks and
// actions, and compare what it shows with the rows committed to NOTESHISTORYMASTER. Owners and
// older notes are put in by SQL beforehand. The screen is looked up afresh among the open windows,
// so a test can also prove that none is open.
class HistoryNotesTest : public PartyTest {
protected:
    void TearDown() override
    {
        // A failed assertion can leave the screen open in the middle of a note. The edit is given
        // up first, then the form is deleted, and only then does the base class clean up.
        if (crm::TfrmHistoryNotes *f = screen()) {
            if (f->qryNotes_->isEditing())
                f->qryNotes_->cancel();
            delete f;
        }
        PartyTest::TearDown();
    }

    // Only a visible form counts, so null stands for a closed screen as well as for one that was
    // never opened. Several tests rely on that to show that nothing is open.
    static crm::TfrmHistoryNotes *screen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<crm::TfrmHistoryNotes *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Opens the screen, or calls it up again if it is already there, and gives it the focus for
    // key presses. It uses EXPECT because a gtest ASSERT cannot return from a function with a
    // result; the caller must assert on the pointer before using it.
    static crm::TfrmHistoryNotes *open(const QString &kind, const QString &key)
    {
        crm::ShowHistoryNotes(kind, key);
        crm::TfrmHistoryNotes *f = screen();
        EXPECT_NE(f, nullptr) << kind.toStdString();
        if (f)
            activate(f);
        return f;
    }

    // The statement must take the owner's name as :K, the one parameter bound here. Reads are
    // refreshed afterwards because the row does not come through the screen.
    void addOwner(const QString &sql, const QString &key) const
    {
        exec(sql, {{QStringLiteral("K"), key}});
        refreshReads();
    }
    void addCustomerNamed(const QString &name) const
    {
        addOwner(QStringLiteral("insert into CUSTOMERMASTER (SYSUNIQUEID, CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS) "
                                "values (gen_id(SYSUNIQUEID, 1), :K, 'Trade', 'Active')"),
                 name);
    }
    void addSupplierNamed(const QString &name) const
    {
        addOwner(QStringLiteral("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIERTYPE) "
                                "values (gen_id(SYSUNIQUEID, 1), :K, 'Wholesale')"),
                 name);
    }

    // The moment is given as one text, such as "2026-03-01 09:00", and split into the date and
    // time columns. A null type is stored as SQL null, which makes a note that names no kind; an
    // empty but non-null string would not do that. The note's text is derived from its reference,
    // so "morning" gets "Text of morning".
    void addNote(const QString &type, const QString &key, const QString &when, const QString &reference) const
    {
        const QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
        exec(QStringLiteral("insert into NOTESHISTORYMASTER (SYSUNIQUEID, HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                            "HISTORYNOTETIME, HISTORYNOTEREFERENCE, RECORDEDHISTORYNOTES) "
                            "values (gen_id(SYSUNIQUEID, 1), :T, :K, :D, :H, :R, :N)"),
             {{QStringLiteral("T"), type.isNull() ? QVariant() : QVariant(type)},
              {QStringLiteral("K"), key},
              {QStringLiteral("D"), at.date()},
              {QStringLiteral("H"), at.time()},
              {QStringLiteral("R"), reference},
              {QStringLiteral("N"), QStringLiteral("Text of ") + reference}});
        refreshReads();
    }

    // The references of the notes shown, in the grid's order.
    static QStringList shownNotes(crm::TfrmHistoryNotes *f)
    {
        QStringList out;
        db::DataSet &notes = *f->qryNotes_;
        // Without an open dataset there is nothing to walk, and the result is the same empty list
        // as for an owner without notes.
        if (!notes.isActive())
            return out;
        notes.first();
        while (!notes.eof()) {
            out << notes.fieldByName(QStringLiteral("HISTORYNOTEREFERENCE")).asString();
            notes.next();
        }
        // The walk moves the screen's own cursor, so it is put back on the first note; a delete
        // that follows a call therefore works on the first note shown.
        notes.first();
        return out;
    }

    static QString lastMessage()
    {
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().last().text;
    }

    static QStringList listCaptions(crm::TfrmHistoryNotes *f)
    {
        QStringList out;
        for (ui::TGridColumn *c : f->DBView->columns())
            out << c->caption();
        return out;
    }

    // Walks the screen's owner list and, unlike shownNotes(), leaves it standing at its end. Call
    // it when the test no longer needs the current owner.
    static QStringList listedKeys(crm::TfrmHistoryNotes *f, const QString &keyColumn)
    {
        QStringList out;
        db::DataSet &owners = *f->qryMaster_;
        owners.first();
        while (!owners.eof()) {
            out << owners.fieldByName(keyColumn).asString();
            owners.next();
        }
        return out;
    }
};

// The notes go in out of order, so the order shown cannot be that of entry. Dates run upwards and
// times within a date downwards: 28 February comes first, then 1 March at 15:00, then 1 March at
// 09:00.
TEST_F(HistoryNotesTest, AnOwnersNotesShowByDateAndWithinADayLatestFirst)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("morning"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 15:00"),
            QStringLiteral("afternoon"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-02-28 10:00"),
            QStringLiteral("day before"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // A key that matches an owner opens the screen on the notes page, not on the list.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(shownNotes(f), (QStringList{"day before", "afternoon", "morning"}));
    EXPECT_EQ(f->grpEntry->title(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->DBViewNotes->previewText(0), QStringLiteral("Text of day before"));
    // Browsing the notes: Add and Delete, nothing to save.
    EXPECT_TRUE(f->acAdd->isEnabled());
    EXPECT_TRUE(f->acDelete->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());
}

TEST_F(HistoryNotesTest, AddStoresTheKindTheOwnerTodayAndNowAndTheFollowUpDateWaitsForItsBox)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // The second allowed on either side lets a time stored without its fraction still fall within
    // the range: a note added at 10:00:05.7 and kept as 10:00:05 is not before 10:00:04.7.
    const QTime before = QTime::currentTime().addSecs(-1);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryNotes_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // The typing below goes to whichever widget has the focus, so the reference box must have it
    // as soon as the note is added.
    EXPECT_EQ(QApplication::focusWidget(), child(f, QStringLiteral("edtReference")));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rang about hull"));
    auto *memo = child<QPlainTextEdit>(f, QStringLiteral("memNotes"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Wants a quote"));

    QWidget *followUpDate = child(f, QStringLiteral("edtFollowUpDate"));
    EXPECT_FALSE(followUpDate->isEnabled());
    auto *followUp = child<QCheckBox>(f, QStringLiteral("chbxFollowUpRequired"));
    // The click is aimed near the left edge at half height, where the box itself is. The middle of
    // a wide check box can lie beyond its label, where a click does nothing.
    QTest::mouseClick(followUp, Qt::LeftButton, {}, QPoint(5, followUp->height() / 2));
    EXPECT_TRUE(f->qryNotes_->fieldByName(QStringLiteral("FOLLOWUPREQUIRED")).asBool());
    EXPECT_TRUE(followUpDate->isEnabled());
    QTest::mouseClick(followUp, Qt::LeftButton, {}, QPoint(5, followUp->height() / 2));
    EXPECT_FALSE(followUpDate->isEnabled());
    // The third click ticks the box again after the second cleared it, which is why the saved row
    // below must end in 1.
    QTest::mouseClick(followUp, Qt::LeftButton, {}, QPoint(5, followUp->height() / 2));

    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_FALSE(f->qryNotes_->isEditing());
    const QTime after = QTime::currentTime().addSecs(1);
    // Kind and owner were never typed: they come from the kind and key the screen was opened with.
    // Joining the columns checks them all at once, since a null in any of them would make the
    // whole text null.
    EXPECT_EQ(committed(QStringLiteral("select HISTORYNOTETYPE || '|' || LINKEDTO || '|' || HISTORYNOTEREFERENCE || '|' "
                                       "|| RECORDEDHISTORYNOTES || '|' || FOLLOWUPREQUIRED from NOTESHISTORYMASTER"))
                  .toString(),
              QStringLiteral("Customer|Harbour Marine|Rang about hull|Wants a quote|1"));
    EXPECT_EQ(committed(QStringLiteral("select HISTORYNOTEDATE from NOTESHISTORYMASTER")).toDate(), QDate::currentDate());
    const QTime at = committed(QStringLiteral("select HISTORYNOTETIME from NOTESHISTORYMASTER")).toTime();
    EXPECT_TRUE(at >= before && at <= after) << at.toString().toStdString();
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Closed, the window's size is kept for the next time.
    f->close();
    EXPECT_TRUE(settings::keyExists(settings::Hive::CurrentUser, QStringLiteral("\\Software\\Tarvane\\HistoryNotes")));
}

TEST_F(HistoryNotesTest, ANewNoteGivenUpLeavesNoRowAndTheListShows)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("not kept"));
    // The answer has to be in place before the key is pressed, because a question raised by the
    // cancel is answered while the key is being handled.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F7);
    EXPECT_FALSE(f->qryNotes_->isEditing());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from NOTESHISTORYMASTER")).toInt(), 0);
}

// The Related command of the customer master reaches this screen.
TEST_F(HistoryNotesTest, TheCustomerMastersCommandOpensTheCustomersNotes)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("theirs"));
    crm::TfrmCustomerMaster *customers = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(customers, nullptr);
    // The screen is reached through the customer form's link and not through open(), so the kind
    // and key checked below are the ones that the link hands over.
    customers->runLink(QStringLiteral("acCustomerNotes"));
    crm::TfrmHistoryNotes *f = screen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer History Notes"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(shownNotes(f), QStringList{"theirs"});
    // TearDown() above deletes only the notes screen, so the customer form is removed here.
    delete customers;
}

TEST_F(HistoryNotesTest, EachKindListsItsOwnersUnderItsCaptionAndColumns)
{
    // The two resources share one table and differ in RESOURCETYPE. That lets the test see whether
    // a kind's list also filters on the type.
    exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (gen_id(SYSUNIQUEID, 1), "
         "'Crane 1', 'Asset')");
    exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (gen_id(SYSUNIQUEID, 1), "
         "'Ann Lee', 'Employee')");
    refreshReads();
    struct Case {
        const char *kind, *caption;
        QStringList columns;
    };
    // The word for a kind is not always the start of its caption: "BOM" opens "Bills of Material
    // History Notes" and "Call Ticket" opens "Call Centre History Notes".
    const QList<Case> cases = {
        {"Company Asset", "Company Asset History Notes", {"Asset Name", "Description"}},
        {"Employee", "Employee History Notes", {"Employee Name", "Position"}},
        {"Sales Invoice", "Sales Invoice History Notes", {"Invoice No", "Status", "Inv Date", "Type", "Print Status"}},
        {"Call Ticket", "Call Centre History Notes",
         {"Ticket ID", "Call Method", "Contact", "Type", "Company", "Brief Description"}},
        {"BOM", "Bills of Material History Notes", {"Item No", "Description"}},
        {"Assembly", "Assembly History Notes", {"Order No", "Item Code", "Description"}},
        {"JobQuote", "Job Quote History Notes", {"Order No", "Description"}},
        // Compared ignoring case.
        {"purchaseship", "Purchase Shipment History Notes", {"Shipment No", "Shipment Reference"}},
    };
    // The screen is not closed between kinds, so each round also shows that the columns of the
    // kind before are gone: the captions are compared as a complete, ordered list. The empty key
    // keeps every round on the list page.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        crm::TfrmHistoryNotes *f = open(QLatin1String(c.kind), QString());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(listCaptions(f), c.columns);
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
        for (ui::TGridColumn *col : f->DBView->columns()) {
            EXPECT_GE(col->minWidth(), 100);
            // Column names are built from the field, so a column on a field CUSTOMER would be
            // called cxColumn_DBViewCUSTOMER.
            EXPECT_EQ(col->objectName(), QStringLiteral("cxColumn_DBView") + col->fieldName());
        }
    }
    // Only the assets of the resources.
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Company Asset"), QString());
    ASSERT_NE(f, nullptr);
    // Ann Lee is an Employee in the same table and must not appear among the assets.
    EXPECT_EQ(listedKeys(f, QStringLiteral("RESOURCENAME")), QStringList{"Crane 1"});
    // Every kind's owner list reads from its table, its number the list's
    // tag.
    const QList<crm::NotesOwnerKind> &kinds = crm::NotesOwnerKinds();
    // The number is fixed on purpose of the check: adding or removing a kind has to be matched
    // here. The order counts as well, since a kind's position is the tag of its list.
    ASSERT_EQ(kinds.size(), 19);
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds.at(i).word.toStdString());
        f = open(kinds.at(i).word, QString());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), kinds.at(i).caption);
        EXPECT_EQ(f->DBView->tag(), i);
        EXPECT_TRUE(f->qryMaster_->isActive());
        // One column for each field of the kind; fewer would mean a field left out, more a column
        // kept from the kind before.
        EXPECT_EQ(f->DBView->columnCount(), kinds.at(i).fields.size());
    }
}

TEST_F(HistoryNotesTest, OwnersOfDifferentKindsUnderOneNameKeepTheirOwnNotes)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    addSupplierNamed(QStringLiteral("Harbour Marine"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("customer one"));
    // The kind is stored in lower case here and must still be found under "Customer" at the end of
    // the test.
    addNote(QStringLiteral("customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-02 09:00"),
            QStringLiteral("customer two"));
    // An older note that names no kind is every such owner's.
    addNote(QString(), QStringLiteral("Harbour Marine"), QStringLiteral("2026-01-05 08:00"), QStringLiteral("old"));

    crm::TfrmHistoryNotes *f = open(QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // Of the three notes under this name only the one without a kind is the supplier's too; both
    // customer notes stay out.
    EXPECT_EQ(shownNotes(f), QStringList{"old"});
    QTest::keyClick(f, Qt::Key_F5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("supplier note"));
    QTest::keyClick(f, Qt::Key_F6);
    // A new note carries the kind the screen is open for, even where older notes of the same owner
    // carry none.
    EXPECT_EQ(committed("select HISTORYNOTETYPE || '|' || LINKEDTO from NOTESHISTORYMASTER "
                        "where HISTORYNOTEREFERENCE = 'supplier note'")
                  .toString(),
              QStringLiteral("Supplier|Harbour Marine"));

    f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // By date the note of 5 January comes before those of 1 and 2 March. The supplier's new note
    // is missing although its LINKEDTO is the same, because its kind differs.
    EXPECT_EQ(shownNotes(f), (QStringList{"old", "customer one", "customer two"}));
}

// One JOBHEADER row is the owner under both kinds. Either word must bring up the notes filed under
// Job and under JobQuote, while the Sales note with the same key Q204 stays out.
TEST_F(HistoryNotesTest, AJobAndItsQuoteShareTheirNotes)
{
    exec("insert into JOBHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERDESCRIPTION) values (gen_id(SYSUNIQUEID, 1), 'Q204', "
         "'Refit')");
    addNote(QStringLiteral("JobQuote"), QStringLiteral("Q204"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("quoted"));
    addNote(QStringLiteral("Job"), QStringLiteral("Q204"), QStringLiteral("2026-03-03 09:00"), QStringLiteral("won"));
    addNote(QStringLiteral("Sales"), QStringLiteral("Q204"), QStringLiteral("2026-03-04 09:00"),
            QStringLiteral("a sales order's"));
    for (const char *kind : {"Job", "JobQuote"}) {
        SCOPED_TRACE(kind);
        crm::TfrmHistoryNotes *f = open(QLatin1String(kind), QStringLiteral("Q204"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(shownNotes(f), (QStringList{"quoted", "won"}));
    }
}

TEST_F(HistoryNotesTest, AKeyNoOwnerHasABlankKeyAndAKindWithNoNotes)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("theirs"));
    // A key that matches no owner does not stop the screen from opening: it falls back to the
    // list, still under the caption of the kind asked for.
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Nobody Ltd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer History Notes"));

    f = open(QStringLiteral("Customer"), QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(listedKeys(f, QStringLiteral("CUSTOMER")), QStringList{"Harbour Marine"});
    // The screen is removed so that the last check means something: with it gone, a null from
    // screen() shows that the refused kind opened nothing.
    delete f;

    ui::clearShownMessages();
    // This is called directly because open() would record a failure when no screen appears, and
    // here none should.
    crm::ShowHistoryNotes(QStringLiteral("Knowledge Base"), QStringLiteral("KB1"));
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("This kind of record has no history notes"));
    EXPECT_EQ(screen(), nullptr);
}

// The note is left in Insert and the search box filled, so that opening the screen for another
// kind has both an unsaved note and a leftover search to deal with.
TEST_F(HistoryNotesTest, OpenedAgainForAnotherKindTheTypedNoteIsStoredAndTheListRebuilt)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    addSupplierNamed(QStringLiteral("Harbour Fasteners"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("half typed"));
    f->GridSearch->setText(QStringLiteral("Harb"));

    crm::TfrmHistoryNotes *again = open(QStringLiteral("Supplier"), QString());
    // The open screen is used again; a second one is not created beside it.
    EXPECT_EQ(again, f);
    // The half-typed note must be stored under the old kind and owner, which means before the
    // owner list changes to suppliers.
    EXPECT_EQ(committed("select HISTORYNOTETYPE || '|' || LINKEDTO || '|' || HISTORYNOTEREFERENCE "
                        "from NOTESHISTORYMASTER")
                  .toString(),
              QStringLiteral("Customer|Harbour Marine|half typed"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Supplier History Notes"));
    EXPECT_EQ(listCaptions(f), (QStringList{"Supplier", "Type"}));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // The list alone would not give a leftover search away, since "Harbour Fasteners" also begins
    // with "Harb". The box itself is therefore checked.
    EXPECT_TRUE(f->GridSearch->text().isEmpty());
    EXPECT_EQ(listedKeys(f, QStringLiteral("SUPPLIER")), QStringList{"Harbour Fasteners"});
    // Supplier's position in the list of kinds, counted from 0. It changes if a kind is put in
    // before it.
    EXPECT_EQ(f->DBView->tag(), 7);
}

// The activity centre's "Create Note": the notes of the row's owner, then a
// new note of that owner at once, though the list does not start on it.
TEST_F(HistoryNotesTest, TheActivityCentresNewNoteBelongsToTheRowsOwner)
{
    // This name sorts before Harbour Marine, so a note that simply went to the first owner in the
    // list would be filed under the wrong one.
    addCustomerNamed(QStringLiteral("Aardvark Yachts"));
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    // One call both opens the screen on the owner and starts the note, so the dataset must already
    // be in Insert when the screen is found.
    crm::AddHistoryNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    crm::TfrmHistoryNotes *f = screen();
    ASSERT_NE(f, nullptr);
    activate(f);
    ASSERT_EQ(f->qryNotes_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->grpEntry->title(), QStringLiteral("Harbour Marine"));
    QWidget *reference = child(f, QStringLiteral("edtReference"));
    reference->setFocus();
    QTest::keyClicks(reference, QStringLiteral("From the centre"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(committed("select HISTORYNOTETYPE || '|' || LINKEDTO || '|' || HISTORYNOTEREFERENCE from "
                        "NOTESHISTORYMASTER")
                  .toString(),
              QStringLiteral("Customer|Harbour Marine|From the centre"));

    // A kind with no notes opens nothing, and the screen still open for
    // customers starts no note of its own owner.
    ui::clearShownMessages();
    // The screen is still open on Harbour Marine from the first part. If the refused call went on
    // to Add regardless, the note would start there.
    crm::AddHistoryNote(QStringLiteral("Knowledge Base"), QStringLiteral("KB1"));
    EXPECT_EQ(lastMessage(), QStringLiteral("This kind of record has no history notes"));
    EXPECT_FALSE(f->qryNotes_->isEditing());

    // An owner who is not there: no note goes to the row the list stands on.
    ui::clearShownMessages();
    crm::AddHistoryNote(QStringLiteral("Customer"), QStringLiteral("Nobody Ltd"));
    EXPECT_EQ(lastMessage(), QStringLiteral("There is no Customer \"Nobody Ltd\": choose one in the list before "
                                            "adding a note"));
    EXPECT_FALSE(f->qryNotes_->isEditing());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Told once, the user's own Add is for the row chosen.
    f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Aardvark Yachts"));
    // The refusal above must not outlast its message: once the user picks a row, Add works again
    // and takes that row as its owner.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryNotes_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryNotes_->fieldByName(QStringLiteral("LINKEDTO")).asString(), QStringLiteral("Aardvark Yachts"));
    // The count stays at 1, the note saved from the centre. The one just started is not stored,
    // and TearDown() gives it up.
    EXPECT_EQ(committed("select count(*) from NOTESHISTORYMASTER").toInt(), 1);
}

// With no owner listed there is no one to file a note under: Add says so
// and stores nothing.
TEST_F(HistoryNotesTest, AddWithNoOwnerListedSaysSoAndStoresNothing)
{
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Project"), QString());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->isEmpty());
    // Add stays enabled over an empty list; the reason for refusing is given as a message when it
    // is pressed.
    EXPECT_TRUE(f->acAdd->isEnabled());
    ui::clearShownMessages();
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_EQ(lastMessage(), QStringLiteral("There is no Project in the list to add a note to"));
    EXPECT_FALSE(f->qryNotes_->isEditing());
    // The refusal leaves the user on the list and does not turn to an empty notes page.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(committed("select count(*) from NOTESHISTORYMASTER").toInt(), 0);
}

// A delete reads the owners again as stored now, and the page goes on with
// the same owner's notes (neither another owner's nor an empty list's).
TEST_F(HistoryNotesTest, ADeleteReadsTheOwnersAgainAndKeepsToTheOwner)
{
    // The owner under test stands between two others, so a re-read list that settled on its first
    // or last row would show up as the wrong owner.
    for (const char *name : {"Aardvark Yachts", "Harbour Marine", "Zephyr Boats"})
        addCustomerNamed(QLatin1String(name));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-01 09:00"),
            QStringLiteral("first"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2026-03-02 09:00"),
            QStringLiteral("second"));
    addNote(QStringLiteral("Customer"), QStringLiteral("Zephyr Boats"), QStringLiteral("2026-03-02 09:00"),
            QStringLiteral("zephyr's"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Another user adds a customer meanwhile.
    addCustomerNamed(QStringLiteral("Quay Cafe"));
    // Any question the two deletes raise is answered with yes; the answerer stays in place for
    // both.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });

    // No note was chosen, so the current one goes, which is the first by date: "first" of 1 March,
    // leaving "second".
    f->acDelete->trigger();
    EXPECT_EQ(committed("select list(HISTORYNOTEREFERENCE) from NOTESHISTORYMASTER where LINKEDTO = 'Harbour Marine'")
                  .toString(),
              QStringLiteral("second"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // The list has been read again by now, so its cursor must have been brought back to the owner.
    // The title and the notes shown below have to agree with it.
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->grpEntry->title(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(shownNotes(f), QStringList{"second"});
    EXPECT_TRUE(f->acDelete->isEnabled());

    f->acDelete->trigger();
    EXPECT_TRUE(shownNotes(f).isEmpty());
    // With the last note gone there is nothing to delete, but the owner is still current, so Add
    // stays available.
    EXPECT_FALSE(f->acDelete->isEnabled());
    EXPECT_TRUE(f->acAdd->isEnabled());
    // The one note left is Zephyr Boats', which neither delete may touch.
    EXPECT_EQ(committed("select count(*) from NOTESHISTORYMASTER").toInt(), 1);
    // Quay Cafe was added after the screen opened, so it can only be listed if the owners were
    // read again. This check comes last because listedKeys() moves the owner list off its row.
    EXPECT_TRUE(listedKeys(f, QStringLiteral("CUSTOMER")).contains(QStringLiteral("Quay Cafe")));
}

// Add, Save, Cancel and Delete are buttons of the notes page only; the
// keys work from the list all the same, and "Close" closes the screen.
TEST_F(HistoryNotesTest, TheRecordButtonsShowOnTheNotesPageOnly)
{
    addCustomerNamed(QStringLiteral("Harbour Marine"));
    crm::TfrmHistoryNotes *f = open(QStringLiteral("Customer"), QString());
    ASSERT_NE(f, nullptr);
    const QStringList buttons{"btnAdd", "btnSave", "btnCancel", "btnDelete"};
    // Collects the names of the visible buttons in the order of the list above, so comparing with
    // that whole list asks for all four at once.
    const auto shown = [&] {
        QStringList out;
        for (const QString &name : buttons)
            if (auto *b = child<QPushButton>(f, name); b && b->isVisible())
                out << name;
        return out;
    };
    EXPECT_EQ(shown(), QStringList());
    // The key starts a note although btnAdd is hidden on the list page. The screen was opened
    // without a key, so the note is for the row the list stands on.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryNotes_->state(), db::DataSetState::Insert);
    EXPECT_EQ(shown(), buttons);
    // The dataset is cancelled directly and the page changed by hand, so the buttons have to
    // follow the page itself and not the Cancel command.
    f->qryNotes_->cancel();
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(shown(), QStringList());

    auto *close = child<QPushButton>(f, QStringLiteral("btnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    // screen() counts visible windows only, so this holds once the form is closed, whether or not
    // it has been deleted.
    EXPECT_EQ(screen(), nullptr);
}

} // namespace
