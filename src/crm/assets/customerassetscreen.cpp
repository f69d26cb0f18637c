/*
 * Checks an asset entry before it is saved, unpacks the creation dialog's answer and finds an
 * asset's id. The two database lookups start the shared company read transaction if needed, then
 * fetch a single value. Failure is reported through the return value: a message text, a request
 * not accepted, or an id of 0.
 */
#include "crm/assets/customerassetscreen.h"

#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace crm {

QString CustomerAssetRefusal(db::DataSet &Entry)
{
    const QString name = Entry.fieldByName(QStringLiteral("CUSTASSETNAME")).asString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a Customer Asset Name");
    if (Entry.fieldByName(QStringLiteral("CUSTOMER")).asString().trimmed().isEmpty())
        return QStringLiteral("Please enter a Customer");
    // The name query does not leave out the entry's own row, so an asset being edited would find
    // itself; only an insert goes on to it.
    if (Entry.state() != db::DataSetState::Insert)
        return QString();
    // Names are keys that other tables hold as text: one letter case each.
    core::companyReadTransaction()->ensureStarted();
    const QVariant held = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 1 from CUSTOMERASSETMASTER where upper(CUSTASSETNAME) = upper(:N)"),
        {{QStringLiteral("N"), name}}, core::companyReadTransaction());
    return held.isValid() && !held.isNull() ? QStringLiteral("Sorry - Duplicates are not allowed") : QString();
}

NewCustomerAssetRequest ReadNewCustomerAssetAnswer(const QVariant &Answer)
{
    // The list order differs from the struct's: the asset number comes last. Missing items read as
    // false or blank, so an empty answer counts as not accepted.
    const QVariantList a = Answer.toList();
    NewCustomerAssetRequest r;
    r.accepted = a.value(0).toBool();
    r.newAsset = a.value(1).toString().trimmed();
    r.copiedFrom = a.value(2).toString().trimmed();
    r.includeSchedule = a.value(3).toBool();
    r.assetNumber = a.value(4).toString().trimmed();
    return r;
}

qlonglong CustomerAssetIdOf(const QString &Customer, const QString &AssetName)
{
    core::companyReadTransaction()->ensureStarted();
    const QVariant id = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 SYSUNIQUEID from CUSTOMERASSETMASTER where CUSTOMER = :C and CUSTASSETNAME = :N"),
        {{QStringLiteral("C"), Customer}, {QStringLiteral("N"), AssetName}}, core::companyReadTransaction());
    return id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

} // namespace crm
