#pragma once
// The pages of a mobile content record's own rows (a check list's groups, a
// style template's subjects): a grid over Table's rows whose LinkField
// holds the record's, in a frame captioned FramePrefix and the record's
// LinkField.

#include "common/frmsubform.h"
#include "common/recordscreen.h"
#include "core/messagedialog.h"
#include "service/masterchecks.h"

namespace service {

inline common::LinesPageDecl MobilityLinesPage(const char *Page, const char *Caption, const char *Frame,
                                               const char *DataSet, const char *Table, const char *OrderBy,
                                               const QString &LinkField, const QString &FramePrefix,
                                               QList<ui::ColumnDecl> Columns)
{
    common::LinesPageDecl lines;
    lines.page = QLatin1String(Page);
    lines.caption = QLatin1String(Caption);
    lines.frame = QLatin1String(Frame);
    lines.framePrefix = FramePrefix;
    lines.dataSet = QLatin1String(DataSet);
    lines.table = QLatin1String(Table);
    lines.linkField = LinkField;
    lines.orderBy = QLatin1String(OrderBy);
    lines.columns = std::move(Columns);
    return lines;
}

// The checks before a named record is saved (throw core::RecordRefused): a
// name, and for a new record a name no other row of Table has in any letter
// case.
inline void CheckMobilityNameBeforePost(db::DataSet &Entry, const QString &Table, const QString &KeyField)
{
    if (FieldIsBlank(Entry, KeyField))
        throw core::RecordRefused(QStringLiteral("Please enter a Name"));
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(Table, KeyField, Entry.fieldByName(KeyField).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
}

// A grid column holding a picture loaded from a file.
inline ui::ColumnDecl MobilityImageColumn(const QString &Field, const QString &Caption, int Width)
{
    ui::ColumnDecl c = common::SubformColumn(Field, Caption, Width);
    c.properties.kind = ui::EditorKind::Image;
    c.properties.fileFilter = QStringLiteral("Pictures|*.png;*.jpg;*.jpeg;*.bmp;");
    return c;
}

} // namespace service
