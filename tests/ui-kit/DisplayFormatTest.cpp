#include "UiKitTestSupport.h"

#include "ui-kit/DisplayFormat.h"

#include <gtest/gtest.h>

using DisplayFormat::Unit;

// Counts and durations in English and in Arabic: Arabic writes every number in its own digits and every
// unit in its own letters, so that no screen mixes them with "0m" or "12".
TEST(DisplayFormat, NumbersAndUnitsFollowTheSelectedLanguage)
{
    const struct {
        const char* language;
        const char* zero;
        const char* hourAndHalf;
        const char* twoHours;
        const char* daysAndHours;
        const char* seconds;
        const char* count;
        const char* percent;
        const char* catalogueText;
    } cases[] = {
        {"en", "0m", "1h 30m", "2h", "2d 3h", "40s", "1204", "29%", "12 AM"},
        {"ar", "٠ د", "١ س ٣٠ د", "٢ س", "٢ ي ٣ س", "٤٠ ث", "١٢٠٤", "٢٩٪\u061C", "١٢ ص"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(QString::fromLatin1(c.language));
        const QLocale locale = DisplayFormat::displayLocale();
        EXPECT_EQ(DisplayFormat::duration(0), QString::fromUtf8(c.zero));
        EXPECT_EQ(DisplayFormat::duration(-5), QString::fromUtf8(c.zero));
        EXPECT_EQ(DisplayFormat::duration(90), QString::fromUtf8(c.hourAndHalf));
        EXPECT_EQ(DisplayFormat::duration(120), QString::fromUtf8(c.twoHours));
        EXPECT_EQ(DisplayFormat::joined({{Unit::days, 2}, {Unit::hours, 3}}, locale), QString::fromUtf8(c.daysAndHours));
        EXPECT_EQ(DisplayFormat::unit(Unit::seconds, 40, locale), QString::fromUtf8(c.seconds));
        EXPECT_EQ(DisplayFormat::count(1204), QString::fromUtf8(c.count));
        EXPECT_EQ(DisplayFormat::percent(29), QString::fromUtf8(c.percent));
        const QString hour = QString::fromLatin1(c.language) == QLatin1String("ar") ? QString::fromUtf8("12 ص")
                                                                                     : QStringLiteral("12 AM");
        EXPECT_EQ(DisplayFormat::withLocaleDigits(hour), QString::fromUtf8(c.catalogueText));
    }
}
