#include "safe-internet/ProtectionScreens.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/MacCardEnvironment.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const QString pin = QStringLiteral("11223");

// The level choice over the presets, a keychain for the device role and the PIN, and the guards the
// organisation and the user enabled.
class Selection {
public:
    Selection()
    {
        model.setOnSelect([this](ProtectionLevel level) { chosen << level; });
    }

    QString idOf(ProtectionLevel level) const
    {
        for (const Resolver& resolver : resolverPresets()) {
            if (resolver.level == level)
                return resolver.id.toString(QUuid::WithoutBraces).toUpper();
        }
        return {};
    }
    QList<ProtectionLevel> offered() const
    {
        QList<ProtectionLevel> levels;
        for (const Resolver& resolver : model.visibleServers())
            levels << resolver.level;
        return levels;
    }

    platform::MemoryKeychain keychain;
    QSet<QString> orgGuards;
    QSet<QString> userGuards;
    PinCodeManager pins{keychain};
    ProtectionLevelSelectionModel model{
        resolverPresets(), ProtectionLevel::strong,
        SafeInternetStrictRule(DeviceRoleStore(keychain), [this] { return orgGuards; }, [this] { return userGuards; }),
        &pins};
    QList<ProtectionLevel> chosen;
};

using L = ProtectionLevel;

} // namespace

TEST(ProtectionLevelSelection, NoProtectionIsOfferedOnlyOnAPersonalMacWithoutDnsChangePrevention)
{
    const QList<L> all{L::none, L::strong, L::moderate, L::weak};
    const QList<L> filtering{L::strong, L::moderate, L::weak};
    const struct {
        const char* what;
        DeviceRole role;
        QSet<QString> org;
        QSet<QString> user;
        QList<L> offered;
    } cases[] = {
        {"personal, no guards", DeviceRole::personal, {}, {}, all},
        {"personal, other guards", DeviceRole::personal, {"vpn_tor"}, {"risky_words"}, all},
        {"family child", DeviceRole::familyChild, {}, {}, filtering},
        {"fleet", DeviceRole::fleet, {}, {}, filtering},
        {"organisation's prevention", DeviceRole::personal, {"dns_change_prevention"}, {}, filtering},
        {"user's prevention", DeviceRole::personal, {}, {"dns_change_prevention"}, filtering},
    };
    for (const auto& c : cases) {
        Selection s;
        ASSERT_TRUE(DeviceRoleStore(s.keychain).write(c.role));
        s.orgGuards = c.org;
        s.userGuards = c.user;
        EXPECT_EQ(s.offered(), c.offered) << c.what;
        EXPECT_EQ(s.model.options().size(), c.offered.size()) << c.what;
        // What is not offered cannot be chosen either.
        EXPECT_EQ(s.model.tap(s.idOf(L::none)), c.offered.contains(L::none)) << c.what;
        EXPECT_EQ(s.chosen, c.offered.contains(L::none) ? QList<L>{L::none} : QList<L>{}) << c.what;
    }

    // Read afresh on every evaluation; an empty list offers nothing.
    Selection s;
    s.userGuards = {QStringLiteral("dns_change_prevention")};
    EXPECT_EQ(s.offered(), filtering);
    s.userGuards.clear();
    EXPECT_EQ(s.offered(), all);
    s.model.setServers({});
    EXPECT_TRUE(s.model.options().isEmpty());
    EXPECT_FALSE(s.model.tap(s.idOf(L::strong)));
}

