// The attachments road through the real windows at 1366x768, typed and
// clicked as a user does: "Customers" → Harbour Marine → Related "Customer
// History Notes", a note added with a follow-up date; Related "Customer
// Documents" → "Add/Edit", a file chosen and saved, the viewer showing it
// beside the demo's own document and "View" handing it to the shell;
// "Customer Images" the same with a picture, its preview shown. The rows
// stored are read back, and each window lies whole on the screen.
#include "roadtest.h"

#include "core/frmmain.h"
#include "crm/attachments/frmdocuments.h"
#include "crm/attachments/frmhistorynotes.h"
#include "crm/attachments/frmimages.h"
#include "crm/attachments/frmviewdocuments.h"
#include "crm/attachments/frmviewimages.h"
#include "crm/customers/frmcustomermaster.h"
#include "platform/os/shell.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPlainTextEdit>

namespace {

using crm::TfrmCustomerMaster;

class AttachmentsRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
        // The shell is not started: what it is asked to open is recorded.
        os::setDesktopOpener([this](const QUrl &url) {
            shellOpened << url.toLocalFile();
            return true;
        });
        files = testsupport::scratchDir() + QStringLiteral("/road-files");
        QDir().mkpath(files);
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<common::TRecordScreen *>(w); r && r->qryMasterEntry_
                                                                     && r->qryMasterEntry_->isEditing())
                r->qryMasterEntry_->cancel();
        os::setDesktopOpener({});
        RoadTest::TearDown();
    }

    // The open-file dialog that the button opens, answered with the path.
    void chooseInFileDialog(QAbstractButton *button, const QString &path)
    {
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        bool answered = false;
        whenModalUp([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                    [&answered, path](QWidget *w) {
                        auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        if (!name)
                            return;
                        name->setText(path);
                        static_cast<QDialog *>(w)->accept();
                        answered = true;
                    });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_TRUE(answered) << "no open-file dialog";
        activate(button->window());
        settle();
    }

    // The file of that name in the road's folder, with the content.
    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = files + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The list's rows, a column each.
    static QStringList listed(db::DataSet &list, const char *column)
    {
        QStringList out;
        for (list.first(); !list.eof(); list.next())
            out << list.fieldByName(QLatin1String(column)).asString();
        return out;
    }

    // The list row of that name made current and its button clicked.
    void viewRow(ui::TScreenForm *viewer, const char *column, const QString &name)
    {
        ASSERT_TRUE(viewer->qryMaster_->locate(QLatin1String(column), name)) << name.toStdString();
        settle();
        click(viewer, QStringLiteral("View"));
    }

    // The customers' Related entry opens its viewer, listing the rows
    // named; "Add/Edit" there opens the managing screen of that title.
    template <class Viewer, class Manager>
    void openViewerAndManager(common::TRecordScreen *customers, const QString &related, const QString &viewerTitle,
                              const char *nameColumn, const QStringList &names, const QString &managerTitle,
                              Viewer *&viewer, Manager *&manager)
    {
        activate(customers);
        ROAD_STEP(runRelated(customers, related));
        viewer = active<Viewer>(viewerTitle);
        ASSERT_TRUE(viewer);
        fitsTheScreen(viewer);
        EXPECT_EQ(listed(*viewer->qryMaster_, nameColumn), names);
        ROAD_STEP(click(viewer, QStringLiteral("Add/Edit")));
        manager = active<Manager>(managerTitle);
        ASSERT_TRUE(manager);
        fitsTheScreen(manager);
    }

    // Add, the name typed, the file chosen with the file button, Save:
    // saved without a word.
    void addWithFile(common::TRecordScreen *s, const char *nameField, const QString &name, QAbstractButton *fileButton,
                     const QString &file)
    {
        ROAD_STEP(click(s, QStringLiteral("Add")));
        ASSERT_EQ(s->qryMasterEntry_->state(), db::DataSetState::Insert);
        ROAD_STEP(type(s->findChild<QWidget *>(QLatin1String(nameField)), name));
        ROAD_STEP(chooseInFileDialog(fileButton, file));
        fitsTheScreen(s);
        const int mark = messageMark();
        ROAD_STEP(click(s, QStringLiteral("Save")));
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_FALSE(s->qryMasterEntry_->isEditing());
    }

    // The managing screen closed, the viewer active again lists the rows
    // named; "View" on the new one hands its file to the shell.
    void backOnTheViewer(QWidget *manager, ui::TScreenForm *viewer, const char *nameColumn, const QStringList &names,
                         const QString &added)
    {
        manager->close();
        settle();
        activate(viewer);
        settle();
        EXPECT_EQ(listed(*viewer->qryMaster_, nameColumn), names);
        ROAD_STEP(viewRow(viewer, nameColumn, added));
        viewer->close();
        settle();
    }

    QStringList shellOpened;
    QString files;
};

