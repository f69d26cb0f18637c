#pragma once
// The database side of the data sheets that the data-sheet screen calls.

#include <QString>

namespace crm {

// Turns the data sheet whose SERVICEID is Value into what it bills: the
// actuals of its job, or a planned direct invoice for its customer (the
// database procedure CREATE_SERVICEJOBORINVOICE, from the desktop), all or
// nothing in a transaction of its own. A refusal of the database (a sheet
// already updated, a job or customer that does not exist) is shown with the
// database's own text and answers false, with nothing written.
bool CreateServiceJobOrInvoice(const QString &Value);

} // namespace crm
