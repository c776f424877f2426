#pragma once

#include "platform/ServiceManager.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

class QProcess;
class QTimer;

namespace platform {

// `argument` as one argument of a unit's ExecStart: in double quotes with \ and " escaped, % written %%
// and, past the `program` (where systemd reads no variable and keeps "$$" as written), $ written $$: no
// specifier or variable is read from it. Empty when it holds a control character, and for the program
// when it holds a backslash or a quote, which systemd refuses in a program's name however escaped.
QString systemdExecArgument(const QString& argument, bool program = false);

// One unit file: its name ("vesk-redav-dns.service") and text.
struct SystemdUnit {
    QString name;
    QString text;
};

// The root daemon's units for the program at `program` (an absolute path): the guard (`watch`) and
// the Safe Internet service (`dns`), both restarted whatever ends them and started at boot. The guard
// last, since a removal stops it last. Nothing when the path cannot be written into a unit.
struct SystemdDaemonUnits {
    static constexpr const char* guardUnit = "vesk-redav-ruzavd.service";
    static constexpr const char* dnsUnit = "vesk-redav-dns.service";

    static std::optional<QList<SystemdUnit>> forProgram(const QString& program);
    static QStringList names() { return {QString::fromLatin1(dnsUnit), QString::fromLatin1(guardUnit)}; }
};

// True when systemd runs the machine: org.freedesktop.systemd1 has an owner on `bus` (the system
// bus) and `runFolder` ("/run/systemd/system", which systemd makes at boot) exists.
bool systemdIsRunning(const QDBusConnection& bus,
                      const QString& runFolder = QStringLiteral("/run/systemd/system"));

// The root daemon's units written to systemd's folder and driven over systemd's manager interface
// (org.freedesktop.systemd1.Manager): what the `install-units` and `remove-units` verbs of the
// daemon run as root, and what its own removal runs.
class SystemdUnitControl {
public:
    struct Options {
        // Nothing: the system bus, connected at the first call.
        std::optional<QDBusConnection> bus;
        // Where the units are written: the administrator's unit folder.
        QString unitFolder = QStringLiteral("/etc/systemd/system");
        // How long one call may wait for systemd.
        int callTimeoutMs = 25000;
    };
    explicit SystemdUnitControl(Options options);

    // Writes the units for `program`, then Reload, EnableUnitFiles and RestartUnit (each unit).
    bool install(const QString& program, QString* error = nullptr) const;
    // DisableUnitFiles, the files removed, Reload, then StopUnit (the guard last: it may be the caller).
    // Goes on past a failed step; false with the first failure's text.
    bool remove(QString* error = nullptr) const;
    // The units' file state as systemd reports it ("enabled", "disabled", …); empty when it knows none.
    QStringList unitFileStates(QString* error = nullptr) const;

private:
    std::optional<QVariantList> call(const QString& method, const QVariantList& arguments, QString* error,
                                     QString* errorName = nullptr) const;

    Options m_options;
};

// The polkit action of our own through which the administrator lets the daemon program install and
// remove its units: its policy file names the installed daemon program (org.freedesktop.policykit.exec.path),
// so that pkexec asks for that action (an administrator's password, every time) instead of
// its bare one. scripts/install-app writes it as root (vesk-desktop-integration polkit-policy).
struct SystemdConsentPolicy {
    static constexpr const char* actionId = "com.quorle.veskruzav.mac.guard-units";
    static constexpr const char* execPathKey = "org.freedesktop.policykit.exec.path";
    // Where polkit reads actions, and our file's name there.
    static constexpr const char* installedFile = "/usr/share/polkit-1/actions/com.quorle.veskruzav.mac.policy";

