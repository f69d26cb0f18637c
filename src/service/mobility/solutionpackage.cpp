/*
 * Packs one employee's mobile tables into a single table stream and posts it to the web API.
 * PostSolutionPackage leads the way: it builds the package, then settles the base address, then
 * composes the query and judges the answer. Building asks the database for a name=source list and
 * runs one select per entry, the result becoming a binary value in a row of the outer table. A
 * request that gets no answer ends in an exception, while an error status comes back as an
 * ordinary answer for the caller to test.
 */
#include "service/mobility/solutionpackage.h"

#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"
#include "platform/net/httpclient.h"

#include <QApplication>
#include <QHostAddress>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

namespace service {

namespace {

constexpr int kSolutionTimeoutMs = 30000;
// These are compared with the name side of a list entry, in any letter case, and decide the shape
// of its select; the source side still says what is read.
const QString kGeneralEntry = QStringLiteral("MOBILEGENERAL");
const QString kServiceOpeningEntry = QStringLiteral("MOBILESERVICEOPENING");

QString withoutTrailingSlashes(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

bool isLoopbackHost(const QString &Host)
{
    if (Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses literal addresses and does not resolve names, so any name but localhost
    // leaves it null and counts as not loopback, even if it would resolve to this computer.
    const QHostAddress address(Host);
    return !address.isNull() && address.isLoopback();
}

// A source of the list goes into the statement as a name: only a plain
// identifier, quoted as the catalogue keeps it, so that no list entry can
// be more than one table or procedure.
QString quotedSource(const QString &Source)
{
    // One letter and up to 62 further characters, so 63 at most. Quotes, spaces, brackets and
    // semicolons do not match.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(Source).hasMatch())
        throw core::RecordRefused(QStringLiteral("The mobile table list names an unusable source: ") + Source);
    // A quoted name is matched by its exact case, hence the upper case: mobjobs goes into the
    // statement as "MOBJOBS".
    return QLatin1Char('"') + Source.toUpper() + QLatin1Char('"');
}

// A column of unknown type travels as text, so that it still has a field in the stream; the other
// types pass unchanged.
db::FieldType packageType(db::FieldType type)
{
    return type == db::FieldType::Unknown ? db::FieldType::VarChar : type;
}

// Every row of the statement as one table stream.
QByteArray rowsAsTableStream(const QString &Sql, const QString &Employee)
{
    // Sql has to contain the :EMPLOYEE parameter, as the three forms made in BuildSolutionPackage
    // do.
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("EMPLOYEE"), Employee);
    q.execute();
    db::MemTable table;
    const QVector<db::ColumnInfo> &columns = q.columns();
    for (const db::ColumnInfo &c : columns) {
        // Tested on the type the query reports, before packageType maps it; columns other than
        // VarChar and Char are added with length 0.
        const bool text = c.type == db::FieldType::VarChar || c.type == db::FieldType::Char;
        table.addField(c.name, packageType(c.type), text ? c.charLength : 0, c.scale);
    }
    table.open();
    table.disableControls();
    // One buffer serves every row. The fields were added in column order, so index i means the
    // same column in the query and in the table. A result without rows still gives a stream of its
    // columns.
    QVector<QVariant> values(columns.size());
    while (q.nextInto(values.data())) {
        table.append();
        for (int i = 0; i < values.size(); ++i)
            table.field(i).setValue(values.at(i));
        table.post();
    }
    table.enableControls();
    return db::saveTableStream(table, false);
}

QString statusLine(int Status)
{
    return QStringLiteral("HTTP error %1").arg(Status);
}

SolutionAnswer solutionRequest(const QString &Method, const QString &Url, const QByteArray &Body)
{
    net::HttpClientOptions options;
    options.connectTimeoutMs = kSolutionTimeoutMs;
    options.timeoutMs = kSolutionTimeoutMs;
    options.basicAuthentication = true;
    options.caFile = core::CompanionApiCAFile();
    net::HttpClient client(options);
    const net::HttpAnswer answer = client.send(Method, Url, Body, QString());
    // Stored before the test for an answer, so a failed transport also replaces the code left by
    // the request before it.
    net::SetLastResponseCode(answer.status);
    if (!answer.answered())
        throw SolutionTransportError(answer.error.isEmpty() ? QStringLiteral("No answer from ") + Url : answer.error);
    SolutionAnswer result{answer.status, QString::fromUtf8(answer.body)};
    // A 500 with a blank body reads "HTTP error 500". A 2xx answer with an empty body stays empty,
    // and SolutionPostAccepted then does not take it as accepted.
    if (!result.succeeded() && result.text.trimmed().isEmpty())
        result.text = statusLine(answer.status);
    return result;
}

} // namespace

// Base is written only on success and Refusal only on failure, so the caller must look at the
// result before using either.
bool CheckSolutionApiAddress(const QString &Address, QString &Base, QString &Refusal)
{
    QString typed = withoutTrailingSlashes(Address.trimmed());
    if (typed.isEmpty()) {
        Refusal = QString::fromLatin1(core::kCompanionApiAddressMissing);
        return false;
    }
    // This also applies to a bare "localhost:8080", which becomes an HTTPS address; plain HTTP has
    // to be typed out.
    if (!typed.contains(QLatin1String("://")))
        typed.prepend(QStringLiteral("https://"));
    // Strict mode makes a malformed address invalid, where the tolerant mode would try to repair
    // it.
    const QUrl url(typed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
    if (!allowed) {
        Refusal = QStringLiteral("The Halvern web API address must be an HTTPS address (plain HTTP only on this "
                                 "computer): ")
            + Address.trimmed();
        return false;
    }
    Base = typed;
    return true;
}

bool SolutionApiBaseForRequest(QString &Base)
{
    QString address = core::CompanionApiAddress();
    if (core::IsMakerCompany()) {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(QStringLiteral("Enter debug API Host"));
        dialog.setLabelText(QStringLiteral("Please enter host if debugging"));
        dialog.setInputMode(QInputDialog::TextInput);
        // Cancelling the dialog or leaving it blank keeps the installation's address. Whichever is
        // used goes through the same check below.
        if (dialog.exec() == QDialog::Accepted && !dialog.textValue().trimmed().isEmpty())
            address = dialog.textValue();
    }
    QString refusal;
    if (!CheckSolutionApiAddress(address, Base, refusal)) {
        core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    return true;
}

bool GetMobileSyncTableList(const QString &Employee, QString &Tables)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select PASSEDTABLES from MOBILEDATASYNCSA(:PASSEDEMPLOYEE, 1, 0)"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDEMPLOYEE"), Employee);
    q.execute();
    // Without a row the caller's Tables keeps its value; a null list in a row makes it empty and
    // still counts as success.
    if (!q.next())
        return false;
    Tables = q.value(0).toString();
    q.close();
    return true;
}

QString GetMobileServiceVersion()
{
    // Asked first because a select naming a column the database lacks would raise an error instead
    // of giving "0".
    if (!core::FieldExists(QStringLiteral("DATABASEINFO"), QStringLiteral("HALVERNSERVICEVERSION")))
        return QStringLiteral("0");
    const QString version = db::selectValue(core::companyDatabase(),
                                            QStringLiteral("select first 1 HALVERNSERVICEVERSION from DATABASEINFO"),
                                            {}, core::companyReadTransaction())
                                .toString()
                                .trimmed();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

QByteArray BuildSolutionPackage(const QString &Employee)
{
    QString tables;
    // If no list comes back, tables stays empty, the loop has nothing to do and the package is a
    // stream without rows.
    GetMobileSyncTableList(Employee, tables);
    db::MemTable package;
    package.addField(QStringLiteral("Tablename"), db::FieldType::VarChar, 100);
    package.addField(QStringLiteral("Tabledata"), db::FieldType::BlobBinary);
    package.open();
    for (const QString &item : tables.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = item.trimmed();
        if (entry.isEmpty())
            continue;
        // The first equals sign divides the entry: "JOBS = MOBJOBS" gives the name JOBS and the
        // source MOBJOBS. "JOBS" alone and "=MOBJOBS" are refused below, and "A=B=C" leaves the
        // source "B=C", which quotedSource refuses.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString name = entry.left(equals).trimmed();
        const QString source = equals < 0 ? QString() : entry.mid(equals + 1).trimmed();
        if (name.isEmpty() || source.isEmpty())
            throw core::RecordRefused(QStringLiteral("The mobile table list holds an entry that is not name=source: ")
                                      + entry);
        const QString from = quotedSource(source);
        QString sql;
        // The settings row is the employee's own: a package carries no
        // other employee's settings (their device passwords among them).
        if (name.compare(kGeneralEntry, Qt::CaseInsensitive) == 0)
            sql = QStringLiteral("select * from %1 where EMPLOYEENAME = :EMPLOYEE").arg(from);
        else if (name.compare(kServiceOpeningEntry, Qt::CaseInsensitive) == 0)
            sql = QStringLiteral("select * from %1(:EMPLOYEE)").arg(from);
        else
            sql = QStringLiteral("select * from %1(:EMPLOYEE, 1, 0)").arg(from);
        // Each source is a complete stream of its own inside the outer one. An error here leaves
        // the whole build, so a partial package is not returned.
        const QByteArray data = rowsAsTableStream(sql, Employee);
        package.append();
        package.fieldByName(QStringLiteral("Tablename")).setValue(name);
        package.fieldByName(QStringLiteral("Tabledata")).setValue(data);
        package.post();
    }
    return db::saveTableStream(package, false);
}

SolutionAnswer SolutionHttpGet(const QString &Url)
{
    return solutionRequest(QStringLiteral("GET"), Url, {});
}

SolutionAnswer SolutionHttpPost(const QString &Url, const QByteArray &Body)
{
    return solutionRequest(QStringLiteral("POST"), Url, Body);
}

// Starts with a slash and is appended straight to a base that has lost its trailing ones. Version
// 3 of a private solution gives solver=3 and solisprivate=1.
QString SolutionPostQuery(const SolutionUpload &Solution, int Version, const QString &ServiceVersion)
{
    return QStringLiteral("/postsolution?solid=") + core::EncodeURLText(Solution.solutionId)
        + QStringLiteral("&solver=") + core::EncodeURLText(QString::number(Version))
        + QStringLiteral("&solname=") + core::EncodeURLText(Solution.name)
        + QStringLiteral("&soldescription=") + core::EncodeURLText(Solution.description)
        + QStringLiteral("&halvernversion=") + ServiceVersion
        + QStringLiteral("&solisprivate=") + (Solution.isPrivate ? QStringLiteral("1") : QStringLiteral("0"))
        + QStringLiteral("&solprivatecode=") + core::EncodeURLText(Solution.privateCode);
}

bool SolutionPostAccepted(const SolutionAnswer &Answer, QString &PrivateClientCode)
{
    // "OK" somewhere in the text is no acceptance: an error page or a
    // refusal ("NOT OK") may hold it. Only an answered request whose first
    // line is the word itself is.
    if (!Answer.succeeded())
        return false;
    // "OK\r\nAB12" splits into "OK\r" and "AB12"; the loop drops the carriage return, so both
    // kinds of line ending read alike.
    QStringList lines = Answer.text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Blanks around the word are tolerated but its case is not: " OK " is accepted, "ok" is not.
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("OK"))
        return false;
    // Written only on acceptance; a lone "OK" clears the code.
    PrivateClientCode = lines.size() > 1 ? lines.at(1).trimmed() : QString();
    return true;
}

// False covers a refused address, an unreachable server and an answer that is not an acceptance,
// and in each case PrivateClientCode is left as it was.
bool PostSolutionPackage(const SolutionUpload &Solution, int Version, QString &PrivateClientCode)
{
    // Built before the address is settled, so an error in the data surfaces before the user is
    // asked for a host or anything is sent.
    const QByteArray package = BuildSolutionPackage(Solution.employee);
    QString base;
    if (!SolutionApiBaseForRequest(base))
        return false;
    const QString url = base + SolutionPostQuery(Solution, Version, GetMobileServiceVersion());
    try {
        // Only the transport failure is caught here. Errors from the build or from reading the
        // service version arise outside this block and reach the caller.
        return SolutionPostAccepted(SolutionHttpPost(url, package), PrivateClientCode);
    } catch (const SolutionTransportError &) {
        return false;
    }
}

} // namespace service
