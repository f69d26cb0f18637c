// The small dialogs other screens open: the job-creation choice, the notes
// editor over a caller's field, the image viewer and the related toolbar's
// order dialog, each through the routine its callers call by name.
#include "setuptest.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "setup/frmcustomize.h"
#include "setup/frmimageview.h"
#include "setup/frmnotesedit.h"
#include "setup/frmselectoption.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class SmallDialogsTest : public setuptest::SetupTest {
protected:
    // The job-creation choice through its routine: (accepted, choice).
    QVariantList chooseJobCreation(std::function<void(setup::TfrmSelectOption *)> act)
    {
        whenModal([act](QWidget *modal) {
            auto *f = qobject_cast<setup::TfrmSelectOption *>(modal);
            ASSERT_NE(f, nullptr);
            act(f);
        });
        return core::CallOpenRoutine(QStringLiteral("SelectJobCreationMode")).toList();
    }
};

TEST_F(SmallDialogsTest, JobCreationChoiceAnswersAcceptedAndTheChoice)
{
    // OK without a choice is refused and the dialog stays; Cancel then.
    bool stayed = false;
    QVariantList r = chooseJobCreation([&stayed](setup::TfrmSelectOption *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select Option"));
        EXPECT_FALSE(f->rbSingle->isChecked());
        EXPECT_FALSE(f->rbGrouped->isChecked());
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        stayed = f->isVisible();
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messageTexts(), QStringList{setup::kSelectAnOption});
    EXPECT_EQ(r, (QVariantList{false, 1}));

    // Cancelled after the single-order choice: not accepted, 0.
    r = chooseJobCreation([](setup::TfrmSelectOption *f) {
        QTest::mouseClick(f->rbSingle, Qt::LeftButton);
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(r, (QVariantList{false, 0}));

    // The grouped choice with OK (Enter: OK is the default button).
    r = chooseJobCreation([](setup::TfrmSelectOption *f) {
        QTest::mouseClick(f->rbGrouped, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Return);
    });
    EXPECT_EQ(r, (QVariantList{true, 1}));
    r = chooseJobCreation([](setup::TfrmSelectOption *f) {
        QTest::mouseClick(f->rbSingle, Qt::LeftButton);
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(r, (QVariantList{true, 0}));
}

// What is typed into the notes editor is the caller's field; saving it is
// the caller's business.
TEST_F(SmallDialogsTest, NotesEditorWritesIntoTheCallersField)
{
    db::MemTable notes;
    notes.addField(QStringLiteral("NOTES"), db::FieldType::VarChar, 200);
    notes.open();
    notes.append();
    notes.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("First line"));
    notes.post();

    whenModal([](QWidget *modal) {
        auto *f = qobject_cast<setup::TfrmNotesEdit *>(modal);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Notes Edit"));
        EXPECT_EQ(f->memNotes->toPlainText(), QStringLiteral("First line"));
        f->memNotes->setFocus();
        f->memNotes->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->memNotes, QStringLiteral(" and more"));
        QCoreApplication::processEvents();
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
    });
    // The name the memos' notes button calls it by.
    core::CallOpenRoutine(QStringLiteral("ShowNotesEditor"), {QVariant::fromValue<QObject *>(&notes), QStringLiteral("NOTES")});
    EXPECT_EQ(notes.fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("First line and more"));
    EXPECT_TRUE(notes.isEditing());
    notes.cancel();
}

TEST_F(SmallDialogsTest, ImageViewListsTheImagesOfItsArguments)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const auto add = [this](const char *name, const char *type, const char *linked, qint64 header, const QString &file) {
        exec(QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, HEADERSYSUNIQUEID, IMAGEFILE) "
                            "values (:N, :T, :L, :H, :F)"),
             {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("L"), QLatin1String(linked)}, {QStringLiteral("H"), header ? QVariant(header) : QVariant()},
              {QStringLiteral("F"), file}});
    };
    add("Front", "Item", "A", 0, picture);
    add("Back", "Item", "A", 7, dir.filePath(QStringLiteral("missing.png")));
    add("Other", "Item", "B", 0, picture);
    add("Sheet", "Descriptor", "A", 0, picture);
    // A key that tries to widen the statement is only a value.
    add("Quote", "Item", "x' or 1=1 --", 0, picture);

    const auto names = [](const QList<setup::ImageViewRow> &rows) {
        QStringList out;
        for (const setup::ImageViewRow &r : rows)
            out << r.ImageName;
        return out;
    };
    const struct {
        const char *type;
        const char *linked;
        double header;
        QStringList names;
    } cases[] = {
        // Header key 0: every image of A of that type, whatever its header.
        {"Item", "A", 0, {"Back", "Front"}},
        {"Item", "A", 7, {"Back"}},
        {"Item", "", 0, {"Back", "Front", "Other", "Quote"}},
        {"", "A", 7, {"Sheet", "Back", "Front", "Other", "Quote"}},
        {"Item", "x' or 1=2 --", 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(setup::LoadImageViewRows(QLatin1String(c.type), QLatin1String(c.linked), c.header)), c.names)
            << c.type << "/" << c.linked << "/" << c.header;

    // A missing file is listed without its picture.
    whenModal([picture](QWidget *modal) {
        auto *f = qobject_cast<setup::TfrmImageView *>(modal);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Images (A)"));
        ASSERT_EQ(f->Rows.size(), 2);
        EXPECT_EQ(f->grdImages->horizontalHeaderItem(0)->text(), QStringLiteral("Image Name"));
        EXPECT_EQ(f->grdImages->horizontalHeaderItem(1)->text(), QStringLiteral("Image Filename"));
        EXPECT_TRUE(f->Rows.at(0).CustomImage.isNull());
        EXPECT_FALSE(f->Rows.at(1).CustomImage.isNull());
        EXPECT_EQ(f->grdImages->item(1, 1)->text(), picture);
        QTest::mouseClick(f->btnClose, Qt::LeftButton);
    });
    core::CallOpenRoutine(QStringLiteral("ShowImageView"), {QStringLiteral("Item"), QStringLiteral("A"), 0, 0});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The order dialog under the names its callers use; a drop on an item
// moves the dragged one there.
TEST_F(SmallDialogsTest, OrderDialogAnswersTheTickedOrder)
{
    for (const char *routine : {"CustomizeRelatedOrder", "ShowCustomize"}) {
        whenModal([](QWidget *modal) {
            auto *f = qobject_cast<setup::TfrmCustomize *>(modal);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Order"));
            // "D" dropped on "C".
            setup::MoveCustomizeItem(f->lstItems, 2, 0);
            f->close();
        });
        EXPECT_EQ(core::CallOpenRoutine(QLatin1String(routine), {QStringLiteral("A\nB\nC\nD"), QStringLiteral("C\nA\nD"),
                                                                 QString()})
                      .toString(),
                  QStringLiteral("D\nC\nA"))
            << routine;
    }
}

} // namespace
