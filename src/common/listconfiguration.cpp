/*
 * Applies a user's stored choice of fields and row order to the list views of a form. The entry
 * point walks the grids, builds a key for a view, reads the row stored under it for the current
 * user, and checks its names against the database catalogue before they enter the dataset's
 * statement. The dataset is then opened, and the columns are created from its fields, so clearing,
 * rewriting, opening and rebuilding must keep that order. A stored row that fails a check or makes
 * the statement fail is reported and deleted. Helpers turn the stored texts into clauses and lists
 * and back.
 */
#include "common/listconfiguration.h"
#include "common/textutil.h"

#include "common/currencydisplay.h"
#include "core/fieldlookups.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "common/screenfilters.h"
#include "core/valuelists.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tags.h"

#include <QColor>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace common {

namespace {

const QString kInvalidConfiguration =
    QStringLiteral("Customized field information is invalid and will be removed, please run this screen again");

QWidget *formOf(const ui::TGridView *view)
{
    return view ? const_cast<QWidget *>(view->widget())->window() : nullptr;
}

// The columns of a table as the catalogue names them.
QSet<QString> tableColumns(const QString &table)
{
    // The catalogue pads its names with blanks, hence the trim on each one below. A table name it
    // doesn't hold yields an empty set, and the checks that use the set then refuse every column
    // name.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:TN"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("TN"), table);
    q.execute();
    QSet<QString> columns;
    while (q.next())
        columns.insert(q.value(0).toString().trimmed());
    return columns;
}

// The stored field list as a fields clause whose every name is a column of
// the table; the key column is added when the list leaves it out, so that
// the list can still be positioned and its entry dataset follow it.
QString checkedFieldsClause(const QString &table, const QSet<QString> &columns, const QString &fieldInformation)
{
    // With a table that has SYSUNIQUEID, "orderno;Number,CUSTOMER;Name" becomes
    // "ORDERNO,CUSTOMER,SYSUNIQUEID": captions are dropped, names are upper-cased to match the
    // catalogue, and the key is appended.
    QStringList fields;
    for (const QString &f : BuildFieldsClause(fieldInformation).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = f.trimmed().toUpper();
        if (!columns.contains(name))
            throw db::UsageError(QStringLiteral("%1 has no field %2").arg(table, f.trimmed()));
        // A field listed twice keeps its first place and is selected once.
        if (!fields.contains(name))
            fields << name;
    }
    if (fields.isEmpty())
        throw db::UsageError(QStringLiteral("no fields for %1").arg(table));
    if (!fields.contains(QLatin1String("SYSUNIQUEID")) && columns.contains(QStringLiteral("SYSUNIQUEID")))
        fields << QStringLiteral("SYSUNIQUEID");
    return fields.join(QLatin1Char(','));
}

// The stored order as an order clause of the table's columns (optionally
// qualified) or positions, each with its direction and nulls placement.
// The names are the user's data, so each is checked against the table and
// written as a quoted identifier.
QString checkedOrderClause(const QString &table, const QSet<QString> &columns, const QString &order)
{
    // Groups: 1 the qualifier, 2 a column name or position, 3 the direction, 4 the nulls
    // placement. The pattern is anchored at both ends, so an expression such as "upper(NAME)" is
    // refused as a whole. "o.orderdate desc nulls last" comes out as "O"."ORDERDATE" DESC NULLS
    // LAST.
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:([A-Za-z][A-Za-z0-9_$]*)\\.)?([A-Za-z][A-Za-z0-9_$]*|[0-9]+)"
                       "(?:\\s+(ASC|ASCENDING|DESC|DESCENDING))?(?:\\s+NULLS\\s+(FIRST|LAST))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern admits no double quote in a name, so wrapping is enough and nothing needs
    // doubling. Widening the pattern would require escaping here.
    const auto quoted = [](const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); };
    QStringList items;
    const QStringList parts = ParseSortItems(order);
    if (parts.isEmpty())
        throw db::UsageError(QStringLiteral("the order '%1' names no column").arg(order));
    for (const QString &part : parts) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            throw db::UsageError(QStringLiteral("the order '%1' is not a list of columns").arg(order));
        // Quoted identifiers are case-sensitive in the database, so the name must be upper-cased
        // before it is both looked up and quoted.
        const QString name = m.captured(2).toUpper();
        // Group 2 can't be empty after a match, so reading its first character is valid. A
        // position is written without quotes, because "2" in quotes would name a column instead of
        // the second one selected.
        const bool position = name.at(0).isDigit();
        if (!position && !columns.contains(name))
            throw db::UsageError(QStringLiteral("%1 has no field %2").arg(table, name));
        QString text = (m.captured(1).isEmpty() ? QString() : quoted(m.captured(1).toUpper()) + QLatin1Char('.'))
            + (position ? name : quoted(name));
        if (!m.captured(3).isEmpty())
            text += QLatin1Char(' ') + m.captured(3).toUpper();
        if (!m.captured(4).isEmpty())
            text += QStringLiteral(" NULLS ") + m.captured(4).toUpper();
        items << text;
    }
    return items.join(QStringLiteral(", "));
}

