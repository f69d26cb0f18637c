// The open forms found and closed by name, caption and kind, the main
// window's Edit Views menu and Quick Launch bar, the scheduler's labels in
// picture combos, and the fields of a memory table taken from its file.
#include "lookuptest.h"

#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/editrepository.h"
#include "core/frmmain.h"
#include "core/standins.h"
#include "platform/ui/dbgrid.h"
#include "core/moduleservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/eventlabels.h"

#include <QComboBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

// Stand-ins of the kinds of screen the routines tell apart by class.
namespace screenutilstest {

// The routines under test cannot know this type, so they can reach it only through its
// meta-object: the class name tells the kind of screen, and StopScript is called by name.
class TfrmEditForm : public QWidget {
    Q_OBJECT
public:
    int scriptsStopped = 0;
    // Without Q_INVOKABLE the method could not be called by name. The counter shows that closing a
    // view stopped its script, and how often.
    Q_INVOKABLE void StopScript() { ++scriptsStopped; }
};

// It needs no members, as the class itself is what sets an inquiry apart from a plain form.
class TfrmInquiry : public QWidget {
    Q_OBJECT
};

} // namespace screenutilstest

namespace {

using screenutilstest::TfrmEditForm;
using screenutilstest::TfrmInquiry;

// The tests own their forms through the returned pointers. A closed form is merely hidden and can
// still be examined; resetting its pointer destroys it, and it then leaves the application's
// windows.
class ScreenUtilsTest : public lookuptest::LookupTest {
protected:
    // A form shown, so that it takes its place in the application's order.
    template <typename Form = QWidget>
    std::unique_ptr<Form> form(const QString &name, const QString &caption = QString())
    {
        auto f = std::make_unique<Form>();
        f->setObjectName(name);
        // Without a caption the form takes its name as title.
        f->setWindowTitle(caption.isEmpty() ? name : caption);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
};

TEST_F(ScreenUtilsTest, FormsAreFoundInTheApplicationsOrder)
{
    auto first = form(QStringLiteral("frmX"), QStringLiteral("Same"));
    auto second = form(QStringLiteral("frmX"), QStringLiteral("Same"));
    // Both forms share name and caption, so only the order in which they were shown can decide:
    // the older one wins.
    EXPECT_EQ(common::FindFormByName(QStringLiteral("frmX")), first.get());
    // Names are compared without regard to letter case.
    EXPECT_EQ(common::FindFormByName(QStringLiteral("FRMX")), first.get());
    EXPECT_EQ(common::FindFormByCaption(QStringLiteral("Same")), first.get());
    EXPECT_EQ(common::FindFormByName(QStringLiteral("frmNone")), nullptr);
    // An empty name finds nothing, rather than some window that has no name.
    EXPECT_EQ(common::FindFormByName(QString()), nullptr);
    EXPECT_EQ(common::FindFormByCaption(QStringLiteral("Other")), nullptr);

    // Screen parameters given by form name go to the first of the two.
    auto *pages = new QTabWidget(first.get());
    pages->setObjectName(QStringLiteral("pcMaster"));
    pages->addTab(new QWidget, QStringLiteral("List"));
    pages->addTab(new QWidget, QStringLiteral("Detail"));
    // With no form given, the name picks the target. Only the first form has a page control, and
    // that one starts on page 0, so index 1 proves which form was reached.
    common::ApplyScreenParameters(QStringLiteral("TABINDEX=1"), nullptr, QStringLiteral("frmX"));
    EXPECT_EQ(common::GetActivePageIndex(pages), 1);
    // With no page control the answer is -1, which is no valid page index.
    EXPECT_EQ(common::GetActivePageIndex(nullptr), -1);
}

TEST_F(ScreenUtilsTest, InquiriesAndEditViewsByKindAndName)
{
    auto sales = form<TfrmInquiry>(QStringLiteral("frmInquiry"), QStringLiteral("Sales by Month"));
    auto stock = form<TfrmInquiry>(QStringLiteral("frmInquiry_1"), QStringLiteral("Stock"));
    // Shares its caption with an inquiry but not the class, so it must be neither found nor closed
    // as one.
    auto plain = form(QStringLiteral("frmPlain"), QStringLiteral("Stock"));
    EXPECT_EQ(common::FindInquiryForm(QStringLiteral("Stock")), stock.get());
    EXPECT_EQ(common::FindInquiryForm(QStringLiteral("Nothing")), nullptr);
    common::CloseAllInquiries();
    EXPECT_FALSE(sales->isVisible());
    EXPECT_FALSE(stock->isVisible());
    EXPECT_TRUE(plain->isVisible());

    EXPECT_FALSE(common::IsEditViewFormOpen());
    EXPECT_FALSE(common::CloseEditViewForm());
    auto view = form<TfrmEditForm>(QStringLiteral("frmEditForm"));
    auto second = form<TfrmEditForm>(QStringLiteral("frmEditForm_2"));
    auto third = form<TfrmEditForm>(QStringLiteral("frmEditForm_3"));
    EXPECT_TRUE(common::IsEditViewFormOpen());
    // Three views are open but two are counted: the one named frmEditForm is left out, and those
    // with a number after the name are the additional ones.
    EXPECT_EQ(common::CountEditViewForms(), 2);

    // The first is closed, its script stopped; then the additional ones.
    EXPECT_TRUE(common::CloseEditViewForm());
    EXPECT_EQ(view->scriptsStopped, 1);
    // Destroys the first view, so that the next close has to turn to the additional ones.
    view.reset();
    // False although two additional views are still open: the question concerns the first view
    // only.
    EXPECT_FALSE(common::IsEditViewFormOpen());
    EXPECT_TRUE(common::CloseEditViewForm());
    // The additional views go in the order they were opened, frmEditForm_2 before frmEditForm_3.
    EXPECT_EQ(second->scriptsStopped, 1);
    EXPECT_FALSE(second->isVisible());
    second.reset();
    EXPECT_EQ(common::CountEditViewForms(), 1);
    third.reset();
    EXPECT_FALSE(common::CloseEditViewForm());
}

TEST_F(ScreenUtilsTest, TheMainWindowsEditViewsMenuAndQuickLaunchBar)
{
    core::TfrmMain main;
    ASSERT_NE(main.mnuSMEditViews, nullptr);
    main.mnuSMEditViews->addAction(QStringLiteral("Stock Take"));
    // In a menu text && shows as a single &, so this item reads R&D Costs on screen. The removal
    // below is given that visible form and must still match.
    QAction *kept = main.mnuSMEditViews->addAction(QStringLiteral("R&&D Costs"));
    main.mnuSMEditViews->addAction(QStringLiteral("Stock Take"));
    const qsizetype before = main.mnuSMEditViews->actions().size();
    common::RemoveEditViewMenuItem(QStringLiteral("Stock Take"));
    // Two items are called Stock Take, and one call removes one of them.
    EXPECT_EQ(main.mnuSMEditViews->actions().size(), before - 1);
    common::RemoveEditViewMenuItem(QStringLiteral("R&D Costs"));
    // contains() compares addresses only, so the pointer is never followed, even if the action has
    // been deleted.
    EXPECT_FALSE(main.mnuSMEditViews->actions().contains(kept));
    int left = 0;
    for (QAction *a : main.mnuSMEditViews->actions())
        left += a->text() == QLatin1String("Stock Take");
    EXPECT_EQ(left, 1);

    main.QuickLaunchBar->setVisible(true);
    common::HideQuickLaunchBar();
    // The main window is never shown, so isVisible() would be false in any case. isHidden() tells
    // whether the bar itself was hidden, which is why it is made visible first.
    EXPECT_TRUE(main.QuickLaunchBar->isHidden());

    // A custom sub-menu is found again, not added twice.
    QMenu parent;
    QMenu *sub = core::FindOrAddBarSubItem(QStringLiteral("Reports"), &parent);
    ASSERT_NE(sub, nullptr);
    // The tag on the menu's action marks the sub-menu as a custom one.
    EXPECT_EQ(sub->menuAction()->property("tag").toInt(), core::UserMenuTag);
    EXPECT_EQ(core::FindOrAddBarSubItem(QStringLiteral("Reports"), &parent), sub);
    EXPECT_EQ(parent.actions().size(), 1);
    // Without a parent menu nothing is created and the result is null.
    EXPECT_EQ(core::FindOrAddBarSubItem(QStringLiteral("Reports"), nullptr), nullptr);
}

TEST_F(ScreenUtilsTest, EventLabelsAndStatesInPictureCombos)
{
    const QList<ui::EventLabel> &labels = ui::eventLabels();
    ASSERT_GT(labels.size(), 2);
    QComboBox combo;
    // An event whose colour is no label's shows label 1.
    const ui::SchedulerEvent odd{QColor(1, 2, 3), 2};
    common::FillEventLabelCombo(&combo, &odd);
    EXPECT_EQ(combo.count(), labels.size());
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.itemText(2), labels.at(2).caption);
    EXPECT_EQ(combo.itemData(2).value<QColor>(), labels.at(2).colour);
    const ui::SchedulerEvent third{labels.at(3).colour, 0};
    common::FillEventLabelCombo(&combo, &third);
    // The count is unchanged after a second fill, so the combo is emptied before it is filled
    // again.
    EXPECT_EQ(combo.count(), labels.size());
    EXPECT_EQ(combo.currentIndex(), 3);

