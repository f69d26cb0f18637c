#include "flexcanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QVector>

namespace ui {

namespace {

const char *const kFormatName = "tarvane-workflow";

int lineIndex(const QStringList &lines, const QString &name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = int(lines[i].indexOf(QLatin1Char('=')));
        if (eq > 0 && lines[i].left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qreal opacityOf(int transparency)
{
    return 1.0 - qBound(0, transparency, 100) / 100.0;
}

// The text scaled to the box's height, on its left; a text too long for
// the box (a script's count, say) is made smaller to stay inside it rather
// than run over the objects beside it.
void fitText(QGraphicsSimpleTextItem *t, const QRectF &box)
{
    t->setTransform(QTransform());
    const QRectF bounds = t->boundingRect();
    if (bounds.height() <= 0)
        return;
    qreal scale = box.height() / bounds.height() * 0.6;
    if (bounds.width() > 0)
        scale = qMin(scale, box.width() / bounds.width());
    t->setTransform(QTransform::fromScale(scale, scale));
    t->setPos(0, (box.height() - bounds.height() * scale) / 2);
}

QGraphicsSimpleTextItem *textOf(QGraphicsItem *item)
{
    if (!item)
        return nullptr;
    for (QGraphicsItem *child : item->childItems())
        if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(child))
            return t;
    return nullptr;
}

const QColor kEllipseFill(230, 240, 250);
const QColor kRectangleFill(240, 240, 240);

// The brush of an object's fill: its gradient, its own colour, else its
// kind's look.
QBrush brushOf(const FlexObject &o)
{
    if (o.hasBrush() && o.gradientBegin.isValid() && o.gradientEnd.isValid()) {
        QLinearGradient gradient(0, 0, o.geometry.width(), 0);
        gradient.setColorAt(0, o.gradientBegin);
        gradient.setColorAt(1, o.gradientEnd);
        return gradient;
    }
    if (o.fill.isValid())
        return o.fill;
    if (o.kind == QLatin1String("text"))
        return Qt::NoBrush;
    return o.kind == QLatin1String("ellipse") ? kEllipseFill : kRectangleFill;
}

QGraphicsItem *makeItem(const FlexObject &o)
{
    QGraphicsItem *item = nullptr;
    const QRectF local(0, 0, o.geometry.width(), o.geometry.height());
    if (o.kind == QLatin1String("ellipse")) {
        auto *e = new QGraphicsEllipseItem(local);
        e->setBrush(brushOf(o));
        e->setPen(QPen(Qt::darkGray, 0));
        item = e;
    } else if (o.kind == QLatin1String("text")) {
        // The object's box is what the mouse finds; the text is drawn in it.
        auto *box = new QGraphicsRectItem(local);
        box->setPen(Qt::NoPen);
        box->setBrush(brushOf(o));
        auto *t = new QGraphicsSimpleTextItem(o.text, box);
        fitText(t, local);
        item = box;
    } else if (o.kind == QLatin1String("picture")) {
        QPixmap pixmap(o.picture);
        auto *p = new QGraphicsPixmapItem(pixmap);
        if (!pixmap.isNull())
            p->setTransform(QTransform::fromScale(o.geometry.width() / pixmap.width(), o.geometry.height() / pixmap.height()));
        item = p;
    } else {
        auto *r = new QGraphicsRectItem(local);
        r->setBrush(brushOf(o));
        r->setPen(QPen(Qt::darkGray, 0));
        item = r;
    }
    item->setPos(o.geometry.topLeft());
    item->setOpacity(opacityOf(o.transparency));
    if (!o.hint.isEmpty())
        item->setToolTip(o.hint);
    return item;
}

} // namespace

// --- objects

FlexLook FlexObject::look() const
{
    return {text, fill, gradientBegin, gradientEnd, visible, hint, transparency, tag, picture};
}

void FlexObject::setLook(const FlexLook &look)
{
    text = look.text;
    fill = look.fill;
    gradientBegin = look.gradientBegin;
    gradientEnd = look.gradientEnd;
    visible = look.visible;
    hint = look.hint;
    transparency = look.transparency;
    tag = look.tag;
    picture = look.picture;
}

QString FlexObject::value(const QString &name) const
{
    const int i = lineIndex(userData, name);
    return i < 0 ? QString() : userData[i].mid(userData[i].indexOf(QLatin1Char('=')) + 1);
}

bool FlexObject::hasValue(const QString &name) const
{
    return !value(name).trimmed().isEmpty();
}

void FlexObject::setValue(const QString &name, const QString &value)
{
    const int i = lineIndex(userData, name);
    const QString line = name + QLatin1Char('=') + value;
    if (i < 0)
        userData << line;
    else
        userData[i] = line;
}

// --- document

FlexDocument::~FlexDocument()
{
    clear();
}

void FlexDocument::clear()
{
    for (FlexScheme &s : schemes)
        qDeleteAll(s.objects);
    schemes.clear();
    layers.clear();
}

bool FlexDocument::load(const QString &path, QString &error)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The workflow file %1 could not be read: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonObject root = json.object();
    if (parse.error != QJsonParseError::NoError || !json.isObject()
        || root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName)) {
        error = QStringLiteral("The file %1 is not a Tarvane workflow file").arg(path);
        return false;
    }
    const int version = root.value(QLatin1String("version")).toInt(0);
    if (version < 1 || version > kFormatVersion) {
        error = QStringLiteral("The workflow file %1 is of version %2, which this program cannot read (it reads version %3)")
                    .arg(path)
                    .arg(version)
                    .arg(kFormatVersion);
        return false;
    }
    for (const QJsonValue &v : root.value(QLatin1String("layers")).toArray()) {
        const QJsonObject l = v.toObject();
        layers.append({l.value(QLatin1String("name")).toString(), l.value(QLatin1String("visible")).toBool(true),
                       l.value(QLatin1String("readOnly")).toBool(false)});
    }
    for (const QJsonValue &v : root.value(QLatin1String("schemes")).toArray()) {
        const QJsonObject s = v.toObject();
        FlexScheme scheme;
        scheme.name = s.value(QLatin1String("name")).toString();
        scheme.isDefault = s.value(QLatin1String("default")).toBool(false);
        for (const QJsonValue &ov : s.value(QLatin1String("objects")).toArray()) {
            const QJsonObject o = ov.toObject();
            auto *object = new FlexObject;
            object->id = o.value(QLatin1String("id")).toInt();
            object->kind = o.value(QLatin1String("kind")).toString(QStringLiteral("rectangle")).toLower();
            object->geometry = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                                      o.value(QLatin1String("width")).toDouble(), o.value(QLatin1String("height")).toDouble());
            object->layer = o.value(QLatin1String("layer")).toString();
            object->transparency = o.value(QLatin1String("transparency")).toInt(0);
            object->text = o.value(QLatin1String("text")).toString();
            object->hint = o.value(QLatin1String("hint")).toString();
            object->picture = o.value(QLatin1String("picture")).toString();
            if (o.contains(QLatin1String("fill")))
                object->fill = QColor(o.value(QLatin1String("fill")).toString());
            if (o.contains(QLatin1String("gradientBegin")))
                object->gradientBegin = QColor(o.value(QLatin1String("gradientBegin")).toString());
            if (o.contains(QLatin1String("gradientEnd")))
                object->gradientEnd = QColor(o.value(QLatin1String("gradientEnd")).toString());
            object->visible = o.value(QLatin1String("visible")).toBool(true);
            object->tag = o.value(QLatin1String("tag")).toInt(0);
            for (const QJsonValue &line : o.value(QLatin1String("userData")).toArray())
                object->userData << line.toString();
            scheme.objects << object;
        }
        schemes << scheme;
    }
    return true;
}

