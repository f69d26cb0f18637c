/*
 * Lists the planned services whose reminder is due, lets the user tick and edit them, and produces
 * the reminders of the ticked rows. One data set feeds both the grid and the detail page, so the
 * current row is the same on either. Ticks are stored in the schedule table, which is why pending
 * edits are posted before a bulk step or a reload. Changing the due date or the exclude box
 * reloads the list; moving to another row refreshes the contacts on offer. A reminder run handles
 * the ticked rows one after the other, marks each when its reminder has gone out, and ends with a
 * single phone list if a row asked for it.
 */
#include "service/frmserviceconfirmations.h"

#include "common/datasetlocate.h"
#include "common/datasetops.h"
#include "common/fieldtags.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/reportprocessing.h"
#include "common/rowreads.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "crm/partyreads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/calendardateedit.h"
#include "service/frmserviceordersrequired.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

QPointer<TfrmServiceConfirmations> frmServiceConfirmations;

const QString kConfirmationKey = QStringLiteral("SYSUNIQUEID");
// A column of CUSTASSETSCHEDULE, not a mark kept by the grid: ticks outlive the screen and can be
// changed by SQL, as ExcludeRemindedClick does.
const QString kConfirmationSelected = QStringLiteral("SELECTED");
const QString kConfirmationReminderSent = QStringLiteral("REMINDERSENT");
const QString kConfirmationReminderDate = QStringLiteral("REMINDERDATE");

// The schedule rows of active assets whose customer confirms planned
// services, once their reminder is due; the customer must exist.
const QString kConfirmationsSql = QStringLiteral(
    "select S.SYSUNIQUEID, S.CUSTASSETNAME, S.SELECTED, S.PLANNEDDATE, S.JOBTYPE, S.TEMPLATECODE, "
    "S.CONFIRMATIONSTATUS, S.REMINDERSTYLE, S.REMINDERSENT, S.REMINDERDATE, S.REMINDERCONTACTNAME, S.SERVICEDATE, "
    "S.SERVICENOTES, S.HEADERSYSUNIQUEID, A.CUSTASSETNAME as ASSETNAME, A.CUSTASSETNUMBER, "
    "A.CUSTASSETDESCRIPTION, A.CUSTOMER, A.REMINDERDAYS, A.CONFIRMATIONREQUIRED, A.CUSTASSETSTATUS, "
    "A.CONFIRMATIONTEXTCODE, A.SERVICEZONE "
    "from CUSTASSETSCHEDULE S, CUSTOMERASSETMASTER A, CUSTOMERMASTER C "
    "where A.CUSTASSETNAME = S.CUSTASSETNAME and (S.PLANNEDDATE - coalesce(A.REMINDERDAYS, 0)) <= :DueBy "
    "and A.CONFIRMATIONREQUIRED = 1 and A.CUSTASSETSTATUS = 'Active' and C.CUSTOMER = A.CUSTOMER "
    "order by S.PLANNEDDATE, A.CUSTASSETNAME, S.SYSUNIQUEID");

// The ticks of the reminded rows of the screen's selection cleared.
const QString kUntickRemindedSql = QStringLiteral(
    "update CUSTASSETSCHEDULE S set S.SELECTED = 0 where S.REMINDERSENT = 1 and S.SELECTED = 1 "
    "and coalesce(S.CONFIRMATIONSTATUS, '') <> 'Confirmed' and exists (select 1 from CUSTOMERASSETMASTER A "
    "join CUSTOMERMASTER C on C.CUSTOMER = A.CUSTOMER where A.CUSTASSETNAME = S.CUSTASSETNAME "
    "and A.CONFIRMATIONREQUIRED = 1 and A.CUSTASSETSTATUS = 'Active' "
    "and (S.PLANNEDDATE - coalesce(A.REMINDERDAYS, 0)) <= :DueBy)");

// These come from the joined asset table, while updates go to CUSTASSETSCHEDULE, so they must stay
// out of what is written. A column added to the select from A belongs here too.
const QStringList kConfirmationAssetColumns = {
    QStringLiteral("ASSETNAME"),        QStringLiteral("CUSTASSETNUMBER"),      QStringLiteral("CUSTASSETDESCRIPTION"),
    QStringLiteral("CUSTOMER"),         QStringLiteral("REMINDERDAYS"),         QStringLiteral("CONFIRMATIONREQUIRED"),
    QStringLiteral("CUSTASSETSTATUS"), QStringLiteral("CONFIRMATIONTEXTCODE"), QStringLiteral("SERVICEZONE")};

