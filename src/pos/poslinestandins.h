#pragma once
// A stand-in for the sale's requirement rows until they are built: rows
// that are not written.

#include "platform/db/dataset.h"
#include "pos/pospricing.h"

namespace documents {
inline void CreatePosOrderIssues(const QString &) {}
} // namespace documents
