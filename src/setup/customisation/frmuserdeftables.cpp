/*
 * Lets an administrator define a table's columns, create, alter or drop the table, carry its
 * definitions in a file and generate an edit view for it. The rows live in the memory table
 * tblFieldDef_, and table() decides what posting one means: with no table selected the row just
 * waits for btnCreateTableClick, with one selected definitionPosted and definitionDeleted turn the
 * change into a statement committed at once. m_loading must be set while code fills the rows, or
 * they would be handled as the user's edits. m_newRow tells a column to add from one to change.
 */
#include "setup/customisation/frmuserdeftables.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/frmmain.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/schemaqueries.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "setup/customisation/datfiles.h"
#include "setup/customisation/userdeftables.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace setup {

namespace {

// Set while the dialog is open. QPointer falls back to null when the form is destroyed, so the
// next call can tell that it has to open a new one.
QPointer<TfrmUserDefTables> frmUserDefTables;

// A statement committed at once, in a transaction of its own.
void runCommitted(const QString &statement)
{
    // Each call is final by itself: a statement that fails later does not take back one that was
    // run before it.
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, statement, {}, &t); });
}

void inform(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Information, ui::BtnOK);
}

bool ask(const QString &text, core::MsgKind kind = core::MsgKind::Confirmation)
{
    // An answer other than Yes counts as No, including closing the message where that returns
    // another result.
    return core::ShowMessageDialog(text, kind, ui::BtnYes | ui::BtnNo) == ui::mrYes;
}

void defineCaptions(db::MemTable *t)
{
    t->addField(QStringLiteral("FieldName"), db::FieldType::VarChar, 31);
    t->addField(QStringLiteral("Caption"), db::FieldType::VarChar, 31);
    t->open();
    // Blanks of a caption travel as "_" into the edit view's statement.
    t->beforePost = [](db::DataSet &ds) {
        db::Field &c = ds.fieldByName(QStringLiteral("Caption"));
        // A caption left empty stays null and is not turned into an empty text.
        if (!c.isNull())
            c.setValue(EditViewCaptionText(c.asString()));
    };
}

ui::TGridDBTableView *captionGrid(QWidget *page, const QString &name, db::MemTable *table)
{
    auto *layout = new QVBoxLayout(page);
    auto *grid = new ui::TGrid(name + QStringLiteral("Grid"), page);
    ui::TGridDBTableView *view = grid->addTableView(name);
    // The field name is fixed because it ties the caption to its column; only the caption is for
    // the user to fill in.
    view->addColumn(QStringLiteral("FieldName"), QStringLiteral("Field Name"), 200)->readOnly = true;
    view->addColumn(QStringLiteral("Caption"), QStringLiteral("Caption"), 240);
    view->setDataSet(table);
    layout->addWidget(grid);
    return view;
}

QList<EditViewCaption> captionsOf(db::MemTable *t)
{
    QList<EditViewCaption> rows;
    // Reads by row number, so the current row of the grid does not move. A row still being edited
    // has to be posted first; btnGenerateClick does that. A null caption comes out as an empty
    // string.
    for (int i = 0; i < t->recordCount(); ++i)
        rows << EditViewCaption{t->valueAt(i, QStringLiteral("FieldName")).toString(),
                                t->valueAt(i, QStringLiteral("Caption")).toString()};
    return rows;
}

void fillCaptions(db::MemTable *t, const QStringList &names)
{
    // The list is replaced as a whole, so captions typed for an earlier set of names are dropped.
    // The new rows have a field name and no caption.
    t->emptyTable();
    for (const QString &name : names) {
        t->append();
        t->fieldByName(QStringLiteral("FieldName")).setValue(name);
        t->post();
    }
    t->first();
}

// Each post here runs the beforePost and afterPost handlers of the table. Callers therefore set
// m_loading first; otherwise filling the grid from a selected table with three columns would send
// up to three statements back to that table.
void appendDefinitions(db::MemTable &table, const QList<FieldDefinition> &rows)
{
    for (const FieldDefinition &row : rows) {
        table.append();
        table.fieldByName(QStringLiteral("FieldName")).setValue(row.FieldName);
        // Empty texts and a size of 0 are left null, so a type without a length shows an empty
        // size cell and not a 0.
        if (!row.FieldType.isEmpty())
            table.fieldByName(QStringLiteral("FieldType")).setValue(row.FieldType);
        if (row.FieldSize > 0)
            table.fieldByName(QStringLiteral("FieldSize")).setValue(row.FieldSize);
        if (!row.FieldDomain.isEmpty())
            table.fieldByName(QStringLiteral("FieldDomain")).setValue(row.FieldDomain);
        table.post();
    }
}

} // namespace

