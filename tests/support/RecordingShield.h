/*
 * Stands in for a real shield in tests: show() appends its arguments, stamped with the clock's
 * current time, to a public list, and dismiss() only raises a counter. Tests read both directly,
 * or compare the reduced pairs when frame and time do not matter.
 */
#pragma once

// A shield that records what it was asked to show, and when.
#include "blocking/ShieldPresenter.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class RecordingShield final : public ShieldPresenter {
public:
    struct Shown {
        QString subject;
        BlockReason reason;
        std::optional<QRectF> frame;
        bool forApp;
        QDateTime at;
    };

    explicit RecordingShield(const platform::Clock& clock) : m_clock(clock) {}

    void show(const QString& subject, BlockReason reason, std::optional<QRectF> frame, bool forApp) override
    {
        shown << Shown{subject, reason, frame, forApp, m_clock.now()};
    }
    void dismiss() override { ++dismissals; }

    // What was shown, as subject and reason.
    QList<std::pair<QString, BlockReason>> subjectsAndReasons() const
    {
        QList<std::pair<QString, BlockReason>> result;
        for (const auto& s : shown)
            result.append({s.subject, s.reason});
        return result;
    }

    QList<Shown> shown;
    int dismissals = 0;

private:
    // Held by reference, so the clock must outlive this object; time moved on it between calls
    // shows up in the entries.
    const platform::Clock& m_clock;
};
