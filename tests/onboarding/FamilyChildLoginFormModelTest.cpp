/*
 * Drives the child pairing form from typed fields to a signed-in child session, or to the message
 * that explains why there is none. A fixture test fills the form, calls getCode(), waits until a
 * code is shown and then moves the manual clock so that the next redeem poll goes out. Answers
 * come in through the event loop, so results are checked after eventually() or drain(). The stored
 * role, the keychain and the recorded seeds show whether a session was adopted.
 */
#include "FormsTestSupport.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// The redeem count stands for the number of polls sent; a device-code count of zero shows that
// validation stopped getCode() before it asked for a code.
const QString pairingRedeem = QStringLiteral("/api/v1/pairing/redeem");
const QString deviceCode = QStringLiteral("/api/v1/pairing/device-code");

void fill(FamilyChildLoginFormModel& model, const QString& name, const QString& pin, const QString& again)
{
    model.setChildName(name);
    model.setPin(pin);
    model.setPinAgain(again);
}

} // namespace

// Each refused row breaks a single rule, so its message can come from that rule alone. Arabic
// digits are refused for a PIN, and the trailing blank in "482913 " counts as a difference, so
// PINs are compared as typed.
TEST_F(FormsTest, ThePairingFormNamesTheFirstProblemAndSendsNothing)
{
    // The limit of 100 applies to the trimmed name: 101 letters are refused, while the last row
    // types 103 characters, loses three blanks and passes.
    const QString hundred(100, QLatin1Char('n'));
    const struct {
        QString name;
        QString pin;
        QString again;
        const char* message; // "": valid
    } cases[] = {
        {QStringLiteral(" \t\u00a0 "), QStringLiteral("482913"), QStringLiteral("482913"), "Enter the child's name."},
        {hundred + QLatin1Char('n'), QStringLiteral("482913"), QStringLiteral("482913"), "Enter the child's name."},
        {QStringLiteral("Mia"), QStringLiteral("48291"), QStringLiteral("48291"), "Use 6 to 10 digits."},
        {QStringLiteral("Mia"), QStringLiteral("٤٨٢٩١٣"), QStringLiteral("٤٨٢٩١٣"), "Use 6 to 10 digits."},
        {QStringLiteral("Mia"), QStringLiteral("777777"), QStringLiteral("777777"), "Don't use the same digit over and over."},
        {QStringLiteral("Mia"), QStringLiteral("654321"), QStringLiteral("654321"), "Don't use digits in a row, like 123456."},
        {QStringLiteral("Mia"), QStringLiteral("482913"), QStringLiteral("482913 "), "The PINs don't match."},
        {QStringLiteral("  ") + hundred + QStringLiteral("\t"), QStringLiteral("482913"), QStringLiteral("482913"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FamilyChildLoginFormModel model(childEnvironment());
        fill(model, c.name, c.pin, c.again);
        EXPECT_EQ(model.validationMessage(), QString::fromUtf8(c.message));
        // The valid row stops here; calling getCode() for it would send a request and spoil the
        // zero count below.
        if (*c.message) {
            model.getCode();
            EXPECT_EQ(model.errorMessage(), QString::fromUtf8(c.message));
            EXPECT_FALSE(model.busy());
            // The longer PIN leaves the form invalid, yet the shown error goes: errorMessage()
            // belongs to the last attempt, validationMessage() to the present fields.
            model.setPinAgain(model.pinAgain() + QLatin1Char('1'));
            EXPECT_TRUE(model.errorMessage().isEmpty()) << "an edit clears the message";
        }
    }
    EXPECT_EQ(org.count(deviceCode), 0);
}

// The host must equal the root's as a whole. A longer host that starts with it, a path that
// contains it, a user name before it or a missing scheme makes the address plain text; letter case
// doesn't matter.
TEST(PairingLink, IsALinkOnlyWhenHttpsOnTheServicesHost)
{
    const QUrl service(QStringLiteral("https://id.vesk.example/"));
    const QUrl loopback(QStringLiteral("http://127.0.0.1:8123/"));
    const struct {
        const char* address;
        QUrl root;
        bool link;
    } cases[] = {
        {"https://id.vesk.example/pair", service, true},
        {"HTTPS://ID.Vesk.Example/pair?x=1", service, true},
        {"http://id.vesk.example/pair", service, false},
        {"https://id.vesk.example.evil.test/pair", service, false},
        {"https://evil.test/id.vesk.example", service, false},
        {"https://user@id.vesk.example/pair", service, false},
        {"javascript:alert(1)", service, false},
        {"id.vesk.example/pair", service, false},
        {"not an address", service, false},
        {"", service, false},
        {"http://127.0.0.1:8123/pair", loopback, true},
        {"http://127.0.0.2:8123/pair", loopback, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FamilyChildLoginFormModel::isTrustedLink(QString::fromUtf8(c.address), c.root), c.link) << c.address;
}

TEST_F(FormsTest, AnApprovedPairingAdoptsTheChildSessionSeedsAndSignsInOnce)
{
    // Set before the code is requested, so that the one pollOnce() below is enough to reach the
    // approval.
    org.autoApprovePairingAfter(1);
    FamilyChildLoginFormModel model(childEnvironment());
    QSignalSpy signedIn(&model, &FamilyChildLoginFormModel::signedIn);
    fill(model, QStringLiteral("  Mia \t"), QStringLiteral("482913"), QStringLiteral("482913"));
    model.getCode();
    EXPECT_TRUE(model.busy());
    // Waiting for the end of busy() too makes a refused request fail at the next line, with its
    // message, instead of by timeout.
    ASSERT_TRUE(eventually([&] { return model.hasCode() || !model.busy(); }));
    ASSERT_TRUE(model.hasCode()) << model.errorMessage().toStdString();
    EXPECT_EQ(model.code(), org.pairingCodes().last());
    EXPECT_EQ(model.verificationLink(), QUrl(model.verificationText()));
    model.copyLink();
    EXPECT_EQ(pasted, QStringList{model.verificationText()});
    // Read before the clock moves, because a later poll would become the last request. The name
    // typed as "  Mia \t" goes out trimmed.
    const QJsonObject request = QJsonDocument::fromJson(org.httpRequests().last().body).object();
    EXPECT_EQ(request.value("child_name").toString(), "Mia");
    EXPECT_EQ(request.value("lock_pin").toString(), "482913");

    ASSERT_TRUE(pollOnce([&] { return !model.busy(); }));
    // pollOnce() only moves the clock; the answer to the poll still has to arrive.
    ASSERT_TRUE(eventually([&] { return !model.busy(); }));
    ASSERT_EQ(signedIn.count(), 1) << model.errorMessage().toStdString();
    EXPECT_FALSE(model.hasCode());
    EXPECT_TRUE(model.errorMessage().isEmpty());
    EXPECT_EQ(storedRole(), DeviceRole::familyChild);
    // string() gives an optional, and an unset one equals no QString, so the key has to be
    // present.
    EXPECT_EQ(defaults().string(StorageKeys::managedOrgName), QString());
    EXPECT_TRUE(manager->isAuthenticated());
    const std::optional<QString> credential = keychainItem(StorageKeys::pairingCredential);
    ASSERT_TRUE(credential);
    ASSERT_TRUE(eventually([&] { return checkIns == 1; }));
    ASSERT_EQ(seeds.size(), 1);
    // The seed must carry the same record id and credential that were stored, with the PIN as
    // typed.
    EXPECT_EQ(seeds.first(), (QStringList{*defaults().string(StorageKeys::deviceRecordId), *credential, "482913"}));
    // Runs what is still queued, so that a second signedIn() would be counted.
    drain();
    EXPECT_EQ(signedIn.count(), 1);
}

TEST_F(FormsTest, AWaitThatEndsWithoutApprovalSaysWhy)
{
    const struct {
        int status;
        const char* body;
        const char* message;
    } cases[] = {
        {401, "{}", "The code expired. Get a new one."},
        {409, "{}", "Another device was paired for this child at the same time. Get a new code to pair this computer."},
        {503, "{}", "Pairing is temporarily unavailable. Wait a moment, then get a new code."},
        {500, "{}", "Pairing didn't finish. Get a new code."},
        // An approval without device or pairing credential.
        {200, R"({"mode":"child","token":"t","refresh_token":"r","expires_in":60,"refresh_expires_in":600,"user":{"id":"u"}})",
         "Pairing didn't finish. Get a new code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Queued for the redeem path alone: the device-code request is answered as usual, and the
        // first poll meets the failure.
        org.answerNext(pairingRedeem, c.status, QByteArray(c.body));
        FamilyChildLoginFormModel model(childEnvironment());
        fill(model, QStringLiteral("Mia"), QStringLiteral("482913"), QStringLiteral("482913"));
        model.getCode();
        ASSERT_TRUE(eventually([&] { return model.hasCode() || !model.busy(); }));
        ASSERT_TRUE(pollOnce([&] { return !model.busy(); }));
        ASSERT_TRUE(eventually([&] { return !model.busy(); }));
        EXPECT_EQ(model.errorMessage(), QString::fromUtf8(c.message));
        EXPECT_FALSE(model.hasCode());
        EXPECT_EQ(model.childName(), "Mia") << "typed values stay";
        // The rows share one fixture, so anything stored by an earlier row would show here as
        // well.
        EXPECT_EQ(storedRole(), DeviceRole::personal);
        EXPECT_FALSE(keychainItem(StorageKeys::accessToken));
    }
}

TEST_F(FormsTest, ClosingThePairingFormEndsTheWaitWithoutMessageOrAdoption)
{
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "cancelled");
        auto model = std::make_unique<FamilyChildLoginFormModel>(childEnvironment());
        QSignalSpy signedIn(model.get(), &FamilyChildLoginFormModel::signedIn);
        // Made before the fields are filled, so the zero below covers the whole life of the form
        // up to the cancel.
        QSignalSpy messages(model.get(), &FamilyChildLoginFormModel::errorMessageChanged);
        fill(*model, QStringLiteral("Mia"), QStringLiteral("482913"), QStringLiteral("482913"));
        model->getCode();
        ASSERT_TRUE(eventually([&] { return model->hasCode(); }));
        // The parent approves while the form goes away.
        ASSERT_TRUE(org.approvePairing(model->code()));
        // The approval already waits at the service, so one more poll would be enough to bring a
        // session back.
        const int polls = org.count(pairingRedeem);
        if (destroyed) {
            model.reset();
        } else {
            model->cancel();
            ASSERT_TRUE(eventually([&] { return !model->busy(); }));
            EXPECT_FALSE(model->hasCode());
            EXPECT_TRUE(model->errorMessage().isEmpty());
            EXPECT_EQ(messages.count(), 0);
        }
        // Thirty seconds are six of pollOnce()'s steps, ample for a surviving wait to poll again.
        t.clock().advance(std::chrono::seconds(30));
        drain();
        EXPECT_EQ(org.count(pairingRedeem), polls) << "no further poll";
        // The spy keeps its count after the model is destroyed, so this holds for both ways of
        // closing.
        EXPECT_EQ(signedIn.count(), 0);
        EXPECT_EQ(storedRole(), DeviceRole::personal);
        EXPECT_FALSE(keychainItem(StorageKeys::accessToken));
        EXPECT_TRUE(seeds.isEmpty());
    }
}
