/*
 * Edits many lookup tables through one generic screen: a type number picks a TypeDefinition, which
 * supplies the query, key, columns, defaults and locks. FormCreate binds the dataset events, opens
 * qryTypes_ and builds a list grid or, for a rules table, a vertical grid. Save, add and delete
 * first commit the open cell, then work on the active dataset, whose events validate before a save
 * and follow up after it. Tax codes add a second grid, general ledger settings an accounting
 * panel. ShowTypesEditor runs the form modally; closing saves a pending edit and reloads what the
 * type feeds.
 */
#include "core/providers.h"
#include "core/coresettings.h"
#include "setup/typeseditor/frmeditdefault.h"

#include "common/commonsettings.h"
#include "common/itemhost.h"
#include "common/datasetops.h"
#include "core/companychoice.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/frmmain.h"
#include "core/login.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/verticalgrid.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "setup/setupscreens.h"
#include "setup/typeseditor/additionalfieldlayouts.h"
#include "setup/typeseditor/selecttablename.h"
#include "setup/typeseditor/typecolumns.h"
#include "setup/typeseditor/typesecrets.h"
#include "setup/typeseditor/typevalidation.h"
#include "core/scripthost.h"
#include "core/dbroutines.h"
#include "core/progress.h"

#include <QRegularExpression>
#include <QScreen>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QFormLayout>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kFormName = QStringLiteral("frmEditDefault");
const QString kCaption = QStringLiteral("Types Editor");
const QString kScreenDataScriptsWarning = QStringLiteral(
    "Screen Data Scripts will not be applied to users currently connected until they close and open Tarvane");

// These are type numbers as passed to ShowTypesEditor and looked up by FindTypeDefinition. The
// special handling in this screen compares m_typeNumber with them, so they have to agree with the
// definitions.
constexpr int kScreenFilterType = 92;
constexpr int kScreenDataScriptsType = 93;
constexpr int kCustomLinksType = 25;
constexpr int kTaxCodesType = 2;
constexpr int kUserDefinedMenusType = 106;
constexpr int kSystemShortcutsType = 116;
constexpr int kGeneralLedgerType = 141;
constexpr int kBlockedTimesType = 164;
constexpr int kItemRulesType = 1004;
constexpr int kCurrencyCodesType = 84;
constexpr int kTimesheetAssetsType = 154;
constexpr int kUserReportLayoutsType = 194;

// What a new row of a type starts with, beside the list parameter's field.
QList<std::pair<const char *, QVariant>> newRecordDefaults(int TypeNumber)
{
    // The pairs are written by onNewRecord after the list parameter's field, and only into fields
    // that the list query has. A default for a column outside the query is passed over.
    switch (TypeNumber) {
    case 37: // Standard Units
        return {{"ISTIMEUNIT", 0}};
    case 52: // Job Types
        return {{"OUTPUTITEM", 0}};
    case 78: // Additional Fields
        return {{"SORTSEQUENCE", 0}, {"ADDFIELDTYPE", QStringLiteral("Text")}};
    case 83: // Service Agreement Measures
        return {{"RESPONSETIME", 0}, {"RESPONSETARGETPERCENT", 100}};
    case 96: // Email-FTP
        return {{"EMAILADDRESS", QStringLiteral("All Emails")}};
    case 190: // Desktop Tile Collections: the list shows the templates only
        return {{"COLLECTIONTYPE", QStringLiteral("Template")}};
    case 191: // Desktop Tiles
        return {{"TILESIZE", QStringLiteral("Regular")}, {"TILETYPE", QStringLiteral("System Action")},
                {"TILEIMAGE", 0}, {"TILECOLOUR", 12549120 /* BF7C00 */}, {"COLLECTIONTYPE", QStringLiteral("Template")},
                {"CAPTIONCOLOUR", QStringLiteral("White")}};
    default:
        return {};
    }
}

// A lookup cell whose repository editor opens the pick list itself, so
// that its button is not answered twice.
bool pickedByItsEditor(const ui::EditorProperties &Properties, QObject *ColumnOrRow)
{
    if (ButtonActionOf(ColumnOrRow) != ButtonAction::Lookup)
        return false;
    const ui::ButtonEditorItem *item = ui::buttonEditorItem(Properties.repositoryName);
    // A repository name without an item, or an item without a click handler, gives false, and
    // TempOnButtonClick then answers the button.
    return item && item->buttonClick;
}

// The column a "validation error for column "TABLE"."COLUMN", value
// "*** null ***"" names: blank when the refusal is another one.
QString nullRefusedColumn(const QString &ServerText)
{
    // The first quoted name is the table and is matched but not captured; the second is the
    // column. A text with column "TAXCODES"."TAXCODE" and the null value gives TAXCODE. Being
    // static, the pattern is compiled once.
    static const QRegularExpression nullColumn(
        QStringLiteral("validation error for column \"[^\"]*\"\\.\"([^\"]+)\", value \"\\*\\*\\* null \\*\\*\\*\""));
    const QRegularExpressionMatch m = nullColumn.match(ServerText);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Saves the row; a row that a unique index of its table refuses (a code
// that differs from another only in letter case) is refused as a duplicate,
// and a column left empty that its table requires is asked for by the
// caption the user sees, not with the server's text.
void postRow(db::DataSet &DataSet, const ui::TGridDBTableView *View)
{
    try {
        common::PostDataSetWithRetry(DataSet);
    } catch (const db::DbError &e) {
        if (e.kind() == db::ErrorKind::Unique)
            throw core::RecordRefused(kDuplicatesNotAllowed);
        if (const QString column = nullRefusedColumn(e.message()); !column.isEmpty()) {
            // View may be null, and the refused column may be absent from the grid or have a blank
            // caption. In these cases the message falls back on the bare column name.
            const ui::TGridColumn *shown = View ? View->columnByFieldName(column) : nullptr;
            const QString caption = shown && !shown->caption().trimmed().isEmpty() ? shown->caption().trimmed() : column;
            throw core::RecordRefused(QStringLiteral("Please enter a ") + caption);
        }
        // A bare throw passes on the original exception with its kind and text. Only the two
        // refusals above are put into other words.
        throw;
    }
}

// The text a procedure raised with its exception, without the server's
// codes and the place it was raised; the whole message when there is none.
QString procedureMessage(const db::DbError &Error)
{
    // The exception's name stands on one line and its text on the next, so the loop stops one
    // short of the end to keep i + 1 valid. With the lines "exception 12",
    // "CONTAINERTRACKING_REFUSED", "Items are in stock" the result is "Items are in stock".
    const QStringList lines = Error.serverMessage().split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).trimmed() == QLatin1String("CONTAINERTRACKING_REFUSED"))
            return lines.at(i + 1).trimmed();
    return Error.message();
}

} // namespace

TfrmEditDefault::TfrmEditDefault(int TypeNumber, bool OfferDefault, const QString &ParentKey, QWidget *parent)
    : TScreenForm(kFormName, kCaption, parent)
    , m_typeNumber(TypeNumber)
    , m_offerDefault(OfferDefault)
    , m_parentKey(ParentKey)
    , m_definition(FindTypeDefinition(TypeNumber))
{
    // The widgets and qryTypes_ have to exist before FormCreate, which binds events to them and
    // fills them.
    buildComponents();
    // A table or column the database lacks is reported; the screen opens
    // with what was configured before it.
    core::RunHandler([this] { FormCreate(); });
}

TfrmEditDefault::~TfrmEditDefault() = default;

