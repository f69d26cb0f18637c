// The employee locations map: the latest position of each employee since
// the look-back start (midnight less HOURSBACK hours, 0 counting as 24),
// written into the page as text whatever the database holds; the address
// search against a geocoder on the loopback (found, not found, refused);
// the window's refresh by F5, the button and its timer; and the page run
// in the real browser over stand-in map scripts.
#include "../crm/masterstest.h"

#include "core/maindm.h"
#include "platform/net/httpclient.h"
#include "platform/settings/settings.h"
#include "platform/ui/browserview.h"
#include "reporting/htmlrendering.h"
#include "service/mobility/frmemployeelocations.h"
#include "service/mobility/locationspage.h"
#include "support/mapstandins.h"
#include "support/testcertificates.h"

#include <httplib.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <mutex>
#include <thread>

namespace {

using service::TfrmEmployeeLocations;

// --- the plain pieces

TEST(LocationsPieces, ValuesBecomeSingleQuotedScriptStrings)
{
    const struct {
        QString value, written;
    } cases[] = {
        {QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee")},
        {QStringLiteral("O'Brien"), QStringLiteral("O\\'Brien")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
        {QStringLiteral("C:\\jobs"), QStringLiteral("C:\\\\jobs")},
        {QStringLiteral("one\r\ntwo"), QStringLiteral("one\\r\\ntwo")},
        {QStringLiteral("</script><b>"), QStringLiteral("\\x3C/script>\\x3Cb>")},
        {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), QStringLiteral("a\\u2028b")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\there")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(service::JavaScriptStringText(c.value), c.written) << qPrintable(c.value);
    EXPECT_EQ(reporting::HtmlEscape(QStringLiteral("O'Brien & <Sons> \"Ltd\"")),
              QStringLiteral("O&#39;Brien &amp; &lt;Sons&gt; &quot;Ltd&quot;"));
}

TEST(LocationsPieces, LookBackStartKeyPartAndCoordinates)
{
    const QDate today(2027, 3, 10);
    const struct {
        int hours;
        QDateTime start;
    } starts[] = {
        {0, QDateTime(QDate(2027, 3, 9), QTime(0, 0))},
        {24, QDateTime(QDate(2027, 3, 9), QTime(0, 0))},
        {6, QDateTime(QDate(2027, 3, 9), QTime(18, 0))},
        {48, QDateTime(QDate(2027, 3, 8), QTime(0, 0))},
        {-5, QDateTime(QDate(2027, 3, 9), QTime(0, 0))},
    };
    for (const auto &s : starts)
        EXPECT_EQ(service::LocationsLookBackStart(today, s.hours), s.start) << s.hours;

    EXPECT_EQ(service::GetMapKeyParam(QString(), true), QString());
    EXPECT_EQ(service::GetMapKeyParam(QStringLiteral("  "), false), QString());
    EXPECT_EQ(service::GetMapKeyParam(QStringLiteral("AIzaK1"), false), QStringLiteral("key=AIzaK1"));
    EXPECT_EQ(service::GetMapKeyParam(QStringLiteral("AIzaK1"), true), QStringLiteral("key=AIzaK1&"));
    // A key cannot bring parameters of its own.
    EXPECT_EQ(service::GetMapKeyParam(QStringLiteral("K1&callback=x"), true), QStringLiteral("key=K1%26callback%3Dx&"));

    // A dot whatever the workstation writes numbers with.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(service::MapCoordinateText(-37.8136), QStringLiteral("-37.8136"));
    EXPECT_EQ(service::MapCoordinateText(144.9631), QStringLiteral("144.9631"));
    EXPECT_EQ(service::MapCoordinateText(151.0), QStringLiteral("151"));
    QLocale::setDefault(QLocale::c());
}

TEST(LocationsPieces, JsonValuesByPathAndKind)
{
    const QString json = QStringLiteral(
        R"({"status":"OK","count":3,"exact":true,"results":[{"geometry":{"location":{"lat":-37.85,"lng":145.01}}}]})");
    const struct {
        const char *path, *kind;
        QVariant value;
    } cases[] = {
        {"status", "string", QStringLiteral("OK")},
        {"count", "integer", qint64(3)},
        {"count", "INTEGER", qint64(3)},
        {"exact", "boolean", true},
        {"results[0].geometry.location.lat", "double", -37.85},
        {"results[0].geometry.location", "string", QStringLiteral(R"({"lat":-37.85,"lng":145.01})")},
        {"results[1].geometry", "string", QString()},
        {"missing", "double", QString()},
        {"status", "double", QString()},
    };
    for (const auto &c : cases) {
        const QVariant v = service::GetJSONValue(json, QLatin1String(c.path), QLatin1String(c.kind));
        EXPECT_EQ(v, c.value) << c.path << " as " << c.kind;
    }
    EXPECT_EQ(service::GetJSONValue(QStringLiteral("not json"), QStringLiteral("status"), QStringLiteral("string")),
              QVariant(QString()));
}

TEST(LocationsPieces, WhatAGeocodingAnswerDraws)
{
    const QString found = QStringLiteral(
        R"({"results":[{"geometry":{"location":{"lat":-37.84,"lng":145.02}}},{"geometry":{"location":{"lat":1,"lng":2}}}],"status":"OK"})");
    const QString refused = QStringLiteral(
        R"({"error_message":"The provided API key is invalid.","results":[],"status":"REQUEST_DENIED"})");
    const struct {
        QString answer;
        bool marker;
        double lat, lng;
        QString warning;
    } cases[] = {
        {found, true, -37.84, 145.02, QString()},
        {QStringLiteral(R"({"results":[],"status":"ZERO_RESULTS"})"), false, 0, 0, QString()},
        {refused, false, 0, 0, QStringLiteral("The provided API key is invalid.")},
        {QStringLiteral("   "), false, 0, 0, QString()},
        // No position to be read: no marker at a made-up place.
        {QStringLiteral(R"({"results":[{"geometry":{}}],"status":"OK"})"), false, 0, 0, QString()},
    };
    for (const auto &c : cases) {
        QString warning = QStringLiteral("left over");
        const auto point = service::SearchedAddressPosition(c.answer, warning);
        EXPECT_EQ(point.has_value(), c.marker) << qPrintable(c.answer);
        if (point && c.marker) {
            EXPECT_DOUBLE_EQ(point->latitude, c.lat);
            EXPECT_DOUBLE_EQ(point->longitude, c.lng);
        }
        EXPECT_EQ(warning, c.warning) << qPrintable(c.answer);
    }
}

// --- servers on the loopback

// Server listening on 127.0.0.1 on a port of its own, on a thread of its
// own, from start() until it is destroyed.
template <class Server> class LoopbackServer {
public:
    template <class... Args> explicit LoopbackServer(Args &&...args) : server(std::forward<Args>(args)...) {}
    ~LoopbackServer()
    {
        server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    void start()
    {
        port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Server server;
    int port = 0;

private:
    std::thread m_thread;
};

// A geocoder over HTTPS with a test authority's certificate.

class GeocoderStub {
public:
    explicit GeocoderStub(const testsupport::TestCertificates &Certs)
        : m_https(Certs.path("server.crt").toLocal8Bit().constData(), Certs.path("server.key").toLocal8Bit().constData())
    {
        m_https.server.Get("/geocode/json", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queries.push_back(req.target);
            }
            const std::string address = req.get_param_value("address");
            if (address == "1 Quay Lane, Port Ellery")
                res.set_content(R"({"results":[{"geometry":{"location":{"lat":-37.8421,"lng":145.0113}}}],"status":"OK"})",
                                "application/json");
            else if (address == "Denied")
                res.set_content(R"({"error_message":"The provided API key is invalid.","results":[],"status":"REQUEST_DENIED"})",
                                "application/json");
            else if (address == "Forbidden") {
                res.status = 403;
                res.set_content("Access to this service is forbidden", "text/plain");
            } else if (address == "Broken") {
                res.status = 500;
            } else
                res.set_content(R"({"results":[],"status":"ZERO_RESULTS"})", "application/json");
        });
        m_https.start();
    }
    QString address() const { return QStringLiteral("https://127.0.0.1:%1/geocode/json").arg(m_https.port); }
    std::vector<std::string> queries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_queries;
    LoopbackServer<httplib::SSLServer> m_https;
};

// --- the fixture: a company with positions logged around "today"

class EmployeeLocationsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // The workstation's formats, as the labels show time stamps.
        m_formats = core::run().RunFormatSettings;
        core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        core::run().RunFormatSettings.longTimeFormat = QStringLiteral("hh:mm");
    }
    void TearDown() override
    {
        if (m_form) {
            m_form->close();
            QCoreApplication::processEvents();
        }
        core::run().RunFormatSettings = m_formats;
        MastersTest::TearDown();
    }
    core::FormatSettings m_formats;

    // A position logged at DaysAgo days before today at Time.
    void logPosition(const char *employee, int daysAgo, const char *time, double lat, double lng,
                     const QString &customer = QStringLiteral("Harbour Marine"),
                     const char *indicator = "OnSite", const QString &site = QStringLiteral("Boat Yard"))
    {
        exec(QStringLiteral("insert into MOBILITYLOGGING (RECORDTIMESTAMP, EMPLOYEENAME, CUSTOMER, ONOROFFSITEINDICATOR, "
                            "ONOROFFSITE, LATITUDE, LONGITUDE, ESTIMATEDFINISH) values (:T, :E, :C, :I, :S, :LAT, :LNG, :F)"),
             {{QStringLiteral("T"), QDateTime(QDate::currentDate().addDays(-daysAgo), QTime::fromString(QLatin1String(time), QStringLiteral("hh:mm")))},
              {QStringLiteral("E"), QLatin1String(employee)},
              {QStringLiteral("C"), customer},
              {QStringLiteral("I"), QLatin1String(indicator)},
              {QStringLiteral("S"), site},
              {QStringLiteral("LAT"), lat},
              {QStringLiteral("LNG"), lng},
              {QStringLiteral("F"), QDateTime(QDate::currentDate(), QTime(17, 0))}});
    }

    void rules(const char *assignments)
    {
        exec(QStringLiteral("update MOBILITYRULES set %1").arg(QLatin1String(assignments)));
        refreshReads();
    }

    static void setting(const char *name, const QString &value)
    {
        settings::writeValue(settings::Hive::LocalMachine,
                             settings::productKey() + QLatin1Char('\\') + QLatin1String(name), value);
    }

    // The page for today with the default settings and a fixed format.
    static QString page(int hoursBack, const QString &search = QString())
    {
        service::LocationsPageRequest r;
        r.today = QDate::currentDate();
        r.hoursBack = hoursBack;
        r.search = !search.isEmpty();
        r.searchText = search;
        r.page.title = QStringLiteral("Tarvane");
        r.page.mapApiKey = QStringLiteral("K1");
        r.page.addresses = service::MapServiceSettings();
        r.page.mapSize = QSize(1306, 688);
        r.page.dateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm");
        return service::BuildLocationsPage(core::companyDatabase(), core::companyReadTransaction(), r);
    }

    // The lines of the named array of the page's script.
    static QStringList arrayLines(const QString &page, const QString &name)
    {
        const qsizetype from = page.indexOf(QStringLiteral("var %1 = [\n").arg(name));
        if (from < 0)
            return {};
        const qsizetype start = from + name.size() + 9;
        const qsizetype end = page.indexOf(QStringLiteral("\n];"), start);
        const QString body = page.mid(start, end - start);
        return body.isEmpty() ? QStringList() : body.split(QLatin1Char('\n'));
    }

    static QString day(int daysAgo, const char *time)
    {
        return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
               + QLatin1String(time);
    }

    TfrmEmployeeLocations *openLocations()
    {
        m_form = openFromAction<TfrmEmployeeLocations>("acEmployeeLocations");
        settle();
        return m_form.data();
    }

    QPointer<TfrmEmployeeLocations> m_form;
};

TEST_F(EmployeeLocationsTest, NoPositionInThePeriodGivesTheNoRecordsPage)
{
    // Only a position before the start, and a recent one without a fix.
    logPosition("Ann Lee", 2, "23:00", -37.81, 144.96);
    logPosition("Ann Lee", 0, "09:00", 0, 144.96);
    const QString text = page(24);
    EXPECT_EQ(text, service::kNoRecordsPage);
    EXPECT_TRUE(text.contains(QLatin1String("<body>\n<b>No records to display<b>\n</body>")));
}

TEST_F(EmployeeLocationsTest, EachEmployeesLatestFixSinceTheStartInNameOrder)
{
    // Ann: two within the period, the later one wins; one before it.
    logPosition("Ann Lee", 2, "23:30", -30.5, 140.5);
    logPosition("Ann Lee", 1, "08:15", -37.81, 144.96);
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631, QStringLiteral("Quay Cafe"), "OffSite",
                QStringLiteral("Travelling"));
    // Bob: his recent rows have no fix; his older one does, and does not count.
    logPosition("Bob Hart", 3, "10:00", -37.9, 145.1);
    logPosition("Bob Hart", 0, "10:00", 0, 0);
    logPosition("Bob Hart", 0, "11:00", -37.9, 0);
    // Cid: "ONSITE" is not the word "OnSite": the off-site icon.
    logPosition("Cid Moss", 0, "06:00", -37.7, 145.2, QStringLiteral("Dock 4"), "ONSITE", QStringLiteral("Dock"));
    // Abe: logged at the very start of the period (midnight yesterday).
    logPosition("Abe Kerr", 1, "00:00", -37.6, 145.3, QString(), "OnSite", QStringLiteral("Depot"));

    const QString text = page(0);
    EXPECT_EQ(arrayLines(text, QStringLiteral("locations")),
              (QStringList{QStringLiteral("['<h4>Abe Kerr</h4>',-37.6,145.3],"),
                           QStringLiteral("['<h4>Ann Lee</h4>',-37.8136,144.9631],"),
                           QStringLiteral("['<h4>Cid Moss</h4>',-37.7,145.2]")}));
    const QString finish = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 17:00");
    EXPECT_EQ(arrayLines(text, QStringLiteral("labelCaptions")),
              (QStringList{QStringLiteral("['Abe Kerr(%1) Depot','Employee: Abe Kerr','OnSite at: %1','Est Finish: %2','Customer: ',2],")
                               .arg(day(1, "00:00"), finish),
                           QStringLiteral("['Ann Lee(%1) Travelling','Employee: Ann Lee','OffSite at: %1','Est Finish: %2','Customer: Quay Cafe',3],")
                               .arg(day(0, "07:45"), finish),
                           QStringLiteral("['Cid Moss(%1) Dock','Employee: Cid Moss','ONSITE at: %1','Est Finish: %2','Customer: Dock 4',3]")
                               .arg(day(0, "06:00"), finish)}));

    // Six hours back: only what was logged since 18:00 yesterday.
    const QStringList recent = arrayLines(page(6), QStringLiteral("locations"));
    EXPECT_EQ(recent, (QStringList{QStringLiteral("['<h4>Ann Lee</h4>',-37.8136,144.9631],"),
                                   QStringLiteral("['<h4>Cid Moss</h4>',-37.7,145.2]")}));
    // Three days back: Bob's older fix is his latest one with coordinates.
    const QStringList longer = arrayLines(page(72), QStringLiteral("locations"));
    EXPECT_TRUE(longer.contains(QStringLiteral("['<h4>Bob Hart</h4>',-37.9,145.1],"))) << qPrintable(longer.join('|'));
}

TEST_F(EmployeeLocationsTest, ThePageHeadMapAndMarkersAreWrittenAsTheyAreDrawn)
{
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631);
    const QString text = page(24);
    const char *parts[] = {
        "<!DOCTYPE html>\n<html>\n<head>\n",
        "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge; IE=11; IE=10; IE=9; IE=8\" />",
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />",
        "<title>Tarvane</title>",
        "src=\"https://maps.googleapis.com/maps/api/js?key=K1&v=3&sensor=false\"",
        "markerwithlabel.js\"></script>",
        "src=\"https://code.jquery.com/jquery-1.10.1.min.js\"",
        ".labels {\n  color: black;\n  background-color: white;\n"
        "  font-family: \"Lucida Grande\", \"Arial\", sans-serif;\n  font-size: 10px;\n  text-align: left;\n"
        "  width: auto;\n  white-space: normal;\n}",
        "<div id=\"map\" style=\"width: 1306px; height: 688px;\"></div>",
        "var iconURLPrefix = 'https://maps.google.com/mapfiles/ms/icons/';",
        "'red-dot.png'", "'green-dot.png'", "'blue-dot.png'", "'orange-dot.png'", "'purple-dot.png'", "'pink-dot.png'",
        "'yellow-dot.png'",
        "url: iconURLPrefix + 'msmarker.shadow.png',\n  anchor: new google.maps.Point(15, 33)",
        "zoom: 10,", "center: new google.maps.LatLng(-37.92, 151.25),", "mapTypeId: google.maps.MapTypeId.ROADMAP,",
        "mapTypeControl: false,", "streetViewControl: false,", "panControl: false,",
        "position: google.maps.ControlPosition.LEFT_BOTTOM", "maxWidth: 800",
        "icon: icons[labelCaptions[i][5]],", "labelContent: labelCaptions[i][0],",
        "labelAnchor: new google.maps.Point(0, 0),", "labelClass: 'labels',", "labelInBackground: false",
        "map.fitBounds(bounds);",
    };
    for (const char *part : parts)
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    // No key set: no key part at all.
    const QString keyless = [&] {
        service::LocationsPageInput in;
        in.positions = {service::EmployeePosition{QStringLiteral("Ann Lee"), QDateTime::currentDateTime()}};
        in.addresses = service::MapServiceSettings();
        return service::LocationsPageText(in);
    }();
    EXPECT_TRUE(keyless.contains(QLatin1String("maps/api/js?v=3&sensor=false\"")));
    EXPECT_FALSE(text.contains(QLatin1String("Searched Address")));
}

