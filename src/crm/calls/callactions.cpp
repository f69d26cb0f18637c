/*
 * Adds the tabs for action lines, service level, service steps, style fields and a time line to a
 * call ticket's record screen. DeclareCallActionRows appends the two detail sets to the screen's
 * specification, and TCallActionTabs then picks them up by position, moves their frames into its
 * own tabs and connects their signals. After that the current tab steers the work: turning to
 * another one posts pending edits, switches the action set's conditions and redraws the time line.
 * The ticket's style, kept in m_style, decides which style fields show and whether action lines
 * may be added or deleted, so it has to be read again whenever the ticket or its style changes.
 */
#include "crm/calls/callactions.h"
#include "crm/calls/ticketindicators.h"

#include "common/datasetops.h"
#include "common/frmsubform.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "crm/calls/callservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/timeline.h"
#include "reporting/emailroutines.h"

#include <QContextMenuEvent>
#include <QScopeGuard>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace crm {

namespace {

const QString kActions = QStringLiteral("qryDetailLines_");
const QString kSteps = QStringLiteral("qryServiceResponse_");
// Positions of the two sets among the screen's detail rows. They must match the order in which
// DeclareCallActionRows appends them, and they hold only while no other set is appended before
// these two.
constexpr int kActionRows = 0;
constexpr int kStepRows = 1;

const QString kNoAssignee = QStringLiteral("Please select an \"Assigned To\" Employee");
const QString kNoAddress = QStringLiteral("The selected Employee has no Email Address");

// The action grid leaves out the lines that only mark a date or a stage on
// the time line. A line without a response style is an ordinary action: a
// plain "<>" would leave it out too, so the conditions let a null through.
const QString kActionGrid = QStringLiteral("ActionGrid");
const QString kActionGridText = QStringLiteral("(ACTIONRESPONSESTYLE is null or ACTIONRESPONSESTYLE <> 'Date')");
const QString kActionGrid2 = QStringLiteral("ActionGrid2");
const QString kActionGrid2Text = QStringLiteral("(ACTIONRESPONSESTYLE is null or ACTIONRESPONSESTYLE <> 'Stage')");

// The steps in the order of the ticket's agreement.
const QString kStepsSelect = QStringLiteral(
    "select S.* from CALLNOTESTEPS S "
    "join CALLNOTES C on C.TICKETID = S.TICKETID "
    "join SERVICEAGREEMENTSTEPS A on A.SERVICESTEPNAME = S.SERVICESTEPNAME and A.SERVICEAGREEMENT = C.SERVICEAGREEMENT "
    "where S.TICKETID = :TICKETID order by A.SERVICESTEPSEQUENCE");

// The resource type is part of the condition because RESOURCEMASTER holds other kinds of resource
// too, and one of those could carry the same name as an employee.
const QString kEmployeeEmail = QStringLiteral(
    "select EMPLOYEEEMAIL from RESOURCEMASTER where RESOURCENAME = :NAME and RESOURCETYPE = 'Employee'");

// readStyle fetches each flag named in kStyleRows from this result by column name, so a row added
// there with a new flag needs its column here as well.
const QString kStyleFlags = QStringLiteral(
    "select ISMODIFIABLE, DISPLAYEXPECTEDREVENUE, DISPLAYEXPECTEDCOST, DISPLAYPROBABILITY, DISPLAYCOMPLETION, "
    "DISPLAYRESPONSIBILITY, DISPLAYSTRENGTHNOTES, DISPLAYWEAKNESSNOTES, DISPLAYRISKNOTES, DISPLAYBENEFITNOTES, "
    "DISPLAYCOMPETITIONNOTES from CALLNOTESTYLES where CALLSTYLE = :STYLE");

// No response style condition here: the time line also gets the 'Date' and 'Stage' lines that the
// action grid leaves out. The fields of an indicator are looked up by name in this result, so
// whatever the indicator code reads has to be selected. The order is the same as that of the
// action rows.
const QString kTimeLineActions = QStringLiteral(
    "select ACTIONREQUIREDDATE, ACTIONREQUIREDTIME, ACTIONDESCRIPTION, ACTIONCOLOUR, ACTIONINDICATORPOSITION, "
    "ACTIONINDICATORCOLOUR, ACTIONINDICATORSHAPE, ACTIONINDICATORFIXED, ACTIONCOMPLETED, ACTIONFONTCOLOUR "
    "from CALLNOTEACTIONS where TICKETID = :TICKETID "
    "order by STAGESEQUENCE, STAGENAME, ACTIONSEQUENCE");

// One row of the style tab: shown while the style's flag is on.
struct StyleRow {
    // A column of CALLNOTESTYLES. Rows may share one, as the two probability rows do, and then
    // they show and hide together.
    const char *flag;
    const char *caption;
    const char *field;
    ui::FieldKind kind;
    // The lookup number passed on to the field's specification; 0 in the rows that are not of the
    // Lookup kind.
    int lookup;
};
// The order of this table is the order of the rows on the style tab, from top to bottom.
const StyleRow kStyleRows[] = {
    {"DISPLAYEXPECTEDREVENUE", "Expected Revenue", "EXPECTEDREVENUE", ui::FieldKind::Edit, 0},
    {"DISPLAYEXPECTEDCOST", "Expected Cost", "EXPECTEDCOST", ui::FieldKind::Edit, 0},
    {"DISPLAYPROBABILITY", "Manual Probability %", "PROBABILITYPERCENT", ui::FieldKind::Edit, 0},
    {"DISPLAYPROBABILITY", "Calculated Probability %", "CALCULATEDPROBABILITY", ui::FieldKind::Edit, 0},
    {"DISPLAYCOMPLETION", "Completion %", "COMPLETIONPERCENT", ui::FieldKind::Edit, 0},
    {"DISPLAYRESPONSIBILITY", "Responsibility", "RESPONSIBILITY", ui::FieldKind::Lookup, 1040},
    {"DISPLAYSTRENGTHNOTES", "Strengths", "STRENGTHNOTES", ui::FieldKind::Memo, 0},
    {"DISPLAYWEAKNESSNOTES", "Weaknesses", "WEAKNESSNOTES", ui::FieldKind::Memo, 0},
    {"DISPLAYRISKNOTES", "Risks", "RISKNOTES", ui::FieldKind::Memo, 0},
    {"DISPLAYBENEFITNOTES", "Benifits", "BENEFITNOTES", ui::FieldKind::Memo, 0},
    {"DISPLAYCOMPETITIONNOTES", "Competition", "COMPETITIONNOTES", ui::FieldKind::Memo, 0},
};

ui::ColumnDecl column(const char *field, const char *caption, int width = 100)
{
    return common::SubformColumn(QLatin1String(field), QLatin1String(caption), width);
}
ui::ColumnDecl readOnlyColumn(const char *field, const char *caption, int width = 100)
{
    ui::ColumnDecl c = column(field, caption, width);
    c.readOnly = true;
    return c;
}
ui::ColumnDecl employeeColumn(const char *field, const char *caption)
{
    return common::SubformLookupColumn(QLatin1String(field), QLatin1String(caption), 1040, 95);
}
ui::ColumnDecl dateColumn(const char *field, const char *caption)
{
    return common::SubformDateColumn(QLatin1String(field), QLatin1String(caption), 90);
}
// Takes its own copy of the column, so it can be wrapped around any of the other helpers.
ui::ColumnDecl hiddenColumn(ui::ColumnDecl c)
{
    c.visible = false;
    return c;
}
ui::ColumnDecl checkColumn(const char *field, const char *caption)
{
    ui::ColumnDecl c = column(field, caption, 65);
    c.properties.kind = ui::EditorKind::CheckBox;
    c.properties.postImmediately = true;
    return c;
}

// A blank name gives a blank address without a query, and a stored null comes back as an empty
// string too, so callers need only test for isEmpty().
QString employeeEmail(const QString &Name)
{
    if (Name.trimmed().isEmpty())
        return {};
    return db::selectValue(core::companyDatabase(), kEmployeeEmail, {{QStringLiteral("NAME"), Name}},
                           core::companyReadTransaction())
        .toString()
        .trimmed();
}

// The divisions of a time line from Start to End: by day under 60 days
// (one a day under 15, else two), by month from 60 days on. The days are
// counted with both ends, so a line from the 1st to the 15th covers 15.
void scaleTimeLine(ui::TTimeLine &Line, const QDate &Start, const QDate &End)
{
    // Both ends count, so a line that starts and ends on the same day has a span of 1, never 0.
    // From the 1st to the 14th is 14 days and gets one division a day; one day more makes 15 and
    // gets two.
    const qint64 span = Start.daysTo(End) + 1;
    Line.setDivisionsPerUnit(2);
    if (span < 60) {
        Line.setDivisionUnit(ui::TTimeLine::DivisionUnit::Day);
        Line.setSubDivisions(0);
        Line.setDivisionsPerUnit(span < 15 ? 1 : 2);
    } else {
        // 1 January to 1 March of a common year is 59 days apart, hence a span of 60, and is the
        // first such line to be divided by months.
        Line.setDivisionUnit(ui::TTimeLine::DivisionUnit::Month);
        Line.setDivisionsPerUnit(1);
        Line.setSubDivisions(2);
    }
}

// A null flag converts to 0 and so counts as off.
bool flagOf(const QVariant &Stored)
{
    return Stored.toInt() != 0;
}

} // namespace

