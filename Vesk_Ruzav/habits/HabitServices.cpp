/*
 * Opens the habit store, joins it with the clock, the reminders and the analytics in one
 * environment, and installs that environment for the habit screens until this object is destroyed.
 * A data wipe swaps the store inside the same environment, so code that goes through the
 * environment keeps working, while a store pointer taken before the wipe is dead.
 */
#include "habits/HabitServices.h"

#include "habits/HabitNotificationManager.h"
#include "habits/HabitStore.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

HabitServices::HabitServices(Reach reach)
    : m_reach(std::move(reach))
    , m_folder(m_reach.folder.isEmpty() ? defaultFolder(m_reach.platform) : m_reach.folder)
{
    m_store = HabitStore::open(m_folder, &m_environment.storeKeptForNewerVersion);
    if (m_reach.notifications)
        m_reminders = std::make_unique<HabitNotificationManager>(*m_reach.notifications, m_reach.platform.clock(),
                                                                 m_reach.analytics);
    m_environment.store = m_store.get();
    m_environment.clock = &m_reach.platform.clock();
    m_environment.reminders = m_reminders.get();
    m_environment.analytics = m_reach.analytics;
    // Installed once its fields are set, so nobody finds it half filled.
    HabitEnvironment::setShared(&m_environment);

    if (m_reminders) {
        m_wakeObserver = m_reach.platform.workspaceCenter().addObserver(
            QString::fromLatin1(platform::workspace_notification::didWake),
            [this](const platform::Notification&) { planReminders(); });
        planReminders();
    }
}

HabitServices::~HabitServices()
{
    // Withdraws only its own environment; one installed since by another object stays.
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

void HabitServices::planReminders()
{
    if (!m_reminders || !m_store || m_store->selectedHabits().isEmpty())
        return;
    m_reminders->scheduleReminders(m_store.get());
}

void HabitServices::eraseKeptData()
{
    // The pointer goes first and the connection closes before the files are removed, so nothing
    // reaches a store that is being erased.
    m_environment.store = nullptr;
    m_store.reset();
    HabitStore::erase(m_folder);
    m_store = HabitStore::open(m_folder, &m_environment.storeKeptForNewerVersion);
    m_environment.store = m_store.get();
}
