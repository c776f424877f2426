// The pause screen's model on the manual clock: the countdown, the breathing cycle and the two ways
// out; and the small pieces the pause's screens share (figure runs, minutes text, rate tint).
#include "mindful-pause/MindfulPausePieces.h"
#include "mindful-pause/MindfulPauseViewModel.h"

#include "MindfulPauseTestHelpers.h"

#include "blocking/InstalledApps.h"
#include "platform/Clock.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

PauseRequest pauseFor(const QString& app, int seconds = 9, int attempts = 3)
{
    PauseRequest request;
    request.id = QUuid::createUuid();
    request.app = app;
    request.seconds = seconds;
    request.attempts = attempts;
    return request;
}

std::unique_ptr<MindfulPauseViewModel> model(platform::ManualClock& clock, Outcomes& outcomes, PauseRequest request)
{
    return std::make_unique<MindfulPauseViewModel>(
        std::move(request), [&outcomes] { ++outcomes.letGo; }, [&outcomes] { ++outcomes.continued; }, clock);
}

} // namespace

// The countdown starts at the pause's seconds, shows every value down to 1, reaches 0 at the
// seconds-th tick and stays there; continuing does nothing before that.
TEST(PauseScreenModel, CountdownRunsOnTheClockAndOffersContinuingAtItsEnd)
{
    for (const int seconds : {1, 9}) {
        SCOPED_TRACE(seconds);
        platform::ManualClock clock;
        Outcomes outcomes;
        auto vm = model(clock, outcomes, pauseFor(QStringLiteral("web:example.com"), seconds));
        QList<int> shown;
        QObject::connect(vm.get(), &MindfulPauseViewModel::remainingChanged, [&] { shown << vm->remaining(); });
        vm->start();
        EXPECT_EQ(vm->remaining(), seconds);
        EXPECT_TRUE(vm->appeared());

        clock.advance(std::chrono::seconds(seconds) - 1ms);
        EXPECT_EQ(vm->remaining(), 1);
        vm->continueToTarget();
        EXPECT_EQ(outcomes.continued, 0) << "no continuing while the countdown runs";

        clock.advance(1ms);
        EXPECT_EQ(vm->remaining(), 0);
        clock.advance(30s);
        EXPECT_EQ(vm->remaining(), 0);
        QList<int> expected;
        for (int left = seconds - 1; left >= 0; --left)
            expected << left;
        EXPECT_EQ(shown, expected);

        vm->continueToTarget();
        EXPECT_EQ(outcomes.continued, 1);
        EXPECT_EQ(outcomes.letGo, 0);
    }
}

// Each press runs its action once; letting go is possible from the first moment; the model never
// runs either action by itself.
TEST(PauseScreenModel, EachPressRunsItsActionOnce)
{
    platform::ManualClock clock;
    Outcomes outcomes;
    auto vm = model(clock, outcomes, pauseFor(QStringLiteral("com.example.game")));
    vm->start();
    vm->letGo();
    EXPECT_EQ(outcomes.letGo, 1);
    clock.advance(60s);
    EXPECT_EQ(outcomes.letGo, 1);
    EXPECT_EQ(outcomes.continued, 0);
    vm->continueToTarget();
    vm->continueToTarget();
    vm->letGo();
    EXPECT_EQ(outcomes.continued, 2);
    EXPECT_EQ(outcomes.letGo, 2);
}

// The first inhale follows the entrance; each label fades out 0.2 s before its phase ends and the next
// phase (the other breath) starts 4.2 s after the last. The cycle goes on past the countdown and stops,
// with nothing left scheduled, when the screen goes away.
TEST(PauseScreenModel, BreathingAlternatesInhaleAndExhaleUntilStopped)
{
    platform::ManualClock clock;
    Outcomes outcomes;
    auto vm = model(clock, outcomes, pauseFor(QStringLiteral("web:example.com")));
    const QDateTime started = clock.now();
    QStringList steps;
    const auto note = [&](const char* what) { steps << QStringLiteral("%1 %2").arg(started.msecsTo(clock.now())).arg(what); };
    QObject::connect(vm.get(), &MindfulPauseViewModel::inhalingChanged,
                     [&] { note(vm->inhaling() ? "inhale" : "exhale"); });
    QObject::connect(vm.get(), &MindfulPauseViewModel::labelOnChanged,
                     [&] { note(vm->labelOn() ? "label on" : "label off"); });
    vm->start();
    EXPECT_FALSE(vm->inhaling());
    EXPECT_FALSE(vm->labelOn());
    clock.advance(13'100ms);
    EXPECT_EQ(steps, (QStringList{"600 inhale", "600 label on", "4600 label off", "4800 exhale", "4800 label on",
                                  "8800 label off", "9000 inhale", "9000 label on", "13000 label off"}));

    vm->stop();
    steps.clear();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(60s);
    EXPECT_TRUE(steps.isEmpty()) << steps.join(", ").toStdString();
    EXPECT_FALSE(vm->isRunning());
}

// The screen names an application as the user knows it, also one that runs without being installed;
// the identifier stands only for an application that has no name.
TEST(PauseScreenModel, TargetNameOfAnApplicationIsItsName)
{
    TestPlatform t;
    InstalledApps apps(InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock());
    t->simulatedWorkspace().launch({QStringLiteral("com.example.Social"), QStringLiteral("Social"), false});
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"com.example.Social", "Social"},
        {"com.gone.App", "com.gone.App"},
        {"web:news.example.com", "news.example.com"},
    };
    for (const auto& c : cases) {
        MindfulPauseViewModel vm(pauseFor(QString::fromLatin1(c.key)), [] {}, [] {}, t.clock(), &apps);
        EXPECT_EQ(vm.targetName(), c.shown) << c.key;
    }
}

