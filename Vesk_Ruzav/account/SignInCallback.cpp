#include "account/SignInCallback.h"

#include "backend/VeskIdError.h"

namespace SignInCallback {

std::optional<QList<QueryItem>> queryItems(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    const QString query = url.query(QUrl::FullyEncoded);
    QList<QueryItem> items;
    if (query.isEmpty())
        return items;
    const auto decode = [](QStringView part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
    for (const QStringView part : QStringView(query).split(QLatin1Char('&'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            items.append({decode(part), std::nullopt});
        else
            items.append({decode(part.left(equals)), decode(part.mid(equals + 1))});
    }
    return items;
}

std::optional<QString> firstValue(const QList<QueryItem>& items, const QString& name)
{
    for (const QueryItem& item : items) {
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

TokenInfo tokenFromCallback(const QUrl& callback)
{
    const auto items = queryItems(callback);
    if (!items || items->isEmpty())
        throw VeskIdError::of(VeskIdError::Kind::invalidResponse);
    const auto token = firstValue(*items, QStringLiteral("token"));
    if (!token || token->isEmpty())
        throw VeskIdError::of(VeskIdError::Kind::invalidToken);
    TokenInfo info;
    info.accessToken = *token;
    return info;
}

} // namespace SignInCallback