void TfrmEditDefault::buildComponents()
{
    resize(784, 519);
    // The record buttons further down are made from MasterActions, so the actions come first.
    createMasterActions();
    useStandardKeys();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    pnlDefault = new QWidget(this);
    pnlDefault->setObjectName(QStringLiteral("pnlDefault"));
    auto *strip = new QHBoxLayout(pnlDefault);
    strip->setContentsMargins(4, 0, 4, 0);
    lblDef1 = new QLabel(pnlDefault);
    lblDef1->setObjectName(QStringLiteral("lblDef1"));
    lblDef2 = new QLabel(pnlDefault);
    lblDef2->setObjectName(QStringLiteral("lblDef2"));
    btnDefault = new QPushButton(QStringLiteral("Set Default"), pnlDefault);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    strip->addWidget(lblDef1);
    strip->addSpacing(20);
    strip->addWidget(lblDef2);
    strip->addStretch(1);
    strip->addWidget(btnDefault);
    layout->addWidget(pnlDefault);

    mnuSetDefOpt = new QMenu(this);
    mnuSetDefOpt->setObjectName(QStringLiteral("mnuSetDefOpt"));
    mnuSales = mnuSetDefOpt->addAction(QStringLiteral("Sales"));
    mnuPurchasing = mnuSetDefOpt->addAction(QStringLiteral("Purchasing"));
    // An exception must not escape into Qt's signal delivery, so the work of the click runs inside
    // RunHandler.
    connect(btnDefault, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDefaultClick(); }); });
    connect(mnuSales, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetDefaultFromMenu(true); }); });
    connect(mnuPurchasing, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetDefaultFromMenu(false); }); });

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto *gridArea = new QVBoxLayout;
    body->addLayout(gridArea, 1);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    // A cell opens for editing on a double click, the edit key, typing, or a click on a selected
    // cell. Merely becoming the current cell does not open it, so code that wants an open editor
    // has to call edit() itself.
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    VGrid = new ui::TDBVerticalGrid(QStringLiteral("VGrid"), this);
    VGrid->setEditTriggers(DBView->editTriggers());
    gridArea->addWidget(ListGrid);
    gridArea->addWidget(VGrid);
    buildTaxPanel(gridArea);

    auto *pnlButtons = new ui::TActionStrip(this);
    btnOK = pnlButtons->addCloseButton(QStringLiteral("btnOK"));
    const QList<QPushButton *> record = pnlButtons->addRecordButtons(MasterActions);
    // The indexes rest on the order in which addRecordButtons returns its buttons: add, save,
    // cancel, delete.
    btnAdd = record[0];
    btnSave = record[1];
    btnCancel = record[2];
    btnDelete = record[3];
    buildAccountingPanel(gridArea, pnlButtons->addSection());
    body->addWidget(pnlButtons);

    const ui::ScreenDataContext context = common::companyScreenContext();
    qryTypes_ = new db::SqlDataSet(context.database, this);
    qryTypes_->setObjectName(QStringLiteral("qryTypes_"));
    // Reading and writing run in two separate transactions of the company context. The tax
    // breakdown's dataset is given the same pair.
    qryTypes_->setTransaction(context.readTransaction);
    qryTypes_->setUpdateTransaction(context.writeTransaction);

    // The cell buttons: the lookup, file, folder and computer editors.
    connect(DBView->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &index, int) {
                ui::TGridColumn *column = DBView->column(index.column());
                if (!column || pickedByItsEditor(column->properties, column))
                    return;
                core::RunHandler([&] {
                    // Grid rows and dataset records share their numbering. If the button was
                    // pressed in a row that is not the current record, the dataset moves there
                    // first, or the picked value would land in another record.
                    if (qryTypes_->recNo() != index.row())
                        qryTypes_->moveTo(index.row());
                    TempOnButtonClick(column->fieldName(), column);
                });
            });
    connect(VGrid->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &index, int) {
                // A row of this grid is a field of the current record, so no move of the dataset
                // is needed here. value() gives null for an index out of range, and such a request
                // is ignored.
                ui::TVerticalGridRow *row = VGrid->rows().value(index.row());
                if (row && !pickedByItsEditor(row->properties, row))
                    core::RunHandler([&] { TempOnButtonClick(row->fieldName(), row); });
            });
}

void TfrmEditDefault::buildTaxPanel(QLayout *gridArea)
{
    pnlTax = new QWidget(this);
    pnlTax->setObjectName(QStringLiteral("pnlTax"));
    auto *layout = new QVBoxLayout(pnlTax);
    layout->setContentsMargins(0, 4, 0, 0);
    const ui::ScreenDataContext context = common::companyScreenContext();
    qryTaxBreakdown_ = new db::SqlDataSet(context.database, this);
    qryTaxBreakdown_->setObjectName(QStringLiteral("qryTaxBreakdown_"));
    qryTaxBreakdown_->setTransaction(context.readTransaction);
    qryTaxBreakdown_->setUpdateTransaction(context.writeTransaction);
    TaxGrid = new ui::TGrid(QStringLiteral("TaxGrid"), pnlTax);
    DBViewTaxBreakdown = TaxGrid->addTableView(QStringLiteral("DBViewTaxBreakdown"));
    TaxGrid->setFixedHeight(140);
    layout->addWidget(TaxGrid);
    gridArea->addWidget(pnlTax);
    // The panel is built for every type but stays hidden, and its dataset stays closed, until
    // setUpTaxCodes gives it a query.
    pnlTax->hide();
}

