/*
 * Checks a settings store kept in a property list file, using real files in a temporary folder. A
 * test typically changes values through one Defaults object, then looks at the result from three
 * sides: that object's memory, a second object on the same path and a direct read of the file.
 * Failed writes are provoked with a process-wide file size limit, and damaged files are written
 * byte by byte. Since a change stays in memory when its write fails, several tests depend on the
 * exact order of failed writes, other writers' updates and later successful writes.
 */
#include "PlatformTestHelpers.h"

#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include "support/QmlWarningGuard.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cmath>
#include <limits>
#include <thread>

using platform::Defaults;

namespace {

// Equal values of the same types all the way down (QVariant's == would let an int equal a qint64).
testing::AssertionResult sameTree(const QVariant& actual, const QVariant& expected)
{
    // Types are compared first, at each level, so qint64(1) and true differ here even where
    // QVariant could convert one into the other.
    if (actual.typeId() != expected.typeId())
        return testing::AssertionFailure() << "type " << actual.typeName() << ", expected " << expected.typeName();
    if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // The sizes must agree before the loop indexes both lists.
        if (a.size() != e.size())
            return testing::AssertionFailure() << a.size() << " items, expected " << e.size();
        // Each level adds its own position as the recursion returns, so the innermost comes first:
        // a difference in the second item under key "a" reads "at [1] at .a".
        for (qsizetype i = 0; i < e.size(); ++i)
            if (auto r = sameTree(a[i], e[i]); !r)
                return r << " at [" << i << "]";
        return testing::AssertionSuccess();
    }
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // QVariantMap keeps its keys sorted, so the key lists can be compared directly. After this
        // check, value() below cannot stand in for a missing key.
        if (a.keys() != e.keys())
            return testing::AssertionFailure() << "keys " << a.keys().join(',').toStdString();
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            if (auto r = sameTree(a.value(it.key()), it.value()); !r)
                return r << " at ." << it.key().toStdString();
        return testing::AssertionSuccess();
    }
    if (actual != expected)
        return testing::AssertionFailure() << actual.toString().toStdString() << ", expected "
                                           << expected.toString().toStdString();
    return testing::AssertionSuccess();
}

// Makes every write of this process beyond `bytes` into a file fail with EFBIG (rather than a
// signal) while it lives: a disk filling up in the middle of a write.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, including other threads and unrelated files, so keep
    // the object in the smallest scope that contains the write meant to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. It must be ignored before the limit is lowered, so
        // that an oversized write returns an error instead.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Lowers just the soft limit. The hard limit stays as saved, which lets the destructor
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler comes back; the other order would leave a
        // moment in which a write could end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // A copy would restore the saved limit and handler a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

// GoogleTest makes a new fixture for each test, so each starts with its own empty root folder and
// no domain file.
class DefaultsTest : public testing::Test
{
protected:
    // The folder does not exist yet: the first write must create it.
    QString path() const { return m_root.filePath("Library/Preferences/com.example.vesk.plist"); }
    QDir folder() const { return QFileInfo(path()).dir(); }

    // A missing or unreadable file gives an empty array, just like an empty file. Tests that care
    // about the difference check for existence separately.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Puts bytes in place without going through Defaults, to stand for a file that something else
    // wrote or damaged.
    void writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(folder().path());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Hidden files are included so that a leftover temporary file shows up whatever its name.
    // Sorting by name makes two listings comparable.
    QStringList files() const { return folder().entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(DefaultsTest, EveryKindOfValueSurvivesAnotherObjectReadingTheFile)
{
    QByteArray everyByte;
    // Covers bytes that are not valid text, which an XML file cannot hold as they are.
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // The values already have the types that reading gives back, such as qint64 and not int,
    // because sameTree compares types too. The explicit length of 3 keeps the NUL bytes, and the
    // dates carry milliseconds that must survive.
    const QVariantMap values{
        {"bool true", true},
        {"bool false", false},
        {"integer", qint64(42)},
        {"negative", qint64(-42)},
        {"int64 min", std::numeric_limits<qint64>::min()},
        {"int64 max", std::numeric_limits<qint64>::max()},
        {"double", 0.1},
        {"huge double", -1.5e300},
        {"string", QString::fromUtf8("Grüße 日本語 😀 <&>")},
        {"empty string", QString("")},
        {"data with NUL", QByteArray("\0x\0", 3)},
        {"every byte", everyByte},
        {"empty data", QByteArray("")},
        {"date", utc(2024, 2, 29, 13, 45, 12, 345)},
        {"date before 2001", utc(1999, 12, 31, 23, 59, 59, 999)},
        {"nested array", QVariantList{qint64(1), QVariantList{QString("x"), QVariantList{}}, 2.5}},
        {"nested dictionary",
         QVariantMap{{"a", QVariantMap{{"b", QVariantList{true, utc(2030, 1, 1, 0, 0, 0, 1)}}}}, {"", QVariantMap{}}}},
    };
    {
        // The inner scope destroys the writer before the reader exists, so what is read can have
        // come from nowhere but the file.
        Defaults writer("com.example.vesk", path());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ASSERT_TRUE(writer.set(it.key(), it.value())) << it.key().toStdString();
    }
    EXPECT_TRUE(fileBytes().startsWith("<?xml")) << "domain files are XML";

    Defaults reader("com.example.vesk", path());
    EXPECT_EQ(reader.keys(), values.keys());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(sameTree(reader.value(it.key()), it.value())) << it.key().toStdString();
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), values));
}

