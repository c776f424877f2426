#include "websites/DomainEntry.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr int maximumLabelLength = 63;
constexpr int maximumDomainLength = 253;

bool isLdhLabel(QStringView label)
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

} // namespace

std::optional<QString> validatedDomain(const QString& text)
{
    QString rest = text.trimmed();
    if (const qsizetype scheme = rest.indexOf(QLatin1String("://")); scheme >= 0)
        rest = rest.mid(scheme + 3);

    // The authority: what stands before the path, the query or the fragment.
    qsizetype end = rest.size();
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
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

std::optional<QStringList> appendingValidatedDomain(const QString& text, const QStringList& domains)
{
    const std::optional<QString> domain = validatedDomain(text);
    if (!domain)
        return std::nullopt;
    if (domains.contains(*domain))
        return domains;
    QStringList appended = domains;
    appended << *domain;
    return appended;
}

DomainFieldState::DomainFieldState(QObject* parent)
    : QObject(parent)
{
}

void DomainFieldState::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    setShowsInvalidHint(false);
}

bool DomainFieldState::isValid() const
{
    return validatedDomain(m_text).has_value();
}

QString DomainFieldState::preview() const
{
    const std::optional<QString> domain = validatedDomain(m_text);
    if (!domain || *domain == m_text.trimmed())
        return {};
    return *domain;
}

bool DomainFieldState::submit()
{
    const bool accepted = isValid();
    setShowsInvalidHint(!accepted);
    return accepted;
}

void DomainFieldState::setShowsInvalidHint(bool shows)
{
    if (shows == m_showsInvalidHint)
        return;
    m_showsInvalidHint = shows;
    emit showsInvalidHintChanged();
}
