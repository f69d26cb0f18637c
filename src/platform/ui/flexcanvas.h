#pragma once
// The workflow canvas: a drawing of boxes, ellipses, texts, pictures and
// groups of them on layers, over a document of 320,000 by 240,000 units
// with a dotted grid, fitted to the window. Objects carry an id (unsigned,
// 32 bits), a visibility, a transparency, a hint, an integer tag and
// user-data lines ("name=value"); boxes, ellipses and texts have a "Brush"
// (a colour and a gradient's begin and end). Objects on hidden layers are
// inert. A document has named schemes, one of them active, and named
// layers, each visible or not and read-only or not.
//
// The file is JSON of our own (the designer program that drew the original
// files is not part of this system). Version 2:
//
//   { "format": "tarvane-workflow", "version": 2,
//     "layers":  [ { "name": "Main", "visible": true, "readOnly": false }, … ],
//     "schemes": [ { "name": "Default", "active": true,
//                    "objects": [ { "id": 10, "class": "TFlexBox",
//                                   "x": 0, "y": 0, "width": 20000, "height": 10000,
//                                   "layer": "Main", "visible": true, "tag": 0,
//                                   "transparency": 0, "text": "…", "hint": "…",
//                                   "brush": { "color": "#ff0000",
//                                              "gradientBegin": "#ffffff",
//                                              "gradientEnd": "#0000ff" },
//                                   "userData": [ "Action=acItems" ] }, … ] } ] }
//
// class is "TFlexBox", "TFlexEllipse", "TFlexText", "TFlexPicture" (its
// "picture" member holds the image file's path) or "TFlexGroup", whose
// "objects" are its members, placed in document units like any other; id
// runs from 0 to 4294967295; transparency is 0 (opaque) to 100. A brush
// member left out has no colour of its own (a text is then unfilled, a
// shape has its standard look); both gradient colours present draw the
// brush as a gradient from left to right.
//
// Version 1 files still load: an object's "kind" ("rectangle", "ellipse",
// "text", "picture"), its brush as "fill", "gradientBegin" and
// "gradientEnd", "visible" and "tag" optional, a scheme's "default" for the
// active one, a layer's "readOnly" optional; no groups. Saving always writes version 2. A file of another format, or
// of a later version, is refused.
//
// A save writes a temporary file beside the drawing and renames it over the
// drawing, so a failed save leaves the drawing there was.
//
// The workflow page keeps what scripts change on screen only: the canvas
// keeps what each changed object, the layers and the active scheme were as
// loaded, and its save writes that, so a live colour or text never reaches
// the file. The data screen saves the document as it stands.

#include <QGraphicsView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QGraphicsItem;
class QGraphicsScene;

namespace ui {

class TFlexCanvas;
class TFlexControl;

// What a script may change of an object.
struct FlexLook {
    QString text;
    QColor fill;
    QColor gradientBegin;
    QColor gradientEnd;
    bool visible = true;
    QString hint;
    int transparency = 0;
    int tag = 0;
    QString picture;
};

// An object's identifier: unsigned, 32 bits, unique in its document.
using FlexId = quint32;

struct FlexObject {
    FlexObject() = default;
    // A group owns its members; a copy has copies of them.
    ~FlexObject();
    FlexObject(const FlexObject &other);
    FlexObject &operator=(const FlexObject &other);

    FlexId id = 0;
    QString kind; // rectangle, ellipse, text, picture, group
    QRectF geometry;
    QString layer;
    int transparency = 0;
    QString text;
    QString hint;
    QString picture;
    QStringList userData;
    // The "Brush" colour; invalid: no fill of its own.
    QColor fill;
    // The brush's gradient; drawn when both are valid.
    QColor gradientBegin;
    QColor gradientEnd;
    bool visible = true;
    int tag = 0;
    // A group's members, drawn within it; the group holding this one (null
    // for an object placed on its scheme itself).
    QList<FlexObject *> members;
    FlexObject *group = nullptr;
    QGraphicsItem *item = nullptr;

