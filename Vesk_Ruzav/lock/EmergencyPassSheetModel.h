#pragma once

#include "lock/EmergencyPassManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// A press-and-hold control: while pressed, a 0.05-second tick adds its share of `duration` to
// `progress`; when the hold is complete `completed` is emitted once and `progress` returns to 0; a
// release before that drops the hold. Moving the pointer while pressed neither restarts nor speeds a
// hold (a press that finds a hold running does nothing). Ticks run on the platform clock.
class HoldToConfirm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's model")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool isHolding READ isHolding NOTIFY progressChanged)

public:
    static constexpr std::chrono::milliseconds tickInterval{50};

    HoldToConfirm(platform::Clock* clock, double durationSeconds, QObject* parent = nullptr);
    ~HoldToConfirm() override;

    double progress() const { return m_progress; }
    bool isHolding() const { return m_timer != nullptr; }

    // Every change of the press (the press itself and each movement while pressed).
    Q_INVOKABLE void press();
    Q_INVOKABLE void release();

signals:
    void progressChanged();
    void completed();

private:
    void tick();

    platform::Clock* m_clock;
    double m_duration;
    double m_progress = 0;
    std::unique_ptr<platform::Timer> m_timer;
};

// The state of one presentation of the emergency-pass card: the support code being typed (only the
// first six numeric characters are kept), the message under it and whether the code entry is open;
// and the hold control that claims the weekly pass. A new card makes a new model.
class EmergencyPassSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EmergencyPassManager* manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // A text key, empty for none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool showCodeEntry READ showCodeEntry WRITE setShowCodeEntry NOTIFY showCodeEntryChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY codeChanged)
    Q_PROPERTY(HoldToConfirm* hold READ hold NOTIFY managerChanged)

public:
    static constexpr double holdSeconds = 10;
    static constexpr int codeLength = 6;

    explicit EmergencyPassSheetModel(QObject* parent = nullptr);
    ~EmergencyPassSheetModel() override;

    EmergencyPassManager* manager() const { return m_manager; }
    void setManager(EmergencyPassManager* manager);
    QString code() const { return m_code; }
    void setCode(const QString& code);
    QString errorText() const { return m_errorText; }
    bool showCodeEntry() const { return m_showCodeEntry; }
    void setShowCodeEntry(bool show);
    bool canSubmit() const { return m_code.size() == codeLength; }
    HoldToConfirm* hold() const { return m_hold.get(); }

    // The first six numeric characters of `text`, in order.
    static QString filteredCode(const QString& text);
    // The message key for a refused code (empty for success).
    static QString messageFor(EmergencyPassManager::RedeemResult result);

    // Redeems the code; a success empties the code and closes the entry, a refusal keeps the code and
    // says why.
    Q_INVOKABLE void submit();

signals:
    void managerChanged();
    void codeChanged();
    void errorTextChanged();
    void showCodeEntryChanged();

private:
    void setErrorText(const QString& text);

    QPointer<EmergencyPassManager> m_manager;
    QString m_code;
    QString m_errorText;
    bool m_showCodeEntry = false;
    std::unique_ptr<HoldToConfirm> m_hold;
};