TEST_F(EmployeeLocationsTest, StoredTextIsWrittenAsTextNeverAsScript)
{
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631, QStringLiteral("O'Brien\\\" </script>"), "OnSite",
                QStringLiteral("Line one\r\nLine two"));
    const QString text = page(24);
    const QStringList captions = arrayLines(text, QStringLiteral("labelCaptions"));
    ASSERT_EQ(captions.size(), 1);
    // HTML-escaped for the info window, then escaped for the quotes: the
    // backslash doubled, nothing that ends the string or the script.
    EXPECT_TRUE(captions[0].contains(QLatin1String("'Customer: O&#39;Brien\\\\&quot; &lt;/script&gt;'")))
        << qPrintable(captions[0]);
    EXPECT_TRUE(captions[0].contains(QLatin1String("Line one\\r\\nLine two")));
    EXPECT_EQ(text.count(QLatin1String("</script>")), 4); // the three scripts' and the page's own
}

TEST_F(EmployeeLocationsTest, TheSearchedAddressFromTheGeocoder)
{
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.makeAuthority("geo") && certs.makeServer("geo"));
    GeocoderStub geocoder(certs);
    setting("GeocoderAddress", geocoder.address());
    setting("MapCAFile", certs.path("geo.crt"));
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631);

    // Found: the yellow marker first, then the employees, all in the bounds.
    ui::clearShownMessages();
    QString text = page(24, QStringLiteral("1 Quay Lane, Port Ellery"));
    EXPECT_EQ(geocoder.queries().back(), "/geocode/json?key=K1&address=1+Quay+Lane%2C+Port+Ellery");
    EXPECT_TRUE(text.contains(QLatin1String("position: new google.maps.LatLng(-37.8421, 145.0113),\n  map: map,\n"
                                            "  icon: icons[6],\n  title: 'Searched Address'")));
    EXPECT_LT(text.indexOf(QLatin1String("Searched Address")), text.indexOf(QLatin1String("new MarkerWithLabel")));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // Not found: the employees only.
    text = page(24, QStringLiteral("Nowhere Street"));
    EXPECT_FALSE(text.contains(QLatin1String("Searched Address")));
    EXPECT_EQ(arrayLines(text, QStringLiteral("locations")).size(), 1);
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // The service refuses: its message as a warning, and no searched marker.
    text = page(24, QStringLiteral("Denied"));
    EXPECT_FALSE(text.contains(QLatin1String("Searched Address")));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("The provided API key is invalid."));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Warning);
}