// One grid column: the result field it shows, its heading and width, and the SQL behind the field.
struct ConfirmationColumn {
    const char *field;
    const char *caption;
    int width;
    const char *expression; // in the select, for the grid's filters
};

// ASSETNAME and CUSTASSETNAME hold the same value because the select joins the two tables on it;
// they differ in the table they are read from. A new entry needs its field in kConfirmationsSql.
const ConfirmationColumn kConfirmationColumns[] = {
    {"SELECTED", "Select", 50, "S.SELECTED"},
    {"REMINDERSTYLE", "Reminder Style", 70, "S.REMINDERSTYLE"},
    {"PLANNEDDATE", "Planned Date", 85, "S.PLANNEDDATE"},
    {"CONFIRMATIONSTATUS", "Confirmation Status", 90, "S.CONFIRMATIONSTATUS"},
    {"REMINDERSENT", "Reminder Sent", 60, "S.REMINDERSENT"},
    {"REMINDERDATE", "Reminder Date", 85, "S.REMINDERDATE"},
    {"ASSETNAME", "Asset Name", 120, "A.CUSTASSETNAME"},
    {"CUSTASSETNUMBER", "Asset Number", 90, "A.CUSTASSETNUMBER"},
    {"CUSTOMER", "Customer", 120, "A.CUSTOMER"},
    {"CUSTASSETDESCRIPTION", "Description", 150, "A.CUSTASSETDESCRIPTION"},
    {"REMINDERCONTACTNAME", "Reminder Contact", 110, "S.REMINDERCONTACTNAME"},
    {"SERVICEDATE", "Confirmed Date", 85, "S.SERVICEDATE"},
    {"SERVICEZONE", "Service Zone", 80, "A.SERVICEZONE"},
    {"CUSTASSETNAME", "Asset Name", 120, "S.CUSTASSETNAME"},
    {"CUSTASSETDESCRIPTION", "Asset Description", 150, "A.CUSTASSETDESCRIPTION"},
};

} // namespace

// The data set has to exist before the pages are built, since their controls bind to it at once.
// The signals are connected after the pages, because their handlers use controls made there.
TfrmServiceConfirmations::TfrmServiceConfirmations(QWidget *parent)
    : TServiceSelectionScreen(QStringLiteral("frmServiceConfirmations"), QStringLiteral("Service Confirmations"),
                              QStringLiteral("ServiceConfirmations"), parent)
{

    ui::DataSetDecl rows;
    rows.selectSql = kConfirmationsSql;
    rows.updateTable = QStringLiteral("CUSTASSETSCHEDULE");
    // No key generator is needed, as this screen refuses inserts.
    rows.keyGenerator.clear();
    rows.readOnlyFields = kConfirmationAssetColumns;
    rows.fetchSize = 0;
    qryConfirmations_ = addDataSet(QStringLiteral("qryConfirmations_"), rows);
    // In force from the start. The coalesce matters: a null status compared with 'Confirmed' would
    // be neither true nor false, and rows without a status would drop out of the list.
    qryConfirmations_->addCondition(QStringLiteral("Confirmed"),
                                    QStringLiteral("coalesce(S.CONFIRMATIONSTATUS, '') <> 'Confirmed'"), true);
    // Off until the exclude box is ticked; ExcludeRemindedClick switches it by this name. A null
    // REMINDERSENT counts as not sent.
    qryConfirmations_->addCondition(QStringLiteral("ReminderSent"), QStringLiteral("coalesce(S.REMINDERSENT, 0) = 0"),
                                    false);
    // Rows are made on the customer asset screens, never here.
    qryConfirmations_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    // Deleting is refused in the same way as inserting: the abort comes before the row is touched.
    qryConfirmations_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    watchPendingChanges(qryConfirmations_);
    followActionDataSet(qryConfirmations_);

    chkExcludeReminded = new QCheckBox(QStringLiteral("Exclude where reminders have been sent"), this);
    chkExcludeReminded->setObjectName(QStringLiteral("chkExcludeReminded"));
    buildTop(QStringLiteral("Display confirmations due by"), chkExcludeReminded);
    // clicked comes from the user's click and not from setChecked, so setting the box in code
    // would not run the handler.
    connect(chkExcludeReminded, &QCheckBox::clicked, this,
            [this] { core::RunHandler([this] { ExcludeRemindedClick(); }); });
    buildListPage();
    buildDetailPage();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // Each row may belong to another customer, so the contact choices follow the current row.
    connect(qryConfirmations_, &db::DataSet::currentRowChanged, this, [this] { fillContacts(); });
    updateActions();
}

