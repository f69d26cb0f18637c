/*
 * Shows coloured tiles in captioned groups on a scrolled canvas, lets the user check, click and
 * drag them, and keeps their arrangement as text. The order lives in two levels of lists, the
 * control's groups and each group's tiles, with a back pointer from tile to group; relayout()
 * derives the tile positions from those lists. A change to the lists or to a tile's size must
 * therefore be followed by relayout(), or be wrapped in beginUpdate() and endUpdate() so that it
 * runs once at the end. Tiles hand checks, clicks and drag starts to the control, while drops
 * arrive through the control's event filter on the canvas and end in moveItem(). Storing,
 * restoring and dragging find tiles by object name, so those names must be unique and stable.
 */
#include "platform/ui/tilecontrol.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <QVector>

namespace ui {

namespace {

// The data carried under this type is the tile's object name in UTF-8. The drop looks it up with
// findItem(), which answers the first match.
const char *const kTileMime = "application/x-tarvane-tile";

// The units of the layout grid: a small tile is one cell, a regular one two
// by two.
QSize cellsOf(TileSize size)
{
    switch (size) {
    case TileSize::Small: return {1, 1};
    case TileSize::Regular: return {2, 2};
    case TileSize::Large: return {4, 2};
    case TileSize::ExtraLarge: return {4, 4};
    }
    return {2, 2};
}

// A regular tile and its gap take two cells.
constexpr int kCellStep = (TTileControl::kItemSize + TTileControl::kGap) / 2;
constexpr int kGroupCaptionHeight = 28;
constexpr int kBarHeight = 44;

} // namespace

// These names are written to the stored layout and read back by tileSizeFromName(), so changing
// one makes layouts already stored lose that size.
QString tileSizeName(TileSize size)
{
    switch (size) {
    case TileSize::Small: return QStringLiteral("Small");
    case TileSize::Regular: return QStringLiteral("Regular");
    case TileSize::Large: return QStringLiteral("Large");
    case TileSize::ExtraLarge: return QStringLiteral("Extra Large");
    }
    return QStringLiteral("Regular");
}

// Case and outer blanks don't matter: " extra large " gives ExtraLarge. An empty name counts as
// Regular with ok true; an unknown one also gives Regular, but with ok false. A caller that must
// tell a missing size from a stored one has to check that itself.
TileSize tileSizeFromName(const QString &name, bool *ok)
{
    const QString n = name.trimmed();
    if (ok)
        *ok = true;
    if (n.compare(QLatin1String("Small"), Qt::CaseInsensitive) == 0)
        return TileSize::Small;
    if (n.compare(QLatin1String("Large"), Qt::CaseInsensitive) == 0)
        return TileSize::Large;
    if (n.compare(QLatin1String("Extra Large"), Qt::CaseInsensitive) == 0)
        return TileSize::ExtraLarge;
    if (!n.isEmpty() && n.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0 && ok)
        *ok = false;
    return TileSize::Regular;
}

int TileImageCount()
{
    return 8;
}

// Draws the icon in white on a transparent ground, with shapes given as fractions of the side so
// that one drawing serves any size. An index out of range gives a fully transparent pixmap of the
// size asked for, not a null one.
QPixmap TileImage(int index, int pixels)
{
    QPixmap pm(pixels, pixels);
    pm.fill(Qt::transparent);
    if (index < 0 || index >= TileImageCount())
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = pixels;
    // The line is a sixteenth of the side but at least one pixel wide: 3 at 48 pixels, 1 at 16.
    QPen pen(Qt::white, std::max<qreal>(1.0, s / 16.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF r(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    switch (index) {
    case 0: // standard: a window
        p.drawRect(r);
        p.drawLine(QPointF(r.left(), r.top() + s * 0.18), QPointF(r.right(), r.top() + s * 0.18));
        break;
    case 1: { // link: two rings of a chain
        p.drawEllipse(QRectF(s * 0.12, s * 0.35, s * 0.45, s * 0.3));
        p.drawEllipse(QRectF(s * 0.43, s * 0.35, s * 0.45, s * 0.3));
        break;
    }
    case 2: { // file: a sheet with a folded corner
        QPainterPath path;
        path.moveTo(s * 0.25, s * 0.12);
        path.lineTo(s * 0.6, s * 0.12);
        path.lineTo(s * 0.78, s * 0.3);
        path.lineTo(s * 0.78, s * 0.88);
        path.lineTo(s * 0.25, s * 0.88);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(s * 0.6, s * 0.12), QPointF(s * 0.6, s * 0.3));
        p.drawLine(QPointF(s * 0.6, s * 0.3), QPointF(s * 0.78, s * 0.3));
        break;
    }
    case 3: // report: a sheet with lines
        p.drawRect(QRectF(s * 0.22, s * 0.12, s * 0.56, s * 0.76));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.32, s * (0.28 + i * 0.14)), QPointF(s * 0.68, s * (0.28 + i * 0.14)));
        break;
    case 4: // chart: bars
        for (int i = 0; i < 3; ++i) {
            // Each bar is taller than the last and all stand on the line at 0.85 of the side: at
            // 48 pixels they are 12, 21.6 and 31.2 high.
            const qreal h = s * (0.25 + i * 0.2);
            p.drawRect(QRectF(s * (0.18 + i * 0.23), s * 0.85 - h, s * 0.15, h));
        }
        break;
    case 5: // inquiry: a magnifier
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.45));
        p.drawLine(QPointF(s * 0.55, s * 0.55), QPointF(s * 0.85, s * 0.85));
        break;
    case 6: { // script: angle brackets
        p.drawLine(QPointF(s * 0.38, s * 0.25), QPointF(s * 0.15, s * 0.5));
        p.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.38, s * 0.75));
        p.drawLine(QPointF(s * 0.62, s * 0.25), QPointF(s * 0.85, s * 0.5));
        p.drawLine(QPointF(s * 0.85, s * 0.5), QPointF(s * 0.62, s * 0.75));
        break;
    }
    case 7: { // analysis: a rising line over axes
        p.drawLine(QPointF(s * 0.15, s * 0.15), QPointF(s * 0.15, s * 0.85));
        p.drawLine(QPointF(s * 0.15, s * 0.85), QPointF(s * 0.85, s * 0.85));
        QPainterPath path;
        path.moveTo(s * 0.2, s * 0.7);
        path.lineTo(s * 0.4, s * 0.5);
        path.lineTo(s * 0.55, s * 0.6);
        path.lineTo(s * 0.82, s * 0.25);
        p.drawPath(path);
        break;
    }
    default: break;
    }
    return pm;
}

