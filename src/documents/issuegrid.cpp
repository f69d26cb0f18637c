#include "documents/issuegrid.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"

namespace documents {

namespace {

// The tracking cells and the kind of tracking each needs.
const struct {
    const char *field;
    int kind;
} kIssueTrackingCells[] = {{"SerialNo", 0},  {"ExpiryDate", 1}, {"RevisionNo", 2}, {"BatchNo", 3},
                           {"ItemColour", 4}, {"ItemGrade", 5},  {"ItemSize", 6}};

// The master of each code type: table, key, unit, description, lookup and
// the message of an unknown code.
struct IssueCodeMaster {
    QString type, table, key, unit, description;
    int lookup;
    QString unknown;
};
const IssueCodeMaster *issueMasterOf(const QString &CodeType)
{
    static const QList<IssueCodeMaster> masters = {
        {"Item Code", "ITEMMASTER", "ITEMCODE", "ITEMUNIT", "ITEMDESCRIPTION", 1004,
         "Sorry - This Item Code does not exist"},
        {"Descriptor Code", "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION", 1047,
         "Sorry - This Descriptor does not exist"},
        {"Labour Code", "LABOURMASTER", "LABOURCODE", "LABOURUNIT", "LABOURDESCRIPTION", 1063,
         "Sorry - This Labour Code does not exist"},
        {"Kitset Code", "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION", 1042,
         "This Code has not been defined as a Kitset or is InActive"}};
    for (const IssueCodeMaster &m : masters)
        if (m.type == CodeType)
            return &m;
    return nullptr;
}

const QString kGridCatalogue = QStringLiteral("Catalogue Code");

} // namespace

IssueGridRules::IssueGridRules(db::DataSet *Rows, db::DataSet *Header, IssueGridFields Fields, IssueGridOrder Order)
    : m_rows(Rows), m_header(Header), m_fields(std::move(Fields)), m_order(std::move(Order))
{
}

QString IssueGridRules::text(const QString &Field) const
{
    return m_rows->fieldByName(Field).asString();
}

void IssueGridRules::setCode(const QString &Code)
{
    m_filling = true;
    m_rows->fieldByName(QStringLiteral("LineCode")).setValue(Code);
    m_filling = false;
}

bool IssueGridRules::validateCode(QString &Code, QString &Error) const
{
    if (Code.trimmed().isEmpty())
        return true;
    const IssueCodeMaster *m = issueMasterOf(text(QStringLiteral("CodeType")));
    if (!m)
        return true;
    if (!common::RecordExists(m->table, m->key, Code)) {
        Error = m->unknown;
        return false;
    }
    Code = core::GetKeyAsStored(m->table, m->key, Code, false);
    return true;
}

void IssueGridRules::itemPlaces(bool FromButton)
{
    db::DataSet &ds = *m_rows;
    const auto set = [&](const QString &f, const QString &v) { ds.fieldByName(f).setValue(v); };
    if (m_header->fieldByName(QStringLiteral("OverrideLocation")).asBool()) {
        set(m_fields.warehouse, m_header->fieldByName(QStringLiteral("Warehouse")).asString());
        set(m_fields.location, m_header->fieldByName(QStringLiteral("Location")).asString());
    } else if (m_order.overrideLocations) {
        set(m_fields.warehouse, m_order.warehouse);
        set(m_fields.location, m_order.location);
    } else if (FromButton || text(m_fields.warehouse).trimmed().isEmpty()) {
        QString issueWarehouse, issueLocation, receiptWarehouse, receiptLocation;
        const QString site = core::GetFieldValueByKey(m_order.headerTable, QStringLiteral("SITENAME"), m_order.number,
                                                      QStringLiteral("ORDERNUMBER"));
        items::GetItemSiteWarehouseLocationForOrder(text(QStringLiteral("LineCode")), site, m_order.kind,
                                                    m_order.number, issueWarehouse, issueLocation, receiptWarehouse,
                                                    receiptLocation);
        set(m_fields.warehouse, issueWarehouse);
        set(m_fields.location, issueLocation);
    }
}

void IssueGridRules::fillFromCode(bool FromButton)
{
    db::DataSet &ds = *m_rows;
    const QString type = text(QStringLiteral("CodeType"));
    if (type == kGridCatalogue) {
        if (FromButton)
            return; // the button's choice filled the row already
        QString code = text(QStringLiteral("LineCode")), name, tax, unit, description, analysis, notes;
        if (items::PickCatalogueItem(QString(), code, name, tax, unit, description, analysis, notes) == 0
            && name.isEmpty())
            return;
        setCode(code);
        ds.fieldByName(QStringLiteral("LinkedCatalogueName")).setValue(name);
        ds.fieldByName(m_fields.unit).setValue(unit);
        ds.fieldByName(QStringLiteral("LineDescription")).setValue(description);
        return;
    }
    const IssueCodeMaster *m = issueMasterOf(type);
    if (!m)
        return;
    const QString code = text(QStringLiteral("LineCode"));
    ds.fieldByName(m_fields.unit).setValue(core::GetFieldValueByKey(m->table, m->unit, code, m->key, true));
    ds.fieldByName(QStringLiteral("LineDescription"))
        .setValue(core::GetFieldValueByKey(m->table, m->description, code, m->key, true));
    const auto cost = [&](const QString &site) {
        ds.fieldByName(m_fields.cost).setValue(QVariant::fromValue(items::GetSystemActualCostBySite(type, code, site)));
    };
    if (type == QLatin1String("Item Code")) {
        itemPlaces(FromButton);
        cost(core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"),
                                      text(m_fields.warehouse), QStringLiteral("WAREHOUSECODE")));
    } else if (type == QLatin1String("Kitset Code")) {
        const bool override = m_header->fieldByName(QStringLiteral("OverrideLocation")).asBool();
        ds.fieldByName(QStringLiteral("OverrideLocations")).setValue(override);
        if (override) {
            ds.fieldByName(m_fields.warehouse).setValue(m_header->fieldByName(QStringLiteral("Warehouse")).asString());
            ds.fieldByName(m_fields.location).setValue(m_header->fieldByName(QStringLiteral("Location")).asString());
        }
    } else {
        cost(QString());
    }
}