void TfrmEditDefault::buildAccountingPanel(QLayout *gridArea, QLayout *buttons)
{
    pnlAccounting = new QWidget(this);
    pnlAccounting->setObjectName(QStringLiteral("pnlAccounting"));
    auto *form = new QFormLayout(pnlAccounting);
    const auto edit = [this](const char *name, bool masked) {
        auto *e = new ui::TDBEdit(pnlAccounting);
        e->setObjectName(QString::fromLatin1(name));
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    lblURL = new QLabel(QStringLiteral("URL or Path"), pnlAccounting);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    edtURL = edit("edtURL", false);
    form->addRow(lblURL, edtURL);
    edtDatabasePath = edit("edtDatabasePath", false);
    form->addRow(new QLabel(QStringLiteral("Database Path"), pnlAccounting), edtDatabasePath);
    edtUsername = edit("edtUsername", false);
    lblUsername = new QLabel(QStringLiteral("Username"), pnlAccounting);
    form->addRow(lblUsername, edtUsername);
    edtPassword = edit("edtPassword", true);
    lblPassword = new QLabel(QStringLiteral("Password"), pnlAccounting);
    form->addRow(lblPassword, edtPassword);
    // The token sits on a strip of its own: some styles move it along.
    pnlToken = new QWidget(pnlAccounting);
    pnlToken->setObjectName(QStringLiteral("pnlToken"));
    // The label and the edit on this strip are in no layout; setUpLedgerRow places them by hand.
    // The strip therefore needs a height of its own: the edit starts at 20 and is 22 high, so it
    // ends at 42, within the 44.
    pnlToken->setMinimumHeight(core::ScaleToScreenDPI(44));
    lblAPIToken = new QLabel(QStringLiteral("API Token"), pnlToken);
    lblAPIToken->setObjectName(QStringLiteral("lblAPIToken"));
    edtAPIToken = new ui::TDBEdit(pnlToken);
    edtAPIToken->setObjectName(QStringLiteral("edtAPIToken"));
    edtAPIToken->setEchoMode(QLineEdit::Password);
    form->addRow(pnlToken);
    lblPK = new QLabel(QStringLiteral("Private Key"), pnlAccounting);
    lblPK->setObjectName(QStringLiteral("lblPK"));
    edtPrivateKey = edit("edtPrivateKey", false);
    form->addRow(lblPK, edtPrivateKey);
    lblEvoVersion = new QLabel(QStringLiteral("Evolution SDK Version"), pnlAccounting);
    lblEvoVersion->setObjectName(QStringLiteral("lblEvoVersion"));
    edtEvoVersion = new ui::TDBComboBox(pnlAccounting);
    edtEvoVersion->setObjectName(QStringLiteral("edtEvoVersion"));
    form->addRow(lblEvoVersion, edtEvoVersion);
    gridArea->addWidget(pnlAccounting);
    pnlAccounting->hide();

    // Shown when the row's database path is not the database now connected.
    pnlGLPath = new QWidget(this);
    pnlGLPath->setObjectName(QStringLiteral("pnlGLPath"));
    auto *warning = new QHBoxLayout(pnlGLPath);
    lblGLPath = new QLabel(QStringLiteral("Database path in red does not match currently connected database, if you "
                                          "want to post using current database please click refresh button"),
                           pnlGLPath);
    lblGLPath->setWordWrap(true);
    warning->addWidget(lblGLPath, 1);
    btnGLRefresh = new QPushButton(QStringLiteral("Refresh"), pnlGLPath);
    btnGLRefresh->setObjectName(QStringLiteral("btnGLRefresh"));
    warning->addWidget(btnGLRefresh);
    connect(btnGLRefresh, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnGLRefreshClick(); }); });
    gridArea->addWidget(pnlGLPath);
    pnlGLPath->hide();

    auto *host = pnlAccounting->parentWidget();
    btnConnectTest = new QPushButton(QStringLiteral("Connect"), host);
    btnConnectTest->setObjectName(QStringLiteral("btnConnectTest"));
    connect(btnConnectTest, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnConnectTestClick(); }); });
    const auto dropDown = [&](const char *name, const char *caption,
                              std::initializer_list<std::pair<const char *, const char *>> items) {
        auto *b = new QToolButton(host);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setPopupMode(QToolButton::MenuButtonPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button itself connects, its menu runs the row's scripts.
        connect(b, &QToolButton::clicked, this, [this] { core::RunHandler([this] { btnConnectTestClick(); }); });
        auto *menu = new QMenu(b);
        for (const auto &[text, column] : items) {
            // The lambda keeps its own copy of the column name, because the list of items is gone
            // once dropDown returns while the menu entry may fire at any later time.
            const QString script = QString::fromLatin1(column);
            connect(menu->addAction(QString::fromLatin1(text)), &QAction::triggered, this,
                    [this, script] { core::RunHandler([this, script] { runRowScript(script); }); });
        }
        b->setMenu(menu);
        return b;
    };
    btnImport = dropDown("btnImport", "Import",
                         {{"GL Codes", "LEDGERCODESCRIPT"}, {"Customers", "CUSTOMERSCRIPT"}, {"Suppliers", "SUPPLIERSCRIPT"}});
    btnExport = dropDown("btnExport", "Export",
                         {{"Customers", "EXPORTCUSTOMERSCRIPT"}, {"Suppliers", "EXPORTSUPPLIERSCRIPT"}});
    btnUpdate = new QPushButton(QStringLiteral("Update"), host);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    connect(btnUpdate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnUpdateClick(); }); });
    btnSetup = new QPushButton(QStringLiteral("Setup"), host);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    connect(btnSetup, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { runRowScript(QStringLiteral("SETUPSCRIPT")); }); });
    buttons->addWidget(btnSetup);
    // Setup is hidden apart from the four buttons below because its visibility follows the style
    // of the row, while setUpGeneralLedger shows the four together.
    btnSetup->hide();
    for (QWidget *b : std::initializer_list<QWidget *>{btnConnectTest, btnImport, btnExport, btnUpdate}) {
        buttons->addWidget(b);
        b->hide();
    }
}

void TfrmEditDefault::setUpTaxCodes()
{
    pnlTax->show();
    db::SqlDataSet &ds = *qryTaxBreakdown_;
    ds.setSelectSql(QStringLiteral("select TAXCODE, CHILDTAXCODE, CHILDSEQUENCE, SYSUNIQUEID, SYSDATECREATED, "
                                   "SYSDATEMODIFIED, SYSUSERCREATED, SYSUSERMODIFIED from TAXCODEBREAKDOWN\n"
                                   "WHERE TAXCODE=:TAXCODE\nOrder By CHILDSEQUENCE"));
    ds.setUpdateTable(QStringLiteral("TAXCODEBREAKDOWN"));
    ds.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    ds.fetchSize = 0;
    ds.setMasterSource(qryTypes_);
    // With an empty list there is no current record to read the code from, so an empty value goes
    // in. Otherwise the first open already reads the components of the current tax code.
    ds.setParam(QStringLiteral("TAXCODE"),
                qryTypes_->isEmpty() ? QVariant() : qryTypes_->fieldByName(QStringLiteral("TAXCODE")).value());
    ds.open();
    ds.setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
    // A new component row follows the code's last one, in tens.
    ds.onNewRecord = [this](db::DataSet &d) {
        if (qryTypes_->isEmpty())
            return;
        // The component is tied to the tax code that is current in the list; without this value it
        // would belong to no code and the query above would not find it again.
        d.fieldByName(QStringLiteral("TAXCODE")).setValue(qryTypes_->fieldByName(QStringLiteral("TAXCODE")).value());
        // When the call returns false, CHILDSEQUENCE is left unset instead of being written as 0.
        int sequence = 0;
        if (common::itemHost().GetNextTaxBreakdownSequence(qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString(),
                                                           sequence))
            d.fieldByName(QStringLiteral("CHILDSEQUENCE")).setValue(sequence);
    };

    // The tax code as the database holds it after a component changed.
    const auto refreshCodes = [this](db::DataSet &) {
        // The refresh waits for the next turn of the event loop, so that it does not reload the
        // codes while the component's own save or delete is still running. By then the user may
        // have begun to edit the code, hence the test for editing. With the form as the timer's
        // context, nothing runs once the form is gone.
        QTimer::singleShot(0, this, [this] {
            core::RunHandler([this] {
                if (qryTypes_->isActive() && !qryTypes_->isEditing())
                    common::RefreshDataSet(*qryTypes_, false, true, true);
            });
        });
    };
    ds.afterPost = refreshCodes;
    ds.afterDelete = refreshCodes;
    connect(&ds, &db::DataSet::stateChanged, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowInserted, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowRemoved, this, [this] { dsSourceStateChange(); });
    // Both grids report their focus to eventFilter, which switches the dataset that the add, save,
    // cancel and delete actions work on.
    DBViewTaxBreakdown->installEventFilter(this);
    DBView->installEventFilter(this);
    DBViewTaxBreakdown->setDataSet(qryTaxBreakdown_);
    ui::TGridColumn *code = DBViewTaxBreakdown->addColumn(QStringLiteral("CHILDTAXCODE"), QStringLiteral("Code"), 120, 1022);
    code->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    DBViewTaxBreakdown->addColumn(QStringLiteral("CHILDSEQUENCE"), QStringLiteral("Sequence"), 80);
    // The component's own description and rate, as the tax codes hold them.
    const auto component = [this](int row, const QString &column) -> QString {
        // Each call looks the child code up again, so description and rate follow a changed code
        // without being stored in the breakdown. A row whose code is still blank gives an empty
        // text without a query.
        const QString child = qryTaxBreakdown_->valueAt(row, QStringLiteral("CHILDTAXCODE")).toString();
        return child.isEmpty() ? QString()
                               : core::GetFieldValueByKey(QStringLiteral("TAXCODES"), column, child,
                                                          QStringLiteral("TAXCODE"));
    };
    ui::TGridColumn *description = DBViewTaxBreakdown->addColumn(QStringLiteral("TAXDESCRIPTION"), QStringLiteral("Description"), 250);
    description->calculatedValue = [component](int row) { return QVariant(component(row, QStringLiteral("CODEDESCRIPTION"))); };
    description->readOnly = true;
    ui::TGridColumn *rate = DBViewTaxBreakdown->addColumn(QStringLiteral("TAXRATE"), QStringLiteral("Rate"), 80);
    // A component without a tax code row has the rate 0.
    rate->calculatedValue = [component](int row) { return QVariant(component(row, QStringLiteral("TAXRATE")).toDouble()); };
    rate->readOnly = true;
}

