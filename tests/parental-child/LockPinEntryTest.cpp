/*
 * Drives the lock PIN prompt from its model up to its QML screen against a local HTTP server with
 * scripted answers. A submitted PIN is posted together with the stored record id and pairing
 * credential; a valid grant ends up in ParentUnlock, and any other answer becomes a message. Each
 * EntryWorld holds the platform, unlock state, server and model for one run, and answers are used
 * up in the order they were queued. QML entries get their surroundings through one shared
 * environment, which has to be set before the scene loads and cleared before its world goes.
 */
#include "parental-child/LockPinEntryModel.h"

#include "account/ParentUnlock.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "parental-child/ChildPairingClient.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/QmlWarningGuard.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;

namespace {

// A complete grant body; expiresIn is in seconds.
QByteArray grant(qint64 expiresIn = 900)
{
    return QJsonDocument(QJsonObject{{"token", "parent-token"}, {"expires_in", expiresIn}}).toJson(QJsonDocument::Compact);
}

// A paired child's Mac (record id and credential stored) and a lock-PIN service with scripted answers.
struct EntryWorld {
    // Either flag can be false to leave out one half of the pairing. The route and the stored
    // values are in place before the model is built.
    EntryWorld(bool recordId = true, bool credential = true)
        : unlock(platform.clock(), &platform->standardDefaults())
    {
        // Each request takes the front answer. With none left the reply is a 500, so an unscripted
        // request ends as a failed check. The lock guards the queue, which answer() also changes.
        server.route("POST", "/api/v1/pairing/delegate", [this](const LocalHttpServer::Request&) {
            QMutexLocker locker(&mutex);
            if (answers.empty())
                return Response{500, "{}", "application/json"};
            Response next = answers.front();
            answers.pop_front();
            return next;
        });
        EXPECT_TRUE(server.start());
        if (recordId)
            platform->standardDefaults().set(QString(StorageKeys::deviceRecordId), QStringLiteral("rec-1"));
        if (credential)
            SessionTokenStore(platform->keychain(), StorageKeys::sessionService)
                .write(StorageKeys::pairingCredential, QStringLiteral("credential-1"));
        model = std::make_unique<LockPinEntryModel>(environment());
    }

    // The pointers and the captured this refer to this world, so an environment handed to
    // setSharedEnvironment must be cleared before the world is destroyed. The server address is
    // read only when a client is made.
    LockPinEntryModel::Environment environment()
    {
        return {&platform->standardDefaults(), &platform->keychain(),
                [this] { return std::make_unique<ChildPairingClient>(platform.clock(), server.url()); }, &unlock};
    }

    // A delay keeps the check running long enough for a test to act in the middle of it.
    void answer(int status, const QByteArray& body = "{}", std::chrono::milliseconds delay = 0ms)
    {
        QMutexLocker locker(&mutex);
        answers.push_back(Response{status, body, "application/json", {}, delay});
    }

    qsizetype requests() const { return server.requests().size(); }
    // Call it after submit(): a model that hasn't started a check is idle at once.
    bool idle() { return eventually([&] { return !model->busy(); }); }

    // The order of these members matters. unlock is built from platform, and model comes last so
    // that it is destroyed first, while everything it points to still exists.
    TestPlatform platform;
    ParentUnlock unlock;
    QMutex mutex;
    std::deque<Response> answers;
    LocalHttpServer server;
    std::unique_ptr<LockPinEntryModel> model;
};

} // namespace

TEST(LockPinEntryModel, AnEmptyPinSendsNothing)
{
    EntryWorld w;
    QSignalSpy errors(w.model.get(), &LockPinEntryModel::errorMessageChanged);
    EXPECT_FALSE(w.model->canSubmit());
    w.model->submit();
    EXPECT_FALSE(w.model->busy());
    EXPECT_EQ(errors.count(), 0);
    // Lets queued work run first, so that a request merely waiting for the event loop would be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.requests(), 0);
}