QList<QPixmap> TileImages()
{
    QList<QPixmap> list;
    for (int i = 0; i < TileImageCount(); ++i)
        list << TileImage(i, 48);
    return list;
}

QList<QPixmap> TileImages16()
{
    QList<QPixmap> list;
    for (int i = 0; i < TileImageCount(); ++i)
        list << TileImage(i, 16);
    return list;
}

// ------------------------------------------------------------------ item

TTileControlItem::TTileControlItem(TTileControl *control, const QString &name) : QWidget(nullptr), m_control(control)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // The size is fixed because relayout() only moves tiles and never resizes them; setTileSize()
    // must set it again on a change.
    setFixedSize(pixelSize(m_size));
}

// The pixel size must agree with the cells that cellsOf() reserves. A small tile is half a regular
// one without its share of the gap, so two small ones side by side stand half a gap apart.
QSize TTileControlItem::pixelSize(TileSize size)
{
    // Two regulars side by side take the gap between them too.
    constexpr int regular = TTileControl::kItemSize;
    constexpr int twice = 2 * regular + TTileControl::kGap;
    switch (size) {
    case TileSize::Small: return {regular / 2, regular / 2};
    case TileSize::Regular: return {regular, regular};
    case TileSize::Large: return {twice, regular};
    case TileSize::ExtraLarge: return {twice, twice};
    }
    return {regular, regular};
}

void TTileControlItem::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TTileControlItem::setCaptionColour(const QColor &colour)
{
    m_captionColour = colour;
    update();
}

void TTileControlItem::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QColor TTileControlItem::shownColour() const
{
    // An invalid colour means the tile has none of its own and follows the control's default,
    // looked up at each paint.
    return m_colour.isValid() ? m_colour : m_control->defaultColour();
}

void TTileControlItem::setImageIndex(int index)
{
    m_imageIndex = index;
    update();
}

void TTileControlItem::setTexture(const QPixmap &texture)
{
    m_texture = texture;
    update();
}

void TTileControlItem::setTileSize(TileSize size)
{
    if (m_size == size)
        return;
    m_size = size;
    setFixedSize(pixelSize(size));
    // Another size takes other cells, so the tiles after this one may move as well.
    m_control->relayout();
}

