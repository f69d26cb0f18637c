#pragma once
// A free layout of controls that users arrange themselves: a root group
// holding items (a control with its caption), nested groups and a few
// decorations (labels, empty spaces, separators). In customisation mode the
// user drags elements to other places, resizes them by their right and
// bottom edges, renames their captions and hides them (hidden elements wait
// in the customisation panel until shown again). The arrangement streams as
// JSON, each item by the name of its control, so a stored layout follows
// the controls even when their items are made again in another order.

#include "platform/ui/layoutstream.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace ui {

class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TLayoutOverlay;
class TLayoutCustomizePanel;

// One element of a group. Its widget (frame) belongs to the layout
// control; an item's control is shown inside that frame.
class TLayoutElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool captionVisible READ isCaptionVisible WRITE setCaptionVisible)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
public:
    enum class Kind { Item, Group, Label, EmptySpace, Separator };
    ~TLayoutElement() override;

    Kind kind() const { return m_kind; }
    TLayoutControl *layoutControl() const { return m_control; }
    // The group holding the element; none for the root group.
    TLayoutGroup *parentGroup() const { return m_parent; }
    // The position in the parent group (hidden elements count too); -1 for
    // the root.
    int index() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The caption the element was made with: what "Reset Caption" gives back.
    QString defaultCaption() const { return m_defaultCaption; }
    void setDefaultCaption(const QString &caption) { m_defaultCaption = caption; }
    bool isCaptionVisible() const { return m_captionVisible; }
    void setCaptionVisible(bool visible);
    // A caption font of the element's own; without one the caption follows
    // the layout control's font.
    void setCaptionFont(const QFont &font);
    void clearCaptionFont();
    bool hasCaptionFont() const { return m_captionFont.has_value(); }
    QFont captionFont() const;

    // Hidden elements keep their place in the group but take no room.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The size the user gave (pixels); 0 lets the element take its natural
    // size in that direction.
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setWidth(int width);
    void setHeight(int height);
    void setSize(int width, int height);

    // Moves the element into Group before the element now at Index (-1: at
    // the end). Refused (false) for the root and for a move into the
    // element itself or one of its own groups.
    bool moveTo(TLayoutGroup *group, int index = -1);

    // The frame the element is shown in (a child of the layout control).
    QWidget *frame() const { return m_frame; }

protected:
    TLayoutElement(Kind kind, TLayoutControl *control, const QString &name, const QString &caption);
    void changed();

private:
    friend class TLayoutControl;
    friend class TLayoutGroup;
    Kind m_kind;
    TLayoutControl *m_control;
    TLayoutGroup *m_parent = nullptr;
    QString m_caption;
    QString m_defaultCaption;
    bool m_captionVisible = true;
    std::optional<QFont> m_captionFont;
    bool m_visible = true;
    int m_width = 0;
    int m_height = 0;
    QWidget *m_frame = nullptr;
    QLabel *m_captionLabel = nullptr;
};

// An item: a control with its caption on the left.
class TLayoutItem : public TLayoutElement {
    Q_OBJECT
public:
    // The control shown; none when it was never given or has been freed.
    QWidget *control() const { return m_controlWidget; }
    // Puts Control in the item in place of the one it holds, which is
    // handed back (as a child of the layout control, hidden) and not freed.
    QWidget *setControl(QWidget *control);

private:
    friend class TLayoutControl;
    friend class TLayoutGroup;
    TLayoutItem(TLayoutControl *control, const QString &name, const QString &caption);
    QPointer<QWidget> m_controlWidget;
    // The name of the control the item was made for (kept when the control
    // is freed, so the stream still names it).
    QString m_controlName;
};

// A group: elements one under another (vertical) or side by side
// (horizontal), framed with its caption unless the caption is hidden.
class TLayoutGroup : public TLayoutElement {
    Q_OBJECT
public:
    enum class Direction { Vertical, Horizontal };

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    int count() const { return m_elements.size(); }
    TLayoutElement *element(int index) const { return m_elements.value(index); }
    const QList<TLayoutElement *> &elements() const { return m_elements; }

    // New elements at Index (-1: at the end). A blank name takes the first
    // free one of its kind ("LayoutItem1", "LayoutGroup1" …); a name in use
    // is made unique the same way.
    TLayoutItem *addItem(QWidget *control, const QString &caption, const QString &name = QString(),
                         int index = -1);
    TLayoutGroup *addGroup(const QString &caption, const QString &name = QString(), int index = -1);
    TLayoutElement *addLabel(const QString &caption, const QString &name = QString(), int index = -1);
    TLayoutElement *addEmptySpace(const QString &name = QString(), int index = -1);
    TLayoutElement *addSeparator(const QString &name = QString(), int index = -1);

private:
    friend class TLayoutControl;
    friend class TLayoutElement;
    TLayoutGroup(TLayoutControl *control, const QString &name, const QString &caption);
    void insertElement(TLayoutElement *element, int index);
    TLayoutElement *addPlain(Kind kind, const QString &stem, const QString &caption, const QString &name, int index);
    Direction m_direction = Direction::Vertical;
    QList<TLayoutElement *> m_elements;
    // Made by a drop beside an element: such a group goes again when it
    // holds one element or none.
    bool m_autoGroup = false;
    QWidget *m_box = nullptr;
};

