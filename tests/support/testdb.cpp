#include "testdb.h"
#include "buildpaths.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace testsupport {

namespace {
QTemporaryDir &runDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarvane-test-XXXXXX"));
    return dir;
}
int g_counter = 0;

std::map<QString, std::unique_ptr<db::Database>> &sharedAttachments()
{
    static std::map<QString, std::unique_ptr<db::Database>> open;
    return open;
}
} // namespace

QString templateDatabasePath()
{
    const QString path = qEnvironmentVariable("TARVANE_TEMPLATE_DB");
    if (path.isEmpty() || !QFile::exists(path))
        ADD_FAILURE() << "template company database missing: run the tests through ctest ("
                      << path.toStdString() << ")";
    return path;
}

QString scratchDir()
{
    const QString dir = runDir().path() + QStringLiteral("/d%1").arg(++g_counter);
    QDir().mkpath(dir);
    return dir;
}

QString freshCompanyDatabase(const QString &name)
{
    const QString target = scratchDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    if (!QFile::copy(templateDatabasePath(), target))
        ADD_FAILURE() << "could not copy the template database to " << target.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return target;
}

QString schemaDir()
{
    return buildpaths::schemaDir();
}

db::Database &sharedAttachment(const QString &path)
{
    std::unique_ptr<db::Database> &d = sharedAttachments()[path];
    if (!d) {
        d = std::make_unique<db::Database>();
        d->setDatabaseName(path);
    }
    if (!d->isConnected())
        d->open();
    return *d;
}

void closeSharedAttachments()
{
    for (auto &[path, d] : sharedAttachments())
        if (d->isConnected())
            d->close();
    sharedAttachments().clear();
}

} // namespace testsupport
