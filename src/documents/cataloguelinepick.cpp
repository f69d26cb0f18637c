/*
 * Leads the user from a catalogue to one of its lines and, if the line is linked to an existing
 * item, on to the question whether that item's stock should be used instead. Each step needs the
 * one before: the catalogue number limits the list, the list gives back a line's key, and the line
 * read by that key gives the linked item. Leaving either pick without a choice returns a result
 * with Chosen false. Nothing is written to the database.
 */
#include "documents/cataloguelinepick.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/quantitytext.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "items/pricing/pricereads.h"
#include "platform/db/values.h"

namespace documents {

// Matched by position with the column list and the T/F flags in PickCatalogueLine, so a column
// added or moved there must be added or moved here too. The twelfth caption, "Substitute Code",
// stands over the twelfth column, ALTERNATECODE.
const QString kCatalogueLineCaptions =
    QStringLiteral("ID,Catalogue Code,Description,Unit,Std Sell Price,Std Buy Price,Standard Cost,Linked Item Code,"
                   "Manufacturer,Brand,Model,Substitute Code,Tax Group,Analysis Group,Category,Catalogue No,"
                   "Currency Code,");

TCatalogueLineChoice PickCatalogueLine(const QString &Site, const QString &InitialSearch)
{
    TCatalogueLineChoice choice;
    const int catalogue = PickCatalogue(QString(), QString());
    if (catalogue <= 0)
        return choice;
    // Receives the picked line's SYSUNIQUEID as text; blank means that nothing was picked.
    QString chosen;
    // The catalogue's number is hidden under its own caption, so that each
    // caption stands over its column; catalogue lines keep no currency of
    // their own, the column shows empty.
    common::LookupRecord(
        QStringLiteral("CATALOGUELINES"),
        QStringLiteral("SYSUNIQUEID,CATALOGUECODE,CODEDESCRIPTION,CODEUNIT,STDSELLPRICE,STDBUYPRICE,"
                       "STANDARDCOST,LINKEDITEMCODE,MANUFACTURER,BRANDNAME,MODELNAME,ALTERNATECODE,TAXGROUP,"
                       "ANALYSISGROUP,CATEGORY,CATALOGUENO,CURRENCYCODE"),
        QStringLiteral("F,T,T,T,T,T,T,T,T,T,T,T,T,T,T,F,F,"), kCatalogueLineCaptions, QStringLiteral("SYSUNIQUEID"),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Catalogue Item"), InitialSearch, QString(), QString(),
        QStringLiteral("select L.SYSUNIQUEID, L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, L.STDSELLPRICE, "
                       "L.STDBUYPRICE, L.STANDARDCOST, L.LINKEDITEMCODE, L.MANUFACTURER, L.BRANDNAME, "
                       "L.MODELNAME, L.ALTERNATECODE, L.TAXGROUP, L.ANALYSISGROUP, L.CATEGORY, L.CATALOGUENO, "
                       "cast(null as varchar(10)) as CURRENCYCODE from CATALOGUELINES L "
                       "where L.CATALOGUENO = :CATALOGUENO order by L.CATALOGUECODE"),
        QString(), QString(), -1, chosen, {{QStringLiteral("CATALOGUENO"), catalogue}});
    if (chosen.trimmed().isEmpty())
        return choice;
    // The pick hands back only the key, so the line's values are read afresh. The left join keeps
    // a line whose catalogue has no CATALOGUEMASTER row; its catalogue name then comes back null.
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, L.STDSELLPRICE, L.STDBUYPRICE, "
                       "L.STANDARDCOST, L.LINKEDITEMCODE, L.ANALYSISGROUP, L.JOBNOTES, M.CATALOGUENAME "
                       "from CATALOGUELINES L left join CATALOGUEMASTER M on M.CATALOGUENO = L.CATALOGUENO "
                       "where L.SYSUNIQUEID = :ID"),
        {{QStringLiteral("ID"), chosen.toLongLong()}});
    // A line deleted between the pick and this read counts as not chosen.
    if (!c.Found)
        return choice;
    const auto text = [&c](const char *name) { return db::variantText(c.value(QLatin1String(name))); };
    // Set only once the line has been read. Every return from here on hands back a chosen line,
    // whatever becomes of the linked item.
    choice.Chosen = true;
    choice.CatalogueNo = catalogue;
    choice.CatalogueName = text("CATALOGUENAME");
    choice.Code = text("CATALOGUECODE");
    choice.Description = text("CODEDESCRIPTION");
    choice.Unit = text("CODEUNIT");
    choice.AnalysisGroup = text("ANALYSISGROUP");
    choice.JobNotes = text("JOBNOTES");
    choice.SellPrice = items::pricing::decimalOf(c.value(QStringLiteral("STDSELLPRICE")));
    choice.BuyPrice = items::pricing::decimalOf(c.value(QStringLiteral("STDBUYPRICE")));
    choice.StandardCost = items::pricing::decimalOf(c.value(QStringLiteral("STANDARDCOST")));
    // Filled before the item is known to exist, so a LinkedItem that is not blank does not mean it
    // can be used; callers must go by UseLinkedItem.
    choice.LinkedItem = text("LINKEDITEMCODE");
    // A linked code that names no item is only a note on the catalogue line.
    if (choice.LinkedItem.isEmpty()
        || !common::RecordExists(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), choice.LinkedItem))
        return choice;
    QString onHandText, unit, availableText;
    double onHand = 0, free = 0;
    items::GetItemStockQuantities(choice.LinkedItem, true, Site, onHandText, unit, onHand, availableText, free);
    // The question comes up whatever the quantities are, zero included. With quantity texts of 12
    // and 9 and the unit EA it reads "( 12 / Avail 9 EA )". The three values go in through one arg
    // call, so a percent sign in the unit is not taken for a placeholder.
    const QString question =
        QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( %1 / Avail %2 %3 ), "
                       "do you wish to use it instead?")
            .arg(common::QuantityText(onHandText), common::QuantityText(availableText), unit);
    // Any answer but Yes keeps the catalogue line. After Yes the code, description, unit and
    // prices in the result are still the catalogue line's, so the caller has to fetch the item's
    // own.
    choice.UseLinkedItem =
        core::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
    return choice;
}

} // namespace documents