// The one path by which a tile's own mouse and keyboard handling changes the check. An unchanged
// state returns early, so the control is told only of real changes.
void TTileControlItem::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
    m_control->itemCheckChanged();
}

int TTileControlItem::indexInGroup() const
{
    // The list holds non-const pointers, hence the cast; nothing is modified. A tile without a
    // group answers -1.
    return m_group ? int(m_group->m_items.indexOf(const_cast<TTileControlItem *>(this))) : -1;
}

void TTileControlItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, shownColour());
    if (!m_texture.isNull())
        p.drawPixmap(r, m_texture);
    if (m_imageIndex >= 0) {
        const int icon = m_size == TileSize::Small ? 32 : 48;
        const QPixmap pm = TileImage(m_imageIndex, icon);
        // A small tile has its icon in the very centre, as it shows no caption. Larger tiles raise
        // the icon by 12 pixels to leave room for the caption at the bottom.
        const QPoint at = m_size == TileSize::Small ? QPoint((width() - icon) / 2, (height() - icon) / 2)
                                                    : QPoint((width() - icon) / 2, (height() - icon) / 2 - 12);
        p.drawPixmap(at, pm);
    }
    if (m_size != TileSize::Small && !m_caption.isEmpty()) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_captionColour);
        p.drawText(r.adjusted(8, 8, -8, -6), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_caption);
    }
    // Keyboard focus gets the same frame as the mouse, so the tile that Space and Enter act on can
    // be seen.
    if (underMouse() || hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    // Painted last, so the check frame and corner lie over the texture, the icon and the hover
    // frame.
    if (m_checked) {
        p.setPen(QPen(Qt::white, 4));
        p.drawRect(r.adjusted(2, 2, -2, -2));
        QPainterPath corner;
        corner.moveTo(r.right() - 26, r.top());
        corner.lineTo(r.right(), r.top());
        corner.lineTo(r.right(), r.top() + 26);
        corner.closeSubpath();
        p.fillPath(corner, Qt::white);
    }
}

void TTileControlItem::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        setChecked(!m_checked);
        // Accepting the press keeps it from passing on to the canvas, whose filter would take it
        // as a press on empty ground. For a left click the release handler emits controlClicked()
        // itself.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
    }
    event->accept();
}

void TTileControlItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Small shakes of the hand stay a click; only a move of at least the platform's drag distance
    // starts a drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so that a release after it is not also taken as a click.
    m_pressed = false;
    emit m_control->itemDragStarted(this);
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kTileMime), objectName().toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(grab().scaled(width() / 2, height() / 2));
    drag->exec(Qt::MoveAction);
}

void TTileControlItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press that began on this tile, did not become a drag, and was released
    // within its bounds. Moving off the tile before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        // The handler may rebuild the control (and this tile with it).
        QPointer<TTileControl> control(m_control);
        emit control->controlClicked();
        if (control)
            emit control->itemClicked(this);
    }
}

