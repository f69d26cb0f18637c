/*
 * Edits calendar events on a record screen whose list, pages and bound fields come from
 * activitySpec, with extra controls added by hand in the constructor. The event type, status,
 * all-day box and resource list are not bound to fields: recordShown fills them from the entry,
 * and m_showing marks that filling so it is not taken for a user's change. The two combos reach
 * the record in validateEntry, the all-day box as soon as it is clicked, and a resource tick is
 * saved at once. Each post then updates the activity's reminders from the stored resource keys.
 */
#include "service/frmactivitylist.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "crm/calendar/activityreminders.h"
#include "crm/partyreads.h"
#include "common/resourceids.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/eventlabels.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace service {

namespace {

using namespace ui;

// Turns null by itself when the screen is destroyed, so ShowActivityList never hands on a dangling
// pointer.
QPointer<TfrmActivityList> frmActivityList;

const QString kResourceIds = QStringLiteral("ACTIVITYRESOURCEIDS");
const QString kContactType = QStringLiteral("ACTIVITYCONTACTTYPE");
const QString kContactName = QStringLiteral("ACTIVITYCONTACTNAME");
const QString kOptions = QStringLiteral("ACTIVITYOPTIONS");
// Written by MakeAllDayEvent and compared in showAllDay, which treats any other value as a timed
// event.
constexpr int kAllDayOptions = 3;
// The length of a new event.
constexpr int kNewEventSeconds = 1800;
// Object names from activitySpec; showAllDay finds the boxes by them and passes over a name it
// cannot find.
const QStringList kDateTimeBoxes = {QStringLiteral("edtStartDate"), QStringLiteral("edtStartTime"),
                                    QStringLiteral("edtEndDate"), QStringLiteral("edtEndTime")};

void setEntry(db::DataSet &Entry, const char *Field, const QVariant &Value)
{
    Entry.fieldByName(QLatin1String(Field)).setValue(Value);
}

} // namespace

// Red goes in the lowest byte, then green, then blue: red 255, green 128, blue 0 give 255 + 128 *
// 256 = 33023. Alpha is dropped. This order differs from QRgb, so the number must be read back
// with SchedulerColour.
int SchedulerColourNumber(const QColor &Colour)
{
    return Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16);
}

// The reverse of SchedulerColourNumber: 33023 gives red 255, green 128 and blue 0.
QColor SchedulerColour(int Number)
{
    return QColor(Number & 0xff, (Number >> 8) & 0xff, (Number >> 16) & 0xff);
}

// The record holds the label's colour, not its index, so the index is found again from the colour.
// An event without a colour shows the first label.
int EventLabelOfColour(const QVariant &Stored)
{
    if (db::isNullValue(Stored))
        return 0;
    return common::GetEventLabelIndex(SchedulerColour(Stored.toInt()));
}

void ActivityEventDefaults(db::DataSet &Entry, const QDateTime &Now)
{
    // Date and time are both taken from the sum, so an event begun at 23:50 finishes at 00:20 on
    // the following day.
    const QDateTime finish = Now.addSecs(kNewEventSeconds);
    setEntry(Entry, "ACTIVITYSTARTDATE", Now.date());
    setEntry(Entry, "ACTIVITYSTARTTIME", Now.time());
    setEntry(Entry, "ACTIVITYFINISHDATE", finish.date());
    setEntry(Entry, "ACTIVITYFINISHTIME", finish.time());
    setEntry(Entry, "ACTIVITYTYPE", 0);
    // The same number recordShown selects in the status combo for a new event; validateEntry
    // stores the combo's index, so the two have to agree.
    setEntry(Entry, "ACTIVITYSTATE", 2);
    setEntry(Entry, "ACTIVITYCOMPLETE", false);
}

// Runs from midnight of the start day to midnight of the next: a start on 3 March gives a finish
// on 4 March at 00:00. An event without a start date takes today. The earlier times are
// overwritten and not kept anywhere.
void MakeAllDayEvent(db::DataSet &Entry)
{
    const QVariant start = Entry.fieldByName(QStringLiteral("ACTIVITYSTARTDATE")).value();
    const QDate day = db::isNullValue(start) ? QDate::currentDate() : start.toDate();
    setEntry(Entry, "ACTIVITYSTARTDATE", day);
    setEntry(Entry, "ACTIVITYSTARTTIME", QTime(0, 0));
    setEntry(Entry, "ACTIVITYFINISHDATE", day.addDays(1));
    setEntry(Entry, "ACTIVITYFINISHTIME", QTime(0, 0));
    setEntry(Entry, "ACTIVITYOPTIONS", kAllDayOptions);
}

