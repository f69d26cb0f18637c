#include "scripting/editor/scripteditorrules.h"

#include "scripting/customscripts.h"
#include "scripting/scriptingservices.h"

#include "scripting/acclink/dmaccscripter.h"

#include "common/existencetests.h"
#include "common/lookuppickers.h"
#include "common/rowreads.h"
#include "core/dbversion.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace scripting {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines as the editor holds them, whatever line ends the text came with.
QStringList textLines(const QString &Text)
{
    QString t = Text;
    t.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// The first line of a text, ended by CR LF, LF or a lone CR.
QString firstLine(const QString &Text)
{
    const qsizetype end = Text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? Text : Text.left(end);
}

QList<EventStub> dataScreenStubs()
{
    return {
        {QStringLiteral("procedure DataScreenObjectClick(ObjectID: Integer);"),
         {QStringLiteral("  {This procedure is fired when an object on the top graphical interface"),
          QStringLiteral("  is clicked, use the ObjectID to identify the object that was clicked}")}},
        {QStringLiteral("procedure DataScreenOnValueEntered(QuestionIndex: Integer; Value: String);"),
         {QStringLiteral("  {This procedure is fired when the enter key is pressed after entering or scanning a value,}"),
          QStringLiteral("  {after calling DataScreenQuestion you can process the answer or response here}")}},
        {QStringLiteral("procedure DataScreenOnCtrlKey(QuestionIndex: Integer; KeyNumber: Integer);"),
         {QStringLiteral("  {This procedure is fired when the control (Ctrl) key is pressed together}"),
          QStringLiteral("  {with an alpha key, use it for your own keyboard shortcuts within the script}")}},
    };
}

QList<EventStub> editViewStubs()
{
    auto stub = [](const char *declaration, const char *comment) {
        return EventStub{QLatin1String(declaration), {QLatin1String(comment)}};
    };
    return {
        stub("procedure DetailButtonClick(ButtonIndex: Integer; ButtonCaption: String);",
             "  {This procedure is fired when a Custom Entry Button is clicked}"),
        stub("procedure DetailNewRecord(DataSet: TpFIBDataSet);",
             "  {This procedure is fired when a new record is added in the Detail Tab}"),
        stub("procedure DetailBeforeDelete(DataSet: TpFIBDataSet);",
             "  {This procedure is fired before deletion of a record in the Detail Tab}"),
        stub("procedure DetailBeforePost(DataSet: TpFIBDataSet);",
             "  {This procedure is fired before Post/Save of a record in the Detail Tab}"),
        stub("procedure LinesNewRecord(DataSet: TpFIBDataSet);",
             "  {This procedure is fired when a new record is added in the Lines Tab}"),
        stub("procedure LinesBeforeDelete(DataSet: TpFIBDataSet);",
             "  {This procedure is fired before deletion of a record in the Lines Tab}"),
        stub("procedure LinesBeforePost(DataSet: TpFIBDataSet);",
             "  {This procedure is fired before Post/Save of a record in the Lines Tab}"),
        stub("procedure DetailFocusedItemChanged(FocusedFieldName: String; PrevFocusedFieldName: String);",
             "  {This procedure is fired when moving from one Field to another in the Detail Tab}"),
        stub("procedure LinesFocusedItemChanged(FocusedFieldName: String; PrevFocusedFieldName: String);",
             "  {This procedure is fired when moving from one Field to another in the Lines Tab}"),
        stub("procedure DetailValidate(DisplayValue: Variant; AField: TField);",
             "  {This procedure is fired when moving off a Field (or pressing enter key) after editing in the Detail Tab}"),
        stub("procedure DetailCustomLookupButtonClick(DisplayValue: Variant; AField: TField);",
             "  {This procedure is fired when clicking on the button of a custom lookup}"),
        stub("procedure LinesValidate(DisplayValue: Variant; AField: TField);",
             "  {This procedure is fired when moving off a Field (or pressing enter key) after editing in the Lines Tab}"),
        stub("procedure LinesCustomLookupButtonClick(DisplayValue: Variant; AField: TField);",
             "  {This procedure is fired when clicking on the button of a custom lookup}"),
        stub("procedure ReportMenuItemClicked(MenuIndex: Integer);",
             "  {This procedure is fired when clicking on a Reports Menu item}"),
        stub("procedure RelatedMenuItemClicked(MenuIndex: Integer);",
             "  {This procedure is fired when clicking on a Related Menu item}"),
        stub("procedure TabChange(TabIndex: Integer);", "  {This procedure is fired when a Tab is changed}"),
        stub("procedure ListConditionClick(Checked: Boolean);",
             "  {This procedure is fired when the list conditon checkBox is clicked when the function ListCondition "
             "is used}"),
    };
}

// "procedure Name" of a declaration line.
QString procedureHead(const QString &Declaration)
{
    const qsizetype open = Declaration.indexOf(QLatin1Char('('));
    return open < 0 ? Declaration : Declaration.left(open);
}

} // namespace