bool FlexDocument::save(const QString &path, QString &error) const
{
    QJsonArray layerArray;
    for (const FlexLayer &l : layers) {
        QJsonObject j{{QStringLiteral("name"), l.name}, {QStringLiteral("visible"), l.visible}};
        if (l.readOnly)
            j.insert(QStringLiteral("readOnly"), true);
        layerArray.append(j);
    }
    QJsonArray schemeArray;
    for (const FlexScheme &s : schemes) {
        QJsonArray objects;
        for (const FlexObject *o : s.objects) {
            QJsonObject j{{QStringLiteral("id"), o->id},
                          {QStringLiteral("kind"), o->kind},
                          {QStringLiteral("x"), o->geometry.x()},
                          {QStringLiteral("y"), o->geometry.y()},
                          {QStringLiteral("width"), o->geometry.width()},
                          {QStringLiteral("height"), o->geometry.height()},
                          {QStringLiteral("layer"), o->layer},
                          {QStringLiteral("transparency"), o->transparency},
                          {QStringLiteral("text"), o->text},
                          {QStringLiteral("hint"), o->hint},
                          {QStringLiteral("userData"), QJsonArray::fromStringList(o->userData)}};
            if (!o->picture.isEmpty())
                j.insert(QStringLiteral("picture"), o->picture);
            if (o->fill.isValid())
                j.insert(QStringLiteral("fill"), o->fill.name());
            if (o->gradientBegin.isValid())
                j.insert(QStringLiteral("gradientBegin"), o->gradientBegin.name());
            if (o->gradientEnd.isValid())
                j.insert(QStringLiteral("gradientEnd"), o->gradientEnd.name());
            if (!o->visible)
                j.insert(QStringLiteral("visible"), false);
            if (o->tag != 0)
                j.insert(QStringLiteral("tag"), o->tag);
            objects.append(j);
        }
        schemeArray.append(QJsonObject{{QStringLiteral("name"), s.name},
                                       {QStringLiteral("default"), s.isDefault},
                                       {QStringLiteral("objects"), objects}});
    }
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(kFormatName)},
                           {QStringLiteral("version"), kFormatVersion},
                           {QStringLiteral("layers"), layerArray},
                           {QStringLiteral("schemes"), schemeArray}};
    // Written whole or not at all: a failed save keeps the drawing there was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
        error = QStringLiteral("The workflow file %1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool FlexDocument::layerVisible(const QString &name) const
{
    for (const FlexLayer &l : layers)
        if (l.name == name)
            return l.visible;
    return true; // an object of no listed layer is on the visible base
}

bool FlexDocument::layerReadOnly(const QString &name) const
{
    for (const FlexLayer &l : layers)
        if (l.name == name)
            return l.readOnly;
    return false;
}

FlexLayer *FlexDocument::layer(const QString &name)
{
    for (FlexLayer &l : layers)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QList<FlexObject *> FlexDocument::allObjects() const
{
    QList<FlexObject *> all;
    for (const FlexScheme &s : schemes)
        all += s.objects;
    return all;
}

FlexObject *FlexDocument::objectById(int id) const
{
    for (const FlexScheme &s : schemes)
        for (FlexObject *o : s.objects)
            if (o->id == id)
                return o;
    return nullptr;
}

FlexScheme *FlexDocument::defaultScheme()
{
    for (FlexScheme &s : schemes)
        if (s.isDefault)
            return &s;
    return schemes.isEmpty() ? nullptr : &schemes.first();
}

void drawFlexScheme(const FlexDocument &document, const FlexScheme &scheme, QGraphicsScene &scene)
{
    scene.setSceneRect(0, 0, FlexDocument::kWidth, FlexDocument::kHeight);
    int z = 0;
    for (FlexObject *o : scheme.objects) {
        QGraphicsItem *item = makeItem(*o);
        item->setZValue(z++);
        item->setVisible(o->visible && document.layerVisible(o->layer));
        scene.addItem(item);
        o->item = item;
    }
}

// --- canvas

TFlexCanvas::TFlexCanvas(QWidget *parent) : QGraphicsView(new QGraphicsScene, parent)
{
    setObjectName(QStringLiteral("Flex"));
    scene()->setParent(this);
    scene()->setSceneRect(0, 0, FlexDocument::kWidth, FlexDocument::kHeight);
    scene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing);
}

TFlexCanvas::~TFlexCanvas() = default;

void TFlexCanvas::clearDrawing()
{
    // The scripts' handles go with the drawing they stood for.
    for (const QPointer<TFlexControl> &c : std::as_const(m_controls))
        delete c.data();
    m_controls.clear();
    m_loadedLooks.clear();
    m_loadedLayers.reset();
    m_activeScheme.clear();
    m_hovered.clear();
    m_byItem.clear();
    m_resizing = nullptr;
    scene()->clear();
    m_document.clear();
}

bool TFlexCanvas::loadFromFile(const QString &path, QString &error)
{
    clearDrawing();
    if (!m_document.load(path, error)) {
        m_document.clear();
        return false;
    }
    rebuildScene();
    fitToWindow();
    return true;
}

bool TFlexCanvas::saveToFile(const QString &path, QString &error)
{
    syncGeometryFromItems();
    // The hovered objects are saved with their own transparency.
    QList<QPair<int, int>> hovered = m_hovered;
    QHash<int, int> shown;
    for (const auto &h : hovered)
        if (FlexObject *o = objectById(h.first)) {
            shown.insert(o->id, o->transparency);
            o->transparency = h.second;
        }
    // Scripts' changes stay on screen: the file gets the drawing as loaded.
    QHash<int, FlexLook> live;
    for (auto it = m_loadedLooks.cbegin(); it != m_loadedLooks.cend(); ++it)
        if (FlexObject *o = objectById(it.key())) {
            live.insert(o->id, o->look());
            o->setLook(it.value());
        }
    std::optional<QList<FlexLayer>> liveLayers;
    if (m_loadedLayers) {
        liveLayers = m_document.layers;
        m_document.layers = *m_loadedLayers;
    }
    const bool saved = m_document.save(path, error);
    if (liveLayers)
        m_document.layers = *liveLayers;
    for (auto it = live.cbegin(); it != live.cend(); ++it)
        if (FlexObject *o = objectById(it.key()))
            o->setLook(it.value());
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (FlexObject *o = objectById(it.key()))
            o->transparency = it.value();
    return saved;
}

FlexScheme *TFlexCanvas::activeScheme()
{
    if (!m_activeScheme.isNull())
        for (FlexScheme &s : m_document.schemes)
            if (s.name == m_activeScheme)
                return &s;
    return m_document.defaultScheme();
}

QString TFlexCanvas::activeSchemeName() const
{
    return const_cast<TFlexCanvas *>(this)->activeScheme() ? const_cast<TFlexCanvas *>(this)->activeScheme()->name
                                                            : QString();
}

bool TFlexCanvas::setActiveScheme(const QString &name)
{
    for (FlexScheme &s : m_document.schemes)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            restoreHovered();
            m_activeScheme = s.name;
            rebuildScene();
            return true;
        }
    return false;
}