// Builds the controls first, then the handlers, and calls SetExistingMode last, because that
// method touches the edit view page, the buttons and the definition table together.
TfrmUserDefTables::TfrmUserDefTables(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserDefTables"));
    setWindowTitle(QStringLiteral("User Defined Tables"));
    auto *layout = new QVBoxLayout(this);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grpTable"));
    auto *groupLayout = new QHBoxLayout(group);
    rbNew = new QRadioButton(QStringLiteral("New"), group);
    rbNew->setObjectName(QStringLiteral("rbNew"));
    rbNew->setChecked(true);
    rbExisting = new QRadioButton(QStringLiteral("Existing"), group);
    rbExisting->setObjectName(QStringLiteral("rbExisting"));
    edtTableName = new QLineEdit(group);
    edtTableName->setObjectName(QStringLiteral("edtTableName"));
    edtTableName->setMaxLength(20);
    lblActualTableName = new QLabel(QLatin1String(kUserTablePrefix), group);
    lblActualTableName->setObjectName(QStringLiteral("lblActualTableName"));
    btnCreateTable = new QPushButton(QStringLiteral("Create Table"), group);
    btnCreateTable->setObjectName(QStringLiteral("btnCreateTable"));
    edtTableNameLU = new ui::TButtonEdit(group);
    edtTableNameLU->setObjectName(QStringLiteral("edtTableNameLU"));
    edtTableNameLU->setRepositoryItem(core::kEditOneButtonLookup);
    edtTableNameLU->setTag(1161);
    // The name can be picked or set by code but not typed, so loading hangs on textChanged and not
    // on textEdited.
    edtTableNameLU->setReadOnly(true);
    edtTableNameLU->setMaxLength(24);
    btnDropTable = new QPushButton(QStringLiteral("Drop Table"), group);
    btnDropTable->setObjectName(QStringLiteral("btnDropTable"));
    for (QWidget *w : std::initializer_list<QWidget *>{rbNew, rbExisting, edtTableName, lblActualTableName,
                                                       btnCreateTable, edtTableNameLU, btnDropTable})
        groupLayout->addWidget(w);
    layout->addWidget(group);

    MasterActions = new ui::TActionList(this, QStringLiteral("MasterActions"));
    acAdd = MasterActions->add(QStringLiteral("acAdd"), QString(), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert));
    acSave = MasterActions->add(QStringLiteral("acSave"), QString(), QStringLiteral("Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    acCancel = MasterActions->add(QStringLiteral("acCancel"), QString(), QStringLiteral("Cancel"), QKeySequence(Qt::Key_Escape));
    acDelete = MasterActions->add(QStringLiteral("acDelete"), QString(), QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete));
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        // The shortcuts work only while the focus is inside this dialog, and they need addAction
        // to belong to it. Escape is one of them: while acCancel is enabled it cancels the row,
        // where a plain QDialog would close.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }

    tblFieldDef_ = new db::MemTable(this);
    tblFieldDef_->setObjectName(QStringLiteral("tblFieldDef_"));
    DefineFieldDefinitions(*tblFieldDef_);
    tblFieldDef_->open();
    tblDetailCaptions_ = new db::MemTable(this);
    tblDetailCaptions_->setObjectName(QStringLiteral("tblDetailCaptions_"));
    defineCaptions(tblDetailCaptions_);
    tblLineCaptions_ = new db::MemTable(this);
    tblLineCaptions_->setObjectName(QStringLiteral("tblLineCaptions_"));
    defineCaptions(tblLineCaptions_);

    pcUserDefTables = new QTabWidget(this);
    pcUserDefTables->setObjectName(QStringLiteral("pcUserDefTables"));
    tsFieldDefinitions = new QWidget(pcUserDefTables);
    tsFieldDefinitions->setObjectName(QStringLiteral("tsFieldDefinitions"));
    auto *defsLayout = new QVBoxLayout(tsFieldDefinitions);
    auto *grid = new ui::TGrid(QStringLiteral("FieldDefGrid"), tsFieldDefinitions);
    FieldDefView = grid->addTableView(QStringLiteral("FieldDefView"));
    ui::TGridColumn *name = FieldDefView->addColumn(QStringLiteral("FieldName"), QStringLiteral("Name"), 200);
    // The names of existing columns cannot be changed: only a new row's.
    name->cellStyle = [this](int, ui::TGridColumn::CellStyle &style) { style.readOnly = !m_newRow; };
    ui::TGridColumn *type = FieldDefView->addColumn(QStringLiteral("FieldType"), QStringLiteral("Type"), 150);
    type->properties.kind = ui::EditorKind::Combo;
    type->properties.items = UserDefinedFieldStyles();
    type->properties.dropDownListOnly = true;
    type->properties.repositoryName = QStringLiteral("USERDEFINED_FIELDSTYLE");
    ui::TGridColumn *size = FieldDefView->addColumn(QStringLiteral("FieldSize"), QStringLiteral("Size"), 80);
    // The size applies to VARCHAR alone. For the row being edited the type comes from the edit
    // buffer, so switching an unsaved row from INTEGER to VARCHAR opens the size cell before the
    // row is posted.
    size->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
        const QString t = tblFieldDef_->isEditing() && row == tblFieldDef_->recNo()
                              ? tblFieldDef_->fieldByName(QStringLiteral("FieldType")).asString()
                              : tblFieldDef_->valueAt(row, QStringLiteral("FieldType")).toString();
        style.readOnly = t != QLatin1String("VARCHAR");
    };
    ui::TGridColumn *domain = FieldDefView->addColumn(QStringLiteral("FieldDomain"), QStringLiteral("Domain"), 200);
    domain->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    domain->setTag(1160);
    FieldDefView->setDataSet(tblFieldDef_);
    defsLayout->addWidget(grid);
    auto *strip = new ui::TActionStrip(tsFieldDefinitions, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    btnExport = new QPushButton(QStringLiteral("Export"), strip);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnImport = new QPushButton(QStringLiteral("Import"), strip);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    strip->addWidget(btnExport, true);
    strip->addWidget(btnImport, true);
    // The strip follows the definition rows, not the caption tables on the other page.
    strip->followDataSet(tblFieldDef_);
    defsLayout->addWidget(strip);
    pcUserDefTables->addTab(tsFieldDefinitions, QStringLiteral("Field Definitions"));

    tsEditView = new QWidget(pcUserDefTables);
    tsEditView->setObjectName(QStringLiteral("tsEditView"));
    auto *viewLayout = new QVBoxLayout(tsEditView);
    auto *form = new QFormLayout;
    edtEditViewName = new QLineEdit(tsEditView);
    edtEditViewName->setObjectName(QStringLiteral("edtEditViewName"));
    edtEditViewName->setMaxLength(20);
    edtTitle = new QLineEdit(tsEditView);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setMaxLength(20);
    edtScript = new ui::TButtonEdit(tsEditView);
    edtScript->setObjectName(QStringLiteral("edtScript"));
    edtScript->setRepositoryItem(core::kEditOneButtonLookup);
    edtScript->setTag(1158);
    edtScript->setReadOnly(true);
    edtLinesTable = new ui::TButtonEdit(tsEditView);
    edtLinesTable->setObjectName(QStringLiteral("edtLinesTable"));
    edtLinesTable->setRepositoryItem(core::kEditOneButtonLookup);
    edtLinesTable->setTag(1161);
    edtLinesTable->setReadOnly(true);
    form->addRow(QStringLiteral("Name"), edtEditViewName);
    form->addRow(QStringLiteral("Title"), edtTitle);
    form->addRow(QStringLiteral("Script (optional)"), edtScript);
    form->addRow(QStringLiteral("Lines Table (optional)"), edtLinesTable);
    viewLayout->addLayout(form);
    pcCaptions = new QTabWidget(tsEditView);
    pcCaptions->setObjectName(QStringLiteral("pcCaptions"));
    auto *tsDetailTable = new QWidget(pcCaptions);
    tsDetailTable->setObjectName(QStringLiteral("tsDetailTable"));
    // Both caption grids are built by the same helper and differ only in their page, name and
    // memory table.
    DetailCaptionsView = captionGrid(tsDetailTable, QStringLiteral("DetailCaptionsView"), tblDetailCaptions_);
    pcCaptions->addTab(tsDetailTable, QStringLiteral("Captions"));
    auto *tsLinesTable = new QWidget(pcCaptions);
    tsLinesTable->setObjectName(QStringLiteral("tsLinesTable"));
    LineCaptionsView = captionGrid(tsLinesTable, QStringLiteral("LineCaptionsView"), tblLineCaptions_);
    pcCaptions->addTab(tsLinesTable, QStringLiteral("Line Captions"));
    viewLayout->addWidget(pcCaptions, 1);
    btnGenerate = new QPushButton(QStringLiteral("Generate"), tsEditView);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    viewLayout->addWidget(btnGenerate, 0, Qt::AlignRight);
    pcUserDefTables->addTab(tsEditView, QStringLiteral("Generate Edit View"));
    layout->addWidget(pcUserDefTables, 1);

    auto *bottom = new ui::TActionStrip(this, Qt::Horizontal, QStringLiteral("pnlBottom"));
    bottom->addCloseButton();
    layout->addWidget(bottom);

    // Definition rows.
    acAdd->setHandler([this] {
        core::RunHandler([this] {
            // The flag is set after the append. Should the append post a row that is still open,
            // definitionPosted clears m_newRow, and a flag set earlier would be lost for the new
            // row.
            common::AppendDataSetRecord(*tblFieldDef_);
            m_newRow = true;
            FieldDefView->setFocus();
            // Column 0 is the name, the one cell that is open for new rows only.
            FieldDefView->setCurrentIndex(FieldDefView->model()->index(tblFieldDef_->recNo(), 0));
        });
    });
    acSave->setHandler([this] {
        core::RunHandler([this] {
            // Text still in an open cell editor is brought into the row first; otherwise the test
            // below could miss it.
            ui::commitOpenCell(FieldDefView);
            if (tblFieldDef_->isEditing())
                common::PostDataSetWithRetry(*tblFieldDef_);
        });
    });
    acCancel->setHandler([this] {
        core::RunHandler([this] {
            if (tblFieldDef_->isEditing())
                common::CancelDataSetWithConfirm(*tblFieldDef_);
            // The user may decline the cancel. The row is then still being edited and must keep
            // its flag, or its name would be locked half typed.
            if (!tblFieldDef_->isEditing())
                m_newRow = false;
        });
    });
    acDelete->setHandler([this] { core::RunHandler([this] { common::DeleteRecordWithConfirm(*tblFieldDef_); }); });
    // Brings a row into its normal form before it is stored. Rows filled in by code pass untouched
    // while m_loading is set.
    tblFieldDef_->beforePost = [this](db::DataSet &ds) {
        if (m_loading)
            return;
        FieldDefinition row{ds.fieldByName(QStringLiteral("FieldName")).asString(),
                            ds.fieldByName(QStringLiteral("FieldType")).asString(),
                            ds.fieldByName(QStringLiteral("FieldSize")).asInt(),
                            ds.fieldByName(QStringLiteral("FieldDomain")).asString()};
        // The call may alter the row, and returns a text when the row cannot be accepted. An empty
        // text means it can.
        const QString refusal = NormaliseFieldDefinition(row);
        if (!refusal.isEmpty()) {
            inform(refusal);
            // Abort stops the post after the message was shown, so the row stays open for
            // correction and afterPost does not run.
            throw db::Abort();
        }
        // What reaches a statement is checked before the row is taken.
        if (!table().isEmpty())
            CheckFieldDefinition(core::companyDatabase(), row);
        // The normalised values go back into the record, so the grid and the statement built in
        // definitionPosted use the same ones. A size of 0 and an empty type are stored as null.
        ds.fieldByName(QStringLiteral("FieldName")).setValue(row.FieldName);
        ds.fieldByName(QStringLiteral("FieldType")).setValue(row.FieldType.isEmpty() ? QVariant() : QVariant(row.FieldType));
        ds.fieldByName(QStringLiteral("FieldSize")).setValue(row.FieldSize > 0 ? QVariant(row.FieldSize) : QVariant());
    };
    tblFieldDef_->afterPost = [this](db::DataSet &) { definitionPosted(); };
    tblFieldDef_->beforeDelete = [this](db::DataSet &ds) {
        // The name is noted while the row still exists; after the delete the current row is
        // another one or none.
        m_deletingName = ds.fieldByName(QStringLiteral("FieldName")).asString();
    };
    tblFieldDef_->afterDelete = [this](db::DataSet &) { definitionDeleted(); };

    // Both radio buttons emit toggled on a click, one going off and one going on. Only the one
    // going on acts, so the mode changes once.
    connect(rbNew, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetExistingMode(false);
    });
    connect(rbExisting, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetExistingMode(true);
    });
    // The label shows the name the box holds, also after a refused
    // character was taken out again.
    const auto showActualName = [this] {
        lblActualTableName->setText(QLatin1String(kUserTablePrefix) + edtTableName->text());
    };
    connect(edtTableName, &QLineEdit::textEdited, this, [this, showActualName](const QString &text) {
        const QString kept = FilterTypedName(text);
        // setText does not emit textEdited, so the correction does not call this handler again.
        // The cursor is put at the end of the kept text.
        if (kept != text) {
            edtTableName->setText(kept);
            edtTableName->setCursorPosition(int(kept.size()));
        }
        showActualName();
    });
    // Covers changes made by code as well, such as the clearing in SetExistingMode and the name
    // set by an import.
    connect(edtTableName, &QLineEdit::textChanged, this, showActualName);
    connect(edtTableNameLU, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { loadDefinitions(); }); });
    connect(edtLinesTable, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { linesTableChosen(); }); });
    // The only button connected without RunHandler here: the method calls it itself, because it
    // must clean up after a failure.
    connect(btnCreateTable, &QPushButton::clicked, this, [this] { btnCreateTableClick(); });
    connect(btnDropTable, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDropTableClick(); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExportClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnImportClick(); }); });
    connect(btnGenerate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnGenerateClick(); }); });
    connect(pcUserDefTables, &QTabWidget::currentChanged, this, [this](int index) { pageChanging(index); });
    watchNameEditors();

    // Runs on each opening, and returns early once the domain knows the type.
    core::RunHandler([this] { ensureBooleanStyle(); });
    SetExistingMode(false);
    resize(900, 560);
}

