#include "reports/ReportViews.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString hours(qint64 value)
{
    return QString::number(value) + QLatin1Char('h');
}

// The month axis: point index and label of days 7, 14, 21 and 28.
constexpr std::array<std::pair<int, const char*>, 4> monthAxisMarks{
    {{6, "7"}, {13, "14"}, {20, "21"}, {27, "28"}}};

} // namespace

QString SummarySection::formatDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Rounding the whole minutes before splitting keeps a carried minute out of "60m".
    const auto totalMinutes = static_cast<qint64>(std::ceil(seconds / 60.0));
    const qint64 days = totalMinutes / (24 * 60);
    const qint64 hourPart = totalMinutes % (24 * 60) / 60;
    const qint64 minutes = totalMinutes % 60;
    if (days == 0) {
        if (hourPart == 0)
            return QStringLiteral("%1m").arg(minutes);
        return QStringLiteral("%1h %2m").arg(hourPart).arg(minutes);
    }
    if (hourPart > 0)
        return QStringLiteral("%1d %2h").arg(days).arg(hourPart);
    return QStringLiteral("%1d %2m").arg(days).arg(minutes);
}

AxisScale<double> ChartSection::yAxisScale(ReportPeriod period, double m)
{
    const QString zero = QStringLiteral("0m");
    if (period == ReportPeriod::daily) {
        if (m <= 1800)
            return {1800, {zero, QStringLiteral("15m"), QStringLiteral("30m")}};
        if (m <= 3600)
            return {3600, {zero, QStringLiteral("30m"), QStringLiteral("1h")}};
        if (m <= 7200)
            return {7200, {zero, hours(1), hours(2)}};
        const auto h = static_cast<qint64>(std::ceil(m / 3600.0));
        const qint64 half = (h + 1) / 2;
        const qint64 top = 2 * half;
        return {3600.0 * top, {zero, hours(half), hours(top)}};
    }
    if (m <= 14400)
        return {14400, {zero, hours(2), hours(4)}};
    if (m <= 28800)
        return {28800, {zero, hours(4), hours(8)}};
    if (m <= 43200)
        return {43200, {zero, hours(6), hours(12)}};
    return {86400, {zero, hours(12), hours(24)}};
}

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
    return {maximum, {QStringLiteral("0"), QString::number(maximum / 2), QString::number(maximum)}};
}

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
        for (const auto& [index, label] : monthAxisMarks) {
            if (index < n)
                positions << (index + 0.5) * w / n;
        }
        break;
    }
    return positions;
}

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
        for (const auto& [index, label] : monthAxisMarks) {
            if (index < n)
                labels.append({QString::fromLatin1(label), (index + 0.5) * w / n, false});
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
    const double slot = chartWidth / values.size();
    for (qsizetype i = 0; i < values.size(); ++i) {
        BarGeometry bar;
        bar.x = i * slot;
        bar.width = slot * (week ? 0.6 : 0.7);
        bar.height = maxValue > 0 ? std::max(0.0, values[i] / maxValue * chartHeight) : 0;
        if (week && values[i] > 0 && i < captions.size()) {
            bar.caption = captions[i];
            // The caption stands 20 points over the bar, but never above the chart's top.
            bar.captionTop = std::max(0.0, chartHeight - bar.height - 20);
        }
        bars << bar;
    }
    return bars;
}

QString ReportAppRowView::formattedDuration(double seconds)
{
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? static_cast<qint64>(seconds) : 0;
    const qint64 h = s / 3600;
    const qint64 m = s % 3600 / 60;
    const qint64 sec = s % 60;
    if (s >= 3600)
        return QStringLiteral("%1h %2m %3s").arg(h).arg(m).arg(sec);
    if (s >= 60)
        return QStringLiteral("%1m %2s").arg(m).arg(sec);
    return QStringLiteral("%1s").arg(sec);
}
