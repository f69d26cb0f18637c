// The packing containers screen driven as a user drives it: adding one or
// many containers through "New Container", the adding instance the delivery
// screen opens, the list's status conditions, the detail page's shown
// fields, the allowable products' item code, the hold toggle, the label run
// and the pending-changes question on close.
#include "salestest.h"

#include "core/screenregistry.h"
#include "core/standins.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "sales/frmcontainers.h"
#include "sales/frmnewcontainer.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using sales::TfrmContainerLabels;
using sales::TfrmContainers;
using sales::TfrmNewContainer;

// Drives the real containers screen through its actions, keys and dialogs, then compares its
// datasets with what is stored. A test puts rows in first, opens the screen by its registered
// routine and lets events run after each step, since the screen reacts through the event loop.
// Modal questions hold up the code that raises them, so the answer is arranged before the step
// that asks. The screen's own datasets are read directly to tell whether a line is being entered
// or has been saved.
class ContainersTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // The two types differ where the label test needs it: PALLET names a label output and BIN
        // does not. The prefix P is also what the numbered containers start with.
        rows({QStringLiteral("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE, CONTAINERPREFIX, LABELREPORT) "
                             "values ('PALLET', 'P', 'Pallet Label')"),
              QStringLiteral("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE, CONTAINERPREFIX) values ('BIN', 'B')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('W1', 'Watering can', 'EA')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        // The type that "New Container" is expected to offer.
        setOption(QStringLiteral("CONTAINERTYPE"), QStringLiteral("PALLET"));
        // Messages left from the set-up would otherwise be taken for the screen's own by
        // lastMessageText().
        ui::clearShownMessages();
    }

    // The visible containers screen made last (the adding one when asked).
    static TfrmContainers *shown(bool adding = false)
    {
        // A closed screen may still exist as a hidden widget, so visible ones alone count. The
        // result stays null when no instance of the asked kind is open.
        TfrmContainers *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmContainers *>(w); f && f->isVisible() && f->isAdding() == adding)
                found = f;
        return found;
    }

    TfrmContainers *open(bool adding = false, const QString &reference = QString())
    {
        // The screen is opened by its registered name, with the adding flag as 1 or 0. The adding
        // instance asks its question while opening, so answerNewContainer() has to come before
        // open(true).
        core::CallOpenRoutine(QStringLiteral("ShowContainers"), {adding ? 1 : 0, reference});
        settle();
        // Looks for an instance of the same kind as asked for; the result may be null, which is
        // why the callers assert it before use.
        TfrmContainers *f = shown(adding);
        if (f)
            activate(f);
        settle();
        return f;
    }

    static void settle()
    {
        // Ten rounds of 10 ms give queued calls and short timers about a tenth of a second to run.
        // A single pass would miss events that are posted by other events.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // Selecting the whole text first makes the typed keys replace it instead of adding to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // "New Container" answered with the quantity and, when given, a typed
    // reference; the reference it offered is kept in offeredReference.
    void answerNewContainer(int quantity, const QString &reference = QString(), bool typeReference = false)
    {
        // The function returns before the dialog exists, so the arguments are captured by value;
        // the offered texts go into members, where the test can read them afterwards.
        whenModal([this, quantity, reference, typeReference](QWidget *modal) {
            auto *d = qobject_cast<TfrmNewContainer *>(modal);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("New Container"));
            // Read before anything is typed, as typing would replace the reference the dialog came
            // up with.
            offeredReference = d->edtReference->text();
            offeredType = d->edtContainerType->text();
            d->edtContainerQty->setValue(quantity);
            if (typeReference)
                type(d->edtReference, reference);
            // Ends the modal dialog, and the code that opened it carries on from here.
            d->btnOK->click();
        });
    }
    // Overwritten by each answered dialog, so they must be read before the next one opens.
    QString offeredReference, offeredType;

    // Walks the list's own dataset and leaves it at the end, so a test that needs a certain
    // container afterwards has to locate it again.
    static QStringList listed(TfrmContainers *f)
    {
        QStringList ids;
        db::SqlDataSet *list = f->qryMaster_;
        for (list->first(); !list->eof(); list->next())
            ids << list->fieldByName(QStringLiteral("CONTAINERID")).asString();
        return ids;
    }

    // Writes the container past the screen, so a test can start from any status. It belongs before
    // open(), as the list is read from the table.
    void container(const char *id, const char *status, const char *type = "PALLET")
    {
        exec(QStringLiteral("insert into PACKINGCONTAINERS (CONTAINERID, CONTAINERSTATUS, CONTAINERTYPE) "
                            "values (:I, :S, :T)"),
             {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("T"), QLatin1String(type)}});
        refreshReads();
    }

    static bool shownOnDetail(TfrmContainers *f, const char *name)
    {
        auto *w = f->findChild<QWidget *>(QLatin1String(name));
        // isHidden() tells of the field itself and not of the page around it, so a field can count
        // as shown while another tab is in front; isVisible() would be false there. An unknown
        // name counts as not shown.
        return w && !w->isHidden();
    }

    static QWidget *page(TfrmContainers *f, const char *name)
    {
        return f->findChild<QWidget *>(QLatin1String(name));
    }
};