void TTileControlItem::keyPressEvent(QKeyEvent *event)
{
    // Space checks or unchecks the tile as the right button does; Return and Enter act as a click
    // but emit only itemClicked(), without controlClicked(). Other keys go on to QWidget.
    if (event->key() == Qt::Key_Space) {
        setChecked(!m_checked);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit m_control->itemClicked(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ----------------------------------------------------------------- group

TTileGroup::TTileGroup(TTileControl *control, const QString &name) : QWidget(nullptr), m_control(control)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The group widget is only the caption strip; its tiles are children of the canvas, not of the
    // group. The caption is an edit so that it can be typed over in place while customizing, and
    // is read-only otherwise.
    m_captionEdit = new QLineEdit(this);
    m_captionEdit->setObjectName(name + QStringLiteral("_Caption"));
    m_captionEdit->setFrame(false);
    m_captionEdit->setReadOnly(true);
    m_captionEdit->setStyleSheet(QStringLiteral("background: transparent; color: white; font-size: 15px;"));
    m_captionEdit->setGeometry(0, 0, TTileControl::kItemSize * 2, kGroupCaptionHeight - 4);
}

QString TTileGroup::caption() const
{
    return m_captionEdit->text();
}

void TTileGroup::setCaption(const QString &caption)
{
    m_captionEdit->setText(caption);
}

void TTileGroup::setCaptionColour(const QColor &colour)
{
    // A new style sheet replaces the old one whole, so the background and font size must be
    // repeated here. colour.name() gives #rrggbb, so any transparency of the colour is dropped.
    m_captionEdit->setStyleSheet(
        QStringLiteral("background: transparent; color: %1; font-size: 15px;").arg(colour.name()));
}

// --------------------------------------------------------------- control

TTileControl::TTileControl(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Builds one bar with a left and a right row of buttons, pushed apart by the stretch, and
    // hands both rows back through the reference parameters. Bars start hidden until
    // showActionBars().
    auto bar = [this](const char *name, QHBoxLayout *&left, QHBoxLayout *&right) {
        auto *w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setAutoFillBackground(true);
        w->setStyleSheet(QStringLiteral("background: black; color: white;"));
        w->setFixedHeight(kBarHeight);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(12, 4, 12, 4);
        left = new QHBoxLayout;
        right = new QHBoxLayout;
        l->addLayout(left);
        l->addStretch(1);
        l->addLayout(right);
        w->hide();
        return w;
    };
    m_topBar = bar("TopActionBar", m_topLeft, m_topRight);
    m_bottomBar = bar("BottomActionBar", m_bottomLeft, m_bottomRight);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area must not size the canvas itself: relayout() does so from the tiles' extent,
    // and scrolling depends on that size.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("TileCanvas"));
    m_canvas->setAcceptDrops(true);
    // The canvas is a plain QWidget, so its drops and presses are handled in eventFilter() of this
    // control rather than in a class of its own.
    m_canvas->installEventFilter(this);
    m_scroll->setWidget(m_canvas);
    // The scroll area fills its widget with the window colour; the tiles sit
    // on the control's own background. The canvas follows the viewport's
    // size, which is not known while the page is hidden.
    m_canvas->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_title = new QLabel(m_canvas);
    m_title->setObjectName(QStringLiteral("TileTitle"));
    // The title is what the user typed, never markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 26px;"));
    m_title->move(kHorizontalIndent, kTitleIndent);

    outer->addWidget(m_topBar);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_bottomBar);
    // Needs the scroll area and the canvas in place, as it reads the height of the one and resizes
    // the other.
    relayout();
}

TTileControl::~TTileControl() = default;

QString TTileControl::title() const
{
    return m_title->text();
}

void TTileControl::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->adjustSize();
}

void TTileControl::setBackgroundTexture(const QPixmap &texture)
{
    m_background = texture;
    update();
}

TTileGroup *TTileControl::addGroup(const QString &name, const QString &caption)
{
    auto *g = new TTileGroup(this, name);
    // Changing the parent hides a widget, so show() has to come after it. The same holds for tiles
    // in addItem().
    g->setParent(m_canvas);
    g->setCaption(caption);
    // A group added while customizing is on must be editable at once, as setCustomizing() reaches
    // only the groups present when it is called.
    g->m_captionEdit->setReadOnly(!m_customizing);
    g->show();
    m_groups << g;
    relayout();
    return g;
}