// Builds the grid from kConfirmationColumns, in the order of that table, and adds the list buttons
// below it.
void TfrmServiceConfirmations::buildListPage()
{
    tsList = new QWidget(pcMaster);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *page = new QVBoxLayout(tsList);
    page->setContentsMargins(0, 0, 0, 0);
    cxGridList = new ui::TGrid(QStringLiteral("cxGridList"), tsList);
    DBListView = cxGridList->addTableView(QStringLiteral("DBListView"));
    DBListView->gridMode = false;
    DBListView->setDataSet(qryConfirmations_);
    for (const ConfirmationColumn &c : kConfirmationColumns) {
        ui::TGridColumn *column = DBListView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        // Filters need the real expression: ASSETNAME is just an alias of the select, and a bare
        // CUSTASSETNAME would be ambiguous because both S and A have that column.
        column->alternateCaption = QLatin1String(c.expression);
        const QString field = QLatin1String(c.field);
        // The tick is the one cell that can be changed in the grid; the other values are edited on
        // the detail page.
        column->readOnly = field != kConfirmationSelected;
        if (field == kConfirmationSelected || field == kConfirmationReminderSent)
            column->properties.kind = ui::EditorKind::CheckBox;
        if (field == kConfirmationSelected)
            column->properties.postImmediately = true;
    }
    DBListView->wrapHeaderCaptions();
    page->addWidget(cxGridList);

    pcMaster->addTab(tsList, QStringLiteral("List"));
    addListButtons(page, QStringLiteral("Select All Confirmations"), QStringLiteral("De-Select All Confirmations"),
                   QStringLiteral("Generate Reminders for Selected Confirmations"));
    // A double click on an empty or closed list does nothing. Otherwise the detail page already
    // shows the row, being bound to the same data set. tsEntry is read at the click, by which time
    // buildDetailPage has set it.
    connect(DBListView, &QAbstractItemView::doubleClicked, this, [this] {
        if (qryConfirmations_->isActive() && !qryConfirmations_->isEmpty())
            pcMaster->setCurrentWidget(tsEntry);
    });
}

