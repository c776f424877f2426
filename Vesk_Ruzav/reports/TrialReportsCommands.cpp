/*
 * Adds a "report" command that prints a usage report as console text. Arguments pass through
 * checkArguments, and the handler then drives a short-lived UsageReportModel through the same
 * setters the screen uses, so the printed figures come from the installed report environment.
 * Everything runs synchronously: showing the model builds the report before the next statement
 * reads it.
 */
#include "reports/TrialReportsCommands.h"

#include "reports/ReportRecords.h"
#include "reports/ReportViews.h"
#include "reports/UsageReportModel.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

using platform::consoleLine;

TrialReportsCommands::TrialReportsCommands(std::function<platform::Platform*()> platform)
    : m_platform(std::move(platform))
{
}

void TrialReportsCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.add(
        QStringLiteral("report"), {1, 2}, QStringLiteral("day|week|month [<days back>]  prints the analytics tab's report"),
        [this](int line, const QString&, const QStringList& arguments) {
            // The platform is asked for when the command runs, not at registration, since it can
            // be absent at either time.
            if (!m_platform()) {
                consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                return;
            }
            printReport(arguments[0], arguments.size() > 1 ? arguments[1].toInt() : 0);
        },
        &TrialReportsCommands::checkArguments);
}

// Returns the complaint to print, or nothing when the arguments are good. It reads arguments[0]
// without a size check, so it needs at least one argument.
std::optional<QString> TrialReportsCommands::checkArguments(const QString&, const QStringList& arguments)
{
    static const QStringList periods{QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month")};
    if (!periods.contains(arguments[0]))
        return QStringLiteral("report is of a day, week or month, not '%1'").arg(arguments[0]);
    bool ok = true;
    // toInt runs first and sets ok, which the right-hand test then reads. "-1" fails the first
    // test; "x" converts to 0 and is caught by the second.
    if (arguments.size() > 1 && (arguments[1].toInt(&ok) < 0 || !ok))
        return QStringLiteral("report goes a whole number of days back, not '%1'").arg(arguments[1]);
    return std::nullopt;
}

void TrialReportsCommands::printReport(const QString& period, int daysBack)
{
    // Period and date are set while the model is still hidden, so neither triggers a build;
    // showing it then builds once with both in place. The reference taken below points into this
    // model and is valid only as long as it lives.
    UsageReportModel host;
    host.setPeriod(period);
    host.setDate(m_platform()->clock().now().addDays(-daysBack));
    host.setShown(true);
    const std::optional<CombinedReportConfiguration>& report = host.report();
    if (!report) {
        consoleLine(QStringLiteral("Report: none was built"));
        return;
    }
    // Points with no usage count in the divisor too: 25200 seconds over 7 points average 3600. A
    // day's report, or one without points, uses the total, which also avoids dividing by zero.
    const bool day = report->period == ReportPeriod::daily;
    const double average = day || report->chartData.isEmpty() ? report->totalScreenTime
                                                               : report->totalScreenTime / report->chartData.size();
    const QString figures = day ? QStringLiteral("screen time %1").arg(SummarySection::formatDuration(average))
                                : QStringLiteral("daily average %1, screen time %2")
                                      .arg(SummarySection::formatDuration(average),
                                           SummarySection::formatDuration(report->totalScreenTime));
    consoleLine(QStringLiteral("Report (%1): %2 — %3, %4 pickups")
                    .arg(period, host.dateRangeText(), figures)
                    .arg(report->pickups));
    QStringList bars;
    // Empty bars are skipped, but the index still counts them, so in a day report the point at
    // index 9 is labelled "09:00" whatever came before it.
    for (qsizetype i = 0; i < report->chartData.size(); ++i) {
        const ScreenTimeDataPoint& bar = report->chartData[i];
        if (bar.value <= 0)
            continue;
        const QString label = day ? QStringLiteral("%1:00").arg(i, 2, 10, QLatin1Char('0')) : bar.label;
        bars << QStringLiteral("%1 %2").arg(label, shortDurationLabel(bar.value));
    }
    consoleLine(QStringLiteral("  bars: %1").arg(bars.isEmpty() ? QStringLiteral("none") : bars.join(QStringLiteral(", "))));
    int rank = 0;
    for (const AppActivityData& app : report->apps) {
        // At most five rows are printed, in the order the report holds them.
        if (++rank > 5)
            break;
        consoleLine(QStringLiteral("  %1. %2 %3, %4 pickups")
                        .arg(rank)
                        .arg(app.appName, ReportAppRowView::formattedDuration(app.duration))
                        .arg(app.pickups));
    }
    host.setShown(false);
}