// The first table of the FROM clause, so "ORDERS, CUSTOMERS" gives "ORDERS". Stored fields and
// order are checked against this table alone; a blank result makes rewriteAndOpen return false.
QString firstTable(db::SqlDataSet &ds)
{
    return core::GetFromClauseTable(ds.selectSql(), ds.fieldsClause).section(QLatin1Char(','), 0, 0).trimmed();
}

// True as soon as one named condition of the dataset is enabled; rewriteAndOpen then lets the
// screen filter have its turn before a plain open.
bool hasConditions(const db::SqlDataSet &ds)
{
    for (const QString &name : ds.conditionNames())
        if (ds.conditionEnabled(name))
            return true;
    return false;
}

// Steps 3 and 4 of a configuration: the statement rewritten from the row
// and the dataset opened. False when the list's table cannot be told.
bool rewriteAndOpen(QWidget *form, db::SqlDataSet &ds, const QString &key, const QString &fieldInformation,
                    bool setFields)
{
    // The table is told before any clause is changed, so a false return leaves the dataset's
    // statement as it was. Later failures are thrown, and the callers treat them as an invalid
    // configuration.
    const QString table = firstTable(ds);
    if (table.isEmpty())
        return false;
    const QSet<QString> columns = tableColumns(table);
    // A blank field list keeps the dataset's present fields clause, which lets a row change the
    // order alone.
    if (setFields && !fieldInformation.trimmed().isEmpty())
        ds.fieldsClause = checkedFieldsClause(table, columns, fieldInformation);
    QString order = GetListOrderInformation(key).trimmed();
    // The default order passes through the same check as a stored one, so the table must have
    // SYSDATECREATED when the row holds no order.
    if (order.isEmpty())
        order = QStringLiteral("SYSDATECREATED");
    ds.orderByClause = checkedOrderClause(table, columns, order);
    // Records are read again by their key, with every field of the list.
    ds.refreshSql.clear();
    ds.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // Applying the screen filter can open the dataset itself, so the state is tested again before
    // the plain open. A dataset that was already open is neither filtered nor reopened here; a
    // caller that wants the rows read anew closes it first.
    if (!ds.isActive() && hasConditions(ds))
        ApplyScreenFilterConditions(form, ds);
    if (!ds.isActive())
        ds.open();
    return true;
}

// Minimum widths, and the best fit when the user has no layout of the view.
void fitColumns(QWidget *form, ui::TGridView *view)
{
    for (ui::TGridColumn *c : view->columns())
        c->setMinWidth(15);
    // Best fit would overwrite widths the user has saved, so it runs just for a view without a
    // stored layout.
    if (!GridLayoutExists(GridLayoutKey(form, view->grid(), view, QString())))
        view->bestFitColumns();
}

