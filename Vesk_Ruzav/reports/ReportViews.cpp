/*
 * Computes the texts and geometry of the report views with functions that keep no state. An axis
 * scale supplies a round maximum and three labels from the bottom up, and barGeometry() scales the
 * values to that maximum. Horizontally, bars, weekly and monthly labels and their grid lines all
 * divide the width into equal slots, one per point, so callers must pass the same count and width
 * to each. Durations and counts are written through DisplayFormat.
 */
#include "reports/ReportViews.h"

#include "ui-kit/DisplayFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using DisplayFormat::Unit;

QString hoursText(qint64 value)
{
    return DisplayFormat::unit(Unit::hours, value, DisplayFormat::displayLocale());
}

QString minutesText(qint64 value)
{
    return DisplayFormat::unit(Unit::minutes, value, DisplayFormat::displayLocale());
}

// The month axis: point index and label of days 7, 14, 21 and 28.
constexpr std::array<std::pair<int, const char*>, 4> monthAxisMarks{
    {{6, "7"}, {13, "14"}, {20, "21"}, {27, "28"}}};

} // namespace

// Rounds up to whole minutes, so 61 seconds count as 2, and then keeps at most two units. 3541
// seconds become 60 minutes and split into 1 hour and 0 minutes.
QString SummarySection::formatDuration(double seconds)
{
    // Converting NaN or an infinite value to an integer would be undefined, so these become 0, as
    // do negative values.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Rounding the whole minutes before splitting keeps a carried minute out of "60m".
    const auto totalMinutes = static_cast<qint64>(std::ceil(seconds / 60.0));
    const qint64 days = totalMinutes / (24 * 60);
    const qint64 hourPart = totalMinutes % (24 * 60) / 60;
    const qint64 minutes = totalMinutes % 60;
    const QLocale locale = DisplayFormat::displayLocale();
    if (days == 0) {
        if (hourPart == 0)
            return DisplayFormat::joined({{Unit::minutes, minutes}}, locale);
        return DisplayFormat::joined({{Unit::hours, hourPart}, {Unit::minutes, minutes}}, locale);
    }
    // From one day on, the minutes appear only when the hour part is zero: 1502 minutes give 1 day
    // and 1 hour, and the remaining 2 minutes are dropped.
    if (hourPart > 0)
        return DisplayFormat::joined({{Unit::days, days}, {Unit::hours, hourPart}}, locale);
    return DisplayFormat::joined({{Unit::days, days}, {Unit::minutes, minutes}}, locale);
}

AxisScale<double> ChartSection::yAxisScale(ReportPeriod period, double m)
{
    const QString zero = minutesText(0);
    if (period == ReportPeriod::daily) {
        if (m <= 1800)
            return {1800, {zero, minutesText(15), minutesText(30)}};
        if (m <= 3600)
            return {3600, {zero, minutesText(30), hoursText(1)}};
        if (m <= 7200)
            return {7200, {zero, hoursText(1), hoursText(2)}};
        // Above two hours the top is rounded up to an even number of hours, so that the middle
        // label is a whole hour. For 18000 seconds, h is 5, half is 3 and the axis ends at 6
        // hours.
        const auto h = static_cast<qint64>(std::ceil(m / 3600.0));
        const qint64 half = (h + 1) / 2;
        const qint64 top = 2 * half;
        return {3600.0 * top, {zero, hoursText(half), hoursText(top)}};
    }
    if (m <= 14400)
        return {14400, {zero, hoursText(2), hoursText(4)}};
    if (m <= 28800)
        return {28800, {zero, hoursText(4), hoursText(8)}};
    if (m <= 43200)
        return {43200, {zero, hoursText(6), hoursText(12)}};
    return {86400, {zero, hoursText(12), hoursText(24)}};
}

// Without pickups the axis still runs to 10. Above 100 the maximum is the next multiple of 50: 101
// gives 150 / 50 * 50 = 150, and 150 gives 199 / 50 * 50, which is also 150 in integer division.
AxisScale<qint64> IntChartSection::yAxisScale(qint64 m)
{
    qint64 maximum = 0;
    if (m <= 0)
        maximum = 10;
    else if (m <= 5)
        maximum = 5;
    else if (m <= 10)
        maximum = 10;
    else if (m <= 20)
        maximum = 20;
    else if (m <= 50)
        maximum = 50;
    else if (m <= 100)
        maximum = 100;
    else
        maximum = (m + 49) / 50 * 50;
    return {maximum, {DisplayFormat::count(0), DisplayFormat::count(maximum / 2), DisplayFormat::count(maximum)}};
}

