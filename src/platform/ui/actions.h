#pragma once
// Action lists: named commands with a category, caption, shortcut and an
// integer tag, kept in list order. Menus, tool buttons and keys trigger an
// action; the list's execute hook runs first and may mark the action
// handled, otherwise the action's own handler runs. A disabled action, or
// any action of a suspended list, never runs.

#include <QAction>
#include <QList>
#include <QString>
#include <functional>

namespace ui {

class TActionList;

class TAction : public QAction {
    Q_OBJECT
public:
    TAction(TActionList *list, const QString &name, const QString &category, const QString &caption);

    QString name() const { return objectName(); }
    QString category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    TActionList *actionList() const { return m_list; }

    // What runs when the hook leaves the action unhandled; empty for menu
    // headers and for commands that only a screen answers.
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    bool hasHandler() const { return bool(m_handler); }
    void runHandler() const
    {
        if (m_handler)
            m_handler();
    }

    // Runs the action through its list (hook, then handler). False when it
    // is disabled or the list is suspended.
    bool execute();

private:
    TActionList *m_list;
    QString m_category;
    int m_tag = 0;
    std::function<void()> m_handler;
};

class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QObject *owner, const QString &name = QString());

    // Appends an action; the list owns it. Names are unique in a list.
    TAction *add(const QString &name, const QString &category, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence(), int tag = 0);

    const QList<TAction *> &actions() const { return m_actions; }
    TAction *find(const QString &name) const;
    // The first action in list order with this category and caption (both
    // compared as stored).
    TAction *findByCaption(const QString &category, const QString &caption) const;

    // Runs before every action's handler; return true to mark it handled.
    using ExecuteHook = std::function<bool(TAction *)>;
    void setExecuteHook(ExecuteHook hook) { m_hook = std::move(hook); }
    // The hook set (a screen wraps it to exempt some of its actions).
    const ExecuteHook &executeHook() const { return m_hook; }

    // DisableActions / EnableActions: while suspended nothing executes.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool suspended() const { return m_suspended; }

    bool execute(TAction *action);

signals:
    void executed(ui::TAction *action);

private:
    QList<TAction *> m_actions;
    QHash<QString, TAction *> m_byName;
    ExecuteHook m_hook;
    bool m_suspended = false;
};

} // namespace ui