// Must be called before the view's columns are cleared, since the summary kind lives on the
// columns; columnsFromFields puts it back afterwards.
ui::SummaryKind firstFooterKind(const ui::TGridView *view)
{
    for (ui::TGridColumn *c : view->columns())
        if (c->footerKind() != ui::SummaryKind::None)
            return c->footerKind();
    return ui::SummaryKind::None;
}

// Expects an open dataset and a view without columns, because CreateViewColumnsFromDataSet returns
// early otherwise. The captions go onto the fields first, as the new columns copy their display
// labels.
void columnsFromFields(db::SqlDataSet &ds, ui::TGridView *view, const QString &fieldInformation,
                       ui::SummaryKind footer)
{
    ApplyFieldDisplayLabels(ds, fieldInformation);
    CreateViewColumnsFromDataSet(view);
    // The list's footer summary goes under its first column.
    if (footer != ui::SummaryKind::None && view->columnCount() > 0)
        view->orderedColumns().constFirst()->setFooterKind(footer);
}

// What the walk over the views does next: Skipped and Configured both go on to the next view,
// EndWalk stops it.
enum class Outcome { Skipped, Configured, EndWalk };

// The configuration of one view (tags 10000, 11000, tag-keyed).
Outcome configureListView(QWidget *form, ui::TGridView *view, bool reopen)
{
    const QString key = ListConfigurationKey(form, view);
    if (!UserListConfigExists(key))
        return Outcome::Skipped;
    const int tag = view->tag();
    const QString fieldInformation = GetListFieldInformation(key);
    // An order-only list goes on without stored fields, since its order may still differ; other
    // lists need a field list to be configured at all.
    if (fieldInformation.trimmed().isEmpty() && tag != kConfiguredOrderOnlyListTag)
        return Outcome::Skipped;
    auto *ds = qobject_cast<db::SqlDataSet *>(view->dataSet());
    if (!ds)
        return Outcome::Skipped;
    const bool tagKeyed = UsesTagKeyedLayout(view);
    const bool pickForm = isOneOf(form->objectName(), {"frmqryLookup", "frmJobCalendar", "frmDragList", "frmAssignmentBoard"});
    // These forms are closed even without reopen, so that rewriteAndOpen runs the new statement
    // rather than leaving the old rows in place.
    if (reopen || pickForm)
        ds->close();
    // An order-only view that isn't tag-keyed is not rebuilt: it keeps its designed columns and
    // fields clause.
    const bool rebuild = tag == kUserConfiguredListTag || tagKeyed;
    const ui::SummaryKind footer = firstFooterKind(view);
    // Records that this method turned the controls off, so that each exit turns on just what was
    // turned off here. An extra enabling would upset the balance with other callers.
    bool disabled = false;
    try {
        if (rebuild) {
            view->clearColumns();
            ds->disableControls();
            disabled = true;
        }
        if (!rewriteAndOpen(form, *ds, key, fieldInformation, rebuild)) {
            if (disabled)
                ds->enableControls();
            return Outcome::EndWalk;
        }
    } catch (const std::exception &) {
        // Controls come back before the message is shown. Deleting the row means the next run
        // finds no configuration for the key, so the same error isn't reported again.
        if (disabled)
            ds->enableControls();
        core::ShowMessageDialog(kInvalidConfiguration, core::MsgKind::Error, ui::BtnOK);
        DeleteUserListConfig(key);
        return Outcome::EndWalk;
    }
    // The list is positioned now on the pick forms and when reopened;
    // otherwise the list page's set-up (SetListGrid) enables and positions.
    if (reopen || tagKeyed || pickForm) {
        // When this branch is not taken, a rebuilt list returns with its controls still disabled.
        // SetListGrid makes the matching enableControls call, so the two must stay paired.
        if (disabled)
            ds->enableControls();
        disabled = false;
        if (tagKeyed)
            ds->first();
        else
            ui::positionListDataSet(ds);
    }
    if (rebuild) {
        columnsFromFields(*ds, view, fieldInformation, footer);
        // On a first set-up the widths are left to SetListGrid, which applies the same minimum and
        // best fit.
        if (reopen)
            fitColumns(form, view);
    }
    return Outcome::Configured;
}

