/*
 * Lays out controls in a tree of groups, items, labels, empty spaces and separators, lets the user
 * rearrange that tree with the mouse, and writes and reads it as JSON. The elements are the model:
 * a setter changes a field and asks for arrange(), which rebuilds the Qt layouts of the frames
 * from the tree. A registry lists the elements, the root included, and names are looked up there,
 * while the groups' lists give order and nesting. Between beginUpdate and endUpdate arrange() only
 * notes that it is wanted, so changes made in several steps must sit inside such a pair. The
 * overlay and the panel turn gestures into calls on the control, and these end in userChanged,
 * which emits layoutChanged.
 */
#include "platform/ui/layoutcontrol.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <memory>

namespace ui {

namespace {

// The distance counts to both sides of the edge: with the right edge at x 100, the mouse grips it
// from 96 to 104.
constexpr int kEdgeGrip = 4;    // pixels at an element's right and bottom edge that resize it
// Also the least width and height of an empty space that has no size of its own, so that it can
// still be seen and hit.
constexpr int kMinimumSize = 10; // the smallest size a resize leaves
const char *const kStreamKind = "TLayoutControl";
// Loading accepts versions 1 up to this one, so raising it keeps older streams readable and
// refuses newer ones.
constexpr int kStreamVersion = 1;

// These words are stored in saved layouts. A changed word makes the streams that hold the old one
// unreadable, since kindOfWord finds no kind for it.
QString kindWord(TLayoutElement::Kind kind)
{
    switch (kind) {
    case TLayoutElement::Kind::Item: return QStringLiteral("item");
    case TLayoutElement::Kind::Group: return QStringLiteral("group");
    case TLayoutElement::Kind::Label: return QStringLiteral("label");
    case TLayoutElement::Kind::EmptySpace: return QStringLiteral("emptySpace");
    case TLayoutElement::Kind::Separator: return QStringLiteral("separator");
    }
    return QString();
}

// Goes back from word to kind by trying each kind through kindWord, so the spelling is kept in one
// place. A new kind has to join this list too, or a layout saved with it is refused when read.
std::optional<TLayoutElement::Kind> kindOfWord(const QString &word)
{
    for (TLayoutElement::Kind k : {TLayoutElement::Kind::Item, TLayoutElement::Kind::Group,
                                   TLayoutElement::Kind::Label, TLayoutElement::Kind::EmptySpace,
                                   TLayoutElement::Kind::Separator})
        if (kindWord(k) == word)
            return k;
    return std::nullopt;
}

// The answer is what makes the casts to TLayoutGroup in this code valid; null is no group.
bool isGroup(const TLayoutElement *e) { return e && e->kind() == TLayoutElement::Kind::Group; }

// Shown: the element and every group above it visible.
bool isShown(const TLayoutElement *e)
{
    for (; e; e = e->parentGroup())
        if (!e->isVisible())
            return false;
    return true;
}

// The root has depth 0, its own elements 1, and so on. The overlay uses this to tell the innermost
// of several nested frames.
int depthOf(const TLayoutElement *e)
{
    int depth = 0;
    for (; e && e->parentGroup(); e = e->parentGroup())
        ++depth;
    return depth;
}

// An element counts as within itself. moveTo and dropElement rely on that to refuse a group as its
// own target or as that of a group it holds; such a move would close the parent chain into a ring,
// and the walks up to the root would not end.
bool isWithin(const TLayoutElement *e, const TLayoutElement *ancestor)
{
    for (; e; e = e->parentGroup())
        if (e == ancestor)
            return true;
    return false;
}

// An element as a stream describes it, read whole before the layout is
// touched.
struct StreamNode {
    TLayoutElement::Kind kind = TLayoutElement::Kind::Item;
    QString name;
    // The object name of the control the item holds; loading finds the item by it.
    QString control;
    QString caption;
    QString defaultCaption;
    bool captionVisible = true;
    bool visible = true;
    // 0 stands for the natural size, here and for the height.
    int width = 0;
    int height = 0;
    bool horizontal = false;
    bool autoGroup = false;
    std::vector<StreamNode> elements;
};

// Throws LayoutError. Being marked as not returning, it lets readNode go on after a check as if
// the check had passed, as where the kind is dereferenced.
[[noreturn]] void unreadable(const QString &why)
{
    throw LayoutError(QStringLiteral("The layout cannot be read: %1").arg(why).toStdString());
}

// Turns one JSON element and, for a group, what it holds into plain nodes without touching the
// layout. A wrong kind, name or element list throws; other missing values take their defaults.
StreamNode readNode(const QJsonValue &value, int depth)
{
    if (!value.isObject())
        unreadable(QStringLiteral("an element is not an object"));
    // The root comes in at depth 0, so 64 levels below it are read and the 65th is refused. This
    // bounds the recursion here and in the build step that follows.
    if (depth > 64)
        unreadable(QStringLiteral("the groups are nested too deeply"));
    const QJsonObject o = value.toObject();
    StreamNode n;
    // A missing kind reads as an empty word, which matches none of the kinds and is refused below.
    const std::optional<TLayoutElement::Kind> kind = kindOfWord(o.value(QLatin1String("kind")).toString());
    if (!kind)
        unreadable(QStringLiteral("an element of unknown kind \"%1\"").arg(o.value(QLatin1String("kind")).toString()));
    n.kind = *kind;
    // The name has to be there as a string but may be empty: uniqueName then makes one when the
    // element has to be created.
    if (!o.value(QLatin1String("name")).isString())
        unreadable(QStringLiteral("an element has no name"));
    n.name = o.value(QLatin1String("name")).toString();
    n.control = o.value(QLatin1String("control")).toString();
    n.caption = o.value(QLatin1String("caption")).toString();
    // Without a default caption of its own the element takes the caption, so that resetting the
    // caption has something to go back to.
    n.defaultCaption = o.value(QLatin1String("defaultCaption")).toString(n.caption);
    n.captionVisible = o.value(QLatin1String("captionVisible")).toBool(true);
    n.visible = o.value(QLatin1String("visible")).toBool(true);
    // A negative size becomes 0, the natural size, and so does a value that is no whole number:
    // both -20 and 12.5 end as 0.
    n.width = qMax(0, o.value(QLatin1String("width")).toInt(0));
    n.height = qMax(0, o.value(QLatin1String("height")).toInt(0));
    n.horizontal = o.value(QLatin1String("direction")).toString() == QLatin1String("horizontal");
    n.autoGroup = o.value(QLatin1String("auto")).toBool(false);
    if (n.kind == TLayoutElement::Kind::Group) {
        const QJsonValue elements = o.value(QLatin1String("elements"));
        // A group without the key is an empty group; a key holding anything but a list is an
        // error.
        if (!elements.isUndefined() && !elements.isArray())
            unreadable(QStringLiteral("the elements of group \"%1\" are not a list").arg(n.name));
        for (const QJsonValue &child : elements.toArray())
            n.elements.push_back(readNode(child, depth + 1));
    }
    return n;
}

// Writes an element and, for a group, its elements in their order. Hidden ones are written as
// well, so that their place is kept.
QJsonObject writeNode(const TLayoutElement *e)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kindWord(e->kind()));
    o.insert(QStringLiteral("name"), e->objectName());
    o.insert(QStringLiteral("caption"), e->caption());
    o.insert(QStringLiteral("defaultCaption"), e->defaultCaption());
    o.insert(QStringLiteral("captionVisible"), e->isCaptionVisible());
    o.insert(QStringLiteral("visible"), e->isVisible());
    o.insert(QStringLiteral("width"), e->width());
    o.insert(QStringLiteral("height"), e->height());
    if (e->kind() == TLayoutElement::Kind::Item) {
        const auto *item = static_cast<const TLayoutItem *>(e);
        // An item without a control writes an empty name here, and loading then matches it by the
        // item's own name.
        o.insert(QStringLiteral("control"), item->control() ? item->control()->objectName() : QString());
    }
    if (isGroup(e)) {
        const auto *g = static_cast<const TLayoutGroup *>(e);
        o.insert(QStringLiteral("direction"), g->direction() == TLayoutGroup::Direction::Horizontal
                                                  ? QStringLiteral("horizontal")
                                                  : QStringLiteral("vertical"));
        QJsonArray elements;
        for (const TLayoutElement *child : g->elements())
            elements.append(writeNode(child));
        o.insert(QStringLiteral("elements"), elements);
    }
    return o;
}