void TFlexCanvas::rebuildScene()
{
    m_byItem.clear();
    // The items of every scheme go with the scene.
    for (FlexObject *o : m_document.allObjects())
        o->item = nullptr;
    scene()->clear();
    if (FlexScheme *scheme = activeScheme()) {
        drawFlexScheme(m_document, *scheme, *scene());
        for (FlexObject *o : scheme->objects)
            m_byItem.insert(o->item, o);
    }
    setMoveMode(m_moveMode);
}

void TFlexCanvas::fitToWindow()
{
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
}

void TFlexCanvas::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitToWindow();
}

void TFlexCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, Qt::white);
    const QRectF area = rect.intersected(scene()->sceneRect());
    const qreal step = FlexDocument::kGrid;
    QPen pen(Qt::gray);
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter->setPen(pen);
    QVector<QPointF> dots;
    for (qreal x = std::floor(area.left() / step) * step; x <= area.right(); x += step)
        for (qreal y = std::floor(area.top() / step) * step; y <= area.bottom(); y += step)
            dots << QPointF(x, y);
    painter->drawPoints(dots.constData(), int(dots.size()));
}

bool TFlexCanvas::isInert(const FlexObject *object) const
{
    return !object || !object->visible || !m_document.layerVisible(object->layer);
}

