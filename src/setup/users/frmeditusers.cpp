/*
 * Runs the Users setup screen: a tabbed window that lists the rows of USERMASTER and edits the
 * selected one, its rights, options, desktop views, workflow drawings and operations-centre
 * exclusions. The users dataset is the master; the workflow and exclusion lists follow its current
 * row, and the rights grid is an in-memory table unpacked from two text columns of that row and
 * packed back after a tick. The page shown, and on the Workflow page the box last focused, decide
 * which dataset Add, Save, Cancel and Delete act on. Leaving a page posts what was being edited
 * there, and a post of the user row passes its result on to inheriting users and to the signed-in
 * user's settings in memory. Closing settles pending rows first and then compares desktop and
 * workflow columns with their values at opening to decide what the running desktop must rebuild.
 */
#include "core/coresettings.h"
#include "setup/users/frmeditusers.h"

#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/recordscreen.h"
#include "core/actionhandlers.h"
#include "core/desktophost.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/settingsreaders.h"
#include "core/systemsettings.h"
#include "core/userrights.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "setup/setupscreens.h"
#include "setup/users/frmnewuser.h"
#include "setup/users/userrules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

namespace {

// Asked once on closing for the user row, the workflow row and the exclusion row together; Yes
// posts each one being edited and No cancels each of them.
const QString kSaveQuestion = QStringLiteral("Do you wish to save pending changes?");
// The initial password is an installation setting and is never shown.
const QString kResetQuestion = QStringLiteral("Reset This User's Password To the default password");
// Shown only when the post has ended the edit, so the user is not told of a reset that was not
// stored.
const QString kResetDone = QStringLiteral("User's Password Reset To the default password");
const QString kApplyDesktopQuestion = QStringLiteral("Do you wish to apply Desktop View changes now?");
// This name joins the Filename column to the browse button: the column carries it as
// repositoryName and the registered button item as its name. Both must use this constant, or the
// column no longer finds its button.
const QString kWorkflowFileEditor = QStringLiteral("WorkflowFileName");
const QString kStartOnWorkflow = QStringLiteral("Start on Workflow when Desktop Views are also enabled");

// The rows of the Options page.
enum class OptionEditor { Switch, Lookup, Currency, OpsCentreType, EmailClient, Text };
// A row given only a field and a caption is a check box with lookup 0. The field must be a column
// of the users dataset, since all the option grids are bound to it; the lookup number is handed to
// the grid row whatever the editor.
struct OptionRow {
    const char *field;
    const char *caption;
    OptionEditor editor = OptionEditor::Switch;
    int lookup = 0;
};
// The name becomes the object name of the group's grid, and with "btn" in front that of its header
// button. Two names are also tested when the page is built: "OptionsGrid" is remembered for hiding
// rows, and "GridOptionsGrid" gets the Reset buttons below it. Renaming either one here loses that
// behaviour.
struct OptionGroup {
    const char *name;
    const char *caption;
    bool expanded;
    QList<OptionRow> rows;
};
// The fixed choices for DEFAULTOCCOMPANYTYPE; its combo is set to list-only, so a new type can be
// picked once it is added here.
const QStringList kOpsCentreCompanyTypes = {
    QStringLiteral("Customer"),      QStringLiteral("Supplier"), QStringLiteral("Customer Asset"),
    QStringLiteral("Sales"),         QStringLiteral("Jobs"),     QStringLiteral("Purchasing"),
    QStringLiteral("Manufacturing"), QStringLiteral("Un-Assigned Emails"), QStringLiteral("To Do")};
// The order here is the order on screen. The rows hidden for administrators are looked up in the
// first group's grid alone, so moving COPYSECURITYRIGHTS, COPYSECURITYUSERNAME or REMOVEUSERS to
// another group would leave them visible to everyone.
const QList<OptionGroup> kOptionGroups = {
    {"OptionsGrid", "General Options", true,
     {{"NOALERTDISPLAYONSTARTUP", "Alert Screen is not displayed on Login"},
      {"ANNOUNCEMENTREADFLAG", "Flag Announcements as Read"},
      {"NOGLPOSTING", "No External GL Posting"},
      {"REMOVEUSERS", "Allow remove active users"},
      {"ALLOWAPPROVALS", "Allow Approvals"},
      {"ALLOWSITECHANGE", "Allow Site Change"},
      {"ALLOWPURCHASEAPPROVALS", "Allow Purchase Approvals"},
      {"ALLOWINVENTORYSITECHANGE", "Allow Inventory Site Change"},
      {"POSBLINDEOD", "Blind POS End of Day"},
      {"INVENTORYFORSITE", "Inventory Availability by Site"},
      {"DISABLEPLANTVIEWEDIT", "Disable Graphical Plant View Editing"},
      {"CUSTOMERONLYPROSPECT", "Can only Create Prospect"},
      {"DISABLEPREVIEWEXPORT", "Disable Report Preview Export"},
      {"DEFAULTPOSSITENAME", "User Site Name", OptionEditor::Lookup, 1018},
      {"PROFILENAME", "Default Assignment Profile", OptionEditor::Lookup, 1210},
      {"DEFAULTOCCOMPANYTYPE", "Default Ops Centre Company Type", OptionEditor::OpsCentreType},
      {"PURCHASEORDERLIMIT", "Purchase Order Alert Limit", OptionEditor::Currency},
      {"LOGINSCRIPTNAME", "Login Script", OptionEditor::Lookup, 1229},
      {"RESTRICTINVENTORYFORSITE", "Restrict Inventory Transactions to User Site"},
      {"COPYSECURITYRIGHTS", "Inherit Security"},
      {"COPYSECURITYUSERNAME", "Inherit From", OptionEditor::Lookup, 1123}}},
    {"TileOptionsGrid", "Tile Options", true,
     {{"TURNOFFTILES", "Turn Off Tile Display"},
      {"COLLECTIONNAME", "Tile Collection Name", OptionEditor::Lookup, 1256}}},
    {"GridOptionsGrid", "Grid Options", true,
     {{"SAVEGRIDLAYOUT", "Save Grid Layouts"},
      {"ALLOWLISTCONFIG", "List Customizing"},
      {"SAVELISTFILTER", "Save List Filter Conditions"},
      {"AUTOACTIVATEFILTER", "Auto Activate Filtering & Sorting"},
      {"DISABLEGRIDOUTPUTS", "Disable Grid Print / Export"}}},
    {"PriceOptionsGrid", "Costs & Prices ", false,
     {{"ALLOWCHANGINGCUSTOMERPRICE", "Allow change of Customer calculated Prices"},
      {"HIDEDESCRIPTORBUYPRICES", "Hide Descriptor Buy Price"},
      {"HIDEITEMBUYPRICES", "Hide Item Buy Price"},
      {"HIDEASSEMBLYCOSTS", "Hide Assembly Costs"},
      {"DISPLAYSALESCOSTS", "Display Sales Costs"},
      {"HIDERECEIPTCOST", "Hide Purchase Receipt Cost"},
      {"CANNOTCHANGEORDERPRICES", "Cannot change order prices"},
      {"ENABLEOPTIONPRICECHANGE", "Enable Option Price Change"},
      {"ALLOWPRICINGMATRIXEXCLUSION", "Allow Pricing Matrix Exclusions"}}},
    {"EmailOptionsGrid", "Email", false,
     {{"EMAILCLIENTTYPE", "Email Client", OptionEditor::EmailClient},
      {"INCLUDEOLSIGNATURE", "Incl Signature (Outlook)"},
      {"EMAILPREFIX", "Prefix", OptionEditor::Text},
      {"EMAILADDRESS", "Email Address", OptionEditor::Text}}},
};
// Shown for users who are not administrators only.
const char *const kNonAdministratorRows[] = {"COPYSECURITYRIGHTS", "COPYSECURITYUSERNAME", "REMOVEUSERS"};

// The quadrants of the desktop views, by their digit.
const char *const kQuadrants[] = {"Top Left", "Top Right", "Bottom Left", "Bottom Right"};

// Columns a copied user does not take from the user it copies.
bool copiedColumn(const QString &name)
{
    // The names are in upper case because the column name is raised to upper case before the test.
    // SECMOD and SECREP are not listed, so a copied user starts with the rights of its source; a
    // new column of USERMASTER is copied too unless it is added here.
    static const QStringList notCopied = {
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSUSERCREATED"),
        QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("USERNAME"),
        QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME"), QStringLiteral("PWORD"), QStringLiteral("ADLEVEL")};
    return !notCopied.contains(name.toUpper());
}

// Reads every row by its number instead of moving the current record, so saving after a tick
// leaves the grid where the user is working.
QList<SecurityRow> rowsOf(db::DataSet &detail)
{
    QList<SecurityRow> rows;
    for (int i = 0; i < detail.recordCount(); ++i)
        rows << SecurityRow{detail.valueAt(i, QStringLiteral("Category")).toString(),
                            detail.valueAt(i, QStringLiteral("ActionName")).toString(),
                            detail.valueAt(i, QStringLiteral("ActionDescription")).toString(),
                            detail.valueAt(i, QStringLiteral("AccessGranted")).toBool()};
    return rows;
}

// A guarded pointer: Qt sets it to null when the form is destroyed, so the next call of
// ShowEditUsers builds a new screen instead of using a dead one.
QPointer<TfrmEditUsers> frmEditUsers;

// The signed-in user's columns as stored, each value as text, one after
// another (what the desktop and the workflow are compared by).
QString signedInUserText(const char *columns)
{
    // Reads the table directly instead of the form's dataset, because the selected user need not
    // be the signed-in one. Column names cannot be bound as parameters, so they are put into the
    // statement text and must stay fixed literals in the callers; the user name is bound.
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select %1 from USERMASTER where USERNAME=:USERNAME").arg(QLatin1String(columns)),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
    q.execute();
    // Stays empty when the signed-in user has no row. Callers compare two results of the same
    // column list, so the text needs no separators to be readable.
    QString text;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            text += q.value(i).toString();
    q.close();
    return text;
}

} // namespace

// The order matters: the components must exist before events are bound to them, and the events
// must be bound before the datasets open, so that the opened signals already reach the handlers.
// The desktop and workflow texts are taken last, as the baseline that applyDesktopChanges compares
// with on closing.
TfrmEditUsers::TfrmEditUsers(QWidget *parent) : TScreenForm(QStringLiteral("frmEditUsers"), QStringLiteral("Users"), parent)
{
    buildComponents();
    bindEvents();
    // The user's own size and state of this window, as last closed.
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("UserSecurity"));
    core::RunHandler([this] {
        // The master opens first, because the two lists take their :USERNAME from its current row.
        qryUsers_->open();
        // The lists follow the selected user from now on.
        qryWorkflows_->open();
        qryExclusions_->open();
        m_desktopAtOpen = desktopText();
        m_workflowAtOpen = workflowText();
    });
    // Called once more outside the handler, so title, tabs and rights are set even if opening did
    // not get as far as its signals.
    rowChanged();
    pcMaster->setCurrentIndex(UsersPage);
    applyActionStates();
}

