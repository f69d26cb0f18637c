// The credit terms screen driven as a user drives it: a new term with its
// reference dates, its checks, the early-payment fields that follow their
// box, and the company's default term set from the list.
#include "itemstest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "items/pricing/frmcreditterms.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using items::TfrmCreditTerms;

// Each test starts from two stored terms, 20M with an early discount of 2.5 % within 7 days and 7D
// without one, and from 7D as the company default. open() brings the screen up through its menu
// action, type() replaces the text of an edit, and c() finds a control by its object name. The
// values expected in the tests trace back to these rows.
class CreditTermsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDESCRIPTION, TERMDAYS, EARLYDISCOUNTAPPLIES, "
                            "EARLYDISCOUNTDAYS, DISCOUNTDAYSFROM, EARLYDISCOUNTPERCENT) "
                            "values ('20M', '20th of the month', 20, 1, 7, 'Invoice Date', 2.5)"));
        exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDESCRIPTION, TERMDAYS) values ('7D', 'Seven days', 7)"));
        exec(QStringLiteral("update SYSTEMMASTER set DEFAULTCREDITTERMS = '7D', CANCELCONFIRMATION = 0"));
        // The check skips the commit when no read transaction is running.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        // Loaded after the update, so that the settings are read with 7D as the default and the
        // cancel question already off.
        core::LoadSystemSettings();
        // Comes last, so that a message raised during set-up cannot be taken for one a test
        // provokes.
        ui::clearShownMessages();
    }

    // Triggers the main menu's action instead of constructing the form, then looks for a visible
    // TfrmCreditTerms among the top-level widgets. The result is null when no such window came up,
    // so callers assert it first.
    TfrmCreditTerms *open()
    {
        core::dmModule()->MainActions->find(QStringLiteral("acCreditTerms"))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCreditTerms *>(w); f && f->isVisible()) {
                // Key clicks and hasFocus() depend on the window being the active one.
                activate(f);
                return f;
            }
        return nullptr;
    }

    // The old text is selected first, so the keys replace it instead of adding to it: the name
    // edit goes from 30D to 20m and back to 30D in one test.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // A name that is not found, or has another type, is recorded as a failure together with that
    // name. EXPECT_NE does not end the function, so the null pointer is still returned.
    template <class T> static T *c(QWidget *f, const char *name)
    {
        T *w = f->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(CreditTermsTest, SetDefaultWritesTheOneCompanyOption)
{
    TfrmCreditTerms *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Credit Terms"));
    EXPECT_EQ(f->lblDefaultTerms->text(), QStringLiteral("Default Terms: 7D"));
    ASSERT_TRUE(f->btnDefault->isVisible());

    // Another workstation changes another option meanwhile.
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTPURCTAXGROUP = 'ELSEWHERE'"));
    // The button works on the current record of the list, so 20M has to be current before the
    // click.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CREDITTERM"), QStringLiteral("20M")));
    QTest::mouseClick(f->btnDefault, Qt::LeftButton);
    EXPECT_EQ(f->lblDefaultTerms->text(), QStringLiteral("Default Terms: 20M"));
    // Both options are compared in one string: 20M shows the new default was stored, and ELSEWHERE
    // shows the other column was left alone. Writing back the whole row as loaded in SetUp would
    // lose ELSEWHERE.
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTCREDITTERMS || '|' || DEFAULTPURCTAXGROUP from SYSTEMMASTER"))
                  .toString(),
              QStringLiteral("20M|ELSEWHERE"));

    // "Set Default" belongs to the List page.
    f->showEntryPage();
    EXPECT_FALSE(f->btnDefault->isVisible());
    f->close();
}

TEST_F(CreditTermsTest, ANewTermIsCheckedAndTheDiscountFieldsFollowTheirBox)
{
    TfrmCreditTerms *f = open();
    ASSERT_TRUE(f);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *name = c<QLineEdit>(f, "edtCreditTerm");
    EXPECT_TRUE(name->hasFocus());
    // Nothing has been typed yet, so both reference dates come from the defaults of a new record.
    // TERMDAYSFROM is looked up again in the stored row further down.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TERMDAYSFROM")).asString(), QStringLiteral("Invoice Date"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DISCOUNTDAYSFROM")).asString(),
              QStringLiteral("Invoice Date"));

    // The description is still empty, so the save is refused. The record stays in Insert with the
    // typed name, and the user can go on from there.
    type(name, QStringLiteral("30D"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Description"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(name->text(), QStringLiteral("30D"));

    // The lower-case 20m counts as a duplicate of the stored 20M, so the check does not depend on
    // case.
    type(name, QStringLiteral("20m"));
    type(c<QLineEdit>(f, "edtTermDescription"), QStringLiteral("Twentieth"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    // Only the name is typed again: the description Twentieth survived the refused save and now
    // satisfies the first check.
    type(name, QStringLiteral("30D"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Once the record is stored, its key can no longer be typed over.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_EQ(committed(QStringLiteral("select TERMDAYSFROM from CREDITTERMS where CREDITTERM = '30D'")).toString(),
              QStringLiteral("Invoice Date"));
    // Delete is offered on the List page only.
    EXPECT_FALSE(f->acDelete->isEnabled());

    // Unticking the box greys the discount fields but keeps their values.
    f->pcMaster->setCurrentWidget(f->tsList);
    // 20M is the seeded term whose discount box is ticked, so it has values that unticking could
    // lose.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CREDITTERM"), QStringLiteral("20M")));
    EXPECT_TRUE(f->acDelete->isEnabled());
    f->showEntryPage();
    auto *box = c<QCheckBox>(f, "chkEarlyDiscountApplies");
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(c<QWidget>(f, "edtEarlyDiscountDays")->isEnabled());
    box->click();
    QCoreApplication::processEvents();
    for (const char *field : {"edtEarlyDiscountDays", "cbxDiscountDaysFrom", "edtEarlyDiscountPercent"})
        EXPECT_FALSE(c<QWidget>(f, field)->isEnabled()) << field;
    QTest::keyClick(f, Qt::Key_F6);
    // The expected text is exactly 20 characters (2 + 2 + 13 + 3), so left(20) cuts off further
    // decimals of 2.5. A discount field set to null would make the whole concatenation null and
    // fail the comparison.
    EXPECT_EQ(committed(QStringLiteral("select EARLYDISCOUNTAPPLIES || '|' || EARLYDISCOUNTDAYS || '|' || "
                                       "DISCOUNTDAYSFROM || '|' || EARLYDISCOUNTPERCENT from CREDITTERMS "
                                       "where CREDITTERM = '20M'"))
                  .toString()
                  .left(20),
              QStringLiteral("0|7|Invoice Date|2.5"));
    f->close();
}

} // namespace
