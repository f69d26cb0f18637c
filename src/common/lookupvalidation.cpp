#include "lookupvalidation.h"
#include "common/pendingbuttonedit.h"
#include "common/textutil.h"

#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "common/lookupcatalogue.h"
#include "core/messagedialog.h"
#include "core/dberrorhandler.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "core/poshost.h"
#include "core/documenthost.h"
#include "common/itemhost.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace common {

namespace {

// --- the rule tables

enum class V { Plain, ExactOnly, CreateItem, CreateDescriptor, CreateCustomer, SingleScheduleTemplate, KeepErrorText };

struct RuleRow {
    int number;
    const char *table;
    const char *key;
    const char *condition;
    V behaviour;
    const char *quoteCostsCondition;
    const char *message;
};

const RuleRow kRules[] = {
#include "common/lookupvalidation_data.inc"
};

struct ThingRow {
    int number;
    const char *thing;
    const char *thingWhenOffered;
};

const ThingRow kThings[] = {
#include "common/lookupvalidation_things.inc"
};

enum class P { Plain, ItemBuyPriceSupplier, DescriptorBuyPriceSupplier, MessageWithParam, PackSize, Procedure };

struct ParamRuleRow {
    int number;
    const char *table;
    const char *key;
    const char *parent;
    const char *condition;
    P behaviour;
    const char *message;
};

const ParamRuleRow kParamRules[] = {
#include "common/lookupvalidation_params.inc"
};

const QString kValue = QStringLiteral("VALUE");
const QString kNoLookup = QStringLiteral("No lookup assigned to this field");

// Server codes of a value that cannot be compared with the column at all.
constexpr qint64 kConvertError = 335544334;  // conversion error from string
constexpr qint64 kArithError = 335544321;    // numeric overflow or string truncation
constexpr qint64 kTruncationError = 335544914;

QString plainMessage(const QString &thing)
{
    return QStringLiteral("Sorry - This ") + thing + QStringLiteral(" does not exist");
}

template <class Row>
QHash<int, const Row *> byNumber(const Row *rows, size_t count)
{
    QHash<int, const Row *> hash;
    for (size_t i = 0; i < count; ++i)
        hash.insert(rows[i].number, &rows[i]);
    return hash;
}

const RuleRow *ruleOf(int number)
{
    static const QHash<int, const RuleRow *> rules = byNumber(kRules, std::size(kRules));
    return rules.value(number);
}

const ThingRow *thingOf(int number)
{
    static const QHash<int, const ThingRow *> things = byNumber(kThings, std::size(kThings));
    return things.value(number);
}

// The restriction kind of the item's own lists (0 batches, 1 colours, 2
// grades, 3 sizes, 4 pack sizes); -1 for a lookup that is always tested.
int restrictionKindOf(int number)
{
    switch (number) {
    case 1011: return 0;
    case 1012: return 1;
    case 1013: return 2;
    case 1014: return 3;
    case 3021: return 4;
    default: return -1;
    }
}

const ParamRuleRow *paramRuleOf(int number)
{
    static const QHash<int, const ParamRuleRow *> rules = byNumber(kParamRules, std::size(kParamRules));
    return rules.value(number);
}

// --- the two-step match

// One key compared with a value, and optionally a second column with the
// parent value; a further condition of the program's own text.
struct Match {
    QString table;        // a table, view or selectable procedure
    QString key;
    QString parent;       // blank: none
    QString condition;    // blank: none; may name :POSSITENAME
    bool procedureInput = false; // the parent value is the procedure's input
    bool exactOnly = false;
};

// Ignoring case, both sides are upper-cased by the database's one rule (Qt
// writes "SS" for "ß", the database keeps it): the typed text is bound as
// typed, in a parameter long enough for it.
QString matchStatement(const Match &m, bool ignoringCase, const QString &value, const QString &parentValue)
{
    const QString key = core::checkedIdentifier(m.key, "key field");
    QString sql = QStringLiteral("select first 1 ") + key + QStringLiteral(" from ") + core::checkedIdentifier(m.table, "table");
    if (m.procedureInput)
        sql += QStringLiteral("(:") + kLookupParamOne + QLatin1Char(')');
    auto compared = [ignoringCase](const QString &column, const QString &param, const QString &text) {
        if (!ignoringCase)
            return column + QStringLiteral(" = :") + param;
        return QStringLiteral("upper(") + column + QStringLiteral(") = ") + core::UpperSearchTextParameter(param, text);
    };
    sql += QStringLiteral(" where ") + compared(key, kValue, value);
    if (!m.parent.isEmpty())
        sql += QStringLiteral(" and ")
            + compared(core::checkedIdentifier(m.parent, "key field"), kLookupParamOne, parentValue);
    if (!m.condition.isEmpty())
        sql += QStringLiteral(" and (") + m.condition + QLatin1Char(')');
    return sql;
}

// The key as the matching row stores it; false when no row matches. A value
// the column cannot hold (too long, not a number for a numeric key) matches
// nothing; any other error goes through the database error handler.
bool findStored(const Match &m, const QString &value, const QString &parentValue, bool ignoringCase, QString *stored)
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database, matchStatement(m, ignoringCase, value, parentValue), core::companyReadTransaction());
    // The errors of an impossible comparison are the answer "no match", not
    // a fault to report.
    q.description = QStringLiteral("nodberror");
    try {
        q.setParam(kValue, value);
        if (q.hasParam(kLookupParamOne))
            q.setParam(kLookupParamOne, parentValue);
        if (q.hasParam(kLookupPosSiteParam))
            q.setParam(kLookupPosSiteParam, core::UserPOSSiteName());
        q.execute();
        if (!q.next())
            return false;
        *stored = q.value(0).toString();
        q.close();
        return true;
    } catch (const db::DbError &e) {
        if (e.hasCode(kConvertError) || e.hasCode(kArithError) || e.hasCode(kTruncationError))
            return false;
        // Any other fault is reported as every statement's is.
        database.raiseError(db::DbError(e.kind(), e.serverMessage(), e.gdsCodes(), e.sqlCode()));
    }
}