TEST(LockPinEntryModel, AnUnpairedMacIsToldSoAndSendsNothing)
{
    // Either half missing is enough to refuse, so each is left out alone and then both.
    for (auto [record, credential] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        EntryWorld w(record, credential);
        w.model->setPin("482913");
        w.model->submit();
        EXPECT_EQ(w.model->errorMessage(), QStringLiteral("This computer needs to be paired again."));
        EXPECT_FALSE(w.model->busy());
        // No check took place, so the typed PIN stays; after an answer it is cleared.
        EXPECT_EQ(w.model->pin(), QStringLiteral("482913"));
        QCoreApplication::processEvents();
        EXPECT_EQ(w.requests(), 0);
    }
}

TEST(LockPinEntryModel, EachOutcomeLeavesAnEmptyFieldAndItsMessage)
{
    // 401 and 403 read as a wrong PIN. The last case has a success status but no expires_in, and
    // without a lifetime the token isn't accepted: it ends like the 500.
    const std::tuple<int, QByteArray, QString> cases[] = {
        {401, "{}", "Wrong lock PIN."},
        {403, "{}", "Wrong lock PIN."},
        {429, "{}", "Too many tries. Wait a while, then try again."},
        {500, "{}", "Couldn't reach Vesk ID. Try again."},
        {200, "{\"token\":\"parent-token\"}", "Couldn't reach Vesk ID. Try again."},
    };
    for (const auto& [status, body, message] : cases) {
        SCOPED_TRACE(status);
        EntryWorld w;
        QSignalSpy unlocked(w.model.get(), &LockPinEntryModel::unlocked);
        w.answer(status, body);
        w.model->setPin("482913");
        w.model->submit();
        // submit() turns busy on before it returns, so no waiting is needed here.
        EXPECT_TRUE(w.model->busy());
        EXPECT_FALSE(w.model->canSubmit());
        ASSERT_TRUE(w.idle());
        EXPECT_EQ(w.model->errorMessage(), message);
        EXPECT_EQ(w.model->pin(), QString());
        EXPECT_FALSE(w.unlock.isUnlocked());
        EXPECT_EQ(unlocked.count(), 0);
        const QJsonObject sent = QJsonDocument::fromJson(w.server.requests().first().body).object();
        EXPECT_EQ(sent, (QJsonObject{{"deviceId", "rec-1"}, {"pairingCredential", "credential-1"}, {"lockPin", "482913"}}));
    }
}

TEST(LockPinEntryModel, AGrantBecomesTheParentUnlock)
{
    EntryWorld w;
    QSignalSpy unlocked(w.model.get(), &LockPinEntryModel::unlocked);
    // Two answers for two submits: the first is refused, the second granted.
    w.answer(401);
    w.answer(200, grant(900));
    w.model->setPin("111111");
    w.model->submit();
    ASSERT_TRUE(w.idle());
    EXPECT_EQ(w.model->errorMessage(), QStringLiteral("Wrong lock PIN."));
    // The message stays while the next check runs.
    w.model->setPin("482913");
    w.model->submit();
    EXPECT_EQ(w.model->errorMessage(), QStringLiteral("Wrong lock PIN."));
    ASSERT_TRUE(w.idle());
    EXPECT_EQ(unlocked.count(), 1);
    EXPECT_EQ(w.unlock.token(), QStringLiteral("parent-token"));
    // The unlock ends 30 seconds before the grant does: 900 - 30 = 870.
    EXPECT_EQ(w.unlock.expiresAt(), w.platform.clock().now().addSecs(870));
    EXPECT_EQ(w.model->pin(), QString());
    // 870 seconds are 14.5 minutes, reported as 14 whole minutes.
    EXPECT_EQ(w.model->unlockMinutes(), 14);
}

TEST(LockPinEntryModel, ASecondPressWhileCheckingSendsNothing)
{
    EntryWorld w;
    // The delay keeps the first check open while the later presses arrive.
    w.answer(401, "{}", 200ms);
    w.model->setPin("482913");
    w.model->submit();
    w.model->submit();
    // Typed again so that the third press can't be turned down for an empty field; only the
    // running check stops it.
    w.model->setPin("482913");
    w.model->submit();
    ASSERT_TRUE(w.idle());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.requests(), 1);
}

