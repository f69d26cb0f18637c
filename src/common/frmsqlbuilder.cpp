/*
 * Builds the query window, in which a select statement is put together from the database's own
 * table and field names, and the small dialog that stores, overwrites or deletes statements in
 * QUERYMASTER. Tables, fields, keywords and parameters are inserted through insertText at
 * m_insertAt, the remembered place in the statement. Selection criteria are rows of an in-memory
 * table, saved beside the statement as bytes and handed to the caller as text lines.
 * ShowQueryBuilder sets the mode, runs the window and reads the results from it before it is
 * destroyed. Reads go through the company read transaction, while changes to QUERYMASTER run in
 * transactions of their own.
 */
#include "common/frmsqlbuilder.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/lookupcatalogue.h"
#include "common/lookuppickers.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <memory>

namespace common {

namespace {

constexpr int kBuilderMinWidth = 618;
constexpr int kBuilderMinHeight = 530;
// OK mode hides the criteria panel and so needs less height than run mode. ShowQueryBuilder passes
// both heights through ScaleToScreenDPI, while the minimum sizes above are used as they stand.
constexpr int kOkModeHeight = 340;
constexpr int kRunModeHeight = 524;
// Where the window's size and state are kept.
const QString kStoreName = QStringLiteral("\\Software\\Tarvane\\QueryBuilder");

// Returns the first column of the rows the statement yields, in their order. Values are trimmed
// because the system tables pad names with blanks, which would otherwise end up in the lists and
// in the statement. An empty param means that nothing is bound and value is ignored.
QStringList columnsOf(const QString &sql, const QString &param = QString(), const QString &value = QString())
{
    QStringList names;
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    if (!param.isEmpty())
        q.setParam(param, value);
    q.execute();
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

// The transaction handed to the callback must be the one the statement runs in, so it is passed on
// to execSql. The statement then stays apart from the read transaction that the lists and lookups
// here use.
void writeInOwnTransaction(const QString &sql, const QVariantMap &params)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The order of construction matters: the criteria grid has to exist before listTables runs,
// because listFields fills that grid's field name column. The signals are connected after the
// first fill.
TfrmSqlBuilder::TfrmSqlBuilder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSqlBuilder"));
    setWindowTitle(QStringLiteral("Query Builder"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(kBuilderMinWidth);

    auto *outer = new QVBoxLayout(this);
    auto *layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    auto *lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Tables"), this));
    ListTables = new QListWidget(this);
    ListTables->setObjectName(QStringLiteral("ListTables"));
    lists->addWidget(ListTables, 1);
    btnAddTable = button(QStringLiteral("Add Table to Query"), QStringLiteral("btnAddTable"), this);
    lists->addWidget(btnAddTable);
    lists->addWidget(new QLabel(QStringLiteral("Fields"), this));
    ListFields = new QListWidget(this);
    ListFields->setObjectName(QStringLiteral("ListFields"));
    lists->addWidget(ListFields, 1);
    btnAddField = button(QStringLiteral("Add Field to Query"), QStringLiteral("btnAddField"), this);
    lists->addWidget(btnAddField);
    layout->addLayout(lists);

    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Query"), this));
    memSQL = new QPlainTextEdit(this);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    middle->addWidget(memSQL, 1);
    layout->addLayout(middle, 1);

    auto *buttons = new QVBoxLayout;
    btnRun = button(QStringLiteral("Ok"), QStringLiteral("btnRun"), this);
    btnCancel = button(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), this);
    btnOptions = button(QStringLiteral("Options"), QStringLiteral("btnOptions"), this);
    mnuOptions = new QMenu(btnOptions);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    btnOptions->setMenu(mnuOptions);
    QMenu *keywords = mnuOptions->addMenu(QStringLiteral("Add Keyword"));
    // The texts carry blanks at both ends so that an inserted word stays apart from its
    // neighbours, while the menu shows them trimmed. The lambda captures the text by value, since
    // it runs long after the loop has ended.
    for (const char *k : {" select ", " * ", " sum() ", " count() ", " from ", " where "}) {
        const QString text = QLatin1String(k);
        connect(keywords->addAction(text.trimmed()), &QAction::triggered, this, [this, text] { insertText(text); });
    }
    QMenu *operators = mnuOptions->addMenu(QStringLiteral("Add Operator"));
    for (const char *o : {" > ", " < ", " = ", " <> ", " + ", " - ", " / "}) {
        const QString text = QLatin1String(o);
        connect(operators->addAction(text.trimmed()), &QAction::triggered, this, [this, text] { insertText(text); });
    }
    connect(mnuOptions->addAction(QStringLiteral("Add Parameter")), &QAction::triggered, this,
            [this] { addParameterClick(); });
    btnQueryList = button(QStringLiteral("Query List"), QStringLiteral("btnQueryList"), this);
    btnSave = button(QStringLiteral("Save"), QStringLiteral("btnSave"), this);
    btnDelete = button(QStringLiteral("Delete"), QStringLiteral("btnDelete"), this);
    for (QPushButton *b : {btnRun, btnCancel, btnOptions, btnQueryList, btnSave, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    pnlSystemTables = new QFrame(this);
    pnlSystemTables->setObjectName(QStringLiteral("pnlSystemTables"));
    pnlSystemTables->setFixedSize(9, 9);
    pnlSystemTables->installEventFilter(this);
    buttons->addWidget(pnlSystemTables);
    layout->addLayout(buttons);

    // --- selection criteria
    auto *conditions = new QGroupBox(QStringLiteral("Selection Criteria"), this);
    pnlConditions = conditions;
    pnlConditions->setObjectName(QStringLiteral("pnlConditions"));
    auto *conditionsLayout = new QVBoxLayout(conditions);
    tblConditions_ = new db::MemTable(this);
    tblConditions_->setObjectName(QStringLiteral("tblConditions_"));
    AddConditionFields(*tblConditions_);
    // Runs before a criteria row is stored. A blank display name brings up the warning, and the
    // Abort then stops the post, so the row isn't stored without the name that starts its line in
    // ConditionsTableToLines.
    tblConditions_->beforePost = [](db::DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("DisplayName")).asString().trimmed().isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("Please enter a Display Name"), core::MsgKind::Warning, ui::BtnOK);
            throw db::Abort();
        }
    };
    tblConditions_->open();
    ConditionsGrid = new ui::TGrid(QStringLiteral("ConditionsGrid"), conditions);
    ConditionsView = ConditionsGrid->addTableView(QStringLiteral("ConditionsView"));
    ConditionsView->columnSorting = false;
    ConditionsView->columnFiltering = false;
    ConditionsView->addColumn(QStringLiteral("DisplayName"), QStringLiteral("Display Name"), 140);
    ui::TGridColumn *field = ConditionsView->addColumn(QStringLiteral("FieldName"), QStringLiteral("Field Name"), 140);
    // The choices of this combo aren't set here: listFields replaces them whenever another table
    // becomes current. Unlike the operator column, it isn't limited to its drop-down list.
    field->properties.kind = ui::EditorKind::Combo;
    ui::TGridColumn *op = ConditionsView->addColumn(QStringLiteral("Operator"), QStringLiteral("Operator"), 70);
    op->properties.kind = ui::EditorKind::Combo;
    op->properties.items = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                            QStringLiteral("<="), QStringLiteral("<>")};
    op->properties.dropDownListOnly = true;
    // "Type": the condition-type picker over every lookup number.
    m_typeEditor = new ui::ButtonEditorItem;
    m_typeEditor->name = QStringLiteral("QueryBuilderConditionType");
    m_typeEditor->buttons = 1;
    m_typeEditor->buttonCaptions = {QString()};
    // A negative result means that no type was chosen and leaves the row as it was. The number
    // goes both into the record and into the open editor, so that the two agree while the cell is
    // still being edited.
    m_typeEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            const int chosen = SelectConditionType(LookupIndexes().join(QLatin1Char('\n')), false);
            if (chosen < 0)
                return;
            // A field can be set only while its record is being edited. A row that is already in
            // editing or newly added is left in that state.
            if (!tblConditions_->isEditing())
                tblConditions_->edit();
            tblConditions_->fieldByName(QStringLiteral("LookupTable")).setValue(QString::number(chosen));
            edit.setText(QString::number(chosen));
        });
    };
    ui::registerButtonEditorItem(m_typeEditor);
    ui::TGridColumn *type = ConditionsView->addColumn(QStringLiteral("LookupTable"), QStringLiteral("Type"), 80);
    type->properties.kind = ui::EditorKind::ButtonLookup;
    // The column finds its editor by name, so the item has to be registered under this same name
    // for as long as the grid can use it.
    type->properties.repositoryName = m_typeEditor->name;
    ConditionsView->setDataSet(tblConditions_);
    conditionsLayout->addWidget(ConditionsGrid, 1);
    auto *conditionButtons = new QHBoxLayout;
    btnAddCondition = button(QStringLiteral("Add"), QStringLiteral("btnAddCondition"), conditions);
    btnSaveCondition = button(QStringLiteral("Save"), QStringLiteral("btnSaveCondition"), conditions);
    btnCancelCondition = button(QStringLiteral("Cancel"), QStringLiteral("btnCancelCondition"), conditions);
    btnDeleteCondition = button(QStringLiteral("Delete"), QStringLiteral("btnDeleteCondition"), conditions);
    for (QPushButton *b : {btnAddCondition, btnSaveCondition, btnCancelCondition, btnDeleteCondition})
        conditionButtons->addWidget(b);
    const QString note = QStringLiteral("Note: For Selection Criteria  to be  included in a saved query you must also click the save button above");
    conditionButtons->addWidget(new QLabel(note, conditions), 1);
    conditionsLayout->addLayout(conditionButtons);
    outer->addWidget(pnlConditions);

    listTables(false);

    connect(ListTables, &QListWidget::currentRowChanged, this, [this] { listFields(); });
    // Shared by the button, the double click and, through the button, the Enter key. With an empty
    // statement it writes a whole skeleton: for table ORDERS this is "Select  from ORDERS".
    // "Select " is seven characters long, so position 7 lies between the two blanks, and adding
    // field ID next gives "Select ID from ORDERS". With a text already there, the table name is
    // simply inserted at the remembered place.
    const auto addTable = [this] {
        if (!ListTables->currentItem())
            return;
        const QString table = ListTables->currentItem()->text();
        if (memSQL->toPlainText().isEmpty()) {
            memSQL->setPlainText(QStringLiteral("Select  from ") + table);
            m_insertAt = 7;
            QTextCursor c = memSQL->textCursor();
            c.setPosition(m_insertAt);
            memSQL->setTextCursor(c);
            memSQL->setFocus();
        } else {
            insertText(table);
        }
    };
    const auto addField = [this] {
        if (ListFields->currentItem())
            insertText(ListFields->currentItem()->text());
    };
    connect(btnAddTable, &QPushButton::clicked, this, addTable);
    connect(ListTables, &QListWidget::itemDoubleClicked, this, addTable);
    connect(btnAddField, &QPushButton::clicked, this, addField);
    connect(ListFields, &QListWidget::itemDoubleClicked, this, addField);
    ListTables->installEventFilter(this);
    ListFields->installEventFilter(this);
    // Remembers where the next insertion goes, even after the focus has moved to a list. Position
    // 0 isn't recorded: replacing the whole text puts the cursor at the start, and recording that
    // would lose the last place.
    connect(memSQL, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int at = memSQL->textCursor().position();
        if (at > 0)
            m_insertAt = at;
    });
    // Criteria can be edited only while there is a statement. Because this follows textChanged, a
    // text set by code, such as the initial text or a loaded query, switches the panel on as well.
    connect(memSQL, &QPlainTextEdit::textChanged, this,
            [this] { pnlConditions->setEnabled(!memSQL->toPlainText().trimmed().isEmpty()); });
    pnlConditions->setEnabled(false);
    connect(btnRun, &QPushButton::clicked, this, [this] { core::RunHandler([this] { runClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnQueryList, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnQueryListClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSaveClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDeleteClick(); }); });
    connect(btnAddCondition, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { AppendDataSetRecord(*tblConditions_); }); });
    connect(btnSaveCondition, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { PostDataSetWithRetry(*tblConditions_); }); });
    connect(btnCancelCondition, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { CancelDataSetWithConfirm(*tblConditions_); }); });
    connect(btnDeleteCondition, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { DeleteRecordWithConfirm(*tblConditions_); }); });
    // The state of the buttons depends on the editing state and on whether rows are left, so a
    // removed row and a reopened table have to refresh them too.
    connect(tblConditions_, &db::DataSet::stateChanged, this, [this] { conditionButtonsChanged(); });
    connect(tblConditions_, &db::DataSet::rowRemoved, this, [this] { conditionButtonsChanged(); });
    connect(tblConditions_, &db::DataSet::opened, this, [this] { conditionButtonsChanged(); });
    // The table was opened before these signals were connected, so the first state is set by hand.
    conditionButtonsChanged();

    // The smaller of 530 and 340 counts, so the minimum height is 340. A minimum of 530 would keep
    // the window from shrinking to the height of OK mode.
    setMinimumHeight(qMin(kBuilderMinHeight, kOkModeHeight));
    RestoreFormSizeFromRegistry(this, kStoreName);
}

