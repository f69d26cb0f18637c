/*
 * Edits the list of companies through a memory table that is loaded from the company file, shown
 * in a grid and saved back whole. The constructor loads the table first and hooks its handlers
 * afterwards; from then on beforePost puts a row through CompanyFileRowRefusal, and afterPost and
 * afterDelete write the file. m_knownIDs holds the IDs in use for the duplicate test and has to
 * follow posts and deletes. The action methods only start an append, post, cancel or delete, and
 * the table's handlers do the rest. OpenCompanyFile also serves the company selection, which reads
 * the same list without this screen.
 */
#include "setup/companies/frmmulticomp.h"

#include "common/columnproperties.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "setup/setupscreens.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

const QString kSharedAccessNote = QStringLiteral(
    "Note: Your network environment is set to Shared Access, please make sure this computer is the server or "
    "master workstation before adding multiple companies  as the Computer Name and Database Path relate "
    "specifically to the server or master workstation");

namespace {

const QString kCompanyName = QStringLiteral("CompanyName");
const QString kComputerName = QStringLiteral("ComputerName");
const QString kDatabasePath = QStringLiteral("DatabasePath");
// Ties the Database Filename column to the button editor registered in the constructor: both must
// carry this same name.
const QString kDatabaseFileEditor = QStringLiteral("MultiCompDatabaseFile");
// A path the company file cannot hold whole.
constexpr int kMaxDatabasePath = 256;

// Turns null by itself when the form is destroyed, so ShowMultiCompanies can tell an open screen
// from a past one.
QPointer<TfrmMultiComp> frmMultiComp;

// False also when there is no data module; the constructor then shows the note and the computer
// name as for a shared installation.
bool singleWorkStation()
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->SingleWorkStation();
}

} // namespace

// Drops the old field definitions before adding its own, so an earlier layout cannot mix with this
// one. The table is left closed, and the caller has to open it.
void DefineCompanyFileFields(db::MemTable &table)
{
    table.close();
    table.clearFieldDefs();
    table.addField(kCompanyName, db::FieldType::VarChar, 50);
    table.addField(QStringLiteral("CompanyColour"), db::FieldType::Integer);
    table.addField(kComputerName, db::FieldType::VarChar, 50);
    table.addField(kDatabasePath, db::FieldType::VarChar, 255);
}

// An exception from LoadCompanyList passes through to the caller, and the table may then still be
// closed; the constructor tests for that.
void OpenCompanyFile(db::MemTable &table)
{
    if (core::LoadCompanyList(table))
        return;
    DefineCompanyFileFields(table);
    table.open();
}

// The order of the tests decides the message: an ID of one blank is told about spaces, not asked
// to be entered. The duplicate test ignores case and looks at new rows only, because a row being
// edited finds its own ID in the list. With "North" known, a new "NORTH" is refused, while a
// changed path on the row "North" passes.
QString CompanyFileRowRefusal(const QString &CompanyID, const QString &DatabasePath, bool NewRow,
                              const QStringList &KnownIDs)
{
    if (CompanyID.contains(QLatin1Char(' ')))
        return QStringLiteral("Company ID must not contain any spaces");
    if (CompanyID.trimmed().isEmpty())
        return QStringLiteral("Please enter a Company ID");
    if (NewRow && KnownIDs.contains(CompanyID, Qt::CaseInsensitive))
        return QStringLiteral("Sorry - this Company ID already exists");
    if (DatabasePath.trimmed().isEmpty())
        return QStringLiteral("Please enter a database path");
    return QString();
}

// Hands out a reference to one function kept for the whole run, so assigning to the result
// replaces the dialog that browseDatabaseFile opens.
CompanyDatabasePrompt &companyDatabasePrompt()
{
    static CompanyDatabasePrompt prompt = [](QWidget *parent, const QString &startFolder) {
        return QFileDialog::getOpenFileName(parent, QString(), startFolder,
                                            ui::dialogFilter(QStringLiteral(
                                                "Database files (*.fdb)|*.fdb|All Files (*.*)|*.*")));
    };
    return prompt;
}

QString DemonstrationDatabaseAddress()
{
    QString base = settings::readString(settings::Hive::LocalMachine,
                                        settings::productKey() + QStringLiteral("\\MakerDownloadAddress"))
                       .trimmed();
    // Adds the slash only when the setting lacks one; an empty setting stays empty, so no lone
    // slash leads the file name.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("TARVANE") + core::GetFileVersionText(QString()) + QStringLiteral("-DEMO.zip");
}

