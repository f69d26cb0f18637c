#pragma once
// The pages of a mobile content record's own rows (a check list's groups, a
// style template's subjects): a grid over Table's rows whose LinkField
// holds the record's, in a frame captioned FramePrefix and the record's
// LinkField.

#include "common/recordscreen.h"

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

} // namespace service
