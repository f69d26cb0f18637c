#pragma once
// "Prefill Assembly Receipts": the order whose main product and
// co-products seed a receipt batch with their remaining quantities, and
// the date of the lines.

#include "production/frmassyissuesprefill.h"

namespace production {

class TfrmAssyReceiptsPrefill : public TfrmAssyIssuesPrefill {
    Q_OBJECT
public:
    explicit TfrmAssyReceiptsPrefill(QWidget *parent = nullptr) : TfrmAssyIssuesPrefill(false, parent) {}
};

// The dialog shown modally: only Result, OrderNo and LineDate are filled.
void ShowAssyReceiptsPrefill(TAssyIssuesPrefill &Prefill);

} // namespace production
