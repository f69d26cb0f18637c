// The road of a table sent to the accountant as a workbook, on the
// demonstration company at 1366x768: File → "Data Exporting", "Excel
// Spreadsheet (xlsx)", a file name typed, CATEGORIES, every column but the
// code and its description unticked, the description dragged in front of
// the code, "Execute"; the workbook read back.
//
// Worked out by hand from the demo's rows: CATEGORIES holds CABLE "Cable
// and wire", FASTENERS "Bolts, nuts and screws" and HIRE "Equipment for
// hire".
#include "roadtest.h"

#include "core/frmmain.h"
#include "customscreens/frmexportwizard.h"
#include "platform/report/workbook.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

class ExportRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
    }

    static void pressAt(QWidget *w, const QPoint &at)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        settle();
    }
    static void chooseItem(QListWidget *list, int row)
    {
        list->scrollToItem(list->item(row));
        pressAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
};

TEST_F(ExportRoadTest, CategoriesGoToAWorkbookInTheOrderDragged)
{
    const QString file = testsupport::scratchDir() + QStringLiteral("/categories.xlsx");
    bool executed = false;
    whenModal([&](QWidget *modal) {
        auto *w = qobject_cast<customscreens::TfrmExportWizard *>(modal);
        ASSERT_NE(w, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Data Exporting"));
        fitsTheScreen(w);
        picture(w, QStringLiteral("exportroad-file-type"));
        // The caption of the radio button, at its left.
        pressAt(w->rbXLSX, QPoint(10, w->rbXLSX->height() / 2));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ROAD_STEP(type(w->edtFileName, file, false));
        picture(w, QStringLiteral("exportroad-file"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        const QList<QListWidgetItem *> found = w->ListTables->findItems(QStringLiteral("CATEGORIES"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        chooseItem(w->ListTables, w->ListTables->row(found.first()));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), customscreens::TfrmExportWizard::pgFields);
        ASSERT_GE(w->ListFields->count(), 3);
        for (int row = 2; row < w->ListFields->count(); ++row) {
            chooseItem(w->ListFields, row);
            QTest::keyClick(w->ListFields, Qt::Key_Space);
        }
        // The description dragged above the code.
        QWidget *viewport = w->ListFields->viewport();
        const QPoint from = w->ListFields->visualItemRect(w->ListFields->item(1)).center();
        const QPoint to = w->ListFields->visualItemRect(w->ListFields->item(0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, -QApplication::startDragDistance() - 1));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        settle();
        EXPECT_EQ(w->tickedFields(),
                  (QStringList{QStringLiteral("CATEGORYDESCRIPTION"), QStringLiteral("CATEGORY")}));
        picture(w, QStringLiteral("exportroad-fields"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        picture(w, QStringLiteral("exportroad-formats"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        EXPECT_EQ(w->SummaryView->rowCount(), 12);
        fitsTheScreen(w);
        EXPECT_FALSE(w->SummaryView->verticalScrollBar()->isVisible());
        picture(w, QStringLiteral("exportroad-summary"));
        executed = true;
        ROAD_STEP(click(w, QStringLiteral("Execute")));
    });
    QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acDataExporting"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    settle();
    ASSERT_TRUE(executed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    report::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(file, &error)) << error.toStdString();
    const report::WorkbookSheet &sheet = book.sheet(0);
    EXPECT_EQ(sheet.columnCount(), 2);
    EXPECT_EQ(sheet.cellText(0, 0), QStringLiteral("CATEGORYDESCRIPTION"));
    EXPECT_EQ(sheet.cellText(0, 1), QStringLiteral("CATEGORY"));
    QStringList rowsRead;
    for (int r = 1; r < sheet.rowCount(); ++r)
        rowsRead << sheet.cellText(r, 1) + QLatin1Char('|') + sheet.cellText(r, 0);
    rowsRead.sort();
    EXPECT_EQ(rowsRead, (QStringList{QStringLiteral("CABLE|Cable and wire"),
                                     QStringLiteral("FASTENERS|Bolts, nuts and screws"),
                                     QStringLiteral("HIRE|Equipment for hire")}));
}

} // namespace