    // The same combo is used again: four entries mean that the labels are gone and only the states
    // remain.
    common::FillEventStateCombo(&combo, &odd);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Free"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("Out of office"));
    EXPECT_EQ(combo.currentIndex(), 2);
    // An entry carries its state number as data, as label entries carry their colour.
    EXPECT_EQ(combo.itemData(3).toInt(), 3);

    EXPECT_EQ(common::GetEventLabelColor(3), labels.at(3).colour);
    // The index just past the last label gives an invalid colour instead of reading beyond the
    // list.
    EXPECT_FALSE(common::GetEventLabelColor(labels.size()).isValid());
    EXPECT_EQ(common::GetEventLabelIndex(labels.at(3).colour), 3);
    // An unknown colour gives index 0 here, whereas the label combo shows entry 1 for the same
    // colour.
    EXPECT_EQ(common::GetEventLabelIndex(QColor(1, 2, 3)), 0);
}

TEST_F(ScreenUtilsTest, MemoryTableFieldsFromItsFileAndHelpTopics)
{
    const QString file = testsupport::scratchDir() + QStringLiteral("/lines.dat");
    {
        // The inner block ends the life of the writing table before the file is read, so the
        // fields can come only from the file.
        db::MemTable written;
        written.addField(QStringLiteral("LINECODE"), db::FieldType::VarChar, 30);
        written.addField(QStringLiteral("QTY"), db::FieldType::Integer);
        written.open();
        written.append();
        written.fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("A1"));
        written.post();
        written.saveToFile(file);
    }
    db::MemTable table;
    // This field must be gone afterwards: the file's fields replace those of the table and are not
    // added to them.
    table.addField(QStringLiteral("OLD"), db::FieldType::Integer);
    common::LoadMemDataFieldsFromFile(table, file);
    table.open();
    // An ASSERT, since the lines below read the definitions at 0 and 1.
    ASSERT_EQ(table.fieldDefs().size(), 2);
    EXPECT_EQ(table.fieldDefs().at(0).name, QStringLiteral("LINECODE"));
    EXPECT_EQ(table.fieldDefs().at(0).size, 30);
    EXPECT_EQ(table.fieldDefs().at(1).type, db::FieldType::Integer);
    // The file holds one row, but only its field definitions are taken over.
    EXPECT_TRUE(table.isEmpty());
    EXPECT_THROW(common::LoadMemDataFieldsFromFile(table, file + QStringLiteral(".none")), std::exception);