TEST(LockPinEntryModel, ClosingThePromptDropsEvenAGrant)
{
    EntryWorld w;
    QSignalSpy unlocked(w.model.get(), &LockPinEntryModel::unlocked);
    w.answer(200, grant(), 300ms);
    w.model->setPin("482913");
    w.model->submit();
    // Waits until the server has the request, so that cancel() meets a check already under way and
    // not one still to be sent.
    ASSERT_TRUE(eventually([&] { return w.requests() == 1; }));
    w.model->cancel();
    ASSERT_TRUE(w.idle());
    EXPECT_FALSE(w.unlock.isUnlocked());
    EXPECT_EQ(unlocked.count(), 0);
    EXPECT_EQ(w.model->pin(), QString());
    EXPECT_EQ(w.model->errorMessage(), QString());
    // Destroying a prompt mid-check is as safe.
    w.answer(200, grant(), 300ms);
    w.model->setPin("482913");
    w.model->submit();
    ASSERT_TRUE(eventually([&] { return w.requests() == 2; }));
    w.model.reset();
    // Longer than the answer's 300 ms delay, so the grant has had time to come back after the
    // model is gone.
    QTest::qWait(400);
    EXPECT_FALSE(w.unlock.isUnlocked());
}

TEST(LockPinEntryModel, WithoutAnEnvironmentAPromptAsksForPairing)
{
    // The shared environment outlives a single test, so it is cleared here and doesn't depend on
    // what ran before.
    LockPinEntryModel::setSharedEnvironment(std::nullopt);
    LockPinEntryModel model;
    model.setPin("482913");
    model.submit();
    EXPECT_EQ(model.errorMessage(), QStringLiteral("This computer needs to be paired again."));
    // With no unlock to ask, the model reports 15 minutes.
    EXPECT_EQ(model.unlockMinutes(), 15);
}

