#pragma once

// What the uninstall protection tests share: the names of the two service files, and a way to lay one down.

#include "protection/UninstallProtectionManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline const QString agentName = QString::fromLatin1(UninstallProtectionManager::agentPlistName);
inline const QString daemonName = QString::fromLatin1(UninstallProtectionManager::daemonPlistName);

inline void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<plist/>");
}