// The comparison is exact, letter case included. "Prospect" and "Other", also offered by the type
// box, give false: they have no pick button and their company is typed.
bool ContactTypePicksContact(const QString &ContactType)
{
    for (const char *type : {"Customer", "Supplier", "Employee"})
        if (ContactType == QLatin1String(type))
            return true;
    return false;
}

// The object names given here are looked up again by the constructor and the build methods, and
// grpEvent is used there without a null test, so a name changed here must be changed there too.
common::RecordScreenSpec TfrmActivityList::activitySpec()
{
    common::RecordScreenSpec s{.formName = "frmActivityList", .caption = "Activity Events",
                               .codeField = "SYSUNIQUEID"};
    ScreenDeclaration &d = s.list;
    d.master = {.selectSql = "select ACTIVITYTYPE, ACTIVITYCAPTION, ACTIVITYSTART, ACTIVITYFINISH, "
                             "ACTIVITYLABELCOLOR, ACTIVITYSTATE, SYSUNIQUEID from ACTIVITYMASTER "
                             "order by ACTIVITYSTART, ACTIVITYFINISH",
                .description = "GoFirst"};
    // ACTIVITYSTART and ACTIVITYFINISH follow the date and time columns in
    // the database.
    d.entry = {.selectSql = "select * from ACTIVITYMASTER where SYSUNIQUEID=:SYSUNIQUEID",
               .updateTable = "ACTIVITYMASTER", .readOnlyFields = {"ACTIVITYSTART", "ACTIVITYFINISH"}};
    d.listColumns = {{"ACTIVITYCAPTION", "Description", 320}, {"ACTIVITYSTART", "Start", 140},
                     {"ACTIVITYFINISH", "Finish", 140}};
    d.statusCaption = QStringLiteral("Include Completed Activities");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // In SQL a null is not "<>1" either, so the false that ActivityEventDefaults writes is what
    // lets a new event pass this condition.
    d.statusCondition = QStringLiteral("ACTIVITYCOMPLETE<>1");

    s.detail.pages = {
        {.name = "pnlContact", .groups = {{.name = "grpContact", .caption = "Contact Details", .columns = 3, .fields = {
             comboField("cbxContactType", "ACTIVITYCONTACTTYPE", "Contact Type", {}),
             lookupField("edtContactName", "ACTIVITYCONTACTNAME", "Contact Name", 0),
             editField("edtCompany", "ACTIVITYCOMPANYLINKEDTO", "Company", 50),
             editField("edtMobile", "ACTIVITYCONTACTMOBILE", "Mobile", 30),
             editField("edtPhone", "ACTIVITYCONTACTPHONE", "Phone", 30),
             editField("edtEmail", "ACTIVITYCONTACTEMAIL", "Email", 100)}}}},
        {.name = "pnlEvent", .groups = {{.name = "grpEvent", .caption = "Event", .columns = 3, .fields = {
             {.name = "edtDescription", .field = "ACTIVITYCAPTION", .caption = "Description", .maxLength = 255,
              .required = true, .requiredMessage = "Please enter a Description", .span = 2},
             editField("edtWhere", "ACTIVITYLOCATION", "Where", 255),
             fieldOf(FieldKind::Date, "edtStartDate", "ACTIVITYSTARTDATE", "Start Date"),
             editField("edtStartTime", "ACTIVITYSTARTTIME", "Start Time"),
             checkField("chbxComplete", "ACTIVITYCOMPLETE", "Complete"),
             fieldOf(FieldKind::Date, "edtEndDate", "ACTIVITYFINISHDATE", "End Date"),
             editField("edtEndTime", "ACTIVITYFINISHTIME", "End Time")}}}},
        {.name = "tsMessage", .caption = "Message", .tabs = "pcActivityDetails", .groups = {{.fields = {
             fieldOf(FieldKind::Memo, "memMessage", "ACTIVITYMESSAGE")}}}},
        {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcActivityDetails", .groups = {{.fields = {
             fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", {})}}}},
    };
    s.additionalModule = QStringLiteral("Activity Events");
    s.storeName = QStringLiteral("ActivityList");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    // The clock is read when a new event is started, not when the screen is built.
    s.defaults = [](db::DataSet &e, const QString &) { ActivityEventDefaults(e, QDateTime::currentDateTime()); };
    return s;
}

TfrmActivityList::TfrmActivityList(QWidget *parent) : TRecordScreen(activitySpec(), parent)
{
    resize(1040, 760);
    // No reports and no links on this screen.
    if (btnRelated)
        btnRelated->hide();
    if (btnReports)
        btnReports->hide();
    if (auto *types = component<TDBComboBox>(QStringLiteral("cbxContactType")))
        types->setValues({QStringLiteral("Customer"), QStringLiteral("Supplier"), QStringLiteral("Prospect"),
                          QStringLiteral("Other"), QStringLiteral("Employee")});
    edtCompany = component<QWidget>(QStringLiteral("edtCompany"));
    // Both this and buildResources append rows at the bottom of grpEvent, so the order of the
    // calls is the order on the screen.
    buildEventCombos();
    buildResources();
    buildContactName();
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    // Runs after each post of the entry, whichever control led to it. The test passed on tells
    // whether a resource is among the event's keys; it holds ids by reference and so is valid only
    // during this call.
    qryMasterEntry_->afterPost = [](db::DataSet &e) {
        const QString ids = e.fieldByName(kResourceIds).asString();
        crm::UpdateActivityReminders(e.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong(),
                                     [&ids](const QVariant &id) { return common::ResourceIDsContain(id, ids); });
    };
}

TfrmActivityList::~TfrmActivityList()
{
    // The registry was given a raw pointer, so the item is taken out before m_contactItem frees
    // it.
    if (m_contactItem)
        ui::unregisterButtonEditorItem(m_contactItem.get());
}

// The lists are filled in label and state order, and the rest of the class works with their
// positions: validateEntry turns the type's index into a colour and stores the status index as it
// is.
void TfrmActivityList::buildEventCombos()
{
    auto *group = component<QWidget>(QStringLiteral("grpEvent"));
    cbxEventType = new QComboBox(group);
    cbxEventType->setObjectName(QStringLiteral("cbxEventType"));
    cbxEventStatus = new QComboBox(group);
    cbxEventStatus->setObjectName(QStringLiteral("cbxEventStatus"));
    common::FillEventLabelCombo(cbxEventType, nullptr);
    common::FillEventStateCombo(cbxEventStatus, nullptr);
    chbxAllDay = new QCheckBox(QStringLiteral("All Day Event"), group);
    chbxAllDay->setObjectName(QStringLiteral("chbxAllDay"));
    if (auto *l = qobject_cast<QGridLayout *>(group->layout())) {
        // The first free row below the fields declared in activitySpec.
        const int row = l->rowCount();
        l->addWidget(new QLabel(QStringLiteral("Event Type"), group), row, 0);
        l->addWidget(cbxEventType, row, 1);
        l->addWidget(new QLabel(QStringLiteral("Event Status"), group), row, 2);
        l->addWidget(cbxEventStatus, row, 3);
        l->addWidget(chbxAllDay, row + 1, 1);
    } else if (group->layout()) {
        group->layout()->addWidget(cbxEventType);
        group->layout()->addWidget(cbxEventStatus);
        group->layout()->addWidget(chbxAllDay);
    }
    // Choosing from either list is a change of the event.
    for (QComboBox *combo : {cbxEventType, cbxEventStatus})
        connect(combo, &QComboBox::activated, this, [this] {
            if (m_showing || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
                return;
            // This just puts the record into edit, so that the choice can be saved or cancelled;
            // the value stays in the combo until validateEntry writes it.
            core::RunHandler([this] { common::EnsureDataSetEditing(*qryMasterEntry_); });
        });
    // The clicked signal comes from the user and not from setChecked, so showAllDay can set the
    // box without landing here.
    connect(chbxAllDay, &QCheckBox::clicked, this, [this] { allDayClicked(); });
}

void TfrmActivityList::buildResources()
{
    auto *group = component<QWidget>(QStringLiteral("grpEvent"));
    clbResources = new QListWidget(group);
    clbResources->setObjectName(QStringLiteral("clbResources"));
    clbResources->setMaximumHeight(140);
    if (auto *l = qobject_cast<QGridLayout *>(group->layout())) {
        const int row = l->rowCount();
        l->addWidget(new QLabel(QStringLiteral("Resources"), group), row, 0);
        l->addWidget(clbResources, row, 1, 1, qMax(1, l->columnCount() - 1));
    } else if (group->layout()) {
        group->layout()->addWidget(clbResources);
    }
    // Unlike clicked, itemChanged is also sent when code sets a tick, hence the test here and the
    // signal blocker in fillResources.
    connect(clbResources, &QListWidget::itemChanged, this, [this] {
        if (!m_showing)
            resourcesChanged();
    });
}

void TfrmActivityList::buildContactName()
{
    edtContactName = component<TButtonEdit>(QStringLiteral("edtContactName"));
    m_contactItem = std::make_unique<ButtonEditorItem>();
    // The object's address makes the registered name unique among open screens, so none gets
    // another's click handler.
    m_contactItem->name = QStringLiteral("ActivityContactName%1").arg(quintptr(this));
    m_contactItem->buttonCaptions = QStringList{QString()};
    m_contactItem->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { pickContact(); }); };
    // A typed name is a contact's, taken as stored; a blank one passes.
    m_contactItem->validate = [](TButtonEdit &, QString &display, QString &error) {
        // Returning true with an error text refuses the name; returning false accepts the display
        // text as it then stands.
        const QString typed = display.trimmed();
        if (typed.isEmpty())
            return false;
        if (!common::RecordExists(QStringLiteral("CONTACTMASTER"), QStringLiteral("CONTACTNAME"), typed)) {
            error = QStringLiteral("Sorry - This Contact does not exist");
            return true;
        }
        display = core::GetKeyAsStored(QStringLiteral("CONTACTMASTER"), QStringLiteral("CONTACTNAME"), typed, false);
        return false;
    };
    ui::registerButtonEditorItem(m_contactItem.get());
    edtContactName->setRepositoryItem(m_contactItem->name);
    edtContactName->pressF3 = true;
}