// Gives the selected existing table, or an empty string in "New" mode. Callers take the empty
// string to mean that nothing may be sent to the database, so this one test separates drafting
// from altering.
QString TfrmUserDefTables::table() const
{
    return m_existing ? edtTableNameLU->text().trimmed() : QString();
}

// The grid makes its cell editors as they are needed, so there is no editor to connect to
// beforehand. Each line edit that receives the focus is examined instead, and taken when it sits
// directly in the viewport of this grid.
void TfrmUserDefTables::watchNameEditors()
{
    // The "Name" cell keeps the name rule as it is typed, like the name box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        auto *editor = qobject_cast<QLineEdit *>(now);
        // The property marks an editor that is already connected, so getting the focus a second
        // time does not attach the filter twice.
        if (!editor || editor->parentWidget() != FieldDefView->viewport() || editor->property("tvNameRule").toBool())
            return;
        // Column 0 is the name; the other columns may hold characters that the name rule would
        // remove.
        if (FieldDefView->currentIndex().column() != 0)
            return;
        editor->setProperty("tvNameRule", true);
        connect(editor, &QLineEdit::textEdited, editor, [editor](const QString &text) {
            const QString kept = FilterTypedName(text);
            if (kept != text) {
                editor->setText(kept);
                editor->setCursorPosition(int(kept.size()));
            }
        });
    });
}

