#pragma once
// The linked images of records and of order lines: "Image Management"
// lists and edits the registrations (a picture file's path, its type and
// its owner's key) with a preview of the picture; "View Images"
// (frmviewimages.h) is the read-only list of one owner's images. The
// picture itself is never stored, only its path.
//
// Beside the screen, what both screens and the tests read without a
// window: which rows a list shows for the kind, key and line asked for,
// and the type table (the "Linked To" lookup and the settings boxes each
// type offers).

#include "common/recordscreen.h"

#include <QLabel>
#include <QPixmap>
#include <QVariantMap>

class QMenu;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TAction;
class TScreenForm;
}

namespace crm {

// The file filter of the image file button.
extern const QString kImageFileFilter;

// The rows an images list shows. A blank kind chooses nothing: the list
// keeps the statement it has (every image when the screen is made).
struct ImageListSelection {
    bool chosen = false;
    QString where;      // the condition, with :KIND, :KEY and :LINEID
    QVariantMap params;
};
ImageListSelection ImageListFor(const QString &Kind, const QString &Key, qint64 LineId);
// The list statement of both screens under the condition (blank: every
// image), ordered by type and name.
QString ImageListSql(const QString &Where);
// What an images screen was opened for: the owner's kind, key and line,
// and the list chosen by them.
class ImageListOwner {
public:
    // A new call's kind, key and line (all of them replaced).
    void set(const QString &Kind, const QString &Key, qint64 LineId);
    QString kind;
    QString key;
    qint64 lineId = 0;
    // The list closed and set to the owner's rows; with a blank kind its
    // statement stays as it is (every image when the screen is made).
    void chooseList(db::SqlDataSet &List);
    // The list's statement has a kind's condition (from this call or an
    // earlier one): the quick search is joined to it with "and".
    bool conditioned() const { return m_conditioned; }
    void search(ui::TScreenForm &Form, const QString &Text) const;

private:
    bool m_conditioned = false;
};

// The columns of both lists: type, name, linked-to and file name.
QList<ui::ColumnDecl> ImageListColumns();

// One row of the type table.
struct ImageTypeSettings {
    QString word;
    int lookup = 0; // the "Linked To" lookup
    bool copyToJobs = false;
    bool copyToSales = false;
    bool copyToPurchases = false;
    bool copyToAssemblies = false;
    bool displayOnPriceList = false;
};
const QList<ImageTypeSettings> &ImageTypeTable();
// The row of the word (any case); null for a word outside the table (the
// line kinds, a blank type).
const ImageTypeSettings *ImageTypeSettingsOf(const QString &Word);
// The boxes shown for a type: its row's, or for a type outside the table
// the reset ones (copy to jobs and sales).
ImageTypeSettings ImageTypeBoxes(const QString &Word);
// The words of the type drop-down, in order.
QStringList ImageTypeWords();

// The picture box of the preview: the picture of a file scaled to the box
// keeping its proportions, empty when the file cannot be read as one. Its
// pop-up menu copies the picture or saves it to a file.
class TImagePreview : public QLabel {
    Q_OBJECT
public:
    explicit TImagePreview(QWidget *parent = nullptr);
    // False, and the box empty, when the path holds no picture that can be
    // read.
    bool loadPicture(const QString &Path);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QPixmap &picture() const { return m_picture; }
    // The pop-up menu's commands.
    void copyPicture() const;
    bool savePicture(const QString &Path) const;

    QMenu *pmnuImage = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture();
    QPixmap m_picture;
};

class TfrmImages : public common::TRecordScreen {
    Q_OBJECT
public:
    TfrmImages(const QString &Kind, const QString &Key, qint64 LineId, QWidget *parent = nullptr);
    ~TfrmImages() override;

    // Opened again: a pending edit posted, the List page shown and the
    // list chosen for the new kind, key and line.
    void reopenFor(const QString &Kind, const QString &Key, qint64 LineId);
    const ImageListOwner &owner() const { return m_owner; }
    // The list chosen for kind, key and line, read from its first row.
    void showImages();
    // The preview shows the entry's file again.
    void reloadPreview();
    // The file button's choice, as if picked in its dialog.
    void imageFileChosen(const QString &Path);

    ui::TAction *acView = nullptr;
    TImagePreview *imgPreview = nullptr;
    QPushButton *btnImageFile = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;

private:
    void buildScreen();
    void chooseImageFile();
    void viewImage();
    QString shownFile() const;

    ImageListOwner m_owner;
};

// ShowImageManagement (crm/crmservices.h) opens this screen.

} // namespace crm
