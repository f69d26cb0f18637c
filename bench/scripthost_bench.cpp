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
//   every cell's text (the whole run, in seconds);
// - httpget_ratio: 100 HttpGet calls of one script to a loopback server
//   against 100 requests of the same address, each on a fresh libcurl
//   client, medians of five each;
// - sqltohtml_ratio: SQLToHTML of 10,000 rows against a select loop writing
//   the same page, medians of five each, and sqltohtml_10000 the script's
//   median run;
// - exportsalesorderxml_ratio: ExportSalesOrderXML of one order of 5,000
//   lines against a plain fetch of its header and lines written as the
//   same elements by QXmlStreamWriter, medians of five each, and
//   exportsalesorderxml_5000 the script's median run;
// - getsaleslineprice_ratio: a script calling GetSalesLinePrice 10,000
//   times against 10,000 direct CalculatePriceDetails calls plus the same
//   script's empty loop of 10,000, medians of five each;
// - insertsalesorderline_ratio: 2,000 InsertSalesOrderLine calls of one
//   script against 2,000 AddOrderLine calls of the same lines on one
//   transaction, each committed, and insertsalesorderline_2000 the script's
//   run in seconds;
// - datascreen_open_ratio: 200 custom data screens opened for a script that
//   does nothing and released, against 200 general-host runs of the same
//   text in the same run, and datascreen_open_ms the median opening.
// - editview_setup_ratio: the edit view's script host made over a header
//   and a lines dataset, its 184 registrations and a 100-line script
//   compiled and run, against the general host's run of the same text,
//   medians of five each; editview_setup_ms the host's median.

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "customscreens/datascreenhost.h"
#include "customscreens/editviewhost.h"
#include "documents/orderlines.h"
#include "items/pricing/priceengine.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/report/workbook.h"
#include "reporting/htmlrendering.h"
#include "platform/script/classlib/classlib.h"
#include "scripting/functions/tablefunctions.h"
#include "scripting/host/dmscripter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamWriter>
#include <cstdio>
#include <httplib.h>
#include <thread>

#include "platform/net/httpclient.h"