TTileGroup *TTileControl::findGroup(const QString &name) const
{
    for (TTileGroup *g : m_groups)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

// The group must not be null and should be one of this control's, since findItem() and relayout()
// reach tiles only through m_groups. The name is not checked for duplicates.
TTileControlItem *TTileControl::addItem(TTileGroup *group, const QString &name)
{
    auto *item = new TTileControlItem(this, name);
    item->setParent(m_canvas);
    item->m_group = group;
    group->m_items << item;
    item->show();
    relayout();
    return item;
}

TTileControlItem *TTileControl::findItem(const QString &name) const
{
    for (TTileGroup *g : m_groups)
        for (TTileControlItem *i : g->m_items)
            if (i->objectName() == name)
                return i;
    return nullptr;
}

QList<TTileControlItem *> TTileControl::items() const
{
    QList<TTileControlItem *> all;
    for (TTileGroup *g : m_groups)
        all << g->m_items;
    return all;
}

void TTileControl::removeItem(TTileControlItem *item)
{
    if (!item)
        return;
    // Read before the tile goes, so that listeners hear of the changed selection once the tile is
    // out of its list and checkedItems() no longer holds it.
    const bool wasChecked = item->m_checked;
    if (item->m_group)
        item->m_group->m_items.removeAll(item);
    item->hide();
    // Deletion waits for the event loop, because the call may come from a handler of this tile's
    // own click, with its event method still running.
    item->deleteLater();
    relayout();
    // Emitted directly rather than through itemCheckChanged(), so removing a tile does not open
    // the action bars when others are still checked.
    if (wasChecked)
        emit checkedChanged();
}

void TTileControl::clear()
{
    for (TTileGroup *g : m_groups) {
        // Tiles belong to the canvas as widgets, so deleting a group would not delete them; each
        // is let go on its own.
        for (TTileControlItem *i : g->m_items) {
            i->hide();
            i->deleteLater();
        }
        g->hide();
        g->deleteLater();
    }
    m_groups.clear();
    relayout();
}

// The index counts places after the tile has been taken out of its old list. With A, B, C in one
// group, moving A to 2 first leaves B, C and then gives B, C, A; moving C to 0 gives C, A, B. This
// emits no itemsMoved(): only a drop by the user does.
void TTileControl::moveItem(TTileControlItem *item, TTileGroup *group, int index)
{
    if (!item || !group)
        return;
    if (item->m_group)
        item->m_group->m_items.removeAll(item);
    // Tested after the removal, so a size taken before it is one too large within the same group
    // and falls back to the end. A negative index also means the end.
    if (index < 0 || index > group->m_items.size())
        index = int(group->m_items.size());
    group->m_items.insert(index, item);
    item->m_group = group;
    // A group that gets a tile by a move must have a caption to show, so a blank one receives a
    // default in white.
    if (group->caption().trimmed().isEmpty()) {
        group->setCaption(QStringLiteral("New Group"));
        group->setCaptionColour(Qt::white);
    }
    relayout();
}

void TTileControl::removeGroup(TTileGroup *group)
{
    // The order of the tests matters: the last one does the removal, so it is reached only for an
    // empty group. It answers 0 for a group that is not in this control, which is then left alone.
    if (!group || !group->m_items.isEmpty() || !m_groups.removeAll(group))
        return;
    group->hide();
    group->deleteLater();
    relayout();
}

void TTileControl::setFixedRows(int rows)
{
    // 0 means no fixed number, and relayout() fits the rows to the visible height; negative values
    // are taken as 0.
    m_fixedRows = std::max(rows, 0);
    relayout();
}

QList<TTileControlItem *> TTileControl::checkedItems() const
{
    // The result follows the order of groups and tiles on the screen, not the order in which they
    // were checked.
    QList<TTileControlItem *> checked;
    for (TTileControlItem *i : items())
        if (i->m_checked)
            checked << i;
    return checked;
}

void TTileControl::clearSelection()
{
    const QList<TTileControlItem *> checked = checkedItems();
    for (TTileControlItem *i : checked) {
        // The field is set directly, as setChecked() would notify once per tile and open the
        // action bars while others are still checked. One notice follows when all are cleared.
        i->m_checked = false;
        i->update();
    }
    if (!checked.isEmpty())
        itemCheckChanged();
}

void TTileControl::itemCheckChanged()
{
    // A checked tile brings up the bars with the commands for it. Clearing the last check leaves
    // them as they are; closing them is up to hideActionBars().
    if (!checkedItems().isEmpty())
        showActionBars();
    emit checkedChanged();
}

QToolButton *TTileControl::actionBarItem(const QString &name) const
{
    // Searches the whole tree below the control, so the button is found in either bar; null when
    // no tool button has the name.
    return findChild<QToolButton *>(name);
}

QToolButton *TTileControl::addActionBarItem(const QString &name, const QString &caption, bool top, bool alignRight,
                                            int tag)
{
    QWidget *bar = top ? m_topBar : m_bottomBar;
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    // Kept as the dynamic property "tag", where tagOf() looks for it.
    b->setProperty("tag", tag);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("color: white; padding: 4px 10px;"));
    QHBoxLayout *l = top ? (alignRight ? m_topRight : m_topLeft) : (alignRight ? m_bottomRight : m_bottomLeft);
    l->addWidget(b);
    return b;
}

void TTileControl::showActionBars()
{
    // The state is read before showing, so actionBarsShown() is emitted only when the bars go from
    // hidden to shown, not on repeated calls.
    const bool was = actionBarsVisible();
    m_topBar->show();
    m_bottomBar->show();
    if (!was)
        emit actionBarsShown();
}

void TTileControl::hideActionBars()
{
    m_topBar->hide();
    m_bottomBar->hide();
}

