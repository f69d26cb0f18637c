#pragma once
// What one open edit view works with besides its components: its list and
// lines datasets, the flags its actions and events follow, and the
// requests its script queued before the screen was shown. Each view holds
// its own, so two views open at once never read each other's datasets,
// flags or queues.

#include "customscreens/editview/editviewsql.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace db {
class SqlDataSet;
}

namespace customscreens {

struct EditViewFieldVisibility {
    QString FieldName;
    bool Visible = true;
    // "HEADER" or "LINES".
    QString HeaderLine;
};

struct EditViewCaptionFont {
    QString FieldName;
    QFont Font;
};

struct EditViewState {
    // The rows the list shows: the caller's master, or the Custom Entry
    // view's own copy of it (then OwnsList, and freed with the view).
    QPointer<db::SqlDataSet> List;
    bool OwnsList = false;
    EditViewSavedSelection SavedSelection;
    // The caller's lines dataset; none for a view without lines.
    QPointer<db::SqlDataSet> Lines;
    // The screen is being built (the first focus event stays silent).
    bool Building = false;

    bool AddingMaster = false;
    // The header was being inserted when its edit was cancelled.
    bool CancelledInsert = false;
    // The script offers list conditions (its text calls ListCondition).
    bool UsesListConditions = false;
    bool LinesInLayout = false;
    bool LinesFocused = false;
    bool LayoutRestored = false;
    // The script asked for Add before the screen was shown.
    bool AddRequested = false;
    bool Customizing = false;
    bool ShowHints = false;

    QList<EditViewFieldVisibility> FieldVisibility;
    QList<EditViewCaptionFont> CaptionFonts;
    // The actions the script left visible (DisplayEditButtons); empty: all.
    QStringList ShownActions;
    bool ActionsRestricted = false;
};

// The field of the editor that last lost the focus and of the one that
// has it. They outlive a view, so that a new view's first focus event
// reports the field last left in the previous one.
struct EditViewFocusMemory {
    QString LastLeft;
    QString Focused;
};
EditViewFocusMemory &editViewFocusMemory();

} // namespace customscreens
