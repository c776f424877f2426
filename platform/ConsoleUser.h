#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace platform {

// The user of the active graphical session on the machine's first seat, as logind records it: its seat
// file ("/run/systemd/seats/seat0": lines "KEY=value", the session in ACTIVE, its user in ACTIVE_UID)
// and the session's own record ("/run/systemd/sessions/<ACTIVE>", beside the seats folder: CLASS,
// TYPE, DISPLAY). Tests and trial runs point it at a seat file of the same form under their root; the
// session records are then looked for beside that seats folder.
//
// Only a person's session counts: a session whose class is not "user" (the login screen's greeter, a
// lock screen, a background session), a session without a readable record, and an account below the
// system's first user id (UID_MIN of /etc/login.defs, 1000 when it does not say) give no console user.
struct ConsoleUser {
    uid_t uid = 0;
    QString name;
    bool operator==(const ConsoleUser&) const = default;
};

// What logind records of the active session.
struct ConsoleSession {
    QString id;
    QString sessionClass; // CLASS: user, greeter, lock-screen, background, ...
    QString type;         // TYPE: x11, wayland, tty, ...
    QString display;      // DISPLAY: the X display of an x11 session, empty otherwise
};

class ConsoleUserSource {
public:
    static constexpr const char* logindSeatFile = "/run/systemd/seats/seat0";
    static constexpr const char* loginDefsFile = "/etc/login.defs";
    static constexpr uid_t defaultMinimumUid = 1000;

    // `minimumUid`: the first id of a person's account; nothing: UID_MIN of /etc/login.defs.
    explicit ConsoleUserSource(QString seatFile = QString::fromLatin1(logindSeatFile),
                               std::optional<uid_t> minimumUid = std::nullopt);

    // The active user with the name the user database gives (a "USER=" line of the seat file when the
    // database does not know the id); nothing when no person's session is active or a file cannot be read.
    std::optional<ConsoleUser> current() const;
    // The active session's record; nothing when none is active or its record cannot be read.
    std::optional<ConsoleSession> activeSession() const;

    // UID_MIN of a login.defs file; defaultMinimumUid when the file cannot be read or does not say.
    static uid_t minimumUidFrom(const QString& loginDefs = QString::fromLatin1(loginDefsFile));

    // Writes a seat file naming `user` as the active one (nothing: no active session) and, for a user,
    // the record of that session ("c1", of class "user"). For stand-ins.
    static bool writeSeatFile(const QString& path, const std::optional<ConsoleUser>& user);

private:
    QString m_seatFile;
    uid_t m_minimumUid;
};

} // namespace platform