namespace {

constexpr int kStartups = 1000;
constexpr int kRows = 10000;

double elapsedMs(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

bool runScript(const QString &Text)
{
    QString status, position;
    return scripting::RunGeneralScript(QStringLiteral("Bench"), Text, false, status, position);
}

// Five runs of each in turn, so that neither side has the warmer cache:
// the medians of the scripted and of the plain runs.
template <typename Scripted, typename Plain>
std::pair<double, double> mediansInTurn(Scripted &&ScriptedRun, Plain &&PlainRun)
{
    std::vector<double> scripted, plain;
    for (int i = 0; i < 5; ++i) {
        scripted.push_back(ScriptedRun());
        plain.push_back(PlainRun());
    }
    return {bench::median(scripted), bench::median(plain)};
}

// JSON for scripts:
// - sqltojsondata_ratio: SQLToJSONData of 10,000 rows (with SYSUNIQUEID)
//   against a select loop writing the same lines, medians of five each;
// - parsejsonasstring_10000: a script reading one value of a 20 KB answer
//   10,000 times, the whole run;
// - parsejsonasstring_fresh_per_read: one read of such an answer that was
//   not the last one read (two answers in turn).
void benchJson(db::Database &d, const QString &select)
{
    QElapsedTimer timer;
    auto scriptedRun = [&] {
        timer.start();
        if (!runScript(QStringLiteral("begin\n  API_STRING_OUT := SQLToJSONData('%1', '', True);\nend.")
                           .arg(QString(select).replace(QLatin1Char('\''), QStringLiteral("''")))))
            throw std::runtime_error("the JSON script failed");
        return elapsedMs(timer);
    };
    auto escaped = [](QString value) {
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        value.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        value.replace(QLatin1Char('\n'), QStringLiteral("&#10"));
        value.replace(QLatin1Char('\r'), QStringLiteral("&#13"));
        return value;
    };
    QString text;
    auto plainRun = [&] {
        timer.start();
        text.clear();
        const QString br = QStringLiteral("\r\n");
        db::Transaction t(&d, db::TransactionParams::read());
        t.start();
        db::Query q(&d, select, &t);
        q.execute();
        text += QLatin1Char('[') + br;
        bool first = true;
        while (q.next()) {
            if (!first)
                text += QLatin1Char(',') + br;
            first = false;
            text += QLatin1Char('{') + br;
            text += QStringLiteral("\"ANALYSISGROUP\":\"") + escaped(q.value(0).toString()) + QStringLiteral("\",") + br;
            text += QStringLiteral("\"GROUPDESCRIPTION\":\"") + escaped(q.value(1).toString()) + QStringLiteral("\",") + br;
            text += QStringLiteral("\"SYSUNIQUEID\":") + q.value(2).toString() + br;
            text += QLatin1Char('}') + br;
        }
        text += QLatin1Char(']') + br;
        q.close();
        t.commit();
        return elapsedMs(timer);
    };
    const auto [scripted, plain] = mediansInTurn(scriptedRun, plainRun);
    if (text != scripting::scripter().ApiStringOut)
        throw std::runtime_error("the two JSON texts differ");
    bench::report("sqltojsondata_ratio", scripted / plain, "x");

    // An answer of 20 KB: an array of items and a count at the end.
    QString answer = QStringLiteral("{\"results\":[");
    for (int i = 0; answer.size() < 20000; ++i)
        answer += QStringLiteral("%1{\"id\":%2,\"name\":\"Item %2\",\"price\":%2.25,\"tags\":[\"a\",\"b\"]}")
                      .arg(i ? QStringLiteral(",") : QString())
                      .arg(i);
    answer += QStringLiteral("],\"meta\":{\"total\":\"all\"}}");
    timer.start();
    if (!runScript(QStringLiteral("var i: Integer; s, j: String;\nbegin\n  j := '%1';\n"
                                  "  for i := 1 to %2 do\n    s := ParseJSONAsString(j, 'results[150],name');\n"
                                  "  API_STRING_OUT := s + ParseJSONAsString(j, 'meta,total');\nend.")
                       .arg(answer)
                       .arg(kRows)))
        throw std::runtime_error("the JSON reading script failed");
    const double parsed = elapsedMs(timer);
    if (scripting::scripter().ApiStringOut != QLatin1String("Item 150all"))
        throw std::runtime_error("the JSON reading script read the wrong value");
    bench::report("parsejsonasstring_10000", parsed, "ms");

    // Two answers in turn, so that every read parses its answer afresh:
    // what one read costs when nothing is kept.
    constexpr int kFresh = 1000;
    QString other = answer;
    other.replace(QStringLiteral("\"all\""), QStringLiteral("\"any\""));
    timer.start();
    if (!runScript(QStringLiteral("var i: Integer; s, j, k: String;\nbegin\n  j := '%1';\n  k := '%2';\n"
                                  "  for i := 1 to %3 do\n    if i mod 2 = 0 then s := ParseJSONAsString(j, 'meta,total')\n"
                                  "    else s := ParseJSONAsString(k, 'meta,total');\n  API_STRING_OUT := s;\nend.")
                       .arg(answer, other)
                       .arg(kFresh)))
        throw std::runtime_error("the fresh JSON reading script failed");
    const double fresh = elapsedMs(timer) / kFresh;
    if (scripting::scripter().ApiStringOut != QLatin1String("all"))
        throw std::runtime_error("the fresh JSON reading script read the wrong value");
    bench::report("parsejsonasstring_fresh_per_read", fresh, "ms");
}

// The page SQLToHTML writes with its defaults, written here directly.
void benchHtml(db::Database &d)
{
    const QString select = QStringLiteral("select ANALYSISGROUP, GROUPDESCRIPTION from ANALYSISGROUPS "
                                          "where ANALYSISGROUP starting with 'S'");
    QElapsedTimer timer;
    auto scriptedRun = [&] {
        timer.start();
        if (!runScript(QStringLiteral("begin\n  API_STRING_OUT := SQLToHTML('%1');\nend.")
                           .arg(QString(select).replace(QLatin1Char('\''), QStringLiteral("''")))))
            throw std::runtime_error("the HTML script failed");
        return elapsedMs(timer);
    };
    QString page;
    auto plainRun = [&] {
        timer.start();
        const QString headCell = QStringLiteral("<td  width=\"0\" bgcolor=\"#b0cbf0\"><font color=\"#000000\">");
        const QString dataCell = QStringLiteral("<td  width=\"0\" bgcolor=\"#ffffff\"><font color=\"#000000\">");
        const QString cellEnd = QStringLiteral("</font></td>");
        auto cell = [&](const QString &Opening, const QString &Text) {
            if (Text.trimmed().isEmpty())
                page += Opening.left(Opening.indexOf(QLatin1String("<font"))) + QStringLiteral("&nbsp;</td>");
            else
                page += Opening + reporting::HtmlEscape(Text) + cellEnd;
        };
        page = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\">"
                              "<title>Tarvane Web Service</title></head><body><Center><table border=1 cellspacing=0 "
                              "cellpadding=0 bordercolor=\"#aca899\"><b><caption></caption></b><tr align=\"center\">");
        cell(headCell, QStringLiteral("ANALYSISGROUP"));
        cell(headCell, QStringLiteral("GROUPDESCRIPTION"));
        page += QStringLiteral("</tr>");
        db::Transaction t(&d, db::TransactionParams::read());
        t.start();
        db::Query q(&d, select, &t);
        q.execute();
        while (q.next()) {
            page += QStringLiteral("<tr>");
            cell(dataCell, q.value(0).toString());
            cell(dataCell, q.value(1).toString());
            page += QStringLiteral("</tr>");
        }
        page += QStringLiteral("</table></Center></body></html>");
        q.close();
        t.commit();
        return elapsedMs(timer);
    };
    const auto [scripted, plain] = mediansInTurn(scriptedRun, plainRun);
    if (page != scripting::scripter().ApiStringOut)
        throw std::runtime_error("the two pages differ");
    bench::report("sqltohtml_ratio", scripted / plain, "x");
    bench::report("sqltohtml_10000", scripted, "ms");
}

void benchHttp()
{
    constexpr int kRequests = 100;
    httplib::Server server;
    server.Get("/stock", [](const httplib::Request &, httplib::Response &a) {
        a.set_content(std::string(2000, 'x'), "text/html; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const QString url = QStringLiteral("http://127.0.0.1:%1/stock").arg(port);
    std::vector<double> scripted, plain;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        timer.start();
        if (!runScript(QStringLiteral("var i, n: Integer;\nbegin\n  n := 0;\n  for i := 1 to %1 do\n"
                                      "    n := n + Length(HttpGet('%2'));\n  API_STRING_OUT := IntToStr(n);\nend.")
                           .arg(kRequests)
                           .arg(url)))
            throw std::runtime_error("the HttpGet script failed");
        scripted.push_back(elapsedMs(timer));
        if (scripting::scripter().ApiStringOut != QString::number(kRequests * 2000))
            throw std::runtime_error("the HttpGet script read other answers");
        timer.start();
        for (int i = 0; i < kRequests; ++i) {
            net::HttpClient client;
            QByteArray body;
            if (!client.get(url, body) || body.size() != 2000)
                throw std::runtime_error("a plain request failed");
        }
        plain.push_back(elapsedMs(timer));
    }
    server.stop();
    listener.join();
    bench::report("httpget_ratio", bench::median(scripted) / bench::median(plain), "x");
}

// One sales order of 5,000 lines exported by a script, against the same
// header and lines fetched plainly and written as the same elements: the
// company first, then every filled column in lower case, the system
// columns left out.
void benchOrderXml(db::Database &d)
{
    constexpr int kOrderLines = 5000;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("execute block as declare l integer = 0; begin "
                                   "insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) "
                                   "values ('XH1', 'Bench order of many lines', 'C100'); "
                                   "while (l < %1) do begin "
                                   "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE, LINEDESCRIPTION, "
                                   "ORDERQTY, ORDERUNITPRICE) values ('XH1', (:l + 1) * 10, 'BOLT-' || :l, "
                                   "'Line ' || :l || ' of the <long> order & more', mod(:l, 9) + 1, 4.5); "
                                   "l = l + 1; end end")
                        .arg(kOrderLines),
                    {}, &t);
    });
    QElapsedTimer timer;
    auto scriptedRun = [&] {
        timer.start();
        if (!runScript(QStringLiteral("begin\n  API_STRING_OUT := ExportSalesOrderXML('XH1');\nend.")))
            throw std::runtime_error("the XML export script failed");
        return elapsedMs(timer);
    };
    const QSet<QString> system = {QStringLiteral("RECID"),          QStringLiteral("SYSUNIQUEID"),
                                  QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                  QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSUSERMODIFIED")};
    QString plainText;
    auto plainRun = [&] {
        timer.start();
        plainText.clear();
        db::Transaction t(&d, db::TransactionParams::read());
        t.start();
        QXmlStreamWriter w(&plainText);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(-1);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("salesorder"));
        auto writeFields = [&](db::Query &q, QVector<QVariant> &values) {
            for (int c = 0; c < q.columnCount(); ++c) {
                const QString name = q.columns().at(c).name;
                const QString text = db::variantText(values[c]);
                if (!system.contains(name) && !text.trimmed().isEmpty())
                    w.writeTextElement(name.toLower(), text);
            }
        };
        db::Query header(&d, QStringLiteral("select * from SALESHEADER where ORDERNUMBER = :K"), &t);
        header.setParam(QStringLiteral("K"), QStringLiteral("XH1"));
        header.execute();
        QVector<QVariant> headerValues(header.columnCount());
        if (!header.nextInto(headerValues.data()))
            throw std::runtime_error("the bench order is missing");
        w.writeStartElement(QStringLiteral("orderheader"));
        w.writeTextElement(QStringLiteral("companyname"), QStringLiteral("Bench Trading Ltd"));
        writeFields(header, headerValues);
        header.close();
        db::Query lines(&d, QStringLiteral("select * from SALESLINES where ORDERNUMBER = :K order by SYSUNIQUEID"), &t);
        lines.setParam(QStringLiteral("K"), QStringLiteral("XH1"));
        lines.execute();
        QVector<QVariant> lineValues(lines.columnCount());
        while (lines.nextInto(lineValues.data())) {
            w.writeStartElement(QStringLiteral("orderline"));
            writeFields(lines, lineValues);
            w.writeEndElement();
        }
        lines.close();
        w.writeEndDocument();
        t.commit();
        return elapsedMs(timer);
    };
    core::run().CompanyName = QStringLiteral("Bench Trading Ltd");
    const auto [scripted, plain] = mediansInTurn(scriptedRun, plainRun);
    const QString exported = scripting::scripter().ApiStringOut;
    if (exported.count(QStringLiteral("<orderline>")) != kOrderLines
        || plainText.count(QStringLiteral("<orderline>")) != kOrderLines)
        throw std::runtime_error("the two documents hold other lines");
    bench::note("exportsalesorderxml_chars", double(exported.size()), "characters of the script's document");
    bench::note("exportsalesorderxml_plain_chars", double(plainText.size()), "characters of the plain document");
    bench::report("exportsalesorderxml_ratio", scripted / plain, "x");
    bench::report("exportsalesorderxml_5000", scripted, "ms");
}

