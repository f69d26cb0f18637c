/*
 * Runs the screen on which report and view definitions, the rows of OUTPUTMASTER, are listed,
 * edited, copied, previewed and moved to and from definition files. The list query feeds an entry
 * query, which both the master settings and the detail queries edit. The selection conditions live
 * in a small memory table beside it: LoadConditions fills that table from two comma texts of the
 * entry and StoreConditions writes it back, so it must be loaded for the current definition before
 * a normal save. OUTPUTTYPE and OUTPUTLEVEL decide which rows, pages and buttons show and whether
 * they are read only. A flag set during an import switches off the questions and checks of normal
 * entry. Changes to edit views are remembered and rebuild the menus when the screen closes.
 */
#include "reporting/developer/frmcreator.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "common/frmnewoutputlayout.h"
#include "common/lookupcatalogue.h"
#include "common/lookuppickers.h"
#include "common/lookupvalues.h"
#include "common/existencetests.h"
#include "common/frmsqlbuilder.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/screenregistry.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/developer/creatorrules.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/developer/frmnewdataoutput.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/runoutput.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace reporting {

namespace {

// A QPointer turns null by itself when the form is destroyed, which WA_DeleteOnClose does on
// closing, so it does not dangle after the screen is gone.
QPointer<TfrmCreator> frmCreator;

const QString kStoreName = QStringLiteral("Dataoutputs");
const QString kDatFilter = QStringLiteral("Dat Files (*.dat)|*.dat|All Files (*.*)|*.*");
// Names the list condition that is added switched off and turned on briefly by ExportAllTo to
// obtain its statement.
const QString kSystemOnly = QStringLiteral("SystemOnly");

// "Description (*.a)|*.a|…" as a file dialog's name filters.
QStringList nameFilters(const QString &filter)
{
    // The text comes in pairs of description and pattern, and the description is kept because Qt
    // reads the patterns from its parentheses. "Dat Files (*.dat)|*.dat|All Files (*.*)|*.*"
    // splits into four parts, and parts 0 and 2 become the two filters. A last part without a
    // partner is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts.at(i);
    return out;
}

// Whatever ends the dialog other than Yes counts as a no, so callers put the step with
// consequences behind a yes.
bool yes(const QString &question, ui::MsgKind kind = ui::MsgKind::Confirmation)
{
    return core::ShowMessageDialog(question, kind, ui::BtnYes | ui::BtnNo) == ui::mrYes;
}

// An empty field name makes a row without a column, as the heading "Master Query #0" uses; the
// texts must be Latin-1.
ui::FieldDecl row(const char *field, const char *caption, ui::EditorKind kind = ui::EditorKind::Text, int tag = 0)
{
    ui::FieldDecl f;
    f.field = QString::fromLatin1(field);
    f.caption = QString::fromLatin1(caption);
    f.tag = tag;
    f.properties.kind = kind;
    return f;
}

// The row of the list or entry as a definition file row.
QVariantMap rowOf(db::DataSet &ds)
{
    QVariantMap out;
    // Names are put in upper case because the definition file writer looks columns up that way.
    for (int i = 0; i < ds.fieldCount(); ++i)
        out.insert(ds.field(i).name().toUpper(), ds.field(i).value());
    return out;
}

} // namespace

