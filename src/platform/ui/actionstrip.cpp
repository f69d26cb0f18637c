/*
 * Lays out a strip of buttons and keeps them in step with their actions. State flows one way:
 * dataset signals reach applyStates, which enables or disables the record actions, and each
 * action's changed signal then updates its button. A click goes back through TAction::execute.
 * Call addRecordButtons before followDataSet, whose first applyStates needs the stored action
 * list.
 */
#include "platform/ui/actionstrip.h"

#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QBoxLayout>
#include <QPushButton>

namespace ui {

namespace {

// The order is shared: applyRecordActionStates pairs these names by index with its states array,
// and addRecordButtons returns its buttons in this order.
constexpr const char *kRecordActions[] = {"acAdd", "acSave", "acCancel", "acDelete"};

void followAction(QPushButton *button, TAction *action)
{
    button->setEnabled(action->isEnabled());
    // Hidden explicitly only: a button of a strip not yet shown is not
    // visible, but it is not hidden either.
    button->setHidden(!action->isVisible());
}

} // namespace

QPushButton *actionButton(QWidget *parent, const QString &name, TAction *action)
{
    auto *b = new QPushButton(action->text(), parent);
    b->setObjectName(name);
    // The action is the connection's context, so the captured pointer is not used after the action
    // is destroyed; the button does the same job for the connection below.
    QObject::connect(b, &QPushButton::clicked, action, [action] { action->execute(); });
    QObject::connect(action, &QAction::changed, b, [b, action] {
        b->setText(action->text());
        followAction(b, action);
    });
    // The changed signal reports later changes only, so the starting state is copied here.
    followAction(b, action);
    return b;
}

void applyRecordActionStates(TActionList *actions, const db::DataSet *ds, bool deleteHere)
{
    if (!actions)
        return;
    const bool editing = ds && ds->isEditing();
    const bool hasRecord = ds && ds->isActive() && !ds->isEmpty();
    // Same order as kRecordActions. Browsing a record gives on, off, off, on; editing it gives on,
    // on, on, off; a null dataset leaves only Add on.
    const bool states[] = {true, editing, editing, deleteHere && !editing && hasRecord};
    for (int i = 0; i < 4; ++i)
        if (TAction *a = actions->find(QLatin1String(kRecordActions[i])))
            a->setEnabled(states[i]);
}

TActionStrip::TActionStrip(QWidget *parent, Qt::Orientation orientation, const QString &name)
    : QWidget(parent), m_orientation(orientation)
{
    setObjectName(name);
    if (orientation == Qt::Vertical) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(4, 0, 0, 0);
    } else {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    // The buttons keep to the start of the strip.
    m_layout->addStretch(1);
}

void TActionStrip::insert(QWidget *widget)
{
    // m_next counts the items before the stretch. With Close in place it is 1, so the next widget
    // goes in at index 1 and pushes the stretch to 2. Whatever is placed before the stretch must
    // advance it.
    m_layout->insertWidget(m_next++, widget);
}

QPushButton *TActionStrip::addCloseButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    // The window is looked up at the click, so the strip may be moved to another window after the
    // button is made.
    connect(b, &QPushButton::clicked, this, [this] { window()->close(); });
    insert(b);
    return b;
}

QList<QPushButton *> TActionStrip::addRecordButtons(TActionList *actions, const QString &group)
{
    m_recordActions = actions;
    QWidget *owner = this;
    QBoxLayout *target = nullptr;
    if (!group.isEmpty()) {
        owner = new QWidget(this);
        owner->setObjectName(group);
        target = m_orientation == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(owner))
                                               : new QHBoxLayout(owner);
        target->setContentsMargins(0, m_orientation == Qt::Vertical ? 8 : 0, 0, 0);
        insert(owner);
    }
    QList<QPushButton *> made;
    for (const char *name : kRecordActions) {
        TAction *a = actions ? actions->find(QLatin1String(name)) : nullptr;
        if (!a) {
            // The null keeps later buttons at their fixed positions in the result.
            made << nullptr;
            continue;
        }
        // Dropping the first two characters turns "acSave" into "btnSave".
        QPushButton *b = actionButton(owner, QStringLiteral("btn") + a->name().mid(2), a);
        if (target)
            target->addWidget(b);
        else
            insert(b);
        made << b;
    }
    return made;
}

QPushButton *TActionStrip::addActionButton(TAction *action, const QString &name)
{
    QPushButton *b = actionButton(this, name.isEmpty() ? QStringLiteral("btn") + action->name().mid(2) : name, action);
    insert(b);
    return b;
}

void TActionStrip::addWidget(QWidget *widget, bool trailing)
{
    // Lands after the stretch, so m_next stays as it is.
    if (trailing)
        m_layout->addWidget(widget);
    else
        insert(widget);
}

void TActionStrip::addGap(int size)
{
    m_layout->insertSpacing(m_next++, size);
}

QBoxLayout *TActionStrip::addSection()
{
    auto *section = m_orientation == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    section->setContentsMargins(0, 0, 0, 0);
    m_layout->insertLayout(m_next++, section);
    return section;
}

QPushButton *TActionStrip::button(const QString &name) const
{
    // The search covers nested children too, so buttons inside a group panel are found; an unknown
    // name gives null.
    return findChild<QPushButton *>(name);
}

void TActionStrip::followDataSet(db::DataSet *ds, std::function<bool()> deleteHere)
{
    // Without this the previous dataset would go on triggering applyStates, and following the same
    // one again would connect it twice.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = ds;
    m_deleteHere = std::move(deleteHere);
    if (ds) {
        for (auto signal : {&db::DataSet::opened, &db::DataSet::closed})
            connect(ds, signal, this, &TActionStrip::applyStates);
        connect(ds, &db::DataSet::stateChanged, this, &TActionStrip::applyStates);
        connect(ds, &db::DataSet::currentRowChanged, this, &TActionStrip::applyStates);
        connect(ds, &db::DataSet::rowInserted, this, &TActionStrip::applyStates);
        connect(ds, &db::DataSet::rowRemoved, this, &TActionStrip::applyStates);
        connect(ds, &db::DataSet::rowsFetched, this, &TActionStrip::applyStates);
    }
    applyStates();
}

void TActionStrip::applyStates()
{
    // Also reached once the followed dataset is destroyed, as QPointer then turns null; the
    // actions keep their last states.
    if (!m_followed)
        return;
    // With no callback Delete counts as offered. The callback is asked only here, so a screen
    // whose answer changes without a dataset signal must call applyStates itself.
    applyRecordActionStates(m_recordActions, static_cast<db::DataSet *>(m_followed.data()),
                            !m_deleteHere || m_deleteHere());
}

} // namespace ui
