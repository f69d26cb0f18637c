#pragma once
// The tax code of a document line from the tax matrix, and prices with or
// without the tax of a product tax group.

#include "platform/db/decimal.h"

#include <QString>

namespace items {

// The kinds of codes the tax and cost routines know: 0 item, 1 descriptor
// (kitsets and task bills too), 2 catalogue line, 3 labour; -1 for any other
// code type. The words are matched without regard to case.
int GetCodeTypeKind(const QString &CodeType);

// The parties of the tax matrix.
enum TaxPartyKind { SupplierParty = 0, CustomerParty = 1 };

// The tax code of the pair (party's tax group, product's tax group) in
// force today: PartyTaxGroup when not blank, else the TAXGROUP of the
// supplier (PartyKind 0) or customer (1); the product's TAXGROUP by
// CodeKind (GetCodeTypeKind; a catalogue line by CatalogueNo and code).
// The company's DEFAULTTAXCODE when the pair has no row in force.
void GetTaxCodeFromMatrix(const QString &Party, const QString &Code, int CodeKind, int PartyKind,
                          const QString &CatalogueNo, const QString &PartyTaxGroup, QString &TaxCode);
// The same with the company's default sales tax group as the party's
// group: the point of sale and the price inquiry.
void GetDefaultSalesTaxCode(const QString &Code, int CodeKind, QString &TaxCode, const QString &CatalogueNo);

// RETURN_PRICEWITHTAX: Direction "Nett" gives the price with the tax of the
// tax group's tax code added, "IncTax" the price with that tax taken off;
// exact, to the four decimals of CURRENCY_4DEC the procedure works in.
db::Money ReturnPriceWithTax(const QString &Direction, const QString &TaxGroup, const db::Money &Price);

} // namespace items
