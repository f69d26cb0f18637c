#include "common/budgetcomparisons.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace common {

namespace {

QPushButton *comparisonButton(QWidget *Parent, QHBoxLayout *Row, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    Row->addWidget(b);
    return b;
}

} // namespace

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

void RunBudgetAnalysis(const QString &Column, const QVariantMap &Params, const QString &Title, AnalysisKind Kind,
                       QObject *Owner)
{
    db::SqlDataSet *rows = OpenComparison(Column, Params, Owner);
    core::CallOpenRoutine(QStringLiteral("ShowAnalysis"),
                          {Title, QVariant::fromValue<QObject *>(rows), QVariant::fromValue<QObject *>(nullptr),
                           int(Kind)});
}

void AddComparisonButtons(QDialog *Dialog, QVBoxLayout *Column, const QString &Prefix,
                          const std::function<void(const QString &, AnalysisKind)> &Run, QPushButton *&Analysis,
                          QPushButton *&Chart, QPushButton *&Pivot, QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    Analysis = comparisonButton(Dialog, buttons, "btnAnalysis", QStringLiteral("Analysis"));
    Chart = comparisonButton(Dialog, buttons, "btnChart", QStringLiteral("Chart"));
    Pivot = comparisonButton(Dialog, buttons, "btnPivot", QStringLiteral("Pivot"));
    Cancel = comparisonButton(Dialog, buttons, "btnCancel", QStringLiteral("Cancel"));
    Column->addLayout(buttons);
    const std::pair<QPushButton *, std::pair<const char *, AnalysisKind>> runs[] = {
        {Analysis, {"ANALYSISSQL", AnalysisKind::List}},
        {Chart, {"CHARTSQL", AnalysisKind::Chart}},
        {Pivot, {"PIVOTSQL", AnalysisKind::Pivot}}};
    for (const auto &[b, what] : runs) {
        const QString column = Prefix + QLatin1String(what.first);
        const AnalysisKind kind = what.second;
        QObject::connect(b, &QPushButton::clicked, Dialog, [Run, column, kind] { Run(column, kind); });
    }
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
}

} // namespace common
