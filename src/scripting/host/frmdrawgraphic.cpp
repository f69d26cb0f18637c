/*
 * Shows a modal pad on which a sketch is drawn with the mouse and saved as a JPEG, either to a
 * file or into a database field. The two Sketch functions at the end build the form for their
 * target and hand it to runPad, which shows it and reports the outcome. FBitmap holds the drawing:
 * the paint box passes mouse positions to the form, the form draws into FBitmap, and the box is
 * repainted from it. A picture already at the target is loaded by a timer shortly after the form
 * appears. A failed save is kept in the form and thrown again once the dialog has closed.
 */
#include "frmdrawgraphic.h"

#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace scripting {

namespace {

// The eraser is wider than the pen, so going over a line along its middle covers it with one pixel
// to spare on each side: (5 - 3) / 2 = 1.
constexpr int kDrawPenWidth = 3;
constexpr int kErasePenWidth = 5;

// Raised when the picture cannot be written: its file or field named.
class SketchSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// At least one pixel each way, since an image without width or height is null and cannot be
// painted on: 0 by 40 becomes 1 by 40. The format has no transparency, and neither does JPEG.
QImage whiteImage(QSize Size)
{
    QImage image(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage readJpeg(const QByteArray &Bytes)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    // Bytes that cannot be decoded give a null image and no exception; the caller tests for that
    // and leaves the pad white.
    return reader.read();
}

// Failure is thrown, not returned, so that acSaveExecute can treat it like a file that cannot be
// written.
QByteArray writeJpeg(const QImage &Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(Image))
        throw SketchSaveError(QStringLiteral("The sketch could not be made into a JPEG picture: %1")
                                  .arg(writer.errorString())
                                  .toStdString());
    return bytes;
}

// Height comes before Width, here and in both callers. The minimum size of the form wins over a
// smaller request: height 100 and width 300 open a form 300 wide and 200 high.
bool runPad(TfrmDrawGraphic &Form, const QString &Title, int Height, int Width)
{
    Form.setWindowTitle(Title);
    Form.resize(std::max(Width, Form.minimumWidth()), std::max(Height, Form.minimumHeight()));
    // Centred on the screen, whoever owns it.
    if (const QScreen *screen = Form.screen())
        Form.move(screen->availableGeometry().center() - Form.rect().center());
    Form.exec();
    // The error is thrown here, after exec() has returned, because an exception must not travel
    // through Qt's event loop. A cancelled form has no error and gives false.
    if (Form.SaveError())
        std::rethrow_exception(Form.SaveError());
    return Form.Saved();
}

} // namespace

// ---------------------------------------------------------------- paint box

TSketchPaintBox::TSketchPaintBox(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PaintBox"));
    // Tells Qt not to clear the background before painting, which avoids flicker but obliges
    // PaintBoxPaint to cover the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void TSketchPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The box has no picture of its own and asks the form it sits in to paint; in another kind of
    // window it would paint nothing.
    if (auto *form = qobject_cast<TfrmDrawGraphic *>(window()))
        form->PaintBoxPaint(painter);
}

void TSketchPaintBox::mousePressEvent(QMouseEvent *Event)
{
    emit pressed(Event->position().toPoint());
}

void TSketchPaintBox::mouseMoveEvent(QMouseEvent *Event)
{
    // Drags with another button alone are ignored. A press by itself just sets the starting point,
    // so a click without movement leaves no dot.
    if (Event->buttons() & Qt::LeftButton)
        emit dragged(Event->position().toPoint());
}

// ---------------------------------------------------------------- images

QIcon drawEraseImage(int Index)
{
    // Index 0 gives the pencil and any other value the eraser, matching the ImageIndex property of
    // btnDrawErase.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (Index == 0) {
        // A pencil.
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(3, 13, 12, 4);
        p.setPen(QPen(QColor(0xD0, 0x90, 0x30), 2));
        p.drawLine(11, 3, 14, 6);
    } else {
        // An eraser.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xF0, 0xA0, 0xB0));
        p.drawRect(2, 5, 12, 7);
        p.setBrush(Qt::white);
        p.drawRect(2, 5, 4, 7);
    }
    return QIcon(pixmap);
}

// ---------------------------------------------------------------- form

