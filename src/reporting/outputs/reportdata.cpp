/*
 * Turns a run record into live datasets and passes them to the report runner or a viewer. Both
 * entry points copy the record, set up a RunData and call buildAndRun, which creates the datasets,
 * links details to their sources, lets applyCriteria filter them and ends in handOver, where the
 * output type picks the receiver. The order matters: statements are set before conditions, and
 * conditions before parameter values. RunData.satisfied runs through all of it and decides whether
 * the user is asked for criteria. ReportDataInfo, the current run pointer and
 * FormlessDetailDataSets are process-wide state through which other code reaches the run.
 */
#include "reportdata.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/runner/runoutcome.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace reporting {

// The Qt parent owns this link object; the dataset is merely pointed to, so it has to live as long
// as the link is used.
TDataSource::TDataSource(const QString &Name, db::DataSet *DataSet, QObject *Parent)
    : QObject(Parent), m_dataSet(DataSet)
{
    setObjectName(Name);
}

TReportData::TReportData(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("ReportData"));
    setWindowTitle(QStringLiteral("Reporter"));
    // With this attribute Qt can treat the form as shown without putting a window on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
}

TReportData::~TReportData() = default;

// --- check lists

namespace {

// Makes a parameter name out of a chosen value: "Smith & Co (UK)" with an empty suffix gives
// "SmithCoUK". The result can be empty (a value of Cyrillic letters), start with a digit ("12 B"
// gives "12B") or equal another value's name; the caller has to deal with all three.
QString parameterNameFromValue(const QString &Value, const QString &Suffix)
{
    QString name = Value;
    for (const QChar c : {QChar(' '), QChar('('), QChar(')'), QChar('&'), QChar('-'), QChar('/')})
        name.remove(c);
    // The suffix goes on before the last filter, so characters in it that a parameter name cannot
    // hold are dropped too.
    name += Suffix;
    static const QRegularExpression notPlain(QStringLiteral("[^A-Za-z0-9_]"));
    name.remove(notPlain);
    return name;
}

} // namespace

