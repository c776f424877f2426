/*
 * Writes a services.conf into a scratch folder tree, spoils one thing at a time (a line, an owner,
 * a mode, a link, the size) and reads it back, checking both the addresses in effect and the notes
 * that say why something was left out. A file that is refused leaves the build's address for every
 * service, while a refused line costs only its own key. ReadOptions say which owner is trusted and
 * from which folder down the checks run. The last test works on the configuration shared by the
 * whole process, so it ends by installing an empty one.
 */
#include "platform/ServicesConfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray everyKey = "# the machine's services\n"
                            "\n"
                            "account = https://id.example.org/v2\n"
                            "prayer-data=https://prayer.example.org/\n"
                            "  app-lookup =   http://127.0.0.1:5301/  \n"
                            "update-feed = https://updates.example.org/feed.json?channel=beta\n"
                            "remote-values = http://localhost:5302/values.json\n"
                            "analytics = https://events.example.org/\n"
                            "site-icons = http://[::1]:5303\r\n";

// A scratch machine: <scratch>/etc/vesk-redav/services.conf, its folders 0755 and the file 0644, all owned
// by this process's user, who stands for root in the checks.
class ScratchServicesFolder {
public:
    // Modes are set explicitly because those from mkpath depend on the umask and a QTemporaryDir
    // is private to its user. EXPECT is used since a constructor cannot hold a fatal ASSERT.
    ScratchServicesFolder()
    {
        EXPECT_TRUE(QDir().mkpath(folder()));
        for (const QString& path : {root(), root() + QStringLiteral("/etc"), folder()})
            chmod(path, 0755);
    }

    QString root() const { return m_scratch.path(); }
    QString folder() const { return root() + QStringLiteral("/etc/vesk-redav"); }
    QString file() const { return folder() + QStringLiteral("/services.conf"); }

    // Without a path it writes services.conf itself; the link cases pass another path to place the
    // real file elsewhere. The mode ends as 0644 whatever the umask, so a case that wants another
    // mode must change it after this call.
    void write(const QByteArray& bytes, const QString& path = {}) const
    {
        QFile out(path.isEmpty() ? file() : path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        chmod(out.fileName(), 0644);
    }
    // Hides the system call inside this class, so the inner call needs its leading colons or it
    // would name this method again.
    static void chmod(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path), mode), 0); }

    platform::ServicesConfiguration read(platform::ServicesConfiguration::ReadOptions options) const
    {
        return platform::ServicesConfiguration::read(folder(), options);
    }
    platform::ServicesConfiguration read() const { return read(trusting()); }
    // Checking starts at the scratch root, so the system's temporary folder above it, which others
    // can usually write to, is not judged.
    platform::ServicesConfiguration::ReadOptions trusting() const { return {::geteuid(), root()}; }

private:
    QTemporaryDir m_scratch;
};

// Joins the notes so that one search covers them all and a failing check can print them.
QString noteText(const platform::ServicesConfiguration& configuration)
{
    return configuration.notes().join(QLatin1Char('\n'));
}

} // namespace

