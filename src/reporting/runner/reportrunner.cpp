/*
 * Takes one report request at a time and turns it into pages that are previewed, printed,
 * designed, exported, mailed or archived. RunReportWithForm refuses a second run while a Tfm
 * exists, runOnce refills the shared RunnerState and runs the before script, and runBody binds the
 * data, loads the layout and picks the output. The helpers read the request, datasets and custom
 * variables through state(), so the order in runBody matters: datasets are bound before the
 * layout's script is scanned, and the scan comes before the engine is built. Tfm owns the layout,
 * the engine and the timers, and answers the callbacks of engine, preview and designer.
 */
#include "reporting/runner/reportrunner.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/outputs/runoutput.h"

#include "common/fieldtags.h"
#include "common/frmnewoutputlayout.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "common/valuelists.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/net/download.h"
#include "platform/os/shell.h"
#include "platform/report/barcode.h"
#include "platform/report/exports.h"
#include "platform/report/progress.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/runner/reportmail.h"
#include "reporting/runner/runoutcome.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace reporting {

namespace {

// The runner's program-wide state: valid during one run, reset at its
// start and cleared at its end (the copy of the request stays).
struct RunnerState {
    // The steps of a run hold references into this copy, so it must not be replaced while runBody
    // is working.
    TRepInfo request;
    bool ocReport = false;
    bool webMode = false;
    // Owned here and deleted by the cleanup in runBody. A non-null value is also the sign that a
    // run is in progress.
    Tfm *form = nullptr;
    db::DataSet *master = nullptr;
    // Parallel: the bound datasets and the names the layout knows them by.
    QVector<db::DataSet *> dataSets;
    QStringList dataSetNames;
    // Items of the form "name;definition;value", parsed from VarList and replaced when the user
    // chooses new criteria in the preview.
    QStringList customVars;
    // Set by Terminate in the layout's script. It outlasts the preparation, so that exportAndSend
    // can still write the file and then leave out the mail.
    bool abort = false;
    QString exportPath;
};

RunnerState &state()
{
    static RunnerState s;
    return s;
}

const QString kOcReport = QStringLiteral("OC_REPORT");
const QString kAdvanced = QStringLiteral("Advanced");
const QString kCustom = QStringLiteral(" Custom");
const QString kFailedPrepared = QStringLiteral("Failed to load prepared report");
const QString kAlreadyRunning = QStringLiteral("A report is already open: close it before running another one");
const QString kNewSelection = QStringLiteral("New Selection Criteria");

// A message at the screen, or an output warning when nobody is there.
// A failure of the run: it is also what the run answers its caller.
void tell(const QString &text, core::MsgKind kind = core::MsgKind::Error)
{
    // The failure is noted before the place to show it is chosen, so the caller learns of it even
    // when the dialog is held back.
    NoteOutputFailure(text);
    if (core::IsServiceSession())
        core::AddOutputWarning(text);
    else if (!OutputFailuresQuiet())
        core::ShowMessageDialog(text, kind, ui::BtnOK);
}

db::SqlDataSet *asSql(db::DataSet *ds)
{
    // Gives null for a null pointer and for a dataset of another class, so callers have to test
    // the result before any step that needs SQL.
    return qobject_cast<db::SqlDataSet *>(ds);
}

// "SortMaster('CODE;NAME')" and the like: the items between the
// parentheses, split at commas outside single quotes, trimmed, unquoted.
QStringList callArguments(const QString &line, const QString &call)
{
    const qsizetype start = line.indexOf(call, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    // The call text includes its opening parenthesis, so this is the first character of the
    // arguments. From "SortMaster('CODE;NAME');" the only item is CODE;NAME.
    const qsizetype from = start + call.size();
    qsizetype end = line.indexOf(QStringLiteral(");"), from);
    // A call not closed by ");" on its line ends at the last parenthesis, and one with no closing
    // parenthesis takes the rest of the line.
    if (end < 0)
        end = line.lastIndexOf(QLatin1Char(')'));
    if (end < from)
        end = line.size();
    QStringList items = common::SplitQuotedItems(line.mid(from, end - from), QLatin1Char(','), QLatin1Char('\''));
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// Sort fields of a layout's script go into an ORDER BY: each must be a
// column (optionally qualified, ASC or DESC) or a position.
QString orderClause(const QString &fields)
{
    static const QRegularExpression column(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*|\"[^\"]+\"|[0-9]+)( +(ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const QString &f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString field = f.trimmed();
        // The field becomes part of the SQL text, not a parameter, so one that does not match
        // throws instead of being passed on. "CODE; NAME DESC" comes out as "CODE,NAME DESC", an
        // empty list as an empty clause.
        if (!column.match(field).hasMatch())
            throw report::ReportError(QStringLiteral("%1 is not a field to sort by").arg(field));
        parts << field;
    }
    return parts.join(QLatin1Char(','));
}

QString paramNameOf(const QString &conditionText)
{
    return core::GetTextAfterWithoutDashes(conditionText, QLatin1Char(':')).trimmed();
}

QString paramText(db::SqlDataSet &ds, const QString &name)
{
    const QVariant v = ds.param(name);
    return v.isNull() ? QString() : v.toString();
}

// The before script's value of one condition's parameter: a short text
// with two "/" is a date, written "MM-DD-YYYY".
QString beforeScriptValue(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate().toString(QStringLiteral("MM-dd-yyyy"));
    const QString text = v.isNull() ? QString() : v.toString();
    if (text.size() <= 10 && text.count(QLatin1Char('/')) == 2) {
        // The user's own short date format is tried first and day/month/year second. With no
        // format set, day 5 of month 3 typed with slashes comes out as "03-05-" and the year; a
        // text that fits neither format is returned unchanged.
        const QString format = core::run().RunFormatSettings.shortDateFormat;
        QDate d = format.isEmpty() ? QDate() : QDate::fromString(text, format);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
        if (d.isValid())
            return d.toString(QStringLiteral("MM-dd-yyyy"));
    }
    return text;
}

// Writes one "name=value" line for each enabled condition of the master; a master that is not an
// SQL dataset gives an empty text.
QString beforeScriptParameters(db::DataSet *master)
{
    db::SqlDataSet *ds = asSql(master);
    if (!ds)
        return QString();
    QStringList lines;
    for (const QString &name : ds->conditionNames()) {
        if (!ds->conditionEnabled(name))
            continue;
        const QString text = ds->conditionText(name);
        if (text.toUpper().contains(QStringLiteral("IN("))) {
            // For "CODE IN(:A,:B)" the part between the parentheses is split at the comma, the
            // colons are dropped, and the values of A and B are joined into one comma text.
            // Without a closing parenthesis the rest of the text is taken.
            const qsizetype open = text.indexOf(QLatin1Char('('));
            const qsizetype close = text.indexOf(QLatin1Char(')'), open);
            QStringList values;
            for (QString p : text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(QLatin1Char(','))) {
                p.remove(QLatin1Char(':'));
                values << paramText(*ds, p.trimmed());
            }
            lines << name + QLatin1Char('=') + core::BuildCommaText(values);
        } else {
            lines << name + QLatin1Char('=') + beforeScriptValue(ds->param(paramNameOf(text)));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Replaces the value of a variable the layout already declares and adds it otherwise, so a saved
// layout does not collect second declarations. The category must match exactly, the name in any
// letter case.
void setVariable(report::Layout &layout, const QString &category, const QString &name, const QString &value)
{
    for (report::VariableCategory &c : layout.categories)
        for (report::Variable &v : c.variables)
            if (c.name == category && v.name.compare(name, Qt::CaseInsensitive) == 0) {
                v.value = value;
                return;
            }
    layout.addVariable(category, name, value);
}

// Variable values are read as script expressions, so a text needs quotes and its own quotes
// doubled: it's becomes 'it''s'.
QString textLiteral(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The twenty functions of the category "Advanced", as the designer shows
// them.
struct Declaration {
    const char *text;
    const char *description;
};
// A name declared here only does something if ReportUserFunction has a branch for its upper-case
// form. SortMaster and SortDetail have none on purpose: preScan takes them from the script text
// before the report runs.
const Declaration kDeclarations[] = {
    // clang-format off
    {"procedure SortMaster(SortBy: String)",
     "Change sort order of master fields, separate multiple fields using a semicolon, report must be closed and re-run for changes to take affect"},
    {"procedure SortDetail(DetailName: String; SortBy: String)",
     "Change sort order of detail fields, specify name of detail data in first parameter eg. DD_1, separate multiple fields using a semicolon, report must be closed and re-run for changes to take affect"},
    {"procedure RefreshReport", nullptr},
    {"procedure ExecuteProgram(FileName: String; Parameter: String)", nullptr},
    {"procedure ExecuteFile(FileName: String)", nullptr},
    {"procedure UpdateDBValue(TableName: String; FieldName: String; NewValue: String; KeyField: String; KeyValue: String)", nullptr},
    {"function ConvertAppPath(FileName: String): String", nullptr},
    {"function RunScript(ScriptName: String): Boolean", nullptr},
    {"function RunSystemAction(Category: String; SystemAction: String; KeyField: String = ''; KeyValue: String = ''; TabIndex: Integer = 0): Boolean",
     "Calls a system action and can also pass params to some screens to locate a particular record and move tabs"},
    {"function GetSQLResult(SQLStatement: String): String", nullptr},
    {"function TarvaneInquiry(InquiryName: String; CondValuesCommaText: String = ''): Boolean", nullptr},
    {"function TarvaneAnalysis(AnalysisName: String; CondValuesCommaText: String = ''): Boolean", nullptr},
    {"function TarvaneChart(ChartName: String; CondValuesCommaText: String = ''): Boolean", nullptr},
    {"function TarvanePivot(PivotName: String; CondValuesCommaText: String = ''): Boolean", nullptr},
    {"function TarvaneEditView(EditViewName: String; CondValuesCommaText: String = ''): Boolean", nullptr},
    {"procedure GoogleAPIQRCode(URL: String; PictureViewName: String);", nullptr},
    {"procedure GenerateQRCode(Text: String; PictureViewName: String; BorderWidth: Integer = 4);", nullptr},
    {"procedure OnlineBarcodeAPI(URL: String; PictureViewName: String);", nullptr},
    {"function URLEncode(ASrc: string): string;", nullptr},
    {"procedure Terminate", nullptr},
    // clang-format on
};

void declareFunctions(report::ReportEngine &engine, bool webMode)
{
    for (const Declaration &d : kDeclarations) {
        QString text = QString::fromLatin1(d.text);
        // Web runs declare two functions fewer and know the barcode function under a shorter name,
        // so a layout's script has to use the names of the mode it runs in.
        if (webMode) {
            if (text.contains(QLatin1String("GenerateQRCode")) || text.contains(QLatin1String("URLEncode")))
                continue;
            text.replace(QStringLiteral("OnlineBarcodeAPI"), QStringLiteral("OnlineBarcode"));
        }
        engine.declareFunction(text, kAdvanced, d.description ? QString::fromLatin1(d.description) : QString());
    }
}

// ExecuteProgram, ExecuteFile and a clicked address: documents, folders
// and web or mail addresses open with the desktop; a program or script is
// refused with an output warning and the report goes on.
void openFromReport(const QString &target)
{
    const QString expanded = core::ExpandPath(target.trimmed());
    if (expanded.isEmpty())
        return;
    const QUrl url(expanded);
    // A scheme of one letter is a drive, as in "C:/docs/a.pdf", and whatever exists on disk is a
    // file, however much it looks like an address.
    const bool address = url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(expanded);
    QString refusal;
    if (address && !os::isAllowedScheme(url.scheme()))
        refusal = QStringLiteral("Only web (http, https) and e-mail (mailto) addresses can be opened: %1").arg(expanded);
    else if (!address)
        refusal = os::refusalReason(expanded);
    if (!refusal.isEmpty()) {
        core::AddOutputWarning(refusal);
        return;
    }
    // A document that cannot be opened leaves a warning only; an exception from here would end the
    // preparation of the whole report.
    try {
        core::OpenFileWithShell(expanded, QStringLiteral("OPEN"));
    } catch (const core::WorkstationError &e) {
        core::AddOutputWarning(e.text());
    }
}

const QStringList kAuditColumns = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                   QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                   QStringLiteral("SYSUSERMODIFIED")};

void updateDbValue(const QVariantList &a)
{
    // QVariantList::value gives an invalid variant for a missing argument, which reads as an empty
    // text, so short calls need no separate check.
    const QString table = a.value(0).toString().trimmed();
    const QString field = a.value(1).toString().trimmed();
    if (field.isEmpty())
        return;
    // A table name cannot be passed as a query parameter, so it has to pass the identifier check
    // before it is used.
    core::checkedIdentifier(table, "table");
    // The comparison is made in upper case, so "sysdatecreated" is refused as well.
    if (kAuditColumns.contains(field.toUpper()))
        throw report::ReportError(QStringLiteral("UpdateDBValue cannot change the system column %1").arg(field));
    common::UpdateFieldByKey(table, field, a.value(2).toString(), a.value(3).toString().trimmed(),
                             a.value(4).toString());
}

// Fetches a picture from the address and puts it into the named picture object. A layout without
// that object causes no download; a failed request or an answer that is not PNG throws and so ends
// the preparation.
void downloadPicture(report::ReportEngine &engine, const QString &url, const QString &picture)
{
    if (!engine.hasObject(picture))
        return;
    QByteArray body;
    QString error;
    if (!net::httpGet(url, &body, &error))
        throw report::ReportError(error);
    QImage image;
    if (!image.loadFromData(body, "PNG"))
        throw report::ReportError(QStringLiteral("The answer of %1 is no PNG picture").arg(url));
    engine.setPicture(picture, image);
}

// Gives the extension with its dot, looking only at the file name: "a.b.pdf" gives ".pdf", while
// "out.d/report" gives nothing because the dot is in the folder.
QString fileExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString withoutExtension(const QString &path)
{
    const QString ext = fileExtension(path);
    return ext.isEmpty() ? path : path.left(path.size() - ext.size());
}

// Keeps the trailing slash, so that folder and file name can be joined again as they are; a path
// without a slash has an empty folder.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// The custom variables without their values ("name;definition;").
QStringList StripCustomVarValues(const QStringList &vars)
{
    QStringList out;
    for (const QString &item : vars)
        out << core::GetSemicolonItem(item, 1) + QLatin1Char(';') + core::GetSemicolonItem(item, 2) + QLatin1Char(';');
    return out;
}

// The value of a custom variable: the last item whose name matches,
// ignoring case, gives its third part.
bool GetCustomVarValue(const QString &name, QVariant *value)
{
    bool found = false;
    for (const QString &item : state().customVars) {
        if (core::GetSemicolonItem(item, 1).compare(name, Qt::CaseInsensitive) == 0) {
            *value = core::GetSemicolonItem(item, 3);
            found = true;
        }
    }
    return found;
}

// A path that is set is used as it stands and must already end in a separator, because callers
// append names directly; only the fallback adds its own.
QString appPath()
{
    QString p = core::run().AppPath;
    if (p.isEmpty())
        p = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return p;
}

} // namespace

// --- the report form

Tfm::Tfm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("fm"));
    ParameterList = new db::MemTable(this);
    ParameterList->setObjectName(QStringLiteral("ParameterList"));
    // The widths 50 and 500 are repeated in fillParameterList, which cuts its texts to fit; the
    // two places have to change together.
    ParameterList->addField(QStringLiteral("Name"), db::FieldType::VarChar, 50);
    ParameterList->addField(QStringLiteral("Value"), db::FieldType::VarChar, 500);
    DelayTimer = new QTimer(this);
    DelayTimer->setObjectName(QStringLiteral("DelayTimer"));
    // The short delay lets a RefreshReport call return to the engine before the pages are made
    // again. Starting a running timer begins the wait anew, so several calls in a row lead to one
    // refresh.
    DelayTimer->setInterval(20);
    DelayTimer->setSingleShot(true);
    connect(DelayTimer, &QTimer::timeout, this, &Tfm::DelayTimerTimer);
    LoadTimer = new QTimer(this);
    LoadTimer->setObjectName(QStringLiteral("LoadTimer"));
    // This timer repeats by default; LoadTimerTimer stops it on the first tick.
    LoadTimer->setInterval(1000);
    connect(LoadTimer, &QTimer::timeout, this, &Tfm::LoadTimerTimer);
}

QFileDialog *Tfm::saveDialog()
{
    // Made when first needed: a file dialog costs more to make than a run
    // that exports.
    if (!SaveDialog) {
        SaveDialog = new QFileDialog;
        SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog->setDefaultSuffix(QStringLiteral("fr3"));
        SaveDialog->setNameFilter(QStringLiteral("Report (*.fr3)"));
        SaveDialog->setWindowTitle(QStringLiteral("Save As"));
    }
    return SaveDialog;
}

Tfm::~Tfm()
{
    // The dialog is made without a parent, so Qt does not delete it along with the form. It may
    // still be null here, which delete accepts.
    delete SaveDialog;
}

// Makes a fresh engine from Layout and connects it to the bound datasets. Later changes to Layout
// need another call, and the engine it replaces is destroyed, so pointers to that one's pages have
// to be renewed.
void Tfm::buildEngine()
{
    RunnerState &s = state();
    // For a run on the current record the master's bands are narrowed in the layout itself, which
    // has to happen before the engine is made from it.
    if (s.request.CurrentRec)
        for (report::ReportPage &page : Layout.pages)
            for (report::DataBand &band : page.dataBands)
                if (band.dataSet.compare(QStringLiteral("MD_"), Qt::CaseInsensitive) == 0)
                    band.range = report::DataRange::CurrentRecord;
    Report = std::make_unique<report::ReportEngine>(Layout);
    for (int i = 0; i < s.dataSets.size(); ++i)
        Report->bindDataSet(s.dataSetNames.at(i), *s.dataSets.at(i));
    declareFunctions(*Report, s.webMode);
    // Only runs outside the web service pass script calls to ReportUserFunction. Custom variables
    // are answered in both modes from the same list.
    if (!s.webMode)
        Report->setFunctionHandler([this](const QString &name, const QVariantList &args) {
            return ReportUserFunction(name, args);
        });
    if (s.webMode)
        Report->setValueHandler(GetCustomVarValue);
    else
        Report->setValueHandler([this](const QString &name, QVariant *value) { return ReportGetValue(name, value); });
    Prepared = false;
}

// Makes the pages, building the engine first if there is none, and throws ReportError with the
// engine's message on failure. Prepared is set only on success, which is what archive relies on.
void Tfm::prepare()
{
    if (!Report)
        buildEngine();
    // Datasets a sort or condition of the layout's script closed open again.
    for (db::DataSet *ds : state().dataSets) {
        // This is where a detail that preScan closed for SortDetail opens again with its new
        // order. A dataset without SQL text is left alone, as there is nothing to open.
        db::SqlDataSet *sql = asSql(ds);
        if (sql && !sql->isActive() && !sql->selectSql().trimmed().isEmpty())
            sql->open();
    }
    QString error;
    if (!Report->prepare(&error))
        throw report::ReportError(error);
    Prepared = true;
}

// Answers the calls of the layout's script. The engine may hand over a name in any letter case, so
// it is compared in upper case; procedures and unknown names give an invalid value.
QVariant Tfm::ReportUserFunction(const QString &MethodName, const QVariantList &a)
{
    const QString name = MethodName.toUpper();
    const auto text = [&](int i) { return a.value(i).toString(); };
    if (name == QLatin1String("REFRESHREPORT")) {
        DelayTimer->start();
    } else if (name == QLatin1String("EXECUTEPROGRAM") || name == QLatin1String("EXECUTEFILE")) {
        // Parameters are a program's; documents and addresses take none.
        openFromReport(text(0));
    } else if (name == QLatin1String("CONVERTAPPPATH")) {
        return core::ExpandPath(text(0));
    } else if (name == QLatin1String("UPDATEDBVALUE")) {
        updateDbValue(a);
    } else if (name == QLatin1String("RUNSCRIPT")) {
        return core::scriptHost().RunCustomScript(text(0), false, false, false);
    } else if (name == QLatin1String("RUNSYSTEMACTION")) {
        // Category, caption, key field, key value, tab: the screen the
        // action opens shows that record on that tab.
        common::GotoScreenRecord(text(0), text(1), text(2), a.value(4).toInt(), text(3));
        return true;
    } else if (name == QLatin1String("TERMINATE")) {
        // Both are needed: the stop request ends the preparation, and the flag tells the later
        // mail step that the report asked to stop.
        state().abort = true;
        Report->requestStop();
    } else if (name == QLatin1String("GETSQLRESULT")) {
        const QVariant v = core::GetSQLResultValue(text(0));
        return v.isNull() ? QString() : v.toString();
    } else if (name.startsWith(QLatin1String("TARVANE"))) {
        // The numbers are the output types RunOutputWithCriteria expects. A name that begins alike
        // but is not listed falls through to the empty answer at the end.
        static const QHash<QString, int> types = {{QStringLiteral("TARVANEINQUIRY"), 4},
                                                  {QStringLiteral("TARVANEANALYSIS"), 1},
                                                  {QStringLiteral("TARVANECHART"), 2},
                                                  {QStringLiteral("TARVANEPIVOT"), 3},
                                                  {QStringLiteral("TARVANEEDITVIEW"), 5}};
        if (types.contains(name))
        {
            RunOutputWithCriteria(types.value(name), text(0), dcAsk, text(1));
            return true;
        }
    } else if (name == QLatin1String("GOOGLEAPIQRCODE") || name == QLatin1String("ONLINEBARCODEAPI")) {
        downloadPicture(*Report, text(0), text(1));
    } else if (name == QLatin1String("GENERATEQRCODE")) {
        // The border falls back to 4 when the call leaves it out, the same default as in the
        // declared signature; the two have to stay equal.
        if (Report->hasObject(text(1)))
            Report->setPicture(text(1), report::qrCodeImage(text(0), a.size() > 2 ? a.at(2).toInt() : 4));
    } else if (name == QLatin1String("URLENCODE")) {
        return core::EncodeURLText(text(0));
    }
    // SortMaster, SortDetail and any other name: nothing while the report
    // runs; the sorts came from the script's pre-scan.
    return QVariant();
}

bool Tfm::ReportGetValue(const QString &VarName, QVariant *Value)
{
    return GetCustomVarValue(VarName, Value);
}

void Tfm::ReportClickObject(const report::PreparedItem &View, Qt::MouseButton)
{
    if (View.kind != report::ItemKind::Text)
        return;
    // For "tool.exe /x" the program ends at position 8 of 11, which leaves 3 characters, so
    // "tool.exe" is passed on and refused with a warning. A bare "tool.exe" leaves 0 and nothing
    // happens.
    const qsizetype at = View.url.indexOf(QStringLiteral(".exe"), 0, Qt::CaseInsensitive);
    // The program is what ends in ".exe"; the rest would be its
    // parameters, and programs are refused whatever follows.
    if (at >= 0 && View.url.size() - (at + 4) >= 2)
        openFromReport(View.url.left(at + 4));
}

// The form's pictures; the first is the glyph of the preview's "New
// Selection Criteria" button: a funnel, drawn once.
static const QVector<QImage> &ReportImages()
{
    static const QVector<QImage> images = [] {
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 70, 130), 1));
        p.setBrush(QColor(90, 140, 210));
        p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5), QPointF(9.5, 14.5),
                                 QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
        p.end();
        return QVector<QImage>{glyph};
    }();
    return images;
}

