#include "platform/X11SyntheticEvents.h"

#include "support/Eventually.h"
#include "support/X11TestPrograms.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::X11Connection;
using platform::X11SyntheticEvents;
namespace keys = platform::keys;

namespace {

// The arguments of a terminal at `position` whose shell reads one line, writes it to `file` and ends.
QStringList lineReader(const QString& position, const QString& file)
{
    return {"-geometry", "40x5" + position, "-e", "sh", "-c", "read line; printf '%s' \"$line\" > \"$0\"", file};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

TEST(X11SyntheticEvents, KeysReachTheProcessInFrontControlIncluded)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    QTemporaryDir dir;
    const QString typed = dir.filePath("typed");
    TestProgram terminal("xterm", lineReader("+50+50", typed));
    const auto window = waitForClientWindow(*x, terminal.pid());
    ASSERT_TRUE(window);
    ASSERT_TRUE(activateWindow(*x, *window));

    // No front-process function: the owner of the active window is asked.
    X11SyntheticEvents events(X11Connection::open(), {});
    // "ww", then Control-W erases that word on the terminal's line, then "w" and Return.
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::w));
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::w));
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::w, platform::commandFlag));
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::w));
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::returnKey));
    ASSERT_TRUE(terminal.waitForExit());
    EXPECT_EQ(contents(typed), "w");
}

TEST(X11SyntheticEvents, AProcessNotInFrontGetsNoKeyAndTheFocusStays)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    QTemporaryDir dir;
    const QString behindFile = dir.filePath("behind");
    const QString frontFile = dir.filePath("front");
    TestProgram behind("xterm", lineReader("+50+50", behindFile));
    const auto behindWindow = waitForClientWindow(*x, behind.pid());
    TestProgram front("xterm", lineReader("+500+50", frontFile));
    const auto frontWindow = waitForClientWindow(*x, front.pid());
    ASSERT_TRUE(behindWindow && frontWindow);
    ASSERT_TRUE(activateWindow(*x, *frontWindow));

    X11SyntheticEvents asked(X11Connection::open(), {});
    const qint64 frontPid = front.pid();
    X11SyntheticEvents told(X11Connection::open(), [frontPid] { return frontPid; });
    X11SyntheticEvents toldOther(X11Connection::open(), [] { return qint64(4242); });
    for (X11SyntheticEvents* events : {&asked, &told}) {
        EXPECT_FALSE(events->postKey(behind.pid(), keys::w));
        EXPECT_FALSE(events->postKey(behind.pid(), keys::returnKey));
        EXPECT_FALSE(events->postKey(0, keys::w));
    }
    // The front process, when the workspace names another one in front.
    EXPECT_FALSE(toldOther.postKey(front.pid(), keys::w));
    // A key this keyboard map has no code for.
    EXPECT_FALSE(told.postKey(front.pid(), 0x7f));
    EXPECT_EQ(activeWindow(*x), *frontWindow);

    // Only what is now typed reaches the front terminal; the one behind got nothing.
    EXPECT_TRUE(told.postKey(front.pid(), keys::w));
    EXPECT_TRUE(told.postKey(front.pid(), keys::returnKey));
    ASSERT_TRUE(front.waitForExit());
    EXPECT_EQ(contents(frontFile), "w");
    EXPECT_FALSE(behind.hasFinished());
    EXPECT_FALSE(QFile::exists(behindFile));
}

TEST(X11SyntheticEvents, AClickLandsAtThePointAndThePointerGoesBack)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    xcb_connection_t* c = x->xcb();
    // A window of this test's own that reports the clicks on it, without a frame (override-redirect).
    const xcb_window_t target = xcb_generate_id(c);
    const uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, target, x->root(), 300, 200, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      x->screen()->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, target);
    xcb_warp_pointer(c, XCB_NONE, x->root(), 0, 0, 0, 0, 20, 30);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    X11SyntheticEvents events(X11Connection::open(), {});
    ASSERT_TRUE(events.postMouseClick(QPointF(450, 260)));

    std::vector<std::pair<uint8_t, QPoint>> seen;
    ASSERT_TRUE(eventually([&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
                const auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
                EXPECT_EQ(button->detail, XCB_BUTTON_INDEX_1);
                seen.emplace_back(type, QPoint(button->root_x, button->root_y));
            }
            std::free(event);
        }
        return seen.size() >= 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::pair<uint8_t, QPoint>>{{XCB_BUTTON_PRESS, {450, 260}},
                                                             {XCB_BUTTON_RELEASE, {450, 260}}}));
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, x->root()), nullptr);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(QPoint(pointer->root_x, pointer->root_y), QPoint(20, 30));
    std::free(pointer);
}

TEST(X11SyntheticEvents, TextIsTypedWithShiftWhereTheKeyboardNeedsItAndUntypableTextSendsNothing)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    QTemporaryDir dir;
    const QString typed = dir.filePath("typed");
    TestProgram terminal("xterm", lineReader("+50+50", typed));
    const auto window = waitForClientWindow(*x, terminal.pid());
    ASSERT_TRUE(window);
    ASSERT_TRUE(activateWindow(*x, *window));

    X11SyntheticEvents events(X11Connection::open(), {});
    // Nothing of a text with a character beyond printable ASCII reaches the line.
    EXPECT_FALSE(events.postText(terminal.pid(), QStringLiteral("caf\u00e9")));
    EXPECT_FALSE(events.postText(terminal.pid(), QStringLiteral("a\tb")));
    EXPECT_FALSE(events.postText(4242, QStringLiteral("elsewhere")));
    // Every printable ASCII character that an address may hold, shifted or not.
    const QString address = QStringLiteral("https://Example.ORG:8080/a_b-c.d?e=1&f=%7E~+!@#$()*,;'[]");
    EXPECT_TRUE(events.postText(terminal.pid(), address));
    // The key of Control-L (the address field's shortcut), here without Control.
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::l));
    EXPECT_TRUE(events.postKey(terminal.pid(), keys::returnKey));
    ASSERT_TRUE(terminal.waitForExit());
    EXPECT_EQ(contents(typed), address.toLatin1() + "l");
}