TEST_F(EmployeeLocationsTest, AnErrorStatusGivesItsTextAndBecomesTheLastResponseCode)
{
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.makeAuthority("geo") && certs.makeServer("geo"));
    GeocoderStub geocoder(certs);
    service::MapServiceAddresses a;
    a.geocoder = geocoder.address();
    a.caFile = certs.path("geo.crt");

    net::SetLastResponseCode(0);
    EXPECT_EQ(service::GeocodeAddress(QStringLiteral("Forbidden"), QString(), a),
              QStringLiteral("Access to this service is forbidden"));
    EXPECT_EQ(net::LastResponseCode(), 403);
    EXPECT_EQ(geocoder.queries().back(), "/geocode/json?address=Forbidden");
    // An empty error answer: the error's own text.
    const QString broken = service::GeocodeAddress(QStringLiteral("Broken"), QString(), a);
    EXPECT_TRUE(broken.contains(QLatin1String("500"))) << qPrintable(broken);
    EXPECT_EQ(net::LastResponseCode(), 500);

    // A geocoder whose certificate no authority of ours signed is never
    // answered: the failure reaches the user.
    a.caFile.clear();
    EXPECT_THROW(service::GeocodeAddress(QStringLiteral("1 Quay Lane, Port Ellery"), QString(), a), std::runtime_error);
}

