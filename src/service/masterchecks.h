#pragma once
// What the checks and defaults of the service master screens share.

#include "common/existencetests.h"
#include "common/generators.h"
#include "platform/db/dataset.h"

#include <QWidget>

namespace service {

// The field of the current record is blank (or only spaces).
inline bool FieldIsBlank(db::DataSet &Entry, const QString &Field)
{
    return Entry.fieldByName(Field).asString().trimmed().isEmpty();
}

// The next value of Generator that no row of Table holds in NumberField:
// each value passed over stays taken, so numbers a refused save took or
// rows written by other means left are never given twice.
inline int TakeFreeNumber(const QString &Generator, const QString &Table, const QString &NumberField)
{
    for (;;) {
        const qint64 number = common::GetNextGeneratorValue(Generator, 1);
        if (!common::RecordExists(Table, NumberField, QString::number(number), true))
            return int(number);
    }
}

// A new record's key box (of Screen, by name) opened and focused.
inline void FocusNewKey(QWidget *Screen, const QString &Name)
{
    if (auto *key = Screen->findChild<QWidget *>(Name)) {
        key->setEnabled(true);
        key->setFocus();
    }
}

} // namespace service