    // The names are written in mixed letter case, and none of these screens has a help topic.
    for (const char *none : {"frmMain", "FRMWORKING", "frmQrylookup", "frmUpdates"})
        EXPECT_FALSE(core::HasScreenHelpTopic(QString::fromLatin1(none))) << none;
    EXPECT_TRUE(core::HasScreenHelpTopic(QStringLiteral("frmSalesOrders")));
}

TEST_F(ScreenUtilsTest, AnEmailHyperlinkCellOpensANewMessageToItsAddress)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmContacts"));
    auto *grid = new ui::TGrid(QStringLiteral("ListGrid"), &form);
    (new QVBoxLayout(&form))->addWidget(grid);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView"));
    // Declared after the form, its parent, the table is destroyed first and takes itself off the
    // form's list of children. In the reverse order the form would delete a local object.
    db::MemTable rows(&form);
    rows.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 30);
    rows.addField(QStringLiteral("EMAIL"), db::FieldType::VarChar, 60);
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Sales"));
    rows.fieldByName(QStringLiteral("EMAIL")).setValue(QStringLiteral("sales@acme.example"));
    rows.post();
    view->addColumn(QStringLiteral("NAME"), QStringLiteral("Name"));
    // This editor is what sets the column apart from NAME: a click on its cells composes a
    // message.
    view->addColumn(QStringLiteral("EMAIL"), QStringLiteral("E-mail"))->properties =
        core::RepositoryEditor(core::kEmailHyperLink);
    view->setDataSet(&rows);
    common::PrepareScreen(&form, 2, QString());
    // The grid needs a real size and has to be shown, or the cell rectangles used for the clicks
    // would mean nothing.
    form.resize(400, 200);
    form.show();
    QCoreApplication::processEvents();

    QStringList composed;
    // Takes the place of composing a message and notes the address. A true flag would add a
    // suffix, so the plain address expected below also shows that the flag was false.
    coretest::standIns().ComposeEmailTo = [&](const QString &address, bool evenIfBlank) {
        composed << address + (evenIfBlank ? QStringLiteral("|blank too") : QString());
    };
    auto *table = qobject_cast<QTableView *>(view->widget());
    ASSERT_NE(table, nullptr);
    // visualRect() is in viewport coordinates, so the click must go to the viewport and not to the
    // table itself.
    const auto click = [&](int column) {
        const QModelIndex cell = table->model()->index(0, column);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QCoreApplication::processEvents();
    };
    // Column 0 is the name, an ordinary cell, and must compose nothing.
    click(0);
    EXPECT_TRUE(composed.isEmpty());
    click(1);
    EXPECT_EQ(composed, QStringList{QStringLiteral("sales@acme.example")});
    // The function holds a reference to the local list, so it must be taken out before the test
    // ends.
    coretest::standIns().ComposeEmailTo = {};
}

} // namespace

#include "screenutils_test.moc"
