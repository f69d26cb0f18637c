// Enabling and visibility rules declared as data over a real list of rows:
// they follow the dataset's state, its current row and the fields they
// name, as the user moves and types, with no call from the screen.
#include "uitest.h"

#include "platform/ui/enablingrules.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace uitest;

class EnablingRulesTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = new QWidget;
        for (const char *name : {"edtPrice", "edtDescription"})
            (new QLineEdit(window))->setObjectName(QLatin1String(name));
        (new QPushButton(window))->setObjectName(QStringLiteral("btnCopy"));
        ds = new db::SqlDataSet(core::dmModule()->IBDatabase, window);
        ds->setSelectSql(QStringLiteral("select * from TESTITEMS where SYSUNIQUEID <= 8 order by SYSUNIQUEID"));
        ds->setUpdateTable(QStringLiteral("TESTITEMS"));
        ds->setTransaction(core::dmModule()->ReadTransaction);
        ds->setUpdateTransaction(core::dmModule()->WriteTransaction);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        UiTest::TearDown();
    }
    QWidget *w(const char *name) const { return window->findChild<QWidget *>(QLatin1String(name)); }
    void set(const char *field, const QVariant &value) { ds->fieldByName(QLatin1String(field)).setValue(value); }

    QWidget *window = nullptr;
    db::SqlDataSet *ds = nullptr;
};

TEST_F(EnablingRulesTest, RulesFollowStateRowAndTheFieldsTheyName)
{
    int quantityAsked = 0;
    ui::TEnablingRules rules(window, ds);
    rules.add({.targets = {"edtPrice", "edtDescription"},
               .fields = {"QTY"},
               .predicate = [&](db::DataSet &d) {
                   ++quantityAsked;
                   return d.fieldByName(QStringLiteral("QTY")).asInt() > 0;
               }});
    rules.add({.targets = {"edtDescription"},
               .fields = {"CODE"},
               .predicate = [](db::DataSet &d) { return !d.fieldByName(QStringLiteral("CODE")).asString().startsWith('X'); }});
    rules.add({.targets = {"btnCopy"},
               .effect = ui::RuleEffect::Show,
               .predicate = [](db::DataSet &d) { return d.state() == db::DataSetState::Browse; },
               .withoutRecord = true});

    // No record yet: each rule sets its value for that case.
    EXPECT_FALSE(w("edtPrice")->isEnabled());
    EXPECT_FALSE(w("edtDescription")->isEnabled());
    EXPECT_TRUE(w("btnCopy")->isVisible());

    // The first row has quantity 1, the seventh 0 (quantity is the key mod 7).
    ds->open();
    EXPECT_TRUE(w("edtPrice")->isEnabled());
    EXPECT_TRUE(w("edtDescription")->isEnabled());
    ASSERT_TRUE(ds->locate(QStringLiteral("SYSUNIQUEID"), 7));
    EXPECT_FALSE(w("edtPrice")->isEnabled());
    ds->next();
    EXPECT_TRUE(w("edtPrice")->isEnabled());

    // Typing: the field's rules apply at once; a field no rule names does
    // not ask the quantity rule.
    ds->edit();
    EXPECT_FALSE(w("btnCopy")->isVisible());
    set("QTY", 0);
    EXPECT_FALSE(w("edtPrice")->isEnabled());
    EXPECT_FALSE(rules.allows(QStringLiteral("edtPrice")));
    set("QTY", 3);
    EXPECT_TRUE(w("edtPrice")->isEnabled());
    const int asked = quantityAsked;
    set("PRICE", 9);
    EXPECT_EQ(quantityAsked, asked);

    // Two rules over one field: enabled only while both allow it, whichever
    // field changes last.
    set("CODE", QStringLiteral("X1"));
    EXPECT_FALSE(w("edtDescription")->isEnabled());
    EXPECT_TRUE(w("edtPrice")->isEnabled());
    set("QTY", 5);
    EXPECT_FALSE(w("edtDescription")->isEnabled());
    set("CODE", QStringLiteral("IT1"));
    EXPECT_TRUE(w("edtDescription")->isEnabled());

    // Cancelled: the row's own values again.
    set("QTY", 0);
    ds->cancel();
    EXPECT_TRUE(w("edtPrice")->isEnabled());
    EXPECT_TRUE(w("btnCopy")->isVisible());
    ds->close();
    EXPECT_FALSE(w("edtPrice")->isEnabled());
}

TEST_F(EnablingRulesTest, ARuleGovernsAnActionAndATargetMadeLater)
{
    auto *action = new QAction(window);
    action->setObjectName(QStringLiteral("acCopy"));
    ui::TEnablingRules rules(window, ds);
    rules.add({.targets = {"acCopy", "edtLater"},
               .fields = {"QTY"},
               .predicate = [](db::DataSet &d) { return d.fieldByName(QStringLiteral("QTY")).asInt() > 0; }});
    ds->open();
    EXPECT_TRUE(action->isEnabled());
    // A widget built after the rule is governed from the next change on.
    auto *later = new QLineEdit(window);
    later->setObjectName(QStringLiteral("edtLater"));
    ds->edit();
    set("QTY", 0);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(later->isEnabled());
    ds->cancel();
    EXPECT_TRUE(later->isEnabled());
}

// A rule that sets something other than enabled or shown: its setter hears
// every decision, beside an Enable rule on the same target that it does not
// combine with.
TEST_F(EnablingRulesTest, AnApplyRuleSetsWhatFollowsTheRecord)
{
    ui::TEnablingRules rules(window, ds);
    rules.add({.targets = {"edtPrice"},
               .fields = {"QTY"},
               .predicate = [](db::DataSet &d) { return d.fieldByName(QStringLiteral("QTY")).asInt() > 0; }});
    rules.add({.targets = {"edtPrice"},
               .effect = ui::RuleEffect::Apply,
               .fields = {"CODE"},
               .predicate = [](db::DataSet &d) { return d.fieldByName(QStringLiteral("CODE")).asString().startsWith('X'); },
               .withoutRecord = false,
               .apply = [](QObject *t, bool on) {
                   static_cast<QLineEdit *>(t)->setPlaceholderText(on ? QStringLiteral("special") : QStringLiteral("plain"));
               }});
    auto *price = static_cast<QLineEdit *>(w("edtPrice"));
    EXPECT_EQ(price->placeholderText(), QStringLiteral("plain"));
    ds->open();
    ds->edit();
    set("CODE", QStringLiteral("X9"));
    EXPECT_EQ(price->placeholderText(), QStringLiteral("special"));
    EXPECT_TRUE(price->isEnabled());
    set("QTY", 0);
    EXPECT_FALSE(price->isEnabled());
    EXPECT_EQ(price->placeholderText(), QStringLiteral("special"));
    ds->cancel();
    EXPECT_EQ(price->placeholderText(), QStringLiteral("plain"));
}

} // namespace
