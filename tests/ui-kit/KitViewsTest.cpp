#include "UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/MacCardEnvironment.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

QVariant property(QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}

QColor colorOf(QQuickItem* item)
{
    return property(item, "color").value<QColor>();
}

QQuickItem* childNamed(QQuickItem* parent, const char* objectName)
{
    if (!parent)
        return nullptr;
    if (auto* child = parent->findChild<QQuickItem*>(QString::fromLatin1(objectName)))
        return child;
    return KitScene::findItem(parent, QString::fromLatin1(objectName));
}

void dismissFrom(QQuickItem* item)
{
    auto* environment = qobject_cast<MacCardEnvironment*>(qmlAttachedPropertiesObject<MacCardEnvironment>(item, true));
    ASSERT_NE(environment, nullptr);
    environment->macCardDismiss();
}

} // namespace

class KitViews : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString(); }

    QmlWarningGuard guard;
};

TEST_F(KitViews, CardCoversStackCloseAndBlur)
{
    KitTestEnvironment kit;
    KitScene scene(R"(
Window {
    width: 800; height: 700; visible: true
    property int dismissals: 0
    property int itemDismissals: 0
    MacCardBlur {
        objectName: "blur"
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "white" }
    }
    MacModalHost { anchors.fill: parent }
    MacCardCover {
        objectName: "cover"
        size: Qt.size(400, 300)
        onDismiss: dismissals++
        card: Component { Rectangle { objectName: "coverContent"; color: "white" } }
    }
    MacCardItemCover {
        objectName: "itemCover"
        interactiveDismiss: false
        onDismiss: itemDismissals++
        card: Component {
            Rectangle { objectName: "itemContent"; required property var item; property string label: item.name }
        }
    }
    Loader {
        objectName: "transient"
        sourceComponent: Component {
            MacCardCover {
                isPresented: true
                card: Component { Item { objectName: "transientContent" } }
                onDismiss: dismissals += 100
            }
        }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    QObject* cover = scene.find<QObject>("cover");
    QObject* itemCover = scene.find<QObject>("itemCover");
    QQuickItem* blur = scene.find("blur");

    // A cover presented on appear; the window under the stack is blurred.
    EXPECT_EQ(kit.presenter.count(), 1);
    EXPECT_NE(scene.find("transientContent"), nullptr);
    EXPECT_EQ(property(blur, "targetRadius").toReal(), 4);

    cover->setProperty("isPresented", true);
    ASSERT_EQ(kit.presenter.count(), 2);
    EXPECT_EQ(kit.presenter.topCardId(), property(cover, "cardId").toString());
    // The host lays out the new card with the next frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("coverContent") != nullptr; }));
    QQuickItem* content = scene.find("coverContent");
    EXPECT_EQ(QSizeF(content->width(), content->height()), QSizeF(400, 300));

    // Inside the rounded panel a click stays; in its cut corner and on the backdrop it closes the card.
    scene.click(QPointF(400, 350));
    EXPECT_TRUE(property(cover, "isPresented").toBool());
    scene.click(QPointF(201, 201));
    EXPECT_FALSE(property(cover, "isPresented").toBool());
    EXPECT_EQ(property(scene.root.get(), "dismissals").toInt(), 1);
    EXPECT_EQ(kit.presenter.count(), 1);

    // A removed card fades out; the next one answers Escape once it is laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("coverContent") == nullptr; }));
    cover->setProperty("isPresented", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("coverContent") != nullptr; }));
    QTest::keyClick(scene.root.get(), Qt::Key_Escape);
    EXPECT_FALSE(property(cover, "isPresented").toBool());
    EXPECT_EQ(property(scene.root.get(), "dismissals").toInt(), 2);

    // A non-interactive item card ignores the backdrop and Escape, keeps its card while the item keeps
    // its identity, is replaced for another item, and closes from inside.
    const auto itemContent = [&](const QString& label) {
        QQuickItem* found = nullptr;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName() == "itemContent" && property(item, "label").toString() == label)
                found = item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(scene.root->contentItem());
        return found;
    };
    itemCover->setProperty("item", QVariantMap{{"id", 1}, {"name", "first"}});
    ASSERT_EQ(kit.presenter.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemContent("first") != nullptr; }));
    scene.click(QPointF(20, 20));
    QTest::keyClick(scene.root.get(), Qt::Key_Escape);
    EXPECT_EQ(kit.presenter.count(), 2);
    itemCover->setProperty("item", QVariantMap{{"id", 1}, {"name", "renamed"}});
    EXPECT_NE(itemContent("first"), nullptr);
    cover->setProperty("isPresented", true);
    itemCover->setProperty("item", QVariantMap{{"id", 2}, {"name", "second"}});
    EXPECT_EQ(kit.presenter.topCardId(), property(itemCover, "cardId").toString());
    EXPECT_EQ(kit.presenter.count(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemContent("second") != nullptr; }));
    QQuickItem* second = itemContent("second");
    EXPECT_EQ(property(scene.root.get(), "itemDismissals").toInt(), 0);
    dismissFrom(second);
    EXPECT_FALSE(property(itemCover, "item").isValid() && !property(itemCover, "item").isNull());
    EXPECT_EQ(property(scene.root.get(), "itemDismissals").toInt(), 1);
    EXPECT_EQ(kit.presenter.topCardId(), property(cover, "cardId").toString());

    // The screen of a shown card going away removes it without a dismissal.
    scene.find<QObject>("transient")->setProperty("active", false);
    EXPECT_EQ(kit.presenter.count(), 1);
    cover->setProperty("isPresented", false);
    EXPECT_EQ(property(scene.root.get(), "dismissals").toInt(), 3);
    EXPECT_TRUE(kit.presenter.isEmpty());
    EXPECT_EQ(property(blur, "targetRadius").toReal(), 0);
}

