/*
 * Shows and edits employees on a declared record screen, to which it adds capabilities, absentee
 * days, labour codes, point-of-sale buttons and an assignment picture. employeeSpec describes the
 * list and the fields, and the constructor then builds the added controls and binds their events.
 * The three lists follow qryMasterEntry_ through the employee's name, and actionDataSet picks the
 * rows that the add and save actions work on from the page in front. A change of record leads to
 * recordShown, which fills the hand-made controls under m_showingRecord so that filling them is
 * not taken for a user's change.
 */
#include "crm/employees/frmemployeemaster.h"

#include "common/datasetops.h"
#include "common/linedrecord.h"
#include "common/screenprep.h"
#include "core/login.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "crm/employees/employeerules.h"
#include "crm/partyfields.h"
#include "common/frmsubform.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crm {

namespace {

const QString kStoreName = QStringLiteral("Employees");
const QString kModule = QStringLiteral("Employees");
// Ties the declared detail pages to the tab widget that bindEvents and actionDataSet look up by
// this name.
const QString kDetailTabs = QStringLiteral("pcEmployeeDetails");

// Missing, null and unreadable values all count as 0, so a cost can be worked out while a row is
// only partly filled.
db::Decimal decimalOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    // A value that is already a Decimal is returned as it is, without the detour through text.
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    db::Decimal d;
    if (db::Decimal::fromString(v.toString(), &d))
        return d;
    return 0;
}

// Without a kind the link gets no argument builder. With kind "Employee" and code "E1" the routine
// receives {"Employee", "E1"}, and withLine adds a third argument, 0.
common::LinkAction employeeLink(const char *action, const char *caption, const char *routine, const char *kind,
                                bool withLine = false)
{
    common::LinkAction l{.action = QLatin1String(action), .caption = QLatin1String(caption),
                         .routine = QLatin1String(routine)};
    if (kind) {
        const QString k = QLatin1String(kind);
        // The text and the flag are captured by value because the builder runs later, when this
        // function has already returned.
        l.arguments = [k, withLine](const QString &code) {
            QVariantList args{k, code};
            if (withLine)
                args << 0;
            return args;
        };
    }
    return l;
}

