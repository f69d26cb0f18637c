// The linked images screens driven as a user works them: which images each
// kind, key and order line lists, a new image made from an order line's
// viewer, the saved name locked, the boxes and lookup of each type, the
// four checks before a save, the preview of real picture files (and of
// files that hold none), and a file that is a program never started.
#include "partytest.h"

#include "core/runstate.h"
#include "core/screenregistry.h"
#include "crm/attachments/frmimages.h"
#include "crm/attachments/frmviewimages.h"
#include "crm/crmservices.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QMenu>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using partytest::PartyTest;

// Each test gets its own instance, opens a screen through the same routines the program calls, and
// then drives it with keys, buttons and page switches. What the screen did is read from its
// dataset and widgets, and what was saved is read back from IMAGEMASTER. Tests start with no
// images: a test that needs some inserts them itself.
class ImagesTest : public PartyTest {
protected:
    // The base class prepares first. The folder is checked here because picture files and scripts
    // are written into it, and a missing folder would otherwise show up as puzzling preview
    // failures.
    void SetUp() override
    {
        PartyTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    void TearDown() override
    {
        // A test may end in the middle of an insert or edit, as the one for the type boxes does.
        // The edit is cancelled first so the screen is not destroyed with a record still open.
        if (crm::TfrmImages *f = screen<crm::TfrmImages>()) {
            if (f->qryMasterEntry_->isEditing())
                f->qryMasterEntry_->cancel();
            delete f;
        }
        // When no viewer is visible this deletes a null pointer, which C++ allows. Both screens go
        // before the base class tears down what they were opened on.
        delete screen<crm::TfrmViewImages>();
        PartyTest::TearDown();
    }

    // Finds a screen by its type among the top-level windows. Hidden ones are skipped, so a closed
    // screen that has not been destroyed yet is not mistaken for an open one. Null means none is
    // showing.
    template <class T> static T *screen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Opens Image Management or, when it is already open, points it at another owner; an empty
    // kind or key and a line of 0 leave that part open. A missing screen is recorded as a failure
    // and returned as null, so callers assert on the result before using it.
    static crm::TfrmImages *manage(const QString &kind, const QString &key, qint64 line)
    {
        crm::ShowImageManagement(kind, key, line);
        auto *f = screen<crm::TfrmImages>();
        EXPECT_NE(f, nullptr);
        if (f)
            activate(f);
        return f;
    }

    // The viewer's counterpart of manage(), with the same arguments and the same null result on
    // failure.
    static crm::TfrmViewImages *view(const QString &kind, const QString &key, qint64 line)
    {
        crm::ViewImages(kind, key, line);
        auto *f = screen<crm::TfrmViewImages>();
        EXPECT_NE(f, nullptr);
        if (f)
            activate(f);
        return f;
    }

    // Inserts a row straight into the table, past the screens and their checks. A line of 0 is
    // stored as NULL, meaning an image that belongs to no order line, and an empty file becomes a
    // path where no picture is expected, so a preview of that row stays empty.
    void addImage(const QString &type, const QString &key, const QString &name, const QString &file = QString(),
                  qint64 line = 0) const
    {
        exec(QStringLiteral("insert into IMAGEMASTER (SYSUNIQUEID, IMAGETYPE, LINKEDTO, IMAGENAME, IMAGEFILE, "
                            "HEADERSYSUNIQUEID) values (gen_id(SYSUNIQUEID, 1), :T, :K, :N, :F, :L)"),
             {{QStringLiteral("T"), type},
              {QStringLiteral("K"), key},
              {QStringLiteral("N"), name},
              {QStringLiteral("F"), file.isEmpty() ? QStringLiteral("/nowhere/none.png") : file},
              {QStringLiteral("L"), line ? QVariant(line) : QVariant()}});
        refreshReads();
    }

    // The names the list shows, in its order.
    static QStringList listed(ui::TScreenForm *f)
    {
        // Reads the dataset behind the grid, not the grid's cells. It moves the cursor and leaves
        // it on the first row, so a test that cares about the current row has to select it after
        // this call. A dataset that is not active gives an empty list.
        QStringList out;
        db::DataSet &list = *f->qryMaster_;
        if (!list.isActive())
            return out;
        list.first();
        while (!list.eof()) {
            out << list.fieldByName(QStringLiteral("IMAGENAME")).asString();
            list.next();
        }
        list.first();
        return out;
    }

    // A picture file of that size written by the test.
    QString picture(const QString &name, int width, int height, const char *format) const
    {
        // The format is passed explicitly, so the content does not depend on the file's suffix. A
        // failed save is only an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // The file is closed, and so flushed, when the local QFile is destroyed on return; callers can
    // use the path at once.
    QString textFile(const QString &name, const QByteArray &content) const
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Picks a type by keyboard. From Home, "Customer" is reached after six Downs, and the types
    // passed on the way are chosen in turn, with whatever each does to the record. A failed ASSERT
    // here leaves only this helper; the calling test runs on.
    static void chooseType(QWidget *f, const QString &word)
    {
        auto *type = child<QComboBox>(f, QStringLiteral("cbxImageType"));
        type->setFocus();
        // Arrowed through as a user does it; every step is a choice.
        QTest::keyClick(type, Qt::Key_Home);
        // The count bounds the loop, so a word the drop-down does not have ends it and fails the
        // check below instead of looping for ever.
        for (int i = 0; i < type->count() && type->currentText() != word; ++i)
            QTest::keyClick(type, Qt::Key_Down);
        ASSERT_EQ(type->currentText(), word);
    }

    // Removed with everything in it when the fixture is destroyed, which is after TearDown. Tests
    // can reuse file names, since each has its own folder.
    QTemporaryDir files;
};

// The two images share type and order number and differ only in the line, 7 or 8, so a filter that
// dropped the line would list both.
TEST_F(ImagesTest, AnOrderLinesViewerListsThatLineOnlyAndANewImageTakesTheLine)
{
    addImage(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), QStringLiteral("line seven"), QString(), 7);
    addImage(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), QStringLiteral("line eight"), QString(), 8);
    crm::TfrmViewImages *v = view(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), 7);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("View Images"));
    EXPECT_EQ(listed(v), QStringList{"line seven"});
    // One owner's images: neither the type nor the owner is worth a column.
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("IMAGETYPE"))->isVisible());
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("LINKEDTO"))->isVisible());
    EXPECT_TRUE(v->acView->isEnabled());

    child<QPushButton>(v, QStringLiteral("btnAddEdit"))->click();
    crm::TfrmImages *f = screen<crm::TfrmImages>();
    ASSERT_NE(f, nullptr);
    activate(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Image Management"));
    EXPECT_EQ(listed(f), QStringList{"line seven"});
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), child(f, QStringLiteral("edtImageName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bracket detail"));
    // Type and link are the line's.
    EXPECT_FALSE(child(f, QStringLiteral("cbxImageType"))->isEnabled());
    EXPECT_FALSE(child(f, QStringLiteral("edtLinkedTo"))->isEnabled());
    typeInto(f, QStringLiteral("edtImageFile"), picture(QStringLiteral("bracket.png"), 40, 30, "PNG"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessageText().toStdString();
    // None of the three values was typed: they come from the owner the screen was opened with.
    // Joining with || gives NULL if one part is NULL, so a lost line number would fail the whole
    // comparison.
    EXPECT_EQ(committed(QStringLiteral("select IMAGETYPE || '|' || LINKEDTO || '|' || HEADERSYSUNIQUEID "
                                       "from IMAGEMASTER where IMAGENAME = 'bracket detail'"))
                  .toString(),
              QStringLiteral("SalesLine|SO1001|7"));
    // Back on the list, the new image is the one it stands on.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(listed(f).size(), 2);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("IMAGENAME")).asString(), QStringLiteral("bracket detail"));
    f->close();
    // Checked after close(): the management screen keeps its settings under its own key, apart
    // from the viewer's, which is checked the same way at the end.
    EXPECT_TRUE(settings::keyExists(settings::Hive::CurrentUser, QStringLiteral("\\Software\\Tarvane\\Images")));

    // Activated again, the viewer shows what was added.
    activate(v);
    // The names are compared unsorted, so the position counts too: the image added later stands
    // before "line seven".
    EXPECT_EQ(listed(v), (QStringList{"bracket detail", "line seven"}));

    // Opened for the other line, the list is that line's.
    v = view(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), 8);
    EXPECT_EQ(listed(v), QStringList{"line eight"});
    v->close();
    EXPECT_TRUE(settings::keyExists(settings::Hive::CurrentUser, QStringLiteral("\\Software\\Tarvane\\ImageView")));
}

