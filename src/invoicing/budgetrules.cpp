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
    if (StartMonth < 1 || StartMonth > 12)
        StartMonth = 1;
    QStringList captions;
    QDate month(BudgetYear, StartMonth, 1);
    for (int n = 0; n < 12; ++n, month = month.addMonths(1))
        captions << QLocale::c().toString(month, QStringLiteral("MMM-yyyy"));
    return captions;
}

int FinancialStartMonth()
{
    const int m = core::GetSQLFieldAsInteger(QStringLiteral("SYSTEMMASTER"), QStringLiteral("FINANCIALSTARTMONTH"));
    return m >= 1 && m <= 12 ? m : 1;
}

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

bool BudgetNameExists(const QString &Name)
{
    const QVariant v = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select count(*) from BUDGETMASTER where upper(BUDGETNAME) = upper(:N)"),
                                       {{QStringLiteral("N"), Name.trimmed()}}, core::companyReadTransaction());
    return v.toInt() > 0;
}

db::SqlDataSet *OpenComparison(const QString &Column, const QVariantMap &Params, QObject *Parent)
{
    if (!core::ComparisonStatementColumns().contains(Column.toUpper()))
        throw core::RecordRefused(core::kNoStatement);
    const QString sql = core::GetSQLFieldAsString(QStringLiteral("GENERALRULES"), Column.toUpper());
    const QString refusal = core::CheckSelectStatement(sql, Params.keys());
    if (!refusal.isEmpty())
        throw core::RecordRefused(refusal);
    db::Database &database = core::companyDatabase();
    db::TransactionParams params = db::TransactionParams::read();
    params.readOnly = true;
    auto *ds = new db::SqlDataSet(&database, Parent);
    ds->setObjectName(QStringLiteral("qryComparison_"));
    auto *read = new db::Transaction(&database, params, ds);
    read->start();
    // The server's own word on what the text does: only a select runs.
    {
        db::Query probe(&database, sql, read);
        probe.prepare();
        if (probe.statementKind() != db::StatementKind::Select) {
            delete ds;
            throw core::RecordRefused(core::kOnlySelect);
        }
    }
    ds->setTransaction(read);
    ds->setSelectSql(sql);
    for (const QString &name : db::parseNamedParams(sql).names)
        for (auto it = Params.cbegin(); it != Params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                ds->setParam(name, it.value());
    ds->open();
    return ds;
}

} // namespace invoicing
