// The catalogue-line reads of the line routines, the catalogue-item
// picker of purchase, issue and picking lines, and the invoice group
// numbers.
#include "items/itemservices.h"

#include "common/frmqrylookup.h"
#include "common/generators.h"
#include "core/messagedialog.h"
#include "core/providers.h"
#include "items/cataloguehost.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// Stands in while no host is installed, so the routines here can call catalogueHost() without
// testing for null.
class NullCatalogueHost final : public CatalogueHost {
public:
    bool PickCatalogue(const QString &, const QString &, qint64 &CatalogueNo) override
    {
        // The number is cleared before the report, so chooseCatalogue gives 0 whatever the report
        // returns.
        CatalogueNo = 0;
        return core::ReportUnavailable(kCatalogueChoiceUnavailable);
    }
};

using CatalogueSlot = core::ProviderSlot<CatalogueHost, NullCatalogueHost>;

// The catalogue the user chose; 0 when none was, or none could be offered.
qint64 chooseCatalogue(const QString &Supplier, const QString &CatalogueList)
{
    // Zero covers both a choice the user gave up and one that could not be offered, so callers
    // test one value and stop without changing anything.
    qint64 chosen = 0;
    return catalogueHost().PickCatalogue(Supplier, CatalogueList, chosen) ? chosen : 0;
}

// Reads one value in the company's shared read transaction. The callers take an invalid result as
// "no row" and a null one as a row whose column is empty, which is why some of them test for both.
QVariant readValue(const QString &Sql, const QVariantMap &Params)
{
    return db::selectValue(core::companyDatabase(), Sql, Params, core::companyReadTransaction());
}

// The name is compared as given, with no upper() on either side, unlike the code lookups below
// that ignore case.
QVariant catalogueNoByName(const QString &CatalogueName)
{
    return readValue(QStringLiteral("select first 1 CATALOGUENO from CATALOGUEMASTER where CATALOGUENAME=:NAME"),
                     {{QStringLiteral("NAME"), CatalogueName}});
}

// Gives an empty string when no catalogue has the number, since an invalid value turns into empty
// text.
QString catalogueName(qint64 CatalogueNo)
{
    return readValue(QStringLiteral("select first 1 CATALOGUENAME from CATALOGUEMASTER where CATALOGUENO=:NO"),
                     {{QStringLiteral("NO"), CatalogueNo}})
        .toString();
}

// The code as the catalogue stores it, matched ignoring case; null when the
// catalogue has no such line.
QVariant storedCatalogueCode(qint64 CatalogueNo, const QString &Code)
{
    // Both sides are raised to capitals, so "ab-1" finds a stored "AB-1", and it is the stored
    // spelling that comes back. Callers have to go on with that spelling, because lineDefaults and
    // CatalogueLineExists compare the code exactly.
    return readValue(QStringLiteral("select first 1 CATALOGUECODE from CATALOGUELINES where CATALOGUENO=:NO "
                                    "and upper(CATALOGUECODE)=:CODE"),
                     {{QStringLiteral("NO"), CatalogueNo}, {QStringLiteral("CODE"), Code.toUpper()}});
}

// What a new line takes from its catalogue line: the defaults are read
// together, so that a picked code costs one statement for them.
struct LineDefaults {
    QString TaxCode, Unit, Description, AnalysisGroup, PurchaseNotes;
};

// Code must be in the catalogue's own spelling, as storedCatalogueCode or the item lookup gives
// it: the query below has no upper(), and another spelling leaves the four line fields empty
// without an error.
LineDefaults lineDefaults(const QString &Supplier, qint64 CatalogueNo, const QString &Code)
{
    LineDefaults d;
    // The tax code comes from the tax matrix for this supplier and code, not from the catalogue
    // line, so it does not depend on the query below finding a row.
    GetTaxCodeFromMatrix(Supplier, Code, 2, SupplierParty, QString::number(CatalogueNo), QString(), d.TaxCode);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 CODEUNIT, CODEDESCRIPTION, ANALYSISGROUP, PURCHASENOTES "
                               "from CATALOGUELINES where CATALOGUENO=:NO and CATALOGUECODE=:CODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("NO"), CatalogueNo);
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    if (q.next()) {
        d.Unit = q.value(0).toString();
        d.Description = q.value(1).toString();
        d.AnalysisGroup = q.value(2).toString();
        // The purchase notes are a blob, so their text is resolved while the query is still open.
        d.PurchaseNotes = db::resolveBlob(q.value(3)).toString();
    }
    q.close();
    return d;
}