TEST(ProtectionLevelSelection, FilteringLevelsAreReportedAtOnceNoProtectionThroughThePin)
{
    Selection s;
    QSignalSpy selected(&s.model, &ProtectionLevelSelectionModel::selected);
    const QVariantMap first = s.model.options().first().toMap();
    EXPECT_EQ(first.value("level").toString(), QStringLiteral("No Protection"));
    EXPECT_EQ(first.value("description").toString(), QStringLiteral("Exposed to all the harm of online"));
    EXPECT_TRUE(s.model.options().at(1).toMap().value("isSelected").toBool());

    // Tapping the selected level still reports it; the sheet neither closes nor changes its mark.
    for (L level : {L::strong, L::moderate, L::weak})
        EXPECT_TRUE(s.model.tap(s.idOf(level)));
    EXPECT_EQ(s.chosen, (QList<L>{L::strong, L::moderate, L::weak}));
    EXPECT_EQ(selected.count(), 3);
    EXPECT_EQ(selected.last().first().toString(), QStringLiteral("Weak Protection"));
    EXPECT_TRUE(s.model.isPresented());
    EXPECT_EQ(s.model.selectedProtection(), L::strong);
    EXPECT_FALSE(s.model.tap(QStringLiteral("not an id")));
    EXPECT_FALSE(s.model.tap(QUuid::createUuid().toString()));

    // With a PIN: nothing until the right PIN; a cancelled pad reports nothing.
    s.chosen.clear();
    ASSERT_TRUE(s.pins.setPin(pin));
    ASSERT_TRUE(s.model.tap(s.idOf(L::none)));
    EXPECT_TRUE(s.model.pinGate()->isAsking());
    s.model.pinGate()->cancel();
    EXPECT_TRUE(s.chosen.isEmpty());
    ASSERT_TRUE(s.model.tap(s.idOf(L::none)));
    EXPECT_FALSE(s.model.pinGate()->submit(QStringLiteral("00000")));
    EXPECT_TRUE(s.chosen.isEmpty());
    EXPECT_TRUE(s.model.pinGate()->submit(pin));
    EXPECT_EQ(s.chosen, QList<L>{L::none});

    // The presenter's update moves the mark; the close button only clears the flag.
    s.model.setSelectedProtection(L::none);
    EXPECT_TRUE(s.model.options().first().toMap().value("isSelected").toBool());
    s.model.close();
    EXPECT_FALSE(s.model.isPresented());
    EXPECT_EQ(s.chosen.size(), 1);
}

// With a PIN set, every level weaker than the one in force waits for the PIN; as strong or stronger is
// reported at once.
TEST(ProtectionLevelSelection, AnyWeakerLevelWaitsForThePin)
{
    const QList<L> levels{L::none, L::strong, L::moderate, L::weak};
    // strength: strong > moderate > weak > none
    auto weaker = [](L from, L to) {
        const QList<L> order{L::none, L::weak, L::moderate, L::strong};
        return order.indexOf(to) < order.indexOf(from);
    };
    for (L from : levels) {
        for (L to : levels) {
            const std::string what = protectionLevelRawValue(from).toStdString() + " -> "
                                     + protectionLevelRawValue(to).toStdString();
            Selection s;
            ASSERT_TRUE(s.pins.setPin(pin));
            s.model.setSelectedProtection(from);
            ASSERT_TRUE(s.model.tap(s.idOf(to))) << what;
            if (!weaker(from, to)) {
                EXPECT_FALSE(s.model.pinGate()->isAsking()) << what;
                EXPECT_EQ(s.chosen, QList<L>{to}) << what;
                continue;
            }
            EXPECT_TRUE(s.model.pinGate()->isAsking()) << what;
            EXPECT_TRUE(s.chosen.isEmpty()) << what;
            EXPECT_FALSE(s.model.pinGate()->submit(QStringLiteral("00000"))) << what;
            EXPECT_TRUE(s.chosen.isEmpty()) << what;
            EXPECT_TRUE(s.model.pinGate()->submit(pin)) << what;
            EXPECT_EQ(s.chosen, QList<L>{to}) << what;
        }
    }

    // A cancelled pad reports nothing; the next weaker tap asks again.
    Selection s;
    ASSERT_TRUE(s.pins.setPin(pin));
    ASSERT_TRUE(s.model.tap(s.idOf(L::weak)));
    s.model.pinGate()->cancel();
    EXPECT_TRUE(s.chosen.isEmpty());
    ASSERT_TRUE(s.model.tap(s.idOf(L::moderate)));
    EXPECT_TRUE(s.model.pinGate()->isAsking());
    EXPECT_TRUE(s.model.pinGate()->submit(pin));
    EXPECT_EQ(s.chosen, QList<L>{L::moderate});
}

