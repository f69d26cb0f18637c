#include "common/listgrid.h"
#include "core/coresettings.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "common/screenfilters.h"
#include "common/searchindex.h"
#include "core/valuelists.h"
#include "core/maindm.h"
#include "common/commonsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltext.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace common {

namespace {

const QString kWordParam = QStringLiteral("TVSW");
const QString kCrossRefParam = QStringLiteral("TVSX");
constexpr int kCrossReferenceTextLimit = 50000;
// A text blob column holds any length; a search text for it is still a
// parameter, whose longest VARCHAR holds this many characters of four
// bytes.
constexpr int kBlobSearchWidth = 32765 / 4;
// Digits and sign of the widest integer.
constexpr int kIntegerSearchWidth = 11;

bool searchableType(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Char:
    case db::FieldType::VarChar:
    case db::FieldType::BlobText:
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
        return true;
    default:
        return false;
    }
}

bool companyOption(const char *column)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->SetupInformation || !dm->SetupInformation->isActive())
        return false;
    db::Field *f = dm->SetupInformation->findField(QString::fromLatin1(column));
    return f && f->asBool();
}

QString multiValueSearchOperator()
{
    const QString op = core::coreSettings().MultiValueSearchOperator.trimmed().toUpper();
    return op == QLatin1String("OR") ? op : QStringLiteral("AND");
}

bool isCatalogueName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*(\\.[A-Za-z][A-Za-z0-9_$]*)?$"));
    return re.match(name).hasMatch();
}

bool containsWord(const QString &sql, const QString &word)
{
    for (const auto &w : db::SqlScanner::words(sql))
        if (w.upper == word)
            return true;
    return false;
}

// The columns of the view a search looks in, with the expression each is
// searched by (its alternate caption, the field's table.column, or an
// unbound column's own name) and its field when it has one.
struct SearchedColumn {
    QString expression;
    db::Field *field = nullptr;
};

QList<SearchedColumn> searchedColumns(ui::TGridView *view)
{
    QList<SearchedColumn> out;
    if (!view)
        return out;
    db::DataSet *ds = view->dataSet();
    for (ui::TGridColumn *c : view->columns()) {
        db::Field *f = ds ? ds->findField(c->fieldName()) : nullptr;
        QString expression;
        if (f) {
            if (!searchableType(f->type()))
                continue;
            expression = view->fieldExpression(c);
        } else if (!c->fieldName().contains(QLatin1String("DISPLAYCOLOR_"))) {
            // A column without a field of the dataset is searched by its
            // own name, when that is a name at all.
            if (db::SqlScanner::isIdentifier(c->fieldName()))
                expression = c->fieldName();
        }
        if (!expression.isEmpty())
            out << SearchedColumn{expression, f};
    }
    return out;
}

// The most characters a searched column of the view can hold; 0 when no
// searched column has a field to tell.
int widestSearchedColumn(ui::TGridView *view)
{
    int widest = 0;
    for (const SearchedColumn &c : searchedColumns(view)) {
        if (!c.field)
            continue;
        switch (c.field->type()) {
        case db::FieldType::BlobText:
            widest = qMax(widest, kBlobSearchWidth);
            break;
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
            widest = qMax(widest, kIntegerSearchWidth);
            break;
        default:
            widest = qMax(widest, c.field->def().size);
        }
    }
    return widest;
}

// The statement the search builds holds a term per word and column, and
// each word is as long as typed: a text no column can hold, or more words
// than anyone types, is refused before any statement is made. The message
// to show, or blank when the text may be searched.
QString searchTextRefusal(ui::TGridView *view, const QString &text)
{
    if (core::ParseCommaText(text).size() > kMaxSearchWords)
        return QStringLiteral("Please search for at most %1 words at a time.").arg(kMaxSearchWords);
    const int widest = widestSearchedColumn(view);
    if (widest > 0 && text.trimmed().size() > widest)
        return QStringLiteral("The search text is longer than any column of this list holds (%1 characters).")
            .arg(widest);
    return QString();
}

// The search reports its own failures with its one message: while it runs,
// the list's errors skip the database's technical error box (a lost
// connection still asks its Retry question through the connection's own
// report).
class SearchErrorsReportedHere {
public:
    explicit SearchErrorsReportedHere(db::DataSet *dataSet) : m_dataSet(dataSet), m_description(dataSet->description)
    {
        if (!m_description.contains(QLatin1String("nodberror")))
            dataSet->description = m_description + QStringLiteral(" nodberror");
    }
    ~SearchErrorsReportedHere()
    {
        if (m_dataSet)
            m_dataSet->description = m_description;
    }
    SearchErrorsReportedHere(const SearchErrorsReportedHere &) = delete;
    SearchErrorsReportedHere &operator=(const SearchErrorsReportedHere &) = delete;

private:
    QPointer<db::DataSet> m_dataSet;
    QString m_description;
};

