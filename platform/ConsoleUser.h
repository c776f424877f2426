#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace platform {

// The user of the active graphical session on the machine's first seat, as logind records it in its
// seat file ("/run/systemd/seats/seat0": lines "KEY=value", the user in ACTIVE_UID). Tests and trial
// runs point it at a file of the same form under their root.
struct ConsoleUser {
    uid_t uid = 0;
    QString name;
    bool operator==(const ConsoleUser&) const = default;
};

class ConsoleUserSource {
public:
    static constexpr const char* logindSeatFile = "/run/systemd/seats/seat0";

    explicit ConsoleUserSource(QString seatFile = QString::fromLatin1(logindSeatFile));

    // The active user with the name the user database gives (a "USER=" line of the file when the
    // database does not know the id); nothing when no session is active or the file cannot be read.
    std::optional<ConsoleUser> current() const;

    // Writes a seat file naming `user` as the active one (nothing: no active session). For stand-ins.
    static bool writeSeatFile(const QString& path, const std::optional<ConsoleUser>& user);

private:
    QString m_seatFile;
};

} // namespace platform