// --- live changes

void TFlexCanvas::keepLoaded(FlexObject *object)
{
    // A hovered object shows opaque: its own transparency first.
    restoreHovered();
    if (!m_loadedLooks.contains(object->id))
        m_loadedLooks.insert(object->id, object->look());
}

void TFlexCanvas::applyItemFlags(FlexObject *object) const
{
    QGraphicsItem *item = object->item;
    if (!item)
        return;
    item->setVisible(object->visible && m_document.layerVisible(object->layer));
    item->setFlag(QGraphicsItem::ItemIsMovable, m_moveMode && !m_document.layerReadOnly(object->layer));
}

void TFlexCanvas::redrawObject(FlexObject *object)
{
    QGraphicsItem *old = object->item;
    if (!old || !m_byItem.contains(old))
        return; // on a scheme not shown: drawn when it is
    QGraphicsItem *item = makeItem(*object);
    item->setZValue(old->zValue());
    item->setPos(old->pos());
    m_byItem.remove(old);
    scene()->removeItem(old);
    delete old;
    scene()->addItem(item);
    m_byItem.insert(item, object);
    object->item = item;
    applyItemFlags(object);
}

bool TFlexCanvas::changeText(FlexObject *object, const QString &text)
{
    if (!object || !object->isText())
        return false;
    keepLoaded(object);
    object->text = text;
    showText(object);
    return true;
}

bool TFlexCanvas::changeFill(FlexObject *object, const QColor &fill)
{
    if (!object || !object->hasBrush())
        return false;
    keepLoaded(object);
    object->fill = fill;
    redrawObject(object);
    return true;
}

