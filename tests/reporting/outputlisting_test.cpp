// The list of output definitions that the three main commands open: what
// each lists, its category rows that never take the focus, Run and the
// double click that hand the row to the run by name, and the layout
// editor's road to the designer and back to the next print.
#include "runnertest.h"

#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/startup.h"
#include "platform/report/designer.h"
#include "reporting/outputs/frmoutputlisting.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/outputs/frmspecificforms.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

using namespace reporting;
using namespace runnertest;

namespace outputlistingtestdetail {

// The designer is the program's own; previews are recorded.
class DesigningViewer : public RecordingViewer {
public:
    bool showDesigner(DesignerSession &session, QString *error) override
    {
        ++designs;
        return own && own->showDesigner(session, error);
    }
    ReportViewer *own = nullptr;
};

class OutputListingTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        RegisterOutputScreens();
        exec(QStringLiteral("delete from OUTPUTMASTER"));
    }

    void TearDown() override
    {
        report::installReportViewer(nullptr);
        core::RegisterOpenRoutine(QStringLiteral("ShowOutputListing"), {});
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        RunnerTest::TearDown();
    }

    void addOutput(const QString &name, int type, const QString &level, const QString &group,
                   const QString &criteria = QString(), const QString &file = QString()) const
    {
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, OUTPUTGROUP, MASTERSQL, "
                            "SELECTIONCRITERIA, OUTPUTFILENAME) values (:N, :T, :L, :G, :M, :C, :F)"),
             {{QStringLiteral("N"), name},
              {QStringLiteral("T"), type},
              {QStringLiteral("L"), level},
              {QStringLiteral("G"), group},
              {QStringLiteral("M"), QStringLiteral("select ORDERNUMBER, CUSTOMER from SALESHEADER order by ORDERNUMBER")},
              {QStringLiteral("C"), criteria},
              {QStringLiteral("F"), file}});
    }

    void addDefinitions() const
    {
        addOutput(QStringLiteral("Sales Order"), 0, QStringLiteral("Company"), QStringLiteral("Sales"));
        addOutput(QStringLiteral("Sales Order"), 0, QStringLiteral("System"), QStringLiteral("Sales"));
        addOutput(QStringLiteral("Stock List"), 0, QStringLiteral("System"), QStringLiteral("Inventory"));
        addOutput(QStringLiteral("Price List"), 0, QStringLiteral("Company"), QStringLiteral("Inventory"));
        addOutput(QStringLiteral("Order View"), 1, QStringLiteral("System"), QStringLiteral("Sales"));
        addOutput(QStringLiteral("Order Chart"), 2, QStringLiteral("System"), QStringLiteral("Sales"));
    }

    // Runs Fn on the next modal window of that object name once it is up.
    void whenNamed(const QString &name, std::function<void(QWidget *)> fn)
    {
        whenModalUp([name](QWidget *w) { return w->objectName() == name; },
                    [fn](QWidget *w) {
                        w->activateWindow();
                        (void)QTest::qWaitFor([w] { return w->isActiveWindow(); }, 5000);
                        fn(w);
                    },
                    [name] { ADD_FAILURE() << "no " << name.toStdString() << " came up"; });
    }

    // Opens the list through the command (or Open), runs Fn on it and
    // closes it.
    void withListing(const QString &action, std::function<void(TfrmOutputListing *)> fn,
                     std::function<bool()> open = {})
    {
        bool shown = false;
        whenNamed(QStringLiteral("frmOutputListing"), [&](QWidget *w) {
            shown = true;
            auto *form = static_cast<TfrmOutputListing *>(w);
            fn(form);
            if (form->isVisible())
                QTest::mouseClick(form->btnClose, Qt::LeftButton);
        });
        EXPECT_TRUE(open ? open() : core::ExecuteActionByName(action)) << action.toStdString();
        EXPECT_TRUE(shown) << action.toStdString();
    }

    // The entry of that caption in the menu, or in its sub-menu of the
    // next caption, and so on.
    static QAction *menuEntry(QMenu *menu, const QStringList &path)
    {
        QAction *found = nullptr;
        for (const QString &caption : path) {
            found = nullptr;
            for (QAction *a : menu ? menu->actions() : QList<QAction *>())
                if (a->text().remove(QLatin1Char('&')) == caption)
                    found = a;
            if (!found)
                return nullptr;
            menu = found->menu();
        }
        return found;
    }

    static QPoint centreOf(TfrmOutputListing *form, const QModelIndex &index)
    {
        return form->DBView->visualRect(index).center();
    }

    // A double click as the mouse makes it: a click, then the second press.
    static void doubleClick(TfrmOutputListing *form, const QModelIndex &index)
    {
        QTest::mouseClick(form->DBView->viewport(), Qt::LeftButton, {}, centreOf(form, index));
        QTest::mouseDClick(form->DBView->viewport(), Qt::LeftButton, {}, centreOf(form, index));
    }

    static QModelIndex categoryIndex(TfrmOutputListing *form, const QString &category)
    {
        QStandardItemModel *m = form->listModel();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->index(row, 0).data().toString() == category)
                return m->index(row, 0);
        return QModelIndex();
    }

    static QString focused(TfrmOutputListing *form)
    {
        const QModelIndex at = form->DBView->currentIndex();
        return at.sibling(at.row(), 0).data().toString() + QLatin1Char('/')
            + at.sibling(at.row(), 1).data().toString();
    }

    QStringList written;
};

} // namespace outputlistingtestdetail
using namespace outputlistingtestdetail;