void TfrmUserDefTables::ensureBooleanStyle()
{
    // The quotes are part of the search text, so only the whole value matches and not a longer
    // word that contains it.
    if (core::GetDomainCheckValues(QStringLiteral("USERDEFINED_FIELDSTYLE")).contains(QLatin1String("\"BOOLEAN\"")))
        return;
    // The old check has to go before the wider one is added. The new list repeats the other types,
    // because it replaces the check as a whole.
    runCommitted(QStringLiteral("ALTER DOMAIN USERDEFINED_FIELDSTYLE DROP CONSTRAINT"));
    runCommitted(QStringLiteral("ALTER DOMAIN USERDEFINED_FIELDSTYLE ADD CHECK (value in ('VARCHAR','INTEGER',"
                                "'DATE','DOUBLE PRECISION','TIME','TIMESTAMP','BLOB','BOOLEAN'))"));
}

// Switches the dialog between drafting a new table and working on an existing one. It sets the
// radio buttons itself, so code can call it directly, as the create, drop and import steps do.
void TfrmUserDefTables::SetExistingMode(bool Existing)
{
    // Blocked so that setting the buttons does not call this method again through their toggled
    // handlers.
    const QSignalBlocker a(rbNew), b(rbExisting);
    rbExisting->setChecked(Existing);
    rbNew->setChecked(!Existing);
    if (Existing) {
        m_existing = true;
        btnExport->setEnabled(true);
        tsEditView->setEnabled(true);
    } else {
        // Export and the edit view both need a table that exists, so they are closed while one is
        // being drafted.
        btnExport->setEnabled(false);
        tsEditView->setEnabled(false);
        // The definitions may be kept, for instance to build a new table from the columns of the
        // one just shown. With an empty list, as when the dialog opens, nothing is asked.
        if (!tblFieldDef_->isEmpty() && ask(QStringLiteral("Would you like to clear current Field Definitions?")))
            tblFieldDef_->emptyTable();
        m_existing = false;
        edtTableName->clear();
        // Clearing the box is not a choice of table, so its signal is held back and no load is
        // started.
        const QSignalBlocker c(edtTableNameLU);
        edtTableNameLU->clear();
    }
    edtTableName->setVisible(!Existing);
    lblActualTableName->setVisible(!Existing);
    btnCreateTable->setVisible(!Existing);
    edtTableNameLU->setVisible(Existing);
    btnDropTable->setVisible(Existing);
}