// The editor item is registered by pointer and owned by this window, so it is taken off the
// register before it is deleted. The other way round, the register would for a moment hold a
// pointer to freed memory.
TfrmSqlBuilder::~TfrmSqlBuilder()
{
    ui::unregisterButtonEditorItem(m_typeEditor);
    delete m_typeEditor;
}

// A row in editing must be saved or cancelled before a row can be deleted, and deleting also needs
// an open table with at least one row. Adding is possible in every state.
void TfrmSqlBuilder::conditionButtonsChanged()
{
    const bool editing = tblConditions_->isEditing();
    btnAddCondition->setEnabled(true);
    btnSaveCondition->setEnabled(editing);
    btnCancelCondition->setEnabled(editing);
    btnDeleteCondition->setEnabled(!editing && tblConditions_->isActive() && !tblConditions_->isEmpty());
}

// Watches the small frame and the two lists. A mouse press on the frame refills the table list
// with the system tables included.
bool TfrmSqlBuilder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlSystemTables && event->type() == QEvent::MouseButtonPress) {
        core::RunHandler([this] { listTables(true); });
        return true;
    }
    // Enter in a list does what its add button does. The key is consumed here, because passed on
    // to the dialog it could press a default button and close the window.
    if ((watched == ListTables || watched == ListFields) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == ListTables ? btnAddTable : btnAddField)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all end here, so this one place stores the size and