bool isTableView(const ui::TGridView *view)
{
    return view && view->viewKind() == ui::TGridView::Kind::Table;
}

} // namespace

// ------------------------------------------------------------------ keys

QString GetLayoutFormKey(const QString &FormName, const QObject *Component)
{
    // A view "DBView" with tag 42 on frmqryLookup ends up under the key "frmqryLookup42DBView",
    // while other forms add no number. Without a component the bare form name is returned.
    if (Component && isOneOf(FormName, {"frmqryLookup", "frmDragList", "frmHistoryNotes"}))
        return FormName + QString::number(ui::tagOf(Component));
    return FormName;
}

bool UsesTagKeyedLayout(const ui::TGridView *View)
{
    const QWidget *form = formOf(View);
    if (!form || View->tag() == -1)
        return false;
    // Narrower than GetLayoutFormKey, which adds the tag for any component of frmHistoryNotes and
    // also when the tag is -1.
    const QString name = form->objectName();
    return name == QLatin1String("frmqryLookup") || name == QLatin1String("frmDragList")
        || (name == QLatin1String("frmHistoryNotes") && View->name() == QLatin1String("DBView"));
}

QString ListConfigurationKey(const QWidget *Form, const ui::TGridView *View)
{
    if (!View)
        return QString();
    const QString formName = Form ? Form->objectName() : QString();
    // The tag is read from the view's widget. Stored rows are found by this exact text, so
    // renaming a form or view, or changing a tag that enters the key, leaves existing
    // configurations unreachable.
    return GetLayoutFormKey(formName, View->widget()) + View->name();
}

// ------------------------------------------------------------------ rows

bool UserListConfigExists(const QString &Key)
{
    // Tests for the row itself, not its contents: a row whose field list is blank still counts as
    // a configuration.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select FIRST 1 SYSUNIQUEID from LISTCONFIGURATION "
                                          "where USERNAME=:UN and GRIDKEY=:GRIDKEY"),
                           {{QStringLiteral("UN"), core::run().CurrentUserName}, {QStringLiteral("GRIDKEY"), Key}},
                           core::companyReadTransaction())
        .isValid();
}

namespace {

// FIELDINFORMATION or ORDERINFORMATION of the user's row; empty without one.
QString listConfigurationText(const QString &sql, const QString &key)
{
    // A missing row and a NULL column both give an empty text; UserListConfigExists is what tells
    // them apart.
    const QVariant v = db::selectValue(core::companyDatabase(), sql,
                                       {{QStringLiteral("GRIDKEY"), key}, {QStringLiteral("USERNAME"), core::run().CurrentUserName}},
                                       core::companyReadTransaction());
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

QString GetListFieldInformation(const QString &Key)
{
    return listConfigurationText(QStringLiteral("Select FIELDINFORMATION from LISTCONFIGURATION "
                                                "where GRIDKEY=:GRIDKEY and USERNAME=:USERNAME"),
                                 Key);
}

QString GetListOrderInformation(const QString &Key)
{
    return listConfigurationText(QStringLiteral("Select ORDERINFORMATION from LISTCONFIGURATION "
                                                "where GRIDKEY=:GRIDKEY and USERNAME=:USERNAME"),
                                 Key);
}

void DeleteUserListConfig(const QString &Key)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from LISTCONFIGURATION where USERNAME=:UN and GRIDKEY=:GRIDKEY"),
                    {{QStringLiteral("UN"), core::run().CurrentUserName}, {QStringLiteral("GRIDKEY"), Key}}, &t);
    });
}

