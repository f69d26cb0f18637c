#pragma once
// The employee locations map as plain functions: the latest logged
// position of each employee since the look-back start, the page that draws
// them on the map provider's street map, and the address search through
// the provider's geocoding service. The window (frmemployeelocations) only
// reads its settings, calls these and shows the page.
//
// Everything a page takes from the database or from the user is written
// into its script as text: HTML-escaped (the label and the info window show
// their text as markup) and then escaped for a single-quoted JavaScript
// string, so no stored or typed value ends the string, the script or adds
// markup. Coordinates are written as plain numbers with a dot.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Database;
class Transaction;
}

namespace service {

// Where the map page and the search get their files and answers: the
// installation settings of the product key (local machine), each
// defaulting to the provider's public address.
struct MapServiceAddresses {
    QString mapScript;       // "MapScriptAddress": the map JavaScript API
    QString geocoder;        // "GeocoderAddress": the JSON address search
    QString iconFolder;      // "MapIconFolder": the marker pictures, ending "/"
    QString markerWithLabel; // "MarkerWithLabelAddress": markerwithlabel.js
    QString jQuery;          // "JQueryAddress": jQuery 1.10.1, minified
    // "MapCAFile": a PEM file of further certificate authorities for the
    // geocoder (blank: the system's store alone).
    QString caFile;
};
MapServiceAddresses MapServiceSettings();

// "key=" followed by the key (percent-encoded, so a key cannot add
// parameters of its own), with a trailing "&" when asked; empty when the
// key is blank.
QString GetMapKeyParam(const QString &MapApiKey, bool TrailingAmpersand);

// Midnight at the start of Today less HoursBack hours; 0 (or less) counts
// as 24.
QDateTime LocationsLookBackStart(const QDate &Today, int HoursBack);

// Value escaped for a JavaScript string in single quotes: backslashes,
// both quotes, line breaks and other control characters, the two line
// separators, and "<" (so neither "</" nor "<!--" reaches the page's
// parser).
QString JavaScriptStringText(const QString &Value);
// A coordinate as a plain number with a dot, in its shortest exact form.
QString MapCoordinateText(double Value);

// One employee's latest position since the look-back start.
struct EmployeePosition {
    QString employeeName;
    QDateTime recordTimestamp;
    QString customer;
    QString onOrOffSiteIndicator;
    QString onOrOffSite;
    double latitude = 0;
    double longitude = 0;
    QDateTime estimatedFinish; // invalid when not logged
};

// The statement behind LatestEmployeePositions, with :STARTTIME.
extern const QString kLatestPositionsSelect;
// Each employee who logged a position with both coordinates other than 0
// at or after Start, once, with the latest such row (of two at the same
// moment the one logged last), in the order of the employees' names.
QList<EmployeePosition> LatestEmployeePositions(db::Database &Database, db::Transaction *Transaction,
                                                const QDateTime &Start);

// The geocoding service's answer for Address: an HTTPS GET (TLS 1.2 at
// least, the certificate verified) of the service address with the key
// part and "address=" + the address URL-encoded, blanks as "+". An error
// status gives its answer's text (when blank, the error's text) and
// becomes the process-wide last response code. A transport failure raises
// std::runtime_error with its reason.
QString GeocodeAddress(const QString &Address, const QString &MapApiKey, const MapServiceAddresses &Addresses);

// The value at Path ("results[0].geometry.location.lat") of a JSON text,
// as Kind says: "string" (QString), "integer" (qint64), "double" or
// "boolean"; an empty QString when the text does not parse, the path does
// not resolve or the value is not of that kind.
QVariant GetJSONValue(const QString &JsonText, const QString &Path, const QString &Kind);

// A position on the map.
struct MapPoint {
    double latitude = 0;
    double longitude = 0;
};
// What a geocoding answer gives the page: the first result's position;
// none for a blank answer, one holding "ZERO_RESULTS", one without a
// readable position, or one holding "error_message", whose value then goes
// into Warning.
std::optional<MapPoint> SearchedAddressPosition(const QString &Answer, QString &Warning);

// What a page is drawn from.
struct LocationsPageInput {
    QString title;          // the product name
    QString mapApiKey;
    MapServiceAddresses addresses;
    QSize mapSize;          // the division "map", in pixels
    QString dateTimeFormat; // of the time stamps in the labels
    QList<EmployeePosition> positions;
    std::optional<MapPoint> searched;
};
// The page shown when no employee has a position in the period.
extern const QString kNoRecordsPage;
// The map page: the head with the three scripts, the "labels" style, the
// division, the arrays locations and labelCaptions (one element each per
// position), the icons, the map, the searched address's marker, a
// labelled marker per position with its info window, the bounds fitted.
QString LocationsPageText(const LocationsPageInput &Input);

// What BuildLocationsPage needs beyond the database.
struct LocationsPageRequest {
    QString searchText;
    bool search = false;
    int hoursBack = 24;
    QDate today;
    LocationsPageInput page; // its positions and searched point are filled here
};
// The page for the request: kNoRecordsPage when no employee has a
// position since the look-back start; otherwise the map, with the searched
// address geocoded first when the search flag is set (a service's
// "error_message" shown as a warning, no searched marker then).
QString BuildLocationsPage(db::Database &Database, db::Transaction *Transaction, LocationsPageRequest Request);

} // namespace service