TEST_F(ContainersTest, NewContainersOneOrManyAndFromADelivery)
{
    // One container is entered by hand on the detail page, several are made at once by the
    // database, and these two paths are told apart by made and onDetail.
    struct Case {
        const char *what;
        bool fromDelivery;
        int quantity;
        int made;        // containers stored after OK
        bool onDetail;   // a new container is being entered
    };
    const QString reference = QStringLiteral("Sales Delivery: 1001 Order No: SO210 Customer: ACME");
    const Case cases[] = {
        {"five at once", false, 5, 5, false},
        {"one", false, 1, 0, true},
        {"from a delivery", true, 1, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows of the case before would spoil the counts, which go over the whole table.
        exec(QStringLiteral("delete from PACKINGCONTAINERS"));
        refreshReads();
        // Arranged ahead of both branches, because the delivery's instance asks during open() and
        // the main one at acAdd.
        answerNewContainer(c.quantity);
        TfrmContainers *f = nullptr;
        if (c.fromDelivery) {
            // The adding instance asks at once, with the delivery's reference.
            f = open(true, reference);
            ASSERT_TRUE(f);
            EXPECT_EQ(offeredReference, reference);
        } else {
            f = open();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Containers"));
            f->acAdd->trigger();
            settle();
            EXPECT_EQ(offeredReference, QString());
        }
        EXPECT_EQ(offeredType, QStringLiteral("PALLET"));
        // With a quantity of 1 nothing is stored yet: the row exists only as an insert in the
        // entry dataset until it is saved.
        EXPECT_EQ(count(QStringLiteral("PACKINGCONTAINERS")), c.made);
        if (c.onDetail) {
            // Asserted, since the following steps type into this new record and would otherwise
            // edit something else.
            ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
            EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
            EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtContainerID"))->isEnabled());
            EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CONTAINERTYPE")).asString(),
                      QStringLiteral("PALLET"));
            EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CONTAINERREFERENCE")).asString(),
                      c.fromDelivery ? reference : QString());
            type(f->findChild<QLineEdit *>(QStringLiteral("edtContainerID")), QStringLiteral("PAL-1"));
            f->acSave->trigger();
            settle();
            ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
            // The status Empty was not typed anywhere and comes with the new record. Without a
            // reference the line simply ends after the last bar.
            EXPECT_EQ(row(QStringLiteral("select CONTAINERID, CONTAINERSTATUS, CONTAINERTYPE, CONTAINERREFERENCE "
                                         "from PACKINGCONTAINERS")),
                      QStringLiteral("PAL-1|Empty|PALLET|") + (c.fromDelivery ? reference : QString()));
            // A saved container keeps its id.
            EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtContainerID"))->isEnabled());
        } else {
            // The database numbers them; the list is on the newest.
            EXPECT_EQ(count(QStringLiteral("PACKINGCONTAINERS"), QStringLiteral("CONTAINERID starting with 'P' "
                                                                              "and CONTAINERSTATUS='Empty'")),
                      5);
            // The largest SYSUNIQUEID belongs to the container made last, and the list's current
            // row must be that one.
            EXPECT_EQ(db::variantText(f->qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()),
                      row(QStringLiteral("select max(SYSUNIQUEID) from PACKINGCONTAINERS")));
        }
        if (c.fromDelivery) {
            // The next container of the same instance starts without it.
            answerNewContainer(3);
            // The save left the detail page in front; adding starts from the list again, as it did
            // in the first case.
            f->pcMaster->setCurrentWidget(f->tsList);
            f->acAdd->trigger();
            settle();
            // The delivery's reference belongs to the first container alone. PAL-1 carries it and
            // the three made now do not, so three of the four rows have none.
            EXPECT_EQ(offeredReference, QString());
            EXPECT_EQ(count(QStringLiteral("PACKINGCONTAINERS"), QStringLiteral("CONTAINERREFERENCE is null "
                                                                              "or CONTAINERREFERENCE=''")),
                      3);
            // It stands beside the main instance.
            EXPECT_EQ(shown(false), nullptr);
        }
        // Closed before the next round, or shown() could pick this instance instead of the new
        // one.
        f->close();
        settle();
    }
}

