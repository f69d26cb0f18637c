#pragma once
// A company with two users (ADMIN with a password, NOPASS without), its data
// module attached, a program folder whose web root holds index.htm,
// pics/logo.png and pics/anim.gif beside the program's own files, and the
// web service started on free loopback ports.

#include "core/coresettings.h"
#include "core/coretest.h"
#include "platform/crypto/passwordhash.h"
#include "scripting/scriptingservices.h"
#include "scripting/webserviceserver.h"
#include "webtest.h"

#include <QDir>
#include <QFile>

namespace webtest {

inline const QString kAdminPassword = QStringLiteral("Tr0ub4dor&3");

class WebServiceTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        company = testsupport::freshCompanyDatabase();
        execOn(company, {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '%1')")
                             .arg(crypto::hashPassword(kAdminPassword)),
                         QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('NOPASS', 0, '')")});
        ASSERT_TRUE(createFor(company)->IBDatabase->isConnected());
        // The program's own files, which are never served.
        writeFile(QStringLiteral("compdef.dat"), "enciphered database password");
        writeFile(QStringLiteral("multico.dat"), "companies");
        writeFile(QStringLiteral("scripterr.log"), "log");
        QDir(programDir).mkpath(QStringLiteral("webroot/pics"));
        indexPage = QByteArray("<html><body>") + QByteArray(2000, 'x') + "</body></html>";
        writeFile(QStringLiteral("webroot/index.htm"), indexPage);
        logo = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07');
        writeFile(QStringLiteral("webroot/pics/logo.png"), logo);
        animation = QByteArray("GIF89a") + QByteArray(48 * 1024, 'g');
        writeFile(QStringLiteral("webroot/pics/anim.gif"), animation);
        QFile::link(QStringLiteral("/etc/passwd"), programDir + QStringLiteral("/webroot/pw.txt"));
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        testsupport::setUpDone("WebServiceTest");
    }

    void TearDown() override
    {
        server.reset();
        scripting::setCustomScriptRunner({});
        CoreTest::TearDown();
    }

    // Starts the service; with a certificate, on a secure port too.
    void start(bool compression = false, const TestCertificate *tls = nullptr)
    {
        core::coreSettings().UseHttpCompression = compression;
        server = std::make_unique<scripting::WebServiceServer>();
        server->setDefaultPort(0);
        server->setListenAddress(QStringLiteral("127.0.0.1"));
        server->setMaxRequestBody(maxBody);
        if (tls)
            server->setTls(tls->certificateFile, tls->keyFile, 0);
        server->setActive(true);
        port = server->boundPort();
    }

    int logRows() const { return valueFrom(company, QStringLiteral("select count(*) from WEBSERVICELOG")).toInt(); }

    QByteArray admin() const { return basicAuthorization(QStringLiteral("ADMIN"), kAdminPassword); }

    QString company;
    QByteArray indexPage;
    QByteArray logo;
    QByteArray animation;
    std::unique_ptr<scripting::WebServiceServer> server;
    int port = 0;
    qint64 maxBody = 8 * 1024 * 1024;
};

} // namespace webtest