// Has to run before the screen is built from Spec, since the constructor of TCallActionTabs
// expects both detail sets and their frames to exist already.
void DeclareCallActionRows(common::RecordScreenSpec &Spec)
{
    // The sort order repeats that of kTimeLineActions, so the grid and the time line go through a
    // ticket's lines in the same sequence; change both together.
    common::DetailRowsDecl actions{
        .dataSet = kActions,
        .table = QStringLiteral("CALLNOTEACTIONS"),
        .linkFields = {QStringLiteral("TICKETID")},
        .orderBy = QStringLiteral("STAGESEQUENCE, STAGENAME, ACTIONSEQUENCE"),
        // As narrow as their contents allow, so that the lines read
        // without scrolling sideways on a 1366-pixel screen; whether a line
        // was e-mailed is offered in the column customisation.
        .columns = {column("STAGESEQUENCE", "Seq", 35),
                    common::SubformLookupColumn(QStringLiteral("STAGENAME"), QStringLiteral("Stage"), 1188, 85),
                    column("ACTIONSEQUENCE", "Action Seq", 60),
                    column("ACTIONDESCRIPTION", "Action", 150),
                    employeeColumn("ACTIONASSIGNEDTO", "Assigned To"),
                    employeeColumn("ACTIONCCEDTO", "CC To"),
                    dateColumn("ACTIONREQUIREDDATE", "Required Date"),
                    column("ACTIONREQUIREDTIME", "Time From", 60),
                    column("ACTIONREQUIREDTIMETO", "Time To", 55),
                    column("ACTIONHISTORY", "History", 100),
                    checkColumn("ACTIONCOMPLETED", "Complete"),
                    dateColumn("ACTIONSIGNOFFDATE", "Sign Off Date"),
                    employeeColumn("ACTIONSIGNOFFBY", "Sign Off By"),
                    hiddenColumn(readOnlyColumn("ACTIONEMAILED", "Emailed", 60)),
                    hiddenColumn(readOnlyColumn("ACTIONEMAILEDDATE", "Emailed Date", 110))},
        .frame = QStringLiteral("gbActions"),
        .caption = QStringLiteral("Actions"),
        .grid = QStringLiteral("ActionGrid"),
        .view = QStringLiteral("DBActionView"),
        .placedByScreen = true};
    // No sort order is given because the sequence of the steps is kept in SERVICEAGREEMENTSTEPS,
    // not in this table; the constructor puts a joined select in its place. The planned values are
    // read-only, and only the actual response and the comment can be entered.
    common::DetailRowsDecl steps{
        .dataSet = kSteps,
        .table = QStringLiteral("CALLNOTESTEPS"),
        .linkFields = {QStringLiteral("TICKETID")},
        .columns = {readOnlyColumn("SERVICESTEPNAME", "Step", 140),
                    readOnlyColumn("PLANNEDRESPONSETIME", "Planned response Time", 140),
                    readOnlyColumn("PLANNEDRESPONSEDURATION", "Planned Duration", 100),
                    column("ACTUALRESPONSETIME", "Actual Response Time", 140),
                    column("ACTUALRESPONSEDURATION", "Actual Duration", 100),
                    column("ACTUALRESPONSETEXT", "Comment", 220)},
        .frame = QStringLiteral("gbServiceResponse"),
        .caption = QStringLiteral("Service Response"),
        .grid = QStringLiteral("ServiceResponseGrid"),
        .view = QStringLiteral("DBServiceResponseView"),
        .placedByScreen = true};
    // Actions first, then steps: kActionRows and kStepRows depend on it.
    Spec.detailRows << actions << steps;
}