TEST_F(ImagesTest, EachKindKeyAndLineListsItsOwnImagesOnBothScreens)
{
    // The rows are chosen to differ in one respect at a time. A and C differ in the case of the
    // kind, A and B in the key, A and D in the kind, E and F in the line, and E and G in the order
    // number.
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("A"));
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Fasteners"), QStringLiteral("B"));
    addImage(QStringLiteral("customer"), QStringLiteral("Harbour Marine"), QStringLiteral("C"));
    addImage(QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"), QStringLiteral("D"));
    addImage(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), QStringLiteral("E"), QString(), 7);
    addImage(QStringLiteral("SalesLine"), QStringLiteral("SO1001"), QStringLiteral("F"), QString(), 8);
    addImage(QStringLiteral("SalesLine"), QStringLiteral("SO1002"), QStringLiteral("G"), QString(), 7);
    struct Case {
        const char *kind, *key;
        qint64 line;
        QStringList names;
    };
    // The cases run in this order on one screen that stays open. The first needs a screen just
    // made, and the one with no kind expects the E and G left by the case before it, so a case put
    // between those two changes the result.
    const QList<Case> cases = {
        // Made without a kind: every image.
        {"", "", 0, {"A", "B", "C", "D", "E", "F", "G"}},
        // Kind words ignoring case; keys exactly.
        {"Customer", "Harbour Marine", 0, {"A", "C"}},
        {"CUSTOMER", "", 0, {"A", "B", "C"}},
        {"SalesLine", "SO1001", 7, {"E"}},
        {"SalesLine", "SO1001", 0, {"E", "F"}},
        {"SalesLine", "", 7, {"E", "G"}},
        // No kind while open: the list stays as it was.
        {"", "Harbour Marine", 8, {"E", "G"}},
        // Documents' word for a purchase order is not its notes' word.
        {"Purchase", "", 0, {}},
    };
    // The whole table runs once per screen. The delete at the end of each pass gives the next one
    // a fresh start.
    for (const bool viewer : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(viewer ? "viewer " : "management ") + c.kind + "/" + c.key);
            // The cast gives both branches of the conditional a common type; the two screen
            // classes are otherwise unrelated pointers to the compiler.
            ui::TScreenForm *f = viewer ? static_cast<ui::TScreenForm *>(view(c.kind, c.key, c.line))
                                        : manage(c.kind, c.key, c.line);
            ASSERT_NE(f, nullptr);
            // Sorted before comparing, because this test is about which images are listed and not
            // about their order.
            QStringList names = listed(f);
            names.sort();
            EXPECT_EQ(names, c.names);
            // Asking for another owner also brings the screen to its list page.
            EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
        }
        // A kind's quick search keeps to the kind.
        ui::TScreenForm *f = viewer ? static_cast<ui::TScreenForm *>(view("Customer", "", 0))
                                    : manage("Customer", "", 0);
        // The search text matches A, C and D by owner. D belongs to a supplier, so its absence
        // shows that the search narrows the kind's list and does not replace it.
        f->GridSearch->setText(QStringLiteral("Harbour Marine"));
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
        QStringList names = listed(f);
        names.sort();
        EXPECT_EQ(names, (QStringList{"A", "C"}));
        delete f;
    }
    // The viewer of one kind shows each image's owner.
    crm::TfrmViewImages *v = view(QStringLiteral("Customer"), QString(), 0);
    // With a kind but no key the type is the same on every row, while the owners vary. Only the
    // type column is hidden here; with a key given, both are.
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("IMAGETYPE"))->isVisible());
    EXPECT_TRUE(v->DBView->columnByFieldName(QStringLiteral("LINKEDTO"))->isVisible());
    v = view(QStringLiteral("Matrix"), QString(), 0);
    EXPECT_TRUE(listed(v).isEmpty());
    EXPECT_FALSE(v->acView->isEnabled());
}

