/*
 * Runs account pages in the browser as coroutines: run() files a pending entry under its callback
 * host, opens the page and suspends until that entry gets a result. The callback, the time-out, a
 * cancel, a newer flow on the host and a browser that fails to open go through finishBrowserFlow,
 * which removes the entry before it hands the result to the shared Continuation; the destructor
 * hands it over directly. The caller then reads the result from the Continuation and not from the
 * flow object, which may be gone by that time.
 */
#include "account/BrowserSignIn.h"

#include "account/SignInCallback.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <utility>

namespace {

BrowserAuthFlow*& sharedBrowserSignIn()
{
    // A plain pointer that owns nothing and does not notice a destroyed instance: whoever installs
    // one must call setShared(nullptr) before deleting it.
    static BrowserAuthFlow* instance = nullptr;
    return instance;
}

const QString returnUrlItem = QStringLiteral("returnUrl");

QString newState()
{
    // Four 32-bit words make 16 bytes, which become 22 characters of URL-safe Base64 without
    // padding, so the state needs no escaping inside a query.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// `page` with `state` added to the address in its first "returnUrl" item, or nothing when that item
// holds no address with a host (no callback could then come back with the state).
std::optional<QUrl> pageWithState(const QUrl& page, const QString& state)
{
    if (!page.hasQuery())
        return std::nullopt;
    // Split while still percent-encoded: an encoded "&" inside the return address does not cut it
    // in two, and the other items keep their exact spelling.
    QStringList parts = page.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding((equals < 0 ? part : part.left(equals)).toUtf8());
        if (name != returnUrlItem)
            continue;
        if (equals < 0)
            return std::nullopt;
        QUrl returnUrl(QUrl::fromPercentEncoding(part.mid(equals + 1).toUtf8()), QUrl::StrictMode);
        if (!returnUrl.isValid() || returnUrl.host().isEmpty())
            return std::nullopt;
        QUrlQuery query(returnUrl);
        // A state already in the return address is removed first, because carriesState refuses a
        // callback with two such items even when one of them matches.
        query.removeAllQueryItems(QString::fromLatin1(BrowserAuthFlow::stateItem));
        query.addQueryItem(QString::fromLatin1(BrowserAuthFlow::stateItem), state);
        returnUrl.setQuery(query);
        // ":" and "/" stay as they are, as in every return address of the application's pages; the
        // "=" and "&" of the nested query are encoded so that it stays one item.
        part = part.left(equals + 1)
            + QString::fromLatin1(QUrl::toPercentEncoding(returnUrl.toString(QUrl::FullyEncoded), ":/?"));
        QUrl result(page);
        // With state X the nested query "?state=X" stands in the page's query as "?state%3DX".
        // Only the first returnUrl item is rewritten.
        result.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
        return result;
    }
    return std::nullopt;
}

// The callback carries exactly one state item, and it is the flow's.
bool carriesState(const QUrl& callback, const QString& state)
{
    // An empty state marks a flow whose page had no return address to put one in. No callback can
    // complete such a flow; it ends by time-out, cancel, replacement or a failed open.
    if (state.isEmpty())
        return false;
    const auto items = SignInCallback::queryItems(callback);
    if (!items)
        return false;
    int found = 0;
    for (const auto& item : *items) {
        if (item.name != QLatin1String(BrowserAuthFlow::stateItem))
            continue;
        if (++found > 1 || item.value != state)
            return false;
    }
    return found == 1;
}

platform::Duration timeoutAfter(double seconds)
{
    // NaN compares false with everything, so the negated test catches it, where "seconds <= 0"
    // would let it through to the rounding below.
    if (!(seconds > 0)) // negative, zero or undefined
        return platform::Duration::zero();
    constexpr double longest = 1e9; // about 30 years
    // Whole milliseconds: 300 seconds give 300000. The cap is applied before the multiplication,
    // so even infinity ends as 1e12, which llround can return.
    return platform::Duration(std::llround(std::min(seconds, longest) * 1000.0));
}

} // namespace

// A caller suspended in run(): resumed once, with a URL or an error, on a later turn of the event
// loop. A result that arrives before the caller suspends is taken without suspending.
struct BrowserAuthFlow::Continuation : std::enable_shared_from_this<Continuation> {
    std::optional<Result> result;
    std::coroutine_handle<> waiter;

