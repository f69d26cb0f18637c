/*
 * Edits one assignment in a tabbed dialog: a header dataset and five detail datasets selected by
 * the same ASSIGNMENTID, each opened when its page is first needed. The constructor makes the
 * datasets, then the actions, then the pages, since each step uses what the earlier ones made;
 * openHeader has to follow before there is anything to show. Opening the header or changing the
 * tab runs the page rules, which set visibility and edit triggers from the page and the
 * assignment's type and end in updateActions. The record commands work on the current page's
 * dataset, and the datasets' post and delete handlers tell an open board to reload.
 */
#include "service/board/frmassignment.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/assignmentroutines.h"
#include "service/board/boarddialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

// Clears itself when the form is destroyed, so OpenAssignmentDialog then returns null and not a
// stale pointer.
QPointer<TfrmAssignment> frmAssignment;

const QString kAssignmentId = QStringLiteral("ASSIGNMENTID");
const QString kAssignmentType = QStringLiteral("ASSIGNMENTTYPE");
// Restoring the size in the constructor and saving it in closeEvent must use this one name, or the
// dialog would not find the size it stored.
const QString kStoreName = QStringLiteral("ResourceAllocation");
// The components that show weight or volume carry this tag.
constexpr int kWeightVolumeTag = 800;

const QString kActivity = QStringLiteral("Activity");
const QString kTicketAction = QStringLiteral("Ticket Action");
constexpr int kDialogIconCount = 19;


// The record picker of each kind of booking: its number, the view of that
// kind's open work with all of its columns (the combined key first, hidden,
// the others shown), and the column whose value the booking takes.
struct BookingPicker {
    const char *type;
    int number;
    const char *view;
    const char *title;
    const char *result;
    const char *fields;
    const char *captions;
    int condition; // which of the profile's five conditions
};
// Fields and captions run in parallel, so a column added to one needs its entry in the other at
// the same place. The captions end with a comma and the fields do not, which pickerFlags relies on
// when it counts. The result has to be one of the fields, and the last number indexes the array of
// five that pickBooking fills, so it must stay within 0 to 4.
const BookingPicker kBookingPickers[] = {
    {"Job", 2015, "ASSIGNMENT_JOBS", "Select a Job", "ORDERANDTASK",
     "ORDERANDTASK,ORDERNUMBER,TASKSEQUENCE,TASKNAME,TASKDESCRIPTION,ORDERSTATUS,ORDERDATE,ORDERDESCRIPTION,"
     "JOBTYPE,REQUIREDDATE,CUSTOMER,SYSUNIQUEID",
     "OT,Order Number,Task Seq,Task Name,Task Description,Order Status,Order Date,Order Description,Job Type,"
     "Req Date,Customer,ID,",
     0},
    {"Assembly", 2016, "ASSIGNMENT_ASSEMBLIES", "Select a Assembly", "ORDERANDSTEP",
     "ORDERANDSTEP,ORDERNUMBER,STEPSEQUENCE,STEPNAME,STEPDESCRIPTION,ORDERSTATUS,ORDERDATE,ITEMCODE,"
     "ITEMDESCRIPTION,REQUIREDDATE,SYSUNIQUEID",
     "OS,Order Number,Step Seq,Step Name,Step Description,Order Status,Order Date,Item Code,Item Description,"
     "Req Date,ID,",
     1},
    {"Delivery", 2017, "ASSIGNMENT_DELIVERIES", "Select a Delivery", "ORDERANDDELIVERY",
     "ORDERANDDELIVERY,ORDERNUMBER,DELIVERYNO,REQUIREDDATE,DELIVERYSTATUS,DELIVERYCUSTOMER,SYSUNIQUEID",
     "OD,Order Number,Delivery No,Req Date,Delivery Status,Customer,ID,", 2},
    {"Sales", 2018, "ASSIGNMENT_SALES", "Select a Sales Order", "ORDERANDREQDATE",
     "ORDERANDREQDATE,ORDERNUMBER,REQUIREDDATE,ORDERSTATUS,ORDERTYPE,CUSTOMER,SYSUNIQUEID",
     "ORD,Order Number,Req Date,Order Status,Order Type,Customer,ID,", 3},
    {"Ticket Action", 2019, "ASSIGNMENT_TICKETS", "Select a Ticket", "TICKETANDACTION",
     "TICKETANDACTION,TICKETID,STAGENAME,ACTIONSEQUENCE,ACTIONDESCRIPTION,ACTIONREQUIREDDATE,SYSUNIQUEID",
     "TA,Ticket ID,Stage,Action Seq,Action Description,Req Date,ID,", 4},
};

// The type is compared exactly, case included. A type without a picker, such as "Activity", gives
// null; BookingLookupNumber turns that into 0 and pickBooking then does nothing.
const BookingPicker *bookingPicker(const QString &AssignmentType)
{
    for (const BookingPicker &p : kBookingPickers)
        if (AssignmentType == QLatin1String(p.type))
            return &p;
    return nullptr;
}

// Hidden first column, every other one shown.
QString pickerFlags(const BookingPicker &p)
{
    // The field list has no closing comma, so there is one more name than commas: the seven fields
    // of "Delivery" hold six commas and give "F,T,T,T,T,T,T,".
    const qsizetype count = QString::fromLatin1(p.fields).count(QLatin1Char(',')) + 1;
    QString flags = QStringLiteral("F,");
    for (qsizetype i = 1; i < count; ++i)
        flags += QStringLiteral("T,");
    return flags;
}

// The picture of an icon name: the kind's letter on a tile coloured by the
// state the name carries.
QPixmap iconPicture(int Index)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    // A negative index gives a fully transparent picture of the same size, so a label that showed
    // an icon before is blanked when applyHeaderRules sets it.
    if (Index < 0)
        return picture;
    const QString name = AssignmentIconName(Index);
    QColor tile(0xE4, 0x9E, 0x84);
    // States are recognised by the end of the name, so one test serves all kinds of icon;
    // "BlockedTime" has no such ending and is compared whole. A name that matches none of the
    // tests keeps the colour set above.
    if (name.endsWith(QLatin1String("-Warning")))
        tile = QColor(0xF7, 0x96, 0x46);
    else if (name.endsWith(QLatin1String("-Error")))
        tile = QColor(0xC0, 0x50, 0x4D);
    else if (name.endsWith(QLatin1String("-Finished")))
        tile = QColor(0x9B, 0xBB, 0x59);
    else if (name.endsWith(QLatin1String("-Actual")))
        tile = QColor(0x4F, 0x81, 0xBD);
    else if (name == QLatin1String("BlockedTime"))
        tile = QColor(0xA0, 0xA0, 0xA0);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tile.darker(140));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    // Only the first letter is drawn: "BlockedTime" becomes a "B" on the grey tile.
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, name.left(1));
    return picture;
}

