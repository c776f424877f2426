/*
 * Drives ProfileViewModel without any QML, over a ProfileWorld whose role, account and defaults
 * each case sets before the model is built. The avatar tests run a local HTTP server and follow a
 * picture from the address check through the fetch to the size and decoding checks. The screen
 * tests compare what the model offers for each role and sign-in state, and count the refreshes
 * that appear() asks of the account. The environment points into the world, so the world has to
 * outlive the model.
 */
#include "profile/ProfileViewModel.h"

#include "ProfileWorld.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QImage>

#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

// A real, decodable PNG of one colour. The side matters to the caller: 300 is wider than the 200
// pixels an avatar may have, so it shows the scaling.
QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Loopback is allowed by default here for the local server's sake; a case passes false to get the
// rule that applies without that allowance.
ProfileViewModel::Environment environment(ProfileWorld& w, bool allowLoopbackHttp = true)
{
    ProfileViewModel::Environment env;
    env.account = &w.account;
    env.roleState = &w.roleState;
    env.standardDefaults = &w.platform->standardDefaults();
    env.allowLoopbackHttp = allowLoopbackHttp;
    return env;
}

} // namespace

TEST(ProfileAvatar, OnlyHttpsOrATestsLoopbackIsFetched)
{
    const struct {
        const char* address;
        bool allowLoopback;
        bool fetchable;
    } cases[] = {
        {"https://cdn.example.com/a.png", false, true},
        {"http://cdn.example.com/a.png", true, false},
        {"http://127.0.0.1:8080/a.png", false, false},
        {"http://127.0.0.1:8080/a.png", true, true},
        {"http://localhost/a.png", true, true},
        {"ftp://cdn.example.com/a.png", true, false},
        {"file:///etc/passwd", true, false},
        {"not an address", true, false},
        {"https://", true, false},
    };
    // StrictMode keeps QUrl from mending a malformed address, so "not an address" reaches the
    // check as an invalid URL and not as a percent-encoded path.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileViewModel::isFetchableAvatar(QUrl(c.address, QUrl::StrictMode), c.allowLoopback), c.fetchable)
            << c.address;
}

// The picture shows only when it came whole, within the size cap, and decodes; the default avatar
// otherwise.
TEST(ProfileAvatar, APictureWithinTheCapShowsAndAnythingElseShowsTheDefault)
{
    LocalHttpServer server;
    const QByteArray small = png(300);
    // A valid picture with padding after it, over the cap by exactly the length of the 64-pixel
    // PNG. PNG data ends at its own end marker, so the extra bytes would not stop a decoder and
    // the refusal has to come from the size.
    QByteArray large = png(64);
    large.append(QByteArray(ProfileViewModel::avatarByteLimit, '\0'));
    server.route("GET", "/small.png", [&](const auto&) { return LocalHttpServer::Response{200, small, "image/png"}; });
    server.route("GET", "/large.png", [&](const auto&) { return LocalHttpServer::Response{200, large, "image/png"}; });
    // Labelled as a PNG but not one, so the content type alone must not be enough to show it.
    server.route("GET", "/text", [](const auto&) { return LocalHttpServer::Response{200, "hello", "image/png"}; });
    ASSERT_TRUE(server.start());

    const struct {
        QString picture;
        bool allowLoopback;
        bool shown;
    } cases[] = {
        {server.url("/small.png").toString(), true, true},
        {server.url("/large.png").toString(), true, false},
        {server.url("/text").toString(), true, false},
        {server.url("/missing.png").toString(), true, false},
        // Plain http is a test's allowance only.
        {server.url("/small.png").toString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.toStdString() + (c.allowLoopback ? "" : " (no loopback)"));
        ProfileWorld w;
        w.profile->picture = c.picture;
        // One server serves all the cases and its request list only grows, so each case measures
        // against the count at its start.
        const qsizetype requestsBefore = server.requests().size();
        ProfileViewModel model(environment(w, c.allowLoopback));
        // Waiting for the request comes first: just after construction, having no reply object
        // could equally mean that the fetch has not begun, and the next wait would pass too early.
        if (c.allowLoopback)
            ASSERT_TRUE(eventually([&] { return server.requests().size() > requestsBefore; }));
        // The fetch is over once its reply is gone (it is let go after its answer was judged).
        ASSERT_TRUE(eventually([&] { return model.findChildren<QNetworkReply*>().isEmpty(); }));
        EXPECT_EQ(model.hasAvatar(), c.shown);
        // The source is 300 pixels wide, so this holds only if the model scaled it down.
        if (c.shown)
            EXPECT_LE(model.avatar().width(), 200);
        // The address is refused before anything is sent, not after an answer has arrived.
        if (!c.allowLoopback)
            EXPECT_EQ(server.requests().size(), requestsBefore);
    }
}

