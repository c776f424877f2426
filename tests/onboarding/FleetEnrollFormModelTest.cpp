/*
 * Takes the organisation enrolment form through its phases, from the typed code over the preview
 * and the confirmation to the join. The fixture tests register an organisation under orgCode, so
 * that checkCode() finds a preview, and script later answers per path on the fake service. Calls
 * change the phase at once, while answers arrive through the event loop and are awaited with
 * eventually(). A failed join is judged by the phase it falls back to and its text, a successful
 * one by enrolled() and by what the hand-over stored.
 */
#include "FormsTestSupport.h"

#include <QJsonDocument>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using Phase = FleetEnrollFormModel::Phase;

namespace {

// Builds the service's error answer; "locked" gives {"error":"locked"}. The join test below pairs
// each such code with the OrgEnrollError whose text the form must show.
QByteArray errorBody(const char* code)
{
    return QJsonDocument(QJsonObject{{"error", QString::fromLatin1(code)}}).toJson(QJsonDocument::Compact);
}

const QString redeemPath = QStringLiteral("/api/v1/enroll/redeem");
const QString previewPath = QStringLiteral("/api/v1/enroll/preview");

} // namespace

// Decimal digits of other scripts are converted here, whereas the child form refuses them in a
// PIN. Superscripts have a digit value in Unicode but aren't decimal digits, so they go. The cap
// counts kept digits: "abc48 29 13 77" holds eight, and the first six stay.
TEST(FleetEnrollCode, KeepsDecimalDigitsOfAnyScriptAsAsciiAndDropsOtherNumerals)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"482913", "482913"},
        {"٤٨٢٩١٣", "482913"},           // Arabic-Indic
        {"۴۸۲۹۱۳", "482913"},           // Extended Arabic-Indic
        {"৪৮২৯১৩", "482913"},           // Bengali
        {"४८२९१३", "482913"},           // Devanagari
        {"48½2913", "482913"},          // a fraction is no digit
        {"Ⅻ48ⅳ29", "4829"},             // nor a Roman numeral
        {"4²8³2", "482"},               // nor a superscript
        {" 4 8\t2\n9-1 3 ", "482913"},  // blanks and separators go
        {"abc48 29 13 77", "482913"},   // at most six
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FleetEnrollFormModel::sanitizeCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;

    // Cleaning and checking a code need no environment. Five digits aren't valid yet, six are, and
    // code() returns the ASCII form.
    FleetEnrollFormModel model(std::nullopt);
    model.setCode(QStringLiteral("٤٨٢٩١"));
    EXPECT_FALSE(model.isCodeValid());
    model.setCode(QStringLiteral("٤٨٢٩١٣"));
    EXPECT_TRUE(model.isCodeValid());
    EXPECT_EQ(model.code(), orgCode);
    // Without an environment nothing is sent.
    model.checkCode();
    EXPECT_EQ(model.phase(), Phase::enteringCode);
    EXPECT_FALSE(model.errorMessage().isEmpty());
    model.setCode(QStringLiteral("4"));
    EXPECT_TRUE(model.errorMessage().isEmpty()) << "an edit clears the message";
}