bool TTileControl::actionBarsVisible() const
{
    // isHidden() tells only whether the bar itself was hidden, so the answer holds even while the
    // page around it is not on the screen, where isVisible() would be false. One bar speaks for
    // both, as they are shown and hidden together.
    return !m_bottomBar->isHidden();
}

void TTileControl::setCustomizing(bool on)
{
    m_customizing = on;
    for (TTileGroup *g : m_groups)
        g->m_captionEdit->setReadOnly(!on);
    if (on && !m_groups.isEmpty())
        m_groups.first()->m_captionEdit->setFocus();
}

void TTileControl::beginUpdate()
{
    ++m_updateDepth;
}

void TTileControl::endUpdate()
{
    // Calls nest and only the outermost one lays out. A surplus endUpdate() is ignored rather than
    // taking the depth below zero.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        relayout();
}

// Places each tile, in list order, in the first free spot found going down a column and then on to
// the next. With 4 rows, a regular tile takes columns 0 and 1, rows 0 and 1; two small ones then
// go to rows 2 and 3 of column 0; a second regular moves on to column 2. A later small tile still
// fills the hole at column 1, row 2, so the order on screen can differ from the list.
void TTileControl::relayout()
{
    if (m_updateDepth > 0)
        return;
    int x = kHorizontalIndent;
    const int top = kTitleIndent + 60;
    // A column holds as many rows as the visible height does (at most
    // kMaxRows): the tiles spread over the width before any lies below
    // the fold; never fewer than the cells of the tallest tile.
    const int fitting = (m_scroll->viewport()->height() - top - kGroupCaptionHeight + kGap) / kCellStep;
    // A fixed row is one regular tile high, which is two cells: 3 fixed rows give 6 cells.
    const int rows = m_fixedRows > 0 ? m_fixedRows * 2 : std::clamp(fitting, 4, kMaxRows * 2);
    int bottom = top;
    for (TTileGroup *g : m_groups) {
        // Cells taken in this group: columns of rows cells each.
        QList<QVector<bool>> used;
        auto fits = [&](int col, int row, QSize c) {
            if (row + c.height() > rows)
                return false;
            for (int cx = col; cx < col + c.width(); ++cx) {
                // Columns past the end of the table have not been used yet and count as free, so
                // the search may go right without limit.
                if (cx >= used.size())
                    continue;
                for (int cy = row; cy < row + c.height(); ++cy)
                    if (used[cx][cy])
                        return false;
            }
            return true;
        };
        int columns = 0;
        for (TTileControlItem *item : std::as_const(g->m_items)) {
            const QSize c = cellsOf(item->m_size);
            int placedCol = -1, placedRow = -1;
            // Tiles larger than a cell sit on a grid of their own size.
            const int stepY = item->m_size == TileSize::Small ? 1 : 2;
            const int stepX = item->m_size == TileSize::Small ? 1 : 2;
            for (int col = 0; placedCol < 0; col += stepX)
                for (int row = 0; row + c.height() <= rows; row += stepY)
                    if (fits(col, row, c)) {
                        placedCol = col;
                        placedRow = row;
                        break;
                    }
            // Extends the table to the tile's right edge before its cells are marked, so the
            // indexing below stays in range.
            while (used.size() < placedCol + c.width())
                used << QVector<bool>(rows, false);
            for (int cx = placedCol; cx < placedCol + c.width(); ++cx)
                for (int cy = placedRow; cy < placedRow + c.height(); ++cy)
                    used[cx][cy] = true;
            columns = std::max(columns, placedCol + c.width());
            item->move(x + placedCol * kCellStep, top + kGroupCaptionHeight + placedRow * kCellStep);
            bottom = std::max(bottom, item->y() + item->height());
        }
        // An empty group keeps the width of one regular tile, so its caption stays visible and
        // dropTarget() can still find it.
        columns = std::max(columns, 2);
        const int width = columns * kCellStep;
        g->setGeometry(x, top, std::max(width, 2 * kItemSize), kGroupCaptionHeight);
        g->m_captionEdit->setFixedWidth(g->width());
        g->lower();
        x += width + kGroupIndent;
    }
    // The canvas covers at least the whole viewport, so that presses and drops on empty ground
    // reach it, and grows past it when the tiles need scrolling.
    m_canvas->resize(std::max(x, m_scroll->viewport()->width()), std::max(bottom + 24, m_scroll->viewport()->height()));
}