void benchLinePrice(db::Database &d);
void benchEditViewSetUp(db::Database &d);

// A screen made, everything registered, its script compiled and run, the
// screen released; in turn with the general host's run of the same text.
void benchDataScreen()
{
    constexpr int kOpenings = 200;
    const QString text = QStringLiteral("begin\nend.");
    std::vector<double> openings;
    double screens = 0, general = 0;
    QElapsedTimer timer;
    for (int i = 0; i < kOpenings; ++i) {
        timer.start();
        customscreens::ShowDataScreen(text, QStringLiteral("Bench"));
        const double opened = elapsedMs(timer);
        openings.push_back(opened);
        screens += opened;
        timer.start();
        if (!runScript(text))
            throw std::runtime_error("the empty script did not run");
        general += elapsedMs(timer);
    }
    bench::report("datascreen_open_ratio", screens / general, "x");
    bench::report("datascreen_open_ms", bench::median(openings), "ms");
}

// Lines on one sales order: the script's calls against the routine they
// end in, numbered and priced the same way.
void benchOrderLines(db::Database &d)
{
    constexpr int kLines = 2000;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Bench Chandlery')"), {}, &t);
        db::execSql(d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                                      "values ('BENCH-NUT', 'Bench nut', 'EA', 0.45)"),
                    {}, &t);
        for (const char *order : {"SOSCRIPT", "SOPLAIN"})
            db::execSql(d, QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                                          "values (:N, 'Bench Chandlery', 'Open', current_date)"),
                        {{QStringLiteral("N"), QLatin1String(order)}}, &t);
    });
    QElapsedTimer timer;
    timer.start();
    if (!runScript(QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to %1 do\n"
                                  "    InsertSalesOrderLine('SOSCRIPT', 'Item', 'BENCH-NUT', 5);\nend.")
                       .arg(kLines)))
        throw std::runtime_error("the order line script failed");
    const double scripted = elapsedMs(timer);
    timer.start();
    {
        db::Transaction t(&d);
        documents::OrderLineRequest line;
        line.OrderNumber = QStringLiteral("SOPLAIN");
        line.Party = QStringLiteral("Bench Chandlery");
        line.CodeType = QStringLiteral("Item Code");
        line.LineCode = QStringLiteral("BENCH-NUT");
        line.LineQty = 5;
        line.Kind = documents::SalesOrderLine;
        for (int i = 0; i < kLines; ++i)
            documents::AddOrderLine(line, &t);
    }
    const double plain = elapsedMs(timer);
    const QString counted = QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER = :N");
    for (const char *order : {"SOSCRIPT", "SOPLAIN"})
        if (db::selectValue(d, counted, {{QStringLiteral("N"), QLatin1String(order)}}).toInt() != kLines)
            throw std::runtime_error("an order has not every line");
    bench::report("insertsalesorderline_ratio", scripted / plain, "x");
    bench::report("insertsalesorderline_2000", scripted / 1000.0, "s");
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
    benchDataScreen();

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
    benchJson(d, select);
    benchHttp();
    benchHtml(d);
    benchOrderXml(d);
    benchLinePrice(d);
    benchEditViewSetUp(d);
    benchOrderLines(d);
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