class TLayoutControl : public QWidget, public TLayoutStreamable {
    Q_OBJECT
    Q_PROPERTY(bool customizing READ isCustomizing WRITE setCustomizing)
public:
    // The root group takes RootName ("LayoutControlGroup_Root" on the
    // edit view); its caption is hidden.
    explicit TLayoutControl(QWidget *parent = nullptr,
                            const QString &RootName = QStringLiteral("LayoutControlGroup_Root"));
    ~TLayoutControl() override;

    TLayoutGroup *root() const { return m_root; }
    // Every element under the root, depth first in layout order (the root
    // itself not included).
    QList<TLayoutElement *> allElements() const;
    // The element of that name anywhere in the layout (the root included);
    // none when there is none.
    TLayoutElement *findElement(const QString &name) const;
    TLayoutItem *findItem(const QString &name) const;
    // The item holding Control, anywhere in the layout.
    TLayoutItem *itemOfControl(const QWidget *control) const;
    // Frees an element with what it holds (a group's elements too); an
    // item's control is kept as a hidden child of the layout control. The
    // root cannot be removed.
    void removeElement(TLayoutElement *element);

    // Many changes with one arrangement at the end.
    void beginUpdate();
    void endUpdate();

    // Customisation: the user arranges the layout with the mouse while the
    // controls take no input. Starting and ending it raise
    // customizationChanged.
    bool isCustomizing() const { return m_customizing; }
    void setCustomizing(bool on);
    // The element picked in customisation; none outside it.
    TLayoutElement *selectedElement() const { return m_selected; }
    void setSelectedElement(TLayoutElement *element);
    // The panel listing the hidden elements while customising.
    QWidget *customizePanel() const;
    // The layer over the layout that takes the mouse while customising.
    QWidget *customizeOverlay() const;

    // The layout as JSON: the groups and their elements in order, each
    // with its kind, name, caption (and default caption), caption shown,
    // visibility and sizes; items also name their control.
    QByteArray saveToJson() const;
    // Arranges the layout as a stream of saveToJson describes it: items
    // find their controls by control name (else by item name); an item
    // whose control is no longer there comes back empty; items and other
    // elements the stream does not name stay, appended to the root. An
    // empty stream changes nothing. A stream that cannot be read throws
    // LayoutError and leaves the layout as it was.
    void loadFromJson(const QByteArray &json);

    // TLayoutStreamable
    QString layoutName() const override { return objectName(); }
    QByteArray storeLayoutToStream() const override { return saveToJson(); }
    void restoreLayoutFromStream(const QByteArray &stream) override { loadFromJson(stream); }

signals:
    // Customisation started (true) or ended (false).
    void customizationChanged(bool on);
    // The user changed the arrangement while customising (moved, resized,
    // renamed, hid or showed an element).
    void layoutChanged();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TLayoutElement;
    friend class TLayoutGroup;
    friend class TLayoutItem;
    friend class TLayoutOverlay;
    friend class TLayoutCustomizePanel;
    QString uniqueName(const QString &name, const QString &stem) const;
    void arrangeElement(TLayoutElement *element);
    // What the customisation does with the mouse and the menu.
    void dropElement(TLayoutElement *element, TLayoutGroup *group, int index, bool wrap,
                     TLayoutGroup::Direction wrapDirection, TLayoutElement *beside, bool after);
    void wrapInGroup(TLayoutElement *element);
    void ungroup(TLayoutGroup *group);
    void tidyAutoGroup(TLayoutGroup *group);
    void hideElement(TLayoutElement *element);
    void refreshCustomizePanel();
    void registerElement(TLayoutElement *element);
    void forgetElement(TLayoutElement *element);
    // Lays every frame out again (or once the update ends).
    void arrange();
    void arrangeGroup(TLayoutGroup *group);
    void userChanged();

    TLayoutGroup *m_root = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    TLayoutOverlay *m_overlay = nullptr;
    TLayoutCustomizePanel *m_panel = nullptr;
    QList<TLayoutElement *> m_registry;
    TLayoutElement *m_selected = nullptr;
    int m_updateDepth = 0;
    bool m_arrangePending = false;
    bool m_customizing = false;
};

} // namespace ui
