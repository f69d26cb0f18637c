/*
 * Keeps a drawing of layers, schemes and nested objects, reads and writes it as JSON, and shows
 * its active scheme as graphics items for the mouse and for scripts. FlexDocument owns the
 * objects; drawFlexScheme() makes their items, and the canvas finds an object from its item
 * through m_byItem. Script changes pass from a TFlexControl to the canvas, which keeps the
 * object's loaded look first, so that saveToFile() can write that look and then put the live one
 * back. Hovering overwrites an object's transparency, so it has to be undone before a look is
 * kept.
 */
#include "flexcanvas.h"

#include <QDir>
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
#include <QTemporaryFile>
#include <QVector>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace ui {

namespace {

// Written by save() and demanded letter for letter by load(), so changing it shuts out the files
// already saved.
const char *const kFormatName = "tarvane-workflow";

// Index of the first "name=value" line with this name, or -1. Case and the spaces around the name
// in the line do not matter: " Count = 5" is found as "count". A line with no "=", or with nothing
// before it, matches no name.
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
    // Transparency is a percentage held to 0 to 100: 30 gives an opacity of 0.7, 150 gives 0 and
    // -5 gives 1.
    return 1.0 - qBound(0, transparency, 100) / 100.0;
}

// The text scaled to the box's height, on its left; a text too long for
// the box (a script's count, say) is made smaller to stay inside it rather
// than run over the objects beside it.
void fitText(QGraphicsSimpleTextItem *t, const QRectF &box)
{
    t->setTransform(QTransform());
    const QRectF bounds = t->boundingRect();
    // A text without height has nothing to scale and would divide by zero below.
    if (bounds.height() <= 0)
        return;
    // The text takes 0.6 of the box's height unless its width forbids it. In a box of 200 by 50, a
    // text of 100 by 20 gets 50 / 20 * 0.6 = 1.5, below the width's limit of 2, and is drawn 30
    // high at y 10. A text 400 wide is held to 0.5 and drawn 10 high at y 20.
    qreal scale = box.height() / bounds.height() * 0.6;
    if (bounds.width() > 0)
        scale = qMin(scale, box.width() / bounds.width());
    t->setTransform(QTransform::fromScale(scale, scale));
    t->setPos(0, (box.height() - bounds.height() * scale) / 2);
}

// Looks at direct children alone. A text object's item is a box with the text as its child, so it
// is found there; a group's item has its members' boxes as children, so a group gives null even
// with text members.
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
    // Both ends must be set: with one of them missing the object falls back to its fill. The
    // gradient runs from left to right in the item's own coordinates, so it moves with the item.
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