// Lists the resources by name and ticks those whose key is among the event's. A resource without a
// status counts as active. An inactive one is not listed, yet its key stays on the event, since
// resourcesChanged touches just the keys of listed rows.
void TfrmActivityList::fillResources()
{
    // Never rebuilt under its own change (the items at work would go).
    if (!clbResources || m_applyingResources)
        return;
    // Without this, each tick set below would reach resourcesChanged as if the user had made it.
    const QSignalBlocker block(clbResources);
    const QString ids = common::EntryText(qryMasterEntry_, kResourceIds);
    clbResources->clear();
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database,
                QStringLiteral("select RESOURCENAME, SYSUNIQUEID from RESOURCEMASTER "
                               "where coalesce(RESOURCESTATUS, '') <> 'InActive' order by RESOURCENAME"),
                &read);
    q.execute();
    while (q.next()) {
        auto *item = new QListWidgetItem(q.value(0).toString(), clbResources);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(common::ResourceIDsContain(q.value(1), ids) ? Qt::Checked : Qt::Unchecked);
    }
    read.commit();
}

// Each resource by its key, ticked added and unticked removed; a change of
// the keys is saved at once (and so keeps the reminders in step).
void TfrmActivityList::resourcesChanged()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0) {
        fillResources();
        return;
    }
    // Starting the edit and saving can show the record again; while this flag is set,
    // fillResources returns at once. The list is disabled as well, so no further tick comes in
    // during the save.
    m_applyingResources = true;
    clbResources->setEnabled(false);
    core::RunHandler([this] {
        // Starts from the stored keys instead of building them from the ticks, so keys without a
        // row in the list survive.
        QVariant ids = qryMasterEntry_->fieldByName(kResourceIds).value();
        const QVariant before = ids;
        for (int i = 0; i < clbResources->count(); ++i) {
            QListWidgetItem *item = clbResources->item(i);
            const qint64 id = crm::GetResourceIdByName(item->text());
            const bool held = common::ResourceIDsContain(id, ids);
            // Keys change only where tick and record disagree. With A and B held and C newly
            // ticked, A and B are passed over and C alone is added.
            if (item->checkState() == Qt::Checked && !held)
                ids = common::AddSchedulerResourceID(id, ids);
            else if (item->checkState() != Qt::Checked && held)
                ids = common::RemoveSchedulerResourceID(id, ids);
        }
        // Nothing differs, for instance after a change to an item that left its tick alone, so the
        // record is neither put into edit nor saved.
        if (ids == before)
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(kResourceIds).setValue(ids);
        saveEntry();
    });
    clbResources->setEnabled(true);
    m_applyingResources = false;
}

