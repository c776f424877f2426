#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PinCodeManager;

// Puts the PIN in front of an action. `run` takes the guarded work: with no PIN set it runs at once;
// with a PIN it waits while the pad is shown (`isAsking`), runs once when `submit` gets the matching
// PIN, and is dropped unrun by `cancel`. A newer request replaces a waiting one. The check happens
// here, in `submit`, not in whoever draws the pad. GUI thread only.
//
// Without a PIN store (none installed) the work is dropped. When the PIN goes while the pad is shown (an
// emergency code removed it) the waiting work is dropped unrun and the pad goes away.
//
// In QML, PinGateCover shows the pad for a gate as a card that only the pad's close button closes.
class PinGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)
    // The identifier of the waiting request (upper-case UUID text), empty when none waits.
    Q_PROPERTY(QString pendingId READ pendingId NOTIFY isAskingChanged)

public:
    // Over the shared PIN manager.
    explicit PinGate(QObject* parent = nullptr);
    explicit PinGate(PinCodeManager* manager, QObject* parent = nullptr);

    bool isAsking() const { return !m_pendingId.isNull(); }
    // The PIN store the gate checks against (nullptr when none is installed).
    PinCodeManager* pinManager() const { return manager(); }
    QString pendingId() const;

    void run(std::function<void()> perform);
    // The same from QML: `perform` is a function.
    Q_INVOKABLE void run(const QJSValue& perform);
    // Checks the entered PIN; on a match runs the waiting work once and stops asking. False when the
    // PIN does not match, or nothing waits.
    Q_INVOKABLE bool submit(const QString& pin);
    // Drops the waiting work unrun.
    Q_INVOKABLE void cancel();

signals:
    void isAskingChanged();

private:
    PinCodeManager* manager() const;

    QPointer<PinCodeManager> m_manager;
    bool m_usesShared = false;
    void watch(PinCodeManager* pins);

    QUuid m_pendingId;
    QMetaObject::Connection m_pinSetWatch;
    std::function<void()> m_perform;
};
