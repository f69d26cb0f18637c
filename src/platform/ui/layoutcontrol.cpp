#include "platform/ui/layoutcontrol.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace ui {

// ---------------------------------------------------------------- elements

TLayoutElement::TLayoutElement(Kind kind, TLayoutControl *control, const QString &name, const QString &caption)
    : QObject(control), m_kind(kind), m_control(control), m_caption(caption), m_defaultCaption(caption)
{
    setObjectName(name);
    m_frame = new QFrame(control->m_content);
    m_frame->setObjectName(name + QStringLiteral("_Frame"));
}

TLayoutElement::~TLayoutElement() = default;

int TLayoutElement::index() const { return m_parent ? m_parent->m_elements.indexOf(const_cast<TLayoutElement *>(this)) : -1; }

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
    m_visible = visible;
    changed();
}

void TLayoutElement::setWidth(int width) { setSize(width, m_height); }
void TLayoutElement::setHeight(int height) { setSize(m_width, height); }

void TLayoutElement::setSize(int width, int height)
{
    m_width = qMax(0, width);
    m_height = qMax(0, height);
    changed();
}

bool TLayoutElement::moveTo(TLayoutGroup *group, int index)
{
    if (!m_parent || !group)
        return false;
    for (TLayoutElement *g = group; g; g = g->m_parent)
        if (g == this)
            return false;
    m_parent->m_elements.removeOne(this);
    group->insertElement(this, index);
    changed();
    return true;
}

TLayoutItem::TLayoutItem(TLayoutControl *control, const QString &name, const QString &caption)
    : TLayoutElement(Kind::Item, control, name, caption)
{
}

QWidget *TLayoutItem::setControl(QWidget *control)
{
    QWidget *old = m_controlWidget;
    if (old == control)
        return nullptr;
    if (old) {
        old->hide();
        old->setParent(layoutControl());
    }
    m_controlWidget = control;
    if (control) {
        m_controlName = control->objectName();
        control->setParent(frame());
    }
    changed();
    return old;
}

TLayoutGroup::TLayoutGroup(TLayoutControl *control, const QString &name, const QString &caption)
    : TLayoutElement(Kind::Group, control, name, caption)
{
}

void TLayoutGroup::setDirection(Direction direction)
{
    m_direction = direction;
    changed();
}

void TLayoutGroup::insertElement(TLayoutElement *element, int index)
{
    if (index < 0 || index > m_elements.size())
        index = m_elements.size();
    m_elements.insert(index, element);
    element->m_parent = this;
}

TLayoutItem *TLayoutGroup::addItem(QWidget *control, const QString &caption, const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *item = new TLayoutItem(lc, lc->uniqueName(name, QStringLiteral("LayoutItem")), caption);
    lc->registerElement(item);
    insertElement(item, index);
    item->setControl(control);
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

namespace {
class TPlainElement : public TLayoutElement {
public:
    TPlainElement(Kind kind, TLayoutControl *control, const QString &name, const QString &caption)
        : TLayoutElement(kind, control, name, caption)
    {
    }
};
} // namespace

TLayoutElement *TLayoutGroup::addLabel(const QString &caption, const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *e = new TPlainElement(Kind::Label, lc, lc->uniqueName(name, QStringLiteral("LayoutLabel")), caption);
    lc->registerElement(e);
    insertElement(e, index);
    changed();
    return e;
}

TLayoutElement *TLayoutGroup::addEmptySpace(const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *e = new TPlainElement(Kind::EmptySpace, lc, lc->uniqueName(name, QStringLiteral("LayoutEmptySpace")),
                                QString());
    lc->registerElement(e);
    insertElement(e, index);
    changed();
    return e;
}

TLayoutElement *TLayoutGroup::addSeparator(const QString &name, int index)
{
    TLayoutControl *lc = layoutControl();
    auto *e = new TPlainElement(Kind::Separator, lc, lc->uniqueName(name, QStringLiteral("LayoutSeparator")),
                                QString());
    lc->registerElement(e);
    insertElement(e, index);
    changed();
    return e;
}

// ---------------------------------------------------------------- control

TLayoutControl::TLayoutControl(QWidget *parent, const QString &RootName) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayoutControl"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);
    m_root = new TLayoutGroup(this, RootName, QString());
    m_root->m_captionVisible = false;
    registerElement(m_root);
    arrange();
}

TLayoutControl::~TLayoutControl() = default;

QList<TLayoutElement *> TLayoutControl::allElements() const
{
    QList<TLayoutElement *> out;
    std::function<void(const TLayoutGroup *)> walk = [&](const TLayoutGroup *g) {
        for (TLayoutElement *e : g->elements()) {
            out << e;
            if (e->kind() == TLayoutElement::Kind::Group)
                walk(static_cast<TLayoutGroup *>(e));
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
    if (!control)
        return nullptr;
    for (TLayoutElement *e : m_registry)
        if (e->kind() == TLayoutElement::Kind::Item && static_cast<TLayoutItem *>(e)->control() == control)
            return static_cast<TLayoutItem *>(e);
    return nullptr;
}

void TLayoutControl::removeElement(TLayoutElement *element)
{
    if (!element || element == m_root)
        return;
    Q_UNUSED(element);
}

void TLayoutControl::beginUpdate() { ++m_updateDepth; }

void TLayoutControl::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_arrangePending)
        arrange();
}

void TLayoutControl::setCustomizing(bool on)
{
    if (on == m_customizing)
        return;
    m_customizing = on;
    emit customizationChanged(on);
}

void TLayoutControl::setSelectedElement(TLayoutElement *element) { m_selected = element; }

QWidget *TLayoutControl::customizePanel() const { return nullptr; }
QWidget *TLayoutControl::customizeOverlay() const { return nullptr; }

QByteArray TLayoutControl::saveToJson() const { return QByteArray(); }

void TLayoutControl::loadFromJson(const QByteArray &json) { Q_UNUSED(json); }

bool TLayoutControl::event(QEvent *e) { return QWidget::event(e); }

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

void TLayoutControl::arrange()
{
    if (m_updateDepth > 0) {
        m_arrangePending = true;
        return;
    }
    m_arrangePending = false;
}

void TLayoutControl::arrangeGroup(TLayoutGroup *group) { Q_UNUSED(group); }

void TLayoutControl::userChanged() { emit layoutChanged(); }

} // namespace ui