// ------------------------------------------------------------------ tabs

TCallActionTabs::TCallActionTabs(common::TRecordScreen &Screen, QTabWidget &Tabs)
    : QObject(&Screen), m_screen(Screen), m_tabs(Tabs)
{
    // Bound to the ticket's entry set, and used by both buildServiceLevel and buildStyleTab, so it
    // must be made before either of them is called.
    m_builder = std::make_unique<ui::TFormBuilder>(Screen.qryMasterEntry_);
    // Both conditions are registered once under their names; tabTurned later switches them by
    // those names.
    db::SqlDataSet *actions = Screen.detailRows(kActionRows);
    actions->addCondition(kActionGrid, kActionGridText, false);
    actions->addCondition(kActionGrid2, kActionGrid2Text, false);
    // The steps are read in their agreement's order, which the rows of
    // their own table alone cannot give.
    db::SqlDataSet *steps = Screen.detailRows(kStepRows);
    // The select is exchanged while the set is closed, and the set is opened again only if it was
    // open before, so a set that has not been opened yet stays that way.
    const bool stepsOpen = steps->isActive();
    if (stepsOpen)
        steps->close();
    // The replacement keeps a :TICKETID parameter, named like the link field declared for this
    // set.
    steps->setSelectSql(kStepsSelect);
    if (stepsOpen)
        core::RunHandler([steps] { steps->open(); });

    tsActionInformation = tabOf(QStringLiteral("tsActionInformation"), Screen.detailRowsFrame(kActionRows));
    tsServiceLevel = new QWidget(&Tabs);
    tsServiceLevel->setObjectName(QStringLiteral("tsServiceLevel"));
    buildServiceLevel();
    tsServiceResponse = tabOf(QStringLiteral("tsServiceResponse"), Screen.detailRowsFrame(kStepRows));
    tsStyleInformation = new QWidget(&Tabs);
    tsStyleInformation->setObjectName(QStringLiteral("tsStyleInformation"));
    buildStyleTab();
    tsTimeLine = new QWidget(&Tabs);
    tsTimeLine->setObjectName(QStringLiteral("tsTimeLine"));
    auto *lineLayout = new QVBoxLayout(tsTimeLine);
    m_timeLine = new ui::TTimeLine(tsTimeLine);
    m_timeLine->setObjectName(QStringLiteral("ActionTimeLine"));
    lineLayout->addWidget(m_timeLine, 1);

    // The action tab sits after the call notes, the rest after the
    // additional fields (the screen's own tabs keep their places).
    QWidget *resolution = Tabs.findChild<QWidget *>(QStringLiteral("tsResolution"));
    // Without a "tsResolution" tab the position is -1, and the action tab goes second instead. The
    // minimum covers a tab widget that is still empty: with 0 tabs it is inserted at 0, with one
    // or more at 1.
    const int resolutionAt = resolution ? Tabs.indexOf(resolution) : -1;
    if (resolutionAt >= 0)
        Tabs.insertTab(resolutionAt, tsActionInformation, QStringLiteral("Action Information"));
    else
        Tabs.insertTab(std::min(1, Tabs.count()), tsActionInformation, QStringLiteral("Action Information"));
    Tabs.addTab(tsServiceLevel, QStringLiteral("Service Level"));
    Tabs.addTab(tsServiceResponse, QStringLiteral("Service Response"));
    Tabs.addTab(tsStyleInformation, QStringLiteral("Style Information"));
    Tabs.addTab(tsTimeLine, QStringLiteral("Time Line"));

    buildActionMenu();
    // A posted line is read again (its ordering and what the database
    // filled in), and the time line follows it.
    connect(actions, &db::DataSet::recordPosted, this, [this] {
        // Put off until control is back in the event loop, so that the rows are not read again
        // from inside the signal of the very set being posted. Naming this as the context drops
        // the call if the tabs are destroyed first.
        QTimer::singleShot(0, this, [this] {
            core::RunHandler([this] {
                db::SqlDataSet *rows = m_screen.detailRows(kActionRows);
                // If the user has already begun editing another line by then, the reread is
                // skipped so as not to disturb that edit. The time line is refreshed either way,
                // as it has a query of its own.
                if (rows->isActive() && !rows->isEditing())
                    common::RefreshDataSet(*rows, false, true, false);
                refreshTimeLine();
            });
        });
    });
    connect(actions, &db::DataSet::rowRemoved, this, [this] {
        // Delayed for the same reason as after a post. The rows themselves need no rereading here,
        // only the time line does.
        QTimer::singleShot(0, this, [this] { refreshTimeLine(); });
    });
    // The style decides what may be added and what the style tab shows.
    connect(Screen.qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        // The style is taken from the entry set as it stands, so a newly chosen style takes effect
        // on the tabs at once, before the ticket is saved.
        if (Field.compare(QLatin1String("CALLSTYLE"), Qt::CaseInsensitive) == 0) {
            readStyle();
            applyStyle();
            emit tabChanged();
        }
    });
    // Set after the tabs have been inserted and before the signal is connected. Inserting tabs can
    // change the current one, and tabTurned must not run on a half-built set of tabs; from here on
    // it compares against this starting point.
    m_previous = Tabs.currentWidget();
    connect(&Tabs, &QTabWidget::currentChanged, this, [this] { tabTurned(); });
}

