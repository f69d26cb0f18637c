/*
 * Shows one job's start, end and tasks, and books it in, calculates its end or clears its booking.
 * The buttons post the entry before BookJobIn or CalculateJobEnd runs, because those work on the
 * database and not on the screen's fields; afterwards the screen reads its rows again. Entering
 * the Detail page gives a job without a start date a default one and notes that the job was shown.
 * Closing relies on that note: it clears the task times of a shown job whose stored status is
 * still "Not Booked In".
 */
#include "jobs/calendar/frmjobbooking.h"

#include "common/datasetops.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "jobs/calendar/frmresourceallocations.h"
#include "jobs/frmjobtasks.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

// The one screen of this kind. A QPointer turns null by itself when the screen is destroyed, so no
// stale pointer is left to reopen.
QPointer<TfrmJobBooking> frmJobBooking;

const QString kJobOrder = QStringLiteral("ORDERNUMBER");
const QString kJobBookingStatus = QStringLiteral("BOOKINGSTATUS");
const QString kJobBookedIn = QStringLiteral("Booked In");
const QString kJobNotBookedIn = QStringLiteral("Not Booked In");

} // namespace

// ------------------------------------------------------------ rules

QTime RequestedTimeOfDay(const QString &RequestedTiming)
{
    const QString text = RequestedTiming.trimmed();
    // The whole text has to fit a format, and the first fit wins. "14:30" fits the first one;
    // "2:30 PM" fails the 24-hour forms and gives 14:30 through "h:mm AP"; "2 PM" reaches the last
    // one and gives 14:00.
    for (const char *format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm ap", "h:mmAP", "h:mmap", "h:mm:ss AP", "h AP"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    // Words such as "morning" end here as a null time, which DefaultBookingStart replaces with the
    // current time.
    return {};
}

BookingStart DefaultBookingStart(const QDate &RequiredDate, const QString &RequestedTiming, const QDateTime &Now)
{
    BookingStart start;
    // The comparison is with midnight at the start of the required day. On 10 May at 09:15, a job
    // required on 12 May starts on the 12th, and one required on 8 May starts on the 10th. One
    // required on 10 May is no longer ahead, yet gets the 10th as today's date.
    const bool requiredAhead = RequiredDate.isValid() && Now <= QDateTime(RequiredDate, QTime(0, 0));
    start.Date = requiredAhead ? RequiredDate : Now.date();
    const QTime requested = RequestedTimeOfDay(RequestedTiming);
    start.Time = requested.isValid() ? requested : Now.time();
    return start;
}

QString BookJobIn(const QString &OrderNumber)
{
    // The employee who receives tasks nobody is allocated to. A missing row or a blank name gives
    // empty text, which matters only if such a task exists.
    const QString employee =
        common::ReadFirstRow(QStringLiteral("select first 1 NONALLOCATEDEMPLOYEE from LABOURRULES"), {})
            .value(QStringLiteral("NONALLOCATEDEMPLOYEE"))
            .toString()
            .trimmed();
    db::UnitOfWork unit(core::companyWriteTransaction());
    // Read through the unit's own transaction, like the counts below, so what is checked and what
    // is written belong together. A null NOSCHEDULING counts as 0.
    const QVector<QVariantMap> tasks = common::ReadRows(
        *unit.transaction(),
        QStringLiteral("select TASKNAME from JOBTASKS where ORDERNUMBER=:O and coalesce(NOSCHEDULING, 0)=0 "
                       "order by TASKSEQUENCE, TASKNAME"),
        {{QStringLiteral("O"), OrderNumber}});
    QStringList unallocated;
    for (const QVariantMap &task : tasks) {
        const QString name = task.value(QStringLiteral("TASKNAME")).toString();
        // Tasks with at least one allocation are left untouched; only the others are collected.
        if (documents::CountTaskAllocations(OrderNumber, name, unit.transaction()) == 0)
            unallocated << name;
    }
    // Asked before anything is written: a booking without its employee
    // would leave the earlier tasks' allocations behind.
    if (!unallocated.isEmpty() && employee.isEmpty())
        return kNoDefaultEmployeeMessage;
    // Every task in the list gets the default employee, with no times given.
    for (const QString &task : std::as_const(unallocated))
        documents::AssignJobTaskResource(OrderNumber, task, QStringLiteral("Employee"), employee, 0, false, false,
                                         QDateTime(), QDateTime(), unit.transaction());
    // Part of the same unit as the allocations, so the job is not marked booked without them. A
    // job whose tasks are all allocated, or that has none to schedule, needs no employee and comes
    // straight here.
    db::execSql(core::companyDatabase(),
                QStringLiteral("update JOBHEADER set BOOKINGSTATUS=:S where ORDERNUMBER=:O"),
                {{QStringLiteral("S"), kJobBookedIn}, {QStringLiteral("O"), OrderNumber}}, unit.transaction());
    unit.commit();
    // Empty text means booked; any other text is the refusal to show.
    return QString();
}

qint64 CalculateJobEnd(const QString &OrderNumber)
{
    // The start comes from the stored header, so an edit still open on the screen has to be posted
    // before this is called.
    const common::FirstRow job = common::ReadFirstRow(
        QStringLiteral("select ORDERSTARTDATE, ORDERSTARTTIME from JOBHEADER where ORDERNUMBER=:O"),
        {{QStringLiteral("O"), OrderNumber}});
    QDateTime start(job.value(QStringLiteral("ORDERSTARTDATE")).toDate(),
                    job.value(QStringLiteral("ORDERSTARTTIME")).toTime());
    // A job with a start date but no time is reckoned from midnight.
    if (!start.time().isValid())
        start.setTime(QTime(0, 0));
    // The task times and the job's duration are one change.
    db::UnitOfWork unit(core::companyWriteTransaction());
    const qint64 minutes = documents::ScheduleJobTasks(start, OrderNumber, 0, unit.transaction());
    // Figure and unit are derived from the same minutes and must be written together.
    db::execSql(core::companyDatabase(),
                QStringLiteral("update JOBHEADER set DURATIONSCALE=:SCALE, ESTIMATEDDURATION=:DURATION "
                               "where ORDERNUMBER=:O"),
                {{QStringLiteral("SCALE"), documents::GetDurationScaleName(double(minutes))},
                 {QStringLiteral("DURATION"), documents::ConvertMinutesToScale(double(minutes))},
                 {QStringLiteral("O"), OrderNumber}},
                unit.transaction());
    unit.commit();
    return minutes;
}

// ------------------------------------------------------------ screen

common::RecordScreenSpec TfrmJobBooking::jobBookingSpec()
{
    // This runs while the base class is still being constructed, so it must not use any member of
    // the screen.
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmJobBooking");
    s.caption = QStringLiteral("Job Booking");
    s.list = JobOrdersList(QStringLiteral("SYSDATECREATED"));
    // Only the start date and the start time can be edited; the other fields show what the order,
    // the calculation or the booking has stored.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlJobBooking", .groups = {
            {.name = "grpJobStart", .caption = "Job Start", .columns = 4, .fields = {
                readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order Number"),
                readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
                wholeRow(readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description")),
                readOnlyField("edtCustomer", "CUSTOMER", "Customer"),
                readOnlyField("edtOrderDate", "ORDERDATE", "Order Date"),
                readOnlyField("edtRequiredDate", "REQUIREDDATE", "Required Date"),
                readOnlyField("edtRequestedTiming", "REQUESTEDTIMING", "Required Time of the Day"),
                {.name = "edtOrderStartDate", .field = "ORDERSTARTDATE", .kind = FieldKind::Date,
                 .caption = "Job Start Date"},
                editField("edtOrderStartTime", "ORDERSTARTTIME", "Job Start Time"),
                readOnlyField("edtBookingStatus", "BOOKINGSTATUS", "Job Booking Status")}},
            {.name = "grpJobEnd", .caption = "Job End", .columns = 4, .fields = {
                readOnlyField("edtEstimatedDuration", "ESTIMATEDDURATION", "Estimated Duration"),
                besidePrevious(readOnlyField("edtDurationScale", "DURATIONSCALE", QString())),
                readOnlyField("edtOrderFinishDate", "ORDERFINISHDATE", "Job End Date"),
                readOnlyField("edtOrderFinishTime", "ORDERFINISHTIME", "Job End Time")}}}}}};
    s.codeField = kJobOrder;
    // The constructor fetches this entry by its index 0, so another detail put before it would
    // have to change that call. The rows are read-only because the task times come from the
    // scheduling, not from typing.
    s.detailRows = {
        {.dataSet = "qryDetailLines_", .table = "JOBTASKS", .linkFields = {"ORDERNUMBER"},
         .orderBy = "TASKSEQUENCE, TASKNAME",
         .columns = {{"TASKSEQUENCE", "Seq", 60}, {"TASKNAME", "Task Name", 160},
                     {"TASKSTARTDATE", "Start Date", 100}, {"TASKSTARTTIME", "Start Time", 90},
                     {"TASKFINISHDATE", "Finish Date", 100}, {"TASKFINISHTIME", "Finish Time", 90},
                     {"TASKESTIMATEDDURATION", "Duration", 80}, {"DURATIONSCALE", "Scale", 80}},
         .frame = "gbTasks", .caption = "Tasks", .grid = "cxGridTasks", .view = "DBTasksView", .readOnly = true}};
    return s;
}