TEST_F(FormsTest, EnrolmentChecksConfirmsJoinsAndAdoptsTheOrganisation)
{
    org.addOrganisation(QStringLiteral("Northfield School"), orgCode);
    FleetEnrollFormModel model(fleetEnvironment());
    QSignalSpy enrolled(&model, &FleetEnrollFormModel::enrolled);
    model.setCode(orgCode);
    model.checkCode();
    // Checked before the event loop runs again, so checkCode() itself must have set the phase.
    EXPECT_EQ(model.phase(), Phase::loadingPreview);
    ASSERT_TRUE(eventually([&] { return model.phase() != Phase::loadingPreview; }));
    ASSERT_EQ(model.phase(), Phase::confirming) << model.errorMessage().toStdString();
    EXPECT_EQ(model.organisationName(), "Northfield School");
    // The preview names nobody, which is why the typed name decides about canJoin() below.
    EXPECT_FALSE(model.previewNamesPerson());

    // A name is needed: blank and over-long names keep Join off.
    for (const QString& name : {QString(), QStringLiteral(" \n\t "), QString(101, QLatin1Char('a'))}) {
        model.setPersonName(name);
        EXPECT_FALSE(model.canJoin()) << name.size();
        // join() must hold back by itself, even if a caller ignores canJoin().
        model.join();
        EXPECT_EQ(model.phase(), Phase::confirming);
    }
    model.setPersonName(QStringLiteral("  Sam Lee \n"));
    ASSERT_TRUE(model.canJoin());
    // The environment's callback reads this member when it is called, so the change reaches a
    // model that already exists. The request then says "unknown".
    appVersion.clear();
    model.join();
    EXPECT_EQ(model.phase(), Phase::redeeming);
    // A success leaves the phase at redeeming, so waiting for a phase change alone would never
    // end; the second condition catches a failure.
    ASSERT_TRUE(eventually([&] { return enrolled.count() == 1 || model.phase() != Phase::redeeming; }));
    ASSERT_EQ(enrolled.count(), 1) << model.errorMessage().toStdString();

    const QJsonObject body = QJsonDocument::fromJson(org.httpRequests().last().body).object();
    EXPECT_EQ(body.value("person").toObject(), (QJsonObject{{"name", "Sam Lee"}}));
    EXPECT_EQ(body.value("app_version").toString(), "unknown");
    EXPECT_EQ(body.value("device_name").toString(), "Class Mac");
    EXPECT_EQ(storedRole(), DeviceRole::fleet);
    EXPECT_EQ(defaults().string(StorageKeys::managedOrgName), "Northfield School");
    EXPECT_TRUE(manager->isAuthenticated());
    EXPECT_EQ(model.phase(), Phase::redeeming);
}

TEST_F(FormsTest, APreviewThatNamesAPersonJoinsForThatPersonById)
{
    org.addOrganisation(QStringLiteral("Acme"), orgCode);
    // Replaces the fake's own preview with one that names a person, so no name has to be typed
    // before joining.
    org.override(previewPath, [](const FakeOrgService::Request&) {
        return FakeOrgService::Answer::json(
            200, QJsonObject{{"org", QJsonObject{{"name", "Acme"}}},
                             {"person", QJsonObject{{"id", "person-9"}, {"name", "Ana"}}}});
    });
    // Only the request body matters here. The refusal takes the form out of redeeming, which ends
    // the wait below without adopting anything.
    org.answerNext(redeemPath, 403, errorBody("person_not_in_org"));
    FleetEnrollFormModel model(fleetEnvironment());
    model.setCode(orgCode);
    model.checkCode();
    ASSERT_TRUE(eventually([&] { return model.phase() == Phase::confirming; }));
    EXPECT_TRUE(model.previewNamesPerson());
    EXPECT_EQ(model.previewPersonName(), "Ana");
    EXPECT_TRUE(model.canJoin());
    model.join();
    ASSERT_TRUE(eventually([&] { return model.phase() != Phase::redeeming; }));
    const QJsonObject body = QJsonDocument::fromJson(org.httpRequests().last().body).object();
    // Comparing the whole object also shows that the name "Ana" isn't sent along with the id.
    EXPECT_EQ(body.value("person").toObject(), (QJsonObject{{"personId", "person-9"}}));
}

