#include "app/TrialRun.h"
#include "app/VeskRuzavMacApp.h"
#include "blocking/BlockerEngine.h"

#include "support/TestPlatform.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(TrialRun, ParsingKeepsCommandsAndNamesTheFirstBadLine)
{
    const auto parsed = TrialRun::parse("# a comment\n\nlaunch com.example.Game  Big Game # the game\nwait 1.5\nend\n");
    ASSERT_TRUE(std::holds_alternative<QList<TrialRun::Step>>(parsed));
    EXPECT_EQ(std::get<QList<TrialRun::Step>>(parsed),
              (QList<TrialRun::Step>{{3, "launch", {"com.example.Game", "Big", "Game"}},
                                     {4, "wait", {"1.5"}},
                                     {5, "end", {}}}));

    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"sign-in\nfly away", 2, "unknown command 'fly'"},
        {"wait", 1, "wrong number of arguments for 'wait'"},
        {"wait -1", 1, "wait needs a number of seconds, not '-1'"},
        {"wait soon", 1, "wait needs a number of seconds, not 'soon'"},
        {"role admin", 1, "unknown role 'admin' (personal, family_child or fleet)"},
        {"permission maybe", 1, "permission is 'on' or 'off', not 'maybe'"},
        {"block-apps 0 com.a", 1, "block-apps needs a number of minutes first, not '0'"},
        {"block-apps 30", 1, "wrong number of arguments for 'block-apps'"},
        {"lock now", 1, "wrong number of arguments for 'lock'"},
    };
    for (const auto& c : cases) {
        const auto result = TrialRun::parse(c.script);
        ASSERT_TRUE(std::holds_alternative<TrialRun::ParseError>(result)) << c.script;
        EXPECT_EQ(std::get<TrialRun::ParseError>(result), (TrialRun::ParseError{c.line, c.message})) << c.script;
    }
}

TEST(TrialRun, AScriptBlocksAnApplicationWhileOthersKeepRunning)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    ASSERT_TRUE(app.start());

    const auto parsed = TrialRun::parse("sign-in\n"
                                        "launch com.example.Game Game\n"
                                        "activate com.example.Game\n"
                                        "wait 2\n"
                                        "block-apps 30 com.example.Game\n"
                                        "launch com.example.Editor Editor\n"
                                        "end\n");
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    QSignalSpy ended(&run, &TrialRun::endRequested);
    run.start();

    auto& workspace = app.platform().workspace();
    const auto running = [&](const QString& id) {
        for (const auto& a : workspace.runningApplications())
            if (a.bundleIdentifier == id)
                return true;
        return false;
    };
    EXPECT_TRUE(running("com.example.Game"));
    EXPECT_EQ(ended.count(), 0);

    clock->advance(2s);
    QCoreApplication::processEvents(); // the coalesced refresh after the session started
    EXPECT_TRUE(app.engine().decision().blocked.contains("com.example.Game"));
    EXPECT_FALSE(running("com.example.Game"));
    EXPECT_TRUE(running("com.example.Editor"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(run.isFinished());
}

} // namespace
