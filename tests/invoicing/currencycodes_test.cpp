// The currency codes screen as a user drives it: a new currency whose
// symbol the amounts show at once, and a rate whose "Effective To" is
// locked and kept empty unless it is a fixed-term rate.
#include "../items/itemstest.h"

#include "core/dbroutines.h"
#include "core/maindm.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/frmcurrencycodes.h"
#include "platform/ui/actions.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

using invoicing::TfrmCurrencyCodes;

// Fixture that opens the currency screen through its main action and types into its fields. The
// test saves a currency first and then adds a rate to it, working on the rate dataset directly and
// checking the committed row after each post.
class CurrencyCodesTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        invoicing::RegisterAccountingLinkScreens();
        exec(QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0"));
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        ui::clearShownMessages();
    }

    TfrmCurrencyCodes *open()
    {
        core::dmModule()->MainActions->find(QStringLiteral("acCurrencyCodes"))->trigger();
        // Picks the visible instance by type, or returns null, which the test asserts on before
        // using the screen.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCurrencyCodes *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // A fatal assertion leaves this helper but not the calling test, so later steps still run
        // after a field is not found.
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }
};

TEST_F(CurrencyCodesTest, ANewSymbolShowsAtOnceAndEffectiveToBelongsToFixedTerms)
{
    TfrmCurrencyCodes *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Currency Codes"));
    // Checked before the save, so the match afterwards can be put down to the save. If the lookup
    // remembers its answers, this call also gives it an old one that the save must replace.
    EXPECT_NE(core::GetCurrencySymbol(QStringLiteral("XTS")), QStringLiteral("T$"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    type(f->findChild<QLineEdit *>(QStringLiteral("edtCurrencyCode")), QStringLiteral("XTS"));
    type(f->findChild<QLineEdit *>(QStringLiteral("edtDescription")), QStringLiteral("Test dollar"));
    type(f->findChild<QLineEdit *>(QStringLiteral("edtSymbol")), QStringLiteral("T$"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("XTS")), QStringLiteral("T$"));

    ASSERT_NE(f->DBViewRates, nullptr);
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    // Confirms that the page change was accepted before rates are added under the saved currency.
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    // No currency code is set on the new rate, yet the checks below find the row under XTS, so the
    // code comes from the currency the screen is on.
    f->qryRates_->append();
    f->qryRates_->fieldByName(QStringLiteral("EXCHANGERATE")).setValue(QStringLiteral("1.5"));
    f->qryRates_->fieldByName(QStringLiteral("EXCHANGETYPE")).setValue(QStringLiteral("Open Ended"));
    f->qryRates_->fieldByName(QStringLiteral("EFFECTIVEDATEFROM")).setValue(QDate(2026, 1, 1));
    // An end date is given to an open-ended rate on purpose: the post has to drop it, so 30 June
    // 2026 must not reach the table.
    f->qryRates_->fieldByName(QStringLiteral("EFFECTIVEDATETO")).setValue(QDate(2026, 6, 30));
    f->qryRates_->post();
    ui::TGridColumn *to = f->DBViewRates->columnByFieldName(QStringLiteral("EFFECTIVEDATETO"));
    ASSERT_NE(to, nullptr);
    ui::TGridColumn::CellStyle style;
    to->cellStyle(0, style);
    EXPECT_TRUE(style.readOnly);
    EXPECT_TRUE(committed(QStringLiteral("select EFFECTIVEDATETO from CURRENCYRATES where CURRENCYCODE='XTS'")).isNull());
    // A null would also come back if no row had been written, so reading the type proves that the
    // rate is there.
    EXPECT_EQ(committed(QStringLiteral("select EXCHANGETYPE from CURRENCYRATES where CURRENCYCODE='XTS'")).toString(),
              QStringLiteral("Open Ended"));

    f->qryRates_->edit();
    // The type changes before the date is set. The same 30 June that was dropped above is now
    // kept, and the cell is open for editing.
    f->qryRates_->fieldByName(QStringLiteral("EXCHANGETYPE")).setValue(QStringLiteral("Fixed Term"));
    f->qryRates_->fieldByName(QStringLiteral("EFFECTIVEDATETO")).setValue(QDate(2026, 6, 30));
    f->qryRates_->post();
    // A fresh style is filled here, so the read-only answer from the first call cannot carry over.
    ui::TGridColumn::CellStyle fixed;
    to->cellStyle(0, fixed);
    EXPECT_FALSE(fixed.readOnly);
    EXPECT_EQ(committed(QStringLiteral("select EFFECTIVEDATETO from CURRENCYRATES where CURRENCYCODE='XTS'")).toDate(),
              QDate(2026, 6, 30));
    f->close();
}

} // namespace
