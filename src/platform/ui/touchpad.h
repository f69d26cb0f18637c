#pragma once
// The touch pad: a panel of drawn buttons beside an order screen's lines,
// read from a layout file of our own format (docs/touchpad-layout.md). It
// knows nothing of orders: a left click on a control of a visible layer
// hands the control, with its name and value pairs, to whoever listens.
//
// The file is UTF-8 JSON:
//
//   { "format": "tarvane-touchpad", "version": 1,
//     "width": 240000, "height": 400000,
//     "layers":   [ { "name": "Main", "visible": true }, … ],
//     "controls": [ { "id": "wdg", "layer": "Main", "shape": "roundrect",
//                     "x": 10000, "y": 10000, "width": 100000, "height": 40000,
//                     "text": "Widget", "font": "Sans, 11, bold",
//                     "fill": "#2e7d32", "textColor": "white", "border": "#1b5e20",
//                     "opacity": 0.8, "image": "widget.png", "hint": "…",
//                     "data": [ { "name": "Action", "value": "INSERTLINEANDSAVE" },
//                               { "name": "LINECODE", "value": "WDG" } ] }, … ] }
//
// Lengths are thousandths of a pixel at 96 dpi, scaled to the screen's
// resolution. Unknown keys are ignored; another format, or a later version,
// is refused.

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;

namespace ui {

struct TouchPadLayer {
    QString name;
    bool visible = true;
};

struct TouchPadControl {
    QString id;
    QString layer;
    QString shape; // rect, roundrect, ellipse, text, image
    QRectF geometry; // in the file's units
    QString text;
    QString font;
    QString fill;
    QString textColor;
    QString border;
    double opacity = 1.0;
    QString image; // as written (relative to the file)
    QString hint;
    QList<QPair<QString, QString>> data;

    // The value of a data pair (its name's letter case ignored); empty when
    // there is none.
    QString value(const QString &Name) const;
};

// A layout as read from a file, without any widget.
class TouchPadLayout {
public:
    static constexpr int kFormatVersion = 1;
    static inline const QString kFormat = QStringLiteral("tarvane-touchpad");

    // False, with Reason saying why, when the file cannot be opened or is
    // not a layout of this format and version; the layout is then empty.
    bool load(const QString &Path, QString &Reason);
    bool parse(const QByteArray &Json, QString &Reason);
    void clear();

    double width = 0;
    double height = 0;
    QList<TouchPadLayer> layers;
    QList<TouchPadControl> controls;
    // The folder images are read from.
    QString folder;

    // A control's layer is shown (a layer that is not listed is).
    bool layerVisible(const QString &Name) const;
};

class TTouchPad : public QGraphicsView {
    Q_OBJECT
public:
    explicit TTouchPad(QWidget *parent = nullptr);
    ~TTouchPad() override;

    // Reads and draws the file; on failure the pad is empty and Reason
    // says why.
    bool loadFromFile(const QString &Path, QString &Reason);
    void clearLayout();
    const TouchPadLayout &layout() const { return m_layout; }
    // Pixels per file unit on this screen (1/1000 at 96 dpi).
    double unitScale() const;

    // The topmost control of a visible layer under a point of the view;
    // null over the empty pad.
    const TouchPadControl *controlAt(const QPoint &ViewPos) const;
    // The control's item in the scene (null when the id is not drawn).
    QGraphicsItem *itemOf(const QString &Id) const { return m_items.value(Id); }
    // The centre of a control in view coordinates (for a click).
    QPoint viewCentreOf(const QString &Id) const;
    // The controls made opaque under the mouse since the layout was drawn,
    // by id, each with its own opacity: every mouse move first gives each
    // its own back, then lifts the one under the mouse again. Emptied at
    // each load.
    const QList<QPair<QString, double>> &highlighted() const { return m_highlighted; }

signals:
    // A left click on a control of a visible layer.
    void controlClicked(const ui::TouchPadControl &Control);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void rebuild();
    void hoverOver(const TouchPadControl *Control);
    void restoreHighlighted();
    TouchPadLayout m_layout;
    QGraphicsScene *m_scene = nullptr;
    QHash<QString, QGraphicsItem *> m_items;
    QHash<QGraphicsItem *, int> m_controlOfItem;
    QList<QPair<QString, double>> m_highlighted;
};

} // namespace ui