// Builds the item around a rectangle starting at 0,0 and places it with setPos(), so that dragging
// changes the position and not the shape. The item belongs to the caller until it is put in a
// scene or under a parent. A kind not named here is drawn as a rectangle.
QGraphicsItem *makeItem(const FlexObject &o)
{
    QGraphicsItem *item = nullptr;
    const QRectF local(0, 0, o.geometry.width(), o.geometry.height());
    if (o.kind == QLatin1String("ellipse")) {
        auto *e = new QGraphicsEllipseItem(local);
        e->setBrush(brushOf(o));
        // A pen of width 0 is cosmetic: the outline stays one pixel wide however the view is
        // scaled.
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
    } else if (o.isGroup()) {
        // Only the members are drawn and found by the mouse; the group's
        // box carries their visibility, transparency and place.
        auto *g = new QGraphicsRectItem(local);
        g->setPen(Qt::NoPen);
        g->setBrush(Qt::NoBrush);
        g->setFlag(QGraphicsItem::ItemHasNoContents);
        item = g;
    } else if (o.kind == QLatin1String("picture")) {
        QPixmap pixmap(o.picture);
        auto *p = new QGraphicsPixmapItem(pixmap);
        // The picture is stretched to the object's box, each way on its own: 50 by 20 pixels in a
        // box of 200 by 40 are scaled by 4 and by 2. A picture that could not be loaded has no
        // size to divide by and stays an empty item.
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

FlexObject::~FlexObject()
{
    // A group owns its members; deleting them runs this destructor again for nested groups.
    qDeleteAll(members);
}

FlexObject::FlexObject(const FlexObject &other)
{
    *this = other;
}

// Copies the members in depth, so the copy owns its own tree. The group and item pointers are
// taken over as they are: the copy names the same group without being listed in it, and the same
// item until it is placed itself.
FlexObject &FlexObject::operator=(const FlexObject &other)
{
    if (this == &other)
        return *this;
    QList<FlexObject *> copies;
    for (const FlexObject *m : other.members) {
        auto *copy = new FlexObject(*m);
        // The copy made above still names the source as its group.
        copy->group = this;
        copies << copy;
    }
    qDeleteAll(members);
    members = copies;
    id = other.id;
    kind = other.kind;
    geometry = other.geometry;
    layer = other.layer;
    transparency = other.transparency;
    text = other.text;
    hint = other.hint;
    picture = other.picture;
    userData = other.userData;
    fill = other.fill;
    gradientBegin = other.gradientBegin;
    gradientEnd = other.gradientEnd;
    visible = other.visible;
    tag = other.tag;
    group = other.group;
    item = other.item;
    return *this;
}

namespace {

struct ClassName {
    const char *kind;
    const char *className;
};

// Used in both directions, by className() when writing and by kindOfClass() when reading, so a new
// kind needs a row here for its files to be read back.
const ClassName kClassNames[] = {{"rectangle", "TFlexBox"},
                                 {"ellipse", "TFlexEllipse"},
                                 {"text", "TFlexText"},
                                 {"picture", "TFlexPicture"},
                                 {"group", "TFlexGroup"}};

// The kind of a version 2 class name; empty for a class we do not draw.
QString kindOfClass(const QString &className)
{
    for (const ClassName &c : kClassNames)
        if (className.compare(QLatin1String(c.className), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.kind);
    return QString();
}

} // namespace

QString FlexObject::className() const
{
    for (const ClassName &c : kClassNames)
        if (kind == QLatin1String(c.kind))
            return QLatin1String(c.className);
    return QStringLiteral("TFlexControl");
}

bool FlexObject::hasProperty(const QString &name) const
{
    // Brush is the one name known here; groups and pictures have none.
    if (name.compare(QLatin1String("Brush"), Qt::CaseInsensitive) == 0)
        return kind == QLatin1String("rectangle") || kind == QLatin1String("ellipse") || isText();
    return false;
}

bool FlexObject::shown() const
{
    // A hidden group hides what is in it at any depth. Layers are not asked here; isInert() adds
    // them.
    for (const FlexObject *o = this; o; o = o->group)
        if (!o->visible)
            return false;
    return true;
}

// Groups come before their members: a group G of A and B, followed by C, gives G, A, B, C. The
// list holds the same pointers and owns nothing.
QList<FlexObject *> flattenedObjects(const QList<FlexObject *> &objects)
{
    QList<FlexObject *> all;
    for (FlexObject *o : objects) {
        all << o;
        if (!o->members.isEmpty())
            all += flattenedObjects(o->members);
    }
    return all;
}

// The values go by position and must stay in the order of FlexLook's fields. Geometry, layer and
// user data are not part of a look, so swapping looks while saving leaves them as they are.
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
    // Takes what follows the first "=" with its spaces and further signs: "Script=a=b" gives
    // "a=b". A missing line and an empty value both give an empty string; hasLine() tells them
    // apart.
    return i < 0 ? QString() : userData[i].mid(userData[i].indexOf(QLatin1Char('=')) + 1);
}

bool FlexObject::hasLine(const QString &name) const
{
    return lineIndex(userData, name) >= 0;
}

bool FlexObject::hasValue(const QString &name) const
{
    // A line such as "Script=  " exists for hasLine() but has no value here.
    return !value(name).trimmed().isEmpty();
}

// Replaces the whole first matching line, the name's spelling included: "Count = 3" set through
// "count" to 4 becomes "count=4". Without a match the line is added at the end.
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
    // The schemes' lists hold plain pointers, so the objects are deleted before the lists are
    // dropped. Top level objects are enough, as groups delete their members.
    for (FlexScheme &s : schemes)
        qDeleteAll(s.objects);
    schemes.clear();
    layers.clear();
}

namespace {

// A missing or unreadable colour comes out invalid, which brushOf() takes as not set.
QColor colourOf(const QJsonObject &o, const char *name)
{
    return o.contains(QLatin1String(name)) ? QColor(o.value(QLatin1String(name)).toString()) : QColor();
}

// One object of a file (with its members, for a group); null with Error
// when it cannot be placed.
FlexObject *readObject(const QJsonObject &o, int version, QString &error)
{
    // A missing id, or one that is not a number, becomes -1 and is refused by the range check, as
    // are 1.5 and 4294967296.
    const double id = o.value(QLatin1String("id")).toDouble(-1);
    if (id < 0 || id > 4294967295.0 || id != std::floor(id)) {
        error = QStringLiteral("an object's id %1 is not a whole number from 0 to 4294967295")
                    .arg(o.value(QLatin1String("id")).toVariant().toString());
        return nullptr;
    }
    // Held by a unique_ptr so that a failure further down, even in a later member, frees the
    // object and the members read so far.
    auto object = std::make_unique<FlexObject>();
    object->id = FlexId(id);
    // From version 2 the kind is given by class name and the colours sit in a "brush" object.
    // Version 1 names the kind itself, a rectangle when absent, and has the colours on the object.
    if (version >= 2) {
        const QString className = o.value(QLatin1String("class")).toString();
        object->kind = kindOfClass(className);
        if (object->kind.isEmpty()) {
            error = QStringLiteral("object %1 is of the class \"%2\", which this program does not draw")
                        .arg(object->id)
                        .arg(className);
            return nullptr;
        }
        const QJsonObject brush = o.value(QLatin1String("brush")).toObject();
        object->fill = colourOf(brush, "color");
        object->gradientBegin = colourOf(brush, "gradientBegin");
        object->gradientEnd = colourOf(brush, "gradientEnd");
    } else {
        object->kind = o.value(QLatin1String("kind")).toString(QStringLiteral("rectangle")).toLower();
        object->fill = colourOf(o, "fill");
        object->gradientBegin = colourOf(o, "gradientBegin");
        object->gradientEnd = colourOf(o, "gradientEnd");
    }
    object->geometry = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                              o.value(QLatin1String("width")).toDouble(), o.value(QLatin1String("height")).toDouble());
    object->layer = o.value(QLatin1String("layer")).toString();
    object->transparency = o.value(QLatin1String("transparency")).toInt(0);
    object->text = o.value(QLatin1String("text")).toString();
    object->hint = o.value(QLatin1String("hint")).toString();
    object->picture = o.value(QLatin1String("picture")).toString();
    object->visible = o.value(QLatin1String("visible")).toBool(true);
    object->tag = o.value(QLatin1String("tag")).toInt(0);
    for (const QJsonValue &line : o.value(QLatin1String("userData")).toArray())
        object->userData << line.toString();
    if (object->isGroup())
        for (const QJsonValue &mv : o.value(QLatin1String("objects")).toArray()) {
            // One member that cannot be read fails the whole group, and through load() the whole
            // file. Members' positions are in document units, not relative to the group.
            FlexObject *member = readObject(mv.toObject(), version, error);
            if (!member)
                return nullptr;
            member->group = object.get();
            object->members << member;
        }
    return object.release();
}

QJsonObject objectJson(const FlexObject &o)
{
    // The id is written as a double, which holds exactly the whole numbers readObject() accepts.
    QJsonObject j{{QStringLiteral("id"), double(o.id)},
                  {QStringLiteral("class"), o.className()},
                  {QStringLiteral("x"), o.geometry.x()},
                  {QStringLiteral("y"), o.geometry.y()},
                  {QStringLiteral("width"), o.geometry.width()},
                  {QStringLiteral("height"), o.geometry.height()},
                  {QStringLiteral("layer"), o.layer},
                  {QStringLiteral("visible"), o.visible},
                  {QStringLiteral("tag"), o.tag},
                  {QStringLiteral("transparency"), o.transparency},
                  {QStringLiteral("text"), o.text},
                  {QStringLiteral("hint"), o.hint},
                  {QStringLiteral("userData"), QJsonArray::fromStringList(o.userData)}};
    if (o.isPicture())
        j.insert(QStringLiteral("picture"), o.picture);
    if (o.hasBrush()) {
        // Colours that are not set are left out, so that they read back as not set rather than as
        // black.
        QJsonObject brush;
        if (o.fill.isValid())
            brush.insert(QStringLiteral("color"), o.fill.name());
        if (o.gradientBegin.isValid())
            brush.insert(QStringLiteral("gradientBegin"), o.gradientBegin.name());
        if (o.gradientEnd.isValid())
            brush.insert(QStringLiteral("gradientEnd"), o.gradientEnd.name());
        j.insert(QStringLiteral("brush"), brush);
    }
    if (o.isGroup()) {
        QJsonArray members;
        for (const FlexObject *m : o.members)
            members.append(objectJson(*m));
        j.insert(QStringLiteral("objects"), members);
    }
    return j;
}

// Writes the file through a temporary file beside it, renamed over it only
// once every byte is on disk: a failed save keeps the file there was. A
// short write (a full disk, a size limit) is a failure, though the file
// layer may report the write done: the bytes that reached the file are
// counted.
bool replaceWhole(const QString &path, const QByteArray &data, QString &why)
{
    const QFileInfo info(path);
    // Through a symbolic link the file it points to is replaced; renaming over the link would put
    // a plain file in its place.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    // Made in the target's own directory because a rename cannot cross from one file system to
    // another.
    QTemporaryFile file(targetInfo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    if (!file.open()) {
        why = file.errorString();
        return false;
    }
    if (file.write(data) != data.size() || !file.flush()) {
        why = file.errorString();
        return false;
    }
    // The data is forced to disk before the rename, since otherwise a crash could leave the new
    // name on a file whose contents never arrived.
    if (file.size() != data.size() || ::fsync(file.handle()) != 0) {
        why = QStringLiteral("only %1 of %2 bytes reached the disk").arg(file.size()).arg(data.size());
        return false;
    }
    // A temporary file is created for its owner alone. It takes over the permissions of the file
    // it replaces, or for a new file is made readable to the others and writable by the owner.
    file.setPermissions(targetInfo.exists() ? QFile::permissions(target)
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    file.close();
    // On POSIX this replaces an existing target in one step, whereas QFile::rename() refuses to
    // overwrite.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Until here a failing return lets the destructor delete the temporary file; now its old name
    // is gone and there is nothing to remove.
    file.setAutoRemove(false);
    return true;
}

} // namespace

// Replaces the document's contents. A failure leaves the document empty, not as it was before,
// with the reason in error.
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
    // A missing version counts as 0 and is refused.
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
    const QLatin1String activeMember(version >= 2 ? "active" : "default");
    for (const QJsonValue &v : root.value(QLatin1String("schemes")).toArray()) {
        const QJsonObject s = v.toObject();
        FlexScheme scheme;
        scheme.name = s.value(QLatin1String("name")).toString();
        scheme.active = s.value(activeMember).toBool(false);
        // The scheme joins the document before its objects are read, so that clear() finds and
        // deletes those already read when a later one fails.
        schemes << scheme;
        for (const QJsonValue &ov : s.value(QLatin1String("objects")).toArray()) {
            QString why;
            FlexObject *object = readObject(ov.toObject(), version, why);
            if (!object) {
                clear();
                error = QStringLiteral("The workflow file %1 cannot be read: %2").arg(path, why);
                return false;
            }
            schemes.last().objects << object;
        }
    }
    // One scheme is active: the first marked, else the first.
    bool seen = false;
    // Marks of no, yes, yes become no, yes, no; with no mark at all the first scheme gets it.
    for (FlexScheme &s : schemes) {
        s.active = s.active && !seen;
        seen = seen || s.active;
    }
    if (!seen && !schemes.isEmpty())
        schemes.first().active = true;
    return true;
}

// Writes the document as it stands, in the current format whichever version was loaded. Putting
// script and hover changes aside is left to TFlexCanvas::saveToFile().
bool FlexDocument::save(const QString &path, QString &error) const
{
    QJsonArray layerArray;
    for (const FlexLayer &l : layers)
        layerArray.append(QJsonObject{{QStringLiteral("name"), l.name},
                                      {QStringLiteral("visible"), l.visible},
                                      {QStringLiteral("readOnly"), l.readOnly}});
    QJsonArray schemeArray;
    for (const FlexScheme &s : schemes) {
        QJsonArray objects;
        for (const FlexObject *o : s.objects)
            objects.append(objectJson(*o));
        schemeArray.append(QJsonObject{{QStringLiteral("name"), s.name},
                                       {QStringLiteral("active"), s.active},
                                       {QStringLiteral("objects"), objects}});
    }
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(kFormatName)},
                           {QStringLiteral("version"), kFormatVersion},
                           {QStringLiteral("layers"), layerArray},
                           {QStringLiteral("schemes"), schemeArray}};
    QString why;
    // Written through replaceWhole(), so a failure leaves an existing file as it was.
    if (!replaceWhole(path, QJsonDocument(root).toJson(), why)) {
        error = QStringLiteral("The workflow file %1 could not be written: %2").arg(path, why);
        return false;
    }
    return true;
}

