/*
 * Turns the stored report into plain variant maps and lists that QML can read. No result is
 * cached: the getters compute from the configuration, the chart width, the row count and the
 * installed environment, and the setters emit the signals that make views read again. For a chart,
 * the points give values and captions, the largest value gives the axis scale, barGeometry() turns
 * both into bars, and chart() packs them with grid and labels.
 */
#include "reports/CombinedReportModel.h"

#include "blocking/AppIconImage.h"
#include "reports/ReportViews.h"
#include "ui-kit/DisplayFormat.h"

#include <QUrl>

namespace {

// One environment is shared by all models of the process. As a static inside the function it is
// built on first use, whatever the initialisation order of other globals.
CombinedReportEnvironment& environment()
{
    static CombinedReportEnvironment installed;
    return installed;
}

QVariantList variantList(const QStringList& texts)
{
    QVariantList list;
    for (const QString& text : texts)
        list << text;
    return list;
}

// The number of point labels sets the number of slots for the grid and the axis labels, so
// pointLabels needs one entry per bar even where the texts are empty, as in a day report. The
// width must be the one the bars were computed with, or they drift apart from the grid.
QVariantMap chart(const QString& title, const QStringList& yLabels, ReportPeriod period,
                  const QStringList& pointLabels, const QList<BarGeometry>& bars, double width)
{
    QVariantList grid;
    for (double x : verticalGridPositions(period, int(pointLabels.size()), width))
        grid << x;
    QVariantList xLabels;
    for (const AxisLabel& label : xAxisLabels(period, pointLabels, width))
        xLabels << QVariantMap{{"text", label.text}, {"centerX", label.centerX}, {"localizable", label.localizable}};
    QVariantList barList;
    for (const BarGeometry& bar : bars)
        barList << QVariantMap{{"x", bar.x},
                               {"width", bar.width},
                               {"height", bar.height},
                               {"caption", bar.caption},
                               {"captionTop", bar.captionTop}};
    return {{"title", title}, {"yLabels", variantList(yLabels)}, {"grid", grid}, {"xLabels", xLabels}, {"bars", barList}};
}

} // namespace

CombinedReportModel::CombinedReportModel(QObject* parent)
    : QObject(parent)
{
}

// No signal is emitted here, so views that have already read their rows or date line keep the old
// ones until something else makes them read again.
void CombinedReportModel::setEnvironment(CombinedReportEnvironment installed)
{
    environment() = std::move(installed);
}

void CombinedReportModel::setConfiguration(const QVariant& configuration)
{
    // A variant holding something that cannot be converted gives a default configuration: an empty
    // day report.
    m_configuration = configuration.value<CombinedReportConfiguration>();
    // The list starts again at five rows only when it went away with a report without applications.
    if (m_configuration.apps.isEmpty())
        m_displayCount = rowsPerPage;
    emit configurationChanged();
    emit chartsChanged();
    emit appRowsChanged();
}

void CombinedReportModel::setChartWidth(double width)
{
    // qFuzzyCompare is a relative test and is of little use near zero, where the width starts;
    // adding 1 to both sides makes tiny differences there count as equal.
    if (qFuzzyCompare(width + 1, m_chartWidth + 1))
        return;
    m_chartWidth = width;
    emit chartWidthChanged();
    emit chartsChanged();
}

