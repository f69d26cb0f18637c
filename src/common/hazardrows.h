#pragma once
// The rows that attach hazards to a record (an item's, a customer's, a
// job's): each names a hazard code (HAZARDMASTER) or a hazard group
// (HAZARDGROUPS) by its style, "Code" or "Group". A typed code or group must
// exist, in any letter case, and is kept as it is stored; the row's texts
// (description, and for a code its notes and, where the table has one, its
// location) are copied from the code or group whenever the code, group or
// override changes, unless the row overrides them; only an overriding row
// may have them typed. A group has no location or notes: they are emptied.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
struct ButtonEditorItem;
struct ColumnDecl;
class TGridColumn;
}

namespace common {

class HazardRows {
public:
    // Entry: the member's rows; EditorName: the editor of the "Group or
    // Code" column (see codeOrGroupColumn); WithLocation: the rows keep a
    // HAZARDLOCATION of their own.
    HazardRows(db::SqlDataSet &Entry, const QString &EditorName, bool WithLocation);
    ~HazardRows();
    HazardRows(const HazardRows &) = delete;
    HazardRows &operator=(const HazardRows &) = delete;

    // The grid's columns of the rule: the style drop-down, the code or
    // group with its pick button, the override box.
    static ui::ColumnDecl styleColumn();
    static ui::ColumnDecl codeOrGroupColumn(const QString &EditorName);
    static ui::ColumnDecl overrideColumn();
    // What a new row starts with: style "Code", not overridden.
    static void setNewRowValues(QVariantMap &Values);

    // The copied texts' columns (ColumnOf: the grid's column of a field)
    // are read-only on a row that does not override them.
    void lockCopiedTexts(const std::function<ui::TGridColumn *(const QString &)> &ColumnOf);
    // The row's texts from its code or group, unless it overrides them.
    void fillTexts(db::DataSet &Entry);
    // The fields copied from the code or group.
    QStringList copiedFields() const;

private:
    db::SqlDataSet &m_entry;
    bool m_withLocation;
    bool m_filling = false;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor;
};

} // namespace common
