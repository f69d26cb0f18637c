// "Cash In & Cash Out": Ctrl+6 on the sale screen asks for the transaction
// type and enters one movement of cash as a new row of the station,
// stamped with the date and time of its post; Back gives it up unwritten.
#include "posscreentest.h"

#include "core/workstation.h"
#include "platform/db/decimal.h"
#include "pos/frmposcashinout.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using pos::TfrmPOSCashInOut;

class PosCashInOutTest : public postest::PosScreenTest {
protected:
    void SetUp() override
    {
        PosScreenTest::SetUp();
        pos::RegisterPOSCashInOut();
        // Sam Counter may use every side function.
        exec(QStringLiteral("update RESOURCEMASTER set POSREALTEDBUTTONSSEC = 511 where RESOURCENAME = 'Sam Counter'"));
        pos::SetCashInOutClock([this] { return clockNow; });
    }

    void TearDown() override
    {
        pos::SetCashInOutClock({});
        PosScreenTest::TearDown();
    }

    // Ctrl+6 on the sale screen, the type picked from the list; drive runs
    // on the entry screen once it is up and active.
    void cashFromSaleScreen(const QString &Type, std::function<void(TfrmPOSCashInOut *)> drive)
    {
        TfrmPOS *f = openScreen();
        ASSERT_NE(f, nullptr);
        whenModalUp([](QWidget *m) { return qobject_cast<core::TfrmGridList *>(m) != nullptr; },
                    [this, Type](QWidget *m) {
                        auto *list = static_cast<core::TfrmGridList *>(m);
                        for (int i = 0; i < list->lbValues->count(); ++i)
                            offered << list->lbValues->item(i)->text();
                        pickedCaption = list->windowTitle();
                        const QList<QListWidgetItem *> found = list->lbValues->findItems(Type, Qt::MatchExactly);
                        ASSERT_EQ(found.size(), 1) << Type.toStdString();
                        list->lbValues->setCurrentItem(found.first());
                        list->btnOK->click();
                    });
        whenEntryUp(drive);
        press(f, Qt::Key_6, Qt::ControlModifier);
        (void)QTest::qWaitFor([] { return pos::frmPOSCashInOut() == nullptr; }, 5000);
    }

    void whenEntryUp(std::function<void(TfrmPOSCashInOut *)> drive)
    {
        whenModalUp([](QWidget *m) { return qobject_cast<TfrmPOSCashInOut *>(m) != nullptr; },
                    [drive](QWidget *m) {
                        QPointer<TfrmPOSCashInOut> f(static_cast<TfrmPOSCashInOut *>(m));
                        f->activateWindow();
                        (void)QTest::qWaitFor([f] { return !f || f->isActiveWindow(); }, 10000);
                        if (f)
                            drive(f);
                        if (f && f->isVisible())
                            f->reject();
                    });
    }

    static void type(QWidget *editor, const QString &text)
    {
        editor->setFocus();
        for (QChar c : text) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
    }
    static void key(QWidget *window, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, Qt::Key(k), modifiers);
        QCoreApplication::processEvents();
    }

    int cashRows() { return committed(QStringLiteral("select count(*) from POSCASHINANDOUT")).toInt(); }

    QDateTime clockNow{QDate(2026, 12, 31), QTime(23, 59, 58)};
    QStringList offered;
    QString pickedCaption;
};

