#pragma once
// Stand-ins of the map scripts the employee locations page loads, served
// on the loopback so that the page runs in the browser without the map
// provider. They keep what the page drew in window.drawn: the markers, the
// labels (added to the page as text of the label class), the last marker's
// title and icon, the click listeners, and how many points the bounds were
// fitted to; the info window writes its content into an element "info".

#include "platform/ui/browserview.h"

#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>
#include <httplib.h>

namespace testsupport {

inline constexpr char kMapScriptStandIn[] = R"(
window.drawn = { markers: 0, labels: 0, fitted: -1, listeners: [] };
var google = { maps: {
  Point: function(x, y) { this.x = x; this.y = y; },
  LatLng: function(lat, lng) { this.lat = lat; this.lng = lng; },
  MapTypeId: { ROADMAP: 'roadmap' },
  ControlPosition: { LEFT_BOTTOM: 6 },
  Map: function(div, options) { this.div = div; this.options = options;
    this.fitBounds = function(b) { window.drawn.fitted = b.points.length; }; },
  InfoWindow: function(options) { this.options = options;
    this.setContent = function(html) { var d = document.getElementById('info') || document.createElement('div');
      d.id = 'info'; d.innerHTML = html; document.body.appendChild(d); };
    this.open = function(map, marker) {}; },
  Marker: function(o) { this.o = o; window.drawn.markers++; window.drawn.searched = o.title;
    this.getPosition = function() { return o.position; }; },
  LatLngBounds: function() { this.points = []; this.extend = function(p) { this.points.push(p); }; },
  event: { addListener: function(m, name, f) { window.drawn.listeners.push(f); } }
} };
)";

inline constexpr char kMarkerWithLabelStandIn[] = R"(
function MarkerWithLabel(o) { this.o = o; window.drawn.markers++; window.drawn.labels++;
  var d = document.createElement('div'); d.className = o.labelClass; d.innerHTML = o.labelContent;
  document.body.appendChild(d); window.drawn.icon = o.icon;
  this.getPosition = function() { return o.position; }; }
)";

// The stand-ins on the server: "/maps.js", "/markerwithlabel.js" and
// "/jquery.js" (which only notes that it was loaded).
inline void serveMapStandIns(httplib::Server &Server)
{
    const auto script = [](const char *Text) {
        return [Text](const httplib::Request &, httplib::Response &res) {
            res.set_content(Text, "application/javascript");
        };
    };
    Server.Get("/maps.js", script(kMapScriptStandIn));
    Server.Get("/markerwithlabel.js", script(kMarkerWithLabelStandIn));
    Server.Get("/jquery.js", script("window.jQueryLoaded = true;"));
}

// What Script gives when run in the page shown (the case fails when the
// page does not answer in 10 s).
inline QVariant pageValue(ui::TBrowserView *View, const QString &Script)
{
    QVariant result;
    bool came = false;
    View->runJavaScript(Script, [&](const QVariant &v) {
        result = v;
        came = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return came; }, 10000)) << qPrintable(Script);
    return result;
}

// Whether the page has loaded and fitted the map to that many markers
// within 30 s.
inline bool mapDrawn(ui::TBrowserView *View, int Markers)
{
    return QTest::qWaitFor(
        [&] {
            return !View->isLoading()
                && pageValue(View, QStringLiteral("window.drawn ? window.drawn.fitted : -2")).toInt() == Markers;
        },
        30000);
}

} // namespace testsupport
