/*
 * Checks the share, notification-warning and support-chat models of the home screen without
 * showing any interface. Each test builds a SheetsWorld, hands its environment to one model, calls
 * the model as a tap would, and compares what the world recorded: events, opened addresses,
 * clipboard texts and close requests. Time passes only when a test advances the manual clock, so
 * nothing here waits. The address and raw-value tests need no model and call the static functions
 * directly. The file-level constants hold the plain and the encoded form of the same message, and
 * both must change together.
 */
#include "home/NotificationSettingsOpener.h"
#include "home/ShareAppSheetModel.h"
#include "home/WhatsAppSupportSheetModel.h"

#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using platform::NotificationAuthorization;

// The English share text, compared literally with what the model copies. The Arabic test relies on
// it too, by expecting a different sentence.
const QString sentence =
    QStringLiteral("I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:");
// Written out rather than computed, so an encoding mistake in the tested code cannot repeat itself
// in the expectation. The apostrophe becomes %27 and the colon %3A, while the full stops stay as
// they are.
const QString encodedSentence = QStringLiteral(
    "I%27m%20using%20Vesk%20Redav%20to%20keep%20my%20screen%20clean%20and%20my%20focus%20where%20it%20belongs."
    "%20Give%20it%20a%20try%3A");
// Also the built-in address that ShareLinks falls back to when the stored one is refused. It has
// no trailing slash, and the encoded form below depends on that.
const QUrl productLink(QStringLiteral("https://veskredav.com"));
const QString encodedLink = QStringLiteral("https%3A%2F%2Fveskredav.com");

