#include "engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <dlfcn.h>
#include <firebird/Interface.h>

namespace db {

namespace {

bool looksLikeEngineDir(const QString &dir)
{
    return QFileInfo::exists(dir + QStringLiteral("/plugins/libEngine12.so"))
        || QFileInfo::exists(dir + QStringLiteral("/firebird.msg"));
}

// Each attachment keeps a page cache of its own in this mode, and the
// engine's default for it (256 pages, 2 MB) keeps too few of the pages
// that a statement over a large table comes back to (its indexes, the
// pages its new rows and versions go to); 2048 pages (16 MB at the
// company's 8 KB pages) is what the engine gives its one shared cache in
// its other mode, and memory is taken only as pages are used.
const QByteArray kConf = QByteArrayLiteral(
    "# Written by Tarvane: several processes may open one database file.\n"
    "ServerMode = SuperClassic\n"
    "DefaultDbCachePages = 2048\n");

// Makes link -> target, replacing a link that points elsewhere. A link made
// meanwhile by another process is as good as ours.
void ensureLink(const QString &target, const QString &link)
{
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (info.symLinkTarget() == QFileInfo(target).absoluteFilePath())
            return;
    } else if (info.exists()) {
        return; // a real file someone put there on purpose
    }
    const QString temp = link + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QFile::link(target, temp))
        return;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(link).constData()) != 0)
        QFile::remove(temp);
}

} // namespace

QString installedEngineDir()
{
    // Where the client library lives tells where its engine is; the fixed
    // places cover a library found some other way.
    QStringList candidates;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&Firebird::fb_get_master_interface), &info) && info.dli_fname) {
        const QFileInfo lib(QFile::decodeName(info.dli_fname));
        const QString libDir = lib.canonicalPath();
        candidates << libDir + QStringLiteral("/firebird/3.0") << libDir + QStringLiteral("/..");
    }
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0")
               << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/usr/lib64/firebird/3.0")
               << QStringLiteral("/opt/firebird");
    for (const QString &c : std::as_const(candidates)) {
        const QString dir = QDir(c).canonicalPath();
        if (!dir.isEmpty() && looksLikeEngineDir(dir))
            return dir;
    }
    return QString();
}

QString prepareEmbeddedEngine(const QString &rootDir)
{
    const QString root = QDir(rootDir).absolutePath();
    const QString engine = installedEngineDir();
    if (!engine.isEmpty() && QDir().mkpath(root)) {
        const QDir source(engine);
        const QFileInfoList entries =
            source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        for (const QFileInfo &e : entries) {
            if (e.fileName() == QLatin1String("firebird.conf"))
                continue;
            ensureLink(e.absoluteFilePath(), root + QLatin1Char('/') + e.fileName());
        }
        const QString confPath = root + QStringLiteral("/firebird.conf");
        QFile existing(confPath);
        const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == kConf;
        existing.close();
        if (!same) {
            // QSaveFile writes a temporary file and renames it, so a racing
            // process reads either no file or a whole one.
            QSaveFile conf(confPath);
            conf.setDirectWriteFallback(false);
            if (conf.open(QIODevice::WriteOnly)) {
                conf.write(kConf);
                conf.commit();
            }
        }
    }
    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        qputenv("FIREBIRD", QFile::encodeName(root));
        return root;
    }
    return qEnvironmentVariable("FIREBIRD");
}

} // namespace db
