/*
 * Drives the website picker and the site picker in a QML window, mixing clicks and key presses
 * with direct calls on their view models, and reads texts, colours and visibility back by object
 * name. Both tests build the scene anew for each look and open a card by setting isPresented, then
 * wait for its content. Results come back through the window's savedTargets and savedSites, which
 * start as null. Steps within a look build on one another, so late assertions depend on the sites
 * added earlier.
 */
#include "WebsitesTestHelpers.h"

#include "websites/WebsitePicker.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The website picker in its card over a block list with one typed site, a chosen category with one
// site kept open, and a stored name that must come back untouched; then the site picker of a limit.
const char* const pickerScene = R"(
import VeskRuzav.Websites
Window {
    id: win
    width: 780; height: 720; visible: true
    color: Theme.palette(win.contentItem).appBackground
    property string colorScheme: "light"
    property var savedTargets: null
    property var savedSites: null
    MacModalHost { anchors.fill: parent }
    MacCardCover {
        objectName: "websiteCover"
        size: Qt.size(720, 660)
        card: Component {
            AppLanguageModifier {
                WebsitePickerView {
                    objectName: "picker"
                    anchors.fill: parent
                    targets: %1
                    onSaved: (t) => win.savedTargets = t
                }
            }
        }
    }
    MacCardCover {
        objectName: "siteCover"
        size: Qt.size(720, 660)
        card: Component {
            AppLanguageModifier {
                SitePickerView {
                    objectName: "sitePicker"
                    anchors.fill: parent
                    sites: ["reddit.com", "<b>bold</b>.example"]
                    onSaved: (s) => win.savedSites = s
                }
            }
        }
    }
}
)";

// The first category the picker offers. The scene lookups name it literally as category.social, so
// a different front entry would break them. The reference stays valid because pickerCategories()
// itself returns a reference to a lasting list.
const WebsiteCategory& social()
{
    return WebsiteCategory::pickerCategories().front();
}