// Exact first, then (unless exact only) comparing upper-cased sides.
bool matches(const Match &m, const QString &value, const QString &parentValue, QString *stored)
{
    if (findStored(m, value, parentValue, false, stored))
        return true;
    return !m.exactOnly && findStored(m, value, parentValue, true, stored);
}

// --- offering to create a missing item, descriptor or customer

struct Creation {
    QString action;       // the action that opens the master screen
    QString openRoutine;
    QString formName;     // the master screen's form
    QStringList fromForms; // the screens that may offer it
    bool purchasingRule;  // the purchasing rule NOAUTOCODECREATION forbids it
    QString question;
    QString busyMessage;
};

const Creation &creationOf(V behaviour)
{
    static const QStringList purchasing = {QStringLiteral("frmPurchaseOrders"), QStringLiteral("frmPurchaseReceipts"),
                                           QStringLiteral("frmPurchaseInvoicing")};
    static const Creation item{QStringLiteral("acItems"),
                               QStringLiteral("ShowItemMaster"),
                               QStringLiteral("frmItemMaster"),
                               purchasing,
                               true,
                               QStringLiteral("This Item Code does not exist, do you wish to create it"),
                               QStringLiteral("Sorry - You cannot add an Item Code while one is currently being edited")};
    static const Creation descriptor{
        QStringLiteral("acDescriptors"),
        QStringLiteral("ShowDescriptorMaster"),
        QStringLiteral("frmDescriptorMaster"),
        purchasing,
        true,
        QStringLiteral("This Descriptor does not exist, do you wish to create it"),
        QStringLiteral("Sorry - You cannot add a Descriptor while one is currently being edited")};
    static const Creation customer{
        QStringLiteral("acCustomers"),
        QStringLiteral("ShowCustomerMaster"),
        QStringLiteral("frmCustomerMaster"),
        {QStringLiteral("frmNewOrder"), QStringLiteral("frmNewJob"), QStringLiteral("frmPOS"),
         QStringLiteral("frmNewInvoice"), QStringLiteral("frmCallCentre")},
        false,
        QStringLiteral("This Customer does not exist, do you wish to create it"),
        QStringLiteral("Sorry - You cannot add a Customer while one is currently being edited")};
    switch (behaviour) {
    case V::CreateItem:
        return item;
    case V::CreateDescriptor:
        return descriptor;
    default:
        return customer;
    }
}

bool actionEnabled(const QString &name)
{
    core::TdmModule *dm = core::dmModule();
    ui::TAction *action = dm && dm->MainActions ? dm->MainActions->find(name) : nullptr;
    return action && action->isEnabled();
}

// The open master screen (a top-level window of that form name), or null.
QWidget *openScreen(const QString &formName)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == formName && !w->isHidden())
            return w;
    return nullptr;
}

bool entryBeingEdited(QWidget *screen)
{
    const auto *entry = screen->findChild<db::DataSet *>(QStringLiteral("qryMasterEntry_"));
    return entry && entry->isEditing();
}