TfrmCreator::TfrmCreator(QWidget *parent)
    : TScreenForm(QStringLiteral("frmCreator"), QStringLiteral("Reports and Views Developer"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from OUTPUTMASTER\norder by OUTPUTLEVEL, OUTPUTGROUP, OUTPUTTYPE, MENUORDER");
    // The list opens on its first row.
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from OUTPUTMASTER where SYSUNIQUEID = :SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("OUTPUTMASTER");
    d.listColumns = {{.field = QStringLiteral("OUTPUTGROUP"), .caption = QStringLiteral("Category"), .width = 100},
                     {.field = QStringLiteral("OUTPUTNAME"), .caption = QStringLiteral("Name"), .width = 200},
                     {.field = QStringLiteral("OUTPUTTYPENAME"), .caption = QStringLiteral("Type"), .width = 80},
                     {.field = QStringLiteral("OUTPUTLEVEL"), .caption = QStringLiteral("Level"), .width = 70},
                     {.field = QStringLiteral("MENUORDER"), .caption = QStringLiteral("Menu Order"), .width = 70},
                     {.field = QStringLiteral("MASTERSQL"), .caption = QStringLiteral("Master SQL"), .width = 300}};
    d.entryPageCaption = QStringLiteral("Master Settings");
    // The order of these rows is a contract with the names list in buildMasterSettings, which
    // names them by position. MERGEDOCUMENT stands here twice, as the script name and as the Word
    // document, so the field name alone does not identify a row.
    d.entryFields = {
        row("INCLUDEMAIN", "Include in Main Menu", ui::EditorKind::CheckBox),
        row("OUTPUTNAME", "Name", ui::EditorKind::Combo),
        row("MENUORDER", "Menu Order", ui::EditorKind::Calc),
        row("OUTPUTGROUP", "Category", ui::EditorKind::Combo),
        row("REPORTORFORM", "Type", ui::EditorKind::Combo),
        row("SPECIFICSCREEN", "Specific Screen", ui::EditorKind::Combo),
        row("OUTPUTFILENAME", "Report File Name", ui::EditorKind::ButtonLookup, 1158),
        row("MERGEDOCUMENT", "Script Name", ui::EditorKind::ButtonLookup, 1169),
        row("EDITVIEWSTYLE", "Style", ui::EditorKind::Combo),
        row("ANALYSISMASTERKEY", "Master Key Field"),
        row("ANALYSISDETAILKEY", "Detail Key Field"),
        row("ANALYSISTITLE", "Title"),
        row("MERGEDOCUMENT", "Merge Word Document", ui::EditorKind::ButtonLookup),
        row("MERGEDATAFILE", "Merge Data File", ui::EditorKind::ButtonLookup),
        row("ARCHIVEREPORT", "Archive", ui::EditorKind::CheckBox),
        row("ARCHIVEREFERENCE", "Archive Prefix"),
        row("ARCHIVEDIRECTORY", "Archive Folder Name"),
        row("", "Master Query #0", ui::EditorKind::ButtonLookup),
        row("MASTERSQL", "", ui::EditorKind::Memo),
    };
    declare(d, common::companyScreenContext());
    // The condition is added switched off, so the list shows the definitions of all levels.
    qryMaster_->addCondition(kSystemOnly, QStringLiteral("(OUTPUTLEVEL='System')"), false);

    // The builders come before the rest because they create or rename what the code below uses:
    // the condition grid, the detail rows and the object names by which the editors find their
    // rows.
    buildMasterSettings();
    buildDetailQueries();
    buildButtons();

    tblConditions_ = new db::MemTable(this);
    tblConditions_->setObjectName(QStringLiteral("tblConditions_"));
    tblConditions_->addField(QStringLiteral("Condition"), db::FieldType::VarChar, 500);
    tblConditions_->addField(QStringLiteral("TypeIndex"), db::FieldType::Integer);
    // A new condition starts with type 2001. The same value replaces a 0 before posting, which is
    // how a condition loaded without a stored type gets one.
    tblConditions_->onNewRecord = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("TypeIndex")).setValue(2001); };
    tblConditions_->beforePost = [](db::DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("TypeIndex")).asInt() == 0)
            ds.fieldByName(QStringLiteral("TypeIndex")).setValue(2001);
    };
    tblConditions_->open();
    DBViewConditions->setDataSet(tblConditions_);
    DBViewConditions->addColumn(QStringLiteral("Condition"), QStringLiteral("Condition"), 420);
    ui::TGridColumn *typeColumn = DBViewConditions->addColumn(QStringLiteral("TypeIndex"), QStringLiteral("Type"), 90);
    typeColumn->properties.kind = ui::EditorKind::ButtonLookup;
    typeColumn->properties.repositoryName = QStringLiteral("CreatorConditionType");
    // Columns and rows refer to a button editor by its name, while the form owns the item itself.
    // Each item is registered by raw pointer, so it has to stay alive until the destructor
    // unregisters it.
    m_conditionTypeItem = std::make_unique<ui::ButtonEditorItem>();
    m_conditionTypeItem->name = typeColumn->properties.repositoryName;
    m_conditionTypeItem->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] { CondGridDBTableView1TypeIndexPropertiesButtonClick(edit); });
    };
    ui::registerButtonEditorItem(m_conditionTypeItem.get());
    m_sqlBuilderItem = std::make_unique<ui::ButtonEditorItem>();
    m_sqlBuilderItem->name = QStringLiteral("CreatorSqlBuilder");
    m_sqlBuilderItem->buttonCaptions = {QStringLiteral("SQL Builder")};
    m_sqlBuilderItem->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] { DetailSQLCard_Q1PropertiesButtonClick(edit); });
    };
    ui::registerButtonEditorItem(m_sqlBuilderItem.get());
    // The SQL builder button goes on the row above a query's text, not on the memo: on "Master
    // Query #0" and on the caption row of each detail query. The click handler works out from that
    // row which query is meant.
    for (ui::TDBVerticalGrid *card : {CardViewMaster, DetailSQLCard})
        for (ui::TVerticalGridRow *r : card->rows())
            if (r->objectName() == QLatin1String("CardViewMasterRow1")
                || (card == DetailSQLCard && r->fieldName().startsWith(QLatin1String("DETAILCAPTION")))) {
                r->properties.kind = ui::EditorKind::ButtonLookup;
                r->properties.repositoryName = m_sqlBuilderItem->name;
            }
    // Creates, names and registers one button editor and ties it to a master settings row. The row
    // is found by object name; when there is no such row, the item is still registered but stays
    // unattached.
    const auto item = [this](std::unique_ptr<ui::ButtonEditorItem> &it, const char *name, const char *row,
                             std::function<void()> click) {
        it = std::make_unique<ui::ButtonEditorItem>();
        it->name = QString::fromLatin1(name);
        it->buttonClick = [click](ui::TButtonEdit &, int) { core::RunHandler(click); };
        ui::registerButtonEditorItem(it.get());
        if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QString::fromLatin1(row)))
            r->properties.repositoryName = it->name;
    };
    item(m_fileNameItem, "CreatorFileName", "CardViewMasterOUTPUTFILENAME", [this] { fileNameButton(); });
    // Set after the call above, because that call creates the item; assigned earlier it would go
    // to a null or replaced item.
    m_fileNameItem->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        return fileNameRefused(value, error);
    };
    item(m_mergeDocumentItem, "CreatorMergeDocument", "CardViewMasterMERGEDOCUMENT", [this] {
        mergeButton(QStringLiteral("MERGEDOCUMENT"), QStringLiteral("Word Document (*.doc)|*.doc|All Files (*.*)|*.*"),
                    QStringLiteral("doc"));
    });
    item(m_mergeDataItem, "CreatorMergeDataFile", "CardViewMasterMERGEDATAFILE", [this] {
        mergeButton(QStringLiteral("MERGEDATAFILE"),
                    QStringLiteral("Comma Separated (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                    QStringLiteral("csv"));
    });
    // Posting and deleting a condition both lead to conditionRowStored, since either one changes
    // the two texts kept in the definition.
    connect(tblConditions_, &db::DataSet::recordPosted, this, [this] { core::RunHandler([this] { conditionRowStored(); }); });
    tblConditions_->afterDelete = [this](db::DataSet &) { core::RunHandler([this] { conditionRowStored(); }); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { core::RunHandler([this] { tblConditions_->append(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (tblConditions_->isEditing())
                tblConditions_->post();
        });
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (!tblConditions_->isEmpty())
                common::DeleteRecordWithConfirm(*tblConditions_);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (tblConditions_->isEditing())
                common::CancelDataSetWithConfirm(*tblConditions_);
        });
    });
    // Save and Cancel are open only while a condition row is being edited and Delete only while
    // none is. The state signal keeps them right, and the direct call below sets them before the
    // first signal arrives.
    const auto conditionButtons = [this] {
        const bool editing = tblConditions_->isEditing();
        btnAdd->setEnabled(true);
        btnSave->setEnabled(editing);
        btnCancel->setEnabled(editing);
        btnDelete->setEnabled(!editing);
    };
    connect(tblConditions_, &db::DataSet::stateChanged, this, conditionButtons);
    conditionButtons();
    tblCopy_ = new db::MemTable(this);
    tblCopy_->setObjectName(QStringLiteral("tblCopy_"));

    // The handler the form already had runs first, so the answers of the new output dialog are
    // written over any values it sets.
    auto previousNewRecord = qryMasterEntry_->onNewRecord;
    qryMasterEntry_->onNewRecord = [this, previousNewRecord](db::DataSet &ds) {
        if (previousNewRecord)
            previousNewRecord(ds);
        qryMasterEntry_NewRecord(ds);
    };
    // Keeps the two queries as they were when editing began; afterPost compares them with the
    // posted texts to learn whether saved grid layouts belong to a query that has changed.
    qryMasterEntry_->afterEdit = [this](db::DataSet &ds) {
        m_masterSqlBefore = ds.fieldByName(QStringLiteral("MASTERSQL")).asString();
        m_detailSqlBefore = ds.fieldByName(QStringLiteral("DETAILSQL1")).asString();
    };
    // The type's word is written with every post, so the list never shows
    // another type than the definition has.
    qryMasterEntry_->beforePost = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("OUTPUTTYPENAME"))
            .setValue(OutputTypeWord(ds.fieldByName(QStringLiteral("OUTPUTTYPE")).asInt()));
    };
    connect(qryMasterEntry_, &db::DataSet::recordPosted, this, [this] { afterPost(); });
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] { applyProtection(); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { updateListButtons(); });
    connect(qryMaster_, &db::DataSet::opened, this, [this] { updateListButtons(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pcMasterChange(); }); });
    useStandardKeys();
    resize(1200, 700);
}

// The items are unregistered while they still exist: the unique pointers free them after this
// body, and the registered pointers would otherwise outlive their objects.
TfrmCreator::~TfrmCreator()
{
    ui::unregisterButtonEditorItem(m_conditionTypeItem.get());
    ui::unregisterButtonEditorItem(m_sqlBuilderItem.get());
    ui::unregisterButtonEditorItem(m_fileNameItem.get());
    ui::unregisterButtonEditorItem(m_mergeDocumentItem.get());
    ui::unregisterButtonEditorItem(m_mergeDataItem.get());
}

