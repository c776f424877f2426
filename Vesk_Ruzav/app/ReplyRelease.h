#pragma once

#include <QNetworkReply>
#include <QPointer>

// Deletes a reply once the fetch is over: when the awaiting coroutine leaves, whatever way it leaves.
struct ReplyRelease {
    QPointer<QNetworkReply> reply;
    ~ReplyRelease()
    {
        if (reply)
            reply->deleteLater();
    }
};