// The registry was given a bare pointer to the item, so it must be withdrawn here, while the
// unique_ptr still holds it. The destructor body runs before members are freed.
TfrmEditUsers::~TfrmEditUsers()
{
    if (m_fileEditor)
        ui::unregisterButtonEditorItem(m_fileEditor.get());
}

// Creates a dataset of the company database without opening it; the constructor opens it once the
// events are bound. It is a child of the form and is freed with it. Rows are read in the read
// transaction and written in the write transaction, and a new row takes its SYSUNIQUEID, the
// update key, from the generator.
db::SqlDataSet *TfrmEditUsers::userDataSet(const QString &name, const QString &selectSql, const QString &table)
{
    const ui::ScreenDataContext context = common::companyScreenContext();
    auto *ds = new db::SqlDataSet(context.database, this);
    ds->setObjectName(name);
    ds->setSelectSql(selectSql);
    ds->setUpdateTable(table);
    ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    ds->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    ds->setTransaction(context.readTransaction);
    ds->setUpdateTransaction(context.writeTransaction);
    return ds;
}

// Tabs must be added in the order of the page constants, because pageChanged stores the tab index
// in m_page and the rest of the form compares it with those constants. The order is Users,
// Security Access, Options, Desktop Views, Workflow and Operations Centre Exclusions; the last
// three are added by buildUserPages and buildListPages.
void TfrmEditUsers::buildComponents()
{
    resize(800, 560);
    createMasterActions();
    useStandardKeys();
    acCopyUser = MasterActions->add(QStringLiteral("acCopyUser"), QString(), QStringLiteral("Copy User"));
    acResetPW = MasterActions->add(QStringLiteral("acResetPW"), QString(), QStringLiteral("Reset PW"));
    acCheckAll = MasterActions->add(QStringLiteral("acCheckAll"), QString(), QStringLiteral("Check All"));
    acClearAll = MasterActions->add(QStringLiteral("acClearAll"), QString(), QStringLiteral("Clear All"));
    // The handler is wrapped here because acCopyUserExecute and acResetPWExecute throw their
    // refusals and have no RunHandler of their own, unlike the Add, Save, Cancel and Delete
    // methods below.
    acCopyUser->setHandler([this] { core::RunHandler([this] { acCopyUserExecute(); }); });
    acResetPW->setHandler([this] { core::RunHandler([this] { acResetPWExecute(); }); });
    for (ui::TAction *a : {acCopyUser, acResetPW, acCheckAll, acClearAll}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    // One menu serves both Check All and Clear All. Its entries read m_checkGranted when they are
    // chosen, so the button that opens the menu must set that flag first.
    mnuCheckOptions = new QMenu(this);
    mnuCheckOptions->setObjectName(QStringLiteral("mnuCheckOptions"));
    QAction *all = mnuCheckOptions->addAction(QStringLiteral("All Categories"));
    QAction *selected = mnuCheckOptions->addAction(QStringLiteral("Selected Category"));
    connect(all, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetAllAccess(m_checkGranted, false); }); });
    connect(selected, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetAllAccess(m_checkGranted, true); }); });

    qryUsers_ = userDataSet(QStringLiteral("qryUsers_"), QStringLiteral("select * from USERMASTER order by USERNAME"),
                            kUsers);
    qryUsers_->description = QStringLiteral("GoFirst");
    // The selected user's workflow drawings and operations-centre
    // exclusions; a new row belongs to that user.
    qryWorkflows_ = userDataSet(QStringLiteral("qryWorkflows_"),
                                QStringLiteral("select * from WORKFLOWS where USERNAME=:USERNAME order by WORKFLOWSEQUENCE"),
                                QStringLiteral("WORKFLOWS"));
    qryExclusions_ = userDataSet(QStringLiteral("qryExclusions_"),
                                 QStringLiteral("select * from OPCENTRESECURITY where USERNAME=:USERNAME "
                                                "order by EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED"),
                                 QStringLiteral("OPCENTRESECURITY"));
    for (db::SqlDataSet *list : {qryWorkflows_, qryExclusions_})
        list->setMasterSource(qryUsers_);

    // A working copy of the selected user's rights that has no table of its own. LoadSecurityGrid
    // fills it from SECMOD and SECREP, and SaveSecurityGrid writes it back to them. ActionName has
    // no column in the grid but must stay in the table, because the packing of the rights reads
    // it.
    DetailLevel = new db::MemTable(this);
    DetailLevel->setObjectName(QStringLiteral("DetailLevel"));
    DetailLevel->addField(QStringLiteral("Category"), db::FieldType::VarChar, 50);
    DetailLevel->addField(QStringLiteral("ActionName"), db::FieldType::VarChar, 100);
    DetailLevel->addField(QStringLiteral("ActionDescription"), db::FieldType::VarChar, 150);
    DetailLevel->addField(QStringLiteral("AccessGranted"), db::FieldType::Boolean);
    // The sort leaves AccessGranted out on purpose: posting a tick cannot move its row, which
    // SetAllAccess relies on while it walks the table by row number.
    DetailLevel->setSortFields({QStringLiteral("Category"), QStringLiteral("ActionName")});
    DetailLevel->open();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    layout->addWidget(pcMaster, 1);

    // Users: the read-only list.
    tsUsers = new QWidget(pcMaster);
    tsUsers->setObjectName(QStringLiteral("tsUsers"));
    auto *usersLayout = new QVBoxLayout(tsUsers);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), tsUsers);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    // The list never edits in place; a user's fields are changed on the other pages or through the
    // actions.
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[field, caption] : {std::pair{"USERNAME", "Username"}, std::pair{"FIRSTNAME", "First Name"},
                                         std::pair{"LASTNAME", "Last Name"}, std::pair{"ADLEVEL", "Administrator"}}) {
        ui::TGridColumn *c = DBView->addColumn(QLatin1String(field), QLatin1String(caption), 150);
        c->readOnly = true;
        if (QLatin1String(field) == QLatin1String("ADLEVEL"))
            c->properties.kind = ui::EditorKind::CheckBox;
    }
    DBView->setDataSet(qryUsers_);
    usersLayout->addWidget(ListGrid);
    pcMaster->addTab(tsUsers, QStringLiteral("Users"));

    // Security Access: one tick per action and output.
    tsSecurity = new QWidget(pcMaster);
    tsSecurity->setObjectName(QStringLiteral("tsSecurity"));
    auto *securityLayout = new QVBoxLayout(tsSecurity);
    SecurityGrid = new ui::TGrid(QStringLiteral("SecurityGrid"), tsSecurity);
    SecurityView = SecurityGrid->addTableView(QStringLiteral("SecurityView"));
    SecurityView->addColumn(QStringLiteral("Category"), QStringLiteral("Category"), 140)->readOnly = true;
    SecurityView->addColumn(QStringLiteral("ActionDescription"), QStringLiteral("System Actions"), 320)->readOnly = true;
    // The single editable column of this grid. rowChanged makes it read-only unless the signed-in
    // user is an administrator.
    ui::TGridColumn *granted = SecurityView->addColumn(QStringLiteral("AccessGranted"), QStringLiteral("Access Granted"), 100);
    granted->properties.kind = ui::EditorKind::CheckBox;
    SecurityView->setDataSet(DetailLevel);
    securityLayout->addWidget(SecurityGrid);
    pcMaster->addTab(tsSecurity, QStringLiteral("Security Access"));

    // Options: the user's switches and defaults, in five groups.
    tsOptions = new QWidget(pcMaster);
    tsOptions->setObjectName(QStringLiteral("tsOptions"));
    auto *optionsLayout = new QVBoxLayout(tsOptions);
    auto *optionsArea = new QScrollArea(tsOptions);
    optionsArea->setObjectName(QStringLiteral("sbOptions"));
    optionsArea->setWidgetResizable(true);
    auto *optionsBody = new QWidget(optionsArea);
    auto *bodyLayout = new QVBoxLayout(optionsBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // Each group becomes a header button that folds and a vertical grid bound to the users
    // dataset, so every option edits the same user row and is saved or cancelled along with it.
    for (const OptionGroup &group : kOptionGroups) {
        auto *header = new QToolButton(optionsBody);
        header->setObjectName(QStringLiteral("btn") + QLatin1String(group.name));
        // A caption's ampersand is text, not the mark of a shortcut letter.
        header->setText(QString::fromLatin1(group.caption).replace(QLatin1Char('&'), QLatin1String("&&")));
        header->setCheckable(true);
        header->setChecked(group.expanded);
        header->setArrowType(group.expanded ? Qt::DownArrow : Qt::RightArrow);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setAutoRaise(true);
        bodyLayout->addWidget(header);
        auto *grid = new ui::TDBVerticalGrid(QLatin1String(group.name), optionsBody);
        for (const OptionRow &o : group.rows) {
            // The lookup number must travel with the row, because the repository editor used for
            // lookups is the same for all of them and does not say which list to open.
            ui::TVerticalGridRow *row = grid->addRow(QLatin1String(o.field), QLatin1String(o.caption), o.lookup);
            switch (o.editor) {
            case OptionEditor::Switch:
                row->properties.kind = ui::EditorKind::CheckBox;
                break;
            case OptionEditor::Lookup:
                // The button opens the lookup's pick list; a typed code is checked.
                row->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
                break;
            case OptionEditor::Currency:
                row->properties.kind = ui::EditorKind::Currency;
                break;
            case OptionEditor::OpsCentreType:
                row->properties.kind = ui::EditorKind::Combo;
                row->properties.dropDownListOnly = true;
                row->properties.items = kOpsCentreCompanyTypes;
                break;
            case OptionEditor::EmailClient:
                row->properties.kind = ui::EditorKind::Combo;
                // The same clients the system settings offer.
                row->properties.items = core::EmailClientTypes();
                break;
            // Free text keeps the editor that the row was created with.
            case OptionEditor::Text:
                break;
            }
        }
        grid->setDataSet(qryUsers_);
        // Makes the grid tall enough for all its rows, so the page scrolls as a whole instead of
        // each grid on its own. With sections 30 pixels high, the five rows of Grid Options need 5
        // * 30 + 4 = 154 pixels.
        grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * int(group.rows.size()) + 4);
        grid->setVisible(group.expanded);
        bodyLayout->addWidget(grid);
        // The grid is the context object, so the connection goes away with it and the captured
        // pointer is not used after its end.
        connect(header, &QToolButton::toggled, grid, [header, grid](bool open) {
            grid->setVisible(open);
            header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
        OptionGrids << grid;
        if (QLatin1String(group.name) == QLatin1String("OptionsGrid"))
            OptionsGrid = grid;
        if (QLatin1String(group.name) == QLatin1String("GridOptionsGrid")) {
            // The two "Reset"s of the grid layouts and the list fields.
            auto *resets = new QHBoxLayout;
            btnResetGridLayouts = new QPushButton(QStringLiteral("Reset"), optionsBody);
            btnResetGridLayouts->setObjectName(QStringLiteral("btnResetGridLayouts"));
            btnResetGridLayouts->setToolTip(QStringLiteral("Save Grid Layouts"));
            btnResetListFields = new QPushButton(QStringLiteral("Reset"), optionsBody);
            btnResetListFields->setObjectName(QStringLiteral("btnResetListFields"));
            btnResetListFields->setToolTip(QStringLiteral("List Customizing"));
            resets->addWidget(new QLabel(QStringLiteral("Save Grid Layouts"), optionsBody));
            resets->addWidget(btnResetGridLayouts);
            resets->addSpacing(16);
            resets->addWidget(new QLabel(QStringLiteral("List Customizing"), optionsBody));
            resets->addWidget(btnResetListFields);
            resets->addStretch(1);
            bodyLayout->addLayout(resets);
            connect(header, &QToolButton::toggled, btnResetGridLayouts, &QWidget::setVisible);
            connect(header, &QToolButton::toggled, btnResetListFields, &QWidget::setVisible);
            // Both Resets act on the user selected when the button is pressed, not on the
            // signed-in one. The empty name of a closed or empty list is skipped, so no layout
            // call is made without a user.
            connect(btnResetGridLayouts, &QPushButton::clicked, this, [this] {
                core::RunHandler([this] {
                    if (!selectedUserName().isEmpty())
                        common::ResetUserGridLayouts(selectedUserName(), true);
                });
            });
            connect(btnResetListFields, &QPushButton::clicked, this, [this] {
                core::RunHandler([this] {
                    if (!selectedUserName().isEmpty())
                        common::ResetUserListFields(selectedUserName(), true);
                });
            });
        }
    }
    // The stretch takes the spare height, so folded groups stay together at the top.
    bodyLayout->addStretch(1);
    optionsArea->setWidget(optionsBody);
    optionsLayout->addWidget(optionsArea);
    pcMaster->addTab(tsOptions, QStringLiteral("Options"));
    // buildUserPages must run first: it creates grpWorkflowList as an empty box, and
    // buildListPages lays out the drawings inside it.
    buildUserPages();
    buildListPages();

    auto *strip = new ui::TActionStrip(this);
    btnClose = strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    for (ui::TAction *action : {acCopyUser, acResetPW, acCheckAll, acClearAll})
        strip->addActionButton(action);
    layout->addWidget(strip);
    // These two actions change no rights themselves. They note whether to grant or to clear and
    // open the menu below their own button, which is looked up by name at the moment of the click.
    for (const auto &[action, granting] : {std::pair{acCheckAll, true}, std::pair{acClearAll, false}})
        action->setHandler([this, granting = granting, name = action == acCheckAll ? "btnCheckAll" : "btnClearAll"] {
            m_checkGranted = granting;
            common::PopupMenuBelowButton(findChild<QPushButton *>(QLatin1String(name)), mnuCheckOptions);
        });
}

// Builds the Desktop Views and Workflow pages from field specifications bound to the users
// dataset. The digit 1 to 4 joins everything belonging to a quadrant: VIEWTYPE_2, DESKTOPVIEW_2,
// AUTOREFRESH_2 and REFRESHINTERVAL_2 are shown by controls ending in 2, and the enabling rules
// find those controls by these names.
void TfrmEditUsers::buildUserPages()
{
    using namespace ui;
    common::InstallFormServices();
    m_builder = std::make_unique<TFormBuilder>(qryUsers_);

    // Desktop Views: the switch, then the four quadrants two by two.
    FormSpec desktop{{{.name = QStringLiteral("pnlDesktopViews"),
                       .groups = {{.name = QStringLiteral("grpDesktopOptions"), .columns = 1,
                                   .fields = {checkField(QStringLiteral("chbxEnableDesktopViews"),
                                                         QStringLiteral("ENABLEDESKTOPVIEWS"),
                                                         QStringLiteral("Enable Desktop Views"))}}}}}};
    // Even numbers are placed beside the group before them, which gives two rows of two: 1 starts
    // a row and 2 joins it, then 3 starts the next and 4 joins that. The caption is taken at n -
    // 1, since the array starts at zero.
    for (int n = 1; n <= 4; ++n) {
        const QString d = QString::number(n);
        FieldSpec interval = labelled(fieldOf(FieldKind::Spin, QStringLiteral("spnRefreshInterval") + d,
                                              QStringLiteral("REFRESHINTERVAL_") + d,
                                              QStringLiteral("Refresh Interval (Minutes)")),
                                      QStringLiteral("lblRefreshInterval") + d);
        // Analysis is only a starting lookup; the rules below replace it with the one of the
        // quadrant's own type.
        FieldSpec view = lookupField(QStringLiteral("edtDesktopView") + d, QStringLiteral("DESKTOPVIEW_") + d,
                                     QStringLiteral("View"), DesktopViewLookup(QStringLiteral("Analysis")));
        view.maxLength = 100;
        desktop.pages.first().groups << GroupSpec{
            .name = QStringLiteral("grpDesktopView") + d, .caption = QLatin1String(kQuadrants[n - 1]), .columns = 1,
            .fields = {comboField(QStringLiteral("cbxViewType") + d, QStringLiteral("VIEWTYPE_") + d,
                                  QStringLiteral("View Type"), QStringLiteral("DESKTOPVIEW_TYPE")),
                       view,
                       checkField(QStringLiteral("chbxAutoRefresh") + d, QStringLiteral("AUTOREFRESH_") + d,
                                  QStringLiteral("Auto Refresh")),
                       interval},
            .besidePrevious = n % 2 == 0};
    }
    tsDesktopViews = new QWidget(pcMaster);
    tsDesktopViews->setObjectName(QStringLiteral("tsDesktopViews"));
    auto *desktopLayout = new QVBoxLayout(tsDesktopViews);
    m_builder->build(desktop, desktopLayout);
    desktopLayout->addStretch(1);
    // Runs after the build because it looks up the finished controls by name. The blank entry that
    // it inserts is turned into null by userFieldChanged, and an interval of 0 minutes can be
    // entered.
    for (int n = 1; n <= 4; ++n) {
        const QString d = QString::number(n);
        // A quadrant may show no view: its type can be set back to blank.
        if (auto *type = findChild<QComboBox *>(QStringLiteral("cbxViewType") + d))
            type->insertItem(0, QString());
        if (auto *interval = findChild<QSpinBox *>(QStringLiteral("spnRefreshInterval") + d))
            interval->setMinimum(0);
    }
    pcMaster->addTab(tsDesktopViews, QStringLiteral("Desktop Views"));

    // Workflow: the user's switches above, the drawings below.
    const FormSpec workflow{{{.name = QStringLiteral("pnlWorkflowOptions"),
                              .groups = {{.name = QStringLiteral("grpWorkflowOptions"), .columns = 1,
                                          .fields = {checkField(QStringLiteral("chbxEnableWorkflow"),
                                                                QStringLiteral("ENABLEWORKFLOW"),
                                                                QStringLiteral("Enable Workflow")),
                                                     checkField(QStringLiteral("chbxDisableWorkflowEdit"),
                                                                QStringLiteral("DISABLEWORKFLOWEDIT"),
                                                                QStringLiteral("Disable Workflow Editing")),
                                                     checkField(QStringLiteral("chbxStartOnWorkflow"),
                                                                QStringLiteral("STARTONWORKFLOW"), kStartOnWorkflow)}}}}}};
    tsWorkflow = new QWidget(pcMaster);
    tsWorkflow->setObjectName(QStringLiteral("tsWorkflow"));
    auto *workflowLayout = new QVBoxLayout(tsWorkflow);
    m_builder->build(workflow, workflowLayout);
    // followFocus uses this box to tell that the user has left the drawings for the switches above
    // them.
    grpWorkflowOptions = tsWorkflow->findChild<QWidget *>(QStringLiteral("grpWorkflowOptions"));
    grpWorkflowList = new QWidget(tsWorkflow);
    grpWorkflowList->setObjectName(QStringLiteral("grpWorkflowList"));
    workflowLayout->addWidget(grpWorkflowList, 1);
    pcMaster->addTab(tsWorkflow, QStringLiteral("Workflow"));

    // Two rules act on each view field. The first enables it only when the type has a lookup, and
    // the second points its button at that lookup. For a blank type DesktopViewLookup gives 0: the
    // field is disabled and its old tag is left alone, which does no harm as the button cannot be
    // used.
    m_rules = new TEnablingRules(this, qryUsers_);
    for (int n = 1; n <= 4; ++n) {
        const QString d = QString::number(n);
        const QString type = QStringLiteral("VIEWTYPE_") + d;
        // The view is picked among the outputs of the quadrant's type.
        m_rules->add({.targets = {QStringLiteral("edtDesktopView") + d}, .fields = {type},
                      .predicate = [type](db::DataSet &ds) { return DesktopViewLookup(ds.fieldByName(type).asString()) != 0; }});
        // This rule repeats the test of the one before it because it has a different effect:
        // instead of enabling the target it runs apply, which rewrites the lookup number as the
        // type changes.
        m_rules->add({.targets = {QStringLiteral("edtDesktopView") + d}, .effect = RuleEffect::Apply, .fields = {type},
                      .predicate = [type](db::DataSet &ds) { return DesktopViewLookup(ds.fieldByName(type).asString()) != 0; },
                      .apply = [this, type](QObject *target, bool on) {
                          if (on)
                              static_cast<TButtonEdit *>(target)->setTag(
                                  DesktopViewLookup(common::EntryText(qryUsers_, type)));
                      }});
        m_rules->add(enabledWhileSet({QStringLiteral("spnRefreshInterval") + d, QStringLiteral("lblRefreshInterval") + d},
                                     QStringLiteral("AUTOREFRESH_") + d));
    }
    // Starting on the workflow makes no sense while it is switched off, so this box follows
    // ENABLEWORKFLOW.
    m_rules->add(enabledWhileSet({QStringLiteral("chbxStartOnWorkflow")}, QStringLiteral("ENABLEWORKFLOW")));
}

// Fills the lower box of the Workflow page and adds the Exclusions page. Both grids are bound to
// the lists that follow the selected user, so no code here has to filter them.
void TfrmEditUsers::buildListPages()
{
    // The workflow list, and the selected drawing.
    auto *listLayout = new QVBoxLayout(grpWorkflowList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    pcWorkflow = new QTabWidget(grpWorkflowList);
    pcWorkflow->setObjectName(QStringLiteral("pcWorkflow"));
    listLayout->addWidget(pcWorkflow);
    tsWorkflows = new QWidget(pcWorkflow);
    tsWorkflows->setObjectName(QStringLiteral("tsWorkflows"));
    auto *workflowsLayout = new QVBoxLayout(tsWorkflows);
    WorkflowGrid = new ui::TGrid(QStringLiteral("WorkflowGrid"), tsWorkflows);
    WorkflowView = WorkflowGrid->addTableView(QStringLiteral("WorkflowView"));
    // The list keeps its sequence: the user neither sorts nor filters it.
    WorkflowView->columnSorting = false;
    WorkflowView->columnFiltering = false;
    // The two switches above are plain members, so the view is told once after both have been set.
    WorkflowView->optionsChanged();
    WorkflowView->addColumn(QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("Caption"), 200);
    ui::TGridColumn *file = WorkflowView->addColumn(QStringLiteral("WORKFLOWFILENAME"), QStringLiteral("Filename"), 360);
    file->properties.kind = ui::EditorKind::ButtonLookup;
    file->properties.repositoryName = kWorkflowFileEditor;
    WorkflowView->addColumn(QStringLiteral("WORKFLOWSEQUENCE"), QStringLiteral("Sequence"), 80);
    WorkflowView->setDataSet(qryWorkflows_);
    workflowsLayout->addWidget(WorkflowGrid);
    pcWorkflow->addTab(tsWorkflows, QStringLiteral("Workflows"));
    tsPreview = new QWidget(pcWorkflow);
    tsPreview->setObjectName(QStringLiteral("tsPreview"));
    auto *previewLayout = new QVBoxLayout(tsPreview);
    // The scene is given a parent because a QGraphicsView does not own the scene it shows; this
    // way it is freed with the page.
    fcPreview = new QGraphicsView(new QGraphicsScene(tsPreview), tsPreview);
    fcPreview->setObjectName(QStringLiteral("fcPreview"));
    fcPreview->hide();
    previewLayout->addWidget(fcPreview, 1);
    pcWorkflow->addTab(tsPreview, QStringLiteral("Preview"));

    // The browse button of "Filename" (F3 too).
    m_fileEditor = std::make_unique<ui::ButtonEditorItem>();
    m_fileEditor->name = kWorkflowFileEditor;
    m_fileEditor->buttons = 1;
    m_fileEditor->buttonCaptions = {QString()};
    // The editor is open while the browse changes the record beneath it, so its text is set from
    // the field afterwards. This also happens when the prompt is cancelled: text typed but not yet
    // stored gives way to the field's value.
    m_fileEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            browseWorkflowFile();
            if (qryWorkflows_->isActive() && !qryWorkflows_->isEmpty())
                edit.setText(qryWorkflows_->fieldByName(QStringLiteral("WORKFLOWFILENAME")).asString());
        });
    };
    // The registry is handed a bare pointer, so the item has to outlive its registration; the
    // destructor withdraws it.
    ui::registerButtonEditorItem(m_fileEditor.get());

    // Operations Centre Exclusions: what is left out, by kind and name.
    tsExclusions = new QWidget(pcMaster);
    tsExclusions->setObjectName(QStringLiteral("tsExclusions"));
    auto *exclusionsLayout = new QVBoxLayout(tsExclusions);
    ExclusionGrid = new ui::TGrid(QStringLiteral("ExclusionGrid"), tsExclusions);
    ExclusionView = ExclusionGrid->addTableView(QStringLiteral("ExclusionView"));
    ui::TGridColumn *type = ExclusionView->addColumn(QStringLiteral("EXCLUSIONTYPE"), QStringLiteral("Type Excluded"), 160);
    type->properties.kind = ui::EditorKind::Combo;
    type->properties.dropDownListOnly = true;
    type->properties.repositoryName = QStringLiteral("OPCENTRE_EXCLUSIONTYPE");
    ui::TGridColumn *name = ExclusionView->addColumn(QStringLiteral("ACTIVITYTYPEEXCLUDED"), QStringLiteral("Name"), 260);
    // The column has one editor for all rows, but what it should list depends on the row's type.
    // exclusionNameLookup therefore sets its lookup number for the current row.
    name->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ExclusionView->setDataSet(qryExclusions_);
    exclusionsLayout->addWidget(ExclusionGrid);
    pcMaster->addTab(tsExclusions, QStringLiteral("Operations Centre Exclusions"));
}

