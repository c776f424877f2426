/*
 * Runs ResolverSwitch against a scratch directory that stands for a machine's root and judges it
 * mostly by comparing snapshots of the whole tree. A test prepares a start, takes a snapshot, lets
 * a switch apply, restore or recover, and expects either the earlier tree or the applied one. The
 * switch's record lies outside that root, so it is checked separately. The tests give files to the
 * superuser and skip themselves under another user.
 */
#include "ResolverSwitch.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tree = QMap<QString, QString>;

// A machine's root in the test program's folder (every folder above it the superuser's), the
// switch's record beside it, and the system's services as flags that record their reloads.
struct ScratchMachine {
    // Comes first because the two paths below are built from it, and members are initialised in
    // the order they are declared.
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + "/resolver-root-XXXXXX"};
    QString root = dir.path() + "/machine";
    QString state = dir.path() + "/state/resolver-state.json";
    // The switch's callbacks read these three flags at the time of the call, so a change also
    // reaches a switch made earlier.
    bool resolvedActive = false;
    bool networkManagerRunning = false;
    bool reloadsSucceed = true;
    QStringList reloads;
    // Gets the name of the step about to run; returning false stops the switch there, as a kill
    // would. makeSwitch() copies it, so it must be set before the switch is made.
    std::function<bool(const QString&)> beforeStep;

    ScratchMachine() { QDir().mkpath(root + "/etc"); }

    // The callbacks hold this machine's address, so it must outlive the switch and not move.
    ResolverSwitch makeSwitch()
    {
        ResolverSwitchOptions options;
        options.root = root;
        options.stateFile = state;
        options.system.isResolvedActive = [this] { return resolvedActive; };
        options.system.isNetworkManagerPresent = [this] { return networkManagerRunning; };
        options.system.reloadResolved = [this] {
            reloads << "resolved";
            return reloadsSucceed;
        };
        options.system.reloadNetworkManager = [this] {
            reloads << "NetworkManager";
            return reloadsSucceed;
        };
        options.beforeStep = beforeStep;
        return ResolverSwitch(options);
    }

    // Mode and owner are set explicitly after writing, because the mode of a newly created file
    // depends on the process's umask and snapshots compare both.
    void file(const QString& path, const QByteArray& bytes, mode_t mode = 0644, gid_t gid = 0)
    {
        QDir().mkpath(QFileInfo(root + "/" + path).path());
        QFile f(root + "/" + path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QByteArray name = QFile::encodeName(root + "/" + path);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        ASSERT_EQ(::chown(name.constData(), 0, gid), 0);
    }
    // The target does not have to exist: prepare() links to a stub under run/ that it never
    // creates, which leaves a dangling link.
    void link(const QString& path, const QByteArray& target)
    {
        QDir().mkpath(QFileInfo(root + "/" + path).path());
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(root + "/" + path).constData()), 0);
    }
    // Follows links. A file that cannot be opened, a dangling link included, reads as "<absent>",
    // so it differs from an empty file and fails the tests' contains() checks.
    QByteArray read(const QString& path) const
    {
        QFile f(root + "/" + path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    bool exists(const QString& path) const
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(root + "/" + path).constData(), &st) == 0;
    }

    // Every entry under the root: its type and mode, owner, and content or link target.
    Tree snapshot() const
    {
        Tree tree;
        // Hidden brings in dot files such as leftover temporaries, and System brings in dangling
        // links. Linked folders are listed but not entered.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(path).constData(), &st);
            // The mode is octal with the file type in it: a regular file of mode 0600 owned by
            // root starts with "100600 0:0 ". Times and inodes are left out, so a file replaced by
            // an identical one compares equal.
            QString entry = QStringLiteral("%1 %2:%3 ").arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid);
            if (S_ISLNK(st.st_mode))
                entry += "-> " + QString::fromUtf8(linkTarget(path));
            else if (S_ISREG(st.st_mode))
                entry += QString::fromUtf8(read(path.mid(root.size() + 1)));
            // Keys are relative to the root, so trees of machines in different temporary folders
            // can be compared.
            tree.insert(path.mid(root.size() + 1), entry);
        }
        return tree;
    }
    // Takes a full path, unlike file(), link() and read(). readlink() does not terminate its
    // result, so the returned length sets the size; a failure gives an empty array.
    static QByteArray linkTarget(const QString& path)
    {
        char buffer[4096];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
    }
    bool hasRecord() const { return QFile::exists(state); }
};