void TfrmActivityList::allDayClicked()
{
    // Without a record, or while one is being shown, the click is undone by setting the box from
    // the entry again.
    if (m_showing || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0) {
        showAllDay();
        return;
    }
    // Read before the edit starts: the record shown again sets the box.
    const bool ticked = chbxAllDay->isChecked();
    // Ticking rewrites the dates and times as well as the option. Unticking clears the option
    // alone, so the event keeps its midnight start and finish until the user enters others.
    core::RunHandler([this, ticked] {
        common::EnsureDataSetEditing(*qryMasterEntry_);
        if (ticked)
            MakeAllDayEvent(*qryMasterEntry_);
        else
            qryMasterEntry_->fieldByName(kOptions).setValue(0);
    });
    // Sets the box from what the record now holds and locks or frees the date boxes to match.
    showAllDay();
}

void TfrmActivityList::showAllDay()
{
    const bool allDay = common::EntryText(qryMasterEntry_, kOptions).toInt() == kAllDayOptions;
    {
        const QSignalBlocker block(chbxAllDay);
        chbxAllDay->setChecked(allDay);
    }
    // An all-day event has its dates and times set by MakeAllDayEvent, so they cannot be edited
    // until the box is unticked.
    for (const QString &name : kDateTimeBoxes)
        if (auto *box = component<QWidget>(name))
            box->setEnabled(!allDay);
}