// With layouts in the database, and for types other than 5, the pick is a stored layout given as
// "id;description", so "12;Stock List" gives LAYOUTID 12 and the description "Stock List". In the
// other cases it picks a name for OUTPUTFILENAME. An empty pick leaves the entry as it was.
void TfrmCreator::fileNameButton()
{
    if (LayoutsInDatabase() && entryType() != 5) {
        const QString picked = common::GetLookupValue(1263);
        if (picked.isEmpty())
            return;
        const QStringList parts = picked.split(QLatin1Char(';'));
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTDESCRIPTION")).setValue(parts.value(1));
        // The layout is the row's at once, as the pick says.
        SetOutputLayoutID(parts.value(0), qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
        qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTID")).setValue(parts.value(0));
        return;
    }
    const QString script = common::GetLookupValue(1158);
    if (script.isEmpty())
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(script);
}

// Returns true to refuse the value. It checks type 5 alone, where the field names a script that
// must exist in CUSTOMSCRIPTS with the style "Edit View"; a blank is accepted. An accepted name is
// replaced by the spelling stored with the script, so definition and script agree to the letter.
bool TfrmCreator::fileNameRefused(QString &Value, QString &Error)
{
    if (entryType() != 5 || Value.trimmed().isEmpty())
        return false;
    const QString style = QStringLiteral("SCRIPTSTYLE='Edit View'");
    if (!common::RecordExistsWhere(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("SCRIPTDESCRIPTION"), Value, style)) {
        Error = QStringLiteral("Sorry - This Script does not exist");
        return true;
    }
    Value = core::GetKeyAsStored(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("SCRIPTDESCRIPTION"), Value, false);
    return false;
}

// A save dialog is used so that a file that does not exist yet can be named. Nothing is written to
// disk here; the chosen path goes into the field.
void TfrmCreator::mergeButton(const QString &Field, const QString &Filter, const QString &Suffix)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(nameFilters(Filter));
    dialog.setDefaultSuffix(Suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(Field).setValue(dialog.selectedFiles().first());
}

void TfrmCreator::CondGridDBTableView1TypeIndexPropertiesButtonClick(ui::TButtonEdit &Edit)
{
    // A negative result means that nothing was chosen, and the row is left untouched.
    const int chosen = common::SelectConditionType(common::LookupIndexes().join(QLatin1Char('\n')), false);
    if (chosen < 0)
        return;
    if (!tblConditions_->isEditing())
        tblConditions_->edit();
    tblConditions_->fieldByName(QStringLiteral("TypeIndex")).setValue(chosen);
    // The open editor gets the number as well as the field, so that its text agrees with the value
    // just set.
    Edit.setText(QString::number(chosen));
}

void TfrmCreator::conditionRowStored()
{
    // Each stored condition row is stored with its definition at once.
    if (m_loadingConditions || !qryMasterEntry_->isActive() || (qryMasterEntry_->isEmpty() && !qryMasterEntry_->isEditing()))
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    StoreConditions();
    common::PostDataSetWithRetry(*qryMasterEntry_);
}

// Outside maker mode this works for definitions of level "Company"; with no entry the level is
// blank and the click does nothing. The builder edits a copy of the text, and the field is written
// when it is confirmed.
void TfrmCreator::DetailSQLCard_Q1PropertiesButtonClick(ui::TButtonEdit &Edit)
{
    if (!core::IsMakerMode() && entryLevel() != QLatin1String("Company"))
        return;
    QString field = QStringLiteral("MASTERSQL");
    if (Edit.containerView() == DetailSQLCard) {
        const int row = Edit.containerIndex().row();
        const QList<ui::TVerticalGridRow *> &rows = DetailSQLCard->rows();
        if (row < 0 || row >= rows.size())
            return;
        // The caption row carries its query's number as tag, so the button on DETAILCAPTION7 edits
        // DETAILSQL7. The row index would not do, as each query takes three rows.
        field = QStringLiteral("DETAILSQL%1").arg(rows.at(row)->tag());
    }
    QString sql = qryMasterEntry_->fieldByName(field).asString();
    if (!common::ShowQueryBuilder(sql, nullptr, true, QString()))
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(field).setValue(sql);
}

void TfrmCreator::buildMasterSettings()
{
    tsDetail = tsEntry;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    CardViewMaster = EntryGrid;
    CardViewMaster->setObjectName(QStringLiteral("CardViewMaster"));
    // One name for each of the 19 entry rows, in the order in which the constructor declares them.
    // MasterRowShown and the lookups by object name depend on this match, so a row added there
    // needs its name at the same place here. "ScriptName" tells the first MERGEDOCUMENT row from
    // the second.
    const QStringList names{QStringLiteral("INCLUDEMAIN"),      QStringLiteral("OUTPUTNAME"),
                            QStringLiteral("MENUORDER"),        QStringLiteral("OUTPUTGROUP"),
                            QStringLiteral("REPORTORFORM"),     QStringLiteral("SPECIFICSCREEN"),
                            QStringLiteral("OUTPUTFILENAME"),   QStringLiteral("ScriptName"),
                            QStringLiteral("EDITVIEWSTYLE"),    QStringLiteral("ANALYSISMASTERKEY"),
                            QStringLiteral("ANALYSISDETAILKEY"), QStringLiteral("ANALYSISTITLE"),
                            QStringLiteral("MERGEDOCUMENT"),    QStringLiteral("MERGEDATAFILE"),
                            QStringLiteral("ARCHIVEREPORT"),    QStringLiteral("ARCHIVEREFERENCE"),
                            QStringLiteral("ARCHIVEDIRECTORY"), QStringLiteral("Row1"),
                            QStringLiteral("MASTERSQL")};
    const QList<ui::TVerticalGridRow *> &rows = CardViewMaster->rows();
    for (int i = 0; i < rows.size() && i < names.size(); ++i)
        rows.at(i)->setObjectName(QStringLiteral("CardViewMaster") + names.at(i));
    // The master query's memo has no caption: the row above names it.
    if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QStringLiteral("CardViewMasterMASTERSQL")))
        r->setCaption(QString());
    if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QStringLiteral("CardViewMasterREPORTORFORM"))) {
        r->properties.items = {QStringLiteral("Report"), QStringLiteral("Form")};
        r->properties.dropDownListOnly = true;
    }
    if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QStringLiteral("CardViewMasterOUTPUTGROUP"))) {
        r->properties.items = {QStringLiteral("General"),    QStringLiteral("Inventory"), QStringLiteral("Pricing"),
                               QStringLiteral("Requirements"), QStringLiteral("Assignment Board"),
                               QStringLiteral("Purchasing"), QStringLiteral("Assembly"),  QStringLiteral("Sales"),
                               QStringLiteral("Service"),    QStringLiteral("Jobs"),      QStringLiteral("CRM"),
                               QStringLiteral("Labour"),     QStringLiteral("Mobility"),  QStringLiteral("POS")};
        r->properties.dropDownListOnly = true;
    }

    // The group box titled by the definition, with the condition rows below.
    auto *box = qobject_cast<QVBoxLayout *>(tsDetail->layout());
    grpDetail = new QGroupBox(tsDetail);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    auto *inner = new QVBoxLayout(grpDetail);
    // The grid moves from the page's own layout into the group box, which takes its place. It
    // leaves the old layout before it is given its new parent.
    if (box) {
        box->removeWidget(CardViewMaster);
        box->addWidget(grpDetail);
    }
    CardViewMaster->setParent(grpDetail);
    // The stretch factors 4 and 1 give the settings about four fifths of the height shared with
    // the conditions.
    inner->addWidget(CardViewMaster, 4);
    CondGrid = new ui::TGrid(QStringLiteral("CondGrid"), grpDetail);
    DBViewConditions = CondGrid->addTableView(QStringLiteral("DBViewConditions"));
    inner->addWidget(CondGrid, 1);
    auto *conditionButtons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), grpDetail);
        b->setObjectName(QString::fromLatin1(name));
        conditionButtons->addWidget(b);
    };
    button(btnAdd, "btnAdd", "Add");
    button(btnSave, "btnSave", "Save");
    button(btnDelete, "btnDelete", "Delete");
    button(btnCancel, "btnCancel", "Cancel");
    button(btnDomains, "btnDomains", "Domains");
    conditionButtons->addStretch();
    inner->addLayout(conditionButtons);
    connect(btnDomains, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDomainsClick(); }); });
}

