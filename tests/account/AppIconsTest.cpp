/*
 * Checks how app names and icons are looked up, stored and fetched as images, and which addresses
 * lookups and icons may use. The AppIconsLookup fixture starts a fake lookup service and points
 * the process's address override at it, so objects from makeIcons ask the fake and keep their
 * caches in the test platform's defaults. The fake's request counts tell a cached answer from a
 * new request, and a second AppIcons over the same defaults plays the part of a restart. Timeouts
 * come from moving the test clock, which is done only after the request has reached the fake.
 */
#include "account/AppIcons.h"
#include "account/AppLookupAddress.h"

#include "support/Eventually.h"
#include "support/InstalledServicesConfiguration.h"
#include "support/FakeAppLookup.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The lookup's address pointed at a fake for one test.
struct LookupOverride {
    explicit LookupOverride(const QString& root) { AppLookupAddress::setOverride(root); }
    // Resets to no override, not to the previous one, so two of these must not be nested: the end
    // of the inner one would also cancel the outer.
    ~LookupOverride() { AppLookupAddress::setOverride(std::nullopt); }
};

// The numbers start at 0, so numberedIds(51) ends with com.example.app50.
QStringList numberedIds(int count, const QString& prefix = QStringLiteral("com.example.app"))
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << prefix + QString::number(i);
    return ids;
}

class AppIconsLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake has to be running before its address is read for the override.
        ASSERT_TRUE(fake.start());
        override_.emplace(fake.rootAddress().toString());
    }

    // Each call builds a new object over the same defaults, so a second one starts with what the
    // first stored. The locale is passed explicitly to keep the requested country independent of
    // the machine.
    std::unique_ptr<AppIcons> makeIcons(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        AppIcons::Environment env;
        env.clock = &t.clock();
        env.locale = locale;
        return std::make_unique<AppIcons>(t->standardDefaults(), env);
    }

    TestPlatform t;
    FakeAppLookup fake;
    // Declared after `fake` and so destroyed before it: the override is withdrawn while the fake
    // still exists.
    std::optional<LookupOverride> override_;
};

} // namespace

TEST(AppIcons, ClearEmptiesTheCachesAndRemovesBothKeys)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    defaults.set("unrelated", 1);
    // Both dictionaries are written before AppIcons is constructed, because the constructor is
    // where they are loaded.
    defaults.set("managedAppIcons", QVariantMap{{"com.example.app", "https://cdn.example/app.png"}});
    defaults.set("managedAppIconsNames", QVariantMap{{"com.example.app", "Example"}});

    AppIcons icons(defaults); // the stored caches come back
    EXPECT_EQ(icons.iconUrl("com.example.app"), QUrl("https://cdn.example/app.png"));
    EXPECT_EQ(icons.name("com.example.app"), "Example");
    QSignalSpy changed(icons.changes(), SIGNAL(changed()));

    icons.clear();

    EXPECT_TRUE(icons.urls().isEmpty());
    EXPECT_TRUE(icons.names().isEmpty());
    // One signal covers the whole clear, although two caches were emptied.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(defaults.contains("managedAppIcons"));
    EXPECT_FALSE(defaults.contains("managedAppIconsNames"));
    EXPECT_TRUE(defaults.contains("unrelated"));
    EXPECT_EQ(icons.name("com.apple.mobilesafari"), "Safari"); // the built-in table stays

    // Recorded by hand, as an answer would be: stored, and only with a showable address.
    icons.store("org.a", QUrl("https://cdn.example/a.png"), "A");
    // The plain http address is refused but the name is still taken, which leaves one stored icon
    // and two stored names.
    icons.store("org.b", QUrl("http://cdn.example/b.png"), "B");
    EXPECT_EQ(icons.iconUrls().keys(), QStringList{"org.a"});
    EXPECT_EQ(icons.name("org.b"), "B");
    EXPECT_EQ(defaults.dictionary("managedAppIcons")->size(), 1);
    EXPECT_EQ(defaults.dictionary("managedAppIconsNames")->size(), 2);
}

