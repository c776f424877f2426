#pragma once

#include "reports/ReportRecords.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the report views read of their surroundings: the icon of an installed application and the
// calendar the dates are written in. The composition root installs it; without one every row shows the
// generic application icon and dates follow the user's calendar.
struct CombinedReportEnvironment {
    // The icon file of the installed application with this bundle identifier, when it has one.
    std::function<std::optional<QString>(const QString& bundleIdentifier)> appIcon;
    // The zone and display locale of the date line.
    std::function<ReportCalendar()> calendar;
};

// The model behind one drawn report: the summary, both bar charts and the most-used list, all read from
// the configuration the report host hands in. Chart geometry follows `chartWidth`, which the view sets
// from its layout. The only state of its own is how many most-used rows are shown.
class CombinedReportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A CombinedReportConfiguration.
    Q_PROPERTY(QVariant configuration READ configuration WRITE setConfiguration NOTIFY configurationChanged)
    Q_PROPERTY(double chartWidth READ chartWidth WRITE setChartWidth NOTIFY chartWidthChanged)
    Q_PROPERTY(double chartHeight READ chartHeight CONSTANT)
    // {dateLine, headline, caption, stats: [{value, label}]}; labels are text keys.
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY configurationChanged)
    // {title, yLabels (bottom first), grid: [x], xLabels: [{text, centerX, localizable}],
    //  bars: [{x, width, height, caption, captionTop}]}; the title is a text key.
    Q_PROPERTY(QVariantMap screenTimeChart READ screenTimeChart NOTIFY chartsChanged)
    Q_PROPERTY(QVariantMap pickupsChart READ pickupsChart NOTIFY chartsChanged)
    Q_PROPERTY(bool hasApps READ hasApps NOTIFY configurationChanged)
    // The shown rows: {bundleIdentifier, name, icon (a URL, empty for the generic icon), duration,
    // fraction, pickups}.
    Q_PROPERTY(QVariantList appRows READ appRows NOTIFY appRowsChanged)
    Q_PROPERTY(int displayCount READ displayCount NOTIFY appRowsChanged)
    Q_PROPERTY(bool canShowMore READ canShowMore NOTIFY appRowsChanged)

public:
    static constexpr double fixedChartHeight = 150;
    static constexpr int rowsPerPage = 5;

    explicit CombinedReportModel(QObject* parent = nullptr);

    static void setEnvironment(CombinedReportEnvironment environment);

    QVariant configuration() const { return QVariant::fromValue(m_configuration); }
    void setConfiguration(const QVariant& configuration);
    const CombinedReportConfiguration& report() const { return m_configuration; }

    double chartWidth() const { return m_chartWidth; }
    void setChartWidth(double width);
    double chartHeight() const { return fixedChartHeight; }

    QVariantMap summary() const;
    QVariantMap screenTimeChart() const;
    QVariantMap pickupsChart() const;
    bool hasApps() const { return !m_configuration.apps.isEmpty(); }
    QVariantList appRows() const;
    int displayCount() const { return m_displayCount; }
    bool canShowMore() const { return m_displayCount < m_configuration.apps.size(); }

    // Five more rows.
    Q_INVOKABLE void showMore();

signals:
    void configurationChanged();
    void chartWidthChanged();
    void chartsChanged();
    void appRowsChanged();

private:
    CombinedReportConfiguration m_configuration;
    double m_chartWidth = 0;
    int m_displayCount = rowsPerPage;
};
