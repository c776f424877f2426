#include "home/HomeSheetsEnvironment.h"

#include "platform/Analytics.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QFile>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const sheetFiles[] = {"NotificationPermissionWarningView.qml", "ShareAppSheet.qml", "ShareTile.qml",
                                  "WhatsAppSupportSheet.qml"};

// The three sheets side by side; their closing is counted instead of dismissing a card.
const char* const sheetsScene = R"(
import VeskRuzav.Home
Window {
    width: 1240; height: 640; visible: true
    property int allows: 0
    property int shareCloses: 0
    property int supportCloses: 0
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            NotificationPermissionWarningView {
                objectName: "warning"
                x: 20; y: 16; width: 720
                onAllow: allows++
            }
            ShareAppSheet {
                objectName: "share"
                x: 20; y: 72; width: 720; height: 560
                dismiss: function() { shareCloses++ }
            }
            WhatsAppSupportSheet {
                objectName: "support"
                x: 760; y: 72; width: 460; height: 280
                dismiss: function() { supportCloses++ }
            }
        }
    }
}
)";

struct SheetsLook {
    explicit SheetsLook(const QString& look)
        : kit(look == "ar" ? QStringLiteral("ar") : QStringLiteral("en"))
    {
        if (look == "dark")
            AppAppearance::save(AppAppearance::dark);
        HomeSheetsEnvironment environment;
        environment.clock = &clock;
        environment.analytics = &analytics;
        environment.defaults = &kit.defaults;
        environment.openUrl = [this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        };
        environment.pasteboard = [this](const QString& text) { clipboard << text; };
        environment.whatsAppSupportURL = [] { return QUrl(QStringLiteral("https://wa.me/15550100")); };
        HomeSheetsEnvironment::install(environment);
    }
    ~SheetsLook() { HomeSheetsEnvironment::install({}); }

    KitTestEnvironment kit;
    platform::ManualClock clock;
    platform::RecordingAnalytics analytics;
    QStringList opened;
    QStringList clipboard;
};

QString textOf(QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}

QQuickItem* tileLabel(KitScene& scene, const char* target)
{
    QQuickItem* tile = scene.find((QByteArray("shareTile_") + target).constData());
    return tile ? KitScene::findItem(tile, QStringLiteral("shareTileLabel")) : nullptr;
}

void clickTile(KitScene& scene, const char* target)
{
    QQuickItem* tile = scene.find((QByteArray("shareTile_") + target).constData());
    ASSERT_TRUE(tile) << target;
    // The glass circle at the tile's top.
    scene.click(tile->mapToScene(QPointF(tile->width() / 2, 23)));
}

} // namespace

