// "System Settings": the checks of a save, what a save writes (only what
// this screen changed, so another workstation's change stays), the search
// operator kept across a reopen, the accounting-link rules and the
// numbering generators set row by row.
#include "setuptest.h"
#include "core/coresettings.h"

#include "common/commonsettings.h"
#include "common/datasetops.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "setup/settings/frmsystemsettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Drives the System Settings form with key and mouse events on a fresh company database and checks
// what comes of it in three places: the form's own widgets, the SetupInformation dataset of the
// main data module, and the committed SYSTEMMASTER row read through the test's own attachment. The
// set-up gives that row known values before a form opens. A test then activates a form, edits, and
// saves or closes. Closing with a change pending asks a question, so the answer has to be
// registered before the close.
class SystemSettingsTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the company database that exec and committed
        // work on.
        SetupTest::SetUp();
        // The update below changes nothing in an empty table, so a row is put there first.
        if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
            exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('Acme')"));
        // These are the starting values the tests compare with, such as phone 111, fax 222 and the
        // operator AND.
        exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME='Acme', DEFAULTSITENAME='Head Office', COMPANYPHONE='111', "
                            "COMPANYFAX='222', MULTIVALUESEARCHOPERATOR='AND', CANCELCONFIRMATION=0"));
        // The base set-up connected the data module before this row was written, so the settings
        // are loaded again.
        core::LoadSystemSettings();
    }

    // Replaces the whole content of an editor. An empty text sends no keys after the Backspace, so
    // the editor is left blank, which is how the blank site is entered. Tab then leaves the editor
    // as a user would.
    static void typeInto(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Picks an entry as the user does: the list opened, moved through with
    // the arrow keys, Enter.
    static void choose(QComboBox *combo, const QString &text)
    {
        combo->setFocus();
        combo->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView *list = combo->view();
        const int to = combo->findText(text);
        // ASSERT returns from this helper only; the calling test goes on after the recorded
        // failure.
        ASSERT_GE(to, 0) << text.toStdString();
        // Moves one row per pass towards the target: from row 0 to row 3 that is three Downs. If a
        // key leaves the current row where it was, the loop ends instead of running for ever.
        while (list->currentIndex().row() != to) {
            const int before = list->currentIndex().row();
            QTest::keyClick(list, before < to ? Qt::Key_Down : Qt::Key_Up);
            if (list->currentIndex().row() == before)
                break;
        }
        // Enter takes the row the list stands on, which after an early break is not the one asked
        // for.
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    template <class T>
    static T *child(QWidget &form, const QString &name)
    {
        T *w = form.findChild<T *>(name);
        // EXPECT is used because ASSERT needs a function returning void; a missing child is
        // reported and the null pointer still goes back to the caller.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // Shows a page of the screen, scrolled to the editor.
    static void showPage(setup::TfrmSystemSettings &form, const QString &page, QWidget *editor = nullptr)
    {
        // The name may belong to a scroll area or to a plain page; only a scroll area can be
        // scrolled to the editor.
        auto *area = form.findChild<QScrollArea *>(page);
        form.pcSettings->setCurrentWidget(area ? static_cast<QWidget *>(area) : form.findChild<QWidget *>(page));
        // Lets the newly shown page be laid out before the scroll position is worked out from it.
        QCoreApplication::processEvents();
        if (area && editor)
            area->ensureWidgetVisible(editor);
        QCoreApplication::processEvents();
    }

    // The column goes into the statement as text, since SQL cannot bind an identifier as a
    // parameter. Edits pending in the form do not show here, only what was committed.
    QString stored(const char *column) const
    {
        return committed(QStringLiteral("select %1 from SYSTEMMASTER").arg(QLatin1String(column))).toString();
    }
};

TEST_F(SystemSettingsTest, ASaveIsCheckedAndWritesOnlyWhatThisScreenChanged)
{
    auto *form = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(form));
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_EQ(form->cbxCompanyName->currentText(), QStringLiteral("Acme"));
    EXPECT_FALSE(form->cbxCompanyName->isEnabled());
    typeInto(child<QWidget>(*form, QStringLiteral("edtCOMPANYPHONE")), QStringLiteral("999"));
    EXPECT_TRUE(form->btnSave->isEnabled());
    // Meanwhile another workstation changes the fax number.
    exec(QStringLiteral("update SYSTEMMASTER set COMPANYFAX='333'"));

    // A blank site is refused: the row stays in edit, nothing is written.
    typeInto(child<QWidget>(*form, QStringLiteral("edtDEFAULTSITENAME")), QString());
    ui::clearShownMessages();
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a Default Company Site")});
    // The refused save must keep the edit open, so that the typed phone number is still there for
    // the second save.
    EXPECT_TRUE(core::dmModule()->SetupInformation->isEditing());
    EXPECT_EQ(stored("COMPANYPHONE"), QStringLiteral("111"));

    // Puts the site back to its stored value through the dataset, leaving the phone as the one
    // real change.
    core::dmModule()->SetupInformation->fieldByName(QStringLiteral("DEFAULTSITENAME")).setValue(QStringLiteral("Head Office"));
    ui::clearShownMessages();
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("COMPANYPHONE"), QStringLiteral("999"));
    // The form was opened while the fax was still 222. A save that wrote the whole row would put
    // 222 back over the 333.
    EXPECT_EQ(stored("COMPANYFAX"), QStringLiteral("333"));
    // The name was not changed, so it is not written either.
    EXPECT_EQ(stored("COMPANYNAME"), QStringLiteral("Acme"));
    form->close();
}