// Builds the block list the picker opens with, as JSON text that takes the place of %1 in the
// scene. That works because a JSON object is also a valid JavaScript expression for the targets
// property.
QByteArray startingTargets()
{
    WebsiteTargets targets;
    targets.sites = {WebsiteItem::create("news.example")};
    // The second argument holds the sites kept open. With 30 sites in the category, exempting the
    // one at index 1 leaves 29 blocked, and news.example brings the sum back to 30.
    targets.setCategory(social(), {social().websites.value(1)});
    const QJsonObject list = targets.mergedInto(QJsonObject{{"id", "6F1C0E3A-7B0F-4C53-9D2B-3C1A2E9F0B11"},
                                                            {"name", "Evenings"},
                                                            {"apps", QJsonArray{}}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Writes a picture of the window beside the test executable. The ASSERT needs a void function and
// leaves just this helper, so after a failed save the calling test is marked failed but carries
// on.
void savePng(KitScene& view, const QString& name)
{
    // Runs the event loop briefly so that pending layout and painting reach the window before it
    // is grabbed.
    QTest::qWait(50);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(view.root->grabWindow().save(path));
    std::cout << "Picker screen: " << path.toStdString() << std::endl;
}

} // namespace

TEST(WebsitePickerScreens, PickersInEnglishArabicAndDark)
{
    // Declared outside the loop so that it outlives each scene and also catches warnings raised
    // while a scene is torn down.
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        const bool arabic = QByteArray(look) == "ar";
        KitTestEnvironment kit(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        // The appearance is saved before the scene is created, while the window's own colorScheme,
        // which starts as light, can be set only once the window exists. The dark look needs both.
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene view(QByteArray(pickerScene).replace("%1", startingTargets()));
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            view.root->setProperty("colorScheme", "dark");

        // The card is a Component, so the picker item does not exist until the cover is presented;
        // hence the wait of up to three seconds before it is looked up.
        view.root->findChild<QObject*>("websiteCover")->setProperty("isPresented", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("picker") != nullptr; }, 3000)) << look;
        QQuickItem* picker = view.find("picker");
        ASSERT_TRUE(picker) << look;
        auto* model = qobject_cast<WebsitePickerModel*>(prop(picker, "viewModel").value<QObject*>());
        ASSERT_TRUE(model);
        // Upper case without braces is the form in which the model reports openCategory(), so the
        // comparison further down needs exactly this text.
        const QString socialId = social().id.toString(QUuid::WithoutBraces).toUpper();
        const int total = int(social().websites.size());

        EXPECT_EQ(prop(view.find("pickerTitle"), "text").toString(),
                  arabic ? QString::fromUtf8("اختر المواقع") : QStringLiteral("Select Websites"));
        EXPECT_TRUE(view.find("modeBlock") && view.find("chip_category.dating") && view.find("siteRow_news.example"));
        const QString count = prop(KitScene::findItem(view.find("categoryRow_category.social"), "categoryCount"), "text").toString();
        if (!arabic) {
            // With 30 sites the row reads "29 of 30 websites". The summary also says 30, but for
            // another reason: 29 from the category plus the typed news.example.
            EXPECT_EQ(count, QStringLiteral("%1 of %2 websites").arg(total - 1).arg(total));
            EXPECT_EQ(prop(view.find("summaryTitle"), "text").toString(), QStringLiteral("%1 websites blocked").arg(total));
        } else {
            // The counts are in the language's digits, as the rest of the screen.
            const QLocale arabicDigits(QLocale::Arabic, QLocale::Egypt);
            // An Egyptian Arabic locale writes 29 as ٢٩, so a count left in Western digits fails
            // here. The checked count has to come first in the text; the total may stand anywhere
            // after it.
            EXPECT_TRUE(count.startsWith(arabicDigits.toString(total - 1))) << count.toStdString();
            EXPECT_TRUE(count.contains(arabicDigits.toString(total))) << count.toStdString();
        }

        // The chosen mode's card carries the green tint and outline, the other the plain tint only.
        for (const char* card : {"modeBlock", "modeAllowOnly"}) {
            QQuickItem* background = KitScene::findItem(view.find(card), QStringLiteral("modeCardBackground"));
            ASSERT_TRUE(background) << card;
            const bool selected = QByteArray(card) == "modeBlock";
            EXPECT_EQ(KitScene::findItem(background, QStringLiteral("choiceCardOutline"))->isVisible(), selected) << card;
            const QColor tint = prop(KitScene::findItem(background, QStringLiteral("choiceCardGlass")), "color").value<QColor>();
            // The whole condition is compared with selected, so the check works both ways: the
            // chosen card must have a faint tint with more green than red, and the other card must
            // miss at least one of the two.
            EXPECT_EQ(tint.alphaF() < 0.3 && tint.green() > tint.red(), selected) << card;
        }

        // Typed into the field and entered, an address adds its site and the field empties.
        QQuickItem* input = KitScene::findItem(view.find("pickerField"), QStringLiteral("domainFieldInput"));
        // The click gives the field keyboard focus. The keys that follow are sent to the window,
        // which passes them on to the focused item.
        view.click(input);
        for (char c : std::string("Shop.Example.net/"))
            QTest::keyClick(view.root.get(), c);
        QTest::keyClick(view.root.get(), Qt::Key_Return);
        // The typed capitals end up in lower case, and the lone trailing slash does not count as a
        // dropped part, so the hint stays hidden.
        EXPECT_TRUE(view.find("siteRow_shop.example.net")) << look;
        EXPECT_EQ(prop(input, "text").toString(), QString());
        EXPECT_FALSE(view.find("droppedPathHint")->isVisible());

        // Expanded, the grid shows the kept site unchecked; typing an address with a path shows the hint.
        view.click(KitScene::findItem(view.find("categoryRow_category.social"), "categoryHeader"));
        EXPECT_EQ(model->openCategory(), socialId);
        EXPECT_TRUE(KitScene::findItem(view.find("categoryRow_category.social"), "categoryPanel")->isVisible());
        // Goes through the model instead of the keyboard, which also shows that the view follows
        // changes made there. It adds example.org as the third typed site and leaves the category
        // expanded for the picture.
        model->setQuery("https://www.example.org/some/page");
        model->addTypedSite();
        EXPECT_TRUE(view.find("droppedPathHint")->isVisible());
        savePng(view, QStringLiteral("website-picker-%1").arg(QLatin1String(look)));

        // Allow-only with nothing allowed: the section goes, the bar warns and Save is off.
        view.click(view.find("modeAllowOnly"));
        EXPECT_TRUE(model->allowOnly());
        EXPECT_FALSE(view.find("categorySection")->isVisible());
        EXPECT_TRUE(view.find("emptyState")->isVisible());
        EXPECT_FALSE(view.find("pickerSave")->isEnabled());
        EXPECT_EQ(prop(view.find("summaryTitle"), "color").value<QColor>(), QColor("orange"));
        savePng(view, QStringLiteral("website-picker-allow-%1").arg(QLatin1String(look)));
        // Clicking the disabled button must have no effect: savedTargets still holds the null it
        // was declared with.
        view.click(view.find("pickerSave"));
        EXPECT_TRUE(prop(view.root.get(), "savedTargets").isNull());

        // Back to blocking, Save hands the whole list back and closes the card.
        view.click(view.find("modeBlock"));
        view.click(view.find("pickerSave"));
        const QJsonObject saved = QJsonObject::fromVariantMap(prop(view.root.get(), "savedTargets").toMap());
        EXPECT_EQ(saved.value("name").toString(), "Evenings");
        // Three typed sites: news.example from the start, shop.example.net from the keyboard and
        // example.org through the model. The social category is stored apart and does not count
        // here.
        EXPECT_EQ(WebsiteTargets::fromBlockListJson(saved).sites.size(), 3);
        EXPECT_FALSE(prop(view.find("websiteCover"), "isPresented").toBool());

        // The site picker: rows shown verbatim as plain text, Cancel drops the draft.
        view.root->findChild<QObject*>("siteCover")->setProperty("isPresented", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("sitePicker") != nullptr; }, 3000)) << look;
        QQuickItem* sitePicker = view.find("sitePicker");
        ASSERT_TRUE(sitePicker);
        auto* sites = qobject_cast<SitePickerModel*>(prop(sitePicker, "viewModel").value<QObject*>());
        ASSERT_TRUE(sites);
        sites->setTyped("youtube.com/watch");
        sites->add();
        EXPECT_TRUE(view.find("siteRow_youtube.com"));
        savePng(view, QStringLiteral("site-picker-%1").arg(QLatin1String(look)));
        // The draft holds the two starting sites plus youtube.com, so three removals empty it and
        // bring up the empty state.
        sites->remove("youtube.com");
        sites->remove("reddit.com");
        sites->remove("<b>bold</b>.example");
        EXPECT_TRUE(view.find("noSites")->isVisible());
        if (!arabic)
            savePng(view, QStringLiteral("site-picker-empty-%1").arg(QLatin1String(look)));
        view.click(view.find("siteCancel"));
        EXPECT_TRUE(prop(view.root.get(), "savedSites").isNull());
        EXPECT_FALSE(prop(view.find("siteCover"), "isPresented").toBool());

        // Reopened it starts again from the limit's sites; emptied and saved, it hands back no site.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("sitePicker") == nullptr; }, 3000)) << look;
        view.root->findChild<QObject*>("siteCover")->setProperty("isPresented", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("sitePicker") != nullptr; }, 3000)) << look;
        // The earlier pointer belonged to the closed card, so the model has to be fetched again
        // from the new picker.
        sites = qobject_cast<SitePickerModel*>(prop(view.find("sitePicker"), "viewModel").value<QObject*>());
        ASSERT_TRUE(sites);
        EXPECT_EQ(sites->draft(), (QStringList{"reddit.com", "<b>bold</b>.example"}));
        sites->remove("reddit.com");
        sites->remove("<b>bold</b>.example");
        view.click(view.find("siteSave"));
        EXPECT_EQ(prop(view.root.get(), "savedSites").toStringList(), QStringList());
        // A null variant also converts to an empty string list, so the line above cannot tell an
        // empty save from no save. This one does.
        EXPECT_FALSE(prop(view.root.get(), "savedSites").isNull());
        EXPECT_FALSE(prop(view.find("siteCover"), "isPresented").toBool());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Category chips that do not fit show that they scroll: a bar under them, and a fade on each side that