CheckListParameters MakeCheckListParameters(const QString &Condition, const QStringList &Values,
                                            const QString &Suffix, const QString &GeneratedPrefix)
{
    // Example with condition "C.CITY", prefix "CL1_" and the values "New York", "new-york" and "12
    // B": the first is named NewYork, the second repeats it but for case and becomes CL1_2, the
    // third begins with a digit and becomes CL1_3. The condition reads "C.CITY
    // in(:NewYork,:CL1_2,:CL1_3)". Names are compared in upper case, so two that differ in case
    // alone count as one.
    CheckListParameters result;
    QSet<QString> used;
    for (int i = 0; i < Values.size(); ++i) {
        QString name = parameterNameFromValue(Values.at(i), Suffix);
        if (name.isEmpty() || name.at(0).isDigit() || used.contains(name.toUpper())) {
            // Numbering starts at the value's own position, counted from 1, and moves on while the
            // name is taken. That can happen because a value such as "CL1_3" yields exactly that
            // name by itself.
            int n = i + 1;
            do
                name = GeneratedPrefix + QString::number(n++);
            while (used.contains(name.toUpper()));
        }
        used.insert(name.toUpper());
        result.Params << qMakePair(core::CheckParameterName(name), Values.at(i));
    }
    QStringList lists;
    // Each turn takes the next block of kMaxInListValues parameters: 3200 values give lists of
    // 1500, 1500 and 200.
    for (int first = 0; first < result.Params.size(); first += kMaxInListValues) {
        QStringList names;
        for (int i = first; i < qMin(first + kMaxInListValues, int(result.Params.size())); ++i)
            names << QLatin1Char(':') + result.Params.at(i).first;
        lists << Condition + QStringLiteral(" in(") + names.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The brackets keep the ORs together when the condition is joined with others. An empty value
    // list would give a bare "()", which is why applyCriteria skips a check list with nothing
    // chosen before it calls this.
    result.Condition = lists.size() == 1 ? lists.constFirst()
                                          : QLatin1Char('(') + lists.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return result;
}

bool HasCustomVariable(const TReporterInfo &Info, const QString &Name)
{
    const QString name = Name.toUpper();
    for (const QString &item : Info.CustomVars)
        if (core::GetSemicolonItem(item, 1).toUpper() == name)
            return true;
    return false;
}

TReporterInfo &ReportDataInfo()
{
    // One record for the whole process. It outlives the run that filled it, so a pointer in it can
    // outlast what it points to; the caller in runoutput.cpp clears DataTransaction for that
    // reason.
    static TReporterInfo info;
    return info;
}

// --- the run

namespace {

// The working state of one run. It owns none of the datasets: they belong to the form or the local
// owner object given to makeDataSet.
struct RunData {
    db::SqlDataSet *master = nullptr;
    // Index n - 1 holds "DD_n"; an entry stays null where the record has no statement for that
    // number.
    std::array<db::SqlDataSet *, kDetailQueries> details{};
    // How many criteria already have an answer, counting custom variables with a value. The
    // selection form comes up when the record has more criteria than this.
    int satisfied = 0;
    // Set when the screen key's condition was added; applyCriteria then takes that criterion off
    // the list instead of counting it as answered.
    bool screenFlag = false;
    bool formless = false;
};

// Returns a reference to the pointer itself, so that CurrentRunScope can both read and replace it.
RunData *&currentRun()
{
    static RunData *run = nullptr;
    return run;
}

bool hasParam(db::SqlDataSet *ds, const QString &name)
{
    if (!ds)
        return false;
    for (const QString &p : ds->paramNames())
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Hung on afterOpen by makeDataSet, so it works on the fields of the dataset just opened. In Qt's
// formats MM is the month and mm the minutes, and AP turns hh into a 12-hour clock: 15:05 shows as
// "03:05 PM".
void setDisplayFormats(db::DataSet &ds)
{
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field &f = ds.field(i);
        if (f.type() == db::FieldType::Timestamp)
            f.displayFormat = QStringLiteral("dd/MM/yyyy hh:mm AP");
        else if (f.type() == db::FieldType::Date)
            f.displayFormat = QStringLiteral("dd/MM/yyyy");
    }
}

// A read transaction passed in takes the place of the module's shared one. The invoice run needs
// this: its datasets must see deposits that are applied but not yet committed.
db::SqlDataSet *makeDataSet(const QString &name, QObject *owner, db::Transaction *read)
{
    core::TdmModule *dm = core::dmModule();
    auto *ds = new db::SqlDataSet(dm->IBDatabase, owner);
    ds->setObjectName(name);
    ds->setTransaction(read ? read : dm->ReadTransaction);
    ds->setUpdateTransaction(dm->WriteTransaction);
    ds->afterOpen = setDisplayFormats;
    return ds;
}

// The detail datasets a "DDC_" parameter routes to that exist in this run.
QList<db::SqlDataSet *> routedDetails(const RunData &run, const QString &parameterName)
{
    // Numbers whose dataset the record does not define are left out, so the list can be empty
    // although the parameter is routed.
    QList<db::SqlDataSet *> list;
    for (const int n : DetailRouteNumbers(parameterName))
        if (run.details[n - 1])
            list << run.details[n - 1];
    return list;
}

// A run without a form routes nothing, so its "DDC_" criteria land on the master like the others.
bool routed(const RunData &run, const QString &parameterName)
{
    return !run.formless && IsDetailRouted(parameterName);
}

void addCriterionCondition(RunData &run, const QString &name, const QString &text, const QString &parameterName)
{
    if (routed(run, parameterName)) {
        // Conditions on the details are applied at once because handOver calls applyConditions for
        // the master alone. When no routed detail exists the criterion adds nothing; it does not
        // fall back to the master.
        for (db::SqlDataSet *ds : routedDetails(run, parameterName)) {
            ds->addCondition(name, text);
            ds->applyConditions();
        }
        return;
    }
    run.master->addCondition(name, text);
}

// Sets the parameter on the master, or on the routed details; true when
// some dataset had it.
bool setCriterionParam(RunData &run, const QString &criterionName, const QString &routingName,
                       const QString &param, const QVariant &value, bool blankSwitchesOff)
{
    QList<db::SqlDataSet *> targets;
    if (routed(run, routingName))
        targets = routedDetails(run, routingName);
    else
        targets << run.master;
    bool found = false;
    for (db::SqlDataSet *ds : targets) {
        if (!hasParam(ds, param))
            continue;
        // Counts as found even when the value is blank: leaving a criterion blank is an answer,
        // and the user must not be asked for it again.
        found = true;
        // A blank value disables the whole condition rather than comparing the column with an
        // empty text. Check lists pass false here because their blank values were dropped earlier.
        if (blankSwitchesOff && value.toString().trimmed().isEmpty())
            ds->setConditionEnabled(criterionName, false);
        else
            ds->setParam(param, value);
    }
    return found;
}

// The values of a check list's condition value: item 2 as a comma list,
// blanks left out.
QStringList checkListValues(const QString &value)
{
    // A value without a comma is taken as it stands and not parsed, so quotes in it survive.
    QStringList values = value.contains(QLatin1Char(',')) ? core::ParseCommaText(value) : QStringList{value};
    values.removeIf([](const QString &v) { return v.trimmed().isEmpty(); });
    return values;
}

bool isCheckListCriterion(const TReporterInfo &info, int index)
{
    // value() gives an empty string past the end of the list, so a criterion without an edit type
    // is simply not a check list.
    const QString type = info.ParamInfo.value(index).trimmed();
    return type == QLatin1String("3000") || type == QLatin1String("4000");
}

// The criteria of the record answered by its condition values; false when
// the user cancelled "Selection Criteria".
bool applyCriteria(RunData &run, TReporterInfo &info)
{
    if (info.Conditions.isEmpty())
        return true;
    // Without any values the user is asked, unless preset custom variables already cover the
    // criteria: two criteria that are both custom variables with a value make satisfied 2, and no
    // form appears.
    if (info.ConditionValues.isEmpty()) {
        if (info.Conditions.size() > run.satisfied)
            return GetReportParameters(run.master, info, false);
        return true;
    }

    // Pass 1: the conditions.
    for (int j = 0; j < info.ConditionValues.size() && j < info.Conditions.size(); ++j) {
        const QString &value = info.ConditionValues.at(j);
        const QString &criterion = info.Conditions.at(j);
        const QString valueName = ConditionValueName(value);
        const QString param = CriterionParameterName(criterion);
        if (valueName.compare(kScreenParam, Qt::CaseInsensitive) == 0) {
            if (IsScreenKeyCriterion(criterion)) {
                run.master->addCondition(CriterionName(criterion), CriterionCondition(criterion));
                run.screenFlag = true;
            }
            continue;
        }
        // A value naming no parameter names no column either: it cannot
        // filter, so it adds nothing.
        if (valueName.trimmed().isEmpty() || IsTypedCustomVariable(criterion))
            continue;
        if (isCheckListCriterion(info, j)) {
            const QStringList values = checkListValues(ConditionValue(value));
            if (values.isEmpty())
                continue; // nothing chosen: no filter
            // Pass 2 calls this again with the same arguments and depends on getting the same
            // names; a change to one call has to be made in both. The criterion's position in the
            // prefix ("CL3_" for the third) keeps the generated names of two check lists apart.
            const CheckListParameters p = MakeCheckListParameters(CriterionCondition(criterion), values, QString(),
                                                                  QStringLiteral("CL%1_").arg(j + 1));
            addCriterionCondition(run, CriterionName(criterion), p.Condition, param);
            continue;
        }
        addCriterionCondition(run, CriterionName(criterion), CriterionCondition(criterion), param);
    }

    // Pass 2: the parameters.
    for (int k = 0; k < info.ConditionValues.size() && k < info.Conditions.size(); ++k) {
        const QString &value = info.ConditionValues.at(k);
        const QString &criterion = info.Conditions.at(k);
        const QString valueName = ConditionValueName(value);
        const QString item2 = ConditionValue(value);
        const QString name = CriterionName(criterion);
        const QString param = CriterionParameterName(criterion);
        if (valueName.compare(kScreenParam, Qt::CaseInsensitive) == 0) {
            if (!IsScreenKeyCriterion(criterion) || !hasParam(run.master, kScreenParam))
                continue;
            const QString key = item2.trimmed();
            // No key means the screen has no current record to filter by, so the condition is
            // switched off and the run covers all records the other criteria let through.
            if (key.isEmpty())
                run.master->setConditionEnabled(name, false);
            else if (info.ReportName == QLatin1String("ReminderList"))
                run.master->setParam(kScreenParam, QDate::fromString(key, Qt::ISODate).isValid()
                                                       ? QVariant(QDate::fromString(key, Qt::ISODate))
                                                       : QVariant(key));
            else {
                run.master->setParam(kScreenParam, key);
                info.PrintWithKeyValue = key;
            }
            continue;
        }
        if (valueName.trimmed().isEmpty() || IsTypedCustomVariable(criterion))
            continue;
        if (isCheckListCriterion(info, k)) {
            const QStringList values = checkListValues(item2);
            if (values.isEmpty()) {
                ++run.satisfied; // answered: no selection
                continue;
            }
            const CheckListParameters p = MakeCheckListParameters(CriterionCondition(criterion), values, QString(),
                                                                  QStringLiteral("CL%1_").arg(k + 1));
            bool found = false;
            // The call stands left of the || on purpose: with found first, short-circuiting would
            // skip the remaining values once one parameter was found and leave them unset.
            for (const auto &pv : p.Params)
                found = setCriterionParam(run, name, param, pv.first, pv.second, false) || found;
            if (found)
                ++run.satisfied;
            continue;
        }
        if (setCriterionParam(run, name, param, valueName, item2, true))
            ++run.satisfied;
    }

    if (run.master->isActive())
        run.master->applyConditions();
    // The screen key was answered by the screen, so its criterion and edit type both go, which
    // keeps the two lists paired. This takes the first entry, so the screen key criterion has to
    // stand first in the record. With it and two more criteria, one of them answered, 2 remain
    // against 1 satisfied and the user is asked.
    if (run.screenFlag) {
        info.Conditions.removeFirst();
        if (!info.ParamInfo.isEmpty())
            info.ParamInfo.removeFirst();
    }
    if (info.Conditions.size() > run.satisfied)
        return GetReportParameters(run.master, info, false);
    return true;
}

// SYSUNIQUEID as "GRIDUNIQUEINDEX" first in the field list: the viewers key
// their grids on it.
void addGridUniqueIndex(db::SqlDataSet &master)
{
    // Needs the statement set beforehand, as it edits the parsed field list. "first 10 distinct
    // NAME, CITY" becomes "first 10 distinct SYSUNIQUEID as "GRIDUNIQUEINDEX", NAME, CITY". Any
    // "*" in the list, even in count(*), leaves it unchanged.
    const QString fields = master.fieldsClause;
    if (fields.contains(QLatin1Char('*')) || fields.toUpper().contains(kGridUniqueIndex))
        return;
    // Each part of the pattern is optional, so it matches any field list, if need be with nothing
    // but leading blanks, and capturedEnd(0) is a usable insert position. FIRST, SKIP and DISTINCT
    // must stay in front of the first column.
    static const QRegularExpression lead(
        QStringLiteral("^\\s*((?:first\\s+\\S+\\s+)?(?:skip\\s+\\S+\\s+)?(?:distinct\\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lead.match(fields);
    const qsizetype at = m.capturedEnd(0);
    master.fieldsClause = fields.left(at) + QStringLiteral("SYSUNIQUEID as \"GRIDUNIQUEINDEX\", ") + fields.mid(at);
}

void openWithSources(db::SqlDataSet *ds)
{
    if (!ds || ds->isActive())
        return;
    // A linked detail takes its parameters from its source's current row, so the source opens
    // first. If DD_1 hangs on DD_3, opening DD_1 opens DD_3, and the later turn for DD_3 finds it
    // active and returns.
    if (auto *source = qobject_cast<db::SqlDataSet *>(ds->masterSource()))
        openWithSources(source);
    ds->open();
}

void openDetails(RunData &run)
{
    for (db::SqlDataSet *ds : run.details)
        openWithSources(ds);
}

// A detail the record lacks travels as a null pointer, so the arguments after it keep their
// places.
QVariant objectArg(QObject *o)
{
    return QVariant::fromValue(o);
}

} // namespace

QVariant ReporterInfoArgument(const TReporterInfo &Info)
{
    // The static makes the registration happen once per process; Qt turns down a second converter
    // for the same pair of types.
    static const bool registered = QMetaType::registerConverter<TReporterInfo, QString>(
        [](const TReporterInfo &info) { return info.OutputName; });
    Q_UNUSED(registered);
    return QVariant::fromValue(Info);
}

TReporterInfo ReporterInfoFromArgument(const QVariant &Argument)
{
    // The exact type is tested first, because the registered converter would also turn a full
    // record into text and so lose all but its name.
    if (Argument.metaType() == QMetaType::fromType<TReporterInfo>())
        return Argument.value<TReporterInfo>();
    TReporterInfo info;
    info.OutputName = Argument.toString();
    info.AnalysisTitle = info.OutputName;
    return info;
}

namespace {

void handOver(RunData &run, TReporterInfo &info, int outputType, QWidget *form)
{
    const bool analysis = outputType >= otAnalysis && outputType <= otPivot;
    if (analysis) {
        // buildAndRun skips applyCriteria for a desktop analysis, so there are no criteria to
        // apply to the master here.
        if (!info.RunInDesktop)
            run.master->applyConditions();
        run.master->open();
        openDetails(run);
        if (info.RunInDesktop) {
            // The position counts from 0 in the record and from 1 for the viewer: 0 to 3 goes out
            // as 1 to 4.
            if (info.DesktopIndex >= 0 && info.DesktopIndex <= 3)
                core::CallOpenRoutine(kShowDesktopAnalysis, {ReporterInfoArgument(info), objectArg(run.master),
                                                             objectArg(run.details[0]), info.DesktopIndex + 1});
            NoteOutputOutcome(core::OutputOutcome::Shown);
            return;
        }
        core::CallOpenRoutine(kShowAnalysis,
                              {ReporterInfoArgument(info), objectArg(run.master), objectArg(run.details[0])});
        NoteOutputOutcome(core::OutputOutcome::Shown);
        return;
    }
    if (outputType == otInquiry) {
        run.master->applyConditions();
        run.master->open();
        openDetails(run);
        QVariantList details;
        // The inquiry viewer gets the first 12 details in a list of fixed length, with null
        // entries for those the record lacks.
        for (int n = 0; n < 12; ++n)
            details << objectArg(run.details[n]);
        core::CallOpenRoutine(kShowInquiry, {ReporterInfoArgument(info), objectArg(run.master), details});
        NoteOutputOutcome(core::OutputOutcome::Shown);
        return;
    }
    if (outputType == otEditView) {
        run.master->applyConditions();
        run.master->open();
        openDetails(run);
        core::CallOpenRoutine(kShowEditView,
                              {ReporterInfoArgument(info), objectArg(run.master), objectArg(run.details[0]), false});
        NoteOutputOutcome(core::OutputOutcome::Shown);
        return;
    }
    QString layout = info.ReportName;
    // Adds the extension where layouts are files, judging by the first item alone: "Invoice"
    // becomes "Invoice.fr3" and "Invoice;Mail.fr3" becomes "Invoice.fr3;Mail.fr3". A name that
    // already has a suffix stays as it is, and so does an empty one.
    if ((run.formless || !LayoutsInDatabase()) && !layout.isEmpty()
        && QFileInfo(core::GetSemicolonItem(layout, 1)).suffix().isEmpty()) {
        const qsizetype semi = layout.indexOf(QLatin1Char(';'));
        if (semi < 0)
            layout += QStringLiteral(".fr3");
        else
            layout.insert(semi, QStringLiteral(".fr3"));
    }
    info.ReportName = layout;
    // Unlike the viewers' branches, this one opens no dataset itself; the runner gets the master
    // as it stands.
    RunReportFromReporterInfo(info, form, run.master, layout, info.EditReport, info.Archive, info.ArchiveDir,
                              info.ArchiveRef);
}

// Steps shared by both variants; owner is the form (or null).
void buildAndRun(RunData &run, TReporterInfo &info, int outputType, QObject *owner, QWidget *form)
{
    run.master = makeDataSet(QStringLiteral("MD_"), owner, info.DataTransaction);
    auto *data = qobject_cast<TReportData *>(form);
    if (data) {
        data->MD_ = run.master;
        data->DSMaster = new TDataSource(QStringLiteral("DSMaster"), run.master, owner);
    }
    for (int n = 0; n < kDetailQueries; ++n) {
        if (!info.DetailSQL[n])
            continue;
        db::SqlDataSet *ds = makeDataSet(QStringLiteral("DD_%1").arg(n + 1), owner, info.DataTransaction);
        ds->setSelectSql(info.DetailSQL[n]->join(QLatin1Char('\n')));
        run.details[n] = ds;
        if (run.formless)
            FormlessDetailDataSets().append({ds->objectName(), ds});
        if (data) {
            data->DetailDataSets[n] = ds;
            data->DetailSources[n] = new TDataSource(QStringLiteral("DDS_%1").arg(n + 1), ds, owner);
        }
    }
    // Linking needs a second loop because a detail may hang on one with a higher number, which the
    // first loop had not created yet. A detail whose statement holds no ":" takes no parameter and
    // stays unlinked.
    for (int n = 0; n < kDetailQueries; ++n) {
        db::SqlDataSet *ds = run.details[n];
        if (!ds || !info.DetailSQL[n]->join(QLatin1Char('\n')).contains(QLatin1Char(':')))
            continue;
        const int k = info.SubLinkIndex[n];
        db::DataSet *source = run.master;
        // SubLinkIndex counts from 1: a 1 on DD_3 links it to DD_1. Zero, the detail's own number
        // or a number without a dataset falls back to the master.
        if (k >= 1 && k <= kDetailQueries && k != n + 1 && run.details[k - 1])
            source = run.details[k - 1];
        ds->setMasterSource(source);
    }
    run.master->setSelectSql(info.MasterSQL.join(QLatin1Char('\n')));

    // A "{" in the condition marks a typed custom variable instead of a column filter. It joins
    // CustomVars unless the caller already supplied one of that name, whose value then stands.
    for (const QString &criterion : std::as_const(info.Conditions))
        if (CriterionCondition(criterion).contains(QLatin1Char('{')) && !HasCustomVariable(info, CriterionName(criterion)))
            info.CustomVars << criterion;
    // Item 3 is the variable's value: "Preview;{Boolean};True" counts as answered, while a blank
    // third item leaves it to the selection form.
    for (const QString &item : std::as_const(info.CustomVars))
        if (!core::GetSemicolonItem(item, 3).trimmed().isEmpty())
            ++run.satisfied;

    const bool analysis = outputType >= otAnalysis && outputType <= otPivot;
    if (analysis)
        addGridUniqueIndex(*run.master);
    // On a cancel nothing is handed over, and the datasets go when their owner does.
    if (!(analysis && info.RunInDesktop) && !applyCriteria(run, info))
        return;
    info.OutputType = outputType;
    handOver(run, info, outputType, form);
}

// Makes the run current while it lives, so that the parameter form finds
// the routed detail datasets.
class CurrentRunScope {
public:
    // The previous pointer is kept and put back, so a run started while another is in progress
    // leaves the outer one current again when it ends.
    explicit CurrentRunScope(RunData &run) : m_outer(currentRun()) { currentRun() = &run; }
    ~CurrentRunScope() { currentRun() = m_outer; }

private:
    RunData *m_outer;
};

} // namespace

db::SqlDataSet *RunDetailDataSet(int Number)
{
    RunData *run = currentRun();
    if (!run || Number < 1 || Number > kDetailQueries)
        return nullptr;
    return run->details[Number - 1];
}

void BuildReportData(const TReporterInfo &Info, int OutputType)
{
    if (core::run().WebServiceMode) {
        BuildReportDataWithoutForm(Info, OutputType);
        return;
    }
    ReportDataInfo() = Info;
    TReporterInfo info = Info;
    // Declared before the run and the scope, so it is destroyed after them: the current run
    // pointer is reset before the datasets it leads to are freed.
    auto form = std::make_unique<TReportData>();
    RunData run;
    CurrentRunScope scope(run);
    buildAndRun(run, info, OutputType, form.get(), form.get());
    // Publishes the record as the run left it, with the criteria, custom variables and layout name
    // that were worked out on the way.
    ReportDataInfo() = info;
}

void BuildReportDataWithoutForm(const TReporterInfo &Info, int OutputType)
{
    ReportDataInfo() = Info;
    TReporterInfo info = Info;
    // Nothing owns the datasets: this object frees them, and the runner's
    // list of them is emptied, however the run ends.
    QObject owner;
    RunData run;
    run.formless = true;
    // Locals are destroyed in reverse order, so the list is cleared before owner deletes the
    // datasets and at no time holds dangling pointers. Keep this below owner.
    struct ListReset {
        ~ListReset() { FormlessDetailDataSets().clear(); }
    } reset;
    FormlessDetailDataSets().clear();
    CurrentRunScope scope(run);
    buildAndRun(run, info, OutputType, &owner, nullptr);
}

} // namespace reporting