// Locked, rate limited, seat limit and no answer keep the confirmation open, so the same join can
// be tried again. The other rows go back to the code, including the 500 with an empty error code,
// which counts as unknown.
TEST_F(FormsTest, AFailedJoinShowsItsMessageAndReturnsToItsPhase)
{
    const struct {
        const char* error; // nullptr: no answer at all
        int status;
        Phase phase;
        OrgEnrollError expected;
    } cases[] = {
        {"invalid_request", 400, Phase::enteringCode, OrgEnrollError::invalidRequest},
        {"invalid_code", 404, Phase::enteringCode, OrgEnrollError::invalidCode},
        {"locked", 423, Phase::confirming, OrgEnrollError::locked},
        {"rate_limited", 429, Phase::confirming, OrgEnrollError::rateLimited},
        {"org_suspended", 403, Phase::enteringCode, OrgEnrollError::orgSuspended},
        {"person_not_in_org", 403, Phase::enteringCode, OrgEnrollError::personNotInOrg},
        {"seat_limit", 403, Phase::confirming, OrgEnrollError::seatLimit},
        {"token_exhausted", 410, Phase::enteringCode, OrgEnrollError::tokenExhausted},
        {"", 500, Phase::enteringCode, OrgEnrollError::unknown},
        {nullptr, 0, Phase::confirming, OrgEnrollError::network},
    };
    org.addOrganisation(QStringLiteral("Acme"), orgCode);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "network");
        // The network row points orgRoot at a port where no answer is expected, so each row starts
        // from the real root again.
        orgRoot = org.rootAddress();
        FleetEnrollFormModel model(fleetEnvironment());
        model.setCode(orgCode);
        // Typed before the code is checked; the name has to survive the preview for join() to go
        // ahead.
        model.setPersonName(QStringLiteral("Sam"));
        model.checkCode();
        ASSERT_TRUE(eventually([&] { return model.phase() == Phase::confirming; }));
        // The failure is set up only after the preview has succeeded, so that it hits the join.
        // makeClient reads orgRoot when it is called, which lets the changed root take effect.
        if (c.error)
            org.answerNext(redeemPath, c.status, errorBody(c.error));
        else
            orgRoot = QUrl(QStringLiteral("http://127.0.0.1:1/"));
        model.join();
        ASSERT_TRUE(eventually([&] { return model.phase() != Phase::redeeming; }));
        EXPECT_EQ(model.phase(), c.phase);
        EXPECT_EQ(model.errorMessage(), orgEnrollErrorText(c.expected));
        EXPECT_FALSE(model.errorMessage().isEmpty());
        EXPECT_EQ(model.code(), orgCode) << "the code stays";
        EXPECT_EQ(storedRole(), DeviceRole::personal);
    }
    EXPECT_TRUE(orgEnrollErrorText(OrgEnrollError::seatLimit).contains(QStringLiteral("administrator")));
}

TEST_F(FormsTest, ADiscardedFormsJoinIsDroppedWhenItsAnswerArrives)
{
    org.addOrganisation(QStringLiteral("Acme"), orgCode);
    // The handler blocks until the test sets release, so it has to run on another thread than the
    // test; hence the atomics.
    std::atomic<bool> received{false};
    std::atomic<bool> release{false};
    // The service holds its (successful) answer until the form has gone.
    org.override(redeemPath, [&](const FakeOrgService::Request&) {
        received = true;
        // Bounds the wait to five seconds, so the handler ends even if the test never releases it.
        const QDeadlineTimer deadline(5000);
        while (!release && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        return FakeOrgService::Answer::json(
            200, QJsonObject{{"token", "t-1"}, {"refresh_token", "r-1"}, {"expires_in", 3600},
                             {"refresh_expires_in", 86400}, {"org", QJsonObject{{"id", "o-1"}, {"name", "Acme"}}},
                             {"person", QJsonObject{{"id", "p-1"}, {"name", "Sam"}}},
                             {"device", QJsonObject{{"id", "rec-1"}, {"uniqueDeviceId", "u-1"}}}});
    });
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "cancelled");
        // Both passes share the handler. A flag left true would let the second answer go before
        // its form is closed.
        received = false;
        release = false;
        auto model = std::make_unique<FleetEnrollFormModel>(fleetEnvironment());
        QSignalSpy enrolled(model.get(), &FleetEnrollFormModel::enrolled);
        model->setCode(orgCode);
        model->setPersonName(QStringLiteral("Sam"));
        model->checkCode();
        ASSERT_TRUE(eventually([&] { return model->phase() == Phase::confirming; }));
        model->join();
        // The form is closed only once the service has the request; earlier, the test could pass
        // without any answer on its way.
        ASSERT_TRUE(eventually([&] { return received.load(); }));
        if (destroyed)
            model.reset();
        else
            model->cancel();
        release = true;
        // The answer can reach the form only through its client; a form that kept it would adopt.
        ASSERT_TRUE(eventually([&] { return !enrollClient || storedRole() == DeviceRole::fleet; }));
        // Gives a late adoption the chance to happen before its absence is checked.
        drain();

        EXPECT_EQ(enrolled.count(), 0);
        // The held answer is a complete success, so a form that still listened would have changed
        // the role and stored a token.
        EXPECT_EQ(storedRole(), DeviceRole::personal);
        EXPECT_FALSE(keychainItem(StorageKeys::accessToken));
        EXPECT_FALSE(manager->isAuthenticated());
    }
}