// Replaces the grid rows with the columns read from the selected table. An empty selection leaves
// the grid empty, and in "New" mode the draft is not touched.
void TfrmUserDefTables::loadDefinitions()
{
    if (!m_existing)
        return;
    // Set before the first row is appended: the rows come from the database and must not be
    // checked or sent back to it.
    m_loading = true;
    m_newRow = false;
    tblFieldDef_->emptyTable();
    const QString t = table();
    try {
        if (!t.isEmpty())
            appendDefinitions(*tblFieldDef_, ReadUserTableDefinitions(core::companyDatabase(), t));
    } catch (...) {
        // The flag has to be taken back on a failure too. Left set, it would make later edits skip
        // both the checks and their statements without a word.
        m_loading = false;
        throw;
    }
    m_loading = false;
    tblFieldDef_->first();
}

// Runs after a row is stored. For a selected table it adds the column or changes it; for a draft
// it only ends the state of the new row.
void TfrmUserDefTables::definitionPosted()
{
    if (m_loading)
        return;
    // The flag is copied and cleared before the test for a table, so the name of a draft row is
    // locked once posted, while the statement below still learns whether the column is new.
    const bool isNew = m_newRow;
    m_newRow = false;
    const QString t = table();
    if (t.isEmpty())
        return;
    const FieldDefinition row{tblFieldDef_->fieldByName(QStringLiteral("FieldName")).asString(),
                              tblFieldDef_->fieldByName(QStringLiteral("FieldType")).asString(),
                              tblFieldDef_->fieldByName(QStringLiteral("FieldSize")).asInt(),
                              tblFieldDef_->fieldByName(QStringLiteral("FieldDomain")).asString()};
    // The table name becomes part of the statement text and cannot be passed as a parameter, so it
    // goes through CheckIdentifier first.
    const QString statement = FieldDefinitionStatement(core::CheckIdentifier(core::IdentifierKind::Relation, t), row, isNew);
    // An empty statement means that the row calls for no change in the table.
    if (!statement.isEmpty())
        runCommitted(statement);
}

