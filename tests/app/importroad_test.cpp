// The roads of files coming in, on the demonstration company at 1366x768:
// File → "Data Importing" over the shipped categories file (names on line
// 1, rows from line 2, auto-mapped), "Append / Update" keyed on CATEGORY,
// its settings file saved, "Execute"; the same settings file loaded again
// on a copy with a bad row, which ends in the error view with CATEGORIES
// as it was. Then Pricing → "Price Update From File" taking the shipped
// price file through the wizard, which shows neither a table nor a mode.
//
// Worked out by hand from the demo's rows and files: CATEGORIES holds CABLE
// "Cable and wire", FASTENERS "Bolts, nuts and screws" and HIRE "Equipment
// for hire"; categories.csv gives FASTENERS and CABLE (both found, so 2
// updated) and PAINT, TOOLS, PLUMBING, SAFETY (4 added). BOLT-M8 and NUT-M8
// cost 0.18 and 0.04; pricefile.csv asks 0.21 and 0.09.
#include "roadtest.h"

#include "core/frmmain.h"
#include "customscreens/frmimportwizard.h"
#include "items/pricing/frmpricingupdatefromfile.h"
#include "platform/ui/grideditors.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

using customscreens::TfrmImportWizard;

class ImportRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
    }

    static void chooseItem(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.first());
        pressAt(list->viewport(), list->visualItemRect(found.first()).center());
    }
    // A radio button clicked on its caption.
    static void pick(QAbstractButton *b) { pressAt(b, QPoint(10, b->height() / 2)); }

    // The next file dialog gets the path typed into its name box and Enter.
    void whenFileDialog(const QString &path)
    {
        whenModalUp([](QWidget *m) { return qobject_cast<QFileDialog *>(m) != nullptr; },
                    [path](QWidget *m) {
                        // The folder opened and the name typed, then the
                        // dialog's own button: Return after a whole path
                        // typed lands in the completion list the folder's
                        // listing shows when it has been read, and on a busy
                        // machine that may be just then.
                        auto *dialog = qobject_cast<QFileDialog *>(m);
                        auto *name = m->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        ASSERT_NE(name, nullptr);
                        dialog->setDirectory(QFileInfo(path).absolutePath());
                        name->clear();
                        QTest::keyClicks(name, QFileInfo(path).fileName());
                        EXPECT_EQ(dialog->selectedFiles(), QStringList{path});
                        QMetaObject::invokeMethod(dialog, "accept");
                        settle();
                    });
    }
    // The statistics window once its run has ended: its counts read, closed.
    void whenRunEnds(QString *counts)
    {
        whenModalUp(
            [](QWidget *m) {
                auto *close = m->findChild<QPushButton *>(QStringLiteral("btnClose"));
                return m->objectName() == QLatin1String("frmImportStatistics") && close && close->isVisible();
            },
            [counts](QWidget *m) {
                EXPECT_EQ(m->windowTitle(), QStringLiteral("Importing..."));
                QStringList read;
                for (const char *name : {"lblRead", "lblSkipped", "lblUpdated", "lblDeleted", "lblAdded", "lblFailed"})
                    read << m->findChild<QLabel *>(QLatin1String(name))->text();
                *counts = read.join(QLatin1Char(' ')) + QStringLiteral(" / ")
                          + m->findChild<QLabel *>(QStringLiteral("lblResult"))->text();
                picture(m, QStringLiteral("importroad-statistics"));
                QTest::mouseClick(m->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
            });
    }
    // The file page: the file typed, the names row and the first row.
    static void typeFilePage(TfrmImportWizard *w, const QString &path)
    {
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgOptions);
        type(w->edtFileName, path);
        type(w->sedtFieldNames, QStringLiteral("1"));
        type(w->sedtStartAtRow, QStringLiteral("2"));
    }
    static QString mapped(TfrmImportWizard *w, int column)
    {
        auto *combo = qobject_cast<QComboBox *>(w->MappingGrid->cellWidget(0, column));
        return combo && combo->currentIndex() >= 0 ? combo->currentText() : QString();
    }
    // The key list opened and the field ticked in it with the mouse.
    static void tickKey(ui::TCheckComboBox *keys, const QString &field)
    {
        QTest::mouseClick(keys, Qt::LeftButton);
        settle();
        const int row = keys->findText(field);
        ASSERT_GE(row, 0) << field.toStdString();
        QAbstractItemView *view = keys->view();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
        keys->hidePopup();
        settle();
    }

    QString categories() const
    {
        return rows(QStringLiteral("select CATEGORY, CATEGORYDESCRIPTION from CATEGORIES order by CATEGORY"));
    }
};