// The three ways a machine resolves names when Safe Internet goes on.
enum class Start { resolvedStub, plainFile, linkWithoutResolved };

// Expects a fresh machine. etc/hosts is a bystander that the switch has to leave alone in each
// start.
void prepare(ScratchMachine& m, Start start)
{
    m.file("etc/hosts", "127.0.0.1 localhost\n");
    switch (start) {
    case Start::resolvedStub:
        m.resolvedActive = true;
        m.networkManagerRunning = true;
        m.link("etc/resolv.conf", "../run/systemd/resolve/stub-resolv.conf");
        m.file("etc/systemd/resolved.conf", "[Resolve]\nDNS=192.0.2.1\n");
        m.file("etc/NetworkManager/NetworkManager.conf", "[main]\nplugins=ifupdown,keyfile\n");
        break;
    case Start::plainFile:
        // Another group and mode than a new file would get.
        m.file("etc/resolv.conf", "# from DHCP\nnameserver 192.0.2.1\nsearch home.example\n", 0640, 4);
        break;
    case Start::linkWithoutResolved:
        // NetworkManager installed but not running: held all the same, nothing to reload.
        m.link("etc/resolv.conf", "../run/systemd/resolve/stub-resolv.conf");
        m.file("etc/NetworkManager/NetworkManager.conf", "[main]\n");
        break;
    }
}

const char* startName(Start start)
{
    switch (start) {
    case Start::resolvedStub:
        return "systemd-resolved behind its stub";
    case Start::plainFile:
        return "a plain resolv.conf";
    case Start::linkWithoutResolved:
        return "resolv.conf linked, systemd-resolved not running";
    }
    return "";
}

// Paths relative to the root, as file() and read() take them and as snapshot() keys its entries.
const QString firefox = ResolverSwitch::firefoxPolicies;
const QString chromium = ResolverSwitch::chromiumPolicy;
const QString networkManager = ResolverSwitch::networkManagerDropIn;
const QString resolvedDropIn = ResolverSwitch::resolvedDropIn;
const QString resolvConf = ResolverSwitch::resolvConf;

} // namespace

