#include "home/VpnAllowedAppsEditorModel.h"

#include "EditorsWorld.h"

#include "block-editor/AppPickerViewModel.h"

#include <gtest/gtest.h>

namespace {

QSet<QString> set(std::initializer_list<const char*> ids)
{
    QSet<QString> result;
    for (const char* id : ids)
        result.insert(QString::fromLatin1(id));
    return result;
}

QStringList list(std::initializer_list<const char*> ids)
{
    QStringList result;
    for (const char* id : ids)
        result.append(QString::fromLatin1(id));
    return result;
}

} // namespace

// Chips follow bundle-identifier order whatever the names; an application that is not installed shows
// its identifier and the generic icon, and can still be removed.
TEST(EditorsVpnAllowedApps, ChipsInIdentifierOrder)
{
    EditorsWorld w;
    w.store(RedavPreferences::vpnAllowedAppsKey, list({"org.zeta.vpn", "com.example.Zulu", "com.example.alpha", "Com.b"}));
    w.env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
        if (id == QLatin1String("com.example.Zulu"))
            return InstalledApps::Info{QStringLiteral("Aardvark VPN"), QStringLiteral("/icons/a.icns")};
        if (id == QLatin1String("com.example.alpha"))
            return InstalledApps::Info{QStringLiteral("Zed"), std::nullopt};
        return std::nullopt;
    };
    VpnAllowedAppsEditorModel model(w.env);

    EXPECT_EQ(model.orderedAllowed(), list({"Com.b", "com.example.Zulu", "com.example.alpha", "org.zeta.vpn"}));
    const QVariantList chips = model.chips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[1].toMap().value("title").toString(), QStringLiteral("Aardvark VPN"));
    EXPECT_EQ(chips[1].toMap().value("iconPath").toString(), QStringLiteral("/icons/a.icns"));
    EXPECT_EQ(chips[3].toMap().value("title").toString(), QStringLiteral("org.zeta.vpn"));
    EXPECT_EQ(chips[3].toMap().value("iconPath").toString(), QString());

    model.remove(QStringLiteral("org.zeta.vpn"));
    EXPECT_EQ(w.stored(RedavPreferences::vpnAllowedAppsKey), list({"Com.b", "com.example.Zulu", "com.example.alpha"}));
}

// The picker's saved set by road: whether the PIN is asked, what the local key holds after the PIN,
// what reaches the parent and what the user is told.
TEST(EditorsVpnAllowedApps, SelectionByRoad)
{
    struct Case {
        const char* road;
        QSet<QString> chosen;
        bool asksPin;
        QStringList stored; // the local key afterwards
        bool toParent;
        bool toldToAskParent;
    };
    const QStringList start = list({"com.example.one"});
    const Case cases[] = {
        {"personal", set({"com.example.one", "com.example.two"}), true, list({"com.example.one", "com.example.two"}),
         false, false},
        // Removing one and adding another counts as adding.
        {"personal", set({"com.example.two"}), true, list({"com.example.two"}), false, false},
        {"personal", set({}), false, {}, false, false},
        {"personal", set({"com.example.one"}), false, start, false, false},
        // A locked child's change is refused after the PIN, and said so.
        {"child", set({"com.example.one", "com.example.two"}), true, start, false, true},
        {"child", set({}), false, start, false, true},
        // An unlocked child's change goes to the parent, with no PIN, never to the local key.
        {"unlocked child", set({"com.example.one", "com.example.two"}), false, start, true, false},
        {"unlocked child", set({}), false, start, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + QStringList(c.chosen.cbegin(), c.chosen.cend()).join(',').toStdString());
        EditorsWorld w;
        ASSERT_TRUE(w.pins.setPin(QStringLiteral("1234")));
        w.store(RedavPreferences::vpnAllowedAppsKey, start);
        w.becomes(QString::fromLatin1(c.road));
        w.store(RedavPreferences::vpnAllowedAppsKey, start); // the role change clears the user's keys
        w.installWriters(true);
        VpnAllowedAppsEditorModel model(w.env);

        model.applySelection(c.chosen);
        EXPECT_EQ(w.gate.isAsking(), c.asksPin);
        if (c.asksPin) {
            EXPECT_EQ(w.stored(RedavPreferences::vpnAllowedAppsKey), start) << "nothing stored before the PIN";
            EXPECT_TRUE(model.message().isEmpty());
            ASSERT_TRUE(w.gate.submit(QStringLiteral("1234")));
        }
        EXPECT_EQ(w.stored(RedavPreferences::vpnAllowedAppsKey), c.stored);
        EXPECT_EQ(w.parentVpnApps, c.toParent ? QList<QSet<QString>>{c.chosen} : QList<QSet<QString>>{});
        EXPECT_EQ(model.message(), c.toldToAskParent ? VpnAllowedAppsEditorModel::parentUnlockNeededMessage() : QString());
        if (c.toParent)
            EXPECT_EQ(model.allowed(), c.chosen);
        else
            EXPECT_EQ(model.allowed(), QSet<QString>(c.stored.cbegin(), c.stored.cend()));
    }
}

