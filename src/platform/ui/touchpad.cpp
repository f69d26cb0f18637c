/*
 * Reads a JSON layout of drawn controls and shows it as a panel that answers to clicks, hovering
 * and tooltips. TouchPadLayout checks the file and keeps it as plain data; TTouchPad::rebuild()
 * then makes one scene item per control and fills two maps, from id to item and from item to the
 * control's index. The mouse and tooltip handlers find their control through controlAt(), which
 * follows the second map back into the layout. Items and maps mirror one state of m_layout, so a
 * change to it has to be followed by rebuild().
 */
#include "touchpad.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>


namespace ui {

namespace {

// The names parse() accepts, after lowering their case; another name makes it refuse the whole
// layout. A shape added here also needs its branch in TouchPadItem::paint(), which otherwise draws
// it as a rectangle.
const QStringList kShapes = {QStringLiteral("rect"), QStringLiteral("roundrect"), QStringLiteral("ellipse"),
                             QStringLiteral("text"), QStringLiteral("image")};

// "Family, size[, bold][, italic]", the size in points; what is missing
// stays the application's.
QFont fontOf(const QString &Spec)
{
    QFont font;
    const QStringList parts = Spec.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && !parts[0].trimmed().isEmpty())
        font.setFamily(parts[0].trimmed());
    // The family comes first; the parts after it may stand in any order. An unknown word, or a
    // size of 0 or less, is skipped.
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed().toLower();
        bool number = false;
        const double size = part.toDouble(&number);
        if (number && size > 0)
            font.setPointSizeF(size);
        else if (part == QLatin1String("bold"))
            font.setBold(true);
        else if (part == QLatin1String("italic"))
            font.setItalic(true);
    }
    return font;
}

// Blank and unreadable text both give Default. Default may itself be an invalid colour, which
// paint() uses to mean that there is no border.
QColor colourOf(const QString &Text, const QColor &Default)
{
    if (Text.trimmed().isEmpty())
        return Default;
    const QColor c = QColor::fromString(Text.trimmed());
    return c.isValid() ? c : Default;
}

// One drawn control, in scene pixels from its top left corner.
class TouchPadItem : public QGraphicsItem {
public:
    TouchPadItem(const TouchPadControl &Control, const QSizeF &Size, const QString &Folder)
        : m_control(Control), m_size(Size)
    {
        // The picture is loaded once, here, and not at each paint. If it cannot be read the pixmap
        // stays null and paint() leaves it out, while the control itself is still drawn.
        if (Control.shape == QLatin1String("image") && !Control.image.trimmed().isEmpty())
            m_pixmap = QPixmap(QFileInfo(Control.image).isAbsolute() ? Control.image
                                                                      : Folder + QLatin1Char('/') + Control.image);
    }
    // One pixel wider on each side than the box, because the border's pen is centred on the edge
    // and reaches outside it. As shape() is not overridden, this rectangle is also the area that
    // answers to the mouse, for an ellipse too.
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size).adjusted(-1, -1, 1, 1); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(0, 0), m_size);
        const QString &shape = m_control.shape;
        const bool drawsShape = shape != QLatin1String("text") && shape != QLatin1String("image");
        painter->setRenderHint(QPainter::Antialiasing);
        // A drawn shape falls back to a grey border; text and image controls have none unless the
        // file names one.
        const QColor border = colourOf(m_control.border, drawsShape ? QColor(0x80, 0x80, 0x80) : QColor());
        painter->setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
        painter->setBrush(drawsShape ? QBrush(colourOf(m_control.fill, QColor(0xe0, 0xe0, 0xe0)))
                                     : m_control.fill.trimmed().isEmpty() ? QBrush(Qt::NoBrush)
                                                                          : QBrush(colourOf(m_control.fill, Qt::white)));
        if (shape == QLatin1String("ellipse"))
            painter->drawEllipse(box);
        else if (shape == QLatin1String("roundrect"))
            painter->drawRoundedRect(box, qMin(box.width(), box.height()) / 5, qMin(box.width(), box.height()) / 5);
        else
            painter->drawRect(box);
        // The order sets what covers what: fill and border first, then the picture stretched to
        // the box, then the text on top.
        if (!m_pixmap.isNull())
            painter->drawPixmap(box, m_pixmap, QRectF(m_pixmap.rect()));
        if (!m_control.text.isEmpty()) {
            painter->setPen(colourOf(m_control.textColor, Qt::black));
            painter->setFont(fontOf(m_control.font));
            painter->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_control.text);
        }
    }

