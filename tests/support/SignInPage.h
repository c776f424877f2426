#pragma once

#include <QUrl>
#include <QUrlQuery>

// What the account service's sign-in page does with the page a browser sign-in opened: it reads the return
// address from the "returnUrl" item and sends the browser back there with the session's token added.
inline QUrl returnAddressOf(const QUrl& opened)
{
    return QUrl(QUrlQuery(opened).queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded));
}

inline QUrl callbackFor(const QUrl& opened, const QString& token)
{
    QUrl callback = returnAddressOf(opened);
    QUrlQuery query(callback);
    query.addQueryItem(QStringLiteral("token"), token);
    callback.setQuery(query);
    return callback;
}