// A day report has its total as the headline and only pickups among the stats; a week or month has
// the average as the headline and the total among the stats. With an empty series the divisor is
// 1, which avoids a division by zero.
QVariantMap CombinedReportModel::summary() const
{
    const CombinedReportConfiguration& c = m_configuration;
    const bool day = c.period == ReportPeriod::daily;
    const ReportCalendar calendar = environment().calendar ? environment().calendar() : ReportCalendar::current();
    // A week or month averages over every day of its series, days without use and days to come included.
    const double days = c.chartData.isEmpty() ? 1 : double(c.chartData.size());
    // For a week of 25200 seconds in seven points, the headline is formatted from 3600 seconds and
    // the first stat from 25200.
    QVariantList stats;
    if (!day)
        stats << QVariantMap{{"value", SummarySection::formatDuration(c.totalScreenTime)}, {"label", "SCREEN TIME"}};
    stats << QVariantMap{{"value", DisplayFormat::count(c.pickups)}, {"label", "PICKUPS"}};
    return {{"dateLine", c.dateRangeText(calendar.locale, calendar.zone)},
            {"headline", SummarySection::formatDuration(day ? c.totalScreenTime : c.totalScreenTime / days)},
            {"caption", day ? "SCREEN TIME" : "DAILY AVERAGE"},
            {"stats", stats}};
}

QVariantMap CombinedReportModel::screenTimeChart() const
{
    const CombinedReportConfiguration& c = m_configuration;
    const AxisScale<double> scale = ChartSection::yAxisScale(c.period, c.maxScreenTime);
    QList<double> values;
    QStringList labels, captions;
    for (const ScreenTimeDataPoint& point : c.chartData) {
        values << point.value;
        labels << point.label;
        captions << shortDurationLabel(point.value);
    }
    // Bars are scaled to the axis maximum, not to the largest value, so they agree with the y
    // labels. A busiest hour of 5000 seconds gets an axis of 7200, and its bar is 5000 / 7200 *
    // 150, about 104 high.
    const auto bars = barGeometry(c.period, values, captions, scale.maximum, m_chartWidth, fixedChartHeight);
    return chart(c.period == ReportPeriod::daily ? "Screen Time per Hour" : "Screen Time per Day", scale.labels,
                 c.period, labels, bars, m_chartWidth);
}

QVariantMap CombinedReportModel::pickupsChart() const
{
    const CombinedReportConfiguration& c = m_configuration;
    // The pickups axis depends on the largest count alone, so a day and a month with the same
    // maximum share a scale.
    const AxisScale<qint64> scale = IntChartSection::yAxisScale(c.maxPickups);
    QList<double> values;
    QStringList labels, captions;
    for (const IntChartDataPoint& point : c.pickupsChartData) {
        values << double(point.value);
        labels << point.label;
        captions << DisplayFormat::count(point.value);
    }
    const auto bars = barGeometry(c.period, values, captions, double(scale.maximum), m_chartWidth, fixedChartHeight);
    return chart(c.period == ReportPeriod::daily ? "Pickups per Hour" : "Pickups per Day", scale.labels, c.period,
                 labels, bars, m_chartWidth);
}

QVariantList CombinedReportModel::appRows() const
{
    const QList<AppActivityData>& apps = m_configuration.apps;
    // The first application is the longest only because the builder sorts by duration. With 7200
    // seconds in front, a row of 1800 gets the fraction 0.25; if all durations are zero, the
    // fractions are 0.
    const double maxDuration = apps.isEmpty() ? 0 : apps.first().duration;
    QVariantList rows;
    for (qsizetype i = 0; i < apps.size() && i < m_displayCount; ++i) {
        const AppActivityData& app = apps[i];
        std::optional<QString> icon;
        // The icon is looked up for the shown rows only, and again on each read of the list.
        if (environment().appIcon)
            icon = environment().appIcon(app.bundleIdentifier);
        rows << QVariantMap{{"bundleIdentifier", app.bundleIdentifier},
                            {"name", app.appName},
                            {"icon", appicon::url(icon).toString()},
                            {"duration", ReportAppRowView::formattedDuration(app.duration)},
                            {"fraction", maxDuration > 0 ? app.duration / maxDuration : 0.0},
                            {"pickups", app.pickups}};
    }
    return rows;
}

void CombinedReportModel::showMore()
{
    if (!canShowMore())
        return;
    // The count may pass the number of applications: with 7 of them it goes from 5 to 10, all 7
    // rows show and canShowMore() turns false. It then stays at 10 for the next report that has
    // applications.
    m_displayCount += rowsPerPage;
    emit appRowsChanged();
}