TEST(AppIcons, AStoredValueThatIsNoDictionaryOfTextsStartsEmpty)
{
    // A dictionary is taken whole or not at all: in the last case one number beside a valid text
    // gives 0 entries, not 1. The same value goes under both keys, so icons and names are held to
    // the same rule.
    const struct {
        const char* name;
        QVariant stored;
        int entries;
    } cases[] = {
        {"texts", QVariantMap{{"a", "https://x.example/a.png"}, {"b", "https://x.example/b.png"}}, 2},
        {"a text", QString("https://x.example/a.png"), 0},
        {"a list", QVariantList{"a"}, 0},
        {"a number among texts", QVariantMap{{"a", "https://x.example/a.png"}, {"b", 2}}, 0},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        t->standardDefaults().set("managedAppIcons", c.stored);
        t->standardDefaults().set("managedAppIconsNames", c.stored);
        AppIcons icons(t->standardDefaults());
        EXPECT_EQ(icons.urls().size(), c.entries) << c.name;
        EXPECT_EQ(icons.names().size(), c.entries) << c.name;
    }
}

TEST(AppIcons, NameIsTheLookedUpOneElseTheBuiltInOneElseTheIdentifier)
{
    TestPlatform t;
    // "Karten" is stored for an identifier that the built-in table also knows, so the case below
    // shows that the stored name wins.
    t->standardDefaults().set("managedAppIconsNames", QVariantMap{{"com.apple.Maps", "Karten"}, {"org.x", "X"}});
    AppIcons icons(t->standardDefaults());
    // Pins the size of the built-in table; adding or removing an entry means changing this number.
    EXPECT_EQ(AppIcons::builtInNames().size(), 40);
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"com.apple.mobilesafari", "Safari"},
        {"com.apple.Maps", "Karten"},
        {"org.x", "X"},
        {"com.apple.MOBILESAFARI", "com.apple.MOBILESAFARI"}, // compared exactly
        {"org.unknown", "org.unknown"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icons.name(c.id), c.name) << c.id;
}

TEST(AppIcons, ParseLookupTakesTheFirstTextOfEachIdentifier)
{
    // `results` must be an array made only of objects: the stray 3 discards even the valid entry
    // before it. An object that lacks either text is merely skipped, so in the last case "e"
    // survives its four incomplete neighbours. For a repeated identifier the first text stays,
    // giving "A" and not "B".
    const struct {
        const char* answer;
        QHash<QString, QString> names;
    } cases[] = {
        {"not json", {}},
        {"[1, 2]", {}},
        {R"({"resultCount": 0})", {}},
        {R"({"results": {"bundleId": "a"}})", {}},
        {R"({"results": [{"bundleId": "a", "trackName": "A"}, 3]})", {}},
        {R"({"results": [{"bundleId": "a", "trackName": "A"}, {"bundleId": "a", "trackName": "B"}]})", {{"a", "A"}}},
        {R"({"results": [{"bundleId": "a"}, {"trackName": "B"}, {"bundleId": 7, "trackName": "C"},
                         {"bundleId": "d", "trackName": 4}, {"bundleId": "e", "trackName": "E", "other": 1}]})",
         {{"e", "E"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppIcons::parseLookup(c.answer, "trackName"), c.names) << c.answer;
}

TEST(AppLookupAddress, AnOverrideIsTakenOnlyForHttpsOrThisMachine)
{
    // A refused override falls back to the default root, and an accepted one gains a closing slash
    // if it has none. Icons from this machine are allowed only while the root itself is on this
    // machine.
    const struct {
        const char* configured;
        const char* root;
        bool loopbackIcons;
    } cases[] = {
        {"", "https://apps.quorle.com/", false},
        {"https://lookup.example/base", "https://lookup.example/base/", false},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/", true},
        {"http://localhost:8123/", "http://localhost:8123/", true},
        {"http://lookup.example/", "https://apps.quorle.com/", false},
        {"ftp://127.0.0.1/", "https://apps.quorle.com/", false},
    };
    for (const auto& c : cases) {
        // Lives for one round, so the next case starts without an override.
        LookupOverride configured(c.configured);
        EXPECT_EQ(AppLookupAddress::root(), QUrl(c.root)) << c.configured;
        EXPECT_EQ(AppLookupAddress::lookupAddress(), QUrl(QString(c.root) + "lookup")) << c.configured;
        // These four answers are the same for each root in the table; only the loopback address
        // further down depends on the case.
        EXPECT_TRUE(AppLookupAddress::isAllowedIconAddress(QUrl("https://cdn.example/a.png")));
        EXPECT_FALSE(AppLookupAddress::isAllowedIconAddress(QUrl("http://cdn.example/a.png")));
        EXPECT_FALSE(AppLookupAddress::isAllowedIconAddress(QUrl("file:///etc/passwd")));
        EXPECT_FALSE(AppLookupAddress::isAllowedIconAddress(QUrl("data:image/png;base64,AAAA")));
        EXPECT_EQ(AppLookupAddress::isAllowedIconAddress(QUrl("http://127.0.0.1:9/a.png")), c.loopbackIcons)
            << c.configured;
    }
}