const QStringList &ScriptStyles()
{
    static const QStringList styles{kStyleStandard,       kStyleRelated,    kStyleScreenData, kStyleOrder,
                                    kStyleAccountingLink, kStyleCustomDataScreen, kStyleApi, kStyleEditView,
                                    kStyleSystemAction,   kStyleWebService, kStyleBeforeReport};
    return styles;
}

QString NewScriptText()
{
    return QStringLiteral("begin\r\n\r\nend.");
}

bool IsBlankOrNewScriptText(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return true;
    QStringList lines = textLines(Text.trimmed());
    for (QString &l : lines)
        l = l.trimmed();
    return lines == QStringList{QStringLiteral("begin"), QString(), QStringLiteral("end.")};
}

// clang-format off
StyleLayout StyleLayoutFor(const QString &Style, bool MakerInstallation)
{
    StyleLayout l;
    if (Style == kStyleStandard) {
        l.HelpText = QStringLiteral("This style script will be available in the Custom menu");
        l.NoteShown = false;
    } else if (Style == kStyleRelated) {
        l.HelpText = QStringLiteral("This style script will run from the related button menu of the screen you have selected");
        l.RelatedScreenShown = true;
    } else if (Style == kStyleScreenData) {
        l.HelpText = QStringLiteral("This style script can be attached to a tables (Insert Update or Delete) functions within a screen set under File->System Configuration->Screen Data Scripts");
        l.AllUsersForced = true;
    } else if (Style == kStyleOrder) {
        l.HelpText = QStringLiteral("This style script will add a button on a screen you attach it to in File->System Configuration->Order Scripts. If mandatory then you will not be able to print order until button is clicked");
        l.AllUsersForced = true;
        l.MandatoryShown = true;
    } else if (Style == kStyleAccountingLink) {
        l.HelpText = QStringLiteral("This style script will be used when linking to an accounting system as defined in System Settings");
        l.AllUsersForced = true;
    } else if (Style == kStyleCustomDataScreen) {
        l.HelpText = QStringLiteral("This style script will create an data entry or view screen suited for barcode scanner and or touchscreen according to the script code for various uses including shop floor data collection, graphical location view etc");
        l.DataScreenFileShown = true;
    } else if (Style == kStyleSystemAction) {
        l.HelpText = QStringLiteral("This style script can be used to add custom functionality prior to a standard system action being fired");
        l.SystemActionShown = true;
    } else if (Style == kStyleEditView) {
        l.AllUsersForced = true;
    } else if (Style == kStyleApi) {
        l.HelpText = QStringLiteral("This style script is just to prevent showing in the Custom menu, as an API call can also be done with a standard script if you intend for it to also be run via the Custom menu");
    } else if (Style == kStyleWebService) {
        l.HelpText = QStringLiteral("This style script is to prevent showing in the Custom menu, and prevent the use of functions in the script that so any User Interface as they are not suitable for Web Services");
        l.TemplateShown = MakerInstallation;
    } else if (Style == kStyleBeforeReport) {
        l.HelpText =
            QStringLiteral("This style script can be used to add custom functionality prior to a report being generated");
    }
    return l;
}
// clang-format on