// Runs after a row has left the grid, and drops the column of the name noted in beforeDelete.
void TfrmUserDefTables::definitionDeleted()
{
    const QString t = table();
    const QString name = m_deletingName.trimmed();
    m_deletingName.clear();
    // A draft has no table to alter, and a row whose column never reached the table has nothing to
    // drop.
    if (t.isEmpty() || name.isEmpty() || !core::FieldExists(t, name))
        return;
    const QString statement = DropColumnStatement(core::CheckIdentifier(core::IdentifierKind::Relation, t), name);
    if (!statement.isEmpty())
        runCommitted(statement);
}

// Creates the table from the draft rows, then selects it, which reads the definitions back from
// the database. Import ends here too, with the name already put into the box.
void TfrmUserDefTables::btnCreateTableClick()
{
    const QString name = edtTableName->text().trimmed();
    if (name.isEmpty())
        return;
    ui::commitOpenCell(FieldDefView);
    bool created = false;
    core::ShowWaitMessage(QStringLiteral("Creating Table"));
    // A refused row or a failed creation ends inside RunHandler, leaving created false. Control
    // then comes back here, so the wait message is closed on success and on failure.
    core::RunHandler([&] {
        if (tblFieldDef_->isEditing())
            tblFieldDef_->post();
        // The name goes in without the prefix, which is added below when the new table is
        // selected.
        CreateUserDefinedTable(core::companyDatabase(), name, FieldDefinitionsOf(*tblFieldDef_));
        created = true;
    });
    core::HideProgress();
    // A refused table was rolled back whole: the definitions stay as typed.
    if (!created)
        return;
    const QSignalBlocker block(tblFieldDef_);
    {
        // The definitions are those of the new table now.
        m_loading = true;
        // Emptied before the mode changes, so that no draft rows remain beside the table.
        tblFieldDef_->emptyTable();
        m_loading = false;
    }
    // The mode must be set before the text: loadDefinitions runs from textChanged and returns at
    // once unless m_existing is true.
    SetExistingMode(true);
    edtTableNameLU->setText(QLatin1String(kUserTablePrefix) + name);
}

