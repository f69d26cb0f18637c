#pragma once
// Per-user list configuration (table LISTCONFIGURATION).
//
// Some lists are not designed column by column: their columns come from
// the dataset at run time, and each user chooses which fields the list
// shows, with which captions, and in which order its rows come. The
// choice is one row per user and list key:
//
//   GRIDKEY           form name (+ the view's tag on the shared pick forms
//                     frmqryLookup, frmDragList, frmHistoryNotes) + view name
//   FIELDINFORMATION  comma text of "FIELD;Caption[;more]" items
//   ORDERINFORMATION  the sort items in priority order: a field (or a
//                     position) with its direction, "ORDERDATE DESC" being
//                     one item; kept as a comma text, an item with a blank
//                     in quotes (a plain "A DESC, B" clause reads the same)
//
// PrepareScreen applies it to every configurable view of a new screen
// (ApplyListConfiguration(form, nullptr, false, 0)); the configuration
// editor applies it again with Reopen; board screens call
// ApplyListConfigurationToView for their board views.
//
// Configurable views, by their tag: 10000 a user-configured list, 11000 a
// configured list also opened when its row has no field list (only its
// order changes), 13000 a board view, and the tag-keyed views of the shared
// pick forms (UsesTagKeyedLayout).
//
// The stored field names and order are the user's data spliced into the
// list's statement, so each field must be a column of the list's table and
// the order a list of such columns (or positions) with ASC/DESC and NULLS
// FIRST/LAST; anything else counts as an invalid configuration, which is
// reported once, deleted, and the designed list shown.
//
// GetFieldDisplayLabels and ApplyFieldDisplayLabels (the captions of a
// dataset's fields as a comma text and back) are declared with the dataset
// operations, included here.

#include "common/columnproperties.h"
#include "common/datasetops.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QString>
#include <optional>

class QObject;
class QWidget;

namespace ui {
class TGridView;
}

namespace common {

// View tags of the configurable lists.
inline constexpr int kUserConfiguredListTag = 10000;
inline constexpr int kConfiguredOrderOnlyListTag = 11000;
inline constexpr int kBoardViewTag = 13000;

// --- keys
// FormName, followed by the component's tag for frmqryLookup, frmDragList
// and frmHistoryNotes (so two lookups of one pick form keep their own
// configurations). Used wherever a list key is built.
QString GetLayoutFormKey(const QString &FormName, const QObject *Component);
// A view of frmqryLookup or frmDragList, or the view "DBView" of
// frmHistoryNotes, whose tag is not -1.
bool UsesTagKeyedLayout(const ui::TGridView *View);
// The list key of a view on its form: GetLayoutFormKey(form, view) + view
// name.
QString ListConfigurationKey(const QWidget *Form, const ui::TGridView *View);

// --- rows of the current user
bool UserListConfigExists(const QString &Key);
// Empty when there is no row.
QString GetListFieldInformation(const QString &Key);
QString GetListOrderInformation(const QString &Key);
// In a transaction of its own.
void DeleteUserListConfig(const QString &Key);
// Deletes every list configuration of the user; with Confirm asks "Are you
// sure you wish to reset list fields for " + UserName + "?" first.
void ResetUserListFields(const QString &UserName, bool Confirm);

// --- sort items
// The items of an order clause or of a stored ORDERINFORMATION, each
// trimmed and kept whole with its direction: split at the commas outside
// quotes and parentheses, an item wholly in double quotes unquoted.
QStringList ParseSortItems(const QString &Order);
// The stored form of sort items (a comma text).
QString BuildSortInformation(const QStringList &Items);

// --- fields and columns
// The first ";"-part of every comma item, joined by ",".
QString BuildFieldsClause(const QString &FieldInformation);
// A column for every field of the view's dataset but the record ids
// (RECID, SYSUNIQUEID), captioned with the field's display label; money
// fields (currency domains) get the currency editor with the company's
// display mask, others GetColumnPropertiesClass. Nothing when the view has
// columns already.
void CreateViewColumnsFromDataSet(ui::TGridView *View);

// --- applying
// Component given, of tag 13000, with Reopen: that board view only.
// Otherwise every configurable view of every grid of the form, in order;
// the walk ends at a list whose table cannot be told, at an invalid
// configuration, and after a board view. ExtraComponents is accepted for
// the callers' sake and has no effect.
void ApplyListConfiguration(QWidget *Form, QObject *Component, bool Reopen, int ExtraComponents);
// A board view (tag 13000) with or without a field list.
void ApplyListConfigurationToView(QWidget *Form, ui::TGridView *View, bool Reopen);

} // namespace common
