// "Item Code Creation": the modes of the dialog, its checks, and the
// automatic item codes of the company.
#include "itemstest.h"

#include "items/master/frmnewitemcode.h"
#include "items/master/itemrecord.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using items::TfrmNewItemCode;

class NewItemCodeTest : public itemstest::ItemsTest {
protected:
    // Runs fn on the open dialog, then asks; the answers come back.
    items::NewItemCodeAnswer ask(std::function<void(TfrmNewItemCode *)> fn)
    {
        whenModal([fn](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNewItemCode *>(modal);
            ASSERT_NE(dialog, nullptr);
            fn(dialog);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        return items::AskNewItemCode();
    }

    // The messages the dialog showed while fn ran.
    QStringList messagesOf(const std::function<void(TfrmNewItemCode *)> &fn)
    {
        QStringList texts;
        ask([&](TfrmNewItemCode *d) {
            ui::clearShownMessages();
            fn(d);
            for (const ui::MessageRequest &r : ui::shownMessages())
                texts << r.text;
        });
        return texts;
    }
};

TEST_F(NewItemCodeTest, ChecksOfEachMode)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('W1', 'EA')"));
    struct Case {
        const char *name;
        bool copy;
        const char *newCode;
        const char *copyFrom;
        const char *message;
    };
    const Case cases[] = {
        {"scratch, blank", false, "  ", "", "Please enter a New Item Code"},
        {"scratch, taken in another case", false, "w1", "", "Sorry - The Item Code already exists"},
        {"copy, nothing given", true, "", "", "Please select the Item Code to be Copied"},
        {"copy, no new code", true, "", "W1", "Please enter a New Item Code"},
        {"copy, taken", true, "W1", "W1", "Sorry - The Item Code already exists"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        const QStringList shown = messagesOf([&](TfrmNewItemCode *d) {
            if (c.copy) {
                d->rbCopy->click();
                QTest::keyClicks(d->edtCopyFromCode, QLatin1String(c.copyFrom));
                QTest::keyClicks(d->edtCopyNewCode, QLatin1String(c.newCode));
            } else {
                QTest::keyClicks(d->edtNewCode, QLatin1String(c.newCode));
            }
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            stayed = d->isVisible();
        });
        EXPECT_EQ(shown, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(stayed);
    }
}

TEST_F(NewItemCodeTest, AnswersOfScratchAndCopy)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('SRC', 'EA')"));
    // From scratch; a typed apostrophe becomes a back-quote.
    items::NewItemCodeAnswer a = ask([](TfrmNewItemCode *d) {
        QTest::keyClicks(d->edtNewCode, QStringLiteral("O'NEIL"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.Accepted);
    EXPECT_EQ(a.NewItemCode, QStringLiteral("O`NEIL"));
    EXPECT_TRUE(a.CopiedFromItemCode.isEmpty());

    // A copy with two of the four boxes; the typed code comes back as stored.
    a = ask([](TfrmNewItemCode *d) {
        d->rbCopy->click();
        EXPECT_TRUE(d->chbxIncForecast->isEnabled());
        QTest::keyClicks(d->edtCopyFromCode, QStringLiteral("src"));
        QTest::keyClicks(d->edtCopyNewCode, QStringLiteral("NEW"));
        d->chbxIncSuppPricing->click();
        d->chbxIncForecast->click();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.Accepted);
    EXPECT_EQ(a.NewItemCode, QStringLiteral("NEW"));
    EXPECT_EQ(a.CopiedFromItemCode, QStringLiteral("SRC"));
    EXPECT_FALSE(a.IncCustPricing);
    EXPECT_TRUE(a.IncSuppPricing);
    EXPECT_FALSE(a.IncAddOnSales);
    EXPECT_TRUE(a.IncForecast);

    // Back to scratch: nothing is copied, and the copy fields are off.
    bool copyFieldsOff = false;
    a = ask([&](TfrmNewItemCode *d) {
        d->rbCopy->click();
        QTest::keyClicks(d->edtCopyFromCode, QStringLiteral("SRC"));
        d->rbScratch->click();
        copyFieldsOff = !d->edtCopyFromCode->isEnabled() && !d->chbxIncCustPricing->isEnabled()
            && d->edtNewCode->isEnabled();
        QTest::keyClicks(d->edtNewCode, QStringLiteral("FRESH"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(copyFieldsOff);
    EXPECT_TRUE(a.Accepted);
    EXPECT_TRUE(a.CopiedFromItemCode.isEmpty());

    // Cancelled: not accepted.
    a = ask([](TfrmNewItemCode *d) { QTest::mouseClick(d->btnCancel, Qt::LeftButton); });
    EXPECT_FALSE(a.Accepted);
}

// With automatic codes the next number is proposed and cannot be typed
// over; a code taken meanwhile is refused.
TEST_F(NewItemCodeTest, AutomaticCodes)
{
    exec(QStringLiteral("update ITEMRULES set AUTOITEMCODE=1"));
    // A code typed by hand took the first number.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('1', 'EA')"));
    bool locked = false;
    items::NewItemCodeAnswer a = ask([&](TfrmNewItemCode *d) {
        locked = !d->edtNewCode->isEnabled();
        d->rbCopy->click();
        locked = locked && !d->edtCopyNewCode->isEnabled();
        d->rbScratch->click();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(locked);
    EXPECT_TRUE(a.Accepted);
    EXPECT_EQ(a.NewItemCode, QStringLiteral("2"));

    QStringList shown = messagesOf([&](TfrmNewItemCode *d) {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values (:C, 'EA')"),
             {{QStringLiteral("C"), d->edtNewCode->text()}});
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("Sorry - The Item Code already exists")});
    // Each number is drawn once and never one an item has.
    EXPECT_EQ(items::GetNextItemCode(), QStringLiteral("4"));
}

} // namespace