QLabel *fieldLabel(const QString &Text, QWidget *Parent, int Tag = 0)
{
    auto *label = new QLabel(Text, Parent);
    // The tag is stored as a dynamic property because applyHeaderRules finds the weight and volume
    // labels by reading "tag" from the widgets. With 0 the property is left unset, which reads as
    // 0 there too.
    if (Tag)
        label->setProperty("tag", Tag);
    return label;
}

} // namespace

// ---------------------------------------------------------------- rules

bool AssignmentPageReadOnly(AssignmentPage Page, const QString &AssignmentType)
{
    // "Activity" locks both the bookings and the resources, "Ticket Action" the bookings alone.
    // The header and the required capabilities stay open for any type, and warnings and shortages
    // are closed for any type. An empty type, as assignmentType gives without a header row,
    // matches neither name and so locks nothing more. A new page needs its own case, as the return
    // after the switch would treat it as editable.
    switch (Page) {
    case AssignmentPage::Bookings:
        return AssignmentType == kActivity || AssignmentType == kTicketAction;
    case AssignmentPage::Resources:
        return AssignmentType == kActivity;
    case AssignmentPage::Warnings:
    case AssignmentPage::Shortages:
        return true;
    case AssignmentPage::Header:
    case AssignmentPage::Capabilities:
        return false;
    }
    return false;
}

bool AssignmentPageAllowsAdd(AssignmentPage Page, const QString &AssignmentType)
{
    if (Page == AssignmentPage::Header || AssignmentPageReadOnly(Page, AssignmentType))
        return false;
    // The resources of a "Ticket Action" are not read only, so their rows can be changed and
    // deleted, but no row can be added to them.
    return !(Page == AssignmentPage::Resources && AssignmentType == kTicketAction);
}

bool AssignmentShowsWeightAndVolume(const QString &AssignmentType)
{
    return AssignmentType == QLatin1String("Delivery") || AssignmentType == QLatin1String("Sales");
}

int BookingLookupNumber(const QString &AssignmentType)
{
    const BookingPicker *p = bookingPicker(AssignmentType);
    return p ? p->number : 0;
}

// ---------------------------------------------------------------- form

TfrmAssignment::TfrmAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                               const QString &ResourceName, qint64 AssignmentId, QWidget *parent)
    : TScreenForm(QStringLiteral("frmAssignment"), QStringLiteral("Assignment"), parent),
      m_profileName(ProfileName), m_includeAssigned(IncludeAssigned), m_resourceType(ResourceType),
      m_resourceName(ResourceName), m_assignmentId(AssignmentId)
{
    resize(960, 620);
    // The pages bind their controls to these datasets and the buttons below take the actions, so
    // both have to exist before anything is built.
    createDataSets();
    createMasterActions();
    useStandardKeys();

    auto *layout = new QVBoxLayout(this);
    pcAssignment = new QTabWidget(this);
    pcAssignment->setObjectName(QStringLiteral("pcAssignment"));
    layout->addWidget(pcAssignment, 1);
    // The tabs have to be added in the order of AssignmentPage, since currentPage and showPage
    // cast between the tab index and the enum. A tab inserted out of order would make the commands
    // work on another page's dataset.
    buildHeaderPage();
    buildGridPages();

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    btnGoto = new QPushButton(QStringLiteral("Goto"), this);
    btnGoto->setObjectName(QStringLiteral("btnGoto"));
    buttons->addWidget(btnGoto);
    buttons->addStretch(1);
    const auto actionButton = [&](ui::TAction *Action, const char *Name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(Name));
        b->setDefaultAction(Action);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(75);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = actionButton(acAdd, "btnAdd");
    btnSave = actionButton(acSave, "btnSave");
    btnDelete = actionButton(acDelete, "btnDelete");
    btnCancel = actionButton(acCancel, "btnCancel");
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // The button handlers run inside core::RunHandler, as the record commands do. Two of the
    // buttons connected here are made by buildHeaderPage, so the connections have to come after
    // it.
    connect(btnGoto, &QPushButton::clicked, this, [this] { core::RunHandler([this] { gotoBookingSource(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnScheduleFollowing, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { scheduleFollowing(); }); });
    connect(btnUndo, &QPushButton::clicked, this, [this] { core::RunHandler([this] { undoSchedule(); }); });
    // Connected only after the tabs are in place: QTabWidget emits currentChanged when its first
    // tab is added, which would run pageChanged, and with it the page rules, before the grids
    // exist.
    connect(pcAssignment, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pageChanged(); }); });
    // The enabled state of the actions depends on whether a row is being edited and whether there
    // is one at all, so both signals of each dataset lead to updateActions. That method looks at
    // the current page alone, so a signal from another page's dataset does no harm.
    for (db::SqlDataSet *ds : {qryHeader_, qryBookings_, qryResources_, qryCapabilities_, qryWarnings_,
                               qryShortages_}) {
        connect(ds, &db::DataSet::stateChanged, this, [this] { updateActions(); });
        connect(ds, &db::DataSet::currentRowChanged, this, [this] { updateActions(); });
    }
    // The header page needs more than the designed height: opened at the
    // designed size it grew after being centred and ran off the screen's
    // foot.
    resize(size().expandedTo(minimumSizeHint()));
    // Comes after the resize above, so that a stored size is applied to a form that already has
    // its pages and its minimum.
    common::RestoreFormSizeFromRegistry(this, kStoreName);
}

