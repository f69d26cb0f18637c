/*
 * Holds the helpers that output code calls one at a time: folder and path checks, plain text
 * printing, variant conversions, HTML extraction, and small database and script calls.
 * AllowedFoldersOfSetting yields resolved folder paths in the form PathInFolders compares against.
 * PrintTextLines picks the printer and leaves the page work to PrintTextLinesOn, turning its
 * PrinterIOError into a message and false. The three conversions share one test for blank values
 * and one exception for values that do not convert. No state is kept here between calls.
 */
#include "reporting/outpututilities.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace reporting {

QStringList AllowedFoldersOfSetting(const QString &SettingName)
{
    const QString text = settings::readString(settings::Hive::LocalMachine,
                                              settings::productKey() + QLatin1Char('\\') + SettingName);
    QStringList folders;
    // A line ending of "\r\n" is two separators in a row; the empty piece between them is skipped.
    for (QString folder : text.split(QRegularExpression(QStringLiteral("[;\\r\\n]")), Qt::SkipEmptyParts)) {
        folder = folder.trimmed();
        if (folder.isEmpty())
            continue;
        const QString canonical = QFileInfo(core::ExpandPath(folder)).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, and isDir drops an entry that
        // names a file.
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
            folders << canonical;
    }
    return folders;
}

bool PathInFolders(const QString &Path, const QStringList &Folders)
{
    if (Path.trimmed().isEmpty())
        return false;
    const QFileInfo info(Path);
    const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // The added "/" makes the match stop at a whole folder name: "/data/out" admits
    // "/data/out/a.txt" but not "/data/output/a.txt". The folder itself does not count as inside.
    for (const QString &folder : Folders)
        if (!folder.isEmpty() && real.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}


PrintedText PrintTextLinesOn(QPrinter &Printer, const QStringList &Lines)
{
    PrintedText printed;
    QPainter painter;
    if (!painter.begin(&Printer))
        throw PrinterIOError("the printer could not be opened");
    // The style hint lets Qt pick another fixed-width font when "Monospace" is not installed, so
    // text laid out in columns stays aligned.
    QFont font(QStringLiteral("Monospace"), 10);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    const int pageHeight = painter.viewport().height();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    printed.Pages = 1;
    // drawText takes y as the baseline, so starting at 0 would put the first line above the page.
    int y = lineHeight;
    for (const QString &line : Lines) {
        // The test comes before drawing, so a new page starts only when a line needs it. With a
        // page height of 1000 and a line height of 20, baselines run from 20 to 980, which is 49
        // lines; the 50th goes to the next page. An empty list still gives one blank page.
        if (y > pageHeight - lineHeight) {
            if (!Printer.newPage())
                throw PrinterIOError("the printer refused a new page");
            ++printed.Pages;
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
        ++printed.Lines;
    }
    // The job is ended here rather than in the painter's destructor, which could not report a
    // failure.
    if (!painter.end())
        throw PrinterIOError("the print job failed");
    return printed;
}

bool PrintTextLines(const QStringList &Lines)
{
    // Blank text counts as printed, even when there is no printer.
    if (Lines.join(QString()).trimmed().isEmpty())
        return true;
    try {
        // A missing default printer is thrown into the catch below, so the user gets the same
        // message as for a failed job.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw PrinterIOError("there is no default printer");
        QPrinter printer(info);
        PrintTextLinesOn(printer, Lines);
        return true;
    } catch (const PrinterIOError &) {
        core::ShowMessageDialog(kErrorPrintingText, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
}

void ClearOutputQueueLog()
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from OUTPUTQUEUELOG"), {}, &t);
    });
}

namespace {

// Text made only of spaces is not blank here: the conversions trim it, fail to parse it and throw.
bool blank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Being noreturn, it lets the conversions use the value straight after a failed check without a
// return of their own. Invalid variants never get here, because blank catches them first.
[[noreturn]] void notConvertible(const QVariant &v, const char *to)
{
    throw std::invalid_argument(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                    .arg(QString::fromLatin1(v.typeName()), QString::fromLatin1(to))
                                    .toStdString());
}

} // namespace

bool VariantToBoolean(const QVariant &Value)
{
    if (blank(Value))
        return false;
    if (Value.typeId() == QMetaType::QString) {
        const QString t = Value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double n = t.toDouble(&ok);
        if (!ok)
            notConvertible(Value, "Boolean");
        return n != 0;
    }
    if (!Value.canConvert<bool>())
        notConvertible(Value, "Boolean");
    return Value.toBool();
}

double VariantToFloat(const QVariant &Value)
{
    if (blank(Value))
        return 0;
    bool ok = false;
    const double d = Value.typeId() == QMetaType::QString ? Value.toString().trimmed().toDouble(&ok)
                                                          : Value.toDouble(&ok);
    if (!ok)
        notConvertible(Value, "Double");
    return d;
}

// Text and numbers follow different rules: the text "2.5" throws, while the number 2.5 rounds to 2
// and 3.5 to 4.
int VariantToInteger(const QVariant &Value)
{
    if (blank(Value))
        return 0;
    // A flag counts as this system stores flags: 1 or 0.
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool() ? 1 : 0;
    bool ok = false;
    if (Value.typeId() == QMetaType::QString) {
        const int n = Value.toString().trimmed().toInt(&ok);
        if (!ok)
            notConvertible(Value, "Integer");
        return n;
    }
    // The range is checked before the cast, since casting a double that does not fit an int is
    // undefined. The check uses the unrounded value, so 2147483647.4 throws.
    const double d = Value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        notConvertible(Value, "Integer");
    // Numbers round as the conversion does: half to even.
    return int(std::nearbyint(d));
}

QString AddTrailingBackslash(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

// Works by whole lines, so text sharing a line with either mark is lost: "<body>", "Hi", "</body>"
// on three lines gives "Hi" and a line break.
QString ExtractHtmlBody(const QString &Html)
{
    const QStringList lines = Html.split(QLatin1Char('\n'));
    QString body;
    bool inBody = false;
    for (QString line : lines) {
        // Splitting at "\n" leaves the "\r" of Windows line endings; without this they would end
        // up in the result.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString upper = line.toUpper();
        const bool opens = upper.contains(QLatin1String("<BODY>"));
        const bool closes = upper.contains(QLatin1String("</BODY>"));
        if (!inBody) {
            // The closing mark is tested before the opening one, which is why a line holding both
            // gives an empty result.
            if (closes)
                return QString();
            if (opens)
                inBody = true;
            continue;
        }
        if (closes)
            return body;
        body += line + QLatin1Char('\n');
    }
    // No closing line: nothing lies between the two marks.
    return QString();
}

QString GetSectionHTML(const QString &SectionName)
{
    // Reads inside the company read transaction, so nothing is committed here, and only the first
    // matching row is used.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select SECTIONHTML from RETURN_SECTIONHTML where sectionname=:sectionname"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("sectionname"), SectionName);
    q.execute();
    if (!q.next())
        return QString();
    const QString html = db::resolveBlob(q.value(0)).toString();
    q.close();
    return html;
}

void RunNamedScript(const QString &ScriptName, const QString &ScriptText)
{
    // The host takes the text first and the name second, the reverse of this function; both are
    // strings, so the compiler would not catch a swap.
    core::scriptHost().RunGeneralScript(ScriptText, ScriptName);
}

} // namespace reporting
