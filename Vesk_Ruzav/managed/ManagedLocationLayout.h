#pragma once

#include "managed/ManagedDevice.h"

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The location screen's offline map: a phone's reported positions drawn on a plain canvas in the flat
// Web-Mercator projection, with no map tiles. Everything here is pure geometry; the view model calls it
// and QML only draws what it returns.
//
// Map coordinates are those of the unit world square: x from 0 (180° west) to 1 (180° east), y from 0
// (the projection's northern edge, about 85.05°) to 1 (its southern edge), so that north is up.
namespace ManagedLocationMap {

// The flat projection of one position; latitudes beyond the projection's edges are held at them.
QPointF project(double lat, double lng);
// Map units per metre on the ground at `lat` (the projection stretches distances away from the equator).
double mapUnitsPerMetre(double lat);

// The map rectangle that shows `points`: the bounds of their projections, widened on every side by 500
// metres at the first point's latitude (so one point, or several at one place, shows about a kilometre
// around it). Nothing for no points.
std::optional<QRectF> fittedCamera(const QList<ManagedDevice::Point>& points);

// A scale bar: a round ground length (1, 2 or 5 times a power of ten metres) and its length on screen.
struct ScaleBar {
    double metres = 0;
    double length = 0; // device-independent pixels
    bool operator==(const ScaleBar&) const = default;
};
// The longest round length not longer than `maxLength` pixels, for `pixelsPerMetre` on the screen.
ScaleBar scaleBar(double pixelsPerMetre, double maxLength);

struct Marker {
    QPointF position;    // in the view, pixels
    bool latest = false; // the last point of the list
    bool selected = false;
    bool labelShown = false; // its time label fits without covering an earlier-placed label
    bool operator==(const Marker&) const = default;
};

struct Layout {
    QList<Marker> markers; // one per point, in the points' order; the polyline runs through them
    ScaleBar scale;
    double pixelsPerMapUnit = 0;
    bool operator==(const Layout&) const = default;
};

struct Frame {
    QSizeF view;       // the canvas
    QMarginsF insets;  // kept clear of points (the chips above, the card below)
    QRectF camera;     // the map rectangle to show, fitted into the view between the insets
    double scaleBarMaxLength = 120;
    QSizeF labelSize{58, 14}; // the box a time label takes beside its marker
};

// Places the points in the view: the camera's rectangle scaled evenly (the projection keeps its shape) and
// centred in the view between the insets. The labels are placed greedily, the selected and the latest
// point first and then the others from the newest back, each only when its box stays clear of those
// already placed and (for the others) of other points' markers. An empty or degenerate camera or view gives markers at the view's centre.
Layout layout(const QList<ManagedDevice::Point>& points, std::optional<qint64> selected, const Frame& frame);

} // namespace ManagedLocationMap