void TfrmEditDefault::setUpGeneralLedger()
{
    pnlAccounting->show();
    m_glPathWarning = false;
    for (QWidget *b : std::initializer_list<QWidget *>{btnConnectTest, btnImport, btnExport, btnUpdate})
        b->show();
    edtURL->setDataBinding(qryTypes_, QStringLiteral("URLPATH"));
    edtDatabasePath->setDataBinding(qryTypes_, QStringLiteral("DATABASEPATH"));
    edtUsername->setDataBinding(qryTypes_, QStringLiteral("USERNAME"));
    // The secrets' columns hold their enciphered form: the clear text takes
    // only as many characters as the rule allows.
    for (const auto &[edit, column] : {std::pair<QLineEdit *, QString>{edtPassword, QStringLiteral("PASSWORD")},
                                       {edtAPIToken, QStringLiteral("APITOKEN")}}) {
        if (const SecretColumnRule *rule = FindSecretColumnRule(QStringLiteral("GENERALLEDGERSETTINGS"), column))
            edit->setMaxLength(rule->MaxLength);
    }
    edtPassword->setDataBinding(qryTypes_, QStringLiteral("PASSWORD"));
    edtAPIToken->setDataBinding(qryTypes_, QStringLiteral("APITOKEN"));
    edtPrivateKey->setDataBinding(qryTypes_, QStringLiteral("PRIVATEKEYPATH"));
    // When the main data module or its list of versions is absent, the box is still bound to its
    // field but offers no choices.
    if (core::TdmModule *dm = core::dmModule())
        if (core::RepositoryComboEditor *versions = dm->Repository->findCombo(QStringLiteral("EVOLUTIONLIVE_VERSION")))
            edtEvoVersion->setValues(versions->items);
    edtEvoVersion->setDataBinding(qryTypes_, QStringLiteral("DLLVERSION"));

    // These captions go by the company's style in SYSTEMMASTER. After a save setUpLedgerRow sets
    // them anew by the style of the row itself.
    const QString style = core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE"));
    if (m_offerDefault)
        lblDef1->setText(QStringLiteral("Default: ") + style);
    const bool evolution = style == QLatin1String("Sage Evolution Live");
    lblURL->setText(evolution ? QStringLiteral("Common Connection") : QStringLiteral("URL or Path"));
    lblPK->setText(evolution ? QStringLiteral("Database Connection") : QStringLiteral("Private Key"));
    lblEvoVersion->setVisible(evolution);
    edtEvoVersion->setVisible(evolution);
}

void TfrmEditDefault::runRowScript(const QString &Column)
{
    if (!qryTypes_->isActive() || qryTypes_->isEmpty())
        return;
    // findField gives null where the list query lacks the column, so the button then does nothing,
    // just as it does for a blank script.
    db::Field *f = qryTypes_->findField(Column);
    if (!f)
        return;
    // The text as it stands in the row, unsaved edits included.
    const QString script = f->asString();
    if (script.trimmed().isEmpty())
        return;
    core::scriptHost().RunScriptText(script);
}

void TfrmEditDefault::btnConnectTestClick()
{
    runRowScript(QStringLiteral("CONNECTIONSCRIPT"));
}