TEST_F(DefaultsTest, ValuesAreKeptInThePropertyListTypesTheFileGivesBack)
{
    // set() converts on the way in: int and unsigned become qint64, float becomes double, a string
    // list becomes a variant list and a hash becomes a map. 0.5 is exact in both float and double,
    // so equality holds.
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("int", 7));
    ASSERT_TRUE(defaults.set("list", QStringList{"a", "b"}));
    ASSERT_TRUE(defaults.set("hash", QVariantHash{{"k", 1u}}));
    ASSERT_TRUE(defaults.set("float", 0.5f));
    const QVariantMap expected{{"int", qint64(7)},
                               {"list", QVariantList{QString("a"), QString("b")}},
                               {"hash", QVariantMap{{"k", qint64(1)}}},
                               {"float", 0.5}};
    // The first check looks at the writer's memory and the second at the file. Both must give the
    // same types, or a value would change type after a restart.
    EXPECT_TRUE(sameTree(defaults.dictionaryRepresentation(), expected));
    EXPECT_TRUE(sameTree(Defaults("d", path()).dictionaryRepresentation(), expected));
}

TEST_F(DefaultsTest, InvalidValueOrRemoveDeletesTheKeyFromTheFile)
{
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("a", 1));
    ASSERT_TRUE(defaults.set("b", 2));
    ASSERT_TRUE(defaults.set("c", 3));
    // An invalid QVariant means "no value" and removes the key, just as remove() does.
    EXPECT_TRUE(defaults.set("a", QVariant()));
    EXPECT_TRUE(defaults.remove("b"));
    // Removing an absent key succeeds, because the wanted state already holds.
    EXPECT_TRUE(defaults.remove("never there"));
    EXPECT_EQ(defaults.keys(), QStringList{"c"});
    EXPECT_FALSE(defaults.value("a").isValid());
    EXPECT_EQ(Defaults("d", path()).keys(), QStringList{"c"});
}

TEST_F(DefaultsTest, AValueTheFileAlreadyHoldsIsNotWrittenAgain)
{
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("flag", true));
    // Every write replaces the file: a new file (another inode) is a write.
    struct stat before {};
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &before), 0);
    EXPECT_TRUE(defaults.set("flag", true));
    // A removal with nothing to remove must not touch the file either; the inode comparison below
    // covers both calls.
    EXPECT_TRUE(defaults.remove("never there"));
    struct stat after {};
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same value rewrote the domain";

    // Another value, or the same number as another type, is written.
    EXPECT_TRUE(defaults.set("flag", 1));
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &after), 0);
    // The new file is created while the old one still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_NE(Defaults("d", path()).value("flag").typeId(), QMetaType::Bool);
}

