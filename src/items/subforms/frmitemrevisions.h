#pragma once
// "Item Revisions": the revisions of an item tracked by revision, with their
// status, bill-of-material version and date. A revision that stock carries
// keeps its number and cannot be deleted.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemRevisions : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemRevisions();
};

// Modal; an open one is only brought to the front.
void ShowItemRevisions(const QString &ItemCode);

} // namespace items