// The lookup number sits on the column and not on the row, so it must be set again whenever the
// list opens, the current row changes or EXCLUSIONTYPE is edited. Otherwise the button would list
// names of the previous row's kind.
void TfrmEditUsers::exclusionNameLookup()
{
    // "Name" is picked among the activity types, KPIs or statistics.
    if (ui::TGridColumn *name = ExclusionView->columnByFieldName(QStringLiteral("ACTIVITYTYPEEXCLUDED")))
        name->setTag(ExclusionNameLookup(common::EntryText(qryExclusions_, QStringLiteral("EXCLUSIONTYPE"))));
}

// The m_copying test protects a copied user's views. The copied values are set in key order, so
// DESKTOPVIEW_2 is filled before VIEWTYPE_2, and without the test the second assignment would wipe
// the view just copied.
void TfrmEditUsers::userFieldChanged(db::Field &field)
{
    // A quadrant whose type the user changes starts without a view; a blank
    // type is no type.
    if (m_copying || !qryUsers_->isEditing() || !field.name().startsWith(QLatin1String("VIEWTYPE_")))
        return;
    if (!field.isNull() && field.asString().trimmed().isEmpty())
        field.clear();
    // The last character of the name is the quadrant: a change of VIEWTYPE_3 clears DESKTOPVIEW_3,
    // as a view of the old type cannot belong to the new one.
    db::Field *view = qryUsers_->findField(QStringLiteral("DESKTOPVIEW_") + field.name().right(1));
    if (view && !view->isNull())
        view->clear();
}

