#pragma once
// Questions to the company database's own catalogue.

#include <QString>

namespace common {

// The allowed values of a domain's CHECK (VALUE in ('A','B')) rule as a
// comma text of double-quoted values; empty, with an error message (none in
// queue mode), when the domain does not exist.
QString GetDomainCheckValues(const QString &DomainName);

} // namespace common
