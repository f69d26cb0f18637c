#pragma once

// One supplier-catalogue line chosen for a line of work (a job line, a task
// bill's or a template's contents): the catalogue, then its line, then the
// linked item's stock question.

#include "platform/db/decimal.h"

#include <QString>

namespace documents {

struct TCatalogueLineChoice {
    bool Chosen = false;         // false: the catalogue or line choice was cancelled
    bool UseLinkedItem = false;  // the linked item answered Yes: store an "Item Code" line of LinkedItem
    QString LinkedItem;
    int CatalogueNo = 0;
    QString CatalogueName, Code, Description, Unit, AnalysisGroup, JobNotes;
    db::Decimal SellPrice, BuyPrice, StandardCost;
};

// The captions of the catalogue lines' pick list, one per column.
extern const QString kCatalogueLineCaptions;

// "Select a Catalogue Item" with its sixteen columns, then the linked item's
// stock question at Site. InitialSearch starts the list's search.
TCatalogueLineChoice PickCatalogueLine(const QString &Site, const QString &InitialSearch = QString());

} // namespace documents