// state that the constructor restores. It has to happen before the base class hides the window.
void TfrmSqlBuilder::done(int result)
{
    core::RunHandler([this] { SaveFormSizeToRegistry(this, kStoreName); });
    QDialog::done(result);
}

// Refills the table list in name order and selects the first entry. The coalesce counts a relation
// whose system flag is null as a user table; a plain comparison with 0 would drop it.
void TfrmSqlBuilder::listTables(bool withSystemTables)
{
    ListTables->clear();
    ListTables->addItems(columnsOf(withSystemTables
                                       ? QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS order by 1")
                                       : QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS "
                                                        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")));
    if (ListTables->count() > 0)
        ListTables->setCurrentRow(0);
    // Called directly because the constructor fills the list before the row change signal is
    // connected, and because an empty table list has to leave an empty field list.
    listFields();
}

// Shows the fields of the current table in their defined order, or none when no table is current.
// The table name was trimmed when it was listed, but it still matches the padded column, since
// trailing blanks don't count in the comparison.
void TfrmSqlBuilder::listFields()
{
    ListFields->clear();
    if (ListTables->currentItem())
        ListFields->addItems(columnsOf(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                                      "where RDB$RELATION_NAME=:TN order by RDB$FIELD_POSITION"),
                                       QStringLiteral("TN"), ListTables->currentItem()->text()));
    // The same names become the choices of the criteria grid's field column, so a criterion is
    // offered the fields of the table selected at that moment. Rows already entered keep their
    // field names.
    QStringList fields;
    for (int i = 0; i < ListFields->count(); ++i)
        fields << ListFields->item(i)->text();
    if (ui::TGridColumn *c = ConditionsView->columnByFieldName(QStringLiteral("FieldName"))) {
        c->properties.items = fields;
        ConditionsView->columnsChanged();
    }
}

// Makes the first table of the statement's from clause current, which in turn lists its fields. If
// the clause comes back as "orders, customers", the part before the comma is "orders", and it
// finds ORDERS because the match is on the whole name without regard to case. A table that isn't
// listed leaves the selection alone.
void TfrmSqlBuilder::selectStatementTable(const QString &sql)
{
    const QString table = core::GetFromClauseTable(sql, QString()).section(QLatin1Char(','), 0, 0).trimmed();
    const QList<QListWidgetItem *> found = ListTables->findItems(table, Qt::MatchFixedString);
    if (!table.isEmpty() && !found.isEmpty())
        ListTables->setCurrentItem(found.first());
}

// Puts the text in at the remembered place and moves that place behind it. With "Select  from
// ORDERS", place 7 and the text "ID", the statement becomes "Select ID from ORDERS" and the place
// becomes 9, where the next insertion goes.
void TfrmSqlBuilder::insertText(const QString &text)
{
    QString sql = memSQL->toPlainText();
    // The statement may have been replaced by a shorter one since the place was remembered, so the
    // place is first brought within 0 and the present length.
    const int at = qBound(0, m_insertAt, int(sql.size()));
    sql.insert(at, text);
    memSQL->setPlainText(sql);
    // Set after setPlainText, which moves the cursor to the start; the cursor is then put back
    // explicitly, so that typing goes on behind the inserted text.
    m_insertAt = at + int(text.size());
    QTextCursor c = memSQL->textCursor();
    c.setPosition(m_insertAt);
    memSQL->setTextCursor(c);
    memSQL->setFocus();
}

void TfrmSqlBuilder::addParameterClick()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Parameter name"),
                                               QStringLiteral("Please enter Parameter name"), QLineEdit::Normal,
                                               QString(), &ok);
    if (ok)
        insertText(QLatin1Char(':') + name);
}

