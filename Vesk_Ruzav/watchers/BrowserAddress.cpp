#include "watchers/BrowserAddress.h"

#include <QStringList>

namespace BrowserAddress {

std::optional<std::optional<QString>> firstQueryItem(const QUrl& url, const QString& name)
{
    if (!url.hasQuery())
        return std::nullopt;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& item : query.split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString itemName = QUrl::fromPercentEncoding((equals < 0 ? item : item.left(equals)).toUtf8());
        if (itemName != name)
            continue;
        if (equals < 0)
            return std::optional<QString>();
        return std::optional<QString>(QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
    }
    return std::nullopt;
}

std::optional<QString> queryValue(const QUrl& url, const QString& name)
{
    const std::optional<std::optional<QString>> item = firstQueryItem(url, name);
    if (!item)
        return std::nullopt;
    return *item;
}

} // namespace BrowserAddress
