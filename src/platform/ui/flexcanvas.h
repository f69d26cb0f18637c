#pragma once
// The workflow canvas: a drawing of rectangles, ellipses, texts and pictures
// on layers, over a document of 320,000 by 240,000 units with a dotted grid,
// fitted to the window. Objects carry an id, a transparency, a hint and
// user-data lines ("name=value"); objects on hidden layers are inert.
//
// The file is JSON of our own (the designer program that drew the original
// files is not part of this system):
//
//   { "format": "tarvane-workflow", "version": 1,
//     "layers":  [ { "name": "Main", "visible": true }, … ],
//     "schemes": [ { "name": "Default", "default": true,
//                    "objects": [ { "id": 10, "kind": "rectangle",
//                                   "x": 0, "y": 0, "width": 20000, "height": 10000,
//                                   "layer": "Main", "transparency": 0,
//                                   "text": "…", "hint": "…", "fill": "#ff0000",
//                                   "userData": [ "Action=acItems" ] }, … ] } ] }
//
// kind is one of "rectangle", "ellipse", "text", "picture" (a picture's
// "picture" member holds the image file's path); transparency is 0 (opaque)
// to 100; "fill", when present, is the object's fill colour (without it a
// text has none and a shape its standard look). Optional members, left out
// at their defaults: an object's "gradientBegin" and "gradientEnd" (both
// present: its brush is drawn as a gradient from left to right instead of
// the fill), "visible" (false hides it), "tag" (an integer, 0); a layer's
// "readOnly" (its objects are not moved or resized). A file of another
// format, or of a later version, is refused.
//
// Scripts change the drawing on screen only: the canvas keeps what each
// changed object and the layers were as loaded, and a save writes that, so
// a live colour or text never reaches the file.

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

struct FlexObject {
    int id = 0;
    QString kind; // rectangle, ellipse, text, picture
    QRectF geometry;
    QString layer;
    int transparency = 0;
    QString text;
    QString hint;
    QString picture;
    QStringList userData;
    // The brush colour; invalid: no fill of its own.
    QColor fill;
    // The brush's gradient; drawn when both are valid.
    QColor gradientBegin;
    QColor gradientEnd;
    bool visible = true;
    int tag = 0;
    QGraphicsItem *item = nullptr;

    bool isText() const { return kind == QLatin1String("text"); }
    bool isPicture() const { return kind == QLatin1String("picture"); }
    // Shapes and texts are filled; a picture has no brush.
    bool hasBrush() const { return !isPicture(); }
    FlexLook look() const;
    void setLook(const FlexLook &look);

    // The value of a "name=" line (name's letter case ignored); empty when
    // absent.
    QString value(const QString &name) const;
    bool hasValue(const QString &name) const;
    // Sets the line, adding it when missing.
    void setValue(const QString &name, const QString &value);
};

struct FlexLayer {
    QString name;
    bool visible = true;
    bool readOnly = false;
};

struct FlexScheme {
    QString name;
    bool isDefault = false;
    QList<FlexObject *> objects;
};

// The document as read from or written to a file, without any widget.
class FlexDocument {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr double kWidth = 320000;
    static constexpr double kHeight = 240000;
    static constexpr double kGrid = 10000;

    FlexDocument() = default;
    ~FlexDocument();
    FlexDocument(const FlexDocument &) = delete;
    FlexDocument &operator=(const FlexDocument &) = delete;

    // False with Error naming the file when it cannot be read, is not our
    // format or is of a later version; the document is then empty.
    bool load(const QString &path, QString &error);
    bool save(const QString &path, QString &error) const;
    void clear();

    QList<FlexLayer> layers;
    QList<FlexScheme> schemes;

    bool layerVisible(const QString &name) const;
    bool layerReadOnly(const QString &name) const;
    // The layer of that name; null when none.
    FlexLayer *layer(const QString &name);
    // Every object of every scheme.
    QList<FlexObject *> allObjects() const;
    FlexObject *objectById(int id) const;
    // The default scheme (the first when none is marked); null when none.
    FlexScheme *defaultScheme();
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
    FlexObject *objectById(int id) const { return m_document.objectById(id); }
    // Hidden, or on a hidden layer: not found by the mouse, runs nothing.
    bool isInert(const FlexObject *object) const;

    // The scheme shown: the default one after loading.
    FlexScheme *activeScheme();
    QString activeSchemeName() const;
    // Shows the scheme of that name (letter case ignored); false, and
    // nothing changes, when there is none.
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
    const QList<QPair<int, int>> &hovered() const { return m_hovered; }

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
    QString m_activeScheme;
    QHash<int, FlexLook> m_loadedLooks;
    std::optional<QList<FlexLayer>> m_loadedLayers;
    QHash<int, QPointer<TFlexControl>> m_controls;
    QHash<QGraphicsItem *, FlexObject *> m_byItem;
    QList<QPair<int, int>> m_hovered;
    bool m_moveMode = false;
    FlexObject *m_resizing = nullptr;
    QPointF m_resizeStart;
};

// A drawing object as scripts hold it: its properties read and change the
// object on its canvas (the changes live, never saved).
class TFlexControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ID READ ID)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(int Transparency READ Transparency WRITE setTransparency)
    Q_PROPERTY(QString Text READ Text WRITE setText)
public:
    TFlexControl(TFlexCanvas *canvas, int id);

    int ID() const { return m_id; }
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
    int m_id = 0;
};

} // namespace ui