TfrmMultiComp::TfrmMultiComp(QWidget *parent)
    : TScreenForm(QStringLiteral("frmMultiComp"), QStringLiteral("Multiple Companies"), parent)
{
    setMinimumSize(650, 400);
    createMasterActions();
    useStandardKeys();
    tblCompany_ = new db::MemTable(this);
    tblCompany_->setObjectName(QStringLiteral("tblCompany_"));
    core::RunHandler([this] { OpenCompanyFile(*tblCompany_); });
    // Reached with a closed table when the load failed inside RunHandler. The grid and the
    // handlers below need an open table, so an empty one takes its place.
    if (!tblCompany_->isActive()) {
        DefineCompanyFileFields(*tblCompany_);
        tblCompany_->open();
    }
    tblCompany_->setSortFields({kCompanyName});
    // Collected before the screen is used, since beforePost compares new IDs with this list and
    // not with the table itself.
    for (int i = 0; i < tblCompany_->recordCount(); ++i)
        m_knownIDs << tblCompany_->valueAt(i, kCompanyName).toString();
    tblCompany_->first();

    // A new row starts with this computer's name, also where the column is hidden and the user
    // could not fill it in.
    tblCompany_->onNewRecord = [](db::DataSet &ds) {
        ds.fieldByName(kComputerName).setValue(core::GetWorkstationName(false));
    };
    // Throwing here stops the post: the row stays in edit with what was typed, and afterPost does
    // not write the file.
    tblCompany_->beforePost = [this](db::DataSet &ds) {
        const QString refusal = CompanyFileRowRefusal(ds.fieldByName(kCompanyName).asString(),
                                                      ds.fieldByName(kDatabasePath).asString(),
                                                      ds.state() == db::DataSetState::Insert, m_knownIDs);
        if (!refusal.isEmpty())
            throw RecordRefused(refusal);
    };
    // The file is written after the row is in the table, so it includes that row. The ID joins
    // m_knownIDs so that a second new row with the same ID is refused in this session too; an
    // edited row is found there already and is not added twice.
    tblCompany_->afterPost = [this](db::DataSet &ds) {
        writeCompanyFile();
        const QString id = ds.fieldByName(kCompanyName).asString();
        if (!m_knownIDs.contains(id, Qt::CaseInsensitive))
            m_knownIDs << id;
    };
    tblCompany_->afterDelete = [this](db::DataSet &) { writeCompanyFile(); };
    connect(tblCompany_, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    // Removing a row can empty the list without a change of state, and Delete must then be
    // switched off.
    connect(tblCompany_, &db::DataSet::rowRemoved, this, [this] { applyActionStates(); });

    auto *layout = new QVBoxLayout(this);
    lblNote = new QLabel(kSharedAccessNote, this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);

    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    ui::TGridColumn *id = DBView->addColumn(kCompanyName, QStringLiteral("Company ID"), 120);
    // An ID is chosen once: it names the company's report folder.
    id->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
        style.readOnly = !(tblCompany_->state() == db::DataSetState::Insert && row == tblCompany_->recNo());
    };
    ui::TGridColumn *colour = DBView->addColumn(QStringLiteral("CompanyColour"), QStringLiteral("Company Colour"), 120);
    common::SetupColorComboProperties(colour->properties);
    ui::TGridColumn *computer = DBView->addColumn(kComputerName, QStringLiteral("Computer Name"), 120);
    ui::TGridColumn *file = DBView->addColumn(kDatabasePath, QStringLiteral("Database Filename"), 300);
    file->properties.kind = ui::EditorKind::ButtonLookup;
    file->properties.repositoryName = kDatabaseFileEditor;
    DBView->setDataSet(tblCompany_);
    layout->addWidget(ListGrid, 1);

    m_fileEditor = std::make_unique<ui::ButtonEditorItem>();
    m_fileEditor->name = kDatabaseFileEditor;
    m_fileEditor->buttons = 1;
    m_fileEditor->buttonCaptions = {QString()};
    // The button's editor lies over the cell while browseDatabaseFile writes to the field behind
    // it, so the field's text is copied back into the editor. An empty table has no row to read
    // from and is left out.
    m_fileEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            browseDatabaseFile();
            if (tblCompany_->isActive() && !tblCompany_->isEmpty())
                edit.setText(tblCompany_->fieldByName(kDatabasePath).asString());
        });
    };
    // The registry receives a plain pointer while the form keeps ownership, so the destructor must
    // take the item out again.
    ui::registerButtonEditorItem(m_fileEditor.get());

    // The note and the computer name matter only where other computers
    // reach the databases through this one.
    const bool single = singleWorkStation();
    lblNote->setVisible(!single);
    computer->setVisible(!single);

    btnDemo = new QPushButton(QStringLiteral("Download the latest Tarvane ") + core::GetFileVersionText(QString())
                                  + QStringLiteral(" Demonstration Database from Varnholt-Tech Limited"),
                              this);
    btnDemo->setObjectName(QStringLiteral("btnDemo"));
    connect(btnDemo, &QPushButton::clicked, this,
            [] { core::RunHandler([] { core::OpenFileWithShell(DemonstrationDatabaseAddress(), QStringLiteral("OPEN")); }); });
    layout->addWidget(btnDemo);

    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    btnClose = strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    layout->addWidget(strip);
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("MultiCompany"));
    applyActionStates();
}

// Members are destroyed after this body, so the editor item leaves the registry while it still
// exists.
TfrmMultiComp::~TfrmMultiComp()
{
    if (m_fileEditor)
        ui::unregisterButtonEditorItem(m_fileEditor.get());
}

bool TfrmMultiComp::hasEntries() const
{
    return tblCompany_->isActive() && !tblCompany_->isEmpty();
}