// The name has to match exactly here, while layer() ignores case.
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

// The pointer leads into the layers list and is good until that list changes.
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
        all += flattenedObjects(s.objects);
    return all;
}

namespace {

// Searches depth first, a group before its members; if an id occurs twice the first object found
// wins.
FlexObject *findIn(const QList<FlexObject *> &objects, FlexId id)
{
    for (FlexObject *o : objects) {
        if (o->id == id)
            return o;
        if (FlexObject *m = o->members.isEmpty() ? nullptr : findIn(o->members, id))
            return m;
    }
    return nullptr;
}

// The item of the object, placed within its group's item when it has one,
// and the items of its members.
void placeItem(const FlexDocument &document, FlexObject *o, QGraphicsItem *groupItem, QGraphicsScene &scene, int z)
{
    QGraphicsItem *item = makeItem(*o);
    // The order in the list is the order of drawing: a later object lies above an earlier one.
    // Inside a group the count starts again at 0, since z values are compared among siblings.
    item->setZValue(z);
    item->setVisible(o->visible && document.layerVisible(o->layer));
    if (groupItem) {
        item->setParentItem(groupItem);
        // A child item's position is relative to its parent, while the file has document units: a
        // member at 130,70 in a group at 100,50 is placed at 30,20. This replaces the position
        // makeItem() gave it.
        item->setPos(o->geometry.topLeft() - o->group->geometry.topLeft());
    } else {
        scene.addItem(item);
    }
    o->item = item;
    int memberZ = 0;
    for (FlexObject *m : o->members)
        placeItem(document, m, item, scene, memberZ++);
}

} // namespace

