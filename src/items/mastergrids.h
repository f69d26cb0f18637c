#pragma once
// What the stock masters share (warehouses, routing templates, matrices,
// serial kits): the columns of their line pages and a new record's key box.

#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/ui/screenform.h"

#include <QWidget>

namespace items {

// A code column picked with the lookup, its parameter (for the numbers
// from 3000 up) taken as Param says ("DS;qryDetailLines_;LINECODE").
inline ui::ColumnDecl LookupColumn(const char *Field, const char *Caption, int Width, int Lookup,
                                   const QString &Param = QString())
{
    ui::ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), Width, Lookup};
    c.properties = core::RepositoryEditor(Param.isEmpty() ? core::kGridOneButtonLookup : core::kParamGridOneButtonLookup,
                                          Param);
    return c;
}

// A column offering the words of a database domain only.
inline ui::ColumnDecl DomainColumn(const char *Field, const char *Caption, int Width, const char *Domain)
{
    ui::ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), Width};
    c.properties = core::RepositoryEditor(QLatin1String(Domain));
    c.properties.kind = ui::EditorKind::Combo;
    c.properties.dropDownListOnly = true;
    return c;
}

// The field of the current record is blank (or only spaces).
inline bool FieldBlank(db::DataSet &Row, const QString &Field)
{
    return Row.fieldByName(Field).asString().trimmed().isEmpty();
}

// A new record's key box (of Screen, by name) opened and focused.
inline void FocusNewKey(QWidget *Screen, const char *Name)
{
    if (auto *key = Screen->findChild<QWidget *>(QLatin1String(Name))) {
        key->setEnabled(true);
        key->setFocus();
    }
}

inline ui::ColumnDecl ReadOnlyColumn(ui::ColumnDecl c)
{
    c.readOnly = true;
    return c;
}

} // namespace items