TEST(ServicesConfiguration, FilesAndTheAddressesTheyGive)
{
    using Setup = std::function<void(const ScratchServicesFolder&)>;
    const auto writeAll = [](const ScratchServicesFolder& m) { m.write(everyKey); };
    const struct {
        const char* name;
        Setup setup;
        // Read as someone other than the file's owner.
        bool strangerTrusted = false;
        // Every address from everyKey (else every build address, but for `account` below).
        bool configured;
        const char* account; // the account root in effect; empty: the build's
        const char* note;    // in notes(); empty: no notes at all
    } cases[] = {
        {"good", writeAll, false, true, "https://id.example.org/v2", ""},
        {"missing file", [](const ScratchServicesFolder&) {}, false, false, "", ""},
        {"missing folder", [](const ScratchServicesFolder& m) { QDir(m.folder()).removeRecursively(); }, false, false,
            "", ""},
        {"refused value",
            [](const ScratchServicesFolder& m) { m.write(everyKey + "account = http://id.example.org/\n"); }, false,
            true, "", "line 10: account is not used (plain http is taken only for this machine's loopback addresses)"},
        {"not an address", [](const ScratchServicesFolder& m) { m.write("account = file:///etc/passwd\naccount=\n"); },
            false, false, "", "line 1: account is not used (it is no http or https address with a host)"},
        {"unknown key and a stray line",
            [](const ScratchServicesFolder& m) { m.write(everyKey + "colour = blue\njust words\n"); }, false, true,
            "https://id.example.org/v2", "line 10: the unknown key \"colour\" is ignored."},
        {"a key given twice: the last counts",
            [](const ScratchServicesFolder& m) {
                // Only account is set here, so the case's configured flag, which covers the six
                // other services, is false although the second address is in effect.
                m.write("account = https://a.example.org/\naccount = https://b.example.org/\n");
            },
            false, false, "https://b.example.org/", "line 2: account is given again (first on line 1)"},
        {"user-owned file", writeAll, true, false, "", "(it belongs to user"},
        {"group-writable file",
            [](const ScratchServicesFolder& m) {
                m.write(everyKey);
                ScratchServicesFolder::chmod(m.file(), 0664);
            },
            false, false, "", "(group or others may write it)"},
        {"others-writable folder above",
            [](const ScratchServicesFolder& m) {
                m.write(everyKey);
                // This folder is two levels above the file: folders higher up count too, not just
                // the one that holds it.
                ScratchServicesFolder::chmod(m.root() + QStringLiteral("/etc"), 0757);
            },
            false, false, "", "the folder "},
        {"group-writable folder of the file",
            [](const ScratchServicesFolder& m) {
                m.write(everyKey);
                ScratchServicesFolder::chmod(m.folder(), 0775);
            },
            false, false, "", "vesk-redav is not trusted: group or others may write it"},
        {"file is a link",
            [](const ScratchServicesFolder& m) {
                // The link's target has the right content, owner and mode, which leaves the link
                // itself as the only reason to refuse.
                m.write(everyKey, m.root() + QStringLiteral("/elsewhere.conf"));
                ASSERT_TRUE(QFile::link(m.root() + QStringLiteral("/elsewhere.conf"), m.file()));
            },
            false, false, "", "(it is a link)"},
        {"folder is a link",
            [](const ScratchServicesFolder& m) {
                // The real folder moves away first, since the link made last takes its old name;
                // the file is therefore written through the new path.
                ASSERT_TRUE(QDir().rename(m.folder(), m.root() + QStringLiteral("/real")));
                m.write(everyKey, m.root() + QStringLiteral("/real/services.conf"));
                ASSERT_TRUE(QFile::link(m.root() + QStringLiteral("/real"), m.folder()));
            },
            false, false, "", "vesk-redav is a link"},
        {"a FIFO in its place",
            [](const ScratchServicesFolder& m) { ASSERT_EQ(::mkfifo(QFile::encodeName(m.file()), 0644), 0); }, false,
            false, "", "(it is no regular file)"},
        {"too large",
            [](const ScratchServicesFolder& m) {
                // One byte too many: everyKey, the "#" and maxBytes - everyKey.size() letters add
                // up to maxBytes + 1, that is 65537.
                m.write(everyKey + "#" + QByteArray(platform::ServicesConfiguration::maxBytes - everyKey.size(), 'x'));
            },
            false, false, "", "(it is larger than 65536 bytes)"},
        {"as large as allowed",
            [](const ScratchServicesFolder& m) {
                // One letter fewer than the case before gives exactly maxBytes, 65536, which is
                // still accepted. The padding is a comment line, so it adds no note, even without
                // a newline at its end.
                m.write(
                    everyKey + "#" + QByteArray(platform::ServicesConfiguration::maxBytes - everyKey.size() - 1, 'x'));
            },
            false, true, "https://id.example.org/v2", ""},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, removed at the end of the pass, so no mode or link carries
        // over to the next.
        ScratchServicesFolder machine;
        c.setup(machine);
        platform::ServicesConfiguration::ReadOptions options = machine.trusting();
        // The file belongs to this user, so trusting the next user id makes its owner wrong. The
        // folders have the same owner and would be refused first, giving a note about a folder
        // instead of the file; moving checkedFrom below them leaves them out.
        if (c.strangerTrusted) {
            // Only the file is judged (no folder lies below `checkedFrom`), and root stands for a stranger.
            options.trustedOwner = ::geteuid() + 1;
            options.checkedFrom = machine.folder() + QStringLiteral("/below");
        }
        // Has to return in the FIFO case as well, where nobody writes to the other end: a plain
        // blocking open for reading would hang the test here.
        const platform::ServicesConfiguration configuration = machine.read(options);

        if (c.note[0] == '\0')
            EXPECT_TRUE(configuration.notes().isEmpty()) << noteText(configuration).toStdString();
        else
            EXPECT_TRUE(noteText(configuration).contains(QString::fromUtf8(c.note)))
                << noteText(configuration).toStdString();

        const QUrl account = c.account[0] ? QUrl(QString::fromUtf8(c.account))
                                          : platform::ServicesConfiguration::builtIn(platform::OutsideService::account);
        EXPECT_EQ(configuration.address(platform::OutsideService::account), account);
        // The values as they must come out of everyKey: blanks around app-lookup and the carriage
        // return after site-icons are gone, and the query of update-feed is whole.
        const struct {
            platform::OutsideService service;
            const char* configured;
        } others[] = {
            {platform::OutsideService::prayerData, "https://prayer.example.org/"},
            {platform::OutsideService::appLookup, "http://127.0.0.1:5301/"},
            {platform::OutsideService::updateFeed, "https://updates.example.org/feed.json?channel=beta"},
            {platform::OutsideService::remoteValues, "http://localhost:5302/values.json"},
            {platform::OutsideService::analytics, "https://events.example.org/"},
            {platform::OutsideService::siteIcons, "http://[::1]:5303"},
        };
        for (const auto& other : others) {
            const QUrl expected = c.configured ? QUrl(QString::fromUtf8(other.configured))
                                               : platform::ServicesConfiguration::builtIn(other.service);
            EXPECT_EQ(configuration.address(other.service), expected)
                << platform::ServicesConfiguration::keyOf(other.service).toStdString();
            // The address alone does not show where it came from; this tells a value taken from
            // the file from the build's own.
            EXPECT_EQ(configuration.configured(other.service).has_value(), c.configured);
        }
    }
}