TCallActionTabs::~TCallActionTabs() = default;

// Moves a frame that the screen has already built into a new page of the tab widget. The frame
// keeps its grid and data set but belongs to the page from then on.
QWidget *TCallActionTabs::tabOf(const QString &Name, QWidget *Frame)
{
    auto *tab = new QWidget(&m_tabs);
    tab->setObjectName(Name);
    auto *layout = new QVBoxLayout(tab);
    Frame->setParent(tab);
    layout->addWidget(Frame, 1);
    // Qt hides a widget when its parent is changed, so the frame would stay invisible on its page
    // without this.
    Frame->show();
    return tab;
}

// Of these fields only the severity level and the notes are open to input; the agreement, the
// level's description and the current step are just displayed.
void TCallActionTabs::buildServiceLevel()
{
    const ui::GroupSpec group{
        .name = QStringLiteral("grpServiceLevel"),
        .columns = 1,
        .fields = {ui::readOnlyField(QStringLiteral("edtServiceAgreement"), QStringLiteral("SERVICEAGREEMENT"),
                                     QStringLiteral("Service Agreement")),
                   ui::lookupField(QStringLiteral("edtSeverityLevel"), QStringLiteral("SEVERITYLEVEL"),
                                   QStringLiteral("Severity Level"), 3018,
                                   QStringLiteral("DS1;qryMasterEntry_;SERVICEAGREEMENT;")),
                   ui::readOnlyField(QStringLiteral("edtLevelDescription"), QStringLiteral("LEVELDESCRIPTION"),
                                     QStringLiteral("Level Description")),
                   ui::readOnlyField(QStringLiteral("edtServiceStatus"), QStringLiteral("CURRENTSERVICESTEP"),
                                     QStringLiteral("Service Status")),
                   ui::fieldOf(ui::FieldKind::Memo, QStringLiteral("mmoAgreementNotes"), QStringLiteral("AGREEMENTNOTES"),
                               QStringLiteral("Notes"))}};
    auto *layout = new QVBoxLayout(tsServiceLevel);
    auto *panel = new QWidget(tsServiceLevel);
    m_builder->fillGroup(group, panel);
    layout->addWidget(panel, 1);
}

