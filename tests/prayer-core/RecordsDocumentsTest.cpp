#include "prayer-core/PrayerDocuments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

PrayerSettings london()
{
    PrayerSettings s;
    s.method = CalculationMethod::muslimWorldLeague;
    s.madhab = Madhab::standard;
    s.latitude = 51.5072;
    s.longitude = -0.1276;
    s.timeZoneId = QStringLiteral("Europe/London");
    s.cityLabel = QStringLiteral("London");
    s.language = QStringLiteral("en");
    return s;
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct Folder {
    QTemporaryDir root;
    // Not yet created: the first write makes it.
    QString directory = root.path() + QStringLiteral("/Application Support/VeskRuzav/Prayer");
};

} // namespace

TEST(RecordsDocuments, TheFirstWriteCreatesTheFolderAndTheReaderSeesTheDocuments)
{
    Folder f;
    EXPECT_FALSE(prayer::readSettingsDocument(f.directory));
    EXPECT_TRUE(prayer::readMonthsDocument(f.directory).isEmpty());
    EXPECT_FALSE(prayer::readStampDocument(f.directory));

    const QList<HijriMonth> months{{9, QStringLiteral("Ramadan"), QStringLiteral("2024-03-11"),
                                    QStringLiteral("2024-04-09"), QStringLiteral("1445")}};
    prayer::writeDocument(f.directory, QString::fromLatin1(prayer::settingsFileName), london().encoded());
    prayer::writeDocument(f.directory, QString::fromLatin1(prayer::monthsFileName), prayer::encodeMonths(months));
    prayer::writeDocument(f.directory, QString::fromLatin1(prayer::feedStampFileName),
                          prayer::encodeStamp(QStringLiteral("2024-03 \"v2\" \u0631\u0645\u0636\u0627\u0646")));

    EXPECT_TRUE(QFile::exists(f.directory + QStringLiteral("/prayer_settings.json")));
    EXPECT_EQ(prayer::readSettingsDocument(f.directory), london());
    EXPECT_EQ(prayer::readMonthsDocument(f.directory), months);
    EXPECT_EQ(prayer::readStampDocument(f.directory), QStringLiteral("2024-03 \"v2\" \u0631\u0645\u0636\u0627\u0646"));
    // No temporary file is left beside the documents.
    EXPECT_EQ(QDir(f.directory).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // Nothing removes the document: the reader then sees nothing set.
    prayer::writeDocument(f.directory, QString::fromLatin1(prayer::settingsFileName), std::nullopt);
    EXPECT_FALSE(QFile::exists(f.directory + QStringLiteral("/prayer_settings.json")));
    EXPECT_FALSE(prayer::readSettingsDocument(f.directory));
    // Removing what is not there, or writing where no folder can be made, is no error.
    prayer::writeDocument(f.directory, QString::fromLatin1(prayer::settingsFileName), std::nullopt);
    putFile(f.root.path() + QStringLiteral("/blocker"), "x");
    prayer::writeDocument(f.root.path() + QStringLiteral("/blocker/Prayer"), QStringLiteral("x"), QByteArray("[]"));
}

TEST(RecordsDocuments, UnreadableDocumentsReadAsNothingSet)
{
    Folder f;
    ASSERT_TRUE(QDir().mkpath(f.directory));
    const QString settings = prayer::documentPath(f.directory, QString::fromLatin1(prayer::settingsFileName));
    const QString months = prayer::documentPath(f.directory, QString::fromLatin1(prayer::monthsFileName));
    const QString stamp = prayer::documentPath(f.directory, QString::fromLatin1(prayer::feedStampFileName));

    putFile(settings, R"({"method":"somethingNew"})");
    putFile(months, R"([{"order":9.5,"name":"X","start":"2024-03-11","end":"2024-04-09","hijri_year":"1445"}])");
    putFile(stamp, "42");
    EXPECT_FALSE(prayer::readSettingsDocument(f.directory));
    EXPECT_TRUE(prayer::readMonthsDocument(f.directory).isEmpty());
    EXPECT_FALSE(prayer::readStampDocument(f.directory));

    for (const QByteArray& bad : {QByteArray(R"("a"],["b")"), QByteArray(R"("a"])"), QByteArray()}) {
        putFile(stamp, bad);
        EXPECT_FALSE(prayer::readStampDocument(f.directory)) << bad.constData();
    }
}

TEST(RecordsDocuments, ADocumentBeyondTheSizeLimitIsUnreadable)
{
    Folder f;
    ASSERT_TRUE(QDir().mkpath(f.directory));
    const QByteArray document = *london().encoded();
    const QString path = prayer::documentPath(f.directory, QString::fromLatin1(prayer::settingsFileName));

    // Trailing blanks keep the JSON valid: only the size decides.
    putFile(path, document + QByteArray(prayer::documentSizeLimit - document.size(), ' '));
    EXPECT_EQ(prayer::readSettingsDocument(f.directory), london());
    putFile(path, document + QByteArray(prayer::documentSizeLimit - document.size() + 1, ' '));
    EXPECT_FALSE(prayer::readSettingsDocument(f.directory));
}

TEST(RecordsDocuments, ALinkOrAPipeInPlaceOfADocumentIsNotRead)
{
    Folder f;
    ASSERT_TRUE(QDir().mkpath(f.directory));
    const QString elsewhere = f.root.path() + QStringLiteral("/elsewhere.json");
    putFile(elsewhere, *london().encoded());
    ASSERT_TRUE(QFile::link(elsewhere, prayer::documentPath(f.directory, QString::fromLatin1(prayer::settingsFileName))));
    EXPECT_FALSE(prayer::readSettingsDocument(f.directory));

    // A pipe with no writer would block a plain reader for ever.
    const QString pipe = prayer::documentPath(f.directory, QString::fromLatin1(prayer::monthsFileName));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(prayer::readMonthsDocument(f.directory).isEmpty());
}
