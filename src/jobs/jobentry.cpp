// The entry routines of "Job Order Creation": each resets the shared
// creation context, opens the dialog (or drives it unshown, for a script)
// and hands out the number of the job created.

#include "jobs/jobservices.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "documents/workingtime.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmnewjob.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

namespace jobs {

namespace {

// Clears what the last run left in the shared context, except FromSchedule and NoRules, which
// survive. The entry routines therefore set those two before calling this and everything else
// after it; any other field set earlier would be lost.
void resetCreationContext()
{
    JobCreationContext &ctx = jobCreationContext();
    const bool fromSchedule = ctx.FromSchedule;
    const bool noRules = ctx.NoRules;
    ctx = {};
    ctx.FromSchedule = fromSchedule;
    ctx.NoRules = noRules;
}

// Nearest multiple of ten, a half going to the even multiple.
double roundToTens(double Minutes)
{
    // A whole number of minutes ending in 5 divides to an exact half in a double, so the equality
    // test below holds for it. 25 gives q 2.5 and low 2, which is even, so 20; 35 gives 3.5 and
    // low 3, which is odd, so 40; 26 leaves a rest above a half and becomes 30.
    const double q = Minutes / 10;
    const double low = std::floor(q);
    const double rest = q - low;
    double whole = rest > 0.5 ? low + 1 : low;
    if (rest == 0.5)
        whole = std::fmod(low, 2.0) == 0 ? low : low + 1;
    return whole * 10;
}

// Leftover seconds are dropped by the integer division, so 119 seconds count as 1 minute. The
// result is negative when To lies before From, and 0 when either time is invalid, because secsTo
// then returns 0.
qint64 wholeMinutesBetween(const QDateTime &From, const QDateTime &To)
{
    return From.secsTo(To) / 60;
}

TfrmJobOrders *openJobOrderScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *screen = qobject_cast<TfrmJobOrders *>(w))
            return screen;
    // A screen embedded in another window is not a top-level widget, so the first pass misses it
    // and this wider one finds it.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *screen = qobject_cast<TfrmJobOrders *>(w))
            return screen;
    return nullptr;
}

// Shows the dialog modally and hands out what it created.
bool runCreationDialog(TfrmNewJob &Dialog, QString &OrderNumber, bool Prepare)
{
    if (Prepare)
        common::PrepareScreen(&Dialog, -1, QString());
    // The result code of exec is not used: success is read from the context's Created, which the
    // reset had cleared. OrderNumber is overwritten either way, so after a cancelled dialog it is
    // blank and does not keep the caller's old value.
    Dialog.exec();
    const JobCreationContext &ctx = jobCreationContext();
    OrderNumber = ctx.Created ? ctx.NewOrderNumber : QString();
    return ctx.Created;
}

} // namespace

bool CreateJobOrder(QString &OrderNumber, const QString &QuoteNumber, const QString &Customer)
{
    JobCreationContext &ctx = jobCreationContext();
    // Both flags are set before the reset because the reset carries them over; without these lines
    // a value left by an earlier schedule run would apply here too.
    ctx.FromSchedule = false;
    ctx.NoRules = false;
    resetCreationContext();
    TfrmNewJob dialog(QApplication::activeWindow());
    if (!Customer.isEmpty())
        dialog.setHeaderValue("CUSTOMER", Customer);
    dialog.setHeaderValue("ORDERDATE", QDate::currentDate());
    dialog.cbxPricingMethod->setCurrentText(QStringLiteral("Existing Prices"));
    const QString quote = QuoteNumber.trimmed();
    // The revision choice needs a quote to revise. The number is trimmed first, so one made only
    // of spaces counts as no quote.
    dialog.rbRevision->setEnabled(!quote.isEmpty());
    dialog.edtSelectedQuote->setText(quote);
    const bool created = runCreationDialog(dialog, OrderNumber, true);
    // The dialog object outlives its modal loop, so the pricing method the user ended on can still
    // be read here. Recalculation needs both a created job and an existing job order screen;
    // without the screen it is skipped and the result is still true.
    if (created && dialog.cbxPricingMethod->currentText() == QLatin1String("ReCalculate Prices"))
        if (TfrmJobOrders *screen = openJobOrderScreen())
            screen->CopyRecalculatePrices();
    return created;
}