// Sections are marked with the names of the window and the control, such as "Main.Tiles", so
// several controls can share one text. Renaming either makes earlier text unknown to
// restoreFromText().
QString TTileControl::storagePrefix() const
{
    const QWidget *form = window();
    return (form ? form->objectName() : QString()) + QLatin1Char('.') + objectName();
}

// Writes the group captions and order, and each tile's group, place and size. Tile captions,
// colours, images and checks are not kept, so the tiles must have been added again before a
// restore.
QString TTileControl::storeToText() const
{
    QString text;
    const QString prefix = storagePrefix();
    for (int gi = 0; gi < m_groups.size(); ++gi) {
        const TTileGroup *g = m_groups[gi];
        // simplified() turns line breaks in the caption into blanks; a break would otherwise split
        // the value over lines and be read as the end of it.
        text += QStringLiteral("[%1/Groups/%2]\nCaption=%3\nIndex=%4\n\n")
                    .arg(prefix, g->objectName(), g->caption().simplified())
                    .arg(gi);
        for (int ii = 0; ii < g->m_items.size(); ++ii) {
            const TTileControlItem *i = g->m_items[ii];
            text += QStringLiteral("[%1/Items/%2]\nGroup=%3\nIndexInGroup=%4\nSize=%5\n\n")
                        .arg(prefix, i->objectName(), g->objectName())
                        .arg(ii)
                        .arg(tileSizeName(i->m_size));
        }
    }
    return text;
}

// Reads all sections first and changes the control only afterwards. Stored tiles that no longer
// exist are skipped, missing groups are created, and tiles the text does not name stay in their
// group. Empty text is a success with nothing to do; text without a section for this control
// answers false and changes nothing.
bool TTileControl::restoreFromText(const QString &text)
{
    const QString prefix = storagePrefix() + QLatin1Char('/');
    struct Section {
        QString kind, name;
        QHash<QString, QString> values;
    };
    QList<Section> sections;
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty()) {
            current = nullptr;
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Reset before the prefix is tested, so the keys below another control's header are
            // not added to the section before it.
            current = nullptr;
            const QString header = line.mid(1, line.size() - 2);
            if (!header.startsWith(prefix))
                continue;
            const QString rest = header.mid(prefix.size());
            // Splits at the first slash only: "Items/a/b" gives the kind "Items" and the name
            // "a/b".
            const int slash = int(rest.indexOf(QLatin1Char('/')));
            if (slash <= 0)
                continue;
            sections.append({rest.left(slash), rest.mid(slash + 1), {}});
            // Appending may move the list's elements, so the pointer is taken anew after each
            // append and is never used across one.
            current = &sections.last();
            continue;
        }
        // Only the first equals sign separates, so "Caption=a=b" keeps the value "a=b". A line
        // without a key is ignored.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (current && eq > 0)
            current->values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (sections.isEmpty())
        return !text.trimmed().isEmpty() ? false : true;
    // Comes after the early return so that each beginUpdate() has its endUpdate(); the many
    // changes below then cost one layout.
    beginUpdate();
    // Groups first, in their stored order.
    QList<std::pair<int, TTileGroup *>> groupOrder;
    for (const Section &s : std::as_const(sections)) {
        if (s.kind != QLatin1String("Groups"))
            continue;
        TTileGroup *g = findGroup(s.name);
        if (!g)
            g = addGroup(s.name);
        g->setCaption(s.values.value(QStringLiteral("Caption")));
        // A missing or unreadable index counts as 0 and sorts to the front; the stable sort keeps
        // equal ones in the order of the text.
        groupOrder.append({s.values.value(QStringLiteral("Index")).toInt(), g});
    }
    std::stable_sort(groupOrder.begin(), groupOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<TTileGroup *> ordered;
    for (const auto &p : groupOrder)
        ordered << p.second;
    // Groups the text does not mention keep their order after the stored ones, so none is lost
    // from the control.
    for (TTileGroup *g : std::as_const(m_groups))
        if (!ordered.contains(g))
            ordered << g;
    m_groups = ordered;
    // Then each tile to its group and size; the places follow in index
    // order so that earlier moves do not push later ones.
    QList<std::pair<int, Section>> placed;
    for (const Section &s : std::as_const(sections)) {
        if (s.kind != QLatin1String("Items"))
            continue;
        TTileControlItem *item = findItem(s.name);
        if (!item)
            continue;
        bool ok = false;
        const TileSize size = tileSizeFromName(s.values.value(QStringLiteral("Size")), &ok);
        // tileSizeFromName() accepts an empty name as Regular, so the key itself must be present;
        // without it the tile keeps its size.
        if (ok && s.values.contains(QStringLiteral("Size")))
            item->setTileSize(size);
        const QString groupName = s.values.value(QStringLiteral("Group"));
        TTileGroup *g = groupName.isEmpty() ? item->m_group.data() : findGroup(groupName);
        if (!g)
            g = addGroup(groupName);
        if (g != item->m_group) {
            // The lists are changed directly instead of through moveItem(), which would give a
            // group stored without a caption the default one.
            item->m_group->m_items.removeAll(item);
            g->m_items.append(item);
            item->m_group = g;
        }
        bool hasIndex = false;
        const int index = s.values.value(QStringLiteral("IndexInGroup")).toInt(&hasIndex);
        if (hasIndex)
            placed.append({index, s});
    }
    // Going up by index lets each insertion settle for good: for A, B, C stored as C 0, A 1, B 2,
    // the list becomes C, A, B at the first step and then stays. Groups may mix in this order, as
    // each tile goes into its own group's list.
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &p : std::as_const(placed)) {
        TTileControlItem *item = findItem(p.second.name);
        QList<TTileControlItem *> &list = item->m_group->m_items;
        list.removeAll(item);
        // A stored index can exceed the list when tiles have since been dropped from the program;
        // it then means the end.
        list.insert(std::clamp(p.first, 0, int(list.size())), item);
    }
    endUpdate();
    return true;
}

void TTileControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_background.isNull())
        p.drawTiledPixmap(rect(), m_background);
    else
        p.fillRect(rect(), QColor(38, 50, 64));
}

void TTileControl::mousePressEvent(QMouseEvent *event)
{
    emit controlClicked();
    if (event->button() == Qt::RightButton)
        showActionBars();
    QWidget::mousePressEvent(event);
}

// Picks the group by the horizontal position alone, so a drop far below a group's last tile still
// counts as that group. The index is that of the tile under the pointer, or the number of tiles,
// meaning the end, when there is none.
bool TTileControl::dropTarget(const QPoint &pos, TTileGroup *&group, int &index) const
{
    group = nullptr;
    index = -1;
    for (TTileGroup *g : m_groups) {
        int right = g->x() + g->width();
        for (TTileControlItem *i : g->m_items)
            right = std::max(right, i->x() + i->width());
        // Each group reaches half the indent to either side, so a drop between two neighbours goes
        // to the nearer one.
        if (pos.x() < g->x() - kGroupIndent / 2 || pos.x() > right + kGroupIndent / 2)
            continue;
        group = g;
        index = int(g->m_items.size());
        for (int n = 0; n < g->m_items.size(); ++n)
            if (g->m_items[n]->geometry().contains(pos)) {
                index = n;
                break;
            }
        return true;
    }
    return false;
}

bool TTileControl::eventFilter(QObject *watched, QEvent *event)
{
    // The number of rows follows the viewport's height, so the tiles are placed again. The event
    // itself still goes on to the viewport below.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    if (watched != m_canvas)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves both.
        // Without accepting them here, Qt would deliver no drop.
        auto *e = static_cast<QDropEvent *>(event);
        if (e->mimeData()->hasFormat(QLatin1String(kTileMime)))
            e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        // The name is looked up in this control only; a tile it does not have gives null, and the
        // drop then changes nothing.
        TTileControlItem *item = findItem(QString::fromUtf8(e->mimeData()->data(QLatin1String(kTileMime))));
        TTileGroup *group = nullptr;
        int index = -1;
        const QPoint pos = e->position().toPoint();
        if (item) {
            if (!dropTarget(pos, group, index)) {
                // Beyond every group: a new group at the end.
                group = const_cast<TTileControl *>(this)->addGroup(
                    QStringLiteral("tilegrp_%1").arg(m_groups.size() + 1));
                index = 0;
            }
            // The index was found with the tile still in its list. Dropping A on C in A, B, C
            // gives 2, so A lands behind C, while dropping C on A gives 0 and puts C in front. A
            // group just created has no caption and gets its default in this call.
            moveItem(item, group, index);
            e->acceptProposedAction();
            emit itemsMoved();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        emit controlClicked();
        if (e->button() == Qt::RightButton)
            showActionBars();
        return false;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