TEST_F(ContainersTest, TheListAndTheDetailFollowTheStatus)
{
    container("C-EMPTY", "Empty");
    container("C-SHIP", "Shipped");
    container("C-SCRAP", "Scrapped");
    // The SSCC option is set on the shipped container alone, so the loop below sees its code field
    // both hidden and shown.
    exec(QStringLiteral("update PACKINGCONTAINERS set SSCCOPTION='Manual SSCC' where CONTAINERID='C-SHIP'"));
    TfrmContainers *f = open();
    ASSERT_TRUE(f);
    // Three containers are stored, but without the check box the shipped and the scrapped one stay
    // out.
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("C-EMPTY")});
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Shipped Status"));
    // The box adds the shipped container and nothing more: C-SCRAP is still left out.
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("C-EMPTY"), QStringLiteral("C-SHIP")}));

    struct Case {
        const char *id;
        bool scrapShown, ssccShown;
    };
    for (const Case c : {Case{"C-EMPTY", true, false}, Case{"C-SHIP", false, true}}) {
        SCOPED_TRACE(c.id);
        // The round before ended on the contents page, so the next container has to be chosen from
        // the list page.
        f->pcMaster->setCurrentWidget(f->tsList);
        // listed() has run the dataset to its end, so the row is looked up by its id before the
        // detail page is opened.
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CONTAINERID"), QLatin1String(c.id)));
        f->showEntryPage();
        settle();
        EXPECT_EQ(shownOnDetail(f, "chkScrapContainer"), c.scrapShown);
        EXPECT_EQ(shownOnDetail(f, "edtSSCCCode"), c.ssccShown);
        EXPECT_EQ(shownOnDetail(f, "lblSSCCCode"), c.ssccShown);
        EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtContainerID"))->isEnabled());
        // The child pages name the container; the contents are only shown.
        f->pcMaster->setCurrentWidget(page(f, "tsContents"));
        settle();
        EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbContents"))->title(),
                  QStringLiteral("Container ID: ") + QLatin1String(c.id));
        // With the contents page in front, adding and deleting are off for either status.
        EXPECT_FALSE(f->acAdd->isEnabled());
        EXPECT_FALSE(f->acDelete->isEnabled());
    }
    f->close();
}

TEST_F(ContainersTest, AllowableProductsTakeExistingItemsOnly)
{
    container("C-1", "Empty");
    TfrmContainers *f = open();
    ASSERT_TRUE(f);
    f->showEntryPage();
    f->pcMaster->setCurrentWidget(page(f, "tsRestrict"));
    settle();
    // F5 is sent to the screen as a whole, so the page must really be in front for the new line to
    // land in the allowable products.
    ASSERT_EQ(f->pcMaster->currentWidget(), page(f, "tsRestrict"));
    ui::TGridDBTableView *view = f->linesView(2);
    const int code = columnOf(view, QStringLiteral("LINECODE"));

    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryRestrict_->state(), db::DataSetState::Insert);
    // The position of the line being entered, kept because the code is typed into the same cell
    // twice.
    const int r = f->qryRestrict_->recNo();
    ui::clearShownMessages();
    typeIntoCell(view, r, code, QStringLiteral("zzz"));
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Item Code does not exist"));
    // The refused code is taken out of the field and the cell keeps the focus, so the user can
    // type another at once.
    EXPECT_TRUE(f->qryRestrict_->fieldByName(QStringLiteral("LINECODE")).asString().isEmpty());
    EXPECT_EQ(view->currentIndex().column(), code);
    // Escape leaves the cell's editor before the second try. It goes to the editor when that has
    // the focus, and otherwise to the view.
    QTest::keyClick(view->focusWidget() ? view->focusWidget() : view, Qt::Key_Escape);
    settle();

    typeIntoCell(view, r, code, QStringLiteral("w1"));
    settle();
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    ASSERT_EQ(f->qryRestrict_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Typed as w1, the code is stored as the item master writes it, W1, and the description is
    // filled in from the item.
    EXPECT_EQ(row(QStringLiteral("select CONTAINERID, LINECODE, LINEDESCRIPTION from PACKINGCONTAINERRESTRICT")),
              QStringLiteral("C-1|W1|Watering can"));
    f->close();
}