TEST_F(EmployeeLocationsTest, TheWindowRefreshesOnF5TheButtonAndItsTimer)
{
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631);
    rules("LOCATIONHORIZONHOURS = 0, LOCATIONREFRESHINTERVAL = 0, MAPAPIKEY = 'K1'");
    TfrmEmployeeLocations *f = openLocations();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Employee Locations"));
    EXPECT_EQ(f->mapApiKey(), QStringLiteral("K1"));
    // Drawn once, and no timer.
    EXPECT_FALSE(f->tmrRefresh->isActive());
    EXPECT_EQ(arrayLines(f->wbMap->html(), QStringLiteral("locations")),
              QStringList{QStringLiteral("['<h4>Ann Lee</h4>',-37.8136,144.9631]")});
    const QRect area = f->screen()->availableGeometry();
    EXPECT_TRUE(f->wbMap->html().contains(
        QStringLiteral("<div id=\"map\" style=\"width: %1px; height: %2px;\">").arg(area.width() - 60).arg(area.height() - 80)));

    // F5 draws again with what was logged since.
    logPosition("Bob Hart", 0, "08:00", -37.9, 145.1);
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    EXPECT_EQ(arrayLines(f->wbMap->html(), QStringLiteral("locations")).size(), 2);

    // The button searches the typed address (blank after trimming: no search).
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.makeAuthority("geo") && certs.makeServer("geo"));
    GeocoderStub geocoder(certs);
    setting("GeocoderAddress", geocoder.address());
    setting("MapCAFile", certs.path("geo.crt"));
    QTest::keyClicks(f->edtSearchAddress, QStringLiteral("   "));
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    settle();
    EXPECT_TRUE(geocoder.queries().empty());
    f->edtSearchAddress->clear();
    QTest::keyClicks(f->edtSearchAddress, QStringLiteral("1 Quay Lane, Port Ellery"));
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    settle();
    EXPECT_EQ(geocoder.queries().size(), 1u);
    EXPECT_TRUE(f->wbMap->html().contains(QLatin1String("'Searched Address'")));

    // Shown again with an interval: the timer runs every so many minutes,
    // and its tick draws the page again with the search box's text.
    f->hide();
    rules("LOCATIONREFRESHINTERVAL = 5");
    f->show();
    settle();
    EXPECT_TRUE(f->tmrRefresh->isActive());
    EXPECT_EQ(f->tmrRefresh->interval(), 5 * 60000);
    logPosition("Cid Moss", 0, "09:00", -37.7, 145.2);
    f->tmrRefresh->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrayLines(f->wbMap->html(), QStringLiteral("locations")).size() == 3; }, 5000));
    EXPECT_TRUE(f->wbMap->html().contains(QLatin1String("'Searched Address'")));
    f->close();
    settle();
    EXPECT_TRUE(m_form.isNull() || !m_form->tmrRefresh->isActive());
}

