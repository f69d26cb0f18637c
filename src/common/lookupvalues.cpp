/*
 * Turns a lookup number into the text the user chose. Each public routine finds the catalogue
 * entry first, and the entry's Kind then decides between a special dialog and the ordinary pick
 * list, which both open through the shared helper. The run state supplies the settings of the
 * script's own list and receives the type of a chosen menu option.
 */
#include "common/lookupvalues.h"

#include "core/fieldlookups.h"
#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/frmsqlbuilder.h"
#include "common/lookupcatalogue.h"
#include "common/lookuppickers.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/questiondialogs.h"

namespace common {

namespace {

constexpr int kMenuOptionLookup = 1163;
constexpr int kCustomerOrSupplierEmail = 1152;

// ParamOne takes part only through LookupStatementParams; the result stays empty unless
// LookupRecordByIndex fills it in.
QString pick(const LookupEntry &Entry, const QString &InitSearchValue, const QString &ParamOne)
{
    QString result;
    LookupRecordByIndex(Entry.Number, Entry.TableName, Entry.FieldList, Entry.ColumnFlags, Entry.ColumnCaptions,
                        Entry.ReturnFields, Entry.KeyFieldNames, Entry.Title, InitSearchValue, Entry.WhereClause,
                        Entry.OrderClause, Entry.SelectSQL, QString(), Entry.AdditionalFieldsModule, result,
                        LookupStatementParams(Entry, ParamOne));
    return result;
}

} // namespace

QString GetLookupValue(int iLookupIndex, const QString &InitSearchValue)
{
    if (iLookupIndex == 0) {
        core::ShowMessageDialog(QStringLiteral("No lookup assigned to this field"), core::MsgKind::Error, ui::BtnOK);
        return QString();
    }
    const LookupEntry *entry = CurrentLookupEntry(iLookupIndex);
    // This branch replaces the entry with one of two variants, so the null test below has to come
    // after it: that one test then covers the first search and the variant search alike.
    if (entry && iLookupIndex == kCustomerOrSupplierEmail) {
        const int answer =
            core::AskButtonChoice(QStringLiteral("Please choose Customer or Supplier"), 2, QString());
        entry = FindLookupEntry(iLookupIndex, answer == 1 ? kLookupVariantCustomer : kLookupVariantSupplier);
    }
    if (!entry)
        return QString();

    QString result;
    switch (entry->Kind) {
    case LookupKind::ScriptDefined: {
        const core::RunState &r = core::run();
        SelectFromSqlInquiry(r.ScriptLookupSQL, r.ScriptLookupCaption, r.ScriptLookupResultField, r.ScriptLookupHeight,
                             r.ScriptLookupWidth, true, QString(), false, true, result);
        return result;
    }
    case LookupKind::QueryBuilder: {
        QString statement = InitSearchValue;
        // Leaving the builder without accepting gives an empty string, while an accepted but
        // erased statement gives the blank marker. The caller can thus tell "keep what was there"
        // from "clear it"; a statement of spaces only counts as erased.
        if (!ShowQueryBuilder(statement, nullptr, true, InitSearchValue))
            return QString();
        return statement.trimmed().isEmpty() ? kBlankStatement : statement;
    }
    case LookupKind::SystemAction:
        SelectSystemActionCaption(result);
        return result;
    case LookupKind::ConditionType:
        // The answer is a number turned into text, so it is never empty, and a caller cannot
        // detect a cancel here with isEmpty().
        return QString::number(SelectConditionType(LookupIndexes().join(QLatin1Char('\n')), false));
    case LookupKind::FieldName:
        SelectFieldName(entry->TableName, result);
        return result;
    case LookupKind::SystemActionOrOutput:
        SelectSystemAction(result);
        return result;
    case LookupKind::ViewOnly:
        return QString();
    case LookupKind::PickList:
        break;
    }
    result = pick(*entry, InitSearchValue, QString());
    if (iLookupIndex == kMenuOptionLookup && !result.isEmpty()) {
        // The pick answers the option's key; the caller wants its name.
        const QString view = QStringLiteral("CUSTOMMENUOPTIONS_VIEW");
        // Both reads use the key held in result, so the type must be fetched before the name
        // overwrites that key. A cancelled pick skips the block and leaves the type of the earlier
        // choice in the run state.
        core::run().LastCustomMenuOptionType =
            core::GetFieldValueByKey(view, QStringLiteral("CUSTOMOPTIONTYPE"), result, QStringLiteral("SYSUNIQUEID"));
        result = core::GetFieldValueByKey(view, QStringLiteral("CUSTOMOPTIONNAME"), result, QStringLiteral("SYSUNIQUEID"));
    }
    return result;
}

QString GetLookupValueWithParam(int iLookupIndex, const QString &ParamOne, const QString &InitSearchValue)
{
    const LookupEntry *entry = FindParamLookupEntry(iLookupIndex);
    if (!entry)
        return QString();
    // A list for viewing returns the same empty string as a cancelled pick, and InitSearchValue
    // plays no part in it.
    if (entry->Kind == LookupKind::ViewOnly) {
        ShowTableInquiry(entry->TableName, entry->FieldList, entry->ColumnFlags, entry->ColumnCaptions,
                         entry->KeyFieldNames, entry->Title, entry->WhereClause, entry->OrderClause, false, QString(),
                         QString(), false, 0, LookupStatementParams(*entry, ParamOne));
        return QString();
    }
    return pick(*entry, InitSearchValue, ParamOne);
}

} // namespace common