TfrmJobBooking::TfrmJobBooking(QWidget *parent) : TRecordScreen(jobBookingSpec(), parent)
{
    resize(1000, 680);
    // Set before any handler can run, since reloadTasks uses it without a null check.
    qryDetailLines_ = detailRows(0);
    // The scale sits beside the duration, without a caption of its own.
    if (QWidget *scale = component<QWidget>(QStringLiteral("edtDurationScale")))
        scale->setAccessibleName(QStringLiteral("Scale"));
    buildButtons();
    // Covers the change from another page to Detail. A record changed while Detail stays in front
    // gives no such signal and is handled by recordShown.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry)
            core::RunHandler([this] { detailEntered(); });
    });
}

QString TfrmJobBooking::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kJobOrder);
}

void TfrmJobBooking::buildButtons()
{
    auto *end = component<QWidget>(QStringLiteral("grpJobEnd"));
    // The cast is unchecked: the Detail page must have a vertical box layout.
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    auto *calculate = new QHBoxLayout;
    btnCalculate = new QPushButton(QStringLiteral("Calculate Job End Date && Time"), tsEntry);
    btnCalculate->setObjectName(QStringLiteral("btnCalculate"));
    calculate->addWidget(btnCalculate);
    auto *note = new QLabel(
        QStringLiteral("Note: The Calculated Job End is from the Estimated Duration and Company Standard Work Times"),
        tsEntry);
    note->setObjectName(QStringLiteral("lblCalculateNote"));
    calculate->addWidget(note, 1);
    // rowCount() is the first row below the existing fields, and the span over all columns keeps
    // the button and its note on one line.
    if (end && end->layout())
        if (auto *grid = qobject_cast<QGridLayout *>(end->layout()))
            grid->addLayout(calculate, grid->rowCount(), 0, 1, grid->columnCount());
    // Without the group, or with another kind of layout in it, the row goes on the page itself, so
    // the button is there in each case.
    if (!end || !end->layout() || !qobject_cast<QGridLayout *>(end->layout()))
        page->addLayout(calculate);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pnlBookingButtons"));
    // Each button goes into the row in the order of the calls below. The object name matches the
    // member's name, so it can be found by that name.
    const auto button = [&](const char *Name, const char *Caption) {
        auto *b = new QPushButton(QLatin1String(Caption), tsEntry);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    btnBookIn = button("btnBookIn", "Book In");
    btnClearBooking = button("btnClearBooking", "Clear Booking");
    btnDisplayJobCalendar = button("btnDisplayJobCalendar", "Display Job Calendar");
    buttons->addStretch(1);
    btnClose = button("btnClose", "Close");
    page->addLayout(buttons);

    // "Book In" pressed with the mouse books at once; from the keyboard it
    // asks first, a key being easy to press by mistake.
    btnBookIn->installEventFilter(this);
    connect(btnCalculate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { calculateClick(); }); });
    connect(btnBookIn, &QPushButton::clicked, this, [this] { core::RunHandler([this] { bookInClick(); }); });
    connect(btnClearBooking, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { clearBookingClick(); }); });
    // The calendar is opened through the name it is registered under, so this screen needs no
    // direct call to it.
    connect(btnDisplayJobCalendar, &QPushButton::clicked, this, [] {
        core::RunHandler([] { core::CallOpenRoutine(QStringLiteral("ShowJobCalendar"), {}); });
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// The press reaches the button before its clicked signal, so the flag is set by the time
// bookInClick reads it. The event is passed on, as the button still has to handle it.
bool TfrmJobBooking::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnBookIn && event->type() == QEvent::MouseButtonPress)
        m_mouseBookIn = true;
    return TRecordScreen::eventFilter(watched, event);
}