void Tfm::ReportPreview(report::PreviewSession &Session)
{
    // The session belongs to the function that shows the preview. The form keeps its address so
    // that DelayTimerTimer can tell the viewer about new pages.
    m_preview = &Session;
    Session.toolBar.append({ReportImages().constFirst(), kNewSelection,
                            [this] { MenuClickEvent(); }});
}

// Asks for the criteria again from within the open preview and makes the pages anew. Without
// stored conditions or a master dataset there is nothing to ask, and the button does nothing.
void Tfm::MenuClickEvent()
{
    RunnerState &s = state();
    if (s.request.Conditions.trimmed().isEmpty() || !s.master)
        return;
    TReporterInfo info;
    info.ParamInfo = s.request.ParamInfo.split(QLatin1Char('\n'));
    info.Conditions = s.request.Conditions.split(QLatin1Char('\n'));
    // The values are taken out so that the dialog asks for them afresh; the items it hands back
    // replace the run's list only when the user accepts.
    info.CustomVars = StripCustomVarValues(s.customVars);
    // The master is closed while its conditions are being edited. On cancel it is opened again, so
    // the preview goes on with data behind it.
    s.master->close();
    if (!GetReportParameters(asSql(s.master), info, true)) {
        s.master->open();
        return;
    }
    s.customVars = info.CustomVars;
    if (db::SqlDataSet *sql = asSql(s.master))
        sql->applyConditions();
    if (!s.master->isActive())
        s.master->open();
    // Called directly instead of through the timer, because no script call is waiting to return
    // here.
    DelayTimerTimer();
}

