#pragma once
// The assembly order as every writer stores it.

#include "documents/document.h"

namespace documents {

// The order header (ASSEMBLYHEADER by SYSUNIQUEID) with the steps,
// resources, outputs and lines of its number.
DocumentDecl AssemblyOrderDocument();

} // namespace documents
