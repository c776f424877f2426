#pragma once

#include "blocking/PCSchedule.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

class EmergencyPassSkips;

// Where a block session stands at a moment: its phase, how much of it has passed and how long it still
// runs. The session detail computes one every second; the home screen's active-sessions rows draw the
// compact bar from it.
struct SessionTimeline {
    enum class Phase {
        running,  // blocks now
        always,   // has no end
        upcoming, // not started yet, or a daily schedule outside its window now
        ended,    // an instant session that is over
    };

    Phase phase = Phase::upcoming;
    // The fraction of the session that has passed, 0 to 1.
    double progress = 0;
    // Seconds left; absent where there is no end to count to.
    std::optional<double> remaining;

    bool operator==(const SessionTimeline&) const = default;
};

// `session` at `now`, hours and weekdays read in `zone`. A daily schedule the running emergency pass
// switched off today (`skips`) is upcoming. A daily schedule's time left and progress are counted in
// real seconds between the instants at which the wall clock shows its start and its end, so a night
// on which the clocks change does not make the countdown jump by an hour.
SessionTimeline sessionTimeline(const PCSchedule& session, const QDateTime& now, const QTimeZone& zone,
                                const EmergencyPassSkips& skips);

// The length of a daily schedule's window in seconds from the hours and minutes of its start and end in
// `zone`: across midnight when the end is earlier, at least one minute.
double scheduleWindowSeconds(const PCSchedule& session, const QTimeZone& zone);

// The short, unlocalised text of a time left: "45s", "5m", "5m 07s", "1h 02m" (seconds dropped from
// an hour on, hours not capped). Rounded to whole seconds, halves away from zero; below zero reads "0s".
QString sessionRemainingText(double seconds);

// The drawing inputs of SessionProgressBar: what is shown and how strongly, from the bar's settings.
// The bar binds its settings here and reads the rest; widths are fractions of the bar's width.
class SessionProgressBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(bool isDimmed READ isDimmed WRITE setDimmed NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool isGlowing READ isGlowing WRITE setGlowing NOTIFY changed)
    Q_PROPERTY(int segments READ segments WRITE setSegments NOTIFY changed)
    Q_PROPERTY(double playheadRise READ playheadRise WRITE setPlayheadRise NOTIFY changed)
    Q_PROPERTY(double dotSize READ dotSize WRITE setDotSize NOTIFY changed)

    // The fill's share of the width: progress clamped to 0...1.
    Q_PROPERTY(double fillFraction READ fillFraction NOTIFY changed)
    Q_PROPERTY(double trackHeight READ trackHeight NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset NOTIFY changed)
    Q_PROPERTY(bool showsFill READ showsFill NOTIFY changed)
    Q_PROPERTY(bool showsGrid READ showsGrid NOTIFY changed)
    Q_PROPERTY(bool showsPlayhead READ showsPlayhead NOTIFY changed)
    Q_PROPERTY(bool showsInnerGlow READ showsInnerGlow NOTIFY changed)
    Q_PROPERTY(double outerGlowOpacity READ outerGlowOpacity NOTIFY changed)
    Q_PROPERTY(double innerGlowOpacity READ innerGlowOpacity NOTIFY changed)
    Q_PROPERTY(double outerGlowBlur READ outerGlowBlur NOTIFY changed)
    // The segment lines: one fewer than the cells (none for 0 or 1 cell).
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(double stemHeight READ stemHeight NOTIFY changed)
    Q_PROPERTY(double pinHeight READ pinHeight NOTIFY changed)
    // Whether the glow pulses: full form with motion allowed.
    Q_PROPERTY(bool pulses READ pulses NOTIFY changed)

public:
    explicit SessionProgressBarModel(QObject* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool isGlowing() const { return m_glowing; }
    void setGlowing(bool glowing);
    int segments() const { return m_segments; }
    void setSegments(int segments);
    double playheadRise() const { return m_playheadRise; }
    void setPlayheadRise(double rise);
    double dotSize() const { return m_dotSize; }
    void setDotSize(double size);

    double fillFraction() const;
    double trackHeight() const { return m_compact ? 6 : 10; }
    double topInset() const { return m_compact ? 0 : m_playheadRise; }
    bool showsFill() const { return !m_dimmed; }
    bool showsGrid() const { return !m_compact; }
    bool showsPlayhead() const { return !m_compact && !m_dimmed; }
    bool showsInnerGlow() const { return !m_compact && !m_dimmed; }
    double outerGlowOpacity() const;
    double innerGlowOpacity() const;
    double outerGlowBlur() const { return m_compact ? 8 : 16; }
    int lineCount() const { return m_segments > 1 ? m_segments - 1 : 0; }
    double stemHeight() const { return m_playheadRise + 5 - m_dotSize; }
    double pinHeight() const { return m_playheadRise + 5; }
    bool pulses() const { return !m_compact && !m_reduceMotion; }

signals:
    void changed();

private:
    template <typename T>
    void assign(T& field, T value);

    double m_progress = 0;
    bool m_dimmed = false;
    bool m_compact = false;
    bool m_reduceMotion = false;
    bool m_glowing = false;
    int m_segments = 12;
    double m_playheadRise = 22;
    double m_dotSize = 11;
};