TfrmDrawGraphic::TfrmDrawGraphic(TargetMode Mode, const QString &FileName, db::Field *BlobField, QWidget *Parent)
    : QDialog(Parent), FMode(Mode), FFileName(FileName), FBlobField(BlobField)
{
    setObjectName(QStringLiteral("frmDrawGraphic"));
    setWindowTitle(QStringLiteral("Sketch"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(275, 200);
    resize(542, 366);

    MasterActions = new ui::TActionList(this, QStringLiteral("MasterActions"));
    acCancel =
        MasterActions->add(QStringLiteral("acCancel"), QString(), QStringLiteral("Cancel"), QKeySequence(Qt::Key_F7));
    acSave = MasterActions->add(QStringLiteral("acSave"), QString(), QStringLiteral("Save"), QKeySequence(Qt::Key_F6));
    acCancel->setHandler([this] { acCancelExecute(); });
    acSave->setHandler([this] { acSaveExecute(); });
    // The two actions are in no menu, so they are added to the form itself for F6 and F7 to work
    // while its window is active. The buttons below execute the same actions, so key and button do
    // the same thing.
    for (ui::TAction *a : {acCancel, acSave}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [a] { a->execute(); });
    }

    PaintBox = new TSketchPaintBox(this);
    connect(PaintBox, &TSketchPaintBox::pressed, this, &TfrmDrawGraphic::PaintBoxMouseDown);
    connect(PaintBox, &TSketchPaintBox::dragged, this, &TfrmDrawGraphic::PaintBoxMouseMove);

    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    auto button = [&](const QString &Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, pnlButtons);
        b->setObjectName(Name);
        // Without auto-default and without focus, Enter or the space bar cannot press a button by
        // accident while someone is drawing.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnDrawErase = button(QStringLiteral("btnDrawErase"), QStringLiteral("Draw"));
    btnDrawErase->setIcon(drawEraseImage(0));
    // This property is what PaintBoxMouseMove reads to choose between pen and eraser, so it must
    // change together with the caption and the icon.
    btnDrawErase->setProperty("ImageIndex", 0);
    btnClear = button(QStringLiteral("btnClear"), QStringLiteral("Clear"));
    btnCancel = button(QStringLiteral("btnCancel"), acCancel->text());
    btnSave = button(QStringLiteral("btnSave"), acSave->text());
    connect(btnDrawErase, &QPushButton::clicked, this, &TfrmDrawGraphic::btnDrawEraseClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmDrawGraphic::btnClearClick);
    connect(btnCancel, &QPushButton::clicked, acCancel, [this] { acCancel->execute(); });
    connect(btnSave, &QPushButton::clicked, acSave, [this] { acSave->execute(); });
    buttons->addWidget(btnDrawErase);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PaintBox, 1);
    layout->addWidget(pnlButtons);

    // The picture is loaded once the form is up, so that the pad has its
    // final size.
    ColorTimer = new QTimer(this);
    ColorTimer->setObjectName(QStringLiteral("ColorTimer"));
    ColorTimer->setInterval(100);
    ColorTimer->setSingleShot(false);
    connect(ColorTimer, &QTimer::timeout, this, &TfrmDrawGraphic::ColorTimerTimer);

    // Gives the form a blank picture to paint during the short time before the timer has loaded
    // the real one.
    FBitmap = whiteImage(PaintBox->size());
}

void TfrmDrawGraphic::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    ColorTimer->start();
}

void TfrmDrawGraphic::ColorTimerTimer()
{
    // The timer repeats, so it is stopped first; otherwise the picture would be loaded again every
    // 100 ms and wipe out what had been drawn.
    ColorTimer->stop();
    QImage loaded;
    if (FMode == TargetMode::BlobField) {
        // The field may give its content as bytes or as a string. Latin-1 turns each character up
        // to U+00FF into one byte of the same value, so U+00FF becomes FF, where UTF-8 would give
        // two bytes and spoil the picture.
        const QVariant content = FBlobField ? FBlobField->value() : QVariant();
        const QByteArray bytes = content.metaType().id() == QMetaType::QByteArray ? content.toByteArray()
                                                                                   : content.toString().toLatin1();
        if (!bytes.isEmpty())
            loaded = readJpeg(bytes);
    } else if (QFile::exists(FFileName)) {
        QFile file(FFileName);
        if (file.open(QIODevice::ReadOnly))
            loaded = readJpeg(file.readAll());
    }
    // The pad starts white; a picture is copied over it from the top left.
    QImage pad = whiteImage(PaintBox->size());
    if (!loaded.isNull()) {
        QPainter painter(&pad);
        painter.drawImage(QPoint(0, 0), loaded);
    }
    FBitmap = pad;
    PaintBox->update();
}

// Brings the bitmap to the pad's present size without scaling, keeping the top left corner in
// place. A larger pad gains white at the right and bottom; a smaller one cuts off what lies beyond
// its edge.
void TfrmDrawGraphic::fitBitmapToPad()
{
    if (FBitmap.size() == PaintBox->size())
        return;
    QImage resized = whiteImage(PaintBox->size());
    QPainter painter(&resized);
    painter.drawImage(QPoint(0, 0), FBitmap);
    painter.end();
    FBitmap = resized;
}