// For a type with a picker the button shows and the company is locked, since pickContact fills it;
// for the other types the company is open to typing.
void TfrmActivityList::showContactType(bool userChange)
{
    const QString type = common::EntryText(qryMasterEntry_, kContactType);
    const bool picks = ContactTypePicksContact(type);
    edtContactName->setButtonVisible(0, picks);
    if (edtCompany)
        edtCompany->setEnabled(!picks);
    // A name picked under the old type need not fit the new one, so it is cleared. recordShown
    // passes false, so that merely showing a record never alters it.
    if (userChange && picks && qryMasterEntry_->isEditing())
        qryMasterEntry_->fieldByName(kContactName).setValue(QString());
}

// Employees come from the resource table, customers and suppliers from the contact table. Both
// ways copy the details into the event, so a later change to the contact does not reach events
// already filled.
void TfrmActivityList::pickContact()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    const QString type = common::EntryText(entry, kContactType);
    if (!ContactTypePicksContact(type))
        return;
    QString chosen;
    if (type == QLatin1String("Employee")) {
        common::LookupRecord(QStringLiteral("RESOURCEMASTER"),
                             QStringLiteral("RESOURCENAME,RESOURCESTATUS,EMPLOYEEFIRSTNAME,EMPLOYEELASTNAME,"
                                            "DEPARTMENTCODE"),
                             QString(), QStringLiteral("Name,Status,First Name,Last Name,Department,"),
                             QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select an Employee"), QString(),
                             QStringLiteral("RESOURCETYPE='Employee' and RESOURCESTATUS<>'InActive'"),
                             QStringLiteral("RESOURCETYPE, RESOURCENAME"), QString(), QString(), QString(), -1, chosen);
        // The key is the part before the first semicolon: "42;57" gives "42". An empty result
        // leaves the record untouched.
        const QString key = chosen.section(QLatin1Char(';'), 0, 0).trimmed();
        if (key.isEmpty())
            return;
        db::Database &database = core::companyDatabase();
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database,
                    QStringLiteral("select RESOURCENAME, EMPLOYEEPHONE, EMPLOYEEEMAIL from RESOURCEMASTER "
                                   "where SYSUNIQUEID = :ID"),
                    &read);
        q.setParam(QStringLiteral("ID"), key.toLongLong());
        q.execute();
        if (!q.next())
            return;
        // The edit starts only once the employee's row has been read, so a lookup closed without a
        // choice does not put the record into edit.
        common::EnsureDataSetEditing(*entry);
        setEntry(*entry, "ACTIVITYCONTACTNAME", q.value(0));
        setEntry(*entry, "ACTIVITYCONTACTPHONE", q.value(1));
        setEntry(*entry, "ACTIVITYCONTACTEMAIL", q.value(2));
        // An employee has no company column in this query; the company the program is running for
        // is used.
        setEntry(*entry, "ACTIVITYCOMPANYLINKEDTO", core::run().CompanyName);
        read.commit();
        return;
    }
    // The type is bound as a parameter, so "Supplier" offers just the contacts stored with that
    // type.
    common::LookupRecord(QStringLiteral("CONTACTMASTER"),
                         QStringLiteral("CONTACTNAME,COMPANYLINKEDTO,CONTACTTITLE,CONTACTFIRSTNAME,CONTACTLASTNAME"),
                         QString(), QStringLiteral("Name,Company,Title,First Name,Last Name,"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Contact"),
                         QString(), QStringLiteral("CONTACTTYPE=:CONTACTTYPE"), QStringLiteral("CONTACTNAME"), QString(),
                         QString(), QString(), -1, chosen, {{QStringLiteral("CONTACTTYPE"), type}});
    const QString key = chosen.section(QLatin1Char(';'), 0, 0).trimmed();
    if (key.isEmpty())
        return;
    crm::ContactDetails contact;
    crm::GetContactDetails(contact, false, key.toLongLong());
    common::EnsureDataSetEditing(*entry);
    setEntry(*entry, "ACTIVITYCONTACTNAME", contact.Name);
    setEntry(*entry, "ACTIVITYCONTACTTYPE", contact.Type);
    setEntry(*entry, "ACTIVITYCOMPANYLINKEDTO", contact.Company);
    setEntry(*entry, "ACTIVITYCONTACTPHONE", contact.Phone);
    setEntry(*entry, "ACTIVITYCONTACTMOBILE", contact.Mobile);
    setEntry(*entry, "ACTIVITYCONTACTEMAIL", contact.Email);
}