TfrmAssignment::~TfrmAssignment()
{
    // The editor items were registered by plain pointer while this form owns them. They have to
    // leave the registry in the destructor's body, because the members that free them are
    // destroyed right after it and the registry would keep dangling pointers. An item that was
    // never made is null and is passed over.
    for (auto &item : {m_bookingEditor.get(), m_resourceEditor.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

// Makes one dataset of the dialog, selected by the assignment's number and owned by the form. The
// table and the order are put into the SQL as text, so they must be fixed names as in
// createDataSets; the number goes in as a parameter. Updates are written to the same table, with
// SYSUNIQUEID as the key, and use the write transaction while the reading uses its own.
db::SqlDataSet *TfrmAssignment::assignmentDataSet(const QString &Name, const QString &Table,
                                                  const QString &Order)
{
    const ui::ScreenDataContext context = common::companyScreenContext();
    auto *ds = new db::SqlDataSet(context.database, this);
    ds->setObjectName(Name);
    // With an order the second marker becomes the whole clause, without one it vanishes. For the
    // bookings the result is "select * from ASSIGNMENTREFERENCES where ASSIGNMENTID =
    // :ASSIGNMENTID order by SYSUNIQUEID"; the header's statement ends after the parameter.
    ds->setSelectSql(QStringLiteral("select * from %1 where ASSIGNMENTID = :ASSIGNMENTID%2")
                         .arg(Table, Order.isEmpty() ? QString() : QStringLiteral(" order by ") + Order));
    ds->setUpdateTable(Table);
    ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    ds->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    ds->setTransaction(context.readTransaction);
    ds->setUpdateTransaction(context.writeTransaction);
    ds->description = QStringLiteral("GoFirst");
    ds->setParam(kAssignmentId, m_assignmentId);
    return ds;
}

void TfrmAssignment::createDataSets()
{
    qryHeader_ = assignmentDataSet(QStringLiteral("qryHeader_"), QStringLiteral("ASSIGNMENTHEADER"), QString());
    qryBookings_ = assignmentDataSet(QStringLiteral("qryBookings_"), QStringLiteral("ASSIGNMENTREFERENCES"),
                                     QStringLiteral("SYSUNIQUEID"));
    qryResources_ = assignmentDataSet(QStringLiteral("qryResources_"), QStringLiteral("ASSIGNMENTRESOURCES"),
                                      QStringLiteral("RESOURCESTARTTIME, SYSUNIQUEID"));
    qryCapabilities_ = assignmentDataSet(QStringLiteral("qryCapabilities_"), QStringLiteral("ASSIGNMENTCAPREQ"),
                                         QStringLiteral("SYSUNIQUEID"));
    qryWarnings_ = assignmentDataSet(QStringLiteral("qryWarnings_"), QStringLiteral("ASSIGNMENTWARNINGS"),
                                     QStringLiteral("SYSUNIQUEID"));
    qryShortages_ = assignmentDataSet(QStringLiteral("qryShortages_"), QStringLiteral("ASSIGNMENTSHORTAGES"),
                                      QStringLiteral("SYSUNIQUEID"));
    for (db::SqlDataSet *detail : details())
        detail->setMasterSource(qryHeader_);

    // The handlers touch pages and labels that do not exist yet at this point. That works because
    // nothing opens a dataset before openHeader, which runs after the constructor has finished.
    qryHeader_->afterOpen = [this](db::DataSet &) { applyHeaderRules(); };
    qryHeader_->afterPost = [this](db::DataSet &) {
        applyHeaderRules();
        refreshBoard(false);
    };
    // Every detail row belongs to the assignment shown.
    for (db::SqlDataSet *detail : details())
        detail->onNewRecord = [this](db::DataSet &ds) { ds.fieldByName(kAssignmentId).setValue(m_assignmentId); };
    // A handler is assigned and not added, so this one and the one for the resources replace what
    // the loop above set. Each therefore has to see to ASSIGNMENTID itself; for the resources
    // NewAssignmentResource does it.
    qryBookings_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(kAssignmentId).setValue(m_assignmentId);
        ds.fieldByName(kAssignmentType).setValue(assignmentType());
    };
    qryResources_->onNewRecord = [this](db::DataSet &ds) { NewAssignmentResource(ds, *qryHeader_); };
    // Fills the type from CAPABILITYMASTER as soon as a capability name is set, by hand or by an
    // editor. The test on the field's name also keeps the write to CAPABILITYTYPE from starting
    // the lookup again.
    qryCapabilities_->onFieldChange = [](db::DataSet &ds, db::Field &field) {
        if (field.name() == QLatin1String("CAPABILITYNAME"))
            ds.fieldByName(QStringLiteral("CAPABILITYTYPE"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("CAPABILITYMASTER"), QStringLiteral("CAPABILITYTYPE"),
                                                   field.asString(), QStringLiteral("CAPABILITYNAME")));
    };
    // A booking changes what the board's lists offer; everything else only
    // its bars.
    qryBookings_->afterPost = [this](db::DataSet &) { refreshBoard(true); };
    qryBookings_->afterDelete = [this](db::DataSet &) { refreshBoard(true); };
    for (db::SqlDataSet *ds : {qryResources_, qryCapabilities_, qryWarnings_, qryShortages_}) {
        ds->afterPost = [this](db::DataSet &) { refreshBoard(false); };
        ds->afterDelete = [this](db::DataSet &) { refreshBoard(false); };
    }
}

// The five datasets below the header, in the order of their pages. createDataSets wires them
// through this list, so it may be called only once all five have been made; the header is left out
// because it is their master.
QList<db::SqlDataSet *> TfrmAssignment::details() const
{
    return {qryBookings_, qryResources_, qryCapabilities_, qryWarnings_, qryShortages_};
}

// The header's key facts above a page's grid: its picture, the number,
// type, status and times, and the weight and volume it needs.
QWidget *TfrmAssignment::keyFacts(QWidget *Page)
{
    // Each call makes new controls bound to the same header dataset, so the strips on all pages
    // show the same row without being told of a change. The picture is not bound: its label goes
    // into imgIcons, and applyHeaderRules sets them all together.
    auto *strip = new QWidget(Page);
    strip->setObjectName(Page->objectName() + QStringLiteral("Facts"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(strip);
    // The page's name loses its "ts" here and in the edits below: "tsBookings" gives "imgBookings"
    // and "edtBookingsASSIGNMENTID". This keeps the object names apart although the same facts are
    // on several pages.
    picture->setObjectName(QStringLiteral("img") + Page->objectName().mid(2));
    picture->setFixedSize(24, 24);
    imgIcons << picture;
    row->addWidget(picture);
    const struct {
        const char *caption, *field;
        int tag;
    } facts[] = {{"ID", "ASSIGNMENTID", 0},
                 {"Type", "ASSIGNMENTTYPE", 0},
                 {"Status", "ASSIGNMENTSTATUS", 0},
                 {"Start Time", "ASSIGNMENTSTART", 0},
                 {"Finish Time", "ASSIGNMENTSTOP", 0},
                 {"Weight", "PLANNEDWEIGHT", kWeightVolumeTag},
                 {"Volume", "PLANNEDVOLUME", kWeightVolumeTag}};
    for (const auto &f : facts) {
        row->addWidget(fieldLabel(QLatin1String(f.caption), strip, f.tag));
        auto *edit = new ui::TDBEdit(strip);
        edit->setObjectName(QStringLiteral("edt") + Page->objectName().mid(2) + QLatin1String(f.field));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setTag(f.tag);
        if (f.tag == kWeightVolumeTag)
            edit->decimals = 2;
        edit->setDataBinding(qryHeader_, QLatin1String(f.field));
        // The two times get twice the stretch of the other facts and a minimum width measured from
        // a sample text in the control's own font, so that a full date with seconds is not cut off
        // when the row gets narrow.
        const bool time = QLatin1String(f.field) == QLatin1String("ASSIGNMENTSTART")
                          || QLatin1String(f.field) == QLatin1String("ASSIGNMENTSTOP");
        if (time)
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00 MMM 0000 00:00:00")) + 12);
        row->addWidget(edit, time ? 2 : 1);
    }
    return strip;
}

void TfrmAssignment::buildHeaderPage()
{
    tsHeader = new QWidget(pcAssignment);
    tsHeader->setObjectName(QStringLiteral("tsHeader"));
    auto *page = new QVBoxLayout(tsHeader);
    page->addWidget(keyFacts(tsHeader));

    auto *grid = new QGridLayout;
    int line = 0;
    // Adds a caption and a read-only control in the next line of the grid. The caption uses the
    // current line and the control then moves it on, so the order of the calls is the order on the
    // screen. The control is left out of the focus chain, and Memo chooses a low multi-line one.
    const auto shown = [&](const char *Caption, const char *Field, bool Memo = false) {
        grid->addWidget(fieldLabel(QLatin1String(Caption), tsHeader), line, 0);
        QWidget *w;
        if (Memo) {
            auto *memo = new ui::TDBMemo(tsHeader);
            memo->setReadOnly(true);
            memo->setMaximumHeight(48);
            memo->setDataBinding(qryHeader_, QLatin1String(Field));
            w = memo;
        } else {
            auto *edit = new ui::TDBEdit(tsHeader);
            edit->setReadOnly(true);
            edit->setDataBinding(qryHeader_, QLatin1String(Field));
            w = edit;
        }
        w->setObjectName(QStringLiteral("edt") + QLatin1String(Field));
        w->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(w, line++, 1, 1, 3);
        return w;
    };
    shown("Assignment Subject", "ASSIGNMENTSUBJECT");
    shown("Assignment Location", "ASSIGNMENTLOCATION");
    chbxOverrideSubject = new ui::TDBCheckBox(QStringLiteral("Override Subject"), tsHeader);
    chbxOverrideSubject->setObjectName(QStringLiteral("chbxOverrideSubject"));
    chbxOverrideSubject->setDataBinding(qryHeader_, QStringLiteral("OVERRIDESUBJECT"));
    // The check box takes the current line without moving it on, since the edit beside it shares
    // that line and does so. The pair for the capability message below works the same way.
    grid->addWidget(chbxOverrideSubject, line, 0);
    edtOverrideSubjectCaption = new ui::TDBEdit(tsHeader);
    edtOverrideSubjectCaption->setObjectName(QStringLiteral("edtOverrideSubjectCaption"));
    edtOverrideSubjectCaption->setDataBinding(qryHeader_, QStringLiteral("OVERRIDESUBJECTCAPTION"));
    grid->addWidget(edtOverrideSubjectCaption, line++, 1, 1, 3);
    // These four names are columns of the header row here, although createDataSets uses the same
    // names for detail tables. The memos show what the header holds, not the rows of the other
    // pages.
    shown("Bookings", "ASSIGNMENTREFERENCES", true);
    shown("Resources", "ASSIGNMENTRESOURCES", true);
    shown("Warnings", "ASSIGNMENTWARNINGS", true);
    shown("Shortages", "ASSIGNMENTSHORTAGES", true);
    auto *satisfied = new ui::TDBCheckBox(QStringLiteral("Capability Satisfied"), tsHeader);
    satisfied->setObjectName(QStringLiteral("chbxCapabilitySatisfied"));
    satisfied->setDataBinding(qryHeader_, QStringLiteral("CAPABILITYSATISFIED"));
    // Shown for information only; the other check boxes on this page can be changed and are saved
    // with the header row.
    satisfied->setEnabled(false);
    grid->addWidget(satisfied, line, 0);
    auto *capability = new ui::TDBMemo(tsHeader);
    capability->setObjectName(QStringLiteral("memCapabilityMessage"));
    capability->setReadOnly(true);
    capability->setMaximumHeight(48);
    capability->setDataBinding(qryHeader_, QStringLiteral("CAPABILITYMESSAGE"));
    grid->addWidget(capability, line++, 1, 1, 3);
    page->addLayout(grid);

    // Required against booked, with the share booked.
    auto *totals = new QGridLayout;
    totals->setObjectName(QStringLiteral("grdTotals"));
    totals->addWidget(fieldLabel(QStringLiteral("Required"), tsHeader), 0, 1);
    totals->addWidget(fieldLabel(QStringLiteral("Booked"), tsHeader), 0, 2);
    totals->addWidget(fieldLabel(QStringLiteral("%"), tsHeader), 0, 3);
    const struct {
        const char *caption, *required, *booked, *percent;
        int tag;
    } measures[] = {{"Hours", "PLANNEDHOURS", "RESOURCEHOURS", "HOURSPERCENT", 0},
                    {"Weight", "PLANNEDWEIGHT", "RESOURCEWEIGHT", "WEIGHTPERCENT", kWeightVolumeTag},
                    {"Volume", "PLANNEDVOLUME", "RESOURCEVOLUME", "VOLUMEPERCENT", kWeightVolumeTag}};
    int at = 1;
    // Row 0 and column 0 hold the headings, so the measures start at row 1 and their values at
    // column 1. "Weight" ends up in row 2 with PLANNEDWEIGHT, RESOURCEWEIGHT and WEIGHTPERCENT in
    // columns 1 to 3. Its caption and its edits carry the tag, so the row disappears as a whole
    // when weight does not apply.
    for (const auto &m : measures) {
        totals->addWidget(fieldLabel(QLatin1String(m.caption), tsHeader, m.tag), at, 0);
        int column = 1;
        for (const char *field : {m.required, m.booked, m.percent}) {
            auto *edit = new ui::TDBEdit(tsHeader);
            edit->setObjectName(QStringLiteral("edt") + QLatin1String(field));
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->decimals = 2;
            edit->setTag(m.tag);
            edit->setDataBinding(qryHeader_, QLatin1String(field));
            totals->addWidget(edit, at, column++);
        }
        ++at;
    }

    auto *settings = new QVBoxLayout;
    settings->addWidget(fieldLabel(QStringLiteral("Settings"), tsHeader));
    auto *cannotSplit = new ui::TDBCheckBox(QStringLiteral("Can't be Split"), tsHeader);
    cannotSplit->setObjectName(QStringLiteral("chbxCannotBeSplit"));
    cannotSplit->setDataBinding(qryHeader_, QStringLiteral("ASSIGNMENTCANNOTBESPLIT"));
    settings->addWidget(cannotSplit);
    auto *fixed = new ui::TDBCheckBox(QStringLiteral("Fixed Time Slot"), tsHeader);
    fixed->setObjectName(QStringLiteral("chbxFixedTimeSlot"));
    fixed->setDataBinding(qryHeader_, QStringLiteral("FIXEDTIMESLOT"));
    settings->addWidget(fixed);
    btnScheduleFollowing = new QPushButton(QStringLiteral("Schedule Following Assignments"), tsHeader);
    btnScheduleFollowing->setObjectName(QStringLiteral("btnScheduleFollowing"));
    settings->addWidget(btnScheduleFollowing);
    btnUndo = new QPushButton(QStringLiteral("Undo"), tsHeader);
    btnUndo->setObjectName(QStringLiteral("btnUndo"));
    settings->addWidget(btnUndo);
    settings->addStretch(1);

    auto *lower = new QHBoxLayout;
    lower->addLayout(totals, 1);
    lower->addLayout(settings);
    page->addLayout(lower);

    page->addWidget(fieldLabel(QStringLiteral("Notes"), tsHeader));
    memNotes = new ui::TDBMemo(tsHeader);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setDataBinding(qryHeader_, QStringLiteral("ASSIGNMENTMESSAGE"));
    common::OfferCommonTexts(memNotes);
    common::OfferCommonTexts(capability);
    page->addWidget(memNotes, 1);
    pcAssignment->addTab(tsHeader, QStringLiteral("Header"));
}

void TfrmAssignment::buildGridPages()
{
    struct Column {
        const char *field, *caption;
        int width;
        bool readOnly;
    };
    // Builds one page with its grid and hands the grid and the view back through the two
    // references, while the page itself is the return value. The calls below therefore fill three
    // members each. Because every call adds its tab at the end, their order has to follow
    // AssignmentPage. Without Facts the page shows its grid alone, as for the shortages.
    const auto gridPage = [&](const char *PageName, const char *Caption, const char *GridName, const char *ViewName,
                              db::SqlDataSet *DataSet, std::initializer_list<Column> Columns, bool Facts,
                              ui::TGrid *&Grid, ui::TGridDBTableView *&View) {
        auto *page = new QWidget(pcAssignment);
        page->setObjectName(QLatin1String(PageName));
        auto *layout = new QVBoxLayout(page);
        if (Facts)
            layout->addWidget(keyFacts(page));
        Grid = new ui::TGrid(QLatin1String(GridName), page);
        View = Grid->addTableView(QLatin1String(ViewName));
        for (const Column &c : Columns) {
            ui::TGridColumn *column = View->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
            column->readOnly = c.readOnly;
        }
        View->setDataSet(DataSet);
        layout->addWidget(Grid, 1);
        pcAssignment->addTab(page, QLatin1String(Caption));
        return page;
    };

    // Only the booking itself can be entered. The type comes from the new-record handler and
    // decides in pickBooking which list is offered.
    tsBookings = gridPage("tsBookings", "Bookings", "cxGridBookings", "BookingsView", qryBookings_,
                          {{"ASSIGNMENTTYPE", "Booking Type", 110, true},
                           {"ASSIGNMENTREFERENCE", "Booking", 160, false},
                           {"REFERENCEDESCRIPTION", "Description", 320, true},
                           {"REQUIREDDATE", "Req Date", 100, true}},
                          true, cxGridBookings, BookingsView);
    // The type is read only because pickResource writes it together with the name; a new row
    // starts with the type that NewAssignmentResource gives it.
    tsResources = gridPage("tsResources", "Resources", "cxGridResources", "ResourcesView", qryResources_,
                           {{"RESOURCETYPE", "Resource Type", 110, true},
                            {"RESOURCENAME", "Resource Name", 200, false},
                            {"RESOURCESTARTTIME", "Start", 175, false},
                            {"RESOURCEFINISHTIME", "Finish", 175, false},
                            {"DECOUPLED", "De-Coupled", 80, false}},
                           true, cxGridResources, ResourcesView);
    tsCapabilities = gridPage("tsCapabilities", "Capability Required", "cxGridCapabilities", "CapabilitiesView",
                              qryCapabilities_,
                              {{"CAPABILITYNAME", "Capability Name", 200, false},
                               {"CAPABILITYTYPE", "Capability Type", 140, false},
                               {"CAPBILITYQUANTITY", "Capability Qty", 90, false},
                               {"CAPABILITYSOURCE", "Source", 140, false}},
                              true, cxGridCapabilities, CapabilitiesView);
    tsWarnings = gridPage("tsWarnings", "Warnings", "cxGridWarnings", "WarningsView", qryWarnings_,
                          {{"WARNINGMESSAGE", "Message", 400, true},
                           {"WARNINGTYPE", "From Type", 120, true},
                           {"WARNINGREFERNCE", "From Name", 160, true}},
                          true, cxGridWarnings, WarningsView);
    tsShortages = gridPage("tsShortages", "Shortages", "cxGridShortages", "ShortagesView", qryShortages_,
                           {{"ITEMCODE", "Item Code", 140, true},
                            {"ITEMDESCRIPTION", "Decription", 300, true},
                            {"REQUIREDQTY", "Required Qty", 100, true},
                            {"AVAILABLEQTY", "Available Qty", 100, true},
                            {"SHORTAGEQTY", "Shortage Qty", 100, true}},
                           false, cxGridShortages, ShortagesView);

    // The pick buttons of "Booking" (F3 too) and "Resource Name".
    const auto pickCell = [this](std::unique_ptr<ui::ButtonEditorItem> &Item, const char *Name,
                                 ui::TGridDBTableView *View, const char *Field, void (TfrmAssignment::*Pick)()) {
        // The column finds its editor by name, so the item needs a name no other open dialog uses;
        // the form's address in it sees to that. The click handler captures the form, which is why
        // the item must not outlive it and is unregistered in the destructor. Field has to be one
        // of the columns added above, as the column is used without a test for null.
        Item = std::make_unique<ui::ButtonEditorItem>();
        Item->name = QStringLiteral("%1%2").arg(QLatin1String(Name)).arg(quintptr(this));
        Item->buttonCaptions = QStringList{QString()};
        Item->buttonClick = [this, Pick](ui::TButtonEdit &, int) { core::RunHandler([&] { (this->*Pick)(); }); };
        ui::registerButtonEditorItem(Item.get());
        ui::TGridColumn *c = View->columnByFieldName(QLatin1String(Field));
        c->properties.kind = ui::EditorKind::ButtonLookup;
        c->properties.repositoryName = Item->name;
        View->columnsChanged();
    };
    pickCell(m_bookingEditor, "AssignmentBooking", BookingsView, "ASSIGNMENTREFERENCE", &TfrmAssignment::pickBooking);
    pickCell(m_resourceEditor, "AssignmentResource", ResourcesView, "RESOURCENAME", &TfrmAssignment::pickResource);
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    for (const char *field : {"RESOURCESTARTTIME", "RESOURCEFINISHTIME"}) {
        // The times use the formats of the running program, the short date followed by the long
        // time, so that seconds are shown.
        ui::TGridColumn *c = ResourcesView->columnByFieldName(QLatin1String(field));
        c->properties.kind = ui::EditorKind::DateTime;
        c->displayFormat = formats.shortDateFormat + QLatin1Char(' ') + formats.longTimeFormat;
    }
    ResourcesView->columnByFieldName(QStringLiteral("DECOUPLED"))->properties.kind = ui::EditorKind::CheckBox;
    if (ui::TGridColumn *c = CapabilitiesView->columnByFieldName(QStringLiteral("CAPABILITYNAME"))) {
        c->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
        c->setTag(1209);
    }
    WarningsView->columnByFieldName(QStringLiteral("WARNINGMESSAGE"))->properties.kind = ui::EditorKind::Memo;
    // The column properties were changed after the views had been built, so the views have to be
    // told.
    for (ui::TGridDBTableView *view : {ResourcesView, CapabilitiesView})
        view->columnsChanged();
    // These two pages are read only for any assignment type, so their triggers are set once. Those
    // of the bookings and resources depend on the type and are set again by applyPageRules.
    for (ui::TGridDBTableView *view : {WarningsView, ShortagesView})
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// ---------------------------------------------------------------- state

QString TfrmAssignment::assignmentType() const
{
    // Empty while the header is closed or has no row. The rules take an empty type like any
    // unknown one: weight and volume are hidden and the bookings have no picker.
    if (!qryHeader_->isActive() || qryHeader_->isEmpty())
        return QString();
    return qryHeader_->fieldByName(kAssignmentType).asString();
}

AssignmentPage TfrmAssignment::currentPage() const
{
    // QTabWidget reports -1 when it has no tab; that counts as the first page here, so the cast
    // does not get a negative value.
    return AssignmentPage(qMax(0, pcAssignment->currentIndex()));
}

void TfrmAssignment::showPage(AssignmentPage Page)
{
    pcAssignment->setCurrentIndex(int(Page));
}

db::SqlDataSet *TfrmAssignment::pageDataSet(AssignmentPage Page) const
{
    switch (Page) {
    case AssignmentPage::Header: return qryHeader_;
    case AssignmentPage::Bookings: return qryBookings_;
    case AssignmentPage::Resources: return qryResources_;
    case AssignmentPage::Capabilities: return qryCapabilities_;
    case AssignmentPage::Warnings: return qryWarnings_;
    case AssignmentPage::Shortages: return qryShortages_;
    }
    return nullptr;
}

// The dataset the record commands may work on, or null where the page's rows cannot be changed for
// this type. The commands and updateActions rely on that null, so pageDataSet, which answers for
// read-only pages too, cannot stand in for it.
db::SqlDataSet *TfrmAssignment::actionDataSet() const
{
    const AssignmentPage page = currentPage();
    if (page == AssignmentPage::Warnings || page == AssignmentPage::Shortages)
        return nullptr;
    if (AssignmentPageReadOnly(page, assignmentType()))
        return nullptr;
    return pageDataSet(page);
}

void TfrmAssignment::openHeader()
{
    // Opening runs the afterOpen handler, which applies the header and page rules with the type
    // now known. The call after it opens the dataset of the current page if that is not the
    // header.
    qryHeader_->open();
    pageChanged();
}

// The picture of every page, and weight and volume only where they apply.
void TfrmAssignment::applyHeaderRules()
{
    const QString icon =
        qryHeader_->isEmpty() ? QString() : qryHeader_->fieldByName(QStringLiteral("ASSIGNMENTICON")).asString();
    // The dialog has pictures for the first 19 names only ("Multiple" to
    // "BlockedTime"); the board's in-progress names show none here.
    const int index = AssignmentIconIndex(icon);
    // Index 18 is the last one drawn; 19 and above are turned into -1, for which iconPicture
    // returns an empty picture.
    const QPixmap picture = iconPicture(index < kDialogIconCount ? index : -1);
    for (QLabel *label : std::as_const(imgIcons))
        label->setPixmap(picture);
    const bool weightAndVolume = AssignmentShowsWeightAndVolume(assignmentType());
    // The search goes through all pages, since the tagged controls are in each fact strip and in
    // the totals. A widget without the property reads as 0 and is left as it is.
    for (QWidget *w : pcAssignment->findChildren<QWidget *>())
        if (w->property("tag").toInt() == kWeightVolumeTag)
            w->setVisible(weightAndVolume);
    // The header may have brought another type, on which the page rules depend as well.
    applyPageRules();
}

void TfrmAssignment::pageChanged()
{
    const AssignmentPage page = currentPage();
    // A page's rows are read on the first visit only. On a later visit the dataset is still
    // active, so unsaved input in it is kept and nothing is read again. The number is set once
    // more before opening, so the select runs for this dialog's assignment.
    if (db::SqlDataSet *ds = pageDataSet(page); ds && !ds->isActive()) {
        ds->setParam(kAssignmentId, m_assignmentId);
        ds->open();
    }
    applyPageRules();
}

void TfrmAssignment::applyPageRules()
{
    const AssignmentPage page = currentPage();
    const QString type = assignmentType();
    // This depends on the page alone, so the source of a booking can be opened even where the
    // bookings are read only.
    btnGoto->setVisible(page == AssignmentPage::Bookings);
    const bool readOnly = AssignmentPageReadOnly(page, type);
    for (QToolButton *b : {btnAdd, btnSave, btnDelete, btnCancel})
        b->setVisible(!readOnly);
    // Both grids are set whichever page is shown, because the type counts for them and not the
    // current tab. For an "Activity" neither grid can be edited, for a "Ticket Action" only the
    // resources can. Hiding the buttons would not be enough, as a cell could still be opened by a
    // click or a key.
    BookingsView->setEditTriggers(AssignmentPageReadOnly(AssignmentPage::Bookings, type)
                                      ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AllEditTriggers);
    ResourcesView->setEditTriggers(AssignmentPageReadOnly(AssignmentPage::Resources, type)
                                       ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::AllEditTriggers);
    updateActions();
}

void TfrmAssignment::updateActions()
{
    // Leaves at once while the actions or the tabs do not exist yet.
    if (!MasterActions || !pcAssignment)
        return;
    const AssignmentPage page = currentPage();
    db::SqlDataSet *ds = actionDataSet();
    // A missing dataset counts as not editing, so on a read-only page all four actions end up
    // disabled.
    const bool editing = ds && ds->isEditing();
    acAdd->setEnabled(ds && AssignmentPageAllowsAdd(page, assignmentType()));
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    // With a saved booking selected, Add and Delete are on and Save and Cancel off. Once the row
    // is edited Save and Cancel come on and Delete goes off, so a half-entered row has to be saved
    // or cancelled first. The header page does not offer Delete.
    acDelete->setEnabled(ds && !editing && page != AssignmentPage::Header && ds->isActive() && !ds->isEmpty());
}

// ---------------------------------------------------------------- commands

// The record commands act on the dataset of the page shown; a refusal is
// told and leaves the row as the user left it.
void TfrmAssignment::acAddExecute()
{
    db::SqlDataSet *ds = actionDataSet();
    // The rule is tested again here, so the result does not depend on the action having been
    // disabled in time.
    if (!ds || !AssignmentPageAllowsAdd(currentPage(), assignmentType()))
        return;
    core::RunHandler([ds] {
        // A record can only be appended to an open dataset.
        if (!ds->isActive())
            ds->open();
        common::AppendDataSetRecord(*ds);
    });
}

void TfrmAssignment::acSaveExecute()
{
    if (db::SqlDataSet *ds = actionDataSet(); ds && ds->isEditing())
        core::RunHandler([ds] { common::PostDataSetWithRetry(*ds); });
}

void TfrmAssignment::acCancelExecute()
{
    if (db::SqlDataSet *ds = actionDataSet(); ds && ds->isEditing())
        core::RunHandler([ds] { common::CancelDataSetWithConfirm(*ds); });
}

void TfrmAssignment::acDeleteExecute()
{
    db::SqlDataSet *ds = actionDataSet();
    // The header is refused by name: this dialog deletes rows of an assignment, never the
    // assignment itself.
    if (!ds || ds == qryHeader_ || !ds->isActive() || ds->isEmpty())
        return;
    core::RunHandler([ds] { common::DeleteRecordWithConfirm(*ds); });
}

void TfrmAssignment::pickBooking()
{
    // Offers the open work that fits the type of the current booking row and writes the chosen key
    // into it. The row is put into edit mode only after a choice, so leaving the picker without
    // one changes nothing.
    if (AssignmentPageReadOnly(AssignmentPage::Bookings, assignmentType()) || !qryBookings_->isActive())
        return;
    // With no rows there is nothing to write to, unless the first row is just being added and not
    // yet posted.
    if (qryBookings_->isEmpty() && !qryBookings_->isEditing())
        return;
    // The booking row's own type decides, not the header's.
    const BookingPicker *p = bookingPicker(qryBookings_->fieldByName(kAssignmentType).asString());
    if (!p)
        return;
    // The profile's conditions, written by the database with every value a
    // quoted literal; without a profile the whole view is offered.
    QString condition;
    if (!m_profileName.trimmed().isEmpty()) {
        QString conditions[5];
        // The five texts come back in the order of the picker table, so "Delivery" takes
        // conditions[2]. The arguments have to keep that order, or a picker would filter its view
        // by the condition meant for another kind.
        GetAssignmentConditions(m_profileName, m_includeAssigned, conditions[0], conditions[1], conditions[2],
                                conditions[3], conditions[4]);
        condition = conditions[p->condition];
    }
    QString result;
    // The picker gets the view, its columns and flags, and returns the value of the result column
    // of the chosen row, for a "Job" that of ORDERANDTASK.
    common::LookupRecordByIndex(p->number, QLatin1String(p->view), QLatin1String(p->fields), pickerFlags(*p),
                                QLatin1String(p->captions), QLatin1String(p->result), QStringLiteral("SYSUNIQUEID"),
                                QLatin1String(p->title), QString(), condition, QString(), QString(), QString(),
                                QString(), result);
    if (result.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryBookings_);
    qryBookings_->fieldByName(QStringLiteral("ASSIGNMENTREFERENCE")).setValue(result);
}

void TfrmAssignment::pickResource()
{
    // The same conditions as in pickBooking, here for the resources. The lookup is opened for a
    // single choice, so its name and type are used and not the list of ticked rows. Cancel or a
    // blank name leaves the row unedited.
    if (AssignmentPageReadOnly(AssignmentPage::Resources, assignmentType()) || !qryResources_->isActive())
        return;
    if (qryResources_->isEmpty() && !qryResources_->isEditing())
        return;
    const AssignedResources chosen = ShowAssignmentResourceLookup(m_profileName, false);
    if (!chosen.Returned || chosen.ResourceName.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryResources_);
    qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).setValue(chosen.ResourceName);
    // Name and type are written together, because the key below is looked up by both and one name
    // may occur under two types.
    qryResources_->fieldByName(QStringLiteral("RESOURCETYPE")).setValue(chosen.ResourceType);
    // The board places a bar by the resource's key.
    db::Database &database = core::companyDatabase();
    // The key is read in a short transaction of its own, which ends before the row is changed.
    // Type and name are passed as parameters, so a quote in a resource's name does not break the
    // statement.
    db::Transaction read(&database, db::TransactionParams::read());
    const QVariant key = db::selectValue(
        database,
        QStringLiteral("select first 1 SYSUNIQUEID from RESOURCEMASTER where RESOURCETYPE = :T and RESOURCENAME = :N"),
        {{QStringLiteral("T"), chosen.ResourceType}, {QStringLiteral("N"), chosen.ResourceName}}, &read);
    read.commit();
    if (key.isValid() && !key.isNull())
        qryResources_->fieldByName(QStringLiteral("CALENDARRESOURCEID")).setValue(key);
}

void TfrmAssignment::gotoBookingSource()
{
    // Opens the screen the current booking came from, chosen by the row's type. A row without a
    // source number, or of a type not listed here, opens nothing. The screens are called by the
    // names they are registered under, so these texts have to match them.
    if (!qryBookings_->isActive() || qryBookings_->isEmpty())
        return;
    const QString type = qryBookings_->fieldByName(kAssignmentType).asString();
    const QString number = qryBookings_->fieldByName(QStringLiteral("SOURCEORDERNUMBER")).asString().trimmed();
    if (number.isEmpty())
        return;
    if (type == QLatin1String("Job"))
        core::CallOpenRoutine(QStringLiteral("ShowJobOrders"), {number});
    else if (type == QLatin1String("Assembly"))
        core::CallOpenRoutine(QStringLiteral("ShowAssemblyOrder"), {number});
    else if (type == QLatin1String("Delivery")) {
        bool isNumber = false;
        // The delivery screen takes a whole number, the others the text as it is. "1045" is passed
        // as 1045 between two empty texts, while a number with letters in it opens nothing.
        const int delivery = number.toInt(&isNumber);
        if (isNumber)
            core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), delivery, QString()});
    } else if (type == QLatin1String("Sales"))
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {number});
    else if (type == kTicketAction)
        core::CallOpenRoutine(QStringLiteral("ShowCallCentre"), {number});
}

