#include "managed/ManagedLocationLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ManagedLocationMap;

namespace {

ManagedDevice::Point pointAt(qint64 t, double lat, double lng)
{
    return ManagedDevice::Point{t, lat, lng, 10, std::nullopt};
}

// Metres on the ground per map unit at the equator.
const double equatorMetres = 2 * M_PI * 6378137.0;

} // namespace

TEST(ManagedLocationMap, ProjectsKnownPositions)
{
    struct Case {
        double lat, lng, x, y;
    };
    const Case cases[] = {
        {0, 0, 0.5, 0.5},
        {0, 180, 1, 0.5},
        {0, -180, 0, 0.5},
        {0, 90, 0.75, 0.5},
        {85.05112878, 0, 0.5, 0},
        {-85.05112878, 0, 0.5, 1},
        {90, 10, 10.0 / 360 + 0.5, 0},    // held at the northern edge
        {-90, -10, -10.0 / 360 + 0.5, 1}, // and the southern one
        {45, 0, 0.5, (1 - std::log(1 + std::sqrt(2.0)) / M_PI) / 2},
        {-33.8688, 151.2093, (151.2093 + 180) / 360, 0.5 + (0.5 - (1 - std::asinh(std::tan(33.8688 * M_PI / 180)) / M_PI) / 2)},
        {-18.1416, 178.4419, (178.4419 + 180) / 360, 0.5 + (0.5 - (1 - std::asinh(std::tan(18.1416 * M_PI / 180)) / M_PI) / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << "," << c.lng);
        const QPointF p = project(c.lat, c.lng);
        EXPECT_NEAR(p.x(), c.x, 1e-9);
        EXPECT_NEAR(p.y(), c.y, 1e-7);
    }
    EXPECT_NEAR(mapUnitsPerMetre(0), 1 / equatorMetres, 1e-15);
    EXPECT_NEAR(mapUnitsPerMetre(60), 2 / equatorMetres, 1e-15);
}

TEST(ManagedLocationMap, TheCameraHoldsThePointsWithFiveHundredMetresAround)
{
    EXPECT_FALSE(fittedCamera({}).has_value());

    // One point, and several at one place: a square of a kilometre on the ground around it.
    for (const QList<ManagedDevice::Point>& points :
         {QList{pointAt(1, 52.52, 13.405)}, QList{pointAt(1, 52.52, 13.405), pointAt(2, 52.52, 13.405), pointAt(3, 52.52, 13.405)}}) {
        const std::optional<QRectF> camera = fittedCamera(points);
        ASSERT_TRUE(camera.has_value());
        const double side = 1000 * mapUnitsPerMetre(52.52);
        EXPECT_NEAR(camera->width(), side, 1e-15);
        EXPECT_NEAR(camera->height(), side, 1e-15);
        const QPointF centre = project(52.52, 13.405);
        EXPECT_NEAR(camera->center().x(), centre.x(), 1e-15);
        EXPECT_NEAR(camera->center().y(), centre.y(), 1e-15);
    }

    // Two points: their bounds, widened by 500 m at the first point's latitude.
    const QList points{pointAt(1, 0, 0), pointAt(2, 1, 1), pointAt(3, -0.5, 0.5)};
    const std::optional<QRectF> camera = fittedCamera(points);
    ASSERT_TRUE(camera.has_value());
    const double d = 500 / equatorMetres;
    EXPECT_NEAR(camera->left(), project(0, 0).x() - d, 1e-15);
    EXPECT_NEAR(camera->right(), project(1, 1).x() + d, 1e-15);
    EXPECT_NEAR(camera->top(), project(1, 1).y() - d, 1e-15);
    EXPECT_NEAR(camera->bottom(), project(-0.5, 0.5).y() + d, 1e-15);
}

TEST(ManagedLocationMap, PlacesPointsInTheViewBetweenTheInsets)
{
    // The camera shows 90° W to 90° E and the matching band; the area between the insets is 400 x 200,
    // so the camera is scaled by 400 and centred at (200, 230).
    Frame frame;
    frame.view = QSizeF(400, 560);
    frame.insets = QMarginsF(0, 130, 0, 230);
    frame.camera = QRectF(0.25, 0.25, 0.5, 0.5);
    struct Case {
        double lat, lng, x, y;
    };
    const Case cases[] = {
        {0, 0, 200, 230},
        {0, 90, 300, 230},
        {0, -90, 100, 230},
        {0, 180, 400, 230},
        {85.05112878, 0, 200, 30},
    };
    QList<ManagedDevice::Point> points;
    for (const Case& c : cases)
        points.append(pointAt(points.size() + 1, c.lat, c.lng));
    const Layout placed = layout(points, 2, frame);
    ASSERT_EQ(placed.markers.size(), std::size(cases));
    for (qsizetype i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(placed.markers[i].position.x(), cases[i].x, 1e-6);
        EXPECT_NEAR(placed.markers[i].position.y(), cases[i].y, 1e-6);
        EXPECT_EQ(placed.markers[i].latest, i == points.size() - 1);
        EXPECT_EQ(placed.markers[i].selected, i == 1);
    }
    EXPECT_DOUBLE_EQ(placed.pixelsPerMapUnit, 400);
}

TEST(ManagedLocationMap, OneOrEqualPointsSitAtTheCentreOfAKilometreWideView)
{
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        QList<ManagedDevice::Point> points;
        for (int i = 0; i < count; ++i)
            points.append(pointAt(i, 48.8566, 2.3522));
        Frame frame;
        frame.view = QSizeF(600, 600);
        frame.insets = QMarginsF(0, 100, 0, 100);
        frame.camera = *fittedCamera(points);
        const Layout placed = layout(points, std::nullopt, frame);
        for (const Marker& marker : placed.markers) {
            EXPECT_NEAR(marker.position.x(), 300, 1e-6);
            EXPECT_NEAR(marker.position.y(), 300, 1e-6);
        }
        // The kilometre spans the 400 pixels between the insets: 0.4 px/m, a bar of 200 m at most 120 px.
        EXPECT_NEAR(placed.scale.metres, 200, 1e-9);
        EXPECT_NEAR(placed.scale.length, 80, 1e-3);
        // Only one label fits on one place: the latest point's.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(placed.markers[i].labelShown, i == count - 1);
    }
}