void TfrmJobBooking::updateActions()
{
    // The base goes first, so that whatever it sets for the two actions is overridden below.
    TRecordScreen::updateActions();
    if (!MasterActions)
        return;
    // Jobs are made and removed on the job order screen.
    for (ui::TAction *a : {acAdd, acDelete}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
}

void TfrmJobBooking::formShow()
{
    for (const char *name : {"grpJobStart", "grpJobEnd"})
        if (QWidget *group = component<QWidget>(QLatin1String(name)))
            group->setEnabled(true);
}

void TfrmJobBooking::openOn(const QString &OrderNumber)
{
    // A new opening starts without a remembered mouse press.
    m_mouseBookIn = false;
    // A blank order leaves the start request as it is.
    if (!OrderNumber.trimmed().isEmpty())
        setStartRequest(OrderNumber, false);
}

void TfrmJobBooking::reloadTasks()
{
    // A closed dataset has nothing to refresh and is opened instead, so callers need not know
    // which state it is in.
    if (qryDetailLines_->isActive())
        common::RefreshDataSet(*qryDetailLines_, false, true, false);
    else
        qryDetailLines_->open();
}

// Another job shown while the Detail page stays (the screen opened again
// for another order): checked once the entry has settled.
void TfrmJobBooking::recordShown()
{
    // The flag folds several calls in a row into one check. On another page nothing is queued, as
    // entering Detail runs the check anyway.
    if (m_entryCheckQueued || pcMaster->currentWidget() != tsEntry)
        return;
    m_entryCheckQueued = true;
    // A zero timer fires once control is back in the event loop, after the record change has
    // finished. With the screen as its context it does not fire on a destroyed one.
    QTimer::singleShot(0, this, [this] {
        m_entryCheckQueued = false;
        // Page and state are tested again because both may have changed in between. Outside Browse
        // the check is skipped, so it does not write a default start into a record being edited.
        if (pcMaster->currentWidget() == tsEntry && qryMasterEntry_->state() == db::DataSetState::Browse)
            core::RunHandler([this] { detailEntered(); });
    });
}

// A job without a start is given one as soon as it shows.
void TfrmJobBooking::detailEntered()
{
    if (!qryMasterEntry_->isActive())
        qryMasterEntry_->open();
    if (qryMasterEntry_->isEmpty() || orderNumber().isEmpty())
        return;
    // Noted before the start is looked at, so closeEvent also handles a job that already had one.
    m_detailLoaded = true;
    // Only the date decides: a job with a date but no time is left as it is.
    if (!db::isNullValue(qryMasterEntry_->fieldByName(QStringLiteral("ORDERSTARTDATE")).value()))
        return;
    const BookingStart start =
        DefaultBookingStart(qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate(),
                            common::EntryText(qryMasterEntry_, QStringLiteral("REQUESTEDTIMING")),
                            QDateTime::currentDateTime());
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(QStringLiteral("ORDERSTARTDATE")).setValue(start.Date);
    // Rebuilt from hour, minute and second to drop the milliseconds of the current time:
    // 09:15:42.380 is stored as 09:15:42.
    qryMasterEntry_->fieldByName(QStringLiteral("ORDERSTARTTIME")).setValue(QTime(start.Time.hour(), start.Time.minute(),
                                                                                start.Time.second()));
    common::PostDataSetWithRetry(*qryMasterEntry_);
}

void TfrmJobBooking::calculateClick()
{
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    // CalculateJobEnd reads the start from the table, so a start just typed has to be posted
    // first. If the entry is still in edit afterwards, the post did not go through, and
    // calculating would use the old start.
    if (qryMasterEntry_->isEditing()) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
    }
    CalculateJobEnd(order);
    // Duration and task times were written past the screen's datasets, so both are read again to
    // show them.
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    reloadTasks();
}