qint64 TfrmAssignment::headerAssignmentId() const
{
    // The row that was read comes first; the number given to the constructor serves as long as the
    // header is closed or empty.
    if (qryHeader_->isActive() && !qryHeader_->isEmpty())
        return qryHeader_->fieldByName(kAssignmentId).asInt64();
    return m_assignmentId;
}

void TfrmAssignment::scheduleFollowing()
{
    // The resource is the one the dialog was opened for, not the row selected on the resources
    // page. Only the bars are reloaded afterwards, as no booking changes here.
    LoadAssignmentSlots(headerAssignmentId(), m_resourceType, m_resourceName);
    refreshBoard(false);
}

void TfrmAssignment::undoSchedule()
{
    QString message;
    // The routine reports through the last argument. A blank message shows no box, and the board
    // is reloaded in either case.
    UndoAssignmentSlots(headerAssignmentId(), m_resourceType, m_resourceName, message);
    if (!message.trimmed().isEmpty())
        core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
    refreshBoard(false);
}

// The open board reloads its bars, and with Lists its unassigned lists.
void TfrmAssignment::refreshBoard(bool Lists)
{
    // The board is found by its object name and called by method name, so this dialog does not
    // depend on the board's class. With no board open the loop finds nothing and the call has no
    // effect. Renaming the board's object or its methods would stop the refresh without a compile
    // error.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmAssignmentBoard"))
            continue;
        // invokeMethod returns false when no method takes these arguments; the second call then
        // tries the form without a parameter.
        if (!QMetaObject::invokeMethod(w, "RefreshMaster", Q_ARG(bool, false)))
            QMetaObject::invokeMethod(w, "RefreshMaster");
        if (Lists)
            QMetaObject::invokeMethod(w, "RefreshTabGrids");
    }
}