// Runs after each change of state or removed row. The general rules come first, and the line for
// Delete then replaces their answer: only a list with entries and no open edit allows it.
void TfrmMultiComp::applyActionStates()
{
    ui::applyRecordActionStates(MasterActions, tblCompany_);
    acDelete->setEnabled(!tblCompany_->isEditing() && hasEntries());
}

void TfrmMultiComp::writeCompanyFile()
{
    tblCompany_->saveToFile(core::CompanyListFile());
}

// Puts the chosen file into the current row but does not post it; the company file changes only
// when the row is saved.
void TfrmMultiComp::browseDatabaseFile()
{
    // AppPath is joined without a separator, so it has to end with one. The folder of the row's
    // present database goes before the "Database" subfolder, which goes before the program folder.
    QString start = core::run().AppPath;
    if (QFileInfo(start + QStringLiteral("Database")).isDir())
        start += QStringLiteral("Database/");
    if (hasEntries()) {
        const QString current = tblCompany_->fieldByName(kDatabasePath).asString().trimmed();
        if (!current.isEmpty())
            start = QFileInfo(core::StripDatabaseHost(current)).absolutePath();
    }
    const QString path = companyDatabasePrompt()(this, start);
    if (path.isEmpty())
        return;
    // Equals the 255 characters of the field: a path of 255 is taken, one of 256 is refused before
    // the row is touched.
    if (path.size() >= kMaxDatabasePath)
        throw RecordRefused(QStringLiteral("The database path is too long, please move the file to another directory"));
    // With no row to hold the path a new one is started, which also receives the computer name
    // from onNewRecord.
    if (tblCompany_->isEmpty())
        common::AppendDataSetRecord(*tblCompany_);
    common::EnsureDataSetEditing(*tblCompany_);
    tblCompany_->fieldByName(kDatabasePath).setValue(path);
}

void TfrmMultiComp::acAddExecute()
{
    core::RunHandler([this] {
        common::AppendDataSetRecord(*tblCompany_);
        DBView->setFocus();
    });
}

// Does nothing without an open edit. A row that beforePost refuses ends up in RunHandler as an
// exception.
void TfrmMultiComp::acSaveExecute()
{
    core::RunHandler([this] {
        if (tblCompany_->isEditing())
            common::PostDataSetWithRetry(*tblCompany_);
    });
}

void TfrmMultiComp::acCancelExecute()
{
    core::RunHandler([this] {
        if (tblCompany_->isEditing())
            common::CancelDataSetWithConfirm(*tblCompany_);
    });
}

// The Demo company is recognised by its ID in any case of letters, so "demo" is protected as well.
// The file itself is rewritten by afterDelete, not here.
void TfrmMultiComp::acDeleteExecute()
{
    core::RunHandler([this] {
        if (!hasEntries() || tblCompany_->isEditing())
            return;
        core::ShowInformationMessage(
            QStringLiteral("Deleting a company will only remove it from the list of available company's. The actual database file will not be deleted, you must delete the file manually if you so wish"));
        if (tblCompany_->fieldByName(kCompanyName).asString().compare(QLatin1String("DEMO"), Qt::CaseInsensitive) == 0) {
            core::ShowInformationMessage(QStringLiteral("You cannot delete the Demo Company"));
            return;
        }
        // Read before the delete, because afterwards the table stands on another row or on none.
        const QString id = tblCompany_->fieldByName(kCompanyName).asString();
        const int before = tblCompany_->recordCount();
        common::DeleteRecordWithConfirm(*tblCompany_);
        // The user may decline the question, so the count tells whether the row went: 4 before and
        // 3 after frees the ID for a new company, 4 and 4 keeps it known.
        if (tblCompany_->recordCount() < before)
            m_knownIDs.removeAll(id);
        applyActionStates();
    });
}

// An open edit is posted first, and the form stays open while the row is still in edit afterwards.
void TfrmMultiComp::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        bool mayClose = true;
        core::RunHandler([&] {
            if (tblCompany_->isEditing()) {
                common::PostDataSetWithRetry(*tblCompany_);
                mayClose = !tblCompany_->isEditing();
            }
        });
        if (!mayClose) {
            event->ignore();
            return;
        }
        // Set before the layout and size are saved, so a further close event goes straight to the
        // base class and does not repeat this work.
        m_closed = true;
        core::RunHandler([this] { common::SaveGridLayout(this, ListGrid, DBView, QString()); });
        common::SaveFormSizeToRegistry(this, QStringLiteral("MultiCompany"));
        m_knownIDs.clear();
    }
    TScreenForm::closeEvent(event);
}

void ShowMultiCompanies()
{
    if (common::BringFormToFront(frmMultiComp.data()))
        return;
    frmMultiComp = new TfrmMultiComp;
    common::PrepareScreen(frmMultiComp.data());
    RunScreenModally(frmMultiComp.data());
}

// Builds the whole form for the answer, so the constructor's loading and registering take place
// and are undone when the form goes out of scope.
bool CompanyFileHasEntries()
{
    TfrmMultiComp form;
    return form.hasEntries();
}

} // namespace setup