TEST(ProtectionLevelSelection, DetailsOpenForTheirOwnLevelWithoutChoosingIt)
{
    Selection s;
    const struct {
        const char* level;
        int height;
        int features;
        const char* recommendation;
    } cases[] = {
        {"No Protection", 300, 1, "We recommend enabling at least the Low protection level for basic safety online"},
        {"Strong Protection", 630, 5, "Strong protection is perfect for family devices and children's use"},
        {"Moderate Protection", 460, 3,
         "This protection is ideal for most users. For maximum safety, consider Strong protection"},
        {"Weak Protection", 370, 2, "For families with children, consider upgrading to Medium or Strong protection"},
    };
    for (const auto& c : cases) {
        s.model.showDetails(QString::fromLatin1(c.level));
        EXPECT_EQ(s.model.detailsLevel(), QString::fromLatin1(c.level));
        EXPECT_EQ(s.model.detailsHeight(), c.height);
        ProtectionDetailsModel details;
        details.setLevel(QString::fromLatin1(c.level));
        EXPECT_EQ(details.features().size(), c.features) << c.level;
        EXPECT_EQ(details.sheetHeight(), c.height);
        EXPECT_EQ(details.recommendation(), QString::fromLatin1(c.recommendation));
    }
    EXPECT_TRUE(s.chosen.isEmpty());
    s.model.closeDetails();
    EXPECT_EQ(s.model.detailsLevel(), QString());
    EXPECT_TRUE(s.model.isPresented());
    s.model.showDetails(QStringLiteral("strong protection"));
    EXPECT_EQ(s.model.detailsLevel(), QString()) << "only the exact raw values";
}

namespace {

class ProtectionScreens : public ::testing::Test {
protected:
    ProtectionScreens() { PinCodeManager::setShared(&selection.pins); }
    ~ProtectionScreens() override
    {
        PinCodeManager::setShared(nullptr);
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    // A window with the card host; `body` goes inside.
    static QByteArray scene(const char* body, int width = 800, int height = 700)
    {
        return QByteArray("import VeskRuzav.SafeInternet\nWindow {\n    width: ") + QByteArray::number(width)
               + "; height: " + QByteArray::number(height) + "; visible: true\n" + body
               + "\n    MacModalHost { anchors.fill: parent }\n}\n";
    }

    void save(KitScene& scene, const QString& name)
    {
        QTest::qWait(60);
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
        ASSERT_TRUE(scene.root->grabWindow().save(path));
        std::cout << "screen: " << path.toStdString() << std::endl;
    }

    QmlWarningGuard guard;
    Selection selection;
};

constexpr const char* selectionBody = R"(
    property var viewModel: null
    MacCardCover {
        objectName: "sheetCover"
        isPresented: viewModel !== null && viewModel.isPresented
        size: Qt.size(720, 560)
        card: Component {
            AppLanguageModifier { ProtectionLevelSelectionSheet { objectName: "sheet"; viewModel: root.viewModel } }
        }
    }
)";

QByteArray withRoot(QByteArray text)
{
    return text.replace("Window {", "Window {\n    id: root");
}

const char* const looks[] = {"en", "ar", "dark"};

void applyLook(KitTestEnvironment& kit, const char* look)
{
    if (QByteArray(look) == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (QByteArray(look) == "dark")
        AppAppearance::save(AppAppearance::dark);
}

} // namespace

TEST_F(ProtectionScreens, SelectionSheetReportsTapsOpensDetailsAndGuardsNoProtection)
{
    KitTestEnvironment kit;
    KitScene view(withRoot(scene(selectionBody)));
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    ASSERT_TRUE(view.activate());
    view.root->setProperty("viewModel", QVariant::fromValue(&selection.model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("option:Weak Protection") != nullptr; }));
    EXPECT_EQ(view.find("option:Strong Protection")->property("isSelected").toBool(), true);
    EXPECT_EQ(view.find("option:No Protection")->property("isSelected").toBool(), false);

