#pragma once
// "Assembly Capabilities": the capabilities (CAPABILITYMASTER) each step of
// an assembly order needs, and how many (ASSYSTEPCAPABILITIES): the orders
// that are not "Closed" on "List", and on "Detail" the order's number and
// item read-only above the grid of step, capability and quantity. Add on
// the list opens the current order's Detail page first.

#include "common/frmsubform.h"

namespace production {

class TfrmAssemblyCapabilities : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmAssemblyCapabilities();

protected:
    void acAddExecute() override;
};

// Not modal, on the order of that number (blank, closed or unknown: on the
// list); an open one is only brought to the front.
void ShowAssemblyCapabilities(const QString &OrderNumber);

// The order's fields the assembly order's record screens show above their
// rows: number, item code and description.
QList<common::SubformHeaderField> AssemblyRecordsHeader();

} // namespace production