TEST_F(SystemSettingsTest, OrStaysCheckedAcrossAReopenAndTheEditorsKeepTheirRanges)
{
    auto *form = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(form));
    EXPECT_TRUE(form->rbAnd->isChecked());
    // The page has to be showing before the radio button can take the focus and receive the Space
    // key.
    showPage(*form, QStringLiteral("tsEnvironment"), form->rbOr);
    form->rbOr->setFocus();
    QTest::keyClick(form->rbOr, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->rbOr->isChecked());
    EXPECT_TRUE(core::dmModule()->SetupInformation->isEditing());
    // The ranges of the number editors.
    EXPECT_EQ(std::pair(form->spnEditingDecimals->minimum(), form->spnEditingDecimals->maximum()), std::pair(0, 6));
    EXPECT_EQ(std::pair(form->spnDisplayDecimals->minimum(), form->spnDisplayDecimals->maximum()), std::pair(0, 6));
    EXPECT_EQ(std::pair(form->spnFinancialStartMonth->minimum(), form->spnFinancialStartMonth->maximum()), std::pair(1, 12));
    // Closing with the question answered Yes saves as Save does.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    form->close();
    EXPECT_EQ(stored("MULTIVALUESEARCHOPERATOR"), QStringLiteral("OR"));
    // The save must reach the settings held in memory as well as the table.
    EXPECT_EQ(core::coreSettings().MultiValueSearchOperator, QStringLiteral("OR"));

    auto *again = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(again));
    EXPECT_TRUE(again->rbOr->isChecked());
    // Filling the radio buttons from the stored OR must not count as a change by the user.
    EXPECT_FALSE(core::dmModule()->SetupInformation->isEditing());
    again->close();
}

TEST_F(SystemSettingsTest, TheAccountingLinkStyleRulesFollowTheStyle)
{
    // The lower-case spelling must match too. The styles answered with true here go with hidden
    // posting editors below: MYOB Link hides them, Xero shows them.
    EXPECT_TRUE(core::GetAccountingLinkStyleIndex(QStringLiteral("myob link")));
    EXPECT_TRUE(core::GetAccountingLinkStyleIndex(QStringLiteral("Other Accounting Solution")));
    EXPECT_FALSE(core::GetAccountingLinkStyleIndex(QStringLiteral("Xero")));

    exec(QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'"));
    auto *form = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(form));
    showPage(*form, QStringLiteral("tsAccountingLink"));
    // An ASSERT, because first() on an empty list is undefined.
    ASSERT_FALSE(form->postingEditors.isEmpty());
    EXPECT_TRUE(form->postingEditors.first()->isVisible());
    common::EnsureDataSetEditing(*core::dmModule()->SetupInformation);
    ui::clearShownMessages();
    choose(form->cbxAccLinkStyle, QStringLiteral("MYOB Link"));
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // value(0) gives an empty string when no message came, so the check fails without reading past
    // the list.
    EXPECT_TRUE(messageTexts().value(0).startsWith(QStringLiteral("Warning – Ensure all existing financial postings")));
    EXPECT_FALSE(form->postingEditors.first()->isVisible());

    // AccountRight Live Cloud fills an empty invoice prefix.
    choose(form->cbxAccLinkStyle, QStringLiteral("AccountRight Live Cloud"));
    EXPECT_EQ(form->edtInvoicePrefix->text(), QStringLiteral("S"));
    // No drops the pending style, so the stored one must still be Xero.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    form->close();
    EXPECT_EQ(stored("ACCLINKOUTPUTSTYLE"), QStringLiteral("Xero"));
}

