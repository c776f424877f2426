#include "WebsitesTestHelpers.h"

#include "websites/ItemRow.h"

#include "platform/Clock.h"
#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QBuffer>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The domain field in its three states and the item rows with their tiles, as the site picker lays
// them out.
const char* const scene = R"(
import QtQuick.Layouts
import VeskRuzav.Websites
Window {
    id: win
    width: 520; height: 620; visible: true
    color: Theme.palette(win.contentItem).appBackground
    property string colorScheme: "light"
    property string typed: ""
    property int adds: 0
    property int removes: 0
    property int infos: 0
    AppLanguageModifier {
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 14
            DomainField {
                objectName: "field"
                Layout.fillWidth: true
                text: win.typed
                cornerRadius: 14
                onTextEdited: (t) => win.typed = t
                onAdd: win.adds++
            }
            DomainField { objectName: "previewField"; Layout.fillWidth: true; text: "HTTPS://www.Example.com/news"; cornerRadius: 100 }
            DomainField { objectName: "invalidField"; Layout.fillWidth: true; text: "not a domain"; cornerRadius: 20 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Repeater {
                    model: ["icon.example", "reddit.com", "xn--bcher-kva.de", "<b>bold</b>.com"]
                    ItemRow {
                        objectName: "row" + index
                        Layout.fillWidth: true
                        hasRemove: true
                        hasInfo: index === 2
                        onRemove: win.removes++
                        onInfo: win.infos++
                        SiteFavicon { objectName: "favicon" + index; domain: modelData }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                            textFormat: Text.PlainText
                            font: Theme.appFont(15, Font.Medium)
                            color: Theme.palette(parent).primaryLabel
                        }
                    }
                }
                ItemRow {
                    objectName: "plainRow"
                    Layout.fillWidth: true
                    SiteFavicon { objectName: "emptyFavicon"; domain: ""; size: 24 }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
)";

QByteArray pngIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(255, 87, 34));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class WebsiteRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        SiteFaviconLoader::clearCache();
        server.route("GET", "/ip3/icon.example.ico", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{200, pngIcon(), "image/png"};
        });
        ASSERT_TRUE(server.start());
        FaviconServiceSettings settings;
        settings.baseUrl = server.url(QString());
        settings.allowLoopbackHttp = true;
        loader = std::make_unique<SiteFaviconLoader>(clock, settings);
        SiteFaviconLoader::setShared(loader.get());
    }
    void TearDown() override
    {
        SiteFaviconLoader::setShared(nullptr);
        SiteFaviconLoader::clearCache();
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    platform::ManualClock clock;
    LocalHttpServer server;
    std::unique_ptr<SiteFaviconLoader> loader;
    QmlWarningGuard guard;
};

} // namespace