void TfrmCreator::buildDetailQueries()
{
    tsDetailQuerys = new QWidget(pcMaster);
    tsDetailQuerys->setObjectName(QStringLiteral("tsDetailQuerys"));
    auto *box = new QVBoxLayout(tsDetailQuerys);
    DetailSQLCard = new ui::TDBVerticalGrid(QStringLiteral("DetailSQLCard"), tsDetailQuerys);
    box->addWidget(DetailSQLCard);
    // Each of the 20 detail queries gets three rows: the caption, the SQL text and the number of
    // the query it links to. The number goes into the field names, so query 3 uses DETAILCAPTION3,
    // DETAILSQL3 and DETAILLINKINDEX3. Only the caption row carries the number as tag.
    for (int n = 1; n <= 20; ++n) {
        const QString q = QStringLiteral("DetailSQLCard_Q%1").arg(n);
        ui::TVerticalGridRow *caption =
            DetailSQLCard->addRow(QStringLiteral("DETAILCAPTION%1").arg(n), DetailQueryCaption(n, 0));
        caption->setObjectName(q);
        caption->setTag(n);
        ui::TVerticalGridRow *sql = DetailSQLCard->addRow(QStringLiteral("DETAILSQL%1").arg(n), QString());
        sql->setObjectName(q + QStringLiteral("SQL"));
        sql->setCaption(QString());
        sql->properties.kind = ui::EditorKind::Memo;
        ui::TVerticalGridRow *link =
            DetailSQLCard->addRow(QStringLiteral("DETAILLINKINDEX%1").arg(n), QStringLiteral("Link to Query #"));
        link->setObjectName(q + QStringLiteral("Link"));
        link->properties.kind = ui::EditorKind::Calc;
        link->properties.decimals = 0;
    }
    DetailSQLCard->setDataSet(qryMasterEntry_);
    pcMaster->addTab(tsDetailQuerys, QStringLiteral("Detail Querys"));
}

void TfrmCreator::buildButtons()
{
    auto *strip = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        strip->addWidget(b);
    };
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        auto *b = new QPushButton(a->text(), this);
        // The action's prefix "ac" is cut off, so "acAdd" gives "btnAddEntry". The ending keeps it
        // apart from btnAdd, which adds a condition.
        b->setObjectName(QStringLiteral("btn") + a->name().mid(2) + QStringLiteral("Entry"));
        connect(b, &QPushButton::clicked, a, [a] { a->trigger(); });
        // A plain push button does not follow an action by itself, so its enabled state is copied
        // on each change of the action and once now.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        b->setEnabled(a->isEnabled());
        strip->addWidget(b);
    }
    button(btnEdit, "btnEdit", "Edit");
    button(btnPreview, "btnPreview", "Preview");
    button(btnExport, "btnExport", "Export");
    button(btnImport, "btnImport", "Import");
    button(btnExportAll, "btnExportAll", "Export All");
    button(btnImportAll, "btnImportAll", "Import All");
    button(btnClear, "btnClear", "Clear Layout");
    strip->addStretch();
    button(btnClose, "btnClose", "Close");
    btnEdit->setProperty("tag", 0);
    btnPreview->setProperty("tag", 1);
    // Edit and Preview share one handler: 0 opens the output for editing and 1 runs it. The tag
    // properties set above hold the same numbers.
    connect(btnEdit, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnEditClick(0); }); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnEditClick(1); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExportClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnImportClick(); }); });
    connect(btnExportAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExportAllClick(); }); });
    connect(btnImportAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnImportAllClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnClearClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addLayout(strip);
}

// Gives 0 when there is no entry, and 0 is also the type of a report. Code that must tell the two
// apart has to test the entry itself, as importFile does before it asks for a report file. A row
// being inserted counts as an entry even while the data set is still empty.
int TfrmCreator::entryType() const
{
    return qryMasterEntry_->isActive() && (!qryMasterEntry_->isEmpty() || qryMasterEntry_->isEditing())
               ? qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTTYPE")).asInt()
               : 0;
}

// Blank when there is no entry, which matches neither "System" nor "Company".
QString TfrmCreator::entryLevel() const
{
    return qryMasterEntry_->isActive() && (!qryMasterEntry_->isEmpty() || qryMasterEntry_->isEditing())
               ? qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTLEVEL")).asString()
               : QString();
}

void TfrmCreator::applyProtection()
{
    // Outside the maker's installation the system's own definitions are read
    // only; the condition rows stay editable.
    const bool locked = !core::IsMakerMode() && entryLevel() == QLatin1String("System");
    for (ui::TDBVerticalGrid *card : {CardViewMaster, DetailSQLCard}) {
        for (ui::TVerticalGridRow *r : card->rows())
            r->readOnly = locked;
        card->rowsChanged();
    }
    // Has to follow the loop above: applyRowsByType can make the file name row read only but does
    // not open it again, so it relies on the value just reset.
    applyRowsByType();
}

void TfrmCreator::applyRowsByType()
{
    const int type = entryType();
    // Which rows apply depends on the type alone and is looked up by object name, so a row renamed
    // in buildMasterSettings has to be renamed in MasterRowShown too.
    for (ui::TVerticalGridRow *r : CardViewMaster->rows())
        r->setVisible(MasterRowShown(r->objectName(), type));
    const FileNameRow fileRow = FileNameRowFor(type, LayoutsInDatabase());
    // The same row serves as report file, stored layout or script name, so its caption and its
    // button change with the type and with where layouts are kept.
    if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QStringLiteral("CardViewMasterOUTPUTFILENAME"))) {
        r->setCaption(fileRow.Caption);
        r->properties.kind = fileRow.Button ? ui::EditorKind::ButtonLookup : ui::EditorKind::Text;
        if (fileRow.ReadOnly)
            r->readOnly = true;
    }
    // A definition marked "Form" offers the names of the known forms; for others the list is
    // emptied, or the names of the last form shown would remain.
    if (auto *r = CardViewMaster->findChild<ui::TVerticalGridRow *>(QStringLiteral("CardViewMasterOUTPUTNAME")))
        r->properties.items =
            qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
                    && qryMasterEntry_->fieldByName(QStringLiteral("REPORTORFORM")).asString() == QLatin1String("Form")
                ? ReportFormNames()
                : QStringList();
    const int shown = DetailQueriesShown(type);
    for (ui::TVerticalGridRow *r : DetailSQLCard->rows()) {
        const int n = r->objectName().mid(QStringLiteral("DetailSQLCard_Q").size()).toInt();
        r->setVisible(n >= 1 && n <= shown);
        if (r->tag() == n && r->fieldName().startsWith(QLatin1String("DETAILCAPTION")))
            r->setCaption(DetailQueryCaption(n, type));
    }
    CardViewMaster->rowsChanged();
    DetailSQLCard->rowsChanged();
    // The queries' memos show 12 lines (the master query) and 10 (each
    // detail query).
    const int line = CardViewMaster->fontMetrics().lineSpacing();
    for (ui::TDBVerticalGrid *card : {CardViewMaster, DetailSQLCard}) {
        const QList<ui::TVerticalGridRow *> &cardRows = card->rows();
        // The 8 pixels come on top of the text lines. With a line spacing of 16 the master query
        // gets 12 * 16 + 8 = 200 pixels and a detail query 10 * 16 + 8 = 168.
        for (int i = 0; i < cardRows.size(); ++i)
            if (cardRows.at(i)->properties.kind == ui::EditorKind::Memo)
                card->verticalHeader()->resizeSection(i, line * (card == CardViewMaster ? 12 : 10) + 8);
    }
    const bool detail = pcMaster->currentWidget() == tsDetail;
    btnEdit->setVisible(detail && EditShown(type, entryLevel(), core::IsMakerMode()));
    btnPreview->setVisible(detail);
    // A stored layout of the system's own is designed in the maker's
    // installation only.
    btnEdit->setEnabled(!LayoutsInDatabase() || entryLevel() == QLatin1String("Company") || core::IsMakerMode());
    // The page is open for types 0, 1, 4 and 5, and because entryType gives 0 without an entry, it
    // is open then as well.
    pcMaster->setTabEnabled(pcMaster->indexOf(tsDetailQuerys), type == 0 || type == 1 || type == 4 || type == 5);
}