bool TFlexCanvas::changeGradient(FlexObject *object, const QColor &begin, const QColor &end)
{
    if (!object || !object->hasBrush())
        return false;
    keepLoaded(object);
    object->gradientBegin = begin;
    object->gradientEnd = end;
    redrawObject(object);
    return true;
}

bool TFlexCanvas::changeVisible(FlexObject *object, bool visible)
{
    if (!object)
        return false;
    keepLoaded(object);
    object->visible = visible;
    applyItemFlags(object);
    return true;
}

bool TFlexCanvas::changeHint(FlexObject *object, const QString &hint)
{
    if (!object)
        return false;
    keepLoaded(object);
    object->hint = hint;
    if (object->item)
        object->item->setToolTip(hint);
    return true;
}

bool TFlexCanvas::changeTransparency(FlexObject *object, int transparency)
{
    if (!object)
        return false;
    keepLoaded(object);
    setObjectTransparency(object, transparency);
    return true;
}

bool TFlexCanvas::changeTag(FlexObject *object, int tag)
{
    if (!object)
        return false;
    keepLoaded(object);
    object->tag = tag;
    return true;
}

bool TFlexCanvas::changePicture(FlexObject *object, const QString &path)
{
    if (!object || !object->isPicture() || QPixmap(path).isNull())
        return false;
    keepLoaded(object);
    object->picture = path;
    redrawObject(object);
    return true;
}

bool TFlexCanvas::changeLayerVisible(const QString &name, bool visible)
{
    FlexLayer *layer = m_document.layer(name);
    if (!layer)
        return false;
    restoreHovered();
    if (!m_loadedLayers)
        m_loadedLayers = m_document.layers;
    layer->visible = visible;
    layer->readOnly = !visible;
    if (FlexScheme *scheme = activeScheme())
        for (FlexObject *o : scheme->objects)
            applyItemFlags(o);
    return true;
}

TFlexControl *TFlexCanvas::controlOf(FlexObject *object)
{
    if (!object)
        return nullptr;
    QPointer<TFlexControl> &control = m_controls[object->id];
    if (!control)
        control = new TFlexControl(this, object->id);
    return control;
}

// --- the scripts' handle

TFlexControl::TFlexControl(TFlexCanvas *canvas, int id) : QObject(canvas), m_canvas(canvas), m_id(id) {}

FlexObject *TFlexControl::object() const
{
    return m_canvas ? m_canvas->objectById(m_id) : nullptr;
}

bool TFlexControl::Visible() const
{
    const FlexObject *o = object();
    return o && o->visible;
}

void TFlexControl::setVisible(bool on)
{
    if (m_canvas)
        m_canvas->changeVisible(object(), on);
}

QString TFlexControl::Hint() const
{
    const FlexObject *o = object();
    return o ? o->hint : QString();
}

void TFlexControl::setHint(const QString &hint)
{
    if (m_canvas)
        m_canvas->changeHint(object(), hint);
}

int TFlexControl::Tag() const
{
    const FlexObject *o = object();
    return o ? o->tag : 0;
}

void TFlexControl::setTag(int tag)
{
    if (m_canvas)
        m_canvas->changeTag(object(), tag);
}

int TFlexControl::Transparency() const
{
    const FlexObject *o = object();
    if (!o)
        return 0;
    // Under the mouse it shows opaque; its own value is the one kept.
    for (const auto &h : m_canvas->hovered())
        if (h.first == m_id)
            return h.second;
    return o->transparency;
}

void TFlexControl::setTransparency(int transparency)
{
    if (m_canvas)
        m_canvas->changeTransparency(object(), transparency);
}

QString TFlexControl::Text() const
{
    const FlexObject *o = object();
    return o && o->isText() ? o->text : QString();
}

void TFlexControl::setText(const QString &text)
{
    if (m_canvas)
        m_canvas->changeText(object(), text);
}

FlexObject *TFlexCanvas::objectAt(const QPoint &viewPos) const
{
    // Invisible items (hidden layers) are not among the scene's answers.
    const QList<QGraphicsItem *> found = scene()->items(mapToScene(viewPos), Qt::IntersectsItemShape,
                                                        Qt::DescendingOrder, transform());
    for (QGraphicsItem *item : found)
        if (FlexObject *o = m_byItem.value(item))
            if (!isInert(o))
                return o;
    return nullptr;
}

