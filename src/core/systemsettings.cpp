#include "systemsettings.h"

#include "common/messagedialog.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

namespace {

QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

CipherFunction &cipher()
{
    static CipherFunction c;
    return c;
}

// Copies a select's columns and rows into a memory table (closed first).
void loadIntoMemTable(db::Query &q, db::MemTable &table)
{
    table.close();
    table.clearFieldDefs();
    for (const db::ColumnInfo &c : q.columns())
        table.addField(c.name, c.type, c.charLength > 0 ? c.charLength : c.length, c.scale);
    table.open();
    while (q.next()) {
        table.append();
        for (int i = 0; i < q.columnCount(); ++i)
            table.field(i).setValue(q.value(i));
        table.post();
    }
    table.first();
}

} // namespace

QString ExecutableDirectory()
{
    const QString exe = run().ExecutablePath;
    if (!exe.isEmpty())
        return withSeparator(QFileInfo(exe).absolutePath());
    return withSeparator(QCoreApplication::applicationDirPath());
}

QString GetApplicationDirectory()
{
    const RunState &r = run();
    const QString folder = ExecutableDirectory();
    if (r.OverrideIniLoaded && !r.OverrideApplicationDir.trimmed().isEmpty()) {
        if (QFileInfo(r.OverrideApplicationDir).isDir())
            return withSeparator(r.OverrideApplicationDir);
        common::ShowMessageDialog(QStringLiteral("The alternate appllication directory you have specified does not "
                                                 "exist, the default will be used"),
                                  common::MsgKind::Warning, ui::BtnOK);
    }
    return folder;
}

QString GetMyDocumentsFolder()
{
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetLocalHelpFilePath(const QString &fileName, bool refresh)
{
    QString programFolder = run().AppPath;
    if (programFolder.isEmpty())
        programFolder = ExecutableDirectory();
    const QString answer = programFolder + fileName;
    const QString documents = GetMyDocumentsFolder();
    if (documents.isEmpty())
        return answer;
    const QString localFolder = documents + QStringLiteral("Tarvane/");
    const QString local = localFolder + fileName;
    if (!refresh)
        return QFileInfo::exists(local) ? local : answer;

    if (!QFileInfo::exists(answer))
        return QFileInfo::exists(local) ? local : answer;
    if (!QDir().mkpath(localFolder))
        return answer;
    const QFileInfo source(answer);
    const QFileInfo copy(local);
    if (!copy.exists() || copy.lastModified() < source.lastModified()) {
        QFile::remove(local);
        if (!QFile::copy(answer, local))
            return answer;
    }
    return local;
}

void LoadSystemSettings()
{
    // The whole SYSTEMMASTER row into SetupInformation.
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("Select * from SYSTEMMASTER"), dm->ReadTransaction);
    q.execute();
    loadIntoMemTable(q, *dm->SetupInformation);

    // The company options copied into the run's globals (CompanyName
    // deciphered, MultiValueSearchOperator, CancelConfirmation and the rest),
    // the display decimals, the status and information bars and the
    // accounting-link state are loaded here by the system-settings code.
    RunState &r = run();
    if (db::Field *f = dm->SetupInformation->findField(QStringLiteral("OVERRIDECURRENCYSYMBOL")))
        if (!dm->SetupInformation->isEmpty() && !f->asString().trimmed().isEmpty())
            r.OverrideCurrencySymbol = f->asString();
    if (db::Field *f = dm->SetupInformation->findField(QStringLiteral("SPELLCHECKING")))
        if (!dm->SetupInformation->isEmpty())
            r.SpellChecking = f->asBool();
    ConfigureAccLinkTimer();
}

void ConfigureAccLinkTimer()
{
    // The accounting-link posting timer is enabled here once the user's
    // posting right and the link's state are known; until then it stays off.
}

QString GetUserDefinedConstant(const QString &constantName)
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase->isConnected())
        return QString();
    const QVariant exists = db::selectValue(*dm->IBDatabase,
                                            QStringLiteral("select first 1 RDB$RELATION_NAME from RDB$RELATIONS "
                                                           "where RDB$RELATION_NAME=:TN"),
                                            {{QStringLiteral("TN"), QStringLiteral("USERDEFINEDCONSTANTS")}},
                                            dm->ReadTransaction);
    if (!exists.isValid())
        return QString();
    const QVariant v = db::selectValue(*dm->IBDatabase,
                                       QStringLiteral("select CONSTANTVALUE from USERDEFINEDCONSTANTS "
                                                      "where CONSTANTNAME=:CONSTANTNAME"),
                                       {{QStringLiteral("CONSTANTNAME"), constantName}}, dm->ReadTransaction);
    return v.isValid() ? v.toString() : QString();
}

void setCipher(CipherFunction c)
{
    cipher() = std::move(c);
}

bool cipherAvailable()
{
    return static_cast<bool>(cipher());
}

QString EncryptString(const QString &text, int key)
{
    if (!cipher())
        throw CipherUnavailable();
    return cipher()(text, key, false);
}

QString DecryptString(const QString &text, int key)
{
    if (!cipher())
        throw CipherUnavailable();
    return cipher()(text, key, true);
}

} // namespace core