void TfrmAssignment::closeEvent(QCloseEvent *event)
{
    // What is being edited is offered for saving once; a save that fails
    // keeps the dialog open with the changes.
    QList<db::SqlDataSet *> pending;
    // Warnings and shortages are left out, as their pages do not allow editing.
    for (db::SqlDataSet *ds : {qryHeader_, qryBookings_, qryResources_, qryCapabilities_})
        if (ds->isEditing())
            pending << ds;
    if (!pending.isEmpty()) {
        bool keep = false;
        core::RunHandler([&] {
            const bool save = core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                                      core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                              == ui::mrYes;
            // The question is asked once for all of them. The list keeps the order above, so the
            // header is posted before its details. With "No" each dataset drops its changes and
            // the dialog can close.
            for (db::SqlDataSet *ds : std::as_const(pending)) {
                if (save)
                    common::PostDataSetWithRetry(*ds);
                else
                    ds->cancel();
            }
        });
        // Judged by the datasets and not by the handler's outcome, so it holds however the handler
        // ended. If the header was posted but a booking was refused, the booking is still being
        // edited and the dialog stays open, with the header already saved.
        for (db::SqlDataSet *ds : std::as_const(pending))
            keep = keep || ds->isEditing();
        if (keep) {
            event->ignore();
            return;
        }
    }
    // Reached only when the dialog really closes, so a refused close does not store a size.
    common::SaveFormSizeToRegistry(this, kStoreName);
    TScreenForm::closeEvent(event);
}

