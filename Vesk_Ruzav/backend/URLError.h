#pragma once

#include "platform/Error.h"

#include <QNetworkReply>
#include <QString>

// A failed exchange with a server: no answer arrived (no connection, time-out, TLS failure, cancellation).
// The account side reads its code to tell a missing connection from a slow or refused server. The
// description never holds request headers or bodies.
class URLError : public platform::Error {
public:
    enum class Code {
        timedOut,
        notConnectedToInternet,
        networkConnectionLost,
        cannotFindHost,
        cannotConnectToHost,
        cancelled,
        secureConnectionFailed,
        other,
    };

    explicit URLError(Code code, QString detail = {})
        : m_code(code)
        , m_detail(std::move(detail))
    {
    }

    // The failure of a finished reply that brought no usable answer.
    static URLError fromReply(QNetworkReply::NetworkError error, const QString& errorString);
    // True for the reply errors that mean no HTTP answer arrived at all (as opposed to an HTTP status that
    // Qt also reports as an error).
    static bool isTransportFailure(QNetworkReply::NetworkError error);

    Code code() const { return m_code; }
    QString localizedDescription() const override;

private:
    Code m_code;
    QString m_detail; // Qt's own text, used only for Code::other
};
