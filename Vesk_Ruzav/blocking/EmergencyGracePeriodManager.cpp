#include "blocking/EmergencyGracePeriodManager.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"

#include <QTimeZone>

#include <cmath>

namespace {

EmergencyGracePeriodManager*& sharedInstance()
{
    static EmergencyGracePeriodManager* instance = nullptr;
    return instance;
}

} // namespace

EmergencyGracePeriodManager::EmergencyGracePeriodManager(platform::Defaults& standardDefaults,
                                                         const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_clock(clock)
{
    loadGracePeriod();
}

EmergencyGracePeriodManager* EmergencyGracePeriodManager::shared()
{
    return sharedInstance();
}

void EmergencyGracePeriodManager::setShared(EmergencyGracePeriodManager* instance)
{
    sharedInstance() = instance;
}

void EmergencyGracePeriodManager::loadGracePeriod()
{
    // The end is seconds since 1970; 0 or less (or no number) counts as no end.
    const double end = m_defaults.doubleValue(QLatin1String(gracePeriodEndKey));
    if (std::isfinite(end) && end > 0)
        m_gracePeriodEndTime = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(end * 1000.0)), QTimeZone::utc());
    m_gracePeriodDuration = int(m_defaults.integer(QLatin1String(gracePeriodDurationKey)));
    m_activeCode = m_defaults.string(QLatin1String(activeCodeKey));
    checkGracePeriod();
}

void EmergencyGracePeriodManager::checkGracePeriod()
{
    if (!m_gracePeriodEndTime) {
        setInGracePeriod(false);
        return;
    }
    if (m_clock.now() >= *m_gracePeriodEndTime) {
        clearGracePeriod();
        return;
    }
    setInGracePeriod(true);
}

void EmergencyGracePeriodManager::setInGracePeriod(bool value)
{
    if (m_isInGracePeriod == value)
        return;
    m_isInGracePeriod = value;
    emit isInGracePeriodChanged();
}

void EmergencyGracePeriodManager::clearUsedCodes()
{
    m_defaults.remove(QLatin1String(usedCodesKey));
    platform::consoleLine(QStringLiteral("[GracePeriod] Cleared all used codes"));
}

void EmergencyGracePeriodManager::clearActiveCodes()
{
    m_defaults.remove(QLatin1String(activeCodesKey));
    platform::consoleLine(QStringLiteral("[GracePeriod] Cleared all active codes"));
}

void EmergencyGracePeriodManager::clearGracePeriod()
{
    m_defaults.remove(QLatin1String(gracePeriodEndKey));
    m_defaults.remove(QLatin1String(gracePeriodDurationKey));
    m_defaults.remove(QLatin1String(activeCodeKey));

    if (m_gracePeriodEndTime) {
        m_gracePeriodEndTime.reset();
        emit gracePeriodEndTimeChanged();
    }
    if (m_gracePeriodDuration != 0) {
        m_gracePeriodDuration = 0;
        emit gracePeriodDurationChanged();
    }
    if (m_activeCode) {
        m_activeCode.reset();
        emit activeCodeChanged();
    }
    setInGracePeriod(false);
    platform::consoleLine(QStringLiteral("[GracePeriod] Grace period cleared"));
}