// The name is attacked twice, on an untouched record and during an edit of another field, and the
// saved row settles whether either attempt got through.
TEST_F(ImagesTest, TheNameOfASavedImageCannotBeTypedInto)
{
    addImage(QStringLiteral("Item"), QStringLiteral("BOLT-M8"), QStringLiteral("bolt"));
    crm::TfrmImages *f = manage(QStringLiteral("Item"), QStringLiteral("BOLT-M8"), 0);
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    auto *name = child<QLineEdit>(f, QStringLiteral("edtImageName"));
    EXPECT_FALSE(name->isEnabled());
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("renamed"));
    // Nor while the image is being changed otherwise.
    typeInto(f, QStringLiteral("edtImageFile"), QStringLiteral("/pictures/bolt2.png"));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_FALSE(name->isEnabled());
    QTest::keyClick(f, Qt::Key_F6);
    // The row holds the new file and the old name, so the save did take place and the typed
    // "renamed" went nowhere. No condition is needed, since the table holds one image.
    EXPECT_EQ(committed(QStringLiteral("select IMAGENAME || '|' || IMAGEFILE from IMAGEMASTER")).toString(),
              QStringLiteral("bolt|/pictures/bolt2.png"));
    // A new image's name is typed.
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(ImagesTest, EachTypeShowsItsBoxesAndLooksUpItsOwners)
{
    // Opened without an owner, so the type is free to choose; with one given, the type and link of
    // a new image are fixed.
    crm::TfrmImages *f = manage(QString(), QString(), 0);
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *linkedTo = child<ui::TButtonEdit>(f, QStringLiteral("edtLinkedTo"));
    // No type yet: nothing to link to.
    EXPECT_FALSE(linkedTo->isEnabled());
    // shown() goes through the boxes in this order, so the expected lists below must keep to it as
    // well.
    const QStringList boxes{"chbxCopyToJobs", "chbxCopyToSales", "chbxCopyToPurchases", "chbxCopyToAssemblies",
                            "chbxUseOnPriceList"};
    // isVisibleTo() asks whether a box would show if the form did, so the answer depends on the
    // boxes and what holds them, not on the form's own state.
    const auto shown = [&] {
        QStringList out;
        for (const QString &b : boxes)
            if (child(f, b)->isVisibleTo(f))
                out << b;
        return out;
    };
    // The state before any type is chosen; the line kinds further down come back to these same two
    // boxes.
    EXPECT_EQ(shown(), (QStringList{"chbxCopyToJobs", "chbxCopyToSales"}));
    // The drop-down's words, in order.
    auto *type = child<QComboBox>(f, QStringLiteral("cbxImageType"));
    QStringList offered;
    for (int i = 0; i < type->count(); ++i)
        offered << type->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Item", "Descriptor", "Labour", "Company Asset", "Employee", "Customer Asset",
                                    "Customer", "Supplier", "Project", "Knowledge Base", "Job", "Sales", "Purchasing",
                                    "Assembly", "Matrix"}));
    struct Case {
        const char *type;
        bool chosen; // from the drop-down, or passed by a caller
        int lookup;
        QStringList boxes;
    };
    // The order matters here too: "SalesLine" expects the 1171 that "Matrix" set just before it.
    // Moving either row, or putting a type with another number between them, breaks that case.
    const QList<Case> cases = {
        {"Item", true, 1004, boxes},
        {"Labour", true, 1063, {"chbxCopyToJobs", "chbxCopyToSales", "chbxCopyToAssemblies"}},
        {"Supplier", true, 1001, {"chbxCopyToPurchases"}},
        {"Customer", true, 1015, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"Employee", true, 1040, {}},
        {"Purchasing", true, 1085, {}},
        {"Matrix", true, 1171, {}},
        // A line kind: the boxes as reset, the lookup as it was.
        {"SalesLine", false, 1171, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"template task", false, 1073, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"PurchaseShip", false, 1138, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The types marked false are not among the drop-down's words and cannot be reached with
        // the arrow keys, so they are written to the field as a caller's value would be.
        if (c.chosen)
            chooseType(f, QLatin1String(c.type));
        else
            f->qryMasterEntry_->fieldByName(QStringLiteral("IMAGETYPE")).setValue(QLatin1String(c.type));
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("IMAGETYPE")).asString(), QLatin1String(c.type));
        EXPECT_EQ(linkedTo->tag(), c.lookup);
        EXPECT_EQ(shown(), c.boxes);
        EXPECT_TRUE(linkedTo->isEnabled());
    }
}