void ResetUserListFields(const QString &UserName, bool Confirm)
{
    // Any answer but Yes leaves the rows alone. The name is the caller's argument, not necessarily
    // the current user.
    if (Confirm
        && core::ShowMessageDialog(QStringLiteral("Are you sure you wish to reset list fields for ") + UserName
                                 + QLatin1Char('?'),
                             core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from LISTCONFIGURATION where USERNAME=:USERNAME"),
                    {{QStringLiteral("USERNAME"), UserName}}, &t);
    });
}

// ------------------------------------------------------------ sort items

QStringList ParseSortItems(const QString &Order)
{
    QStringList items;
    QString current;
    int depth = 0;
    bool inQuotes = false;
    // Ends the current item and drops it if blank, so "A,,B" gives two items. Quotes are removed
    // just when the text inside holds a blank: "ORDERDATE DESC" in quotes loses them, while a
    // quoted single word keeps them.
    const auto finish = [&] {
        QString t = current.trimmed();
        current.clear();
        // A stored item in quotes ("ORDERDATE DESC") stands for its text.
        if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))
            && t.mid(1, t.size() - 2).count(QLatin1Char('"')) % 2 == 0
            && t.mid(1, t.size() - 2).contains(QLatin1Char(' ')))
            t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        if (!t.isEmpty())
            items << t;
    };
    // Quotes and parentheses stay in the item; they merely decide whether a comma splits.
    // "COALESCE(A, B) DESC, C" gives "COALESCE(A, B) DESC" and "C". A doubled quote flips the
    // state twice and so leaves it unchanged.
    for (const QChar c : Order) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && c == QLatin1Char('('))
            ++depth;
        else if (!inQuotes && c == QLatin1Char(')'))
            --depth;
        else if (!inQuotes && depth <= 0 && c == QLatin1Char(',')) {
            finish();
            // Skips the append below, so the separating comma doesn't become part of the next
            // item.
            continue;
        }
        current += c;
    }
    // The last item has no comma after it and would be lost without this call.
    finish();
    return items;
}

// Counterpart of ParseSortItems: the items ORDERDATE DESC and NAME are stored with the first one
// in quotes, which the parser takes off again.
QString BuildSortInformation(const QStringList &Items)
{
    return core::BuildCommaText(Items);
}

// ---------------------------------------------------------------- fields

QString BuildFieldsClause(const QString &FieldInformation)
{
    QStringList fields;
    // An item without a semicolon is taken whole. Names are not checked here; checkedFieldsClause
    // does that before they reach a statement.
    for (const QString &item : core::ParseCommaText(FieldInformation))
        fields << item.section(QLatin1Char(';'), 0, 0);
    return fields.join(QLatin1Char(','));
}

void CreateViewColumnsFromDataSet(ui::TGridView *View)
{
    if (!View || View->columnCount() > 0)
        return;
    db::DataSet *ds = View->dataSet();
    if (!ds || !ds->isActive())
        return;
    // The domains must be loaded before the loop, which uses them to recognise money fields and to
    // choose the other editors.
    if (auto *sql = qobject_cast<db::SqlDataSet *>(ds))
        sql->loadFieldDomains();
    const QWidget *form = formOf(View);
    const bool matrixForm = form && isOneOf(form->objectName(), {"frmDiscountMatrix", "frmOrderPricingMatrix"});
    QSet<QString> names;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        db::Field &f = ds->field(i);
        const QString fieldName = f.name();
        if (fieldName.compare(QLatin1String("RECID"), Qt::CaseInsensitive) == 0
            || fieldName.compare(QLatin1String("SYSUNIQUEID"), Qt::CaseInsensitive) == 0)
            continue;
        ui::TGridColumn *c =
            View->addColumn(fieldName, f.displayLabel.isEmpty() ? fieldName : f.displayLabel, 100, 0);
        if (IsCurrencyFormat(f.def().domain)) {
            c->properties.kind = ui::EditorKind::Currency;
            c->properties.displayMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
        } else {
            c->properties = GetColumnPropertiesClass(f.type(), fieldName, f.def().domain);
        }
        // On most forms, field "ORDER DATE" of view "DBView" gives "cxColumn_DBViewORDER_DATE";
        // the two matrix forms leave out the prefix.
        QString name = (matrixForm ? QString() : QStringLiteral("cxColumn_")) + View->name()
            + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_'));
        // Replacing blanks can make two names equal: "A B" and "A_B" both end in "A_B". The later
        // one is then named by its field index, such as "cxColumn_3", which also counts the
        // skipped record ids.
        if (names.contains(name))
            name = QStringLiteral("cxColumn_") + QString::number(i);
        names.insert(name);
        c->setObjectName(name);
    }
    View->columnsChanged();
}

