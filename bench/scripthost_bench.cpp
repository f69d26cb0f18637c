// The general script host on an embedded company:
// - host_startup: the median of 1,000 runs of "begin end." (the host made,
//   every constant, key and function registered, the script compiled and
//   run, the host freed each time);
// - insertrecord_ratio: 10,000 InsertRecord calls of one script, each
//   committed, against 10,000 committed parameterised inserts of the same
//   rows in the same run;
// - sqltostringlist_ratio: SQLToStringListText of 10,000 rows of three
//   columns against a select loop building the same text;
// - xlsx_read_cells: a script that loads a 10,000 x 10 ".xlsx" and reads
//   every cell's text (the whole run, in seconds).

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/workbook.h"
#include "platform/script/classlib/classlib.h"
#include "scripting/functions/tablefunctions.h"
#include "scripting/host/dmscripter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kStartups = 1000;
constexpr int kRows = 10000;

double elapsedMs(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

bool runScript(const QString &Text)
{
    QString status, position;
    return scripting::RunGeneralScript(QStringLiteral("Bench"), Text, false, status, position);
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 1, false);
    core::TdmModule module;
    bench::attachModule(module, path);
    db::Database &d = *module.IBDatabase;

    std::vector<double> startups;
    QElapsedTimer timer;
    for (int i = 0; i < kStartups; ++i) {
        timer.start();
        if (!runScript(QStringLiteral("begin end.")))
            throw std::runtime_error("the empty script did not run");
        startups.push_back(elapsedMs(timer));
    }
    bench::report("host_startup", bench::median(startups), "ms");

    timer.start();
    if (!runScript(QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to %1 do\n"
                                  "    InsertRecord('ANALYSISGROUPS', 'ANALYSISGROUP=S' + IntToStr(i) + "
                                  "'|GROUPDESCRIPTION=script row', False, '|');\nend.")
                       .arg(kRows)))
        throw std::runtime_error("the insert script failed");
    const double scripted = elapsedMs(timer);
    timer.start();
    {
        db::Transaction t(&d);
        db::Query q(&d, QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP, GROUPDESCRIPTION) "
                                       "values (:ANALYSISGROUP, :GROUPDESCRIPTION)"),
                    &t);
        for (int i = 1; i <= kRows; ++i) {
            t.ensureStarted();
            q.setParam(QStringLiteral("ANALYSISGROUP"), QStringLiteral("P") + QString::number(i));
            q.setParam(QStringLiteral("GROUPDESCRIPTION"), QStringLiteral("plain row"));
            q.execute();
            t.commit();
        }
    }
    const double plain = elapsedMs(timer);
    bench::report("insertrecord_ratio", scripted / plain, "x");

    const QString select = QStringLiteral("select ANALYSISGROUP, GROUPDESCRIPTION, SYSUNIQUEID from ANALYSISGROUPS "
                                          "where ANALYSISGROUP starting with 'S'");
    timer.start();
    if (!runScript(QStringLiteral("begin\n  API_STRING_OUT := SQLToStringListText('%1', False, ';');\nend.")
                       .arg(QString(select).replace(QLatin1Char('\''), QStringLiteral("''")))))
        throw std::runtime_error("the list script failed");
    const double listed = elapsedMs(timer);
    const QString scriptText = scripting::scripter().ApiStringOut;
    timer.start();
    QString text;
    {
        db::Transaction t(&d, db::TransactionParams::read());
        t.start();
        db::Query q(&d, select, &t);
        q.execute();
        while (q.next())
            text += q.value(0).toString() + QLatin1Char(';') + q.value(1).toString() + QLatin1Char(';')
                    + q.value(2).toString() + QLatin1String("\r\n");
        t.commit();
    }
    const double loop = elapsedMs(timer);
    if (text != scriptText)
        throw std::runtime_error("the two texts differ");
    bench::report("sqltostringlist_ratio", listed / loop, "x");

    // A workbook of 10,000 rows of ten cells, half of them numbers.
    const QString xlsx = QFileInfo(path).absolutePath() + QStringLiteral("/cells.xlsx");
    qint64 letters = 0;
    {
        report::Workbook book;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 10; ++c) {
                const QString cell = c % 2 ? QString::number(r * 10 + c) : QStringLiteral("Row %1 column %2").arg(r).arg(c);
                book.sheet(0).setCellText(r, c, cell);
                letters += cell.size();
            }
        QString error;
        if (!book.save(xlsx, &error))
            throw std::runtime_error(error.toStdString());
    }
    timer.start();
    if (!runScript(QStringLiteral("var r, c, n: Integer;\nbegin\n  LoadSpreadSheet('%1');\n  n := 0;\n"
                                  "  for r := 0 to SSGetRowCount - 1 do\n    for c := 0 to SSGetColumnCount - 1 do\n"
                                  "      n := n + Length(SSGetCellText(c, r));\n  API_STRING_OUT := IntToStr(n);\nend.")
                       .arg(xlsx)))
        throw std::runtime_error("the spreadsheet script failed");
    const double read = elapsedMs(timer) / 1000.0;
    if (scripting::scripter().ApiStringOut != QString::number(letters))
        throw std::runtime_error("the script read other cells");
    bench::report("xlsx_read_cells", read, "s");
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    script::registerStandardLibrary();
    QTemporaryDir dir;
    try {
        benchOn(dir.path() + QStringLiteral("/scripthost.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