// Remembers which half of the Workflow page was used last. Focus going anywhere else, such as to a
// button of the action strip, leaves the choice as it was; otherwise pressing Save or Delete would
// itself turn the action away from the list. A null widget, when the application loses the focus,
// changes nothing either.
void TfrmEditUsers::followFocus(QWidget *now)
{
    if (!now || m_page != WorkflowPage)
        return;
    bool listActive = m_workflowListActive;
    if (grpWorkflowList->isAncestorOf(now))
        listActive = true;
    else if (grpWorkflowOptions && grpWorkflowOptions->isAncestorOf(now))
        listActive = false;
    if (listActive == m_workflowListActive)
        return;
    m_workflowListActive = listActive;
    applyActionStates();
}

// The dataset that the record buttons reflect and that Cancel acts on. Options and Desktop Views
// fall to the default because they edit the user row itself, as does the Workflow page while its
// switches are in use.
db::DataSet &TfrmEditUsers::pageDataSet()
{
    switch (m_page) {
    case SecurityPage:
        return *DetailLevel;
    case WorkflowPage:
        return m_workflowListActive ? static_cast<db::DataSet &>(*qryWorkflows_) : *qryUsers_;
    case ExclusionsPage:
        return *qryExclusions_;
    default:
        return *qryUsers_;
    }
}