TEST_F(DefaultsTest, AWriteInterruptedMidwayLeavesTheOldFileAndKeepsTheValueInMemory)
{
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("setting", QString("old value")));
    const QByteArray before = fileBytes();
    const QStringList filesBefore = files();

    // Collects the warnings from here on, so the failed write can be checked for exactly one line
    // in the log.
    QmlWarningGuard warnings;
    {
        // 16 bytes do not even hold the XML declaration, so the write is sure to break off
        // partway.
        FileSizeLimit limit(16);
        EXPECT_FALSE(defaults.set("setting", QString("a new value that makes the file longer")));
    }
    EXPECT_EQ(warnings.warnings().size(), 1) << warnings.warnings().join('\n').toStdString();

    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(files(), filesBefore) << "no temporary file left behind";
    // Disk and memory disagree on purpose after a failed write: the file keeps the old value,
    // while this object goes on giving the new one.
    const auto onDisk = platform::readPersistentDomain(path());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->value("setting"), QString("old value"));
    EXPECT_EQ(defaults.string("setting"), QString("a new value that makes the file longer"));

    // The next write that succeeds saves the earlier change too.
    ASSERT_TRUE(defaults.set("other", 2));
    Defaults reread("d", path());
    EXPECT_EQ(reread.string("setting"), QString("a new value that makes the file longer"));
    EXPECT_EQ(reread.integer("other"), 2);
}

TEST_F(DefaultsTest, UnreadableFileReadsAsEmptyAndIsSetAsideNotOverwritten)
{
    const QByteArray xml = *platform::plist::toXml(QVariantMap{{"a", 1}, {"b", QString("two")}});
    const QByteArray binary = *platform::plist::toBinary(QVariantMap{{"a", 1}, {"b", QString("two")}});
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The rows cover bytes in no known format, files cut short in both formats, and well-formed
    // property lists whose root is not a dictionary. All of them count as unreadable for a domain.
    const Case cases[] = {
        {"garbage", QByteArray("\x00\xffnot a property list\x01", 23)},
        {"empty file", ""},
        {"truncated XML", xml.left(xml.size() / 2)},
        {"truncated binary", binary.left(binary.size() - 5)},
        {"root is an array", *platform::plist::toXml(QVariantList{1, 2})},
        {"root is a string", *platform::plist::toBinary(QString("text"))},
    };
    // Matches the whole name: the file name, ".corrupt." and a UTC time such as 20240229T134512Z.
    // A numbered suffix would not match, so the first-choice name must have been used.
    const QRegularExpression asideName(QRegularExpression::anchoredPattern(
        QStringLiteral("com\\.example\\.vesk\\.plist\\.corrupt\\.\\d{8}T\\d{6}Z")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the set-aside copy of the previous row, which would otherwise upset the count of
        // two files below.
        folder().removeRecursively();
        writeFile(c.bytes);

        // Installed before the Defaults object, so that a warning given while loading is counted
        // as well.
        QmlWarningGuard warnings;
        Defaults defaults("d", path());
        EXPECT_TRUE(defaults.keys().isEmpty());
        // The file is met again here, yet the total stays at one warning: repeated reads of the
        // same damaged file do not fill the log.
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(warnings.warnings().size(), 1) << "one line per unreadable file";
        EXPECT_EQ(fileBytes(), c.bytes) << "reading leaves the file alone";

        // The first write is what moves the damaged file aside; until then it stays where it was.
        ASSERT_TRUE(defaults.set("fresh", true));
        const QStringList names = files();
        ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
        // One of the two names is the new domain file, so the other must be the copy.
        const QString aside = names[0] == "com.example.vesk.plist" ? names[1] : names[0];
        EXPECT_TRUE(asideName.match(aside).hasMatch()) << aside.toStdString();
        QFile kept(folder().filePath(aside));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        // Nothing is salvaged from the damaged file: the new domain holds just the key set after
        // it.
        EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), QVariantMap{{"fresh", true}}));
    }
}

TEST_F(DefaultsTest, SettingAsideNeverOverwritesAnEarlierCopy)
{
    // Whatever second the write lands in, its first-choice name is taken.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList decoys;
    // Takes the names for this second and the next two. If the loop starts at 13:45:12, the names
    // for 12, 13 and 14 exist, so a write within that time finds its name in use.
    for (int s = 0; s < 3; ++s)
        decoys << QFileInfo(path()).fileName() + ".corrupt." + now.addSecs(s).toString("yyyyMMdd'T'HHmmss'Z'");
    writeFile("damaged");
    for (const QString& name : decoys) {
        QFile decoy(folder().filePath(name));
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        // Each decoy contains its own name, so an overwritten one can be recognised afterwards.
        decoy.write(name.toUtf8());
    }

    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("fresh", true));

    // Leaves the one file that was neither a decoy nor the domain file, which must be the copy set
    // aside.
    const QStringList added = [&] {
        QStringList names = files();
        for (const QString& name : decoys)
            names.removeAll(name);
        names.removeAll(QFileInfo(path()).fileName());
        return names;
    }();
    ASSERT_EQ(added.size(), 1) << files().join(' ').toStdString();
    // With the plain name taken, numbering starts at 2.
    EXPECT_TRUE(added[0].endsWith("Z-2")) << added[0].toStdString();
    QFile aside(folder().filePath(added[0]));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("damaged"));
    for (const QString& name : decoys) {
        QFile decoy(folder().filePath(name));
        ASSERT_TRUE(decoy.open(QIODevice::ReadOnly));
        EXPECT_EQ(decoy.readAll(), name.toUtf8());
    }
}

