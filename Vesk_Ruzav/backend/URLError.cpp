/*
 * Maps Qt's reply errors to a small set of codes and gives each code a fixed English text.
 * fromReply() does the mapping, localizedDescription() the wording; Qt's own text survives only
 * for errors without a code of their own.
 */
#include "backend/URLError.h"

URLError URLError::fromReply(QNetworkReply::NetworkError error, const QString& errorString)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return URLError(Code::timedOut);
    case QNetworkReply::OperationCanceledError:
        return URLError(Code::cancelled);
    case QNetworkReply::HostNotFoundError:
        return URLError(Code::cannotFindHost);
    case QNetworkReply::ConnectionRefusedError:
        return URLError(Code::cannotConnectToHost);
    case QNetworkReply::RemoteHostClosedError:
        return URLError(Code::networkConnectionLost);
    // Both mean that this machine has lost its network, unlike a single host that cannot be found
    // or refuses.
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return URLError(Code::notConnectedToInternet);
    case QNetworkReply::SslHandshakeFailedError:
        return URLError(Code::secureConnectionFailed);
    // Errors not listed above, proxy errors among them, keep Qt's text because the code alone
    // would say nothing about them.
    default:
        return URLError(Code::other, errorString);
    }
}

// HostNotFoundError (3) gives true, ContentNotFoundError (203) gives false because a 404 answer
// did arrive. A cancelled request (5) counts as a transport failure too.
bool URLError::isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt numbers its network-layer and proxy errors below 200; content, protocol and server errors
    // come with an HTTP status.
    return error != QNetworkReply::NoError && int(error) < 200;
}

QString URLError::localizedDescription() const
{
    switch (m_code) {
    case Code::timedOut:
        return QStringLiteral("The request timed out.");
    case Code::notConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case Code::networkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case Code::cannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case Code::cannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case Code::cancelled:
        return QStringLiteral("cancelled");
    case Code::secureConnectionFailed:
        return QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made.");
    case Code::other:
        // The detail may be empty, since the constructor does not require one; the general
        // sentence keeps the description from being blank.
        return m_detail.isEmpty() ? QStringLiteral("An unknown error occurred.") : m_detail;
    }
    return {};
}
