#include "PrayerWidgetModel.h"
#include "WidgetTestSupport.h"

#include "platform/Clock.h"

#include "support/QmlWarningGuard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace prayerwidget;

namespace {

// Renders the window to <the test program's folder>/<name>.png and names the file on standard output.
void saveScreen(QQuickWindow* window, const QString& name)
{
    QTest::qWait(50);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool saved = window->grabWindow().save(path);
    EXPECT_TRUE(saved) << path.toStdString();
    if (saved)
        std::cout << "Screen: " << path.toStdString() << std::endl;
}

struct Scene {
    Scene(const QString& look, const QString& family, std::optional<QDateTime> localTime)
        : clock(localTime.value_or(QDateTime(QDate(2026, 3, 2), QTime(10, 0), riyadh)).toUTC(), QTimeZone::utc())
    {
        const QString folder = dir.path() + QStringLiteral("/Prayer");
        if (localTime) {
            writeFile(folder, QStringLiteral("prayer_settings.json"),
                      settingsJson(QStringLiteral("Asia/Riyadh"), look == QLatin1String("ar") ? "ar" : "en",
                                   look == QLatin1String("ar") ? QStringLiteral("مكة المكرمة") : QStringLiteral("Mecca")));
        }
        provider = std::make_unique<PrayerTimelineProvider>(folder, clock, fixedBuilder());
        model = std::make_unique<PrayerWidgetModel>(*provider, clock);
        model->setFamily(family);
        model->setDark(look == QLatin1String("dark"));
        model->start();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/PrayerWidget/Main.qml")));
        errors = component.errorString();
        // Creating from a component with errors is not safe on this Qt.
        if (!component.isReady())
            return;
        QObject* object = component.createWithInitialProperties({{"widget", QVariant::fromValue(model.get())}});
        errors += component.errorString();
        window.reset(qobject_cast<QQuickWindow*>(object));
        if (window)
            window->show();
    }

    // Looked for along the visual tree (a repeater's items are not the QObject children of their row).
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* item(const char* name) const { return find(window->contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0 && found->height() > 0;
    }
    QString text(const char* name) const { return item(name) ? item(name)->property("text").toString() : QString(); }

    QTemporaryDir dir;
    platform::ManualClock clock;
    std::unique_ptr<PrayerTimelineProvider> provider;
    std::unique_ptr<PrayerWidgetModel> model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QString errors;
};

const char* const looks[] = {"en", "ar", "dark"};

struct Case {
    const char* name;
    std::optional<QDateTime> at;
};

const Case cases[] = {
    {"noplace", std::nullopt},
    // Monday 2 March 2026 at 13:00, during dhuhr.
    {"waqt", QDateTime(QDate(2026, 3, 2), QTime(13, 0), riyadh)},
    // 06:40, in the sunrise window: between waqts.
    {"between", QDateTime(QDate(2026, 3, 2), QTime(6, 40), riyadh)},
    // Friday 6 March at 16:00, during asr, after Jumu'ah.
    {"friday", QDateTime(QDate(2026, 3, 6), QTime(16, 0), riyadh)},
};

} // namespace

TEST(PrayerWidgetView, TheSmallFamilyLoadsInEveryLookAndState)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look) + " " + c.name);
            Scene s(QString::fromLatin1(look), QStringLiteral("small"), c.at);
            ASSERT_TRUE(s.window) << s.errors.toStdString();
            EXPECT_EQ(s.window->width(), 170);
            EXPECT_EQ(s.window->height(), 170);
            saveScreen(s.window.get(), QStringLiteral("prayer-widget-small-%1-%2").arg(c.name, look));
            EXPECT_FALSE(s.shown("cityLabel"));
            EXPECT_FALSE(s.shown("dayStrip"));
            if (!c.at) {
                EXPECT_TRUE(s.shown("locationPrompt"));
                EXPECT_FALSE(s.shown("widgetContent"));
                continue;
            }
            EXPECT_FALSE(s.shown("locationPrompt"));
            EXPECT_TRUE(s.shown("hijriText"));
            EXPECT_TRUE(s.shown("focusTitle"));
            EXPECT_TRUE(s.shown("countdownText"));
            EXPECT_TRUE(s.shown("nextLine"));
            if (QByteArray(look) == "en") {
                if (QByteArray(c.name) == "waqt") {
                    EXPECT_EQ(s.text("focusTitle"), "Dhuhr");
                    EXPECT_EQ(s.text("countdownText"), "Waqt ends in 2 hr, 30 min");
                    EXPECT_TRUE(s.text("nextLine").startsWith("Next Asr "));
                } else if (QByteArray(c.name) == "between") {
                    EXPECT_EQ(s.text("focusTitle"), "Duha");
                    EXPECT_EQ(s.text("countdownText"), "Waqt starts in 10 min");
                    EXPECT_TRUE(s.text("nextLine").startsWith("Next Duha "));
                }
            }
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerWidgetView, TheMediumFamilyLoadsInEveryLookAndState)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look) + " " + c.name);
            Scene s(QString::fromLatin1(look), QStringLiteral("medium"), c.at);
            ASSERT_TRUE(s.window) << s.errors.toStdString();
            EXPECT_EQ(s.window->width(), 364);
            saveScreen(s.window.get(), QStringLiteral("prayer-widget-medium-%1-%2").arg(c.name, look));
            EXPECT_FALSE(s.shown("nextLine"));
            if (!c.at) {
                EXPECT_TRUE(s.shown("locationPrompt"));
                if (QByteArray(look) != "ar")
                    EXPECT_EQ(s.text("promptText"), "Open Vesk Redav to set your location");
                continue;
            }
            EXPECT_TRUE(s.shown("cityLabel"));
            EXPECT_TRUE(s.shown("dayStrip"));
            for (int i = 0; i < 6; ++i)
                EXPECT_TRUE(s.shown(QStringLiteral("dayColumn%1").arg(i).toLatin1().constData())) << i;
            EXPECT_FALSE(s.item("dayColumn6"));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerWidgetView, OnAFridayTheStripHasJumuahAndTheCurrentAndNextColumnsStandOut)
{
    QmlWarningGuard guard;
    Scene s(QStringLiteral("en"), QStringLiteral("medium"), QDateTime(QDate(2026, 3, 6), QTime(13, 0), riyadh));
    ASSERT_TRUE(s.window) << s.errors.toStdString();
    saveScreen(s.window.get(), QStringLiteral("prayer-widget-medium-jumuah-en"));
    QQuickItem* jumuah = s.item("dayColumn2");
    ASSERT_TRUE(jumuah);
    EXPECT_EQ(jumuah->property("modelData").toMap().value("title").toString(), "Jumu'ah");
    EXPECT_EQ(s.model->symbol(), "sun.max.fill");
    EXPECT_EQ(jumuah->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.2));
    EXPECT_EQ(s.item("dayColumn3")->property("ink").value<QColor>(), QColor(34, 197, 94));
    EXPECT_EQ(s.item("dayColumn0")->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(s.item("dayColumn0")->property("ink").value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