// Two objects on one file stand for two processes sharing a domain.
TEST_F(DefaultsTest, TwoWritersOnOneFileKeepEachOthersKeys)
{
    // Both objects exist before the file does, so neither can know the other's keys without
    // reading the file again.
    Defaults app("d", path());
    Defaults daemon("d", path());

    ASSERT_TRUE(app.set("fromApp", 1));
    ASSERT_TRUE(daemon.set("fromDaemon", 2));
    ASSERT_TRUE(app.set("fromAppAgain", 3));
    // The daemon's object never set this key, but it re-read the file while writing, so the
    // removal takes effect and leaves the other keys alone.
    ASSERT_TRUE(daemon.remove("fromApp"));
    ASSERT_TRUE(daemon.set("shared", QString("daemon")));
    ASSERT_TRUE(app.set("shared", QString("app")));

    // fromApp is gone, and shared holds the value of whichever write came last.
    const QVariantMap expected{
        {"fromDaemon", qint64(2)}, {"fromAppAgain", qint64(3)}, {"shared", QString("app")}};
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), expected));
    EXPECT_TRUE(sameTree(app.dictionaryRepresentation(), expected)) << "the writer reloaded first";

    // The app wrote last, so the daemon's memory is behind until it synchronizes; no notice passes
    // between the two objects.
    EXPECT_TRUE(daemon.synchronize());
    EXPECT_TRUE(sameTree(daemon.dictionaryRepresentation(), expected));
}

TEST_F(DefaultsTest, AnUnsavedChangeSurvivesAnotherWritersUpdate)
{
    Defaults app("d", path());
    Defaults daemon("d", path());
    ASSERT_TRUE(app.set("base", 1));
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(app.set("unsaved", QString("kept in memory")));
    }
    // The daemon knows nothing of the unsaved key and writes a file holding just base and
    // fromDaemon.
    ASSERT_TRUE(daemon.set("fromDaemon", 2));

    // Re-reading brings in the other writer's key without losing the change not yet written...
    EXPECT_TRUE(app.synchronize()) << "and the change is written now";
    EXPECT_EQ(app.integer("fromDaemon"), 2);
    EXPECT_EQ(app.string("unsaved"), QString("kept in memory"));
    // ...which is then in the file for everyone.
    const QVariantMap expected{{"base", qint64(1)}, {"unsaved", QString("kept in memory")}, {"fromDaemon", qint64(2)}};
    // The three keys come from two objects: the pending change was merged into the daemon's newer
    // file and did not replace it.
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), expected));

    // The same when the next write, rather than synchronize, meets the other writer's file.
    {
        FileSizeLimit limit(16);
        // A removal that fails to reach the disk is remembered too. The file still has base, and
        // the daemon's next write keeps it there.
        EXPECT_FALSE(app.remove("base"));
    }
    ASSERT_TRUE(daemon.set("later", 3));
    // Writing "last" also applies the pending removal to the file just re-read, so base disappears
    // while the daemon's "later" stays.
    ASSERT_TRUE(app.set("last", 4));
    const QVariantMap final{{"unsaved", QString("kept in memory")},
                            {"fromDaemon", qint64(2)},
                            {"later", qint64(3)},
                            {"last", qint64(4)}};
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), final));
}

