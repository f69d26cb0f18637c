// Batch price updates on the screen: a new batch's defaults and checks, a
// "Sell Price" batch whose lines are generated on the way to the Lines
// page with their figures, select and de-select, and a posting that writes
// every ticked price or, refused, nothing.
#include "itemstest.h"

#include "items/pricing/frmbatchpriceupdate.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace items;

// Works through the real form and database. SetUp seeds the prices that the expected figures below
// are calculated from, so changing a seeded price or category means recalculating the rows and
// captions checked in the posting test.
class BatchPriceUpdateTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // P1 to P3 fall in category C1 and Q1 in C2, so a batch over C1 must give three lines and
        // leave Q1 out. P3 has a sell price of zero, the case in which percentages cannot be
        // divided out. The rounding style is set before a form opens, because it shows up both in
        // a label and in the generated prices.
        for (const char *sql : {
                 "update PRICINGRULES set ROUNDSTYLE='Round Up'",
                 "insert into CATEGORIES (CATEGORY) values ('C1')",
                 "insert into CATEGORIES (CATEGORY) values ('C2')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY, STDSELLPRICE, STDBUYPRICE) values ('P1', 'C1', 9.99, 5)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY, STDSELLPRICE, STDBUYPRICE) values ('P2', 'C1', 20, 12)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY, STDSELLPRICE, STDBUYPRICE) values ('P3', 'C1', 0, 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY, STDSELLPRICE, STDBUYPRICE) values ('Q1', 'C2', 7, 3)",
             })
            exec(QLatin1String(sql));
    }

    // Finds the form among the visible top-level widgets, since the call that shows it hands
    // nothing back here. The result is nullptr when no such form is visible, so a test asserts on
    // it before going on.
    static TfrmBatchPriceUpdate *open()
    {
        ShowBatchPriceUpdate();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmBatchPriceUpdate *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Enters text the way a user does: select the old content, type over it, then move the focus
    // to another control so that the edit is left. The events processed afterwards let any queued
    // reaction to that run before the next step. In a widget that is not a QLineEdit nothing is
    // selected first.
    static void typeInto(QWidget *edit, const QString &text, QWidget *next)
    {
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // Looks the column up by field name, so the checks don't depend on the order of the columns.
    // The result is the displayed text, formatting included, not the stored value.
    static QString cell(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->model()->index(row, columnOf(view, field)).data().toString();
    }

    static QString caption(ui::TGridDBTableView *view, const QString &field)
    {
        return view->model()->headerData(columnOf(view, field), Qt::Horizontal).toString();
    }

    // A new "Sell Price" batch over category C1: +15 %, step 0.05, with its
    // lines generated on the way to the Lines page.
    static void makeSellBatch(TfrmBatchPriceUpdate *f)
    {
        // F5 on the list grid starts the new batch; the state is checked before anything is typed.
        // ASSERT_EQ needs a function returning void and ends only this helper, not the test that
        // called it.
        QTest::keyClick(f->DBView, Qt::Key_F5);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // The click goes near the left edge, on the button's indicator. A radio button can be
        // wider than its text, and a click in the middle of the widget could then miss the part
        // that reacts.
        QTest::mouseClick(f->rbSell, Qt::LeftButton, {}, QPoint(6, f->rbSell->height() / 2));
        ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("UPDATETYPE")).asString(), QStringLiteral("Sell Price"));
        auto *reference = f->component<QLineEdit>(QStringLiteral("edtReference"));
        typeInto(f->component<QWidget>(QStringLiteral("edtFromCategory")), QStringLiteral("C1"), reference);
        typeInto(f->component<QWidget>(QStringLiteral("edtToCategory")), QStringLiteral("C1"), reference);
        typeInto(f->component<QWidget>(QStringLiteral("edtSellChangePercent")), QStringLiteral("15"), reference);
        auto *nearest = f->component<ui::TDBComboBox>(QStringLiteral("cbxSellNearest"));
        nearest->setFocus();
        // Setting the index from code does not emit textActivated, which Qt keeps for a choice
        // made by the user. It is therefore emitted by hand, and the focus then moves on as it
        // would after a real choice.
        nearest->setCurrentIndex(nearest->findText(QStringLiteral("0.05")));
        emit nearest->textActivated(nearest->currentText());
        reference->setFocus();
        QCoreApplication::processEvents();
        typeInto(reference, QStringLiteral("Spring"), f->component<QWidget>(QStringLiteral("edtFromCode")));
        // Cleared here so that the messages the caller reads afterwards come only from the page
        // change below.
        ui::clearShownMessages();
        // Changing the page is itself the trigger: it asks for the save and generates the lines.
        // The events and the short wait give queued work time to finish before the caller looks at
        // the page.
        f->pcMaster->setCurrentWidget(f->linesPage());
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
};