FlexObject *FlexDocument::objectById(FlexId id) const
{
    for (const FlexScheme &s : schemes)
        if (FlexObject *o = findIn(s.objects, id))
            return o;
    return nullptr;
}

FlexScheme *FlexDocument::activeScheme()
{
    for (FlexScheme &s : schemes)
        if (s.active)
            return &s;
    // Falls back to the first scheme when none is marked; null means that there are no schemes.
    return schemes.isEmpty() ? nullptr : &schemes.first();
}

const FlexScheme *FlexDocument::activeScheme() const
{
    return const_cast<FlexDocument *>(this)->activeScheme();
}

// Matches without regard to case and takes the first scheme of that name. An unknown name returns
// false and leaves the marks alone.
bool FlexDocument::setActiveScheme(const QString &name)
{
    FlexScheme *chosen = nullptr;
    for (FlexScheme &s : schemes)
        if (!chosen && s.name.compare(name, Qt::CaseInsensitive) == 0)
            chosen = &s;
    if (!chosen)
        return false;
    for (FlexScheme &s : schemes)
        s.active = &s == chosen;
    return true;
}

const FlexScheme *FlexDocument::schemeOf(const FlexObject *object) const
{
    // A scheme lists its top level objects only, so a member is looked up by its outermost group.
    while (object && object->group)
        object = object->group;
    for (const FlexScheme &s : schemes)
        if (s.objects.contains(const_cast<FlexObject *>(object)))
            return &s;
    return nullptr;
}

