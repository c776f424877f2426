#include "platform/StoredJson.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
std::optional<QStringList> decodeNames(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (!doc.isArray()) {
        *error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an array");
        return std::nullopt;
    }
    QStringList names;
    for (const auto& v : doc.array())
        names << v.toString();
    return names;
}
} // namespace

TEST(StoredJson, DecodableValueLoadsAndMissingKeyIsEmpty)
{
    TestPlatform t;
    auto& defaults = t->standardDefaults();
    EXPECT_TRUE(platform::loadStoredJson<QStringList>(defaults, t.clock(), "names", decodeNames).isEmpty());
    defaults.set("names", QByteArray(R"(["a","b"])"));
    EXPECT_EQ(platform::loadStoredJson<QStringList>(defaults, t.clock(), "names", decodeNames), (QStringList{"a", "b"}));
}

TEST(StoredJson, UndecodableValueIsSetAsideWithTheConsoleLine)
{
    TestPlatform t;
    t.clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(3, 16, 38), QTimeZone::utc()));
    auto& defaults = t->standardDefaults();
    const QByteArray broken("[\"a\",");
    defaults.set("app_limits", broken);

    StdoutCapture out;
    const auto loaded = platform::loadStoredJson<QStringList>(defaults, t.clock(), "app_limits", decodeNames);
    const QString printed = out.finish();

    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(defaults.contains("app_limits"));
    EXPECT_EQ(defaults.value("app_limits.corrupt.2026-12-16T031638Z").toByteArray(), broken);
    EXPECT_TRUE(printed.startsWith("⚠️ DECODE FAILED [app_limits] starting empty; original bytes kept at "
                                   "[app_limits.corrupt.2026-12-16T031638Z]: "))
        << printed.toStdString();
    EXPECT_TRUE(printed.endsWith('\n'));
    EXPECT_EQ(printed.count('\n'), 1);
}

TEST(StoredJson, TwoQuarantinesInOneSecondKeepBothCopies)
{
    TestPlatform t;
    t.clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(3, 16, 38, 100), QTimeZone::utc()));
    auto& defaults = t->standardDefaults();
    StdoutCapture out;

    defaults.set("schedules", QByteArray("first"));
    EXPECT_EQ(platform::quarantineStoredValue(defaults, t.clock(), "schedules", "bad"), "schedules.corrupt.2026-12-16T031638Z");
    defaults.set("schedules", QByteArray("second"));
    t.clock().advance(std::chrono::milliseconds(500));
    EXPECT_EQ(platform::quarantineStoredValue(defaults, t.clock(), "schedules", "bad"), "schedules.corrupt.2026-12-16T031638Z-2");
    // A value of the wrong type is quarantined as well.
    defaults.set("schedules", QStringLiteral("third"));
    EXPECT_TRUE(platform::loadStoredJson<QStringList>(defaults, t.clock(), "schedules", decodeNames).isEmpty());

    EXPECT_EQ(defaults.value("schedules.corrupt.2026-12-16T031638Z").toByteArray(), "first");
    EXPECT_EQ(defaults.value("schedules.corrupt.2026-12-16T031638Z-2").toByteArray(), "second");
    EXPECT_EQ(defaults.value("schedules.corrupt.2026-12-16T031638Z-3").toString(), "third");
}