// Has to run before the table is opened. The grid columns, ConditionsTableToLines and the saved
// bytes all rely on these field names, so renaming one means changing the others and affects
// criteria already saved.
void AddConditionFields(db::MemTable &Table)
{
    Table.addField(QStringLiteral("DisplayName"), db::FieldType::VarChar, 30);
    Table.addField(QStringLiteral("FieldName"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("Operator"), db::FieldType::VarChar, 5);
    Table.addField(QStringLiteral("LookupTable"), db::FieldType::VarChar, 50);
}

// Writes one line for each row: display name, condition and lookup type, parted by semicolons. Row
// 0 with "Customer", "CUSTNO", "=" and "12" becomes "Customer;CUSTNO=:par0;12". The row number
// makes the parameter names differ, so two criteria on the same field, as for a range, stay apart.
// Empty values leave their place empty but keep the semicolons. Earlier content of Lines is
// dropped.
void ConditionsTableToLines(db::DataSet &Conditions, QStringList &Lines)
{
    Lines.clear();
    for (int row = 0; row < Conditions.recordCount(); ++row)
        Lines << Conditions.valueAt(row, QStringLiteral("DisplayName")).toString() + QLatin1Char(';')
                     + Conditions.valueAt(row, QStringLiteral("FieldName")).toString()
                     + Conditions.valueAt(row, QStringLiteral("Operator")).toString() + QStringLiteral(":par")
                     + QString::number(row) + QLatin1Char(';')
                     + Conditions.valueAt(row, QStringLiteral("LookupTable")).toString();
}

QString PickSavedQueryName()
{
    QString chosen;
    LookupRecord(QStringLiteral("QUERYMASTER"), QStringLiteral("QUERYNAME,QUERYTEXT"), QStringLiteral("T,F,"),
                 QStringLiteral("Query Name,Query Sql Text,"), QStringLiteral("QUERYNAME"), QStringLiteral("SYSUNIQUEID"),
                 QStringLiteral("Select an SQL Query"), QString(), QString(), QStringLiteral("QUERYNAME"), QString(),
                 QString(), QString(), -1, chosen);
    // The picked name can come back with a semicolon at its end, which isn't part of the name and
    // would make the search in ReadSavedQuery fail.
    if (chosen.endsWith(QLatin1Char(';')))
        chosen.chop(1);
    return chosen;
}

// Returns false and leaves Text and Conditions untouched when no query has this name. A query
// saved without criteria gives empty bytes, which the caller has to treat as nothing to load.
bool ReadSavedQuery(const QString &Name, QString &Text, QByteArray &Conditions)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select QUERYTEXT,QUERYCONDITIONS from QUERYMASTER where QUERYNAME=:QN"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("QN"), Name);
    q.execute();
    if (!q.next())
        return false;
    Text = q.value(0).toString();
    Conditions = q.value(1).toByteArray();
    return true;
}