// The column of the matching line; null when there is none.
QVariant catalogueLineValue(const QString &Code, const QString &Field, qint64 CatalogueNo)
{
    // A column name cannot be bound as a parameter and has to be joined into the statement. It
    // goes through CheckColumnName for CATALOGUELINES first, and only what that returns reaches
    // the SQL; the number and the code are bound as usual.
    const QString column = core::CheckColumnName(QStringLiteral("CATALOGUELINES"), Field);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ") + column
                    + QStringLiteral(" from CATALOGUELINES where CATALOGUENO=:CATALOGUENO "
                                     "and upper(CATALOGUECODE)=:CATALOGUECODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CATALOGUENO"), CatalogueNo);
    q.setParam(QStringLiteral("CATALOGUECODE"), Code.toUpper());
    q.execute();
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.close();
    return value;
}

} // namespace

// Text is always overwritten: it becomes empty when the catalogue has no such line or the column
// is null, so a caller's earlier text does not survive a failed lookup.
void GetCatalogueLineText(const QString &Code, const QString &Field, QString &Text, qint64 CatalogueNo)
{
    Text = catalogueLineValue(Code, Field, CatalogueNo).toString();
}

// A missing line, a null column and a stored zero all give 0.0; a caller that must tell them apart
// needs CatalogueLineExists or GetCatalogueLineID as well.
double GetCatalogueLineValue(const QString &Code, const QString &Field, qint64 CatalogueNo)
{
    const QVariant value = catalogueLineValue(Code, Field, CatalogueNo);
    return value.isNull() ? 0.0 : value.toDouble();
}

// Answers only whether the named catalogue holds the code; the id it selects is not handed out.
// The code is matched ignoring case, the catalogue's name exactly.
bool GetCatalogueLineID(const QString &Code, const QString &CatalogueName)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 L.SYSUNIQUEID from CATALOGUEMASTER M join CATALOGUELINES L "
                                          "on L.CATALOGUENO=M.CATALOGUENO where M.CATALOGUENAME=:CATALOGUENAME "
                                          "and upper(L.CATALOGUECODE)=:CATALOGUECODE"),
                           {{QStringLiteral("CATALOGUENAME"), CatalogueName},
                            {QStringLiteral("CATALOGUECODE"), Code.toUpper()}},
                           core::companyReadTransaction())
        .isValid();
}

CatalogueHost &catalogueHost()
{
    return CatalogueSlot::get();
}

void installCatalogueHost(CatalogueHost *host)
{
    CatalogueSlot::install(host);
}

bool catalogueHostInstalled()
{
    return CatalogueSlot::installed();
}

// Gives the catalogue only when exactly one holds the code. A code found in catalogue 4 alone sets
// CatalogueNo to 4 and returns 4; one found in 4 and 9 lists both, returns 0 and leaves
// CatalogueNo as the caller had it.
qint64 FindCataloguesForCode(const QString &Code, qint64 &CatalogueNo, QString &CatalogueList)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select distinct CATALOGUENO from CATALOGUELINES where upper(CATALOGUECODE)=:CODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), Code.toUpper());
    q.execute();
    QStringList numbers;
    while (q.next())
        if (!q.value(0).isNull())
            numbers << QString::number(q.value(0).toLongLong());
    q.close();
    // Each number ends with a line break, the last one too. A code that no catalogue holds gives a
    // blank list, which PickCatalogue takes as no limit, so PickCatalogueItem then offers every
    // catalogue.
    CatalogueList = numbers.isEmpty() ? QString() : numbers.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (numbers.size() == 1)
        CatalogueNo = numbers.first().toLongLong();
    return numbers.size() == 1 ? CatalogueNo : 0;
}