// The steps start with everything missing, and each repair removes one cause, so the next message
// shows which check comes next. The type is mended before the link because choosing a type empties
// the link.
TEST_F(ImagesTest, TheFourChecksInTurnAndAChangedTypeEmptiesTheLink)
{
    crm::TfrmImages *f = manage(QString(), QString(), 0);
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    struct Step {
        const char *message;
        std::function<void()> mend;
    };
    const QList<Step> steps = {
        {"Please enter a Image Name",
         [&] { typeInto(f, QStringLiteral("edtImageName"), QStringLiteral("front")); }},
        {"Please select an Image Type", [&] { chooseType(f, QStringLiteral("Customer")); }},
        {"Please select a link for this Image",
         [&] { typeInto(f, QStringLiteral("edtLinkedTo"), QStringLiteral("Harbour Marine")); }},
        {"Please enter a Filename", [&] { typeInto(f, QStringLiteral("edtImageFile"), QStringLiteral("/p/front.png")); }},
    };
    addCustomer(QStringLiteral("Harbour Marine"));
    // A name of blanks is no name.
    typeInto(f, QStringLiteral("edtImageName"), QStringLiteral("   "));
    for (const Step &s : steps) {
        SCOPED_TRACE(s.message);
        // Old messages are cleared so the text compared can only come from this attempt. The
        // refused save must leave the record in Insert and the table empty, so that the repair
        // continues the same new image.
        ui::clearShownMessages();
        QTest::keyClick(f, Qt::Key_F6);
        EXPECT_EQ(lastMessageText(), QLatin1String(s.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(count(QStringLiteral("select count(*) from IMAGEMASTER")), 0);
        s.mend();
    }
    ui::clearShownMessages();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select IMAGETYPE || '|' || LINKEDTO from IMAGEMASTER")).toString(),
              QStringLiteral("Customer|Harbour Marine"));

    // The saved image given another type: its link is gone with the old one.
    chooseType(f, QStringLiteral("Supplier"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    // On the way to "Supplier" the drop-down passes other types, and the link must be empty at the
    // end of it. "Harbour Marine" named a customer and means nothing for a supplier.
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("LINKEDTO")).isNull());
    ui::clearShownMessages();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a link for this Image"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The change is refused, so the table still holds the old pair while the screen stays in the
    // edit.
    EXPECT_EQ(committed(QStringLiteral("select IMAGETYPE || '|' || LINKEDTO from IMAGEMASTER")).toString(),
              QStringLiteral("Customer|Harbour Marine"));
}

TEST_F(ImagesTest, ThePreviewShowsRealPicturesInProportionAndNothingForOtherFiles)
{
    const QString png = picture(QStringLiteral("wide.png"), 400, 100, "PNG");
    // Without JPEG support the tall picture could not be made or shown, so the test stops here
    // with the cause in plain sight.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
    const QString jpg = picture(QStringLiteral("tall.jpg"), 100, 300, "JPEG");
    // The name promises a picture and the content is words, which shows that the suffix alone does
    // not decide what is previewed.
    const QString notAPicture = textFile(QStringLiteral("notes.jpg"), "just some words\n");
    // Through the program folder, as the demo company's paths are written.
    const QString appPath = core::run().AppPath;
    // The slash at the end is needed because the stored path has none after the placeholder:
    // "{AppPath}wide.png" has to become the folder, a slash and wide.png.
    core::run().AppPath = files.path() + QLatin1Char('/');
    // AppPath is shared by the whole run. The guard puts it back on every way out, including an
    // ASSERT that returns early.
    const auto restore = qScopeGuard([&] { core::run().AppPath = appPath; });
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("1 wide"),
             QStringLiteral("{AppPath}wide.png"));
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("2 tall"), jpg);
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("3 words"), notAPicture);
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("4 gone"),
             files.filePath(QStringLiteral("gone.png")));

    crm::TfrmImages *f = manage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), 0);
    ASSERT_NE(f, nullptr);
    // A definite window size, followed by processEvents() for the layout, gives the preview its
    // final box before the scaled picture is measured.
    f->resize(900, 700);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QApplication::processEvents();
    crm::TImagePreview *preview = f->imgPreview;
    ASSERT_TRUE(preview->hasPicture());
    EXPECT_EQ(preview->picture().size(), QSize(400, 100));
    // Scaled into the box, four times as wide as high still.
    const QSize shownSize = preview->pixmap().size();
    EXPECT_LE(shownSize.width(), preview->width());
    EXPECT_LE(shownSize.height(), preview->height());
    // The tolerance allows for whole pixels: 250 wide would call for 62.5 high, and 62 or 63 gives
    // a ratio of about 4.03 or 3.97.
    EXPECT_NEAR(double(shownSize.width()) / shownSize.height(), 4.0, 0.1);

    // Its pop-up menu copies the picture and saves it.
    const QStringList commands = [&] {
        QStringList out;
        for (QAction *a : preview->pmnuImage->actions())
            out << a->text();
        return out;
    }();
    EXPECT_EQ(commands, (QStringList{"Copy", "Save As..."}));
    preview->copyPicture();
    // Copying and saving both use the full 400 by 100 picture, not the one scaled for the box.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 100));
    const QString saved = files.filePath(QStringLiteral("saved.png"));
    EXPECT_TRUE(preview->savePicture(saved));
    EXPECT_EQ(QImage(saved).size(), QSize(400, 100));

    ui::clearShownMessages();
    // The list's current row decides what the Detail page shows, so the row is located on the list
    // page before switching back. The ASSERT leaves only this lambda, not the test.
    const auto showRow = [&](const QString &name) {
        f->pcMaster->setCurrentWidget(f->tsList);
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("IMAGENAME"), name));
        f->pcMaster->setCurrentWidget(f->tsEntry);
        QApplication::processEvents();
    };
    showRow(QStringLiteral("2 tall"));
    ASSERT_TRUE(preview->hasPicture());
    EXPECT_EQ(preview->picture().size(), QSize(100, 300));
    // Words under a picture's name, and a file that has gone: an empty
    // box, and not a word about it.
    for (const char *name : {"3 words", "4 gone"}) {
        SCOPED_TRACE(name);
        showRow(QLatin1String(name));
        EXPECT_FALSE(preview->hasPicture());
        EXPECT_TRUE(preview->pixmap().isNull());
    }
    // Messages were cleared before the first showRow(), so this covers the unreadable and the
    // missing file together.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // Another file typed in is shown at once.
    typeInto(f, QStringLiteral("edtImageFile"), png);
    EXPECT_TRUE(preview->hasPicture());
    QTest::keyClick(f, Qt::Key_F7);
}