TEST_F(ImportRoadTest, CategoriesComeInFromAFileAndASpecificationBringsThemAgain)
{
    const QString csv = placeDemoImport(QStringLiteral("categories.csv"), QStringLiteral("categories.csv"));
    const QString spec = testsupport::scratchDir() + QStringLiteral("/categories-road.smi");
    QFile::remove(spec);
    QString counts;
    bool executed = false;
    whenModal([&](QWidget *modal) {
        auto *w = qobject_cast<TfrmImportWizard *>(modal);
        ASSERT_NE(w, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Data Importing"));
        fitsTheScreen(w);
        picture(w, QStringLiteral("importroad-file-type"));
        pick(w->rbCSV);
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ROAD_STEP(chooseItem(w->ListTables, QStringLiteral("CATEGORIES")));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ROAD_STEP(typeFilePage(w, csv));
        picture(w, QStringLiteral("importroad-file"));
        // The auto-map question is answered Yes.
        const int mark = messageMark();
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgPreview) << shownSince(mark).toStdString();
        EXPECT_EQ(shownSince(mark), QStringLiteral("Would you like Tarvane to attempt to Auto-Map fields?"));
        EXPECT_EQ(mapped(w, 0), QStringLiteral("CATEGORY"));
        EXPECT_EQ(mapped(w, 1), QStringLiteral("CATEGORYDESCRIPTION"));
        EXPECT_EQ(w->MappingGrid->rowCount(), 7);
        EXPECT_EQ(w->MappingGrid->item(1, 0)->text(), QStringLiteral("FASTENERS"));
        fitsTheScreen(w);
        picture(w, QStringLiteral("importroad-mapping"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgFormats);
        picture(w, QStringLiteral("importroad-formats"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgMode);
        pick(w->rgpModeButtons->button(customscreens::imAppendUpdate));
        ROAD_STEP(tickKey(w->checkcomboKeys, QStringLiteral("CATEGORY")));
        EXPECT_EQ(w->checkcomboKeys->checkedText(), QStringLiteral("CATEGORY"));
        picture(w, QStringLiteral("importroad-mode"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute) << shownSince(mark).toStdString();
        EXPECT_EQ(w->SummaryView->rowCount(), 17);
        fitsTheScreen(w);
        picture(w, QStringLiteral("importroad-summary"));
        whenFileDialog(spec);
        ROAD_STEP(click(w, QStringLiteral("Save Specification")));
        EXPECT_TRUE(QFileInfo(spec).isFile());
        whenRunEnds(&counts);
        executed = true;
        ROAD_STEP(click(w, QStringLiteral("Execute")));
    });
    QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acDataImporting"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    settle();
    ASSERT_TRUE(executed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(counts, QStringLiteral("6 0 2 0 4 0 / 6 rows imported"));
    const QString imported = QStringLiteral(
        "CABLE|Cable and wire;FASTENERS|Bolts, nuts, screws and washers;HIRE|Equipment for hire;"
        "PAINT|Paint and coatings;PLUMBING|Pipes and fittings;SAFETY|Safety equipment;TOOLS|Hand and power tools");
    EXPECT_EQ(categories(), imported);

    // The file again with a name too long for CATEGORY on its third line.
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("CATEGORY,CATEGORYDESCRIPTION\r\nCABLE,Changed\r\n" + QByteArray(60, 'X') + ",Too long\r\n");
    }
    bool errorsShown = false;
    whenModal([&](QWidget *modal) {
        auto *w = qobject_cast<TfrmImportWizard *>(modal);
        ASSERT_NE(w, nullptr) << modal->metaObject()->className();
        whenFileDialog(spec);
        ROAD_STEP(click(w, QStringLiteral("Load Specification")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute);
        EXPECT_EQ(w->GetSelectedTableName(), QStringLiteral("CATEGORIES"));
        EXPECT_EQ(w->checkcomboKeys->checkedText(), QStringLiteral("CATEGORY"));
        EXPECT_EQ(w->SummaryView->item(1, 1)->text(), QStringLiteral("Append / Update"));
        QString failed;
        whenRunEnds(&failed);
        ROAD_STEP(click(w, QStringLiteral("Execute")));
        EXPECT_EQ(failed, QStringLiteral("2 0 1 0 0 1 / The import failed; nothing was imported"));
        ASSERT_TRUE(w->memErrors->isVisible());
        EXPECT_EQ(w->memErrors->toPlainText(),
                  QStringLiteral("**** IMPORTING ERRORS ****\n\n#1: Row 3, column CATEGORY: \"%1\" is longer than the 50 "
                                 "characters the field holds")
                      .arg(QString(60, QLatin1Char('X'))));
        fitsTheScreen(w, {QStringLiteral("memErrors")});
        picture(w, QStringLiteral("importroad-errors"));
        errorsShown = true;
        ROAD_STEP(click(w, QStringLiteral("Close")));
    });
    entry->trigger();
    settle();
    ASSERT_TRUE(errorsShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(categories(), imported);
}

TEST_F(ImportRoadTest, APriceFileComesThroughTheWizardIntoAPriceUpdate)
{
    const QString csv = placeDemoImport(QStringLiteral("pricefile.csv"), QStringLiteral("pricefile.csv"));
    auto *f = openFromMenu<items::TfrmPricingUpdateFromFile>(main->PricingMenu, QStringLiteral("acPriceUpdateFromFile"),
                                                             QStringLiteral("Pricing Update from File"));
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->DBView, Qt::Key_F5);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    QString counts;
    bool executed = false;
    whenModal([&](QWidget *modal) {
        auto *w = qobject_cast<TfrmImportWizard *>(modal);
        ASSERT_NE(w, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(w->shownPages(), (QList<int>{TfrmImportWizard::pgType, TfrmImportWizard::pgOptions,
                                               TfrmImportWizard::pgPreview, TfrmImportWizard::pgFormats,
                                               TfrmImportWizard::pgExecute}));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ROAD_STEP(typeFilePage(w, csv));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgPreview);
        EXPECT_EQ(mapped(w, 0), QStringLiteral("ItemCode"));
        EXPECT_EQ(mapped(w, 1), QStringLiteral("NewPrice"));
        picture(w, QStringLiteral("importroad-price-mapping"));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ROAD_STEP(click(w, QStringLiteral("Next")));
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute);
        EXPECT_EQ(w->SummaryView->item(1, 1)->text(), QStringLiteral("Append"));
        EXPECT_EQ(w->SummaryView->item(16, 1)->text(), QString());
        whenRunEnds(&counts);
        executed = true;
        ROAD_STEP(click(w, QStringLiteral("Execute")));
    });
    QTest::mouseClick(f->btnWizard, Qt::LeftButton);
    settle();
    ASSERT_TRUE(executed);
    EXPECT_EQ(counts, QStringLiteral("2 0 0 0 2 0 / 2 rows imported"));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(OLDPRICE as numeric(18,2)), cast(NEWPRICE as numeric(18,2)) "
                                  "from PRICINGFILEUPDATELINES order by LINECODE")),
              QStringLiteral("BOLT-M8|0.18|0.21;NUT-M8|0.04|0.09"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    fitsTheScreen(f);
    picture(f, QStringLiteral("importroad-price-lines"));
}

} // namespace
