#pragma once
// Speed entry on the order screens: the user's order in which Enter walks
// through a line sheet's entry fields.
//
// A speed-entry text is one line per control: the control's name, or its
// hint, "=" and its name; a text that holds "=" anywhere is read in the
// second form throughout. A control's hint is its "hint" property, else its
// tool tip; a control that has a tool tip shows its hint, and such controls
// are left out of the default order.

#include <QString>

#include <span>

class QAction;
class QObject;
class QWidget;

namespace documents {

// The hint a control is listed under.
QString SpeedEntryHint(const QWidget *Control);

// A sheet's speed-entry fields, in the order Tab visits them: each control
// named in Fields (name and hint pairs) under Sheet gets its hint, Filter
// watching its keys (the Enter of speed entry); a name not there is passed
// over.
struct SpeedEntryField {
    const char *name;
    const char *hint;
};
void SetSpeedEntryFields(QWidget *Sheet, std::span<const SpeedEntryField> Fields, QObject *Filter);

// Focuses the sheet's direct child named by the text's first line (letter
// case ignored) when it can take the focus; nothing for a blank text.
void FocusNamedControl(QWidget *Sheet, const QString &SpeedEntryText);

// The Enter key of a speed-entry field: the next listed control of the sheet
// that can take the focus receives it (on "frmSalesOrders", "frmJobOrders"
// and "frmPurchaseOrders" a visible "edtPackQty" stands in for
// "edtOrderQty"); after the last one the add action runs (nothing without
// one). An unlisted "edtPackQty" moves to "edtOrderQty"; any other unlisted
// control keeps the focus.
void FocusNextSpeedEntryControl(QWidget *Current, QWidget *Sheet, QAction *AddAction, const QString &SpeedEntryText);

// The default speed-entry text of a sheet from its tab order: one line per
// focusable control (nested ones too) with a hint that is not shown as a
// tool tip: the hint, or hint "=" name with WithNames.
void GetSpeedEntryOrderText(QWidget *Sheet, bool WithNames, QString &Text);

} // namespace documents
