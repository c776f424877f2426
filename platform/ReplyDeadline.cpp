/*
 * Arms a one-shot timer whose callback posts the abort to the reply's thread.
 */
#include "platform/ReplyDeadline.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

namespace platform {

std::unique_ptr<Timer> abortAfter(Clock& clock, QNetworkReply* reply, Duration timeout,
                                  std::function<void()> timedOut)
{
    return clock.singleShot(timeout, [guard = QPointer<QNetworkReply>(reply), timedOut = std::move(timedOut)] {
        if (!guard || !guard->isRunning())
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, timedOut] {
                // Checked again because the reply may have finished while this call waited in the
                // queue; then neither timedOut nor the abort may run.
                if (!guard || !guard->isRunning())
                    return;
                if (timedOut)
                    timedOut();
                guard->abort();
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
