#pragma once
// The sketch pad a script opens for a freehand drawing (a signature, a site
// plan): a white pad, a black pen or a white eraser, saved as a JPEG picture
// into a file or into a blob field of a dataset the script holds. The form
// is modal; it opens with the picture already there, when there is one.

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QString>
#include <exception>

class QPushButton;
class QTimer;

namespace db {
class Field;
}
namespace ui {
class TAction;
class TActionList;
} // namespace ui

namespace scripting {

// The drawing surface: shows the working bitmap and hands the mouse to the
// form.
class TSketchPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TSketchPaintBox(QWidget *Parent);

signals:
    void pressed(QPoint At);
    void dragged(QPoint To);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
};

class TfrmDrawGraphic : public QDialog {
    Q_OBJECT
public:
    // Where Save writes: a file, or a blob field of the script's dataset.
    enum class TargetMode { File, BlobField };

    TfrmDrawGraphic(TargetMode Mode, const QString &FileName, db::Field *BlobField, QWidget *Parent = nullptr);

    TSketchPaintBox *PaintBox = nullptr;
    ui::TActionList *MasterActions = nullptr;
    ui::TAction *acCancel = nullptr;
    ui::TAction *acSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClear = nullptr;
    // Its caption names the mode the pen is in; its image index (0 Draw,
    // 1 Erase) is the "ImageIndex" property.
    QPushButton *btnDrawErase = nullptr;
    QTimer *ColorTimer = nullptr;

    // Whether Save wrote the picture.
    bool Saved() const { return FSaved; }
    // What went wrong writing it: raised again once the form has closed.
    std::exception_ptr SaveError() const { return FSaveError; }
    // The drawing as it stands, the size of the pad.
    QImage Picture() const;
    // The pen's place after the last press or stroke.
    QPoint PenPosition() const { return FPen; }

    void ColorTimerTimer();
    void btnDrawEraseClick();
    void btnClearClick();
    void acSaveExecute();
    void acCancelExecute();

    // Draws the working bitmap onto the pad (its paint event).
    void PaintBoxPaint(QPainter &Painter);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void PaintBoxMouseDown(QPoint At);
    void PaintBoxMouseMove(QPoint To);
    // The working bitmap as large as the pad, new room white.
    void fitBitmapToPad();

    TargetMode FMode;
    QString FFileName;
    db::Field *FBlobField = nullptr;
    QImage FBitmap;
    QPoint FPen;
    bool FSaved = false;
    std::exception_ptr FSaveError;
};

// The two images of btnDrawErase's image list: 0 Draw, 1 Erase.
QIcon drawEraseImage(int Index);

// Opens the pad on FileName ("{AppPath}" and environment references
// expanded); true when the user saved it there. A failure to write is
// raised after the form has closed.
bool SketchToFile(const QString &FileName, const QString &Title, int Height, int Width, QWidget *Owner = nullptr);
// The same for a blob field, whose dataset must be in edit or insert when
// the user saves; its state is left as it is.
bool SketchToBlobField(db::Field *BlobField, const QString &Title, int Height, int Width, QWidget *Owner = nullptr);

} // namespace scripting
