/*
 * Reads and writes rows of the CUSTOMSCRIPTS table and turns a script file on disk into text for a
 * run. Both writers go through one helper that binds the same parameters and commits in a
 * transaction of its own, while the lookups read through the main data module's shared read
 * transaction. No result is kept between calls, so each lookup asks the database again.
 * FindScriptForRun checks for a connection itself; the other database functions need the data
 * module and its database to be there already.
 */
#include "customscripts.h"
#include "scriptingservices.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QFile>
#include <QStringDecoder>

namespace scripting {

// Upper-casing a copy makes the test blind to case: "begin end." is plain, "begin end;" is not.
bool IsPlainScriptText(const QString &Text)
{
    return Text.toUpper().contains(QLatin1String("END."));
}

namespace {

// Sql must use these six parameter names, as both callers do. The values are bound, so quotes and
// line breaks in a script need no escaping.
void writeScriptRow(const QString &Sql, const QString &Description, const QString &ScriptText, const QString &Style,
                    const QString &Category, const QString &Reference)
{
    core::TdmModule *dm = core::dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, Sql,
                    {{QStringLiteral("USERNAME"), core::run().CurrentUserName},
                     {QStringLiteral("SCRIPTDESCRIPTION"), Description},
                     {QStringLiteral("CUSTOMSCRIPT"), ScriptText},
                     {QStringLiteral("SCRIPTSTYLE"), Style},
                     {QStringLiteral("SCRIPTCATEGORY"), Category},
                     {QStringLiteral("SCRIPTREFERENCE"), Reference}},
                    &t);
    });
}

} // namespace

void InsertCustomScript(const QString &Description, const QString &ScriptText, const QString &Style,
                        const QString &Category, const QString &Reference)
{
    writeScriptRow(QStringLiteral("insert into CUSTOMSCRIPTS (USERNAME, SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, "
                                  "SCRIPTCATEGORY, SCRIPTREFERENCE) values (:USERNAME, :SCRIPTDESCRIPTION, "
                                  ":CUSTOMSCRIPT, :SCRIPTSTYLE, :SCRIPTCATEGORY, :SCRIPTREFERENCE)"),
                   Description, ScriptText, Style, Category, Reference);
}

// Description is only the key here, so this cannot rename a script. ISTEMPLATE is not in the set
// list and keeps its value.
void UpdateCustomScript(const QString &Description, const QString &ScriptText, const QString &Style,
                        const QString &Category, const QString &Reference)
{
    writeScriptRow(QStringLiteral("update CUSTOMSCRIPTS set USERNAME=:USERNAME, CUSTOMSCRIPT=:CUSTOMSCRIPT, "
                                  "SCRIPTSTYLE=:SCRIPTSTYLE, SCRIPTCATEGORY=:SCRIPTCATEGORY, "
                                  "SCRIPTREFERENCE=:SCRIPTREFERENCE where SCRIPTDESCRIPTION=:SCRIPTDESCRIPTION"),
                   Description, ScriptText, Style, Category, Reference);
}

QString GetScriptTemplateText(const QString &Description)
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where ISTEMPLATE=1 "
                                          "and SCRIPTDESCRIPTION=:SD"),
                           {{QStringLiteral("SD"), Description}}, dm->ReadTransaction)
        .toString();
}

QString GetScriptOriginalName(const QString &ScriptText)
{
    return GetScriptHeaderValue(ScriptText, QStringLiteral("OriginalName"));
}

StoredScript FindScriptForRun(const QString &Name)
{
    core::TdmModule *dm = core::dmModule();
    StoredScript found;
    // Without a company there is no stored script to find.
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return found;
    // Runs one lookup and fills found from its first row; when there is no row, found stays
    // untouched for the next attempt.
    auto look = [&](const QString &Sql, const QString &Key) {
        db::Query q(dm->IBDatabase, Sql, dm->ReadTransaction);
        q.setParam(QStringLiteral("SD"), Key);
        q.execute();
        if (!q.next())
            return false;
        found.Found = true;
        found.Style = q.value(0).toString();
        found.Text = q.value(1).toString();
        return true;
    };
    // The exact name goes first, so with both "Price" and "PRICE" stored, "Price" gets its own
    // row. A run of "price" misses here and is then matched as "PRICE".
    if (!look(QStringLiteral("select SCRIPTSTYLE, CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION=:SD"), Name))
        look(QStringLiteral("select SCRIPTSTYLE, CUSTOMSCRIPT from CUSTOMSCRIPTS "
                            "where upper(SCRIPTDESCRIPTION)=:SD"),
             Name.toUpper());
    return found;
}

QStringList UserScriptNames(const QString &Style)
{
    core::TdmModule *dm = core::dmModule();
    const QString styleTerm = Style.isEmpty() ? QString() : QStringLiteral(" and SCRIPTSTYLE=:STYLE");
    db::Query q(dm->IBDatabase,
                QStringLiteral("select SCRIPTDESCRIPTION from CUSTOMSCRIPTS "
                               "where (USERNAME=:USERNAME or USERNAME='ALL_USERS')")
                    + styleTerm + QStringLiteral(" order by SCRIPTDESCRIPTION"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
    // Bound only when styleTerm put :STYLE into the statement; the two conditions must stay the
    // same.
    if (!Style.isEmpty())
        q.setParam(QStringLiteral("STYLE"), Style);
    q.execute();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool ReadScriptFile(const QString &Path, QString &Text, QString &Error)
{
    // Cleared before anything can fail, so a caller never sees an earlier file's text beside an
    // error.
    Text.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<QStringConverter::Encoding> named = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(named.value_or(QStringConverter::Utf8));
    // The decoding happens in this conversion to QString, so hasError can only be asked after it.
    const QString whole = decode(bytes);
    if (decode.hasError()) {
        Error = QStringLiteral("The file %1 is not a readable text").arg(Path);
        return false;
    }
    QStringList lines = whole.split(QStringLiteral("\n"));
    // A last line break ends the last line; it does not open one more.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Files with LF and with CR LF come out alike: "a\r\nb" splits into "a\r" and "b" and becomes
    // "a\r\nb\r\n". An empty file has lost its single empty line above and gives an empty text.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        Text += line + QStringLiteral("\r\n");
    }
    return true;
}

} // namespace scripting