const QList<EventStub> &EventStubsFor(const QString &Style)
{
    static const QList<EventStub> dataScreen = dataScreenStubs();
    static const QList<EventStub> editView = editViewStubs();
    static const QList<EventStub> none;
    if (Style == kStyleCustomDataScreen)
        return dataScreen;
    if (Style == kStyleEditView)
        return editView;
    return none;
}

QString AddEventStubs(const QString &Text, const QString &Style)
{
    QStringList lines = textLines(Text);
    for (const EventStub &stub : EventStubsFor(Style)) {
        // Case matters: a declaration written "Procedure" still gets its stub.
        if (lines.join(QLatin1Char('\n')).contains(procedureHead(stub.Declaration)))
            continue;
        QStringList block{stub.Declaration, QStringLiteral("begin")};
        block << stub.Comments << QStringLiteral("end;") << QString();
        lines = block + lines;
    }
    return lines.join(kCrLf);
}

bool ScriptNameTaken(const QString &Name, const QVariant &Key)
{
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 SYSUNIQUEID from CUSTOMSCRIPTS where UPPER(SCRIPTDESCRIPTION)=UPPER(:NAME) "
                       "and (cast(:SYSUNIQUEID as bigint) is null or SYSUNIQUEID<>:SYSUNIQUEID)"),
        {{QStringLiteral("NAME"), Name}, {QStringLiteral("SYSUNIQUEID"), Key}});
    return row.Found;
}

ScriptSaveResult PrepareScriptSave(const ScriptSaveInput &Input)
{
    ScriptSaveResult r;
    // 1.
    if (Input.Name.trimmed().isEmpty()) {
        r.Error = kEnterScriptName;
        return r;
    }
    // 2. Every caller finds a script by its name in any letter case, so no
    // two may share one, whether the second is new or renamed.
    if (ScriptNameTaken(Input.Name, Input.IsNew ? QVariant() : Input.Key)) {
        r.Error = kDuplicatesNotAllowed;
        return r;
    }
    // 3.
    r.UserName = Input.AllUsers ? kAllUsers : Input.UserName;
    // 4.
    if (Input.Style == kStyleRelated) {
        if (Input.RelatedScreen.trimmed().isEmpty()) {
            r.Error = kSelectRelatedScreen;
            return r;
        }
        r.RelatedScreen = Input.RelatedScreen;
    }
    // 5-6. An enciphered text is never touched.
    if (Input.EditorEnabled)
        r.CustomScript = AddEventStubs(Input.EditorText, Input.Style);
    return r;
}

ScriptPreferences ReadScriptPreferences()
{
    ScriptPreferences p;
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase)
        return p;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select DISABLECODECOMPLETION, LOCALWEBSERVICEPORT, WEBSERVICEHOST, WEBSERVICEPORT "
                               "from CUSTOMSCRIPTPREFERENCES"),
                dm->ReadTransaction);
    q.execute();
    int rows = 0;
    QVariantList values;
    while (q.next() && ++rows <= 2)
        if (rows == 1)
            values = {q.value(0), q.value(1), q.value(2), q.value(3)};
    if (rows != 1)
        return p;
    p.DisableCodeCompletion = values.at(0).toBool();
    p.LocalWebServicePort = values.at(1).toInt() == 0 ? 80 : values.at(1).toInt();
    p.WebServiceHost = values.at(2).toString();
    p.WebServicePort = values.at(3).toInt();
    return p;
}

QString RemoteWebServiceAddress(const QString &Host, const QString &Port, const QString &ScriptName)
{
    QString address = QStringLiteral("http://") + Host.trimmed();
    if (Port.trimmed() != QLatin1String("80"))
        address += QLatin1Char(':') + Port.trimmed();
    return address + QStringLiteral("/?script=") + ScriptName;
}

QString LocalWebServiceAddress(int Port, const QString &ScriptName)
{
    if (Port == 0 || Port == 80)
        return QStringLiteral("http://127.0.0.1/?script=") + ScriptName;
    return QStringLiteral("http://127.0.0.1:") + QString::number(Port) + QStringLiteral("/?script=") + ScriptName;
}