void TfrmJobBooking::bookInClick()
{
    // Taken and reset before the first return, so one press of the mouse counts for this click
    // only and a later key press asks again.
    const bool mouse = m_mouseBookIn;
    m_mouseBookIn = false;
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    if (!mouse && core::ShowMessageDialog(kBookJobQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                      != ui::mrYes)
        return;
    // The job is not booked while the entry has changes that could not be posted.
    if (qryMasterEntry_->isEditing()) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
    }
    const QString refusal = BookJobIn(order);
    // The tasks are read again whatever the answer was; on a refusal the screen then stays open
    // with the job as it was.
    reloadTasks();
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // Brings the stored "Booked In" into the entry before the screen closes. closeEvent looks the
    // status up itself and, finding the job booked, keeps its task times.
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    close();
}

void TfrmJobBooking::clearBookingClick()
{
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    // The schedule is cleared first, and the entry is then read again before the status is edited,
    // so the post works on the row as it now stands.
    documents::ClearJobTaskSchedule(order);
    reloadTasks();
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kJobBookingStatus).setValue(kJobNotBookedIn);
    common::PostDataSetWithRetry(*qryMasterEntry_);
    // The screen stays open if the status could not be posted, leaving the entry in edit.
    if (!qryMasterEntry_->isEditing())
        close();
}