// ---------------------------------------------------------------- routines

void NewAssignmentResource(db::DataSet &Resource, db::DataSet &Header)
{
    // Fills a new resource row. The three defaults come first and need no header; the number, the
    // descriptive fields and the times are added only when the header has a row.
    Resource.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Asset"));
    Resource.fieldByName(QStringLiteral("DECOUPLED")).setValue(0);
    Resource.fieldByName(QStringLiteral("ASSIGNMENTICON")).setValue(QStringLiteral("Single"));
    if (!Header.isActive() || Header.isEmpty())
        return;
    const qint64 id = Header.fieldByName(kAssignmentId).asInt64();
    Resource.fieldByName(kAssignmentId).setValue(id);
    // A new row carries the assignment as its bars show it.
    for (const char *field : {"ASSIGNMENTSUBJECT", "ASSIGNMENTLOCATION", "ASSIGNMENTTYPE"})
        Resource.fieldByName(QLatin1String(field)).setValue(Header.fieldByName(QLatin1String(field)).value());
    QDateTime start, end;
    // When no times can be had, start and finish are left unset for the user to enter.
    if (GetAssignmentTimes(id, start, end)) {
        Resource.fieldByName(QStringLiteral("RESOURCESTARTTIME")).setValue(start);
        Resource.fieldByName(QStringLiteral("RESOURCEFINISHTIME")).setValue(end);
    }
}

void ShowAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                    const QString &ResourceName, qint64 AssignmentId)
{
    // The values after the function are those of the form's constructor, in its order, with
    // nullptr for the parent. The function opens the header once the form exists, which the
    // constructor itself does not do.
    common::OpenScreen(frmAssignment, {}, [](TfrmAssignment &f) { f.openHeader(); }, ProfileName, IncludeAssigned,
                       ResourceType, ResourceName, AssignmentId, nullptr);
}

void ShowAssignment(qint64 AssignmentId)
{
    // Without a profile pickBooking offers the whole view, and scheduling and undo get an empty
    // resource type and name.
    ShowAssignment(QString(), false, QString(), QString(), AssignmentId);
}

TfrmAssignment *OpenAssignmentDialog()
{
    // Null when no assignment dialog exists, so a caller has to test the result.
    return frmAssignment.data();
}

} // namespace service