// Makes an editor for each entry of kStyleRows once, whatever the style. The label and editor are
// kept with their flag in m_styleRows, and applyStyle afterwards only shows or hides them, so a
// change of style never rebuilds the tab.
void TCallActionTabs::buildStyleTab()
{
    auto *outer = new QVBoxLayout(tsStyleInformation);
    auto *scroll = new QScrollArea(tsStyleInformation);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *panel = new QWidget(scroll);
    panel->setObjectName(QStringLiteral("pnlStyleInformation"));
    auto *grid = new QGridLayout(panel);
    int row = 0;
    for (const StyleRow &r : kStyleRows) {
        // The object name comes from the field, not from the flag, as flags repeat: the two
        // probability rows become edtPROBABILITYPERCENT and edtCALCULATEDPROBABILITY.
        ui::FieldSpec f{.name = QStringLiteral("edt") + QLatin1String(r.field), .field = QLatin1String(r.field),
                        .kind = r.kind, .caption = QLatin1String(r.caption), .lookup = r.lookup};
        QWidget *editor = m_builder->makeField(f, panel);
        auto *label = new QLabel(QLatin1String(r.caption), panel);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(r.field));
        ui::nameFieldByCaption(label, editor);
        grid->addWidget(label, row, 0, r.kind == ui::FieldKind::Memo ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(editor, row, 1);
        m_styleRows.append({QLatin1String(r.flag), label, editor});
        ++row;
    }
    // After the loop row is one past the last entry. Giving that empty row the stretch keeps the
    // visible fields together at the top, even when a style hides most of them.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(panel);
}

