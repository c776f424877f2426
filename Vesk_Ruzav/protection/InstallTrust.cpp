#include "protection/InstallTrust.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace install_trust {
namespace {

std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

std::optional<gid_t> administratorsGroup()
{
    for (const char* name : {"sudo", "wheel", "admin"}) {
        if (const group* g = ::getgrnam(name))
            return g->gr_gid;
    }
    return std::nullopt;
}

} // namespace

bool isTrustedLocation(const QString& path, const QString& applicationsFolder)
{
    if (path.isEmpty())
        return false;
    const auto status = linkStatus(path);
    if (!status || S_ISLNK(status->st_mode))
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString folder = QDir::cleanPath(applicationsFolder);
    if (!platform::isPathInside(clean, folder) || clean == folder)
        return false;
    return isDirectoryChainSafe(QFileInfo(clean).path());
}

bool isTrustedInstall(const QString& path, const QString& applicationsFolder)
{
    if (!isTrustedLocation(path, applicationsFolder))
        return false;
    const auto status = linkStatus(path);
    return status && (status->st_uid == 0 || status->st_uid == ::geteuid() || isAdminUser(status->st_uid));
}

bool isDirectoryChainSafe(const QString& folder)
{
    const auto admins = administratorsGroup();
    QString current = QDir::cleanPath(QDir(folder).absolutePath());
    while (true) {
        const auto status = linkStatus(current);
        if (!status || !S_ISDIR(status->st_mode))
            return false;
        if (status->st_uid != 0 && status->st_uid != ::geteuid())
            return false;
        // In a superuser's sticky folder nobody can move or remove another user's entries.
        const bool stickyOfSuperuser = status->st_uid == 0 && (status->st_mode & S_ISVTX);
        if ((status->st_mode & S_IWOTH) && !stickyOfSuperuser)
            return false;
        if ((status->st_mode & S_IWGRP) && !stickyOfSuperuser && (!admins || status->st_gid != *admins))
            return false;
        if (current == QLatin1String("/"))
            return true;
        current = QFileInfo(current).path();
    }
}

bool isAdminUser(uid_t user)
{
    const auto admins = administratorsGroup();
    const passwd* account = ::getpwuid(user);
    if (!admins || !account)
        return false;
    int count = 256;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0)
        return false;
    return std::find(groups.begin(), groups.begin() + count, *admins) != groups.begin() + count;
}

} // namespace install_trust
