/*
 * Turns block reasons and request states into the texts of the shield page's address and back, and
 * assembles that address. Reading a text compares it with what the switch gives for each listed
 * value, so both directions agree. The address is built from items encoded one by one and joined,
 * then set on the URL as finished query and fragment text.
 */
#include "blocking/BlockReason.h"

#include <QStringList>

QString blockReasonRawValue(BlockReason reason)
{
    switch (reason) {
    case BlockReason::filtered:
        return QStringLiteral("filtered");
    case BlockReason::gambling:
        return QStringLiteral("gambling");
    case BlockReason::category:
        return QStringLiteral("category");
    case BlockReason::site:
        return QStringLiteral("site");
    case BlockReason::limit:
        return QStringLiteral("limit");
    case BlockReason::orgSite:
        return QStringLiteral("org_site");
    case BlockReason::orgApp:
        return QStringLiteral("org_app");
    case BlockReason::riskyWord:
        return QStringLiteral("risky_word");
    case BlockReason::whatsappStatus:
        return QStringLiteral("whatsapp_status");
    case BlockReason::telegramSearch:
        return QStringLiteral("telegram_search");
    case BlockReason::pathRule:
        return QStringLiteral("path_rule");
    case BlockReason::appBlock:
        return QStringLiteral("app_block");
    case BlockReason::appLimit:
        return QStringLiteral("app_limit");
    case BlockReason::dnsSettings:
        return QStringLiteral("dns_settings");
    case BlockReason::vpnExtension:
        return QStringLiteral("vpn_extension");
    }
    // The switch has no default case, so a compiler can warn about a reason left out of it. A
    // value outside the enumeration must not get here: that is undefined behaviour.
    Q_UNREACHABLE();
}

const QList<BlockReason>& allBlockReasons()
{
    // Kept by hand: a reason missing here would still have its text, but blockReasonFromRawValue
    // would not find it.
    static const QList<BlockReason> all{
        BlockReason::filtered, BlockReason::gambling, BlockReason::category, BlockReason::site,
        BlockReason::limit, BlockReason::orgSite, BlockReason::orgApp, BlockReason::riskyWord,
        BlockReason::whatsappStatus, BlockReason::telegramSearch, BlockReason::pathRule, BlockReason::appBlock,
        BlockReason::appLimit, BlockReason::dnsSettings, BlockReason::vpnExtension,
    };
    return all;
}

std::optional<BlockReason> blockReasonFromRawValue(const QString& raw)
{
    for (BlockReason reason : allBlockReasons()) {
        if (raw == blockReasonRawValue(reason))
            return reason;
    }
    return std::nullopt;
}

namespace ShieldPage {

QString askRawValue(Ask ask)
{
    switch (ask) {
    case Ask::on:
        return QStringLiteral("on");
    case Ask::sent:
        return QStringLiteral("sent");
    case Ask::approved:
        return QStringLiteral("approved");
    case Ask::declined:
        return QStringLiteral("declined");
    case Ask::expired:
        return QStringLiteral("expired");
    }
    Q_UNREACHABLE();
}

const QList<Ask>& allAsks()
{
    static const QList<Ask> all{Ask::on, Ask::sent, Ask::approved, Ask::declined, Ask::expired};
    return all;
}

std::optional<Ask> askFromRawValue(const QString& raw)
{
    for (Ask ask : allAsks()) {
        if (raw == askRawValue(ask))
            return ask;
    }
    return std::nullopt;
}

QString encodeItemValue(const QString& value)
{
    // Besides the unreserved characters, a query keeps the sub-delimiters, ":", "@", "/" and "?";
    // "&" and "=" would split the item, and "+" reads as a blank on many pages.
    static const QByteArray keep = QByteArrayLiteral("!$'()*,;:@/?");
    // For example "a b&c+d" becomes "a%20b%26c%2Bd". The result is plain ASCII, so reading it as
    // Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
}

namespace {

void append(QStringList& parts, const char* name, const std::optional<QString>& value)
{
    // A value that is present but empty is still written, as "name="; only nullopt leaves the item
    // out.
    if (value)
        parts << QLatin1String(name) + QLatin1Char('=') + encodeItemValue(*value);
}

} // namespace

QString fragment(const Items& items)
{
    if (items.reason == BlockReason::filtered || items.reason == BlockReason::gambling)
        return {};
    QStringList parts;
    append(parts, subjectItem, items.subject);
    append(parts, secondNameItem, items.secondName);
    return parts.join(QLatin1Char('&'));
}

QUrl address(const QUrl& page, const Items& items)
{
    if (!page.isValid())
        return page;

    QStringList query;
    append(query, reasonItem, blockReasonRawValue(items.reason));
    append(query, langItem, items.lang);
    if (items.inShieldWindow) {
        append(query, hostItem, QStringLiteral("app"));
        if (items.overBrowser)
            append(query, footItem, QStringLiteral("web"));
    }
    if (items.ask && items.requestId) {
        append(query, askItem, askRawValue(*items.ask));
        append(query, ridItem, items.requestId);
    }

    QUrl url = page;
    // The values are already percent-encoded. Strict parsing makes the URL invalid on malformed
    // text instead of repairing it, and the check at the end then falls back to the page. A query
    // the page already had is replaced.
    url.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    const QString fragmentText = fragment(items);
    // A null string removes the fragment together with its "#", even one the page came with; an
    // empty one would leave a bare "#".
    if (fragmentText.isEmpty())
        url.setFragment(QString());
    else
        url.setFragment(fragmentText, QUrl::StrictMode);
    return url.isValid() ? url : page;
}

} // namespace ShieldPage
