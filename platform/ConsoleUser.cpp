/*
 * Finds who is using the machine by following two small key=value files: the seat file gives the
 * active session's id and user id, and the id leads to that session's record. current() takes the
 * user from the first file and lets activeSession() supply the class that decides whether the
 * session counts. Nothing read is cached, so each call sees the files as they are then; only the
 * lowest accepted user id is settled once, at construction.
 */
#include "platform/ConsoleUser.h"

#include "platform/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <pwd.h>

namespace platform {

namespace {
// The "KEY=value" lines of a file kept by the superuser (or, in a stand-in, by this process's user).
std::optional<QHash<QByteArray, QByteArray>> readKeyValueFile(const QString& path)
{
    const auto bytes = bounded::read(path, {bounded::smallFileLimit, bounded::selfOwners()});
    if (!bytes)
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& line : bytes->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // A line that starts with "=" has no key and is dropped. Only the first "=" splits, so
        // "A=b=c" gives A the value "b=c"; a repeated key keeps its last value.
        if (equals > 0 && !line.startsWith('#'))
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

QString sessionsFolder(const QString& seatFile)
{
    // ".../seats/seat0" -> ".../sessions"
    return QFileInfo(QFileInfo(seatFile).path()).path() + QStringLiteral("/sessions");
}

// The id read from the seat file becomes a file name under the sessions folder, so a value with a
// slash, or one of the dot names, must not get that far.
bool isPlainName(const QByteArray& name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}
} // namespace

ConsoleUserSource::ConsoleUserSource(QString seatFile, std::optional<uid_t> minimumUid)
    : m_seatFile(std::move(seatFile))
    , m_minimumUid(minimumUid ? *minimumUid : minimumUidFrom())
{
}

uid_t ConsoleUserSource::minimumUidFrom(const QString& loginDefs)
{
    const auto bytes = bounded::read(loginDefs, {bounded::smallFileLimit, bounded::selfOwners()});
    if (!bytes)
        return defaultMinimumUid;
    for (const QByteArray& line : bytes->split('\n')) {
        // simplified() turns tabs and runs of blanks into single spaces, so "UID_MIN    1000"
        // gives two words. A line commented out has another first word and is passed over.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0] == "UID_MIN") {
            bool ok = false;
            const uint value = words[1].toUInt(&ok);
            // The first UID_MIN line decides, even when its number cannot be read.
            return ok ? uid_t(value) : defaultMinimumUid;
        }
    }
    return defaultMinimumUid;
}

std::optional<ConsoleSession> ConsoleUserSource::activeSession() const
{
    const auto seat = readKeyValueFile(m_seatFile);
    if (!seat)
        return std::nullopt;
    const QByteArray id = seat->value("ACTIVE");
    if (!isPlainName(id))
        return std::nullopt;
    const auto record = readKeyValueFile(sessionsFolder(m_seatFile) + QLatin1Char('/') + QString::fromUtf8(id));
    if (!record)
        return std::nullopt;
    return ConsoleSession{QString::fromUtf8(id), QString::fromUtf8(record->value("CLASS")),
                          QString::fromUtf8(record->value("TYPE")), QString::fromUtf8(record->value("DISPLAY"))};
}

std::optional<ConsoleUser> ConsoleUserSource::current() const
{
    const auto seat = readKeyValueFile(m_seatFile);
    if (!seat)
        return std::nullopt;
    bool ok = false;
    // A seat without ACTIVE_UID gives an empty value, which toUInt() reports as a failure, so it
    // ends here and is not taken for user 0.
    const uint uid = seat->value("ACTIVE_UID").toUInt(&ok);
    if (!ok || uid < m_minimumUid)
        return std::nullopt;
    // The login screen's greeter and a lock screen run sessions of their own; only a person's counts.
    const auto session = activeSession();
    if (!session || session->sessionClass != QLatin1String("user"))
        return std::nullopt;
    QString name = QString::fromUtf8(seat->value("USER"));
    // getpwuid() returns storage that a later account lookup may overwrite, so the name is copied
    // out at once.
    if (const passwd* account = ::getpwuid(uid))
        name = QString::fromLocal8Bit(account->pw_name);
    if (name.isEmpty())
        return std::nullopt;
    return ConsoleUser{uid_t(uid), name};
}

bool ConsoleUserSource::writeSeatFile(const QString& path, const std::optional<ConsoleUser>& user)
{
    QDir().mkpath(QFileInfo(path).path());
    QByteArray text = "# seat stand-in\nIS_SEAT0=1\n";
    if (user) {
        text += "ACTIVE=c1\nACTIVE_UID=" + QByteArray::number(user->uid) + "\nUSER=" + user->name.toUtf8() + '\n';
        const QString sessions = sessionsFolder(path);
        QDir().mkpath(sessions);
        const QByteArray record = "# session stand-in\nUID=" + QByteArray::number(user->uid) + "\nUSER="
            + user->name.toUtf8() + "\nACTIVE=1\nCLASS=user\nTYPE=x11\nDISPLAY=:0\n";
        // The session record is committed before the seat file that points to it, so a reader that
        // finds ACTIVE=c1 also finds the record. QSaveFile replaces a file only on commit(), so
        // neither is seen half written.
        QSaveFile session(sessions + QStringLiteral("/c1"));
        if (!session.open(QIODevice::WriteOnly) || session.write(record) != record.size() || !session.commit())
            return false;
    }
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

} // namespace platform