// Drops the selected table after a warning, then returns the dialog to an empty draft.
void TfrmUserDefTables::btnDropTableClick()
{
    const QString t = table();
    if (t.isEmpty())
        return;
    if (!ask(QStringLiteral("This action will permanently remove the table!, do you wish to continue?"), core::MsgKind::Warning))
        return;
    // The name is tested in capitals, the form in which the DROP statement quotes it. A table
    // outside the user defined names raises an error before a statement is built.
    if (!IsUserDefinedTableName(t.toUpper()))
        throw db::UsageError(QStringLiteral("Only a user defined table can be dropped: %1").arg(t));
    core::CheckIdentifier(core::IdentifierKind::Relation, t);
    runCommitted(QStringLiteral("DROP TABLE \"%1\"").arg(t.toUpper()));
    SetExistingMode(false);
    tblFieldDef_->emptyTable();
}

void TfrmUserDefTables::btnExportClick()
{
    const QString t = table();
    if (t.isEmpty()) {
        inform(QStringLiteral("Please select a Table"));
        return;
    }
    const QString path = ChooseDatFile(this, true, QStringLiteral("User Table Files (*.dat)|*.dat"), t + QStringLiteral(".dat"));
    if (path.isEmpty())
        return;
    QString base = QFileInfo(path).fileName();
    // The ending is cut in either case of letters: "ABC.DAT" and "ABC.dat" both give "ABC".
    if (base.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        base.chop(4);
    // The import takes the table name from the file name, so a renamed file would create another
    // table. For table "ABC" a file "ABC2.dat" is refused. The comparison minds upper and lower
    // case.
    if (base != t) {
        inform(QStringLiteral("Sorry you cannot change the filename it must be the tablename"));
        return;
    }
    // An open cell and row are stored first, since the file is written from the rows of the memory
    // table. For a selected table this post can also alter the column.
    ui::commitOpenCell(FieldDefView);
    if (tblFieldDef_->isEditing())
        common::PostDataSetWithRetry(*tblFieldDef_);
    WriteDefinitionsFile(path, FieldDefinitionsOf(*tblFieldDef_));
    inform(QStringLiteral("User Defined Table saved to file"));
}

// Reads a definitions file into a new draft and creates the table at once, unless one of that name
// exists.
void TfrmUserDefTables::btnImportClick()
{
    const QString path = ChooseDatFile(this, false, QStringLiteral("User Table Files (*.dat)|*.dat"));
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1String(kUserTablePrefix))) {
        inform(QStringLiteral("Sorry the file is not named correctly for a user defined table"));
        return;
    }
    QString tableName = QFileInfo(path).fileName();
    tableName.remove(QStringLiteral(".dat"), Qt::CaseInsensitive);
    QString name = tableName;
    // Reduced to the part after the prefix, because that is what the name box holds and what
    // btnCreateTableClick expects.
    name.remove(QLatin1String(kUserTablePrefix), Qt::CaseInsensitive);
    name = name.trimmed().toUpper();
    // The whole file is read and checked before anything changes.
    const QList<FieldDefinition> rows = ReadDefinitionsFile(core::companyDatabase(), path);
    if (!IsValidUserTableName(name))
        throw db::UsageError(QStringLiteral("The table name is not allowed: %1").arg(tableName));
    // An unfinished row is given up and not posted, so it cannot alter the table that is still
    // selected.
    if (tblFieldDef_->isEditing())
        tblFieldDef_->cancel();
    tblFieldDef_->emptyTable();
    // Called with the list already empty, so the question about clearing the definitions does not
    // come up.
    SetExistingMode(false);
    m_loading = true;
    appendDefinitions(*tblFieldDef_, rows);
    m_loading = false;
    // The imported rows stay in the grid as a draft, so they can still be used under another name.
    if (core::TableExists(tableName)) {
        inform(QStringLiteral("Sorry the User Defined Table already exists"));
        return;
    }
    edtTableName->setText(name);
    btnCreateTableClick();
}

