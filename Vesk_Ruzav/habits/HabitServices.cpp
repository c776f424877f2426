#include "habits/HabitServices.h"

#include "habits/HabitNotificationManager.h"
#include "habits/HabitStore.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

HabitServices::HabitServices(Reach reach)
    : m_reach(std::move(reach))
    , m_folder(m_reach.folder.isEmpty() ? defaultFolder(m_reach.platform) : m_reach.folder)
    , m_store(HabitStore::open(m_folder))
{
    if (m_reach.notifications)
        m_reminders = std::make_unique<HabitNotificationManager>(*m_reach.notifications, m_reach.platform.clock(),
                                                                 m_reach.analytics);
    m_environment.store = m_store.get();
    m_environment.clock = &m_reach.platform.clock();
    m_environment.reminders = m_reminders.get();
    m_environment.analytics = m_reach.analytics;
    HabitEnvironment::setShared(&m_environment);
}

HabitServices::~HabitServices()
{
    if (HabitEnvironment::shared() == &m_environment)
        HabitEnvironment::setShared(nullptr);
}

QString HabitServices::defaultFolder(platform::Platform& platform)
{
    return platform.paths().applicationSupport() + QStringLiteral("/VeskRuzav/Habits");
}

std::pair<int, int> HabitServices::todayProgress() const
{
    return todayHabitProgress(m_store.get(), m_environment.today());
}

void HabitServices::eraseKeptData()
{
    m_environment.store = nullptr;
    m_store.reset();
    HabitStore::erase(m_folder);
    m_store = HabitStore::open(m_folder);
    m_environment.store = m_store.get();
}