    // A click on the card reports its level; the information button opens only the details.
    view.click(view.find("option:Moderate Protection"));
    EXPECT_EQ(selection.chosen, QList<L>{L::moderate});
    QQuickItem* strong = view.find("option:Strong Protection");
    view.click(KitScene::findItem(strong, QStringLiteral("optionInfo")));
    EXPECT_EQ(selection.chosen, QList<L>{L::moderate});
    EXPECT_EQ(selection.model.detailsLevel(), QStringLiteral("Strong Protection"));
    ASSERT_EQ(kit.presenter.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("detailsView") != nullptr; }));
    QQuickItem* details = view.find("detailsView");
    EXPECT_EQ(details->height(), 630);
    EXPECT_EQ(view.find("detailsView")->property("protectionLevel").toString(), QStringLiteral("Strong Protection"));

    // Closing the details (from inside, like their presenter) leaves the selection sheet.
    auto* environment = qobject_cast<MacCardEnvironment*>(qmlAttachedPropertiesObject<MacCardEnvironment>(details, true));
    environment->macCardDismiss();
    EXPECT_EQ(selection.model.detailsLevel(), QString());
    EXPECT_EQ(kit.presenter.count(), 1);
    EXPECT_TRUE(selection.model.isPresented());
    // And again through the backdrop, once the closed card has faded out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("detailsView") == nullptr; }));
    selection.model.showDetails(QStringLiteral("Weak Protection"));
    ASSERT_EQ(kit.presenter.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("detailsView") != nullptr; }));
    view.click(QPointF(10, 10));
    EXPECT_EQ(selection.model.detailsLevel(), QString());
    EXPECT_EQ(kit.presenter.count(), 1);

    // "No Protection" with a PIN: the pad comes up as a card; the right PIN reports it.
    ASSERT_TRUE(selection.pins.setPin(pin));
    view.click(view.find("option:No Protection"));
    EXPECT_EQ(selection.chosen, QList<L>{L::moderate});
    ASSERT_EQ(kit.presenter.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* pad = view.find("pinGateEntry");
        return pad != nullptr && pad->hasActiveFocus();
    }));
    for (QChar digit : pin)
        QTest::keyClick(view.root.get(), digit.toLatin1());
    // The pad checks the PIN a moment after the last digit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return selection.chosen.size() == 2; }));
    EXPECT_EQ(selection.chosen, (QList<L>{L::moderate, L::none}));
    EXPECT_EQ(kit.presenter.count(), 1);

    // The close button closes the sheet through its presenter's flag.
    view.click(view.find("selectionClose"));
    EXPECT_FALSE(selection.model.isPresented());
    EXPECT_TRUE(kit.presenter.isEmpty());
}