TEST(AppLookupAddress, TheMachineConfigurationIsBeneathTheOverride)
{
    const InstalledServicesConfiguration machine("app-lookup = http://127.0.0.1:8123/apps\n");
    EXPECT_EQ(AppLookupAddress::lookupAddress(), QUrl("http://127.0.0.1:8123/apps/lookup"));
    EXPECT_TRUE(AppLookupAddress::isAllowedIconAddress(QUrl("http://127.0.0.1:9/a.png")));
    {
        // The override replaces the machine's configuration completely. Its root is not on this
        // machine, so loopback icons are refused although the configured root beneath would allow
        // them.
        LookupOverride configured("https://lookup.example/");
        EXPECT_EQ(AppLookupAddress::root(), QUrl("https://lookup.example/"));
        EXPECT_FALSE(AppLookupAddress::isAllowedIconAddress(QUrl("http://127.0.0.1:9/a.png")));
    }
    // With the override gone the configured root applies again, also with a closing slash added.
    EXPECT_EQ(AppLookupAddress::root(), QUrl("http://127.0.0.1:8123/apps/"));
    EXPECT_NE(AppLookupAddress::defaultRoot(), AppLookupAddress::root());
}

TEST_F(AppIconsLookup, NewIdentifiersGoInBatchesOfFiftyInInputOrderAndAreStored)
{
    // 51 identifiers plus one repeat make 52 entries, so the batches hold 50 and 2. The repeat
    // moves the later ones up by one place, and the second batch is app49 and app50.
    QStringList ids = numberedIds(51);
    ids.insert(3, ids[1]); // asked twice: sent twice, as given
    for (const QString& id : std::as_const(ids))
        fake.addApp(id, "Name " + id);
    auto icons = makeIcons(QLocale(QLocale::German, QLocale::Austria));
    QSignalSpy changed(icons->changes(), SIGNAL(changed()));

    QCoro::waitFor(icons->lookUp(ids));

    const QList<FakeAppLookup::Lookup> lookups = fake.lookups();
    ASSERT_EQ(lookups.size(), 2);
    EXPECT_EQ(lookups[0].bundleIds, ids.mid(0, 50));
    EXPECT_EQ(lookups[1].bundleIds, ids.mid(50));
    EXPECT_EQ(lookups[0].country, "AT");
    EXPECT_EQ(lookups[0].queryNames, (QSet<QString>{"bundleId", "country"})); // nothing but identifiers
    // The repeated identifier was sent twice but fills one entry, hence 51 and not 52.
    EXPECT_EQ(icons->urls().size(), 51);
    EXPECT_EQ(icons->iconUrl("com.example.app7"), fake.iconAddress("com.example.app7"));
    EXPECT_EQ(icons->name("com.example.app50"), "Name com.example.app50");
    // Two batches give at least two signals; the exact number is left open.
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(t->standardDefaults().dictionary("managedAppIcons")->size(), 51);
    EXPECT_EQ(t->standardDefaults().dictionary("managedAppIconsNames")->size(), 51);

    // Known identifiers cost nothing, in this process and after a restart.
    QCoro::waitFor(icons->lookUp(ids));
    QCoro::waitFor(icons->lookUp({}));
    // The new object has only the stored dictionaries to go by, so an unchanged request count
    // shows that they were enough.
    auto restarted = makeIcons();
    QCoro::waitFor(restarted->lookUp(ids));
    EXPECT_EQ(fake.lookupCount(), 2);
    EXPECT_EQ(restarted->iconUrl("com.example.app7"), fake.iconAddress("com.example.app7"));
}