// Takes each start through apply, a second apply with another address, restore, and a restore with
// nothing left to undo.
TEST(ResolverSwitch, ApplyPointsResolutionAtTheForwarderAndRestorePutsTheTreeBackAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    // With systemd-resolved active its drop-in does the work and the resolv.conf link stays; in
    // the other two starts resolv.conf itself is replaced. NetworkManager gets its drop-in
    // wherever it is installed, but is reloaded only where it runs.
    const struct {
        Start start;
        bool resolvConfReplaced;
        bool resolvedDropIn;
        bool networkManagerDropIn;
        QStringList reloadsOnApply;
    } cases[] = {
        {Start::resolvedStub, false, true, true, {"NetworkManager", "resolved"}},
        {Start::plainFile, true, false, false, {}},
        {Start::linkWithoutResolved, true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(startName(c.start));
        ScratchMachine m;
        prepare(m, c.start);
        const Tree before = m.snapshot();
        ResolverSwitch resolver = m.makeSwitch();

        QString error;
        ASSERT_TRUE(resolver.apply("127.0.2.53", &error)) << error.toStdString();
        EXPECT_EQ(m.reloads, c.reloadsOnApply);
        // Behind the stub the link dangles, so this reads "<absent>" and the expected answer is
        // false.
        EXPECT_EQ(m.read(resolvConf).contains("\nnameserver 127.0.2.53\n"), c.resolvConfReplaced);
        EXPECT_EQ(m.read(resolvedDropIn).contains("\nDNS=\nDNS=127.0.2.53\nDomains=\nDomains=~.\n"), c.resolvedDropIn);
        EXPECT_EQ(m.read(networkManager).contains("\n[main]\ndns=none\n"), c.networkManagerDropIn);
        // A browser that resolves over HTTPS itself would bypass the system's resolver. No policy
        // file existed before, so whole objects are compared and an additional key would fail.
        EXPECT_EQ(QJsonDocument::fromJson(m.read(chromium)).object(), (QJsonObject{{"DnsOverHttpsMode", "off"}}));
        EXPECT_EQ(QJsonDocument::fromJson(m.read(firefox)).object(),
                  (QJsonObject{{"policies", QJsonObject{{"DNSOverHTTPS", QJsonObject{{"Enabled", false}, {"Locked", true}}}}}}));
        if (!c.resolvConfReplaced) {
            EXPECT_EQ(ScratchMachine::linkTarget(m.root + "/" + resolvConf), "../run/systemd/resolve/stub-resolv.conf");
        }
        EXPECT_TRUE(m.hasRecord());

        // Again with another address: what is in place follows, what was there before stays recorded.
        ASSERT_TRUE(resolver.apply("127.0.2.54", &error)) << error.toStdString();
        EXPECT_EQ(m.read(c.resolvConfReplaced ? resolvConf : resolvedDropIn).contains("127.0.2.54\n"), true);

        m.reloads.clear();
        ASSERT_TRUE(resolver.restore(&error)) << error.toStdString();
        EXPECT_EQ(m.snapshot(), before);
        EXPECT_FALSE(m.hasRecord());
        // Restore undoes the steps backwards, so systemd-resolved reloads before NetworkManager.
        QStringList reloadsOnRestore = c.reloadsOnApply;
        std::reverse(reloadsOnRestore.begin(), reloadsOnRestore.end());
        EXPECT_EQ(m.reloads, reloadsOnRestore);

        // Nothing recorded: nothing to do.
        m.reloads.clear();
        EXPECT_TRUE(resolver.restore(&error));
        EXPECT_EQ(m.snapshot(), before);
        EXPECT_EQ(m.reloads, QStringList());
    }
}

TEST(ResolverSwitch, FirefoxPoliciesOfTheAdministratorAreMergedAndPutBackByteForByte)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    ScratchMachine m;
    prepare(m, Start::plainFile);
    const QByteArray admin = R"({"policies": {"DisableTelemetry": true,
        "DNSOverHTTPS": {"Enabled": true, "ProviderURL": "https://doh.example/dns-query"}}})";
    m.file(firefox, admin, 0600);
    m.file("etc/chromium/policies/managed/admin.json", R"({"HomepageLocation": "https://example.org"})");
    const Tree before = m.snapshot();
    ResolverSwitch resolver = m.makeSwitch();

    ASSERT_TRUE(resolver.apply("127.0.2.53"));
    // Enabled turns from true to false and Locked is added, while the administrator's ProviderURL
    // and DisableTelemetry stay.
    const QJsonObject expected{
        {"policies",
         QJsonObject{{"DisableTelemetry", true},
                     {"DNSOverHTTPS", QJsonObject{{"Enabled", false},
                                                  {"Locked", true},
                                                  {"ProviderURL", "https://doh.example/dns-query"}}}}}};
    EXPECT_EQ(QJsonDocument::fromJson(m.read(firefox)).object(), expected);
    // The merged file keeps the administrator's mode 0600 and does not become readable to others.
    EXPECT_EQ(m.snapshot().value(firefox).left(11), "100600 0:0 ");
    EXPECT_EQ(m.read("etc/chromium/policies/managed/admin.json"), R"({"HomepageLocation": "https://example.org"})");

    ASSERT_TRUE(resolver.restore());
    // Compares raw bytes, since JSON written out again from its parsed form would lose the
    // administrator's line break and spacing.
    EXPECT_EQ(m.read(firefox), admin);
    EXPECT_EQ(m.snapshot(), before);
}

// A kill at each step of apply or of restore, then the daemon's start: the record alone brings the
// machine back as it was (Safe Internet off) or finishes what was begun (Safe Internet on).
TEST(ResolverSwitch, RecoverAfterAKillAtEachStepRestoresOrCompletes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    for (const Start start : {Start::resolvedStub, Start::plainFile, Start::linkWithoutResolved}) {
        // An uninterrupted apply gives the tree that each completed recovery must match.
        ScratchMachine done;
        prepare(done, start);
        ASSERT_TRUE(done.makeSwitch().apply("127.0.2.53"));
        const Tree applied = done.snapshot();

        for (const bool killedInRestore : {false, true}) {
            SCOPED_TRACE(testing::Message() << startName(start) << (killedInRestore ? ", restore" : ", apply"));
            int stepsTaken = 0;
            // Has no bound of its own; it ends once a run is no longer stopped. With five steps,
            // stopAt 4 halts at the fifth call and stepsTaken is 5, so the loop goes on; stopAt 5
            // lets all five pass and 5 <= 5 ends it.
            for (int stopAt = 0;; ++stopAt) {
                for (const bool on : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "stopped at step " << stopAt << (on ? ", on" : ", off"));
                    ScratchMachine m;
                    prepare(m, start);
                    const Tree before = m.snapshot();
                    if (killedInRestore) {
                        // Runs before the hook is set, so the steps of this apply are neither
                        // counted nor stopped.
                        ASSERT_TRUE(m.makeSwitch().apply("127.0.2.53"));
                    }
                    int step = 0;
                    QStringList steps;
                    m.beforeStep = [&](const QString& name) {
                        steps << name;
                        return step++ < stopAt;
                    };
                    ResolverSwitch stopping = m.makeSwitch();
                    const bool finished = killedInRestore ? stopping.restore() : stopping.apply("127.0.2.53");
                    stepsTaken = step;
                    if (finished)
                        continue;
                    // Holds even for a stop at the very first step: the record has to be there
                    // before anything changes, because recovery has nothing else to go by.
                    EXPECT_TRUE(m.hasRecord()) << steps.join(", ").toStdString();

                    // The next switch is made without the hook and knows nothing of the stopped
                    // one, like a daemon that has just started.
                    m.beforeStep = nullptr;
                    m.reloads.clear();
                    QString error;
                    ASSERT_TRUE(m.makeSwitch().recover(on ? std::optional<QString>("127.0.2.53") : std::nullopt, &error))
                        << error.toStdString();
                    EXPECT_EQ(m.snapshot(), on ? applied : before);
                    EXPECT_EQ(m.hasRecord(), on);
                    if (on) {
                        // A recovery that completes must still hold the original state in its
                        // record, not the half-changed one it found.
                        ASSERT_TRUE(m.makeSwitch().restore());
                        EXPECT_EQ(m.snapshot(), before);
                    }
                }
                if (stepsTaken <= stopAt)
                    break; // it ran through
            }
            // Makes sure the loop really stopped at several steps and did not pass because the
            // hook was hardly called.
            EXPECT_GE(stepsTaken, 5);
        }
    }
}