void TfrmActivityList::showEventCombos()
{
    // Marks the index changes below as the screen's own while the stored event is put into the
    // combos.
    m_showing = true;
    if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0) {
        cbxEventType->setCurrentIndex(EventLabelOfColour(qryMasterEntry_->fieldByName("ACTIVITYLABELCOLOR").value()));
        const int state = qryMasterEntry_->fieldByName(QStringLiteral("ACTIVITYSTATE")).asInt();
        // A stored state outside the list is brought to its nearest end: with five entries, 9
        // selects index 4 and -1 selects index 0.
        cbxEventStatus->setCurrentIndex(qBound(0, state, cbxEventStatus->count() - 1));
    }
    m_showing = false;
}

void TfrmActivityList::recordShown()
{
    // The hand-made controls may not exist yet while the screen is being built.
    if (!cbxEventType || !clbResources || !chbxAllDay)
        return;
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    m_showing = true;
    // The starting choices are made once per new record. m_inserted keeps a later showing of the
    // same record from resetting what the user has chosen, and is cleared when a record that is
    // not new is shown.
    if (inserting && !m_inserted) {
        m_inserted = true;
        cbxEventStatus->setCurrentIndex(2);
        cbxEventType->setCurrentIndex(1);
        cbxEventType->setFocus();
    } else if (!inserting) {
        m_inserted = false;
        // During an edit the combos may hold a choice the record does not have yet; reading the
        // record here would lose it.
        if (!qryMasterEntry_->isEditing())
            showEventCombos();
    }
    if (!qryMasterEntry_->isEditing())
        fillResources();
    m_showing = false;
    showAllDay();
    showContactType(false);
}

// Clearing the name in showContactType changes a field in turn, but not the type field, so this
// does not call itself again and again.
void TfrmActivityList::fieldChanged(db::Field &field)
{
    if (field.name() == kContactType)
        showContactType(true);
}

void TfrmActivityList::acCancelExecute()
{
    // The base cancels first, so the values read below are the stored ones and not the abandoned
    // edit.
    TRecordScreen::acCancelExecute();
    // The combos show the event as stored again.
    if (pcMaster->currentWidget() == tsEntry)
        showEventCombos();
    showAllDay();
}

// Moves the combo choices into the record, then lets the base check it, so the base sees the
// values that will be stored. Datasets other than the main entry get the base check alone.
bool TfrmActivityList::validateEntry(db::DataSet &entry)
{
    if (&entry == qryMasterEntry_) {
        // A combo with nothing selected has index -1, which is taken as the first entry.
        entry.fieldByName(QStringLiteral("ACTIVITYLABELCOLOR"))
            .setValue(SchedulerColourNumber(common::GetEventLabelColor(qMax(0, cbxEventType->currentIndex()))));
        entry.fieldByName(QStringLiteral("ACTIVITYSTATE")).setValue(qMax(0, cbxEventStatus->currentIndex()));
    }
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // A description made up of spaces counts as empty and stops the save.
    if (&entry == qryMasterEntry_ && entry.fieldByName(QStringLiteral("ACTIVITYCAPTION")).asString().trimmed().isEmpty()) {
        // Without a warning handler the save is still refused, just with no message.
        if (dataContext().showWarning)
            dataContext().showWarning(QStringLiteral("Please enter a Description"));
        return false;
    }
    return true;
}

void ShowActivityList()
{
    common::OpenScreen(frmActivityList);
}

} // namespace service
