/*
 * Keeps controls enabled, shown or otherwise set according to a dataset's current record. Signals
 * of the dataset lead to apply() or applyForField(), which choose rule numbers and hand them to
 * applyRules(); that asks evaluate() about the rules involved, combines the answers by key, stores
 * them in m_last and sets the targets found by name. allows() later reads m_last and asks no
 * predicate. The free functions build rules for the common cases.
 */
#include "platform/ui/enablingrules.h"

#include "platform/db/dataset.h"
#include "platform/ui/formspec.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QWidget>

namespace ui {

namespace {

// Enable and Show rules over one target combine; each Apply rule stands alone.
QString keyOf(const QString &target, RuleEffect effect, int rule = -1)
{
    switch (effect) {
    case RuleEffect::Enable:
        return target + QStringLiteral("|enable");
    case RuleEffect::Show:
        return target + QStringLiteral("|show");
    case RuleEffect::Apply:
        break;
    }
    // The rule's number keeps two Apply rules over one target apart: rules 2 and 5 over lblNo get
    // "lblNo|apply2" and "lblNo|apply5", so neither answer is combined with the other.
    return target + QStringLiteral("|apply") + QString::number(rule);
}

void setOn(QObject *target, const EnablingRule &rule, bool on)
{
    const RuleEffect effect = rule.effect;
    if (effect == RuleEffect::Apply) {
        if (rule.apply)
            rule.apply(target, on);
        return;
    }
    // A target that is neither a widget nor an action is left as it is.
    if (auto *w = qobject_cast<QWidget *>(target)) {
        if (effect == RuleEffect::Enable)
            w->setEnabled(on);
        else
            w->setHidden(!on);
    } else if (auto *a = qobject_cast<QAction *>(target)) {
        if (effect == RuleEffect::Enable)
            a->setEnabled(on);
        else
            a->setVisible(on);
    }
}

} // namespace

EnablingRule enabledWhileSet(const QStringList &targets, const QString &field)
{
    return {.targets = targets, .fields = {field}, .predicate = [field](db::DataSet &d) {
                return d.fieldByName(field).asBool();
            }};
}

EnablingRule enabledWhileEquals(const QStringList &targets, const QString &field, const QString &value)
{
    return {.targets = targets, .fields = {field}, .predicate = [field, value](db::DataSet &d) {
                return d.fieldByName(field).asString() == value;
            }};
}

EnablingRule enabledWhileNew(const QStringList &targets)
{
    // Names no fields: the answer changes with the dataset's state, and stateChanged already
    // applies all rules.
    return {.targets = targets, .predicate = [](db::DataSet &d) { return d.state() == db::DataSetState::Insert; }};
}

EnablingRule captionFollows(const QString &label, const QStringList &fields, std::function<bool(db::DataSet &)> predicate,
                            const QString &on, const QString &off)
{
    // Without a record the label reads as for a record the predicate allows.
    return {.targets = {label},
            .effect = RuleEffect::Apply,
            .fields = fields,
            .predicate = std::move(predicate),
            .withoutRecord = true,
            .apply = [on, off](QObject *target, bool yes) {
                if (auto *l = qobject_cast<QLabel *>(target))
                    setCaption(l, yes ? on : off);
            }};
}

TEnablingRules::TEnablingRules(QObject *owner, db::DataSet *ds) : QObject(owner), m_owner(owner), m_dataSet(ds)
{
    setObjectName(QStringLiteral("EnablingRules"));
    // With no dataset nothing is connected; evaluate() then gives a rule's withoutRecord when
    // rules are added or apply() is called.
    if (!ds)
        return;
    for (auto signal : {&db::DataSet::opened, &db::DataSet::closed})
        connect(ds, signal, this, &TEnablingRules::apply);
    connect(ds, &db::DataSet::stateChanged, this, &TEnablingRules::apply);
    connect(ds, &db::DataSet::currentRowChanged, this, &TEnablingRules::apply);
    connect(ds, &db::DataSet::rowRemoved, this, &TEnablingRules::apply);
    connect(ds, &db::DataSet::rowsFetched, this, &TEnablingRules::apply);
    // Controls enabled again after a batch of changes: whatever happened
    // meanwhile is seen at once.
    connect(ds, &db::DataSet::dataChanged, this, [this](int row) {
        if (row < 0)
            apply();
    });
    connect(ds, &db::DataSet::fieldChanged, this, &TEnablingRules::applyForField);
}

db::DataSet *TEnablingRules::dataSet() const
{
    // m_dataSet turns null when the dataset is destroyed, and evaluate() then treats that as
    // having no record.
    return static_cast<db::DataSet *>(m_dataSet.data());
}

void TEnablingRules::add(EnablingRule rule)
{
    m_rules << std::move(rule);
    apply();
}

void TEnablingRules::add(const QList<EnablingRule> &rules)
{
    // The whole list goes in before one apply(), so rules over a shared target are combined from
    // the start.
    m_rules << rules;
    apply();
}

void TEnablingRules::apply()
{
    QList<int> all;
    for (int i = 0; i < m_rules.size(); ++i)
        all << i;
    applyRules(all);
}

void TEnablingRules::applyForField(const QString &field)
{
    QList<int> which;
    for (int i = 0; i < m_rules.size(); ++i)
        if (m_rules.at(i).fields.contains(field, Qt::CaseInsensitive))
            which << i;
    if (!which.isEmpty())
        applyRules(which);
}

bool TEnablingRules::evaluate(const EnablingRule &rule) const
{
    db::DataSet *ds = dataSet();
    // An empty dataset still has a record while it is being edited, so a first row being typed in
    // is put to the predicate.
    const bool hasRecord = ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing());
    if (!hasRecord || !rule.predicate)
        return rule.withoutRecord;
    return rule.predicate(*ds);
}

