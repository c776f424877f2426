/*
 * Turns a pause on a guarded website into three things: booked statistics, a page address whose
 * query carries the texts to show, and a request to the coordinator. The statistics behind the
 * attempts figure are the same object that recordTrigger writes to, so the order of the calls
 * decides whether the current attempt is in the count. The bridge holds plain references and no
 * state of its own, so the coordinator, the statistics and the installed apps must outlive it.
 */
#include "mindful-pause/WebPauseBridge.h"

#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "ui-kit/Localization.h"

#include <QUrlQuery>

namespace {

// A localised text with one placeholder ("%@" for a text, "%lld" for a whole number).
QString localizedWith(const char* key, const char* placeholder, const QString& value)
{
    // The placeholder is searched for in the translated text, not in the key, so a translation
    // that lacks it comes back without the value.
    QString text = appLocalized(QString::fromUtf8(key));
    return text.replace(QLatin1String(placeholder), value);
}

} // namespace

WebPauseBridge::WebPauseBridge(MindfulPauseCoordinator& coordinator, MindfulPauseStats& stats,
                               InstalledApps& installedApps)
    : m_coordinator(coordinator)
    , m_stats(stats)
    , m_installedApps(installedApps)
{
}

bool WebPauseBridge::isPauseShown() const
{
    return m_coordinator.hasRequest();
}

void WebPauseBridge::recordTrigger(const QString& guardKey, const QDateTime& now)
{
    // Milliseconds become seconds with a fraction, 1500 ms giving 1.5; the total and the logged
    // event share this one value.
    const double at = double(now.toMSecsSinceEpoch()) / 1000.0;
    m_stats.recordTrigger(guardKey, at);
    m_stats.logEvent(MindfulPauseStats::Event{guardKey, at, MindfulPauseStats::Event::Kind::triggered, 0});
}

void WebPauseBridge::recordOutcome(const QString& guardKey, bool letGo)
{
    m_stats.recordOutcome(guardKey, letGo);
}

QUrl WebPauseBridge::pausePageAddress(const QUrl& resourcePage, const QString& guardKey, const QUrl& tabAddress)
{
    if (!resourcePage.isValid())
        return resourcePage;
    const QString name = PausedApp{guardKey}.displayName(m_installedApps);
    const int attempts = m_stats.attemptsLast24Hours(guardKey);
    QUrlQuery query;
    // Every value is encoded whole, so no text of the domain or the address can add or end an item.
    const auto add = [&query](const char* item, const QString& value) {
        // The encoding also covers the percent sign, which a query item would otherwise read as
        // the start of an escape: "50%" is added as "50%25".
        query.addQueryItem(QString::fromLatin1(item), QString::fromUtf8(QUrl::toPercentEncoding(value)));
    };
    add("in", appLocalized(QStringLiteral("Breathe in")));
    add("out", appLocalized(QStringLiteral("Breathe out")));
    add("attempts", QString::number(attempts));
    add("attemptsText", localizedWith("Attempts to open %@ within 24 hours.", "%@", name));
    add("wait", localizedWith("Wait for %llds", "%lld", QString::number(MindfulPauseCoordinator::defaultPauseSeconds)));
    add("dismiss", localizedWith("I don't want to open %@", "%@", name));
    add("continue", localizedWith("Continue to %@", "%@", name));
    // The address is encoded already and add() encodes it again, so "%20" travels as "%2520" and a
    // single decoding yields the encoded address.
    add("url", tabAddress.toString(QUrl::FullyEncoded));
    QUrl page = resourcePage;
    // Replaces whatever query the resource page had, while its path and fragment stay.
    page.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return page;
}

void WebPauseBridge::presentWindow(const QString& guardKey, qint64 processIdentifier, std::optional<QRectF> frame,
                                   std::function<void()> walkAway, bool triggerRecorded)
{
    m_coordinator.present(guardKey, false, frame, processIdentifier, std::move(walkAway), triggerRecorded);
}
