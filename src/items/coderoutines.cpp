// Routines about an item or descriptor code as such: custom items,
// supersession, add-on sales, the suppliers of buy prices, the options of a
// configured item's features, feature numbering and the supply method.

#include "items/itemservices.h"

#include "common/existencetests.h"
#include "common/itemhost.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace items {

// True only for an item that is both sourced as 'Custom' and styled 'Features'; a custom item of
// another style gives false, as does an unknown code.
bool IsFeaturesCustomItem(const QString &ItemCode)
{
    // The query selects the constant 1, so the value itself says nothing: a valid result means a
    // row matched.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 1 from ITEMMASTER where ITEMCODE = :CODE and SOURCEDBY = "
                                          "'Custom' and CUSTOMSTYLE = 'Features'"),
                           {{QStringLiteral("CODE"), ItemCode}}, core::companyReadTransaction())
        .isValid();
}

// NewItemCode is always assigned. Give it a variable other than the one passed as ItemCode: both
// are references, so with a shared variable the comparison at the end would find them equal and no
// message would appear.
void GetSupersedingItem(const QString &ItemCode, bool ShowMessage, QString &NewItemCode, const db::Decimal &Qty)
{
    // With supersession switched off this value stands, and being equal to ItemCode it also keeps
    // the message away.
    NewItemCode = ItemCode;
    if (core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("ITEMSUPERSESSIONACTIVE"))) {
        db::Database &database = core::companyDatabase();
        // The quantity goes to the procedure as a double, and the replacement is read from its
        // SUPERSEDEDCODE output.
        NewItemCode = db::executeProcedure(database, QStringLiteral("ITEM_SUPERSESSION"), {ItemCode, Qty.toDouble()},
                                           core::companyReadTransaction())
                          .value(QStringLiteral("SUPERSEDEDCODE"))
                          .toString();
    }
    if (ShowMessage && NewItemCode != ItemCode)
        core::ShowInformationMessage(QStringLiteral("Item: ") + ItemCode + QStringLiteral(" was superceded with item: ")
                                     + NewItemCode);
}

// Sales picks which rules table decides whether the message is wanted: SALESRULES when true,
// JOBRULES when false.
void ShowAddOnSalesMessage(const QString &ItemCode, bool Sales)
{
    // The job rules keep the column under its own spelling.
    const bool due = Sales
        ? core::GetSQLFieldAsBoolean(QStringLiteral("SALESRULES"), QStringLiteral("SHOWADDONSALEMESSAGE"))
        : core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("SHOWADDONSALESMESSAGE"));
    // All three must hold: the rule is on, the item is flagged for add-on sales, and ITEMADDONS
    // has rows for it. The tests stop at the first that fails, so with the rule off the item is
    // not looked up.
    if (!due
        || !core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ADDONSALESAPPLY"), ItemCode,
                                       QStringLiteral("ITEMCODE"))
        || !common::CheckRowCountByKey(QStringLiteral("ITEMADDONS"), QStringLiteral("ITEMCODE"), ItemCode,
                                       QStringLiteral("Exists")))
        return;
    core::ShowMessageDialog(QStringLiteral("Add-On Sales exist for this Item"), core::MsgKind::Information,
                            ui::BtnOK);
}

// Extends a where clause and its parameters together, so the caller must run the query with both.
void BuildBuyPriceSupplierCondition(const QString &Code, bool IsItem, QString &Condition, QVariantMap &Params)
{
    // Bracket a condition that has a top-level "or" before passing it in: "A or B" would become "A
    // or B and C", which SQL reads as "A or (B and C)".
    if (!Condition.trimmed().isEmpty())
        Condition += QStringLiteral(" and ");
    Condition += common::BuyPriceSupplierCondition(IsItem);
    // An existing PARAMONE value is replaced, so the condition passed in must not use that name
    // for something else.
    Params.insert(QStringLiteral("PARAMONE"), Code);
}

// The option name is compared without upper(), so pass the stored spelling, which GetBOMOptionName
// finds.
db::Decimal GetBomOptionPricePer(const QString &ItemCode, const QString &FeatureName, const QString &OptionName)
{
    return pricing::decimalOf(db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 PRICEPER from BOMOPTIONS where ITEMCODE = :CODE and FEATURENAME = :FEATURE "
                       "and OPTIONNAME = :OPTION"),
        {{QStringLiteral("CODE"), ItemCode}, {QStringLiteral("FEATURE"), FeatureName},
         {QStringLiteral("OPTION"), OptionName}},
        core::companyReadTransaction()));
}

// Only the option name is matched regardless of case; the item code and feature name are compared
// as given.
void GetBOMOptionName(const QString &ItemCode, const QString &FeatureName, const QString &OptionName,
                      QString &StoredOptionName)
{
    const QVariant stored = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 OPTIONNAME from BOMOPTIONS where ITEMCODE = :CODE and FEATURENAME = :FEATURE "
                       "and upper(OPTIONNAME) = upper(:OPTION)"),
        {{QStringLiteral("CODE"), ItemCode}, {QStringLiteral("FEATURE"), FeatureName},
         {QStringLiteral("OPTION"), OptionName}},
        core::companyReadTransaction());
    // With no match StoredOptionName keeps what the caller put there.
    if (stored.isValid())
        StoredOptionName = stored.toString();
}

// OptionName is left unchanged when the feature has no default option, so a caller can preset its
// own fallback.
void GetDefaultBOMOption(const QString &ItemCode, const QString &FeatureName, QString &OptionName)
{
    const QVariant option = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 OPTIONNAME from BOMOPTIONS where ITEMCODE = :CODE and FEATURENAME = :FEATURE "
                       "and DEFAULTOPTION = 1"),
        {{QStringLiteral("CODE"), ItemCode}, {QStringLiteral("FEATURE"), FeatureName}}, core::companyReadTransaction());
    if (option.isValid())
        OptionName = option.toString();
}

// Returns the highest sequence of the code plus 5: 15 gives 20. Nothing is reserved, so two calls
// with no row stored between them return the same number.
int GetNextFeatureSequence(const QString &Code, const QString &TableName)
{
    QString sql;
    // A table name cannot be bound as a parameter, so each table has its own text. Both use the
    // same parameter name, which lets one binding below serve either.
    if (TableName == QLatin1String("ITEMFEATURES"))
        sql = QStringLiteral("select max(FEATURESEQUENCE) as MAXSEQ from ITEMFEATURES where ITEMCODE = :ITEMDESCCODE");
    else if (TableName == QLatin1String("DESCRIPTORFEATURES"))
        sql = QStringLiteral("select max(FEATURESEQUENCE) as MAXSEQ from DESCRIPTORFEATURES where DESCRIPTORCODE = "
                             ":ITEMDESCCODE");
    else
        throw db::UsageError(QStringLiteral("GetNextFeatureSequence: features are kept in ITEMFEATURES or "
                                            "DESCRIPTORFEATURES, not in ")
                             + TableName);
    // For a code without features max() is null, which toInt() turns into 0, so the first feature
    // gets 5.
    return db::selectValue(core::companyDatabase(), sql, {{QStringLiteral("ITEMDESCCODE"), Code}},
                           core::companyReadTransaction())
               .toInt()
        + 5;
}

// DefaultMethod is used only when FromItem is false; it does not fill in for an item whose lookup
// yields an empty method.
void GetItemSupplyMethod(const QString &ItemCode, bool FromItem, const QString &DefaultMethod, QString &Method)
{
    Method = FromItem ? core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("SUPPLYMETHOD"), ItemCode,
                                                 QStringLiteral("ITEMCODE"), true)
                      : DefaultMethod;
}

} // namespace items
