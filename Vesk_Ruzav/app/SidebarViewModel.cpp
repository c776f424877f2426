#include "app/SidebarViewModel.h"

#include "blocking/BlockerEngine.h"
#include "blocking/UsageTracker.h"
#include "platform/Clock.h"
#include "session/VeskIdManager.h"
#include "ui-kit/DisplayFormat.h"

#include <QCoro/QCoroTask>
#include <QJSEngine>
#include <QPointer>

namespace {

QPointer<SidebarViewModel> sharedSidebarModel;

// Downloads the profile; a failure leaves the button as it is.
QCoro::Task<void> downloadProfile(QPointer<VeskIdManager> manager)
{
    if (!manager)
        co_return;
    try {
        co_await manager->refreshProfile();
    } catch (...) {
    }
}

} // namespace

SidebarViewModel::UsageSource SidebarViewModel::UsageSource::of(BlockerEngine& engine)
{
    QPointer<BlockerEngine> guarded(&engine);
    return {[guarded] {
                if (guarded)
                    guarded->flushUsage();
            },
            [guarded](const QString& dayKey) { return guarded ? guarded->loadUsage(dayKey) : UsageTracker(dayKey); }};
}

SidebarViewModel::SidebarViewModel(platform::Clock& clock, UsageSource usage, AccountSource account, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_usage(std::move(usage))
    , m_account(std::move(account))
{
}

SidebarViewModel::SidebarViewModel(platform::Clock& clock, BlockerEngine& engine, VeskIdManager& account, QObject* parent)
    : SidebarViewModel(clock, UsageSource::of(engine), AccountSource{}, parent)
{
    QPointer<VeskIdManager> manager(&account);
    m_account.isAuthenticated = [manager] { return manager && manager->isAuthenticated(); };
    m_account.userProfile = [manager] {
        return manager ? manager->userProfile() : std::optional<UserProfileUIModel>();
    };
    m_account.refreshProfile = [manager] { downloadProfile(manager); };
    connect(&account, &VeskIdManager::authStateChanged, this, &SidebarViewModel::accountSessionChanged);
    connect(&account, &VeskIdManager::userProfileChanged, this, &SidebarViewModel::accountSessionChanged);
}

SidebarViewModel::~SidebarViewModel() = default;

SidebarViewModel* SidebarViewModel::shared()
{
    return sharedSidebarModel;
}

void SidebarViewModel::setShared(SidebarViewModel* instance)
{
    sharedSidebarModel = instance;
}

SidebarViewModel* SidebarViewModel::create(QQmlEngine*, QJSEngine*)
{
    SidebarViewModel* model = shared();
    if (model)
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

QString SidebarViewModel::formatScreenTime(double seconds)
{
    using DisplayFormat::Unit;
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    const QLocale locale = DisplayFormat::displayLocale();
    if (whole < 3600)
        return DisplayFormat::joined({{Unit::minutes, whole / 60}}, locale);
    return DisplayFormat::joined({{Unit::hours, whole / 3600}, {Unit::minutes, whole % 3600 / 60}}, locale);
}

QString SidebarViewModel::accountName() const
{
    const std::optional<UserProfileUIModel> profile =
        m_account.userProfile ? m_account.userProfile() : std::nullopt;
    return profile ? profile->name : QString();
}

QUrl SidebarViewModel::accountPicture() const
{
    const std::optional<UserProfileUIModel> profile =
        m_account.userProfile ? m_account.userProfile() : std::nullopt;
    if (!profile || !profile->picture)
        return {};
    const QUrl url(*profile->picture, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

void SidebarViewModel::appear()
{
    if (m_shown)
        return;
    m_shown = true;
    refreshScreenTime();
    // Every minute of real time: on waking from a sleep the figure is brought up to date at once.
    m_timer = m_clock.continuousRepeating(refreshInterval, [this] { refreshScreenTime(); });
    m_wasAuthenticated = m_account.isAuthenticated && m_account.isAuthenticated();
    refreshProfileIfNeeded();
    emit accountChanged();
}

void SidebarViewModel::disappear()
{
    m_shown = false;
    m_timer.reset();
}

void SidebarViewModel::refreshScreenTime()
{
    if (m_usage.flush)
        m_usage.flush();
    if (!m_usage.load)
        return;
    const QString dayKey = UsageTracker::dayKey(m_clock.now(), m_clock.timeZone());
    const double total = m_usage.load(dayKey).totalAppSeconds();
    if (total == m_screenTimeToday)
        return;
    m_screenTimeToday = total;
    emit screenTimeTodayChanged();
}

void SidebarViewModel::accountSessionChanged()
{
    emit accountChanged();
    const bool authenticated = m_account.isAuthenticated && m_account.isAuthenticated();
    if (authenticated == m_wasAuthenticated)
        return;
    m_wasAuthenticated = authenticated;
    if (m_shown)
        refreshProfileIfNeeded();
}

void SidebarViewModel::refreshProfileIfNeeded()
{
    if (!m_account.isAuthenticated || !m_account.isAuthenticated() || !m_account.refreshProfile)
        return;
    if (m_account.userProfile && m_account.userProfile())
        return;
    m_account.refreshProfile();
}