// Shows the asset and the plan read-only, and below them the reminder and confirmation fields the
// user may fill in. The controls are children of their page or group box, so Qt deletes them with
// it.
void TfrmServiceConfirmations::buildDetailPage()
{
    tsEntry = new QWidget(pcMaster);
    tsEntry->setObjectName(QStringLiteral("tsEntry"));
    auto *page = new QVBoxLayout(tsEntry);
    // The three helpers differ in the control they make; each one names it and binds it to a field
    // of the current row.
    const auto readOnly = [this](QWidget *Parent, const char *Name, const char *Field) {
        auto *e = new ui::TDBEdit(Parent);
        e->setObjectName(QLatin1String(Name));
        e->setDataBinding(qryConfirmations_, QLatin1String(Field));
        e->setReadOnly(true);
        return e;
    };
    const auto date = [this](QWidget *Parent, const char *Name, const char *Field) {
        auto *e = new ui::TDBDateEdit(Parent);
        e->setObjectName(QLatin1String(Name));
        e->setDataBinding(qryConfirmations_, QLatin1String(Field));
        return e;
    };
    const auto combo = [this](QWidget *Parent, const char *Name, const char *Field, const QStringList &Values) {
        auto *c = new ui::TDBComboBox(Parent);
        c->setObjectName(QLatin1String(Name));
        c->setDataBinding(qryConfirmations_, QLatin1String(Field));
        c->setValues(Values);
        return c;
    };
    auto *asset = new QFormLayout;
    asset->addRow(QStringLiteral("Asset Name"), readOnly(tsEntry, "edtAssetName", "ASSETNAME"));
    asset->addRow(QStringLiteral("Asset Number"), readOnly(tsEntry, "edtAssetNumber", "CUSTASSETNUMBER"));
    asset->addRow(QStringLiteral("Customer"), readOnly(tsEntry, "edtCustomer", "CUSTOMER"));
    asset->addRow(QStringLiteral("Description"), readOnly(tsEntry, "edtDescription", "CUSTASSETDESCRIPTION"));
    asset->addRow(QStringLiteral("Planned Service Date"), readOnly(tsEntry, "edtPlannedDate", "PLANNEDDATE"));
    asset->addRow(QStringLiteral("Job Type"), readOnly(tsEntry, "edtJobType", "JOBTYPE"));
    asset->addRow(QStringLiteral("Template"), readOnly(tsEntry, "edtTemplate", "TEMPLATECODE"));
    page->addLayout(asset);

    auto *reminder = new QGroupBox(QStringLiteral("Reminder Details"), tsEntry);
    reminder->setObjectName(QStringLiteral("grpReminder"));
    auto *form = new QFormLayout(reminder);
    chkActioned = new ui::TDBCheckBox(QStringLiteral("Actioned"), reminder);
    chkActioned->setObjectName(QStringLiteral("chkActioned"));
    // Bound to REMINDERSENT, the same field a reminder run sets, so a reminder made by hand and
    // one produced here look alike.
    chkActioned->setDataBinding(qryConfirmations_, kConfirmationReminderSent);
    form->addRow(QString(), chkActioned);
    chkSelected = new ui::TDBCheckBox(QStringLiteral("Selected"), reminder);
    chkSelected->setObjectName(QStringLiteral("chkSelected"));
    chkSelected->setDataBinding(qryConfirmations_, kConfirmationSelected);
    form->addRow(QString(), chkSelected);
    // remindRow compares the style with these three words, so a change here has to be made there
    // too.
    cmbReminderStyle = combo(reminder, "cmbReminderStyle", "REMINDERSTYLE",
                             {QStringLiteral("Phone"), QStringLiteral("Email"), QStringLiteral("Letter")});
    form->addRow(QStringLiteral("Reminder Style"), cmbReminderStyle);
    // Starts without choices; fillContacts supplies them for the customer of the current row.
    cmbReminderContact = combo(reminder, "cmbReminderContact", "REMINDERCONTACTNAME", {});
    form->addRow(QStringLiteral("Reminder Contact"), cmbReminderContact);
    dteReminderDate = date(reminder, "dteReminderDate", "REMINDERDATE");
    form->addRow(QStringLiteral("Reminder Date"), dteReminderDate);
    page->addWidget(reminder);

    auto *confirmation = new QGroupBox(QStringLiteral("Confirmation Details"), tsEntry);
    confirmation->setObjectName(QStringLiteral("grpConfirmation"));
    auto *confirm = new QFormLayout(confirmation);
    // "Confirmed" must stay spelled as in the list's condition and in kUntickRemindedSql. A row
    // saved with it leaves the list at the next load.
    cmbConfirmationStatus = combo(confirmation, "cmbConfirmationStatus", "CONFIRMATIONSTATUS",
                                  {QStringLiteral("Confirmed"), QStringLiteral("NotConfirmed")});
    confirm->addRow(QStringLiteral("Confirmation Status"), cmbConfirmationStatus);
    dteConfirmationServiceDate = date(confirmation, "dteConfirmationServiceDate", "SERVICEDATE");
    confirm->addRow(QStringLiteral("Confirmation Service Date"), dteConfirmationServiceDate);
    page->addWidget(confirmation);
    page->addStretch(1);
    pcMaster->addTab(tsEntry, QStringLiteral("Detail"));

    // "Actioned" dates the reminder: today when ticked, none when cleared.
    connect(chkActioned, &ui::TDBCheckBox::valueChanged, this, [this](bool Checked) {
        // Outside an edit the field must not be written, so a change of the box that arrives then
        // is ignored.
        if (!qryConfirmations_->isEditing())
            return;
        // An invalid QVariant clears the date. The value goes into the row being edited and is
        // saved when that row is posted.
        qryConfirmations_->fieldByName(kConfirmationReminderDate).setValue(Checked ? QVariant(QDate::currentDate()) : QVariant());
    });
}

