#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Defaults;
}

// The light, dark or system appearance the user chose for the whole application, stored as the
// standard-defaults text "appAppearance" ("system", "light" or "dark"; absent until the user chooses).
class AppAppearance {
public:
    enum Value { system, light, dark };

    static constexpr const char* defaultsKey = "appAppearance";

    constexpr AppAppearance(Value value)
        : m_value(value)
    {
    }

    constexpr Value value() const { return m_value; }
    QString rawValue() const;
    QString id() const { return rawValue(); }

    static const std::array<AppAppearance, 3>& allCases();
    // Exactly one of the three raw values (case-sensitive); nothing for any other text.
    static std::optional<AppAppearance> fromRawValue(const QString& raw);

    // The stored appearance: "light" and "dark" as named, anything else (other text, other case, nothing
    // stored) the system appearance. An unknown text is left as it is.
    static AppAppearance current(const platform::Defaults& standardDefaults);

    // The same three through the composition root's ApplicationAppearance (see below): the stored
    // appearance; applying it to the whole application; storing a new one and applying it at once.
    static AppAppearance current();
    static void apply();
    static void save(AppAppearance appearance);

    friend constexpr bool operator==(AppAppearance a, AppAppearance b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

// The appearance of the whole application: the applied choice, and whether views draw in the dark
// scheme (the dark choice, or the system choice while the desktop is dark). Windows and views that force
// no scheme of their own follow it at once. The kit's Theme reads it; screens do not need it directly,
// except the profile's appearance choice, which calls save. GUI thread only.
class ApplicationAppearance : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Appearance)
    QML_SINGLETON
    // The applied appearance's raw value.
    Q_PROPERTY(QString appearance READ appearanceRawValue NOTIFY appearanceChanged)
    // The text stored under "appAppearance" as it is ("system" when none is), following every write of it.
    Q_PROPERTY(QString storedAppearance READ storedAppearance NOTIFY storedAppearanceChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    Q_PROPERTY(bool systemIsDark READ systemIsDark NOTIFY isDarkChanged)
    // Whether surfaces take the system's glass look (the newer system generation) or the solid one.
    Q_PROPERTY(bool glassSurfaces READ glassSurfaces CONSTANT)

public:
    // `standardDefaults` holds "appAppearance". The desktop's own scheme is taken from the application
    // palette and followed while the object lives. `glassSurfaces`: whether this system draws the glass
    // look (this desktop has no system glass effect, so the composition root passes false).
    explicit ApplicationAppearance(platform::Defaults& standardDefaults, bool glassSurfaces = false,
                                   QObject* parent = nullptr);
    ~ApplicationAppearance() override;

    // The composition root's instance (nullptr until it installs one).
    static ApplicationAppearance* shared();
    static void setShared(ApplicationAppearance* instance);
    // The QML singleton: the shared instance.
    static ApplicationAppearance* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    platform::Defaults& standardDefaults() { return m_defaults; }

    AppAppearance appearance() const { return m_applied; }
    QString appearanceRawValue() const { return m_applied.rawValue(); }
    bool isDark() const;
    bool systemIsDark() const { return m_systemIsDark; }
    bool glassSurfaces() const { return m_glassSurfaces; }
    QString storedAppearance() const;

    // Applies the stored appearance.
    void apply();
    // Stores the appearance and applies it.
    void save(AppAppearance appearance);
    // The same from QML with a raw value; an unknown text changes nothing (false).
    Q_INVOKABLE bool save(const QString& rawValue);

    // The desktop reports its colour scheme (the palette watcher calls this).
    void setSystemIsDark(bool dark);

signals:
    void appearanceChanged();
    void isDarkChanged();
    void storedAppearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyAppearance(AppAppearance appearance);
    static bool paletteIsDark();

    platform::Defaults& m_defaults;
    const bool m_glassSurfaces;
    AppAppearance m_applied = AppAppearance::system;
    bool m_systemIsDark = false;
    QString m_stored;
    platform::ObserverToken m_defaultsObserver;
};