// The warning, the share card and the support sheet in English, Arabic and dark, without a QML
// warning: taps reach their actions, brand titles stay as they are, and each look is rendered.
TEST(SheetsViews, SheetsWorkAndRenderInEveryLook)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        SheetsLook world(look);
        KitScene scene(sheetsScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        ASSERT_TRUE(scene.activate());

        // Brand titles in every language; the others localised.
        const struct {
            const char* target;
            const char* english;
            const char* arabic;
        } titles[] = {{"x", "X", "X"},
                      {"facebook", "Facebook", "Facebook"},
                      {"whatsapp", "WhatsApp", "WhatsApp"},
                      {"telegram", "Telegram", "Telegram"},
                      {"instagram", "Instagram", "Instagram"},
                      {"copyLink", "Copy Link", "نسخ الرابط"},
                      {"more", "More", "المزيد"}};
        for (const auto& t : titles)
            EXPECT_EQ(textOf(tileLabel(scene, t.target)), QString::fromUtf8(look == "ar" ? t.arabic : t.english)) << t.target;
        // The address is shown with a word joiner after its scheme, which keeps it in one piece.
        EXPECT_TRUE(textOf(scene.find("shareMessage")).remove(QChar(0x2060)).endsWith(" https://veskredav.com"));

        scene.click(scene.find("notificationWarningAllow"));
        EXPECT_EQ(scene.root->property("allows").toInt(), 1);

        // Copy Link shows "Copied" and keeps the card; More opens its list.
        clickTile(scene, "copyLink");
        EXPECT_EQ(world.clipboard.size(), 1);
        EXPECT_EQ(textOf(tileLabel(scene, "copyLink")), look == "ar" ? QStringLiteral("تم النسخ") : QStringLiteral("Copied"));
        clickTile(scene, "instagram");
        EXPECT_TRUE(scene.find("instagramHint")->isVisible());
        const QString dir = QCoreApplication::applicationDirPath();
        for (const char* step : {"", "-more"}) {
            if (*step)
                clickTile(scene, "more");
            // Lets the hint's fade finish before the picture.
            QTest::qWait(200);
            const QString file = dir + "/sheets-" + look + step + ".png";
            ASSERT_TRUE(scene.root->grabWindow().save(file));
            std::cout << "Sheets: " << file.toStdString() << std::endl;
        }
        EXPECT_TRUE(scene.find("moreList")->isVisible());

        // A choice in the list opens its page and closes the list, not the card.
        scene.click(scene.find("more_telegram"));
        EXPECT_FALSE(scene.find("moreList")->isVisible());
        EXPECT_EQ(scene.root->property("shareCloses").toInt(), 0);
        clickTile(scene, "facebook");
        EXPECT_EQ(scene.root->property("shareCloses").toInt(), 1);
        QStringList targets;
        for (const auto& event : world.analytics.events())
            targets << event.properties.value("target").toString();
        EXPECT_EQ(targets, (QStringList{"copyLink", "instagram", "more", "facebook"}));

        scene.click(scene.find("openWhatsAppButton"));
        EXPECT_EQ(world.opened.last(), "https://wa.me/15550100");
        EXPECT_EQ(scene.root->property("supportCloses").toInt(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The share message's address stays in one piece at any width the card may have: when it does not fit
// at the end of a line it moves to the next one whole, never breaking after "https://".
TEST(SheetsViews, ShareLinkNeverBreaksAfterItsScheme)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar"}) {
        SCOPED_TRACE(look.toStdString());
        SheetsLook world(look);
        KitScene scene(sheetsScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* message = scene.find("shareMessage");
        ASSERT_NE(message, nullptr);
        int checked = 0;
        for (qreal width = 200; width <= 600; width += 4) {
            message->setWidth(width);
            const QString text = textOf(message);
            const qsizetype scheme = text.indexOf(QStringLiteral("https:"));
            ASSERT_GE(scheme, 0);
            QRectF first, last;
            ASSERT_TRUE(QMetaObject::invokeMethod(message, "positionToRectangle", Q_RETURN_ARG(QRectF, first),
                                                  Q_ARG(int, int(scheme))));
            ASSERT_TRUE(QMetaObject::invokeMethod(message, "positionToRectangle", Q_RETURN_ARG(QRectF, last),
                                                  Q_ARG(int, int(text.size() - 1))));
            EXPECT_EQ(first.y(), last.y()) << "width " << width;
            ++checked;
        }
        EXPECT_GT(checked, 80);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Every fixed text of the sheets has its English entry and a real Arabic one.
TEST(SheetsViews, EveryTextHasEnglishAndArabic)
{
    const QRegularExpression literal(QStringLiteral(R"re((?:qsTrId\(|\btitle:\s*)"((?:[^"\\]|\\.)+)")re"));
    QSet<QString> keys;
    for (const char* name : sheetFiles) {
        QFile file(QStringLiteral(":/qt/qml/VeskRuzav/Home/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        for (auto m = literal.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // Chosen in C++: the share sentence and the two localised tile titles.
    keys << QString::fromUtf8(
        "I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:")
         << QStringLiteral("Copy Link") << QStringLiteral("More");
    EXPECT_GE(keys.size(), 12);
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList{});
}
