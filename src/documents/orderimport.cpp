/*
 * Turns an XML text into stored orders or invoices in two passes. The first flattens, parses and
 * checks each header element into memory; the second writes each header and then its lines, under
 * the number that the header insert returned. One transaction and one unit of work span the whole
 * second pass, so the orders stand or fall together. Prices are worked out by a callback handed to
 * the line writer, which uses the same column functions as lines added one by one.
 */
#include "documents/orderimport.h"

#include "documents/document.h"
#include "documents/orderlines.h"
#include "items/pricing/buyprices.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "reporting/xmlimport.h"

#include <QStringList>

namespace documents {

namespace {

QString textOf(const reporting::ImportRecord &Record, const QString &Column)
{
    // A column the record does not hold gives an invalid variant, which is read here as blank
    // text.
    const QVariant v = Record.value(Column);
    return v.isValid() ? v.toString() : QString();
}

// The engine's figures for one imported line, for the party at the date.
void priceImportedLine(const QString &LinesTable, reporting::ImportRecord &Line, const QString &Party,
                       const QDate &PriceDate)
{
    const QString codeType = textOf(Line, QStringLiteral("CODETYPE"));
    const QString code = textOf(Line, QStringLiteral("LINECODE"));
    const QString unit = textOf(Line, QStringLiteral("LINEUNIT"));
    const QString taxCode = textOf(Line, QStringLiteral("TAXCODE"));
    const db::Decimal quantity = decimalValue(Line.value(QStringLiteral("ORDERQTY")));
    QList<QPair<QString, QVariant>> columns;
    // The table name decides the side: purchase lines take the supplier's buying price, any other
    // table the sales price engine.
    if (LinesTable == QLatin1String("PURCHASELINES")) {
        columns = PurchaseLinePriceColumns(items::GetSupplierBuyPrice(Party, code, unit, quantity,
                                                                      codeType == QLatin1String("Item Code"), 0, false,
                                                                      QString()),
                                           taxCode, quantity);
    } else {
        items::PriceLine price =
            SalesPriceLine(codeType, code, Party, quantity, unit, taxCode, QDateTime(PriceDate, QTime(0, 0)));
        // With the override off, the zero price passed here is not read and the engine's own price
        // stands.
        columns = SalesLinePriceColumns(price, false, db::Money());
    }
    // The calculated figures are set over whatever the XML gave for these columns, and
    // PRICEOVERRIDE goes to 0 because the price was not entered by hand.
    for (const auto &column : columns)
        Line.set(column.first, column.second);
    Line.set(QStringLiteral("PRICEOVERRIDE"), 0);
}

// The header element as the reader takes it: each child with its text, or
// when it has two children or more (a line) each of those with its text;
// what lies deeper is left behind.
reporting::XmlElement flattenedHeader(const QString &RootName, const reporting::XmlElement &Header)
{
    reporting::XmlElement copy;
    copy.name = Header.name;
    copy.attributes = Header.attributes;
    copy.text = Header.text;
    for (const reporting::XmlElement &child : Header.children) {
        reporting::XmlElement level;
        level.name = child.name;
        // A line must therefore hold at least two fields to keep its structure. A child with
        // LINECODE and ORDERQTY becomes a level with two leaves, while a child with one nested
        // element keeps only its own text.
        if (child.children.size() < 2) {
            level.text = child.text;
        } else {
            for (const reporting::XmlElement &grandchild : child.children) {
                reporting::XmlElement leaf;
                leaf.name = grandchild.name;
                leaf.text = grandchild.text;
                level.children.append(leaf);
            }
        }
        copy.children.append(level);
    }
    // The copy is put under a root named like the source's, so the parser is given a document with
    // a single header in it.
    reporting::XmlElement root;
    root.name = RootName;
    root.children.append(copy);
    return root;
}

} // namespace

QString ImportOrdersFromXML(const QString &Kind, const QString &XML, const QString &HeaderFieldMapping,
                            const QString &HeaderFixedFieldValues, const QString &LineFieldMapping,
                            const QString &LineFixedFieldValues, bool CalculatePrices,
                            const reporting::ImportRowEvent &Events)
{
    // The kind supplies the element, table and column names used below, so an unknown one is
    // refused before the XML is read.
    const reporting::OrderImportKind *kind = reporting::FindOrderImportKind(Kind);
    if (!kind)
        throw db::UsageError(QStringLiteral("Orders of the kind \"") + Kind + QStringLiteral("\" cannot be imported"));
    const reporting::XmlElement root = reporting::ReadImportXml(XML);
    const reporting::ImportMappings mappings{HeaderFieldMapping, HeaderFixedFieldValues, LineFieldMapping,
                                             LineFixedFieldValues};
    // Every document is read and checked before the first is written.
    QList<reporting::ParsedOrder> orders;
    // Declared outside the loop and handed to each parse, so that codes put in by one document are
    // there for the next.
    QSet<QString> knownCodes;
    const QList<const reporting::XmlElement *> headers = reporting::FindXmlElements(root, kind->HeaderElement);
    for (int i = 0; i < headers.size(); ++i) {
        reporting::ParsedOrder order;
        // Documents are counted from 1, so the header at index 0 is passed as number 1.
        reporting::ParseOrderXML(*kind, flattenedHeader(root.name, *headers.at(i)), order, mappings, i + 1,
                                 &knownCodes);
        orders.append(order);
    }
    // With no header elements the function leaves before any transaction is opened.
    if (orders.isEmpty())
        return QString();

    const bool priced = CalculatePrices && kind->HeaderTable != QLatin1String("ASSEMBLYHEADER");
    db::Transaction transaction(&core::companyDatabase());
    transaction.start();
    QStringList numbers;
    {
        db::UnitOfWork unit(&transaction);
        for (reporting::ParsedOrder &order : orders) {
            const QString number = reporting::ImportOrderHeader(*kind, order.Header, transaction, Events);
            // A header that comes back without a number gets no lines and is left out of the
            // result; the loop goes on with the next one.
            if (number.trimmed().isEmpty())
                continue;
            QString party;
            // Set afresh for each order, so that one header's date does not carry over to the
            // next.
            QDate date = QDate::currentDate();
            if (priced) {
                party = textOf(order.Header, kind->PartyColumn);
                const QVariant given = order.Header.value(kind->DateColumn);
                // A header without a date is priced as of today.
                if (given.isValid() && given.toDate().isValid())
                    date = given.toDate();
            }
            reporting::ImportOrderLines(kind->LineTable, order.Lines, number, transaction, priced, party, date,
                                        priceImportedLine, Events);
            numbers << number;
        }
        // Reached only when all orders have gone through, since an exception from any of them
        // leaves the block before this commit.
        unit.commit();
    }
    // The transaction was started before the unit of work, so it may still be open here and then
    // needs its own commit.
    if (transaction.inTransaction())
        transaction.commit();
    return numbers.join(QLatin1Char(','));
}

void AddLinePriceFields(bool Purchase, QString &FieldList)
{
    QStringList fields;
    // Names are trimmed before the price columns are added because they are compared exactly: from
    // "A, B" the second name must be "B", not " B".
    for (const QString &name : FieldList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        fields << name.trimmed();
    reporting::AddPriceFieldNames(Purchase, fields);
    FieldList = fields.join(QLatin1Char(','));
}

} // namespace documents