    // "TFlexBox", "TFlexEllipse", "TFlexText", "TFlexPicture", "TFlexGroup".
    QString className() const;
    bool isText() const { return kind == QLatin1String("text"); }
    bool isPicture() const { return kind == QLatin1String("picture"); }
    bool isGroup() const { return kind == QLatin1String("group"); }
    // Whether the object's class has the property of that name: "Brush"
    // for boxes, ellipses and texts (a picture and a group have none).
    bool hasProperty(const QString &name) const;
    bool hasBrush() const { return hasProperty(QStringLiteral("Brush")); }
    FlexLook look() const;
    void setLook(const FlexLook &look);
    // A member of a group that is hidden is hidden too.
    bool shown() const;

    // The value of a "name=" line (name's letter case ignored); empty when
    // absent.
    QString value(const QString &name) const;
    bool hasValue(const QString &name) const;
    // Whether a "name=" line is there, its value blank or not.
    bool hasLine(const QString &name) const;
    // Sets the line, adding it when missing.
    void setValue(const QString &name, const QString &value);
};

// The objects and, after each group, its members, at every depth.
QList<FlexObject *> flattenedObjects(const QList<FlexObject *> &objects);

struct FlexLayer {
    QString name;
    bool visible = true;
    bool readOnly = false;
};

struct FlexScheme {
    QString name;
    bool active = false;
    // The objects placed on the scheme itself (groups hold the others).
    QList<FlexObject *> objects;
};

// The document as read from or written to a file, without any widget.
class FlexDocument {
public:
    static constexpr int kFormatVersion = 2;
    static constexpr double kWidth = 320000;
    static constexpr double kHeight = 240000;
    static constexpr double kGrid = 10000;

    FlexDocument() = default;
    ~FlexDocument();
    FlexDocument(const FlexDocument &) = delete;
    FlexDocument &operator=(const FlexDocument &) = delete;

    // False with Error naming the file when it cannot be read, is not our
    // format, is of a later version or holds an object it cannot place;
    // the document is then empty.
    bool load(const QString &path, QString &error);
    // Written as version 2, through a temporary file renamed over the
    // drawing; false with Error, and the file as it was, when that fails.
    bool save(const QString &path, QString &error) const;
    void clear();

    QList<FlexLayer> layers;
    QList<FlexScheme> schemes;

    bool layerVisible(const QString &name) const;
    bool layerReadOnly(const QString &name) const;
    // The layer of that name (letter case ignored); null when none.
    FlexLayer *layer(const QString &name);
    // Every object of every scheme, members of groups too.
    QList<FlexObject *> allObjects() const;
    // Found in every scheme and every group.
    FlexObject *objectById(FlexId id) const;
    // The scheme marked active (the first when none is); null when the
    // document has none.
    FlexScheme *activeScheme();
    const FlexScheme *activeScheme() const;
    // Marks the scheme of that name (letter case ignored) the active one;
    // false, and nothing changes, when there is none.
    bool setActiveScheme(const QString &name);
    // The scheme the object lies on, within groups or not.
    const FlexScheme *schemeOf(const FlexObject *object) const;
};

// Draws the scheme's objects into the scene (hidden objects and layers stay
// hidden).
void drawFlexScheme(const FlexDocument &document, const FlexScheme &scheme, QGraphicsScene &scene);

class TFlexCanvas : public QGraphicsView {
    Q_OBJECT
public:
    explicit TFlexCanvas(QWidget *parent = nullptr);
    ~TFlexCanvas() override;

    // Loads and shows the default scheme, fitted to the window. On failure
    // the canvas is empty and Error names the file.
    bool loadFromFile(const QString &path, QString &error);
    bool saveToFile(const QString &path, QString &error);
    void clearDrawing();
    FlexDocument &document() { return m_document; }
    void fitToWindow();

    // The topmost object under a point of the widget on a visible layer;
    // null over empty canvas.
    FlexObject *objectAt(const QPoint &viewPos) const;
    FlexObject *objectById(FlexId id) const { return m_document.objectById(id); }
    // Hidden, or on a hidden layer: not found by the mouse, runs nothing.
    bool isInert(const FlexObject *object) const;