// -------------------------------------------------------------- applying

void ApplyListConfigurationToView(QWidget *Form, ui::TGridView *View, bool Reopen)
{
    // Unlike configureListView, this accepts a blank field list whatever the tag, rebuilds the
    // columns in each case, and enables the controls again on every path that disabled them.
    if (!Form || !View || !isTableView(View))
        return;
    const QString key = ListConfigurationKey(Form, View);
    if (!UserListConfigExists(key))
        return;
    auto *ds = qobject_cast<db::SqlDataSet *>(View->dataSet());
    if (!ds)
        return;
    const QString fieldInformation = GetListFieldInformation(key);
    if (Reopen)
        ds->close();
    const ui::SummaryKind footer = firstFooterKind(View);
    View->clearColumns();
    ds->disableControls();
    try {
        if (!rewriteAndOpen(Form, *ds, key, fieldInformation, true)) {
            ds->enableControls();
            return;
        }
    } catch (const std::exception &) {
        ds->enableControls();
        core::ShowMessageDialog(kInvalidConfiguration, core::MsgKind::Error, ui::BtnOK);
        DeleteUserListConfig(key);
        return;
    }
    ds->enableControls();
    if (Reopen) {
        if (UsesTagKeyedLayout(View))
            ds->first();
        else
            ui::positionListDataSet(ds);
    }
    columnsFromFields(*ds, View, fieldInformation, footer);
    if (Reopen)
        fitColumns(Form, View);
}

void ApplyListConfiguration(QWidget *Form, QObject *Component, bool Reopen, int ExtraComponents)
{
    Q_UNUSED(ExtraComponents);
    if (!Form)
        return;
    // Component matters just for this case; with another tag or without Reopen the whole form is
    // walked.
    if (Component && ui::tagOf(Component) == kBoardViewTag && Reopen) {
        ApplyListConfigurationToView(Form, ui::asGridView(Component), Reopen);
        return;
    }
    const bool assignmentBoard = Form->objectName() == QLatin1String("frmAssignmentBoard");
    const QList<ui::TGrid *> grids = Form->findChildren<ui::TGrid *>();
    for (ui::TGrid *grid : grids) {
        // findChildren also returns objects of derived classes; comparing the meta-object keeps
        // the walk to plain TGrid instances.
        if (grid->metaObject() != &ui::TGrid::staticMetaObject)
            continue;
        for (ui::TGridView *view : grid->views()) {
            // The first board view ends the walk whether or not it had a configuration, so views
            // after it are not visited. On frmAssignmentBoard it is reopened even when the caller
            // didn't ask for that.
            if (view->tag() == kBoardViewTag) {
                ApplyListConfigurationToView(Form, view, assignmentBoard ? true : Reopen);
                return;
            }
            if (!isTableView(view))
                continue;
            const int tag = view->tag();
            if (tag != kUserConfiguredListTag && tag != kConfiguredOrderOnlyListTag && !UsesTagKeyedLayout(view))
                continue;
            if (configureListView(Form, view, Reopen) == Outcome::EndWalk)
                return;
        }
    }
}

} // namespace common