// Steps after a missing value of an item, descriptor or customer rule:
// false with ErrorText := the value when the master screen opens on a new
// record, true with the message otherwise.
bool offerToCreate(V behaviour, const QString &value, const QString &thing, const QString &thingWhenOffered,
                   QString &ErrorText)
{
    const Creation &c = creationOf(behaviour);
    QWidget *active = core::activeForm();
    const QString activeName = active ? active->objectName() : QString();
    // The message when nothing is offered from the screen in front, and the
    // one when this user or company may not create.
    const QString declined = plainMessage(thingWhenOffered.isEmpty() ? thing : thingWhenOffered);
    if (!c.fromForms.contains(activeName)) {
        ErrorText = declined;
        return true;
    }
    if ((c.purchasingRule
         && core::GetSQLFieldAsBoolean(QStringLiteral("PURCHASERULES"), QStringLiteral("NOAUTOCODECREATION")))
        || !actionEnabled(c.action)) {
        ErrorText = plainMessage(thing);
        return true;
    }
    if (core::ShowMessageDialog(c.question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes) {
        ErrorText = declined;
        return true;
    }
    if (QWidget *master = openScreen(c.formName)) {
        if (entryBeingEdited(master)) {
            core::ShowMessageDialog(c.busyMessage, core::MsgKind::Information, ui::BtnOK);
            ErrorText = declined;
            return true;
        }
        master->close();
    }
    QVariantList args{value, true};
    if (behaviour == V::CreateCustomer) {
        args << QVariant::fromValue<QObject *>(active);
        RememberValidatingButtonEdit();
    }
    core::CallOpenRoutine(c.openRoutine, args);
    ErrorText = value;
    return false;
}

bool isBlankValue(const QString &value)
{
    return value.trimmed().isEmpty();
}

} // namespace

bool DuplicateError(int iLookupIndex, const QString &DisplayValue, QString &ErrorText)
{
    if (isBlankValue(DisplayValue))
        return false;
    if (iLookupIndex == 0) {
        core::ShowMessageDialog(kNoLookup, core::MsgKind::Error, ui::BtnOK);
        return false;
    }

    const RuleRow *rule = ruleOf(iLookupIndex);
    const ThingRow *thing = thingOf(iLookupIndex);
    Match m;
    V behaviour = V::Plain;
    QString message;
    if (rule) {
        m.table = text(rule->table);
        m.key = text(rule->key);
        m.condition = text(rule->condition);
        behaviour = rule->behaviour;
        if (*rule->quoteCostsCondition && JobQuoteCostsAllowed())
            m.condition = text(rule->quoteCostsCondition);
        message = *rule->message ? text(rule->message) : QString();
    } else if (thing) {
        const LookupEntry *entry = FindLookupEntry(iLookupIndex);
        if (!entry || entry->TableName.isEmpty())
            return false;
        m.table = entry->TableName;
        m.key = entry->ReturnFields.section(QLatin1Char(';'), 0, 0).trimmed();
    } else {
        return false; // no rule: accepted as typed
    }
    if (message.isEmpty())
        message = plainMessage(thing ? text(thing->thing) : QString());
    m.exactOnly = behaviour == V::ExactOnly;

    if (behaviour == V::SingleScheduleTemplate) {
        bool single = false;
        if (core::documentHost().IsSingleScheduleTaskTemplate(DisplayValue, single) && single)
            return false;
        ErrorText = message;
        return true;
    }

    QString stored;
    if (matches(m, DisplayValue, QString(), &stored)) {
        if (behaviour != V::KeepErrorText)
            ErrorText = stored;
        return false;
    }
    if (behaviour == V::CreateItem || behaviour == V::CreateDescriptor || behaviour == V::CreateCustomer)
        return offerToCreate(behaviour, DisplayValue, text(thing->thing), text(thing->thingWhenOffered), ErrorText);
    ErrorText = message;
    return true;
}

bool DuplicateErrorWithParams(int iLookupIndex, const QString &DisplayValue, const QString &ParamOne,
                              QString &ErrorText)
{
    if (isBlankValue(DisplayValue))
        return false;
    const ParamRuleRow *rule = paramRuleOf(iLookupIndex);
    if (!rule)
        return false;
    const QString message = text(rule->message);

    if (const int kind = restrictionKindOf(iLookupIndex); kind >= 0) {
        bool restricted = false;
        if (!itemHost().IsItemRestrictedBy(ParamOne, kind, restricted)) {
            // Without the items subsystem nobody can tell: refused, not
            // waved through.
            ErrorText = message;
            return true;
        }
        if (!restricted) {
            // Any value will do for an item that is not restricted to its
            // own rows; a pack size still takes the form some item stores.
            if (rule->behaviour == P::PackSize)
                ErrorText = core::GetKeyAsStored(text(rule->table), text(rule->key), DisplayValue, false);
            return false;
        }
    }

    if (rule->behaviour == P::ItemBuyPriceSupplier || rule->behaviour == P::DescriptorBuyPriceSupplier) {
        const bool isItem = rule->behaviour == P::ItemBuyPriceSupplier;
        bool found = false;
        if (!itemHost().IsBuyPriceSupplier(ParamOne, DisplayValue, isItem, found) || !found) {
            ErrorText = message;
            return true;
        }
        ErrorText = core::GetKeyAsStored(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER"), DisplayValue, false);
        return false;
    }

    Match m;
    m.table = text(rule->table);
    m.key = text(rule->key);
    m.parent = text(rule->parent);
    m.condition = text(rule->condition);
    m.procedureInput = rule->behaviour == P::Procedure;
    QString stored;
    if (matches(m, DisplayValue, ParamOne, &stored)) {
        ErrorText = stored;
        return false;
    }
    ErrorText = rule->behaviour == P::MessageWithParam ? message + ParamOne : message;
    return true;
}

} // namespace common
