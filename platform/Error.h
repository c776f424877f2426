#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// An error with a description meant for people, like the system's localised error descriptions.
class Error : public std::exception {
public:
    virtual QString localizedDescription() const = 0;

    const char* what() const noexcept override
    {
        if (m_what.isEmpty())
            m_what = localizedDescription().toUtf8();
        return m_what.constData();
    }

private:
    mutable QByteArray m_what;
};

// The description of any error: the localised one of an Error, otherwise what() as UTF-8.
inline QString describeError(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const Error*>(&error))
        return e->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace platform