// Works in three ways: with code and supplier it looks in the supplier's catalogues, with a code
// alone in the catalogues that hold it, and without a code the user picks catalogue and item.
// Returns the catalogue's number, or 0 with the line untouched when no catalogue was chosen. With
// a supplier given, an unknown code or a supplier without catalogues is thrown as RecordRefused.
qint64 PickCatalogueItem(const QString &Supplier, QString &CatalogueCode, QString &CatalogueName, QString &TaxCode,
                         QString &Unit, QString &Description, QString &AnalysisGroup, QString &PurchaseNotes)
{
    // Everything is worked out first and written at the end: a refusal
    // leaves the caller's line as it was.
    qint64 catalogueNo = 0;
    QString code = CatalogueCode;
    QString name = CatalogueName;
    bool fill = false;
    const bool codeGiven = !CatalogueCode.trimmed().isEmpty();
    const bool supplierGiven = !Supplier.trimmed().isEmpty();
    if (codeGiven && supplierGiven) {
        // Two rows are enough to tell none, one and several apart. A single catalogue is taken
        // without asking; with more, the host is asked by supplier and the rows read here are not
        // used.
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select first 2 CATALOGUENO, CATALOGUENAME from CATALOGUEMASTER "
                                   "where CATALOGUESUPPLIER=:SUPPLIER order by CATALOGUENAME"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("SUPPLIER"), Supplier);
        q.execute();
        QList<QPair<qint64, QString>> catalogues;
        while (q.next())
            catalogues << qMakePair(q.value(0).toLongLong(), q.value(1).toString());
        q.close();
        if (catalogues.isEmpty())
            throw core::RecordRefused(QStringLiteral("No catalogue exists for this supplier"));
        if (catalogues.size() == 1) {
            catalogueNo = catalogues.first().first;
            name = catalogues.first().second;
        } else {
            catalogueNo = chooseCatalogue(Supplier, QString());
            if (catalogueNo == 0)
                return 0;
            name = catalogueName(catalogueNo);
        }
        const QVariant stored = storedCatalogueCode(catalogueNo, code);
        if (!stored.isValid())
            throw core::RecordRefused(catalogues.size() == 1 ? QStringLiteral("The catalogue code was not found")
                                                             : QStringLiteral("The code was not found in this catalogue"));
        code = stored.toString();
        fill = true;
    } else if (codeGiven) {
        QString list;
        // Stays 0 unless exactly one catalogue holds the code, so it also decides whether the user
        // has to be asked.
        qint64 only = 0;
        FindCataloguesForCode(code, only, list);
        catalogueNo = only != 0 ? only : chooseCatalogue(QString(), list);
        if (catalogueNo == 0)
            return 0;
        name = catalogueName(catalogueNo);
        // The code can be missing here although it was searched for: when no catalogue held it,
        // the user chose from an unlimited list.
        const QVariant stored = storedCatalogueCode(catalogueNo, code);
        if (!stored.isValid()) {
            // The catalogue's name is taken and the line's unit,
            // description and tax code are cleared, as for any code that
            // was looked up: none of them belongs to a line of this
            // catalogue. The code and the rest stay as typed.
            CatalogueName = name;
            TaxCode.clear();
            Unit.clear();
            Description.clear();
            core::ShowMessageDialog(QStringLiteral("The code was not found in this catalogue"), ui::MsgKind::Error,
                                    ui::BtnOK);
            return catalogueNo;
        }
        code = stored.toString();
        fill = true;
    } else {
        catalogueNo = chooseCatalogue(Supplier, QString());
        if (catalogueNo == 0)
            return 0;
        // Leaving this lookup without an item is not a refusal: the chosen catalogue's name is
        // still taken and only the code stays blank.
        QString chosen;
        common::LookupRecord(QStringLiteral("CATALOGUELINES"), QStringLiteral("CATALOGUECODE,CODEDESCRIPTION,CODEUNIT"),
                             QStringLiteral("T,T,T,"), QStringLiteral("Code,Description,Uint,"),
                             QStringLiteral("CATALOGUECODE"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select a Catalogue Item"), QString(),
                             QStringLiteral("CATALOGUENO=:CATALOGUENO"), QStringLiteral("CATALOGUECODE"), QString(),
                             QString(), QString(), -1, chosen, {{QStringLiteral("CATALOGUENO"), catalogueNo}});
        name = catalogueName(catalogueNo);
        if (!chosen.isEmpty()) {
            code = chosen;
            fill = true;
        }
    }
    // fill is false here only when the user chose a catalogue but no item. The empty defaults then
    // clear tax code, unit and description, while analysis group and purchase notes keep the
    // caller's values.
    const LineDefaults d = fill ? lineDefaults(Supplier, catalogueNo, code) : LineDefaults();
    CatalogueCode = code;
    CatalogueName = name;
    TaxCode = d.TaxCode;
    Unit = d.Unit;
    Description = d.Description;
    if (fill) {
        AnalysisGroup = d.AnalysisGroup;
        PurchaseNotes = d.PurchaseNotes;
    }
    return catalogueNo;
}

