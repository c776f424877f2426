#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

#include <memory>
#include <optional>

class QTimer;

namespace platform {

// The clock of a trial run: it follows real time, and a script may skip time forward (an hour-long pass,
// a five-minute countdown) without waiting for it. Every timer of the run is on it, so skipping fires
// what falls due on the way, in order, as the real time would have. It reads the real time, or starts at
// `start` and runs on from there at real speed, so that a run's dates and hours are the same whenever it
// is started. Its time zone is the system's. GUI thread only.
class TrialClock final : public Clock {
public:
    explicit TrialClock(std::optional<QDateTime> start = std::nullopt);
    ~TrialClock() override;

    QDateTime now() const override;
    QTimeZone timeZone() const override;
    // The machine's time since its start, with the skipped time added.
    Duration elapsed() const override;
    std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) override;
    // The run's real time stands for both time lines: a skip moves them together.
    std::unique_ptr<Timer> continuousSingleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> continuousRepeating(Duration interval, std::function<void()> fire) override;

    // Moves time forward by `by` at once.
    void skip(Duration by);

private:
    // Brings the clock up to real time, then waits for the next fire date (or a while).
    void catchUp();
    void schedulePump();
    // Real time with the skips added.
    QDateTime realNow() const;
    // How far the inner clock is behind real time.
    Duration lag() const;

    ManualClock m_clock;
    QElapsedTimer m_elapsed;
    qint64 m_startMs = 0;
    qint64 m_skippedMs = 0;
    bool m_catchingUp = false;
    std::unique_ptr<QTimer> m_pump;
};

} // namespace platform