TEST_F(DefaultsTest, RemovePersistentDomainForgetsEverythingAndDeletesTheFile)
{
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("a", 1));
    ASSERT_TRUE(defaults.set("b", QString("x")));

    EXPECT_TRUE(defaults.removePersistentDomain());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(defaults.keys().isEmpty());
    EXPECT_FALSE(defaults.contains("a"));
    // An absent file gives no value at all, which differs from an empty dictionary.
    EXPECT_FALSE(platform::readPersistentDomain(path()));
    EXPECT_TRUE(defaults.removePersistentDomain()) << "nothing to delete is fine";

    // The object stays usable after the domain is removed: the next write creates the file again,
    // without the old keys.
    ASSERT_TRUE(defaults.set("c", 3));
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()), QVariantMap{{"c", qint64(3)}}));
}

TEST_F(DefaultsTest, ScalarReadsConvertLikeUserDefaults)
{
    struct Case {
        const char* name;
        QVariant stored; // invalid: absent
        bool asBool;
        qint64 asInteger;
        double asDouble;
        // Empty means the value has no text form, which is not the same as an empty string; the
        // row for empty text expects a present "".
        std::optional<QString> asString;
    };
    const qint64 max64 = std::numeric_limits<qint64>::max();
    // Reals are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, while 1e30 stops at the
    // largest qint64. As a bool a real is true unless zero: 0.25 is true although its integer is
    // 0. "YES" is true but has no numeric value, so its integer is 0. Data, dates and containers
    // give false and zero even where the bytes spell "1".
    const Case cases[] = {
        {"absent", QVariant(), false, 0, 0.0, std::nullopt},
        {"true", true, true, 1, 1.0, "1"},
        {"false", false, false, 0, 0.0, "0"},
        {"zero", qint64(0), false, 0, 0.0, "0"},
        {"negative integer", qint64(-3), true, -3, -3.0, "-3"},
        {"real", 2.9, true, 2, 2.9, "2.9"},
        {"negative real", -2.9, true, -2, -2.9, "-2.9"},
        {"small real", 0.25, true, 0, 0.25, "0.25"},
        {"zero real", 0.0, false, 0, 0.0, "0"},
        {"huge real", 1e30, true, max64, 1e30, "1e+30"},
        {"YES", QString("YES"), true, 0, 0.0, "YES"},
        {"yes", QString("yes"), true, 0, 0.0, "yes"},
        {"True", QString("True"), true, 0, 0.0, "True"},
        {"1", QString("1"), true, 1, 1.0, "1"},
        {"0", QString("0"), false, 0, 0.0, "0"},
        {"NO", QString("NO"), false, 0, 0.0, "NO"},
        {"padded number", QString(" 42 "), true, 42, 42.0, " 42 "},
        {"negative text", QString("-12"), true, -12, -12.0, "-12"},
        {"real text", QString("3.75"), true, 3, 3.75, "3.75"},
        {"words", QString("abc"), false, 0, 0.0, "abc"},
        {"empty text", QString(""), false, 0, 0.0, ""},
        {"data", QByteArray("1"), false, 0, 0.0, std::nullopt},
        {"date", utc(2024, 1, 1, 0, 0, 0), false, 0, 0.0, std::nullopt},
        {"array", QVariantList{1}, false, 0, 0.0, std::nullopt},
        {"dictionary", QVariantMap{{"k", 1}}, false, 0, 0.0, std::nullopt},
    };
    // One object and one key serve all rows, so each row also replaces a value of another type.
    Defaults defaults("d", path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row stores an invalid value while the key is absent, which succeeds and leaves
        // it absent.
        ASSERT_TRUE(defaults.set("key", c.stored));
        EXPECT_EQ(defaults.contains("key"), c.stored.isValid());
        EXPECT_EQ(defaults.boolValue("key"), c.asBool);
        EXPECT_EQ(defaults.integer("key"), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleValue("key"), c.asDouble);
        EXPECT_EQ(defaults.string("key"), c.asString);
    }
}