    // The scheme shown: the document's active one.
    FlexScheme *activeScheme() { return m_document.activeScheme(); }
    // Empty when the drawing has no scheme.
    QString activeSchemeName() const;
    // Makes the scheme of that name (letter case ignored) the active one
    // and shows it; false, and nothing changes, when there is none.
    bool setActiveScheme(const QString &name);

    // Live changes of a script, shown at once and never saved. Each is
    // false, changing nothing, without the object or when it is not of the
    // kind the change needs (text: text objects; brush colours: objects
    // with a brush; picture: picture objects and a file that is one).
    bool changeText(FlexObject *object, const QString &text);
    bool changeFill(FlexObject *object, const QColor &fill);
    bool changeGradient(FlexObject *object, const QColor &begin, const QColor &end);
    bool changeVisible(FlexObject *object, bool visible);
    bool changeHint(FlexObject *object, const QString &hint);
    bool changeTransparency(FlexObject *object, int transparency);
    bool changeTag(FlexObject *object, int tag);
    bool changePicture(FlexObject *object, const QString &path);
    // A hidden layer is read-only too, a shown one editable; false for a
    // layer the drawing has not.
    bool changeLayerVisible(const QString &name, bool visible);
    // The script's handle of an object: one per object, gone with the
    // drawing (a later load or clear).
    TFlexControl *controlOf(FlexObject *object);

    // The hover list: objects made opaque while the mouse is over them,
    // with the transparency they had.
    void hoverAt(const QPoint &viewPos);
    void restoreHovered();
    const QList<QPair<FlexId, int>> &hovered() const { return m_hovered; }

    // While on, objects are moved and resized with the mouse and nothing
    // runs.
    void setMoveMode(bool on);
    bool moveMode() const { return m_moveMode; }

    // A text object's text, shown at once.
    void setObjectText(FlexObject *object, const QString &text);
    void setObjectTransparency(FlexObject *object, int transparency);
    // The object's fill, shown at once; an invalid colour takes the fill
    // away (a text then has none, a shape its standard look).
    void setObjectFill(FlexObject *object, const QColor &fill);

signals:
    // A press on an object of a visible layer outside move mode.
    void objectClicked(ui::FlexObject *object, Qt::MouseButton button, const QPoint &globalPos);
    // A right press on empty canvas.
    void canvasContextRequested(const QPoint &globalPos);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuildScene();
    void syncGeometryFromItems();
    void updateCursor(const FlexObject *object);
    // Before a live change: what the object was as loaded, once.
    void keepLoaded(FlexObject *object);
    // Draws the object's item again from the object.
    void redrawObject(FlexObject *object);
    void applyItemFlags(FlexObject *object) const;
    void showText(FlexObject *object);

    FlexDocument m_document;
    QHash<FlexId, FlexLook> m_loadedLooks;
    std::optional<QString> m_loadedScheme;
    std::optional<QList<FlexLayer>> m_loadedLayers;
    QHash<FlexId, QPointer<TFlexControl>> m_controls;
    QHash<QGraphicsItem *, FlexObject *> m_byItem;
    QList<QPair<FlexId, int>> m_hovered;
    bool m_moveMode = false;
    FlexObject *m_resizing = nullptr;
    QPointF m_resizeStart;
};

// The drawing panel under the name scripts and the drawing helpers give it.
using TFlexPanel = TFlexCanvas;

// A drawing object as scripts hold it: its properties read and change the
// object on its canvas (the changes live, never saved).
class TFlexControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint32 ID READ ID)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(int Transparency READ Transparency WRITE setTransparency)
    Q_PROPERTY(QString Text READ Text WRITE setText)
public:
    TFlexControl(TFlexCanvas *canvas, FlexId id);

    FlexId ID() const { return m_id; }
    bool Visible() const;
    void setVisible(bool on);
    QString Hint() const;
    void setHint(const QString &hint);
    int Tag() const;
    void setTag(int tag);
    int Transparency() const;
    void setTransparency(int transparency);
    // A text object's text; empty for any other.
    QString Text() const;
    void setText(const QString &text);

private:
    FlexObject *object() const;
    QPointer<TFlexCanvas> m_canvas;
    FlexId m_id = 0;
};

} // namespace ui