// Labels, empty spaces and separators hold nothing beyond the base; arrangeElement tells them
// apart by kind.
class TPlainElement : public TLayoutElement {
public:
    TPlainElement(Kind kind, TLayoutControl *control, const QString &name, const QString &caption)
        : TLayoutElement(kind, control, name, caption)
    {
    }
};

} // namespace

// ---------------------------------------------------------------- overlay

// The layer over the layout while it is customised: it takes the mouse and
// the keys, so the controls underneath take no input, and draws the
// selection and where a drop would go.
class TLayoutOverlay : public QWidget {
public:
    explicit TLayoutOverlay(TLayoutControl *control, QWidget *parent) : QWidget(parent), m_control(control)
    {
        setObjectName(QStringLiteral("LayoutCustomizeOverlay"));
        // Without tracking, moves arrive only while a button is held, and the cursor could not
        // change over an edge that can be dragged.
        setMouseTracking(true);
        // The layer needs the focus to receive Delete, F2 and Escape.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    // The element's frame in this layer's coordinates.
    QRect rectOf(const TLayoutElement *e) const
    {
        // The layer covers its parent, the content widget, from (0, 0), so a position in the
        // parent is also one in this layer. The frame must lie somewhere inside the content.
        const QWidget *f = e->frame();
        return QRect(f->mapTo(parentWidget(), QPoint(0, 0)), f->size());
    }

    // The deepest shown element at Pos, none leaving out Skip and what it
    // holds; the root when nothing else is there.
    TLayoutElement *elementAt(const QPoint &pos, const TLayoutElement *skip = nullptr) const
    {
        // A frame lies inside its group's frame, so a point over an item is inside both; the
        // greater depth picks the item. The root is not among allElements and comes in only as the
        // fallback.
        TLayoutElement *best = nullptr;
        int bestDepth = -1;
        for (TLayoutElement *e : m_control->allElements()) {
            if (!isShown(e) || (skip && isWithin(e, skip)) || !rectOf(e).contains(pos))
                continue;
            const int d = depthOf(e);
            if (d > bestDepth) {
                best = e;
                bestDepth = d;
            }
        }
        return best ? best : m_control->root();
    }

    // Lays a line edit over the element with its caption. A rename already under way is finished
    // first and its text kept. The root cannot be renamed, and null is ignored, which lets F2 call
    // this with nothing selected.
    void beginRename(TLayoutElement *e)
    {
        if (!e || e == m_control->root())
            return;
        endRename(true);
        m_renaming = e;
        m_editor = new QLineEdit(this);
        m_editor->setObjectName(QStringLiteral("edtLayoutCaption"));
        m_editor->setText(e->caption());
        const QRect r = rectOf(e);
        // The edit is between 120 and 240 pixels wide: over an element 80 wide it takes 120, over
        // one 500 wide 240.
        m_editor->setGeometry(r.left(), r.top(), qMax(120, qMin(r.width(), 240)), m_editor->sizeHint().height());
        m_editor->show();
        m_editor->setFocus();
        m_editor->selectAll();
        m_editor->installEventFilter(this);
        connect(m_editor, &QLineEdit::returnPressed, this, [this] { endRename(true); });
    }

    // Closes the caption edit, taking its text over when keep is set. It may be called with no
    // edit open, as several paths lead here for the same edit: Enter, a click, the loss of focus
    // and the end of customising.
    void endRename(bool keep)
    {
        if (!m_editor)
            return;
        QLineEdit *editor = m_editor;
        // Cleared before anything else happens, so that a second call, such as the queued one from
        // the focus loss, finds no edit and returns.
        m_editor = nullptr;
        if (keep && m_renaming && editor->text() != m_renaming->caption()) {
            m_renaming->setCaption(editor->text());
            m_control->userChanged();
        }
        m_renaming = nullptr;
        // Hiding the edit takes its focus away; with the filter still in place that would queue
        // another endRename.
        editor->removeEventFilter(this);
        editor->hide();
        // Enter gets here from a signal of the edit itself, so it may not be deleted before that
        // signal has returned.
        editor->deleteLater();
        setFocus();
    }

    // Forgets the press, the resize and the drag. A size already dragged stays, and
    // m_changedByGesture is left as it is, so after Escape in the middle of a resize the release
    // of the button still reports the change.
    void cancelGesture()
    {
        m_pressed = nullptr;
        m_resizing = ResizeNone;
        m_dragging = false;
        m_drop = Drop();
        update();
    }

    QLineEdit *renameEditor() const { return m_editor; }

protected:
    enum Resize { ResizeNone, ResizeWidth, ResizeHeight };

    // The right edge is tested first and so wins in the corner where both edges are in reach.
    Resize gripAt(const TLayoutElement *e, const QPoint &pos) const
    {
        if (!e || e == m_control->root())
            return ResizeNone;
        const QRect r = rectOf(e);
        if (qAbs(pos.x() - r.right()) <= kEdgeGrip && pos.y() >= r.top() && pos.y() <= r.bottom())
            return ResizeWidth;
        if (qAbs(pos.y() - r.bottom()) <= kEdgeGrip && pos.x() >= r.left() && pos.x() <= r.right())
            return ResizeHeight;
        return ResizeNone;
    }

    // The resize grip of the element under the mouse, or of an element
    // whose edge lies just outside the one under it.
    TLayoutElement *gripElement(const QPoint &pos, Resize *how) const
    {
        // Goes from the innermost element outward, so where an item's edge and its group's edge
        // are both in reach the item is resized.
        for (TLayoutElement *e = elementAt(pos); e && e != m_control->root(); e = e->parentGroup())
            if ((*how = gripAt(e, pos)) != ResizeNone)
                return e;
        // A mouse just past an edge is no longer inside the element it belongs to, so points 4
        // pixels to the left and above are tried too. With a right edge at 100 and the mouse at
        // 103, the probe at 99 finds the element and the distance of 3 still grips.
        for (const QPoint probe : {pos - QPoint(kEdgeGrip, 0), pos - QPoint(0, kEdgeGrip)}) {
            TLayoutElement *e = elementAt(probe);
            if (e != m_control->root() && (*how = gripAt(e, pos)) != ResizeNone)
                return e;
        }
        *how = ResizeNone;
        return nullptr;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A click elsewhere accepts a caption still being typed.
        endRename(true);
        setFocus();
        const QPoint pos = event->position().toPoint();
        // Other buttons select but start no gesture; a hit on the root clears the selection.
        if (event->button() != Qt::LeftButton) {
            m_control->setSelectedElement(elementAt(pos) == m_control->root() ? nullptr : elementAt(pos));
            return;
        }
        Resize how = ResizeNone;
        // Tested before a drag, because the inner side of the edge belongs to the element as well
        // and would otherwise start moving it.
        if (TLayoutElement *e = gripElement(pos, &how)) {
            m_pressed = e;
            m_resizing = how;
            m_control->setSelectedElement(e);
            return;
        }
        TLayoutElement *e = elementAt(pos);
        m_pressed = e == m_control->root() ? nullptr : e;
        m_pressPos = pos;
        m_control->setSelectedElement(m_pressed);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        // With no gesture under way the mouse only gets the cursor of the edge it is over.
        if (!(event->buttons() & Qt::LeftButton) || !m_pressed) {
            Resize how = ResizeNone;
            gripElement(pos, &how);
            setCursor(how == ResizeWidth ? Qt::SizeHorCursor : how == ResizeHeight ? Qt::SizeVerCursor : Qt::ArrowCursor);
            return;
        }
        if (m_resizing != ResizeNone) {
            // The size runs from the element's left or top to the mouse, both pixels counted: left
            // 20 and mouse at 119 give a width of 100. Each step arranges the layout at once,
            // while layoutChanged waits for the release.
            const QRect r = rectOf(m_pressed);
            if (m_resizing == ResizeWidth)
                m_pressed->setWidth(qMax(kMinimumSize, pos.x() - r.left() + 1));
            else
                m_pressed->setHeight(qMax(kMinimumSize, pos.y() - r.top() + 1));
            m_changedByGesture = true;
            update();
            return;
        }
        // A click with a slightly shaking hand stays a click. Once the distance is reached the
        // drag goes on, even if the mouse comes back to where it began.
        if (!m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging) {
            m_drop = dropAt(pos);
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Copied because cancelGesture clears these members before they are used below.
        TLayoutElement *pressed = m_pressed;
        const bool dragging = m_dragging;
        const bool resized = m_changedByGesture;
        m_changedByGesture = false;
        if (dragging && pressed) {
            // Worked out before cancelGesture, since dropAt leaves out the pressed element and
            // needs m_pressed for that. The gesture is then ended before the drop, which
            // rearranges the layout and emits layoutChanged.
            const Drop d = dropAt(event->position().toPoint());
            cancelGesture();
            if (d.group)
                m_control->dropElement(pressed, d.group, d.index, d.wrap, d.wrapDirection, d.beside, d.after);
            return;
        }
        cancelGesture();
        if (resized)
            m_control->userChanged();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        TLayoutElement *e = elementAt(event->position().toPoint());
        if (e != m_control->root())
            beginRename(e);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        TLayoutElement *e = elementAt(event->pos());
        if (e == m_control->root())
            e = nullptr;
        // From here on null stands for the root: the menu then offers the three commands that add
        // something and nothing else.
        m_control->setSelectedElement(e);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pumnuLayoutCustomize"));
        if (e) {
            connect(menu.addAction(tr("Rename")), &QAction::triggered, this, [this, e] { beginRename(e); });
            connect(menu.addAction(tr("Reset Caption")), &QAction::triggered, this, [this, e] {
                e->setCaption(e->defaultCaption());
                m_control->userChanged();
            });
            QAction *caption = menu.addAction(tr("Show Caption"));
            caption->setCheckable(true);
            caption->setChecked(e->isCaptionVisible());
            connect(caption, &QAction::toggled, this, [this, e](bool on) {
                e->setCaptionVisible(on);
                m_control->userChanged();
            });
            connect(menu.addAction(tr("Reset Size")), &QAction::triggered, this, [this, e] {
                e->setSize(0, 0);
                m_control->userChanged();
            });
            connect(menu.addAction(tr("Hide")), &QAction::triggered, this, [this, e] { m_control->hideElement(e); });
            menu.addSeparator();
            connect(menu.addAction(tr("Group")), &QAction::triggered, this, [this, e] { m_control->wrapInGroup(e); });
            if (isGroup(e)) {
                auto *g = static_cast<TLayoutGroup *>(e);
                QAction *horizontal = menu.addAction(tr("Side by Side"));
                horizontal->setCheckable(true);
                horizontal->setChecked(g->direction() == TLayoutGroup::Direction::Horizontal);
                connect(horizontal, &QAction::toggled, this, [this, g](bool on) {
                    g->setDirection(on ? TLayoutGroup::Direction::Horizontal : TLayoutGroup::Direction::Vertical);
                    m_control->userChanged();
                });
                connect(menu.addAction(tr("Ungroup")), &QAction::triggered, this, [this, g] { m_control->ungroup(g); });
            }
            menu.addSeparator();
        }
        // A new element goes to the end of a clicked group, right behind any other clicked
        // element, or to the end of the root. Behind an item at index 2 it is added at 3; -1 means
        // the end.
        TLayoutGroup *target = isGroup(e) ? static_cast<TLayoutGroup *>(e) : e ? e->parentGroup() : m_control->root();
        const int at = e && !isGroup(e) ? e->index() + 1 : -1;
        connect(menu.addAction(tr("Add Group")), &QAction::triggered, this, [this, target, at] {
            target->addGroup(tr("Group"), QString(), at);
            m_control->userChanged();
        });
        connect(menu.addAction(tr("Add Empty Space")), &QAction::triggered, this, [this, target, at] {
            target->addEmptySpace(QString(), at);
            m_control->userChanged();
        });
        connect(menu.addAction(tr("Add Separator")), &QAction::triggered, this, [this, target, at] {
            target->addSeparator(QString(), at);
            m_control->userChanged();
        });
        menu.exec(event->globalPos());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        TLayoutElement *e = m_control->selectedElement();
        switch (event->key()) {
        case Qt::Key_Delete:
            // Delete hides the element rather than removing it; the panel lists it and can show it
            // again.
            if (e)
                m_control->hideElement(e);
            return;
        case Qt::Key_F2:
            beginRename(e);
            return;
        case Qt::Key_Escape:
            cancelGesture();
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_editor) {
            // Taken here, before the line edit sees it, so that Escape drops the typed text and
            // the old caption stays.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                endRename(false);
                return true;
            }
            if (event->type() == QEvent::FocusOut) {
                // Queued because the edit is still handling its own focus event, and endRename
                // hides it. By the time the call runs the rename may be over, in which case it
                // does nothing.
                QMetaObject::invokeMethod(this, [this] { endRename(true); }, Qt::QueuedConnection);
                return false;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor accent = palette().color(QPalette::Highlight);
        // Every element outlined, so that empty spaces and groups can be found.
        p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
        for (TLayoutElement *e : m_control->allElements())
            if (isShown(e))
                p.drawRect(rectOf(e).adjusted(0, 0, -1, -1));
        if (TLayoutElement *e = m_control->selectedElement(); e && isShown(e)) {
            const QRect r = rectOf(e).adjusted(0, 0, -1, -1);
            p.setPen(QPen(accent, 2));
            p.drawRect(r);
            // The two marks sit at the middle of the edges that resize, but the whole length of
            // those edges can be gripped, see gripAt.
            p.fillRect(QRect(r.right() - 2, r.center().y() - 3, 5, 7), accent);
            p.fillRect(QRect(r.center().x() - 3, r.bottom() - 2, 7, 5), accent);
        }
        if (m_dragging && m_drop.group)
            p.fillRect(m_drop.line, accent);
    }

private:
    struct Drop {
        TLayoutGroup *group = nullptr;
        // The place in the group's full list, hidden elements and the dragged one included; -1 is
        // the end. moveTo allows for the dragged element leaving the same list.
        int index = -1;
        bool wrap = false;
        TLayoutGroup::Direction wrapDirection = TLayoutGroup::Direction::Horizontal;
        // Together with after, this counts only for a drop that wraps; dropElement goes by group
        // and index otherwise.
        TLayoutElement *beside = nullptr;
        bool after = false;
        QRect line;
    };

    // Where the pressed element would go dropped at Pos: into a group
    // (among its elements by position), before or after an element, or
    // beside it in a new group across the group's direction (the outer
    // quarters of the element).
    Drop dropAt(const QPoint &pos) const
    {
        Drop d;
        // The dragged element and what it holds are passed over, so a group is not offered as a
        // target for itself. A point over the dragged element finds the group around it.
        TLayoutElement *t = elementAt(pos, m_pressed);
        const QRect r = rectOf(t);
        if (isGroup(t)) {
            auto *g = static_cast<TLayoutGroup *>(t);
            const bool horizontal = g->direction() == TLayoutGroup::Direction::Horizontal;
            d.group = g;
            d.index = -1;
            QRect last;
            // Goes before the first shown element whose centre lies beyond the mouse. With centres
            // at 50 and 150 in a row, x 120 goes before the second one, and x 200 passes both and
            // goes to the end.
            for (TLayoutElement *child : g->elements()) {
                if (!child->isVisible() || child == m_pressed)
                    continue;
                const QRect cr = rectOf(child);
                if ((horizontal ? pos.x() < cr.center().x() : pos.y() < cr.center().y())) {
                    // Hidden elements are skipped as targets but still count in the index, which
                    // is a position in the whole list.
                    d.index = child->index();
                    d.line = horizontal ? QRect(cr.left() - 2, cr.top(), 3, cr.height())
                                        : QRect(cr.left(), cr.top() - 2, cr.width(), 3);
                    return d;
                }
                last = cr;
            }
            // With no shown element to set the mark beside, it runs along the top inside the
            // group.
            if (last.isNull())
                d.line = QRect(r.left() + 2, r.top() + 2, r.width() - 4, 3);
            else
                d.line = horizontal ? QRect(last.right(), last.top(), 3, last.height())
                                    : QRect(last.left(), last.bottom(), last.width(), 3);
            return d;
        }
        // The root is a group and was dealt with above, so this element has a parent.
        TLayoutGroup *g = t->parentGroup();
        const bool horizontal = g->direction() == TLayoutGroup::Direction::Horizontal;
        // Measured across the group's direction: the height in a row, the width in a column. For
        // an element 40 high in a row, the top 10 and the bottom 10 pixels wrap it with the
        // dragged one in a new column; the 20 or so between them place the dragged one to its left
        // or right.
        const int across = horizontal ? pos.y() - r.top() : pos.x() - r.left();
        const int acrossSize = horizontal ? r.height() : r.width();
        d.group = g;
        d.beside = t;
        if (across < acrossSize / 4 || across > acrossSize - acrossSize / 4) {
            d.wrap = true;
            d.after = across > acrossSize / 2;
            d.wrapDirection = horizontal ? TLayoutGroup::Direction::Vertical : TLayoutGroup::Direction::Horizontal;
            d.line = horizontal ? QRect(r.left(), d.after ? r.bottom() - 1 : r.top(), r.width(), 3)
                                : QRect(d.after ? r.right() - 1 : r.left(), r.top(), 3, r.height());
            return d;
        }
        d.after = horizontal ? pos.x() > r.center().x() : pos.y() > r.center().y();
        // Beside an element at index 2 this gives 2 in its first half and 3 in its second.
        d.index = t->index() + (d.after ? 1 : 0);
        d.line = horizontal ? QRect(d.after ? r.right() - 1 : r.left() - 1, r.top(), 3, r.height())
                            : QRect(r.left(), d.after ? r.bottom() - 1 : r.top() - 1, r.width(), 3);
        return d;
    }

    TLayoutControl *m_control;
    // The element the gesture works on; null when the press hit the root, and the moves then start
    // nothing.
    TLayoutElement *m_pressed = nullptr;
    QPoint m_pressPos;
    Resize m_resizing = ResizeNone;
    bool m_dragging = false;
    // Set by each step of a resize and taken by the release, so pressing an edge without moving it
    // reports no change.
    bool m_changedByGesture = false;
    Drop m_drop;
    QLineEdit *m_editor = nullptr;
    TLayoutElement *m_renaming = nullptr;
};

// The panel beside the layout while it is customised: the hidden elements,
// to be shown again, and the end of the customisation.
class TLayoutCustomizePanel : public QFrame {
public:
    explicit TLayoutCustomizePanel(TLayoutControl *control) : QFrame(control), m_control(control)
    {
        setObjectName(QStringLiteral("pnlLayoutCustomize"));
        setFrameShape(QFrame::StyledPanel);
        setFixedWidth(190);
        auto *v = new QVBoxLayout(this);
        auto *title = new QLabel(tr("Customize"), this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        v->addWidget(title);
        auto *hint = new QLabel(tr("Drag items to arrange them, drag their right or bottom edge to size them, "
                                   "double-click to rename."),
                                this);
        hint->setWordWrap(true);
        v->addWidget(hint);
        v->addWidget(new QLabel(tr("Hidden Items"), this));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstHiddenItems"));
        v->addWidget(list, 1);
        showButton = new QPushButton(tr("Show"), this);
        showButton->setObjectName(QStringLiteral("btnShowItem"));
        v->addWidget(showButton);
        closeButton = new QPushButton(tr("Close"), this);
        closeButton->setObjectName(QStringLiteral("btnCloseCustomize"));
        v->addWidget(closeButton);
        connect(showButton, &QPushButton::clicked, this, [this] { showSelected(); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { showSelected(); });
        // Ends through the control, which closes the overlay, the panel and the selection
        // together.
        connect(closeButton, &QPushButton::clicked, this, [this] { m_control->setCustomizing(false); });
        hide();
    }

    void refresh()
    {
        // The rows are freed by clear(), so the current one is remembered by its element's name
        // and chosen again if it is still hidden.
        const QString current = list->currentItem() ? list->currentItem()->data(Qt::UserRole).toString() : QString();
        list->clear();
        for (TLayoutElement *e : m_control->allElements()) {
            // Looks at the element's own setting. An element inside a hidden group is not listed
            // unless it is hidden itself; it comes back with the group.
            if (e->isVisible())
                continue;
            // Empty spaces and separators are added without a caption and show their name instead.
            const QString text = e->caption().isEmpty() ? e->objectName() : e->caption();
            auto *row = new QListWidgetItem(text, list);
            // The row keeps the name and not the pointer, so an element removed in the meantime is
            // just not found.
            row->setData(Qt::UserRole, e->objectName());
            if (e->objectName() == current)
                list->setCurrentItem(row);
        }
        showButton->setEnabled(list->count() > 0);
    }

    QListWidget *list = nullptr;
    QPushButton *showButton = nullptr;
    QPushButton *closeButton = nullptr;

private:
    void showSelected()
    {
        // With no row chosen the button shows the first one.
        QListWidgetItem *row = list->currentItem();
        if (!row && list->count() > 0)
            row = list->item(0);
        if (!row)
            return;
        // setVisible arranges the layout, which refreshes this list and frees the row, so the name
        // has to be read before it and the row left alone after it.
        if (TLayoutElement *e = m_control->findElement(row->data(Qt::UserRole).toString())) {
            e->setVisible(true);
            m_control->userChanged();
        }
    }

    TLayoutControl *m_control;
};

// ---------------------------------------------------------------- elements

TLayoutElement::TLayoutElement(Kind kind, TLayoutControl *control, const QString &name, const QString &caption)
    : QObject(control), m_kind(kind), m_control(control), m_caption(caption), m_defaultCaption(caption)
{
    setObjectName(name);
    // The frame is made on the content widget, so that widget must exist before the first element.
    // It stays hidden there until arrangeGroup moves it into its group's box. The element itself
    // belongs to the control.
    auto *frame = new QFrame(control->m_content);
    frame->setObjectName(name + QStringLiteral("_Frame"));
    m_frame = frame;
    m_frame->hide();
}

// Leaves the frame alone: removeElement deletes it, and otherwise it goes with the widget that
// holds it.
TLayoutElement::~TLayoutElement() = default;

// The position counts hidden elements too; an element outside a group, such as the root, answers
// -1.
int TLayoutElement::index() const
{
    return m_parent ? int(m_parent->m_elements.indexOf(const_cast<TLayoutElement *>(this))) : -1;
}

// The setters end here, and each call rebuilds the whole layout unless an update is open. Changing
// several elements one by one is therefore best put between beginUpdate and endUpdate.
void TLayoutElement::changed() { m_control->arrange(); }

void TLayoutElement::setCaption(const QString &caption)
{
    m_caption = caption;
    changed();
}

void TLayoutElement::setCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    changed();
}

void TLayoutElement::setCaptionFont(const QFont &font)
{
    m_captionFont = font;
    changed();
}

void TLayoutElement::clearCaptionFont()
{
    m_captionFont.reset();
    changed();
}

QFont TLayoutElement::captionFont() const { return m_captionFont ? *m_captionFont : m_control->font(); }

void TLayoutElement::setVisible(bool visible)
{
    // With the root hidden, isShown would be false for everything, and no element could be found
    // with the mouse.
    if (this == m_control->root())
        visible = true;
    m_visible = visible;
    changed();
}

void TLayoutElement::setWidth(int width) { setSize(width, m_height); }
void TLayoutElement::setHeight(int height) { setSize(m_width, height); }

// 0 gives the element back its natural size, and a negative size is taken as 0.
void TLayoutElement::setSize(int width, int height)
{
    m_width = qMax(0, width);
    m_height = qMax(0, height);
    changed();
}

// Moves the element to a place in a group of the same control; -1 or an index past the end
// appends. The root, a null group, and the element itself or a group inside it as target are
// refused with false, and nothing changes.
bool TLayoutElement::moveTo(TLayoutGroup *group, int index)
{
    if (!m_parent || !group || group->layoutControl() != m_control || isWithin(group, this))
        return false;
    // The index counts the list as it is before the element leaves it. In A, B, C, moving A to 2
    // means before C; with A gone C is at 1, so the index drops to 1.
    if (group == m_parent && index > this->index())
        --index;
    m_parent->m_elements.removeOne(this);
    group->insertElement(this, index);
    changed();
    return true;
}

TLayoutItem::TLayoutItem(TLayoutControl *control, const QString &name, const QString &caption)
    : TLayoutElement(Kind::Item, control, name, caption)
{
}

// Puts a control into the item and returns the one it held, hidden and handed to the layout
// control. Returns null when there was none or when it is the same control, in which case nothing
// is arranged.
QWidget *TLayoutItem::setControl(QWidget *control)
{
    QWidget *old = m_controlWidget;
    if (old == control)
        return nullptr;
    // A control moves out of the item that held it.
    if (TLayoutItem *holder = control ? layoutControl()->itemOfControl(control) : nullptr)
        holder->setControl(nullptr);
    if (old) {
        // The old control no longer concerns this item, so its later destruction must not trigger
        // an arrangement.
        disconnect(old, &QObject::destroyed, layoutControl(), nullptr);
        old->hide();
        // Left inside the frame, the control would be destroyed with it when removeElement deletes
        // the frame.
        old->setParent(layoutControl());
    }
    m_controlWidget = control;
    if (control) {
        m_controlName = control->objectName();
        control->setParent(frame());
        // A control freed elsewhere leaves the item empty.
        TLayoutControl *lc = layoutControl();
        // The signal comes while the control is being torn down, so the arrangement is put off to
        // the event loop. The layout control is the context object, so the connection ends with
        // it.
        connect(control, &QObject::destroyed, lc, [lc] {
            QMetaObject::invokeMethod(lc, [lc] { lc->arrange(); }, Qt::QueuedConnection);
        });
    }
    changed();
    return old;
}

TLayoutGroup::TLayoutGroup(TLayoutControl *control, const QString &name, const QString &caption)
    : TLayoutElement(Kind::Group, control, name, caption)
{
    // The elements live in this box, apart from the frame, which carries the border and the
    // caption. arrangeGroup can thus rebuild the box's layout without touching the caption.
    m_box = new QWidget(frame());
    m_box->setObjectName(name + QStringLiteral("_Box"));
}

void TLayoutGroup::setDirection(Direction direction)
{
    m_direction = direction;
    changed();
}

// Only links the element: the caller must have taken it out of its former group and has to ask for
// the arrangement afterwards. An index that is negative or past the end appends.
void TLayoutGroup::insertElement(TLayoutElement *element, int index)
{
    if (index < 0 || index > m_elements.size())
        index = int(m_elements.size());
    m_elements.insert(index, element);
    element->m_parent = this;
}

TLayoutItem *TLayoutGroup::addItem(QWidget *control, const QString &caption, const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *item = new TLayoutItem(lc, lc->uniqueName(name, QStringLiteral("LayoutItem")), caption);
    lc->registerElement(item);
    insertElement(item, index);
    // setControl may also empty the item that held the control until now; the update holds back
    // the arrangements both changes ask for.
    lc->beginUpdate();
    item->setControl(control);
    lc->endUpdate();
    // With a null control setControl returns before it asks for an arrangement, so the new, empty
    // item is arranged by this call.
    item->changed();
    return item;
}

TLayoutGroup *TLayoutGroup::addGroup(const QString &caption, const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *group = new TLayoutGroup(lc, lc->uniqueName(name, QStringLiteral("LayoutGroup")), caption);
    lc->registerElement(group);
    insertElement(group, index);
    changed();
    return group;
}

TLayoutElement *TLayoutGroup::addPlain(Kind kind, const QString &stem, const QString &caption, const QString &name,
                                       int index)
{
    TLayoutControl *lc = layoutControl();
    auto *e = new TPlainElement(kind, lc, lc->uniqueName(name, stem), caption);
    // Set directly, as the element is not in a group yet and the arrangement follows below. Of
    // these kinds, a label alone starts with its caption showing.
    e->m_captionVisible = kind == Kind::Label;
    lc->registerElement(e);
    insertElement(e, index);
    changed();
    return e;
}

TLayoutElement *TLayoutGroup::addLabel(const QString &caption, const QString &name, int index)
{
    return addPlain(Kind::Label, QStringLiteral("LayoutLabel"), caption, name, index);
}

TLayoutElement *TLayoutGroup::addEmptySpace(const QString &name, int index)
{
    return addPlain(Kind::EmptySpace, QStringLiteral("LayoutEmptySpace"), QString(), name, index);
}

TLayoutElement *TLayoutGroup::addSeparator(const QString &name, int index)
{
    return addPlain(Kind::Separator, QStringLiteral("LayoutSeparator"), QString(), name, index);
}

// ---------------------------------------------------------------- control

TLayoutControl::TLayoutControl(QWidget *parent, const QString &RootName) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayoutControl"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("LayoutScroll"));
    // The content follows the size of the view and scrolls once it needs more room than that.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Has to come before the root group, whose constructor makes its frame on it.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("LayoutContent"));
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(6, 6, 6, 6);
    m_root = new TLayoutGroup(this, RootName, QString());
    m_root->m_captionVisible = false;
    // The root is in the registry, so names are checked against it as well, though allElements
    // leaves it out.
    registerElement(m_root);
    contentLayout->addWidget(m_root->frame());
    // Takes the height the root does not need, which keeps the root at the top.
    contentLayout->addStretch(1);
    // The overlay is in no layout, so eventFilter and setCustomizing give it the size of the
    // content.
    m_overlay = new TLayoutOverlay(this, m_content);
    m_content->installEventFilter(this);
    m_panel = new TLayoutCustomizePanel(this);
    outer->addWidget(m_panel);
    arrange();
}

TLayoutControl::~TLayoutControl()
{
    // The frames go with the content; the elements must not reach them.
    m_selected = nullptr;
    // Leaves an update open for good: a request to arrange that arrives while the children are
    // destroyed is noted and goes no further.
    m_updateDepth = 1;
}

// Lists a group before what it holds, in layout order, hidden elements included and the root left
// out.
QList<TLayoutElement *> TLayoutControl::allElements() const
{
    QList<TLayoutElement *> out;
    std::function<void(const TLayoutGroup *)> walk = [&](const TLayoutGroup *g) {
        for (TLayoutElement *e : g->elements()) {
            out << e;
            if (isGroup(e))
                walk(static_cast<const TLayoutGroup *>(e));
        }
    };
    walk(m_root);
    return out;
}

TLayoutElement *TLayoutControl::findElement(const QString &name) const
{
    for (TLayoutElement *e : m_registry)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

TLayoutItem *TLayoutControl::findItem(const QString &name) const
{
    TLayoutElement *e = findElement(name);
    return e && e->kind() == TLayoutElement::Kind::Item ? static_cast<TLayoutItem *>(e) : nullptr;
}

TLayoutItem *TLayoutControl::itemOfControl(const QWidget *control) const
{
    // Without this test null would match the first item that holds no control.
    if (!control)
        return nullptr;
    for (TLayoutElement *e : m_registry)
        if (e->kind() == TLayoutElement::Kind::Item && static_cast<TLayoutItem *>(e)->control() == control)
            return static_cast<TLayoutItem *>(e);
    return nullptr;
}

// Deletes the element and, for a group, everything in it. Controls survive: setControl(nullptr)
// hands them to the layout control first. The root and a pointer that is not in the registry are
// ignored.
void TLayoutControl::removeElement(TLayoutElement *element)
{
    if (!element || element == m_root || !m_registry.contains(element))
        return;
    beginUpdate();
    if (isGroup(element)) {
        auto *g = static_cast<TLayoutGroup *>(element);
        // Each inner call takes its element out of this list, which is what ends the loop. The
        // inner arrangements are held back by the update opened above.
        while (!g->m_elements.isEmpty())
            removeElement(g->m_elements.last());
    }
    if (element->kind() == TLayoutElement::Kind::Item)
        static_cast<TLayoutItem *>(element)->setControl(nullptr);
    if (TLayoutGroup *parent = element->m_parent)
        parent->m_elements.removeOne(element);
    element->m_parent = nullptr;
    if (m_selected == element)
        m_selected = nullptr;
    forgetElement(element);
    // Frames of elements that have moved on may still sit in this one's
    // until the next arrangement: they stay.
    for (TLayoutElement *other : std::as_const(m_registry))
        if (element->m_frame->isAncestorOf(other->m_frame)) {
            // moveTo changes the lists but not the frames. After ungroup has moved its elements
            // out, their frames still sit in the group's box, and deleting the group's frame would
            // take them along.
            other->m_frame->hide();
            other->m_frame->setParent(m_content);
        }
    delete element->m_frame;
    delete element;
    endUpdate();
    // endUpdate arranges only if something asked for it in between. Inside an outer update this
    // call leaves the request for the outer end.
    arrange();
}

void TLayoutControl::beginUpdate() { ++m_updateDepth; }

void TLayoutControl::endUpdate()
{
    // Pairs may be nested, and the outermost end does the arranging. An end without a begin does
    // nothing.
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_arrangePending)
        arrange();
}

void TLayoutControl::setCustomizing(bool on)
{
    if (on == m_customizing)
        return;
    m_customizing = on;
    if (on) {
        m_overlay->setGeometry(m_content->rect());
        m_overlay->raise();
        m_overlay->show();
        m_overlay->setFocus();
        refreshCustomizePanel();
        m_panel->show();
    } else {
        // A caption still being typed is kept, so layoutChanged can come before
        // customizationChanged.
        m_overlay->endRename(true);
        m_overlay->cancelGesture();
        m_overlay->hide();
        m_panel->hide();
        m_selected = nullptr;
    }
    emit customizationChanged(on);
}

void TLayoutControl::setSelectedElement(TLayoutElement *element)
{
    // Outside customising the selection is null whatever is asked for, and the root cannot be
    // selected.
    m_selected = m_customizing && element != m_root ? element : nullptr;
    m_overlay->update();
}

QWidget *TLayoutControl::customizePanel() const { return m_panel; }
QWidget *TLayoutControl::customizeOverlay() const { return m_overlay; }

QByteArray TLayoutControl::saveToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("layout"), QLatin1String(kStreamKind));
    o.insert(QStringLiteral("version"), kStreamVersion);
    o.insert(QStringLiteral("root"), writeNode(m_root));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Rebuilds the tree from a saved layout. Empty input leaves the layout as it is, and unreadable
// input throws LayoutError before anything has changed. Elements that match are reused, so their
// controls and pointers to them stay valid.
void TLayoutControl::loadFromJson(const QByteArray &json)
{
    if (json.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        unreadable(error.errorString());
    if (!doc.isObject() || doc.object().value(QLatin1String("layout")).toString() != QLatin1String(kStreamKind))
        unreadable(QStringLiteral("it is no layout of this control"));
    // A missing version reads as 0 and is refused.
    const int version = doc.object().value(QLatin1String("version")).toInt(0);
    if (version < 1 || version > kStreamVersion)
        unreadable(QStringLiteral("version %1 is not known").arg(version));
    const StreamNode root = readNode(doc.object().value(QLatin1String("root")), 0);
    if (root.kind != TLayoutElement::Kind::Group)
        unreadable(QStringLiteral("its root is no group"));

    // Read whole: now the layout is rearranged. Everything leaves its group
    // and is placed again as the stream says; what it does not name keeps
    // its former group, or goes to the end of the root.
    beginUpdate();
    const QList<TLayoutElement *> before = allElements();
    QHash<TLayoutElement *, TLayoutGroup *> formerParent;
    for (TLayoutElement *e : before)
        formerParent.insert(e, e->m_parent);
    // Both sides of the tree are undone, the parents here and the lists below. A list left filled
    // would hold an element twice after it is placed again.
    for (TLayoutElement *e : before)
        e->m_parent = nullptr;
    for (TLayoutElement *e : m_registry)
        if (isGroup(e))
            static_cast<TLayoutGroup *>(e)->m_elements.clear();
    // What has found its place. An element named twice in the stream is taken once, and the second
    // mention creates a new one.
    QSet<TLayoutElement *> placed;

    // Finds the existing element a node stands for. An item with a control is matched by the
    // control's name whatever the item is called; everything else goes by kind and own name.
    auto take = [&](const StreamNode &n) -> TLayoutElement * {
        for (TLayoutElement *e : before) {
            if (placed.contains(e) || e->kind() != n.kind)
                continue;
            if (n.kind == TLayoutElement::Kind::Item && !n.control.isEmpty()) {
                auto *item = static_cast<TLayoutItem *>(e);
                const QString controlName = item->control() ? item->control()->objectName() : QString();
                if (item->control() && controlName == n.control)
                    return e;
                // No falling back to the item's name here: an item with the same name but another
                // control is not the one meant.
                continue;
            }
            if (e->objectName() == n.name)
                return e;
        }
        return nullptr;
    };
    std::function<void(TLayoutGroup *, const StreamNode &)> build = [&](TLayoutGroup *group, const StreamNode &n) {
        for (const StreamNode &child : n.elements) {
            TLayoutElement *e = take(child);
            if (!e) {
                // The name may already belong to an element of another kind or to one placed
                // before, and then gets a number: Grp becomes Grp1.
                const QString name = uniqueName(child.name, QStringLiteral("LayoutItem"));
                switch (child.kind) {
                case TLayoutElement::Kind::Item: {
                    auto *item = new TLayoutItem(this, name, child.caption);
                    item->m_controlName = child.control;
                    e = item;
                    break;
                }
                case TLayoutElement::Kind::Group: e = new TLayoutGroup(this, name, child.caption); break;
                default: e = new TPlainElement(child.kind, this, name, child.caption); break;
                }
                e->m_defaultCaption = child.defaultCaption;
                registerElement(e);
            }
            placed.insert(e);
            // The fields are set directly; one arrangement at the end covers them all.
            e->m_caption = child.caption;
            e->m_captionVisible = child.captionVisible;
            e->m_visible = child.visible;
            e->m_width = child.width;
            e->m_height = child.height;
            // Appending in reading order gives the group the order of the stream.
            group->insertElement(e, -1);
            if (isGroup(e)) {
                auto *g = static_cast<TLayoutGroup *>(e);
                g->m_direction = child.horizontal ? TLayoutGroup::Direction::Horizontal : TLayoutGroup::Direction::Vertical;
                g->m_autoGroup = child.autoGroup;
                build(g, child);
            }
        }
    };
    // Of the root's own node the direction and the elements are used; its name, caption and size
    // are not.
    m_root->m_direction = root.horizontal ? TLayoutGroup::Direction::Horizontal : TLayoutGroup::Direction::Vertical;
    build(m_root, root);
    for (TLayoutElement *e : before) {
        if (placed.contains(e))
            continue;
        TLayoutGroup *former = formerParent.value(e);
        // An element the stream does not name stays in its group if the stream does not name that
        // group either. If G held A and B and the stream lists G with A alone, B goes to the end
        // of the root; if it names none of them, G moves there with both inside.
        TLayoutGroup *target = former && former != m_root && !placed.contains(former) ? former : m_root;
        target->insertElement(e, -1);
    }
    m_selected = nullptr;
    endUpdate();
    arrange();
    if (m_customizing)
        refreshCustomizePanel();
}

bool TLayoutControl::event(QEvent *e)
{
    // The shared width of the captions in a column is measured with the font, so a new font needs
    // a new arrangement.
    if (e->type() == QEvent::FontChange)
        arrange();
    return QWidget::event(e);
}

bool TLayoutControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        m_overlay->setGeometry(m_content->rect());
    return QWidget::eventFilter(watched, event);
}

// Gives the name back if it is free, else the name with the first free number: with Grid and Grid1
// taken, Grid2. An empty name takes the stem, which gets a number from the start. Nothing is
// reserved, so the element must be registered before the next name is asked for.
QString TLayoutControl::uniqueName(const QString &name, const QString &stem) const
{
    if (!name.isEmpty() && !findElement(name))
        return name;
    const QString base = name.isEmpty() ? stem : name;
    for (int n = 1;; ++n)
        if (!findElement(base + QString::number(n)))
            return base + QString::number(n);
}

void TLayoutControl::registerElement(TLayoutElement *element) { m_registry << element; }

void TLayoutControl::forgetElement(TLayoutElement *element) { m_registry.removeOne(element); }

// Rebuilds the layouts of the whole tree from the elements' fields, or only notes the wish while
// an update is open.
void TLayoutControl::arrange()
{
    if (m_updateDepth > 0) {
        m_arrangePending = true;
        return;
    }
    m_arrangePending = false;
    arrangeGroup(m_root);
    m_root->frame()->show();
    if (m_customizing) {
        refreshCustomizePanel();
        // The overlay has to stay above the frames, or the controls would get the mouse.
        m_overlay->raise();
        m_overlay->update();
    }
}

// Brings one frame in line with its element: size, caption, and a new inner layout according to
// the kind. For a group it calls arrangeGroup, which comes back here for each element, and so the
// whole tree is covered.
void TLayoutControl::arrangeElement(TLayoutElement *e)
{
    QWidget *frame = e->m_frame;
    if (e->m_width > 0)
        frame->setFixedWidth(e->m_width);
    else {
        // A fixed size sets minimum and maximum alike, so both are lifted, or the last size would
        // stay after a reset to 0.
        frame->setMinimumWidth(0);
        frame->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (e->m_height > 0)
        frame->setFixedHeight(e->m_height);
    else {
        frame->setMinimumHeight(0);
        frame->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    const bool wantsCaption = e->m_captionVisible && e != m_root && e->kind() != TLayoutElement::Kind::EmptySpace
        && e->kind() != TLayoutElement::Kind::Separator;
    if (wantsCaption && !e->m_captionLabel) {
        e->m_captionLabel = new QLabel(frame);
        e->m_captionLabel->setObjectName(e->objectName() + QStringLiteral("_Caption"));
    }
    if (e->m_captionLabel) {
        e->m_captionLabel->setText(e->m_caption);
        // An empty font sets nothing of its own, so the label follows the font of the widgets
        // around it.
        e->m_captionLabel->setFont(e->m_captionFont ? *e->m_captionFont : QFont());
        e->m_captionLabel->setVisible(wantsCaption);
        // Lifts the width arrangeGroup gave the label last time; in a row, or beside shorter
        // captions, it would leave a gap.
        e->m_captionLabel->setMinimumWidth(0);
        e->m_captionLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // A widget holds one layout at a time, so the old one must go before a new one is made.
    // Deleting a layout leaves its widgets alone.
    delete frame->layout();
    auto *frameWidget = static_cast<QFrame *>(frame);
    switch (e->kind()) {
    case TLayoutElement::Kind::Item: {
        auto *item = static_cast<TLayoutItem *>(e);
        frameWidget->setFrameShape(QFrame::NoFrame);
        auto *h = new QHBoxLayout(frame);
        h->setContentsMargins(0, 0, 0, 0);
        QWidget *c = item->control();
        // A caption sits level with a one-line control, at the top of a tall one.
        const bool tall = c && (c->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
        if (wantsCaption)
            h->addWidget(e->m_captionLabel, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
        if (c) {
            h->addWidget(c, 1);
            // setControl hides a control it takes out, so it is shown here once an item holds it
            // again. This happens at each arrangement: to keep a control out of sight, hide its
            // item.
            c->setVisible(true);
        } else {
            h->addStretch(1);
        }
        break;
    }
    case TLayoutElement::Kind::Group: {
        auto *g = static_cast<TLayoutGroup *>(e);
        const bool framed = e != m_root && e->m_captionVisible;
        frameWidget->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        auto *v = new QVBoxLayout(frame);
        v->setContentsMargins(framed ? QMargins(6, 4, 6, 6) : QMargins(0, 0, 0, 0));
        if (wantsCaption)
            v->addWidget(e->m_captionLabel);
        v->addWidget(g->m_box, 1);
        g->m_box->show();
        arrangeGroup(g);
        break;
    }
    case TLayoutElement::Kind::Label: {
        frameWidget->setFrameShape(QFrame::NoFrame);
        auto *h = new QHBoxLayout(frame);
        h->setContentsMargins(0, 0, 0, 0);
        if (wantsCaption)
            h->addWidget(e->m_captionLabel);
        h->addStretch(1);
        break;
    }
    case TLayoutElement::Kind::EmptySpace:
        frameWidget->setFrameShape(QFrame::NoFrame);
        // Without a size of its own the space is at least 10 by 10 and may grow; with width 30 and
        // no height it is 30 wide and at least 10 high.
        frame->setMinimumSize(e->m_width > 0 ? e->m_width : kMinimumSize, e->m_height > 0 ? e->m_height : kMinimumSize);
        break;
    case TLayoutElement::Kind::Separator: {
        // In a row the line stands upright between its neighbours, in a column it lies flat.
        const bool acrossRow = e->m_parent && e->m_parent->m_direction == TLayoutGroup::Direction::Horizontal;
        frameWidget->setFrameShape(acrossRow ? QFrame::VLine : QFrame::HLine);
        frameWidget->setFrameShadow(QFrame::Sunken);
        break;
    }
    }
}

void TLayoutControl::arrangeGroup(TLayoutGroup *group)
{
    // The first time the root's frame has no layout. arrangeElement makes it and calls back here,
    // where the test then fails and the work goes on; later calls skip this step.
    if (group == m_root && group->m_frame->layout() == nullptr) {
        arrangeElement(group);
        return;
    }
    QWidget *box = group->m_box;
    delete box->layout();
    const bool horizontal = group->m_direction == TLayoutGroup::Direction::Horizontal;
    QBoxLayout *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                    : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    int captionWidth = 0;
    for (TLayoutElement *e : std::as_const(group->m_elements)) {
        // An element that was created or moved since the last time still has its frame elsewhere.
        // setParent hides the frame, which is why it is shown again below.
        if (e->m_frame->parentWidget() != box)
            e->m_frame->setParent(box);
        arrangeElement(e);
        if (!e->m_visible) {
            e->m_frame->hide();
            continue;
        }
        // In a row the elements without a width share the spare room and those with one keep it.
        // In a column none is given a stretch.
        layout->addWidget(e->m_frame, horizontal && e->m_width == 0 ? 1 : 0);
        e->m_frame->show();
        // Captions 60 and 90 pixels wide both end up 90 wide, so the controls start at the same x.
        // Items in a nested group are lined up among themselves by that group's own pass.
        if (!horizontal && e->kind() == TLayoutElement::Kind::Item && e->m_captionVisible && e->m_captionLabel)
            captionWidth = qMax(captionWidth, e->m_captionLabel->sizeHint().width());
    }
    // The captions of a column of items line up.
    if (captionWidth > 0)
        for (TLayoutElement *e : std::as_const(group->m_elements))
            if (e->m_visible && e->kind() == TLayoutElement::Kind::Item && e->m_captionVisible && e->m_captionLabel)
                e->m_captionLabel->setFixedWidth(captionWidth);
    // Takes up spare height at the end of a column. For the root, the stretch below it in the
    // content layout does the same.
    if (!horizontal && group != m_root)
        layout->addStretch(0);
}

// Carries out the drop the overlay worked out. A plain drop moves the element to the index; a
// wrapping one puts a new group in the place of beside and moves both into it.
void TLayoutControl::dropElement(TLayoutElement *element, TLayoutGroup *group, int index, bool wrap,
                                 TLayoutGroup::Direction wrapDirection, TLayoutElement *beside, bool after)
{
    if (!element || element == m_root || !group || isWithin(group, element))
        return;
    // Remembered before the move, as the group left behind may have to go.
    TLayoutGroup *former = element->m_parent;
    beginUpdate();
    if (wrap && beside && beside != element) {
        TLayoutGroup *parent = beside->m_parent;
        // In X, Y, Z a drop on the edge of Y first gives X, G, Y, Z; Y then moves into G, which
        // leaves X, G, Z with G in Y's old place.
        TLayoutGroup *g = parent->addGroup(QString(), QString(), beside->index());
        g->m_captionVisible = false;
        g->m_autoGroup = true;
        g->m_direction = wrapDirection;
        beside->moveTo(g);
        element->moveTo(g, after ? -1 : 0);
    } else {
        element->moveTo(group, index);
    }
    // Done after the move, when the group's number of elements is final. If a drop-made group
    // holds A and B, and B is dropped on the outer edge of A, the new group is all that is left in
    // it; the old group then goes and the new one takes its place.
    if (former && former != m_root)
        tidyAutoGroup(former);
    endUpdate();
    arrange();
    userChanged();
}

// The group is captioned and m_autoGroup is not set here, unlike in a group made by a drop, which
// tidyAutoGroup may take away again.
void TLayoutControl::wrapInGroup(TLayoutElement *element)
{
    if (!element || element == m_root)
        return;
    beginUpdate();
    TLayoutGroup *parent = element->m_parent;
    TLayoutGroup *g = parent->addGroup(tr("Group"), QString(), element->index());
    element->moveTo(g);
    endUpdate();
    arrange();
    userChanged();
}

void TLayoutControl::ungroup(TLayoutGroup *group)
{
    if (!group || group == m_root)
        return;
    beginUpdate();
    TLayoutGroup *parent = group->m_parent;
    // Each element goes just before the group, which moves the group one further, so the order is
    // kept: X, G(A, B) becomes X, A, G(B), then X, A, B, G, and G is removed.
    while (!group->m_elements.isEmpty())
        group->m_elements.first()->moveTo(parent, group->index());
    removeElement(group);
    endUpdate();
    arrange();
    userChanged();
}

// A group a drop made goes when it is left with one element or none.
void TLayoutControl::tidyAutoGroup(TLayoutGroup *group)
{
    // One remaining element takes the group's place in the parent. Groups without the mark stay
    // even when empty.
    if (!group || group == m_root || !group->m_autoGroup || group->m_elements.size() > 1)
        return;
    TLayoutGroup *parent = group->m_parent;
    if (!group->m_elements.isEmpty())
        group->m_elements.first()->moveTo(parent, group->index());
    removeElement(group);
}

// The element stays in its group at its index, so showing it again from the panel puts it back
// where it was.
void TLayoutControl::hideElement(TLayoutElement *element)
{
    if (!element || element == m_root)
        return;
    element->setVisible(false);
    if (m_selected == element)
        m_selected = nullptr;
    userChanged();
}

void TLayoutControl::refreshCustomizePanel() { m_panel->refresh(); }

// Reports a change made through the overlay, the panel or the control's own rearranging methods.
// The setters and loadFromJson do not come here, so a loaded layout does not emit layoutChanged.
void TLayoutControl::userChanged()
{
    if (m_customizing)
        refreshCustomizePanel();
    m_overlay->update();
    emit layoutChanged();
}

} // namespace ui