// One change, one warning: not again when the change is saved, and again
// for a new change after the save.
TEST_F(SystemSettingsTest, TheFinancialWarningShowsOncePerChange)
{
    exec(QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'"));
    auto *form = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(form));
    showPage(*form, QStringLiteral("tsAccountingLink"));
    ui::clearShownMessages();
    // Counts the warnings since the last clearing, so the expected figures are running totals: 1
    // after the first change, still 1 after the save, 2 after the next change.
    const auto warnings = [] {
        int n = 0;
        for (const QString &t : messageTexts())
            n += t.startsWith(QStringLiteral("Warning – Ensure all existing financial postings")) ? 1 : 0;
        return n;
    };
    choose(form->cbxAccLinkStyle, QStringLiteral("MYOB Link"));
    EXPECT_EQ(warnings(), 1);
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("ACCLINKOUTPUTSTYLE"), QStringLiteral("MYOB Link"));
    choose(form->cbxAccLinkStyle, QStringLiteral("Xero"));
    EXPECT_EQ(warnings(), 2);
    // The change back to Xero is unsaved, so closing asks.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    form->close();
}

TEST_F(SystemSettingsTest, NumbersAreSetRowByRow)
{
    auto *form = new setup::TfrmSystemSettings;
    ASSERT_TRUE(activate(form));
    EXPECT_EQ(form->tblNumbering_->recordCount(), 31);
    showPage(*form, QStringLiteral("tsNumbering"));
    EXPECT_TRUE(form->btnSet->isVisible());
    // On this page Set takes the place of Save.
    EXPECT_FALSE(form->btnSave->isVisible());
    // Finds a row by its generator's name, so the test does not depend on the order of the rows;
    // -1 when there is none.
    const auto rowOf = [&](const char *generator) {
        for (int i = 0; i < form->tblNumbering_->recordCount(); ++i)
            if (form->tblNumbering_->valueAt(i, QStringLiteral("Generator")).toString() == QLatin1String(generator))
                return i;
        return -1;
    };
    const int orders = rowOf("SALESORDERNO");
    const int purchases = rowOf("PURCHASEORDERNO");
    const int costingBatches = rowOf("COSTINGBATCHNO");
    ASSERT_GE(orders, 0);
    const qint64 currentOrders = form->tblNumbering_->valueAt(orders, QStringLiteral("CurrentValue")).toLongLong();
    const qint64 currentPurchases = form->tblNumbering_->valueAt(purchases, QStringLiteral("CurrentValue")).toLongLong();
    // A generator this database does not have shows no value.
    EXPECT_TRUE(form->tblNumbering_->valueAt(costingBatches, QStringLiteral("CurrentValue")).isNull());

    const int newValue = columnOf(form->NumberingView, QStringLiteral("NewValue"));
    // Three outcomes in one run: a value equal to the current one is refused, one 500 higher is
    // accepted, and a generator the database lacks gives an error. Neither failure may keep the
    // purchase order row from being set.
    typeIntoCell(form->NumberingView, orders, newValue, QString::number(currentOrders));
    typeIntoCell(form->NumberingView, purchases, newValue, QString::number(currentPurchases + 500));
    typeIntoCell(form->NumberingView, costingBatches, newValue, QStringLiteral("7"));
    // Only the confirmation is answered Yes; the error messages get OK.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text.startsWith(QLatin1String("The System Numbering")) ? ui::mrYes : ui::mrOk;
    });
    ui::clearShownMessages();
    QTest::mouseClick(form->btnSet, Qt::LeftButton);
    const QStringList shown = messageTexts();
    // Looked for among all the messages, because the confirmation and the other row's error are
    // recorded in the same list.
    EXPECT_TRUE(shown.contains(QStringLiteral("New Autonumber value must be greater than the current value")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &t) { return t.startsWith(QLatin1String("Invalid identifier: ")); }))
        << shown.join(QLatin1Char('|')).toStdString();
    // A step of 0 reads the generator without advancing it. If orders stood at 1000, entering 1000
    // leaves 1000, while purchases at 1000 must now give 1500.
    EXPECT_EQ(committed(QStringLiteral("select gen_id(SALESORDERNO, 0) from RDB$DATABASE")).toLongLong(), currentOrders);
    EXPECT_EQ(committed(QStringLiteral("select gen_id(PURCHASEORDERNO, 0) from RDB$DATABASE")).toLongLong(), currentPurchases + 500);
    // The grid is filled again.
    EXPECT_TRUE(form->tblNumbering_->valueAt(purchases, QStringLiteral("NewValue")).isNull());
    EXPECT_EQ(form->tblNumbering_->valueAt(purchases, QStringLiteral("CurrentValue")).toLongLong(), currentPurchases + 500);
    form->close();
}

} // namespace
