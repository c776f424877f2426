#pragma once

#include <QString>

#include <sys/types.h>

// Whether a copy of the application lies where other users cannot replace it.
//
// A location is trusted when it lies inside the Applications folder (under the platform's root, see
// platform::Paths) and every folder from its parent up to "/" is safe from other users: owned by the
// superuser or by the user running the application, not writable by others (a superuser's folder with
// the sticky bit, such as /tmp, where nobody can move another's entries, excepted), and writable by its
// group only when that is the administrators' group ("sudo", else "wheel", else "admin"). The item itself
// must not be a symbolic link.
//
// A trusted install is a trusted location whose item belongs to the superuser, the running user or an
// administrator. Synchronous, callable from any thread.
namespace install_trust {

bool isTrustedLocation(const QString& path, const QString& applicationsFolder);
bool isTrustedInstall(const QString& path, const QString& applicationsFolder);
bool isDirectoryChainSafe(const QString& folder);
// Whether the user is a member of the administrators' group.
bool isAdminUser(uid_t user);

} // namespace install_trust