bool CreateJobOrderFromCall(QString &OrderNumber, const QString &Customer, const QString &Description,
                            const QString &Asset, int CallTicketId, const QString &Notes)
{
    JobCreationContext &ctx = jobCreationContext();
    ctx.FromSchedule = false;
    ctx.NoRules = false;
    resetCreationContext();
    // Set after the reset, which would clear it.
    ctx.FromCall = true;
    TfrmNewJob dialog(QApplication::activeWindow());
    dialog.setHeaderValue("CUSTOMER", Customer);
    dialog.setHeaderValue("ORDERDESCRIPTION", Description);
    dialog.setHeaderValue("ORDERNOTES", Notes);
    dialog.setHeaderValue("CALLTICKETID", CallTicketId);
    // Without an asset the default service job type is not even looked up, and the job type is
    // left as the dialog has it.
    if (!Asset.trimmed().isEmpty()) {
        ctx.ServiceJobType =
            core::GetSQLFieldAsString(QStringLiteral("CRMRULES"), QStringLiteral("DEFAULTJOBTYPEFORSERVICE"));
        dialog.setHeaderValue("PROJECTORASSET", Asset);
        if (!ctx.ServiceJobType.trimmed().isEmpty()) {
            // The asset is already in the header when the job type is set, so KeepAsset is raised
            // for just this one assignment. Lowering it at once means that a job type picked later
            // in the dialog is handled without it.
            ctx.KeepAsset = true;
            dialog.setHeaderValue("JOBTYPE", ctx.ServiceJobType);
            ctx.KeepAsset = false;
        }
    }
    dialog.setHeaderValue("ORDERDATE", QDate::currentDate());
    return runCreationDialog(dialog, OrderNumber, true);
}

// Span chooses the scale and Minutes gives the amount, so a job can be named by its elapsed time
// but measured by its working time. The scale is always taken from the rounded span, while the
// amount is rounded only for "Hours": a span of 125 is named from 120, and 95 minutes are
// converted from 100 under "Hours" but from 95 under another scale.
void ScheduleDurationOf(qint64 Span, qint64 Minutes, double &Duration, QString &Scale)
{
    Scale = documents::GetDurationScaleName(roundToTens(double(Span)));
    Duration = Scale == QLatin1String("Hours") ? documents::ConvertMinutesToScale(roundToTens(double(Minutes)))
                                               : documents::ConvertMinutesToScale(double(Minutes));
}

bool CreateJobOrderFromSchedule(QString &OrderNumber, const QString &ResourceName, const QString &ResourceType,
                                const QDateTime &Start, const QDateTime &Finish, int, bool NoRules)
{
    JobCreationContext &ctx = jobCreationContext();
    ctx.FromSchedule = true;
    ctx.NoRules = NoRules;
    resetCreationContext();
    // RequestedStart keeps the start exactly as asked for; Start and Finish are filled further
    // down from the local copies, after the working time calls have been given them.
    ctx.RequestedStart = Start;
    ctx.ResourceName = ResourceName;
    ctx.ResourceType = ResourceType;
    QDateTime start = Start;
    QDateTime finish = Finish;
    qint64 minutes = 0;
    qint64 span = 0;
    // An invalid Finish means that the caller gave only a start, so the length comes from the
    // default task duration.
    if (!Finish.isValid()) {
        double duration = 0;
        QString scale;
        documents::GetDefaultTaskDuration(duration, scale);
        const qint64 wanted = documents::DurationToMinutes(scale, duration);
        // A provisional finish by the clock, 90 wanted minutes being 5400 seconds. It supplies the
        // minute count for AddWorkingTime, after which the span is measured afresh from start and
        // finish.
        finish = start.addSecs(wanted * 60);
        documents::AddWorkingTime(start, finish, true, wholeMinutesBetween(start, finish));
        span = wholeMinutesBetween(start, finish);
        minutes = span;
    } else {
        if (NoRules) {
            minutes = wholeMinutesBetween(start, finish);
        } else {
            // The working minutes are counted over the interval as requested, so this must come
            // before AddWorkingTime is handed the same two variables. With NoRules both steps are
            // skipped and the plain clock minutes stand.
            minutes = documents::CountWorkingMinutes(start, finish, wholeMinutesBetween(start, finish));
            documents::AddWorkingTime(start, finish, true, wholeMinutesBetween(start, finish));
        }
        span = wholeMinutesBetween(start, finish);
    }
    ctx.Start = start;
    ctx.Finish = finish;
    ScheduleDurationOf(span, minutes, ctx.Duration, ctx.DurationScale);
    TfrmNewJob dialog(QApplication::activeWindow());
    dialog.setHeaderValue("ORDERDATE", QDate::currentDate());
    const bool created = runCreationDialog(dialog, OrderNumber, false);
    // The reset preserves this flag, so it has to be lowered by hand once the dialog has closed.
    ctx.FromSchedule = false;
    return created;
}

