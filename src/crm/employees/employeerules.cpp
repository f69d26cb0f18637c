/*
 * Holds the employee rules that need no window: packing the point-of-sale ticks into one number,
 * costing a labour unit and refusing duplicate names or numbers. The refusals return the message
 * to show, or a blank string when the value may be used.
 */
#include "crm/employees/employeerules.h"

#include "common/existencetests.h"
#include "core/maindm.h"
#include "platform/db/query.h"

namespace crm {

const QStringList &PosRelatedButtons()
{
    // A button's place in this list is its bit in the stored number, so moving or inserting an
    // entry would change the meaning of numbers already stored.
    static const QStringList buttons = {
        QStringLiteral("Inventory Availability"), QStringLiteral("Price Inquiry"), QStringLiteral("Customer Statistics"),
        QStringLiteral("Sales Orders"),           QStringLiteral("Images"),        QStringLiteral("Payout"),
        QStringLiteral("History"),                QStringLiteral("Cash Drawer"),   QStringLiteral("End of Day")};
    return buttons;
}

// Ticks at places 0 and 3 give 1 + 8 = 9; an empty list gives 0.
int PosButtonsMask(const QList<bool> &ticked)
{
    int mask = 0;
    for (int i = 0; i < ticked.size(); ++i)
        if (ticked.at(i))
            mask |= 1 << i;
    return mask;
}

bool PosButtonTicked(int mask, int button)
{
    // With mask 9, button 3 gives 9 >> 3 = 1, ticked, and button 1 gives 4, whose low bit is 0,
    // not ticked.
    return (mask >> button) & 1;
}

db::Decimal LabourUnitTotalCost(const db::Decimal &labour, const db::Decimal &fixedOverhead,
                                const db::Decimal &variablePercent)
{
    // Labour 20, fixed overhead 5 and 15 percent give 20 * 15 / 100 = 3, and so a total of 28.
    const db::Decimal variable = labour.multipliedBy(variablePercent, 8).dividedBy(db::Decimal(100), 4);
    return (fixedOverhead + labour + variable).rescaled(4);
}

QString EmployeeNameRefusal(const QString &name)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || name.trimmed().isEmpty())
        return QString();
    // The exact name first, then any letter case: the type of the row found
    // says whether an employee or an asset holds it.
    const QString sqlExact = QStringLiteral("select first 1 coalesce(RESOURCETYPE, '') from RESOURCEMASTER where RESOURCENAME=:N");
    const QString sqlAnyCase =
        QStringLiteral("select first 1 coalesce(RESOURCETYPE, '') from RESOURCEMASTER where upper(RESOURCENAME)=upper(:N)");
    for (const QString &sql : {sqlExact, sqlAnyCase}) {
        const QVariant type = db::selectValue(*dm->IBDatabase, sql, {{QStringLiteral("N"), name}});
        // The coalesce in the SQL turns a missing type into '', so a null here means that no row
        // was found. A row without a type is therefore reported as an asset.
        if (!type.isValid() || type.isNull())
            continue;
        return type.toString() == QLatin1String("Employee")
            ? QStringLiteral("Sorry - Duplicate Employee Names are not allowed")
            : QStringLiteral("Sorry - An Exisiting Company Asset is using this name");
    }
    return QString();
}

QString EmployeeNumberRefusal(const QString &number)
{
    if (number.trimmed().isEmpty())
        return QString();
    // Only rows of type Employee are compared, so an asset may carry the same number.
    return common::RecordExistsByTwoKeys(QStringLiteral("RESOURCEMASTER"), QStringLiteral("RESOURCETYPE"),
                                         QStringLiteral("RESOURCENUMBER"), QStringLiteral("Employee"), number)
        ? QStringLiteral("Sorry - Duplicate Employee Numbers are not allowed")
        : QString();
}

} // namespace crm
