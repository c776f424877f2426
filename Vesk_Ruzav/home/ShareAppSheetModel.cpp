/*
 * Builds the share card's tiles and carries out what a tap on one does. A tap arrives as a raw
 * text, is matched to a ShareTarget, and then either copies the message, opens a web address made
 * by shareURL, or both. The fixed table of rows supplies the names and images, while the hosts and
 * the product link are read from the defaults once, at construction. Pasteboard, browser,
 * analytics and clock are reached through the environment, and each is tested before use. The copy
 * confirmation is the one piece of state that changes, and timers from the clock end it.
 */
#include "home/ShareAppSheetModel.h"

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <algorithm>

namespace {

struct TargetRow {
    ShareTarget target;
    const char* raw;
    const char* title;
    bool localizedTitle;
    const char* image;
    bool templateImage;
    const char* symbol;
};

// rowOf uses the enum value as an index, so the rows must stand in the enum's order with none left
// out. A new target needs its value and its row at the same position, and also an entry in
// allCases() and a case in shareURL.
constexpr TargetRow targetRows[] = {
    {ShareTarget::x, "x", "X", false, "xLogo", true, ""},
    {ShareTarget::facebook, "facebook", "Facebook", false, "facebook", false, ""},
    {ShareTarget::whatsapp, "whatsapp", "WhatsApp", false, "whatsapp", false, ""},
    {ShareTarget::telegram, "telegram", "Telegram", false, "telegram", false, ""},
    {ShareTarget::instagram, "instagram", "Instagram", false, "instagram", false, ""},
    {ShareTarget::copyLink, "copyLink", "Copy Link", true, "", false, "link"},
    {ShareTarget::more, "more", "More", true, "", false, "ellipsis"},
};

const TargetRow& rowOf(ShareTarget target)
{
    return targetRows[static_cast<int>(target)];
}

// The title goes out untranslated, with localizedTitle telling the reader whether it is a text key
// or a brand name to show as it is. The lists therefore stay the same when the language changes.
QVariantMap tile(ShareTarget target)
{
    const TargetRow& row = rowOf(target);
    return {{QStringLiteral("target"), QString::fromLatin1(row.raw)},
            {QStringLiteral("title"), QString::fromLatin1(row.title)},
            {QStringLiteral("localizedTitle"), row.localizedTitle},
            {QStringLiteral("image"), QString::fromLatin1(row.image)},
            {QStringLiteral("templateImage"), row.templateImage},
            {QStringLiteral("symbol"), QString::fromLatin1(row.symbol)}};
}

QString encoded(const QString& text)
{
    // Qt leaves exactly the unreserved characters of RFC 3986 as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Blank text counts as unset, and surrounding white space is removed: "  x.com " gives "x.com",
// while "   " gives the fallback.
QString storedText(const platform::Defaults* defaults, const char* key, const QString& fallback)
{
    if (!defaults)
        return fallback;
    const std::optional<QString> stored = defaults->string(QString::fromLatin1(key));
    return stored && !stored->trimmed().isEmpty() ? stored->trimmed() : fallback;
}

} // namespace

namespace share_target {

const std::vector<ShareTarget>& allCases()
{
    static const std::vector<ShareTarget> all = {ShareTarget::x,        ShareTarget::facebook,  ShareTarget::whatsapp,
                                                 ShareTarget::telegram, ShareTarget::instagram, ShareTarget::copyLink,
                                                 ShareTarget::more};
    return all;
}

QString rawValue(ShareTarget target)
{
    return QString::fromLatin1(rowOf(target).raw);
}

// No row has an empty raw value, so an empty text finds no target, and neither does "copylink"
// with a small l.
std::optional<ShareTarget> fromRawValue(const QString& raw)
{
    for (const TargetRow& row : targetRows) {
        if (raw == QLatin1String(row.raw))
            return row.target;
    }
    return std::nullopt;
}

bool copiesMessage(ShareTarget target)
{
    return target == ShareTarget::instagram || target == ShareTarget::copyLink;
}

} // namespace share_target

ShareLinks ShareLinks::read(const platform::Defaults* defaults)
{
    ShareLinks links;
    // Each host passes its own built-in value as the fallback, so an unset key leaves the member
    // unchanged.
    links.xHost = storedText(defaults, xHostKey, links.xHost);
    links.facebookHost = storedText(defaults, facebookHostKey, links.facebookHost);
    links.whatsAppHost = storedText(defaults, whatsAppHostKey, links.whatsAppHost);
    links.telegramHost = storedText(defaults, telegramHostKey, links.telegramHost);
    links.instagramHost = storedText(defaults, instagramHostKey, links.instagramHost);
    const QUrl stored(storedText(defaults, productLinkKey, QString()), QUrl::StrictMode);
    // An unset key gives an empty QUrl, which is not valid, so the built-in link stays. A relative
    // address or one with another scheme is turned down the same way.
    if (stored.isValid() && stored.scheme() == QLatin1String("https") && !stored.host().isEmpty())
        links.productLink = stored;
    return links;
}

ShareAppSheetModel::ShareAppSheetModel(QObject* parent)
    : ShareAppSheetModel(HomeSheetsEnvironment::installed(), parent)
{
}

// m_links is read from m_env, not from the moved-from parameter, which relies on m_env being
// declared before m_links. The hosts and the link are fixed from here on; a later change in the
// defaults reaches only a new model.
ShareAppSheetModel::ShareAppSheetModel(HomeSheetsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_links(ShareLinks::read(m_env.defaults))
{
    if (LanguageManager* language = LanguageManager::shared())
        connect(language, &LanguageManager::selectedLanguageChanged, this, &ShareAppSheetModel::languageChanged);
}

// Defined here because the header only forward-declares platform::Timer, and destroying the
// unique_ptr members needs the complete type.
ShareAppSheetModel::~ShareAppSheetModel() = default;

std::optional<QUrl> ShareAppSheetModel::shareURL(ShareTarget target, const QString& text, const QUrl& link,
                                                 const ShareLinks& links)
{
    const QString linkText = link.toString(QUrl::FullyEncoded);
    const QString encodedText = encoded(text);
    const QString encodedLink = encoded(linkText);

    QString host;
    QString path = QStringLiteral("/");
    QString query;
    switch (target) {
    case ShareTarget::x:
        host = links.xHost;
        path = QStringLiteral("/intent/tweet");
        query = QStringLiteral("text=") + encodedText + QStringLiteral("&url=") + encodedLink;
        break;
    case ShareTarget::facebook:
        host = links.facebookHost;
        path = QStringLiteral("/sharer/sharer.php");
        query = QStringLiteral("u=") + encodedLink;
        break;
    case ShareTarget::whatsapp:
        host = links.whatsAppHost;
        // There is one text parameter and none for the link, so sentence, blank and link are
        // encoded together: "Hi" becomes text=Hi%20https%3A%2F%2Fveskredav.com.
        query = QStringLiteral("text=") + encoded(text + QLatin1Char(' ') + linkText);
        break;
    case ShareTarget::telegram:
        host = links.telegramHost;
        path = QStringLiteral("/share/url");
        query = QStringLiteral("url=") + encodedLink + QStringLiteral("&text=") + encodedText;
        break;
    case ShareTarget::instagram:
        // Only the host is set, so the service's start page opens with no query; the message
        // travels by the clipboard instead.
        host = links.instagramHost;
        break;
    case ShareTarget::copyLink:
    case ShareTarget::more:
        return std::nullopt;
    }

    // The host is a setting: it must be a host and nothing more, never a path or a query of its own.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(path, QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::StrictMode);
    // QUrl stores the host in lower case, so the setting is lowered before comparing: "X.com"
    // passes as "x.com". A setting such as "x.com/path" is not a valid host and gives no address.
    if (!url.isValid() || url.host().isEmpty() || url.host() != host.toLower())
        return std::nullopt;
    return url;
}

QString ShareAppSheetModel::shareSentence() const
{
    return appLocalized(QString::fromUtf8(shareSentenceKey));
}

// Put together on each call, so it follows the current language; languageChanged tells QML to read
// it again.
QString ShareAppSheetModel::shareMessage() const
{
    return shareSentence() + QLatin1Char(' ') + m_links.productLink.toString(QUrl::FullyEncoded);
}

QVariantList ShareAppSheetModel::targets() const
{
    QVariantList list;
    for (const ShareTarget target : share_target::allCases())
        list << tile(target);
    return list;
}

// More itself is left out, as shareFromMore ignores it.
QVariantList ShareAppSheetModel::moreTargets() const
{
    QVariantList list;
    for (const ShareTarget target : {ShareTarget::x, ShareTarget::facebook, ShareTarget::whatsapp, ShareTarget::telegram,
                                     ShareTarget::instagram, ShareTarget::copyLink})
        list << tile(target);
    return list;
}

QString ShareAppSheetModel::copiedRaw() const
{
    return m_copied ? share_target::rawValue(*m_copied) : QString();
}

void ShareAppSheetModel::share(ShareTarget target)
{
    // moreTapped records the event itself, so returning here keeps the tap from being recorded
    // twice.
    if (target == ShareTarget::more) {
        moreTapped();
        return;
    }
    if (m_env.analytics)
        m_env.analytics->capture(QString::fromLatin1(sharedEvent), {{QStringLiteral("target"), share_target::rawValue(target)}});
    // Copying comes before opening, so the message is already on the clipboard when Instagram's
    // page appears. Copy Link has no share address, so openShareURL does nothing for it.
    if (share_target::copiesMessage(target))
        copyMessage(target);
    openShareURL(target);
    // A target that copies keeps the card open, since its "Copied" confirmation is shown on the
    // tile.
    if (!share_target::copiesMessage(target))
        emit closeRequested();
}

void ShareAppSheetModel::share(const QString& target)
{
    if (const std::optional<ShareTarget> known = share_target::fromRawValue(target))
        share(*known);
}

void ShareAppSheetModel::moreTapped()
{
    if (m_env.analytics)
        m_env.analytics->capture(QString::fromLatin1(sharedEvent), {{QStringLiteral("target"), QStringLiteral("more")}});
}

void ShareAppSheetModel::shareFromMore(const QString& raw)
{
    const std::optional<ShareTarget> target = share_target::fromRawValue(raw);
    if (!target || *target == ShareTarget::more)
        return;
    if (share_target::copiesMessage(*target))
        copyMessage(*target);
    openShareURL(*target);
}

void ShareAppSheetModel::copyMessage(ShareTarget target)
{
    if (m_env.pasteboard)
        m_env.pasteboard(shareMessage());
    markCopied(target);
}

void ShareAppSheetModel::openShareURL(ShareTarget target)
{
    const std::optional<QUrl> url = shareURL(target, shareSentence(), m_links.productLink, m_links);
    if (url && m_env.openUrl)
        m_env.openUrl(*url);
}

void ShareAppSheetModel::markCopied(ShareTarget target)
{
    // An empty m_copied differs from every target, so the first copy also signals. Copying the
    // same target again while its confirmation shows emits nothing.
    if (m_copied != target) {
        m_copied = target;
        emit copiedChanged();
    }
    if (!m_env.clock)
        return;
    // Finished timers are cleared at the next copy and not in their own callback, where a timer
    // would be destroyed while its function is still running.
    std::erase_if(m_copiedEnds, [](const std::unique_ptr<platform::Timer>& timer) { return !timer->isActive(); });
    m_copiedEnds.push_back(m_env.clock->singleShot(copiedDuration, [this, target] {
        // An earlier copy must not end a later one's confirmation. With Instagram copied at 0 s
        // and Copy Link at 1 s, the timer at 2 s finds Copy Link showing and leaves it, and the
        // one at 3 s clears it.
        if (m_copied == target) {
            m_copied.reset();
            emit copiedChanged();
        }
    }));
}
