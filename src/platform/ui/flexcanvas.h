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
// text has none and a shape its standard look). A file of another format,
// or of a later version, is refused.

#include <QGraphicsView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QGraphicsItem;
class QGraphicsScene;

namespace ui {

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
    // Invalid: no fill of its own.
    QColor fill;
    QGraphicsItem *item = nullptr;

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
    // Every object of every scheme.
    QList<FlexObject *> allObjects() const;
    FlexObject *objectById(int id) const;
    // The default scheme (the first when none is marked); null when none.
    FlexScheme *defaultScheme();
};

// Draws the scheme's objects into the scene (layers hidden stay hidden).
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
    bool isInert(const FlexObject *object) const;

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

    FlexDocument m_document;
    QHash<QGraphicsItem *, FlexObject *> m_byItem;
    QList<QPair<int, int>> m_hovered;
    bool m_moveMode = false;
    FlexObject *m_resizing = nullptr;
    QPointF m_resizeStart;
};

} // namespace ui
