// The layout name prompt and the drill-down window as a user meets them:
// Cancel keeps the caller's texts, OK hands back what the boxes hold
// (blank too), and the drill-down window comes back at the size it was
// left with its columns at least 15 wide.
#include "common/frmnewoutputlayout.h"
#include "common/lookuptest.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class OutputLayoutPromptTest : public coretest::CoreTest {
protected:
    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        CoreTest::TearDown();
    }
};

TEST_F(OutputLayoutPromptTest, CancelKeepsTheTextsAndOkTakesBlanks)
{
    QString name = QStringLiteral("Std"), description = QStringLiteral("Standard");
    lookuptest::onNextModal([](QWidget *w) {
        auto *prompt = qobject_cast<common::TfrmNewOutputLayout *>(w);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("New Output Layout"));
        EXPECT_EQ(prompt->edtName->text(), QStringLiteral("Std"));
        QTest::keyClicks(prompt->edtName, QStringLiteral("x"));
        prompt->btnCancel->click();
    });
    EXPECT_FALSE(common::AskNewOutputLayout(name, description));
    EXPECT_EQ(name, QStringLiteral("Std"));
    EXPECT_EQ(description, QStringLiteral("Standard"));

    lookuptest::onNextModal([](QWidget *w) {
        auto *prompt = qobject_cast<common::TfrmNewOutputLayout *>(w);
        prompt->edtName->clear();
        prompt->edtDescription->clear();
        prompt->btnOK->click();
    });
    EXPECT_TRUE(common::AskNewOutputLayout(name, description));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(description, QString());
}

TEST_F(OutputLayoutPromptTest, TheDrillDownWindowKeepsItsSize)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("C"), db::FieldType::VarChar, 5);
    rows.open();
    {
        common::TfrmDrillDown window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Drill Down"));
        window.DDView->addColumn(QStringLiteral("C"), QString(), 2);
        window.DDView->setDataSet(&rows);
        lookuptest::onNextModal([](QWidget *w) {
            auto *drill = qobject_cast<common::TfrmDrillDown *>(w);
            EXPECT_GE(drill->DDView->columns().first()->width(), 15);
            drill->resize(700, 500);
            drill->btnClose->click();
        });
        window.exec();
    }
    common::TfrmDrillDown again;
    EXPECT_EQ(again.size(), QSize(700, 500));
}

} // namespace
