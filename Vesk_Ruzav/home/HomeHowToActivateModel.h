#pragma once

#include "backend/Logger.h"
#include "platform/DesktopSettingsOpener.h"
#include "platform/DnsSettings.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the DNS activation tutorial reads and opens, gathered once by the composition root
// (HomeHowToActivateModel::setEnvironment) or built by a test.
struct HomeHowToActivateEnvironment {
    // The main bundle's display name (Bundle::displayName).
    std::optional<QString> displayName;
    // Opens the desktop's own network settings; none opens nothing.
    platform::DesktopSettingsOpener* desktopSettings = nullptr;
    // The user's own switch of the DNS configuration (on: true), where the system has no settings window
    // for it; when given, the action throws it instead of opening the desktop's settings. `done` follows
    // later with the refusal, if any.
    using SwitchDone = std::function<void(std::optional<platform::DnsSettingsError> refusal)>;
    std::function<void(bool on, SwitchDone done)> switchConfiguration;
};

// The tutorial for switching the application's DNS filter on (or off): its title and subtitle, three
// numbered steps with their pictures, and the action at its foot, which has the daemon switch the filter
// (or, without that switch, opens the desktop's network settings). GUI thread only.
class HomeHowToActivateModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isActivate READ isActivate WRITE setActivate NOTIFY isActivateChanged)
    // Text keys; the subtitle's holds the application's name as %1.
    Q_PROPERTY(QString title READ title NOTIFY isActivateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY isActivateChanged)
    // The application's name, shown verbatim.
    Q_PROPERTY(QString appName READ appName CONSTANT)
    // [{id, number, title (a text key), takesName (the title holds the name as %1), image, hasConnector}].
    Q_PROPERTY(QVariantList steps READ steps NOTIFY isActivateChanged)
    // Why the last switch was refused, as a text key; empty while none was (or once the page's mode
    // changes or a switch is thrown again).
    Q_PROPERTY(QString switchFailure READ switchFailure NOTIFY switchFailureChanged)

public:
    static constexpr const char* settingsFailedMessage = "The desktop's network settings could not be opened";
    // Shown when the bundle names itself neither way.
    static constexpr const char* fallbackAppName = "Vesk Redav";
    // What a refused switch shows: a lock holds (switching off), the service is not there, anything else.
    static constexpr const char* lockedText = "Safe Internet is locked on this computer for now. Try again later.";
    static constexpr const char* noServiceText = "The Safe Internet service is not running on this computer.";
    static constexpr const char* switchFailedText = "Vesk Redav couldn't save the DNS settings. Try again.";

    struct Step {
        int id = 0;
        QString title;
        bool takesName = false;
        QString image;
    };

    // Reads the environment the composition root installed.
    explicit HomeHowToActivateModel(QObject* parent = nullptr);
    HomeHowToActivateModel(HomeHowToActivateEnvironment environment, QObject* parent = nullptr);

    static void setEnvironment(HomeHowToActivateEnvironment environment);

    bool isActivate() const { return m_isActivate; }
    void setActivate(bool activate);

    QString title() const;
    QString subtitle() const;
    QString appName() const;
    // Built afresh on every call, in order.
    QList<Step> tutorialSteps() const;
    QVariantList steps() const;

    // Opens the desktop's network settings; where nothing opens them, an error line and the missing
    // service's text as the switch's failure. With the user's own switch, throws it instead: on for the
    // activation, off otherwise.
    Q_INVOKABLE void openSettings();

    QString switchFailure() const { return m_switchFailure; }
    // The text key a refusal shows.
    static QString failureText(const platform::DnsSettingsError& refusal);

signals:
    void isActivateChanged();
    void switchFailureChanged();

private:
    HomeHowToActivateEnvironment m_env;
    Logger m_logger{QStringLiteral("VeskRuzav"), true};
    bool m_isActivate = true;
    QString m_switchFailure;
    void setSwitchFailure(const QString& text);
};