TEST_F(AttachmentsRoadTest, HarbourMarinesNoteDocumentAndPictureThroughTheWindows)
{
    const QDate followUp = QDate::currentDate().addDays(7);
    const QString contract = writeFile(QStringLiteral("mooring-contract.pdf"), "%PDF-1.4\n% mooring contract\n");
    QImage picture(160, 100, QImage::Format_RGB32);
    picture.fill(QColor(20, 90, 150));
    const QString slipway = files + QStringLiteral("/slipway.png");
    ASSERT_TRUE(picture.save(slipway, "PNG"));

    // "Customers", Harbour Marine found by the quick search.
    TfrmCustomerMaster *customers =
        openFromMenu<TfrmCustomerMaster>(main->SalesMenu, QStringLiteral("acCustomers"), QStringLiteral("Customers"));
    ASSERT_TRUE(customers);
    fitsTheScreen(customers);
    ROAD_STEP(type(customers->GridSearch, QStringLiteral("Harbour Marine"), false));
    QTest::keyClick(customers->GridSearch, Qt::Key_Return);
    settle();
    ASSERT_EQ(customers->currentCode(), QStringLiteral("Harbour Marine"));

    // Related "Customer History Notes": Add, a reference and a note typed,
    // "Follow-up Required" ticked, its date typed, Save.
    ROAD_STEP(runRelated(customers, QStringLiteral("Customer History Notes")));
    auto *notes = active<crm::TfrmHistoryNotes>(QStringLiteral("Customer History Notes"));
    ASSERT_TRUE(notes);
    fitsTheScreen(notes);
    EXPECT_EQ(notes->pcMaster->currentWidget(), notes->tsEntry);
    EXPECT_EQ(listed(*notes->qryNotes_, "HISTORYNOTEREFERENCE").size(), 2) << "the demo's two notes";
    ROAD_STEP(click(notes, QStringLiteral("Add")));
    ASSERT_EQ(notes->qryNotes_->state(), db::DataSetState::Insert);
    ROAD_STEP(type(notes->findChild<QWidget *>(QStringLiteral("edtReference")), QStringLiteral("Mooring contract")));
    auto *memo = notes->findChild<QPlainTextEdit *>(QStringLiteral("memNotes"));
    ASSERT_TRUE(memo);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Sending the signed mooring contract; call about the new berth."));
    auto *date = notes->findChild<ui::TTypedDateTimeEdit *>(QStringLiteral("edtFollowUpDate"));
    ASSERT_TRUE(date);
    EXPECT_FALSE(date->isEnabled());
    auto *required = notes->findChild<QCheckBox *>(QStringLiteral("chbxFollowUpRequired"));
    ASSERT_TRUE(required);
    QTest::mouseClick(required, Qt::LeftButton, {}, QPoint(5, required->height() / 2));
    settle();
    ASSERT_TRUE(date->isEnabled());
    ROAD_STEP(type(date, followUp.toString(date->displayFormat())));
    int mark = messageMark();
    ROAD_STEP(click(notes, QStringLiteral("Save")));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_FALSE(notes->qryNotes_->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEREFERENCE, RECORDEDHISTORYNOTES, "
                                  "FOLLOWUPREQUIRED, FOLLOWUPDATE, HISTORYNOTEDATE from NOTESHISTORYMASTER where "
                                  "HISTORYNOTEREFERENCE = 'Mooring contract'")),
              QStringLiteral("Customer|Harbour Marine|Mooring contract|Sending the signed mooring contract; call "
                             "about the new berth.|1|%1|%2")
                  .arg(db::variantText(followUp), db::variantText(QDate::currentDate())));
    notes->close();
    settle();

    // Related "Customer Documents": the viewer on the demo's agreement;
    // "Add/Edit", a new document with its file chosen, saved; back on the
    // viewer the new row beside the demo's, "View" hands it to the shell.
    crm::TfrmViewDocuments *viewer = nullptr;
    crm::TfrmDocuments *documents = nullptr;
    ROAD_STEP(openViewerAndManager(customers, QStringLiteral("Customer Documents"), QStringLiteral("View Documents"),
                                   "DOCUMENTNAME", {"Winch service agreement"}, QStringLiteral("Document Management"),
                                   viewer, documents));
    ROAD_STEP(addWithFile(documents, "edtDocumentName", QStringLiteral("Mooring contract"), documents->btnFile, contract));
    EXPECT_EQ(rows(QStringLiteral("select DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE from DOCUMENTMASTER where "
                                  "DOCUMENTNAME = 'Mooring contract'")),
              QStringLiteral("Customer|Harbour Marine|") + contract);
    ROAD_STEP(backOnTheViewer(documents, viewer, "DOCUMENTNAME", {"Mooring contract", "Winch service agreement"},
                              QStringLiteral("Mooring contract")));
    EXPECT_EQ(shellOpened, QStringList{contract});

    // Related "Customer Images": the demo's picture, shown on the Detail
    // page from beside the program, then a new one added through
    // "Add/Edit" with its preview shown.
    crm::TfrmViewImages *pictures = nullptr;
    crm::TfrmImages *images = nullptr;
    ROAD_STEP(openViewerAndManager(customers, QStringLiteral("Customer Images"), QStringLiteral("View Images"),
                                   "IMAGENAME", {"Boat yard"}, QStringLiteral("Image Management"), pictures, images));
    images->pcMaster->setCurrentWidget(images->tsEntry);
    settle();
    EXPECT_TRUE(images->imgPreview->hasPicture()) << "the demo's boat yard";
    ROAD_STEP(addWithFile(images, "edtImageName", QStringLiteral("Slipway"), images->btnImageFile, slipway));
    EXPECT_TRUE(images->imgPreview->hasPicture());
    EXPECT_EQ(rows(QStringLiteral("select IMAGETYPE, LINKEDTO, IMAGEFILE, coalesce(HEADERSYSUNIQUEID, 0) from "
                                  "IMAGEMASTER where IMAGENAME = 'Slipway'")),
              QStringLiteral("Customer|Harbour Marine|%1|0").arg(slipway));
    ROAD_STEP(backOnTheViewer(images, pictures, "IMAGENAME", {"Boat yard", "Slipway"}, QStringLiteral("Slipway")));
    EXPECT_EQ(shellOpened, (QStringList{contract, slipway}));
    customers->close();
    settle();
}

} // namespace