QString QuotedScriptText(const QString &Text)
{
    QString t = Text;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QStringList HtmlFileScript(const QStringList &HtmlLines)
{
    QStringList s{QStringLiteral("var"), QStringLiteral("  HTML: TStringlist;"), QStringLiteral("begin"),
                  QStringLiteral("  HTML := TStringlist.Create;"), QStringLiteral("  try")};
    for (const QString &line : HtmlLines)
        s << QStringLiteral("    HTML.Add('") + QuotedScriptText(line) + QStringLiteral("');");
    s << QStringLiteral("    WS_RESPONSE := HTML.Text;") << QStringLiteral("  finally")
      << QStringLiteral("    HTML.Free;") << QStringLiteral("  end;") << QStringLiteral("end.");
    return s;
}

QStringList InsertHtmlLines(const QString &ListName, const QString &Html)
{
    QStringList s;
    QStringList lines = textLines(Html);
    // The line end after the last line starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        s << QStringLiteral("    ") + ListName + QStringLiteral(".Add('") + QuotedScriptText(line)
                 + QStringLiteral("');");
    return s;
}

std::optional<RaisedVersion> RaiseScriptVersion(const QString &Text)
{
    const QString header = firstLine(Text);
    if (!header.contains(QLatin1String("Version="), Qt::CaseInsensitive))
        return std::nullopt;
    const QString old = GetScriptHeaderValue(header, QStringLiteral("Version"));
    if (old.trimmed().isEmpty())
        return std::nullopt;
    const QLocale &locale = core::run().RunFormatSettings.locale;
    db::Decimal number;
    if (!db::Decimal::fromLocaleString(old.trimmed(), locale, &number)
        && !db::Decimal::fromLocaleString(old.trimmed(), QLocale::c(), &number))
        return std::nullopt;
    const db::Decimal raised = (number + db::Decimal::parse(QStringLiteral("0.1"))).normalized();
    QString shown = raised.toLocaleString(locale, raised.scale(), false);
    QString newHeader = header;
    newHeader.replace(QStringLiteral("Version=") + old, QStringLiteral("Version=") + shown, Qt::CaseInsensitive);
    RaisedVersion r;
    r.Text = newHeader + Text.mid(header.size());
    r.FileName = GetScriptOriginalName(header).remove(QLatin1Char(' ')).toLower() + QStringLiteral(".txt");
    return r;
}

std::optional<TemplateEntry> FindTemplateEntry(const QString &IndexText, const QString &Name)
{
    for (const QString &line : textLines(IndexText)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.trimmed().isEmpty() || eq <= 0 || line.left(eq) != Name)
            continue;
        const QStringList items = line.mid(eq + 1).split(QLatin1Char(';'));
        TemplateEntry e;
        e.Name = Name;
        e.Style = items.value(0);
        e.Category = items.value(1);
        e.Link = items.value(2);
        e.Description = items.value(3);
        e.Version = items.value(4);
        e.RequiredScripts = items.value(5);
        return e;
    }
    return std::nullopt;
}

QString ScriptTemplateIndexAddress()
{
    const QString set = core::InstallationSetting(QStringLiteral("ScriptTemplateIndexAddress")).trimmed();
    return set.isEmpty() ? core::MakerPageUrl(QStringLiteral("/downloads/tarvane/templates/templates.txt")) : set;
}

QString ScriptTemplateFolderAddress()
{
    const QString set = core::InstallationSetting(QStringLiteral("ScriptTemplateFolderAddress")).trimmed();
    return set.isEmpty() ? core::MakerPageUrl(QStringLiteral("/downloads/tarvane/templates/")) : set;
}

