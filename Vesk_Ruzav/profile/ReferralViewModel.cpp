/*
 * Drives the referral programme screen. A load runs through loadProgramme, whose callbacks end in
 * setState, the one place where the state, the record and the error message change together. The
 * getters compute their texts from the current record, so one changed signal refreshes them all.
 * Pages go through openPage, which loads again after a return, while copying and sharing read the
 * record and leave the state alone. The shared flag m_alive tells late answers whether the model
 * still exists.
 */
#include "profile/ReferralViewModel.h"

#include "backend/AnalyticsManager.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"
#include "profile/ReferralService.h"
#include "profile/ReferralText.h"
#include "profile/ReferralWebOpener.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Localization.h"

#include <QCoro/QCoroTask>

#include <algorithm>

namespace {

// Indexed by the numeric value of State, so the names must stay in the order of that enum.
constexpr const char* stateNames[] = {"loading", "active", "notRegistered", "error"};

// The parameters are taken by value so that they live in the coroutine's frame across the wait.
// The callbacks hold a bare pointer to the model, which is why the flag is read before either of
// them is called.
QCoro::Task<void> loadProgramme(ReferralService* service, std::shared_ptr<bool> alive,
                                std::function<void(std::optional<ReferralInfo>)> loaded,
                                std::function<void(std::exception_ptr)> failed)
{
    std::exception_ptr failure;
    std::optional<ReferralInfo> info;
    try {
        info = co_await service->fetch(QString::fromLatin1(ReferralService::productId));
    } catch (...) {
        // Kept and delivered after the try block, so that both outcomes pass the same check of the
        // flag and an exception thrown by a callback is not mistaken for a failed load.
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure)
        failed(failure);
    else
        loaded(std::move(info));
}

} // namespace

ReferralViewModel::ReferralViewModel(QObject* parent)
    : ReferralViewModel(ReferralEnvironment::installed(), parent)
{
}

ReferralViewModel::ReferralViewModel(std::optional<ReferralEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
    // Without an environment there is no opener and no observer: openPage does nothing and load
    // goes straight to the error state.
    if (!m_env)
        return;
    m_opener = std::make_unique<ReferralWebOpener>(m_env->openUrl, m_env->defaultCenter, m_env->clock);
    if (m_env->defaultCenter)
        m_activation = m_env->defaultCenter->addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { load(); });
}

// A load still waiting shares ownership of the flag, which therefore outlives the model; clearing
// it turns that load's outcome into nothing.
ReferralViewModel::~ReferralViewModel()
{
    *m_alive = false;
}

QString ReferralViewModel::state() const
{
    return QString::fromLatin1(stateNames[static_cast<int>(m_state)]);
}

QString ReferralViewModel::code() const
{
    return m_info ? m_info->code : QString();
}

QString ReferralViewModel::link() const
{
    return m_info ? m_info->link : QString();
}

QString ReferralViewModel::status() const
{
    return m_info ? referral_status::rawValue(m_info->status) : QString();
}

QString ReferralViewModel::statusText() const
{
    if (!m_info)
        return {};
    switch (m_info->status) {
    case ReferralStatus::active:
        return appLocalized(QStringLiteral("Active"));
    case ReferralStatus::suspended:
        return appLocalized(QStringLiteral("Suspended"));
    case ReferralStatus::banned:
        return appLocalized(QStringLiteral("Banned"));
    case ReferralStatus::unknown:
        break;
    }
    // An em dash for a status the application does not know, as distinct from the empty text when
    // there is no record.
    return QString(QChar(0x2014));
}

QString ReferralViewModel::registrations() const
{
    return m_info ? DisplayFormat::count(m_info->totalRegistrations) : QString();
}

QString ReferralViewModel::purchases() const
{
    return m_info ? DisplayFormat::count(m_info->totalPurchases) : QString();
}

QString ReferralViewModel::totalEarnings() const
{
    // Passing fontDraws lets the amount fall back to the currency code when the font lacks the
    // symbol.
    return m_info ? referral_text::amount(m_info->totalEarnings, m_info->currency, DisplayFormat::displayLocale(),
                                            referral_text::fontDraws)
                  : QString();
}

QString ReferralViewModel::availableBalance() const
{
    return m_info ? referral_text::amount(m_info->availableBalance, m_info->currency, DisplayFormat::displayLocale(),
                                            referral_text::fontDraws)
                  : QString();
}

bool ReferralViewModel::canWithdraw() const
{
    // All conditions must hold: a suspended record with a balance of 50 offers no withdrawal, and
    // neither does an active one with 0.
    return m_state == State::active && m_info && m_info->status == ReferralStatus::active
        && m_info->availableBalance > 0;
}

bool ReferralViewModel::canShare() const
{
    return m_info && referral_text::shareableLink(m_info->link).has_value();
}

QUrl ReferralViewModel::registerURL() const
{
    // The root address is asked for at each call, not stored. An empty result is ignored by
    // openPage.
    return m_env && m_env->accountRoot ? referral_pages::registerPage(m_env->accountRoot()) : QUrl();
}

QUrl ReferralViewModel::dashboardURL() const
{
    return m_env && m_env->accountRoot
        ? referral_pages::dashboardPage(m_env->accountRoot(), QString::fromLatin1(ReferralService::productId))
        : QUrl();
}

QUrl ReferralViewModel::withdrawURL() const
{
    return m_env && m_env->accountRoot ? referral_pages::withdrawPage(m_env->accountRoot()) : QUrl();
}