// The name in the screen's texts: a website's bare domain, else the guard key itself when no
// application is known by it. The ambient video is used only when the bundle holds it.
TEST(PauseScreenModel, TargetNameAndAmbientVideo)
{
    EXPECT_EQ(MindfulPauseViewModel::targetNameOf(QStringLiteral("web:news.example.com"), nullptr), "news.example.com");
    EXPECT_EQ(MindfulPauseViewModel::targetNameOf(QStringLiteral("com.gone.App"), nullptr), "com.gone.App");

    QTemporaryDir bundle;
    EXPECT_TRUE(MindfulPauseViewModel::ambientVideoIn(QString()).isEmpty());
    EXPECT_TRUE(MindfulPauseViewModel::ambientVideoIn(bundle.path()).isEmpty());
    ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("Contents/Resources")));
    const QString video = bundle.filePath(QStringLiteral("Contents/Resources/mindfulPauseAmbient.mp4"));
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(MindfulPauseViewModel::ambientVideoIn(bundle.path()), QUrl::fromLocalFile(video));
}

TEST(MindfulPausePieces, FigureRunsSplitNumeralsFromTheRest)
{
    using Run = MindfulPauseFigure::Run;
    const struct {
        QString text;
        QList<Run> runs;
    } cases[] = {
        {QStringLiteral("2h 5 min"), {{"2", true}, {"h ", false}, {"5", true}, {" min", false}}},
        {QStringLiteral("min"), {{"min", false}}},
        {QString(), {}},
        {QStringLiteral("١٢ دقيقة"), {{QStringLiteral("١٢"), true}, {QStringLiteral(" دقيقة"), false}}},
        {QStringLiteral("৩ মিনিট"), {{QStringLiteral("৩"), true}, {QStringLiteral(" মিনিট"), false}}},
        {QStringLiteral("½h"), {{QStringLiteral("½"), true}, {"h", false}}},
        // A digit with a combining mark stays one character.
        {QStringLiteral("1\u20E3x"), {{QStringLiteral("1\u20E3"), true}, {"x", false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MindfulPauseFigure::runs(c.text), c.runs) << c.text.toStdString();
}

TEST(MindfulPausePieces, MinutesTextAndRateTint)
{
    KitTestEnvironment kit;
    const std::pair<int, const char*> texts[] = {{0, "0 min"}, {59, "59 min"}, {60, "1h"}, {125, "2h 5 min"}};
    for (const auto& [minutes, text] : texts)
        EXPECT_EQ(pauseMinutesText(minutes), QString::fromUtf8(text)) << minutes;

    kit.language->setSelectedLanguage(QStringLiteral("ar"));
    EXPECT_EQ(pauseMinutesText(125), QStringLiteral("2 س 5 دقيقة"));

    const QColor green(22, 122, 79), amber(161, 98, 7), darkGreen(52, 211, 153), darkAmber(251, 191, 36);
    EXPECT_EQ(MindfulPausePiecesQml::rateTint(QVariant(), false), green);
    EXPECT_EQ(MindfulPausePiecesQml::rateTint(QVariant::fromValue(nullptr), true), darkGreen);
    EXPECT_EQ(MindfulPausePiecesQml::rateTint(0.7, false), green);
    EXPECT_EQ(MindfulPausePiecesQml::rateTint(0.69, false), amber);
    EXPECT_EQ(MindfulPausePiecesQml::rateTint(0.0, true), darkAmber);
}
