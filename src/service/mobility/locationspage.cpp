/*
 * Turns logged employee positions into the text of one HTML page whose script draws them as
 * labelled markers. BuildLocationsPage drives the rest: it works out the start time, reads the
 * positions, geocodes a searched address if asked, and hands the filled input to
 * LocationsPageText. That function reads no database and no network, so its output depends on its
 * input alone. The geocoder's answer travels as raw text from GeocodeAddress to
 * SearchedAddressPosition, which picks it apart with GetJSONValue. No state is kept here between
 * calls, except that a failed geocoder request records its status for the whole process.
 */
#include "service/mobility/locationspage.h"

#include "core/jsonpath.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"
#include "platform/settings/settings.h"
#include "reporting/htmlrendering.h"

#include <QLocale>
#include <QUrl>

#include <stdexcept>

namespace service {

namespace {

// The trim comes last, so it applies to a stored value and to the default alike. Stray blanks
// around an address or a file path therefore never reach a URL or the HTTP client.
QString installationSetting(const char *Name, const char *Default)
{
    return settings::readString(settings::Hive::LocalMachine,
                                settings::productKey() + QLatin1Char('\\') + QLatin1String(Name),
                                QLatin1String(Default))
        .trimmed();
}

// A stored or typed value as the page's script writes it: shown as text,
// inside a single-quoted string.
QString scriptText(const QString &Value)
{
    // The two layers come off in reverse order: the script engine removes the JavaScript escapes
    // when it reads the literal, then the browser resolves the HTML escapes when the label is
    // shown. The HTML escape must therefore be applied first.
    return JavaScriptStringText(reporting::HtmlEscape(Value));
}

// An address from the settings inside a double-quoted attribute.
QString attributeAddress(QString Address)
{
    // Address is a by-value copy, so the in-place replacements leave the caller's string alone. A
    // percent sign is not touched, so escapes already present in a configured address are not
    // encoded a second time.
    return Address.replace(QLatin1Char('"'), QLatin1String("%22"))
        .replace(QLatin1Char('<'), QLatin1String("%3C"))
        .replace(QLatin1Char('>'), QLatin1String("%3E"));
}

QString timestampText(const QDateTime &Value, const QString &Format)
{
    // An invalid time gives empty text, so a position without an estimated finish shows "Est
    // Finish: " with nothing after it.
    return Value.isValid() ? Value.toString(Format) : QString();
}

} // namespace

MapServiceAddresses MapServiceSettings()
{
    // The settings are read again on each call, so a changed value takes effect with the next call
    // and not in a structure already handed out.
    MapServiceAddresses a;
    a.mapScript = installationSetting("MapScriptAddress", "https://maps.googleapis.com/maps/api/js");
    a.geocoder = installationSetting("GeocoderAddress", "https://maps.googleapis.com/maps/api/geocode/json");
    a.iconFolder = installationSetting("MapIconFolder", "https://maps.google.com/mapfiles/ms/icons/");
    a.markerWithLabel = installationSetting(
        "MarkerWithLabelAddress",
        "https://cdn.jsdelivr.net/gh/googlemaps/v3-utility-library@markerwithlabel-1.1.10/markerwithlabel/src/markerwithlabel.js");
    a.jQuery = installationSetting("JQueryAddress", "https://code.jquery.com/jquery-1.10.1.min.js");
    a.caFile = installationSetting("MapCAFile", "");
    return a;
}

QString GetMapKeyParam(const QString &MapApiKey, bool TrailingAmpersand)
{
    // The key " AB+1 " gives "key=AB%2B1", plus "&" when asked. A blank key gives neither "key="
    // nor the ampersand, so a caller can append its next parameter directly in both cases.
    const QString key = MapApiKey.trimmed();
    if (key.isEmpty())
        return QString();
    QString part = QStringLiteral("key=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
    if (TrailingAmpersand)
        part += QLatin1Char('&');
    return part;
}

QDateTime LocationsLookBackStart(const QDate &Today, int HoursBack)
{
    // Counting starts at midnight, not at the current time, so the whole of Today is always in the
    // period. With Today 10 May and 30 hours the start is 8 May 18:00.
    const int hours = HoursBack > 0 ? HoursBack : 24;
    // The widening to qint64 happens before the multiplication, so a very large hour count does
    // not overflow an int. addSecs counts elapsed seconds, so a daylight saving change inside the
    // period shifts the local hour of the result.
    return QDateTime(Today, QTime(0, 0)).addSecs(-qint64(hours) * 3600);
}

QString JavaScriptStringText(const QString &Value)
{
    // One pass over the input means that backslashes added here are never escaped again. The extra
    // 8 characters only spare a reallocation for a few escapes; the string grows as needed.
    QString out;
    out.reserve(Value.size() + 8);
    for (const QChar c : Value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '<': out += QLatin1String("\\x3C"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default:
            // "\x" takes exactly two hex digits in JavaScript, hence the zero padding: character 7
            // becomes \x07. Everything else passes unchanged, including both halves of a surrogate
            // pair.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString MapCoordinateText(double Value)
{
    // QString::number ignores the user's locale. A decimal comma would split one coordinate into
    // two array elements in the page's script. Very small values may come out with an exponent,
    // which JavaScript reads as well.
    return QString::number(Value, 'g', QLocale::FloatingPointShortest);
}

// The distinct names of the period in the database's order, each joined to
// its latest fix: the descending index on name, time stamp and key hands
// each employee's latest row over first.
// clang-format off
const QString kLatestPositionsSelect = QStringLiteral(
    "select L.EMPLOYEENAME, L.RECORDTIMESTAMP, L.CUSTOMER, L.ONOROFFSITEINDICATOR, L.ONOROFFSITE, L.LATITUDE, "
    "L.LONGITUDE, L.ESTIMATEDFINISH from (select distinct EMPLOYEENAME from MOBILITYLOGGING "
    "where RECORDTIMESTAMP >= :STARTTIME) E join MOBILITYLOGGING L on L.SYSUNIQUEID = (select first 1 P.SYSUNIQUEID "
    "from MOBILITYLOGGING P where P.EMPLOYEENAME = E.EMPLOYEENAME and P.RECORDTIMESTAMP >= :STARTTIME "
    "and P.LATITUDE <> 0 and P.LONGITUDE <> 0 order by P.EMPLOYEENAME desc, P.RECORDTIMESTAMP desc, P.SYSUNIQUEID desc) "
    "order by E.EMPLOYEENAME");
// clang-format on

QList<EmployeePosition> LatestEmployeePositions(db::Database &Database, db::Transaction *Transaction,
                                                const QDateTime &Start)
{
    // An employee whose rows in the period all lack a usable coordinate still appears in the inner
    // list of names, but the subselect then finds no key and the join drops the name. The start
    // time is tested in both places, so an older row cannot stand in for a missing recent one.
    db::Query q(&Database, kLatestPositionsSelect, Transaction);
    q.setParam(QStringLiteral("STARTTIME"), Start);
    q.execute();
    QList<EmployeePosition> positions;
    // The indexes below follow the column order of kLatestPositionsSelect. A column added or moved
    // there needs the same change here, and the array must hold as many values as the select
    // returns.
    QVariant row[8];
    while (q.nextInto(row)) {
        EmployeePosition p;
        p.employeeName = row[0].toString();
        p.recordTimestamp = row[1].toDateTime();
        p.customer = row[2].toString();
        p.onOrOffSiteIndicator = row[3].toString();
        p.onOrOffSite = row[4].toString();
        p.latitude = row[5].toDouble();
        p.longitude = row[6].toDouble();
        p.estimatedFinish = row[7].isNull() ? QDateTime() : row[7].toDateTime();
        positions.append(std::move(p));
    }
    return positions;
}

QString GeocodeAddress(const QString &Address, const QString &MapApiKey, const MapServiceAddresses &Addresses)
{
    // Encoding comes before the blanks are turned into "+", so a typed plus stays distinct: "1 A+B
    // St" becomes "1+A%2BB+St".
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(Address));
    encoded.replace(QLatin1String("%20"), QLatin1String("+"));
    // A configured geocoder address may already carry a query; further parameters then have to
    // follow "&", because a second "?" would not start a new one.
    const QChar joiner = Addresses.geocoder.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    const QString url = Addresses.geocoder + joiner + GetMapKeyParam(MapApiKey, true) + QStringLiteral("address=") + encoded;
    net::HttpClientOptions options;
    options.tls12AtLeast = true;
    options.caFile = Addresses.caFile;
    net::HttpClient client(options);
    const net::HttpAnswer answer = client.send(QStringLiteral("GET"), url);
    // BuildLocationsPage does not catch this, so a transport failure during a search reaches its
    // caller and no page is returned, although the positions have already been read.
    if (!answer.answered())
        throw std::runtime_error(answer.error.toStdString());
    // An error status is returned as text instead of thrown, so that SearchedAddressPosition can
    // find an "error_message" in the body. The substitute text for a blank body, such as "HTTP/1.1
    // 500", is not JSON and ends there as no position and no warning. A successful answer leaves
    // the last response code as it was.
    if (!answer.succeeded()) {
        net::SetLastResponseCode(answer.status);
        const QString body = QString::fromUtf8(answer.body);
        if (!body.trimmed().isEmpty())
            return body;
        return QStringLiteral("HTTP/1.1 %1").arg(answer.status);
    }
    return QString::fromUtf8(answer.body);
}

QVariant GetJSONValue(const QString &JsonText, const QString &Path, const QString &Kind)
{
    const std::optional<QJsonValue> value = core::JsonValueAtPath(JsonText, Path);
    const QVariant none{QString()};
    if (!value)
        return none;
    const QString kind = Kind.toLower();
    // This kind makes no type test, so an object can be fetched as text too;
    // SearchedAddressPosition relies on that for "results[0]". The other kinds refuse a value of
    // the wrong JSON type, and an unknown kind falls through to the empty result.
    if (kind == QLatin1String("string"))
        return core::JsonValueText(*value);
    if (kind == QLatin1String("integer")) {
        if (!value->isDouble())
            return none;
        // The fraction is cut off, not rounded: 7.9 gives 7.
        return QVariant(qint64(value->toDouble()));
    }
    if (kind == QLatin1String("double")) {
        if (!value->isDouble())
            return none;
        return QVariant(value->toDouble());
    }
    if (kind == QLatin1String("boolean")) {
        if (!value->isBool())
            return none;
        return QVariant(value->toBool());
    }
    return none;
}

std::optional<MapPoint> SearchedAddressPosition(const QString &Answer, QString &Warning)
{
    // Clearing first keeps a warning from an earlier call out of the caller's test for an empty
    // string.
    Warning.clear();
    if (Answer.trimmed().isEmpty())
        return std::nullopt;
    // The test is a plain text search, while the value is read only from the top level of the
    // JSON. When that read gives nothing, for instance because the text does not parse, the whole
    // answer becomes the warning so the user still sees a reason. This check precedes the one for
    // "ZERO_RESULTS", so an answer holding both still warns.
    if (Answer.contains(QLatin1String("error_message"))) {
        Warning = GetJSONValue(Answer, QStringLiteral("error_message"), QStringLiteral("string")).toString();
        if (Warning.isEmpty())
            Warning = Answer;
        return std::nullopt;
    }
    if (Answer.contains(QLatin1String("ZERO_RESULTS")))
        return std::nullopt;
    // The first result is taken out as JSON text and parsed again for each coordinate. If the list
    // is empty, first is empty, both lookups return a string and the type test below ends in no
    // position. A whole number such as 151 still passes, as JSON numbers are read as doubles.
    const QString first = GetJSONValue(Answer, QStringLiteral("results[0]"), QStringLiteral("string")).toString();
    const QVariant lat = GetJSONValue(first, QStringLiteral("geometry.location.lat"), QStringLiteral("double"));
    const QVariant lng = GetJSONValue(first, QStringLiteral("geometry.location.lng"), QStringLiteral("double"));
    // An answer without a readable position draws no marker rather than one
    // at a made-up place.
    if (lat.typeId() != QMetaType::Double || lng.typeId() != QMetaType::Double)
        return std::nullopt;
    return MapPoint{lat.toDouble(), lng.toDouble()};
}

const QString kNoRecordsPage =
    QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<b>No records to display<b>\n</body>\n</html>\n");

QString LocationsPageText(const LocationsPageInput &Input)
{
    const MapServiceAddresses &a = Input.addresses;
    QString t;
    // The size is an estimate, about 400 characters per position, that only saves reallocations.
    t.reserve(4096 + Input.positions.size() * 400);
    t += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n");
    t += QLatin1String("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge; IE=11; IE=10; IE=9; IE=8\" />\n");
    t += QLatin1String("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />\n");
    t += QLatin1String("<title>") + reporting::HtmlEscape(Input.title) + QLatin1String("</title>\n");
    // The key part ends in "&" or is empty, so "v=3" follows correctly with or without a key.
    t += QLatin1String("<script type=\"text/javascript\" src=\"") + attributeAddress(a.mapScript) + QLatin1Char('?')
         + GetMapKeyParam(Input.mapApiKey, true) + QLatin1String("v=3&sensor=false\"></script>\n");
    t += QLatin1String("<script type=\"text/javascript\" src=\"") + attributeAddress(a.markerWithLabel)
         + QLatin1String("\"></script>\n");
    t += QLatin1String("<script type=\"text/javascript\" src=\"") + attributeAddress(a.jQuery)
         + QLatin1String("\"></script>\n");
    t += QLatin1String("<style type=\"text/css\">\n"
                       ".labels {\n"
                       "  color: black;\n"
                       "  background-color: white;\n"
                       "  font-family: \"Lucida Grande\", \"Arial\", sans-serif;\n"
                       "  font-size: 10px;\n"
                       "  text-align: left;\n"
                       "  width: auto;\n"
                       "  white-space: normal;\n"
                       "}\n"
                       "</style>\n");
    t += QLatin1String("</head>\n<body>\n");
    // The division has to stand before the script, which looks it up by its id as soon as it runs.
    // The explicit height matters because an empty division would otherwise collapse and show no
    // map.
    t += QStringLiteral("<div id=\"map\" style=\"width: %1px; height: %2px;\"></div>\n")
             .arg(Input.mapSize.width())
             .arg(Input.mapSize.height());
    t += QLatin1String("<script type=\"text/javascript\">\n");

    // The two lists become parallel script arrays: the page's loop uses one index for both, so
    // each position must add exactly one element to each.
    QStringList locations, captions;
    locations.reserve(Input.positions.size());
    captions.reserve(Input.positions.size());
    for (const EmployeePosition &p : Input.positions) {
        const QString name = scriptText(p.employeeName);
        const QString stamp = timestampText(p.recordTimestamp, Input.dateTimeFormat);
        locations << QLatin1String("['<h4>") + name + QLatin1String("</h4>',") + MapCoordinateText(p.latitude)
                         + QLatin1Char(',') + MapCoordinateText(p.longitude) + QLatin1Char(']');
        // The number is an index into the script's icons array: 2 is the blue dot, 3 the orange
        // one. The comparison is exact, so an empty or differently written indicator gets orange.
        const int icon = p.onOrOffSiteIndicator == QLatin1String("OnSite") ? 2 : 3;
        // The order of the elements is a contract with the marker loop below: 0 is the label, 1 to
        // 4 are the lines of the info window and 5 is the icon. The icon is written without quotes
        // because it serves as an array index.
        captions << QLatin1String("['") + scriptText(p.employeeName + QLatin1Char('(') + stamp + QLatin1String(") ")
                                                      + p.onOrOffSite)
                        + QLatin1String("','") + scriptText(QStringLiteral("Employee: ") + p.employeeName)
                        + QLatin1String("','")
                        + scriptText(p.onOrOffSiteIndicator + QStringLiteral(" at: ") + stamp)
                        + QLatin1String("','")
                        + scriptText(QStringLiteral("Est Finish: ")
                                     + timestampText(p.estimatedFinish, Input.dateTimeFormat))
                        + QLatin1String("','") + scriptText(QStringLiteral("Customer: ") + p.customer)
                        + QLatin1String("',") + QString::number(icon) + QLatin1Char(']');
    }
    // Joining leaves no comma after the last element; old Internet Explorer modes count such a
    // comma as one more, empty element.
    t += QLatin1String("var locations = [\n") + locations.join(QLatin1String(",\n")) + QLatin1String("\n];\n");
    t += QLatin1String("var labelCaptions = [\n") + captions.join(QLatin1String(",\n")) + QLatin1String("\n];\n");

    // File names are appended directly to this prefix, so a folder without its final slash would
    // run into the picture's name. It is escaped for the script only, since it is used as an
    // address and not as markup.
    t += QLatin1String("var iconURLPrefix = '") + JavaScriptStringText(a.iconFolder) + QLatin1String("';\n");
    // The order of the icons is fixed by the indexes 2, 3 and 6 used elsewhere in this function.
    // The zoom and centre are only starting values, which fitBounds replaces at the end of the
    // script.
    t += QLatin1String("var icons = [\n"
                       "  iconURLPrefix + 'red-dot.png',\n"
                       "  iconURLPrefix + 'green-dot.png',\n"
                       "  iconURLPrefix + 'blue-dot.png',\n"
                       "  iconURLPrefix + 'orange-dot.png',\n"
                       "  iconURLPrefix + 'purple-dot.png',\n"
                       "  iconURLPrefix + 'pink-dot.png',\n"
                       "  iconURLPrefix + 'yellow-dot.png'\n"
                       "];\n"
                       "var shadow = {\n"
                       "  url: iconURLPrefix + 'msmarker.shadow.png',\n"
                       "  anchor: new google.maps.Point(15, 33)\n"
                       "};\n"
                       "var map = new google.maps.Map(document.getElementById('map'), {\n"
                       "  zoom: 10,\n"
                       "  center: new google.maps.LatLng(-37.92, 151.25),\n"
                       "  mapTypeId: google.maps.MapTypeId.ROADMAP,\n"
                       "  mapTypeControl: false,\n"
                       "  streetViewControl: false,\n"
                       "  panControl: false,\n"
                       "  zoomControlOptions: {\n"
                       "    position: google.maps.ControlPosition.LEFT_BOTTOM\n"
                       "  }\n"
                       "});\n"
                       "var infowindow = new google.maps.InfoWindow({\n"
                       "  maxWidth: 800\n"
                       "});\n"
                       "var markers = new Array();\n");
    // This block needs map, icons and markers to be declared already, and must come before the
    // bounds are computed: pushing the marker into markers is what brings the searched address
    // into the visible area.
    if (Input.searched) {
        t += QLatin1String("var searchedMarker = new google.maps.Marker({\n"
                           "  position: new google.maps.LatLng(")
             + MapCoordinateText(Input.searched->latitude) + QLatin1String(", ")
             + MapCoordinateText(Input.searched->longitude)
             + QLatin1String("),\n"
                             "  map: map,\n"
                             "  icon: icons[6],\n"
                             "  title: 'Searched Address'\n"
                             "});\n"
                             "markers.push(searchedMarker);\n");
    }
    // The click handler is made by a function called at once with marker and i, because "var"
    // variables are shared by all passes of the loop; without it every click would show the last
    // employee. One info window serves all markers, so opening it at one closes it at another.
    t += QLatin1String(
        "for (var i = 0; i < locations.length; i++) {\n"
        "  var marker = new MarkerWithLabel({\n"
        "    position: new google.maps.LatLng(locations[i][1], locations[i][2]),\n"
        "    map: map,\n"
        "    icon: icons[labelCaptions[i][5]],\n"
        "    shadow: shadow,\n"
        "    labelContent: labelCaptions[i][0],\n"
        "    labelAnchor: new google.maps.Point(0, 0),\n"
        "    labelClass: 'labels',\n"
        "    labelInBackground: false\n"
        "  });\n"
        "  markers.push(marker);\n"
        "  google.maps.event.addListener(marker, 'click', (function(marker, i) {\n"
        "    return function() {\n"
        "      infowindow.setContent('<p>' + labelCaptions[i][1] + '<br>' + labelCaptions[i][2] + '<br>' +\n"
        "                            labelCaptions[i][3] + '<br>' + labelCaptions[i][4] + '</p>');\n"
        "      infowindow.open(map, marker);\n"
        "    }\n"
        "  })(marker, i));\n"
        "}\n"
        "var bounds = new google.maps.LatLngBounds();\n"
        "for (var j = 0; j < markers.length; j++) {\n"
        "  bounds.extend(markers[j].getPosition());\n"
        "}\n"
        "map.fitBounds(bounds);\n"
        "</script>\n"
        "</body>\n"
        "</html>\n");
    return t;
}

// Request is a by-value copy, so the positions and the searched point filled in here do not reach
// the caller's object.
QString BuildLocationsPage(db::Database &Database, db::Transaction *Transaction, LocationsPageRequest Request)
{
    const QDateTime start = LocationsLookBackStart(Request.today, Request.hoursBack);
    Request.page.positions = LatestEmployeePositions(Database, Transaction, start);
    // Leaving here, before the search, means that no geocoder request is made when there is nobody
    // to draw.
    if (Request.page.positions.isEmpty())
        return kNoRecordsPage;
    // A point the caller left in the request is dropped, so a marker appears only from a search
    // made in this call.
    Request.page.searched.reset();
    if (Request.search) {
        const QString answer =
            GeocodeAddress(Request.searchText, Request.page.mapApiKey, Request.page.addresses);
        QString warning;
        Request.page.searched = SearchedAddressPosition(answer, warning);
        // The warning does not stop the page: the employees are still drawn, without the searched
        // marker.
        if (!warning.isEmpty())
            core::ShowMessageDialog(warning, ui::MsgKind::Warning, ui::BtnOK);
    }
    return LocationsPageText(Request.page);
}

} // namespace service
