/*
 * Lets the user arrange and switch the buttons of the device's home screen as tiles. The layout in
 * m_layout, an order of tags and a shown state for each, is what counts, and arrange makes the
 * tiles match it. A click changes the layout first and the tiles after it; a drag changes the
 * tiles first, and tilesMoved reads the new order back or undoes the drop. For that, a snapshot of
 * order and states is taken when a drag starts. The result leaves the dialog as text, and only
 * when it is accepted.
 */
#include "frmdevicelayout.h"

#include "core/messagedialog.h"
#include "platform/ui/tilecontrol.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace service {

namespace {

const QColor kShownColour(0, 124, 191);
const QColor kHiddenColour(112, 116, 122);
const QColor kHiddenCaption(200, 200, 200);

// The button's picture, drawn in white on the upper part of the tile.
QPixmap buttonPicture(int Tag)
{
    const int size = ui::TTileControl::kItemSize;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // A box of 52 by 52, centred across the tile and 22 from its top, so its middle is at height
    // 48. The pictures are laid out relative to this box, which leaves the lower part of the tile
    // to the caption.
    const QRectF r(size / 2.0 - 26, 22, 52, 52);
    const QPointF c = r.center();
    switch (Tag) {
    case 1: // Update: a turning arrow
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 40 to 330 degrees and leaves a gap of 70 at the right, beside the arrow
        // head.
        p.drawArc(r, 40 * 16, 290 * 16);
        p.drawLine(QPointF(r.right() - 2, r.top() + 8), QPointF(r.right() - 2, r.top() + 22));
        p.drawLine(QPointF(r.right() - 2, r.top() + 22), QPointF(r.right() - 16, r.top() + 22));
        break;
    case 2: // Solutions: four squares
        // The remainder gives the column and the quotient the row: i = 3 is drawn at 28, 28.
        // Squares of 22 on a step of 28 leave 6 between them.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(r.left() + (i % 2) * 28, r.top() + (i / 2) * 28, 22, 22));
        break;
    case 3: // New: a plus
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        break;
    // The braces are needed: a switch may not jump past the initialisation of a local such as path
    // into a later case.
    case 4: { // Existing: a folder
        QPainterPath path;
        path.moveTo(r.left(), r.top() + 10);
        path.lineTo(r.left() + 18, r.top() + 10);
        path.lineTo(r.left() + 24, r.top() + 18);
        path.lineTo(r.right(), r.top() + 18);
        path.lineTo(r.right(), r.bottom() - 4);
        path.lineTo(r.left(), r.bottom() - 4);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case 5: // To Do: ticked lines
        for (int i = 0; i < 3; ++i) {
            const qreal y = r.top() + 8 + i * 18;
            p.drawLine(QPointF(r.left(), y), QPointF(r.left() + 5, y + 5));
            p.drawLine(QPointF(r.left() + 5, y + 5), QPointF(r.left() + 13, y - 5));
            p.drawLine(QPointF(r.left() + 22, y), QPointF(r.right(), y));
        }
        break;
    case 6: { // Notify: a bell
        QPainterPath path;
        path.moveTo(r.left() + 6, r.bottom() - 10);
        path.cubicTo(r.left() + 14, r.bottom() - 20, r.left() + 8, r.top(), c.x(), r.top());
        path.cubicTo(r.right() - 8, r.top(), r.right() - 14, r.bottom() - 20, r.right() - 6, r.bottom() - 10);
        path.closeSubpath();
        p.drawPath(path);
        p.drawEllipse(QPointF(c.x(), r.bottom() - 3), 4, 4);
        break;
    }
    case 7: { // Inquiry: a question in a ring
        p.drawEllipse(r);
        QFont f = p.font();
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 8: // Scan On: a bar code
        // Bars 0, 3 and 6 are 5 wide and the rest 2. The step of 6 puts the last at 50, still
        // inside the box of 52.
        for (int i = 0; i < 9; ++i) {
            QPen bar(Qt::white, i % 3 == 0 ? 5 : 2);
            p.setPen(bar);
            p.drawLine(QPointF(r.left() + 2 + i * 6, r.top() + 6), QPointF(r.left() + 2 + i * 6, r.bottom() - 6));
        }
        break;
    case 9: // Find: a magnifier
        p.drawEllipse(QRectF(r.left(), r.top(), 34, 34));
        p.drawLine(QPointF(r.left() + 30, r.top() + 30), QPointF(r.right(), r.bottom()));
        break;
    case 10: // Guides: an open book
        p.drawLine(QPointF(c.x(), r.top() + 8), QPointF(c.x(), r.bottom() - 4));
        p.drawRect(QRectF(r.left(), r.top() + 8, 26, 40));
        p.drawRect(QRectF(c.x(), r.top() + 8, 26, 40));
        break;
    // A tag without a drawing gets a fully transparent picture, so its tile shows just colour and
    // caption.
    default: break;
    }
    return pm;
}

// Spaces are removed for the object name: a button called "To Do" becomes "tiToDo".
QString tileName(int Tag)
{
    return QStringLiteral("ti") + DeviceButtonName(Tag).remove(QLatin1Char(' '));
}

} // namespace

TfrmDeviceLayout::TfrmDeviceLayout(const QString &Layout, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDeviceLayout"));
    setWindowTitle(QStringLiteral("Device Layout"));
    auto *layout = new QVBoxLayout(this);
    tcLayout = new ui::TTileControl(this);
    tcLayout->setObjectName(QStringLiteral("tcLayout"));
    tcLayout->setFixedRows(kDeviceRows);
    layout->addWidget(tcLayout, 1);
    tgButtons = tcLayout->addGroup(QStringLiteral("tgButtons"));
    // One group, no caption to edit: the device has a single home screen.
    tgButtons->captionEdit()->hide();
    // The tiles are created from the design layout, one for each tag in it. The saved text is
    // applied afterwards and only rearranges them, so its tags need a tile made here to be seen.
    m_layout = DesignDeviceLayout();
    tcLayout->beginUpdate();
    for (int tag : std::as_const(m_layout.order)) {
        ui::TTileControlItem *tile = tcLayout->addItem(tgButtons, tileName(tag));
        tile->setTag(tag);
        tile->setCaption(DeviceButtonName(tag));
        tile->setTexture(buttonPicture(tag));
        // On and off are this dialog's own; the control's checking is not
        // used here.
        tile->installEventFilter(this);
    }
    tcLayout->endUpdate();
    // Drag moves arrive at the canvas inside the control, so the filter is installed there as
    // well. If no child has that name, the dialog works without scrolling during a drag.
    if (auto *canvas = tcLayout->findChild<QWidget *>(QStringLiteral("TileCanvas")))
        canvas->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tcLayout, &ui::TTileControl::itemClicked, this, [this](ui::TTileControlItem *tile) {
        core::RunHandler([&] { tileClicked(tile); });
    });
    // The snapshot has to be taken before the drop, because tilesMoved falls back on it.
    connect(tcLayout, &ui::TTileControl::itemDragStarted, this, [this] { SaveTileStates(); });
    connect(tcLayout, &ui::TTileControl::itemsMoved, this, [this] { core::RunHandler([this] { tilesMoved(); }); });

    // A move can push a button applied earlier out of its place; the second
    // pass puts it back.
    ApplyLayoutText(Layout);
    ApplyLayoutText(Layout);
    SaveTileStates();
    // Wide enough for two tiles side by side, with an indent at the left, between them and at the
    // right.
    resize(2 * ui::TTileControl::kItemSize + 3 * ui::TTileControl::kHorizontalIndent, 720);
}

void TfrmDeviceLayout::ApplyLayoutText(const QString &Text)
{
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // free function. The same holds for BuildLayoutText and RestoreTileStates below.
    service::ApplyLayoutText(Text, m_layout);
    arrange();
}

QString TfrmDeviceLayout::BuildLayoutText() const
{
    return service::BuildLayoutText(m_layout);
}

// Searches the tiles of the whole control, not just tgButtons, so arrange can also find a tile
// that was dropped into a group of its own. Returns null for a tag without a tile.
ui::TTileControlItem *TfrmDeviceLayout::FindTileByTag(int Tag) const
{
    for (ui::TTileControlItem *tile : tcLayout->items())
        if (tile->tag() == Tag)
            return tile;
    return nullptr;
}

void TfrmDeviceLayout::SaveTileStates()
{
    m_rememberedStates = m_layout.shown;
    m_rememberedOrder = m_layout.order;
}

// Puts back the states only. A remembered order is restored by tilesMoved itself, and just when
// the drop is undone.
void TfrmDeviceLayout::RestoreTileStates()
{
    service::RestoreTileStates(m_layout, m_rememberedStates);
}

void TfrmDeviceLayout::tileClicked(ui::TTileControlItem *Tile)
{
    ClickDeviceButton(m_layout, Tile->tag());
    arrange();
}

void TfrmDeviceLayout::tilesMoved()
{
    // A tile dropped beside the group makes a group of its own: the drop is
    // undone, the buttons keep one grid.
    if (tcLayout->groups().size() > 1) {
        // The order of steps matters: arrange first brings the stray tile back into tgButtons, and
        // the extra groups are removed after that, when they no longer hold it. The loop runs over
        // a local copy of the list, since removeGroup changes the control's own.
        m_layout.order = m_rememberedOrder;
        arrange();
        const QList<ui::TTileGroup *> groups = tcLayout->groups();
        for (ui::TTileGroup *g : groups)
            if (g != tgButtons)
                tcLayout->removeGroup(g);
    } else {
        // A drop inside the group is accepted: the control has already moved the tiles, so their
        // present order becomes the layout's.
        QList<int> order;
        for (ui::TTileControlItem *tile : tgButtons->items())
            order << tile->tag();
        m_layout.order = order;
    }
    // The states are put back after either branch and drawn by arrange; the result then becomes
    // the new snapshot.
    RestoreTileStates();
    arrange();
    SaveTileStates();
}

void TfrmDeviceLayout::arrange()
{
    tcLayout->beginUpdate();
    // Works from the front, so the places before index are already right. With tiles 1, 2, 3 and
    // the order 3, 1, 2, tile 3 moves to place 0 and the other two then need no move.
    for (int index = 0; index < m_layout.order.size(); ++index) {
        ui::TTileControlItem *tile = FindTileByTag(m_layout.order.at(index));
        if (!tile)
            continue;
        if (tile->group() != tgButtons || tile->indexInGroup() != index)
            tcLayout->moveItem(tile, tgButtons, index);
        // Looked up by tag and not by position, so a button keeps its state wherever it is moved.
        // A tag without an entry counts as not shown.
        const bool shown = m_layout.shown.value(tile->tag());
        tile->setColour(shown ? kShownColour : kHiddenColour);
        tile->setCaptionColour(shown ? QColor(Qt::white) : kHiddenCaption);
        tile->setToolTip(shown ? QString() : QStringLiteral("Not shown"));
    }
    tgButtons->captionEdit()->hide();
    tcLayout->endUpdate();
}

bool TfrmDeviceLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<ui::TTileControlItem *>(watched)) {
        // Returning true keeps the right button and the space bar from reaching the tile. Its
        // other events pass through, so a left click still arrives as itemClicked.
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
            return true;
        return false;
    }
    // The last rows lie below the fold on a small screen: a drag near the
    // edge brings them into view.
    if (event->type() == QEvent::DragMove)
        if (auto *scroll = tcLayout->findChild<QScrollArea *>()) {
            const QPoint at = static_cast<QDropEvent *>(event)->position().toPoint();
            // The margins make the area scroll before the pointer reaches the edge: 20 pixels at
            // the sides, 40 at top and bottom.
            scroll->ensureVisible(at.x(), at.y(), 20, 40);
        }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the dialog closes. Cancel, Escape and closing the window give a blank text, which
// the caller has to take as "no change" and not as a layout.
QString ShowDeviceLayout(const QString &Layout, QWidget *Parent)
{
    TfrmDeviceLayout dialog(Layout, Parent);
    return dialog.exec() == QDialog::Accepted ? dialog.BuildLayoutText() : QString();
}

} // namespace service