// The condition of the list's word index that narrows a search to the
// rows holding its words' fragments; blank when the index cannot serve it:
// a table without an index, a searched column outside it, words it cannot
// serve, or a lookup that fails (the statement alone then answers).
QString searchIndexNarrowing(ui::TGridView *view, const QString &table, const QList<SearchedColumn> &columns,
                             const QStringList &words, const QString &op)
{
    const SearchIndexDeclaration *index = FindSearchIndex(table);
    if (!index || words.isEmpty())
        return QString();
    bool qualified = false;
    for (const SearchedColumn &c : columns) {
        const QString e = c.expression.trimmed().toUpper();
        const int dot = int(e.indexOf(QLatin1Char('.')));
        if (dot >= 0 && e.left(dot) != index->table)
            return QString();
        qualified = qualified || dot >= 0;
        if (!index->hasColumn(e.mid(dot + 1)))
            return QString();
    }
    auto *list = view ? qobject_cast<db::SqlDataSet *>(view->dataSet()) : nullptr;
    db::Database *database = list && list->database() ? list->database() : &core::companyDatabase();
    db::Transaction *transaction = list && list->database() ? list->transaction() : core::companyReadTransaction();
    try {
        const SearchIndexNarrowing n = NarrowSearchByIndex(
            *database, transaction, *index, qualified ? index->table + QLatin1Char('.') + index->key : index->key,
            words, op == QLatin1String("OR"));
        return n.usable ? n.condition : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

template <class T>
T *screenChild(QWidget *screen, const char *name)
{
    return screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The cross-reference hits as expandable detail rows under the list: the
// level "lvl_" + screen name with the view "LDetailView" over the rows of
// the table's cross-reference view for the focused row.
void showCrossReferenceLevel(ui::TGrid *grid, QWidget *screen, db::SqlDataSet *list, const QString &table,
                             const QString &keyField)
{
    const QString levelName = QStringLiteral("lvl_") + (screen ? screen->objectName() : QString());
    ui::TGridLevel *level = grid->level(levelName);
    if (!level) {
        level = grid->addLevel(levelName, QStringLiteral("LDetailView"));
        ui::TGridView *view = level->view();
        auto *detail = new db::SqlDataSet(list->database(), screen ? static_cast<QObject *>(screen) : grid);
        detail->setObjectName(QStringLiteral("qryCrossReference_"));
        detail->setTransaction(list->transaction());
        // The rows of the focused list row only: the database does the
        // matching, not the grid.
        detail->setSelectSql(QStringLiteral("select * from ") + db::SqlScanner::quoteIdentifier(core::GetCrossReferenceViewName(table))
                             + QStringLiteral(" where ") + db::SqlScanner::quoteIdentifier(keyField) + QStringLiteral(" = :")
                             + keyField + QStringLiteral(" order by CROSSREFTYPE, CROSSREFNAME"));
        detail->setMasterSource(list);
        view->setDataSet(detail);
        view->gridMode = false;
        view->addColumn(QStringLiteral("CROSSREFTYPE"), QStringLiteral("Type"), 120);
        view->addColumn(QStringLiteral("CROSSREFNAME"), QStringLiteral("Name"), 250);
        view->addColumn(QStringLiteral("CROSSREFVALUE"), QStringLiteral("Value"), 250);
        if (auto *table = qobject_cast<ui::TGridDBTableView *>(view->widget()))
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        detail->open();
    }
    level->masterKeyField = keyField;
    level->detailKeyField = keyField;
    level->setVisible(true);
}

void hideCrossReferenceLevel(ui::TGrid *grid, QWidget *screen)
{
    if (ui::TGridLevel *level = grid->level(QStringLiteral("lvl_") + (screen ? screen->objectName() : QString())))
        level->setVisible(false);
}

} // namespace

bool IsDateParameterType(int SqlType)
{
    return SqlType == 510 || SqlType == 570;
}

void FocusFirstGridItem(ui::TGrid *Grid)
{
    if (!Grid)
        return;
    ui::TGridView *view = Grid->activeView();
    QWidget *target = view ? view->widget() : Grid;
    if (target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
        target->setFocus();
    auto *table = qobject_cast<ui::TGridDBTableView *>(target);
    if (!table || table->model()->rowCount() == 0)
        return;
    const QList<ui::TGridColumn *> visible = view->visibleColumns();
    if (visible.isEmpty())
        return;
    const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    table->setCurrentIndex(table->model()->index(row, int(view->columns().indexOf(visible.first()))));
}

SearchCondition BuildSearchCondition(ui::TGrid *Grid, const QString &Table, const QString &Fields, ui::TGridView *View,
                                     const QStringList &CrossReferenceList, const QString &Connector,
                                     bool FullStatement, const QString &TypedText, const QString &OrderBy,
                                     const QString &GroupBy)
{
    // The words go to the server as typed, less the control characters
    // that no column holds.
    const QString SearchText = ui::cleanTypedText(TypedText);
    ui::TGridView *view = View ? View : (Grid ? Grid->activeView() : nullptr);
    const QString connector = Connector.trimmed().isEmpty() ? QStringLiteral("where") : Connector;
    SearchCondition result;
    QString sql = FullStatement ? QStringLiteral("SELECT ") + Fields + QStringLiteral(" from ") + Table + QLatin1Char(' ')
                                      + connector + QStringLiteral(" (")
                                : QLatin1Char(' ') + connector + QStringLiteral(" (");

    // The words as the list's comma text splits them (blanks and commas
    // separate, double quotes group); each one a parameter.
    const QStringList words = core::ParseCommaText(SearchText);
    QStringList wordParams;
    if (words.isEmpty()) {
        result.params.insert(kWordParam + QLatin1Char('0'), SearchText);
        wordParams << core::SearchTextParameter(kWordParam + QLatin1Char('0'), SearchText);
    } else {
        for (int i = 0; i < words.size(); ++i) {
            result.params.insert(kWordParam + QString::number(i), words.at(i));
            wordParams << core::SearchTextParameter(kWordParam + QString::number(i), words.at(i));
        }
    }
    const QString op = multiValueSearchOperator();

    bool first = true;
    const QList<SearchedColumn> columns = searchedColumns(view);
    QString columnTerms;
    for (const SearchedColumn &c : columns) {
        QString terms;
        for (int i = 0; i < wordParams.size(); ++i) {
            if (i > 0)
                terms += QLatin1Char(' ') + op + QLatin1Char(' ');
            terms += c.expression + QStringLiteral(" Containing ") + wordParams.at(i);
        }
        columnTerms += (first ? QString() : QStringLiteral(" or ")) + terms;
        first = false;
    }
    // The word index only narrows the rows these terms are tried on.
    const QString narrowing = first ? QString() : searchIndexNarrowing(view, Table, columns, words, op);
    sql += narrowing.isEmpty() ? columnTerms
                               : QLatin1Char('(') + narrowing + QStringLiteral(" and (") + columnTerms + QStringLiteral("))");

    int n = 0;
    for (const QString &hit : CrossReferenceList) {
        if (sql.size() > kCrossReferenceTextLimit)
            break;
        const int eq = hit.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = hit.left(eq).trimmed();
        if (!isCatalogueName(key))
            continue;
        // Upper-cased by the database, as upper(key) is: a key holding "ß"
        // is then found.
        const QString value = hit.mid(eq + 1);
        const QString param = kCrossRefParam + QString::number(n++);
        result.params.insert(param, value);
        sql += (first ? QString() : QStringLiteral(" or ")) + QStringLiteral("upper(") + key + QStringLiteral(") = ")
            + core::UpperSearchTextParameter(param, value);
        first = false;
    }
    // Nothing to search in: no row can match.
    if (first)
        sql += QStringLiteral("1=0");
    sql += QLatin1Char(')');
    if (!GroupBy.trimmed().isEmpty())
        sql += QStringLiteral(" group by ") + GroupBy;
    if (!OrderBy.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + OrderBy;
    result.text = sql;
    return result;
}

void ExpandCrossReferenceMatches(ui::TGridView *View, const QString &KeyField, const QStringList &CrossReferenceList)
{
    if (!View || !View->dataSet() || !View->dataSet()->isActive() || !View->columnByFieldName(KeyField))
        return;
    QSet<QString> hits;
    for (const QString &hit : CrossReferenceList) {
        const int eq = hit.indexOf(QLatin1Char('='));
        if (eq > 0)
            hits.insert(hit.left(eq).section(QLatin1Char('.'), -1).trimmed().toUpper() + QLatin1Char('=')
                        + hit.mid(eq + 1));
    }
    db::DataSet *ds = View->dataSet();
    const QString key = KeyField.toUpper();
    for (int row = 0; row < ds->recordCount(); ++row) {
        const QVariant v = ds->valueAt(row, KeyField);
        if (v.isValid() && hits.contains(key + QLatin1Char('=') + v.toString()))
            View->setRowExpanded(row, true);
    }
}

void SetListGrid(ui::TGridView *View, bool SkipLayoutRestore)
{
    db::DataSet *ds = View ? View->dataSet() : nullptr;
    if (!ds) {
        core::ShowMessageDialog(QStringLiteral("SetListGrid failed, DataSet not assigned"), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    QWidget *form = const_cast<QWidget *>(View->widget())->window();
    auto *sql = qobject_cast<db::SqlDataSet *>(ds);
    if (!ds->isActive()) {
        ds->disableControls();
        // The user's stored filter of the screen opens it when there is one.
        if (!sql || !ApplyScreenFilterConditions(form, *sql))
            ds->open();
    }
    for (ui::TGridColumn *c : View->columns())
        c->setMinWidth(15);
    // Balances this routine's own disabling, or the list configuration's.
    ds->enableControls();
    if (!GridLayoutExists(GridLayoutKey(form, View->grid(), View, QString())))
        View->bestFitColumns();
    FocusFirstGridItem(View->grid());
    // The layouts of the screen the list belongs to.
    if (!SkipLayoutRestore)
        RestoreGridLayout(form, nullptr, nullptr, QString());
    if (sql) {
        sql->loadFieldDomains();
        for (ui::TGridColumn *c : View->columns()) {
            db::Field *f = sql->findField(c->fieldName());
            if (!f || !IsCurrencyFormat(f->def().domain))
                continue;
            c->properties.kind = ui::EditorKind::Currency;
            c->properties.decimals = NumberOfDecimalPlaces();
            c->properties.displayMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
        }
        View->columnsChanged();
        ui::positionListDataSet(sql);
    }
    if (!View->filterText.isEmpty()) {
        const CommonSettings &r = commonSettings();
        if (r.AutoActivateFilter) {
            if (auto *box = screenChild<QCheckBox>(form, "cbxFilter"))
                box->setChecked(true);
        } else if (!r.SaveListFilter) {
            View->clearFilter();
        }
    }
}

QString quickSearchRefusal(ui::TGridView *View, const QString &SearchText)
{
    return searchTextRefusal(View, ui::cleanTypedText(SearchText));
}

void SearchListGrid(ui::TGrid *Grid, db::SqlDataSet *DataSet, const QString &TypedText, ui::TGridView *View,
                    const QString &Connector, bool FullStatement)
{
    const QString SearchText = ui::cleanTypedText(TypedText);
    if (!DataSet || !DataSet->isActive())
        return;
    QWidget *screen = Grid ? Grid->window() : (View ? const_cast<QWidget *>(View->widget())->window() : nullptr);
    ui::TGridView *active = Grid ? Grid->activeView() : View;
    if (const QString refused = searchTextRefusal(View ? View : active, SearchText); !refused.isEmpty()) {
        core::ShowMessageDialog(refused, core::MsgKind::Warning, ui::BtnOK);
        if (auto *box = screenChild<QLineEdit>(screen, "GridSearch"))
            box->selectAll();
        return;
    }
    const SearchErrorsReportedHere reportedHere(DataSet);
    bool disabled = false;
    const QString previous = DataSet->baseSelectSql();
    // The previous search's words: its statement runs again only with them.
    QVariantMap previousParams;
    for (const QString &name : DataSet->paramNames())
        previousParams.insert(name, DataSet->param(name));
    // A failed search leaves the list as it was before it, open, so that
    // the user can search again.
    auto restorePrevious = [&] {
        try {
            if (DataSet->isActive() && DataSet->baseSelectSql() == previous)
                return;
            DataSet->close();
            DataSet->setSelectSql(previous);
            for (auto it = previousParams.cbegin(); it != previousParams.cend(); ++it)
                DataSet->setParam(it.key(), it.value());
            DataSet->open();
            ui::positionListDataSet(DataSet);
        } catch (const std::exception &) {
            // The connection is gone: the list opens again once it is back
            // (after the user's Retry), so that the screen stays usable.
            db::Database *database = DataSet->database();
            if (!database || database->isConnected())
                return;
            QPointer<db::SqlDataSet> list(DataSet);
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = QObject::connect(database, &db::Database::reconnected, DataSet, [list, once] {
                QObject::disconnect(*once);
                if (!list || list->isActive())
                    return;
                try {
                    list->open();
                    ui::positionListDataSet(list);
                } catch (const std::exception &) {
                }
            });
        }
    };
    auto recover = [&] {
        restorePrevious();
        if (disabled)
            DataSet->enableControls();
    };
    try {
        // 1-2: what the search starts from.
        const QString selectText = previous;
        const QString fields = DataSet->fieldsClause;
        const QString table = core::GetFromClauseTable(selectText, fields).section(QLatin1Char(','), 0, 0).trimmed();
        const QString labels = GetFieldDisplayLabels(*DataSet);
        // The grid's update: its dataset's controls are off until the
        // result is open, and the grid paints once the event loop runs
        // again, with the result. Holding its painting as well would
        // repaint all of it, frame and headers, when the search ends.
        DataSet->disableControls();
        disabled = true;

        // 3-4: cross-reference hits, shown as detail rows.
        QStringList hits;
        if (!screen || screen->objectName() != QLatin1String("frmInquiry"))
            hits = core::ParseCommaText(core::FindCrossReferenceMatches(*DataSet, SearchText));
        QString keyField;
        if (!hits.isEmpty()) {
            if (auto *box = screenChild<QCheckBox>(screen, "cbxFilter"); box && !box->isChecked())
                box->setChecked(true);
            keyField = hits.first().section(QLatin1Char('='), 0, 0).section(QLatin1Char('.'), -1).trimmed();
            if (Grid && db::SqlScanner::isIdentifier(keyField))
                showCrossReferenceLevel(Grid, screen, DataSet, table, keyField);
        } else if (Grid) {
            hideCrossReferenceLevel(Grid, screen);
        }

        // 5-6: the parts the new statement is built from. The dataset's
        // named conditions and parameters stay with it.
        const QString orderBy = DataSet->orderByClause;
        const QString groupBy = DataSet->groupByClause;
        const QString tablePart = containsWord(selectText, QStringLiteral("JOIN")) ? DataSet->fromClause : table;

        // 7-8
        DataSet->close();
        SearchCondition condition;
        if (!Connector.trimmed().isEmpty()) {
            DataSet->orderByClause.clear();
            DataSet->groupByClause.clear();
            QStringList lines = DataSet->baseSelectSql().split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if (lines.at(i).contains(QLatin1String("CONTAINING"), Qt::CaseInsensitive)) {
                    lines.removeAt(i);
                    break;
                }
            // The connector follows the statement as it stands without the
            // previous search's line: that line may have been its only
            // WHERE.
            const QString remaining = lines.join(QLatin1Char('\n'));
            DataSet->setSelectSql(remaining);
            QString connector = Connector;
            if (connector.trimmed().compare(QLatin1String("and"), Qt::CaseInsensitive) == 0
                && DataSet->whereClause.trimmed().isEmpty())
                connector = QStringLiteral("where");
            condition = BuildSearchCondition(Grid, tablePart, fields, View, hits, connector, FullStatement, SearchText,
                                             orderBy, groupBy);
            DataSet->setSelectSql(remaining + QLatin1Char('\n') + condition.text.trimmed());
        } else {
            condition = BuildSearchCondition(Grid, tablePart, fields, View, hits, QString(), true, SearchText, orderBy,
                                             groupBy);
            DataSet->setSelectSql(condition.text);
        }
        // 9: the search's own parameters with the dataset's.
        for (auto it = condition.params.cbegin(); it != condition.params.cend(); ++it)
            DataSet->setParam(it.key(), it.value());

        // 10
        ApplyScreenFilterConditions(screen, *DataSet);
        if (!DataSet->isActive())
            DataSet->open();
        ApplyFieldDisplayLabels(*DataSet, labels);
        ui::positionListDataSet(DataSet);
        DataSet->enableControls();
        disabled = false;

        // 11
        if (DataSet->isEmpty()) {
            if (auto *box = screenChild<QLineEdit>(screen, "GridSearch"))
                box->selectAll();
        } else if (Grid) {
            QWidget *target = active ? active->widget() : Grid;
            if (target->isEnabled() && target->isVisible())
                target->setFocus();
        }

        // 12
        if (!hits.isEmpty() && !companyOption("COLLAPSEONADVANCEDSEARCH"))
            ExpandCrossReferenceMatches(active, keyField, hits);
    } catch (const db::Abort &) {
        // A routine ended the search on purpose, without a message.
        recover();
    } catch (const std::exception &) {
        // A lost connection has asked its own Retry question; any other
        // failure gets the search's one message.
        db::Database *database = DataSet->database();
        const bool lost = database && !database->isConnected();
        recover();
        if (!lost)
            core::ShowMessageDialog(QStringLiteral("Search has encountered an unexpected error"), core::MsgKind::Error,
                                    ui::BtnOK);
    }
}

} // namespace common