// These buttons follow the row of the list, not the entry. With no row the level is blank and the
// type 0, which disables Export and hides Clear Layout. Clear Layout shows on the list page for
// types 1, 3, 4 and 5.
void TfrmCreator::updateListButtons()
{
    const bool row = qryMaster_->isActive() && !qryMaster_->isEmpty();
    const QString level = row ? qryMaster_->fieldByName(QStringLiteral("OUTPUTLEVEL")).asString() : QString();
    const int type = row ? qryMaster_->fieldByName(QStringLiteral("OUTPUTTYPE")).asInt() : 0;
    btnExport->setEnabled(level == QLatin1String("Company"));
    const bool onList = pcMaster->currentWidget() == tsList;
    btnClear->setVisible(onList && row && (type == 1 || type == 3 || type == 4 || type == 5));
}

// Returning false holds the user on the page. Other page changes pass through, so moving between
// the two entry pages keeps the edit open.
bool TfrmCreator::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // The detail queries are saved on the way to the list as the master
    // settings are; a refused save keeps the queries shown.
    if (Left == tsDetailQuerys && Shown == tsList && qryMasterEntry_->isEditing())
        return saveEntry();
    return true;
}

void TfrmCreator::showEntryTitle()
{
    // For a definition "Stock List" the title is the name, a space and the type's word in
    // brackets.
    grpDetail->setTitle(qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTNAME")).asString() + QStringLiteral(" [")
                        + OutputTypeWord(entryType()) + QStringLiteral("]"));
}

// Brings the screen in line with the page now shown. Both entry pages load the conditions again,
// because a save from either one writes the condition rows back into the definition and they must
// be those of the current one.
void TfrmCreator::pcMasterChange()
{
    QWidget *page = pcMaster->currentWidget();
    const bool onList = page == tsList;
    btnExport->setVisible(onList);
    btnImport->setVisible(onList);
    if (page == tsDetail) {
        showEntryTitle();
        LoadConditions();
    } else if (page == tsDetailQuerys) {
        LoadConditions();
    } else if (page == tsList && ListGrid) {
        ListGrid->setFocus();
    }
    applyProtection();
    updateListButtons();
}

void TfrmCreator::LoadConditions()
{
    m_loadingConditions = true;
    // The flag is lowered on every way out, also on the early return below and when an exception
    // is thrown. If it stayed up, later changes to conditions would no longer be stored.
    struct Lower {
        bool &flag;
        ~Lower() { flag = false; }
    } lower{m_loadingConditions};
    // Emptied before the test for an entry, so that without a definition no rows of the previous
    // one remain.
    tblConditions_->emptyTable();
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->isEmpty() && !qryMasterEntry_->isEditing()))
        return;
    const QStringList criteria =
        core::ParseCommaText(qryMasterEntry_->fieldByName(QStringLiteral("SELECTIONCRITERIA")).asString());
    const QStringList types =
        core::ParseCommaText(qryMasterEntry_->fieldByName(QStringLiteral("SELECTIONEDITTYPES")).asString());
    // The two texts are parallel lists matched by position. With the criteria A,B and the types 5,
    // A gets type 5, while B has no partner, reads as 0 and is raised to 2001 when it is posted.
    // Types beyond the last criterion are dropped.
    for (int i = 0; i < criteria.size(); ++i) {
        tblConditions_->append();
        tblConditions_->fieldByName(QStringLiteral("Condition")).setValue(criteria.at(i));
        tblConditions_->fieldByName(QStringLiteral("TypeIndex")).setValue(types.value(i).toInt());
        tblConditions_->post();
    }
    tblConditions_->first();
}

// Builds both texts in one pass over the rows, so position n of one belongs to position n of the
// other, as LoadConditions expects. It sets the fields and does not post; the caller must have the
// entry in edit or insert state.
void TfrmCreator::StoreConditions()
{
    QStringList criteria, types;
    for (int r = 0; r < tblConditions_->recordCount(); ++r) {
        criteria << tblConditions_->valueAt(r, QStringLiteral("Condition")).toString();
        types << tblConditions_->valueAt(r, QStringLiteral("TypeIndex")).toString();
    }
    qryMasterEntry_->fieldByName(QStringLiteral("SELECTIONCRITERIA")).setValue(core::BuildCommaText(criteria));
    qryMasterEntry_->fieldByName(QStringLiteral("SELECTIONEDITTYPES")).setValue(core::BuildCommaText(types));
}

