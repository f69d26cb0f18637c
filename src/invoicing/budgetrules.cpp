/*
 * Small rules for budgets: the captions of twelve periods, the financial year's first month, the
 * lookup number for a budget style and a test for a name in use.
 */
#include "invoicing/budgetrules.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QHash>
#include <QLocale>

namespace invoicing {

QStringList BudgetPeriodCaptions(int BudgetYear, int StartMonth)
{
    // A month outside 1 to 12 would make an invalid QDate, so it falls back to January.
    if (StartMonth < 1 || StartMonth > 12)
        StartMonth = 1;
    QStringList captions;
    QDate month(BudgetYear, StartMonth, 1);
    // Year 2024 with start month 7 runs from "Jul-2024" to "Jun-2025". The C locale keeps the
    // month names English whatever the user's settings.
    for (int n = 0; n < 12; ++n, month = month.addMonths(1))
        captions << QLocale::c().toString(month, QStringLiteral("MMM-yyyy"));
    return captions;
}

int FinancialStartMonth()
{
    const int m = core::GetSQLFieldAsInteger(QStringLiteral("SYSTEMMASTER"), QStringLiteral("FINANCIALSTARTMONTH"));
    return m >= 1 && m <= 12 ? m : 1;
}

// Style "Company" gives 1015 for class "Sales" and 1001 for any other class, a blank one included.
// Both texts are trimmed but compared with case, and an unknown style gives 0.
int BudgetStyleLookup(const QString &Style, const QString &BudgetClass)
{
    struct Pick {
        int sales, other;
    };
    static const QHash<QString, Pick> picks{
        {QStringLiteral("Site"), {1018, 1018}},
        {QStringLiteral("Company"), {1015, 1001}},
        {QStringLiteral("Company Type"), {1028, 1035}},
        {QStringLiteral("Company Region"), {1029, 1036}},
        {QStringLiteral("Company Code"), {1030, 1037}},
        {QStringLiteral("Salesperson or Buyer"), {1044, 1016}},
        {QStringLiteral("Product Category"), {1026, 1026}},
        {QStringLiteral("Analysis Group"), {1027, 1027}},
        {QStringLiteral("Line Type"), {1176, 1176}},
        {QStringLiteral("Item Code"), {1004, 1004}},
        {QStringLiteral("Labour Code"), {1063, 1063}},
        {QStringLiteral("Descriptor Code"), {1047, 1047}}};
    const auto it = picks.constFind(Style.trimmed());
    if (it == picks.cend())
        return 0;
    return BudgetClass.trimmed() == QLatin1String("Sales") ? it->sales : it->other;
}

// Upper-casing both sides in the database makes "Main" and "MAIN" the same name. Only the name
// passed in is trimmed, not the stored one.
bool BudgetNameExists(const QString &Name)
{
    const QVariant v = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select count(*) from BUDGETMASTER where upper(BUDGETNAME) = upper(:N)"),
                                       {{QStringLiteral("N"), Name.trimmed()}}, core::companyReadTransaction());
    return v.toInt() > 0;
}
} // namespace invoicing
