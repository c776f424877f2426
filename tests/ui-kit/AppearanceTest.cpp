#include "UiKitTestSupport.h"

#include "ui-kit/BloomGlow.h"
#include "ui-kit/Bundle.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SystemSymbols.h"

#include "platform/PropertyList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(AppAppearance, CurrentReadsOnlyTheExactRawValues)
{
    KitTestEnvironment kit;
    const struct {
        QVariant stored;
        AppAppearance expected;
    } cases[] = {
        {QVariant(), AppAppearance::system},
        {QStringLiteral("light"), AppAppearance::light},
        {QStringLiteral("dark"), AppAppearance::dark},
        {QStringLiteral("system"), AppAppearance::system},
        {QStringLiteral("Dark"), AppAppearance::system},
        {QStringLiteral(""), AppAppearance::system},
        {QVariant(2), AppAppearance::system},
    };
    for (const auto& c : cases) {
        kit.defaults.set(QStringLiteral("appAppearance"), c.stored);
        EXPECT_EQ(AppAppearance::current(), c.expected) << c.stored.toString().toStdString();
    }
    // An unknown text is not rewritten by reading or applying it.
    kit.defaults.set(QStringLiteral("appAppearance"), QStringLiteral("Dark"));
    AppAppearance::apply();
    EXPECT_EQ(kit.defaults.string(QStringLiteral("appAppearance")), QStringLiteral("Dark"));
    EXPECT_EQ(kit.appearance.appearance(), AppAppearance::system);
}

TEST(AppAppearance, SaveStoresAndAppliesAtOnceAndSystemFollowsTheDesktop)
{
    KitTestEnvironment kit;
    kit.appearance.setSystemIsDark(false);
    QSignalSpy darkChanges(&kit.appearance, &ApplicationAppearance::isDarkChanged);

    AppAppearance::save(AppAppearance::dark);
    EXPECT_EQ(kit.defaults.string(QStringLiteral("appAppearance")), QStringLiteral("dark"));
    EXPECT_TRUE(kit.appearance.isDark());
    EXPECT_EQ(darkChanges.count(), 1);

    // A forced appearance ignores the desktop; the system appearance follows it.
    kit.appearance.setSystemIsDark(true);
    EXPECT_EQ(darkChanges.count(), 1);
    EXPECT_TRUE(kit.appearance.save(QStringLiteral("light")));
    EXPECT_FALSE(kit.appearance.isDark());
    EXPECT_TRUE(kit.appearance.save(QStringLiteral("system")));
    EXPECT_TRUE(kit.appearance.isDark());
    kit.appearance.setSystemIsDark(false);
    EXPECT_FALSE(kit.appearance.isDark());
    EXPECT_EQ(darkChanges.count(), 4);

    EXPECT_FALSE(kit.appearance.save(QStringLiteral("Dark")));
    EXPECT_EQ(kit.defaults.string(QStringLiteral("appAppearance")), QStringLiteral("system"));
}

TEST(Palette, ColoursResolvePerScheme)
{
    // One colour object answers each scheme with its own value; cardTint is translucent only in light.
    EXPECT_EQ(Palette::cardBackground().resolved(ColorScheme::light), QColor(255, 255, 255));
    EXPECT_EQ(Palette::cardBackground().resolved(ColorScheme::dark), QColor(27, 28, 29));
    EXPECT_NEAR(Palette::cardTint().resolved(ColorScheme::light).alphaF(), 0.5, 0.001);
    EXPECT_EQ(Palette::cardTint().resolved(ColorScheme::dark).alpha(), 255);
    EXPECT_EQ(&Palette::accentGreen(), &Palette::accentGreen());

    const QVariantMap dark = Palette::colors(ColorScheme::dark);
    const QVariantMap light = Palette::colors(ColorScheme::light);
    const struct {
        const char* name;
        QColor light;
        QColor dark;
    } table[] = {
        {"appBackground", {246, 246, 247}, {20, 20, 21}},
        {"raisedBackground", {255, 255, 255}, {10, 10, 11}},
        {"selectionFill", {219, 221, 226}, {70, 70, 70}},
        {"noteCardBackground", {241, 242, 246}, {25, 26, 32}},
        {"accentGreen", {34, 197, 94}, {168, 255, 120}},
        {"accentTeal", {2, 132, 156}, {45, 226, 230}},
    };
    for (const auto& entry : table) {
        EXPECT_EQ(light.value(QString::fromLatin1(entry.name)).value<QColor>(), entry.light) << entry.name;
        EXPECT_EQ(dark.value(QString::fromLatin1(entry.name)).value<QColor>(), entry.dark) << entry.name;
    }
}

