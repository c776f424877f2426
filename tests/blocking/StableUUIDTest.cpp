/*
 * Pins stableUUID to the MD5 digest of the text's UTF-8 bytes, written in upper-case UUID form, so
 * that equal texts give equal ids on each call.
 */
#include "blocking/StableUUID.h"

#include "platform/JsonCoding.h"

#include <gtest/gtest.h>

TEST(StableUUID, IsTheMd5OfTheUtf8TextGroupedAsAUuid)
{
    // Digests checked against the MD5 test vectors of RFC 1321 and `md5sum`.
    const struct {
        QString text;
        const char* uuid;
    } cases[] = {
        {"", "D41D8CD9-8F00-B204-E980-0998ECF8427E"},
        {"abc", "90015098-3CD2-4FB0-D696-3F7D28E17F72"},
        {"message digest", "F96B697D-7CB7-938D-525A-2F31AAF161D0"},
        {QString::fromUtf8("h\xC3\xA9"), "33FCD012-58E6-BA07-EF40-5DC9E721F3A7"}, // "hé", two UTF-8 bytes for é
    };
    for (const auto& c : cases) {
        const QUuid uuid = stableUUID(c.text);
        EXPECT_EQ(platform::json::fromUuid(uuid), QString::fromLatin1(c.uuid)) << c.text.toStdString();
        EXPECT_EQ(stableUUID(c.text), uuid);
    }
    EXPECT_NE(stableUUID("legacy-list-1"), stableUUID("legacy-list-2"));
    // The text is hashed as given, without case folding, so a change of case gives another id.
    EXPECT_NE(stableUUID("abc"), stableUUID("ABC"));
}
