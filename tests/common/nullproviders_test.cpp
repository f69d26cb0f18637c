// Before the items subsystem's provider is installed, the common routines'
// calls of it say so and fail; what the common routines know of tracking
// themselves needs no provider.
#include "common/commonsettings.h"
#include "core/coretest.h"

#include "common/itemhost.h"
#include "common/lookuppickers.h"
#include "core/scripthost.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QWidget>

namespace {

// Two fixtures take one host away by installing a null one, then call the common routines that
// would lean on it. The base set-up runs first, so the null is the last host installed before a
// test body starts. The tests check the false answer, the output argument and the list of shown
// messages together, because a silent failure would leave a user guessing. One test stays with the
// missing item host and shows which tracking lookups still give real answers.
class ItemNullProviderTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        common::installItemHost(nullptr);
    }
};

TEST_F(ItemNullProviderTest, EveryCallSaysSoAndFails)
{
    const QString items = QStringLiteral("Items are not available yet");
    // Starts as true, and is set back to true before each call, so a false afterwards proves that
    // the call wrote it.
    bool answer = true;
    struct Case {
        const char *call;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"IsBuyPriceSupplier",
         [&] { return common::itemHost().IsBuyPriceSupplier(QStringLiteral("BOLT"), QStringLiteral("ACME"), true, answer); }},
        {"TrackingFieldInUse", [&] { return common::itemHost().TrackingFieldInUse(QStringLiteral("SERIALNO"), answer); }},
        {"ItemTrackedForField",
         [&] { return common::itemHost().ItemTrackedForField(QStringLiteral("SERIALNO"), QStringLiteral("BOLT"), answer); }},
    };
    for (const Case &c : cases) {
        // Empties the list so that the count of one below belongs to this call alone.
        ui::clearShownMessages();
        answer = true;
        EXPECT_FALSE(c.run()) << c.call;
        EXPECT_FALSE(answer) << c.call;
        // Stops the test when the count is wrong, since first() on an empty list is not allowed.
        ASSERT_EQ(ui::shownMessages().size(), 1) << c.call;
        EXPECT_EQ(ui::shownMessages().first().text, items) << c.call;
    }
}

TEST_F(ItemNullProviderTest, TrackingNamesAndContainerColumnsAreTheCommonRoutinesOwn)
{
    // Mixed case and outer blanks are part of the rule: " BatchNo " counts as a tracking field
    // just as "SERIALNO" does.
    for (const char *name : {"SERIALNO", "expirydate", " BatchNo ", "REVISIONNO", "ITEMCOLOUR", "ITEMGRADE", "ITEMSIZE"})
        EXPECT_TRUE(common::IsTrackingFieldName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(common::IsTrackingFieldName(QStringLiteral("ITEMCODE")));
    EXPECT_EQ(QString::fromLatin1(common::TrackingFlagOfField(QStringLiteral("itemgrade"))),
              QStringLiteral("GRADETRACKED"));

    // The style is read at the time of the call: with Grade, column 1013 is the container's and
    // 1012 is not, and changing the setting to Colour swaps the two answers at once.
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    EXPECT_TRUE(common::IsContainerTrackingColumn(1013));
    EXPECT_FALSE(common::IsContainerTrackingColumn(1012));
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Colour for Tracking");
    EXPECT_TRUE(common::IsContainerTrackingColumn(1012));
    EXPECT_FALSE(common::IsContainerTrackingColumn(1013));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// Without the script subsystem the template pickers cannot tell which
// version of a script is in use: they say so, show no list and answer
// false.
class ScriptNullProviderTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::installScriptHost(nullptr);
    }
};

TEST_F(ScriptNullProviderTest, TemplatePickersSaySoAndFail)
{
    ui::clearShownMessages();
    const QString templates = QStringLiteral("Invoice Export=Standard;Accounting;http://x;Exports invoices;2;\n");
    QString name, link, category, description, templateVersion, currentVersion, required, selected;
    EXPECT_FALSE(common::SelectScriptTemplate(QString(), QStringLiteral("Standard"), templates, name, link, category,
                                              description, templateVersion, currentVersion, required));
    // The template asked for does stand in the list, so the false answer is not due to a name that
    // cannot be found.
    EXPECT_FALSE(common::SelectRequiredTemplates(templates, QStringLiteral("Invoice Export"), selected));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Two calls since the list was cleared, two messages: one refusal per picker.
    ASSERT_EQ(ui::shownMessages().size(), 2);
    for (const ui::MessageRequest &m : ui::shownMessages())
        EXPECT_EQ(m.text, QStringLiteral("Scripts are not available yet"));
}

} // namespace
