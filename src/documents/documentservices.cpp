#include "documentservices.h"
#include "documents/additionalfields.h"
#include "documents/document.h"

#include "core/documenthost.h"
#include "documents/pickers.h"
#include "items/cataloguehost.h"
#include "items/subforms/propertyvalueeditor.h"
#include "core/maindm.h"
#include "core/providers.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "common/textutil.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/os/shell.h"


namespace documents {

bool IsSingleScheduleTaskTemplate(const QString &TemplateCode)
{
    core::TdmModule *dm = core::dmModule();
    const QVariant count = db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select count(*) from TEMPLATEMASTER M join TEMPLATETASKS T on T.TEMPLATECODE = M.TEMPLATECODE "
                       "where M.TEMPLATECODE=:TEMPLATECODE and T.NOSCHEDULING=0"),
        {{QStringLiteral("TEMPLATECODE"), TemplateCode}}, dm->ReadTransaction);
    return count.toLongLong() == 1;
}

QString ApplyDepositToInvoice(const QString &InvoiceNumber)
{
    core::TdmModule *dm = core::dmModule();
    QVariant applied;
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        applied = db::selectValue(*dm->IBDatabase,
                                  QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE(:THEINVOICENUMBER)"),
                                  {{QStringLiteral("THEINVOICENUMBER"), InvoiceNumber}}, &t);
    });
    return applied.toString();
}

QString GetTouchpadFileName(const QString &OrderScreen)
{
    // The rule words the screens pass, the TOUCHPADS rows' own screen names
    // (the Types editor offers only those) and the rules tables.
    static const QStringList words = {QStringLiteral("Sales"), QStringLiteral("Purchasing"), QStringLiteral("Jobs"),
                                      QStringLiteral("Assembly")};
    static const char *const rowScreens[] = {"Sales Orders", "Purchase Orders", "Job Orders", "Assembly Orders"};
    static const char *const rules[] = {"SALESRULES", "PURCHASERULES", "JOBRULES", "ASSEMBLYRULES"};
    const int i = common::IndexOfText(OrderScreen.trimmed(), words);
    if (i < 0)
        return QString();
    core::TdmModule *dm = core::dmModule();
    QString file = db::variantText(db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select first 1 TOUCHPADFILENAME from TOUCHPADS where USERNAME = :UN and "
                       "(ORDERSCREEN = :OS or ORDERSCREEN = :ROWSCREEN) order by SYSUNIQUEID"),
        {{QStringLiteral("UN"), core::run().CurrentUserName}, {QStringLiteral("OS"), OrderScreen.trimmed()},
         {QStringLiteral("ROWSCREEN"), QLatin1String(rowScreens[i])}},
        dm->ReadTransaction));
    if (file.trimmed().isEmpty())
        file = db::variantText(db::selectValue(
            *dm->IBDatabase,
            QStringLiteral("select first 1 TOUCHPADFILENAME from %1").arg(QLatin1String(rules[i])), {},
            dm->ReadTransaction));
    if (file.trimmed().isEmpty())
        return QString();
    return core::ExpandPath(file.trimmed());
}

bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, core::DeliveryAddress &Address)
{
    Address = core::DeliveryAddress{};
    core::TdmModule *dm = core::dmModule();
    // A customer's extra delivery address is named by DELIVERYNAME, a
    // company site by SITENAME; the rest of the columns are the same.
    db::Query q(dm->IBDatabase,
                CustomerAddress
                    ? QStringLiteral("select DELIVERYNAME, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                                     "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, DELIVERYCONTACT, "
                                     "DELIVERYPHONE, DELIVERYFAX from CUSTOMERDADDRESSES where SYSUNIQUEID=:UID")
                    : QStringLiteral("select SITENAME, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                                     "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, DELIVERYCONTACT, "
                                     "DELIVERYPHONE, DELIVERYFAX from COMPANYADDRESSES where SYSUNIQUEID=:UID"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("UID"), UniqueId);
    q.execute();
    if (!q.next())
        return false;
    const auto text = [&q](int i) { return q.value(i).toString(); };
    Address.Name = text(0);
    if (!CustomerAddress)
        Address.Site = Address.Name;
    Address.Address1 = text(1);
    Address.Address2 = text(2);
    Address.Address3 = text(3);
    Address.PostalCode = text(4);
    Address.State = text(5);
    Address.City = text(6);
    Address.Country = text(7);
    Address.Contact = text(8);
    Address.Phone = text(9);
    Address.Fax = text(10);
    return true;
}

namespace {

class DocumentServicesHost final : public core::DocumentHost {
public:
    bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, core::DeliveryAddress &Address) override
    {
        return documents::GetDeliveryAddressByID(UniqueId, CustomerAddress, Address);
    }
    bool IsSingleScheduleTaskTemplate(const QString &TemplateCode, bool &Single) override
    {
        Single = documents::IsSingleScheduleTaskTemplate(TemplateCode);
        return true;
    }
    bool ApplyDepositToInvoice(const QString &InvoiceNumber, QString &Applied) override
    {
        Applied = documents::ApplyDepositToInvoice(InvoiceNumber);
        return true;
    }
    bool GetNextAdditionalFieldName(const QString &ModuleName, bool Date, int &FieldNo, QString &Name) override
    {
        Date ? documents::GetNextAdditionalDateFieldName(ModuleName, FieldNo, Name)
             : documents::GetNextAdditionalFieldName(ModuleName, FieldNo, Name);
        return true;
    }
    bool AddAdditionalFieldColumn(const QString &ModuleName, const QString &FieldName, const QString &SqlType,
                                  int FieldNo, bool &Added) override
    {
        Added = documents::AddAdditionalFieldColumn(ModuleName, FieldName, SqlType, FieldNo);
        return true;
    }
    bool ClearAdditionalFieldValues(const QString &ModuleName, const QString &FieldName) override
    {
        documents::ClearAdditionalFieldValues(ModuleName, FieldName);
        return true;
    }
};

} // namespace

core::DocumentHost &documentHost()
{
    static DocumentServicesHost host;
    return host;
}

namespace {

class CatalogueChoiceHost final : public items::CatalogueHost {
public:
    bool PickCatalogue(const QString &Supplier, const QString &CatalogueList, qint64 &CatalogueNo) override
    {
        CatalogueNo = documents::PickCatalogue(Supplier, CatalogueList);
        return true;
    }
};

} // namespace

items::CatalogueHost &catalogueHost()
{
    static CatalogueChoiceHost host;
    return host;
}

QString GetDefaultPurchaseType()
{
    core::TdmModule *dm = core::dmModule();
    // Two rows are enough to know there is not exactly one.
    db::Query q(dm->IBDatabase, QStringLiteral("select first 2 ORDERTYPE from PURCHASETYPES"), dm->ReadTransaction);
    q.execute();
    QStringList types;
    while (q.next())
        types << q.value(0).toString();
    q.close();
    if (types.size() == 1)
        return types.first();
    return db::selectValue(*dm->IBDatabase, QStringLiteral("select first 1 DEFAULTPURCHASETYPE from PURCHASERULES"), {},
                           dm->ReadTransaction)
        .toString()
        .trimmed();
}

db::Money GetCatalogueStdBuyPrice(const QString &CatalogueCode, qint64 CatalogueNo)
{
    core::TdmModule *dm = core::dmModule();
    const QVariant v = db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select first 1 STDBUYPRICE from CATALOGUELINES where CATALOGUENO = :NO and CATALOGUECODE = :CODE"),
        {{QStringLiteral("NO"), CatalogueNo}, {QStringLiteral("CODE"), CatalogueCode}}, dm->ReadTransaction);
    return decimalValue(v);
}

bool HasAllowedPropertyValues(const QString &PropertyName)
{
    return items::HasStandardPropertyValues(PropertyName);
}

bool IsAllowedPropertyValue(const QString &Value, const QString &PropertyName)
{
    return items::IsStandardPropertyValue(Value, PropertyName);
}

QString GetShipmentChargeCaption(qint64 ShipmentNumber, int ChargeNumber)
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 CHARGECAPTION from PURCHASESHIPMENTCHARGES "
                                          "where SHIPMENTNUMBER = :S and CHARGENUMBER = :N"),
                           {{QStringLiteral("S"), ShipmentNumber}, {QStringLiteral("N"), ChargeNumber}},
                           dm->ReadTransaction)
        .toString()
        .trimmed();
}

void RegenerateShipmentCharges(qint64 ShipmentNumber)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES(:N)"),
                    {{QStringLiteral("N"), ShipmentNumber}}, &t);
    });
}

} // namespace documents