bool TfrmCreator::validateEntry(db::DataSet &entry)
{
    const bool inserting = entry.state() == db::DataSetState::Insert;
    // During an import the entry is accepted as it is. StoreConditions must not run then, because
    // the memory table may still hold the conditions of the definition shown before and would
    // overwrite the imported ones.
    if (m_importing) {
        if (inserting && entry.fieldByName(QStringLiteral("OUTPUTTYPE")).asInt() == 5)
            m_editViewsChanged = true;
        return true;
    }
    if (!TScreenForm::validateEntry(entry))
        return false;
    // The conditions go into the entry before it is checked and saved, so the saved row holds what
    // the condition grid shows.
    StoreConditions();
    DefinitionDraft draft{entry.fieldByName(QStringLiteral("OUTPUTTYPE")).asInt(),
                          entry.fieldByName(QStringLiteral("MASTERSQL")).asString(),
                          entry.fieldByName(QStringLiteral("OUTPUTGROUP")).asString(),
                          entry.fieldByName(QStringLiteral("OUTPUTFILENAME")).asString()};
    const QString problem = DefinitionProblem(draft);
    // DefinitionProblem works on the draft and may change its category. For type 5 such a change
    // is taken over into the entry, even when a problem is then reported.
    if (draft.OutputType == 5 && entry.fieldByName(QStringLiteral("OUTPUTGROUP")).asString() != draft.OutputGroup)
        entry.fieldByName(QStringLiteral("OUTPUTGROUP")).setValue(draft.OutputGroup);
    if (!problem.isEmpty()) {
        core::ShowMessageDialog(problem, ui::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // A new edit view changes the menus, which are rebuilt when the screen closes.
    if (inserting && draft.OutputType == 5)
        m_editViewsChanged = true;
    return true;
}

void TfrmCreator::afterPost()
{
    const int type = entryType();
    // Layouts of types other than 4 and 5 are not touched here, and an import skips this step as
    // well.
    if (m_importing || (type != 4 && type != 5))
        return;
    const bool masterChanged = qryMasterEntry_->fieldByName(QStringLiteral("MASTERSQL")).asString() != m_masterSqlBefore;
    const bool detailChanged = qryMasterEntry_->fieldByName(QStringLiteral("DETAILSQL1")).asString() != m_detailSqlBefore;
    // A saved grid layout belongs to the columns of its query, so it is deleted when that query's
    // text has changed. The keys are built from the type and ANALYSISTITLE; a change of other
    // fields deletes nothing.
    for (const QString &key : ChangedQueryLayoutKeys(
             type, qryMasterEntry_->fieldByName(QStringLiteral("ANALYSISTITLE")).asString(), masterChanged, detailChanged))
        common::DeleteGridLayout(key);
    // The posted texts become the new basis for comparison, so a later post does not count the
    // same change again.
    m_masterSqlBefore = qryMasterEntry_->fieldByName(QStringLiteral("MASTERSQL")).asString();
    m_detailSqlBefore = qryMasterEntry_->fieldByName(QStringLiteral("DETAILSQL1")).asString();
}

// Asks for the new definition while the data set is still creating its row. Steps that need the
// finished row, giving it up or filling it from a copy, are therefore queued and run once control
// is back in the event loop.
void TfrmCreator::qryMasterEntry_NewRecord(db::DataSet &DataSet)
{
    if (m_importing)
        return;
    NewDataOutputAnswers answers;
    if (!ShowNewDataOutput(answers)) {
        // Cancelled once the new row is up: the row is given up then.
        QMetaObject::invokeMethod(this, [this] {
            // The state is tested again because the call runs later, when the row may already be
            // gone.
            if (qryMasterEntry_->state() == db::DataSetState::Insert) {
                qryMasterEntry_->cancel();
                pcMaster->setCurrentWidget(tsList);
            }
        }, Qt::QueuedConnection);
        return;
    }
    const int type = answers.OutputType;
    const QString &name = answers.OutputName;
    const QString &fileName = answers.OutputFileName;
    const QString &copyName = answers.CopyOutputName;
    const double copyKey = answers.CopyKey;
    QString level = QStringLiteral("Company");
    if (core::IsMakerMode() && yes(QStringLiteral("Create as System Output?")))
        level = QStringLiteral("System");
    DataSet.fieldByName(QStringLiteral("OUTPUTLEVEL")).setValue(level);
    // A copy takes its name and level here and the rest in copyDefinition. The key and the file
    // name are captured by value, since the answers no longer exist when the queued call runs.
    if (!copyName.isEmpty()) {
        DataSet.fieldByName(QStringLiteral("OUTPUTNAME")).setValue(copyName);
        QMetaObject::invokeMethod(this, [this, copyKey, fileName] {
            core::RunHandler([&] { copyDefinition(copyKey, fileName); });
        }, Qt::QueuedConnection);
        return;
    }
    DataSet.fieldByName(QStringLiteral("OUTPUTNAME")).setValue(name);
    // A given file name wins; otherwise the output's own name is used. Type 5 stays blank, because
    // there the field names a script, which has to exist.
    if (!fileName.isEmpty())
        DataSet.fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(fileName);
    else if (type != 5)
        DataSet.fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(name);
    DataSet.fieldByName(QStringLiteral("OUTPUTTYPE")).setValue(type);
    DataSet.fieldByName(QStringLiteral("SELECTIONCRITERIA")).setValue(QString());
    DataSet.fieldByName(QStringLiteral("SELECTIONEDITTYPES")).setValue(QString());
    for (int n = 1; n <= 20; ++n)
        DataSet.fieldByName(QStringLiteral("DETAILLINKINDEX%1").arg(n)).setValue(0);
    DataSet.fieldByName(QStringLiteral("INCLUDEMAIN")).setValue(1);
    DataSet.fieldByName(QStringLiteral("REPORTORFORM")).setValue(QStringLiteral("Report"));
    // A new report gets an empty stored layout at once, so its definition has a LAYOUTID to design
    // on. For "Stock List" at company level the description is "Stock List [Company]".
    if (type == 0 && LayoutsInDatabase()) {
        const QString description = name + QStringLiteral(" [") + level + QStringLiteral("]");
        DataSet.fieldByName(QStringLiteral("LAYOUTID")).setValue(StoreReportLayout(name, description, QByteArray()));
        DataSet.fieldByName(QStringLiteral("LAYOUTDESCRIPTION")).setValue(description);
    }
    // The criteria were just blanked, so this empties the condition grid. Rows left there from the
    // previous definition would be saved with the new one.
    LoadConditions();
}

// Fills the new row, still being inserted, from the source definition and posts it. When the
// source no longer exists, nothing is copied or posted and the new row stays open as it is.
void TfrmCreator::copyDefinition(double SourceKey, const QString &FileName)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query source(&database, QStringLiteral("Select * from OUTPUTMASTER where SYSUNIQUEID=:SYSUNIQUEID"), &read);
    // The key arrives as a double, which holds whole numbers exactly up to 2^53, and is turned
    // back into the integer the column holds.
    source.setParam(QStringLiteral("SYSUNIQUEID"), qint64(SourceKey));
    source.execute();
    if (!source.next()) {
        read.commit();
        return;
    }
    QVariantMap values;
    // Blobs are resolved into plain values while the transaction is still open, so the map can be
    // used after it has ended.
    for (int i = 0; i < source.columnCount(); ++i)
        values.insert(source.columns().at(i).name.toUpper(), db::resolveBlob(source.value(i)));
    source.close();
    read.commit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (CopiedByCopy(it.key()))
            if (db::Field *f = qryMasterEntry_->findField(it.key()))
                f->setValue(it.value());
    if (!FileName.isEmpty())
        qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(FileName);
    const QString sourceName = values.value(QStringLiteral("OUTPUTNAME")).toString();
    const QString sourceLayout = values.value(QStringLiteral("LAYOUTID")).toString();
    // The copy gets a stored layout of its own with the same bytes. Sharing the source's id would
    // make a change to one report's layout show in the other.
    if (LayoutsInDatabase() && !sourceLayout.trimmed().isEmpty()) {
        const QString description = sourceName + QStringLiteral(" [Company]");
        qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTID"))
            .setValue(StoreReportLayout(sourceName, description, LoadReportLayout(sourceLayout)));
        qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTDESCRIPTION")).setValue(description);
    }
    // Loads the criteria the entry now holds before the post below, since saving writes the
    // condition rows back into the definition.
    LoadConditions();
    // The copy has the type of its source: its title and rows follow it.
    showEntryTitle();
    applyProtection();
    common::PostDataSetWithRetry(*qryMasterEntry_);
    // With layouts kept as files, a company copy also gets the report file, in the company's
    // subfolder of the reports directory. A source file "Stock.fr3" with the new file name
    // "Stock2" becomes "Stock2.fr3" there.
    if (!LayoutsInDatabase() && qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTLEVEL")).asString() == QLatin1String("Company")) {
        const QString reports = core::GetReportsDirectory();
        const QString company = reports + core::run().CompanyID + QLatin1Char('/');
        QDir().mkpath(company);
        const QString from = reports + values.value(QStringLiteral("OUTPUTFILENAME")).toString() + QStringLiteral(".fr3");
        const QString target =
            company + (FileName.isEmpty() ? values.value(QStringLiteral("OUTPUTFILENAME")).toString() : FileName)
            + QStringLiteral(".fr3");
        if (QFileInfo(from).isFile()) {
            // QFile::copy does not overwrite, so an older target has to be removed first. This
            // happens only once the source file is known to exist, and without one the old target
            // stays.
            QFile::remove(target);
            QFile::copy(from, target);
        }
    }
}

void TfrmCreator::acDeleteExecute()
{
    // The same limit as in applyProtection: outside maker mode system definitions cannot be
    // changed, and so not deleted either.
    if (!core::IsMakerMode() && entryLevel() == QLatin1String("System")) {
        core::ShowMessageDialog(QStringLiteral("You cannot delete a system created output"), ui::MsgKind::Warning,
                                ui::BtnOK);
        return;
    }
    const QString editView = entryType() == 5 ? qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTNAME")).asString()
                                              : QString();
    const int before = qryMaster_->recordCount();
    TScreenForm::acDeleteExecute();
    if (qryMasterEntry_->isActive() && qryMaster_->recordCount() == before) {
        common::RefreshDataSet(*qryMaster_, false, true, true);
    }
    if (!editView.isEmpty())
        common::RemoveEditViewMenuItem(editView);
}

void TfrmCreator::btnEditClick(int Tag)
{
    QString layoutId;
    const QString name = qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTNAME")).asString();
    // When a company output has several layouts, the user picks the one to open; in other cases
    // the id stays blank.
    if (LayoutsInDatabase() && entryLevel() == QLatin1String("Company") && core::HasMultipleReportLayouts(name))
        layoutId = common::GetLookupValueWithParam(3035, name);
    // Pending changes are posted before the run arguments are built, so the output runs with the
    // definition as it appears on the screen.
    if (qryMasterEntry_->isEditing())
        common::PostDataSetWithRetry(*qryMasterEntry_);
    if (Tag == 0 && entryType() == 5
        && qryMasterEntry_->fieldByName(QStringLiteral("EDITVIEWSTYLE")).asString() != QLatin1String("Custom Entry")) {
        core::ShowInformationMessage(QStringLiteral("Editing only available if style is Custom Entry"));
        return;
    }
    // The output is addressed as level and name with a semicolon between, such as "Company;Stock
    // List", together with its type.
    core::OutputRunArgs args = core::OutputByName(
        entryLevel() + QLatin1Char(';') + qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTNAME")).asString(),
        entryType());
    args.EditReport = Tag == 0;
    args.LayoutID = layoutId;
    RunOutputByName(args);
}

void TfrmCreator::btnClearClick()
{
    const int type = qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTTYPE")).asInt();
    for (const QString &key : ClearLayoutKeys(type, qryMasterEntry_->fieldByName(QStringLiteral("ANALYSISTITLE")).asString()))
        common::DeleteGridLayout(key);
    core::ShowInformationMessage(QStringLiteral("Layout cleared"));
}

void TfrmCreator::btnDomainsClick()
{
    QString domain;
    // The chosen name comes back through the argument, and blank means that none was chosen, which
    // leaves the clipboard alone.
    common::SelectDatabaseDomain(domain);
    if (domain.isEmpty())
        return;
    QApplication::clipboard()->setText(domain);
    core::ShowInformationMessage(QStringLiteral("The database domains name was copied to the clipboard"));
}

// Returns blank when the dialog is cancelled, so callers test the path before they use it. Opening
// accepts existing files, saving also new names, and a name typed without an ending gets "dat".
QString TfrmCreator::chooseFile(bool Save, const QString &Filter, const QString &Proposed)
{
    QFileDialog dialog(this);
    dialog.setObjectName(Save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(Filter));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.selectFile(Proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TfrmCreator::btnExportClick()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString path = chooseFile(true, kDatFilter,
                                    qryMaster_->fieldByName(QStringLiteral("OUTPUTNAME")).asString() + QStringLiteral(".dat"));
    // Puts back the name that Export All proposes, whether or not a file was chosen here.
    ProposedFileName = QStringLiteral("ReportData.dat");
    if (path.isEmpty())
        return;
    QVariantMap row = rowOf(*qryMaster_);
    // The list row has LAYOUTID but not the layout itself, so its bytes are added under the name
    // the file uses for them.
    if (LayoutsInDatabase())
        row.insert(QStringLiteral("LAYOUTSTORAGE"), LoadReportLayout(row.value(QStringLiteral("LAYOUTID")).toString()));
    SaveDefinitionFile(path, {row}, LayoutsInDatabase());
}

void TfrmCreator::btnExportAllClick()
{
    const QString path = chooseFile(true, kDatFilter, ProposedFileName);
    if (!path.isEmpty())
        ExportAllTo(path);
}

void TfrmCreator::ExportAllTo(const QString &path)
{
    // Takes the progress message down on every way out, including an exception while reading or
    // writing.
    struct Restore {
        ~Restore() { core::HideProgress(); }
    } restore;
    // The list's own statement with its condition "SystemOnly", read once
    // on its own: switching the list over to it and back would sort every
    // definition twice more, and the list is where it was afterwards.
    qryMaster_->setConditionEnabled(kSystemOnly, true);
    const QString sql = qryMaster_->selectSql();
    qryMaster_->setConditionEnabled(kSystemOnly, false);
    core::ShowWaitMessage(QStringLiteral("Exporting Report Data"));
    const bool layouts = LayoutsInDatabase();
    db::VerTable file;
    file.fields = DefinitionFileFields(layouts);
    {
        db::Database &database = core::companyDatabase();
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query list(&database, sql, &read);
        list.execute();
        // The list's column of each field of the file (-1: none).
        QList<int> at;
        // Works out once per field where the list has it, so the row loop below needs no search by
        // name. The comparison ignores case, and the first match counts.
        for (const db::VerField &f : std::as_const(file.fields)) {
            int found = -1;
            for (int i = 0; i < list.columns().size() && found < 0; ++i)
                if (list.columns().at(i).name.compare(f.name, Qt::CaseInsensitive) == 0)
                    found = i;
            at << found;
        }
        while (list.next()) {
            QVariantList record;
            record.reserve(file.fields.size());
            // Each record gets one value per field of the file, in the file's order. A field the
            // list does not have, marked -1, is filled with a null so that the later ones keep
            // their places.
            for (int i = 0; i < file.fields.size(); ++i)
                record << (at.at(i) >= 0 ? DefinitionFileValue(file.fields.at(i), db::resolveBlob(list.value(at.at(i))))
                                         : QVariant());
            file.records << record;
        }
        list.close();
        read.commit();
    }
    if (layouts) {
        // LAYOUTID and the layout's bytes are the file's last fields but one
        // and last.
        const int id = int(file.fields.size()) - 2;
        // With layouts the file has 86 + 3 = 89 fields, so LAYOUTID is at index 87 and the bytes
        // at 88. They are loaded after the list's transaction has ended, one layout per record, in
        // place of the value set before.
        for (QVariantList &record : file.records) {
            const QString layout = record.at(id).toString();
            core::ShowWaitMessage(QStringLiteral("Loading Layout: ") + layout);
            record.last() = LoadReportLayout(layout);
        }
    }
    SaveDefinitionTable(path, file);
}

void TfrmCreator::btnImportClick()
{
    importFile(false);
}

void TfrmCreator::btnImportAllClick()
{
    importFile(true);
}

void TfrmCreator::ImportAllFrom(const QString &Path)
{
    importFile(true, Path);
}

// Reads a definition file and adds its rows. A single import then asks about the files that belong
// to the definition; Import All ends once the rows are in. A path that is given skips the file
// dialog.
void TfrmCreator::importFile(bool All, const QString &Path)
{
    // Undoes the import state on every way out, by return or by exception. The flag is lowered
    // before the list is read again, so ordinary checks and questions are back by then.
    struct Restore {
        TfrmCreator *form;
        bool all;
        ~Restore()
        {
            form->ProposedFileName = QStringLiteral("ReportData.dat");
            QApplication::restoreOverrideCursor();
            form->m_importing = false;
            core::HideProgress();
            // A single import stays on the row it added; after "Import All"
            // the list starts at its first row again.
            core::RunHandler([this] {
                if (!all) {
                    common::RefreshDataSet(*form->qryMaster_, false, true, true);
                } else if (form->qryMaster_->isActive()) {
                    // The grid and the entry follow once the list is read.
                    form->qryMaster_->disableControls();
                    // The controls are enabled again even when closing or opening the list throws;
                    // otherwise the grid would stay frozen.
                    const auto enable = qScopeGuard([this] { form->qryMaster_->enableControls(); });
                    form->qryMaster_->close();
                    form->qryMaster_->open();
                }
            });
        }
    } restore{this, All};
    // Stays up until the function ends. It covers the questions after the import too, so the post
    // that ties a loaded report to the new row passes without the checks of normal entry.
    m_importing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path =
        Path.isEmpty() ? chooseFile(false, kDatFilter, All ? ProposedFileName : QStringLiteral("CustomReport.dat")) : Path;
    if (path.isEmpty() && All)
        return;
    DefinitionImportResult done;
    if (!path.isEmpty()) {
        DefinitionImport how;
        how.WithLayouts = LayoutsInDatabase();
        if (All) {
            how.LayoutsOfReportsOnly = true;
            // Existing definitions are deleted only after a yes to both questions; a no to either
            // one adds the rows to those already there.
            if (yes(QStringLiteral("Delete existing records first, otherwise records will append")))
                how.DeleteExisting = yes(QStringLiteral("Last chance, Are you sure?"), ui::MsgKind::Warning);
            how.StoringLayout = [](const QString &id) { core::ShowWaitMessage(QStringLiteral("Storing Layout: ") + id); };
        } else if (how.WithLayouts) {
            how.NameLayout = [](int, QString &name, QString &description) {
                // The dialog works on copies, so cancelling it leaves the proposed name and
                // description as they were.
                QString n = name, d = description;
                if (common::AskNewOutputLayout(n, d)) {
                    name = n;
                    description = d;
                }
            };
        }
        // The whole file is read before the database is touched, so a damaged or too large file
        // ends the import with its message and changes nothing.
        const db::VerTable file = LoadDefinitionFile(path);
        pcMaster->setCurrentWidget(tsList);
        if (All)
            core::ShowWaitMessage(QStringLiteral("Importing Report Data"));
        done = ImportDefinitionRows(core::companyDatabase(), file, how);
        if (done.AddedEditView)
            m_editViewsChanged = true;
        core::HideProgress();
        // Closed so that the entry is read afresh; the row it showed may have been deleted or may
        // no longer be the current one.
        if (qryMasterEntry_->isActive())
            qryMasterEntry_->close();
        // The questions after a single import are about the row it added
        // last: the list is read again on it. After "Import All" the list is
        // read again once, at the end.
        if (!All) {
            common::RefreshDataSet(*qryMaster_, false, false, true);
            if (!done.Keys.isEmpty())
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), done.Keys.last());
        }
    }
    if (All)
        return;
    // The files beside the definition, for the row the import ends on.
    if (!qryMasterEntry_->isActive())
        qryMasterEntry_->open();
    if (qryMasterEntry_->isEmpty())
        return;
    const int type = entryType();
    if (!LayoutsInDatabase() && type == 0
        && yes(QStringLiteral("Would you like Tarvane to copy in your Report(.fr3) file now"))) {
        const QString report = chooseFile(false, QStringLiteral("Report Files (*.fr3)|*.fr3|All Files (*.*)|*.*"), QString());
        if (!report.isEmpty()) {
            // A company definition's report goes into the company's own subfolder, others into the
            // reports directory itself. The file keeps its name, and an existing one is replaced
            // only after a yes.
            QString folder = core::GetReportsDirectory();
            if (entryLevel() == QLatin1String("Company")) {
                folder += core::run().CompanyID + QLatin1Char('/');
                QDir().mkpath(folder);
            }
            const QString target = folder + QFileInfo(report).fileName();
            if (QFileInfo::exists(target)
                && !yes(QStringLiteral("This Report file already exists, do you wish to overwrite it?"), ui::MsgKind::Warning))
                return;
            core::CopyFilesWithShell({report}, folder);
        }
    } else if (LayoutsInDatabase() && !done.BroughtLayout && type == 0
               && yes(QStringLiteral("Would you like Tarvane to load your Report(.fr3) file now"))) {
        const QString report = chooseFile(false, QStringLiteral("Report Files (*.fr3)|*.fr3|All Files (*.*)|*.*"), QString());
        QFile in(report);
        if (!report.isEmpty() && in.open(QIODevice::ReadOnly)) {
            const QString id = StoreReportLayout(done.LastLayoutName, done.LastLayoutDescription, in.readAll());
            qryMasterEntry_->edit();
            qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTID")).setValue(id);
            qryMasterEntry_->fieldByName(QStringLiteral("LAYOUTDESCRIPTION")).setValue(done.LastLayoutDescription);
            common::PostDataSetWithRetry(*qryMasterEntry_);
        }
    }
    const QString script = qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTFILENAME")).asString();
    // An edit view needs the script its OUTPUTFILENAME names, so one is offered for import when no
    // script of that name exists.
    if (type == 5
        && !common::RecordExists(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("SCRIPTDESCRIPTION"), script, false)
        && yes(QStringLiteral("Do you have a script for this Edit View and would you like to import that now?"))) {
        const QString textFile =
            chooseFile(false, QStringLiteral("(Script) Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), QString());
        QFile in(textFile);
        if (textFile.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        // Read as lines, each ended by a line break: an enciphered text loses
        // the last one again.
        QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        // A text ending in a line break splits into one empty part too many, which is removed.
        // "a\nb\n" gives a, b and an empty part, and comes out as "a\r\nb\r\n". Text mode has
        // already turned Windows line ends into "\n".
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QString text;
        for (const QString &line : std::as_const(lines))
            text += line + QStringLiteral("\r\n");
        // Stored under the name the definition refers to and with the style "Edit View", which
        // fileNameRefused looks for.
        core::scriptHost().InsertCustomScript(script, core::PrepareScriptUnitText(text), QStringLiteral("Edit View"));
    }
}

void TfrmCreator::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // A window can be shown more than once in its life, for instance after being hidden, and the
    // saved size must not replace one the user has set since.
    if (m_shown)
        return;
    m_shown = true;
    common::RestoreFormSizeFromRegistry(this, kStoreName);
    const bool maker = core::IsMakerMode();
    btnExportAll->setVisible(maker);
    btnImportAll->setVisible(maker);
    // The page shown first causes no change signal here, so the page's setup is called directly.
    pcMasterChange();
}

void TfrmCreator::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse to close. The size is then not saved and the menus are not
    // rebuilt, since the screen stays open.
    if (!event->isAccepted())
        return;
    common::SaveFormSizeToRegistry(this, kStoreName);
    // The menus are rebuilt once on closing, however many edit views were added meanwhile.
    if (m_editViewsChanged)
        core::BuildCustomMenus(true, 0);
}

// The form is not owned by a caller: it deletes itself on closing. It is modal to the whole
// application, but show returns at once, so code after the call runs while the screen is still
// open.
void ShowReportsDeveloper()
{
    auto *form = new TfrmCreator;
    frmCreator = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    common::PrepareScreen(form);
    form->show();
}

void RegisterReportsDeveloper()
{
    // Makes the screen available by name to code that does not know this class. Arguments are
    // ignored and the result is an empty value.
    core::RegisterOpenRoutine(QStringLiteral("ShowReportsDeveloper"), [](const QVariantList &) {
        ShowReportsDeveloper();
        return QVariant();
    });
}

} // namespace reporting
