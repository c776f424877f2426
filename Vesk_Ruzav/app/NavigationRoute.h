#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// One screen pushed inside a tab, with its payload: the closed list of every screen a tab's stack can
// show. A titled route shows the shell's title bar (with a back button) above its screen; a gated one
// sits behind the parent gate. The screen is the QML view the destination builder creates.
struct NavigationRoute {
    enum class Kind {
        howToActivate,
        deviceDetails,
        sessionDetail,
        mindfulPause,
        profile,
        emergencyCodes,
        habitAdding,
        habitReport,
        tevrinWebView,
        referralProgram,
        uninstallProtectionDisable,
        timeLimits,
    };

    Kind kind = Kind::mindfulPause;
    // howToActivate: turning the filter on (true) or off.
    bool isActivate = false;
    // deviceDetails: the child device's record, as its JSON object; its "id" is its identity.
    QJsonObject device;
    // sessionDetail: the block session's identifier.
    QString scheduleId;

    static NavigationRoute of(Kind kind);
    static NavigationRoute howToActivate(bool isActivate);
    static NavigationRoute deviceDetails(QJsonObject device);
    static NavigationRoute sessionDetail(QString scheduleId);

    // The case's name ("sessionDetail"); also the name QML pushes it by.
    QString caseName() const;
    static std::optional<Kind> kindFromCaseName(const QString& name);
    // A route from QML: the case's name and its payload ({isActivate}, {device}, {scheduleId}); nothing
    // for an unknown name.
    static std::optional<NavigationRoute> fromCaseName(const QString& name, const QVariantMap& payload = {});

    // The title's text key (also its English text); nothing for the untitled routes.
    std::optional<QString> title() const;
    bool isGated() const;
    // The QML view that shows the route ("HabitReportView").
    QString screen() const;

    bool operator==(const NavigationRoute& other) const;
};

// The case's name and, for deviceDetails, the device's id, for sessionDetail, the schedule identifier.
// howToActivate's payload is left out, so its two values hash alike.
size_t qHash(const NavigationRoute& route, size_t seed = 0) noexcept;