// A pay-out entered just before midnight and posted just after it carries
// the new day and the time of its post, its type exactly as picked, and the
// site, station and operator of the sale screen.
TEST_F(PosCashInOutTest, APayOutPostedAfterMidnightCarriesTheNewDateAndItsOwnTime)
{
    bool shown = false;
    QString shownType, caption;
    bool typeReadOnly = false;
    cashFromSaleScreen(QStringLiteral("Pay (Out)"), [&](TfrmPOSCashInOut *f) {
        shown = true;
        caption = f->windowTitle();
        shownType = f->edtTransactionType->text();
        typeReadOnly = f->edtTransactionType->isReadOnly();
        type(f->edtCashAmount, QStringLiteral("10.00"));
        type(f->edtReason, QStringLiteral("Milk for the staff room"));
        clockNow = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5));
        key(f, Qt::Key_F12);
        EXPECT_FALSE(f->isVisible()) << "F12 posts and closes";
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(pickedCaption, QStringLiteral("Transaction Type"));
    EXPECT_EQ(offered, (QStringList{"Cash Drop (Out)", "Cash Drop (In)", "Pay (In)", "Pay (Out)"}));
    EXPECT_EQ(caption, QStringLiteral("Cash In & Cash Out"));
    EXPECT_EQ(shownType, QStringLiteral("Pay (Out)"));
    EXPECT_TRUE(typeReadOnly);

    ASSERT_EQ(cashRows(), 1);
    const QString row = QStringLiteral("select %1 from POSCASHINANDOUT");
    EXPECT_EQ(committed(row.arg("CASHTRANSACTIONTYPE")).toString(), QStringLiteral("Pay (Out)"));
    EXPECT_EQ(committed(row.arg("CASHAMOUNT")).toString(), QStringLiteral("10.00"));
    EXPECT_EQ(committed(row.arg("CASHTRANSACTIONREASON")).toString(), QStringLiteral("Milk for the staff room"));
    EXPECT_EQ(committed(row.arg("CASHTRANSACTIONDATE")).toDate(), QDate(2027, 1, 1));
    EXPECT_EQ(committed(row.arg("CASHTRANSACTIONTIME")).toTime(), QTime(0, 0, 5));
    EXPECT_EQ(committed(row.arg("COMPANYSITE")).toString(), QStringLiteral("Head Office"));
    EXPECT_EQ(committed(row.arg("STATIONID")).toString(), QStringLiteral("01"));
    EXPECT_EQ(committed(row.arg("OPERATORNAME")).toString(), QStringLiteral("Sam Counter"));
    EXPECT_TRUE(committed(row.arg("POSEODNUMBER")).isNull()) << "no end of day has taken it in yet";
}

// Alt+F4 and Back give the typed entry up; an amount that is no number is
// refused with its message, the entry kept open with what was typed and
// nothing written.
TEST_F(PosCashInOutTest, BackWritesNothingAndAnAmountThatIsNoNumberIsRefused)
{
    const struct {
        const char *name;
        std::function<void(TfrmPOSCashInOut *)> leave;
    } ways[] = {
        {"Alt+F4", [](TfrmPOSCashInOut *f) { key(f, Qt::Key_F4, Qt::AltModifier); }},
        {"Back", [](TfrmPOSCashInOut *f) { f->btnBack->click(); }},
    };
    for (const auto &way : ways) {
        bool closed = false;
        whenEntryUp([&](TfrmPOSCashInOut *f) {
            type(f->edtCashAmount, QStringLiteral("100.00"));
            type(f->edtReason, QStringLiteral("To the office"));
            way.leave(f);
            closed = !f->isVisible();
        });
        pos::ShowPOSCashInOut(QStringLiteral("Head Office"), QStringLiteral("01"), QStringLiteral("Sam Counter"),
                              QStringLiteral("Cash Drop (Out)"));
        EXPECT_TRUE(closed) << way.name;
        EXPECT_EQ(cashRows(), 0) << way.name;
    }

    bool open = false;
    QString kept;
    whenEntryUp([&](TfrmPOSCashInOut *f) {
        type(f->edtCashAmount, QStringLiteral("ten"));
        key(f, Qt::Key_F12);
        open = f->isVisible();
        kept = f->edtCashAmount->text();
    });
    pos::ShowPOSCashInOut(QStringLiteral("Head Office"), QStringLiteral("01"), QStringLiteral("Sam Counter"),
                          QStringLiteral("Pay (In)"));
    EXPECT_TRUE(open);
    EXPECT_EQ(kept, QStringLiteral("ten"));
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(cashRows(), 0);
}

} // namespace