namespace {

// A template's text, only as the maker signed it for its version.
bool fetchTemplateText(const QString &Link, const QString &Version, QString &Text)
{
    QByteArray body;
    QString error;
    if (!core::FetchSignedDownload(ScriptTemplateFolderAddress() + Link, Version, body, error)) {
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    Text = QString::fromUtf8(body);
    return true;
}

} // namespace

bool PickScriptTemplate(const QString &ScriptName, const QString &Style, const QString &HeaderName,
                        TemplateChoice &Choice)
{
    // 1.
    if (!core::IsInternetConnected()) {
        core::ShowMessageDialog(kInternetNotAvailable, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // 3.
    QByteArray index;
    QString error;
    if (!core::FetchDownload(ScriptTemplateIndexAddress(), index, error)) {
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    Choice.IndexText = QString::fromUtf8(index);
    // 4. An update offers only the template its header names.
    Choice.Name = HeaderName;
    if (!common::SelectScriptTemplate(ScriptName, Style, Choice.IndexText, Choice.Name, Choice.Link, Choice.Category,
                                      Choice.Description, Choice.TemplateVersion, Choice.CurrentVersion,
                                      Choice.RequiredScripts)
        || Choice.Name.isEmpty())
        return false;
    // 5.
    return fetchTemplateText(Choice.Link, Choice.TemplateVersion, Choice.Text);
}

void InstallRequiredTemplates(const TemplateChoice &Choice)
{
    if (Choice.RequiredScripts.trimmed().isEmpty())
        return;
    QString selected;
    if (!common::SelectRequiredTemplates(Choice.IndexText, Choice.RequiredScripts, selected))
        return;
    for (const QString &line : textLines(selected)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QStringList items = line.mid(eq + 1).split(QLatin1Char(';'));
        const QString style = items.value(0), category = items.value(1), description = items.value(2),
                      link = items.value(3), version = items.value(4);
        QString text;
        if (common::CheckRowCountByKey(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("SCRIPTDESCRIPTION"), name,
                                       QStringLiteral("Exists"))) {
            if (core::ShowMessageDialog(QStringLiteral("The script (") + name
                                            + QStringLiteral(") already exists, do you wish to overwrite it?"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                != ui::mrYes)
                continue;
            if (fetchTemplateText(link, version, text))
                UpdateCustomScript(name, text, style, category, description);
        } else if (fetchTemplateText(link, version, text)) {
            InsertCustomScript(name, text, style, category, description);
        }
    }
}

void WriteScriptFile(const QString &Path, const QString &Text)
{
    QFile f(Path);
    const QByteArray bytes = Text.toUtf8();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Unable to write %1: %2").arg(Path, f.errorString()).toStdString());
}

QString SaveAccountingLinkScript(const QString &Name, const QString &Text)
{
    QByteArray code;
    // A text that does not compile would store an empty ledger script and
    // stop every posting: it is refused with its message instead.
    if (const std::optional<script::CompileError> error = CompileAccountingScript(Text, code)) {
        core::ShowMessageDialog(error->message() + QStringLiteral(" at ") + error->positionText(),
                                core::MsgKind::Error, ui::BtnOK);
        return QStringLiteral("Not Saved!");
    }
    QBuffer stream(&code);
    stream.open(QIODevice::ReadOnly);
    return SetLedgerScript(Name.trimmed(), stream) ? QStringLiteral("Saved") : QStringLiteral("Not Saved!");
}

void RunAccountingLinkCode(const QByteArray &Code, bool SyntaxCheck)
{
    QByteArray bytes = Code;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    RunAccountingScript(QString(), stream, 0, 0, SyntaxCheck);
}

void ExportWebServiceTemplates(const QString &Path)
{
    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet rows(dm->IBDatabase);
    rows.setTransaction(dm->ReadTransaction);
    rows.setSelectSql(QStringLiteral("Select * from CUSTOMSCRIPTS where SCRIPTSTYLE='Web Service' and ISTEMPLATE=1"));
    rows.open();
    db::MemTable table;
    for (const db::FieldDef &def : rows.fieldDefs())
        table.addField(def);
    table.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        table.append();
        for (int n = 0; n < rows.fieldCount(); ++n)
            table.field(n).setValue(rows.field(n).value());
        table.post();
    }
    rows.close();
    table.saveToFile(Path);
}

void StartDataScreenDesigner(const QString &FileName)
{
    QString program = core::InstallationSetting(QStringLiteral("DataScreenDesigner")).trimmed();
    if (program.isEmpty())
        program = core::run().AppPath + QStringLiteral("tvndesigner");
    if (!QFileInfo::exists(program))
        return;
    // The file is the program's one argument, never part of a command line.
    QProcess::startDetached(program, {FileName});
}

} // namespace scripting
