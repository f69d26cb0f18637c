// The road of a firm's own report on the demonstration company at
// 1366x768: File → Reporting Configuration → "Report and View Developer",
// "Add", "Create From Scratch" of the report "Sales Summary", its category
// and master query, "Save", "Preview", back to "List", "Export" to a file,
// "Delete", "Import" of that file: the definition is back. Then the
// inquiry "Open Sales Orders" copied by "Add New to Company" under a name
// of its own. The stored rows are read back.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/developer/frmcreator.h"
#include "reporting/developer/frmnewdataoutput.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <cstdio>
#include <memory>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using reporting::TfrmCreator;
using reporting::TfrmNewDataOutput;

// The helpers drive the developer form by clicks and let the window settle after each step. A
// dialog's answer has to be registered before the click that opens it. The outcome is mostly
// checked in the company's stored rows through definitions(), not in what the form displays.
class DeveloperRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // The report file is not copied in on the way: the question is
        // answered No; every other one Yes.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            // The text is compared exactly: with any other wording the question falls through to
            // the next test and is answered Yes.
            if (r.text == QLatin1String("Would you like Tarvane to copy in your Report(.fr3) file now"))
                return int(ui::mrNo);
            if (r.buttons & ui::BtnYes)
                return int(ui::mrYes);
            // A message without a Yes button gets its own default button.
            return ui::modalResultOf(r.defaultButton);
        });
    }

    TfrmCreator *openDeveloper()
    {
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acReportCreator"));
        // EXPECT with a plain return, because the ASSERT macros can't be used in a function that
        // returns a value. The caller stops on the null pointer.
        EXPECT_NE(entry, nullptr) << "no File entry of the developer";
        if (!entry)
            return nullptr;
        // text() returns a copy, so taking the mnemonic's ampersand out leaves the menu entry
        // itself unchanged.
        EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QStringLiteral("Report and View Developer"));
        entry->trigger();
        settle();
        return active<TfrmCreator>(QStringLiteral("Reports and Views Developer"));
    }

    static void page(TfrmCreator *f, QWidget *tab)
    {
        QTabBar *bar = f->pcMaster->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(f->pcMaster->indexOf(tab)).center());
        settle();
    }

    // A master-settings row given its text as its editor takes it.
    static void setRow(TfrmCreator *f, const char *field, const QString &text)
    {
        ui::TVerticalGridRow *row = f->CardViewMaster->rowByFieldName(QLatin1String(field));
        ASSERT_NE(row, nullptr) << field;
        ASSERT_TRUE(row->isVisible()) << field;
        // The row's position in rows() serves as the model's row number; the value is in column 0.
        const int at = int(f->CardViewMaster->rows().indexOf(row));
        ASSERT_TRUE(f->CardViewMaster->recordModel()->setData(f->CardViewMaster->recordModel()->index(at, 0), text))
            << field;
        settle();
    }

    // The next file dialog answered with the path; proposed() is what it
    // proposed.
    void answerFile(const QString &path)
    {
        // Shared, because the dialog comes up only after this method has returned: the handler and
        // m_proposed each keep the string alive.
        auto proposed = std::make_shared<QString>();
        whenModalUp([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                    [path, proposed](QWidget *w) {
                        auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        ASSERT_TRUE(name);
                        *proposed = name->text();
                        // The folder opened and the name typed over the
                        // proposal.
                        auto *files = static_cast<QFileDialog *>(w);
                        // The folder goes first so that the bare name typed below resolves in it:
                        // for "<scratch>/Sales Summary.dat" only "Sales Summary.dat" is typed, and
                        // selectedFiles() must still give the full path.
                        files->setDirectory(QFileInfo(path).absolutePath());
                        // keyClicks() inserts at the cursor, so a proposal left standing would
                        // become part of the name.
                        name->clear();
                        QTest::keyClicks(name, QFileInfo(path).fileName());
                        EXPECT_EQ(files->selectedFiles(), QStringList{path});
                        // QFileDialog declares accept() protected; the call by name through the
                        // meta-object reaches it all the same.
                        QMetaObject::invokeMethod(w, "accept");
                    });
        // Still an empty string here, filled when the dialog appears, so proposed() is to be read
        // after the click. The next answerFile() replaces it.
        m_proposed = proposed;
    }
    QString proposed() const { return m_proposed ? *m_proposed : QString(); }

    static void button(QWidget *f, const char *name)
    {
        auto *b = f->findChild<QPushButton *>(QLatin1String(name));
        // Qt ignores a click on a disabled button, so both states are checked first; otherwise the
        // failure would show up only in some later step.
        ASSERT_TRUE(b && b->isVisible()) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    int definitions(const QString &where) const
    {
        // The condition is put into the SQL as it stands, so the caller writes the quotes around
        // text values.
        return valueFrom(company, QStringLiteral("select count(*) from OUTPUTMASTER where ") + where).toInt();
    }

    std::shared_ptr<QString> m_proposed;
};

TEST_F(DeveloperRoadTest, AReportMadeExportedDeletedAndImportedBack)
{
    // QPointer becomes null if the form is deleted, so the last check can accept a form that is
    // destroyed as well as one that is only hidden.
    QPointer<TfrmCreator> f = openDeveloper();
    ASSERT_TRUE(f);
    // The list fits its columns to their texts: the master queries run wide.
    fitsTheScreen(f, {QStringLiteral("DBView")});
    picture(f, QStringLiteral("developer-list"));

    // Stays false if the dialog never comes up or an ASSERT leaves the handler early, and the test
    // then stops after the click on "Add".
    bool created = false;
    onDialog(QStringLiteral("New Data Output"), [&](QWidget *w) {
        auto *d = qobject_cast<TfrmNewDataOutput *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        // A radio button reacts only over its indicator and label. Near the left edge the click
        // hits even when the widget is stretched far beyond its text.
        QTest::mouseClick(d->rbScratch, Qt::LeftButton, {}, QPoint(8, d->rbScratch->height() / 2));
        // Id 0 is the type stored as OUTPUTTYPE 0, "Report", in the row checked after saving.
        auto *report = d->rbTypeButtons->button(0);
        QTest::mouseClick(report, Qt::LeftButton, {}, QPoint(8, report->height() / 2));
        ROAD_STEP(type(d->edtName, QStringLiteral("Sales Summary"), false));
        picture(d, QStringLiteral("developer-new-data-output"));
        created = true;
        ROAD_STEP(click(d, QStringLiteral("Create")));
    });
    ROAD_STEP(button(f, "btnAddEntry"));
    ASSERT_TRUE(created);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->grpDetail->title(), QStringLiteral("Sales Summary [Report]"));
    ROAD_STEP(setRow(f, "OUTPUTGROUP", QStringLiteral("Sales")));
    ROAD_STEP(setRow(f, "MASTERSQL", QStringLiteral("select ORDERNUMBER, CUSTOMER, ORIGINALORDERAMOUNT from SALESHEADER")));
    picture(f, QStringLiteral("developer-master-settings"));
    int mark = messageMark();
    ROAD_STEP(button(f, "btnSaveEntry"));
    EXPECT_EQ(shownSince(mark), QString());
    // Only the name, type, group and query were entered above; the level, file name and remaining
    // values must have been filled in by the developer.
    EXPECT_EQ(definitions(QStringLiteral("OUTPUTNAME = 'Sales Summary' and OUTPUTTYPE = 0 and OUTPUTLEVEL = 'Company' and "
                                  "OUTPUTGROUP = 'Sales' and OUTPUTFILENAME = 'Sales Summary' and INCLUDEMAIN = 1 and "
                                  "REPORTORFORM = 'Report' and OUTPUTTYPENAME = 'Report' and DETAILLINKINDEX20 = 0")),
              1);

    // "Preview" runs the definition; whatever window it brings up is
    // looked at and closed.
    QStringList windows;
    // A timer keeps ticking inside the event loop of a modal window, so it can deal with windows
    // that open while the click on "Preview" has not yet returned.
    auto *poll = new QTimer(modalTimerOwner());
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [&windows] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The developer form is passed over, or the poll would close the very form under test.
        if (!modal || modal->inherits("reporting::TfrmCreator"))
            return;
        windows << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(':') + modal->windowTitle();
        // A window with a "btnScreen" button is carried on through it, and whatever follows is met
        // at a later tick; any other dialog is rejected.
        if (auto *screen = modal->findChild<QPushButton *>(QStringLiteral("btnScreen")))
            QTest::mouseClick(screen, Qt::LeftButton);
        else
            modal->reject();
    });
    poll->start();
    mark = messageMark();
    ROAD_STEP(button(f, "btnPreview"));
    settle(200);
    poll->stop();
    // Either a window or a message is enough; this fails only when both are missing.
    EXPECT_FALSE(windows.isEmpty() && shownSince(mark).isEmpty()) << "\"Preview\" showed nothing";
    std::printf("# preview: %s | %s\n", windows.join(QLatin1Char('|')).toUtf8().constData(),
                shownSince(mark).toUtf8().constData());

    ROAD_STEP(page(f, f->tsList));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Export and delete are given no other selection, so the new definition must be the current
    // row before either is clicked.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("OUTPUTNAME"), QStringLiteral("Sales Summary")));
    settle();
    const QString file = testsupport::scratchDir() + QStringLiteral("/Sales Summary.dat");
    answerFile(file);
    ROAD_STEP(button(f, "btnExport"));
    EXPECT_TRUE(proposed().endsWith(QStringLiteral("Sales Summary.dat"))) << proposed().toStdString();
    // An ASSERT, since the definition is deleted next and the import depends on this file.
    ASSERT_TRUE(QFileInfo(file).isFile());

    ROAD_STEP(button(f, "btnDeleteEntry"));
    // With no row left, the one counted after the import can only have come from the file.
    EXPECT_EQ(definitions(QStringLiteral("OUTPUTNAME = 'Sales Summary'")), 0);

    answerFile(file);
    mark = messageMark();
    ROAD_STEP(button(f, "btnImport"));
    // The import proposes a fixed name, not that of the exported file, so the handler has to type
    // the name over it.
    EXPECT_TRUE(proposed().endsWith(QStringLiteral("CustomReport.dat"))) << proposed().toStdString();
    // Equality also shows that no other message came up during the import.
    EXPECT_EQ(shownSince(mark), QStringLiteral("Would you like Tarvane to copy in your Report(.fr3) file now"));
    EXPECT_EQ(definitions(QStringLiteral("OUTPUTNAME = 'Sales Summary' and OUTPUTTYPE = 0 and OUTPUTLEVEL = 'Company' and "
                                  "OUTPUTGROUP = 'Sales' and OUTPUTFILENAME = 'Sales Summary' and MASTERSQL = "
                                  "'select ORDERNUMBER, CUSTOMER, ORIGINALORDERAMOUNT from SALESHEADER'")),
              1);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("OUTPUTNAME")).asString(), QStringLiteral("Sales Summary"));
    picture(f, QStringLiteral("developer-imported"));

    // The inquiry copied as a new one of the company's.
    onDialog(QStringLiteral("New Data Output"), [&](QWidget *w) {
        auto *d = qobject_cast<TfrmNewDataOutput *>(w);
        ASSERT_TRUE(d);
        QTest::mouseClick(d->rbCopy, Qt::LeftButton, {}, QPoint(8, d->rbCopy->height() / 2));
        settle();
        // Registered inside the outer dialog's handler and before F3 is pressed, because that key
        // brings up the lookup on top of the dialog.
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        EXPECT_EQ(lookup->windowTitle(), QStringLiteral("Select an Output"));
                        ui::TGridDBTableView *view = lookup->DBView;
                        const int name =
                            int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("OUTPUTNAME"))));
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            if (view->dataModel()->text(r, name) == QLatin1String("Open Sales Orders")) {
                                // The focused row is the one the lookup hands back when it is
                                // closed with this button.
                                view->setFocusedRow(r);
                                lookup->btnClose->click();
                                return;
                            }
                        ADD_FAILURE() << "no Open Sales Orders to copy";
                    });
        ui::focusEditor(d->edtCopyFrom);
        settle();
        QTest::keyClick(d->edtCopyFrom, Qt::Key_F3);
        settle();
        // Nobody clicked a type here: the copy takes it from its source, and id 4 matches the
        // OUTPUTTYPE 4, "Inquiry", checked below.
        EXPECT_TRUE(d->rbTypeButtons->button(4)->isChecked());
        auto *addNew = d->rgpUseButtons->button(1);
        QTest::mouseClick(addNew, Qt::LeftButton, {}, QPoint(8, addNew->height() / 2));
        settle();
        EXPECT_FALSE(d->edtReportName->isEnabled());
        ROAD_STEP(type(d->edtCopyName, QStringLiteral("My Open Orders"), false));
        picture(d, QStringLiteral("developer-copy"));
        ROAD_STEP(click(d, QStringLiteral("Create")));
    });
    ROAD_STEP(button(f, "btnAddEntry"));
    settle(100);
    // The query is compared with that of the system's own row, so the test needs no copy of its
    // text.
    EXPECT_EQ(definitions(QStringLiteral("OUTPUTNAME = 'My Open Orders' and OUTPUTTYPE = 4 and OUTPUTLEVEL = 'Company' and "
                                  "OUTPUTTYPENAME = 'Inquiry' and MASTERSQL = (select MASTERSQL from OUTPUTMASTER "
                                  "where OUTPUTNAME = 'Open Sales Orders' and OUTPUTLEVEL = 'System')")),
              1);
    EXPECT_EQ(f->grpDetail->title(), QStringLiteral("My Open Orders [Inquiry]"));
    // The settings offered depend on the type: an inquiry doesn't show this row.
    EXPECT_FALSE(f->CardViewMaster->rowByFieldName(QStringLiteral("ARCHIVEREPORT"))->isVisible());
    picture(f, QStringLiteral("developer-copied"));
    ROAD_STEP(button(f, "btnClose"));
    EXPECT_FALSE(f && f->isVisible());
}

} // namespace