TEST_F(DefaultsTest, ObjectReadsGiveOnlyTheirOwnType)
{
    struct Case {
        const char* name;
        QVariant stored;
        // At most one of these is true in a row, since object reads do not convert between types.
        bool isData, isDate, isArray, isDictionary;
        std::optional<QStringList> asStringArray;
    };
    // A string array needs a string in each place: one number among them gives no result, while an
    // empty array gives an empty list. The mixed array is still readable as a plain array.
    const Case cases[] = {
        {"data", QByteArray("x"), true, false, false, false, std::nullopt},
        {"date", utc(2024, 1, 1, 0, 0, 0, 5), false, true, false, false, std::nullopt},
        {"strings", QStringList{"a", "b"}, false, false, true, false, QStringList{"a", "b"}},
        {"empty array", QVariantList{}, false, false, true, false, QStringList{}},
        {"mixed array", QVariantList{QString("a"), 1}, false, false, true, false, std::nullopt},
        {"dictionary", QVariantMap{{"k", QString("v")}}, false, false, false, true, std::nullopt},
        {"text", QString("a"), false, false, false, false, std::nullopt},
        {"absent", QVariant(), false, false, false, false, std::nullopt},
    };
    Defaults defaults("d", path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(defaults.set("key", c.stored));
        EXPECT_EQ(defaults.data("key").has_value(), c.isData);
        EXPECT_EQ(defaults.date("key").has_value(), c.isDate);
        EXPECT_EQ(defaults.array("key").has_value(), c.isArray);
        EXPECT_EQ(defaults.dictionary("key").has_value(), c.isDictionary);
        EXPECT_EQ(defaults.stringArray("key"), c.asStringArray);
    }
    // The table checks just the presence of these values; here the content is compared too, down
    // to the 5 milliseconds.
    ASSERT_TRUE(defaults.set("key", utc(2024, 1, 1, 0, 0, 0, 5)));
    EXPECT_EQ(defaults.date("key"), utc(2024, 1, 1, 0, 0, 0, 5));
    ASSERT_TRUE(defaults.set("key", QVariantMap{{"k", QString("v")}}));
    EXPECT_EQ(defaults.dictionary("key"), (QVariantMap{{"k", QString("v")}}));
}

TEST_F(DefaultsTest, ValuesThatAreNotPropertyListsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        QVariant value;
    };
    // Values are checked all the way down, so a colour inside a dictionary spoils the whole
    // dictionary. An invalid QVariant removes the key at the top level but is refused inside an
    // array, where it has no form. The largest quint64 does not fit a qint64, and XML 1.0 does not
    // allow the bell character.
    const Case cases[] = {
        {"URL", QUrl("https://example.com")},
        {"colour inside a dictionary", QVariantMap{{"c", QColor(Qt::blue)}}},
        {"empty QVariant inside an array", QVariantList{1, QVariant()}},
        {"invalid date", QDateTime()},
        {"unsigned beyond qint64", std::numeric_limits<quint64>::max()},
        {"text XML cannot carry", QString("bell\x07")},
    };
    Defaults defaults("d", path());
    ASSERT_TRUE(defaults.set("key", QString("before")));
    const QByteArray before = fileBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tried on an existing and on a new key: the old value must stay and the new key must not
        // appear, in memory or in the file.
        EXPECT_FALSE(defaults.set("key", c.value));
        EXPECT_FALSE(defaults.set("new key", c.value));
        EXPECT_EQ(defaults.string("key"), QString("before"));
        EXPECT_FALSE(defaults.contains("new key"));
        EXPECT_EQ(fileBytes(), before);
    }
    // A refused value is not kept as a pending change, unlike one whose write failed; otherwise
    // each later write would fail on it again.
    EXPECT_TRUE(defaults.set("still writable", 1)) << "a refused value must not block later writes";
}

TEST_F(DefaultsTest, BinaryDomainFileIsReadAndRewrittenAsXml)
{
    writeFile(*platform::plist::toBinary(QVariantMap{{"language", QString("de")}, {"count", 5}}));
    Defaults defaults("d", path());
    EXPECT_EQ(defaults.string("language"), QString("de"));
    // Changing one key rewrites the whole file, so language has to be carried over from the binary
    // form into the XML.
    ASSERT_TRUE(defaults.set("count", 6));
    EXPECT_TRUE(fileBytes().startsWith("<?xml"));
    EXPECT_TRUE(sameTree(*platform::readPersistentDomain(path()),
                         QVariantMap{{"language", QString("de")}, {"count", qint64(6)}}));
    EXPECT_EQ(files(), QStringList{"com.example.vesk.plist"}) << "a readable file is not set aside";
}

TEST_F(DefaultsTest, ReadPersistentDomainReportsWhyItCannotRead)
{
    QString error;
    // Neither the file nor its folder exists yet, and that must be reported with a text as well.
    EXPECT_FALSE(platform::readPersistentDomain(path(), &error));
    EXPECT_FALSE(error.isEmpty());
    // This is a well-formed property list, so the parser has no complaint; the error must come
    // from the check of the root's type.
    writeFile(*platform::plist::toXml(QVariantList{}));
    error.clear();
    EXPECT_FALSE(platform::readPersistentDomain(path(), &error));
    EXPECT_TRUE(error.contains("not a dictionary")) << error.toStdString();
}