// Points the item of the objects drawn into this scene, replacing what was there. The scene owns
// the items, so those pointers have to be reset before it is cleared, as rebuildScene() does.
void drawFlexScheme(const FlexDocument &document, const FlexScheme &scheme, QGraphicsScene &scene)
{
    scene.setSceneRect(0, 0, FlexDocument::kWidth, FlexDocument::kHeight);
    int z = 0;
    for (FlexObject *o : scheme.objects)
        placeItem(document, o, nullptr, scene, z++);
}

// --- canvas

TFlexCanvas::TFlexCanvas(QWidget *parent) : QGraphicsView(new QGraphicsScene, parent)
{
    setObjectName(QStringLiteral("Flex"));
    // As a child of the view the scene is deleted with it.
    scene()->setParent(this);
    scene()->setSceneRect(0, 0, FlexDocument::kWidth, FlexDocument::kHeight);
    scene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // work.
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
    m_loadedScheme.reset();
    // Dropped without restoring the transparencies, because the objects themselves go below.
    m_hovered.clear();
    // Emptied before the scene deletes the items that are its keys.
    m_byItem.clear();
    m_resizing = nullptr;
    scene()->clear();
    m_document.clear();
}

bool TFlexCanvas::loadFromFile(const QString &path, QString &error)
{
    // The old drawing goes before the new file is read, so a failed load leaves an empty canvas.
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
    // Dragging moves the items alone; their places must reach the objects before those are
    // written.
    syncGeometryFromItems();
    // The hovered objects are saved with their own transparency.
    QList<QPair<FlexId, int>> hovered = m_hovered;
    // Remembers what the hover shows while the object holds its own value. With 20 loaded, 40 set
    // by a script and 0 under the mouse, the object goes 0, 40, then 20 for the file, and back
    // through 40 to 0.
    QHash<FlexId, int> shown;
    for (const auto &h : hovered)
        if (FlexObject *o = objectById(h.first)) {
            shown.insert(o->id, o->transparency);
            o->transparency = h.second;
        }
    // Scripts' changes stay on screen: the file gets the drawing as loaded.
    QHash<FlexId, FlexLook> live;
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
    const QString liveScheme = activeSchemeName();
    // Called on the document and not on the canvas, so the mark changes for the file while the
    // scene on screen is not rebuilt.
    if (m_loadedScheme)
        m_document.setActiveScheme(*m_loadedScheme);
    const bool saved = m_document.save(path, error);
    if (liveLayers)
        m_document.layers = *liveLayers;
    m_document.setActiveScheme(liveScheme);
    // Undone in reverse order: the live look holds the object's own transparency, and the hover's
    // value has to go over it last. This runs after a failed save too.
    for (auto it = live.cbegin(); it != live.cend(); ++it)
        if (FlexObject *o = objectById(it.key()))
            o->setLook(it.value());
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (FlexObject *o = objectById(it.key()))
            o->transparency = it.value();
    return saved;
}