TEST(ProfileScreen, HeaderAndCardsFollowRoleAndAccount)
{
    // A signed-out child's device shows neither the card nor the prompt, unlike the other two
    // roles. The capsule is empty whenever signed out, and the email shows for the personal role
    // alone, signed in or not.
    const struct {
        DeviceRole role;
        bool signedIn;
        bool card, prompt, referral, email;
        const char* capsule;
        int contactRows, otherRows;
    } cases[] = {
        {DeviceRole::personal, true, true, false, true, true, "", 5, 10},
        {DeviceRole::personal, false, false, true, false, true, "", 5, 8},
        {DeviceRole::familyChild, true, true, false, false, false, "Family protected", 4, 6},
        {DeviceRole::familyChild, false, false, false, false, false, "", 4, 5},
        {DeviceRole::fleet, true, true, false, false, false, "Acme School", 4, 5},
        {DeviceRole::fleet, false, false, true, false, false, "", 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + (c.signedIn ? " signed in" : " signed out"));
        ProfileWorld w(c.role, c.signedIn);
        // The spaces and the newline must be gone from the capsule: the fleet case expects exactly
        // "Acme School". The name is stored for every role, yet only the signed-in fleet case
        // shows it.
        w.platform->standardDefaults().set(QString(StorageKeys::managedOrgName), QStringLiteral("  Acme School\n"));
        ProfileViewModel model(environment(w));
        EXPECT_EQ(model.signedIn(), c.card);
        EXPECT_EQ(model.showsSignInPrompt(), c.prompt);
        EXPECT_EQ(model.showsReferralCard(), c.referral);
        EXPECT_EQ(model.showsEmail(), c.email);
        EXPECT_EQ(model.capsuleText(), c.capsule);
        EXPECT_EQ(model.contactItems().size(), c.contactRows);
        EXPECT_EQ(model.otherItems().size(), c.otherRows);
    }
    // An organisation without a name.
    ProfileWorld w(DeviceRole::fleet);
    // This world has its own platform with no organisation name stored, so the capsule falls back
    // to a phrase of the application's, which is not marked verbatim.
    ProfileViewModel model(environment(w));
    EXPECT_EQ(model.capsuleText(), "Managed device");
    EXPECT_FALSE(model.capsuleVerbatim());
}

TEST(ProfileScreen, EachShowingRefreshesAndTheVersionLineFollowsTheBundle)
{
    ProfileWorld w(DeviceRole::personal, false);
    ProfileViewModel model(environment(w));
    model.appear();
    model.disappear();
    model.appear();
    // Two showings, two refreshes: neither building the model nor disappear() adds one.
    EXPECT_EQ(w.refreshes, 2);

    // The short version carries the line: the build number is added in brackets when there is one,
    // but alone it gives an empty text.
    EXPECT_EQ(ProfileViewModel::versionText(QStringLiteral("2.4.1"), QStringLiteral("311")), "2.4.1 (311)");
    EXPECT_EQ(ProfileViewModel::versionText(QStringLiteral("2.4.1"), std::nullopt), "2.4.1");
    EXPECT_EQ(ProfileViewModel::versionText(std::nullopt, QStringLiteral("311")), "");

    // Without an environment: signed out on a personal Mac, and nothing breaks.
    ProfileViewModel bare;
    bare.appear();
    EXPECT_TRUE(bare.showsSignInPrompt());
    EXPECT_FALSE(bare.hasAvatar());
}