// Offers the contacts of the current row's customer, reading them again only when the customer
// changes. A closed or empty list counts as no customer.
void TfrmServiceConfirmations::fillContacts()
{
    // The reminder contact is one of the customer's active contacts.
    const QString customer = qryConfirmations_->isActive() && !qryConfirmations_->isEmpty()
                                 ? db::variantText(qryConfirmations_->fieldByName(QStringLiteral("CUSTOMER")).value())
                                 : QString();
    // Moving between rows of one customer costs no query. An empty customer is let through, so
    // that the choices left from the previous row are cleared.
    if (customer == m_contactsOf && !customer.isEmpty())
        return;
    m_contactsOf = customer;
    QStringList names;
    // The read has a transaction of its own and does not touch the one the list uses. A contact
    // without a status counts as active, since the coalesce turns null into an empty text.
    if (!customer.isEmpty())
        db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
            for (const QVariantMap &r : common::ReadRows(
                     t,
                     QStringLiteral("select CONTACTNAME from CONTACTMASTER where CONTACTTYPE = 'Customer' and "
                                    "COMPANYLINKEDTO = :C and coalesce(CONTACTSTATUS, '') <> 'InActive' "
                                    "order by CONTACTNAME"),
                     {{QStringLiteral("C"), customer}}))
                names << db::variantText(r.value(QStringLiteral("CONTACTNAME")));
        });
    // Reached without a customer as well, then with an empty list.
    cmbReminderContact->setValues(names);
}

// Keeps the user's arrangement of the grid when the screen closes.
void TfrmServiceConfirmations::closing()
{
    common::SaveGridLayout(this, cxGridList, DBListView, QString());
}

// Gives the base class the rows its shared parts work on.
db::DataSet *TfrmServiceConfirmations::rows() const
{
    return qryConfirmations_;
}

// Sets the due date to today and loads the list once.
void TfrmServiceConfirmations::FormShow()
{
    {
        // The signals of the date edit are held back while the code sets it, so that no listener
        // reacts to this change. The block ends with the braces, before the list is loaded.
        const QSignalBlocker quiet(dteDueBy);
        dteDueBy->setDate(QDate::currentDate());
    }
    LoadList();
}

// Reopens the list for the due date now entered; without a valid date the present list stays as it
// is. The order is fixed: post, close, set the parameter, open.
void TfrmServiceConfirmations::LoadList()
{
    if (!dueBy().isValid())
        return;
    // Closing the data set would lose an edit still under way, so it is posted first.
    if (qryConfirmations_->isEditing())
        common::PostDataSetWithRetry(*qryConfirmations_);
    qryConfirmations_->close();
    // The select compares the planned date less the reminder days with this date. A service
    // planned for 20 March with 14 reminder days is listed from 6 March; with no reminder days
    // set, they count as 0 and it is listed from 20 March.
    qryConfirmations_->setParam(QStringLiteral("DueBy"), dueBy());
    // The running read transaction is committed between closing and reopening, so the new select
    // starts after that commit. Without a read transaction, or with an idle one, there is nothing
    // to commit.
    if (db::Transaction *read = core::companyReadTransaction(); read && read->inTransaction())
        read->commitRetaining();
    qryConfirmations_->open();
    qryConfirmations_->first();
    common::SetListGrid(DBListView, false);
    // Forgetting the customer forces the contacts to be read again, even if the first row belongs
    // to the same customer as before and contacts have changed meanwhile.
    m_contactsOf.clear();
    fillContacts();
    updateActions();
}

// Ticking the box clears ticks in the database and then hides the reminded rows. Unticking it
// merely shows them again; the cleared ticks do not come back.
void TfrmServiceConfirmations::ExcludeRemindedClick()
{
    if (chkExcludeReminded->isChecked() && dueBy().isValid()) {
        // An edit in progress goes to the database before the update statement does, so that the
        // statement sees it. If the row is still being edited after the post, the step stops.
        if (qryConfirmations_->isEditing()) {
            common::PostDataSetWithRetry(*qryConfirmations_);
            if (qryConfirmations_->isEditing())
                return;
        }
        // Every reminded row of the selection loses its tick, also those
        // a grid filter hides and those the condition is about to hide:
        // one statement over the screen's own selection.
        db::Database &database = core::companyDatabase();
        // The statement runs in its own transaction, finished before LoadList reads the rows anew.
        // Its where clause repeats the joins and conditions of the list, so a change to the list's
        // selection must be made in kUntickRemindedSql as well.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, kUntickRemindedSql, {{QStringLiteral("DueBy"), dueBy()}}, &t);
        });
    }
    // The condition follows the box in both directions and takes effect with the reload below.
    qryConfirmations_->setConditionEnabled(QStringLiteral("ReminderSent"), chkExcludeReminded->isChecked());
    LoadList();
}

