#pragma once
// Enabling and visibility rules as data. A rule names the widgets (or
// actions) it governs by their component names, what it sets (enabled or
// shown), the fields of the dataset whose change may alter it and a
// predicate over the dataset's current record. The rule set applies every
// rule when the dataset opens or closes, changes state or moves to another
// row, and a rule that names a field again whenever that field is given a
// new value; nothing else has to remember to call it.
//
//     rules.add({.targets = {"edtSpecialPrice"},
//                .fields = {"SPECIALPRICEAPPLIES"},
//                .predicate = [](db::DataSet &d) { return d.fieldByName("SPECIALPRICEAPPLIES").asBool(); }});
//     rules.add({.targets = {"btnCopy"}, .effect = ui::RuleEffect::Show,
//                .predicate = [](db::DataSet &d) { return d.state() == db::DataSetState::Browse; }});
//
// While the dataset has no current record (closed, or empty and nothing
// being added) a rule sets what it declares for that case instead of asking
// its predicate. A target that cannot be found (not built yet, or gone) is
// left alone; rules over the same target apply in the order they were added,
// and for Enable the target is enabled only when all of them allow it.
//
// A rule whose effect is Apply sets something else that follows the record
// (a lookup's number, a caption): its setter is called with the target and
// what the predicate decided, each time the rule is applied.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace db {
class DataSet;
}

namespace ui {

enum class RuleEffect { Enable, Show, Apply };

struct EnablingRule {
    QStringList targets;            // component names
    RuleEffect effect = RuleEffect::Enable;
    QStringList fields;             // a change of one of these applies the rule again
    std::function<bool(db::DataSet &)> predicate;
    bool withoutRecord = false;     // what the rule sets while there is no record
    std::function<void(QObject *target, bool on)> apply; // Apply: the setter
};

// The usual rules, short: enabled while the boolean field is set; while
// the field holds the value; while a new record is being added. A caption
// that follows the record: the label reads On or Off by the predicate.
EnablingRule enabledWhileSet(const QStringList &targets, const QString &field);
EnablingRule enabledWhileEquals(const QStringList &targets, const QString &field, const QString &value);
EnablingRule enabledWhileNew(const QStringList &targets);
EnablingRule captionFollows(const QString &label, const QStringList &fields, std::function<bool(db::DataSet &)> predicate,
                            const QString &on, const QString &off);

class TEnablingRules : public QObject {
    Q_OBJECT
public:
    // Rules over DataSet whose targets are found among Owner's children
    // (or Owner itself).
    TEnablingRules(QObject *owner, db::DataSet *dataSet);

    db::DataSet *dataSet() const;
    // Adds the rule and applies it at once.
    void add(EnablingRule rule);
    void add(const QList<EnablingRule> &rules);
    // Every rule, now (after something the rules cannot see, such as a
    // setting or another dataset the predicates read).
    void apply();
    // The rules that name the field.
    void applyForField(const QString &field);
    // What the rules last set for the target: false when a rule disabled
    // (or hid) it.
    bool allows(const QString &target, RuleEffect effect = RuleEffect::Enable) const;

private:
    void applyRules(const QList<int> &which);
    bool evaluate(const EnablingRule &rule) const;
    QObject *find(const QString &name) const;
    QObject *m_owner;
    QPointer<QObject> m_dataSet; // the db::DataSet
    QList<EnablingRule> m_rules;
    QHash<QString, bool> m_last; // target + effect -> allowed
};

} // namespace ui
