#include "ui-kit/KitLooks.h"
#include "PrayersScreenTestSupport.h"

#include "prayer/LiveCountdownModel.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The Prayers screen shown in English, on the afternoon of 10 March 2026 in Istanbul (asr, maghrib next).
struct EnglishPrayersScreen : PrayersScreenRig {
    EnglishPrayersScreen()
        : PrayersScreenRig(QDateTime(QDate(2026, 3, 10), QTime(13, 20, 12), QTimeZone::utc()))
    {
        show(placeIn(QStringLiteral("Europe/Istanbul")));
    }

    // Whether the date line's separator lies between the Hijri and the civil date, on the screen.
    bool separatesTheDates() const
    {
        const QQuickItem* hijri = scene->find("prayersHijriDate");
        const QQuickItem* separator = scene->find("prayersDateSeparator");
        const QQuickItem* civil = scene->find("prayersCivilDate");
        if (!hijri || !separator || !civil)
            return false;
        QRectF first = box(hijri), second = box(civil);
        if (first.left() > second.left())
            std::swap(first, second);
        const QRectF middle = box(separator);
        return middle.width() > 0 && middle.left() >= first.right() - 0.5 && middle.right() <= second.left() + 0.5;
    }

    // Whether the next prayer's title and time stand apart, by at least a few pixels, on the screen.
    bool separatesTheNextPrayersTitleAndTime() const
    {
        const QQuickItem* title = scene->find("prayersNextTitle");
        const QQuickItem* time = scene->find("prayersNextTime");
        if (!title || !time)
            return false;
        QRectF first = box(title), second = box(time);
        if (first.left() > second.left())
            std::swap(first, second);
        // The texts' own boxes hold no leading or trailing blank.
        return !title->property("text").toString().startsWith(QLatin1Char(' '))
            && !time->property("text").toString().startsWith(QLatin1Char(' ')) && second.left() - first.right() >= 4;
    }

    static QRectF box(const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); }
};

} // namespace

TEST(PrayersScreenLanguage, ChoosingArabicWhileTheTabShowsTurnsItArabic)
{
    QmlWarningGuard guard;
    EnglishPrayersScreen s;
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    ASSERT_EQ(s.text("prayersTitle"), "Asr");
    EXPECT_TRUE(s.separatesTheDates()) << "English";
    EXPECT_TRUE(s.separatesTheNextPrayersTitleAndTime()) << "English";

    // The application language changes: the language modifier builds the tab anew, which the shell's
    // model goes on serving. Until the settings carry the new language the dates keep their English
    // words, now in a right-to-left line.
    s.kit.language->setSelectedLanguage(QStringLiteral("ar"));
    s.attach();
    saveScreen(s.scene->root.get(), QStringLiteral("prayers-language-mixed"));
    EXPECT_TRUE(s.separatesTheDates()) << "English dates in an Arabic layout";
    EXPECT_TRUE(s.separatesTheNextPrayersTitleAndTime()) << "an English time in an Arabic layout";

    // The prayer-time service stamps the language on the settings and publishes them.
    s.source->settingsValue->language = QStringLiteral("ar");
    s.source->publish();
    s.clock.advance(3s);
    saveScreen(s.scene->root.get(), QStringLiteral("prayers-language-ar"));
    EXPECT_EQ(s.text("prayersTitle"), QStringLiteral("العصر"));
    EXPECT_EQ(s.text("prayersNextTitle"), QStringLiteral("المغرب"));
    EXPECT_TRUE(s.text("prayersCivilDate").contains(QStringLiteral("مارس")))
        << s.text("prayersCivilDate").toStdString();
    EXPECT_EQ(s.model->countdown()->text(), QStringLiteral("٠١ : ٤٩ : ٤٤"));
    EXPECT_TRUE(s.separatesTheDates()) << "Arabic";
    EXPECT_TRUE(s.separatesTheNextPrayersTitleAndTime()) << "Arabic";
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
