// A scanned or typed code turned into the one record it means: the
// database lists every record the text names, and the user chooses when
// there are several, or picks the unit of an item sold in several.

#include "items/itemservices.h"

#include "common/lookuppickers.h"
#include "core/fieldlookups.h"
#include "items/ownprocedure.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// The lines of a match list, each with the line break that ends it.
QStringList matchLines(const QString &Matches)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < Matches.size()) {
        qsizetype end = Matches.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? Matches.size() : end + 1;
        const QString line = Matches.mid(start, end - start);
        if (!line.trimmed().isEmpty())
            lines << line;
        start = end;
    }
    return lines;
}

// The user's choice among the matches; Result stays as it was when the
// user cancels (the pick list empties its own answer first).
void chooseMatch(const QString &Matches, const QString &Text, bool ReturnBarcodeID, QString &Result)
{
    QString chosen;
    common::SelectFromMultipleMatches(Matches, Text, ReturnBarcodeID, chosen);
    if (!chosen.isEmpty())
        Result = chosen;
}

int itemUnitRows(const QString &ItemCode)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select count(*) from (select first 2 1 as UNITROW from ITEMUNITS where ITEMCODE=:CODE)"),
                           {{QStringLiteral("CODE"), ItemCode}}, core::companyReadTransaction())
        .toInt();
}

} // namespace

void GetScannedCodeMatches(const QString &Text, bool ExcludeStockRecords, QString &Matches)
{
    // The procedure only reads: it runs where each call sees what others
    // have committed and leaves nothing open, without a transaction of its
    // own to start and commit for every scan.
    Matches = runLookupProcedure(QStringLiteral("RETURN_POSCODES"), {Text, ExcludeStockRecords ? 1 : 0})
                  .value(QStringLiteral("RETURNLIST"))
                  .toString();
}

void ResolveItemBarcode(const QString &Text, bool ExcludeStockRecords, bool ReturnBarcodeID, QString &Result)
{
    QString matches;
    GetScannedCodeMatches(Text, ExcludeStockRecords, matches);
    const QStringList lines = matchLines(matches);
    if (lines.size() >= 2) {
        chooseMatch(matches, Text, ReturnBarcodeID, Result);
        return;
    }
    if (lines.isEmpty() || lines.first().section(QLatin1Char('='), 0, 0).trimmed() != QLatin1String("ITEMMASTER")) {
        Result = matches;
        return;
    }
    QString itemCode = Text;
    if (!db::selectValue(core::companyDatabase(),
                         QStringLiteral("select first 1 1 from ITEMMASTER where ITEMCODE=:CODE"),
                         {{QStringLiteral("CODE"), Text}}, core::companyReadTransaction())
             .isValid())
        itemCode = db::selectValue(core::companyDatabase(),
                                   QStringLiteral("select first 1 ITEMCODE from ITEMMASTER where ITEMBARCODE=:CODE"),
                                   {{QStringLiteral("CODE"), Text}}, core::companyReadTransaction())
                       .toString();
    if (itemUnitRows(itemCode) > 1) {
        chooseMatch(matches, itemCode, false, Result);
        return;
    }
    Result = matches;
}

bool GetBarcodeAttributes(const QString &ItemCode, const QString &Barcode, QString &Unit, QDateTime &ExpiryDate,
                          QString &BatchNo, QString &RevisionNo, QString &Grade, QString &Colour, QString &Size)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ITEMUNIT, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, "
                               "ITEMSIZE from ITEMBARCODES where ITEMCODE=:ITEMCODE and ITEMBARCODE=:ITEMBARCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
    q.setParam(QStringLiteral("ITEMBARCODE"), Barcode);
    q.execute();
    const bool found = q.next();
    if (found) {
        Unit = q.value(0).toString();
        ExpiryDate = q.value(1).isNull() ? core::ZeroDateTime() : q.value(1).toDateTime();
        BatchNo = q.value(2).toString();
        RevisionNo = q.value(3).toString();
        Grade = q.value(4).toString();
        Colour = q.value(5).toString();
        Size = q.value(6).toString();
    }
    q.close();
    return found;
}

} // namespace items