QString addressOf(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

// The sheets' world: a manual clock, recorded analytics, opened addresses and clipboard, and the kit's
// language (English unless told).
struct SheetsWorld {
    // The environment receives pointers to this object's members and lambdas that capture `this`,
    // so a world must stay where it was built and outlive every model made from it. The tests
    // therefore declare the world before the model. The lambdas look at the fields when called,
    // which lets a test change an answer after the model exists.
    explicit SheetsWorld(const QString& language = QStringLiteral("en"))
        : kit(language)
    {
        environment.clock = &clock;
        environment.analytics = &analytics;
        environment.defaults = &kit.defaults;
        environment.defaultCenter = &center;
        // The address is noted before the answer is chosen, so a refused opening is recorded as
        // well.
        environment.openUrl = [this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        environment.pasteboard = [this](const QString& text) { clipboard << text; };
        environment.notificationAuthorization = [this] { return authorization; };
        environment.desktopSettings = &settings;
        environment.whatsAppSupportURL = [this] { return supportURL; };
    }

    // Declared first, so it is ready before the constructor body takes the address of its
    // defaults.
    KitTestEnvironment kit;
    platform::ManualClock clock;
    platform::RecordingAnalytics analytics;
    platform::NotificationCenter center;
    HomeSheetsEnvironment environment;
    QStringList opened;
    platform::RecordingDesktopSettingsOpener settings;
    // The opener's answers in turn; true once they run out.
    QList<bool> answers;
    // A list rather than the last text, so copying twice for one tap would show up as two entries.
    QStringList clipboard;
    NotificationAuthorization authorization = NotificationAuthorization::notDetermined;
    std::optional<QUrl> supportURL;
};

} // namespace

TEST(SheetsShareTargets, ShareAddressPerTarget)
{
    // The order of the parameters is part of the expectation: x puts the text first, telegram the
    // address first. Instagram's address carries neither, and the two targets without a page of
    // their own give no address.
    const struct {
        ShareTarget target;
        QString address;
    } cases[] = {
        {ShareTarget::x, "https://x.com/intent/tweet?text=" + encodedSentence + "&url=" + encodedLink},
        {ShareTarget::facebook, "https://www.facebook.com/sharer/sharer.php?u=" + encodedLink},
        // One text: the sentence, an encoded blank and the encoded address.
        {ShareTarget::whatsapp, "https://wa.me/?text=" + encodedSentence + "%20" + encodedLink},
        {ShareTarget::telegram, "https://t.me/share/url?url=" + encodedLink + "&text=" + encodedSentence},
        {ShareTarget::instagram, "https://www.instagram.com/"},
        {ShareTarget::copyLink, "<none>"},
        {ShareTarget::more, "<none>"},
    };
    // Called without a ShareLinks argument, so these rows check the built-in hosts.
    for (const auto& c : cases)
        EXPECT_EQ(addressOf(ShareAppSheetModel::shareURL(c.target, sentence, productLink)), c.address)
            << share_target::rawValue(c.target).toStdString();
}

TEST(SheetsShareTargets, EncodesEverythingButTheUnreservedCharacters)
{
    // In the second row the link has its own query. Its "?", "=" and "&" must be escaped too,
    // otherwise "&x=1" would end the url parameter and become a parameter of the share page. An
    // empty text still leaves "text=" in place.
    const struct {
        QString text;
        QString link;
        QString address;
    } cases[] = {
        {"a-b._~ Z9", "https://veskredav.com", "https://x.com/intent/tweet?text=a-b._~%20Z9&url=" + encodedLink},
        // Blanks are %20, never "+"; delimiters and non-ASCII letters are their UTF-8 bytes.
        {"+&=?#/ é", "https://veskredav.com/get?ref=share&x=1",
         "https://x.com/intent/tweet?text=%2B%26%3D%3F%23%2F%20%C3%A9"
         "&url=https%3A%2F%2Fveskredav.com%2Fget%3Fref%3Dshare%26x%3D1"},
        {"", "https://veskredav.com", "https://x.com/intent/tweet?text=&url=" + encodedLink},
        {"مرحبا", "https://veskredav.com",
         "https://x.com/intent/tweet?text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7&url=" + encodedLink},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressOf(ShareAppSheetModel::shareURL(ShareTarget::x, c.text, QUrl(c.link))), c.address)
            << c.text.toStdString();
}

TEST(SheetsShareTargets, HostsAndLinkAreSettingsThatCannotCarryMoreThanAHost)
{
    // Only the world's defaults are used here; no model is built.
    SheetsWorld world;
    platform::Defaults& defaults = world.kit.defaults;

    // A stored host replaces the built-in one; the others keep theirs.
    defaults.set(ShareLinks::telegramHostKey, QStringLiteral("telegram.example"));
    defaults.set(ShareLinks::productLinkKey, QStringLiteral("https://example.org/app"));
    // The result is one reading of the defaults, so the loops below read again after each change.
    ShareLinks links = ShareLinks::read(&defaults);
    EXPECT_EQ(addressOf(ShareAppSheetModel::shareURL(ShareTarget::telegram, "a", links.productLink, links)),
              "https://telegram.example/share/url?url=https%3A%2F%2Fexample.org%2Fapp&text=a");
    EXPECT_EQ(links.facebookHost, "www.facebook.com");

    // A host with a path, a query, a user or a port of its own gives no address at all.
    for (const char* host : {"evil.example/steal?x=", "user@evil.example", "evil.example:8080", "a b", "evil.example#"}) {
        defaults.set(ShareLinks::xHostKey, QString::fromLatin1(host));
        links = ShareLinks::read(&defaults);
        // A bad host is refused when the address is built, not when the settings are read. No
        // built-in host steps in, unlike for the product address below.
        EXPECT_EQ(ShareAppSheetModel::shareURL(ShareTarget::x, "a", productLink, links), std::nullopt) << host;
    }
    // A product address that is not absolute https keeps the built-in one.
    for (const char* link : {"http://veskredav.com", "javascript:alert(1)", "veskredav.com", ""}) {
        defaults.set(ShareLinks::productLinkKey, QString::fromLatin1(link));
        EXPECT_EQ(ShareLinks::read(&defaults).productLink, QUrl("https://veskredav.com")) << link;
    }
}

TEST(SheetsShareTargets, RawValuesAreExactlyTheSeven)
{
    // Converting to the raw value and back must give the same target, which also means no two
    // targets share a raw value.
    for (const ShareTarget target : share_target::allCases())
        EXPECT_EQ(share_target::fromRawValue(share_target::rawValue(target)), target);
    EXPECT_EQ(share_target::allCases().size(), 7u);
    // Matching is exact: a different case, a title instead of a raw value, an empty text or a
    // leading blank all give no target.
    for (const char* raw : {"X", "copylink", "Copy Link", "link", "", " x"})
        EXPECT_EQ(share_target::fromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
}

TEST(SheetsShareSheet, EachTileRecordsCopiesOpensAndClosesAsItShould)
{
    const QString message = sentence + " https://veskredav.com";
    // Copying and closing exclude each other in these rows: a tile that copies keeps the card open
    // so its confirmation can be seen. Instagram does both a copy and an opening, because its
    // address cannot carry the message. An empty `opened` means that no address may be opened.
    const struct {
        const char* target;
        bool copies;
        QString opened;
        bool closes;
    } cases[] = {
        {"x", false, "https://x.com/intent/tweet?text=" + encodedSentence + "&url=" + encodedLink, true},
        {"facebook", false, "https://www.facebook.com/sharer/sharer.php?u=" + encodedLink, true},
        {"whatsapp", false, "https://wa.me/?text=" + encodedSentence + "%20" + encodedLink, true},
        {"telegram", false, "https://t.me/share/url?url=" + encodedLink + "&text=" + encodedSentence, true},
        {"instagram", true, "https://www.instagram.com/", false},
        {"copyLink", true, "", false},
        // More records its tap; the list it opens does the rest.
        {"more", false, "", false},
    };
    for (const auto& c : cases) {
        // A new world for each row, so the lists and the close count start empty and can be
        // compared whole.
        SheetsWorld world;
        ShareAppSheetModel model(world.environment);
        QSignalSpy closes(&model, &ShareAppSheetModel::closeRequested);
        model.share(QString::fromLatin1(c.target));

        // The whole list is compared, so a second event for the same tap would fail as well.
        const QList<platform::RecordingAnalytics::Event> events = {{"app_shared", {{"target", c.target}}}};
        EXPECT_EQ(world.analytics.events(), events) << c.target;
        EXPECT_EQ(world.clipboard, c.copies ? QStringList{message} : QStringList{}) << c.target;
        EXPECT_EQ(model.copiedRaw(), c.copies ? QString::fromLatin1(c.target) : QString()) << c.target;
        EXPECT_EQ(world.opened, c.opened.isEmpty() ? QStringList{} : QStringList{c.opened}) << c.target;
        EXPECT_EQ(closes.count(), c.closes ? 1 : 0) << c.target;
    }

    // An unknown target does nothing at all.
    SheetsWorld world;
    ShareAppSheetModel model(world.environment);
    model.share(QStringLiteral("myspace"));
    EXPECT_TRUE(world.analytics.events().isEmpty());
    EXPECT_TRUE(world.opened.isEmpty());
}

TEST(SheetsShareSheet, MoreListSharesWithoutAnotherEventAndKeepsTheCard)
{
    SheetsWorld world;
    ShareAppSheetModel model(world.environment);
    QSignalSpy closes(&model, &ShareAppSheetModel::closeRequested);

    // The list leaves out "more" itself, which would only lead back to the list.
    QStringList offered;
    for (const QVariant& tile : model.moreTargets())
        offered << tile.toMap().value("target").toString();
    EXPECT_EQ(offered, (QStringList{"x", "facebook", "whatsapp", "telegram", "instagram", "copyLink"}));

    // The tap on More records the only event of this test; the four choices after it add none. Of
    // those, "more" and the unknown name do nothing, which leaves one opened address and one
    // copied text.
    model.moreTapped();
    model.shareFromMore(QStringLiteral("telegram"));
    model.shareFromMore(QStringLiteral("copyLink"));
    model.shareFromMore(QStringLiteral("more"));
    model.shareFromMore(QStringLiteral("nothing"));
    EXPECT_EQ(world.analytics.events(),
              (QList<platform::RecordingAnalytics::Event>{{"app_shared", {{"target", "more"}}}}));
    EXPECT_EQ(world.opened, QStringList{"https://t.me/share/url?url=" + encodedLink + "&text=" + encodedSentence});
    EXPECT_EQ(world.clipboard, QStringList{sentence + " https://veskredav.com"});
    // The two ignored choices that follow the copy must not clear its confirmation.
    EXPECT_EQ(model.copiedRaw(), "copyLink");
    // Telegram closes the card when its own tile is tapped, but not when chosen from the list.
    EXPECT_EQ(closes.count(), 0);
}

TEST(SheetsShareSheet, CopyConfirmationEndsTwoSecondsAfterItsTapUnlessAnotherTookOver)
{
    using namespace std::chrono_literals;
    // Taps at the given milliseconds; the confirmation read at each checkpoint.
    const struct {
        const char* name;
        // Both lists must be in ascending time, because the loop walks through them once and never
        // turns the clock back.
        std::vector<std::pair<int, const char*>> taps;
        std::vector<std::pair<int, const char*>> checks;
    } cases[] = {
        {"one copy", {{0, "copyLink"}}, {{1999, "copyLink"}, {2000, ""}}},
        {"Instagram takes over",
         {{0, "copyLink"}, {1000, "instagram"}},
         {{1000, "instagram"}, {2000, "instagram"}, {2999, "instagram"}, {3000, ""}}},
        // A second tap on the same tile does not move the end.
        {"same tile again", {{0, "copyLink"}, {1500, "copyLink"}}, {{1999, "copyLink"}, {2000, ""}, {3500, ""}}},
        // The first tap's end finds its own tile showing again and ends it.
        {"back to the first", {{0, "copyLink"}, {500, "instagram"}, {1000, "copyLink"}},
         {{1999, "copyLink"}, {2000, ""}, {3000, ""}}},
    };
    for (const auto& c : cases) {
        SheetsWorld world;
        ShareAppSheetModel model(world.environment);
        int now = 0;
        auto taps = c.taps.begin();
        for (const auto& [at, expected] : c.checks) {
            // Taps due at or before the checkpoint come first, so a check at 1000 sees the tap
            // made at 1000. The clock takes steps, not absolute times. For "same tile again" it
            // advances 0, then 1500 for the second tap, then 499 to reach the check at 1999.
            for (; taps != c.taps.end() && taps->first <= at; ++taps) {
                world.clock.advance(std::chrono::milliseconds(taps->first - now));
                now = taps->first;
                model.share(QString::fromLatin1(taps->second));
            }
            world.clock.advance(std::chrono::milliseconds(at - now));
            now = at;
            EXPECT_EQ(model.copiedRaw(), QString::fromLatin1(expected)) << c.name << " at " << at;
        }
    }

    // A closed card leaves nothing scheduled.
    SheetsWorld world;
    {
        // The model goes out of scope before the world, and its pending end must go with it;
        // otherwise the clock would still hold a timer for a destroyed model.
        ShareAppSheetModel model(world.environment);
        model.share(QStringLiteral("instagram"));
        EXPECT_EQ(world.clock.activeTimerCount(), 1);
    }
    EXPECT_EQ(world.clock.activeTimerCount(), 0);
}

TEST(SheetsShareSheet, MessageFollowsTheLanguageButBrandTitlesDoNot)
{
    SheetsWorld world(QStringLiteral("ar"));
    ShareAppSheetModel model(world.environment);
    // Only a difference from the English text is required, so the Arabic wording can be edited
    // without touching this test.
    EXPECT_NE(model.shareSentence(), sentence);
    EXPECT_TRUE(model.shareMessage().endsWith(" https://veskredav.com"));
    model.share(QStringLiteral("copyLink"));
    EXPECT_EQ(world.clipboard, QStringList{model.shareMessage()});

    QStringList verbatim;
    // Tiles whose title is not marked as localised show it unchanged. Copy Link and More are
    // marked, so they drop out and the five brand names remain in tile order.
    for (const QVariant& tile : model.targets()) {
        if (!tile.toMap().value("localizedTitle").toBool())
            verbatim << tile.toMap().value("title").toString();
    }
    EXPECT_EQ(verbatim, (QStringList{"X", "Facebook", "WhatsApp", "Telegram", "Instagram"}));
}

TEST(SheetsNotificationWarning, ShownOnlyWhileDeniedAndReReadOnActivation)
{
    const struct {
        NotificationAuthorization status;
        bool shown;
    } cases[] = {
        {NotificationAuthorization::denied, true},
        {NotificationAuthorization::notDetermined, false},
        {NotificationAuthorization::authorized, false},
    };
    for (const auto& c : cases) {
        SheetsWorld world;
        // Set before the opener is built, because its first value is taken during construction.
        world.authorization = c.status;
        NotificationSettingsOpener opener(world.environment);
        EXPECT_EQ(opener.showWarning(), c.shown) << int(c.status);
    }

    // Allowed in the settings, then back to the application: the warning goes by itself.
    SheetsWorld world;
    world.authorization = NotificationAuthorization::denied;
    NotificationSettingsOpener opener(world.environment);
    QSignalSpy changes(&opener, &NotificationSettingsOpener::showWarningChanged);
    // Changing the status alone has no effect: the opener keeps its earlier value until the
    // application becomes active, as the next check shows.
    world.authorization = NotificationAuthorization::authorized;
    EXPECT_TRUE(opener.showWarning());
    world.center.post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    EXPECT_FALSE(opener.showWarning());
    // One signal for the one change from shown to hidden.
    EXPECT_EQ(changes.count(), 1);
}

TEST(SheetsNotificationWarning, AllowOpensTheDesktopsNotificationSettings)
{
    for (const bool refusing : {false, true}) {
        SheetsWorld world;
        world.settings.setRefusing(refusing);
        NotificationSettingsOpener opener(world.environment);
        // The result passes on the desktop's answer. The request is recorded even when it is
        // refused, and it does not go through openUrl.
        EXPECT_EQ(opener.openSettings(), !refusing);
        EXPECT_EQ(world.settings.opened(), QList{platform::DesktopSettingsPage::notifications});
        EXPECT_TRUE(world.opened.isEmpty());
    }
    // Without an opener nothing opens.
    EXPECT_FALSE(NotificationSettingsOpener(HomeSheetsEnvironment{}).openSettings());
}

TEST(SheetsSupportSheet, OpensTheChatWhenThereIsOneAndAlwaysCloses)
{
    // The last two rows differ in where the address is lacking: in one the function exists and
    // returns nothing, in the other there is no function, so the model must check for it before
    // calling.
    const struct {
        const char* name;
        std::optional<QUrl> chat;
        bool withSeam;
        QStringList opened;
    } cases[] = {
        {"a chat", QUrl("https://wa.me/442079460958"), true, {"https://wa.me/442079460958"}},
        {"no digits in the number", std::nullopt, true, {}},
        {"no remote configuration", std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SheetsWorld world;
        // Removed before the model is built from the environment.
        if (!c.withSeam)
            world.environment.whatsAppSupportURL = nullptr;
        WhatsAppSupportSheetModel model(world.environment);
        QSignalSpy closes(&model, &WhatsAppSupportSheetModel::closeRequested);
        // Read at the tap: a number that arrived while the sheet was open is the one used.
        world.supportURL = c.chat;
        model.openChat();
        EXPECT_EQ(world.opened, c.opened) << c.name;
        // Expected in every row, so the sheet also closes when there was nothing to open.
        EXPECT_EQ(closes.count(), 1) << c.name;
    }
}
