#include "managed/ManagedLocationLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ManagedLocationMap {

namespace {

// The projection's edge: the latitude whose projection is the square's top (and, negated, its bottom).
constexpr double edgeLatitude = 85.05112878;
// The sphere of the Web-Mercator projection, metres.
constexpr double earthRadius = 6378137.0;
constexpr double fitMarginMetres = 500.0;
// How far a label keeps from other points' markers (their radius and ring).
constexpr double markerClearance = 8.0;

double latitudeOf(double y)
{
    const double n = std::numbers::pi * (1.0 - 2.0 * y);
    return std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
}

// The label box beside a marker: to its right, vertically centred on it.
QRectF labelBox(const QPointF& at, const QSizeF& size)
{
    return QRectF(at.x() + 10, at.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

QPointF project(double lat, double lng)
{
    const double clamped = std::clamp(lat, -edgeLatitude, edgeLatitude);
    const double phi = clamped * std::numbers::pi / 180.0;
    const double x = (lng + 180.0) / 360.0;
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0;
    return {x, y};
}

double mapUnitsPerMetre(double lat)
{
    const double clamped = std::clamp(lat, -edgeLatitude, edgeLatitude);
    return 1.0 / (2.0 * std::numbers::pi * earthRadius * std::cos(clamped * std::numbers::pi / 180.0));
}

std::optional<QRectF> fittedCamera(const QList<ManagedDevice::Point>& points)
{
    if (points.isEmpty())
        return std::nullopt;
    const QPointF first = project(points.first().lat, points.first().lng);
    double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    for (const ManagedDevice::Point& point : points) {
        const QPointF p = project(point.lat, point.lng);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double d = fitMarginMetres * mapUnitsPerMetre(points.first().lat);
    return QRectF(QPointF(left - d, top - d), QPointF(right + d, bottom + d));
}

ScaleBar scaleBar(double pixelsPerMetre, double maxLength)
{
    if (!(pixelsPerMetre > 0) || !(maxLength > 0) || !std::isfinite(pixelsPerMetre))
        return {};
    const double most = maxLength / pixelsPerMetre;
    double power = std::pow(10.0, std::floor(std::log10(most)));
    double metres = power;
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= most * (1 + 1e-12)) {
            metres = step * power;
            break;
        }
    }
    return {metres, metres * pixelsPerMetre};
}

Layout layout(const QList<ManagedDevice::Point>& points, std::optional<qint64> selected, const Frame& frame)
{
    Layout result;
    result.markers.reserve(points.size());
    const QRectF area = QRectF(QPointF(0, 0), frame.view).marginsRemoved(frame.insets);
    const QRectF& camera = frame.camera;
    const bool usable = area.width() > 0 && area.height() > 0 && camera.width() > 0 && camera.height() > 0;
    const double scale = usable ? std::min(area.width() / camera.width(), area.height() / camera.height()) : 0;
    const QPointF viewCentre = usable ? area.center() : QRectF(QPointF(0, 0), frame.view).center();
    const QPointF cameraCentre = camera.center();
    result.pixelsPerMapUnit = scale;

    for (qsizetype i = 0; i < points.size(); ++i) {
        const ManagedDevice::Point& point = points.at(i);
        Marker marker;
        const QPointF p = project(point.lat, point.lng);
        marker.position = viewCentre + (p - cameraCentre) * scale;
        marker.latest = i == points.size() - 1;
        marker.selected = selected && *selected == point.t;
        result.markers.append(marker);
    }
    if (usable)
        result.scale = scaleBar(scale * mapUnitsPerMetre(latitudeOf(cameraCentre.y())), frame.scaleBarMaxLength);

    // Labels: the selected point, the latest one, then the rest from the newest back, each kept when it
    // covers none of those already kept and (except for the selected and the latest) no other point's
    // marker. Kept boxes and markers sit in grids of label-sized cells, so each test looks only at the
    // cells its box can reach.
    const QSizeF size = frame.labelSize;
    if (size.width() <= 0 || size.height() <= 0)
        return result;
    const auto cellOf = [&](const QPointF& at) {
        return std::pair<qint64, qint64>(qint64(std::floor(at.x() / size.width())),
                                         qint64(std::floor(at.y() / size.height())));
    };
    const auto keyOf = [](qint64 cx, qint64 cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); };
    QHash<quint64, QList<qsizetype>> markerCells;
    for (qsizetype i = 0; i < result.markers.size(); ++i) {
        const auto [cx, cy] = cellOf(result.markers.at(i).position);
        markerCells[keyOf(cx, cy)].append(i);
    }
    QHash<quint64, QList<QRectF>> labelCells;
    const auto place = [&](qsizetype index, bool aboveMarkers) {
        Marker& marker = result.markers[index];
        if (marker.labelShown)
            return;
        const QRectF box = labelBox(marker.position, size);
        const auto [cx, cy] = cellOf(box.topLeft());
        // A kept label is filed under the cell of its top-left corner and is one cell in size, so any that
        // meets the box starts in a cell from one up and left of the box's corner to that of its far corner.
        const auto [lx0, ly0] = cellOf(box.topLeft() - QPointF(size.width(), size.height()));
        const auto [lx1, ly1] = cellOf(box.bottomRight());
        for (qint64 x = lx0; x <= lx1; ++x) {
            for (qint64 y = ly0; y <= ly1; ++y) {
                const auto labels = labelCells.constFind(keyOf(x, y));
                if (labels == labelCells.cend())
                    continue;
                for (const QRectF& other : *labels) {
                    if (other.intersects(box))
                        return;
                }
            }
        }
        if (!aboveMarkers) {
            // Markers are filed under their own cell: every cell the box and its clearance span.
            const QRectF around = box.adjusted(-markerClearance, -markerClearance, markerClearance,
                                               markerClearance);
            const auto [mx0, my0] = cellOf(around.topLeft());
            const auto [mx1, my1] = cellOf(around.bottomRight());
            for (qint64 x = mx0; x <= mx1; ++x) {
                for (qint64 y = my0; y <= my1; ++y) {
                    const auto markers = markerCells.constFind(keyOf(x, y));
                    if (markers == markerCells.cend())
                        continue;
                    for (const qsizetype other : *markers) {
                        if (other != index && around.contains(result.markers.at(other).position))
                            return;
                    }
                }
            }
        }
        labelCells[keyOf(cx, cy)].append(box);
        marker.labelShown = true;
    };
    for (qsizetype i = 0; i < result.markers.size(); ++i) {
        if (result.markers.at(i).selected)
            place(i, true);
    }
    if (!result.markers.isEmpty())
        place(result.markers.size() - 1, true);
    for (qsizetype i = result.markers.size() - 2; i >= 0; --i)
        place(i, false);
    return result;
}

} // namespace ManagedLocationMap
