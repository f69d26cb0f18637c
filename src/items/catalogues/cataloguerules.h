#pragma once
// The rules of supplier catalogues without any widget: what a header and a
// price-level rule need before they are stored, the number a new catalogue
// takes, the refusal to change a line already made an item, and the run
// that makes items of chosen codes.

#include <QString>
#include <QStringList>
#include <functional>

namespace items {

// The thirteen ways a catalogue price level works out its price from the
// line's standard prices.
const QStringList &CataloguePriceMethods();

// The first refusal of a header about to be stored (the name, then the
// description, then the supplier, each trimmed); empty when it may be.
QString CatalogueHeaderRefusal(const QString &Name, const QString &Description, const QString &Supplier);
// The number of a new catalogue: the generator's next value, and the next
// again while a catalogue already has it.
int NextCatalogueNumber();

// The first refusal of a price-level rule about to be stored; the duplicate
// test only for a new rule (a level changed later is not tested again).
QString CataloguePriceRuleRefusal(int CatalogueNo, const QString &PriceLevel, const QString &Method, double Factor,
                                  bool NewRule);

// A line linked to an item is not changed any more: the refusal while
// LinkedItemCode is not blank.
QString LinkedCatalogueLineRefusal(const QString &LinkedItemCode);

// Makes an item of each code of the catalogue in turn (each committed on
// its own), telling Progress the count made after each; Progress answering
// false (the user pressed Escape) stops the run with the error "Operation
// cancelled by user", and a database error stops it at that code: the codes
// made before stay made either way. The count made.
int ConvertCatalogueCodes(const QStringList &Codes, const QString &CatalogueName,
                          const std::function<bool(int converted)> &Progress);

} // namespace items