TEST_F(ContainersTest, TheHoldLogTogglesAndTheCleaningLogIsDated)
{
    container("C-1", "Empty");
    TfrmContainers *f = open();
    ASSERT_TRUE(f);
    f->showEntryPage();
    f->pcMaster->setCurrentWidget(page(f, "tsHoldLog"));
    settle();
    // On the hold log page the delete action is off, so lines can be added but not taken out here.
    EXPECT_FALSE(f->acDelete->isEnabled());
    // A new line takes the status opposite to the line before it, and the first one puts the
    // container on hold. Each must be saved before the next F5, as the following status depends on
    // it.
    for (const char *expected : {"On Hold", "Off Hold", "On Hold"}) {
        QTest::keyClick(f, Qt::Key_F5);
        ASSERT_EQ(f->qryHoldLog_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryHoldLog_->fieldByName(QStringLiteral("HOLDSTATUS")).asString(), QLatin1String(expected));
        EXPECT_FALSE(f->qryHoldLog_->fieldByName(QStringLiteral("HOLDTIMESTAMP")).isNull());
        QTest::keyClick(f, Qt::Key_F6);
        settle();
        ASSERT_EQ(f->qryHoldLog_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    }
    // The inner select sorts by SYSUNIQUEID, so the joined text shows the statuses in the order in
    // which they were saved.
    EXPECT_EQ(row(QStringLiteral("select list(HOLDSTATUS, '/') from (select HOLDSTATUS from PACKINGCONTAINERHOLD "
                                 "where CONTAINERID='C-1' order by SYSUNIQUEID)")),
              QStringLiteral("On Hold/Off Hold/On Hold"));

    f->pcMaster->setCurrentWidget(page(f, "tsCleanLog"));
    settle();
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryCleanLog_->state(), db::DataSetState::Insert);
    // Compared by date alone, whatever time of day the value may carry.
    EXPECT_EQ(f->qryCleanLog_->fieldByName(QStringLiteral("CLEANDATE")).value().toDateTime().date(),
              QDate::currentDate());
    // Drops the unsaved line, so that closing finds no pending change to ask about.
    f->qryCleanLog_->cancel();
    f->close();
}

TEST_F(ContainersTest, LabelsRunTheTypesLabelOutputOnTheNewRecords)
{
    container("P-7", "Empty");
    container("B-2", "Empty", "BIN");
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    TfrmContainers *f = open();
    ASSERT_TRUE(f);
    for (const char *id : {"P-7", "B-2"}) {
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CONTAINERID"), QLatin1String(id)));
        f->btnLabels->click();
        settle();
        // The dialog is not modal: the click returns and the window is looked for among the
        // visible ones. The first round's window was closed by OK and is passed over in the
        // second.
        TfrmContainerLabels *d = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<TfrmContainerLabels *>(w); l && l->isVisible())
                d = l;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Container Labels"));
        // The defaults, one copy and the first option, are accepted as they stand and must turn up
        // in the stored record below.
        EXPECT_EQ(d->edtLabelQty->value(), 1);
        EXPECT_EQ(d->cbxOption->currentIndex(), 0);
        EXPECT_EQ(d->cbxOption->currentText(), QStringLiteral("Container Label"));
        d->btnOK->click();
        settle();
    }
    ASSERT_EQ(runs.size(), 2);
    // The key of the record written for P-7, which the label output needs in order to find what it
    // has to print.
    const QString key = row(QStringLiteral("select LABELRECORDSID from CONTAINERLABELRECORDS where CONTAINERID='P-7'"));
    EXPECT_EQ(row(QStringLiteral("select CONTAINERID, LABELOPTION, LABELCOUNT from CONTAINERLABELRECORDS "
                                 "where LABELRECORDSID=") + key),
              QStringLiteral("P-7|Container Label|1"));
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Pallet Label"));
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(runs[0].DeviceIndex, 1);
    // The condition is one quoted text of a name and the key: a record with key 12 would give
    // "SCREENPARAM;12", quotes included.
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;") + key + QStringLiteral("\""));
    // A type without a label output prints with the standard one.
    EXPECT_EQ(runs[1].OutputName, QStringLiteral("Container Labels"));
    f->close();
}

TEST_F(ContainersTest, ClosingWhileEditedAsksAndSavesOnYes)
{
    container("C-1", "Empty");
    TfrmContainers *f = open();
    ASSERT_TRUE(f);
    f->showEntryPage();
    settle();
    // Typing into the field is enough to put the entry dataset into edit; no action has to be
    // called first.
    type(f->findChild<QLineEdit *>(QStringLiteral("edtReference")), QStringLiteral("Returned by ACME"));
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    // Set before the close, which asks its question on the way. Confirmations get Yes, and any
    // other message is answered by its default button, so nothing is left waiting.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.kind == ui::MsgKind::Confirmation ? ui::mrYes : ui::modalResultOf(r.defaultButton);
    });
    ui::clearShownMessages();
    f->close();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    // Read from the table, so the text was really saved by the answer and not just kept in the
    // closed screen.
    EXPECT_EQ(row(QStringLiteral("select CONTAINERREFERENCE from PACKINGCONTAINERS")), QStringLiteral("Returned by ACME"));
    // The screen opened again loads its list anew, and its one container must show the saved
    // reference.
    TfrmContainers *again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->qryMaster_->fieldByName(QStringLiteral("CONTAINERREFERENCE")).asString(),
              QStringLiteral("Returned by ACME"));
    again->close();
}

} // namespace
