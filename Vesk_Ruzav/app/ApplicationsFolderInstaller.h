#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

class MacRelaunchRuzav;

namespace platform {
class Platform;
}

// Keeps one trusted copy of the application in the Applications folder (under the platform's root, see
// platform::Paths) and makes the copy that is started elsewhere install itself there.
//
// A location is trusted when it lies inside that Applications folder and every folder from its parent
// up to "/" is safe from other users: owned by the superuser or by the user
// running the application, not writable by others (a superuser's folder with the sticky bit, such as
// /tmp, where nobody can move another's entries, excepted), and writable by its group only when that
// is the administrators' group ("sudo", else "wheel", else "admin").
//
// The installed copy is trusted only with a valid code signature (platform::CodeSignature) for the
// application's identifier and the key the installer is given. A copy that fails that check after
// being copied is removed, and the running copy quits with the alert rather than installing it.
//
// GUI thread; everything is synchronous.
class ApplicationsFolderInstaller {
public:
    static constexpr const char* installLocation = "/Applications/Vesk Redav.app";
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";

    // What ends the process or talks to the user; the defaults end the process (std::exit), show a
    // message box and look for the installed copy's executable among the running processes (/proc).
    struct Hooks {
        std::function<void(int status)> exitProcess;
        std::function<void(const QString& message, const QString& informative, const QString& button)> showAlert;
        // Whether a process other than this one runs the bundle at the given path.
        std::function<bool(const QString& bundlePath)> isBundleRunning;
        // Enters the copy it installed into the desktop (its entries, icon and link handlers), false with
        // a reason when it could not; nothing when not set.
        std::function<bool(const QString& bundlePath, QString* error)> enterDesktop;
    };

    enum class Outcome {
        mayRun,      // the running copy carries on
        exited,      // the process was ended (only seen when the exit hook returns, as in tests)
    };

    // `relaunchGuard` may be null (nothing to release). `publicKey`: the signing key's public half
    // (platform::builtInSigningPublicKey() in the application).
    ApplicationsFolderInstaller(platform::Platform& platform, MacRelaunchRuzav* relaunchGuard, QByteArray publicKey,
                                Hooks hooks = {});

    // The launch check: returns when the running copy may continue; otherwise installs (or finds) the
    // trusted copy, starts it and ends this process, or tells the user to ask an administrator and ends.
    Outcome ensureInstalled();

    // The install location and its folder under the platform root.
    QString installLocationPath() const;
    QString installFolder() const;

    bool isTrustedLocation(const QString& path) const;
    // A trusted location whose item belongs to the superuser, the running user or an administrator.
    bool isTrustedInstall(const QString& path) const;
    bool isDirectoryChainSafe(const QString& folder) const;
    static bool isAdminUser(uid_t user);
    bool isInstalledCopyRunning() const;
    bool verifyInstalledCopy(const QString& path) const;
    // Copies `source` into the install folder in place of the installed copy, checking the copy's
    // signature and that its version is at least `floorVersion`; the steps and their recovery are
    // BundleReplacement's.
    bool installCopy(const QString& source, const QString& floorVersion);
    // Releases the relaunch guard when no installed copy runs, removes the source bundle when its folder
    // is writable, starts the installed copy as a new process and ends this one.
    void relaunchInstalledCopy(const QString& source);
    // Tells the user to ask an administrator, then ends the process.
    void quitWithAlert();

private:
    void releaseRelaunchGuard();
    Outcome exit(int status);

    platform::Platform& m_platform;
    MacRelaunchRuzav* m_relaunchGuard;
    QByteArray m_publicKey;
    Hooks m_hooks;
};
