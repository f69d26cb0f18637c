#include "customscreens/editview/editviewsql.h"

#include "platform/db/dataset.h"

namespace customscreens {

EditViewColumnsOf EditViewTableColumns(db::Database &)
{
    return [](const QString &) { return QStringList(); };
}

QString EditViewSelectTable(const QString &) { return QString(); }

QString EditViewSelectItemColumn(const QString &, const QString &, int) { return QString(); }

EditViewStatements DeriveHeaderStatements(const QString &SelectSql, const QVector<db::FieldDef> &,
                                          const EditViewColumnsOf &)
{
    EditViewStatements s;
    s.selectSql = SelectSql;
    return s;
}

QString LinesSelectSql(const QString &LinesSelect) { return LinesSelect; }

EditViewStatements DeriveLinesStatements(const QString &LinesSelect, const QVector<db::FieldDef> &,
                                         const EditViewColumnsOf &)
{
    EditViewStatements s;
    s.selectSql = LinesSelectSql(LinesSelect);
    return s;
}

void SetupEditViewDataSet(db::SqlDataSet &) {}

void ApplyEditViewStatements(db::SqlDataSet &, const EditViewStatements &) {}

EditViewSavedSelection SaveEditViewSelection(const db::SqlDataSet &) { return {}; }

EditViewStatements PrepareEditViewHeader(db::SqlDataSet &, const db::SqlDataSet &, const EditViewSavedSelection &)
{
    return {};
}

EditViewStatements PrepareEditViewLines(db::SqlDataSet &, const QString &, db::SqlDataSet &,
                                        std::function<void(db::DataSet &)>)
{
    return {};
}

} // namespace customscreens