namespace {

// What the settings panel shows for an accounting-link style; a style not
// listed shows no panel.
struct LedgerStyle {
    const char *style;
    bool setup;
    bool userAndPassword;
    bool token;
    bool tokenMoved; // placed at 246 and 428 wide instead of 8 and 666
    const char *urlCaption;
    bool evolution; // the database connection and SDK version
};

// Read across a row: Xero shows Setup and the token but no user name and password, while Sage
// Evolution Live shows neither of these but does show the database connection and the SDK version.
// The table is static, so ledgerStyleOf can hand out pointers into it.
const LedgerStyle kLedgerStyles[] = {
    {"Xero", true, false, true, false, "URL or Path", false},
    {"MoneyWorks", false, true, false, false, "URL or Path", false},
    {"AccountRight Live Desktop", true, true, true, true, "URL or Path", false},
    {"AccountRight Live Cloud", true, true, true, true, "URL or Path", false},
    {"Quickbooks Online", true, false, true, false, "Common Connection", false},
    {"Sage Evolution Live", false, false, false, false, "Common Connection", true},
    {"NetSuite", true, false, false, false, "Account ID", false},
};

const LedgerStyle *ledgerStyleOf(const QString &Style)
{
    // The style is matched in full but in any letter case. The caller has to expect null for a
    // style that is not in the table.
    for (const LedgerStyle &s : kLedgerStyles)
        if (Style.compare(QLatin1String(s.style), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

QString TfrmEditDefault::currentDatabasePath() const
{
    core::TdmModule *dm = core::dmModule();
    return dm ? core::ConnectedSiteAndFile(*dm->IBDatabase) : QString();
}

void TfrmEditDefault::setUpLedgerRow()
{
    if (m_typeNumber != kGeneralLedgerType)
        return;
    // Everything is first put back to one base state and the row's style is applied over it.
    // Otherwise parts shown, moved or coloured for the style before would remain.
    pnlGLPath->hide();
    edtDatabasePath->setStyleSheet(QString());
    pnlAccounting->show();
    btnSetup->hide();
    lblPK->hide();
    edtPrivateKey->hide();
    lblEvoVersion->hide();
    edtEvoVersion->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{lblUsername, edtUsername, lblPassword, edtPassword, lblAPIToken,
                                                       edtAPIToken, pnlToken})
        w->show();
    // The numbers are unscaled pixels. The usual place runs from 8 to 8 + 666 = 674 and the moved
    // one from 246 to 246 + 428 = 674, so both end at the same right edge and the moved one leaves
    // room on its left.
    const auto placeToken = [this](int left, int width) {
        lblAPIToken->setGeometry(core::ScaleToScreenDPI(left), 0, core::ScaleToScreenDPI(width),
                                 core::ScaleToScreenDPI(18));
        edtAPIToken->setGeometry(core::ScaleToScreenDPI(left), core::ScaleToScreenDPI(20),
                                 core::ScaleToScreenDPI(width), core::ScaleToScreenDPI(22));
    };
    placeToken(8, 666);
    lblURL->setText(QStringLiteral("URL or Path"));

    const QString style = qryTypes_->isActive() && !qryTypes_->isEmpty()
                              ? qryTypes_->fieldByName(QStringLiteral("ACCLINKOUTPUTSTYLE")).asString()
                              : QString();
    const LedgerStyle *s = ledgerStyleOf(style);
    const bool evolution = s && s->evolution;
    // The list's own captions of the two columns follow the style too.
    if (ui::TGridColumn *url = DBView->columnByFieldName(QStringLiteral("URLPATH")))
        if (ui::TGridColumn *key = DBView->columnByFieldName(QStringLiteral("PRIVATEKEYPATH"))) {
            url->setCaption(evolution ? QStringLiteral("Common Connection") : QStringLiteral("URL or Path"));
            key->setCaption(evolution ? QStringLiteral("Database Connection") : QStringLiteral("Private Key"));
        }
    // An unlisted style hides the whole accounting panel, but the check of the database path
    // further down still runs for the row.
    if (!s) {
        pnlAccounting->hide();
    } else {
        btnSetup->setVisible(s->setup);
        for (QWidget *w : std::initializer_list<QWidget *>{lblUsername, edtUsername, lblPassword, edtPassword})
            w->setVisible(s->userAndPassword);
        pnlToken->setVisible(s->token);
        if (s->tokenMoved)
            placeToken(246, 428);
        lblURL->setText(QString::fromLatin1(s->urlCaption));
        lblPK->setText(evolution ? QStringLiteral("Database Connection") : QStringLiteral("Private Key"));
        lblPK->setVisible(evolution);
        edtPrivateKey->setVisible(evolution);
        lblEvoVersion->setVisible(evolution);
        edtEvoVersion->setVisible(evolution);
    }
    // The path shown in the edit is compared exactly, letter case included, with the path of the
    // connected database. Any difference turns it red and brings up the strip with the Refresh
    // button. Without a row there is nothing to compare.
    if (qryTypes_->isActive() && !qryTypes_->isEmpty() && edtDatabasePath->text() != currentDatabasePath()) {
        edtDatabasePath->setStyleSheet(QStringLiteral("color: red;"));
        pnlGLPath->show();
    }
}

void TfrmEditDefault::btnGLRefreshClick()
{
    if (!qryTypes_->isActive() || qryTypes_->isEmpty())
        return;
    // The row has to be in edit state before the path is set. The save follows at once, and its
    // afterPost runs setUpLedgerRow, which compares the paths again.
    common::EnsureDataSetEditing(*qryTypes_);
    qryTypes_->fieldByName(QStringLiteral("DATABASEPATH")).setValue(currentDatabasePath());
    postRow(*qryTypes_, DBView);
    // postRow can return with the row still in edit state, when the user chose to keep it unsaved.
    // The warning then stays.
    if (!qryTypes_->isEditing())
        pnlGLPath->hide();
}

void TfrmEditDefault::btnUpdateClick()
{
    if (!commitOpenCell())
        return;
    // The row is saved before the update, so that the refresh at the end meets no unsaved edits
    // and can show what the table holds after the update.
    postRow(*qryTypes_, DBView);
    // A row still in edit state was not saved, so neither the update nor the refresh may run.
    if (qryTypes_->isEditing() || qryTypes_->isEmpty())
        return;
    const QString style = qryTypes_->fieldByName(QStringLiteral("ACCLINKOUTPUTSTYLE")).asString();
    const QString version = qryTypes_->fieldByName(QStringLiteral("SCRIPTVERSION")).asString();
    accountingScriptUpdater()(style, version, false, false);
    common::RefreshDataSet(*qryTypes_, false, true, true);
}

AccountingScriptUpdater &accountingScriptUpdater()
{
    // The function object is static and handed out by reference, so assigning to
    // accountingScriptUpdater() replaces the update for the rest of the run. The one set here
    // answers false when there is no main data module.
    static AccountingScriptUpdater updater = [](const QString &Style, const QString &Version, bool Silent,
                                                bool NoLatestMessage) {
        core::TdmModule *dm = core::dmModule();
        return dm && dm->UpdateAccountingScript(Style, Version, Silent, NoLatestMessage);
    };
    return updater;
}

void TfrmEditDefault::ShowDefaultPanel(bool Visible)
{
    // Without a default the strip is not hidden but shrinks from 30 to 5, which leaves a narrow
    // margin above the grid. lblDef2 is not touched here: FormCreate shows it only for types with
    // two defaults.
    pnlDefault->setFixedHeight(core::ScaleToScreenDPI(Visible ? 30 : 5));
    btnDefault->setVisible(Visible);
    lblDef1->setVisible(Visible);
}

void TfrmEditDefault::FormCreate()
{
    lblDef2->hide();
    ShowDefaultPanel(m_offerDefault);
    // The events are bound before BuildTableSQL opens the dataset, so that the opening itself
    // already updates the record actions.
    bindDataSetEvents();
    dsSourceStateChange();
    if (!m_definition) {
        // No definition: no list query and no columns.
        VGrid->hide();
        return;
    }
    const TypeDefinition &d = *m_definition;
    if (m_offerDefault && d.HasDefault()) {
        // A second default column means that sales and purchasing keep separate defaults. The
        // first column then holds the sales one.
        if (d.SecondDefaultColumn.isEmpty()) {
            lblDef1->setText(QStringLiteral("Default: ") + core::GetSystemMasterValue(d.DefaultColumn));
        } else {
            lblDef1->setText(QStringLiteral("Sales Default: ") + core::GetSystemMasterValue(d.DefaultColumn));
            lblDef2->setText(QStringLiteral("Purchase Default: ") + core::GetSystemMasterValue(d.SecondDefaultColumn));
            lblDef2->show();
        }
    }
    setWindowTitle(d.Title);
    // The dataset has to be open before the steps below: the columns are built from it, and
    // setUpTaxCodes reads the current tax code.
    BuildTableSQL();
    if (d.TypeNumber == kUserReportLayoutsType)
        // The company column offers the companies of the company list.
        if (core::RepositoryComboEditor *companies = core::dmModule()->Repository->findCombo(QStringLiteral("CompanyId")))
            companies->items = core::GetCompanyNameList();
    if (d.TypeNumber == kTaxCodesType)
        setUpTaxCodes();
    else if (d.TypeNumber == kGeneralLedgerType)
        setUpGeneralLedger();

    const TypeColumnsSpec spec{d.TypeNumber, d.ColumnCaptions, d.ColumnEditors, d.ColumnFilteringAndSorting};
    if (!d.IsRulesTable()) {
        ListGrid->show();
        VGrid->hide();
        DBView->setDataSet(qryTypes_);
        const int wanted = BuildListGridColumns(*DBView, *qryTypes_, spec);
        // Locks address columns by position, so they can be applied only when the columns exist.
        applyKeyLocks(d.KeyLocks.AtBuild);
        installRecordRules();
        // The grid's width is the one the form's layout gives it at the
        // form's own size; only columns wider than that widen the form.
        if (layout())
            layout()->activate();
        // The columns can ask for more than the grid has. The form then grows to the wanted width
        // less 20 plus 150, but never becomes narrower than it is.
        if (wanted > ListGrid->width()) {
            // Never past the screen: what does not fit scrolls in the grid,
            // and the buttons stay in sight.
            int widest = std::max(width(), wanted - 20 + 150);
            if (QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
                // The window's frame, before it is first shown a guess.
                const int frame = frameGeometry().width() > geometry().width()
                                      ? frameGeometry().width() - geometry().width()
                                      : 16;
                // With a form of 784 and a wanted width of 900, widest is max(784, 900 - 20 + 150)
                // = 1030. On a screen with 1024 available and a frame of 16 it is cut to 1008.
                widest = std::min(widest, shown->availableGeometry().width() - frame);
            }
            resize(widest, height());
        }
        acAdd->setVisible(true);
        acDelete->setVisible(true);
    } else {
        ListGrid->hide();
        VGrid->show();
        VGrid->setDataSet(qryTypes_);
        BuildVerticalGridRows(*VGrid, *qryTypes_, spec);
        // A rules table is a set of settings whose values can be changed, so rows are neither
        // added nor deleted.
        acAdd->setVisible(false);
        acDelete->setVisible(false);
    }
    // This comes after the widening above, so for this type 792 replaces whatever width was worked
    // out there.
    if (d.TypeNumber == kGeneralLedgerType)
        resize(792, height());
    dsSourceStateChange();
}

void TfrmEditDefault::BuildTableSQL()
{
    const TypeDefinition &d = *m_definition;
    // The columns' captions and editors go by their place in the list: a
    // table's own select names the catalogue's columns, so that a computed
    // name another part reads the table by shifts none of them.
    QString sql = d.ListQuery;
    // With the column names CODE and NAME, "select * from UNITS order by CODE" becomes "select
    // CODE, NAME from UNITS order by CODE". A query that does not begin with exactly this text, in
    // any letter case, is used as it stands.
    const QString everyColumn = QStringLiteral("select * from ");
    if (sql.startsWith(everyColumn, Qt::CaseInsensitive) && !d.ColumnNames.isEmpty())
        sql = QStringLiteral("select ") + d.ColumnNames.join(QStringLiteral(", ")) + QStringLiteral(" from ")
            + sql.mid(everyColumn.size());
    qryTypes_->setSelectSql(sql);
    switch (d.Parameter) {
    case TypeParameter::None:
        break;
    case TypeParameter::CurrentUser:
        qryTypes_->setParam(d.ParameterName, core::run().CurrentUserName);
        break;
    case TypeParameter::ParentKeyText:
        qryTypes_->setParam(d.ParameterName, m_parentKey);
        break;
    case TypeParameter::ParentKeyNumber:
        qryTypes_->setParam(d.ParameterName, m_parentKey.toDouble());
        break;
    }
    // The statements that write back cover exactly the columns of the list
    // query, identified by the type's key column.
    qryTypes_->setUpdateTable(d.TableName);
    qryTypes_->setKeyFields({d.KeyColumn});
    // The codec pairs the function for the stored form with the one for the clear text, so the
    // grid and the edits deal in clear text while the table holds the enciphered form. It has to
    // be set before open(), so that the first rows read already pass through it.
    for (const QString &secret : d.SecretColumns)
        qryTypes_->setColumnCodec(secret, {&StoredSecret, &ClearSecret});
    qryTypes_->open();
    // Only a list query that includes this column draws a new row's key from the generator. Other
    // types keep the key that is entered.
    if (qryTypes_->findField(QStringLiteral("SYSUNIQUEID")))
        qryTypes_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
}

void TfrmEditDefault::bindDataSetEvents()
{
    db::SqlDataSet &ds = *qryTypes_;
    ds.afterEdit = [this](db::DataSet &d) {
        m_recordsTouched = true;
        try {
            // The first field's value is kept as it was when the edit began. By the time of the
            // save the user may have changed it, and ValidateTypeRecord needs the old one. If it
            // cannot be read, it counts as empty, as for a new row.
            m_editStartKey = d.fieldCount() > 0 ? d.field(0).asString() : QString();
        } catch (const std::exception &) {
            m_editStartKey.clear();
        }
    };
    ds.onNewRecord = [this](db::DataSet &d) {
        // The flag lives from here to the save or the cancel. afterPost takes it and clears it in
        // one step, so that a later edit of the same row is not treated as a new one.
        m_newRecordPending = true;
        m_editStartKey.clear();
        // The order matters, since a later step may overwrite an earlier one: the parameter's
        // field, the type's fixed defaults, then the computed ones. The parameter's field has to
        // be filled, because the list selects by it and the new row would otherwise drop out of
        // the list at the next refresh.
        if (m_definition && !m_definition->ParameterField.isEmpty())
            if (db::Field *f = d.findField(m_definition->ParameterField)) {
                switch (m_definition->Parameter) {
                case TypeParameter::CurrentUser: f->setValue(core::run().CurrentUserName); break;
                case TypeParameter::ParentKeyText: f->setValue(m_parentKey); break;
                case TypeParameter::ParentKeyNumber: f->setValue(m_parentKey.toDouble()); break;
                case TypeParameter::None: break;
                }
            }
        for (const auto &[field, value] : newRecordDefaults(m_definition ? m_definition->TypeNumber : -1))
            if (db::Field *f = d.findField(QString::fromLatin1(field)))
                f->setValue(value);
        setComputedDefaults(d);
        if (m_definition)
            applyKeyLocks(m_definition->KeyLocks.OnNewRecord);
    };
    ds.afterInsert = [this](db::DataSet &d) {
        m_recordsTouched = true;
        // The first place to type: the first setting, or the first column.
        if (VGrid->isVisible()) {
            VGrid->setFocus();
            VGrid->setCurrentIndex(VGrid->model()->index(0, 0));
        } else if (DBView->isVisible() && !DBView->visibleColumns().isEmpty()) {
            // The model counts hidden columns too, so the first visible column is looked up in the
            // full list. If only the first column is hidden, the index is 1 and not 0.
            const int column = int(DBView->columns().indexOf(DBView->visibleColumns().first()));
            DBView->setFocus();
            DBView->setCurrentIndex(DBView->model()->index(d.recNo(), column));
        }
    };
    ds.beforePost = [this](db::DataSet &d) {
        // A refusal is thrown from here and stops the save. The callback lets the validation
        // update the default shown above the grid when it reports a new name for it.
        if (m_definition)
            ValidateTypeRecord(*m_definition, d, m_editStartKey, [this](bool Sales, const QString &NewName) {
                if (Sales)
                    lblDef1->setText(QStringLiteral("Sales Default: ") + NewName);
                else
                    lblDef2->setText(QStringLiteral("Purchase Default: ") + NewName);
            });
        // A secret too long for its column is refused in words, before the
        // engine would refuse it in its own.
        if (m_definition)
            for (const QString &secret : m_definition->SecretColumns)
                CheckSecretFits(m_definition->TableName, d, secret);
    };
    ds.afterPost = [this](db::DataSet &d) {
        if (m_definition)
            applyKeyLocks(m_definition->KeyLocks.AfterSave);
        // The pending flag is cleared whatever the follow-up does.
        const bool newRecord = std::exchange(m_newRecordPending, false);
        // A new additional field shows on its module's screen only without
        // the layout stored before it.
        if (newRecord && m_typeNumber == kAdditionalFieldDefinitionsType)
            if (db::Field *module = d.findField(QStringLiteral("MODULENAME")))
                ResetAdditionalFieldLayout(module->asString());
        afterTypeRecordPost(newRecord);
    };
    ds.afterCancel = [this](db::DataSet &) {
        if (m_definition)
            applyKeyLocks(m_definition->KeyLocks.AfterCancel);
        m_newRecordPending = false;
    };
    ds.beforeDelete = [this](db::DataSet &d) {
        // m_deletedField is filled while the record still exists, because afterDelete needs it
        // when the record is gone. Abort stops the delete when the user declines.
        if (m_definition && !ConfirmTypeRecordDelete(*m_definition, d, m_deletedField))
            throw db::Abort();
    };
    ds.afterDelete = [this](db::DataSet &d) {
        if (m_typeNumber != kBlockedTimesType)
            common::RefreshDataSet(d, false, false, true);
        AfterTypeRecordDelete(m_deletedField);
    };
    ds.onFieldChange = [this](db::DataSet &, db::Field &f) {
        // The two "Add Lookup by ..." entries are commands, not screen names, and the method
        // called here replaces them with a real name. Should that write raise this event again, a
        // text such as "Lookup-ITEMS" matches neither command and the method returns at once.
        if (m_typeNumber == kScreenFilterType && f.name().compare(QLatin1String("SCREENNAME"), Qt::CaseInsensitive) == 0)
            FilterScreensComboPropertiesCloseUp(f.asString());
    };
    connect(&ds, &db::DataSet::stateChanged, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::opened, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::closed, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowInserted, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowRemoved, this, [this] { dsSourceStateChange(); });
}

void TfrmEditDefault::dsSourceStateChange()
{
    // Closed while another type is being set up: the actions stay as they are.
    db::SqlDataSet *ds = activeDataSet();
    if (ds->state() != db::DataSetState::Inactive)
        ui::applyRecordActionStates(MasterActions, ds);
}

bool TfrmEditDefault::eventFilter(QObject *Watched, QEvent *Event)
{
    // The grid that takes the focus is the one the actions work on.
    if (Event->type() == QEvent::FocusIn && m_typeNumber == kTaxCodesType) {
        if (Watched == DBViewTaxBreakdown)
            setTaxBreakdownActive(true);
        else if (Watched == DBView)
            setTaxBreakdownActive(false);
    }
    // The event is only watched, not consumed: the base class decides, so the grids handle their
    // focus as usual.
    return TScreenForm::eventFilter(Watched, Event);
}

void TfrmEditDefault::applyKeyLocks(const QList<ColumnLock> &Locks)
{
    if (!m_definition || m_definition->IsRulesTable())
        return;
    // Positions count all columns, hidden ones included, in the order of the list query. A
    // position past the end gives null and is skipped. A list of locks changes only the columns it
    // names, so the others keep the state that an earlier list gave them.
    const QList<ui::TGridColumn *> columns = DBView->columns();
    for (const ColumnLock &lock : Locks)
        if (ui::TGridColumn *c = columns.value(lock.Position))
            c->readOnly = !lock.Open;
}

void TfrmEditDefault::setComputedDefaults(db::DataSet &Record)
{
    switch (m_typeNumber) {
    case kGeneralLedgerType:
        if (core::TdmModule *dm = core::dmModule())
            Record.fieldByName(QStringLiteral("DATABASEPATH")).setValue(core::ConnectedSiteAndFile(*dm->IBDatabase));
        break;
    case kTimesheetAssetsType: {
        // The time-sheet line the assets are linked to.
        const QString line = m_parentKey;
        // Batch number and hours are copied from the time-sheet line whose SYSUNIQUEID is the
        // parent key. For a line of 7.5 hours a new asset starts with 7.5 allocated hours, which
        // the user can then reduce.
        Record.fieldByName(QStringLiteral("TIMESHEETBATCHNO"))
            .setValue(core::GetIntegerFieldByKey(QStringLiteral("TIMESHEETLINES"), QStringLiteral("TIMESHEETBATCHNO"),
                                                 line, QStringLiteral("SYSUNIQUEID"), true));
        Record.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(line.toLongLong());
        Record.fieldByName(QStringLiteral("ALLOCATEDHOURS"))
            .setValue(core::GetFloatFieldByKey(QStringLiteral("TIMESHEETLINES"), QStringLiteral("HOURSWORKED"), line,
                                               QStringLiteral("SYSUNIQUEID")));
        break;
    }
    default:
        break;
    }
}

void TfrmEditDefault::afterTypeRecordPost(bool NewRecord)
{
    Q_UNUSED(NewRecord);
    switch (m_typeNumber) {
    case kTaxCodesType: {
        // The code as now stored (the database may have changed it).
        QTimer::singleShot(0, this, [this] {
            core::RunHandler([this] {
                if (qryTypes_->isActive() && !qryTypes_->isEditing())
                    common::RefreshDataSet(*qryTypes_, false, true, true);
            });
        });
        break;
    }
    case kCurrencyCodesType:
        core::LoadCurrencySymbols();
        break;
    case kGeneralLedgerType:
        // The save may have changed the row's style or its path, so the panel, the captions and
        // the path warning are worked out again.
        setUpLedgerRow();
        break;
    case kItemRulesType:
        // The wait message of the site-costing question.
        core::HideProgress();
        applyContainerTracking();
        break;
    default:
        break;
    }
}

void TfrmEditDefault::applyContainerTracking()
{
    // This is a reference: each assignment to inMemory changes the setting of the whole run.
    QString &inMemory = common::commonSettings().ContainerTrackingStyle;
    const QString saved = qryTypes_->fieldByName(QStringLiteral("CONTAINERTRACKING")).asString();
    // A blank, an unchanged or a switched-off mode needs no check, and "No Tracking" takes effect
    // at once. The test for an unchanged mode also ends the recursion: the postRow below runs
    // afterPost and so this method again, and by then the saved mode equals the one in memory.
    if (saved.isEmpty() || saved == inMemory || saved == QLatin1String("No Tracking")) {
        inMemory = saved.isEmpty() ? inMemory : saved;
        return;
    }
    core::ShowWaitMessage(QStringLiteral("Applying Container Tracking..."));
    QString refusal;
    try {
        // The new mode is already saved when the procedure runs. A refusal arrives as a DbError,
        // and its text is kept for the message at the end, after the mode has been put back.
        core::ExecuteStoredProcedure(QStringLiteral("CONTAINERTRACKING_CHECK"));
    } catch (const db::DbError &e) {
        refusal = procedureMessage(e);
    }
    if (refusal.isEmpty()) {
        inMemory = saved;
        core::HideProgress();
        return;
    }
    // The mode goes back to what the items are tracked by now; the wait
    // message closes even when that save is refused.
    try {
        // If the run works with mode A and the refused row says B, the row is put back to A here
        // and the setting in memory never changes.
        qryTypes_->edit();
        qryTypes_->fieldByName(QStringLiteral("CONTAINERTRACKING")).setValue(inMemory);
        postRow(*qryTypes_, nullptr);
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    // Why the mode did not change.
    core::ShowMessageDialog(refusal, core::MsgKind::Error, ui::BtnOK);
}

namespace {

// The grid of the type that is shown, with a cell editor open in it.
QAbstractItemView *editingView(std::initializer_list<QAbstractItemView *> views)
{
    // indexWidget() gives the editor of the current cell, or null when none is open. The
    // visibility test leaves out the grid that the type does not use.
    for (QAbstractItemView *view : views)
        if (view && view->isVisible() && view->indexWidget(view->currentIndex()))
            return view;
    return nullptr;
}

} // namespace

bool TfrmEditDefault::commitOpenCell()
{
    // A text refused as the focus left its cell is still to be corrected.
    if (DBView->editorDelegate()->refusing() || VGrid->editorDelegate()->refusing())
        return false;
    QAbstractItemView *view = editingView({DBView, VGrid});
    if (!view)
        return true;
    // The editor is fetched before the commit because closeEditor needs its pointer afterwards.
    QWidget *editor = view->indexWidget(view->currentIndex());
    if (!ui::commitOpenCell(view))
        return false;
    // The commit writes the value, but the editor is closed separately by sending the delegate's
    // signal. NoHint keeps the view from moving on to another cell.
    emit view->itemDelegateForIndex(view->currentIndex())->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void TfrmEditDefault::dropOpenCell()
{
    // The editor closes without its text being written. Left open, it would still hold the entry
    // after the cancel and could write it into the row later.
    if (QAbstractItemView *view = editingView({DBView, VGrid}))
        emit view->itemDelegateForIndex(view->currentIndex())
            ->closeEditor(view->indexWidget(view->currentIndex()), QAbstractItemDelegate::RevertModelCache);
}

void TfrmEditDefault::acAddExecute()
{
    core::RunHandler([this] {
        // A false answer means that a text in the open cell was refused. The add stops there, so
        // the user can correct the text in its own row.
        if (!commitOpenCell())
            return;
        if (activeDataSet()->isActive())
            common::AppendDataSetRecord(*activeDataSet());
    });
}

void TfrmEditDefault::acSaveExecute()
{
    core::RunHandler([this] {
        // The grid passed along has to be the one that shows the active dataset, because postRow
        // takes the caption for a missing value from it.
        if (commitOpenCell())
            postRow(*activeDataSet(), m_taxBreakdownActive ? DBViewTaxBreakdown : DBView);
    });
}

void TfrmEditDefault::acCancelExecute()
{
    core::RunHandler([this] {
        // The open cell is dropped and not committed: a commit could refuse a text that is about
        // to be thrown away and so block the cancel.
        dropOpenCell();
        common::CancelDataSetWithConfirm(*activeDataSet());
    });
}

void TfrmEditDefault::acDeleteExecute()
{
    core::RunHandler([this] {
        if (!commitOpenCell())
            return;
        // This question concerns only a row whose style is "Xero" and comes before the delete is
        // started. Any answer but Yes leaves the row alone.
        if (m_typeNumber == kGeneralLedgerType && qryTypes_->isActive() && !qryTypes_->isEmpty()
            && qryTypes_->fieldByName(QStringLiteral("ACCLINKOUTPUTSTYLE")).asString() == QLatin1String("Xero")
            && core::ShowMessageDialog(QStringLiteral("This will Delete the GL Settings Record Immediately and "
                                                      "Disconnect the App from Xero within 24 Hours\n"
                                                      "Are you sure you wish to continue?"),
                                       core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
                   != ui::mrYes)
            return;
        common::DeleteRecordWithConfirm(*activeDataSet());
    });
}

void TfrmEditDefault::writeDefault(const QString &Column, QLabel *Label, const QString &Prefix)
{
    if (!commitOpenCell())
        return;
    // The row is saved first, so that the default cannot name a code that exists only on the
    // screen.
    if (qryTypes_->isEditing()) {
        postRow(*qryTypes_, DBView);
        // The user kept the row unsaved: it cannot become the default.
        if (qryTypes_->isEditing())
            return;
    }
    // With an empty list, or without the source field, the value stays empty and is written all
    // the same, which blanks the default and its label.
    QString value;
    if (qryTypes_->isActive() && !qryTypes_->isEmpty())
        if (db::Field *f = qryTypes_->findField(m_definition->DefaultSourceColumn))
            value = f->asString();
    core::SetSystemMasterValue(Column, value);
    Label->setText(Prefix + value);
}

void TfrmEditDefault::btnDefaultClick()
{
    if (!m_definition || !m_definition->HasDefault())
        return;
    if (!m_definition->SecondDefaultColumn.isEmpty()) {
        // With two defaults the button itself writes nothing. The menu entry chosen calls
        // SetDefaultFromMenu, which picks the column.
        common::PopupMenuBelowButton(btnDefault, mnuSetDefOpt);
        return;
    }
    writeDefault(m_definition->DefaultColumn, lblDef1, QStringLiteral("Default: "));
}

void TfrmEditDefault::SetDefaultFromMenu(bool Sales)
{
    if (!m_definition || m_definition->SecondDefaultColumn.isEmpty())
        return;
    if (Sales)
        writeDefault(m_definition->DefaultColumn, lblDef1, QStringLiteral("Sales Default: "));
    else
        writeDefault(m_definition->SecondDefaultColumn, lblDef2, QStringLiteral("Purchase Default: "));
}

void TfrmEditDefault::FilterScreensComboPropertiesCloseUp(const QString &Text)
{
    QString screen;
    if (Text.contains(QLatin1String("Add Lookup by Tablename"))) {
        QString table;
        if (!SelectTableName(table))
            return;
        // Choosing the table ITEMS gives the screen name "Lookup-ITEMS". The choice by index below
        // is taken without a prefix, and a cancelled choice returns before anything is written.
        screen = QStringLiteral("Lookup-") + table;
    } else if (Text.contains(QLatin1String("Add Lookup by Index"))) {
        QString index;
        if (!SelectLookupIndex(index))
            return;
        screen = index;
    } else {
        return;
    }
    common::EnsureDataSetEditing(*qryTypes_);
    qryTypes_->fieldByName(QStringLiteral("SCREENNAME")).setValue(screen);
    // The condition is what the user types next.
    if (ui::TGridColumn *c = DBView->columnByFieldName(QStringLiteral("FILTERCONDITION"))) {
        const int column = int(DBView->columns().indexOf(c));
        // Opening the condition's editor waits for the next turn of the event loop, since the
        // editor of the screen name may still be closing. The record number is read when the timer
        // fires, so the cell belongs to the row that is current then.
        QTimer::singleShot(0, this, [this, column] {
            const QModelIndex at = DBView->model()->index(qryTypes_->recNo(), column);
            DBView->setFocus();
            DBView->setCurrentIndex(at);
            DBView->edit(at);
        });
    }
}

void TfrmEditDefault::TempOnButtonClick(const QString &FieldName, QObject *ColumnOrRow)
{
    if (!qryTypes_->isActive())
        return;
    // The action was attached when the column or row was built. It is passed as a QObject because
    // a list column and a row of the vertical grid share no closer type here.
    switch (ButtonActionOf(ColumnOrRow)) {
    case ButtonAction::Lookup:
        // The tag property carries the number of the lookup to open. Without a tag it reads as 0.
        LookupButtonClick(ColumnOrRow->property("tag").toInt(), ButtonCaptionOf(ColumnOrRow), FieldName, *qryTypes_);
        break;
    case ButtonAction::TypeButton:
        TypeButtonClick(m_typeNumber, FieldName, *qryTypes_, m_buttonState);
        break;
    case ButtonAction::ComputerBrowser:
        ComputerButtonClick(FieldName, *qryTypes_);
        break;
    case ButtonAction::None:
        break;
    }
}

bool TfrmEditDefault::FormClose()
{
    if (!commitOpenCell())
        return false;
    if (!qryTypes_->isEditing())
        return true;
    // saved turns true only when postRow returns and the row has left the edit state. An error,
    // which RunHandler reports, leaves it false, and so does a user who keeps the row unsaved.
    bool saved = false;
    core::RunHandler([&] {
        postRow(*qryTypes_, DBView);
        saved = !qryTypes_->isEditing();
    });
    return saved;
}

void TfrmEditDefault::reloadAfterClose()
{
    // The types listed here feed menus, shortcuts, scripts or settings that the run holds outside
    // the table. They are loaded again on closing even when nothing was changed.
    switch (m_typeNumber) {
    case kCustomLinksType:
        core::BuildCustomMenus(false, -1);
        break;
    case kScreenDataScriptsType:
        if (core::scriptHostInstalled())
            core::scriptHost().LoadSystemDataScripts();
        // m_recordsTouched is set by afterEdit and afterInsert, so the scripts are reloaded in any
        // case but the message appears only if a row was edited or added.
        if (m_recordsTouched)
            core::ShowInformationMessage(kScreenDataScriptsWarning);
        break;
    case kUserDefinedMenusType:
        if (core::TfrmMain *main = core::frmMain())
            main->CreateCustomMenus();
        break;
    case kSystemShortcutsType:
        if (core::loginServices().LoadUserShortcuts)
            core::loginServices().LoadUserShortcuts();
        break;
    case kItemRulesType:
        // The mode is read from the table and not from the screen, so the run ends up with what is
        // really stored, whatever the check did.
        common::commonSettings().ContainerTrackingStyle =
            core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("CONTAINERTRACKING"));
        break;
    default:
        break;
    }
}

void TfrmEditDefault::closeEvent(QCloseEvent *event)
{
    // The flag keeps a further close event from saving and reloading a second time.
    if (!m_closed) {
        // A pending edit is saved, never dropped; a refused save keeps the
        // window open with the user's entries.
        if (!FormClose()) {
            event->ignore();
            return;
        }
        m_closed = true;
        // The flag is already set, so an error in the reload is reported but does not keep the
        // window open.
        core::RunHandler([this] { reloadAfterClose(); });
        qryTypes_->close();
    }
    TScreenForm::closeEvent(event);
}

void ShowTypesEditor(int TypeNumber, bool OfferDefault, const QString &ParentKey)
{
    auto *form = new TfrmEditDefault(TypeNumber, OfferDefault, ParentKey);
    common::PrepareScreen(form);
    // This screen opens centred on the screen, not on the main window.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a screen area 1920 wide, a form of 784 starts (1920 - 784) / 2 = 568 from the left.
        // max() with 0 keeps the left and top edges in view when the form is larger than the area.
        form->move(area.left() + std::max(0, (area.width() - form->width()) / 2),
                   area.top() + std::max(0, (area.height() - form->height()) / 2));
    }
    RunScreenModally(form);
    // The settings just edited may name another database, so the link is checked again once the
    // screen is closed.
    if (TypeNumber == kGeneralLedgerType)
        core::RunHandler([] { CheckAccountingLinkDatabase(); });
}

void CheckAccountingLinkDatabase()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return;
    const QString style = core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE"));
    QString ledger;
    // The link matches only if the script host finds a path for the style and that path equals the
    // connected database exactly. When no path is found, && stops before the comparison and the
    // flag becomes false.
    core::coreSettings().AccLinkDatabaseMatches = core::scriptHost().GetLedgerDatabasePath(style, ledger)
                                                  && ledger == core::ConnectedSiteAndFile(*dm->IBDatabase);
    // The timer is configured last, when the flag already has its new value.
    core::ConfigureAccLinkTimer();
}

} // namespace setup