private:
    TouchPadControl m_control;
    QSizeF m_size;
    QPixmap m_pixmap;
};

// Only a JSON number counts: a missing key or a quoted "12" gives Default.
double numberOf(const QJsonObject &Object, const char *Key, double Default = 0)
{
    const QJsonValue v = Object.value(QLatin1String(Key));
    return v.isDouble() ? v.toDouble() : Default;
}

QString textOf(const QJsonObject &Object, const char *Key)
{
    const QJsonValue v = Object.value(QLatin1String(Key));
    // A value may be written as a number in the file. With 15 significant digits 1234567 stays
    // "1234567"; the default of 6 would turn it into "1.23457e+06".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

QString TouchPadControl::value(const QString &Name) const
{
    // Pairs are searched in file order, so the first of two with the same name wins.
    for (const auto &[name, value] : data)
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

// --- the layout

void TouchPadLayout::clear()
{
    width = height = 0;
    layers.clear();
    controls.clear();
    folder.clear();
}

bool TouchPadLayout::layerVisible(const QString &Name) const
{
    for (const TouchPadLayer &l : layers)
        if (l.name.compare(Name, Qt::CaseInsensitive) == 0)
            return l.visible;
    return true;
}

bool TouchPadLayout::load(const QString &Path, QString &Reason)
{
    // parse() clears as well, but a file that cannot be opened returns before reaching it.
    clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Reason = file.errorString();
        return false;
    }
    const bool ok = parse(file.readAll(), Reason);
    // Set only after parse(), which empties the folder when it starts.
    if (ok)
        folder = QFileInfo(Path).absolutePath();
    return ok;
}

// Everything is read into local lists and stored in the members only at the end. If the third
// control is faulty, the two before it are discarded and the layout stays empty, as clear() left
// it.
bool TouchPadLayout::parse(const QByteArray &Json, QString &Reason)
{
    clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &error);
    if (error.error != QJsonParseError::NoError) {
        Reason = QStringLiteral("%1 at character %2").arg(error.errorString()).arg(error.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QLatin1String("format")).toString() != kFormat) {
        Reason = QStringLiteral("it is not a touch pad layout (\"format\" is not \"%1\")").arg(kFormat);
        return false;
    }
    // A missing or non-numeric version becomes -1 and is refused by the next test.
    const int version = int(numberOf(root, "version", -1));
    if (version < 1) {
        Reason = QStringLiteral("it has no version");
        return false;
    }
    if (version > kFormatVersion) {
        Reason = QStringLiteral("it is of version %1, newer than this program reads (%2)").arg(version).arg(kFormatVersion);
        return false;
    }
    const double w = numberOf(root, "width"), h = numberOf(root, "height");
    if (!(w > 0) || !(h > 0)) {
        Reason = QStringLiteral("its width and height must be greater than 0");
        return false;
    }
    QList<TouchPadLayer> readLayers;
    // Without a "layers" array the loop does not run, and layerVisible() then reports each layer
    // as shown. A listed layer without "visible" is shown too.
    for (const QJsonValue &v : root.value(QLatin1String("layers")).toArray()) {
        const QJsonObject o = v.toObject();
        readLayers.append({o.value(QLatin1String("name")).toString(), o.value(QLatin1String("visible")).toBool(true)});
    }
    QList<TouchPadControl> readControls;
    int index = 0;
    for (const QJsonValue &v : root.value(QLatin1String("controls")).toArray()) {
        ++index;
        const QJsonObject o = v.toObject();
        TouchPadControl c;
        c.id = textOf(o, "id");
        // A control without an id gets its position counted from 1, so the third one becomes "3".
        if (c.id.isEmpty())
            c.id = QString::number(index);
        c.layer = o.value(QLatin1String("layer")).toString();
        c.shape = o.value(QLatin1String("shape")).toString(QStringLiteral("rect")).toLower();
        if (!kShapes.contains(c.shape)) {
            Reason = QStringLiteral("control %1 has the unknown shape \"%2\"").arg(c.id, c.shape);
            return false;
        }
        c.geometry = QRectF(numberOf(o, "x"), numberOf(o, "y"), numberOf(o, "width"), numberOf(o, "height"));
        if (!(c.geometry.width() > 0) || !(c.geometry.height() > 0)) {
            Reason = QStringLiteral("control %1 has no width or height").arg(c.id);
            return false;
        }
        c.text = o.value(QLatin1String("text")).toString();
        c.font = o.value(QLatin1String("font")).toString();
        c.fill = o.value(QLatin1String("fill")).toString();
        c.textColor = o.value(QLatin1String("textColor")).toString();
        c.border = o.value(QLatin1String("border")).toString();
        // Held within 0 to 1: 1.7 becomes 1.0, and a missing value means opaque.
        c.opacity = qBound(0.0, numberOf(o, "opacity", 1.0), 1.0);
        c.image = o.value(QLatin1String("image")).toString();
        c.hint = o.value(QLatin1String("hint")).toString();
        for (const QJsonValue &pair : o.value(QLatin1String("data")).toArray()) {
            const QJsonObject p = pair.toObject();
            const QString name = p.value(QLatin1String("name")).toString().trimmed();
            // A pair with a blank name is dropped, as value() could not sensibly be asked for it.
            if (!name.isEmpty())
                c.data.append({name, textOf(p, "value")});
        }
        readControls.append(c);
    }
    width = w;
    height = h;
    layers = readLayers;
    controls = readControls;
    return true;
}