// Puts the chosen path into the current workflow row and leaves it in edit; Save, a page change or
// closing posts it. An empty path means that the prompt was cancelled, and nothing changes.
void TfrmEditUsers::browseWorkflowFile()
{
    if (!qryWorkflows_->isActive() || !qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    const QString path = workflowFilePrompt()(this);
    if (path.isEmpty())
        return;
    // Tested before a row is appended or put into edit, so a refused path leaves no half-started
    // row behind.
    if (path.size() > kMaxWorkflowPath)
        throw RecordRefused(kWorkflowPathTooLong);
    // With no drawing yet, the browse starts the first one; onNewRecord then gives it the user and
    // the next sequence number. Otherwise the current row is changed.
    if (qryWorkflows_->isEmpty())
        common::AppendDataSetRecord(*qryWorkflows_);
    common::EnsureDataSetEditing(*qryWorkflows_);
    qryWorkflows_->fieldByName(QStringLiteral("WORKFLOWFILENAME")).setValue(path);
}

// Clears the old drawing before anything can return, so a row without a usable file never shows
// the one of the row before.
void TfrmEditUsers::showWorkflowPreview()
{
    // No drawing until one is read: a missing or unreadable file, or no
    // canvas to read it with, shows nothing, without a word.
    fcPreview->hide();
    fcPreview->scene()->clear();
    const QString file = common::EntryText(qryWorkflows_, QStringLiteral("WORKFLOWFILENAME"));
    core::DesktopHost *desktop = core::installedDesktopHost();
    if (!desktop || !WorkflowFileShowable(file))
        return;
    bool loaded = false;
    // A failed read is turned into "not loaded" here instead of being passed on, because looking
    // at a preview must not interrupt the user with an error.
    try {
        loaded = desktop->LoadWorkflowDrawing(core::ExpandPath(file.trimmed()), *fcPreview->scene());
    } catch (const std::exception &) {
        loaded = false;
    }
    // A read that failed half way may have left items in the scene, so it is emptied again.
    if (!loaded) {
        fcPreview->scene()->clear();
        return;
    }
    fcPreview->setToolTip(file);
    fcPreview->show();
}

// These columns decide whether the desktop question is asked on closing. A column left out of the
// list can change without the desktop being told of it.
QString TfrmEditUsers::desktopText() const
{
    return signedInUserText("DESKTOPVIEW_1, DESKTOPVIEW_2, DESKTOPVIEW_3, DESKTOPVIEW_4, ENABLEDESKTOPVIEWS");
}

QString TfrmEditUsers::workflowText() const
{
    return signedInUserText("ENABLEWORKFLOW, STARTONWORKFLOW, WORKFLOWFILENAME");
}

// Called on closing, after pending rows have been settled, because it compares what is stored with
// what was stored at opening. Changed views are applied only after a Yes. Workflow changes need no
// question: the tabs and buttons are rebuilt if the user's workflow columns differ or a drawing
// was posted or deleted.
void TfrmEditUsers::applyDesktopChanges()
{
    // Without a desktop there is nothing to apply, and nothing to ask.
    core::DesktopHost *desktop = core::installedDesktopHost();
    if (!desktop)
        return;
    bool desktopApplied = false;
    // The comparison comes first, so the question appears only when the signed-in user's own views
    // have changed; editing another user's views asks nothing.
    if (desktopText() != m_desktopAtOpen
        && core::ShowMessageDialog(kApplyDesktopQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
            == ui::mrYes) {
        desktopApplied = true;
        desktop->CloseDesktopViews();
        // The views are shown again when the desktop timer next runs.
        if (core::actionHandlerServices().StartDesktopTimers)
            core::actionHandlerServices().StartDesktopTimers();
    }
    if (desktopApplied || workflowText() != m_workflowAtOpen || m_workflowsChanged) {
        desktop->SetDesktopTabs();
        desktop->GenerateWorkflowButtons();
    }
}

// Connects the datasets, grids and tabs to the form's methods. It runs before any dataset is
// opened, so the opened signals bound here do the first fill of title, tabs and action states.
void TfrmEditUsers::bindEvents()
{
    // The check is told whether the row is being copied; m_copying is read at the time of each
    // post.
    qryUsers_->beforePost = [this](db::DataSet &d) { CheckUserRowBeforePost(d, m_copying); };
    qryUsers_->afterPost = [this](db::DataSet &) { afterUserPost(); };
    // A cancelled insert must drop m_newRow, or the next post of an existing user would be handled
    // as that of a new one, and pageChanged would stop saving edits.
    qryUsers_->afterCancel = [this](db::DataSet &) {
        m_newRow = false;
        applyActionStates();
    };
    connect(qryUsers_, &db::DataSet::currentRowChanged, this, [this] { rowChanged(); });
    connect(qryUsers_, &db::DataSet::opened, this, [this] { rowChanged(); });
    connect(qryUsers_, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    connect(DetailLevel, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    // A tick is posted at once and saved into the user's row.
    DetailLevel->onFieldChange = [this](db::DataSet &d, db::Field &f) {
        // m_batch is set while rows are loaded or changed together. Without this test each row
        // filled by LoadSecurityGrid would be saved back to the user while the table is still
        // incomplete.
        if (m_batch || f.name() != QLatin1String("AccessGranted"))
            return;
        core::RunHandler([&] {
            // The tick is posted before saving, because SaveSecurityGrid rebuilds both lists from
            // the rows of the table.
            d.post();
            SaveSecurityGrid();
        });
    };
    qryUsers_->onFieldChange = [this](db::DataSet &, db::Field &f) { userFieldChanged(f); };
    // The owner is filled in by code since the grid has no column for it; without it the new
    // drawing would not belong to the list's query.
    qryWorkflows_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("USERNAME")).setValue(selectedUserName());
        ds.fieldByName(QStringLiteral("WORKFLOWSEQUENCE")).setValue(GetNextWorkflowSequence());
    };
    // Noted for whichever user's drawing was posted, and read on closing to decide whether the
    // workflow buttons are rebuilt.
    qryWorkflows_->afterPost = [this](db::DataSet &) { m_workflowsChanged = true; };
    qryWorkflows_->afterDelete = [this](db::DataSet &) { m_workflowsChanged = true; };
    qryExclusions_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("USERNAME")).setValue(selectedUserName());
    };
    // An exclusion names what it leaves out.
    qryExclusions_->beforePost = [](db::DataSet &ds) {
        // The fields are tested in this order and the first blank one stops the post. With no type
        // the message is "Please enter a Type Excluded"; with a type and a name of only spaces it
        // is "Please enter a Name".
        for (const auto &[field, caption] : {std::pair{"EXCLUSIONTYPE", "Type Excluded"}, std::pair{"ACTIVITYTYPEEXCLUDED", "Name"}})
            if (ds.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty())
                throw RecordRefused(QStringLiteral("Please enter a ") + QLatin1String(caption));
    };
    // Both lists can be the target of the record buttons, so whatever changes their rows or state
    // recomputes which buttons are enabled.
    for (db::DataSet *list : {static_cast<db::DataSet *>(qryWorkflows_), static_cast<db::DataSet *>(qryExclusions_)}) {
        connect(list, &db::DataSet::opened, this, [this] { applyActionStates(); });
        connect(list, &db::DataSet::currentRowChanged, this, [this] { applyActionStates(); });
        connect(list, &db::DataSet::rowRemoved, this, [this] { applyActionStates(); });
        connect(list, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    }
    connect(qryExclusions_, &db::DataSet::currentRowChanged, this, [this] { exclusionNameLookup(); });
    connect(qryExclusions_, &db::DataSet::opened, this, [this] { exclusionNameLookup(); });
    connect(qryExclusions_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == QLatin1String("EXCLUSIONTYPE"))
            exclusionNameLookup();
    });
    // Listens to the whole application, since focus may move between any two widgets; followFocus
    // ignores it while another page is shown.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
    // The drawing is read when the Preview tab is entered, so moving through the list costs no
    // file access.
    connect(pcWorkflow, &QTabWidget::currentChanged, this, [this] {
        if (pcWorkflow->currentWidget() == tsPreview)
            showWorkflowPreview();
    });
    connect(WorkflowView, &QAbstractItemView::doubleClicked, this, [this] {
        if (qryWorkflows_->isActive() && !qryWorkflows_->isEmpty())
            pcWorkflow->setCurrentWidget(tsPreview);
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int page) { pageChanged(page); });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { showSecurityPage(); });
    DBView->installEventFilter(this);
}

