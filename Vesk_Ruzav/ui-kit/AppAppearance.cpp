#include "ui-kit/AppAppearance.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>
#include <QThread>

namespace {

QPointer<ApplicationAppearance>& sharedAppAppearance()
{
    static QPointer<ApplicationAppearance> instance;
    return instance;
}

constexpr const char* rawValues[] = {"system", "light", "dark"};

} // namespace

QString AppAppearance::rawValue() const
{
    return QString::fromLatin1(rawValues[m_value]);
}

const std::array<AppAppearance, 3>& AppAppearance::allCases()
{
    static constexpr std::array<AppAppearance, 3> all{system, light, dark};
    return all;
}

std::optional<AppAppearance> AppAppearance::fromRawValue(const QString& raw)
{
    for (AppAppearance appearance : allCases()) {
        if (raw == appearance.rawValue())
            return appearance;
    }
    return std::nullopt;
}

AppAppearance AppAppearance::current(const platform::Defaults& standardDefaults)
{
    const std::optional<QString> stored = standardDefaults.string(QString::fromLatin1(defaultsKey));
    if (stored == QLatin1String("light"))
        return light;
    if (stored == QLatin1String("dark"))
        return dark;
    return system;
}

AppAppearance AppAppearance::current()
{
    ApplicationAppearance* application = ApplicationAppearance::shared();
    return application ? current(application->standardDefaults()) : system;
}

void AppAppearance::apply()
{
    if (ApplicationAppearance* application = ApplicationAppearance::shared())
        application->apply();
}

void AppAppearance::save(AppAppearance appearance)
{
    if (ApplicationAppearance* application = ApplicationAppearance::shared())
        application->save(appearance);
}

ApplicationAppearance::ApplicationAppearance(platform::Defaults& standardDefaults, bool glassSurfaces, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_glassSurfaces(glassSurfaces)
    , m_systemIsDark(paletteIsDark())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_stored = storedAppearance();
    m_defaultsObserver = m_defaults.addChangeObserver([this] {
        const auto follow = [this] {
            const QString stored = storedAppearance();
            if (stored == m_stored)
                return;
            m_stored = stored;
            emit storedAppearanceChanged();
        };
        if (QThread::currentThread() == thread())
            follow();
        else
            QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
    });
}

ApplicationAppearance::~ApplicationAppearance()
{
    m_defaultsObserver.reset();
}

QString ApplicationAppearance::storedAppearance() const
{
    return m_defaults.string(QString::fromLatin1(AppAppearance::defaultsKey))
        .value_or(AppAppearance(AppAppearance::system).rawValue());
}

ApplicationAppearance* ApplicationAppearance::shared()
{
    return sharedAppAppearance();
}

void ApplicationAppearance::setShared(ApplicationAppearance* instance)
{
    sharedAppAppearance() = instance;
}

ApplicationAppearance* ApplicationAppearance::create(QQmlEngine*, QJSEngine*)
{
    ApplicationAppearance* appearance = shared();
    if (appearance)
        QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

bool ApplicationAppearance::isDark() const
{
    switch (m_applied.value()) {
    case AppAppearance::light:
        return false;
    case AppAppearance::dark:
        return true;
    case AppAppearance::system:
        break;
    }
    return m_systemIsDark;
}

void ApplicationAppearance::apply()
{
    applyAppearance(AppAppearance::current(m_defaults));
}

void ApplicationAppearance::save(AppAppearance appearance)
{
    m_defaults.set(QString::fromLatin1(AppAppearance::defaultsKey), appearance.rawValue());
    applyAppearance(appearance);
}

bool ApplicationAppearance::save(const QString& rawValue)
{
    const std::optional<AppAppearance> appearance = AppAppearance::fromRawValue(rawValue);
    if (!appearance)
        return false;
    save(*appearance);
    return true;
}

void ApplicationAppearance::setSystemIsDark(bool dark)
{
    if (m_systemIsDark == dark)
        return;
    const bool wasDark = isDark();
    m_systemIsDark = dark;
    if (isDark() != wasDark)
        emit isDarkChanged();
}

void ApplicationAppearance::applyAppearance(AppAppearance appearance)
{
    if (appearance == m_applied)
        return;
    const bool wasDark = isDark();
    m_applied = appearance;
    emit appearanceChanged();
    if (isDark() != wasDark)
        emit isDarkChanged();
}

bool ApplicationAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        setSystemIsDark(paletteIsDark());
    return QObject::eventFilter(watched, event);
}

bool ApplicationAppearance::paletteIsDark()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // The desktop's scheme shows in its window colour; Qt 6.4 has no colour-scheme hint.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
