#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

#include <sys/types.h>

namespace platform {

// The outside services the application talks to.
enum class OutsideService {
    account,      // the account service's root: sign-in page, GraphQL, organisation, pairing, managed devices
    prayerData,   // the prayer-data service's root
    appLookup,    // the app-store lookup's root
    updateFeed,   // the update feed's address
    remoteValues, // the signed remote values document's address
    analytics,    // the product-analytics host
    siteIcons,    // the website icon service's base address
};

// Where the outside services are: the machine's configuration, a root-owned file of "key = value" lines
// (/etc/vesk-redav/services.conf), above the build's defaults.
//
// The file is UTF-8 text; a line starting with "#" is a comment, blank lines are skipped, every other
// line is "key = value" with one of the keys below. A key that is missing keeps the build's address;
// an unknown key, a line that is no "key = value", or a value that is not an address taken (https with
// a host, or plain http to this machine's loopback only) is left out and said in notes(). The whole
// file is left out (the build's addresses hold, and notes() says why) when it is a link or no regular
// file, larger than maxBytes, not owned by the trusted owner (root) or writable by group or others, or
// when a folder above it is a link, not owned by the trusted owner, or writable by group or others.
// Nothing is followed: the folders are opened one by one from "/" without following links and checked
// on the opened descriptors, the file is opened without following a link and checked with fstat, and
// the read stops at maxBytes. A missing file (or folder) is no fault: the build's addresses hold and
// nothing is said.
class ServicesConfiguration {
public:
    static constexpr const char* machineFolder = "/etc/vesk-redav";
    static constexpr const char* fileName = "services.conf";
    static constexpr qint64 maxBytes = 64 * 1024;

    struct ReadOptions {
        // Whose the file and its folders must be; root outside tests.
        uid_t trustedOwner = 0;
        // The walk checks the folders from this one down to the file's own folder (the ones above are
        // still opened without following links, but their owner and mode are not judged); "/" outside
        // tests, which keep their scratch folder below a world-writable /tmp.
        QString checkedFrom = QStringLiteral("/");
    };

    // No file: every service at the build's address.
    ServicesConfiguration() = default;

    // Reads `folder`/services.conf as the class comment says.
    static ServicesConfiguration read(const QString& folder, const ReadOptions& options);
    static ServicesConfiguration read(const QString& folder) { return read(folder, ReadOptions{}); }
    // The machine's own: /etc/vesk-redav/services.conf, owned by root.
    static ServicesConfiguration readMachine() { return read(QString::fromLatin1(machineFolder)); }
    // The lines of a file already read, judged as read() judges them (no ownership checks).
    static ServicesConfiguration fromText(const QByteArray& text);

    // The file's key of `service` ("account", "prayer-data", …).
    static QString keyOf(OutsideService service);
    // The build's address of `service` (the VESK_DEFAULT_* cache variables).
    static QUrl builtIn(OutsideService service);
    // `text` as an address the application may use for a service: https with a host, or plain http to
    // "localhost", 127.0.0.0/8 or ::1 (which never leaves the machine); nothing, with the reason in
    // `refusal`, otherwise.
    static std::optional<QUrl> judged(const QString& text, QString* refusal = nullptr);
    // "localhost", 127.0.0.0/8 or ::1.
    static bool isLoopbackHost(const QString& host);

    // The file's address of `service`, when it gives one that was taken.
    std::optional<QUrl> configured(OutsideService service) const;
    // configured(), else builtIn().
    QUrl address(OutsideService service) const;
    // What the reading found worth saying (refusals, unknown keys), one console line each.
    const QStringList& notes() const { return m_notes; }

    // The process-wide configuration: the one the composition root installed at start (before the
    // services were made), else none (the build's addresses). Safe on any thread.
    static ServicesConfiguration installed();
    static void install(ServicesConfiguration configuration);

private:
    QMap<OutsideService, QUrl> m_addresses;
    QStringList m_notes;
};

} // namespace platform
