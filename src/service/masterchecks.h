#pragma once
// What the checks of the service master screens share.

#include "platform/db/dataset.h"

namespace service {

// The field of the current record is blank (or only spaces).
inline bool FieldIsBlank(db::DataSet &Entry, const QString &Field)
{
    return Entry.fieldByName(Field).asString().trimmed().isEmpty();
}

} // namespace service