// Sets or clears the tick of the rows that pass the grid's filter, then returns to the row the
// user was on. Each row is edited and posted by itself through the data set.
void TfrmServiceConfirmations::SelectAllConfirmations(int Tag)
{
    if (!qryConfirmations_->isActive() || qryConfirmations_->isEmpty())
        return;
    if (qryConfirmations_->isEditing())
        common::PostDataSetWithRetry(*qryConfirmations_);
    // Remembered by key, because the walk below moves the current row.
    const QString current = db::variantText(qryConfirmations_->fieldByName(kConfirmationKey).value());
    // The keys are gathered before the first change, so that posting rows cannot disturb the walk
    // over row numbers. Rows the filter hides are left out and keep their tick.
    QStringList keys;
    for (int row = 0; row < qryConfirmations_->recordCount(); ++row)
        if (DBListView->rowPassesFilter(row))
            keys << db::variantText(qryConfirmations_->valueAt(row, kConfirmationKey));
    qryConfirmations_->disableControls();
    // The destructor also runs when a post throws, so the controls never stay disabled. It finds
    // the old row first and enables the controls after that, so they come back on the user's row
    // and not on the last one changed.
    const struct Restore {
        db::SqlDataSet *rows;
        QString current;
        ~Restore()
        {
            common::LocateDataSourceByKey(rows, kConfirmationKey, current);
            rows->enableControls();
        }
    } restore{qryConfirmations_, current};
    for (const QString &key : keys) {
        // A key that can no longer be found is passed over and the others still get their tick.
        if (!common::LocateDataSourceByKey(qryConfirmations_, kConfirmationKey, key))
            continue;
        qryConfirmations_->edit();
        // Any Tag other than 1 clears.
        qryConfirmations_->fieldByName(kConfirmationSelected).setValue(Tag == 1 ? 1 : 0);
        common::PostDataSetWithRetry(*qryConfirmations_);
    }
}

// Acts on the current row by its style, whatever the letter case. Email and Letter go out at once
// and throw if they fail; Phone only raises the flag for the list that GenerateReminders prints at
// the end. Another style produces nothing here.
void TfrmServiceConfirmations::remindRow(bool &PhoneList)
{
    const auto text = [this](const char *Field) {
        return db::variantText(qryConfirmations_->fieldByName(QLatin1String(Field)).value());
    };
    const QString style = text("REMINDERSTYLE").trimmed();
    if (style.compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0) {
        // The asset's text code picks the wording: subject and body come from the same
        // SERVICECONFIRMTEXT row, and their field tags are filled from the current schedule row
        // when the mail is handed over.
        const QString code = text("CONFIRMATIONTEXTCODE");
        const QString subject = core::GetFieldValueByKey(QStringLiteral("SERVICECONFIRMTEXT"),
                                                         QStringLiteral("CONFIRMATIONSUBJECT"), code,
                                                         QStringLiteral("CONFIRMATIONTEXTCODE"));
        const QString body = core::GetFieldValueByKey(QStringLiteral("SERVICECONFIRMTEXT"),
                                                      QStringLiteral("CONFIRMATIONTEXTBODY"), code,
                                                      QStringLiteral("CONFIRMATIONTEXTCODE"));
        const QString address = crm::GetContactEmail(text("CUSTOMER"), text("REMINDERCONTACTNAME"), true);
        // A contact not found still gives the message its one recipient
        // entry, to be filled in in the mail client.
        if (!core::outputHost().SendEmailThroughClient(common::ExpandFieldTags(qryConfirmations_, subject, false, nullptr),
                                                       common::ExpandFieldTags(qryConfirmations_, body, false, nullptr),
                                                       QString(), true, false, {}, {address}, QString()))
            throw core::RecordRefused(QStringLiteral("The reminder of %1 could not be handed to the mail client")
                                          .arg(text("CUSTASSETNAME")));
    } else if (style.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0) {
        // The letter is a stored output, found by name and run once for this row.
        core::OutputRunArgs args = core::OutputByName(kReminderLetter, 0);
        args.PrinterName = QStringLiteral("Default");
        args.Copies = 1;
        // The row's key is passed as the screen parameter, inside its own quotes: key 4711 gives
        // "SCREENPARAM;4711".
        args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(text("SYSUNIQUEID"));
        const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
        // The reason given by the run is preferred; the general text naming the asset is used when
        // there is none. Throwing keeps the caller from marking the row as sent.
        if (!result.ran())
            throw core::RecordRefused(result.Failure.isEmpty()
                                          ? QStringLiteral("The reminder letter of %1 was not produced")
                                                .arg(text("CUSTASSETNAME"))
                                          : result.Failure);
    } else if (style.compare(QLatin1String("Phone"), Qt::CaseInsensitive) == 0) {
        // The flag is never set back to false, so one phone row anywhere in the run is enough for
        // the list.
        PhoneList = true;
    }
}