void TFlexCanvas::setObjectTransparency(FlexObject *object, int transparency)
{
    if (!object)
        return;
    object->transparency = transparency;
    if (object->item)
        object->item->setOpacity(opacityOf(transparency));
}

void TFlexCanvas::setObjectFill(FlexObject *object, const QColor &fill)
{
    if (!object)
        return;
    object->fill = fill;
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(object->item))
        shape->setBrush(brushOf(*object));
}

void TFlexCanvas::setObjectText(FlexObject *object, const QString &text)
{
    if (!object)
        return;
    object->text = text;
    // A caption set in the designer is saved even over a script's text.
    if (auto it = m_loadedLooks.find(object->id); it != m_loadedLooks.end())
        it->text = text;
    showText(object);
}

void TFlexCanvas::showText(FlexObject *object)
{
    if (QGraphicsSimpleTextItem *t = textOf(object->item)) {
        t->setText(object->text);
        fitText(t, QRectF(QPointF(0, 0), object->geometry.size()));
    }
}

void TFlexCanvas::restoreHovered()
{
    for (const auto &h : std::as_const(m_hovered))
        setObjectTransparency(objectById(h.first), h.second);
    m_hovered.clear();
}

void TFlexCanvas::hoverAt(const QPoint &viewPos)
{
    FlexObject *object = objectAt(viewPos);
    restoreHovered();
    if (object && object->transparency > 0) {
        m_hovered.append({object->id, object->transparency});
        setObjectTransparency(object, 0);
    }
    updateCursor(object);
    if (!object)
        setToolTip(QString());
}

void TFlexCanvas::updateCursor(const FlexObject *object)
{
    if (m_moveMode)
        return;
    if (object && !object->userData.isEmpty())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void TFlexCanvas::setMoveMode(bool on)
{
    if (m_moveMode && !on)
        syncGeometryFromItems();
    m_moveMode = on;
    for (FlexObject *o : m_byItem.values())
        applyItemFlags(o);
    if (on)
        viewport()->setCursor(Qt::SizeAllCursor);
    else
        viewport()->unsetCursor();
}

void TFlexCanvas::syncGeometryFromItems()
{
    for (auto it = m_byItem.begin(); it != m_byItem.end(); ++it)
        it.value()->geometry.moveTopLeft(it.key()->pos());
}

void TFlexCanvas::mousePressEvent(QMouseEvent *event)
{
    if (m_moveMode) {
        // Shift and drag resizes the object from its bottom right corner;
        // the canvas pop-up still ends the mode.
        FlexObject *o = objectAt(event->pos());
        if (!o && event->button() == Qt::RightButton) {
            emit canvasContextRequested(event->globalPosition().toPoint());
            return;
        }
        if (o && (event->modifiers() & Qt::ShiftModifier) && !m_document.layerReadOnly(o->layer)) {
            m_resizing = o;
            m_resizeStart = mapToScene(event->pos());
            return;
        }
        QGraphicsView::mousePressEvent(event);
        return;
    }
    FlexObject *object = objectAt(event->pos());
    if (object)
        emit objectClicked(object, event->button(), event->globalPosition().toPoint());
    else if (event->button() == Qt::RightButton)
        emit canvasContextRequested(event->globalPosition().toPoint());
}

void TFlexCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_moveMode) {
        if (m_resizing) {
            const QPointF now = mapToScene(event->pos());
            QRectF g = m_resizing->geometry;
            g.setWidth(qMax<qreal>(FlexDocument::kGrid / 10, g.width() + now.x() - m_resizeStart.x()));
            g.setHeight(qMax<qreal>(FlexDocument::kGrid / 10, g.height() + now.y() - m_resizeStart.y()));
            m_resizeStart = now;
            m_resizing->geometry = g;
            if (auto *r = dynamic_cast<QGraphicsRectItem *>(m_resizing->item)) {
                r->setRect(0, 0, g.width(), g.height());
                if (QGraphicsSimpleTextItem *t = textOf(r))
                    fitText(t, r->rect());
            }
            else if (auto *e = dynamic_cast<QGraphicsEllipseItem *>(m_resizing->item))
                e->setRect(0, 0, g.width(), g.height());
            return;
        }
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    hoverAt(event->pos());
}

void TFlexCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    m_resizing = nullptr;
    if (m_moveMode)
        QGraphicsView::mouseReleaseEvent(event);
}

void TFlexCanvas::leaveEvent(QEvent *event)
{
    restoreHovered();
    QGraphicsView::leaveEvent(event);
}

} // namespace ui