TEST_F(ImagesTest, TheFileButtonOffersPicturesAndTakesTheFileChosen)
{
    const QString png = picture(QStringLiteral("hull.png"), 60, 60, "PNG");
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("hull"));
    crm::TfrmImages *f = manage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), 0);
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_FALSE(f->imgPreview->hasPicture());
    QStringList filters;
    // Set up before the click, because the file dialog is modal and has to be answered while it is
    // open.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        filters = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(png);
        // accept() is protected in QFileDialog but public in QDialog, so it is called through the
        // base class; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(f->btnImageFile, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(filters, (QStringList{"Pictures (*.bmp *.jpg *.ico *.wmf *.emf)", "All Files (*)"}));
    // Choosing a file changes the record and starts an edit, but nothing reaches the table until
    // F6 below.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("IMAGEFILE")).asString(), png);
    EXPECT_TRUE(f->imgPreview->hasPicture());
    // The dialog gone, the screen has the keys again.
    activate(f);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select IMAGEFILE from IMAGEMASTER")).toString(), png);
    EXPECT_TRUE(f->imgPreview->hasPicture());
}

TEST_F(ImagesTest, DeletingTheLastImageLeavesNothingToViewOrDelete)
{
    addImage(QStringLiteral("Item"), QStringLiteral("BOLT-M8"), QStringLiteral("bolt"));
    crm::TfrmImages *f = manage(QStringLiteral("Item"), QStringLiteral("BOLT-M8"), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->acDelete->isEnabled());
    EXPECT_TRUE(f->acView->isEnabled());
    // Delete is a command of the list only.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    // The answer is arranged before the key, because the delete asks for confirmation.
    answerQuestions(ui::mrYes);
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from IMAGEMASTER")), 0);
    EXPECT_TRUE(listed(f).isEmpty());
    EXPECT_FALSE(f->acDelete->isEnabled());
    EXPECT_FALSE(f->acView->isEnabled());
    // Nothing to show on the Detail page either.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    // With no image to show, switching to the Detail page ends up back on the list.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

// The menus and the masters reach these screens, whatever else they pass.
TEST_F(ImagesTest, TheMenuActionsAndTheCustomerMasterOpenTheImages)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("front"));
    addImage(QStringLiteral("Item"), QStringLiteral("BOLT-M8"), QStringLiteral("bolt"));
    crm::TfrmCustomerMaster *customers = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(customers, nullptr);
    // The customer's link opens the viewer for that customer, so the item's image must not appear
    // in it.
    customers->runLink(QStringLiteral("acCustomerImages"));
    crm::TfrmViewImages *v = screen<crm::TfrmViewImages>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(listed(v), QStringList{"front"});
    delete customers;

    core::dmModule()->MainActions->find(QStringLiteral("acImages"))->execute();
    crm::TfrmImages *f = screen<crm::TfrmImages>();
    ASSERT_NE(f, nullptr);
    // The general menu action names no kind, so the images of all owners are listed.
    EXPECT_EQ(listed(f), (QStringList{"front", "bolt"}));
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    core::dmModule()->MainActions->find(QStringLiteral("acItemImages"))->execute();
    // The second menu action reuses the open window and only narrows its list to the item images.
    EXPECT_EQ(screen<crm::TfrmImages>(), f);
    EXPECT_EQ(listed(f), QStringList{"bolt"});
    // An order screen's line command: the fourth value is not used.
    core::CallOpenRoutine(QStringLiteral("ShowImageManagement"), {QStringLiteral("JobLine"), QStringLiteral("J1005"), 5, 0});
    EXPECT_EQ(f->owner().kind, QStringLiteral("JobLine"));
    EXPECT_EQ(f->owner().key, QStringLiteral("J1005"));
    EXPECT_EQ(f->owner().lineId, 5);
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
}

