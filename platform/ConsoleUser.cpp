#include "platform/ConsoleUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pwd.h>

namespace platform {

ConsoleUserSource::ConsoleUserSource(QString seatFile)
    : m_seatFile(std::move(seatFile))
{
}

std::optional<ConsoleUser> ConsoleUserSource::current() const
{
    QFile file(m_seatFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<uid_t> uid;
    QString name;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("ACTIVE_UID=")) {
            bool ok = false;
            const uint value = line.mid(11).trimmed().toUInt(&ok);
            if (ok)
                uid = value;
        } else if (line.startsWith("USER=")) {
            name = QString::fromUtf8(line.mid(5).trimmed());
        }
    }
    if (!uid)
        return std::nullopt;
    if (const passwd* account = ::getpwuid(*uid))
        name = QString::fromLocal8Bit(account->pw_name);
    if (name.isEmpty())
        return std::nullopt;
    return ConsoleUser{*uid, name};
}

bool ConsoleUserSource::writeSeatFile(const QString& path, const std::optional<ConsoleUser>& user)
{
    QDir().mkpath(QFileInfo(path).path());
    QByteArray text = "# seat stand-in\nIS_SEAT0=1\n";
    if (user)
        text += "ACTIVE=c1\nACTIVE_UID=" + QByteArray::number(user->uid) + "\nUSER=" + user->name.toUtf8() + '\n';
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

} // namespace platform
