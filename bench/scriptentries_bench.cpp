// A "Web Service" script answering 1,000 item rows as text: 100 sequential
// requests over the web service on 127.0.0.1 against 100 in-process runs of
// the same text, in the same run.

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"
#include "scripting/webserviceserver.h"
#include "scripting/webtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int kRuns = 100;
const QString kBody = QStringLiteral("SQLToStringListText('select first 1000 ITEMCODE, ITEMDESCRIPTION from ITEMMASTER "
                                     "order by ITEMCODE', False, ',')");
} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scriptentries.fdb");
    bench::makeItemsCompany(path, 1000);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::run().AppPath = dir.path() + QLatin1Char('/');
    const QString password = QStringLiteral("BENCH PASSWORD");
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm.IBDatabase, QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('BENCH', 1, :P)"),
                    {{QStringLiteral("P"), crypto::hashPassword(password)}}, &t);
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                   "values ('Rows', :T, 'Web Service', 'ALL_USERS')"),
                    {{QStringLiteral("T"), QStringLiteral("begin\n  WS_RESPONSE := ") + kBody + QStringLiteral(";\nend.")}},
                    &t);
    });

    // In process: the same text, answering into a variable of its own.
    const QString inProcess = QStringLiteral("begin\n  API_STRING_OUT := ") + kBody + QStringLiteral(";\nend.");
    scripting::RunNamedScript(QStringLiteral("Rows"), inProcess);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRuns; ++i)
        if (!scripting::RunNamedScript(QStringLiteral("Rows"), inProcess))
            std::fprintf(stderr, "an in-process run failed\n");
    const double inProcessMs = double(clock.nsecsElapsed()) / 1e6 / kRuns;
    const qsizetype answerSize = scripting::scripter().ApiStringOut.size();

    scripting::WebServiceServer server;
    server.setDefaultPort(0);
    server.setListenAddress(QStringLiteral("127.0.0.1"));
    server.setActive(true);
    const int port = server.boundPort();
    const QByteArray credential = webtest::basicAuthorization(QStringLiteral("BENCH"), password);
    webtest::request(port, "GET", "/?SCRIPT=Rows", credential);
    int failures = 0;
    clock.restart();
    for (int i = 0; i < kRuns; ++i) {
        const webtest::Answer answer = webtest::request(port, "GET", "/?SCRIPT=Rows", credential);
        if (answer.status != 200 || answer.body.size() < answerSize)
            ++failures;
    }
    const double webMs = double(clock.nsecsElapsed()) / 1e6 / kRuns;
    server.setActive(false);

    bench::note("answer_chars", double(answerSize), "characters per answer");
    bench::note("failed_requests", failures, "requests not answered whole");
    bench::report("web_script_request", webMs, "ms");
    bench::report("in_process_script_run", inProcessMs, "ms");
    bench::report("web_script_ratio", webMs / inProcessMs, "x");
    core::setDmModule(nullptr);
    return failures == 0 ? 0 : 1;
}
