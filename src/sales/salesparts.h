#pragma once
// Small parts the sales screens and dialogs share: their unbound lookup and
// date editors, and the first row of the sales rules.

#include <QDate>
#include <QVariant>

class QWidget;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace sales {

// A lookup editor of that lookup number.
ui::TButtonEdit *LookupEdit(QWidget *Parent, const char *Name, int Lookup);
ui::TTypedDateTimeEdit *DateEdit(QWidget *Parent, const char *Name);
// The date entered (after the typed text is taken); invalid when blank.
QDate DateOf(ui::TTypedDateTimeEdit *Edit);
// A column of the first SALESRULES row (null without one).
QVariant SalesRule(const char *Column);

} // namespace sales