TEST_F(ImagesTest, AProgramOrScriptIsNeverStartedFromTheList)
{
    const QString marker = files.filePath(QStringLiteral("ran"));
    // If the script ever ran, it would leave the marker file behind. It is made executable next,
    // since otherwise a missing marker would prove nothing.
    const QString script = textFile(QStringLiteral("picture.sh"), "#!/bin/sh\ntouch " + marker.toUtf8() + "\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    addImage(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), QStringLiteral("trap"), script);
    const QString expected = QStringLiteral("For safety, programs and scripts are not opened: ") + script;
    for (const bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "viewer" : "management");
        ui::TScreenForm *f = viewer ? static_cast<ui::TScreenForm *>(view("Customer", "Harbour Marine", 0))
                                    : manage("Customer", "Harbour Marine", 0);
        ASSERT_NE(f, nullptr);
        ui::clearShownMessages();
        child<QPushButton>(f, QStringLiteral("btnView"))->click();
        ASSERT_FALSE(ui::shownMessages().isEmpty());
        // Only the start is compared, so the message may go on after the path.
        EXPECT_TRUE(ui::shownMessages().last().text.startsWith(expected)) << lastMessageText().toStdString();
        if (viewer) {
            // Enter on the row is the same command.
            ui::clearShownMessages();
            QTest::keyClick(f->DBView, Qt::Key_Return);
            EXPECT_TRUE(lastMessageText().startsWith(expected));
        }
    }
    // A process started in the background would need a moment to create the marker, so the test
    // waits before looking for it.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker));
}

} // namespace