TEST_F(DefaultsTest, ReadersOnOtherThreadsRunAlongsideWrites)
{
    Defaults defaults("d", path());
    // Set before the threads start, so a reader never legitimately finds the key absent. An ASSERT
    // that failed once they run would return with unjoined threads, which ends the program.
    ASSERT_TRUE(defaults.set("language", QString("en")));
    std::atomic<bool> done{false};
    // The readers just count, and the main thread checks the total after they are joined.
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!done.load()) {
                const auto language = defaults.string("language");
                // The acceptable values are "en" and the "lang0" to "lang39" that the loop writes;
                // anything else means a read caught a half-made change.
                if (!language || !(*language == "en" || language->startsWith("lang")))
                    ++badReads;
                // The results are ignored: these calls are here to read the whole map and a
                // changing key while writes go on.
                defaults.dictionaryRepresentation();
                defaults.integer("counter");
            }
        });
    for (int i = 0; i < 40; ++i) {
        defaults.set("language", QString("lang%1").arg(i));
        defaults.set("counter", i);
    }
    // Must come before the joins, because the readers loop until they see it.
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(badReads.load(), 0);
    // Counting starts at 0, so the last of the 40 rounds stores 39, and a new object must find it
    // in the file.
    EXPECT_EQ(Defaults("d", path()).integer("counter"), 39);
}

// Observers hear of every change of the values, whichever road made it, and of nothing else; they may
// read and write the domain while they are told.
TEST_F(DefaultsTest, ObserversHearEveryChangeAndNothingElse)
{
    Defaults defaults("com.example.vesk", path());
    Defaults other("com.example.vesk", path());
    int calls = 0;
    QString seen;
    // The callback reads from the object that is notifying it, so it must not be called while a
    // lock that string() needs is held.
    const platform::ObserverToken token = defaults.addChangeObserver([&] {
        ++calls;
        seen = defaults.string("language").value_or("-");
    });
    // The rows build on each other and must stay in this order. A batch of two changed keys makes
    // one call, not two. Another object's write is noticed only when synchronize reads it back.
    // Changing a different key still calls the observer, and "seen" then keeps its text because
    // language is the same.
    const struct {
        const char* what;
        std::function<void()> change;
        int calls;
        const char* seen;
    } steps[] = {
        {"a new value", [&] { defaults.set("language", "ar"); }, 1, "ar"},
        {"the same value", [&] { defaults.set("language", "ar"); }, 0, "ar"},
        {"another key", [&] { defaults.set("other", true); }, 1, "ar"},
        {"several at once", [&] { defaults.set(QVariantMap{{"language", "fr"}, {"other", false}}); }, 1, "fr"},
        {"the same several", [&] { defaults.set(QVariantMap{{"language", "fr"}}); }, 0, "fr"},
        {"a removal", [&] { defaults.remove("language"); }, 1, "-"},
        {"a removal of nothing", [&] { defaults.remove("language"); }, 0, "-"},
        {"a synchronize with nothing new", [&] { defaults.synchronize(); }, 0, "-"},
        {"another object's write, read back", [&] { other.set("language", "de"); defaults.synchronize(); }, 1, "de"},
        {"the domain removed", [&] { defaults.removePersistentDomain(); }, 1, "-"},
        {"the empty domain removed", [&] { defaults.removePersistentDomain(); }, 0, "-"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The count starts afresh for each step, but "seen" does not: a step without a call must
        // leave the text from before.
        calls = 0;
        step.change();
        EXPECT_EQ(calls, step.calls);
        EXPECT_EQ(seen, QString::fromLatin1(step.seen));
    }

    // An observer that writes is told of its own write once more, and nothing locks up.
    int nested = 0;
    const platform::ObserverToken writer = defaults.addChangeObserver([&] {
        // Writes on the first call only, so the observer does not keep answering itself.
        if (++nested == 1)
            defaults.set("echo", true);
    });
    defaults.set("language", "ja");
    // Setting language makes the first call, and the echo written inside it makes the second. The
    // domain was emptied above, so echo is a real change.
    EXPECT_EQ(nested, 2);
    EXPECT_TRUE(defaults.boolValue("echo"));
}