void Tfm::DelayTimerTimer()
{
    // Needed because MenuClickEvent also calls this directly while a refresh may still be due;
    // without the stop the pages would be made twice.
    DelayTimer->stop();
    // The pages are made again from what the database holds now (a value
    // the layout changed shows).
    for (db::DataSet *ds : state().dataSets)
        if (db::SqlDataSet *sql = asSql(ds); sql && sql->isActive()) {
            // Closing and opening makes the query run again. Datasets that are closed at this
            // point are left to prepare, which opens those with SQL.
            sql->close();
            sql->open();
        }
    try {
        prepare();
    } catch (const std::exception &e) {
        // This runs as a timer slot, and Qt does not allow exceptions to pass through its event
        // loop, so a failure is told here and the viewer is not notified.
        tell(QString::fromUtf8(e.what()));
        return;
    }
    if (m_preview && m_preview->pagesChanged)
        m_preview->pagesChanged();
}

// Sets the designer up for the one layout of this run. A layout that does not exist yet begins
// with the first File entry, which has to be clicked before the lines below disable it.
void Tfm::ReportDesignerShow(report::DesignerControl &Designer)
{
    m_designer = &Designer;
    const RunnerState &s = state();
    bool missing;
    if (LayoutsInDatabase())
        missing = LoadReportLayout(s.request.LayoutID).isEmpty();
    else
        missing = !QFileInfo(ReportFileName).isFile();
    if (missing)
        Designer.clickFileEntry(0);
    Designer.setNewReportAllowed(false);
    Designer.setFileEntryEnabled(0, false);
    Designer.setFileEntryEnabled(1, false);
    if (LayoutsInDatabase())
        RemoveRecentFileItems(Designer);
}

