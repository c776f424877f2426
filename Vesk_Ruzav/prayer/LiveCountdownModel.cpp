#include "prayer/LiveCountdownModel.h"

#include "prayer/PrayerRowModel.h"

#include "platform/Clock.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr platform::Duration countdownTick = 1s;
}

LiveCountdownModel::LiveCountdownModel(platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    update();
}

LiveCountdownModel::~LiveCountdownModel() = default;

void LiveCountdownModel::setTarget(qint64 target)
{
    if (target == m_target)
        return;
    m_target = target;
    emit targetChanged();
    update();
}

void LiveCountdownModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        m_tick = m_clock.repeating(countdownTick, [this] { update(); });
    else
        m_tick.reset();
    emit activeChanged();
    update();
}

void LiveCountdownModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    update();
}

bool LiveCountdownModel::isTicking() const
{
    return m_tick && m_tick->isActive();
}

void LiveCountdownModel::update()
{
    const QString text = prayer::liveCountdownText(m_target * 1000, m_clock.now().toMSecsSinceEpoch(),
                                                   m_language.isEmpty() ? QLocale::c() : QLocale(m_language));
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}