void TfrmDrawGraphic::PaintBoxMouseDown(QPoint At)
{
    // Where the next piece of line starts; nothing is drawn yet.
    FPen = At;
}

void TfrmDrawGraphic::PaintBoxMouseMove(QPoint To)
{
    // Must come before the painter is made, since it may replace FBitmap, and a pad that has grown
    // would otherwise have no pixels under the mouse.
    fitBitmapToPad();
    const bool erasing = btnDrawErase->property("ImageIndex").toInt() == 1;
    QPainter painter(&FBitmap);
    painter.setPen(QPen(erasing ? Qt::white : Qt::black, erasing ? kErasePenWidth : kDrawPenWidth, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    // A stroke is a chain of short lines. Pressed at (10,10) and moved to (14,12) and (20,15), it
    // draws (10,10) to (14,12) and then (14,12) to (20,15). The round caps close the joints
    // between the pieces.
    painter.drawLine(FPen, To);
    painter.end();
    FPen = To;
    PaintBox->update();
}

void TfrmDrawGraphic::PaintBoxPaint(QPainter &Painter)
{
    // The bitmap may be smaller than the box after the form has been enlarged, so the rest is
    // filled with white first.
    Painter.fillRect(PaintBox->rect(), Qt::white);
    Painter.drawImage(QPoint(0, 0), FBitmap);
}

void TfrmDrawGraphic::btnDrawEraseClick()
{
    // The caption names the mode in use, not the one a click would bring. "Draw" therefore turns
    // into "Erase" with index 1, and the next click goes back to "Draw" with 0.
    const bool draw = btnDrawErase->text() == QLatin1String("Draw");
    btnDrawErase->setText(draw ? QStringLiteral("Erase") : QStringLiteral("Draw"));
    btnDrawErase->setProperty("ImageIndex", draw ? 1 : 0);
    btnDrawErase->setIcon(drawEraseImage(draw ? 1 : 0));
}

void TfrmDrawGraphic::btnClearClick()
{
    // Affects the pad alone: the stored picture stays until Save, and the chosen pen or eraser
    // stays as well.
    FBitmap = whiteImage(PaintBox->size());
    PaintBox->update();
}

// Gives the drawing at the size of the pad, even if the form was resized after the last stroke and
// FBitmap has not been fitted yet. What is saved is thus what the pad shows.
QImage TfrmDrawGraphic::Picture() const
{
    QImage copy = whiteImage(PaintBox->size());
    QPainter painter(&copy);
    painter.drawImage(QPoint(0, 0), FBitmap);
    return copy;
}

void TfrmDrawGraphic::acSaveExecute()
{
    try {
        // Encoded before the target is opened, because opening truncates the file: if the encoding
        // fails, the earlier picture is still there.
        const QByteArray jpeg = writeJpeg(Picture());
        if (FMode == TargetMode::BlobField) {
            if (!FBlobField)
                throw SketchSaveError("The sketch has no field to be saved into");
            // Sets the field's value and no more; posting the record is not done here.
            FBlobField->setValue(jpeg);
        } else {
            // A sketch's folder ("{AppPath}Sketches") is made with its first
            // picture.
            QDir().mkpath(QFileInfo(FFileName).absolutePath());
            QFile file(FFileName);
            // A write that stores fewer bytes than the picture has counts as a failure, just like
            // a file that cannot be opened.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg) != jpeg.size())
                throw SketchSaveError(
                    QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, file.errorString()).toStdString());
        }
        FSaved = true;
    } catch (...) {
        // The form closes all the same; the script hears of it.
        FSaveError = std::current_exception();
    }
    // Reached after success and failure alike, so the dialog's result does not tell them apart;
    // FSaved and FSaveError do.
    accept();
}

void TfrmDrawGraphic::acCancelExecute()
{
    // FSaved stays false and the target is not touched, so the Sketch functions return false.
    reject();
}

bool SketchToFile(const QString &FileName, const QString &Title, int Height, int Width, QWidget *Owner)
{
    TfrmDrawGraphic form(TfrmDrawGraphic::TargetMode::File, core::ExpandPath(FileName), nullptr, Owner);
    return runPad(form, Title, Height, Width);
}

bool SketchToBlobField(db::Field *BlobField, const QString &Title, int Height, int Width, QWidget *Owner)
{
    // The form keeps the bare pointer to the field and uses it at loading and at saving, so the
    // field has to exist until the dialog has closed.
    TfrmDrawGraphic form(TfrmDrawGraphic::TargetMode::BlobField, QString(), BlobField, Owner);
    return runPad(form, Title, Height, Width);
}

} // namespace scripting