QStringList TfrmSqlBuilder::CriteriaList() const
{
    QStringList lines;
    ConditionsTableToLines(*tblConditions_, lines);
    return lines;
}

// Nothing in the window changes until the query has been picked and read. After that, the
// statement, the criteria and LoadedQueryName are replaced together, since runClick and
// btnSaveClick take that name as belonging to the text shown.
void TfrmSqlBuilder::btnQueryListClick()
{
    const QString chosen = PickSavedQueryName();
    if (chosen.isEmpty())
        return;
    QString text;
    QByteArray criteria;
    if (!ReadSavedQuery(chosen, text, criteria))
        return;
    memSQL->setPlainText(text);
    tblConditions_->close();
    // Empty bytes hold no table to load, so a query stored without criteria skips this step and
    // the table is just opened again.
    if (!criteria.isEmpty())
        tblConditions_->loadFromBytes(criteria);
    tblConditions_->open();
    LoadedQueryName = chosen;
    selectStatementTable(text);
}

void TfrmSqlBuilder::btnSaveClick()
{
    if (memSQL->toPlainText().trimmed().isEmpty())
        return;
    // A criteria row still being edited is posted first, so that it goes into the saved bytes with
    // the others.
    if (tblConditions_->isEditing())
        PostDataSetWithRetry(*tblConditions_);
    const QByteArray criteria = tblConditions_->saveToBytes();
    // The loaded name lets the save dialog start on the existing query, so that saving again
    // overwrites it by default.
    ShowSaveQuery(memSQL->toPlainText(), &criteria, true, LoadedQueryName);
}

