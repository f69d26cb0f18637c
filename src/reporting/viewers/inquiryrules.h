#pragma once
// The rules of the inquiry window that need no widget: the captions of the
// result columns, the key, which columns are special, whether the list may
// be searched, where a Goto entry goes in the menus, and the two globals of
// the inquiry-to-inquiry link.

#include <QString>
#include <QStringList>

#include <array>

namespace db {
class SqlDataSet;
}

namespace reporting {

inline constexpr int kInquiryLineSlots = 12;
inline const QString kGridUniqueIndexField = QStringLiteral("GRIDUNIQUEINDEX");
inline const QString kSysUniqueIdField = QStringLiteral("SYSUNIQUEID");

// (The caption of a result column is common::DatasetFieldCaption.)
// GRIDUNIQUEINDEX when the master returns it, else SYSUNIQUEID.
QString InquiryKeyField(const QStringList &FieldNames);
// GRIDUNIQUEINDEX, SYSUNIQUEID, SYSDATECREATED, SYSDATEMODIFIED: hidden
// columns, never rows of the detail card (common::IsLayoutSkippedField).
bool IsInquirySpecialColumn(const QString &FieldName);
// A column's component name: Prefix + the field name with blanks as "_",
// or Prefix + the field's index when that is no acceptable name.
QString InquiryComponentName(const QString &Prefix, const QString &FieldName, int Index);

// Whether the list of a master select may be searched: not when the text
// holds "GROUP BY" or "CASE WHEN" (any case); when it reads from a view,
// only when the view's own source holds neither.
bool InquiryAllowsSearch(const QString &MasterSql, const QString &FieldsClause);

// Where a list link (QUERYLINKEDTO "Header") goes: straight under "Goto"
// (SubMenu blank) captioned with the whole SCREENNAME, or, for a name with
// an "=", under the sub-menu named by the text before the first "=",
// captioned with the text after it.
struct GotoPlacement {
    QString SubMenu;
    QString Caption;
};
GotoPlacement InquiryGotoPlacement(const QString &ScreenName);
// A link of the list: QUERYLINKEDTO in upper case is "HEADER".
bool IsHeaderLink(const QString &LinkedTo);
// The line grid a link belongs to: the position of QUERYLINKEDTO (upper
// case) in "LINES 1" … "LINES 12", 0 to 11; -1 for anything else.
int InquiryLineIndex(const QString &LinkedTo);

// The line slots that hold a query, in slot order (0 to 11): each gets its
// own tab and grid, a blank slot before a filled one included.
QList<int> FilledLineSlots(const std::array<db::SqlDataSet *, kInquiryLineSlots> &Slots);

// The two globals of the inquiry-to-inquiry link, set by a Goto of kind
// "Inquiry" just before the target runs and cleared right after.
QString &InquiryLinkField();
QString &InquiryLinkValue();
// Both are set (after trimming).
bool InquiryLinkActive();
// The link field as it may stand in the condition "field=:GIPARAM": a
// column name, perhaps with its table ("T.COL"); anything else is refused
// with "Invalid identifier: " + the name.
QString CheckedInquiryLinkField(const QString &Field);

} // namespace reporting