// Produces the reminders of the ticked rows and marks each row as it is done. Marking row by row
// means that after a failure a second run can start from what has really gone out.
void TfrmServiceConfirmations::GenerateReminders()
{
    // A tick just made may still be unposted. It is saved first so that it counts, and if the row
    // cannot leave its edit the run does not start.
    if (qryConfirmations_->isEditing()) {
        common::PostDataSetWithRetry(*qryConfirmations_);
        if (qryConfirmations_->isEditing())
            return;
    }
    // A closed list and one without ticks end with the same message, before anything is produced.
    if (!qryConfirmations_->isActive() || !common::DataSetHasSelectedRows(qryConfirmations_, kConfirmationSelected)) {
        core::ShowInformationMessage(kSelectAtLeastOneLine);
        return;
    }
    const db::Bookmark mark = qryConfirmations_->bookmark();
    qryConfirmations_->disableControls();
    // Puts the user back on the starting row and enables the controls on every way out, including
    // a reminder that throws.
    const struct Restore {
        db::DataSet *rows;
        db::Bookmark mark;
        ~Restore()
        {
            // A destructor is noexcept by default, so an exception leaving it would end the
            // program; the jump back therefore goes through the handler, and enabling the controls
            // follows it.
            core::RunHandler([this] { rows->gotoBookmark(mark); });
            rows->enableControls();
        }
    } restore{qryConfirmations_, mark};
    bool phoneList = false;
    // The walk goes over the data set, not over what the grid shows: a ticked row hidden by a grid
    // filter is reminded too.
    for (qryConfirmations_->first(); !qryConfirmations_->eof(); qryConfirmations_->next()) {
        if (!qryConfirmations_->fieldByName(kConfirmationSelected).asBool())
            continue;
        // A reminder that fails leaves its row unmarked and ends the run;
        // the rows reminded before it stay marked.
        remindRow(phoneList);
        // Marked only after remindRow has returned, so a sent mark is never written ahead of its
        // reminder.
        qryConfirmations_->edit();
        qryConfirmations_->fieldByName(kConfirmationReminderSent).setValue(1);
        qryConfirmations_->fieldByName(kConfirmationReminderDate).setValue(QDate::currentDate());
        common::PostDataSetWithRetry(*qryConfirmations_);
        // A row still in edit after the post was not saved, so the run stops instead of moving on
        // from it.
        if (qryConfirmations_->isEditing())
            return;
    }
    // Printed once after the loop, however many phone rows there were. It is given the due date,
    // not the keys of the ticked rows.
    if (phoneList) {
        core::OutputRunArgs args = core::OutputByName(kReminderList, 0);
        args.PrinterName = QStringLiteral("Default");
        args.Copies = 1;
        // The list compares dates: the date goes as ISO text, which the
        // run reads back as a date whatever the workstation's format (a
        // short date such as 05/03/2026 would be read month first).
        args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(dueBy().toString(Qt::ISODate));
        core::outputHost().RunOutputByName(args);
    }
}

// The shared pointer lets the opener find a screen that is already open; it is null again once
// that screen has been destroyed.
void ShowServiceConfirmations()
{
    common::OpenScreen(frmServiceConfirmations);
}

} // namespace service