    // The policy file for the daemon program at `program`; empty when the path is not absolute or holds
    // a control character.
    static QByteArray forProgram(const QString& program);
    // Whether only `owner` (the superuser) can change the program at `program`: a regular file of that
    // owner, in folders of that owner, none of them a link or writable by group or others. Our action
    // lets that program run as root, so it may only name such a program: any other could be swapped by
    // its owner and run as root with the administrator's next consent.
    static bool isOwnersOnly(const QString& program, uid_t owner = 0, QString* why = nullptr);
    // The program our action lets pkexec run, read from the policy file at `file`: nothing when the file
    // is missing, not a regular file of `owner` that no one else may write, larger than 64 KiB, not
    // well-formed, or names no absolute program.
    static std::optional<QString> installedProgram(const QString& file, uid_t owner = 0);
};

// The service manager of a machine that systemd runs. The root daemon (kind daemon, by its job's name)
// is a pair of system units that the daemon program's own `install-units` and `remove-units` verbs
// install and remove (so that the units run the daemon's copy in its root-only folder): run directly
// as root, otherwise through the administrator's consent (`pkexec <daemon program> <verb>`, whose
// refusal is "requires approval"). Where our polkit action is installed for the daemon program, the
// program is named as its policy names it, so that pkexec asks for our action; elsewhere pkexec asks for
// its own. Its status is the units' file state, read over systemd's manager interface. The login item
// and the launch agent are the session's (SplitServiceManager sends them to its manager): notFound here.
//
// The consent runs on the event loop of the thread that asked for it, never blocking that thread while the
// administrator reads the password dialog: registerService and unregisterService start it and return at
// once with "requires approval", one consent at a time (a call while one is pending starts nothing). The
// daemon reads "requires approval" while the consent is pending and after a refusal; when it ends,
// `consentFinished` tells the owner, which reads the status again. As root the verbs run directly and
// the calls return their outcome (they take a moment).
class SystemdServiceManager final : public ServiceManager {
public:
    struct Options {
        // The daemon's job as the application names it.
        QString daemonJobName;
        // The installed daemon program whose verbs install and remove the units.
        QString daemonProgram;
        SystemdUnitControl::Options control;
        // The consent program ("pkexec" found on PATH when empty).
        QString pkexecProgram;
        // Our polkit action's policy file, and the owner it must have.
        QString policyFile = QString::fromLatin1(SystemdConsentPolicy::installedFile);
        uid_t policyOwner = 0;
        std::function<bool()> isRoot;
        // How long the consent may take (the administrator types a password); then it is ended.
        int consentTimeoutMs = 5 * 60 * 1000;
        // Called on the asking thread when a consent has ended: the verb ("install-units" or
        // "remove-units") and, when it did not succeed, why (empty on success).
        std::function<void(const QString& verb, const QString& error)> consentFinished;
    };
    explicit SystemdServiceManager(Options options);
    ~SystemdServiceManager() override;

    ServiceStatus status(ServiceKind kind, const QString& name) const override;
    bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    // The daemon: registering it asks the administrator's consent again (one for both units).
    bool approvalIsAskedAgainByRegistering(ServiceKind kind) const override { return kind == ServiceKind::daemon; }

    static constexpr int consentRefused = 126;
    static constexpr int consentNotGiven = 127;

    // Whether a consent is pending.
    bool isConsentPending() const;

private:
    bool isDaemon(ServiceKind kind, const QString& name) const;
    // Runs the daemon program's `verb` as root: its status, or -1.
    int runAsRoot(const QString& verb, QString* error) const;
    // Starts the consent for `verb`; false with the reason when it cannot be asked. When one is pending
    // already, starts nothing.
    bool startConsent(const QString& verb, QString* error);
    void finishConsent(int status, const QString& failure);

    Options m_options;
    SystemdUnitControl m_control;
    mutable QMutex m_mutex;
    bool m_approvalRefused = false;
    // The pending consent (owned here, deleted on the event loop once it has ended).
    QPointer<QProcess> m_consent;
    QPointer<QTimer> m_consentTimer;
    QString m_consentVerb;
    // Asked for while another consent was waiting: started once that one ends.
    QString m_nextVerb;
};

} // namespace platform
