#pragma once
// The rules of a supplier invoice line typed directly into a batch that
// need no window: where a new line's goods go by the batch's default.

#include <QString>

namespace purchasing {

struct InvoiceLineAllocation {
    QString Kind;
    QString Reference;
};

// The allocation a line begins with (and takes again when its code type
// changes while edited), from the batch's DEFAULTALLOCATIONTYPE and
// DEFAULTALLOCATIONREF:
//  - "Default": "Inventory" for an item, "Cost Centre" for a descriptor or
//    kitset, nothing for a catalogue line; never a reference;
//  - otherwise: nothing for a kitset; "Inventory" for an item when the
//    default is "Cost Centre"; the batch's kind and reference for the rest.
InvoiceLineAllocation LineAllocationDefault(const QString &BatchDefaultType, const QString &BatchDefaultReference,
                                     const QString &CodeType);

} // namespace purchasing