// --- the page run in the browser over stand-ins of the map scripts

class ScriptStub {
public:
    ScriptStub()
    {
        testsupport::serveMapStandIns(m_http.server);
        m_http.start();
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_http.port).arg(QLatin1String(path));
    }

private:
    LoopbackServer<httplib::Server> m_http;
};

TEST_F(EmployeeLocationsTest, ThePageRunsInTheBrowser)
{
    ScriptStub stub;
    setting("MapScriptAddress", stub.url("/maps.js"));
    setting("MarkerWithLabelAddress", stub.url("/markerwithlabel.js"));
    setting("JQueryAddress", stub.url("/jquery.js"));
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.makeAuthority("geo") && certs.makeServer("geo"));
    GeocoderStub geocoder(certs);
    setting("GeocoderAddress", geocoder.address());
    setting("MapCAFile", certs.path("geo.crt"));
    logPosition("Ann Lee", 0, "07:45", -37.8136, 144.9631, QStringLiteral("O'Brien\\\" </script>"), "OnSite",
                QStringLiteral("<img src=x onerror=\"window.injected=1\">"));
    logPosition("Bob Hart", 0, "08:00", -37.9, 145.1, QStringLiteral("Quay Cafe"), "OffSite");
    rules("LOCATIONHORIZONHOURS = 24, LOCATIONREFRESHINTERVAL = 0");

    TfrmEmployeeLocations *f = openLocations();
    ASSERT_TRUE(f);
    const auto evaluate = [&](const QString &script) { return testsupport::pageValue(f->wbMap, script); };
    const auto drawn = [&](int markers) { return testsupport::mapDrawn(f->wbMap, markers); };
    ASSERT_TRUE(drawn(2)) << qPrintable(f->wbMap->html());
    EXPECT_EQ(evaluate(QStringLiteral("window.drawn.labels")).toInt(), 2);
    EXPECT_EQ(evaluate(QStringLiteral("window.jQueryLoaded === true")).toBool(), true);
    // The stored markup is shown as text and runs nothing.
    EXPECT_EQ(evaluate(QStringLiteral("document.querySelectorAll('.labels')[0].textContent")).toString(),
              QStringLiteral("Ann Lee(%1) <img src=x onerror=\"window.injected=1\">").arg(day(0, "07:45")));
    evaluate(QStringLiteral("window.drawn.listeners[0]()"));
    const QString info = evaluate(QStringLiteral("document.getElementById('info').textContent")).toString();
    EXPECT_TRUE(info.endsWith(QLatin1String("Customer: O'Brien\\\" </script>"))) << qPrintable(info);
    EXPECT_EQ(evaluate(QStringLiteral("typeof window.injected")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(evaluate(QStringLiteral("window.drawn.icon")).toString(),
              QStringLiteral("https://maps.google.com/mapfiles/ms/icons/orange-dot.png"));

    // With a found address: one marker more, and it is in the bounds.
    QTest::keyClicks(f->edtSearchAddress, QStringLiteral("1 Quay Lane, Port Ellery"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_TRUE(drawn(3));
    EXPECT_EQ(evaluate(QStringLiteral("window.drawn.searched")).toString(), QStringLiteral("Searched Address"));
    EXPECT_EQ(evaluate(QStringLiteral("window.drawn.labels")).toInt(), 2);
}

} // namespace