TEST_F(ProtectionScreens, DetailsShowTheLevelsRowsBadgesAndDividers)
{
    KitTestEnvironment kit;
    KitScene view(scene(R"(
    ProtectionDetailsView { objectName: "none"; width: 500; height: 300; protectionLevel: "No Protection" }
    ProtectionDetailsView { objectName: "strong"; x: 500; width: 500; height: 630; protectionLevel: "Strong Protection" }
)", 1000, 630));
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    const auto collect = [](QQuickItem* item, const char* name) {
        QList<QQuickItem*> found;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* i) {
            if (i->objectName() == QLatin1String(name))
                found << i;
            for (QQuickItem* child : i->childItems())
                visit(child);
        };
        visit(item);
        return found;
    };
    const auto visibleCount = [](const QList<QQuickItem*>& items) {
        return std::count_if(items.begin(), items.end(), [](QQuickItem* i) { return i->isVisible(); });
    };
    QQuickItem* none = view.find("none");
    QQuickItem* strong = view.find("strong");
    EXPECT_EQ(collect(none, "featureRow").size(), 1);
    EXPECT_EQ(visibleCount(collect(none, "featureDivider")), 0);
    EXPECT_EQ(collect(none, "featureBadge").first()->property("tint").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(collect(strong, "featureRow").size(), 5);
    EXPECT_EQ(visibleCount(collect(strong, "featureDivider")), 4);
    EXPECT_NE(collect(strong, "featureBadge").first()->property("tint").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(KitScene::findItem(strong, QStringLiteral("detailsTitle"))->property("text").toString(),
              QStringLiteral("Strong Protection"));
    // Content taller than the sheet scrolls.
    auto* scroll = KitScene::findItem(none, QStringLiteral("detailsScroll"));
    EXPECT_GT(scroll->property("contentHeight").toReal(), scroll->height());
}

TEST_F(ProtectionScreens, ConfirmationBurstsOncePerAppearanceAndContinueOnlyClearsTheFlag)
{
    KitTestEnvironment kit;
    KitScene view(scene(R"(
    SafeInternetCongratsView { objectName: "congrats"; width: 300; height: 260 }
)", 460, 260));
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    QQuickItem* congrats = view.find("congrats");
    QQuickItem* confetti = view.find("confetti");
    EXPECT_EQ(congrats->property("confettiTrigger").toInt(), 1);
    EXPECT_EQ(confetti->property("bursts").toInt(), 1);
    EXPECT_EQ(confetti->property("number").toInt(), 50);
    congrats->setVisible(false);
    congrats->setVisible(true);
    EXPECT_EQ(confetti->property("bursts").toInt(), 2);

    // Narrow: the texts wrap within the padded width and stay centred.
    QQuickItem* line = view.find("congratsLine");
    EXPECT_LE(line->width(), 300 - 40);
    EXPECT_GT(line->height(), line->property("font").value<QFont>().pixelSize() * 1.5) << "wrapped";
    EXPECT_EQ(line->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));

    view.click(view.find("congratsContinue"));
    EXPECT_FALSE(congrats->property("isPresented").toBool());
    EXPECT_EQ(confetti->property("bursts").toInt(), 2);
}

// The confetti rises no higher than the top of the card the confirmation is shown in, which clips what
// lies outside it: the farthest piece, a whole piece high, stays inside.
TEST_F(ProtectionScreens, ConfettiStaysInsideTheCard)
{
    KitTestEnvironment kit;
    KitScene view(scene(R"(
    SafeInternetCongratsView { objectName: "congrats"; width: 460; height: 260 }
)", 460, 260));
    ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
    QQuickItem* congrats = view.find("congrats");
    QQuickItem* confetti = view.find("confetti");
    ASSERT_TRUE(congrats && confetti);
    const qreal centre = confetti->mapToItem(congrats, QPointF(0, 0)).y();
    const qreal highest = centre - confetti->property("radius").toReal() - confetti->property("confettiSize").toReal();
    EXPECT_GE(highest, 0);
    EXPECT_GT(confetti->property("radius").toReal(), 60) << "still a burst";
}

// Every screen in English, Arabic and dark, to PNG files beside the test program.
TEST_F(ProtectionScreens, ScreensRenderInEveryLook)
{
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        {
            KitScene view(withRoot(scene(selectionBody)));
            ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
            view.root->setProperty("viewModel", QVariant::fromValue(&selection.model));
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("option:Weak Protection") != nullptr; }));
            QQuickItem* name = KitScene::findItem(view.find("option:Strong Protection"), QStringLiteral("optionName"));
            QQuickItem* card = view.find("option:Strong Protection");
            const qreal nameX = name->mapToItem(card, QPointF(0, 0)).x();
            EXPECT_EQ(nameX > card->width() / 2, QByteArray(look) == "ar") << look << ": names at the leading side";
            save(view, QStringLiteral("protection-selection-%1").arg(look));
            selection.model.showDetails(QStringLiteral("Strong Protection"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("detailsView") != nullptr; }));
            save(view, QStringLiteral("protection-details-%1").arg(look));
            selection.model.closeDetails();
        }
        {
            KitScene view(scene(R"(
    AppLanguageModifier { width: 460; height: 260; SafeInternetCongratsView { } }
)", 460, 260));
            ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
            QTest::qWait(300);
            save(view, QStringLiteral("safe-internet-congrats-%1").arg(look));
        }
    }
}