void TCallActionTabs::buildActionMenu()
{
    pmnuActions = new QMenu(m_screen.detailRowsView(kActionRows));
    pmnuActions->setObjectName(QStringLiteral("pmnuActions"));
    QAction *email = pmnuActions->addAction(QStringLiteral("Email Action"));
    email->setObjectName(QStringLiteral("mnuEmailAction"));
    connect(email, &QAction::triggered, this, [this] { core::RunHandler([this] { emailAction(); }); });
    QAction *print = pmnuActions->addAction(QStringLiteral("Print Grid"));
    print->setObjectName(QStringLiteral("mnuPrintGrid"));
    connect(print, &QAction::triggered, this, [this] {
        core::RunHandler([this] {
            // The menus object is reached through a global accessor, so the grid it is to work on
            // is named at each click, right before the command, and not once when the menu is
            // built.
            core::TGoToMenus &menus = core::goToMenus();
            menus.PopupComponent = m_screen.detailRowsView(kActionRows);
            menus.mnuPrintClick();
        });
    });
    QMenu *exportMenu = pmnuActions->addMenu(QStringLiteral("Export"));
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    // Each export is the main data module's own, over the action grid.
    const struct {
        const char *name, *caption, *moduleEntry;
    } exports[] = {{"mnuExportPDF", "as PDF", "mnuAsPDF"},   {"mnuExportXLS", "as XLS", "mnuAsXLS"},
                   {"mnuExportXLSX", "as XLSX", "mnuAsXLSX"}, {"mnuExportHTML", "as HTML", "mnuAsHTML"},
                   {"mnuExportXML", "as XML", "mnuAsXML"},   {"mnuExportCSV", "as CSV", "mnuAsCSV"}};
    for (const auto &e : exports) {
        QAction *a = exportMenu->addAction(QLatin1String(e.caption));
        a->setObjectName(QLatin1String(e.name));
        // The table of exports is local to this method, so the handler keeps its own copy of the
        // entry's name for the later click.
        const QString entry = QLatin1String(e.moduleEntry);
        connect(a, &QAction::triggered, this, [this, entry] {
            core::RunHandler([this, entry] {
                core::TGoToMenus &menus = core::goToMenus();
                menus.PopupComponent = m_screen.detailRowsView(kActionRows);
                // If the data module has no entry of that name, the click does nothing.
                if (QAction *moduleEntry = menus.entry(entry))
                    moduleEntry->trigger();
            });
        });
    }
    // Over the cells (a right click) and over the grid itself (the menu key).
    ui::TGridDBTableView *view = m_screen.detailRowsView(kActionRows);
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

// Answers the context menu event for the action view and its viewport with pmnuActions. Returning
// true ends the event there, so the grid's own handling does not follow; everything else passes
// through unchanged.
bool TCallActionTabs::eventFilter(QObject *Watched, QEvent *Event)
{
    ui::TGridDBTableView *view = m_screen.detailRowsView(kActionRows);
    if (Event->type() == QEvent::ContextMenu && (Watched == view || Watched == view->viewport())) {
        pmnuActions->popup(static_cast<QContextMenuEvent *>(Event)->globalPos());
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// Posts the line, finds the addresses, has the subject and body made from the stored line's
// SYSUNIQUEID, and only then hands the mail to the mail client. Each step that fails ends the
// method before anything is sent.
void TCallActionTabs::emailAction()
{
    db::SqlDataSet *rows = m_screen.detailRows(kActionRows);
    // An empty set that is being edited is let through, because the very first line may still be
    // in entry; it is posted next.
    if (!rows->isActive() || (rows->isEmpty() && !rows->isEditing()))
        return;
    // The database writes the mail from the stored line.
    if (!postPendingLines())
        return;
    // Read after the post, so the names and the id belong to the line as stored.
    const QString assigned = rows->fieldByName(QStringLiteral("ACTIONASSIGNEDTO")).asString().trimmed();
    const QString assignedEmail = employeeEmail(assigned);
    const QString ccEmail = employeeEmail(rows->fieldByName(QStringLiteral("ACTIONCCEDTO")).asString());
    // Only the assignee's address is required. The message tells a line with no assignee from an
    // employee without an address; a missing CC address is no obstacle and raises no message.
    if (assignedEmail.isEmpty()) {
        core::ShowMessageDialog(assigned.isEmpty() ? kNoAssignee : kNoAddress, core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    QString subject, body;
    if (!CreateCallActionEmail(subject, body, rows->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64()))
        return;
    // With both addresses known the list has two entries, the second marked by the prefix "CC:";
    // without a CC address it has just the first.
    QStringList recipients{assignedEmail};
    if (!ccEmail.isEmpty())
        recipients << QStringLiteral("CC:") + ccEmail;
    reporting::SendEmailThroughClient(subject, body, QString(), QString(), recipients, {}, false, true);
}

// ------------------------------------------------------------ the routing

db::SqlDataSet *TCallActionTabs::activeDataSet() const
{
    QWidget *shown = m_tabs.currentWidget();
    if (shown == tsActionInformation)
        return m_screen.detailRows(kActionRows);
    if (shown == tsServiceResponse)
        return m_screen.detailRows(kStepRows);
    return nullptr;
}

// Not the same question as activeDataSet: the service response tab has rows but takes no adding or
// deleting, while tabs without rows of their own here still answer true.
bool TCallActionTabs::addDeleteShown() const
{
    QWidget *shown = m_tabs.currentWidget();
    return shown != tsServiceLevel && shown != tsServiceResponse;
}

// On the action tab this follows ISMODIFIABLE of the style as readStyle last found it, so the
// answer is only as fresh as that call.
bool TCallActionTabs::addDeleteAllowed() const
{
    if (m_tabs.currentWidget() == tsActionInformation)
        return m_style.modifiable;
    return addDeleteShown();
}

namespace {
// Posts what Rows hold pending; true when nothing is pending afterwards.
bool postPending(db::SqlDataSet *Rows)
{
    // Nothing to post counts as success, whether the set is missing, closed or simply not being
    // edited.
    if (!Rows || !Rows->isActive() || !Rows->isEditing())
        return true;
    core::RunHandler([Rows] { common::PostDataSetWithRetry(*Rows); });
    // The outcome is judged by the state of the set and not by a return value: if it is still
    // being edited, the post did not go through and the user's input is still there.
    return !Rows->isEditing();
}
} // namespace

bool TCallActionTabs::postPendingLines()
{
    return postPending(m_screen.detailRows(kActionRows));
}

bool TCallActionTabs::postPendingStep()
{
    return postPending(m_screen.detailRows(kStepRows));
}

// Only asks and posts nothing, unlike postPendingStep.
bool TCallActionTabs::stepPending() const
{
    db::SqlDataSet *steps = m_screen.detailRows(kStepRows);
    return steps && steps->isActive() && steps->isEditing();
}

// The tab widget reports the change when the new tab is already current, so a refused save can
// only be answered by turning back to m_previous.
void TCallActionTabs::tabTurned()
{
    // The saves below are joined by &&, so the first refusal stops the rest: if an action line
    // cannot be stored, the ticket and the step are not tried.
    QWidget *shown = m_tabs.currentWidget();
    if (m_turningBack || shown == m_previous)
        return;
    // What the tab left holds pending is stored first, in the order the
    // rows depend on one another; a refused save keeps the tab.
    const bool stored = postPendingLines() && postPending(m_screen.qryMasterEntry_) && postPendingStep();
    // Turning back needs a tab that is still in the widget. If the former one is gone, the new tab
    // stays despite the refused save.
    if (!stored && m_previous && m_tabs.indexOf(m_previous) >= 0) {
        // setCurrentWidget emits currentChanged before it returns, which calls this method again.
        // The flag makes that inner call leave at once; otherwise it would try the refused save a
        // second time.
        m_turningBack = true;
        m_tabs.setCurrentWidget(m_previous);
        m_turningBack = false;
        // The inner call returned without a signal, so listeners are told here that the former tab
        // is current again.
        emit tabChanged();
        return;
    }
    // Moved on only after everything was stored, so that m_previous remains the tab to return to.
    m_previous = shown;
    db::SqlDataSet *actions = m_screen.detailRows(kActionRows);
    if (shown == tsActionInformation || shown == tsTimeLine) {
        // The action tab switches both conditions on, and a line must pass the two of them: one
        // with the style 'Stage' meets the first but fails the second and drops out. The time line
        // tab switches them off, and other tabs leave them as they were.
        const bool grid = shown == tsActionInformation;
        actions->setConditionEnabled(kActionGrid, grid);
        actions->setConditionEnabled(kActionGrid2, grid);
        core::RunHandler([actions] {
            if (actions->isActive())
                actions->applyConditions();
        });
    }
    if (shown == tsStyleInformation)
        applyStyle();
    // Comes after the saves above, so a line just posted is already among those drawn.
    if (shown == tsTimeLine)
        refreshTimeLine();
    emit tabChanged();
}

// The order matters: applyStyle works from m_style alone, which readStyle fills.
void TCallActionTabs::ticketShown()
{
    readStyle();
    applyStyle();
    refreshTimeLine();
    // Another style may allow other commands.
    emit tabChanged();
}

// Loads the name and flags of the ticket's style into m_style. The name is set before the query,
// so a style without a row in CALLNOTESTYLES still gives the tab its title while its flags stay
// empty.
void TCallActionTabs::readStyle()
{
    // Cleared first, so that each early return leaves nothing behind of the ticket shown before.
    m_style = {};
    db::DataSet *entry = m_screen.qryMasterEntry_;
    if (!entry || !entry->isActive())
        return;
    m_style.name = entry->fieldByName(QStringLiteral("CALLSTYLE")).asString();
    if (m_style.name.isEmpty())
        return;
    core::RunHandler([this] {
        db::Query q(&core::companyDatabase(), kStyleFlags, core::companyReadTransaction());
        q.setParam(QStringLiteral("STYLE"), m_style.name);
        q.execute();
        if (!q.next())
            return;
        m_style.found = true;
        m_style.modifiable = flagOf(q.value(QStringLiteral("ISMODIFIABLE")));
        // Keyed by the flag's name. A flag that two rows share is simply written twice with the
        // same value.
        for (const StyleRow &r : kStyleRows)
            m_style.flags.insert(QLatin1String(r.flag), flagOf(q.value(QLatin1String(r.flag))));
        q.close();
    });
}

void TCallActionTabs::applyStyle()
{
    for (const StyleRowWidgets &r : std::as_const(m_styleRows)) {
        // A flag that was not loaded counts as off, so without a style, or with an unknown one,
        // all the rows are hidden.
        const bool on = m_style.flags.value(r.flag, false);
        r.label->setVisible(on);
        r.editor->setVisible(on);
    }
    // A style called "Sales" makes the title "Sales Information"; without a style it reads "Style
    // Information".
    const int at = m_tabs.indexOf(tsStyleInformation);
    if (at >= 0)
        m_tabs.setTabText(at, (m_style.name.isEmpty() ? QStringLiteral("Style") : m_style.name)
                                  + QStringLiteral(" Information"));
}

void TCallActionTabs::refreshTimeLine()
{
    if (!m_timeLine)
        return;
    db::DataSet *entry = m_screen.qryMasterEntry_;
    ui::TTimeLine &line = *m_timeLine;
    line.beginUpdate();
    // Ends the update on each way out of the method, including the early returns below. A
    // beginUpdate left without its endUpdate would be the result otherwise.
    const auto ended = qScopeGuard([&line] { line.endUpdate(); });
    // Cleared before the checks, so that a closed or empty entry set, or a ticket without a call
    // date, does not go on showing the indicators of the last ticket.
    line.clearIndicators();
    if (!entry || !entry->isActive() || entry->isEmpty())
        return;
    const QVariant ticket = entry->fieldByName(QStringLiteral("TICKETID")).value();
    const QDate start = entry->fieldByName(QStringLiteral("CALLDATE")).asDateTime().date();
    const QDate required = entry->fieldByName(QStringLiteral("ACTIONREQUIREDDATE")).asDateTime().date();
    if (!start.isValid())
        return;
    core::RunHandler([&] {
        // A ticket that has no number yet cannot have stored actions to ask about, so its own
        // required date is the end of the line.
        QDate end = ticket.isNull() ? required : GetTicketLastActionDate(ticket.toInt(), required);
        // The line never runs backwards: a call of the 10th with a last date on the 3rd, or with
        // none, becomes a line of one day, the 10th, with a single division.
        if (!end.isValid() || end < start)
            end = start;
        line.setFullRange(start, end);
        line.setVisibleRange(start, end);
        scaleTimeLine(line, start, end);
        // Tested only after the range is set, so a new ticket still gets its scale, just without
        // indicators.
        if (ticket.isNull())
            return;
        db::Query q(&core::companyDatabase(), kTimeLineActions, core::companyReadTransaction());
        q.setParam(QStringLiteral("TICKETID"), ticket);
        q.execute();
        while (q.next()) {
            // A fresh indicator for each row, so nothing carries over from the row before. Rows
            // for which TicketActionIndicator returns false are left off the line.
            ui::TTimeLine::Indicator item;
            if (TicketActionIndicator([&q](const char *field) { return q.value(QLatin1String(field)); }, item))
                line.addIndicator(item);
        }
    });
}

// The pages are hidden, not removed, so the tabs keep their positions and their contents while out
// of sight.
void TCallActionTabs::setServiceTabsVisible(bool Visible)
{
    for (QWidget *tab : {tsServiceLevel, tsServiceResponse})
        m_tabs.setTabVisible(m_tabs.indexOf(tab), Visible);
}

void TCallActionTabs::setActionTabVisible(bool Visible)
{
    m_tabs.setTabVisible(m_tabs.indexOf(tsActionInformation), Visible);
}

// Looks for the call notes by name and takes the first position only if they are not there. Where
// this changes the current tab, tabTurned runs as for a click: pending edits are posted, and a
// refused save brings the former tab back.
void TCallActionTabs::showFirstTab()
{
    QWidget *notes = m_tabs.findChild<QWidget *>(QStringLiteral("tsCallNotes"));
    if (notes && m_tabs.indexOf(notes) >= 0)
        m_tabs.setCurrentWidget(notes);
    else
        m_tabs.setCurrentIndex(0);
}

ui::TTimeLine *TCallActionTabs::timeLine() const
{
    return m_timeLine;
}

} // namespace crm
