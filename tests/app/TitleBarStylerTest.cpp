#include "app/TitleBarStyler.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

WindowChrome plain(const QColor& background)
{
    WindowChrome chrome;
    chrome.backgroundColor = background;
    return chrome;
}

WindowChrome styled(const QColor& fill)
{
    return WindowChrome{false, true, true, true, fill};
}

} // namespace

// Styling a window takes its settings and puts them back when the screen goes; a window that had the
// full-size content flag keeps it; a styler moved to another window restores the first; a window gone
// meanwhile is not touched; a styler torn down never styles again.
TEST(TitleBarStyler, StylesOneWindowAndPutsItBack)
{
    const QColor fill(20, 20, 21);
    QQuickWindow first;
    QQuickWindow second;
    plain(Qt::white).applyTo(first);
    WindowChrome fullSize = plain(Qt::gray);
    fullSize.fullSizeContentView = true;
    fullSize.applyTo(second);

    TitleBarCoordinator coordinator;
    coordinator.apply(&first, fill);
    EXPECT_EQ(WindowChrome::of(first), styled(fill));
    coordinator.apply(&first, Qt::red); // a new fill styles again, the snapshot stays the first one
    EXPECT_EQ(WindowChrome::of(first).backgroundColor, QColor(Qt::red));
    coordinator.restore();
    EXPECT_EQ(WindowChrome::of(first), plain(Qt::white));

    coordinator.apply(&first, fill);
    coordinator.apply(&second, fill); // moved: the first window is put back before the second is styled
    EXPECT_EQ(WindowChrome::of(first), plain(Qt::white));
    EXPECT_EQ(WindowChrome::of(second), styled(fill));
    coordinator.restore();
    EXPECT_EQ(WindowChrome::of(second), fullSize) << "the full-size content flag it had stays";

    {
        auto gone = std::make_unique<QQuickWindow>();
        coordinator.apply(gone.get(), fill);
        gone.reset();
        coordinator.restore(); // nothing to put back, nothing touched
        EXPECT_EQ(coordinator.window(), nullptr);
    }

    TitleBarCoordinator finished;
    finished.finish();
    finished.apply(&first, fill);
    EXPECT_EQ(WindowChrome::of(first), plain(Qt::white)) << "torn down before its first apply";
}
