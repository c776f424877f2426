#include "platform/X11SyntheticEvents.h"

#include "support/Eventually.h"
#include "support/X11TestPrograms.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

using platform::X11Connection;
using platform::X11SyntheticEvents;
namespace keys = platform::keys;

namespace {

// The arguments of a terminal at `position` whose shell reads one line, writes it to `file` and ends.
QStringList lineReader(const QString& position, const QString& file)
{
    return {"-geometry", "40x5" + position, "-e", "sh", "-c", "read line; printf '%s' \"$line\" > \"$0\"", file};
}

// A line reader at +50+50 whose line goes to a scratch file, made the active window.
struct FrontLineReader {
    QTemporaryDir dir;
    QString typed = dir.filePath("typed");
    TestProgram terminal{"xterm", lineReader("+50+50", typed)};

    // Waits for its window and activates it; false when it cannot.
    bool bringToFront(X11Connection& x)
    {
        const auto window = waitForClientWindow(x, terminal.pid());
        return window && activateWindow(x, *window);
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The keyboard's locked group and modifiers, as the user's layout switch and Caps Lock leave them.
struct LockedState {
    int group = -1;
    int modifiers = -1;
    bool operator==(const LockedState&) const = default;
};
LockedState lockedState(X11Connection& x)
{
    xcb_xkb_get_state_reply_t* state =
        xcb_xkb_get_state_reply(x.xcb(), xcb_xkb_get_state(x.xcb(), XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const LockedState locked = state ? LockedState{state->lockedGroup, state->lockedMods} : LockedState{};
    std::free(state);
    return locked;
}

// The display's keyboard given `layouts` (setxkbmap's comma-separated list), switched to the layout
// `group` (counted from 0) as the user's layout switch does, with Caps Lock on or off; back to the
// single US layout and no lock at the end.
class KeyboardLayouts {
public:
    KeyboardLayouts(X11Connection& x, const QString& layouts, uint8_t group, bool capsLock)
        : m_x(x)
    {
        std::free(xcb_xkb_use_extension_reply(x.xcb(), xcb_xkb_use_extension(x.xcb(), 1, 0), nullptr));
        m_set = QProcess::execute("setxkbmap", {"-layout", layouts}) == 0 && lock(group, capsLock);
    }
    ~KeyboardLayouts()
    {
        QProcess::execute("setxkbmap", {"-layout", "us"});
        lock(0, false);
    }
    bool isSet() const { return m_set; }

private:
    bool lock(uint8_t group, bool capsLock)
    {
        const uint8_t modifiers = capsLock ? XCB_MOD_MASK_LOCK : 0;
        xcb_generic_error_t* error = xcb_request_check(
            m_x.xcb(), xcb_xkb_latch_lock_state_checked(m_x.xcb(), XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK,
                                                        modifiers, 1, group, 0, 0, 0));
        std::free(error);
        return !error && lockedState(m_x) == LockedState{group, modifiers};
    }

    X11Connection& m_x;
    bool m_set = false;
};

} // namespace

TEST(X11SyntheticEvents, KeysReachTheProcessInFrontControlIncluded)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    FrontLineReader reader;
    ASSERT_TRUE(reader.bringToFront(*x));
    TestProgram& terminal = reader.terminal;
    const QString& typed = reader.typed;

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
    FrontLineReader reader;
    ASSERT_TRUE(reader.bringToFront(*x));
    TestProgram& terminal = reader.terminal;
    const QString& typed = reader.typed;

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

// A user with a second (third) layout switched to it: the address comes out as written, typed on that
// layout where it has the character (German swaps Y and Z and moves the punctuation) and on the first
// layout that has it where it lacks it (Latin letters on Russian); also with Caps Lock on. The user's
// layout and Caps Lock stay as they were.
TEST(X11SyntheticEvents, TextIsTypedAsWrittenOnTheLayoutTheUserSwitchedToAndWithCapsLock)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    const QString address = QStringLiteral("https://Zoo.example/yz-1?q=Y_z&x=%7E~");
    const struct {
        const char* layouts;
        uint8_t group;
        bool capsLock;
    } cases[] = {{"us,de", 1, false}, {"us,ru", 1, false}, {"ru,us", 0, false}, {"us,ara", 1, false},
                 {"us,ru,de", 2, false}, {"de,us", 0, false}, {"us", 0, true}, {"us,ru", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layouts) + " in layout " + std::to_string(c.group + 1)
                     + (c.capsLock ? " with Caps Lock" : ""));
        KeyboardLayouts layouts(*x, QString::fromLatin1(c.layouts), c.group, c.capsLock);
        ASSERT_TRUE(layouts.isSet()) << "setxkbmap (x11-xkb-utils) gives the display its layouts";
        FrontLineReader reader;
        ASSERT_TRUE(reader.bringToFront(*x));
        TestProgram& terminal = reader.terminal;
        const QString& typed = reader.typed;

        X11SyntheticEvents events(X11Connection::open(), {});
        EXPECT_TRUE(events.postText(terminal.pid(), address));
        EXPECT_EQ(lockedState(*x), (LockedState{c.group, c.capsLock ? XCB_MOD_MASK_LOCK : 0}));
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::returnKey));
        ASSERT_TRUE(terminal.waitForExit());
        EXPECT_EQ(contents(typed), address.toLatin1());
    }
}