// The object names given here are also looked up by the rest of the class: edtEmployeeName,
// edtEmail, btnSetPassword, grpPos, grpCosting and tsCapabilities. Renaming one here means
// renaming it there as well.
common::RecordScreenSpec employeeSpec()
{
    using namespace ui;
    common::RecordScreenSpec s{.formName = "frmEmployeeMaster", .caption = "Employees", .codeField = "RESOURCENAME"};
    ui::ScreenDeclaration &d = s.list;
    // RESOURCEMASTER holds other resources besides employees, so the list is limited by
    // RESOURCETYPE.
    d.master = {.selectSql = "select * from RESOURCEMASTER where RESOURCETYPE='Employee' "
                             "order by RESOURCETYPE, RESOURCENAME",
                .description = "GoFirst"};
    // The point-of-sale password is set by the log-in dialog only.
    d.entry = {.selectSql = "select * from RESOURCEMASTER where SYSUNIQUEID=:SYSUNIQUEID",
               .updateTable = "RESOURCEMASTER", .readOnlyFields = {"POSPWORD"}};
    d.listColumns = {{"RESOURCENAME", "Employee Name", 160}, {"RESOURCENUMBER", "Employee Number", 100},
                     {"RESOURCESTATUS", "Status", 70},       {"EMPLOYEEFIRSTNAME", "First Name", 110},
                     {"EMPLOYEELASTNAME", "Last Name", 110}, {"EMPLOYEEPOSITION", "Position", 120},
                     {"EMPLOYEEPHONE", "Phone", 100}};
    d.statusCaption = QStringLiteral("Include In-Active Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // In SQL a comparison with NULL is not true, so an employee without any status is left out
    // along with the inactive ones while this condition applies.
    d.statusCondition = QStringLiteral("RESOURCESTATUS<>'InActive'");
    // The master select already has a where clause, so a further condition has to be joined to it
    // with "and".
    d.searchConnector = QStringLiteral("and");

    const QString ownName = QStringLiteral("DS1;qryMasterEntry_;RESOURCENAME;");
    // Pages that name kDetailTabs belong to the inner tab widget. tsCapabilities is declared
    // without groups because buildChildren puts a grid there. A doubled ampersand in a caption
    // shows as one, as a single one would mark a shortcut key.
    s.detail.pages = {
        {.name = "pnlEmployee", .groups = {{.name = "grpEmployee", .caption = "Employee", .columns = 3, .fields = {
             {.name = "edtEmployeeName", .field = "RESOURCENAME", .caption = "Employee Name", .maxLength = 50,
              .required = true, .requiredMessage = "Please enter an Employee Name"},
             editField("edtEmployeeNumber", "RESOURCENUMBER", "Employee Number", 30),
             comboField("cbxStatus", "RESOURCESTATUS", "Status", "ACTIVE_INACTIVE"),
             editField("edtTitle", "EMPLOYEETITLE", "Title", 30),
             editField("edtFirstName", "EMPLOYEEFIRSTNAME", "First Name", 50),
             editField("edtLastName", "EMPLOYEELASTNAME", "Last Name", 50),
             editField("edtPosition", "EMPLOYEEPOSITION", "Position", 50),
             lookupField("edtDepartment", "DEPARTMENTCODE", "Department", 1039),
             fieldOf(FieldKind::Date, "edtStartDate", "RESOURCESTARTDATE", "Start Date"),
             comboField("cbxClassification", "EMPLOYEECLASSIFICATION", "Classification", "EMPLOYEE_CLASSIFICATION"),
             editField("edtPhone", "EMPLOYEEPHONE", "Phone", 30),
             editField("edtMobile", "EMPLOYEEMOBILE", "Mobile", 30),
             editField("edtFax", "EMPLOYEEFAX", "Fax", 30),
             editField("edtEmail", "EMPLOYEEEMAIL", "Email", 255),
             checkField("chbxSalesPerson", "ISSALESPERSON", "This Employee is a Sales Person"),
             checkField("chbxBuyer", "ISBUYER", "This Employee is a Buyer")}}}},
        {.name = "pnlCosting", .groups = {{.name = "grpCosting", .caption = "Costing and Scheduling", .columns = 3,
             .fields = {
             lookupField("edtLabourCode", "EMPLOYEELABOURCODE", "Default Labour Code for Charging", 3004, ownName),
             editField("edtUnitCost", "EMPLOYEEHOURLYCOST", "Employee Unit Cost"),
             lookupField("edtReminderUser", "REMINDERUSERNAME", "Default User for Reminders", 1123),
             checkField("chbxNoScheduling", "NOSCHEDULING", "No Scheduling"),
             fieldOf(FieldKind::Spin, "speCalendarOrder", "CALENDARORDER", "Calendar Order"),
             fieldOf(FieldKind::Spin, "speNoOfResources", "NOOFRESOURCES", "Qty"),
             lookupField("edtSubContractorSupplier", "SUBCONTRACTORSUPPLIER", "Sub-Contractor Supplier", 1001),
             lookupField("edtAssetForTimesheets", "ASSETFORTIMESHEETS",
                         "Employee is used to Post Timesheet entries for Asset", 1052),
             fieldOf(FieldKind::Spin, "speAssignmentPriority", "ASSIGNMENTPRIORITY", "Assignment Priority"),
             lookupField("edtTeamName", "TEAMNAME", "Pooling Team Name", 1230)}}}},
        {.name = "pnlPos", .groups = {{.name = "grpPos", .caption = "Point of Sale", .columns = 3, .fields = {
             checkField("chbxPosOperator", "ISPOSOPERATOR", "This Employee is a POS Operator"),
             buttonField("btnSetPassword", "Set Password"),
             checkField("chbxPosChangePrice", "POSCANCHANGEPRICE", "Can change POS prices"),
             checkField("chbxPosChangeDate", "POSCANCHANGEDATE", "Can change Sale Date"),
             checkField("chbxPosDisplayCosts", "POSDISPLAYCOSTS", "Can see POS Line Costs and Margins"),
             checkField("chbxPosPaymentOnly", "POSPAYMENTONLY", "Create POS Payments Only"),
             lookupField("edtPosSalesPerson", "POSSALESPERSON", "Default POS Sales Person", 1044)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = kDetailTabs, .groups = {{.fields = {
             fieldOf(FieldKind::Memo, "memNotes", "RESOURCENOTES")}}}},
        {.name = "tsAddress", .caption = "Address && Emergency Contact Details", .tabs = kDetailTabs,
         .groups = {{.name = "grpAddress", .fields = {
             editField("edtAddress1", "EMPLOYEEADDRESS1", "Address 1", 100),
             editField("edtAddress2", "EMPLOYEEADDRESS2", "Address 2", 100),
             editField("edtAddress3", "EMPLOYEEADDRESS3", "Address 3", 100),
             editField("edtCity", "EMPLOYEECITY", "City", 50),
             editField("edtState", "EMPLOYEESTATE", "State", 50),
             editField("edtPostalCode", "EMPLOYEEPOSTALCODE", "Postal Code", 30),
             editField("edtCountry", "EMPLOYEECOUNTRY", "Country", 50),
             editField("edtEmergencyContact", "EMERGENCYCONTACT", "Emergency Contact", 100),
             editField("edtEmergencyPhone1", "EMERGENCYPHONE1", "Emergency Phone 1", 30),
             editField("edtEmergencyPhone2", "EMERGENCYPHONE2", "Emergency Phone 2", 30)}}}},
        {.name = "tsHRDetails", .caption = "HR Details", .tabs = kDetailTabs, .groups = {{.name = "grpHR", .fields = {
             fieldOf(FieldKind::Spin, "speAnnualLeaveDays", "ANNUALLEAVEDAYS", "Annual Leave Days"),
             fieldOf(FieldKind::Spin, "speAnnualSickDays", "ANNUALSICKDAYS", "Annual Sick Days"),
             wholeRow(fieldOf(FieldKind::Memo, "memSkills", "EMPLOYEESKILLS", "Qualifications && Skills"))}}}},
        {.name = "tsCapabilities", .caption = "Capabilities", .tabs = kDetailTabs, .groups = {}},
        {.name = "tsAdditional", .caption = "Additional Fields", .tabs = kDetailTabs, .groups = {{.fields = {
             fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", {})}}}},
    };
    s.additionalModule = kModule;
    s.storeName = kStoreName;
    s.settingsReturnToFirstTab = true;
    s.reportsAction = QStringLiteral("acBTNEmployeeReports");
    s.reportsMenu = QStringLiteral("pumnuEmployeeReports");
    // The properties link passes no kind and so gets no argument builder; the image link alone
    // asks for the extra 0.
    s.links = {
        employeeLink("acEmployeeProperties", "Employee Properties", "ShowEmployeeProperties", nullptr),
        employeeLink("acEmployeeDocs", "Employee Documents", "ViewDocuments", "Employee"),
        employeeLink("acEmployeeImages", "Employee Images", "ViewImages", "Employee", true),
        employeeLink("acEmployeeNotes", "Employee History Notes", "ShowHistoryNotes", "Employee"),
    };
    // RESOURCETYPE must be set here, as the list selects on it and a new employee would otherwise
    // not appear there. The zero in POSREALTEDBUTTONSSEC means that no button is ticked, and the
    // zero in RESOURCEIMAGEID means the first picture.
    s.defaults = [](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Employee"));
        e.fieldByName(QStringLiteral("RESOURCESTATUS")).setValue(QStringLiteral("Active"));
        e.fieldByName(QStringLiteral("EMPLOYEECLASSIFICATION")).setValue(QStringLiteral("Full Time"));
        e.fieldByName(QStringLiteral("ANNUALLEAVEDAYS")).setValue(0);
        e.fieldByName(QStringLiteral("ANNUALSICKDAYS")).setValue(0);
        e.fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(0);
        e.fieldByName(QStringLiteral("POSREALTEDBUTTONSSEC")).setValue(0);
    };
    return s;
}

// Returns the view and hands the grid back through the last parameter, since callers need the grid
// for a layout and the view for its columns. The grid belongs to parent.
ui::TGridDBTableView *childGrid(QWidget *parent, const QString &gridName, const QString &viewName,
                                const QList<ui::ColumnDecl> &columns, db::DataSet *rows, ui::TGrid **grid)
{
    *grid = new ui::TGrid(gridName, parent);
    ui::TGridDBTableView *view = (*grid)->addTableView(viewName);
    // Editing starts on a double click, the edit key, any typed key or a click on a cell that is
    // already selected.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ui::ColumnDecl &c : columns) {
        ui::TGridColumn *col = view->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
        col->readOnly = c.readOnly;
    }
    view->setDataSet(rows);
    return view;
}

} // namespace

// The order matters: bindEvents uses the line sets made by buildChildren and the password button
// found by buildPosButtons, and recordShown needs the picture combo and the tick boxes.
// m_pageBefore is set last, so that the first page turn knows which page was left.
TfrmEmployeeMaster::TfrmEmployeeMaster(QWidget *parent) : TRecordScreen(employeeSpec(), parent)
{
    resize(1180, 800);
    buildChildren();
    buildPosButtons();
    buildAssignmentImages();
    AddOpenLinkButton(*this, QStringLiteral("edtEmail"), QStringLiteral("EMPLOYEEEMAIL"), LinkKind::Email);
    bindEvents();
    m_pageBefore = pcMaster->currentWidget();
}

TfrmEmployeeMaster::~TfrmEmployeeMaster() = default;

// ----------------------------------------------------------------- building

void TfrmEmployeeMaster::buildChildren()
{
    // The employee is the header, its three lists the line sets: the rows
    // being edited there are written with the employee, in its unit of
    // work; a row posted on its own is stored at once, as before. The
    // capabilities and absentee days are the employee's alone: they go when
    // the employee is deleted.
    common::LinedRecordDecl lists{.lineSets = {
        {.name = "qryCapabilities_", .table = "EMPLOYEECAPABILITIES", .linkField = "EMPLOYEENAME",
         .headerField = "RESOURCENAME", .orderBy = "CAPABILITYNAME", .deletedWithHeader = true},
        {.name = "qryAbsentees_", .table = "EMPLOYEEABSENTEES", .linkField = "EMPLOYEENAME",
         .headerField = "RESOURCENAME", .orderBy = "ABSENTEEFROMDATE", .deletedWithHeader = true},
        {.name = "qryLabourCodes_", .table = "EMPLOYEELABOURCODES", .linkField = "EMPLOYEENAME",
         .headerField = "RESOURCENAME", .orderBy = "LABOURCODE"}}};
    lists.holdPostedLines = false;
    // The line sets belong to this object; the three qry pointers filled below only refer to them.
    employeeLists = new common::TLinedRecord(lists, qryMasterEntry_, this);
    const auto child = [this](const char *name) {
        db::SqlDataSet *ds = &employeeLists->lines(QLatin1String(name));
        ds->setMasterSource(qryMasterEntry_);
        // Opening the employees opens each list with them. A list that is already open is left
        // alone, and an error in opening one is handled by its own RunHandler and does not break
        // off the opening of the employees.
        connect(qryMasterEntry_, &db::DataSet::opened, ds, [ds] {
            if (!ds->isActive())
                core::RunHandler([ds] { ds->open(); });
        });
        // A new row belongs to the employee shown.
        ds->onNewRecord = [this](db::DataSet &row) {
            // The name is the link to the employee; a row without it would belong to nobody and
            // would not show in the list.
            row.fieldByName(QStringLiteral("EMPLOYEENAME"))
                .setValue(common::EntryText(qryMasterEntry_, QStringLiteral("RESOURCENAME")));
            // One handler serves all three lists. The member is read when a row is added, by which
            // time it has been assigned, although it is still unset while this lambda is being
            // created.
            if (&row == qryLabourCodes_) {
                // A new labour code starts from the employee's own unit cost with both overheads
                // at 0. A unit cost of 25 therefore gives a total of 25 until an overhead is
                // typed.
                row.fieldByName(QStringLiteral("UNITLABOURCOST"))
                    .setValue(QVariant::fromValue(decimalOf(qryMasterEntry_->fieldByName(
                        QStringLiteral("EMPLOYEEHOURLYCOST")).value())));
                row.fieldByName(QStringLiteral("UNITFIXEDOHCOST")).setValue(QVariant::fromValue(db::Decimal(0)));
                row.fieldByName(QStringLiteral("UNITVAROHPERCENT")).setValue(QVariant::fromValue(db::Decimal(0)));
                labourCostChanged(row);
            }
        };
        followActionDataSet(ds);
        watchPendingChanges(ds);
        return ds;
    };
    // Each name must match one in the declaration above, as the line set is fetched by it.
    qryCapabilities_ = child("qryCapabilities_");
    qryAbsentees_ = child("qryAbsentees_");
    qryLabourCodes_ = child("qryLabourCodes_");

    // Capabilities: a grid on their tab of the Detail page.
    auto *tsCapabilities = component<QWidget>(QStringLiteral("tsCapabilities"));
    DBCapabilitiesView = childGrid(tsCapabilities, QStringLiteral("GridCapabilities"),
                                   QStringLiteral("DBCapabilitiesView"),
                                   {common::SubformLookupColumn("CAPABILITYNAME", "Capability", 1209, 180),
                                    {"CAPABILITYEXPIRES", "Expires", 70},
                                    common::SubformDateColumn("EXPIRYDATE", "Expiry Date", 100),
                                    {"CAPABILITYREFERENCE", "Reference", 200}},
                                   qryCapabilities_, &GridCapabilities);
    // The grid goes to the top of the tab and takes the spare height. The cast is not checked at
    // run time, so the tab has to keep a vertical box layout.
    static_cast<QVBoxLayout *>(tsCapabilities->layout())->insertWidget(0, GridCapabilities, 1);
    // Set on the finished column, since the short declaration above gives only field, caption and
    // width.
    DBCapabilitiesView->columnByFieldName(QStringLiteral("CAPABILITYEXPIRES"))->properties.kind =
        ui::EditorKind::CheckBox;

    // The two pages of the employee's own lists.
    const auto page = [this](const char *pageName, const char *caption, const char *groupName, QGroupBox **group) {
        // Adds a page at the end of pcMaster and hands its group box back through the last
        // parameter, because pageTurned later writes the employee's name into the box's title.
        auto *p = new QWidget(pcMaster);
        p->setObjectName(QLatin1String(pageName));
        auto *l = new QVBoxLayout(p);
        *group = new QGroupBox(p);
        (*group)->setObjectName(QLatin1String(groupName));
        // The constructor installs the layout on the group box, which is what lets the grid be
        // added through layout() further down.
        new QVBoxLayout(*group);
        l->addWidget(*group, 1);
        pcMaster->addTab(p, QLatin1String(caption));
        return p;
    };
    tsAbsentees = page("tsAbsentees", "Absentee Days", "gbAbsentees", &gbAbsentees);
    DBAbsenteesView = childGrid(gbAbsentees, QStringLiteral("GridAbsentees"), QStringLiteral("DBAbsenteesView"),
                                {common::SubformComboColumn("ABSENTEETYPE", "Absentee Type", "ABSENTEE_TYPE", 150),
                                 {"ABSENTEEDAYS", "Days", 70},
                                 common::SubformDateColumn("ABSENTEEFROMDATE", "From Date", 100),
                                 common::SubformDateColumn("ABSENTEETODATE", "To Date", 100),
                                 {"ABSENTEEREFERENCE", "Reference", 220}},
                                qryAbsentees_, &GridAbsentees);
    gbAbsentees->layout()->addWidget(GridAbsentees);
    tsLabourCodes = page("tsLabourCodes", "Labour Codes", "gbLabourCodes", &gbLabourCodes);
    // Direct labour is filled from the employee's unit cost and the total is calculated by
    // labourCostChanged, so neither can be typed in the grid.
    ui::ColumnDecl direct{"UNITLABOURCOST", "Direct Labour", 100};
    direct.readOnly = true;
    ui::ColumnDecl total{"UNITTOTALCOST", "Total Cost per Unit", 120};
    total.readOnly = true;
    DBLabourCodesView = childGrid(gbLabourCodes, QStringLiteral("GridLabourCodes"), QStringLiteral("DBLabourCodesView"),
                                  {common::SubformLookupColumn("LABOURCODE", "Labour Code", 1063, 150), direct,
                                   {"UNITFIXEDOHCOST", "Fixed O/H Value", 110},
                                   {"UNITVAROHPERCENT", "Variable O/H %", 110}, total},
                                  qryLabourCodes_, &GridLabourCodes);
    gbLabourCodes->layout()->addWidget(GridLabourCodes);
}

// Makes one tick box for each entry of PosRelatedButtons, in the same order, so that the place of
// a box in posButtonBoxes is also its bit in the stored number.
void TfrmEmployeeMaster::buildPosButtons()
{
    btnSetPassword = component<QPushButton>(QStringLiteral("btnSetPassword"));
    auto *pos = component<QWidget>(QStringLiteral("grpPos"));
    gbPosButtons = new QGroupBox(QStringLiteral("Show the following POS related buttons"), pos);
    gbPosButtons->setObjectName(QStringLiteral("gbPosButtons"));
    auto *grid = new QGridLayout(gbPosButtons);
    const QStringList &buttons = PosRelatedButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        auto *box = new QCheckBox(buttons.at(i), gbPosButtons);
        box->setObjectName(QStringLiteral("chbxPosButton%1").arg(i));
        // Three boxes to a row: box 5 lands in row 1, column 2, counted from 0.
        grid->addWidget(box, i / 3, i % 3);
        // The clicked signal comes from the user only. With toggled, the setChecked calls in
        // showPosButtons would come back here as if the user had changed the boxes.
        connect(box, &QCheckBox::clicked, this, [this] { posButtonClicked(); });
        posButtonBoxes << box;
    }
    // In a grid layout the box gets a new row below the declared fields, across all columns; any
    // other layout takes it at its end.
    if (auto *l = qobject_cast<QGridLayout *>(pos->layout()))
        l->addWidget(gbPosButtons, l->rowCount(), 0, 1, l->columnCount());
    else if (pos->layout())
        pos->layout()->addWidget(gbPosButtons);
}

void TfrmEmployeeMaster::buildAssignmentImages()
{
    // The assignment pictures: a figure in one colour each, the index stored.
    const QStringList names = {QStringLiteral("Blue"),   QStringLiteral("Green"), QStringLiteral("Orange"),
                               QStringLiteral("Red"),    QStringLiteral("Purple"), QStringLiteral("Teal"),
                               QStringLiteral("Grey"),   QStringLiteral("Gold")};
    // Both shapes are centred on x = 12: the circle runs from 8 to 16 and the body below it from 4
    // to 20.
    const auto figure = [](QPainter &g) {
        g.drawEllipse(QRectF(8, 2, 8, 8));
        g.drawRoundedRect(QRectF(4, 11, 16, 12), 4, 4);
    };
    // A picture the user chooses is a change of the employee.
    cbxAssignmentImage = AddAssignmentImageCombo(*this, QStringLiteral("grpCosting"), names, figure, [this](int index) {
        // recordShown also sets the combo. The flag keeps that from writing to the record, which
        // would be a change the user never made.
        if (!m_showingRecord)
            qryMasterEntry_->fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(index);
    });
}

void TfrmEmployeeMaster::bindEvents()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    // Posting the employee may have altered the stored labour codes, so they are read again. A row
    // still being edited stops this, because closing the set would drop what was typed.
    entry->afterPost = [this](db::DataSet &) {
        if (qryLabourCodes_->isActive() && !qryLabourCodes_->isEditing()) {
            qryLabourCodes_->close();
            qryLabourCodes_->open();
        }
    };
    FollowPartyEntry(*this, [this] { recordShown(); });
    // The total is not among the fields watched, so the write of UNITTOTALCOST in
    // labourCostChanged does not start the calculation again.
    qryLabourCodes_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        static const QStringList costs = {QStringLiteral("UNITLABOURCOST"), QStringLiteral("UNITFIXEDOHCOST"),
                                          QStringLiteral("UNITVAROHPERCENT")};
        if (costs.contains(f.name()))
            labourCostChanged(row);
    };
    // A row without its code is refused with a word, before the table
    // would refuse it; the row stays as typed.
    qryLabourCodes_->beforePost = [](db::DataSet &row) {
        if (row.fieldByName(QStringLiteral("LABOURCODE")).asString().trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select a Labour Code"));
    };
    qryLabourCodes_->afterPost = [this](db::DataSet &) {
        if (!m_costsChanged)
            return;
        // Cleared before the employee is read again, so that the next post without a cost change
        // does not repeat the reading.
        m_costsChanged = false;
        // The employee's record is read again with what the codes changed.
        if (!qryMasterEntry_->isEditing())
            core::RunHandler([this] { qryMasterEntry_->refreshRecord(); });
    };
    // Whether a capability expires is stored as soon as it is ticked.
    qryCapabilities_->onFieldChange = [](db::DataSet &row, db::Field &f) {
        // The post is queued because the field is still being changed at this point; it runs once
        // control is back in the event loop. By then the row may have been posted or cancelled,
        // hence the second test of isEditing. A newly added row is not in state Edit and so waits
        // until it is saved in the ordinary way.
        if (f.name() == QLatin1String("CAPABILITYEXPIRES") && row.state() == db::DataSetState::Edit)
            QMetaObject::invokeMethod(
                &row, [&row] { core::RunHandler([&row] { if (row.isEditing()) common::PostDataSetWithRetry(row); }); },
                Qt::QueuedConnection);
    };
    // A deletion can leave the list empty, so the actions are worked out again.
    qryAbsentees_->afterDelete = [this](db::DataSet &) { updateActions(); };
    qryCapabilities_->afterDelete = [this](db::DataSet &) { updateActions(); };

    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageTurned(); });
    // Turning an inner tab changes the set that actionDataSet returns, so the actions must follow.
    if (auto *tabs = component<QTabWidget>(kDetailTabs))
        connect(tabs, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    connect(btnSetPassword, &QPushButton::clicked, this, [this] { setPasswordClick(); });
}

// ------------------------------------------------------------------ pages

bool TfrmEmployeeMaster::onPage(QWidget *page) const
{
    return pcMaster && pcMaster->currentWidget() == page;
}

// Decides which rows the actions apply to; the employee is the answer wherever no list is in
// front.
db::SqlDataSet *TfrmEmployeeMaster::actionDataSet() const
{
    if (!pcMaster)
        return qryMasterEntry_;
    if (onPage(tsAbsentees))
        return qryAbsentees_;
    if (onPage(tsLabourCodes))
        return qryLabourCodes_;
    auto *tabs = component<QTabWidget>(kDetailTabs);
    // The inner tab widget keeps its current tab while another main page is shown. Testing for the
    // Detail page as well stops a hidden Capabilities tab from being chosen.
    if (onPage(tsEntry) && tabs && tabs->currentWidget() && tabs->currentWidget()->objectName() == "tsCapabilities")
        return qryCapabilities_;
    return qryMasterEntry_;
}

void TfrmEmployeeMaster::updateActions()
{
    // The base class sets the actions first; the lines below correct its result and would be
    // overwritten if they came earlier.
    TRecordScreen::updateActions();
    // The employee's own list pages hold rows of an employee: with none
    // shown there is nothing to add to.
    if (acAdd && (onPage(tsAbsentees) || onPage(tsLabourCodes)) && qryMasterEntry_->recNo() < 0)
        acAdd->setEnabled(false);
    // The employee's fields stay in sight above the Capabilities tab: its
    // changes are saved from there too (with the capability being edited).
    if (acSave && onPage(tsEntry) && qryMasterEntry_->isEditing())
        acSave->setEnabled(true);
}

// Gives, for example, "Employee Name: E1 [Active]".
QString TfrmEmployeeMaster::groupCaption() const
{
    return QStringLiteral("Employee Name: ") + common::EntryText(qryMasterEntry_, QStringLiteral("RESOURCENAME"))
        + QStringLiteral(" [") + common::EntryText(qryMasterEntry_, QStringLiteral("RESOURCESTATUS"))
        + QStringLiteral("]");
}

// Runs after the tab has already changed, so a page that may not be left or entered is dealt with
// by turning back to m_pageBefore.
void TfrmEmployeeMaster::pageTurned()
{
    // turnBack changes the page itself, which sends the same signal; the flag ends that nested
    // call at once.
    if (m_turningBack)
        return;
    QWidget *left = m_pageBefore;
    QWidget *shown = pcMaster->currentWidget();
    if (left == shown)
        return;
    const auto turnBack = [&] {
        m_turningBack = true;
        pcMaster->setCurrentWidget(left);
        m_turningBack = false;
        updateActions();
    };
    // Leaving a list page stores its pending row; a refused row keeps the
    // user there.
    for (auto [page, rows] : {std::pair{tsAbsentees, qryAbsentees_}, std::pair{tsLabourCodes, qryLabourCodes_}}) {
        // Only the page just left is looked at, and only when a row on it is pending.
        if (left != page || !rows->isEditing())
            continue;
        core::RunHandler([rows = rows] { common::PostDataSetWithRetry(*rows); });
        // A row that is still being edited after the attempt was not stored, so the user is taken
        // back to it.
        if (rows->isEditing()) {
            turnBack();
            return;
        }
    }
    // The employee's lists need an employee.
    if ((shown == tsAbsentees || shown == tsLabourCodes)
        && (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0 || qryMasterEntry_->isEditing())) {
        // The employee must be open, present and not in the middle of an edit, because rows on
        // these pages are tied to a stored name. A pending row of the page just left has already
        // been stored by now.
        turnBack();
        return;
    }
    // Moved on only after every check has passed, so that turnBack finds the last page that was
    // accepted.
    m_pageBefore = shown;
    if (shown == tsAbsentees || shown == tsLabourCodes) {
        gbAbsentees->setTitle(groupCaption());
        gbLabourCodes->setTitle(groupCaption());
    }
    if (shown == tsLabourCodes)
        core::RunHandler([this] {
            // Closing and opening reads the codes afresh each time the page is entered. No edit of
            // this list is pending here, as a row left unsaved would have turned the page back.
            qryLabourCodes_->close();
            qryLabourCodes_->open();
        });
    if (shown == tsEntry)
        recordShown();
    updateActions();
}

// --------------------------------------------------------------- the record

void TfrmEmployeeMaster::recordShown()
{
    // May run many times for one record, so each step has to give the same result when repeated.
    db::SqlDataSet *entry = qryMasterEntry_;
    const bool inserting = entry->state() == db::DataSetState::Insert;
    // m_inserted limits the focus move to the first call for a new employee; otherwise the cursor
    // would jump back to the name while other fields are being filled. It is cleared as soon as
    // the record is no longer being inserted.
    if (inserting && !m_inserted) {
        m_inserted = true;
        if (auto *name = component<QLineEdit>(QStringLiteral("edtEmployeeName")))
            name->setFocus();
    } else if (!inserting) {
        m_inserted = false;
    }
    // The name can be typed only for a new employee. The three lists are linked by it, so a later
    // change would cut an employee off from the rows already stored.
    if (auto *name = component<QLineEdit>(QStringLiteral("edtEmployeeName")))
        name->setReadOnly(!inserting);
    // Raised while the controls are filled from the record, so that their handlers do not write
    // the values back.
    m_showingRecord = true;
    const bool any = entry->isActive() && entry->recNo() >= 0;
    // A stored index outside the list is brought to its nearest end: with eight pictures 12
    // becomes 7 and -1 becomes 0. Without a current employee the first picture is shown.
    cbxAssignmentImage->setCurrentIndex(
        any ? qBound(0, entry->fieldByName(QStringLiteral("RESOURCEIMAGEID")).asInt(), cbxAssignmentImage->count() - 1)
            : 0);
    showPosButtons();
    m_showingRecord = false;
    btnSetPassword->setEnabled(common::EntryFlag(entry, QStringLiteral("ISPOSOPERATOR")));
}

// Follows the tick as it is made, so the password button reacts before the employee is saved;
// recordShown sets it when another record appears.
void TfrmEmployeeMaster::fieldChanged(db::Field &field)
{
    if (field.name() == QLatin1String("ISPOSOPERATOR"))
        btnSetPassword->setEnabled(field.asBool());
}

void TfrmEmployeeMaster::showPosButtons()
{
    // A blank value converts to 0, which leaves all boxes unticked.
    const int mask = common::EntryText(qryMasterEntry_, QStringLiteral("POSREALTEDBUTTONSSEC")).toInt();
    for (int i = 0; i < posButtonBoxes.size(); ++i)
        posButtonBoxes.at(i)->setChecked(PosButtonTicked(mask, i));
}

void TfrmEmployeeMaster::posButtonClicked()
{
    // With no employee to store it in, the tick is taken back by drawing the boxes from the record
    // again.
    if (m_showingRecord || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0) {
        showPosButtons();
        return;
    }
    QList<bool> ticked;
    // The number is built from all boxes and not just the one clicked, so it replaces the stored
    // value as a whole.
    for (QCheckBox *b : std::as_const(posButtonBoxes))
        ticked << b->isChecked();
    const int mask = PosButtonsMask(ticked);
    core::RunHandler([&] {
        // The record has to be in edit state before a field can be set.
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("POSREALTEDBUTTONSSEC")).setValue(mask);
    });
    m_showingRecord = true;
    // The boxes are drawn from the record again, so if the edit could not be started the user's
    // tick disappears and the screen agrees with the data.
    showPosButtons();
    m_showingRecord = false;
}

bool TfrmEmployeeMaster::validateEntry(db::DataSet &entry)
{
    // The employee's own lists have no checks of their own.
    if (&entry != qryMasterEntry_)
        return true;
    // The declared checks, such as the required name, come first, so the duplicate checks are not
    // reached when one of them fails.
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // Shows the reason when a warning display is set and returns false in either case, so the
    // entry is refused even without a message.
    const auto refuse = [this](const QString &message) {
        if (dataContext().showWarning)
            dataContext().showWarning(message);
        return false;
    };
    // Asked for a new employee only. The checks do not leave out the record's own row, so a stored
    // employee would be refused for its own name.
    if (entry.state() == db::DataSetState::Insert) {
        const QString name = entry.fieldByName(QStringLiteral("RESOURCENAME")).asString();
        if (const QString why = EmployeeNameRefusal(name); !why.isEmpty())
            return refuse(why);
        const QString number = entry.fieldByName(QStringLiteral("RESOURCENUMBER")).asString();
        if (const QString why = EmployeeNumberRefusal(number); !why.isEmpty())
            return refuse(why);
    }
    // The password is never written here: an operator without one cannot
    // sign in until "Set Password" gives one.
    if (entry.fieldByName(QStringLiteral("RESOURCEIMAGEID")).asInt() != cbxAssignmentImage->currentIndex())
        entry.fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(cbxAssignmentImage->currentIndex());
    return true;
}

void TfrmEmployeeMaster::acSaveExecute()
{
    // The employee being edited is saved with the rows being edited on its
    // lists; a row on its own is saved as the page shows it.
    if (qryMasterEntry_->isEditing()) {
        // saveEntry takes the employee together with the pending list rows, whichever page is in
        // front; the base action below handles the case where only a list row is being edited.
        saveEntry();
        return;
    }
    TRecordScreen::acSaveExecute();
}

void TfrmEmployeeMaster::acAddExecute()
{
    // The page in front decides whether an employee or a list row is added.
    db::SqlDataSet *rows = actionDataSet();
    if (rows == qryMasterEntry_) {
        TRecordScreen::acAddExecute();
        // Focus goes to the name only if a new record was really started; the base action may have
        // ended without one.
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            StartNewRecordAtName(*this, component<QWidget>(QStringLiteral("edtEmployeeName")));
        return;
    }
    core::RunHandler([&] {
        // A row belongs to a stored employee.
        if (!saveEntry() || qryMasterEntry_->recNo() < 0)
            return;
        // Appending needs an open set.
        if (!rows->isActive())
            rows->open();
        common::AppendDataSetRecord(*rows);
    });
}

// Works out the total from the three costs in the row. Labour 40, fixed overhead 6 and 25 percent
// give 40 + 6 + 10 = 56.
void TfrmEmployeeMaster::labourCostChanged(db::DataSet &row)
{
    const auto value = [&](const char *name) { return decimalOf(row.fieldByName(QLatin1String(name)).value()); };
    const db::Decimal total =
        LabourUnitTotalCost(value("UNITLABOURCOST"), value("UNITFIXEDOHCOST"), value("UNITVAROHPERCENT"));
    row.fieldByName(QStringLiteral("UNITTOTALCOST")).setValue(QVariant::fromValue(total));
    // Tells the afterPost handler of the labour codes that the employee has to be read again once
    // this row is stored.
    m_costsChanged = true;
}

void TfrmEmployeeMaster::setPasswordClick()
{
    // The password is set under the stored name, so the employee is saved first; a refused save or
    // an empty list ends here.
    if (!saveEntry() || qryMasterEntry_->recNo() < 0)
        return;
    const QString name = common::EntryText(qryMasterEntry_, QStringLiteral("RESOURCENAME"));
    core::SetPosOperatorPassword(name);
    // The password is written outside this data set, so the record is read again to bring the copy
    // held here up to date.
    core::RunHandler([this] { qryMasterEntry_->refreshRecord(); });
}

// ---------------------------------------------------------------- opening

static QPointer<TfrmEmployeeMaster> frmEmployeeMaster;

// The pointer passed here is a QPointer, which turns null when the window is destroyed, so a later
// call does not meet a window that is gone.
void ShowEmployeeMaster()
{
    common::OpenScreen(frmEmployeeMaster);
}

} // namespace crm
