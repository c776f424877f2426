#pragma once

#include "blocking/AppLimit.h"
#include "blocking/HostIndex.h"
#include "blocking/LimitHUDLink.h"
#include "blocking/UsageTracker.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppLimitStore;
class ChildBlockerLink;
class InstalledApps;
class OrgPolicy;
class QQmlEngine;
class QQuickWindow;

namespace platform {
class Clock;
class Defaults;
class Timer;
class Workspace;
} // namespace platform

// Which of a list of limits cover a usage key. The limits' usage keys are indexed once, in time linear in
// their number: applications by bundle identifier and sites by host, each key with the first limit that
// has it and, only for a key that several limits share, the others. A site key ("web:" + host) is then
// judged by probing the host and each domain it lies under (HostIndex::anyDomainOf), so a judgement costs
// the host's labels, not the number of sites. A limit covers a key that is one of its usage keys, or a
// site key under one of its sites. A value type.
class LimitCoverage {
public:
    LimitCoverage() = default;
    explicit LimitCoverage(const QList<AppLimit>& limits);

    bool coversAny(const QString& key) const;
    // The positions in the list of the limits that cover `key`, ascending.
    QList<qsizetype> covering(const QString& key) const;
    // The seconds `limit` (at `position` in the list) counts against its allowance on the day of `usage`,
    // as AppLimit::usedSeconds has them, judged by the index over today's usage entries rather than the
    // limit's sites.
    double usedSeconds(qsizetype position, const AppLimit& limit, const UsageTracker& usage) const;

private:
    // The limits that have a key: the first one's position (-1 before one is recorded) and, when others
    // have it too, the index of their positions (ascending) in m_shared; -1 when none does.
    struct Holders {
        qsizetype first = -1;
        qsizetype shared = -1;
    };

    void add(QHash<QString, Holders>& keys, const QString& key, qsizetype position);
    bool holds(const Holders& holders, qsizetype position) const;
    template <typename Visit>
    bool visitCovering(const QString& key, Visit visit) const;

    // AppLimit::usageKeys split by kind: the application keys, and the site keys by host (without "web:").
    QHash<QString, Holders> m_apps;
    QHash<QString, Holders> m_hosts;
    QList<QList<qsizetype>> m_shared;
};

// The time-left pill: a small capsule in the bottom-right corner of the screen with the time left of the
// tightest daily limit, personal or the organisation's, on the application in front or the website open in
// the browser in front. Shown only while such a limit still counts; it never takes the focus, lets clicks
// through, and is drawn translucent until the pointer comes near it.
//
// The engine starts it and refreshes it after every application switch; it also refreshes itself every
// ten seconds. It reads the stored limits afresh at each refresh and writes nothing. The window is made at
// the first show and kept. The limits' coverage is worked out again only when the stored limits change.
// GUI thread only.
class LimitHUD : public QObject, public LimitHUDLink {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pill is made by the composition root")
    Q_PROPERTY(QString text READ text NOTIFY pillChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY pillChanged)

public:
    static constexpr std::chrono::seconds refreshInterval{10};
    static constexpr std::chrono::milliseconds hoverInterval{250};
    // The pill's distance from the right and bottom edges of the visible frame.
    static constexpr int screenInset = 24;
    // How far around the pill the pointer counts as near.
    static constexpr int hoverMargin = 12;
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/BlockerHome/qml/LimitPillWindow.qml";

    struct Services {
        platform::Defaults& standardDefaults;
        platform::Clock& clock;
        const platform::Workspace& workspace;
        ChildBlockerLink& childBlocker;
        const OrgPolicy& orgPolicy;
        // Tells browsers that are not among the watched ones; none: only those count.
        InstalledApps* installedApps = nullptr;
        // This application's own bundle identifier: the pill hides while it is in front.
        QString ownBundleID;
        // Whether blocking is active (an account, or a family-child or fleet Mac).
        std::function<bool()> blockingActive;
        // The host of the page in the browser in front, as the browser watcher last read it.
        std::function<std::optional<QString>()> browserHost;
        // Books use up to now and gives a copy of today's usage (the engine's flushUsage and usage).
        std::function<UsageTracker()> flushedUsage;
    };
    // The visible frame of the main screen (top-left origin), none without a screen; and the pointer.
    using VisibleFrame = std::function<std::optional<QRect>()>;
    using PointerLocation = std::function<QPoint()>;

    explicit LimitHUD(Services services, QObject* parent = nullptr);
    ~LimitHUD() override;
    LimitHUD(const LimitHUD&) = delete;
    LimitHUD& operator=(const LimitHUD&) = delete;

    // The primary screen's available geometry and the cursor unless replaced.
    void setScreen(VisibleFrame frame, PointerLocation pointer);

    // LimitHUDLink: the first call starts the 10-second refresh and refreshes; later calls do nothing.
    void start() override;
    // Shows the pill with the time left of the tightest covering limit, or hides it.
    void refresh() override;

    QString text() const { return m_text; }
    bool revealed() const { return m_hovering; }
    bool isShown() const;
    bool isStarted() const { return m_started; }
    QQuickWindow* window() const { return m_window.get(); }

    // The pieces of a refresh; `coverage` is that of `limits`.
    // The key a front application is measured by: "web:" + the browser's host when a limit covers that
    // site, else the bundle identifier.
    static QString targetKey(const QString& bundleID, bool isBrowser, const std::optional<QString>& host,
                             const LimitCoverage& coverage);
    // The least time left under the enabled, applying, covering limits that neither block nor tripped
    // today; none when no limit counts.
    static std::optional<double> userLimitRemaining(const QString& key, const QList<AppLimit>& limits,
                                                    const LimitCoverage& coverage, const UsageTracker& usage,
                                                    const QDateTime& now, const QTimeZone& zone);
    // The time left under the organisation's limit on the application, when some is left.
    static std::optional<double> orgLimitRemaining(const QString& bundleID, const QMap<QString, qint64>& limits,
                                                   const UsageTracker& usage);
    // "0m" … "59m", "1h", "1h 5m": the minutes rounded up.
    static QString formatRemaining(double seconds);

signals:
    void pillChanged();

private:
    void show(const QString& text);
    void hide();
    void startHoverTimer();
    void updateHover();
    bool ensureWindow();
    bool isBrowser(const QString& bundleID) const;

    Services m_services;
    // Kept, so that an unchanged stored value is not decoded again and the coverage stays valid.
    std::unique_ptr<AppLimitStore> m_store;
    DerivedCache<QList<AppLimit>, LimitCoverage> m_coverage;
    VisibleFrame m_visibleFrame;
    PointerLocation m_pointer;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<platform::Timer> m_timer;
    std::unique_ptr<platform::Timer> m_hoverTimer;
    QString m_text;
    bool m_hovering = false;
    bool m_started = false;
};