void Tfm::RemoveRecentFileItems(report::DesignerControl &Designer)
{
    Designer.removeFileEntriesTagged(100);
}

// Saves to a file or to the stored layouts, under the present name or a new one. False means that
// the user cancelled the dialog, and then neither the layout nor its name has changed.
bool Tfm::ReportDesignerSaveReport(report::DesignerControl &Designer, bool SaveAs)
{
    const RunnerState &s = state();
    bool throughDialog = false;
    if (SaveAs && !LayoutsInDatabase()) {
        QFileDialog *dialog = saveDialog();
        dialog->setDirectory(QFileInfo(ReportFileName).absolutePath());
        dialog->selectFile(QFileInfo(ReportFileName).fileName());
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return false;
        // The form takes over the chosen name, so a later plain save goes to the new file and not
        // to the first one.
        ReportFileName = dialog->selectedFiles().constFirst();
        Layout.saveToFile(ReportFileName);
        throughDialog = true;
    } else if (SaveAs) {
        QString name = s.request.OutputName;
        // With stored layouts ReportFileName holds the description, not a path, so it is the
        // proposed text in the dialog.
        QString description = ReportFileName;
        if (!common::AskNewOutputLayout(name, description))
            return false;
        StoreReportLayout(name, description, Layout.toBytes());
        throughDialog = true;
    } else if (LayoutsInDatabase()) {
        SaveReportLayout(s.request.LayoutID, Layout.toBytes());
    } else {
        // The file is not there yet, so this is the first save of a new layout, and the only one
        // that switches the two-pass setting on.
        if (!QFileInfo(ReportFileName).isFile())
            Layout.twoPass = true;
        Layout.saveToFile(ReportFileName);
    }
    Designer.reload(Layout, ReportFileName);
    if (LayoutsInDatabase())
        RemoveRecentFileItems(Designer);
    if (throughDialog)
        Designer.setModified(false);
    // Stored: the designer writes nothing itself and shows it unchanged.
    return true;
}

void Tfm::ReportLoadTemplate(report::DesignerControl &Designer, const QString &TemplateName)
{
    m_designer = &Designer;
    // The report's own name is kept aside while the designer shows the template. LoadTimerTimer
    // puts it back a second later, so that saving writes the report's file and leaves the template
    // as it is.
    m_templateFileName = ReportFileName;
    Layout = report::Layout::fromFile(TemplateName);
    Designer.reload(Layout, TemplateName);
    QCoreApplication::processEvents();
    LoadTimer->start();
}

void Tfm::LoadTimerTimer()
{
    LoadTimer->stop();
    ReportFileName = m_templateFileName;
    if (m_designer) {
        // The same content is loaded again under the report's own name and marked as modified,
        // because the file of that name does not hold it yet.
        m_designer->reload(Layout, ReportFileName);
        m_designer->setModified(true);
    }
}

// --- export file names and exports

QString MakeExportFileName(const TRepInfo &Request, const QString &Extension)
{
    const QString e = Request.ExportFileName.trimmed();
    const QString f = Request.FileName;
    // Without an export name the file lands beside the layout: "Reports/inv.fr3" with ".pdf" gives
    // "Reports/inv.pdf".
    if (e.isEmpty())
        return withoutExtension(f) + Extension;
    const QString folder = folderOf(e);
    const QString file = e.mid(folder.size());
    // A bare folder takes the layout's name: "out/" gives "out/inv.pdf" for the same layout.
    if (file.isEmpty())
        return folder + withoutExtension(QFileInfo(f).fileName()) + Extension;
    const bool hasExtension = !fileExtension(file).isEmpty();
    // A bare name goes to the program folder and not to the current directory, which may be
    // anywhere. "inv" becomes "inv.pdf" there, while "inv.txt" keeps its own extension.
    if (folder.isEmpty())
        return appPath() + (hasExtension ? e : e + Extension);
    if (!hasExtension)
        return e + Extension;
    return folder + ReplaceInvalidFileNameChars(file);
}

QString ExportExtension(const QString &ExportType)
{
    // Blank and unknown types fall through to PDF, just as they do in ExportReport; a type added
    // in one of the two has to be added in the other, or name and content would disagree.
    const QString t = ExportType.trimmed().toUpper();
    if (t == QLatin1String("TXT"))
        return QStringLiteral(".txt");
    if (t == QLatin1String("CSV"))
        return QStringLiteral(".csv");
    if (t == QLatin1String("HTML"))
        return QStringLiteral(".html");
    if (t == QLatin1String("JPEG"))
        return QStringLiteral(".jpg");
    return QStringLiteral(".pdf");
}

