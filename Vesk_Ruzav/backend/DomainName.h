#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// The one rule that turns typed text into a bare domain, or refuses it. The websites area's entry field
// and the restriction repository's blocked sites both judge text with it.
//
// The text is read as an address: a scheme (everything up to a "://" that comes before any "/", "?" or
// "#") is dropped, and what stands before the first "/", "?" or "#" is the authority. Its port is left
// out; so are a user name and password, but only in an address that had a scheme: without one, an "@" in
// the authority (as in "mailto:x@y.com") names no host and the text is refused. Its host
// is lower-cased and converted to its ASCII form (IDNA), trailing dots and one leading "www." label are
// removed, and the result must then be a name a browser would report: at least two labels, each of 1 to
// 63 letters, digits or hyphens, 253 characters in all. Anything else (no dot, blanks in the host, an
// address that does not parse, labels with other characters) is refused.
//
//     validatedDomain("  HTTPS://User@WWW.Example.com:8080/path?q  ")  -> "example.com"
//     validatedDomain("bücher.de")                                     -> "xn--bcher-kva.de"
//     validatedDomain("localhost")                                     -> nullopt

namespace domain_name_detail {

inline constexpr int maximumLabelLength = 63;
inline constexpr int maximumDomainLength = 253;

inline bool isLdhLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > maximumLabelLength)
        return false;
    for (QChar c : label) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'))
            return false;
    }
    return true;
}

} // namespace domain_name_detail

inline std::optional<QString> validatedDomain(const QString& text)
{
    using namespace domain_name_detail;
    QString rest = text.trimmed();
    // The first of the path, the query or the fragment; what stands from there on names no host.
    const auto authorityEnd = [](const QString& address) {
        qsizetype end = address.size();
        for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
            const qsizetype at = address.indexOf(stop);
            if (at >= 0 && at < end)
                end = at;
        }
        return end;
    };
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    const bool hasScheme = scheme >= 0 && scheme < authorityEnd(rest);
    if (hasScheme)
        rest = rest.mid(scheme + 3);

    const qsizetype end = authorityEnd(rest);
    if (!hasScheme && rest.left(end).contains(QLatin1Char('@')))
        return std::nullopt;
    // Trailing dots of the host ("example.com." names the same host) go before QUrl sees them.
    static const QRegularExpression trailingDots(QStringLiteral("\\.+(?=(:[0-9]*)?$)"));
    const QString authority = rest.left(end).remove(trailingDots);
    for (QChar c : authority) {
        if (c.isSpace())
            return std::nullopt;
    }
    if (authority.isEmpty())
        return std::nullopt;

    // QUrl separates user information and port from the host, and refuses what is no address.
    const QUrl url(QStringLiteral("http://") + authority, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString host = url.host(QUrl::FullyDecoded).toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.isEmpty())
        return std::nullopt;
    QString ascii = QString::fromLatin1(QUrl::toAce(host)).toLower();
    if (ascii.isEmpty())
        return std::nullopt;
    while (ascii.endsWith(QLatin1Char('.')))
        ascii.chop(1);
    if (ascii.startsWith(QLatin1String("www.")))
        ascii.remove(0, 4);

    if (!ascii.contains(QLatin1Char('.')) || ascii.size() > maximumDomainLength)
        return std::nullopt;
    for (QStringView label : QStringView(ascii).split(QLatin1Char('.'))) {
        if (!isLdhLabel(label))
            return std::nullopt;
    }
    return ascii;
}