// A day has five lines at the quarters of the width whatever n is, a week has the n + 1 edges of
// its slots, and a month has lines through the middle of the marked days.
QList<double> verticalGridPositions(ReportPeriod period, int n, double w)
{
    QList<double> positions;
    switch (period) {
    case ReportPeriod::daily:
        for (int quarter = 0; quarter <= 4; ++quarter)
            positions << w * quarter / 4.0;
        break;
    case ReportPeriod::weekly:
        // Without points there are no slots to edge.
        for (int i = 0; n > 0 && i <= n; ++i)
            positions << w * i / n;
        break;
    case ReportPeriod::monthly:
        // The middle of the slot is the x that xAxisLabels() uses for the same day. With 30 days
        // over a width of 300, day 7 has index 6 and stands at 6.5 * 10 = 65. Marks beyond the
        // last point are left out.
        for (const auto& [index, label] : monthAxisMarks) {
            if (index < n)
                positions << (index + 0.5) * w / n;
        }
        break;
    }
    return positions;
}

// The first label is centred 20 from the left edge; the other three stand on the quarter grid
// lines. They are marked localizable because they are fixed texts, unlike the ready-made labels of
// a week or month.
QList<AxisLabel> hourAxisLabels(double w)
{
    return {{QStringLiteral("12 AM"), 20, true},
            {QStringLiteral("6 AM"), 0.25 * w, true},
            {QStringLiteral("12 PM"), 0.5 * w, true},
            {QStringLiteral("6 PM"), 0.75 * w, true}};
}

QList<AxisLabel> xAxisLabels(ReportPeriod period, const QStringList& pointLabels, double w)
{
    const qsizetype n = pointLabels.size();
    QList<AxisLabel> labels;
    switch (period) {
    case ReportPeriod::daily:
        return hourAxisLabels(w);
    case ReportPeriod::weekly:
        for (qsizetype i = 0; i < n; ++i)
            labels.append({pointLabels[i], (i + 0.5) * w / n, false});
        break;
    case ReportPeriod::monthly:
        // The month takes only the number of points from pointLabels; the texts come from the
        // marks, with their digits adapted to the locale.
        for (const auto& [index, label] : monthAxisMarks) {
            if (index < n)
                labels.append({DisplayFormat::withLocaleDigits(QString::fromLatin1(label)), (index + 0.5) * w / n, false});
        }
        break;
    }
    return labels;
}

QList<BarGeometry> barGeometry(ReportPeriod period, const QList<double>& values, const QStringList& captions,
                               double maxValue, double chartWidth, double chartHeight)
{
    QList<BarGeometry> bars;
    if (values.isEmpty())
        return bars;
    const bool week = period == ReportPeriod::weekly;
    // The list is not empty here, so the division is valid. Over a width of 350, seven days get
    // slots of 50 and bars 30 wide, each starting at the left edge of its slot.
    const double slot = chartWidth / values.size();
    for (qsizetype i = 0; i < values.size(); ++i) {
        BarGeometry bar;
        bar.x = i * slot;
        bar.width = slot * (week ? 0.6 : 0.7);
        bar.height = maxValue > 0 ? std::max(0.0, values[i] / maxValue * chartHeight) : 0;
        // Only a week's bars with use get a caption. In a chart 150 high, a bar of 90 has its
        // caption at 40, while one of 140 would reach -10 and is held at 0.
        if (week && values[i] > 0 && i < captions.size()) {
            bar.caption = captions[i];
            // The caption stands 20 points over the bar, but never above the chart's top.
            bar.captionTop = std::max(0.0, chartHeight - bar.height - 20);
        }
        bars << bar;
    }
    return bars;
}

// Cuts off fractions of a second where the summary rounds up to minutes, and does not split hours
// into days: 3725 seconds give 1 hour, 2 minutes and 5 seconds, and 90000 seconds give 25 hours.
// NaN, infinite and negative values count as 0.
QString ReportAppRowView::formattedDuration(double seconds)
{
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? static_cast<qint64>(seconds) : 0;
    const qint64 h = s / 3600;
    const qint64 m = s % 3600 / 60;
    const qint64 sec = s % 60;
    const QLocale locale = DisplayFormat::displayLocale();
    if (s >= 3600)
        return DisplayFormat::joined({{Unit::hours, h}, {Unit::minutes, m}, {Unit::seconds, sec}}, locale);
    if (s >= 60)
        return DisplayFormat::joined({{Unit::minutes, m}, {Unit::seconds, sec}}, locale);
    return DisplayFormat::joined({{Unit::seconds, sec}}, locale);
}
