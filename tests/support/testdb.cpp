#include "testdb.h"
#include "buildpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
QTemporaryDir &runDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarvane-test-XXXXXX"));
    return dir;
}
int g_counter = 0;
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

} // namespace testsupport