bool ExportReport(const report::PreparedReport &Pages, const QString &ExportType, const QString &OutputName,
                  const QString &Path, QString *Error)
{
    const QString t = ExportType.trimmed().toUpper();
    if (t == QLatin1String("TXT"))
        return report::exportTxt(Pages, Path, Error);
    if (t == QLatin1String("CSV"))
        return report::exportCsv(Pages, Path, Error);
    if (t == QLatin1String("HTML"))
        return report::exportHtml(Pages, Path, Error);
    if (t == QLatin1String("JPEG"))
        return report::exportJpeg(Pages, Path, Error, 96);
    report::PdfOptions options;
    options.title = Pages.name;
    // The setting is read at each export, so a change counts from the next file on. An empty value
    // reads as false.
    options.embedFonts = db::selectValue(core::companyDatabase(),
                                         QStringLiteral("select first 1 PDFEMBEDDEDFONTS from SYSTEMMASTER"), {},
                                         core::companyReadTransaction())
                             .toBool();
    // The report engine's own filter is print-optimised by the constant;
    // the document engine's way has no such setting.
    if (core::UseNewPdfExport(OutputName))
        options.printOptimized =
            core::GetUserDefinedConstant(QStringLiteral("PDF Print Optimized")) == QLatin1String("True");
    return report::exportPdf(Pages, Path, options, Error);
}

QString ArchiveFileName(const QString &ArchiveFolder, const QString &ArchiveRef, db::DataSet *Master, qint64 Number)
{
    // With a master the tags in the reference are filled from its current row; without one the
    // text is used as written.
    QString ref = Master ? common::ExpandFieldTags(Master, ArchiveRef, false, nullptr) : ArchiveRef;
    // The reference comes from data: it names one file in the sub-folder.
    ref.remove(QLatin1Char('/'));
    // Both separators are removed before the double dots, because removing them can bring two dots
    // together: "./." first becomes ".." and then nothing.
    ref.remove(QLatin1Char('\\'));
    ref.remove(QStringLiteral(".."));
    ref.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    // The reference "INV/7" in folder "Sales" with number 12 gives
    // "ArchiveFiles/Sales/INV7-12.fp3". The number keeps two reports with the same reference
    // apart.
    return appPath() + QStringLiteral("ArchiveFiles/") + ArchiveFolder + QLatin1Char('/') + ref + QLatin1Char('-')
           + QString::number(Number) + QStringLiteral(".fp3");
}

// Holds the prepared pages of an OC_REPORT run, which are put here as bytes instead of being
// shown. They stay until the next such run overwrites them.
QByteArray &ActivityPreviewStream()
{
    static QByteArray stream;
    return stream;
}

// The detail datasets of a web run, which has no form to find them on. The list does not own them;
// entries without a dataset or named "MD_" are skipped when binding.
QVector<NamedDataSet> &FormlessDetailDataSets()
{
    static QVector<NamedDataSet> list;
    return list;
}

// True for the whole of runBody once the form is made, so also during an export or a print, when
// no window need be visible.
bool IsReportFormOpen()
{
    return state().form != nullptr;
}

// Does nothing when no run is going on or its engine has not been built yet.
void StopReportPreparation()
{
    if (Tfm *form = state().form; form && form->Report)
        form->Report->requestStop();
}


// --- the run

namespace {

db::Field &ParameterListPName(db::MemTable &list)
{
    return list.fieldByName(QStringLiteral("Name"));
}

db::Field &ParameterListPValue(db::MemTable &list)
{
    return list.fieldByName(QStringLiteral("Value"));
}

// FillParameterList: the enabled conditions of a dataset not named yet,
// then (unless skipped) the custom variables.
void fillParameterList(db::MemTable &list, db::DataSet *dataSet, bool skipCustomVars)
{
    db::SqlDataSet *ds = asSql(dataSet);
    if (!ds)
        return;
    try {
        QStringList names;
        // Rows already in the list count as taken, so when two datasets have a condition of the
        // same name, the first dataset's value stays. The master is filled first and therefore
        // wins.
        for (int row = 0; row < list.recordCount(); ++row)
            names << list.valueAt(row, QStringLiteral("Name")).toString();
        auto add = [&](const QString &name, const QString &value) {
            list.append();
            // Cut to the field widths set in the form's constructor.
            ParameterListPName(list).setValue(name.left(50));
            ParameterListPValue(list).setValue(value.left(500));
            list.post();
            names << name;
        };
        for (const QString &name : ds->conditionNames()) {
            if (!ds->conditionEnabled(name) || names.contains(name))
                continue;
            const QString text = ds->conditionText(name);
            if (text.toUpper().contains(QStringLiteral("IN(")))
                add(name, core::GetFunctionParameterList(text, name));
            else
                add(name, paramText(*ds, paramNameOf(text)));
        }
        // Custom variables belong to the run, not to a dataset, so they are added with the master
        // only; otherwise each detail would repeat them.
        if (!skipCustomVars)
            for (const QString &item : state().customVars)
                add(core::GetSemicolonItem(item, 1), core::GetSemicolonItem(item, 3));
    } catch (const std::exception &) {
        // The list is a convenience of the layout: a dataset it cannot read
        // leaves it as far as it got.
    }
}

// Gathers the datasets the layout may use, opens them and fills the "SC_" table. The names given
// here are the ones the layout's bands and script refer to.
void bindDataSets(Tfm &form)
{
    RunnerState &s = state();
    const TRepInfo &r = s.request;
    auto bind = [&](const QString &name, db::DataSet *ds) {
        s.dataSetNames << name;
        s.dataSets << ds;
    };
    if (r.DS) {
        bind(QStringLiteral("MD_"), r.DS);
        fillParameterList(*form.ParameterList, r.DS, false);
    }
    QVector<db::DataSet *> others;
    if (s.webMode) {
        // A web run takes its details from the list filled beforehand; other runs take the SQL
        // datasets found on the data form.
        for (const NamedDataSet &d : FormlessDetailDataSets())
            if (d.dataSet && d.name != QLatin1String("MD_")) {
                bind(d.name, d.dataSet);
                others << d.dataSet;
            }
    } else if (r.frm) {
        for (db::SqlDataSet *ds : r.frm->findChildren<db::SqlDataSet *>()) {
            // Unnamed datasets cannot be addressed by a layout. The test against the bound ones
            // keeps a master that lives on the same form from being bound a second time under its
            // object name.
            const QString name = ds->objectName();
            if (name.isEmpty() || name == QLatin1String("MD_") || s.dataSets.contains(ds))
                continue;
            bind(name, ds);
            fillParameterList(*form.ParameterList, ds, true);
            others << ds;
        }
    }
    if (r.DS) {
        // The conditions go in before the master is opened, so that its first query already
        // contains them.
        if (db::SqlDataSet *sql = asSql(r.DS))
            sql->applyConditions();
        if (!r.DS->isActive())
            r.DS->open();
    }
    for (db::DataSet *ds : others) {
        db::SqlDataSet *sql = asSql(ds);
        if (sql && !sql->isActive() && !sql->selectSql().trimmed().isEmpty())
            sql->open();
    }
    if (core::TdmModule *dm = core::dmModule(); dm && dm->SetupInformation)
        bind(QStringLiteral("SYS_"), dm->SetupInformation);
    // The table itself is bound, not a copy, so the PList rows added below still reach the layout.
    bind(QStringLiteral("SC_"), form.ParameterList);
    for (const QString &item : core::ParseCommaText(r.PList)) {
        form.ParameterList->append();
        ParameterListPName(*form.ParameterList).setValue(core::GetSemicolonItem(item, 1));
        ParameterListPValue(*form.ParameterList).setValue(core::GetSemicolonItem(item, 2));
        form.ParameterList->post();
    }
}

// Gives the first bound dataset of that name in any letter case, or null.
db::DataSet *boundByName(const QString &name)
{
    const RunnerState &s = state();
    for (int i = 0; i < s.dataSetNames.size(); ++i)
        if (s.dataSetNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return s.dataSets.at(i);
    return nullptr;
}

// Looks on the data form first, then at the master, then among the bound names, so a dataset on
// the form wins over a bound one of the same name. Null when none is an SQL dataset.
db::SqlDataSet *componentByName(const QString &name)
{
    const TRepInfo &r = state().request;
    if (r.frm)
        for (db::SqlDataSet *ds : r.frm->findChildren<db::SqlDataSet *>())
            if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return ds;
    if (name.compare(QStringLiteral("MD_"), Qt::CaseInsensitive) == 0)
        return asSql(r.DS);
    return asSql(boundByName(name));
}

// The sort and condition calls written in the layout's script, taken before
// the report is prepared.
void preScan(const report::Layout &layout)
{
    RunnerState &s = state();
    // The script is read line by line, so a call is recognised only when it stands whole on one
    // line. Lines that begin with a comment are skipped.
    for (const QString &raw : layout.script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1Char('{')))
            continue;
        // Each line has its own try: a bad sort field is told, and the lines after it still count.
        try {
            if (line.contains(QLatin1String("SortMaster("), Qt::CaseInsensitive)) {
                if (db::SqlDataSet *ds = asSql(s.master)) {
                    // The clause is worked out before the dataset is closed, so a field that is
                    // refused leaves the master open in its old order.
                    const QString order = orderClause(callArguments(line, QStringLiteral("SortMaster(")).value(0));
                    ds->close();
                    ds->orderByClause = order;
                    ds->open();
                }
            }
            if (line.contains(QLatin1String("SortDetail("), Qt::CaseInsensitive)) {
                const QStringList args = callArguments(line, QStringLiteral("SortDetail("));
                if (db::SqlDataSet *ds = asSql(boundByName(args.value(0)))) {
                    const QString order = orderClause(args.value(1));
                    // The detail stays closed here; prepare opens it again before the pages are
                    // made.
                    ds->close();
                    ds->orderByClause = order;
                }
            }
            if (line.contains(QLatin1String("ConditionDetailQuery("), Qt::CaseInsensitive)) {
                const QStringList args = callArguments(line, QStringLiteral("ConditionDetailQuery("));
                if (db::SqlDataSet *ds = componentByName(args.value(0))) {
                    ds->close();
                    // The number of existing conditions makes the name: a query with three gets
                    // "ScriptCond_3", and a second call on it "ScriptCond_4".
                    ds->addCondition(QStringLiteral("ScriptCond_") + QString::number(ds->conditionNames().size()),
                                     args.value(1), true);
                    ds->open();
                }
            }
        } catch (const std::exception &e) {
            tell(QString::fromUtf8(e.what()));
        }
    }
}

