#pragma once

#include "platform/Error.h"

#include <QString>

// An answer whose bytes do not decode as the record that was expected: not JSON, or a member missing,
// null or of the wrong type. The detail names the fault (member names only, never values).
class JsonDecodingError : public platform::Error {
public:
    explicit JsonDecodingError(QString detail)
        : m_detail(std::move(detail))
    {
    }

    QString detail() const { return m_detail; }
    QString localizedDescription() const override
    {
        return QStringLiteral("The data couldn't be read because it isn't in the correct format (") + m_detail
            + QLatin1Char(')');
    }

private:
    QString m_detail;
};
