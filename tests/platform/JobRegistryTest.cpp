/*
 * Checks that the job registry keeps loaded jobs as files which several instances share, that it
 * refuses malformed jobs and records it should not trust, and that the console user is worked out
 * from seat and session files. Tests build their files in a fresh temporary folder through the
 * small write helpers, then ask the class under test. The tables of refusals mostly start from
 * something valid and spoil one thing, so that a refusal can be put down to that one thing.
 */
#include "platform/ConsoleUser.h"
#include "platform/JobRegistry.h"
#include "platform/PropertyList.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace platform;

namespace {
// Writes the job as an XML property list, replacing any file of that name, and returns its path. A
// failed open is only noted with EXPECT, because ASSERT cannot be used in a function that returns
// a value.
QString writeJob(const QTemporaryDir& dir, const QString& name, const QVariantMap& job)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*plist::toXml(job));
    return path;
}
} // namespace

// Two registries over one folder stand for two processes: what one loads, the other prints.
TEST(JobRegistry, JobsAreSharedThroughTheirFolder)
{
    QTemporaryDir dir;
    JobRegistry app(dir.filePath("db")), daemon(dir.filePath("db"));
    const QString plist = writeJob(dir, "watch.plist",
                                   {{"Label", "com.example.watch"},
                                    {"ProgramArguments", QStringList{"/bin/watcher", "watch"}},
                                    {"RunAtLoad", true},
                                    {"KeepAlive", true}});
    ASSERT_TRUE(app.bootstrap("system", plist));
    QString error;
    // Loading the same label twice in a domain is refused, and the caller learns why through the
    // error text.
    EXPECT_FALSE(app.bootstrap("system", plist, &error));
    EXPECT_TRUE(error.contains("already loaded")) << error.toStdString();

    const auto job = daemon.print("system/com.example.watch");
    ASSERT_TRUE(job);
    EXPECT_EQ(job->programArguments, (QStringList{"/bin/watcher", "watch"}));
    EXPECT_TRUE(job->runAtLoad);
    EXPECT_TRUE(job->keepAlive);
    // The job remembers the file it was loaded from, in cleaned form, and not the registry's own
    // record.
    EXPECT_EQ(job->path, QDir::cleanPath(plist));
    // The domain is part of a job's identity: the same label in a user's domain is a different
    // job, here one never loaded.
    EXPECT_FALSE(daemon.print("gui/501/com.example.watch"));

    EXPECT_TRUE(daemon.bootout("system/com.example.watch"));
    // What one registry removes is gone for the other at once, so its own bootout then has nothing
    // to remove and answers false.
    EXPECT_FALSE(app.print("system/com.example.watch"));
    EXPECT_FALSE(app.bootout("system/com.example.watch"));
}