// True while the script host runs a user script.
bool IsScriptRunning()
{
    return core::run().GeneralScriptRunning;
}

// Runs the request's script before anything else is set up. False ends the run; true also stands
// for no script, a queue run, or a script that is already running and must not start another.
bool runBeforeScript(const TRepInfo &r)
{
    if (core::run().QueueServiceMode || IsScriptRunning() || r.ScriptName.trimmed().isEmpty())
        return true;
    // The values have to be in place before the script starts, because it takes no arguments from
    // this call.
    ReportBeforeScript &v = ReportBeforeScriptValues();
    v.Parameters = beforeScriptParameters(r.DS);
    v.Name = r.OutputName;
    v.DeviceIndex = r.DeviceIndex;
    v.Variables = r.VarList;
    return core::scriptHost().RunCustomScript(r.ScriptName, false, false, false);
}

// The layout: a stored one by LayoutID, or the file (a missing file only
// names the new layout).
void loadLayout(Tfm &form)
{
    const TRepInfo &r = state().request;
    if (!state().webMode && LayoutsInDatabase() && StoredLayoutExists(r.LayoutID)) {
        // For a stored layout the form's file name is its description. When the stored content is
        // empty the layout stays blank but keeps that title.
        form.ReportFileName = StoredLayoutDescription(r.LayoutID);
        const QByteArray bytes = LoadReportLayout(r.LayoutID);
        if (!bytes.isEmpty())
            form.Layout = report::Layout::fromBytes(bytes, form.ReportFileName);
        return;
    }
    if (QFileInfo(r.FileName).fileName().isEmpty())
        return;
    form.ReportFileName = r.FileName;
    // A missing file is no error: the layout stays empty, and the designer can later save it under
    // this name.
    if (QFileInfo(r.FileName).isFile())
        form.Layout = report::Layout::fromFile(r.FileName);
}

void addDeclarations(Tfm &form)
{
    const TRepInfo &r = state().request;
    // Declaring the variable makes its name known to the script; the value of the run comes from
    // customVars through the engine's value handler.
    for (const QString &item : state().customVars)
        setVariable(form.Layout, kCustom, core::GetSemicolonItem(item, 1), QStringLiteral("True"));
    const QString vars = QStringLiteral("Script Variables");
    setVariable(form.Layout, vars, QStringLiteral("CURRENCYSTRING"),
                textLiteral(core::run().RunFormatSettings.currencyString));
    setVariable(form.Layout, vars, QStringLiteral("CURRENTUSER"), textLiteral(core::run().CurrentUserName));
    setVariable(form.Layout, vars, QStringLiteral("OUTPUTINDEX"), QString::number(r.DeviceIndex));
}

// Queue mode is tested first, so it wins when both modes are on.
report::HostMode hostMode()
{
    if (core::run().QueueServiceMode)
        return report::HostMode::Queue;
    if (core::run().WebServiceMode)
        return report::HostMode::WebService;
    return report::HostMode::Desktop;
}

// The preview's page setup: the layout's pages take the paper, orientation
// and margins chosen, and the report is prepared again in the open preview.
void prepareOnPageSetup(Tfm &form, report::PreviewSession &session, const report::PageSetup &setup)
{
    for (report::ReportPage &page : form.Layout.pages) {
        page.paper = QStringLiteral("Custom");
        page.paperWidth = setup.paperWidth;
        page.paperHeight = setup.paperHeight;
        page.landscape = setup.landscape;
        page.marginLeft = setup.marginLeft;
        page.marginTop = setup.marginTop;
        page.marginRight = setup.marginRight;
        page.marginBottom = setup.marginBottom;
    }
    // The engine was built from the old page sizes, so it has to be made anew and not just
    // prepared again.
    form.buildEngine();
    try {
        form.prepare();
    } catch (const std::exception &e) {
        tell(QString::fromUtf8(e.what()));
    }
    // The earlier pages belonged to the engine that buildEngine has just replaced, so the session
    // must point to the new ones before the viewer is told to redraw.
    session.pages = &form.Report->prepared();
    if (session.pagesChanged)
        session.pagesChanged();
}

// Fills what both kinds of preview have in common. The callbacks hold the form by reference, so a
// session must not outlive the form.
report::PreviewSession previewSession(Tfm &form, const report::PreparedReport *pages)
{
    const TRepInfo &r = state().request;
    report::PreviewSession session;
    session.hostMode = hostMode();
    session.pages = pages;
    session.allowEditing = false;
    session.buttons.exportButton =
        !core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("DISABLEPREVIEWEXPORT"),
                                    core::run().CurrentUserName, QStringLiteral("USERNAME"));
    // Zero or a negative number counts as one copy.
    session.copies = r.Copies > 0 ? r.Copies : 1;
    session.printerName = form.Layout.printerName;
    session.onPreview = [&form](report::PreviewSession &s) { form.ReportPreview(s); };
    session.onClickObject = [&form](const report::PreparedItem &item, Qt::MouseButton b) {
        form.ReportClickObject(item, b);
    };
    return session;
}

// A preview over the layout's own pages, which a page setup prepares again.
bool showLayoutPreview(Tfm &form)
{
    report::PreviewSession session = previewSession(form, &form.Report->prepared());
    // Set here and not in previewSession because it refers to this very session object; a
    // reference taken there would point to a local that is gone after the return.
    session.prepareWithPageSetup = [&form, &session](const report::PageSetup &setup) {
        prepareOnPageSetup(form, session, setup);
    };
    QString error;
    const bool shown = report::reportViewer().showPreview(session, &error);
    if (shown)
        NoteOutputOutcome(core::OutputOutcome::Shown);
    else
        tell(error);
    return shown;
}

