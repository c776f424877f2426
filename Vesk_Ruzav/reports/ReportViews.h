#pragma once

#include "reports/ReportRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pure arithmetic of the report views: the summary's duration text, the two charts' scales, grid,
// axis labels and bars, and the most-used rows' duration text. The views draw what these return.

namespace SummarySection {

// The headline and screen-time stat: whole minutes rounded up, then split into days, hours and minutes.
// Under an hour "Mm", under a day "Hh Mm", from a day on "Dd Hh" (minutes dropped) or "Dd Mm" when the
// hours are zero. Negative and non-finite values read as 0.
QString formatDuration(double seconds);

} // namespace SummarySection

// The y axis of a chart: its maximum and its three labels, bottom first.
template <typename Value>
struct AxisScale {
    Value maximum = 0;
    QStringList labels;
    bool operator==(const AxisScale&) const = default;
};

namespace ChartSection {

// The screen-time axis (seconds) for the period and the series' largest value.
AxisScale<double> yAxisScale(ReportPeriod period, double maxScreenTime);

} // namespace ChartSection

namespace IntChartSection {

// The pickups axis for the series' largest count.
AxisScale<qint64> yAxisScale(qint64 maxValue);

} // namespace IntChartSection

// The x positions of the vertical grid lines over a chart `chartWidth` wide holding `dataCount` points:
// the quarters of the day, the edges of the week's slots, the centres of days 7, 14, 21 and 28 of a month.
QList<double> verticalGridPositions(ReportPeriod period, int dataCount, double chartWidth);

// One x-axis label: its text (a text key when `localizable`) and the x of its centre.
struct AxisLabel {
    QString text;
    double centerX = 0;
    bool localizable = false;
    bool operator==(const AxisLabel&) const = default;
};

// The day report's four hour labels, "12 AM" 20 points in from the leading edge, then 6 AM, noon and 6 PM
// at the quarters.
QList<AxisLabel> hourAxisLabels(double chartWidth);

// The x-axis labels of a chart: the hours of a day, every point's label in a week, days 7, 14, 21 and 28
// of a month (those the series reaches).
QList<AxisLabel> xAxisLabels(ReportPeriod period, const QStringList& pointLabels, double chartWidth);

// One bar in chart coordinates (x from the leading edge, heights from the bottom). `captionTop` is the
// distance from the chart's top to the week caption's top, kept inside the chart when the bar nearly
// fills it; no caption when `caption` is empty.
struct BarGeometry {
    double x = 0;
    double width = 0;
    double height = 0;
    QString caption;
    double captionTop = 0;
    bool operator==(const BarGeometry&) const = default;
};

// The bars of a series scaled by the axis maximum `maxValue`; captions are given for the week report.
// `captions` holds each point's caption text (empty for none) and is read only in a week report.
QList<BarGeometry> barGeometry(ReportPeriod period, const QList<double>& values, const QStringList& captions,
                               double maxValue, double chartWidth, double chartHeight);

namespace ReportAppRowView {

// A most-used row's duration: "Hh Mm Ss" from an hour on, "Mm Ss" from a minute, else "Ss"; seconds
// truncated, zero parts still written.
QString formattedDuration(double seconds);

} // namespace ReportAppRowView
