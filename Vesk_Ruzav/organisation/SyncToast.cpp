/*
 * Keeps one text key and lets a single-shot timer empty it again. The composition root's instance
 * serves C++ and QML alike; until one is set, a fallback on the system clock does.
 */
#include "organisation/SyncToast.h"

#include "platform/Clock.h"
#include "ui-kit/Localization.h"

#include <QJSEngine>
#include <QPointer>

namespace {

QPointer<SyncToast>& installed()
{
    // The QPointer turns null when the installed toast is destroyed, so shared() then goes back to
    // the fallback.
    static QPointer<SyncToast> instance;
    return instance;
}

} // namespace

SyncToast::SyncToast(platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

SyncToast::~SyncToast() = default;

SyncToast& SyncToast::shared()
{
    if (SyncToast* toast = installed().data())
        return *toast;
    static platform::SystemClock clock;
    static SyncToast fallback(clock);
    return fallback;
}

void SyncToast::setShared(SyncToast* instance)
{
    installed() = instance;
}

SyncToast* SyncToast::create(QQmlEngine*, QJSEngine*)
{
    SyncToast* toast = &shared();
    // Without this the QML engine could delete an object that C++ owns.
    QJSEngine::setObjectOwnership(toast, QJSEngine::CppOwnership);
    return toast;
}

QString SyncToast::message() const
{
    return m_key.isEmpty() ? QString() : appLocalized(m_key);
}

void SyncToast::show(const QString& key)
{
    // Showing the same key again only restarts the time, without a signal.
    const bool changed = key != m_key;
    m_key = key;
    m_timer = m_clock.singleShot(showTime, [this] {
        m_timer.reset();
        if (m_key.isEmpty())
            return;
        m_key.clear();
        emit messageChanged();
    });
    if (changed)
        emit messageChanged();
}