TEST(JobRegistry, RefusesWhatIsNotAJobAndTargetsThatCouldLeaveItsFolder)
{
    QTemporaryDir dir;
    JobRegistry registry(dir.filePath("db"));
    // Each case breaks one rule. The label "../../evil" is chosen so that, joined to the folder
    // db/system, it would name evil.plist directly in the temporary folder; the check after the
    // loop looks for exactly that file.
    const struct {
        const char* name;
        QVariantMap job;
        const char* domain;
    } cases[] = {
        {"no label", {{"ProgramArguments", QStringList{"/bin/x"}}}, "system"},
        {"no program", {{"Label", "a"}}, "system"},
        {"label with a slash", {{"Label", "../../evil"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "system"},
        {"unknown domain", {{"Label", "a"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "../x"},
        {"user domain without a number", {{"Label", "a"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "gui/me"},
    };
    for (const auto& c : cases) {
        const QString plist = writeJob(dir, "job.plist", c.job);
        EXPECT_FALSE(registry.bootstrap(c.domain, plist)) << c.name;
    }
    EXPECT_FALSE(registry.bootstrap("system", dir.filePath("missing.plist")));
    // Here the label itself is "..", so the target would climb out of the domain folder when
    // printing, not only when loading.
    EXPECT_FALSE(registry.print("system/.."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.plist")));
}

// A record the daemon reads as root is refused, promptly and without reading it whole, unless it is a
// regular file of at most 64 KB of the expected owner, reached through no link.
TEST(JobRegistry, PrintRefusesRecordsThatAreNotPlainFilesOfTheExpectedOwner)
{
    const QVariantMap job{{"Label", "com.example.watch"}, {"ProgramArguments", QStringList{"/bin/watcher"}}};
    const struct {
        const char* name;
        const char* target;
        // Giving a file to another user takes root, so these cases are left out for an ordinary
        // user.
        bool needsRoot;
        // Applied to the record after a valid load; an empty function leaves the record as it was.
        // The second argument is a folder outside the registry to move things to.
        std::function<void(const QString& record, const QString& scratch)> spoil;
        bool printed;
    } cases[] = {
        {"plain record", "system", false, {}, true},
        {"FIFO", "system", false,
         [](const QString& record, const QString&) {
             // Opening a FIFO for reading normally blocks until a writer comes, and none comes
             // here.
             QFile::remove(record);
             makeFifo(record);
         }, false},
        {"link to /dev/zero", "system", false,
         [](const QString& record, const QString&) {
             // Reading this device never reaches an end, so a reader that follows the link and
             // wants the whole file would not finish.
             QFile::remove(record);
             makeLink("/dev/zero", record);
         }, false},
        {"link to a plain record elsewhere", "system", false,
         [](const QString& record, const QString& scratch) {
             // The content and owner stay the same after the move, so the link is the only thing
             // left to refuse.
             QFile::rename(record, scratch + "/elsewhere.plist");
             makeLink(scratch + "/elsewhere.plist", record);
         },
         false},
        {"larger than 64 KB", "system", false,
         [](const QString& record, const QString&) {
             // The argument alone is 70 * 1024 = 71680 characters, above the limit of 65536 bytes,
             // while the job is otherwise well formed. Size is thus the only reason to refuse it.
             QVariantMap large{{"Label", "com.example.watch"},
                               {"ProgramArguments", QStringList{"/bin/watcher", QString(70 * 1024, 'x')}}};
             QFile file(record);
             file.open(QIODevice::WriteOnly);
             file.write(*plist::toBinary(large));
         },
         false},
        {"domain folder is a link", "system", false,
         [](const QString& record, const QString& scratch) {
             // The record itself stays a plain file; only the folder that holds it is now reached
             // through a link.
             const QString domain = QFileInfo(record).path();
             QDir().rename(domain, scratch + "/outside");
             makeLink(scratch + "/outside", domain);
         },
         false},
        {"system record of another user", "system", true,
         [](const QString& record, const QString&) { ::chown(QFile::encodeName(record).constData(), 12345, -1); }, false},
        {"user record of that user", "gui/12345", true,
         [](const QString& record, const QString&) { ::chown(QFile::encodeName(record).constData(), 12345, -1); }, true},
        {"user record of another user", "gui/12346", true,
         [](const QString& record, const QString&) { ::chown(QFile::encodeName(record).constData(), 12345, -1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out just this case with a note. GTEST_SKIP would end the whole test and drop the
        // cases that need no root.
        if (c.needsRoot && !isRoot()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": changing a file's owner needs root\n";
            continue;
        }
        QTemporaryDir dir;
        JobRegistry registry(dir.filePath("db"));
        ASSERT_TRUE(registry.bootstrap(c.target, writeJob(dir, "job.plist", job)));
        QString domainFolder = c.target;
        // The registry's folder for a domain has its slash replaced: gui/12345 is kept in
        // db/gui_12345.
        domainFolder.replace('/', '_');
        const QString record = dir.filePath("db/" + domainFolder + "/com.example.watch.plist");
        // Without this check a changed folder layout would let the refusals below pass merely
        // because no record was where the case spoils it.
        ASSERT_TRUE(QFileInfo::exists(record));
        if (c.spoil)
            c.spoil(record, dir.path());
        // Declared outside the lambda so that the answer can be checked once the timed call is
        // over.
        std::optional<JobRegistry::Job> printed;
        EXPECT_TRUE(returnsPromptly([&] { printed = registry.print(QString(c.target) + "/com.example.watch"); },
                                    {record}));
        EXPECT_EQ(printed.has_value(), c.printed);
    }
}

// No link on the way to a record, at or above the registry folder, lets a load or a removal reach
// outside the registry.
TEST(JobRegistry, LoadsAndRemovesNothingThroughALinkedFolder)
{
    const QVariantMap job{{"Label", "com.example.watch"}, {"ProgramArguments", QStringList{"/bin/watcher"}}};
    // In each case the linked folder and the rest beyond it together make base/db/system. With
    // base/db as the link, for instance, the domain folder would be outside/system.
    const struct {
        const char* name;
        const char* linked; // a folder of the registry's path, made a link to "outside"
        const char* beyond; // where the domain folder then is inside "outside"
    } cases[] = {{"domain folder", "base/db/system", ""},
                 {"registry folder", "base/db", "system"},
                 {"folder above it", "base", "db/system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside");
        ASSERT_TRUE(QDir().mkpath(outside));
        // Creates only the folders above the link, as the link has to take the place of the folder
        // itself.
        QDir().mkpath(QFileInfo(dir.filePath(c.linked)).path());
        ASSERT_TRUE(makeLink(outside, dir.filePath(c.linked)));
        JobRegistry registry(dir.filePath("base/db"));
        const QString plist = writeJob(dir, "job.plist", job);
        QString error;
        EXPECT_FALSE(registry.bootstrap("system", plist, &error));
        // Hidden entries are listed too, so a temporary file left by the refused load would also
        // show.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{})
            << error.toStdString();

        // A record placed beyond the link stays.
        const QString beyond = outside + "/" + c.beyond;
        ASSERT_TRUE(QDir().mkpath(beyond));
        // This is a valid record in the very place the link leads to, so print or bootout would
        // find it if either followed the link.
        QFile::copy(plist, beyond + "/com.example.watch.plist");
        EXPECT_FALSE(registry.print("system/com.example.watch"));
        EXPECT_FALSE(registry.bootout("system/com.example.watch"));
        EXPECT_TRUE(QFileInfo::exists(beyond + "/com.example.watch.plist"));
    }
}

namespace {
// Creates the folders above the file as needed. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

// The stand-in's seat file and session record give the user they name; the user database names a
// known id. (The superuser counts here only because the first person's id is set to 0.)
TEST(ConsoleUserSource, ReadsTheActiveUserOfTheSeatFile)
{
    QTemporaryDir dir;
    const QString seat = dir.filePath("seats/seat0");
    ConsoleUserSource source(seat, 0);
    // The same source is asked again after each change of the files below, so it has to read them
    // anew on each call and not remember an answer.
    EXPECT_FALSE(source.current()); // no file
    ASSERT_TRUE(ConsoleUserSource::writeSeatFile(seat, ConsoleUser{0, "root"}));
    EXPECT_EQ(source.current(), (ConsoleUser{0, "root"}));
    ASSERT_TRUE(ConsoleUserSource::writeSeatFile(seat, std::nullopt));
    EXPECT_FALSE(source.current());
    // Real logind files: the name comes from the user database.
    writeText(seat, "# This is private data. Do not parse.\nIS_SEAT0=1\nACTIVE=c2\nACTIVE_UID=0\nSESSIONS=c2\nUIDS=0\n");
    // The session record is looked up by the seat's ACTIVE value, in a sessions folder beside the
    // seat's own: seats/seat0 with ACTIVE=c2 leads to sessions/c2.
    writeText(dir.filePath("sessions/c2"), "# This is private data. Do not parse.\nUID=0\nUSER=root\nACTIVE=1\n"
                                           "IS_DISPLAY=1\nSTATE=active\nREMOTE=0\nTYPE=wayland\nCLASS=user\n");
    EXPECT_EQ(source.current(), (ConsoleUser{0, "root"}));
}

// Only a person's session is a console user: an account below the first person's id, the login
// screen's greeter, a lock screen, a background session or a session without its record is nobody.
TEST(ConsoleUserSource, OnlyAPersonsSessionIsAConsoleUser)
{
    const struct {
        const char* name;
        // The source below takes 1000 as the first person's id. The limit itself counts as a
        // person and 999 does not.
        uint uid;
        const char* active;
        const char* sessionClass; // nullptr: no session record
        bool isConsoleUser;
    } cases[] = {
        {"a person's session", 1000, "c1", "user", true},
        {"a system account", 999, "c1", "user", false},
        {"the superuser", 0, "c1", "user", false},
        {"the login screen", 1000, "c1", "greeter", false},
        {"a lock screen", 1000, "c1", "lock-screen", false},
        {"a background session", 1000, "c1", "background", false},
        {"no class", 1000, "c1", "", false},
        {"no session record", 1000, "c1", nullptr, false},
        {"a session name that climbs out", 1000, "../elsewhere", "user", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString seat = dir.filePath("seats/seat0");
        // The seat file claims CLASS=user in all cases, so the refusals show that the class has to
        // come from the session record.
        writeText(seat, QByteArray("ACTIVE=") + c.active + "\nACTIVE_UID=" + QByteArray::number(c.uid)
                            + "\nUSER=maya\nCLASS=user\n");
        // For "../elsewhere" this puts a record with class "user" beside the sessions folder. The
        // case is refused for its name, not because the record is absent.
        if (c.sessionClass)
            writeText(dir.filePath(QString("sessions/") + c.active), QByteArray("CLASS=") + c.sessionClass + "\n");
        const auto user = ConsoleUserSource(seat, 1000).current();
        EXPECT_EQ(user.has_value(), c.isConsoleUser);
    }
}

TEST(ConsoleUserSource, FirstPersonsIdComesFromLoginDefs)
{
    // The commented-out value 10 must be passed over in favour of 500. A file without the setting,
    // a value that is no number and a missing file all give 1000; as the first case expects 1000
    // too, the second is the one that proves the file is read.
    const struct {
        const char* text; // nullptr: no file
        uid_t expected;
    } cases[] = {
        {"UID_MIN\t\t\t 1000\nUID_MAX 60000\n", 1000},
        {"# UID_MIN 10\nUID_MIN 500\n", 500},
        {"UID_MAX 60000\n", 1000},
        {"UID_MIN many\n", 1000},
        {nullptr, 1000},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        if (c.text)
            writeText(dir.filePath("login.defs"), c.text);
        EXPECT_EQ(ConsoleUserSource::minimumUidFrom(dir.filePath("login.defs")), c.expected) << (c.text ? c.text : "none");
    }
}