QString TFlexCanvas::activeSchemeName() const
{
    const FlexScheme *scheme = m_document.activeScheme();
    return scheme ? scheme->name : QString();
}

bool TFlexCanvas::setActiveScheme(const QString &name)
{
    const QString before = activeSchemeName();
    if (!m_document.setActiveScheme(name))
        return false;
    // The hovered object may not be drawn in the new scheme; left as it was, it would keep the
    // hover's transparency as its own.
    restoreHovered();
    // The first switch since loading is the one that counts: from A to B to C still keeps A for
    // the file.
    if (!m_loadedScheme)
        m_loadedScheme = before;
    rebuildScene();
    return true;
}

void TFlexCanvas::rebuildScene()
{
    // The map goes first, then the objects' item pointers, because clearing the scene deletes the
    // items both refer to.
    m_byItem.clear();
    // The items of every scheme go with the scene.
    for (FlexObject *o : m_document.allObjects())
        o->item = nullptr;
    scene()->clear();
    if (FlexScheme *scheme = activeScheme()) {
        drawFlexScheme(m_document, *scheme, *scene());
        for (FlexObject *o : flattenedObjects(scheme->objects))
            m_byItem.insert(o->item, o);
    }
    // The new items have no flags yet. Passing the current mode sets them and the cursor without
    // copying any geometry.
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
    // The white reaches past the drawing, the dots do not.
    const QRectF area = rect.intersected(scene()->sceneRect());
    const qreal step = FlexDocument::kGrid;
    QPen pen(Qt::gray);
    // Cosmetic, so a dot stays one pixel at any scale.
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter->setPen(pen);
    QVector<QPointF> dots;
    // Starts at a multiple of the step at or before the area's edge, so dots fall on the same
    // places whichever part is repainted: with a step of 10 and a left edge at 23 the first column
    // is at 20.
    for (qreal x = std::floor(area.left() / step) * step; x <= area.right(); x += step)
        for (qreal y = std::floor(area.top() / step) * step; y <= area.bottom(); y += step)
            dots << QPointF(x, y);
    painter->drawPoints(dots.constData(), int(dots.size()));
}