TEST(ServicesConfiguration, TheMachineFileMustBeRootsAndSaysWhyNot)
{
    ScratchServicesFolder machine;
    machine.write(everyKey);
    // Giving a file to another user takes root's rights, so this part is skipped in other runs.
    if (::geteuid() == 0) {
        // As root: a file handed to another user is refused though its folders are root's.
        ASSERT_EQ(::chown(QFile::encodeName(machine.file()), 4321, 4321), 0);
        const platform::ServicesConfiguration configuration = machine.read({0, machine.root()});
        EXPECT_FALSE(configuration.configured(platform::OutsideService::account));
        EXPECT_TRUE(noteText(configuration).contains("it belongs to user 4321"))
            << noteText(configuration).toStdString();
    }
    // Root's own checks on a scratch folder of this user: refused at the first folder checked, by name.
    const platform::ServicesConfiguration strict
        = ::geteuid() == 0 ? machine.read({4321, machine.root()}) : machine.read({0, machine.root()});
    // Either way the trusted owner is not the owner of the scratch folders: root trusts user 4321
    // here, and any other user trusts root. In a root run the file already belongs to 4321, so the
    // folders alone cause the refusal.
    EXPECT_FALSE(strict.configured(platform::OutsideService::account));
    // One note only, although the folders further down have the wrong owner too: checking stops at
    // the first refusal.
    EXPECT_EQ(strict.notes().size(), 1);
    EXPECT_TRUE(
        noteText(strict).startsWith(machine.file() + " is not used (the folder " + machine.root() + " is not trusted"))
        << noteText(strict).toStdString();
}

TEST(ServicesConfiguration, TheInstalledOneIsWhatEveryoneReads)
{
    // Holds only while nothing has been installed in this process yet.
    EXPECT_EQ(platform::ServicesConfiguration::installed().address(platform::OutsideService::siteIcons),
        platform::ServicesConfiguration::builtIn(platform::OutsideService::siteIcons));
    // fromText takes the text directly, with no file whose owner or mode could be judged.
    platform::ServicesConfiguration::install(
        platform::ServicesConfiguration::fromText("site-icons = https://icons.example.org\n"));
    EXPECT_EQ(platform::ServicesConfiguration::installed().address(platform::OutsideService::siteIcons),
        QUrl("https://icons.example.org"));
    // A key the text leaves out keeps the build's address.
    EXPECT_EQ(platform::ServicesConfiguration::installed().address(platform::OutsideService::account),
        platform::ServicesConfiguration::builtIn(platform::OutsideService::account));
    // An empty configuration brings back the build's addresses for tests that run later in this
    // process. The checks above are all EXPECT, so a failure among them does not skip this step.
    platform::ServicesConfiguration::install({});
    EXPECT_EQ(platform::ServicesConfiguration::installed().address(platform::OutsideService::siteIcons),
        platform::ServicesConfiguration::builtIn(platform::OutsideService::siteIcons));
}