// A write cut short leaves its temporary file beside the one it replaces: it goes with the next write.
TEST(ResolverSwitch, TemporaryFilesOfAnInterruptedWriteAreCleanedUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    ScratchMachine m;
    prepare(m, Start::plainFile);
    const Tree before = m.snapshot();
    ResolverSwitch resolver = m.makeSwitch();
    ASSERT_TRUE(resolver.apply("127.0.2.53"));
    // Planted after apply so that restore meets them. The first two are named after files the
    // switch writes, the third after etc/hosts, which it does not.
    m.file("etc/.resolv.conf.vesk-5eed", "nameserver 127.0.2.53\n");
    m.file("etc/chromium/policies/managed/.vesk-redav.json.vesk-5eed", "{}");
    m.file("etc/.hosts.vesk-5eed", "not ours to remove");
    ASSERT_TRUE(resolver.restore());
    Tree expected = before;
    // The entry is taken from the tree after restore. If the file had been removed, value() would
    // give an empty string under a key the tree lacks, and the comparison would fail.
    expected.insert("etc/.hosts.vesk-5eed", m.snapshot().value("etc/.hosts.vesk-5eed"));
    EXPECT_EQ(m.snapshot(), expected);
}

// Where a folder on the way could be changed by someone else, nothing is written there and what was
// already done is put back.
TEST(ResolverSwitch, RefusesFoldersThatAreLinksOrWritableByOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    const struct {
        const char* name;
        std::function<void(ScratchMachine&, const QString& outside)> spoil;
    } cases[] = {
        {"a link to another folder",
         [](ScratchMachine& m, const QString& outside) { m.link("etc/chromium", QFile::encodeName(outside)); }},
        {"a folder every user may write",
         [](ScratchMachine& m, const QString&) {
             QDir().mkpath(m.root + "/etc/NetworkManager/conf.d");
             ::chmod(QFile::encodeName(m.root + "/etc/NetworkManager/conf.d").constData(), 0777);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchMachine m;
        // This start makes the switch write for NetworkManager as well as for the browsers, so
        // both spoiled folders lie on its way.
        prepare(m, Start::resolvedStub);
        const QString outside = m.dir.path() + "/outside";
        QDir().mkpath(outside);
        c.spoil(m, outside);
        // Taken after the spoiling, so the link or the open mode itself must also survive the
        // refusal.
        const Tree before = m.snapshot();

        QString error;
        EXPECT_FALSE(m.makeSwitch().apply("127.0.2.53", &error));
        EXPECT_FALSE(error.isEmpty());
        // This folder lies beside the root, where the snapshot does not reach, so a write through
        // the link would show only here.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        EXPECT_EQ(m.snapshot(), before);
        EXPECT_FALSE(m.hasRecord());
    }
}

// A service that does not take the new configuration: Safe Internet is not on, and the machine is as
// it was.
TEST(ResolverSwitch, AReloadThatFailsPutsBackWhatWasDone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    ScratchMachine m;
    prepare(m, Start::resolvedStub);
    m.reloadsSucceed = false;
    const Tree before = m.snapshot();
    QString error;
    EXPECT_FALSE(m.makeSwitch().apply("127.0.2.53", &error));
    // NetworkManager is the first to be reloaded, so the failure is reported in its name. The flag
    // stays false during the rollback, and the files must come back all the same.
    EXPECT_EQ(error, "NetworkManager did not reload");
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_FALSE(m.hasRecord());
}

// What was there before is in the record alone: a record that cannot be trusted or understood stops
// both ways, and nothing is changed over it.
TEST(ResolverSwitch, ARecordThatCannotBeTrustedChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    // The first record is cut off. The next three parse but name paths the switch does not manage;
    // "absent" says that a path was not there before, so honouring it for etc/hosts would mean
    // removing that file. The last has an acceptable entry and fails by its owner alone.
    const struct {
        const char* name;
        QByteArray bytes;
        uid_t owner;
    } cases[] = {
        {"not JSON", "{\"address\": \"127.0.2.53\", \"saved\": [", 0},
        {"a path outside the root", R"({"address": "127.0.2.53", "saved": [{"path": "../outside", "kind": "absent"}]})", 0},
        {"a file not of ours", R"({"address": "127.0.2.53", "saved": [{"path": "etc/hosts", "kind": "absent"}]})", 0},
        {"a folder not of ours", R"({"address": "127.0.2.53", "saved": [{"path": "etc/ssl", "kind": "absentFolder"}]})", 0},
        {"another user's", R"({"address": "127.0.2.53", "saved": [{"path": "etc/resolv.conf", "kind": "absent"}]})", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchMachine m;
        prepare(m, Start::plainFile);
        QDir().mkpath(QFileInfo(m.state).path());
        QFile record(m.state);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(c.bytes);
        record.close();
        ASSERT_EQ(::chown(QFile::encodeName(m.state).constData(), c.owner, 0), 0);
        const Tree before = m.snapshot();

        ResolverSwitch resolver = m.makeSwitch();
        QString error;
        EXPECT_FALSE(resolver.apply("127.0.2.53", &error));
        EXPECT_FALSE(error.isEmpty());
        // False here, whereas a restore without any record succeeds: an unusable record must not
        // pass for nothing to do.
        EXPECT_FALSE(resolver.restore());
        EXPECT_FALSE(resolver.recover(std::nullopt));
        EXPECT_EQ(m.snapshot(), before);
        EXPECT_TRUE(m.hasRecord());
    }
}

TEST(ResolverSwitch, TakesOnlyANumericAddress)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the switch acts on files of the superuser";
    ScratchMachine m;
    prepare(m, Start::plainFile);
    const Tree before = m.snapshot();
    ResolverSwitch resolver = m.makeSwitch();
    // The first address would slip a second nameserver line into resolv.conf, the second is a
    // name, "::::" is not valid IPv6, and the last is empty.
    for (const char* address : {"127.0.2.53\nnameserver 192.0.2.9", "forwarder.example", "::::", ""})
        EXPECT_FALSE(resolver.apply(address)) << address;
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_FALSE(m.hasRecord());
    // The refusals leave the same switch usable, and an IPv6 address is written without brackets.
    EXPECT_TRUE(resolver.apply("fd00::53"));
    EXPECT_TRUE(m.read(resolvConf).contains("\nnameserver fd00::53\n"));
}
