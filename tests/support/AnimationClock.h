#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <chrono>

// The manual clock of Qt Quick's animations (and of QML's Timer, which they drive). While one exists,
// a fade, a glide or a sheet's slide moves only when the test advances it, frame by frame: each frame
// moves the animations, then lays out and draws every shown Qt Quick window (as the window's own frame
// would, which otherwise waits for the platform's update timer), then handles the events it posted. A
// screen test so waits for an animation in no time, and sees the same frames on a loaded machine as on
// an idle one.
//
// Make it before the scene whose animations it should drive, and advance it where a test would
// otherwise wait for an animation to end. Nothing else waits on it: a condition that needs an
// animation to move never comes true by waiting while it exists.
class AnimationClock : public QAnimationDriver {
public:
    static constexpr std::chrono::milliseconds frame{16};

    AnimationClock()
    {
        s_current = this;
        install();
    }
    ~AnimationClock() override
    {
        uninstall();
        s_current = nullptr;
    }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // The clock that drives the animations now, if a test made one.
    static AnimationClock* current() { return s_current; }

    // Lets the animations run for `time`: on the test's clock when it made one, else in real time.
    static void wait(std::chrono::milliseconds time)
    {
        if (s_current)
            s_current->advance(time);
        else
            QTest::qWait(int(time.count()));
    }

    qint64 elapsed() const override { return m_elapsed.count(); }

    // Moves every running animation on by `by`, one frame at a time.
    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds end = m_elapsed + by;
        do {
            m_elapsed = std::min(end, m_elapsed + frame);
            QAnimationDriver::advance();
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isExposed()) {
                    QEvent frameEvent(QEvent::UpdateRequest);
                    QCoreApplication::sendEvent(quick, &frameEvent);
                }
            }
            QCoreApplication::processEvents();
        } while (m_elapsed < end);
    }

private:
    inline static AnimationClock* s_current = nullptr;
    std::chrono::milliseconds m_elapsed{0};
};