TEST_F(WebsiteRows, RenderInEnglishArabicAndDark)
{
    for (const char* look : {"en", "ar", "dark"}) {
        const bool arabic = QByteArray(look) == "ar";
        KitTestEnvironment kit(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene view(scene);
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            view.root->setProperty("colorScheme", "dark");

        // The preview shows what the text becomes; the refused text shows its hint once submitted.
        EXPECT_EQ(prop(KitScene::findItem(view.find("previewField"), "domainFieldHintText"), "text").toString(),
                  "example.com");
        QQuickItem* invalid = view.find("invalidField");
        EXPECT_FALSE(KitScene::findItem(invalid, "domainFieldHint")->isVisible());
        view.click(KitScene::findItem(invalid, "domainFieldAdd"));
        EXPECT_TRUE(KitScene::findItem(invalid, "domainFieldHint")->isVisible());
        EXPECT_EQ(prop(KitScene::findItem(invalid, "domainFieldHintText"), "text").toString(),
                  arabic ? QString::fromUtf8("أدخل نطاقًا، مثل example.com") : QStringLiteral("Enter a domain, like example.com"));
        EXPECT_EQ(prop(KitScene::findItem(view.find("field"), "domainFieldPlaceholder"), "text").toString(),
                  arabic ? QString::fromUtf8("اكتب أي نطاق أو اسم موقع") : QStringLiteral("Type any domain or website name"));

        // The served icon replaces its letter; the others keep theirs, an empty domain an empty square.
        ASSERT_TRUE(eventually([&] { return prop(view.find("favicon0"), "width").toReal() > 0
                                            && prop(KitScene::findItem(view.find("favicon0"), "siteFaviconImage"), "hasIcon").toBool(); }))
            << look;
        EXPECT_FALSE(KitScene::findItem(view.find("favicon0"), "siteFaviconLetter")->isVisible());
        EXPECT_EQ(prop(KitScene::findItem(view.find("favicon1"), "siteFaviconLetter"), "text").toString(), "R");
        EXPECT_EQ(prop(KitScene::findItem(view.find("emptyFavicon"), "siteFaviconLetter"), "text").toString(), "");
        EXPECT_EQ(prop(KitScene::findItem(view.find("emptyFavicon"), "siteFaviconTile"), "color").value<QColor>(),
                  QColor::fromHsvF(0, 0.45f, 0.6f));
        EXPECT_FALSE(KitScene::findItem(view.find("plainRow"), "itemRowRemove")->isVisible());
        EXPECT_FALSE(KitScene::findItem(view.find("plainRow"), "itemRowInfo")->isVisible());
        EXPECT_TRUE(KitScene::findItem(view.find("row2"), "itemRowInfo")->isVisible());

        // Right to left the remove button sits at the left of its row.
        QQuickItem* row = view.find("row1");
        QQuickItem* remove = KitScene::findItem(row, "itemRowRemove");
        const qreal removeX = remove->mapToItem(row, QPointF()).x();
        EXPECT_EQ(removeX < row->width() / 2, arabic) << look;

        QTest::qWait(50);
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/website-rows-%1.png").arg(QLatin1String(look));
        ASSERT_TRUE(view.root->grabWindow().save(path));
        std::cout << "Website rows: " << path.toStdString() << std::endl;
    }
    // The icon was fetched once and then came from the cache.
    qsizetype fetched = 0;
    for (const auto& request : server.requests())
        fetched += request.path == "/ip3/icon.example.ico";
    EXPECT_EQ(fetched, 1);
}

TEST_F(WebsiteRows, SubmittingRunsAddOnlyForAValidDomainAndTypingHidesTheHint)
{
    KitTestEnvironment kit;
    KitScene view(scene);
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    QQuickItem* field = view.find("field");
    QQuickItem* input = KitScene::findItem(field, "domainFieldInput");
    QQuickItem* hint = KitScene::findItem(field, "domainFieldHint");

    view.click(input);
    for (char key : QByteArray("example"))
        QTest::keyClick(view.root.get(), key);
    EXPECT_EQ(view.root->property("typed").toString(), "example");
    QTest::keyClick(view.root.get(), Qt::Key_Return);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(view.root->property("adds").toInt(), 0);
    QTest::keyClick(view.root.get(), '.');
    EXPECT_FALSE(hint->isVisible());

    for (char key : QByteArray("com"))
        QTest::keyClick(view.root.get(), key);
    view.click(KitScene::findItem(field, "domainFieldAdd"));
    EXPECT_EQ(view.root->property("adds").toInt(), 1);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(view.root->property("typed").toString(), "example.com");

    view.click(KitScene::findItem(view.find("row2"), "itemRowInfo"));
    view.click(KitScene::findItem(view.find("row3"), "itemRowRemove"));
    EXPECT_EQ(view.root->property("infos").toInt(), 1);
    EXPECT_EQ(view.root->property("removes").toInt(), 1);
}

TEST_F(WebsiteRows, ChangingTheDomainCancelsTheLoadOfTheOldOne)
{
    server.route("GET", "/ip3/slow.example.ico", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, pngIcon(), "image/png", {}, std::chrono::milliseconds(300)};
    });
    KitTestEnvironment kit;
    KitScene view(R"(
import VeskRuzav.Websites
Window {
    width: 80; height: 80; visible: true
    SiteFavicon { objectName: "tile"; domain: "slow.example" }
}
)");
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    QQuickItem* image = KitScene::findItem(view.find("tile"), "siteFaviconImage");
    ASSERT_TRUE(eventually([&] { return server.requests().size() == 1; }));
    EXPECT_TRUE(prop(image, "loading").toBool());

    view.find("tile")->setProperty("domain", "icon.example");
    ASSERT_TRUE(eventually([&] { return prop(image, "hasIcon").toBool(); }));
    eventually([] { return false; }, std::chrono::milliseconds(500));
    // The slow answer never lands: not on the tile, not in the cache.
    EXPECT_FALSE(SiteFaviconLoader::cachedIcon("slow.example"));
    EXPECT_FALSE(prop(image, "loading").toBool());
    EXPECT_EQ(prop(KitScene::findItem(view.find("tile"), "siteFaviconLetter"), "text").toString(), "I");
}
