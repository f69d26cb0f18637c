#pragma once
// A program folder of the tests that start the program as a process.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace reliabilitytest {

// A program folder of its own: the executable, the company named by
// "override.ini", and a company with one user who has no password, so the
// run logs in by itself.
struct ProgramFolder {
    QString folder;
    QString company;

    ProgramFolder()
    {
        folder = testsupport::scratchDir();
        EXPECT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), folder + QStringLiteral("/tarvane")));
        company = testsupport::freshCompanyDatabase();
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')"),
                        {}, &t);
        });
        database.close();
        QFile ini(folder + QStringLiteral("/override.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(company).toUtf8());
    }

    // Starts the program in the mode (blank: the desktop), under the name
    // given (the data-screens edition is the same program by another name).
    void start(QProcess &program, const char *runMode, const QString &name = QStringLiteral("tarvane")) const
    {
        const QString executable = folder + QLatin1Char('/') + name;
        if (!QFileInfo(executable).isSymLink()) {
            EXPECT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), executable));
        }
        program.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        QString mode = QString::fromLatin1(runMode);
        // The web service listens for real: on a free port, not the default 80.
        if (mode == QLatin1String("WEBSERVICE")) {
            QTcpServer probe;
            EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            mode += QStringLiteral(":%1").arg(probe.serverPort());
        }
        program.start(executable, mode.isEmpty() ? QStringList{} : QStringList{mode});
        EXPECT_TRUE(program.waitForStarted(10000));
    }
};

} // namespace reliabilitytest