// Reacts to the tab after it has changed, so a refusal has to turn the page back. m_page holds the
// last page that was accepted.
void TfrmUserDefTables::pageChanging(int index)
{
    if (index == 1) {
        if (tblFieldDef_->isEmpty()) {
            if (table().isEmpty())
                inform(QStringLiteral("Please select a table"));
            // Blocked so that going back does not count as another page change.
            const QSignalBlocker block(pcUserDefTables);
            pcUserDefTables->setCurrentIndex(m_page);
            return;
        }
        QStringList names;
        for (const FieldDefinition &row : FieldDefinitionsOf(*tblFieldDef_))
            names << row.FieldName;
        // Filled anew each time the page is opened, so it matches the present definitions;
        // captions typed on an earlier visit are not kept.
        fillCaptions(tblDetailCaptions_, names);
    }
    m_page = index;
    btnExport->setVisible(index == 0);
    btnImport->setVisible(index == 0);
}

// Lists the columns of the lines table for their captions, leaving out those the system adds to
// user tables. Clearing the box empties the list.
void TfrmUserDefTables::linesTableChosen()
{
    const QString lines = edtLinesTable->text().trimmed();
    QStringList names;
    if (!lines.isEmpty())
        for (const QString &c : core::GetTableColumnNames(lines))
            if (!IsUserTableSystemColumn(c))
                names << c;
    fillCaptions(tblLineCaptions_, names);
}

// Collects the inputs into one definition, stores it as an output and offers to run it. A missing
// name or title ends it with the focus on the empty box, before anything is stored.
void TfrmUserDefTables::btnGenerateClick()
{
    // Both grids are finished first, since captionsOf reads the stored rows. The post also runs
    // the beforePost handler that prepares the captions.
    for (auto [view, t] : {std::pair{DetailCaptionsView, tblDetailCaptions_}, std::pair{LineCaptionsView, tblLineCaptions_}}) {
        ui::commitOpenCell(view);
        if (t->isEditing())
            t->post();
    }
    if (edtEditViewName->text().trimmed().isEmpty()) {
        inform(QStringLiteral("Please enter a Name for the Edit View"));
        edtEditViewName->setFocus();
        return;
    }
    if (edtTitle->text().trimmed().isEmpty()) {
        inform(QStringLiteral("Please enter a Title for the Edit View"));
        edtTitle->setFocus();
        return;
    }
    EditViewDefinition view;
    view.Name = edtEditViewName->text().trimmed();
    view.Title = edtTitle->text().trimmed();
    view.Script = edtScript->text().trimmed();
    view.Table = table().toUpper();
    view.LinesTable = edtLinesTable->text().trimmed();
    view.HeaderCaptions = captionsOf(tblDetailCaptions_);
    view.LineCaptions = captionsOf(tblLineCaptions_);
    InsertEditViewOutput(core::companyDatabase(), view);
    // Follows the insert, so the menus are built when the new view is already stored.
    core::BuildCustomMenus(false, -1);
    if (ask(QStringLiteral("Would you like to run the Edit View now?"))) {
        // The view is looked up under the name just stored and run once with the printer name
        // "Default".
        core::OutputRunArgs args = core::OutputByName(view.Name, 5);
        args.PrinterName = QStringLiteral("Default");
        args.Copies = 1;
        core::outputHost().RunOutputByName(args);
    }
}

void ShowUserDefinedTables()
{
    // A dialog that is already open is brought forward, and no second one is made over the same
    // tables.
    if (common::BringFormToFront(frmUserDefTables.data()))
        return;
    TfrmUserDefTables form(QApplication::activeWindow());
    // The form lives on the stack for as long as exec() runs; the pointer is only a way to find it
    // meanwhile and does not own it.
    frmUserDefTables = &form;
    common::PrepareScreen(&form);
    form.exec();
}

} // namespace setup