TEST(Bundle, DisplayNameFallsBackToTheBundleNameWhenNotText)
{
    const struct {
        QVariantMap info;
        std::optional<QString> expected;
    } cases[] = {
        {{{"CFBundleDisplayName", "Vesk Redav"}, {"CFBundleName", "Vesk"}}, QStringLiteral("Vesk Redav")},
        {{{"CFBundleDisplayName", 42}, {"CFBundleName", "Vesk"}}, QStringLiteral("Vesk")},
        {{{"CFBundleName", "Vesk"}}, QStringLiteral("Vesk")},
        {{{"CFBundleDisplayName", 42}, {"CFBundleName", true}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bundle(c.info).displayName(), c.expected);

    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("Contents")));
    QFile info(bundle.filePath(QStringLiteral("Contents/Info.plist")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(*platform::plist::toXml(QVariantMap{{"CFBundleName", "Vesk Redav"}}));
    info.close();
    EXPECT_EQ(Bundle::atPath(bundle.path()).displayName(), QStringLiteral("Vesk Redav"));
    EXPECT_EQ(Bundle::atPath(bundle.filePath(QStringLiteral("missing"))).displayName(), std::nullopt);
}

TEST(BloomGlow, EllipsesFollowEdgeSchemeAndIntensity)
{
    const QSizeF card(400, 200);

    // Dark, bottom edge: centred horizontally, below the centre, full strength.
    auto glow = bloomGlow(card, BloomEdge::Bottom, true, 1);
    EXPECT_EQ(glow[0].frame, QRectF(200 - 220, 100 + 116 - 70, 440, 140));
    EXPECT_DOUBLE_EQ(glow[0].blurRadius, 60);
    EXPECT_DOUBLE_EQ(glow[0].opacity, 0.14);
    EXPECT_EQ(glow[1].frame.center(), QPointF(200, 200));
    EXPECT_DOUBLE_EQ(glow[1].blurRadius, 28);
    EXPECT_DOUBLE_EQ(glow[1].opacity, 0.1);

    // Light, top edge: shifted right by 35 % of the width, dimmed to 70 %, above the centre.
    glow = bloomGlow(card, BloomEdge::Top, false, 2);
    EXPECT_EQ(glow[0].frame.center(), QPointF(200 + 140, 100 - 116));
    EXPECT_DOUBLE_EQ(glow[0].opacity, 2 * 0.14 * 0.7);
    EXPECT_EQ(glow[1].frame.center(), QPointF(340, 0));

    glow = bloomGlow(card, BloomEdge::Top, true, 0);
    EXPECT_EQ(glow[0].opacity, 0);
    EXPECT_EQ(glow[1].opacity, 0);
}

TEST(SystemSymbols, AvailableNameTakesTheFirstThatExists)
{
    const QStringList available{"checkmark", "xmark"};
    const auto has = [&](const QString& name) { return available.contains(name); };
    const struct {
        const char* name;
        QStringList fallbacks;
        const char* expected;
    } cases[] = {
        {"checkmark", {"xmark"}, "checkmark"},
        {"lock.fill", {"shield", "xmark", "checkmark"}, "xmark"},
        {"lock.fill", {"shield", "lock"}, "lock"},
        {"lock.fill", {}, "lock.fill"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(availableSymbolName(QString::fromUtf8(c.name), c.fallbacks, has), QString::fromUtf8(c.expected));

    EXPECT_TRUE(SystemSymbols::has(QStringLiteral("xmark")));
    EXPECT_TRUE(SystemSymbols::find(QStringLiteral("chevron.left"))->directional);
    EXPECT_EQ(availableSymbolName(QStringLiteral("no.such.symbol"), {QStringLiteral("chevron.left")}),
              QStringLiteral("chevron.left"));
}