void TEnablingRules::applyRules(const QList<int> &which)
{
    // Rules sharing a target with one being applied are applied with it, so
    // that "enabled while all allow it" holds whichever field changed.
    const auto key = [this](int i, const QString &t) { return keyOf(t, m_rules.at(i).effect, i); };
    QSet<QString> touched;
    for (int i : which)
        for (const QString &t : m_rules.at(i).targets)
            touched << key(i, t);
    QHash<QString, bool> result;
    for (int i = 0; i < m_rules.size(); ++i) {
        const EnablingRule &rule = m_rules.at(i);
        bool involved = false;
        for (const QString &t : rule.targets)
            involved = involved || touched.contains(key(i, t));
        if (!involved)
            continue;
        const bool on = evaluate(rule);
        // Starts from true and ands: for two Enable rules over btnSave answering true then false,
        // the key "btnSave|enable" goes true, then false, and the button is disabled. An Apply key
        // belongs to one rule, so its answer stands alone.
        for (const QString &t : rule.targets)
            result[key(i, t)] = result.value(key(i, t), true) && on;
    }
    // Targets are set after all answers are in, so none passes through a half combined value;
    // rules with the same key set the same value again.
    for (int i = 0; i < m_rules.size(); ++i)
        for (const QString &t : m_rules.at(i).targets) {
            const QString k = key(i, t);
            if (!result.contains(k))
                continue;
            // Stored even when the target is not found, so allows() can answer for a control not
            // built yet.
            m_last[k] = result.value(k);
            if (QObject *target = find(t))
                setOn(target, m_rules.at(i), result.value(k));
        }
}

bool TEnablingRules::allows(const QString &target, RuleEffect effect) const
{
    // A target no rule has set counts as allowed.
    return m_last.value(keyOf(target, effect), true);
}

QObject *TEnablingRules::find(const QString &name) const
{
    if (!m_owner)
        return nullptr;
    if (m_owner->objectName() == name)
        return m_owner;
    return m_owner->findChild<QObject *>(name);
}

} // namespace ui
