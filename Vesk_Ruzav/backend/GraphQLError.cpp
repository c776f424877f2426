#include "backend/GraphQLError.h"

QString GraphQLError::errorDescription() const
{
    switch (m_kind) {
    case Kind::httpError:
        return QStringLiteral("HTTP error: ") + QString::number(m_statusCode);
    case Kind::graphQLError:
    case Kind::coded:
        return m_message;
    case Kind::decodingError:
        return QStringLiteral("Failed to decode response: ")
            + (m_wrapped ? platform::describeError(*m_wrapped) : QString());
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from server");
    case Kind::noData:
        return QStringLiteral("No data received");
    case Kind::noInternet:
        return QStringLiteral("No internet connection");
    case Kind::unauthorized:
        return QStringLiteral("Please sign in to continue");
    case Kind::deviceRevoked:
        return QStringLiteral("This device was removed from its organisation");
    case Kind::encodingError:
        return QStringLiteral("Failed to encode request");
    }
    return {};
}