// True for an object the mouse must pass over: none at all, one hidden itself or by a group around
// it, or one with a hidden layer anywhere on that path.
bool TFlexCanvas::isInert(const FlexObject *object) const
{
    if (!object || !object->shown())
        return true;
    for (const FlexObject *o = object; o; o = o->group)
        if (!m_document.layerVisible(o->layer))
            return true;
    return false;
}

// --- live changes

void TFlexCanvas::keepLoaded(FlexObject *object)
{
    // A hovered object shows opaque: its own transparency first.
    restoreHovered();
    // Keeps the first look only: if scripts turn a text from A to B and then to C, A is what stays
    // for the file.
    if (!m_loadedLooks.contains(object->id))
        m_loadedLooks.insert(object->id, object->look());
}

void TFlexCanvas::applyItemFlags(FlexObject *object) const
{
    // Objects of a scheme not on screen have no item; theirs is set up when the scheme is drawn.
    QGraphicsItem *item = object->item;
    if (!item)
        return;
    item->setVisible(object->visible && m_document.layerVisible(object->layer));
    // A group's members move with it.
    item->setFlag(QGraphicsItem::ItemIsMovable,
                  m_moveMode && !object->group && !m_document.layerReadOnly(object->layer));
}

// Exchanges the item for a fresh one from makeItem(). Not meant for a group, as deleting its item
// would delete the members' items with it.
void TFlexCanvas::redrawObject(FlexObject *object)
{
    QGraphicsItem *old = object->item;
    if (!old || !m_byItem.contains(old))
        return; // on a scheme not shown: drawn when it is
    QGraphicsItem *item = makeItem(*object);
    item->setZValue(old->zValue());
    // Takes the old item's position rather than the geometry: it is relative to the group where
    // there is one, and during move mode it may be ahead of the object.
    item->setPos(old->pos());
    QGraphicsItem *groupItem = old->parentItem();
    // Both the map and the scene let go of the old item before it is deleted.
    m_byItem.remove(old);
    scene()->removeItem(old);
    delete old;
    if (groupItem)
        item->setParentItem(groupItem);
    else
        scene()->addItem(item);
    m_byItem.insert(item, object);
    object->item = item;
    applyItemFlags(object);
}

// Like the other changes to an object below, it refuses what does not fit, calls keepLoaded()
// while the old value is still there, changes the object and then its item. In another order the
// changed value would be kept as the loaded one.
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
    // An object with both gradient ends set goes on showing the gradient, which brushOf() prefers
    // to the fill.
    object->fill = fill;
    redrawObject(object);
    return true;
}

bool TFlexCanvas::changeGradient(FlexObject *object, const QColor &begin, const QColor &end)
{
    if (!object || !object->hasBrush())
        return false;
    keepLoaded(object);
    // An invalid colour for either end brings the plain fill back.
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
    // Without an item there is nothing to do now: makeItem() takes the hint when the object is
    // drawn.
    if (object->item)
        object->item->setToolTip(hint);
    return true;
}

bool TFlexCanvas::changeTransparency(FlexObject *object, int transparency)
{
    if (!object)
        return false;
    keepLoaded(object);
    // The number is kept as given; opacityOf() holds it to 0 to 100 for drawing alone.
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
    // The picture is loaded once as a test, so a path that cannot be read is refused and the old
    // picture stays.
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
        for (FlexObject *o : flattenedObjects(scheme->objects))
            applyItemFlags(o);
    return true;
}

TFlexControl *TFlexCanvas::controlOf(FlexObject *object)
{
    if (!object)
        return nullptr;
    // An id asked for the first time gets an empty pointer here, as does a handle deleted since;
    // both are filled below. Otherwise the script gets the handle it had before.
    QPointer<TFlexControl> &control = m_controls[object->id];
    if (!control)
        control = new TFlexControl(this, object->id);
    return control;
}

// --- the scripts' handle

TFlexControl::TFlexControl(TFlexCanvas *canvas, FlexId id) : QObject(canvas), m_canvas(canvas), m_id(id) {}

// Looks the object up by id at each call and keeps no pointer. Once the object is gone the getters
// give false, 0 or an empty string, and the setters do nothing because the canvas refuses null.
FlexObject *TFlexControl::object() const
{
    return m_canvas ? m_canvas->objectById(m_id) : nullptr;
}