// Callers pass a record only together with State::active, so a record is present exactly in that
// state; the getters and copy actions, which test m_info alone, rely on this.
void ReferralViewModel::setState(State state, std::optional<ReferralInfo> info, QString errorMessage)
{
    // A refresh that brings back an equal record emits nothing. Otherwise all three members are
    // set before the signal, so that a getter called from it never sees a mixture of old and new.
    if (state == m_state && info == m_info && errorMessage == m_errorMessage)
        return;
    m_state = state;
    m_info = std::move(info);
    m_errorMessage = std::move(errorMessage);
    emit changed();
}

void ReferralViewModel::screenShown()
{
    capture("referral_program_screen_viewed");
    load();
}

void ReferralViewModel::load()
{
    if (!m_env || !m_env->service) {
        setState(State::error, std::nullopt, referral_text::loadFailure(nullptr));
        return;
    }
    // A record on screen stays during the refresh; the other states go back to the spinner.
    if (m_state != State::active)
        setState(State::loading, std::nullopt);
    // The returned task is dropped on purpose: a QCoro coroutine runs on without its Task, and the
    // callbacks bring back the outcome.
    loadProgramme(
        m_env->service, m_alive,
        [this](std::optional<ReferralInfo> info) {
            if (info)
                setState(State::active, std::move(info));
            else
                setState(State::notRegistered, std::nullopt);
        },
        [this](std::exception_ptr failure) {
            setState(State::error, std::nullopt, referral_text::loadFailure(failure));
        });
}

void ReferralViewModel::capture(const char* event)
{
    if (m_env && m_env->analytics)
        m_env->analytics->capture(QString::fromLatin1(event));
}

void ReferralViewModel::openPage(const char* event, const QUrl& page)
{
    // These tests precede capture, so a click stopped here records no event.
    if (!m_opener || m_opener->isWaiting() || page.isEmpty())
        return;
    capture(event);
    const std::shared_ptr<bool> alive = m_alive;
    m_opener->open(page, [this, alive](ReferralWebOpener::Outcome outcome) {
        // Only a return loads again; a refused address or a wait that timed out leaves the screen
        // as it is.
        if (*alive && outcome == ReferralWebOpener::Outcome::returned)
            load();
    });
}

void ReferralViewModel::join()
{
    if (m_state == State::notRegistered)
        openPage("referral_register", registerURL());
}

void ReferralViewModel::viewDashboard()
{
    if (m_state == State::active)
        openPage("referral_view_dashboard", dashboardURL());
}

void ReferralViewModel::withdraw()
{
    // Asked again at the click, since a refresh may have changed the record after the button was
    // drawn.
    if (canWithdraw())
        openPage("referral_withdraw", withdrawURL());
}

void ReferralViewModel::copyCode()
{
    if (!m_info || !m_env || !m_env->pasteboard)
        return;
    m_env->pasteboard(m_info->code);
    capture("referral_code_copied");
    showToast(appLocalized(QStringLiteral("Copied!")));
}

void ReferralViewModel::copyLink()
{
    if (!m_info || !m_env || !m_env->pasteboard || !m_env->clock)
        return;
    m_env->pasteboard(m_info->link);
    capture("referral_link_copied");
    // Assigning replaces the earlier copy's timer, so the copied look is timed from the latest
    // copy, unlike the toast, whose earlier timers are kept.
    m_linkCopiedReset = m_env->clock->singleShot(copiedDuration, [this] {
        m_isLinkCopied = false;
        emit isLinkCopiedChanged();
    });
    if (!m_isLinkCopied) {
        m_isLinkCopied = true;
        emit isLinkCopiedChanged();
    }
    showToast(appLocalized(QStringLiteral("Copied!")));
}

void ReferralViewModel::showToast(const QString& text)
{
    if (!m_env || !m_env->clock)
        return;
    // A second copy with the same text emits nothing here but still adds its own timer below.
    if (m_copyToast != text) {
        m_copyToast = text;
        emit copyToastChanged();
    }
    // Each copy ends the toast 1.6 seconds later, whichever copy's text it then shows.
    std::erase_if(m_toastEnds, [](const std::unique_ptr<platform::Timer>& timer) { return !timer->isActive(); });
    m_toastEnds.push_back(m_env->clock->singleShot(copiedDuration, [this] { clearToast(); }));
}

void ReferralViewModel::clearToast()
{
    // With copies at 0 and 1 second, the first timer clears the toast at 1.6 seconds and the
    // second finds it already empty at 2.6.
    if (m_copyToast.isEmpty())
        return;
    m_copyToast.clear();
    emit copyToastChanged();
}

void ReferralViewModel::shareTo(const QString& target)
{
    if (!m_info || !m_env || !m_env->openUrl)
        return;
    const std::optional<QUrl> page = referral_text::sharePage(target, m_info->link);
    // An unknown target or a link that cannot be shared ends here, before anything is recorded or
    // opened.
    if (!page)
        return;
    capture("referral_link_shared");
    m_env->openUrl(*page);
}

QStringList ReferralViewModel::shareTargets() const
{
    return referral_text::shareTargets();
}

QString ReferralViewModel::stateLine() const
{
    QString line = QStringLiteral("referral: ") + state();
    // The counts are written as plain digits whatever the display language, for example "referral:
    // active status=active registrations=3 purchases=1 withdraw=offered".
    if (m_state == State::active && m_info) {
        line += QStringLiteral(" status=") + status() + QStringLiteral(" registrations=")
            + QString::number(m_info->totalRegistrations) + QStringLiteral(" purchases=")
            + QString::number(m_info->totalPurchases) + QStringLiteral(" withdraw=")
            + (canWithdraw() ? QStringLiteral("offered") : QStringLiteral("hidden"));
    }
    if (m_state == State::error)
        line += QStringLiteral(" message=\"") + m_errorMessage + QLatin1Char('"');
    return line;
}