// --- the view

TTouchPad::TTouchPad(QWidget *parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("TouchPad"));
    setScene(m_scene);
    // Without tracking, moves would arrive only while a button is held, and hoverOver() would not
    // follow the pointer.
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing);
}

TTouchPad::~TTouchPad() = default;

double TTouchPad::unitScale() const
{
    // A width of 100000 units is 100 pixels at 96 dpi and 150 at 144. Items take this scale in
    // rebuild() and keep it until the next one.
    return logicalDpiX() / 96.0 / 1000.0;
}

void TTouchPad::clearLayout()
{
    m_layout.clear();
    rebuild();
}

bool TTouchPad::loadFromFile(const QString &Path, QString &Reason)
{
    const bool ok = m_layout.load(Path, Reason);
    // Runs after a failed load too: the layout is empty by then, and the old items would point at
    // controls that no longer exist.
    rebuild();
    return ok;
}

void TTouchPad::rebuild()
{
    // The opacities and maps go before the scene is cleared, because clear() deletes the items and
    // would leave the maps holding dead pointers. Remembered opacities must not be applied to a
    // new layout that reuses an id.
    m_highlighted.clear();
    m_items.clear();
    m_controlOfItem.clear();
    m_scene->clear();
    const double s = unitScale();
    m_scene->setSceneRect(0, 0, m_layout.width * s, m_layout.height * s);
    for (int i = 0; i < m_layout.controls.size(); ++i) {
        const TouchPadControl &c = m_layout.controls[i];
        auto *item = new TouchPadItem(c, c.geometry.size() * s, m_layout.folder);
        item->setPos(c.geometry.topLeft() * s);
        item->setOpacity(c.opacity);
        // A later control in the file lies above an earlier one, both when drawn and when
        // controlAt() looks for the topmost.
        item->setZValue(i);
        item->setVisible(m_layout.layerVisible(c.layer));
        // The scene owns the item from here on; the maps only refer to it.
        m_scene->addItem(item);
        m_items.insert(c.id, item);
        m_controlOfItem.insert(item, i);
    }
}

