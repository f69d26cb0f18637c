/*
 * Funnels commands into TActionList::execute: the TAction constructor connects QAction::triggered
 * to it, and TAction::execute calls it directly without emitting triggered. The list files an
 * action twice, in m_actions for order and in m_byName under its upper-case name for lookup.
 */
#include "platform/ui/actions.h"

namespace ui {

TAction::TAction(TActionList *list, const QString &name, const QString &category, const QString &caption)
    : QAction(caption, list), m_list(list), m_category(category)
{
    setObjectName(name);
    // Menus and keys trigger the action; the list decides what then runs.
    connect(this, &QAction::triggered, this, [this] { m_list->execute(this); });
}

bool TAction::execute()
{
    return m_list->execute(this);
}

TActionList::TActionList(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

TAction *TActionList::add(const QString &name, const QString &category, const QString &caption,
                          const QKeySequence &shortcut, int tag)
{
    // The check ignores case, so acSave and ACSAVE clash.
    Q_ASSERT_X(!m_byName.contains(name.toUpper()), "TActionList::add", qPrintable(name));
    auto *action = new TAction(this, name, category, caption);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setTag(tag);
    m_actions << action;
    m_byName.insert(name.toUpper(), action);
    return action;
}

TAction *TActionList::find(const QString &name) const
{
    return m_byName.value(name.toUpper());
}

TAction *TActionList::findByCaption(const QString &category, const QString &caption) const
{
    for (TAction *action : m_actions)
        if (action->category() == category && action->text() == caption)
            return action;
    return nullptr;
}

bool TActionList::execute(TAction *action)
{
    // A null action, such as the result of a failed find, also gives false. The action must
    // outlive its hook and handler, because its pointer is emitted afterwards, handled or not.
    if (!action || m_suspended || !action->isEnabled())
        return false;
    const bool handled = m_hook && m_hook(action);
    if (!handled)
        action->runHandler();
    emit executed(action);
    return true;
}

} // namespace ui