// The tab is disabled for administrators and for users who inherit their rights, so for them a
// double click or Enter does nothing.
void TfrmEditUsers::showSecurityPage()
{
    if (qryUsers_->isActive() && !qryUsers_->isEmpty() && pcMaster->isTabEnabled(SecurityPage))
        pcMaster->setCurrentIndex(SecurityPage);
}

bool TfrmEditUsers::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list opens the user's Security Access page.
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showSecurityPage();
            // Reports the key as handled, so the list does not act on Enter as well.
            return true;
        }
    }
    return TScreenForm::eventFilter(watched, event);
}

// Gives an empty text when the dataset is closed or has no rows; callers test for that instead of
// asking the dataset again.
QString TfrmEditUsers::selectedUserName() const
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return QString();
    return qryUsers_->fieldByName(QStringLiteral("USERNAME")).asString();
}

// Adapts the screen to the current user. With ADLEVEL 0 and COPYSECURITYRIGHTS 1, both Security
// Access and Exclusions are disabled; with ADLEVEL 1 and COPYSECURITYRIGHTS 0, only Security
// Access is, because an administrator's exclusions still count.
void TfrmEditUsers::rowChanged()
{
    const QString name = selectedUserName();
    setWindowTitle(QStringLiteral("Users ( ") + name + QStringLiteral(" )"));
    // Stays false when there is no user, so the rights page cannot be opened for an empty list.
    bool securityEnabled = false;
    if (qryUsers_->isActive() && !qryUsers_->isEmpty())
        securityEnabled = qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).asInt() != 1
            && qryUsers_->fieldByName(QStringLiteral("COPYSECURITYRIGHTS")).asInt() != 1;
    pcMaster->setTabEnabled(SecurityPage, securityEnabled);
    // An administrator has every right: inheriting and removing other
    // users' sessions are options of the others only.
    const bool administrator = common::EntryFlag(qryUsers_, QStringLiteral("ADLEVEL"));
    for (const char *field : kNonAdministratorRows)
        if (ui::TVerticalGridRow *row = OptionsGrid->rowByFieldName(QLatin1String(field)))
            row->setVisible(!administrator);
    // A user who inherits rights has the exclusions of the one inherited.
    pcMaster->setTabEnabled(ExclusionsPage, !common::EntryFlag(qryUsers_, QStringLiteral("COPYSECURITYRIGHTS")));
    // Who may tick rights: an administrator only.
    if (ui::TGridColumn *c = SecurityView->columnByFieldName(QStringLiteral("AccessGranted")))
        c->readOnly = !core::run().IsAdministrator;
    // Enabled by who is signed in, while applyActionStates decides visibility by page.
    // SetAllAccess tests the administrator again before it changes anything.
    acCheckAll->setEnabled(core::run().IsAdministrator);
    acClearAll->setEnabled(core::run().IsAdministrator);
}

// Sets the visibility and state of all record actions from the page and the focused box. It is
// called on every change of page, row, state or focus and keeps nothing of its own, so calling it
// once too often costs nothing.
void TfrmEditUsers::applyActionStates()
{
    const bool users = m_page == UsersPage;
    const bool security = m_page == SecurityPage;
    const bool workflow = m_page == WorkflowPage;
    const bool exclusions = m_page == ExclusionsPage;
    // Add and Delete act on a list: the users, the exclusions, or the
    // workflows while their box has the focus.
    const bool list = users || exclusions || (workflow && m_workflowListActive);
    acAdd->setVisible(list);
    acDelete->setVisible(list);
    acCopyUser->setVisible(users);
    acResetPW->setVisible(users);
    acCheckAll->setVisible(security);
    acClearAll->setVisible(security);
    // The general rule runs first and the line for Add after it, so that on the list pages Add is
    // enabled whatever the dataset's state gave. On the Workflow page with the switches focused
    // Add is enabled but hidden.
    ui::applyRecordActionStates(MasterActions, &pageDataSet(), list);
    acAdd->setEnabled(users || workflow || exclusions);
}

void TfrmEditUsers::pageChanged(int page)
{
    core::RunHandler([&] {
        // The tab has already changed when this runs; m_page still names the page being left,
        // which tells what has to be saved.
        const int left = m_page;
        if (qryUsers_->isActive() && qryUsers_->isEmpty() && page != UsersPage) {
            pcMaster->setCurrentIndex(UsersPage);
            return;
        }
        // A tick still in edit is posted before the page goes, so it is not lost when the table is
        // next emptied and filled.
        if (left == SecurityPage && DetailLevel->isEditing())
            DetailLevel->post();
        // The row of the list left is kept before another user is chosen;
        // a row that cannot be kept keeps its page.
        db::SqlDataSet *list = left == WorkflowPage ? qryWorkflows_ : left == ExclusionsPage ? qryExclusions_ : nullptr;
        if (list && list->isEditing()) {
            const QPointer<QWidget> back = pcMaster->widget(left);
            try {
                common::PostDataSetWithRetry(*list);
            } catch (...) {
                // Switching back is queued until the tab widget has finished announcing the
                // present change. The guarded pointer covers a page destroyed in the meantime.
                QTimer::singleShot(0, this, [this, back] {
                    if (back)
                        pcMaster->setCurrentWidget(back);
                });
                // Passed on so that the error reaches the handler and the steps below, which post
                // the user row and load the rights, do not run.
                throw;
            }
        }
        // Moving to another page saves the user row, so the pages always start from stored values.
        // A row still being inserted is left alone, as its fields are filled by code that posts it
        // itself.
        if (qryUsers_->isEditing() && !m_newRow)
            common::PostDataSetWithRetry(*qryUsers_);
        m_page = page;
        if (page == SecurityPage)
            LoadSecurityGrid();
    });
    m_page = page;
    // The list is the target on entry only if the focus is already inside its box; otherwise the
    // record buttons act on the user row until followFocus sees the drawings used.
    m_workflowListActive = page == WorkflowPage && grpWorkflowList->isAncestorOf(QApplication::focusWidget());
    applyActionStates();
}