// Creates a job through the same dialog object without showing it: the arguments go into its
// header, its handlers are called directly, and the outcome comes back through the context.
// Returns the new number, or blank when no job was created.
QString InsertJobOrder(const QString &OrderNumber, const QDate &OrderDate, const QDate &RequiredDate,
                       const QString &JobType, const QString &Customer, const QString &Description,
                       const QString &OrderNotes, const QString &CustomerPO, const QString &CustomerAsset,
                       bool UseTemplate, const QString &TemplateCode, double EstimatedDuration,
                       const QString &DurationScale, const QString &ProjectName)
{
    JobCreationContext &ctx = jobCreationContext();
    ctx.FromSchedule = false;
    ctx.NoRules = false;
    resetCreationContext();
    ctx.FromScript = true;
    ctx.PointerClick = true;
    TfrmNewJob dialog(QApplication::activeWindow());
    dialog.setHeaderValue("ORDERNUMBER", OrderNumber);
    dialog.setHeaderValue("ORDERDATE", OrderDate);
    dialog.setHeaderValue("REQUIREDDATE", RequiredDate);
    dialog.setHeaderValue("JOBTYPE", JobType);
    dialog.setHeaderValue("CUSTOMER", Customer);
    dialog.setHeaderValue("ORDERDESCRIPTION", Description);
    dialog.setHeaderValue("ORDERNOTES", OrderNotes);
    dialog.setHeaderValue("PURCHASEREFERENCE", CustomerPO);
    dialog.setHeaderValue("PROJECTORASSET", CustomerAsset);
    dialog.setHeaderValue("PROJECTNAME", ProjectName);
    dialog.chbxTemplate->setChecked(UseTemplate);
    dialog.edtTemplate->setText(TemplateCode);
    if (UseTemplate) {
        // A script takes every task of a template offered task by task.
        dialog.edtTemplatePropertiesEditValueChanged();
        dialog.btnCheckAllClick(true);
    }
    // Written after the template handling, so the caller's duration and scale are the last values
    // set before OK.
    dialog.setHeaderValue("ESTIMATEDDURATION", EstimatedDuration);
    dialog.setHeaderValue("DURATIONSCALE", DurationScale);
    dialog.btnOKClick(0);
    // The number must be copied out before the reset below, which clears it. That reset also drops
    // FromScript and PointerClick, so they do not linger after the script's call.
    const QString made = ctx.Created ? ctx.NewOrderNumber : QString();
    resetCreationContext();
    return made;
}

// Makes the entry routines callable by name with a positional argument list. QVariantList::value
// gives an invalid variant past the end of the list, so omitted trailing arguments arrive as empty
// text, zero, false or invalid dates. Each routine returns the job number as its result, so the
// number is not among the arguments.
void RegisterJobCreation()
{
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrder"), [](const QVariantList &args) {
        QString number;
        CreateJobOrder(number, args.value(0).toString(), args.value(1).toString());
        return QVariant(number);
    });
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrderFromCall"), [](const QVariantList &args) {
        QString number;
        CreateJobOrderFromCall(number, args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                               args.value(3).toInt(), args.value(4).toString());
        return QVariant(number);
    });
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrderFromSchedule"), [](const QVariantList &args) {
        QString number;
        // An omitted or unreadable finish converts to an invalid date-time, which selects the
        // default task duration in CreateJobOrderFromSchedule.
        CreateJobOrderFromSchedule(number, args.value(0).toString(), args.value(1).toString(),
                                   args.value(2).toDateTime(), args.value(3).toDateTime(), args.value(4).toInt(),
                                   args.value(5).toBool());
        return QVariant(number);
    });
    // One map: JobType, Customer, RequiredDate, Description, OrderNotes,
    // Assets (maps of Asset and TemplateCode) and AlsoInUnit (maps of Sql
    // and Params).
    core::RegisterOpenRoutine(QStringLiteral("MakeServiceJobOrder"), [](const QVariantList &args) {
        const QVariantMap order = args.value(0).toMap();
        QList<NewJobAssetPart> assets;
        for (const QVariant &a : order.value(QStringLiteral("Assets")).toList())
            assets.append({a.toMap().value(QStringLiteral("Asset")).toString(),
                           a.toMap().value(QStringLiteral("TemplateCode")).toString()});
        QList<NewJobStatement> statements;
        for (const QVariant &st : order.value(QStringLiteral("AlsoInUnit")).toList())
            statements.append({st.toMap().value(QStringLiteral("Sql")).toString(),
                               st.toMap().value(QStringLiteral("Params")).toMap()});
        return QVariant(MakeServiceJobOrder(order.value(QStringLiteral("JobType")).toString(),
                                            order.value(QStringLiteral("Customer")).toString(),
                                            order.value(QStringLiteral("RequiredDate")).toDate(),
                                            order.value(QStringLiteral("Description")).toString(),
                                            order.value(QStringLiteral("OrderNotes")).toString(), assets, statements));
    });
    core::RegisterOpenRoutine(QStringLiteral("InsertJobOrder"), [](const QVariantList &args) {
        // The positions follow InsertJobOrder's parameters one for one, 0 to 13, so a parameter
        // added in the middle would shift what existing callers pass.
        return QVariant(InsertJobOrder(args.value(0).toString(), args.value(1).toDate(), args.value(2).toDate(),
                                       args.value(3).toString(), args.value(4).toString(), args.value(5).toString(),
                                       args.value(6).toString(), args.value(7).toString(), args.value(8).toString(),
                                       args.value(9).toBool(), args.value(10).toString(), args.value(11).toDouble(),
                                       args.value(12).toString(), args.value(13).toString()));
    });
}

} // namespace jobs