void TfrmSqlBuilder::btnDeleteClick()
{
    // Deleting needs neither statement nor criteria; the dialog opens in delete mode with no query
    // selected.
    ShowSaveQuery(QString(), nullptr, false, QString());
}

// Returns the message for the first refused word found, or an empty string when there is none. A
// word counts at the start of the text or between blanks, so a field called UPDATED_AT isn't taken
// for UPDATE.
QString RefusedStatementMessage(const QString &Statement)
{
    // Line breaks and tabs part words as blanks do.
    QString upper = Statement.toUpper();
    for (QChar &c : upper)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    // The order decides which message appears: a text with both DELETE and INSERT gets the one
    // about INSERT.
    const std::pair<const char *, const char *> refusals[] = {{"UPDATE", "Update is not permitted"},
                                                             {"INSERT", "Insert is not permitted"},
                                                             {"DELETE", "Delete is not permitted"}};
    for (const auto &[word, refusal] : refusals) {
        const QString w = QString::fromLatin1(word);
        if (upper.startsWith(w + QLatin1Char(' ')) || upper.contains(QLatin1Char(' ') + w + QLatin1Char(' ')))
            return QString::fromLatin1(refusal);
    }
    return QString();
}

// Run mode offers to save when the loaded name isn't found in QUERYMASTER, and goes on whatever
// the answer. OK mode skips the question and also accepts an empty statement. In both modes a
// refused statement keeps the window open, with the focus back in the text.
void TfrmSqlBuilder::runClick()
{
    if (!OkMode && !RecordExists(QStringLiteral("QUERYMASTER"), QStringLiteral("QUERYNAME"), LoadedQueryName, true)
        && core::ShowMessageDialog(QStringLiteral("Would you like to save this query?"), core::MsgKind::Confirmation,
                                   ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        btnSaveClick();
    const QString sql = memSQL->toPlainText();
    if (sql.isEmpty() && !OkMode)
        return;
    const QString refused = RefusedStatementMessage(sql);
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, core::MsgKind::Error, ui::BtnOK);
        memSQL->setFocus();
        return;
    }
    accept();
}

