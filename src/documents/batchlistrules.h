#pragma once
// The rules of adding a stored list's lines to a document: which code
// types a target takes, which lines are sized items and which need a
// dispatch row on a sales invoice, the list's numbering, the notes a line
// takes from its master, the lists offered to a target and the history
// that a history list is read from.

#include "documents/batchlines.h"

#include <QString>

namespace documents {

// Whether a line of the code type may go to a target of the kind: purchase
// orders, supplier invoice batches and sales invoices take no labour, the
// assembly order and the bills of material no kitsets, the point of sale
// neither labour nor catalogue lines.
bool IsListLineAllowedForTarget(int Kind, const QString &CodeType);
// An item line in a grade, colour or size.
bool IsVariantItemListLine(const QString &CodeType, const QString &Grade, const QString &Colour, const QString &Size);
// A sales invoice line that takes a dispatch row at once: anything but a
// tracked item (whose serials are given on the invoice).
bool IsListLineDispatchable(const QString &CodeType, const QString &Code);
// The list's LINENUMBERING is "Added".
bool IsListNumberingAdded(const QString &ListCode);
// The notes a list line takes from its master for a target kind (the
// catalogue line of the linked catalogue for catalogue lines); empty when
// the kind or code type takes none.
QString ListLineNotes(int Kind, const QString &CodeType, const QString &Code, qint64 CatalogueNo);
// The condition on LISTMASTER of the lists a target is offered, its party
// bound as :PARTY; WithHistory false leaves the assembly and bill targets'
// history condition out (the drop-down's items).
QString ListPickCondition(int Kind, bool WithHistory = true);
// The order style a history list is read for ("Jobs", "Sales",
// "Purchases", "POS"), empty for kinds that have none.
QString ListHistoryOrderStyle(int Kind);
// The row as the run writes it: an item replaced by its superseding item
// takes that item's unit and description and loses its tracking values.
// Nothing is replaced while supersession is off (IsSupersessionActive,
// read once for many rows).
void ApplyListLineSupersession(BatchSourceRow &Row, bool SupersessionActive = true);
bool IsSupersessionActive();

} // namespace documents