// Unpacks SECMOD and SECREP of the current user into one row per action. It runs each time the
// Security Access page is entered, so the table may still hold another user's rights until then.
void TfrmEditUsers::LoadSecurityGrid()
{
    QString secMod, secRep;
    if (qryUsers_->isActive() && !qryUsers_->isEmpty()) {
        secMod = qryUsers_->fieldByName(QStringLiteral("SECMOD")).asString();
        secRep = qryUsers_->fieldByName(QStringLiteral("SECREP")).asString();
    }
    const QList<SecurityRow> rows = LoadSecurityRows(secMod, secRep);
    // Keeps onFieldChange from saving while the table is being filled; it is cleared only once all
    // rows are in.
    m_batch = true;
    // The grid is held still while the rows are replaced, instead of following every append.
    DetailLevel->disableControls();
    DetailLevel->emptyTable();
    for (const SecurityRow &r : rows) {
        DetailLevel->append();
        DetailLevel->fieldByName(QStringLiteral("Category")).setValue(r.Category);
        DetailLevel->fieldByName(QStringLiteral("ActionName")).setValue(r.ActionName);
        DetailLevel->fieldByName(QStringLiteral("ActionDescription")).setValue(r.ActionDescription);
        DetailLevel->fieldByName(QStringLiteral("AccessGranted")).setValue(r.AccessGranted);
        DetailLevel->post();
    }
    DetailLevel->enableControls();
    m_batch = false;
    DetailLevel->first();
}

// Packs all rows back into the two text columns, not just the changed one, and posts the user row.
// That post runs afterUserPost, which hands the new rights to the users who inherit them.
void TfrmEditUsers::SaveSecurityGrid()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    QString secMod, secRep;
    SecurityListsOf(rowsOf(*DetailLevel), secMod, secRep);
    // When both lists equal the stored ones and no edit is open, nothing is written, which spares
    // the refresh that follows a post. If the user row is already in edit it is posted in any
    // case, along with its other changes.
    if (!qryUsers_->isEditing() && qryUsers_->fieldByName(QStringLiteral("SECMOD")).asString() == secMod
        && qryUsers_->fieldByName(QStringLiteral("SECREP")).asString() == secRep)
        return;
    common::EnsureDataSetEditing(*qryUsers_);
    qryUsers_->fieldByName(QStringLiteral("SECMOD")).setValue(secMod);
    qryUsers_->fieldByName(QStringLiteral("SECREP")).setValue(secRep);
    common::PostDataSetWithRetry(*qryUsers_);
}

// Sets every tick, or those of the selected category, and saves the user once. If 12 of 40 rows
// differ from the wanted value, 12 rows are edited in memory and the user row is written a single
// time.
void TfrmEditUsers::SetAllAccess(bool Granted, bool SelectedCategoryOnly)
{
    if (!core::run().IsAdministrator)
        throw RecordRefused(kAdministratorOnly);
    if (!DetailLevel->isActive() || DetailLevel->isEmpty())
        return;
    // Read before the loop, because moveTo changes the current row and with it what "selected
    // category" would mean.
    const QString category = DetailLevel->fieldByName(QStringLiteral("Category")).asString();
    const db::Bookmark place = DetailLevel->bookmark();
    m_batch = true;
    DetailLevel->disableControls();
    try {
        // Rows are read by number and only those that differ are moved to and edited. Numbers stay
        // valid throughout, as the table is not sorted by the tick.
        for (int row = 0; row < DetailLevel->recordCount(); ++row) {
            if (SelectedCategoryOnly && DetailLevel->valueAt(row, QStringLiteral("Category")).toString() != category)
                continue;
            if (DetailLevel->valueAt(row, QStringLiteral("AccessGranted")).toBool() == Granted)
                continue;
            DetailLevel->moveTo(row);
            DetailLevel->edit();
            DetailLevel->fieldByName(QStringLiteral("AccessGranted")).setValue(Granted);
            DetailLevel->post();
        }
    } catch (...) {
        // The grid and the flag are restored before the error goes on; with m_batch left set,
        // later ticks would no longer be saved. Nothing is written to the user row in this case.
        DetailLevel->enableControls();
        m_batch = false;
        throw;
    }
    DetailLevel->gotoBookmark(place);
    DetailLevel->enableControls();
    m_batch = false;
    // Saved after the flag is cleared and the place restored: the single write that replaces the
    // one per tick.
    SaveSecurityGrid();
}

// Completes every post of a user row, whichever command caused it: inheriting users are updated,
// the list is read again and the signed-in user's settings are renewed. The flag at the top stops
// posts made in the course of this work from starting it again.
void TfrmEditUsers::afterUserPost()
{
    if (m_inAfterPost)
        return;
    m_inAfterPost = true;
    // Name and new-row mark are taken before the refresh, which replaces the rows and may change
    // the current one.
    const QString name = selectedUserName();
    const bool wasNew = m_newRow;
    m_newRow = false;
    try {
        // A new row stored without a user name is removed again.
        if (wasNew && name.trimmed().isEmpty())
            qryUsers_->deleteRecord();
        // The users who inherit take the saved rights now.
        core::ApplyInheritedRights();
        common::RefreshDataSet(*qryUsers_, false, true, false);
        // The list is read back in USERNAME order, so a new user has to be found again by name to
        // stay the selected one.
        if (wasNew)
            qryUsers_->locate(QStringLiteral("USERNAME"), name);
    } catch (...) {
        m_inAfterPost = false;
        throw;
    }
    m_inAfterPost = false;
    // Whatever saved the row (Save, a page change, a tick, a copy), the
    // signed-in user's options in memory follow it.
    refreshSignedInUserRights();
    rowChanged();
    applyActionStates();
}

// Counts the rows of the table itself instead of the loaded list: one user sets the flag and two
// clear it. Run on Save and on closing, so that added or deleted users are taken into account.
void TfrmEditUsers::setSingleUserFlag()
{
    core::run().SingleUserDatabase = common::CountTableRows(kUsers) == 1;
}

// Only the signed-in user's settings live in memory, so saving anyone else ends here. The names
// are compared without regard to case, as stored names are in upper case and the log-in name may
// have been kept differently.
void TfrmEditUsers::refreshSignedInUserRights()
{
    if (selectedUserName().compare(core::run().CurrentUserName, Qt::CaseInsensitive) != 0)
        return;
    core::UserRow row;
    for (int i = 0; i < qryUsers_->fieldCount(); ++i) {
        // The keys are raised to upper case so that ReadUserSettings finds its columns however the
        // database names them.
        db::Field &f = qryUsers_->field(i);
        row.insert(f.name().toUpper(), f.value());
    }
    // The core's copies and the subsystems' own options (approvals, order
    // prices, e-mail client …), as the log-in reads them.
    core::ReadUserSettings(row);
    if (core::DesktopHost *desktop = core::installedDesktopHost())
        desktop->SetDesktopTabs();
}

void TfrmEditUsers::acAddExecute()
{
    core::RunHandler([this] {
        if (m_page == WorkflowPage || m_page == ExclusionsPage) {
            // A row of the page's own list, for the user shown (saved first).
            const bool workflows = m_page == WorkflowPage;
            // With the switches focused on the Workflow page there is no list to add to, and
            // without a user a row would have no owner.
            if ((workflows && !m_workflowListActive) || !qryUsers_->isActive() || qryUsers_->isEmpty())
                return;
            if (workflows)
                pcWorkflow->setCurrentWidget(tsWorkflows);
            // The user is saved first, since the new row refers to it by name. If the row is still
            // in edit afterwards, the save did not go through and nothing is added.
            if (qryUsers_->isEditing())
                common::PostDataSetWithRetry(*qryUsers_);
            if (qryUsers_->isEditing())
                return;
            common::AppendDataSetRecord(workflows ? *qryWorkflows_ : *qryExclusions_);
            (workflows ? WorkflowView : ExclusionView)->setFocus();
            return;
        }
        if (m_page != UsersPage)
            return;
        // Only an administrator may create another administrator.
        const NewUserResult r = AddNewUser(!core::run().IsAdministrator);
        if (!r.Accepted)
            return;
        if (!qryUsers_->isActive())
            qryUsers_->open();
        common::AppendDataSetRecord(*qryUsers_);
        if (!qryUsers_->isEditing())
            return;
        // Set after the append and before the post: afterUserPost needs it to find the new row
        // again, and pageChanged to leave the unfinished row alone.
        m_newRow = true;
        // User names are stored in upper case: "jsmith" entered in the dialog becomes "JSMITH".
        qryUsers_->fieldByName(QStringLiteral("USERNAME")).setValue(r.UserName.toUpper());
        qryUsers_->fieldByName(QStringLiteral("FIRSTNAME")).setValue(r.FirstName);
        qryUsers_->fieldByName(QStringLiteral("LASTNAME")).setValue(r.LastName);
        qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(r.IsAdministrator ? 1 : 0);
        // The default password goes through storedPasswordOf, so the column receives the form the
        // log-in compares with and not the password as typed.
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        // A new user starts with no rights.
        qryUsers_->fieldByName(QStringLiteral("SECMOD")).setValue(QString());
        qryUsers_->fieldByName(QStringLiteral("SECREP")).setValue(QString());
        common::PostDataSetWithRetry(*qryUsers_);
    });
}