TEST_F(AppIconsLookup, TheCountryIsTheLocalesTerritoryOrUS)
{
    // The C locale names no territory, which is the case that falls back to US.
    const struct {
        QLocale locale;
        const char* country;
    } cases[] = {
        {QLocale(QLocale::Arabic, QLocale::Egypt), "EG"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "GB"},
        {QLocale::c(), "US"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto icons = makeIcons(c.locale);
        // A new identifier each round, so that nothing known from an earlier round can keep the
        // request from being sent.
        QCoro::waitFor(icons->lookUp({"org.n" + QString::number(n++)}));
        EXPECT_EQ(fake.lookups().constLast().country, c.country);
    }
}

TEST_F(AppIconsLookup, AnEntryWithoutAShowableIconAddsItsNameAndIsNotAskedAgainUntilCleared)
{
    // The first three entries have no usable icon address: none at all, plain http and a file.
    // org.dup comes twice, and both its name and its icon must be those of the first entry.
    fake.addEntry({{"bundleId", "org.noart"}, {"trackName", "No Art"}});
    fake.addEntry({{"bundleId", "org.plain"}, {"trackName", "Plain"}, {"artworkUrl100", "http://cdn.example/p.png"}});
    fake.addEntry({{"bundleId", "org.file"}, {"trackName", "File"}, {"artworkUrl100", "file:///etc/passwd"}});
    fake.addEntry({{"bundleId", "org.dup"}, {"trackName", "First"}, {"artworkUrl100", "https://cdn.example/1.png"}});
    fake.addEntry({{"bundleId", "org.dup"}, {"trackName", "Second"}, {"artworkUrl100", "https://cdn.example/2.png"}});
    auto icons = makeIcons();
    const QStringList ids{"org.noart", "org.plain", "org.file", "org.dup", "org.absent"};

    QCoro::waitFor(icons->lookUp(ids));

    EXPECT_EQ(icons->name("org.noart"), "No Art");
    EXPECT_EQ(icons->name("org.plain"), "Plain");
    EXPECT_EQ(icons->name("org.dup"), "First");
    EXPECT_EQ(icons->iconUrl("org.dup"), QUrl("https://cdn.example/1.png"));
    EXPECT_EQ(icons->urls().keys(), QStringList{"org.dup"}); // no plain http, no file address
    EXPECT_EQ(icons->name("org.absent"), "org.absent");

    // Four of the five still have no icon, and org.absent has no name either, yet nothing is sent:
    // having been asked is enough.
    QCoro::waitFor(icons->lookUp(ids));
    EXPECT_EQ(fake.lookupCount(), 1);
    icons->clear();
    // clear also forgets which identifiers were asked, so the same list goes out once more.
    QCoro::waitFor(icons->lookUp(ids));
    EXPECT_EQ(fake.lookupCount(), 2);
}

TEST_F(AppIconsLookup, ATimedOutBatchIsAskedAgainLaterAndTheNextBatchStillRuns)
{
    const QStringList ids = numberedIds(51);
    for (const QString& id : ids)
        fake.addApp(id, id);
    // Holds only the first request, the batch with app0 to app49; the second, with app50 alone, is
    // answered at once.
    fake.holdLookup(0, 30s);
    auto icons = makeIcons();

    QCoro::Task<void> running = icons->lookUp(ids);
    // The request must be under way before the clock moves, since the timeout is measured on that
    // clock.
    ASSERT_TRUE(eventually([&] { return fake.lookupCount() == 1; }));
    // One millisecond short of the limit the count is still 1: the second batch waits for the
    // first to end and does not run beside it.
    t.clock().advance(AppIcons::requestTimeout - 1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.lookupCount(), 1);
    t.clock().advance(1ms);
    QCoro::waitFor(std::move(running));

    EXPECT_EQ(fake.lookupCount(), 2);
    EXPECT_EQ(icons->urls().keys(), QStringList{"com.example.app50"});
    EXPECT_EQ(t->standardDefaults().dictionary("managedAppIcons")->size(), 1); // stored though a batch failed

    // Only the 50 identifiers of the timed-out batch are sent; app50 is known already. A timeout
    // therefore does not mark its identifiers as asked.
    QCoro::waitFor(icons->lookUp(ids));
    ASSERT_EQ(fake.lookupCount(), 3);
    EXPECT_EQ(fake.lookups()[2].bundleIds, ids.mid(0, 50));
    EXPECT_EQ(icons->urls().size(), 51);
}

TEST_F(AppIconsLookup, AnAnswerThatArrivesAfterAClearIsDropped)
{
    fake.addApp("org.a", "A");
    // The delay leaves time for the clear to fall between the request and its answer.
    fake.holdLookup(0, 300ms);
    auto icons = makeIcons();

    QCoro::Task<void> running = icons->lookUp({"org.a"});
    ASSERT_TRUE(eventually([&] { return fake.lookupCount() == 1; }));
    icons->clear(); // signed out while the lookup runs
    QCoro::waitFor(std::move(running));

    EXPECT_TRUE(icons->urls().isEmpty());
    EXPECT_TRUE(icons->names().isEmpty());
    // The late answer must not mark the identifier as asked either, or it could not be looked up
    // after the next sign-in.
    EXPECT_TRUE(icons->asked().isEmpty());
    EXPECT_FALSE(t->standardDefaults().contains("managedAppIcons"));
    EXPECT_FALSE(t->standardDefaults().contains("managedAppIconsNames"));
}

TEST_F(AppIconsLookup, AnOversizedAnswerAddsNothingAndIsNotAskedAgain)
{
    fake.addApp("org.a", "A");
    // One byte over the limit, the smallest answer that has to be refused.
    fake.padAnswers(AppIcons::answerByteLimit + 1);
    auto icons = makeIcons();

    QCoro::waitFor(icons->lookUp({"org.a"}));
    EXPECT_TRUE(icons->urls().isEmpty());
    EXPECT_TRUE(icons->names().isEmpty());
    // Unlike a timed-out batch, an oversized answer counts as asked. That is why the second lookup
    // sends nothing, even though the padding is gone by then.
    EXPECT_TRUE(icons->asked().contains("org.a"));

    fake.padAnswers(0);
    QCoro::waitFor(icons->lookUp({"org.a"}));
    EXPECT_EQ(fake.lookupCount(), 1);
}

TEST_F(AppIconsLookup, NoAddressMakesNoRequestAndLeavesTheIdentifiersAskable)
{
    AppIcons::Environment env;
    env.clock = &t.clock();
    // This address source takes the place of the fixture's override, so the running fake gets no
    // request. Without an address the lookup ends early and marks nothing as asked, and a later
    // one can still try.
    env.lookupAddress = [] { return QUrl(); };
    AppIcons icons(t->standardDefaults(), env);
    QCoro::waitFor(icons.lookUp({"org.a"}));
    EXPECT_EQ(fake.lookupCount(), 0);
    EXPECT_TRUE(icons.asked().isEmpty());
}

namespace {

// Requests the icon image of `id` and waits for the answer.
std::optional<QImage> imageOf(AppIcons& icons, const QString& id, QObject& receiver)
{
    bool answered = false;
    std::optional<QImage> image;
    icons.requestImage(id, &receiver, [&](std::optional<QImage> got) {
        answered = true;
        image = std::move(got);
    });
    // Without this check a request that was never answered would return nullopt and pass for an
    // answer without an image.
    EXPECT_TRUE(eventually([&] { return answered; })) << id.toStdString();
    return image;
}

} // namespace

TEST_F(AppIconsLookup, IconImagesAreReadWithinTheirLimits)
{
    // A valid image followed by enough zero bytes to pass the byte limit, so that its length and
    // not its content is the reason to refuse it.
    const QByteArray padded = FakeAppLookup::png(8, 8) + QByteArray(AppIcons::imageByteLimit, '\0');
    // Large images are scaled down to fit 128 on the longer side with their proportions kept: 600
    // x 300 becomes 128 x 64, while 64 x 64 stays as it is. org.huge is one pixel wider than the
    // source limit and gives no image at all.
    const struct {
        const char* id;
        QByteArray body;
        QSize size; // empty: no image
    } cases[] = {
        {"org.plain", FakeAppLookup::png(64, 64), {64, 64}},
        {"org.large", FakeAppLookup::png(600, 300), {128, 64}},
        {"org.huge", FakeAppLookup::png(AppIcons::imageSourceSideLimit + 1, 200), {}},
        {"org.padded", padded, {}},
        {"org.text", "<html>not an image</html>", {}},
    };
    for (const auto& c : cases) {
        fake.addApp(c.id, c.id);
        fake.serveIcon(c.id, c.body);
    }
    auto icons = makeIcons();
    QStringList ids;
    for (const auto& c : cases)
        ids << c.id;
    // The lookup supplies the icon addresses, so it has to finish before images can be requested.
    QCoro::waitFor(icons->lookUp(ids));
    QObject receiver;
    for (const auto& c : cases) {
        const std::optional<QImage> image = imageOf(*icons, c.id, receiver);
        EXPECT_EQ(image.has_value(), !c.size.isEmpty()) << c.id;
        if (image) {
            EXPECT_EQ(image->size(), c.size) << c.id;
        }
    }
    // Kept in memory: asked again, no request.
    const int served = fake.iconRequestCount();
    EXPECT_TRUE(imageOf(*icons, "org.plain", receiver).has_value());
    EXPECT_TRUE(icons->cachedImage("org.plain").has_value());
    EXPECT_EQ(fake.iconRequestCount(), served);
    // No address, no request.
    EXPECT_FALSE(imageOf(*icons, "org.unknown", receiver).has_value());
    EXPECT_EQ(fake.iconRequestCount(), served);
}

TEST_F(AppIconsLookup, IconImageFetchesShareOneRequestTimeOutAndEndWithAClear)
{
    fake.addApp("org.slow", "Slow");
    fake.addApp("org.cleared", "Cleared");
    auto icons = makeIcons();
    QCoro::waitFor(icons->lookUp({"org.slow", "org.cleared"}));
    // The slow icon is held far longer than the test runs, leaving the timeout to end it; the
    // other delay only has to outlast the clear.
    fake.serveIcon("org.slow", FakeAppLookup::png(16, 16), 30s);
    fake.serveIcon("org.cleared", FakeAppLookup::png(16, 16), 300ms);

    QObject receiver;
    int answers = 0, images = 0;
    const auto count = [&](std::optional<QImage> image) {
        ++answers;
        images += image.has_value();
    };
    // Two callers for one identifier: the fake must see a single request, and both must still get
    // their own answer.
    icons->requestImage("org.slow", &receiver, count);
    icons->requestImage("org.slow", &receiver, count);
    {
        QObject gone;
        icons->requestImage("org.slow", &gone, count); // its receiver goes first: not called
    }
    ASSERT_TRUE(eventually([&] { return fake.iconRequestCount() == 1; }));
    t.clock().advance(AppIcons::requestTimeout);
    // Both live callers are answered when the shared fetch times out, each without an image. A
    // call for the destroyed receiver would have made it 3.
    ASSERT_TRUE(eventually([&] { return answers == 2; }));
    EXPECT_EQ(images, 0);

    answers = 0;
    icons->requestImage("org.cleared", &receiver, count);
    ASSERT_TRUE(eventually([&] { return fake.iconRequestCount() == 2; }));
    // Clearing ends the running fetch, and its caller is still answered, with no image, instead of
    // being left waiting.
    icons->clear();
    ASSERT_TRUE(eventually([&] { return answers == 1; }));
    EXPECT_EQ(images, 0);
}

TEST_F(AppIconsLookup, AnIconAskedForAfterAClearIsFetchedAfreshAndNotHandedTheStaleFetchsNone)
{
    fake.addApp("org.a", "A");
    auto icons = makeIcons();
    QCoro::waitFor(icons->lookUp({"org.a"}));
    fake.serveIcon("org.a", FakeAppLookup::png(16, 16), 300ms);

    QObject receiver;
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // image; a single level could not separate "not yet" from "none".
    std::optional<std::optional<QImage>> before, after;
    icons->requestImage("org.a", &receiver, [&](std::optional<QImage> got) { before = std::move(got); });
    ASSERT_TRUE(eventually([&] { return fake.iconRequestCount() == 1; }));
    icons->clear(); // signed out and in again while the first fetch runs
    // The clear dropped the icon's address too, so it must be looked up again before the image can
    // be requested.
    QCoro::waitFor(icons->lookUp({"org.a"}));
    icons->requestImage("org.a", &receiver, [&](std::optional<QImage> got) { after = std::move(got); });

    ASSERT_TRUE(eventually([&] { return before.has_value() && after.has_value(); }));
    EXPECT_FALSE(before->has_value());
    ASSERT_TRUE(after->has_value());
    EXPECT_EQ((*after)->size(), QSize(16, 16));
    // The second caller started its own fetch and did not join the one from before the clear,
    // whose result is none.
    EXPECT_EQ(fake.iconRequestCount(), 2);
    // The end of the old fetch must not cost the new one its place in memory.
    EXPECT_TRUE(icons->cachedImage("org.a").has_value());
}
