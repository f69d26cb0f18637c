// The order dialog of the Related toolbar: which buttons show and in which
// order, from the saved choice, and the Operations Centre's Customise button
// opening it and keeping the answer for the user.
#include "setuptest.h"

#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "setup/frmcustomize.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <memory>

namespace {

class CustomizeTest : public setuptest::SetupTest {
protected:
    static QStringList ticked(const setup::TfrmCustomize &form)
    {
        QStringList out;
        for (int i = 0; i < form.lstItems->count(); ++i)
            out << (form.lstItems->item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"))
                    + form.lstItems->item(i)->text();
        return out;
    }
};

TEST_F(CustomizeTest, TheSavedChoiceLeadsTheListAndTicksItsItems)
{
    const struct {
        const char *items;
        const char *saved;
        QStringList order;
    } cases[] = {
        // Two saved items lead in their order, the others follow as given.
        {"A\nB\nC\nD", "C\nA", {"C", "A", "B", "D"}},
        // A stale first line still takes the first place.
        {"A\nB\nC\nD", "Gone\nD", {"A", "D", "B", "C"}},
        // Lines past the last place move nothing.
        {"A\nB", "B\nA\nX\nY", {"B", "A"}},
        // Each text once.
        {"A\nB\nA", "", {"A", "B"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setup::CustomizeStartingOrder(QString::fromLatin1(c.items).split(QLatin1Char('\n')),
                                                QString::fromLatin1(c.saved).split(QLatin1Char('\n'),
                                                                                   Qt::SkipEmptyParts)),
                  c.order)
            << c.items << " / " << c.saved;

    // Nothing saved: every item ticked.
    const setup::TfrmCustomize fresh(QStringLiteral("A\nB\nC"), QString(), QString());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Order"));
    EXPECT_EQ(ticked(fresh), (QStringList{"+A", "+B", "+C"}));
    EXPECT_EQ(fresh.lstItems->toolTip(), QStringLiteral("Drag and Drop  to change order"));

    // Closed with the window's close box: the ticked order all the same.
    setup::TfrmCustomize form(QStringLiteral("A\nB\nC\nD"), QStringLiteral("C\nA"), QStringLiteral("Customise"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Customise"));
    EXPECT_EQ(ticked(form), (QStringList{"+C", "+A", "-B", "-D"}));
    form.lstItems->item(3)->setCheckState(Qt::Checked);
    form.show();
    form.close();
    EXPECT_EQ(form.Result(), QStringLiteral("C\nA\nD"));
}

// On the Operations Centre, Customise shows the dialog with every button's
// caption; the answer is kept for the user and the bar follows it.
TEST_F(CustomizeTest, TheOperationsCentresCustomiseButtonOpensTheDialog)
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("frmOperationsCentre"));
    form->setWindowTitle(QStringLiteral("Operations Centre"));
    auto *links = new QMenu(form.get());
    links->setObjectName(QStringLiteral("pmnuLinks"));
    for (const char *caption : {"Sales Orders", "Stock && Prices", "Job Orders"})
        links->addAction(QLatin1String(caption));
    common::PrepareScreen(form.get());
    form->show();
    auto *bar = form->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    QAction *customise = common::FindBarLinkByCaption(bar, QStringLiteral("Customise"));
    ASSERT_NE(customise, nullptr);
    EXPECT_FALSE(customise->icon().isNull());

    QStringList offered;
    QString title;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmCustomize *>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (int i = 0; i < dialog->lstItems->count(); ++i)
            offered << dialog->lstItems->item(i)->text();
        // The user leaves out the sales orders and takes the last one first.
        dialog->lstItems->item(0)->setCheckState(Qt::Unchecked);
        QListWidgetItem *jobs = dialog->lstItems->takeItem(2);
        dialog->lstItems->insertItem(0, jobs);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(bar->widgetForAction(customise), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Customise"));
    EXPECT_EQ(offered, (QStringList{"Sales Orders", "Stock & Prices", "Job Orders"}));
    EXPECT_EQ(committed(QStringLiteral("select TOOLBARINFO from RELATEDBARS where USERNAME='ADMIN' and "
                                       "TOOLBARKEY='frmOperationsCentre'"))
                  .toString(),
              QStringLiteral("Job Orders\nStock & Prices"));
    QStringList shown;
    for (QAction *a : bar->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Job Orders", "Stock && Prices", "Customise"}));
}

} // namespace