// Shows pages that were loaded ready-made. There is no layout behind them to prepare again, so no
// page-setup callback is set.
bool showPreview(Tfm &form, const report::PreparedReport *pages)
{
    report::PreviewSession session = previewSession(form, pages);
    QString error;
    const bool shown = report::reportViewer().showPreview(session, &error);
    if (shown)
        NoteOutputOutcome(core::OutputOutcome::Shown);
    else
        tell(error);
    return shown;
}

bool printPages(Tfm &form, const report::PreparedReport *pages)
{
    const TRepInfo &r = state().request;
    report::PrintJob job;
    job.pages = pages;
    job.printerName = form.Layout.printerName;
    job.copies = r.Copies > 0 ? r.Copies : 1;
    job.showDialog = !r.HidePrintDialog;
    QString error;
    const bool printed = report::reportViewer().print(job, &error);
    if (printed)
        NoteOutputOutcome(core::OutputOutcome::Printed);
    else if (!error.isEmpty())
        tell(error);
    return printed;
}

// Does not return false: a failed export throws, which skips the mail and archive steps, and
// RunReportWithForm tells the message.
bool writeExport(const report::PreparedReport &pages, const QString &path)
{
    const TRepInfo &r = state().request;
    QString error;
    if (!ExportReport(pages, r.ExportType, r.OutputName, path, &error))
        throw report::ReportError(error);
    return true;
}

// The mail steps at the start of a run: the address's e-mail link (none in
// web-service runs).
void startMailSteps()
{
    RunnerState &s = state();
    // The mail state is static and still holds the previous run's link and document, so it is
    // emptied first; in web runs the link then stays absent.
    reportMailRun() = {};
    if (!s.webMode)
        reportMailRun().link = WorkOutEmailLink(s.request);
}

// Once the datasets are bound: the printed document, its linked documents
// and, for the queue, its mail texts.
void workOutMailTexts()
{
    RunnerState &s = state();
    reportMailRun().document = WorkOutReportDocument(s.request);
    if (core::run().QueueServiceMode && !s.webMode)
        WorkOutQueueEmailTexts(s.request, s.master);
}

// The export of a mailed report under its template's name (not for a
// prepared report), to the link folder when there is a link, then the mail.
// A report that asked to stop is exported and nothing more: true when the
// run goes on to the archive.
bool exportAndSend(const report::PreparedReport &pages, bool preparedReport)
{
    RunnerState &s = state();
    if (!preparedReport)
        s.exportPath = TemplatedExportPath(s.request, s.master, s.exportPath);
    if (s.form)
        s.form->ReportFileName = s.exportPath;
    const QString written = WrittenFileOf(reportMailRun().link, s.exportPath);
    writeExport(pages, written);
    if (s.abort)
        return false;
    // The answer decides only whether "mailed" is noted. The run goes on to the archive even when
    // the message was not sent.
    if (MailReport(s.request, s.master, s.exportPath, written, reportMailRun()))
        NoteOutputOutcome(core::OutputOutcome::Mailed);
    return true;
}

// After a layout's preview or print: the documents that go with it.
void offerLinkedDocuments(bool previewed)
{
    // Runs that only fill the preview stream and web runs have nobody to ask, so they end here.
    const RunnerState &s = state();
    if (s.ocReport || s.webMode)
        return;
    OfferLinkedDocuments(s.request, reportMailRun().document, previewed);
}

// Export and mail (Email set): true when the run goes on to the archive.
bool exportAndMail(Tfm &form, const report::PreparedReport &pages, bool preparedReport)
{
    RunnerState &s = state();
    const TRepInfo &r = s.request;
    const QString extension = ExportExtension(r.ExportType);
    s.exportPath = MakeExportFileName(r, extension);
    // A web run that names both folder and extension gets exactly that path, without the
    // replacement of characters MakeExportFileName applies.
    if (s.webMode && !r.ExportFileName.trimmed().isEmpty() && !folderOf(r.ExportFileName).isEmpty()
        && !fileExtension(r.ExportFileName).isEmpty())
        s.exportPath = r.ExportFileName;
    form.ReportFileName = s.exportPath;
    if (!preparedReport && r.EmailTo.trimmed().compare(kExportOnly, Qt::CaseInsensitive) == 0) {
        QString target = s.exportPath;
        const QString cc = r.CCEmailTo.trimmed();
        const core::TdmModule *dm = core::dmModule();
        const QString queueName = dm ? dm->QueueEmailFileName.trimmed() : QString();
        // In an export-only request the copy address holds the target path. With "out/x.pdf" and
        // the queue name "INV_7" the file becomes "out/INV_7.pdf"; without a queue name, or in a
        // web run, it is "out/x.pdf".
        if (!cc.isEmpty())
            target = (!queueName.isEmpty() && !s.webMode) ? folderOf(cc) + queueName + fileExtension(cc) : cc;
        writeExport(pages, target);
        NoteOutputOutcome(core::OutputOutcome::Exported);
        return true;
    }
    return exportAndSend(pages, preparedReport);
}

// Saves the prepared pages as an ".fp3" file. Main and sub-folder are made one after the other so
// that the message can say which of them failed.
void archive(Tfm &form)
{
    const TRepInfo &r = state().request;
    const QString root = appPath() + QStringLiteral("ArchiveFiles/");
    if (!QDir().mkpath(root)) {
        tell(kArchiveDirFailed);
        return;
    }
    if (!QDir().mkpath(root + r.ArchiveFolder)) {
        tell(QStringLiteral("Archive sub directory ") + r.ArchiveFolder + QStringLiteral(" could not be created"));
        return;
    }
    if (!form.Prepared)
        form.prepare();
    // The number is drawn only after the folders exist and the report is prepared, so a run that
    // fails earlier does not use one up.
    const qint64 n = common::GetNextGeneratorValue(QStringLiteral("REPORTARCHIVENO"), 1);
    form.Report->prepared().saveToFile(ArchiveFileName(r.ArchiveFolder, r.ArchiveRef, state().master, n));
}

// Handles an ".fp3" file, whose pages are finished: it needs no layout, script scan or engine, and
// it is not archived again.
void runPreparedReport(Tfm &form)
{
    const TRepInfo &r = state().request;
    report::PreparedReport pages;
    if (r.Email) {
        if (QFileInfo(r.FileName).isFile())
            pages = report::PreparedReport::fromFile(r.FileName);
        exportAndMail(form, pages, true);
        return;
    }
    try {
        // Whatever goes wrong while loading gives the same message and ends the run without
        // output.
        pages = report::PreparedReport::fromFile(r.FileName);
    } catch (const std::exception &) {
        tell(kFailedPrepared);
        return;
    }
    if (r.NoPreview)
        printPages(form, &pages);
    else
        showPreview(form, &pages);
}

void runDesigner(Tfm &form)
{
    const TRepInfo &r = state().request;
    report::DesignerSession &session = form.ReportDesigner;
    session.hostMode = hostMode();
    session.layout = &form.Layout;
    session.fileName = form.ReportFileName;
    session.templateFolder = core::GetReportsDirectory();
    session.onShow = [&form](report::DesignerControl &d) { form.ReportDesignerShow(d); };
    session.onSave = [&form](report::DesignerControl &d, bool saveAs) { return form.ReportDesignerSaveReport(d, saveAs); };
    session.onLoadTemplate = [&form](report::DesignerControl &d, const QString &t) { form.ReportLoadTemplate(d, t); };
    Q_UNUSED(r);
    // The data tree: the bound datasets with their fields, the declared
    // functions; the designer's preview prepares over the same data.
    const RunnerState &s = state();
    session.dataSets.clear();
    for (int i = 0; i < s.dataSets.size(); ++i) {
        report::DesignerDataSet ds;
        ds.name = s.dataSetNames.at(i);
        for (const report::ReportField &f : report::DbDataSetAdapter(*s.dataSets.at(i)).fields())
            ds.fields << f.name;
        session.dataSets.append(ds);
    }
    // This engine is never run. It exists only to turn the declared signatures into the list the
    // designer shows.
    report::ReportEngine declarations{report::Layout()};
    declareFunctions(declarations, s.webMode);
    session.functions = declarations.declaredFunctions();
    // The layout argument is ignored because session.layout already points to form.Layout, from
    // which buildEngine works. Exceptions are turned into the error text here, as the designer
    // expects an answer and not a throw.
    session.preparePreview = [&form](const report::Layout &, report::PreparedReport *pages, QString *error) {
        try {
            form.buildEngine();
            form.prepare();
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
            return false;
        }
        *pages = form.Report->prepared();
        return true;
    };
    QString error;
    if (!report::reportViewer().showDesigner(session, &error))
        tell(error);
}

