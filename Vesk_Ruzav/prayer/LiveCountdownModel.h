#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// A countdown to one instant as "HH : MM : SS" in the digits of its language, redrawn once a second on
// the clock while the view that shows it is visible (`active`). The schedule of ticks starts when the
// countdown becomes active; a target in the past reads zero.
class LiveCountdownModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Prayers screen's model")
    // The instant counted down to, in seconds since 1970.
    Q_PROPERTY(qint64 target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit LiveCountdownModel(platform::Clock& clock, QObject* parent = nullptr);
    ~LiveCountdownModel() override;

    qint64 target() const { return m_target; }
    void setTarget(qint64 target);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QString text() const { return m_text; }
    // The language whose digits the text is written in (a locale identifier; "" for Latin digits).
    void setLanguage(const QString& language);
    // Whether the once-a-second tick is scheduled.
    bool isTicking() const;

signals:
    void targetChanged();
    void activeChanged();
    void textChanged();

private:
    void update();

    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_tick;
    qint64 m_target = 0;
    QString m_language;
    bool m_active = false;
    QString m_text;
};