void TfrmJobBooking::closeEvent(QCloseEvent *event)
{
    // Read before the screen lets go of its rows: a job left unbooked keeps
    // no task times, the ones just calculated included. A job never shown
    // on the Detail page is left as it is.
    const bool loaded = m_detailLoaded && qryMasterEntry_ && qryMasterEntry_->isActive()
                        && !qryMasterEntry_->isEmpty();
    // The order number doubles as the signal for the work below: empty means nothing to tidy up.
    const QString order = loaded ? orderNumber() : QString();
    TRecordScreen::closeEvent(event);
    // The base may turn the close down; the screen then stays, and the task times must too.
    if (!event->isAccepted() || order.isEmpty())
        return;
    // Asked of the table, since the entry's rows may be gone by now and the table holds what was
    // really stored.
    const QString status = common::ReadFirstRow(QStringLiteral("select BOOKINGSTATUS from JOBHEADER where ORDERNUMBER=:O"),
                                                {{QStringLiteral("O"), order}})
                               .value(kJobBookingStatus)
                               .toString();
    // Only this exact status clears the times; an empty or any other status leaves them.
    if (status == kJobNotBookedIn)
        core::RunHandler([&] { documents::ClearJobTaskSchedule(order); });
}

// ------------------------------------------------------------ opening

TfrmJobBooking *OpenJobBookingScreen()
{
    // Null while no such screen exists.
    return frmJobBooking.data();
}

void ShowJobBooking(const QString &OrderNumber)
{
    common::OpenScreen(
        frmJobBooking,
        [&](TfrmJobBooking &f) {
            // A pending edit is posted before the screen moves to another order, so it is kept
            // with the record it belongs to.
            if (f.qryMasterEntry_->isEditing())
                common::PostDataSetWithRetry(*f.qryMasterEntry_);
            // A blank order leaves the current record in place; openOn applies the same rule.
            if (!OrderNumber.trimmed().isEmpty())
                f.locateCode(OrderNumber);
        },
        [&](TfrmJobBooking &f) { f.openOn(OrderNumber); });
}

void RegisterJobBookingScreens()
{
    // value() gives an invalid variant for a missing argument, so a call without arguments passes
    // an empty order here, and false and 0 in the routine below.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobBooking"), [](const QVariantList &args) {
        ShowJobBooking(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowResourceAllocation"), [](const QVariantList &args) {
        ShowResourceAllocation(args.value(0).toBool(), args.value(1).toLongLong());
        return QVariant();
    });
}

} // namespace jobs
