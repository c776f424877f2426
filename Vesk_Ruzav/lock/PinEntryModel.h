#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

// What the PIN pad does with what is typed. The pad collects up to five digits; a full entry is handed
// on (`setup`), compared with the first one (`confirmSetup`) or checked against the PIN (`verify`,
// `remove`) - through a gate when one is given, so the check also runs the gate's waiting work.
//
// A rejected entry empties the dots and shakes them; during a lockout it shows "Too many attempts. Try
// again later.". Only the `verify` pad offers the "Emergency code" road: the sheet there removes the
// PIN with an emergency code. GUI thread only.
class PinEntryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "setup", "confirmSetup", "verify" or "remove".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    // The first step's PIN, which `confirmSetup` compares with.
    Q_PROPERTY(QString original READ original WRITE setOriginal NOTIFY originalChanged)
    // The PIN store; the shared one until set.
    Q_PROPERTY(PinCodeManager* manager READ manager WRITE setManager NOTIFY managerChanged)
    // When set, `verify` entries are checked by the gate (which runs its work on a match).
    Q_PROPERTY(PinGate* gate READ gate WRITE setGate NOTIFY gateChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(bool hasEmergencyLink READ hasEmergencyLink NOTIFY modeChanged)
    Q_PROPERTY(int pinLength READ pinLength CONSTANT)
    Q_PROPERTY(QString entered READ entered NOTIFY enteredChanged)
    Q_PROPERTY(bool isFull READ isFull NOTIFY enteredChanged)
    // A text key, empty when there is nothing to say.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // One more for each rejected entry.
    Q_PROPERTY(int shakeTrigger READ shakeTrigger NOTIFY shakeTriggerChanged)
    Q_PROPERTY(bool showEmergency READ showEmergency NOTIFY showEmergencyChanged)
    // The emergency unlock sheet the pad shows (a QML file); empty while none is installed.
    Q_PROPERTY(QUrl emergencySheetSource READ emergencySheetSource CONSTANT)
    Q_PROPERTY(int submitDelay READ submitDelayMs CONSTANT)

public:
    // A full entry is submitted this long after its last digit, so the last dot shows filled.
    static constexpr std::chrono::milliseconds submitDelayTime{120};
    static constexpr int length = 5;

    explicit PinEntryModel(QObject* parent = nullptr);

    // Installed by the application: the emergency unlock sheet every verifying pad shows.
    static void setEmergencySheetSource(const QUrl& source);

    QString mode() const { return m_mode; }
    void setMode(const QString& mode);
    QString original() const { return m_original; }
    void setOriginal(const QString& original);
    PinCodeManager* manager() const;
    void setManager(PinCodeManager* manager);
    PinGate* gate() const { return m_gate; }
    void setGate(PinGate* gate);

    QString title() const;
    bool hasEmergencyLink() const { return m_mode == QLatin1String("verify"); }
    int pinLength() const { return length; }
    QString entered() const { return m_entered; }
    bool isFull() const { return m_entered.size() >= length; }
    QString errorText() const { return m_errorText; }
    int shakeTrigger() const { return m_shakeTrigger; }
    bool showEmergency() const { return m_showEmergency; }
    QUrl emergencySheetSource() const;
    int submitDelayMs() const { return int(submitDelayTime.count()); }

    // A digit 0-9; ignored once the entry is full. Clears the error text.
    Q_INVOKABLE void appendDigit(int digit);
    // Drops the last digit, if any; clears the error text either way.
    Q_INVOKABLE void deleteLast();
    // A key's text: the digits 0 to 9 are typed and answer true; anything else (digits of other scripts
    // included) is left alone.
    Q_INVOKABLE bool handleKeyText(const QString& text);
    // Acts on a full entry as the mode says; nothing while the entry is not full.
    Q_INVOKABLE void submit();

    // The "Emergency code" link (verifying pads only).
    Q_INVOKABLE void openEmergency();
    Q_INVOKABLE void closeEmergency();
    // The sheet accepted a code: the PIN goes and the sheet closes.
    Q_INVOKABLE void emergencyValid();

signals:
    void modeChanged();
    void originalChanged();
    void managerChanged();
    void gateChanged();
    void enteredChanged();
    void errorTextChanged();
    void shakeTriggerChanged();
    void showEmergencyChanged();
    // `setup`: the first PIN, the dots already emptied.
    void pinEntered(const QString& pin);
    // `confirmSetup` equal, `verify` or `remove` accepted.
    void matched();
    // `confirmSetup` different (after the shake and "PINs don't match").
    void mismatched();
    void emergencyRequested();

private:
    void setEntered(const QString& entered);
    void setErrorText(const QString& key);
    void reject(const QString& errorKey);

    QString m_mode = QStringLiteral("verify");
    QString m_original;
    QPointer<PinCodeManager> m_manager;
    bool m_managerSet = false;
    QPointer<PinGate> m_gate;
    QString m_entered;
    QString m_errorText;
    int m_shakeTrigger = 0;
    bool m_showEmergency = false;
};