// Returns whether the user confirmed. On cancel, Statement keeps its value but Criteria, which may
// be null, is emptied, so a caller can't mistake older lines for new ones.
bool ShowQueryBuilder(QString &Statement, QStringList *Criteria, bool OkMode, const QString &InitialText)
{
    auto form = std::make_unique<TfrmSqlBuilder>(QApplication::activeWindow());
    PrepareScreen(form.get());
    form->OkMode = OkMode;
    form->memSQL->setPlainText(InitialText);
    for (QWidget *w : {form->pnlConditions, static_cast<QWidget *>(form->btnQueryList),
                       static_cast<QWidget *>(form->btnSave), static_cast<QWidget *>(form->btnDelete)})
        w->setVisible(!OkMode);
    form->btnRun->setText(OkMode ? QStringLiteral("Ok") : QStringLiteral("Run"));
    // The constructor has already restored the stored size; this keeps the restored width and sets
    // the height to suit the mode.
    form->resize(form->width(), core::ScaleToScreenDPI(OkMode ? kOkModeHeight : kRunModeHeight));
    if (OkMode && !InitialText.trimmed().isEmpty())
        form->selectStatementTable(InitialText);
    const bool confirmed = form->exec() == QDialog::Accepted;
    if (Criteria)
        *Criteria = confirmed ? form->CriteriaList() : QStringList();
    if (confirmed)
        Statement = form->memSQL->toPlainText();
    return confirmed;
}

// --- the save dialog

