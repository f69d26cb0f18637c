#pragma once
// The search and the rewrite of "Mass Replacement": the parent rows (bill
// lines, kitset, task-bill, template and list contents) that use a
// component, and the rewrite of the chosen ones with another component.

#include <QList>
#include <exception>
#include <QString>
#include <QStringList>

namespace items {

// The parent kinds in the order they are searched.
QStringList MassReplacementParentTypes();

struct MassReplacementRow {
    bool SelectLine = false;
    QString ParentType;
    QString ParentCode;
    double OldQty = 0;
    QString OldUnit;
    double NewQty = 0;
    QString NewUnit;
    QString ParentDescription;
    qint64 SYSUNIQUEID = 0;
};

// The rows of the chosen parent kinds whose component is Code of CodeType
// (both trimmed), kind by kind in the search order; each row's new
// quantity is its old one and its new unit NewUnit.
QList<MassReplacementRow> RetrieveMassReplacementRows(const QStringList &ParentTypes, const QString &CodeType,
                                                      const QString &Code, const QString &NewUnit);

// The description and unit of a code of that type from its master; blank
// when there is none.
void GetComponentDescriptionAndUnit(const QString &CodeType, const QString &Code, QString &Description,
                                    QString &Unit);

// The message that refuses a replacement code missing from its master
// ("Sorry - This Item Code does not exist"); blank when it exists.
QString MassReplacementCodeRefusal(const QString &CodeType, const QString &Code);

// Rewrites every selected row with the replacement code, its code type
// and description, the row's new quantity and new unit, all in one
// transaction of its own: committed together, or (the error goes on)
// none. A bill line's quantity is stored per batch of its bill. Returns
// the number of rows rewritten.
int UpdateMassReplacementRows(const QList<MassReplacementRow> &Rows, const QString &CodeType, const QString &Code);

// What the stock-correction tools tell the user of an error: a procedure's
// or trigger's refusal in its own words, any other as the engine gave it.
QString StockToolErrorText(const std::exception &Error);

} // namespace items