// A Qt field (as in a Qt browser), which reads the layout from the keyboard's state as it changes rather
// than from each key, gets the address as written too: the layout locked for a key is told before it.
TEST(X11SyntheticEvents, AQtFieldGetsTheTextTypedOnAnotherLayoutAsWritten)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    KeyboardLayouts layouts(*x, QStringLiteral("us,ru"), 1, true);
    ASSERT_TRUE(layouts.isSet()) << "setxkbmap (x11-xkb-utils) gives the display its layouts";
    QLineEdit field;
    field.setGeometry(100, 100, 500, 40);
    field.show();
    field.activateWindow();
    ASSERT_TRUE(eventually([&] { return field.hasFocus() && QApplication::focusWindow() == field.windowHandle(); }));

    const qint64 self = QCoreApplication::applicationPid();
    X11SyntheticEvents events(X11Connection::open(), [self] { return self; });
    const QString address = QStringLiteral("https://Zoo.example/yz-1?q=Y_z&x=%7E~");
    ASSERT_TRUE(events.postText(self, address));
    EXPECT_TRUE(eventually([&] { return field.text().size() >= address.size(); }));
    EXPECT_EQ(field.text(), address);
}

// The keys that steer a tab are those of the layout the user switched to, or, where it lacks them, of the
// first layout that has them: Control-W stays Control-W on French (where the first layout's W key is Z)
// and on Russian.
TEST(X11SyntheticEvents, KeysAreThoseOfTheLayoutTheUserSwitchedTo)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    for (const char* layoutList : {"us,fr", "us,ru"}) {
        SCOPED_TRACE(layoutList);
        KeyboardLayouts layouts(*x, QString::fromLatin1(layoutList), 1, false);
        ASSERT_TRUE(layouts.isSet()) << "setxkbmap (x11-xkb-utils) gives the display its layouts";
        FrontLineReader reader;
        ASSERT_TRUE(reader.bringToFront(*x));
        TestProgram& terminal = reader.terminal;
        const QString& typed = reader.typed;

        X11SyntheticEvents events(X11Connection::open(), {});
        // "wl", then Control-W erases that word on the terminal's line, then "w" and Return.
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::w));
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::l));
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::w, platform::commandFlag));
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::w));
        EXPECT_EQ(lockedState(*x), (LockedState{1, 0}));
        EXPECT_TRUE(events.postKey(terminal.pid(), keys::returnKey));
        ASSERT_TRUE(terminal.waitForExit());
        EXPECT_EQ(contents(typed), "w");
    }
}