    void resume(Result value)
    {
        // The first result stands and later ones are dropped, so a caller cannot be resumed twice.
        if (result)
            return;
        result.emplace(std::move(value));
        // No waiter means that run() has not suspended yet, as when the browser refuses the page
        // inside startBrowserFlow. await_ready then finds the result and run() goes straight on.
        if (!waiter)
            return;
        auto* app = QCoreApplication::instance();
        if (!app) {
            // Without an application object there is no event loop to queue on, so the caller
            // continues inside this call.
            std::exchange(waiter, {}).resume();
            return;
        }
        // Queued on the application object and not on the flow, which may be destroyed before the
        // call runs. The captured shared pointer keeps the Continuation alive until then.
        QMetaObject::invokeMethod(
            app,
            [self = shared_from_this()] {
                // The waiter is looked at again on this later turn: if the coroutine was destroyed
                // in between, the Awaiter's destructor has cleared it and nothing is resumed.
                if (std::coroutine_handle<> handle = std::exchange(self->waiter, {}))
                    handle.resume();
            },
            Qt::QueuedConnection);
    }

    // Kept as a named object with a plain pointer and no result of its own: g++ 12 may destroy an
    // awaiter temporary twice.
    struct Awaiter {
        // Stays valid because run() holds its own shared pointer in a scope that encloses the
        // awaiter's.
        Continuation* continuation;
        bool await_ready() const noexcept { return continuation->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { continuation->waiter = handle; }
        void await_resume() const noexcept {}
        // A caller destroyed while it waits must never be resumed.
        ~Awaiter() { continuation->waiter = {}; }
    };
};

BrowserAuthFlow::BrowserAuthFlow(platform::Clock& clock, platform::UrlOpener& opener, QString scheme, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_opener(opener)
    , m_redirectScheme(std::move(scheme))
{
}

BrowserAuthFlow::~BrowserAuthFlow()
{
    m_timeout.reset();
    // The table is emptied before any caller hears of the end, so nothing reached from resume()
    // finds an entry of a flow that is being torn down.
    const auto pending = std::exchange(m_pending, {});
    for (const Pending& flow : pending)
        flow.continuation->resume(VeskIdError::of(VeskIdError::Kind::authCancelled));
}

BrowserAuthFlow* BrowserAuthFlow::shared()
{
    return sharedBrowserSignIn();
}

void BrowserAuthFlow::setShared(BrowserAuthFlow* instance)
{
    sharedBrowserSignIn() = instance;
}

QString BrowserAuthFlow::redirectScheme()
{
    // Fixed at the first call, so the QCoreApplication must exist by then. A missing or unreadable
    // plist leaves info empty, and redirectSchemeLookup answers that with the default.
    static const QString scheme = [] {
        const QString bundle = platform::Platform::bundlePathOfExecutable(QCoreApplication::applicationFilePath());
        QVariant info;
        QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
        if (!bundle.isEmpty() && file.open(QIODevice::ReadOnly))
            info = platform::plist::parse(file.readAll()).value_or(QVariant());
        return redirectSchemeLookup(info);
    }();
    return scheme;
}

QString BrowserAuthFlow::redirectSchemeLookup(const QVariant& infoDictionary)
{
    const auto fallback = QString::fromLatin1(defaultRedirectScheme);
    if (infoDictionary.typeId() != QMetaType::QVariantMap)
        return fallback;
    const QVariant types = infoDictionary.toMap().value(QStringLiteral("CFBundleURLTypes"));
    if (types.typeId() != QMetaType::QVariantList)
        return fallback;
    const QVariantList typeList = types.toList();
    // One entry of the wrong type rejects the whole list, even when the first entry is sound; the
    // scheme list below is treated alike.
    if (typeList.isEmpty() || !std::all_of(typeList.begin(), typeList.end(), [](const QVariant& v) {
            return v.typeId() == QMetaType::QVariantMap;
        }))
        return fallback;
    const QVariant schemes = typeList.first().toMap().value(QStringLiteral("CFBundleURLSchemes"));
    if (schemes.typeId() != QMetaType::QVariantList)
        return fallback;
    const QVariantList schemeList = schemes.toList();
    if (schemeList.isEmpty() || !std::all_of(schemeList.begin(), schemeList.end(), [](const QVariant& v) {
            return v.typeId() == QMetaType::QString;
        }))
        return fallback;
    return schemeList.first().toString();
}

QCoro::Task<QUrl> BrowserAuthFlow::run(QUrl page, double seconds)
{
    const QString host = callbackHostOfReturnURL(page).value_or(QString::fromLatin1(defaultCallbackHost));
    // The older flow must end before the new one is filed: the insert in startBrowserFlow would
    // replace its entry and leave its caller suspended.
    finishBrowserFlow(host, VeskIdError::of(VeskIdError::Kind::authCancelled));

    const QString state = newState();
    const std::optional<QUrl> withState = pageWithState(page, state);
    auto continuation = std::make_shared<Continuation>();
    startBrowserFlow(continuation, host, withState ? state : QString(), withState.value_or(page), seconds);

    // Nothing of the flow is touched after this point: it may be gone when the caller resumes.
    {
        Continuation::Awaiter awaiter{continuation.get()};
        co_await awaiter;
    }
    if (const auto* url = std::get_if<QUrl>(&*continuation->result))
        co_return *url;
    throw std::get<VeskIdError>(*continuation->result);
}

void BrowserAuthFlow::startBrowserFlow(std::shared_ptr<Continuation> continuation, const QString& host, QString state,
                                       const QUrl& page, double seconds)
{
    // Entry, waiting page and timer are in place before the browser is asked, so a refusal or a
    // very early callback finds a complete flow to finish.
    m_pending.insert(host, Pending{std::move(continuation), std::move(state)});
    setWaiting(page);
    m_timeout.reset();
    m_timeout = m_clock.singleShot(timeoutAfter(seconds), [this, host] {
        finishBrowserFlow(host, VeskIdError::of(VeskIdError::Kind::authCancelled));
    });
    if (!m_opener.open(page))
        finishBrowserFlow(host, VeskIdError::authenticationFailed(QStringLiteral("Could not open the browser")));
}

void BrowserAuthFlow::finishBrowserFlow(const QString& host, Result result)
{
    const auto it = m_pending.constFind(host);
    if (it == m_pending.cend())
        return;
    // Copied out because the erase below destroys the entry that the iterator points to.
    const std::shared_ptr<Continuation> continuation = it->continuation;
    m_pending.erase(it);
    if (m_pending.isEmpty()) {
        // After a time-out, host is the copy captured by the timer's own callback, so nothing from
        // here on reads it.
        m_timeout.reset();
        setWaiting(std::nullopt);
    }
    continuation->resume(std::move(result));
}

bool BrowserAuthFlow::handleCallback(const QUrl& url)
{
    const QString host = url.host();
    if (host.isEmpty())
        return false;
    // Both sides of the comparison come from QUrl::host(), which lower-cases, so a callback to
    // "AUTH" finds the flow filed under "auth".
    const auto it = m_pending.constFind(host);
    if (it == m_pending.cend())
        return false;
    if (url.scheme().compare(m_redirectScheme, Qt::CaseInsensitive) != 0 || !carriesState(url, it->state))
        return false;
    // The iterator is not used past this signal: a connected slot may change m_pending, and
    // finishBrowserFlow looks the host up afresh.
    emit activationRequested();
    finishBrowserFlow(host, url);
    return true;
}

void BrowserAuthFlow::cancelBrowserFlows()
{
    // Works on a copy of the keys, since finishBrowserFlow erases entries during the loop; a host
    // that has gone meanwhile is skipped there.
    const QStringList hosts = m_pending.keys();
    for (const QString& host : hosts)
        finishBrowserFlow(host, VeskIdError::of(VeskIdError::Kind::authCancelled));
}

void BrowserAuthFlow::reopenBrowser()
{
    // The stored page already includes any state it was given, so a callback from either browser
    // page is accepted and the first one ends the flow.
    if (m_waiting)
        m_opener.open(*m_waiting);
}

std::optional<QString> BrowserAuthFlow::callbackHostOfReturnURL(const QUrl& url)
{
    const auto items = SignInCallback::queryItems(url);
    if (!items)
        return std::nullopt;
    const auto value = SignInCallback::firstValue(*items, returnUrlItem);
    if (!value)
        return std::nullopt;
    const QUrl returnUrl(*value, QUrl::StrictMode);
    if (!returnUrl.isValid() || returnUrl.host().isEmpty())
        return std::nullopt;
    return returnUrl.host();
}

void BrowserAuthFlow::setWaiting(std::optional<QUrl> page)
{
    if (m_waiting == page)
        return;
    m_waiting = std::move(page);
    emit waitingChanged();
}