// Saving the same selection stores nothing and posts nothing; a cancelled PIN leaves list and store.
TEST(EditorsVpnAllowedApps, UnchangedOrCancelledChangesNothing)
{
    EditorsWorld w;
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("1234")));
    w.store(RedavPreferences::vpnAllowedAppsKey, list({"com.example.one"}));
    VpnAllowedAppsEditorModel model(w.env);

    model.applySelection(set({"com.example.one"}));
    EXPECT_FALSE(w.gate.isAsking());
    EXPECT_EQ(w.posts, 0);

    model.applySelection(set({"com.example.one", "com.example.two"}));
    w.gate.cancel();
    EXPECT_EQ(model.allowed(), set({"com.example.one"}));
    EXPECT_EQ(w.stored(RedavPreferences::vpnAllowedAppsKey), list({"com.example.one"}));
    EXPECT_EQ(w.posts, 0);
}

// On an unlocked child's Mac a refused or impossible write to the parent's restriction is said, and the
// list stays; a chip tap there also goes to the parent. One write at a time.
TEST(EditorsVpnAllowedApps, ParentWritesRefusedOrPending)
{
    EditorsWorld w;
    w.becomes(QStringLiteral("unlocked child"));
    VpnAllowedAppsEditorModel model(w.env);
    const QString unreachable = QString::fromLatin1(ChildRestrictionWriters::unreachableMessage);

    model.applySelection(set({"com.example.two"})); // no writer installed yet
    EXPECT_EQ(model.message(), unreachable);
    EXPECT_TRUE(model.allowed().isEmpty());

    w.installWriters(false);
    model.applySelection(set({"com.example.two"}));
    EXPECT_EQ(model.message(), unreachable);
    EXPECT_TRUE(model.allowed().isEmpty());
    EXPECT_TRUE(w.stored(RedavPreferences::vpnAllowedAppsKey).isEmpty());

    ChildRestrictionWriters::Done pending;
    int writes = 0;
    w.writers.setVpnAllowedApps = [&](const QSet<QString>&, ChildRestrictionWriters::Done done) {
        ++writes;
        pending = std::move(done);
    };
    model.applySelection(set({"com.example.two"}));
    model.applySelection(set({"com.example.three"}));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(model.message().isEmpty());
    pending(true);
    EXPECT_EQ(model.allowed(), set({"com.example.two"}));

    model.remove(QStringLiteral("com.example.two"));
    EXPECT_EQ(writes, 2);
    pending(true);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(w.stored(RedavPreferences::vpnAllowedAppsKey).isEmpty());
}

// The picker card's Save comes back through the PIN rule; with no picker installed there is no card.
TEST(EditorsVpnAllowedApps, PickerSaveAppliesTheSelection)
{
    EditorsWorld w;
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("1234")));
    VpnAllowedAppsEditorModel bare(w.env);
    EXPECT_EQ(bare.makeAppPicker(), nullptr);

    QSet<QString> offered;
    std::function<void(const QSet<QString>&)> save;
    w.env.makeAppPicker = [&](const QSet<QString>& apps, std::function<void(const QSet<QString>&)> onSave) {
        offered = apps;
        save = std::move(onSave);
        return std::unique_ptr<AppPickerViewModel>();
    };
    w.store(RedavPreferences::vpnAllowedAppsKey, list({"com.example.one"}));
    VpnAllowedAppsEditorModel model(w.env);
    model.makeAppPicker();
    EXPECT_EQ(offered, set({"com.example.one"}));
    ASSERT_TRUE(save);
    save(set({"com.example.one", "com.example.two"}));
    ASSERT_TRUE(w.gate.isAsking());
    ASSERT_TRUE(w.gate.submit(QStringLiteral("1234")));
    EXPECT_EQ(model.orderedAllowed(), list({"com.example.one", "com.example.two"}));
    EXPECT_EQ(w.posts, 1);
}