TEST_F(KitViews, LanguageChangeRebuildsInTheNewLanguageAndArabicIsRightToLeft)
{
    KitTestEnvironment kit;
    KitScene scene(R"(
Window {
    width: 400; height: 200; visible: true
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            objectName: "screen"
            property int taps: 0
            Text { objectName: "label"; text: qsTrId("Update available") }
            Rectangle { objectName: "leading"; anchors.left: parent.left; width: 50; height: 10 }
            MainCTAButton { objectName: "button"; width: 400; y: 100; title: "Back"; leadingIcon: "chevron.left" }
        }
    }
    Text { objectName: "outside"; text: qsTrId("Close") }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.find("screen")->setProperty("taps", 5);
    EXPECT_EQ(property(scene.find("label"), "text").toString(), "Update available");
    EXPECT_EQ(scene.find("leading")->x(), 0);

    const struct {
        const char* code;
        const char* label;
        const char* outside;
        const char* button;
        bool rightToLeft;
    } cases[] = {
        {"ar", "يتوفر تحديث", "إغلاق", "رجوع", true},
        {"fr", "Mise à jour disponible", "Fermer", "Retour", false},
        {"ja", "Update available", "Close", "Back", false},
    };
    for (const auto& c : cases) {
        kit.language->setSelectedLanguage(QString::fromUtf8(c.code));
        QQuickItem* screen = scene.find("screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(property(screen, "taps").toInt(), 0) << c.code; // built afresh
        EXPECT_EQ(property(scene.find("label"), "text").toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(property(scene.find("outside"), "text").toString(), QString::fromUtf8(c.outside));
        EXPECT_EQ(property(scene.find("button"), "shownTitle").toString(), QString::fromUtf8(c.button));
        EXPECT_EQ(scene.find("leading")->x(), c.rightToLeft ? 350 : 0) << c.code;
        QObject* button = scene.find<QObject>("button");
        EXPECT_EQ(QQmlProperty(button, "LayoutMirroring.enabled", qmlContext(button)).read().toBool(), c.rightToLeft);
    }
    for (LanguageEnum language : LanguageEnum::allCases())
        EXPECT_EQ(language.layoutDirection() == Qt::RightToLeft, language == LanguageEnum::arabic);
}

// A write of "language" that does not pass through the language manager (another object, a script, a
// sheet of another area) rebuilds the views in that language just the same.
TEST_F(KitViews, LanguageWrittenDirectlyRebuildsTheViews)
{
    KitTestEnvironment kit;
    QSignalSpy changes(kit.language.get(), &LanguageManager::selectedLanguageChanged);
    KitScene scene(R"(
Window {
    width: 400; height: 200; visible: true
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            objectName: "screen"
            Text { objectName: "label"; text: qsTrId("Update available") }
            Rectangle { objectName: "leading"; anchors.left: parent.left; width: 50; height: 10 }
        }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    const struct {
        const char* what;
        QVariant stored;
        const char* label;
        bool rightToLeft;
        int changes;
    } cases[] = {
        {"Arabic", QString("ar"), "يتوفر تحديث", true, 1},
        {"Arabic again", QString("ar"), "يتوفر تحديث", true, 0},
        {"a region of French", QString("fr-CA"), "Mise à jour disponible", false, 1},
        {"nothing stored (the desktop's English)", QVariant(), "Update available", false, 1},
        {"not text", QVariant(7), "Update available", false, 0},
        {"upper-case Arabic", QString("AR"), "يتوفر تحديث", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changes.clear();
        kit.defaults.set(QStringLiteral("language"), c.stored);
        EXPECT_EQ(changes.count(), c.changes);
        EXPECT_EQ(property(scene.find("label"), "text").toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(scene.find("leading")->x(), c.rightToLeft ? 350 : 0);
    }
}

TEST_F(KitViews, MainCTAButtonWidthTitleAndDisabledState)
{
    KitTestEnvironment kit(QStringLiteral("fr"));
    KitScene scene(R"(
Window {
    width: 1000; height: 200; visible: true
    property int actions: 0
    MainCTAButton {
        objectName: "wide"; width: parent.width; padding: 20
        title: "Update available"; trailingIcon: "arrow.right"
        onAction: actions++
    }
    MainCTAButton {
        objectName: "disabled"; width: 300; y: 100
        title: "Update available"; verbatimTitle: "As is"; isEnabled: false
        onAction: actions += 100
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* wide = scene.find("wide");
    QQuickItem* disabled = scene.find("disabled");
    QQuickItem* widePill = childNamed(wide, "mainCTAButtonPill");
    QQuickItem* disabledPill = childNamed(disabled, "mainCTAButtonPill");
    ASSERT_TRUE(widePill && disabledPill);

    EXPECT_EQ(widePill->width(), 650);
    EXPECT_EQ(widePill->x(), (1000 - 650) / 2);
    EXPECT_EQ(property(childNamed(wide, "mainCTAButtonTitle"), "text").toString(),
              QString::fromUtf8("Mise à jour disponible"));
    EXPECT_EQ(property(childNamed(disabled, "mainCTAButtonTitle"), "text").toString(), "As is");
    EXPECT_EQ(disabledPill->width(), 300);
    EXPECT_EQ(disabledPill->opacity(), 0.5);
    EXPECT_EQ(disabledPill->height(), widePill->height());

    scene.click(widePill);
    scene.click(disabledPill);
    EXPECT_EQ(property(scene.root.get(), "actions").toInt(), 1);
}

TEST_F(KitViews, SurfacesDrawInTheSchemeOfTheirPlace)
{
    KitTestEnvironment kit;
    KitScene scene(R"(
Window {
    width: 600; height: 400; visible: true
    GlassCard { objectName: "plainCard"; width: 100; height: 50 }
    GlassCardTint { objectName: "tint12"; radius: 12; color: "red"; width: 100; height: 50; y: 60 }
    ColorSchemeScope {
        colorScheme: "dark"
        y: 120
        GlassCard { objectName: "darkCard"; width: 100; height: 50 }
        BloomCard { objectName: "darkBloom"; edge: BloomEdge.Bottom; width: 200; height: 100; y: 60 }
    }
    BloomCard { objectName: "lightBloom"; x: 300; width: 200; height: 100; intensity: 0 }
    property Window darkWindow: Window {
        width: 200; height: 100; visible: true
        property string colorScheme: "dark"
        GlassCard { objectName: "cardInDarkWindow"; width: 100; height: 50 }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    const QColor white(255, 255, 255);
    const QColor darkCard(27, 28, 29);
    QQuickItem* plainFill = childNamed(scene.find("plainCard"), "surfaceFill");
    QQuickItem* plainStroke = childNamed(scene.find("plainCard"), "surfaceStroke");
    EXPECT_EQ(colorOf(plainFill), white);
    EXPECT_TRUE(plainStroke->isVisible());
    EXPECT_NEAR(QQmlProperty::read(plainStroke, "border.color").value<QColor>().alphaF(), 0.15, 0.003);
    EXPECT_EQ(colorOf(childNamed(scene.find("darkCard"), "surfaceFill")), darkCard);
    EXPECT_EQ(colorOf(childNamed(scene.find("cardInDarkWindow"), "surfaceFill")), darkCard);

    // GlassCardTint keeps its own radius for the fill and the stroke.
    EXPECT_EQ(property(childNamed(scene.find("tint12"), "surfaceFill"), "radius").toReal(), 12);
    EXPECT_EQ(property(childNamed(scene.find("tint12"), "surfaceStroke"), "radius").toReal(), 12.5);
    EXPECT_EQ(colorOf(childNamed(scene.find("tint12"), "surfaceFill")), QColor(Qt::red));

    // The dark bloom card has its base, its shade (from the top for a bottom glow) and its hairline; the
    // light one none of them.
    QQuickItem* darkBloom = scene.find("darkBloom");
    EXPECT_TRUE(childNamed(darkBloom, "bloomBase")->isVisible());
    EXPECT_TRUE(childNamed(darkBloom, "bloomStroke")->isVisible());
    QQuickItem* lightBloom = scene.find("lightBloom");
    EXPECT_FALSE(childNamed(lightBloom, "bloomBase")->isVisible());
    EXPECT_FALSE(childNamed(lightBloom, "bloomShade")->isVisible());
    const QVariantList glow = property(lightBloom, "glow").toList();
    ASSERT_EQ(glow.size(), 2);
    EXPECT_EQ(glow.first().toMap().value("opacity").toReal(), 0);

    // Following the application's appearance at once; the forced scope stays dark either way.
    AppAppearance::save(AppAppearance::dark);
    EXPECT_EQ(colorOf(plainFill), darkCard);
    AppAppearance::save(AppAppearance::light);
    EXPECT_EQ(colorOf(plainFill), white);
    EXPECT_EQ(colorOf(childNamed(scene.find("darkCard"), "surfaceFill")), darkCard);
}

TEST_F(KitViews, GlassCardFillsItselfWhileTheWindowIsInactive)
{
    KitTestEnvironment kit(QStringLiteral("en"), TranslationCatalogues::builtInFolder(), true);
    KitScene scene(R"(
Window {
    width: 300; height: 200; visible: true
    property Window other: Window { width: 100; height: 100; visible: true }
    GlassCard { objectName: "card"; width: 100; height: 50 }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* card = scene.find("card");
    QQuickItem* fill = childNamed(card, "surfaceFill");
    EXPECT_TRUE(childNamed(card, "surfaceGlass")->isVisible());
    EXPECT_FALSE(childNamed(card, "surfaceStroke")->isVisible());
    ASSERT_TRUE(scene.activate());
    EXPECT_EQ(colorOf(fill).alpha(), 0);
    auto* other = property(scene.root.get(), "other").value<QQuickWindow*>();
    ASSERT_NE(other, nullptr);
    other->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    EXPECT_EQ(colorOf(fill), QColor(255, 255, 255));
    // Tinted white at 30 % in the light scheme.
    EXPECT_NEAR(property(card, "glassTint").value<QColor>().alphaF(), 0.3, 0.001);
}

TEST_F(KitViews, TitleBarSheetSizeAndCloseButtonReachTheirPresenters)
{
    KitTestEnvironment kit;
    KitScene scene(R"(
Window {
    width: 800; height: 700; visible: true
    property int backs: 0
    property int pops: 0
    property int sheetCloses: 0
    Item {
        objectName: "pageWithAction"
        anchors.fill: parent
        MacCardEnvironment.systemDismiss: function () { pops += 1 }
        MacScreenTitle {
            objectName: "withAction"
            anchors.fill: parent
            title: "A long title that is shown in full, never cut short"
            showsBack: true
            backAction: function () { backs++ }
            accessory: Component { Rectangle { objectName: "accessory"; width: 40; height: 20 } }
        }
    }
    Item {
        objectName: "plainPage"
        anchors.fill: parent
        visible: false
        MacCardEnvironment.systemDismiss: function () { pops += 10 }
        MacScreenTitle { objectName: "plain"; anchors.fill: parent; title: "Plain"; showsBack: true }
        MacSheetSize { objectName: "sheetOutsideCard"; width: 900; height: 800 }
        BottomPaddingWhenNoSafeArea { objectName: "padded"; padding: 20; Item { implicitHeight: 100 } }
    }
    MacModalHost { anchors.fill: parent }
    MacCardCover {
        objectName: "cover"
        isPresented: true
        interactiveDismiss: false
        size: Qt.size(500, 400)
        card: Component {
            Item {
                MacSheetSize { objectName: "sheetInCard"; anchors.fill: parent }
                Item {
                    MacCardEnvironment.systemDismiss: function () { sheetCloses++ }
                    Item { objectName: "inSheetInCard" }
                }
                MacCloseButton { objectName: "closeButton" }
            }
        }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    QObject* window = scene.root.get();

    // Sizes: the dialog fills its card, and is 800 by 700 anywhere else.
    QQuickItem* inCard = childNamed(scene.find("sheetInCard"), "sheetSizeFrame");
    QQuickItem* outside = childNamed(scene.find("sheetOutsideCard"), "sheetSizeFrame");
    EXPECT_EQ(QSizeF(inCard->width(), inCard->height()), QSizeF(500, 400));
    EXPECT_EQ(QSizeF(outside->width(), outside->height()), QSizeF(800, 700));
    EXPECT_EQ(outside->x(), 50);

    // Bottom padding only where the window keeps no bottom inset.
    QQuickItem* padded = scene.find("padded");
    EXPECT_EQ(padded->implicitHeight(), 120);
    padded->setProperty("bottomSafeAreaInset", 34);
    EXPECT_EQ(padded->implicitHeight(), 100);

    // Inside a sheet opened from the card, macCardDismiss closes the sheet, not the card.
    dismissFrom(scene.find("inSheetInCard"));
    EXPECT_EQ(property(window, "sheetCloses").toInt(), 1);
    EXPECT_EQ(kit.presenter.count(), 1);
    // The close button closes even a card that ignores the backdrop.
    scene.click(scene.find("closeButton"));
    EXPECT_TRUE(kit.presenter.isEmpty());
    EXPECT_FALSE(property(scene.find<QObject>("cover"), "isPresented").toBool());

    // The title bar: the back button runs the back action, Ctrl+[ as well; without an action the
    // system dismiss of the page answers. The title is never cut; the accessory sits at the end.
    QQuickItem* title = childNamed(scene.find("withAction"), "screenTitleText");
    EXPECT_EQ(title->width(), property(title, "implicitWidth").toReal());
    // A title from data is shown as written, never as markup.
    EXPECT_EQ(property(title, "textFormat").toInt(), 0 /* Text.PlainText */);
    QQuickItem* accessory = scene.find("accessory");
    EXPECT_EQ(accessory->mapToScene(QPointF(accessory->width(), 0)).x(), 800 - 20);
    EXPECT_TRUE(property(scene.find("withAction"), "hidesSystemBackButton").toBool());
    scene.click(childNamed(scene.find("withAction"), "screenTitleBack"));
    QTest::keyClick(scene.root.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(property(window, "backs").toInt(), 2);
    EXPECT_EQ(property(window, "pops").toInt(), 0);

    scene.find("pageWithAction")->setVisible(false);
    scene.find("plainPage")->setVisible(true);
    QTest::keyClick(scene.root.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(property(window, "pops").toInt(), 10);
}

// Renders the gallery of every component in both schemes, left to right and right to left, to PNG files
// beside the test program for review.
TEST_F(KitViews, GalleryRendersWithoutWarnings)
{
    // The solid look in English and Arabic, and the glass look of newer systems.
    for (const char* look : {"en", "ar", "glass"}) {
        const bool glass = QByteArray(look) == "glass";
        KitTestEnvironment kit(QStringLiteral("en"), TranslationCatalogues::builtInFolder(), glass);
        kit.language->setSelectedLanguage(glass ? QStringLiteral("en") : QString::fromLatin1(look));
        KitScene scene(R"(
Window {
    width: 1440; height: 1180; visible: true
    AppLanguageModifier {
        anchors.fill: parent
        KitGallery { anchors.fill: parent }
    }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        ASSERT_NE(scene.find("kitGallery"), nullptr);
        // Glows are painted on canvases, with a frame of their own.
        QList<std::shared_ptr<QSignalSpy>> paints;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == "bloomGlow")
                paints << std::make_shared<QSignalSpy>(item, SIGNAL(painted()));
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(scene.root->contentItem());
        EXPECT_EQ(paints.size(), 4);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::all_of(paints.begin(), paints.end(), [](const auto& spy) { return !spy->isEmpty(); });
        }));
        const QImage image = scene.root->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(scene.activate());
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/kit-gallery-%1.png").arg(look);
        ASSERT_TRUE(image.save(path));
        std::cout << "kit gallery: " << path.toStdString() << std::endl;
    }
}
