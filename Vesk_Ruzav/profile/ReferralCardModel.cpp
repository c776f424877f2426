/*
 * Turns the outcome of an asynchronous referral fetch into one card state with an optional record,
 * and runs the card's copy, join and share actions. A coroutine waits for the service and reports
 * through two callbacks, which end in setState, the one place that emits changed(). The coroutine
 * can outlive the model, so both share a flag that the destructor clears and the coroutine reads
 * after its wait. The actions return early when the record or a part of the environment they need
 * is absent.
 */
#include "profile/ReferralCardModel.h"

#include "backend/AnalyticsManager.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "profile/ReferralService.h"
#include "profile/ReferralText.h"
#include "profile/ReferralWebOpener.h"

#include <QCoro/QCoroTask>

namespace {

// Indexed by the numeric value of State, so the order must follow the enum: notRegistered is 2 and
// picks the third name.
constexpr const char* cardStateNames[] = {"loading", "active", "notRegistered", "failed"};

void cardLine(const QString& text)
{
    platform::consoleLine(QStringLiteral("[ReferralProfileCard] ") + text);
}

// The parameters are taken by value so that the coroutine's frame owns the flag and the callbacks;
// references would dangle once load() has returned. The service is a plain pointer and has to
// outlive the wait.
QCoro::Task<void> loadCard(ReferralService* service, std::shared_ptr<bool> alive,
                           std::function<void(std::optional<ReferralInfo>)> loaded,
                           std::function<void()> failed)
{
    cardLine(QStringLiteral("▶ loading…"));
    try {
        std::optional<ReferralInfo> info = co_await service->fetch(QString::fromLatin1(ReferralService::productId));
        // The callbacks capture the model's `this`, so the flag has to be read after the wait and
        // before either of them is called.
        if (!*alive)
            co_return;
        if (info)
            cardLine(QStringLiteral("✅ active status=") + referral_status::rawValue(info->status));
        else
            cardLine(QStringLiteral("⚠️ no referral record → notRegistered"));
        loaded(std::move(info));
    } catch (const std::exception& error) {
        // A failed fetch can also resume after the model is gone, so this path needs its own
        // check.
        if (!*alive)
            co_return;
        cardLine(QStringLiteral("❌ fetch failed: ") + platform::describeError(error));
        failed();
    }
}

} // namespace

ReferralCardModel::ReferralCardModel(QObject* parent)
    : ReferralCardModel(ReferralEnvironment::installed(), parent)
{
}

ReferralCardModel::ReferralCardModel(std::optional<ReferralEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
    if (m_env) {
        m_opener = std::make_unique<ReferralWebOpener>(m_env->openUrl, m_env->defaultCenter, m_env->clock);
        if (m_env->service) {
            if (std::optional<ReferralInfo> cached = m_env->service->cachedInfo()) {
                // The members are set directly, without setState, because nothing can be connected
                // to changed() during construction.
                m_state = State::active;
                m_info = std::move(cached);
            }
        }
    }
}

// Clearing the flag cancels nothing: a pending fetch runs on and still updates the service's
// cache, but its callbacks are skipped.
ReferralCardModel::~ReferralCardModel()
{
    *m_alive = false;
}

QString ReferralCardModel::state() const
{
    return QString::fromLatin1(cardStateNames[static_cast<int>(m_state)]);
}

QString ReferralCardModel::code() const
{
    return m_info ? m_info->code : QString();
}

QString ReferralCardModel::link() const
{
    return m_info ? m_info->link : QString();
}

QString ReferralCardModel::commissionText() const
{
    return m_info ? referral_text::commissionText(m_info->commissionRate) : QString();
}

bool ReferralCardModel::canShare() const
{
    return m_info && referral_text::shareableLink(m_info->link).has_value();
}

QString ReferralCardModel::shareMessage() const
{
    return m_info ? referral_text::shareMessage(m_info->link) : QString();
}

// Both parts are compared, so a reload that brings the same record emits nothing, while a changed
// figure under the same state does. Callers pass a record exactly when the state is active; keep
// that pairing, since the getters look at the record alone.
void ReferralCardModel::setState(State state, std::optional<ReferralInfo> info)
{
    if (state == m_state && info == m_info)
        return;
    m_state = state;
    m_info = std::move(info);
    emit changed();
}

void ReferralCardModel::load()
{
    // Having no service is treated like a failed fetch: a record already shown stays.
    if (!m_env || !m_env->service) {
        if (m_state != State::active)
            setState(State::failed, std::nullopt);
        return;
    }
    // The returned task is dropped; QCoro starts the coroutine at once and lets it run on
    // detached, so nobody would see an exception that loadCard did not handle itself.
    loadCard(
        m_env->service, m_alive,
        [this](std::optional<ReferralInfo> info) {
            if (info)
                setState(State::active, std::move(info));
            else
                setState(State::notRegistered, std::nullopt);
        },
        [this] {
            // A record already on the card stays; a card without one offers to join.
            if (m_state != State::active)
                setState(State::failed, std::nullopt);
        });
}

void ReferralCardModel::capture(const char* event)
{
    if (m_env && m_env->analytics)
        m_env->analytics->capture(QString::fromLatin1(event));
}

void ReferralCardModel::copyCode()
{
    if (!m_info || !m_env || !m_env->pasteboard || !m_env->clock)
        return;
    m_env->pasteboard(m_info->code);
    capture("referral_code_copied");
    // Storing the new timer replaces the one from an earlier copy: after copies at 0 ms and 1000
    // ms the mark goes at 2500 ms, not at 1500 ms.
    m_copyReset = m_env->clock->singleShot(copiedDuration, [this] {
        m_didCopy = false;
        emit didCopyChanged();
    });
    // A repeated copy while the mark shows only extends it, without a second signal.
    if (!m_didCopy) {
        m_didCopy = true;
        emit didCopyChanged();
    }
}

void ReferralCardModel::join()
{
    if (!m_env || !m_env->accountRoot || !m_opener)
        return;
    // This comes before the event is recorded, so pressing again during a wait counts no further
    // registration.
    if (m_opener->isWaiting())
        return;
    capture("referral_register");
    m_opener->open(referral_pages::registerPage(m_env->accountRoot()), [](ReferralWebOpener::Outcome) {});
}

void ReferralCardModel::shareTo(const QString& target)
{
    if (!m_info || !m_env || !m_env->openUrl)
        return;
    // The page is formed before the event is recorded, so a target or link that yields no page
    // leaves no share event behind.
    const std::optional<QUrl> page = referral_text::sharePage(target, m_info->link);
    if (!page)
        return;
    capture("referral_link_shared");
    m_env->openUrl(*page);
}

QStringList ReferralCardModel::shareTargets() const
{
    return referral_text::shareTargets();
}
