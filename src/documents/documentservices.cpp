/*
 * Answers questions about templates, addresses, prices, order types and shipments with short SQL
 * statements on the data module's database, and offers some of the answers through host
 * interfaces. The plain reads share the module's ReadTransaction, while the two stored procedures
 * that change data each run in a transaction of their own. The host classes at the end of this
 * chain hold no state: their overrides forward to the free functions of this namespace. One static
 * instance of each is handed out by reference for the program to install.
 */
#include "documentservices.h"
#include "documents/additionalfields.h"
#include "documents/document.h"

#include "core/documenthost.h"
#include "documents/pickers.h"
#include "items/cataloguehost.h"
#include "items/subforms/propertyvalueeditor.h"
#include "core/fieldlookups.h"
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
    // The join gives one row for each task with NOSCHEDULING = 0, so an unknown template or one
    // without such tasks counts 0 and gives false, as a count of 2 does. A task whose NOSCHEDULING
    // is null fails the SQL comparison and is not counted.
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
    // The procedure returns its total as a row, so it is called with a select. That select changes
    // data all the same, which is why it is given the transaction t and not the shared read
    // transaction.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        applied = db::selectValue(*dm->IBDatabase,
                                  QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE(:THEINVOICENUMBER)"),
                                  {{QStringLiteral("THEINVOICENUMBER"), InvoiceNumber}}, &t);
    });
    return applied.toString();
}

QString GetTouchpadFileName(const QString &OrderScreen)
{
    // The words the screens pass; the TOUCHPADS rows name the screen as
    // their domain spells it; the rules tables hold the defaults.
    static const QStringList words = {QStringLiteral("Sales"), QStringLiteral("Purchasing"), QStringLiteral("Jobs"),
                                      QStringLiteral("Assembly")};
    // Both arrays run parallel to words: the index found there picks from each, so the three lists
    // must keep the same order and length. For example "jobs" is found at index 2, which gives
    // "Job Orders" for the user's row and JOBRULES for the default.
    static const char *const rowScreens[] = {"Sales Orders", "Purchase Orders", "Job Orders", "Assembly Orders"};
    static const char *const rules[] = {"SALESRULES", "PURCHASERULES", "JOBRULES", "ASSEMBLYRULES"};
    const int i = common::IndexOfText(OrderScreen.trimmed(), words);
    // An unknown screen name must leave here, before i is used to index the arrays.
    if (i < 0)
        return QString();
    core::TdmModule *dm = core::dmModule();
    // The user's own file is used exactly as stored.
    const QString own = db::variantText(db::selectValue(
        *dm->IBDatabase, QStringLiteral("select TOUCHPADFILENAME from TOUCHPADS where USERNAME=:UN and ORDERSCREEN=:OS"),
        {{QStringLiteral("UN"), core::run().CurrentUserName}, {QStringLiteral("OS"), QLatin1String(rowScreens[i])}},
        dm->ReadTransaction));
    // The trimming serves only this test: a row that holds nothing but spaces falls through to the
    // rules table, while a filled one goes back with its spaces kept.
    if (!own.trimmed().isEmpty())
        return own;
    const QString file = core::GetSQLFieldAsString(QLatin1String(rules[i]), QStringLiteral("TOUCHPADFILENAME"));
    if (file.trimmed().isEmpty())
        return QString();
    // Unlike the user's own file, the default is trimmed and has its references expanded.
    return core::ExpandPath(file.trimmed());
}

bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, core::DeliveryAddress &Address)
{
    // Cleared before the query runs, so that a caller who reuses a filled structure does not keep
    // the old address when no row is found.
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
    // Values are read by position, and the two selects above share this code. A column added to or
    // moved in one select must get the same place in the other, or the fields of one kind of
    // address shift.
    const auto text = [&q](int i) { return q.value(i).toString(); };
    Address.Name = text(0);
    // For a customer's address Site stays empty, as the reset at the top left it.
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

// Where an override returns a fixed true, the return value carries no answer; the answer, if there
// is one, is in the reference parameter. A template with two schedulable tasks thus gives true
// with Single set to false. GetDeliveryAddressByID differs: its return value is the result of the
// lookup.
class DocumentServicesHost final : public core::DocumentHost {
public:
    bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, core::DeliveryAddress &Address) override
    {
        // The documents:: prefix is needed. Inside the class the plain name finds this member
        // first, and the call would recurse without end.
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
    // Built on the first call and kept until the program ends, so whoever installs the host may
    // hold on to the reference.
    static DocumentServicesHost host;
    return host;
}

namespace {

class CatalogueChoiceHost final : public items::CatalogueHost {
public:
    bool PickCatalogue(const QString &Supplier, const QString &CatalogueList, qint64 &CatalogueNo) override
    {
        // True comes back whatever the picker returned, so the caller has to judge the choice by
        // CatalogueNo.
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

namespace {

// The type a new order of one kind is offered: the only row of its types
// table, else the rule's default; OrderType unchanged when the rules table
// has no single row.
void defaultOrderType(const QString &typesTable, const QString &rulesTable, const QString &ruleColumn,
                      QString &OrderType)
{
    core::TdmModule *dm = core::dmModule();
    // Two rows are enough to know there is not exactly one.
    const auto onlyValue = [dm](const QString &sql, QString &value) {
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        q.execute();
        if (!q.next())
            return false;
        // The value is copied out before the second next() moves the query off this row. It
        // reaches the caller's variable only once a second row is ruled out, so no rows and two
        // rows both leave that variable as it was.
        const QString first = db::variantText(q.value(0));
        if (q.next())
            return false;
        value = first;
        return true;
    };
    // SQL parameters cannot stand for table or column names, so these are joined into the text;
    // the callers below pass fixed literals. With two types in the table both rows come back, the
    // lambda gives false and the rules table is asked next.
    if (onlyValue(QStringLiteral("select first 2 ORDERTYPE from ") + typesTable, OrderType))
        return;
    // The result is ignored on purpose: a failure has left OrderType alone. A single rules row
    // counts even when its value is blank, and then OrderType becomes blank.
    onlyValue(QStringLiteral("select first 2 ") + ruleColumn + QStringLiteral(" from ") + rulesTable, OrderType);
}

} // namespace

void GetDefaultPurchaseType(QString &OrderType)
{
    defaultOrderType(QStringLiteral("PURCHASETYPES"), QStringLiteral("PURCHASERULES"),
                     QStringLiteral("DEFAULTPURCHASETYPE"), OrderType);
}

void GetDefaultSalesType(QString &OrderType)
{
    defaultOrderType(QStringLiteral("SALESTYPES"), QStringLiteral("SALESRULES"), QStringLiteral("DEFAULTSALESTYPE"),
                     OrderType);
}

db::Money GetCatalogueStdBuyPrice(const QString &CatalogueCode, qint64 CatalogueNo)
{
    core::TdmModule *dm = core::dmModule();
    // The parameter is upper-cased here and the column in the SQL, so "ab-1" finds a stored
    // "Ab-1". Changing only one side would lose matches.
    const QVariant v = db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select STDBUYPRICE from CATALOGUELINES where CATALOGUENO=:CATALOGUENO"
                       " and upper(CATALOGUECODE)=:CATALOGUECODE"),
        {{QStringLiteral("CATALOGUENO"), CatalogueNo}, {QStringLiteral("CATALOGUECODE"), CatalogueCode.toUpper()}},
        dm->ReadTransaction);
    return decimalValue(v);
}

bool SupplierHasOpenPurchaseOrder(const QString &Supplier)
{
    core::TdmModule *dm = core::dmModule();
    // Only the existence of a row matters, not the SYSUNIQUEID read: the variant is valid once a
    // row is found, and FIRST 1 ends the search there.
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral(
                               "Select FIRST 1 SYSUNIQUEID from PURCHASEHEADER where SUPPLIER=:SUPPLIER and ORDERSTATUS=:ORDERSTATUS"),
                           {{QStringLiteral("SUPPLIER"), Supplier}, {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")}},
                           dm->ReadTransaction)
        .isValid();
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
    return db::variantText(db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("Select CHARGECAPTION from PURCHASESHIPMENTCHARGES "
                       "where SHIPMENTNUMBER=:SHIPMENTNUMBER and CHARGENUMBER=:CHARGENUMBER"),
        {{QStringLiteral("SHIPMENTNUMBER"), ShipmentNumber}, {QStringLiteral("CHARGENUMBER"), ChargeNumber}},
        dm->ReadTransaction));
}

void RegenerateShipmentCharges(qint64 ShipmentNumber)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    // The statement is given t so that it belongs to the transaction opened here and not to the
    // shared one used for reading.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES(:N)"),
                    {{QStringLiteral("N"), ShipmentNumber}}, &t);
    });
}

} // namespace documents