// True also means "nothing to test": another code type or a blank catalogue name passes. Otherwise
// the name must belong to a catalogue and the code must match in its exact spelling.
bool CatalogueLineExists(const QString &CodeType, const QString &Code, const QString &CatalogueName)
{
    if (CodeType != QLatin1String("Catalogue Code") || CatalogueName.trimmed().isEmpty())
        return true;
    const QVariant no = catalogueNoByName(CatalogueName);
    if (!no.isValid() || no.isNull())
        return false;
    return readValue(QStringLiteral("select first 1 1 from CATALOGUELINES where CATALOGUENO=:NO and CATALOGUECODE=:CODE"),
                     {{QStringLiteral("NO"), no}, {QStringLiteral("CODE"), Code}})
        .isValid();
}

// Follows the delivery line to its sales line, the catalogue name kept there, that catalogue's
// number and at last the line with the same code. A break at any step gives 0, so 0 means no
// catalogue line was found.
qint64 GetDeliveryLineCatalogueLineID(const QString &LineCode, int DeliveryNo)
{
    const QVariant salesLine = readValue(
        QStringLiteral("select first 1 SALESLINESYSID from SALESDELLINES where DELIVERYNO=:DELIVERYNO "
                       "and LINECODE=:LINECODE and CODETYPE='Catalogue Code'"),
        {{QStringLiteral("DELIVERYNO"), DeliveryNo}, {QStringLiteral("LINECODE"), LineCode}});
    if (!salesLine.isValid() || salesLine.isNull())
        return 0;
    const QString catalogue =
        readValue(QStringLiteral("select first 1 LINKEDCATALOGUENAME from SALESLINES where SYSUNIQUEID=:ID"),
                  {{QStringLiteral("ID"), salesLine}})
            .toString();
    if (catalogue.trimmed().isEmpty())
        return 0;
    const QVariant no = catalogueNoByName(catalogue);
    if (!no.isValid() || no.isNull())
        return 0;
    return readValue(QStringLiteral("select first 1 SYSUNIQUEID from CATALOGUELINES where CATALOGUENO=:NO "
                                    "and CATALOGUECODE=:CODE"),
                     {{QStringLiteral("NO"), no}, {QStringLiteral("CODE"), LineCode}})
        .toLongLong();
}

// One above the highest group of the invoice: groups 1, 2 and 5 give 6, and the gap is not filled.
// Nothing is reserved, so a second call before the new group is stored gives the same number; pass
// the transaction that inserts the groups.
int GetNextInvoiceGroupNo(const QString &InvoiceNumber, db::Transaction *Transaction)
{
    return int(common::GetMaxSequence(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("GROUPNO"),
                                      QStringLiteral("INVOICENUMBER"), InvoiceNumber, false, Transaction))
        + 1;
}

} // namespace items