CatalogueCodePick PickCatalogueCodeLine()
{
    CatalogueCodePick pick;
    const int catalogue = PickCatalogue(QString(), QString());
    if (catalogue == 0)
        return pick;
    QString chosen;
    common::LookupRecord(
        QStringLiteral("CATALOGUELINES"),
        QStringLiteral("SYSUNIQUEID,CATALOGUECODE,CODEDESCRIPTION,CODEUNIT,STDSELLPRICE,STDBUYPRICE,STANDARDCOST,"
                       "LINKEDITEMCODE,MANUFACTURER,BRANDNAME,MODELNAME,ALTERNATECODE,TAXGROUP,ANALYSISGROUP,"
                       "CATEGORY,CATALOGUENO,CURRENCYCODE"),
        // The key, the catalogue number and the currency stay hidden.
        QStringLiteral("F,T,T,T,T,T,T,T,T,T,T,T,T,T,T,F,F,"),
        QStringLiteral("ID,Catalogue Code,Description,Unit,Std Sell Price,Std Buy Price,Standard Cost,Linked Item Code,Manufacturer,Brand,Model,Substitute Code,Tax Group,Analysis Group,Category,Currency Code,"),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Catalogue Item"),
        QString(), QStringLiteral("CATALOGUENO=:CATALOGUENO"), QString(), QString(), QString(), QString(), -1,
        chosen, {{QStringLiteral("CATALOGUENO"), catalogue}});
    if (chosen.trimmed().isEmpty())
        return pick;
    const qint64 id = chosen.trimmed().toLongLong();
    const auto line = [&](const char *f) {
        return core::GetFieldValueByKey(QStringLiteral("CATALOGUELINES"), QLatin1String(f), QString::number(id),
                                        QStringLiteral("SYSUNIQUEID"));
    };
    pick.Chosen = true;
    pick.Code = line("CATALOGUECODE");
    pick.Description = line("CODEDESCRIPTION");
    pick.Unit = line("CODEUNIT");
    pick.CatalogueName = core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENAME"),
                                                  QString::number(catalogue), QStringLiteral("CATALOGUENO"));
    return pick;
}

void IssueGridRules::codeButtonClick()
{
    db::DataSet &ds = *m_rows;
    if (!ds.isActive() || ds.isEmpty())
        return;
    const QString type = text(QStringLiteral("CodeType"));
    if (type == kGridCatalogue) {
        const CatalogueCodePick pick = PickCatalogueCodeLine();
        if (!pick.Chosen)
            return;
        if (!ds.isEditing())
            ds.edit();
        setCode(pick.Code);
        ds.fieldByName(QStringLiteral("LineDescription")).setValue(pick.Description);
        ds.fieldByName(m_fields.unit).setValue(pick.Unit);
        ds.fieldByName(QStringLiteral("LinkedCatalogueName")).setValue(pick.CatalogueName);
        return;
    }
    const IssueCodeMaster *m = issueMasterOf(type);
    if (!m)
        return;
    const QString code = common::GetLookupValue(m->lookup);
    if (code.trimmed().isEmpty())
        return;
    if (!ds.isEditing())
        ds.edit();
    setCode(code);
    fillFromCode(true);
}

int IssueGridRules::trackingCellEditable(int Row, const QString &FieldName) const
{
    for (const auto &t : kIssueTrackingCells)
        if (FieldName == QLatin1String(t.field)) {
            if (m_rows->valueAt(Row, QStringLiteral("CodeType")).toString() != QLatin1String("Item Code"))
                return 0;
            // Asked as cells are painted: each item's kinds are read once.
            const QString code = m_rows->valueAt(Row, QStringLiteral("LineCode")).toString();
            auto it = m_trackedKinds.constFind(code);
            if (it == m_trackedKinds.cend()) {
                int kinds = 0;
                for (int kind = 0; kind < 7; ++kind)
                    if (items::IsItemTrackedBy(code, kind))
                        kinds |= 1 << kind;
                it = m_trackedKinds.insert(code, kinds);
            }
            return (*it & (1 << t.kind)) ? 1 : 0;
        }
    return -1;
}

} // namespace documents