// has more chips, from the strip's start (the right end in Arabic) to its other end.
TEST(WebsitePickerScreens, ChipsThatDoNotFitShowThatTheyScroll)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar"}) {
        SCOPED_TRACE(look);
        const bool arabic = QByteArray(look) == "ar";
        KitTestEnvironment kit(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        KitScene view(QByteArray(pickerScene).replace("%1", startingTargets()));
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        view.root->findChild<QObject*>("websiteCover")->setProperty("isPresented", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("chipStripFrame") != nullptr; }, 3000));
        QTest::qWait(50);
        QQuickItem* frame = view.find("chipStripFrame");
        // The scrolling strip is taken as the frame's first child item. value(0) gives null when
        // there is none, which the next assertion reports.
        auto* strip = qobject_cast<QQuickItem*>(frame->childItems().value(0));
        // A precondition for the rest: if the chips fitted, there would be nothing to scroll and
        // the fades could not be tested.
        ASSERT_TRUE(strip && strip->property("contentWidth").toReal() > strip->width());
        EXPECT_TRUE(view.find("chipScrollBar")->isVisible());
        // The furthest scroll position. Chips 900 wide in a strip of 600 would give 300: at 0 just
        // the right fade shows, at 300 just the left one.
        const qreal end = strip->property("contentWidth").toReal() - strip->width();
        // The fades are named by physical side and contentX runs from the left, so the same
        // expectations hold in both languages.
        for (const qreal x : {qreal(0), end}) {
            strip->setProperty("contentX", x);
            EXPECT_EQ(view.find("chipFadeLeft")->isVisible(), x > 0) << x;
            EXPECT_EQ(view.find("chipFadeRight")->isVisible(), x < end) << x;
        }
        // Puts the strip at its reading start for the picture, which in Arabic is the far end of
        // the scroll range.
        strip->setProperty("contentX", arabic ? end : 0);
        savePng(view, QStringLiteral("website-picker-chips-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