TEST_F(OutputListingTest, EachCommandListsItsDefinitionsByCategory)
{
    addDefinitions();
    struct Case {
        QString action, caption;
        QStringList categories;
        QStringList inventory, sales;
        bool editing;
        QString first;
    };
    const QList<Case> cases{
        {QStringLiteral("acReportListing"), QStringLiteral("Run Any Report"),
         {QStringLiteral("Inventory"), QStringLiteral("Sales")},
         {QStringLiteral("Price List"), QStringLiteral("Stock List")},
         {QStringLiteral("Sales Order"), QStringLiteral("Sales Order")}, false, QStringLiteral("Price List/Company")},
        // Views are type 1 only: no chart.
        {QStringLiteral("acAnalysisListing"), QStringLiteral("Run Any View"), {QStringLiteral("Sales")}, {},
         {QStringLiteral("Order View")}, false, QStringLiteral("Order View/System")},
        // The editor lists the company's own definitions only.
        {QStringLiteral("acReportEditing"), QStringLiteral("Report Layout Editor"),
         {QStringLiteral("Inventory"), QStringLiteral("Sales")}, {QStringLiteral("Price List")},
         {QStringLiteral("Sales Order")}, true, QStringLiteral("Price List/Company")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        withListing(c.action, [&](TfrmOutputListing *form) {
            EXPECT_EQ(form->windowTitle(), c.caption);
            EXPECT_EQ(form->categories(), c.categories);
            EXPECT_EQ(form->namesIn(QStringLiteral("Inventory")), c.inventory);
            EXPECT_EQ(form->namesIn(QStringLiteral("Sales")), c.sales);
            EXPECT_EQ(form->lblNote->isVisible(), c.editing);
            EXPECT_EQ(form->lblNote->text(), QStringLiteral("Note: Only company level report layouts can be edited"));
            EXPECT_EQ(form->DBView->isColumnHidden(TfrmOutputListing::colLevel), c.editing);
            EXPECT_EQ(form->DBView->model()->headerData(TfrmOutputListing::colLevel, Qt::Horizontal).toString(),
                      QStringLiteral("Level"));
            EXPECT_TRUE(form->btnRun->isEnabled());
            EXPECT_TRUE(form->DBView->hasFocus());
            EXPECT_EQ(focused(form), c.first);
        });
    }
    EXPECT_TRUE(requests.isEmpty());

    // No definition of the type: an empty list and no Run.
    exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTTYPE = 1"));
    withListing(QStringLiteral("acAnalysisListing"), [&](TfrmOutputListing *form) {
        EXPECT_TRUE(form->categories().isEmpty());
        EXPECT_FALSE(form->btnRun->isEnabled());
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
    });
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OutputListingTest, CategoryRowsNeverTakeTheFocusAndEachRunTakesItsRowsLevel)
{
    addDefinitions();
    reporting::setRunReportEntry([this](const TRepInfo &r) { requests << r; });
    // Each run asks where it goes: the screen.
    auto answerScreen = [this] {
        whenNamed(QStringLiteral("frmPrintOption"), [](QWidget *w) {
            QTest::mouseClick(static_cast<core::TfrmPrintOption *>(w)->btnScreen, Qt::LeftButton);
        });
    };
    QStringList seen;
    bool openAfterRuns = false;
    withListing(QStringLiteral("acReportListing"), [&](TfrmOutputListing *form) {
        TOutputListView *view = form->DBView;
        // A click on a category row leaves the focus and the selection on
        // the definition.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(form, categoryIndex(form, QStringLiteral("Sales"))));
        QApplication::processEvents();
        seen << focused(form);
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        seen << (selected.size() == 1 ? selected.constFirst().data().toString() : QStringLiteral("<none>"));
        doubleClick(form, categoryIndex(form, QStringLiteral("Sales")));
        QApplication::processEvents();
        seen << QString::number(requests.size());
        // The keys step over category rows, both ways.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        seen << focused(form);
        QTest::keyClick(view, Qt::Key_Up);
        seen << focused(form);
        QTest::keyClick(view, Qt::Key_Home);
        seen << focused(form);
        // Typing finds a name; a category of that letter is passed over.
        QTest::keyClicks(view, QStringLiteral("Sa"));
        seen << focused(form);

        // Run: the focused row, with its level.
        answerScreen();
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
        // A double click runs as Run does; the list stays for the next.
        answerScreen();
        doubleClick(form, form->definitionIndex(QStringLiteral("Sales Order"), QStringLiteral("System")));
        QApplication::processEvents();
        openAfterRuns = form->isVisible();
    });
    EXPECT_EQ(seen, (QStringList{"Price List/Company", "Price List", "0", "Sales Order/Company", "Stock List/System",
                                 "Price List/Company", "Sales Order/Company"}));
    EXPECT_TRUE(openAfterRuns);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].OutputName, QStringLiteral("Sales Order"));
    EXPECT_TRUE(requests[0].UserReport);
    EXPECT_FALSE(requests[0].Editor);
    // Device 0 asked where it goes: the screen.
    EXPECT_FALSE(requests[0].NoPreview);
    EXPECT_FALSE(requests[0].Email);
    // The System row although a Company row of that name is there.
    EXPECT_EQ(requests[1].OutputName, QStringLiteral("Sales Order"));
    EXPECT_FALSE(requests[1].UserReport);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OutputListingTest, TheLayoutEditorOpensTheDesignerAndTheSavedTextPrintsOnTheNextRun)
{
    addOrders(2);
    // A name of this process's own: the program folder is shared.
    const QString file = QStringLiteral("ListingSalesOrder%1.fr3").arg(QCoreApplication::applicationPid());
    const QString criteria = QStringLiteral("\"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM\"");
    addOutput(QStringLiteral("Sales Order"), 0, QStringLiteral("Company"), QStringLiteral("Sales"), criteria, file);
    addOutput(QStringLiteral("Sales Order"), 0, QStringLiteral("System"), QStringLiteral("Sales"), criteria, file);
    addOutput(QStringLiteral("Stock List"), 0, QStringLiteral("System"), QStringLiteral("Inventory"));
    // The layout shipped beside the program, as the demo's is: the first
    // edit makes the company's own copy of it, where company-level layouts
    // live, and the next print takes that copy.
    const QString shippedFile = core::GetReportsDirectory() + file;
    const QString companyFile = CompanyLayoutFolder() + file;
    written << shippedFile << companyFile;
    QDir().mkpath(core::GetReportsDirectory());
    listLayout(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER]")).saveToFile(shippedFile);

    DesigningViewer designing;
    report::installReportViewer(nullptr);
    designing.own = &report::reportViewer();
    report::installReportViewer(&designing);

    // Through the main window's menu: File, Reporting Configuration.
    auto main = std::make_unique<core::TfrmMain>();
    QAction *editorEntry =
        menuEntry(main->FileMenu, {QStringLiteral("Reporting Configuration"), QStringLiteral("Report Layout Editor")});
    ASSERT_TRUE(editorEntry);
    QStringList listed;
    bool levelHidden = false, noteShown = false, designerUp = false, saved = false;
    withListing(QStringLiteral("acReportEditing"), [&](TfrmOutputListing *form) {
        listed = form->categories();
        for (const QString &c : form->categories())
            listed << form->namesIn(c);
        levelHidden = form->DBView->isColumnHidden(TfrmOutputListing::colLevel);
        noteShown = form->lblNote->isVisible();
        // The criteria come first, as for any run; left blank they filter
        // nothing.
        whenNamed(QStringLiteral("frmParam"), [&](QWidget *w) {
            whenNamed(QStringLiteral("ReportDesigner"), [&](QWidget *d) {
                designerUp = true;
                auto *designer = static_cast<report::ReportDesigner *>(d);
                const QVector<report::DesignBand> strips = designer->bands();
                int strip = -1;
                for (int i = 0; i < strips.size(); ++i)
                    if (strips[i].data)
                        strip = i;
                ASSERT_GE(strip, 0);
                designer->selectObject(strip, 0);
                QApplication::processEvents();
                QTableWidget *props = designer->properties();
                int textRow = -1;
                for (int r = 0; r < props->rowCount(); ++r)
                    if (props->item(r, 0) && props->item(r, 0)->text() == QLatin1String("Text"))
                        textRow = r;
                ASSERT_GE(textRow, 0);
                props->setCurrentCell(textRow, 1);
                props->editItem(props->item(textRow, 1));
                QApplication::processEvents();
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_TRUE(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("Harbour order [MD_.ORDERNUMBER]"));
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
                designer->action(QStringLiteral("actFileSave"))->trigger();
                saved = !designer->isModified();
                designer->accept();
            });
            QTest::mouseClick(static_cast<TfrmParam *>(w)->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
    }, [editorEntry] {
        editorEntry->trigger();
        return true;
    });
    main.reset();
    EXPECT_EQ(listed, (QStringList{"Sales", "Sales Order"}));
    EXPECT_TRUE(levelHidden);
    EXPECT_TRUE(noteShown);
    EXPECT_TRUE(designerUp);
    EXPECT_TRUE(saved);
    EXPECT_EQ(designing.designs, 1);
    EXPECT_EQ(designing.previews, 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The next order printed from its screen shows the new text.
    core::OutputRunArgs next = core::OutputByName(QStringLiteral("Sales Order"), 0);
    next.DeviceIndex = dcScreen;
    next.ConditionValues = QStringLiteral("\"SCREENPARAM;SO1002\"");
    RunOutputByName(next);
    EXPECT_EQ(designing.previews, 1);
    EXPECT_EQ(pageTexts(designing.shown), QStringList{QStringLiteral("Harbour order SO1002")});
}

// The names are what a user picks by: each shows whole in the Name column,
// which takes the width the level ("Company", "System") does not need.
TEST_F(OutputListingTest, EveryNameShowsWholeBesideItsLevel)
{
    for (const char *name : {"Sales Quote Change Log", "Shipping Labels", "Customer Statement By Site And Period"})
        addOutput(QLatin1String(name), 0, QStringLiteral("System"), QStringLiteral("Sales"));
    withListing(QStringLiteral("acReportListing"), [&](TfrmOutputListing *form) {
        QTreeView *view = form->DBView;
        const QFontMetrics metrics(view->font());
        const int levelWidth = metrics.horizontalAdvance(QStringLiteral("Company"));
        EXPECT_GE(view->columnWidth(TfrmOutputListing::colLevel), levelWidth);
        EXPECT_GT(view->columnWidth(TfrmOutputListing::colName), view->columnWidth(TfrmOutputListing::colLevel));
        QStringList cut;
        const QModelIndex sales = view->model()->index(0, 0);
        for (int row = 0; row < view->model()->rowCount(sales); ++row) {
            const QModelIndex name = view->model()->index(row, TfrmOutputListing::colName, sales);
            const QRect cell = view->visualRect(name);
            // The text stands in the cell after the tree's indentation.
            if (cell.left() + metrics.horizontalAdvance(name.data().toString()) + 8 > cell.right())
                cut << name.data().toString();
        }
        EXPECT_EQ(view->model()->rowCount(sales), 3);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('|')).toStdString();
    });
}