// The result points into m_layout.controls and is valid only until the layout is next loaded or
// cleared.
const TouchPadControl *TTouchPad::controlAt(const QPoint &ViewPos) const
{
    // items() lists the topmost first, so the first control of a visible layer is the answer.
    for (QGraphicsItem *item : items(ViewPos)) {
        const auto found = m_controlOfItem.constFind(item);
        if (found == m_controlOfItem.constEnd())
            continue;
        const TouchPadControl &c = m_layout.controls[*found];
        if (m_layout.layerVisible(c.layer))
            return &c;
    }
    return nullptr;
}

QPoint TTouchPad::viewCentreOf(const QString &Id) const
{
    QGraphicsItem *item = m_items.value(Id);
    // An unknown id gives the point (0, 0), which is also a real position; itemOf() tells the two
    // apart.
    return item ? mapFromScene(item->sceneBoundingRect().center()) : QPoint();
}

void TTouchPad::hoverOver(const TouchPadControl *Control)
{
    // Comes first so that the opacity read below is the item's own. One of 0.8 is lifted to 1.0,
    // goes back to 0.8 at the next move and is lifted again, with a single entry of 0.8 kept for
    // it.
    restoreHighlighted();
    if (QGraphicsItem *item = Control ? m_items.value(Control->id) : nullptr; item && item->opacity() < 1.0) {
        // Its own opacity kept by the control's identity, for the next move.
        const QString &id = Control->id;
        const bool known = std::any_of(m_highlighted.cbegin(), m_highlighted.cend(),
                                       [&id](const QPair<QString, double> &h) { return h.first == id; });
        if (!known)
            m_highlighted.append({id, item->opacity()});
        item->setOpacity(1.0);
    }
    // The hand shows only over controls that carry data, though a click on one without data is
    // signalled as well.
    if (Control && !Control->data.isEmpty())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void TTouchPad::restoreHighlighted()
{
    // Entries stay in the list after their opacity is given back, so this may run any number of
    // times; only rebuild() empties it.
    for (const auto &[id, opacity] : m_highlighted)
        if (QGraphicsItem *item = m_items.value(id))
            item->setOpacity(opacity);
}

void TTouchPad::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep the view's own handling. The left one is taken over entirely and signals
    // on the press, not on the release.
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    if (const TouchPadControl *c = controlAt(event->position().toPoint())) {
        // A copy: what the click runs may load another layout.
        const TouchPadControl control = *c;
        emit controlClicked(control);
    }
}

void TTouchPad::mouseMoveEvent(QMouseEvent *event)
{
    // Only the look follows the mouse: nothing of it may stop the move.
    try {
        hoverOver(controlAt(event->position().toPoint()));
    } catch (...) {
    }
    QGraphicsView::mouseMoveEvent(event);
}

void TTouchPad::leaveEvent(QEvent *event)
{
    // No further move arrives once the pointer is outside, so the last control lifted has to be
    // put back here.
    restoreHighlighted();
    viewport()->setCursor(Qt::ArrowCursor);
    QGraphicsView::leaveEvent(event);
}

bool TTouchPad::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const TouchPadControl *c = controlAt(help->pos());
        if (c && !c->hint.isEmpty())
            QToolTip::showText(help->globalPos(), c->hint, viewport());
        else
            QToolTip::hideText();
        // Reported as handled, so QGraphicsView does not go on to look for a tooltip of its own
        // among the scene's items.
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

} // namespace ui
