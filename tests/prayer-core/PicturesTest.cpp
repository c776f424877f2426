#include "prayer-core/PrayerPictures.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <iostream>
#include <memory>

namespace {

// A window showing one PrayerBackground, offscreen.
struct BackgroundScene {
    BackgroundScene(const QString& waqt, const QString& set, int width, int height, bool rightToLeft = false,
                    bool dark = false)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        const QString qml = QStringLiteral(R"(
import QtQuick
import VeskRuzav.PrayerCore
Window {
    width: %1; height: %2; visible: true
    color: %5 ? "black" : "white"
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: %6
        LayoutMirroring.childrenInherit: true
        PrayerBackground { objectName: "background"; anchors.fill: parent; waqt: "%3"; set: "%4" }
    }
})")
                                .arg(width)
                                .arg(height)
                                .arg(waqt, set, dark ? QStringLiteral("true") : QStringLiteral("false"),
                                     rightToLeft ? QStringLiteral("true") : QStringLiteral("false"));
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        for (const QQmlError& error : component.errors())
            errors << error.toString();
        if (window)
            exposed = QTest::qWaitForWindowExposed(window.get());
    }

    QImage grab()
    {
        QTest::qWait(50);
        return window->grabWindow();
    }

    bool save(const QString& name)
    {
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
        const bool saved = grab().save(path);
        if (saved)
            std::cout << "Screen: " << path.toStdString() << std::endl;
        return saved;
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QStringList errors;
    bool exposed = false;
};

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

double brightness(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightnessF(); }

} // namespace

TEST(PicturesNames, KeysAndTheFallbackToTheCommonPicture)
{
    struct Case {
        std::optional<Waqt> waqt;
        const char* set;
        const char* name;
    };
    const Case cases[] = {
        {Waqt::fajr, "", "prayerBg-fajr"},
        {Waqt::sunrise, "", "prayerBg-duha"},
        {Waqt::duha, "", "prayerBg-duha"},
        {Waqt::zawal, "", "prayerBg-dhuhr"},
        {Waqt::dhuhr, "", "prayerBg-dhuhr"},
        {Waqt::jumma, "", "prayerBg-dhuhr"},
        {Waqt::asr, "", "prayerBg-asr"},
        {Waqt::maghrib, "", "prayerBg-maghrib"},
        {Waqt::isha, "", "prayerBg-isha"},
        {std::nullopt, "", "prayerBg-duha"},
        // The small set has its own dawn and night only.
        {Waqt::fajr, "Small", "prayerBgSmall-fajr"},
        {Waqt::isha, "Small", "prayerBgSmall-isha"},
        {Waqt::maghrib, "Small", "prayerBg-maghrib"},
        {Waqt::jumma, "Small", "prayerBg-dhuhr"},
        {std::nullopt, "Small", "prayerBg-duha"},
        // A set that does not exist has none of its own.
        {Waqt::isha, "Large", "prayerBg-isha"},
        {Waqt::isha, "small", "prayerBg-isha"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prayer::backgroundName(c.waqt, QString::fromLatin1(c.set)), QString::fromLatin1(c.name)) << c.name;

    EXPECT_EQ(PrayerPictures::backgroundName(QStringLiteral("zawal"), QString()), "prayerBg-dhuhr");
    EXPECT_EQ(PrayerPictures::backgroundName(QString(), QStringLiteral("Small")), "prayerBg-duha");
    EXPECT_EQ(PrayerPictures::backgroundName(QStringLiteral("Isha"), QString()), "prayerBg-duha");

    // Every name resolution lands on a picture there is, and every picture is its own.
    const QStringList names = prayer::backgroundPictureNames();
    EXPECT_EQ(names.size(), 8);
    for (const QString& name : names)
        EXPECT_TRUE(prayer::pictureDescription(name)) << name.toStdString();
    EXPECT_FALSE(prayer::pictureDescription(QStringLiteral("prayerBg-zawal")));
}

TEST(PicturesView, EveryPictureLoadsWithoutWarningsAndIsSavedForALook)
{
    QmlWarningGuard guard;
    const struct {
        const char* waqt;
        const char* set;
        int width;
        int height;
        const char* file;
    } pictures[] = {
        {"fajr", "", 340, 160, "prayer-background-fajr"},
        {"duha", "", 340, 160, "prayer-background-duha"},
        {"dhuhr", "", 340, 160, "prayer-background-dhuhr"},
        {"asr", "", 340, 160, "prayer-background-asr"},
        {"maghrib", "", 340, 160, "prayer-background-maghrib"},
        {"isha", "", 340, 160, "prayer-background-isha"},
        {"fajr", "Small", 160, 160, "prayer-background-small-fajr"},
        {"isha", "Small", 160, 160, "prayer-background-small-isha"},
        {"maghrib", "Small", 160, 160, "prayer-background-small-maghrib"},
        {"", "", 600, 260, "prayer-background-none-tall"},
    };
    for (const auto& p : pictures) {
        BackgroundScene scene(QString::fromLatin1(p.waqt), QString::fromLatin1(p.set), p.width, p.height);
        ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
        ASSERT_TRUE(scene.exposed);
        EXPECT_TRUE(scene.save(QString::fromLatin1(p.file)));
    }
    // Arabic (right to left) and dark.
    for (const auto& [rtl, dark, waqt, file] : {std::tuple{true, false, "maghrib", "prayer-background-maghrib-ar"},
                                                std::tuple{false, true, "isha", "prayer-background-isha-dark"}}) {
        BackgroundScene scene(QString::fromLatin1(waqt), QString(), 340, 160, rtl, dark);
        ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
        EXPECT_TRUE(scene.save(QString::fromLatin1(file)));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PicturesView, TheShadeStartsAtTheLeadingEdge)
{
    QmlWarningGuard guard;
    // Noon's sky and light are even from left to right above the land: only the shade tells the sides apart.
    for (bool rtl : {false, true}) {
        BackgroundScene scene(QStringLiteral("dhuhr"), QString(), 300, 200, rtl);
        ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
        const QImage image = scene.grab();
        const int y = 60;
        const double leading = brightness(image, rtl ? 297 : 2, y);
        const double trailing = brightness(image, rtl ? 2 : 297, y);
        EXPECT_LT(leading + 0.1, trailing) << (rtl ? "right to left" : "left to right");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PicturesView, ThePictureFillsItsAreaKeepingItsShape)
{
    BackgroundScene wide(QStringLiteral("isha"), QString(), 900, 200);
    QQuickItem* frame = findItem(wide.window->contentItem(), QStringLiteral("prayerBackgroundFrame"));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->scale(), 1.5); // 900 / 600: the width decides, the top and bottom are cut
    BackgroundScene square(QStringLiteral("isha"), QStringLiteral("Small"), 160, 160);
    frame = findItem(square.window->contentItem(), QStringLiteral("prayerBackgroundFrame"));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->scale(), 160.0 / 300); // the height decides, the sides are cut
}