TfrmSaveQuery::TfrmSaveQuery(const QString &Statement, const QByteArray *Criteria, bool SaveMode,
                             const QString &QueryName, QWidget *parent)
    : QDialog(parent), m_statement(Statement), m_hasCriteria(Criteria != nullptr), m_saveMode(SaveMode)
{
    // The bytes are copied, so the caller's array isn't needed later. Whether criteria were given
    // at all is kept separately in m_hasCriteria.
    if (Criteria)
        m_criteria = *Criteria;
    setObjectName(QStringLiteral("frmSaveQuery"));
    setWindowTitle(SaveMode ? QStringLiteral("Save SQL Query") : QStringLiteral("Delete SQL Query"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QGridLayout(this);
    rbNewQuery = new QRadioButton(QStringLiteral("New Query"), this);
    rbNewQuery->setObjectName(QStringLiteral("rbNewQuery"));
    edtQueryName = new QLineEdit(this);
    edtQueryName->setObjectName(QStringLiteral("edtQueryName"));
    edtQueryName->setMaxLength(50);
    rbExistingQuery = new QRadioButton(QStringLiteral("Existing Query"), this);
    rbExistingQuery->setObjectName(QStringLiteral("rbExistingQuery"));
    cbxQueryName = new QComboBox(this);
    cbxQueryName->setObjectName(QStringLiteral("cbxQueryName"));
    cbxQueryName->setEditable(false);
    btnOK = button(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    btnOK->setDefault(true);
    btnCancel = button(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), this);
    layout->addWidget(rbNewQuery, 0, 0);
    layout->addWidget(edtQueryName, 0, 1);
    layout->addWidget(rbExistingQuery, 1, 0);
    layout->addWidget(cbxQueryName, 1, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);
    layout->addLayout(bar, 2, 0, 1, 2);

    // The blank first entry lets the box stand on no query, so that in delete mode a query has to
    // be picked deliberately.
    cbxQueryName->addItem(QString());
    cbxQueryName->addItems(columnsOf(QStringLiteral("select QUERYNAME from QUERYMASTER order by QUERYNAME")));
    rbNewQuery->setChecked(true);
    const int given = QueryName.isEmpty() ? -1 : cbxQueryName->findText(QueryName, Qt::MatchExactly);
    // Index 0 is the blank entry and -1 means not found, so a real query starts at 1. A name that
    // has since been deleted leaves the dialog on a new query.
    if (given > 0) {
        cbxQueryName->setCurrentIndex(given);
        rbExistingQuery->setChecked(true);
    }
    if (!SaveMode) {
        rbExistingQuery->setChecked(true);
        rbNewQuery->setEnabled(false);
    }
    // The two radio buttons exclude each other, so following one of them covers both. The name box
    // also stays off in delete mode.
    const auto follow = [this] {
        cbxQueryName->setEnabled(rbExistingQuery->isChecked());
        edtQueryName->setEnabled(!rbExistingQuery->isChecked() && m_saveMode);
    };
    connect(rbExistingQuery, &QRadioButton::toggled, this, follow);
    // The choices above were made before the signal was connected, so the first state is set by
    // hand.
    follow();
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { okClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

// Handles three cases: overwriting a stored query, deleting one, and adding a new one. A missing
// or duplicate name brings up a warning and leaves the dialog open with the focus where the user
// has to act.
void TfrmSaveQuery::okClick()
{
    if (rbExistingQuery->isChecked()) {
        const QString name = cbxQueryName->currentText();
        if (name.trimmed().isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("Please select an existing query name"), core::MsgKind::Warning,
                                    ui::BtnOK);
            cbxQueryName->setFocus();
            return;
        }
        if (m_saveMode) {
            // Replaces text and criteria together. Without criteria, empty bytes are written, so
            // the old criteria don't stay behind with the new statement.
            writeInOwnTransaction(
                QStringLiteral("update QUERYMASTER set querytext=:QT, QUERYCONDITIONS=:QC where queryname=:QN"),
                {{QStringLiteral("QT"), m_statement},
                 {QStringLiteral("QC"), m_hasCriteria ? m_criteria : QByteArray("")},
                 {QStringLiteral("QN"), name}});
            accept();
            return;
        }
        if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this query?"),
                                    core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
            == ui::mrYes)
            writeInOwnTransaction(QStringLiteral("delete from QUERYMASTER where queryname=:QN"),
                                  {{QStringLiteral("QN"), name}});
        // The dialog closes on either answer; No just leaves the query in place.
        accept();
        return;
    }
    const QString name = edtQueryName->text();
    if (name.trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please enter a query name"), core::MsgKind::Warning, ui::BtnOK);
        edtQueryName->setFocus();
        return;
    }
    // Queries are read, changed and deleted by name, so a second one with the same name couldn't
    // be told from the first.
    if (RecordExists(QStringLiteral("QUERYMASTER"), QStringLiteral("QUERYNAME"), name)) {
        core::ShowMessageDialog(QStringLiteral("Sorry, this query name already exists"), core::MsgKind::Warning,
                                ui::BtnOK);
        edtQueryName->setFocus();
        edtQueryName->selectAll();
        return;
    }
    writeInOwnTransaction(
        QStringLiteral("insert into QUERYMASTER (queryname, querytext, QUERYCONDITIONS) values(:QN,:QT,:QC)"),
        {{QStringLiteral("QN"), name},
         {QStringLiteral("QT"), m_statement},
         {QStringLiteral("QC"), m_hasCriteria ? m_criteria : QByteArray("")}});
    accept();
}

// Returns once the dialog is closed, without telling the caller whether anything was saved or
// deleted. Criteria may be null.
void ShowSaveQuery(const QString &Statement, const QByteArray *Criteria, bool SaveMode, const QString &QueryName)
{
    TfrmSaveQuery dialog(Statement, Criteria, SaveMode, QueryName, QApplication::activeWindow());
    PrepareScreen(&dialog);
    dialog.exec();
}

} // namespace common
