#include "crm/suppliers/supplierrecord.h"

#include "common/existencetests.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace crm {

namespace {

QString supplierText(db::DataSet &Entry, const char *Field)
{
    return Entry.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

QString SupplierRecordRefusal(db::DataSet &Entry, bool Inserting)
{
    const QString name = supplierText(Entry, "SUPPLIER");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a Supplier Name");
    if (supplierText(Entry, "SUPPLIERTYPE").trimmed().isEmpty())
        return QStringLiteral("Please select a Supplier type");
    if (Entry.fieldByName(QStringLiteral("USEBILLSUPPLIER")).asBool()
        && supplierText(Entry, "BILLINGSUPPLIER").trimmed().isEmpty())
        return QStringLiteral("If you choose to use an alternate billing supplier you must select a supplier name");
    if (Entry.fieldByName(QStringLiteral("FOREIGNCURRENCY")).asBool()
        && supplierText(Entry, "CURRENCYCODE").trimmed().isEmpty())
        return QStringLiteral("If you select Foreign Currency then you must select a Currency Code");
    if (Inserting && common::RecordExists(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER"), name))
        return QStringLiteral("Sorry - Duplicates are not allowed");
    return QString();
}

} // namespace crm
