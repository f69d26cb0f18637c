/*
 * Checks a Types editor record before it is saved and guards the deletion of additional-field
 * definitions. ValidateTypeRecord finds the type's row in a static table and applies it in a fixed
 * order: first rules, required fields, further rules, the duplicate test, last rules. A rule may
 * alter the record, ask the user or throw, and a throw skips the steps after it. Additional-field
 * definitions take a separate path that also creates the database column. For a deletion,
 * ConfirmTypeRecordDelete must run while the row still exists, and AfterTypeRecordDelete then uses
 * the names it remembered.
 */
#include "setup/typeseditor/typevalidation.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "setup/setupscreens.h"
#include "setup/typeseditor/additionalfieldlayouts.h"
#include "setup/typeseditor/typecatalogue.h"

#include <QHash>
#include <QRegularExpression>

namespace setup {

namespace {

// The raw form of a type's checks. Required fields are separated by "|", each with an optional
// "=message"; the duplicate keys are separated by ";". validationOf turns both strings into lists.
struct ValidationRow {
    int number;
    const char *required;
    DuplicateTest duplicates;
    const char *keys;
    bool ignoreCaseOnly = false;
};

const ValidationRow kValidations[] = {
#include "setup/typeseditor/typevalidation_data.inc"
};

// Splits the packed strings of a row. For example "NAME|CODE=Enter a Code" gives NAME with the
// standard kEnterDescription message and CODE with "Enter a Code".
TypeValidation validationOf(const ValidationRow &row)
{
    TypeValidation v;
    v.TypeNumber = row.number;
    const QString required = QString::fromUtf8(row.required);
    // Splitting an empty string yields one empty item, which would become a required field without
    // a name, so empty strings are left out here and for the keys below.
    if (!required.isEmpty())
        for (const QString &item : required.split(QLatin1Char('|'))) {
            // Only the first "=" divides field from message, so a message may itself contain "="
            // but not "|".
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            v.RequiredFields << (eq < 0 ? qMakePair(item, kEnterDescription)
                                        : qMakePair(item.left(eq), item.mid(eq + 1)));
        }
    v.Duplicates = row.duplicates;
    const QString keys = QString::fromUtf8(row.keys);
    if (!keys.isEmpty())
        v.DuplicateKeys = keys.split(QLatin1Char(';'));
    v.IgnoreCaseOnly = row.ignoreCaseOnly;
    return v;
}

const QList<TypeValidation> &validations()
{
    // Built once, on first use, and not changed afterwards. FindTypeValidation hands out pointers
    // into this list, so it must stay unmodified for them to remain valid.
    static const QList<TypeValidation> list = [] {
        QList<TypeValidation> l;
        for (const ValidationRow &row : kValidations)
            l << validationOf(row);
        return l;
    }();
    return list;
}

QString textOf(db::DataSet &record, const QString &field)
{
    return record.fieldByName(field).asString();
}

// Looks for a stored row with the record's key values, the number of keys choosing the search.
// With no keys, or more than three, it answers false and nothing is refused as a duplicate.
// IgnoreCaseOnly takes effect for a single key only.
bool keyExists(const TypeDefinition &definition, const TypeValidation &v, db::DataSet &record)
{
    const QStringList &k = v.DuplicateKeys;
    switch (k.size()) {
    case 1:
        return common::RecordExists(definition.TableName, k.at(0), textOf(record, k.at(0)), false, v.IgnoreCaseOnly);
    case 2:
        return common::RecordExistsByTwoKeys(definition.TableName, k.at(0), k.at(1), textOf(record, k.at(0)),
                                             textOf(record, k.at(1)));
    case 3:
        return common::RecordExistsByThreeKeys(definition.TableName, QStringLiteral("SYSUNIQUEID"), k.at(0), k.at(1),
                                               k.at(2), textOf(record, k.at(0)), textOf(record, k.at(1)),
                                               textOf(record, k.at(2)));
    default:
        return false;
    }
}


// --- the further rules of some types, each at its place in the checks

enum class RulePlace { First, AfterRequired, AfterDuplicates };

// What a rule may work with. It holds references to the arguments of ValidateTypeRecord, so it
// must not outlive that call.
struct RuleContext {
    const TypeDefinition &definition;
    db::DataSet &record;
    const QString &editStartKey;
    const DefaultMovedHandler &defaultMoved;
};

// Ties a check to a type number and to its place in the sequence. The check returns normally to
// let the save go on and throws to stop it.
struct ExtraRule {
    int type;
    RulePlace place;
    void (*check)(RuleContext &);
};

// Returns the record's own field by reference, so a rule that sets it changes the values about to
// be saved.
db::Field &fieldOf(RuleContext &c, const char *name)
{
    return c.record.fieldByName(QString::fromLatin1(name));
}

QString trimmedOf(RuleContext &c, const char *name)
{
    return fieldOf(c, name).asString().trimmed();
}

bool inserting(RuleContext &c)
{
    return c.record.state() == db::DataSetState::Insert;
}

// A code made of component codes keeps no rate of its own.
void taxCodeRate(RuleContext &c)
{
    // The comparison is exact, including case: any text other than "Standard" sets the rate to 0.
    if (fieldOf(c, "TAXTYPE").asString() != QLatin1String("Standard"))
        fieldOf(c, "TAXRATE").setValue(0);
}

// The company's tax-group defaults follow a group whose key is changed.
void taxGroupDefaults(RuleContext &c)
{
    if (c.record.state() != db::DataSetState::Edit)
        return;
    // Compares the key as it stands now with the key the edit started from. If "GST" became
    // "GSTA", a company default of "GST" is moved to "GSTA", while a default naming another group
    // is left alone.
    const QString group = fieldOf(c, "TAXGROUP").asString();
    if (group == c.editStartKey)
        return;
    const struct {
        const char *column;
        bool sales;
    } defaults[] = {{"DEFAULTSALESTAXGROUP", true}, {"DEFAULTPURCTAXGROUP", false}};
    for (const auto &d : defaults) {
        const QString column = QString::fromLatin1(d.column);
        const QString current = core::GetSystemMasterValue(column);
        // An unset default is skipped even when the starting key was blank too; otherwise the two
        // empty texts would match and the default would be filled.
        if (current.isEmpty() || current != c.editStartKey)
            continue;
        core::SetSystemMasterValue(column, group);
        // The handler is optional. It is told which default moved, true for sales and false for
        // purchases, after the new value has been set.
        if (c.defaultMoved)
            c.defaultMoved(d.sales, group);
    }
}

// Only a job type that is not invoiced may create an item.
void jobTypeOutputItem(RuleContext &c)
{
    if (fieldOf(c, "INVOICESTYLE").asString() != QLatin1String("No Invoice"))
        fieldOf(c, "OUTPUTITEM").setValue(0);
}

void responseTime(RuleContext &c)
{
    if (fieldOf(c, "RESPONSETIME").asInt() < 0)
        throw RecordRefused(QStringLiteral("Please Enter a positive value for Response Time"));
}

void computerNameUpper(RuleContext &c)
{
    db::Field &f = fieldOf(c, "COMPUTERNAME");
    // A null name stays null instead of becoming an empty text.
    if (!f.isNull())
        f.setValue(f.asString().toUpper());
}

// A point-of-sale screen carries one order script, other screens several.
void orderScriptPerScreen(RuleContext &c)
{
    const QString screen = fieldOf(c, "SCREENNAME").asString();
    // Tested for new records only, since an existing script's own row would be found when it is
    // edited. The cheaper tests come first, so the table is searched only for a point-of-sale
    // screen.
    if (inserting(c) && screen.contains(QLatin1String("Point of Sale"))
        && common::RecordExists(c.definition.TableName, QStringLiteral("SCREENNAME"), screen))
        throw RecordRefused(kDuplicatesNotAllowed);
}

void allEmailsNotice(RuleContext &c)
{
    // Only informs: the save goes on whatever the user does. Being placed after the duplicate
    // test, it does not appear for a record that was refused.
    if (fieldOf(c, "EMAILADDRESS").asString() == QLatin1String("All Emails"))
        core::ShowMessageDialog(QStringLiteral("The All Emails record will override all other entries"),
                                core::MsgKind::Information, ui::BtnOK);
}

// The budget comparisons' statements run as they are stored: only a single
// select with the parameters its dialog gives is kept.
void comparisonStatements(RuleContext &c)
{
    for (const QString &column : core::ComparisonStatementColumns()) {
        db::Field &f = c.record.fieldByName(column);
        // A blank statement is allowed and left unchecked; the first statement that is refused
        // stops the save with the checker's own text.
        if (f.isNull() || f.asString().trimmed().isEmpty())
            continue;
        const QString refusal = core::CheckSelectStatement(f.asString(), core::ComparisonStatementParameters(column));
        if (!refusal.isEmpty())
            throw RecordRefused(refusal);
    }
}

void freightRate(RuleContext &c)
{
    // Written as "not greater than zero" so that zero, negative numbers and NaN are all refused;
    // 0.5 passes.
    if (!(fieldOf(c, "DIMENSIONALQTY").asDouble() > 0))
        throw RecordRefused(QStringLiteral("Please enter a Quantity"));
    if (!(fieldOf(c, "DIMENSIONALRATE").asDouble() > 0))
        throw RecordRefused(QStringLiteral("Please enter a Rate"));
}

// The option type of the menu option last picked from its list.
void customMenuType(RuleContext &c)
{
    const QString type = core::run().LastCustomMenuOptionType;
    // The last pick is shared run state. When it is blank the field keeps its value. The rule runs
    // first, so a type it fills in is there when the required fields are tested.
    if (!type.trimmed().isEmpty())
        fieldOf(c, "CUSTOMMENUTYPE").setValue(type);
}

// A web report takes its one selection criterion as its condition.
void webReportCondition(RuleContext &c)
{
    QString criterion;
    if (!core::outputHost().GetReportSingleCriterion(fieldOf(c, "REPORTNAME").asString(), criterion))
        throw RecordRefused(QStringLiteral("Sorry - This report has more than one condition"));
    fieldOf(c, "CONDITIONNAME").setValue(criterion);
}

void shortcutActionOrScript(RuleContext &c)
{
    // Refused only when both are filled; both blank passes this rule.
    if (!trimmedOf(c, "SYSTEMACTION").isEmpty() && !trimmedOf(c, "SCRIPTNAME").isEmpty())
        throw RecordRefused(QStringLiteral("Please select either a System Action or Script, but not both"));
}

void ledgerIdentifier(RuleContext &c)
{
    db::Field &f = fieldOf(c, "OAUTHUID");
    // An identifier already present is kept, so later edits do not change it.
    if (f.asString().trimmed().isEmpty())
        f.setValue(common::GetNewUUID());
}

void rateScaleHours(RuleContext &c)
{
    if (!(fieldOf(c, "NUMBEROFHOURS").asDouble() > 0))
        throw RecordRefused(QStringLiteral("Please enter Hours"));
}

// A new subject starts from the stored HTML of its section.
void mobilityOutputHtml(RuleContext &c)
{
    db::Field &subject = fieldOf(c, "SUBJECTTYPE");
    db::Field &html = fieldOf(c, "HTMLCODE");
    // Changing the subject of an existing record drops its HTML, including text edited by hand,
    // because it belongs to the former subject. With the subject unchanged, existing HTML is kept,
    // and only an emptied field is filled again below.
    if (inserting(c) || !db::sameValue(subject.value(), subject.oldValue()))
        html.clear();
    if (html.asString().isEmpty()) {
        QString section;
        if (!core::outputHost().GetSectionHTML(subject.asString(), section))
            throw db::Abort();
        html.setValue(section);
    }
}

void blacklistAddress(RuleContext &c)
{
    if (trimmedOf(c, "TOEMAILADDRESS").isEmpty() && trimmedOf(c, "FROMEMAILADDRESS").isEmpty())
        throw RecordRefused(
            QStringLiteral("Please enter either a To Email Address (and or) a From Email Address"));
}

void assignmentCaptionType(RuleContext &c)
{
    if (fieldOf(c, "ASSIGNMENTTYPE").asString() == QLatin1String("Activity"))
        throw RecordRefused(QStringLiteral("Sorry - You cannot use this Activity Type"));
}

void replenishDays(RuleContext &c)
{
    if (fieldOf(c, "REPLENISHDAYS").asInt() < 0)
        throw RecordRefused(QStringLiteral("Replenishment Days must be greater then zero"));
}

// Turning site costing on makes the database create a row for every item
// and site as the rules are written: the user confirms first.
void siteCosting(RuleContext &c)
{
    db::Field &f = fieldOf(c, "COSTBYSITE");
    // Asks only when the setting goes from off to on: a new record with it ticked, or an edit
    // whose old value was false. Saving again with it already on asks nothing.
    if (!f.asBool() || (!inserting(c) && db::variantBool(f.oldValue())))
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure wish to set Site Costing? This will create records for "
                                               "every Site/Item combination and may take some time to run"),
                                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        throw db::Abort();
    core::ShowWaitMessage(QStringLiteral("Creating Item/Site Records"));
}

void unitCostTolerance(RuleContext &c)
{
    if (fieldOf(c, "UNITCOSTTOLERANCE").asInt() < 0)
        throw RecordRefused(QStringLiteral("Completion Unit Cost Tolerance must be greater then zero"));
}

// A rule runs only if its type also has a row in kValidations, because ValidateTypeRecord returns
// early without one. Rules sharing a type and place would run in the order listed.
const ExtraRule kExtraRules[] = {
    {2, RulePlace::AfterRequired, &taxCodeRate},
    {29, RulePlace::AfterDuplicates, &taxGroupDefaults},
    {52, RulePlace::First, &jobTypeOutputItem},
    {83, RulePlace::AfterRequired, &responseTime},
    {87, RulePlace::AfterDuplicates, &computerNameUpper},
    {94, RulePlace::AfterRequired, &orderScriptPerScreen},
    {96, RulePlace::AfterDuplicates, &allEmailsNotice},
    {99, RulePlace::AfterRequired, &freightRate},
    {1013, RulePlace::AfterRequired, &comparisonStatements},
    {106, RulePlace::First, &customMenuType},
    {113, RulePlace::AfterRequired, &webReportCondition},
    {116, RulePlace::AfterRequired, &shortcutActionOrScript},
    {141, RulePlace::AfterRequired, &ledgerIdentifier},
    {145, RulePlace::First, &rateScaleHours},
    {150, RulePlace::AfterRequired, &mobilityOutputHtml},
    {153, RulePlace::AfterRequired, &blacklistAddress},
    {163, RulePlace::AfterRequired, &assignmentCaptionType},
    {1000, RulePlace::AfterRequired, &replenishDays},
    {1004, RulePlace::AfterRequired, &siteCosting},
    {1005, RulePlace::AfterRequired, &unitCostTolerance},
};

// Runs the type's rules for one place; a type without any passes straight through. An exception
// from a rule goes on to the caller.
void runRules(RuleContext &c, RulePlace place)
{
    for (const ExtraRule &rule : kExtraRules)
        if (rule.type == c.definition.TypeNumber && rule.place == place)
            rule.check(c);
}

// The type whose records define additional fields. Both the save checks and the delete
// confirmation branch on it.
constexpr int kAdditionalFieldsType = 78;

// A new definition of an additional field takes the next free column of
// its series and makes it exist before the row is written; every
// definition needs a caption and values of at most 100 characters.
void validateAdditionalField(db::DataSet &Record)
{
    const QString module = textOf(Record, QStringLiteral("MODULENAME")).trimmed();
    if (module.isEmpty())
        throw RecordRefused(QStringLiteral("Please Select a Module"));
    const QString type = textOf(Record, QStringLiteral("ADDFIELDTYPE")).trimmed();
    if (type.isEmpty())
        throw RecordRefused(QStringLiteral("Please Select a Data Type"));
    if (Record.state() == db::DataSetState::Insert) {
        // Selects the series: "Date" in any case takes a DATE column, and every other data type a
        // general VARCHAR(100) column, whose width matches the limit on value lines below.
        const bool date = type.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0;
        int number = 0;
        QString name;
        // The document routines tell when they are not there.
        if (!core::documentHost().GetNextAdditionalFieldName(module, date, number, name))
            throw db::Abort();
        if (name.isEmpty())
            throw RecordRefused(date ? QStringLiteral("You have reached the maximum number of Additional Date Fields")
                                     : QStringLiteral("You have reached the maximum number of Additional General Fields"));
        // Tells two outcomes apart: a false return ends the save without a message, while a true
        // return with added still false means the module was not accepted and is refused in words.
        bool added = false;
        if (!core::documentHost().AddAdditionalFieldColumn(module, name,
                                                          date ? QStringLiteral("DATE") : QStringLiteral("VARCHAR(100)"),
                                                          number, added))
            throw db::Abort();
        // A module outside the list has no table to add it to.
        if (!added)
            throw RecordRefused(QStringLiteral("Please Select a Module"));
        // Set only once the column has been added, so the definition does not name a column that
        // could not be created.
        Record.fieldByName(QStringLiteral("FIELDASSIGNEDTO")).setValue(name);
    }
    if (textOf(Record, QStringLiteral("ADDFIELDCAPTION")).trimmed().isEmpty())
        throw RecordRefused(QStringLiteral("Please enter a Caption"));
    const QString values = textOf(Record, QStringLiteral("ADDFIELDVALUES"));
    // The values are held one per line. "\r\n" comes first in the pattern so that the pair counts
    // as one break. A line of 100 characters passes, one of 101 is refused.
    for (const QString &line : values.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (line.size() > 100)
            throw RecordRefused(QStringLiteral("You have a value that is more than 100 characters"));
}

} // namespace

// Returns whether the deletion may go on; types other than additional fields are not asked about
// here. The caller passes the same Deleted on to AfterTypeRecordDelete once the row is gone.
bool ConfirmTypeRecordDelete(const TypeDefinition &Definition, db::DataSet &Record, DeletedAdditionalField &Deleted)
{
    // Cleared before anything else, so a refused deletion or one of another type leaves no earlier
    // field behind to be wiped.
    Deleted = DeletedAdditionalField();
    if (Definition.TypeNumber != kAdditionalFieldsType)
        return true;
    if (core::ShowMessageDialog(QStringLiteral("Deleting this Additional Field will remove all historical data saved "
                                               "against it, Do you wish to continue"),
                                core::MsgKind::Warning, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return false;
    Deleted.Remembered = true;
    // Copied now because the row can no longer be read after the deletion.
    Deleted.ModuleName = textOf(Record, QStringLiteral("MODULENAME"));
    Deleted.FieldName = textOf(Record, QStringLiteral("FIELDASSIGNEDTO"));
    return true;
}

void AfterTypeRecordDelete(DeletedAdditionalField &Deleted)
{
    if (!Deleted.Remembered)
        return;
    // Works from a copy and clears the caller's record first, so a second call, even after a
    // failure below, does not clear the same field again.
    const DeletedAdditionalField field = Deleted;
    Deleted = DeletedAdditionalField();
    // The layout is reset even when no column was assigned; the stored values are cleared only
    // when there is a column name.
    ResetAdditionalFieldLayout(field.ModuleName);
    if (!field.FieldName.trimmed().isEmpty())
        core::documentHost().ClearAdditionalFieldValues(field.ModuleName, field.FieldName);
}

// Returns null for a type without checks. The index maps type numbers to list positions; if a
// number were listed twice, the later row would win.
const TypeValidation *FindTypeValidation(int TypeNumber)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        for (int i = 0; i < validations().size(); ++i)
            h.insert(validations().at(i).TypeNumber, i);
        return h;
    }();
    const auto it = index.constFind(TypeNumber);
    return it == index.constEnd() ? nullptr : &validations().at(*it);
}

// Returns normally when the record may be written and throws otherwise. EditStartKey must be the
// key value as the edit began, since both the changed-key test and the tax-group defaults compare
// against it.
void ValidateTypeRecord(const TypeDefinition &Definition, db::DataSet &Record, const QString &EditStartKey,
                        const DefaultMovedHandler &DefaultMoved)
{
    // These records skip the table, the extra rules and the duplicate test altogether.
    if (Definition.TypeNumber == kAdditionalFieldsType) {
        validateAdditionalField(Record);
        return;
    }
    const TypeValidation *v = FindTypeValidation(Definition.TypeNumber);
    if (!v)
        return;
    RuleContext context{Definition, Record, EditStartKey, DefaultMoved};
    runRules(context, RulePlace::First);
    // Text of spaces only counts as blank. The first blank field in the row's order supplies the
    // message.
    for (const auto &required : v->RequiredFields)
        if (textOf(Record, required.first).trimmed().isEmpty())
            throw RecordRefused(required.second);
    runRules(context, RulePlace::AfterRequired);

    // Decides whether to search at all, since a record saved under its own unchanged key would
    // find itself. New searches on insert only; ChangedKey only on an edit whose first key differs
    // from the starting one, so "A1" kept as "A1" is not searched but "A1" changed to "A2" is.
    bool test = false;
    switch (v->Duplicates) {
    case DuplicateTest::New:
        test = Record.state() == db::DataSetState::Insert;
        break;
    case DuplicateTest::ChangedKey:
        test = Record.state() == db::DataSetState::Edit && !v->DuplicateKeys.isEmpty()
            && textOf(Record, v->DuplicateKeys.first()) != EditStartKey;
        break;
    case DuplicateTest::None:
        break;
    }
    if (test && keyExists(Definition, *v, Record))
        throw RecordRefused(kDuplicatesNotAllowed);
    // These rules have effects outside the checks, such as moving company defaults or showing a
    // notice, so they wait until nothing above has refused the record.
    runRules(context, RulePlace::AfterDuplicates);
}

} // namespace setup