namespace {

void benchLinePrice(db::Database &d)
{
    constexpr int kCalls = 10000;
    {
        db::Transaction t(&d);
        t.start();
        for (const char *sql : {
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT20', 20)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST) "
                 "values ('BENCH-BOLT', 'Bolt', 'EA', 0.45, 0.25)",
                 "insert into PRICELEVELS (PRICELEVEL) values ('BENCHLEVEL')",
                 "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
                 "BREAK1PERCENT) values ('BENCH-BOLT', 'BENCHLEVEL', 'Std Cost + (%Value)', 60, 24, 5)",
                 "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Bench Marine', 'BENCHLEVEL')"}) {
            db::Query q(&d, QString::fromLatin1(sql), &t);
            q.execute();
        }
        t.commit();
    }
    const QString loop = QStringLiteral(
        "var i: Integer; s, c, d, o, e, da, ut, et, t, sp: Double; si: Boolean;\n"
        "begin\n  t := 0;\n  for i := 1 to %1 do\n  begin\n%2  end;\n  API_STRING_OUT := FloatToStr(t);\nend.");
    const QString priced = loop.arg(kCalls).arg(QStringLiteral(
        "    s := 0; c := 0; d := 0; o := 0;\n"
        "    GetSalesLinePrice(Date, 'Item Code', 'Bench Marine', 'BENCH-BOLT', 'EA', 100, 'VAT20', s, c, d, o, e, "
        "da, ut, et, t, si, sp);\n"));
    const QString empty = loop.arg(kCalls).arg(QStringLiteral("    s := 0; c := 0; d := 0; o := 0;\n"));
    QElapsedTimer timer;
    auto scriptedRun = [&] {
        timer.start();
        if (!runScript(priced))
            throw std::runtime_error("the GetSalesLinePrice script failed");
        return elapsedMs(timer);
    };
    db::Money total;
    auto plainRun = [&] {
        timer.start();
        if (!runScript(empty))
            throw std::runtime_error("the empty loop failed");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kCalls; ++i) {
            db::Money standard, customer, net, extended, discountAmount, unitTax, extendedTax, inclusivePrice;
            db::Decimal discount;
            bool inclusive = false;
            items::CalculatePriceDetails(QStringLiteral("Item Code"), false, 0, now, QStringLiteral("Bench Marine"),
                                         QStringLiteral("BENCH-BOLT"), QStringLiteral("EA"), 100,
                                         QStringLiteral("VAT20"), standard, customer, discount, net, extended,
                                         discountAmount, unitTax, extendedTax, total, inclusive, inclusivePrice,
                                         QString(), false, false, false, QString(), QString(), QString(),
                                         db::Decimal(0));
        }
        return elapsedMs(timer);
    };
    const auto [scripted, plain] = mediansInTurn(scriptedRun, plainRun);
    (void)runScript(priced);
    if (scripting::scripter().ApiStringOut != total.normalized().toString())
        throw std::runtime_error("the script priced the line otherwise");
    bench::report("getsaleslineprice_ratio", scripted / plain, "x");
}