// The prompt idle, checking and after a failure, in English, Arabic and dark.
TEST(LockPinEntry, Screens)
{
    // Watches all three looks; its warnings are checked once, after the loop.
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        const bool dark = QByteArray(look) == "dark";
        kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
        if (dark)
            kit.appearance.save(AppAppearance::dark);
        EntryWorld w;
        // The entries in the scene create their own models, which take their environment from
        // here, so this must come before the scene. Declared after the world, the scene is also
        // destroyed before it.
        LockPinEntryModel::setSharedEnvironment(w.environment());
        KitScene scene(R"(import VeskRuzav.ParentalChild
Window {
    width: 1140; height: 330; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Row {
            x: 20; y: 20; spacing: 60
            LockPinEntry { objectName: "idle"; width: 312; title: qsTrId("Parent: enter the lock PIN"); subtitle: lengthSubtitle }
            LockPinEntry { objectName: "busy"; width: 312; title: qsTrId("Parent: enter the lock PIN") }
            LockPinEntry { objectName: "failed"; width: 312; title: qsTrId("Parent: enter the lock PIN"); subtitle: lengthSubtitle }
        }
    }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        const auto model = [&](const char* name) {
            return scene.find(name)->property("model").value<LockPinEntryModel*>();
        };
        // All three entries share one queue. "failed" takes the 401 and must finish before "busy"
        // submits, or the answers could be swapped. The five-second delay then keeps "busy"
        // checking while the screen is examined and saved.
        w.answer(401);
        w.answer(200, grant(), 5s);
        model("failed")->setPin("111111");
        model("failed")->submit();
        ASSERT_TRUE(eventually([&] { return !model("failed")->busy(); }));
        model("busy")->setPin("482913");
        model("busy")->submit();
        ASSERT_TRUE(model("busy")->busy());

        const auto within = [&](const char* entry, const char* name) {
            return KitScene::findItem(scene.find(entry), QString::fromLatin1(name));
        };
        const bool arabic = QByteArray(look) == "ar";
        EXPECT_EQ(within("idle", "lockPinSubtitle")->property("text").toString(),
                  arabic ? QString::fromUtf8("يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة 15 دقيقة.")
                         : QStringLiteral("Unlocking lets you change this computer's settings for 15 minutes."));
        // This entry was given no subtitle, so the line is hidden instead of left blank.
        EXPECT_FALSE(within("busy", "lockPinSubtitle")->isVisible());
        EXPECT_FALSE(within("idle", "lockPinUnlock")->isEnabled());
        EXPECT_TRUE(within("busy", "lockPinBusy")->isVisible());
        EXPECT_FALSE(within("busy", "lockPinUnlock")->isVisible());
        EXPECT_TRUE(within("failed", "lockPinError")->isVisible());
        // Plain text keeps a message from being rendered as markup.
        EXPECT_EQ(within("failed", "lockPinError")->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_EQ(within("idle", "lockPinField")->property("echoMode").toInt(), 2 /* TextInput.Password */);

        // Return in the empty field sends nothing.
        QQuickItem* field = within("idle", "lockPinField");
        // Key events are sent to the window, which passes them to the focused item, so the field
        // needs focus first.
        field->forceActiveFocus();
        QTest::keyClick(scene.root.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(model("idle")->busy());
        EXPECT_TRUE(model("idle")->errorMessage().isEmpty());

        saveScreen(scene.root.get(), QStringLiteral("lock-pin-entry-%1").arg(look));

        // What is typed reaches the model; Return sends it and the field empties after the answer.
        for (const char digit : QByteArray("482913"))
            QTest::keyClick(scene.root.get(), digit);
        EXPECT_EQ(model("idle")->pin(), QStringLiteral("482913"));
        EXPECT_TRUE(within("idle", "lockPinUnlock")->isEnabled());
        QTest::keyClick(scene.root.get(), Qt::Key_Return);
        EXPECT_TRUE(model("idle")->busy());
        // The other entries have used the scripted answers, so this check gets the fallback 500
        // and ends with a message.
        ASSERT_TRUE(eventually([&] { return !model("idle")->busy(); }));
        EXPECT_EQ(field->property("text").toString(), QString());
        EXPECT_FALSE(model("idle")->errorMessage().isEmpty());
        // The delayed grant is still due, so the check is dropped first; then the shared
        // environment, which points into this world, is cleared before the world ends.
        model("busy")->cancel();
        LockPinEntryModel::setSharedEnvironment(std::nullopt);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Every text the prompt and the pairing client show has its English and Arabic entry; the length text
// counts in both languages.
TEST(LockPinEntry, EveryTextHasItsTranslations)
{
    const QStringList keys{"Parent: enter the lock PIN",
                           "Lock PIN",
                           "Unlock",
                           "This computer needs to be paired again.",
                           "Wrong lock PIN.",
                           "Too many tries. Wait a while, then try again.",
                           "Couldn't reach Vesk ID. Try again.",
                           "Use 6 to 10 digits.",
                           "Don't use the same digit over and over.",
                           "Don't use digits in a row, like 123456."};
    // Comparing with an empty list makes a failure print the missing keys.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
    const TranslationCatalogues builtIn;
    const QString length = QStringLiteral("Unlocking lets you change this computer's settings for %n minutes.");
    // A count of 1 picks the singular form and 14 the plural. The lookup leaves %n in place, so
    // the plural equals the key itself.
    EXPECT_EQ(catalogueTranslation(*builtIn.open("en"), length, 1),
              QStringLiteral("Unlocking lets you change this computer's settings for %n minute."));
    EXPECT_EQ(catalogueTranslation(*builtIn.open("en"), length, 14), length);
    const std::optional<QString> arabic = catalogueTranslation(*builtIn.open("ar"), length, 14);
    ASSERT_TRUE(arabic);
    // An entry without %n would lose the number of minutes, and one equal to the key would be
    // untranslated.
    EXPECT_TRUE(arabic->contains("%n"));
    EXPECT_NE(*arabic, length);
}