bool TFlexControl::Visible() const
{
    const FlexObject *o = object();
    // The object's own setting: it can be true while a group or a layer hides the object.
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
    // With an own value of 40 the object holds 0 under the mouse, and the hovered list has the 40
    // that is returned. A found object implies a canvas, so m_canvas can be used below.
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

// Finds the topmost object under a point of the viewport. The text item inside a text object's box
// is not in m_byItem, so the search passes it and finds the box.
FlexObject *TFlexCanvas::objectAt(const QPoint &viewPos) const
{
    // Invisible items (hidden layers) are not among the scene's answers.
    const QList<QGraphicsItem *> found = scene()->items(mapToScene(viewPos), Qt::IntersectsItemShape,
                                                        Qt::DescendingOrder, transform());
    // A group is found by its members, topmost first.
    for (QGraphicsItem *item : found)
        if (FlexObject *o = m_byItem.value(item))
            if (!o->isGroup() && !isInert(o))
                return o;
    return nullptr;
}

// Used by hovering as well as by changeTransparency(), so it keeps no loaded look itself: passing
// the mouse over an object is no change by a script.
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
    // The cast gives null for a picture's item and for an object not on screen, which then has
    // nothing to repaint. The brush comes from brushOf(), so a gradient still wins over the new
    // fill.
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
        // Fitted again because the new text has other bounds than the one before.
        fitText(t, QRectF(QPointF(0, 0), object->geometry.size()));
    }
}

void TFlexCanvas::restoreHovered()
{
    // Hovered objects are kept by id; one that no longer exists comes back as null and is passed
    // over.
    for (const auto &h : std::as_const(m_hovered))
        setObjectTransparency(objectById(h.first), h.second);
    m_hovered.clear();
}

void TFlexCanvas::hoverAt(const QPoint &viewPos)
{
    FlexObject *object = objectAt(viewPos);
    // Restoring first makes the transparency read below the object's own. On a second move over
    // the same object it goes from 0 back to 40, is noted as 40 and set to 0 again; otherwise the
    // 0 would be read as its own.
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
    // Move mode has a cursor of its own for the whole canvas.
    if (m_moveMode)
        return;
    if (object && !object->userData.isEmpty())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void TFlexCanvas::setMoveMode(bool on)
{
    // Leaving the mode copies the dragged places into the objects. It compares with the old mode,
    // so it has to come before m_moveMode is set.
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

// scenePos() adds the group's position to a member's own: 30,20 in a group at 100,50 gives 130,70,
// the units the file uses. The size is left alone.
void TFlexCanvas::syncGeometryFromItems()
{
    // Members of a group are placed in document units too.
    for (auto it = m_byItem.begin(); it != m_byItem.end(); ++it)
        it.value()->geometry.moveTopLeft(it.key()->scenePos());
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
        // A member of a group cannot be resized on its own, just as it cannot be dragged.
        // Returning without the base class keeps the view from starting a drag of the same object.
        if (o && !o->group && (event->modifiers() & Qt::ShiftModifier) && !m_document.layerReadOnly(o->layer)) {
            m_resizing = o;
            m_resizeStart = mapToScene(event->pos());
            return;
        }
        // The view does the dragging itself, for items that applyItemFlags() made movable.
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Outside move mode the press does not reach the view; it becomes a signal. A click on empty
    // canvas is reported for the right button alone.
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
            // Adds the step since the last event, not since the press: from 100 wide, moving x
            // from 300 to 320 gives 120, and then back to 310 gives 110. The lower limit keeps the
            // object from vanishing or turning inside out.
            g.setWidth(qMax<qreal>(FlexDocument::kGrid / 10, g.width() + now.x() - m_resizeStart.x()));
            g.setHeight(qMax<qreal>(FlexDocument::kGrid / 10, g.height() + now.y() - m_resizeStart.y()));
            m_resizeStart = now;
            m_resizing->geometry = g;
            // Covers rectangles and the boxes of text objects, whose text is fitted to the new
            // size.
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
    // Ends the resizing whichever button is released; the geometry was already updated on the way.
    m_resizing = nullptr;
    if (m_moveMode)
        QGraphicsView::mouseReleaseEvent(event);
}

void TFlexCanvas::leaveEvent(QEvent *event)
{
    // No more moves arrive once the mouse is outside, so without this the last hovered object
    // would stay opaque.
    restoreHovered();
    QGraphicsView::leaveEvent(event);
}

} // namespace ui