TEST(ManagedLocationMap, NothingToFitLeavesTheMarkersAtTheCentreWithoutAScale)
{
    Frame frame;
    frame.view = QSizeF(300, 200);
    frame.camera = QRectF();
    const Layout placed = layout({pointAt(1, 10, 10)}, std::nullopt, frame);
    ASSERT_EQ(placed.markers.size(), 1);
    EXPECT_EQ(placed.markers[0].position, QPointF(150, 100));
    EXPECT_EQ(placed.scale, ScaleBar{});
}

TEST(ManagedLocationMap, TheScaleBarIsTheLongestRoundLengthThatFits)
{
    struct Case {
        double pixelsPerMetre, maxLength, metres;
    };
    const Case cases[] = {
        {0.1, 120, 1000},   {1, 120, 100},     {1.2, 120, 100}, {0.05, 120, 2000}, {0.02, 120, 5000},
        {2, 120, 50},       {0.001, 120, 1e5}, {30, 120, 2},    {0.9, 120, 100},   {0.0004, 120, 2e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerMetre);
        const ScaleBar bar = scaleBar(c.pixelsPerMetre, c.maxLength);
        EXPECT_NEAR(bar.metres, c.metres, 1e-9 * c.metres);
        EXPECT_NEAR(bar.length, c.metres * c.pixelsPerMetre, 1e-9);
        EXPECT_LE(bar.length, c.maxLength + 1e-9);
    }
    EXPECT_EQ(scaleBar(0, 120), ScaleBar{});
    EXPECT_EQ(scaleBar(1, 0), ScaleBar{});
}

TEST(ManagedLocationMap, LabelsGoToTheSelectedThenTheNewestPointsThatStillFit)
{
    // Three points a few metres apart (their labels would cover each other) and one far away.
    const QList points{pointAt(1, 0, 0), pointAt(2, 0, 0.00001), pointAt(3, 0, 0.00002), pointAt(4, 0, 0.05)};
    Frame frame;
    frame.view = QSizeF(600, 400);
    frame.camera = *fittedCamera(points);
    struct Case {
        std::optional<qint64> selected;
        QList<bool> shown;
    };
    const Case cases[] = {
        {std::nullopt, {false, false, true, true}},
        {1, {true, false, false, true}},
        {2, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.value_or(-1));
        const Layout placed = layout(points, c.selected, frame);
        QList<bool> shown;
        for (const Marker& marker : placed.markers)
            shown.append(marker.labelShown);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ManagedLocationMap, ALabelKeepsOffOtherMarkersUnlessItsPointIsSelectedOrLatest)
{
    // 400 px per map unit: the second point sits 30 px right of the first, inside its label's box.
    Frame frame;
    frame.view = QSizeF(200, 200);
    frame.camera = QRectF(0.25, 0.25, 0.5, 0.5);
    const QList points{pointAt(1, 0, 0), pointAt(2, 0, 27), pointAt(3, 0, -90)};
    struct Case {
        std::optional<qint64> selected;
        QList<bool> shown;
    };
    const Case cases[] = {
        {std::nullopt, {false, true, true}},
        {1, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.value_or(-1));
        QList<bool> shown;
        for (const Marker& marker : layout(points, c.selected, frame).markers)
            shown.append(marker.labelShown);
        EXPECT_EQ(shown, c.shown);
    }
    // The latest point's label goes over the earlier marker, whose own label then has no room.
    QList<bool> shown;
    for (const Marker& marker : layout({pointAt(1, 0, 27), pointAt(2, 0, 0)}, std::nullopt, frame).markers)
        shown.append(marker.labelShown);
    EXPECT_EQ(shown, QList<bool>({false, true}));
}

// The label grid's cells are as wide as a label: a box that starts near the end of its cell reaches, with
// its clearance, two cells further right.
TEST(ManagedLocationMap, ALabelKeepsOffAMarkerJustPastItsRightEdgeInAFarCell)
{
    Frame frame;
    frame.view = QSizeF(1000, 1000);
    frame.insets = QMarginsF(16, 0, 0, 0); // the area's centre at x 508
    const double width = 0.001;
    frame.camera = QRectF(0.5 - width / 2, 0.5 - width / 2, width, width);
    const double pixelsPerUnit = 984 / width;
    // The first point at the centre: its label box runs from x 518 (the cell 464-522) to 576. The latest
    // point 6 pixels past that edge, at x 582, in the cell 580-638.
    const double lng = 360 * (74 / pixelsPerUnit);
    const QList<ManagedDevice::Point> points = {pointAt(1, 0, 0), pointAt(2, 0, lng)};
    const Layout result = layout(points, std::nullopt, frame);
    ASSERT_EQ(result.markers.size(), 2);
    EXPECT_NEAR(result.markers[0].position.x(), 508, 1e-6);
    EXPECT_NEAR(result.markers[1].position.x(), 582, 1e-6);
    EXPECT_TRUE(result.markers[1].labelShown);
    EXPECT_FALSE(result.markers[0].labelShown);
}