// Prepares the report, on the desktop behind the progress form with its
// Cancel; false when the user cancelled, and then the run shows, prints,
// mails and archives nothing.
bool prepareWithProgress(Tfm &form)
{
    RunnerState &s = state();
    // Queue and web runs have nobody to press Cancel, and without a QApplication no widget can be
    // made, so these prepare without the progress form.
    if (core::run().QueueServiceMode || s.webMode || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        form.prepare();
        return true;
    }
    if (!form.Report)
        form.buildEngine();
    // Lives until this function returns. It is tied to the present engine, so the engine must be
    // built before it and must not be replaced meanwhile.
    report::PrepareProgress progress(*form.Report, s.request.OutputName.trimmed().isEmpty()
                                                       ? QStringLiteral("Preparing report")
                                                       : core::GetSemicolonItem(s.request.OutputName, 1));
    form.prepare();
    // A cancelled preparation returns from prepare normally, so the progress form has to be asked.
    form.Cancelled = progress.cancelled();
    return !form.Cancelled;
}

// Steps after the before script, with the form (webMode false) or with
// the components made in code for the web service.
void runBody(bool webMode)
{
    RunnerState &s = state();
    s.webMode = webMode;

    // Restores the shared state when runBody returns or throws. The screen name is saved as this
    // object is made, so it must stand before the assignment of the new name.
    struct Cleanup {
        ~Cleanup()
        {
            RunnerState &s = state();
            s.master = nullptr;
            // The lists are emptied before the form is deleted, because they contain the form's
            // own ParameterList.
            s.dataSets.clear();
            s.dataSetNames.clear();
            s.customVars.clear();
            delete s.form;
            s.form = nullptr;
            core::run().ReportProcessingScreen = previousScreen;
        }
        QString previousScreen = core::run().ReportProcessingScreen;
    } cleanup;
    if (s.request.frm)
        core::run().ReportProcessingScreen = s.request.frm->objectName();
    startMailSteps();
    s.form = new Tfm;
    Tfm &form = *s.form;
    const TRepInfo &r = s.request;

    form.ParameterList->close();
    // The table must be open before bindDataSets adds rows to it.
    form.ParameterList->open();
    // Parsed before the datasets are bound, since fillParameterList copies the custom variables
    // into the "SC_" table.
    if (!r.VarList.trimmed().isEmpty())
        s.customVars = core::ParseCommaText(r.VarList);
    bindDataSets(form);
    // Comes after the binding because the mail templates read the master's current row, which
    // needs an open dataset.
    workOutMailTexts();

    if (fileExtension(r.FileName).compare(QStringLiteral(".fp3"), Qt::CaseInsensitive) == 0) {
        runPreparedReport(form);
        return;
    }
    if (s.webMode) {
        if (QFileInfo(r.FileName).isFile())
            form.Layout = report::Layout::fromFile(r.FileName);
        form.ReportFileName = r.FileName;
    } else {
        loadLayout(form);
    }
    addDeclarations(form);
    // Sorting now means that the datasets already have their order when the pages are first made.
    preScan(form.Layout);

    // The designer ends the run: e-mail, print and archive settings of the request have no effect
    // here.
    if (r.Editor) {
        runDesigner(form);
        return;
    }
    // The request's printer counts only for a layout that leaves the choice open with "Default"; a
    // printer named in the layout wins.
    if (!r.PrinterName.trimmed().isEmpty() && r.PrinterName != QLatin1String("Default")
        && form.Layout.printerName == QLatin1String("Default"))
        form.Layout.printerName = r.PrinterName;
    form.buildEngine();

    bool archiveAfter = r.Archive;
    if (r.Email) {
        if (!prepareWithProgress(form))
            return;
        // The export has to stand left of the "and": the other way round, a request without
        // archiving would skip the export and the mail.
        archiveAfter = exportAndMail(form, form.Report->prepared(), false) && r.Archive;
    } else if (r.NoPreview) {
        if (!prepareWithProgress(form))
            return;
        // Linked documents are offered only when the report really went to the printer, not after
        // a cancelled dialog.
        if (printPages(form, &form.Report->prepared()))
            offerLinkedDocuments(false);
    } else if (s.ocReport && !s.webMode) {
        if (!prepareWithProgress(form))
            return;
        // An OC_REPORT run hands over its pages as bytes and opens no window, yet counts as shown.
        ActivityPreviewStream() = form.Report->prepared().toBytes();
        NoteOutputOutcome(core::OutputOutcome::Shown);
    } else {
        if (!prepareWithProgress(form))
            return;
        if (showLayoutPreview(form))
            offerLinkedDocuments(true);
    }
    if (archiveAfter)
        archive(form);
}

void runOnce(const TRepInfo &Request)
{
    RunnerState &s = state();
    // The whole state is reset before the request is copied, so Request must not refer to
    // state().request itself.
    s = RunnerState{};
    s.request = Request;
    s.ocReport = Request.RequestingSource == kOcReport;
    s.master = Request.DS;
    ReportRequest() = Request;
    // A script that answers false ends the run before the form or any dataset is touched.
    if (!runBeforeScript(s.request))
        return;
    if (core::run().WebServiceMode)
        RunReportWithoutForm(s.request);
    else
        runBody(false);
}

} // namespace

// Runs a request in web mode without a before script. It sets request and master itself, so it can
// be called on its own as well as from runOnce.
void RunReportWithoutForm(const TRepInfo &Request)
{
    state().request = Request;
    state().master = Request.DS;
    runBody(true);
}

ReportBeforeScript &ReportBeforeScriptValues()
{
    static ReportBeforeScript values;
    return values;
}

void ClearQueueEmailTexts()
{
    // WorkOutQueueEmailTexts keeps an old text when a template gives nothing, so the texts must be
    // cleared between two queue entries or the second could carry the first one's.
    if (core::TdmModule *dm = core::dmModule()) {
        dm->QueueEmailSubject.clear();
        dm->QueueEmailBody.clear();
        dm->QueueEmailFileName.clear();
    }
}

// The outer entry of a run. It refuses a second report while one is open, since both would share
// the same state, and tells a ReportError as a message; other exceptions go on to the caller after
// the cleanup.
void RunReportWithForm(const TRepInfo &Request)
{
    if (IsReportFormOpen()) {
        tell(kAlreadyRunning, core::MsgKind::Information);
        return;
    }
    try {
        runOnce(Request);
    } catch (const report::ReportError &e) {
        tell(e.message());
    }
}

// Makes the runner reachable by name for callers that pass a map. Only file name and copies are
// read; the rest keeps its defaults, so the report is previewed. A missing "Copies" means one.
void RegisterReportRunner()
{
    core::RegisterOpenRoutine(QStringLiteral("PrepareAndRunReport"), [](const QVariantList &args) {
        const QVariantMap request = args.value(0).toMap();
        TRepInfo r;
        r.FileName = request.value(QStringLiteral("ArchiveFileName")).toString();
        r.Copies = request.value(QStringLiteral("Copies"), 1).toInt();
        r.DeviceIndex = dcScreen;
        RunReport(r);
        return QVariant();
    });
}

} // namespace reporting