// Creates a user with the options and rights of the selected one under a new name. Errors are
// thrown to the handler set in buildComponents. The argument true keeps the dialog from offering
// an administrator, and ADLEVEL is set to 0 as well.
void TfrmEditUsers::acCopyUserExecute()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    const QString refusal = CopyUserRefusal();
    if (!refusal.isEmpty())
        throw RecordRefused(refusal);
    const NewUserResult r = AddNewUser(true);
    if (!r.Accepted)
        return;
    // Pending changes of the source are stored and the record is read back before copying, so the
    // copy matches what is saved. If the post left the row in edit, the copy is given up.
    common::PostDataSetWithRetry(*qryUsers_);
    if (qryUsers_->isEditing())
        return;
    qryUsers_->refreshRecord();
    // The name and all values are taken before the append, because afterwards the current record
    // is the new, empty one.
    const QString source = selectedUserName();
    QVariantMap copied;
    for (int i = 0; i < qryUsers_->fieldCount(); ++i) {
        db::Field &f = qryUsers_->field(i);
        if (copiedColumn(f.name()))
            copied.insert(f.name(), f.value());
    }
    // Stays set until the post is over: userFieldChanged must not clear the copied views, and the
    // check before the post has to know that this is a copy. Both ways out reset it.
    m_copying = true;
    try {
        qryUsers_->append();
        m_newRow = true;
        for (auto it = copied.constBegin(); it != copied.constEnd(); ++it)
            qryUsers_->fieldByName(it.key()).setValue(it.value());
        qryUsers_->fieldByName(QStringLiteral("USERNAME")).setValue(r.UserName.toUpper());
        qryUsers_->fieldByName(QStringLiteral("FIRSTNAME")).setValue(r.FirstName);
        qryUsers_->fieldByName(QStringLiteral("LASTNAME")).setValue(r.LastName);
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(0);
        common::PostDataSetWithRetry(*qryUsers_);
    } catch (...) {
        m_copying = false;
        throw;
    }
    m_copying = false;
    // The drawings are separate rows keyed by user name, so they follow only once the new user is
    // stored, and under the same upper-case name.
    if (!qryUsers_->isEditing())
        CopyUserWorkflows(source, r.UserName.toUpper());
}

// Sets the selected user's password to the installation default after a question. The post goes
// the usual way through afterUserPost.
void TfrmEditUsers::acResetPWExecute()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    const QString refusal = PasswordResetRefusal(selectedUserName());
    if (!refusal.isEmpty())
        throw RecordRefused(refusal);
    if (core::ShowMessageDialog(kResetQuestion, core::MsgKind::Confirmation, ui::BtnOK | ui::BtnCancel) == ui::mrOk) {
        common::EnsureDataSetEditing(*qryUsers_);
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        common::PostDataSetWithRetry(*qryUsers_);
        if (!qryUsers_->isEditing())
            core::ShowInformationMessage(kResetDone);
    }
    // The focus returns to the list after OK and after Cancel alike, ready for the next user.
    DBView->setFocus();
}

// On a list page only that list's row is saved and the user row is left as it is. Elsewhere the
// pending tick is posted first and then the user row, and the single-user flag is counted again.
void TfrmEditUsers::acSaveExecute()
{
    core::RunHandler([this] {
        if (m_page == ExclusionsPage || (m_page == WorkflowPage && m_workflowListActive)) {
            db::SqlDataSet &list = m_page == ExclusionsPage ? *qryExclusions_ : *qryWorkflows_;
            if (m_page == WorkflowPage)
                pcWorkflow->setCurrentWidget(tsWorkflows);
            if (list.isEditing())
                common::PostDataSetWithRetry(list);
            return;
        }
        // Posted before the user row, so that no tick is still open in the grid while the row is
        // written.
        if (DetailLevel->isEditing())
            DetailLevel->post();
        if (qryUsers_->isEditing())
            common::PostDataSetWithRetry(*qryUsers_);
        if (m_page != OptionsPage)
            common::RefreshDataSet(*qryUsers_, false, true, false);
        // A post has refreshed the signed-in user's options already.
        setSingleUserFlag();
    });
}

// The drawings are brought to the front first, so the question about dropping changes is asked
// with the affected row in view. The dataset is the same one that the record buttons reflect.
void TfrmEditUsers::acCancelExecute()
{
    core::RunHandler([this] {
        if (m_page == WorkflowPage && m_workflowListActive)
            pcWorkflow->setCurrentWidget(tsWorkflows);
        common::CancelDataSetWithConfirm(pageDataSet());
    });
}

// Deletes from the page's own list, or on the Users page the user. A refusal is shown as a message
// there and nothing is touched.
void TfrmEditUsers::acDeleteExecute()
{
    core::RunHandler([this] {
        if (m_page == ExclusionsPage || (m_page == WorkflowPage && m_workflowListActive)) {
            db::SqlDataSet &list = m_page == ExclusionsPage ? *qryExclusions_ : *qryWorkflows_;
            if (m_page == WorkflowPage)
                pcWorkflow->setCurrentWidget(tsWorkflows);
            if (list.isActive() && !list.isEmpty())
                common::DeleteRecordWithConfirm(list);
            return;
        }
        if (m_page != UsersPage || !qryUsers_->isActive() || qryUsers_->isEmpty())
            return;
        // Kept in a variable because the drawings have to be removed by this name.
        const QString name = selectedUserName();
        const QString refusal = UserDeleteRefusal(name, qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).asInt() == 1);
        if (!refusal.isEmpty()) {
            core::ShowInformationMessage(refusal);
            return;
        }
        if (core::ShowMessageDialog(QStringLiteral("Delete This User?"), core::MsgKind::Confirmation,
                                      ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return;
        // The drawings go before the user row, while the user they belong to still exists.
        DeleteUserWorkflows(name);
        qryUsers_->deleteRecord();
        m_newRow = false;
        // An empty user table would leave nobody able to sign in, so a default administrator is
        // created at once. The refresh below then brings it into the list.
        if (common::CountTableRows(kUsers) == 0)
            core::CreateDefaultAdministrator();
        common::RefreshDataSet(*qryUsers_, false, false, false);
        applyActionStates();
    });
}

void TfrmEditUsers::closeEvent(QCloseEvent *event)
{
    // The closing work is done once; a further close event goes straight to the base class and
    // does not touch the closed datasets again.
    if (!m_closed) {
        bool mayClose = true;
        core::RunHandler([&] {
            if (DetailLevel->isEditing())
                DetailLevel->post();
            // One question for the user row and the lists' rows.
            const QList<db::SqlDataSet *> pending = {qryUsers_, qryWorkflows_, qryExclusions_};
            if (std::any_of(pending.begin(), pending.end(), [](db::SqlDataSet *ds) { return ds->isEditing(); })) {
                if (core::ShowMessageDialog(kSaveQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                    == ui::mrYes) {
                    // Assumed refused until proved otherwise: if a post throws, the line that sets
                    // the real answer is skipped and the window stays open with the edit intact.
                    mayClose = false;
                    // The user row is posted first, then the lists that refer to it.
                    for (db::SqlDataSet *ds : pending)
                        if (ds->isEditing())
                            common::PostDataSetWithRetry(*ds);
                    // A post may also return with the row still in edit, so the states are tested
                    // again before closing is allowed.
                    mayClose = std::none_of(pending.begin(), pending.end(),
                                            [](db::SqlDataSet *ds) { return ds->isEditing(); });
                } else {
                    for (db::SqlDataSet *ds : pending)
                        if (ds->isEditing())
                            ds->cancel();
                }
            }
        });
        if (!mayClose) {
            event->ignore();
            return;
        }
        m_closed = true;
        // Runs after the posts because both steps read the stored tables. m_closed is already set,
        // so a close event raised while the desktop question is open does not start this work
        // again.
        core::RunHandler([this] {
            setSingleUserFlag();
            applyDesktopChanges();
        });
        common::SaveFormSizeToRegistry(this, QStringLiteral("UserSecurity"));
        // The two lists are closed before the master whose row they follow.
        qryWorkflows_->close();
        qryExclusions_->close();
        qryUsers_->close();
    }
    TScreenForm::closeEvent(event);
}

// Keeps one Users screen at a time: one that is already open is brought to the front, and
// otherwise a new one is made, prepared and run modally.
void ShowEditUsers()
{
    if (common::BringFormToFront(frmEditUsers.data()))
        return;
    frmEditUsers = new TfrmEditUsers;
    common::PrepareScreen(frmEditUsers.data());
    RunScreenModally(frmEditUsers.data());
}

} // namespace setup