TEST_F(BatchPriceUpdateTest, ANewBatchHasItsDefaultsAndItsChecks)
{
    TfrmBatchPriceUpdate *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Price Update"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Updated Status"));
    QTest::keyClick(f->DBView, Qt::Key_F5);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    db::SqlDataSet *e = f->qryMasterEntry_;
    EXPECT_EQ(e->fieldByName(QStringLiteral("PRICINGBATCHSTATUS")).asString(), QStringLiteral("Planned"));
    EXPECT_EQ(e->fieldByName(QStringLiteral("PRICINGBATCHDATE")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(e->fieldByName(QStringLiteral("ITEMORDESCRIPTOR")).asString(), QStringLiteral("Items"));
    EXPECT_TRUE(f->rbBuy->isChecked());
    EXPECT_EQ(f->component<ui::TDBComboBox>(QStringLiteral("cbxBasedOnBuy"))->currentText(), QStringLiteral("Std Buy Price"));
    EXPECT_EQ(f->component<ui::TDBComboBox>(QStringLiteral("cbxBuyNearest"))->currentText(), QStringLiteral("0.01"));
    EXPECT_EQ(f->component<QLabel>(QStringLiteral("lblBuyNearest"))->text(), QStringLiteral("Round Up to the nearest"));
    // Only the chosen setting's controls are open.
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("edtBuyChangePercent"))->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtSellChangePercent"))->isEnabled());
    // An unsaved batch without lines cannot be posted; the posting test sees the button open once
    // lines exist.
    EXPECT_FALSE(f->btnPost->isEnabled());

    // A sell update without its base is refused, the batch kept as typed.
    QTest::mouseClick(f->rbSell, Qt::LeftButton, {}, QPoint(6, f->rbSell->height() / 2));
    // Choosing the sell update fills in its base by itself, so the field has to be cleared by hand
    // to reach the refusal.
    EXPECT_EQ(e->fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString(), QStringLiteral("Std Sell Price"));
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("edtSellChangePercent"))->isEnabled());
    e->fieldByName(QStringLiteral("CALCULATIONMETHOD")).clear();
    // F6 asks for the save. The dataset still being in Insert and the table still being empty show
    // that the check stopped it before anything was written.
    QTest::keyClick(f->component<QWidget>(QStringLiteral("edtReference")), Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select the Based On value"));
    EXPECT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGBATCHUPDATE")).toInt(), 0);

    // The same key now gives another message: which value is required depends on the kind of
    // update chosen.
    QTest::mouseClick(f->rbSpecific, Qt::LeftButton, {}, QPoint(6, f->rbSpecific->height() / 2));
    QTest::keyClick(f->component<QWidget>(QStringLiteral("edtReference")), Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a price level"));
    QTest::keyClick(f->component<QWidget>(QStringLiteral("edtReference")), Qt::Key_F7);
}

// The steps build on each other: generate, refuse a post, lift the refusal, post again. Each one
// starts from the state the one before left in the form and the database, so they cannot be
// reordered.
TEST_F(BatchPriceUpdateTest, ASellBatchIsGeneratedCheckedAndPostedWhole)
{
    TfrmBatchPriceUpdate *f = open();
    ASSERT_NE(f, nullptr);
    makeSellBatch(f);
    // All the texts are collected because the page change shows more than one message, and the
    // last alone would not prove the question before it.
    QStringList shown;
    for (const ui::MessageRequest &m : ui::shownMessages())
        shown << m.text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Are you ready to save this batch and generate lines?"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Batch lines will now be generated"))) << shown.join('|').toStdString();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    // After the save the form must hold the key of the stored row. The select needs no condition
    // because this is the only batch in the table.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong(),
              committed(QStringLiteral("select SYSUNIQUEID from PRICINGBATCHUPDATE")).toLongLong());
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    EXPECT_EQ(f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("Batch No: 1 [Planned]"));
    ui::TGridDBTableView *v = f->DBViewLines;
    EXPECT_EQ(caption(v, QStringLiteral("OLDPRICE")), QStringLiteral("Old Sell Price"));
    EXPECT_EQ(caption(v, QStringLiteral("REFERENCEVALUE")), QStringLiteral("Buy Price"));
    EXPECT_EQ(caption(v, QStringLiteral("NEWPRICE")), QStringLiteral("New Sell Price"));

    // P1 9.99 + 15 % = 11.4885, up to 11.50; P2 23; P3 nothing to show.
    ASSERT_EQ(v->model()->rowCount(), 3);
    // Margin is the share of the new price above the buy price: for P1 (11.50 - 5) / 11.50 = 56.52
    // %, for P2 (23 - 12) / 23 = 47.83 %. The difference is new less old, 11.50 - 9.99 = 1.51. The
    // change is expected as 15 for P1 too, although 1.51 on 9.99 comes to about 15.1 %.
    struct Row {
        const char *code, *price, *margin, *diff, *change;
    };
    // Value Difference is an amount: the currency's two decimals.
    const Row rows[] = {{"P1", "11.5", "56.52", "1.51", "15"}, {"P2", "23", "47.83", "3.00", "15"}, {"P3", "0", "", "", ""}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].code);
        EXPECT_EQ(cell(v, r, QStringLiteral("LINECODE")), QLatin1String(rows[r].code));
        // The price is compared as a number, so trailing zeros don't matter. The other figures are
        // compared as displayed text, which also tells P3's blanks from zeros.
        EXPECT_DOUBLE_EQ(cell(v, r, QStringLiteral("NEWPRICE")).toDouble(), QString::fromLatin1(rows[r].price).toDouble());
        EXPECT_EQ(cell(v, r, QStringLiteral("Margin")), QLatin1String(rows[r].margin));
        EXPECT_EQ(cell(v, r, QStringLiteral("ValueDiff")), QLatin1String(rows[r].diff));
        EXPECT_EQ(cell(v, r, QStringLiteral("ChangePercent")), QLatin1String(rows[r].change));
    }
    // The selection is fixed once there are lines.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtFromCategory"))->isEnabled());
    EXPECT_FALSE(f->rbBuy->isEnabled());
    EXPECT_TRUE(f->btnPost->isEnabled());

    // Tick all, untick P3, and post: refused by the database, nothing
    // changes; then posted.
    f->pcMaster->setCurrentWidget(f->linesPage());
    // The ticks are read back from the table with no save in between, so ticking all must store
    // them at once, P3 included.
    QTest::mouseClick(f->btnCheckAll, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGBATCHUPDATELINES where SELECTEDFORUPDATE=1")).toInt(), 3);
    exec(QStringLiteral("update PRICINGBATCHUPDATELINES set SELECTEDFORUPDATE=0 where LINECODE='P3'"));
    // While REFUSEP2 holds a row, P2's item row cannot be changed.
    exec(QStringLiteral("create table REFUSEP2 (ON_ smallint)"));
    // The row works as a switch: deleting it later lifts the refusal while the trigger stays in
    // place.
    exec(QStringLiteral("insert into REFUSEP2 values (1)"));
    exec(QStringLiteral("create exception TEST_REFUSED 'P2 may not change now'"));
    // Only P2 is refused and P1's own update is let through, so a post that kept the lines it had
    // managed to write could leave P1 changed.
    exec(QStringLiteral("create trigger TEST_REFUSEP2 for ITEMMASTER before update position 50 as begin "
                        "if (new.ITEMCODE = 'P2' and exists (select 1 from REFUSEP2)) then exception TEST_REFUSED; end"));
    // The inner select sorts the items because list() joins values in the order it receives them.
    // Starting with 'P' leaves Q1 out, and the prices appear with the column's four decimals.
    const auto prices = [this] {
        return committed(QStringLiteral("select list(ITEMCODE || '=' || STDSELLPRICE, ',') from "
                                        "(select * from ITEMMASTER where ITEMCODE starting 'P' order by ITEMCODE)"))
            .toString();
    };
    f->pcMaster->setCurrentWidget(f->tsEntry);
    ui::clearShownMessages();
    QTest::mouseClick(f->btnPost, Qt::LeftButton);
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("P2 may not change now"))) << lastMessageText().toStdString();
    // P1 must still be at its old price although nothing blocked it, and the batch must still be
    // Planned: one refused line undoes the whole post.
    EXPECT_EQ(prices(), QStringLiteral("P1=9.9900,P2=20.0000,P3=0.0000"));
    EXPECT_EQ(committed(QStringLiteral("select PRICINGBATCHSTATUS from PRICINGBATCHUPDATE")).toString(), QStringLiteral("Planned"));

    exec(QStringLiteral("delete from REFUSEP2"));
    // The list seen (every status shown) before the batch is posted.
    f->pcMaster->setCurrentWidget(f->tsList);
    // Ticking the box keeps updated batches in the list, so the row can still be read there after
    // the post.
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    ASSERT_EQ(f->DBView->model()->rowCount(), 1);
    EXPECT_EQ(cell(f->DBView, 0, QStringLiteral("PRICINGBATCHSTATUS")), QStringLiteral("Planned"));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    // The second attempt uses the same form, so the refusal must have left it able to post.
    QTest::mouseClick(f->btnPost, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Posting is complete"));
    EXPECT_EQ(prices(), QStringLiteral("P1=11.5000,P2=23.0000,P3=0.0000"));
    // Status and date are read together as one text. Firebird writes a date as year-month-day,
    // which is what Qt::ISODate gives.
    EXPECT_EQ(committed(QStringLiteral("select PRICINGBATCHSTATUS || '|' || PRICINGBATCHDATE from PRICINGBATCHUPDATE")).toString(),
              QStringLiteral("Updated|") + QDate::currentDate().toString(Qt::ISODate));
    // The open form must follow the stored status without being reopened, and a posted batch is
    // closed to editing and to a second post.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("PRICINGBATCHSTATUS")).asString(), QStringLiteral("Updated"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReference"))->isEnabled());

    // Back on the list: the stored status at once; without every status
    // asked for, the posted batch leaves the list.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_EQ(f->DBView->model()->rowCount(), 1);
    EXPECT_EQ(cell(f->DBView, 0, QStringLiteral("PRICINGBATCHSTATUS")), QStringLiteral("Updated"));
    // The second click unticks the box again, which narrows the list to batches not yet updated.
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    EXPECT_EQ(f->DBView->model()->rowCount(), 0);
    f->close();
}

} // namespace