// The edit view's host as the view makes it at each opening, against the
// general host's run of the same 100-line text.
void benchEditViewSetUp(db::Database &d)
{
    QString text = QStringLiteral("var Total: Integer;\n\nprocedure Count;\nbegin\n");
    for (int i = 0; i < 94; ++i)
        text += QStringLiteral("  Total := Total + %1;\n").arg(i);
    text += QStringLiteral("end;\n\nbegin\nend.");
    QWidget form;
    auto dataSet = [&](const QString &Name, const QString &Sql) {
        auto *data = new db::SqlDataSet(&d, &form);
        data->setObjectName(Name);
        data->setSelectSql(Sql);
        data->open();
        return data;
    };
    db::SqlDataSet *header =
        dataSet(QStringLiteral("qryMasterEntry_"), QStringLiteral("select ANALYSISGROUP from ANALYSISGROUPS"));
    db::SqlDataSet *lines = dataSet(QStringLiteral("DC_1"), QStringLiteral("select SYSUNIQUEID from ANALYSISGROUPS"));
    std::vector<double> hosts;
    auto viewRun = [&] {
        QElapsedTimer timer;
        timer.start();
        customscreens::EditViewScriptHost host(&form, header, lines);
        host.SetUpScript(text);
        const double ms = elapsedMs(timer);
        hosts.push_back(ms);
        return ms;
    };
    auto generalRun = [&] {
        QElapsedTimer timer;
        timer.start();
        if (!runScript(text))
            throw std::runtime_error("the 100-line script did not run");
        return elapsedMs(timer);
    };
    const auto [view, general] = mediansInTurn(viewRun, generalRun);
    bench::report("editview_setup_ratio", view / general, "x");
    bench::report("editview_setup_ms", bench::median(hosts), "ms");
}

} // namespace
