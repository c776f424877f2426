#pragma once

#include <QObject>
#include <functional>
#include <QtQml/qqmlregistration.h>

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "lock/PinSetupFlow.h"

namespace platform {
class Clock;
}

// The PIN settings card: whether a PIN is set, and a tap that opens the setup flow (no PIN yet) or the
// removal pad (a PIN exists). Removal runs through a PIN gate, so only the current PIN removes it (and
// the lockout holds); the pad shows while `removalGate` asks. With a change right installed
// (setChangeRight), nothing opens, is stored or is removed while it says no: it is asked again when the
// new PIN is stored and when the current one is given for removal. GUI thread only.
class PinSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows the card")
    Q_PROPERTY(bool isPinSet READ isPinSet NOTIFY isPinSetChanged)
    Q_PROPERTY(bool showSetup READ showSetup WRITE setShowSetup NOTIFY showSetupChanged)
    Q_PROPERTY(bool showRemove READ showRemove NOTIFY showRemoveChanged)
    Q_PROPERTY(PinSetupFlow* setupFlow READ setupFlow CONSTANT)
    Q_PROPERTY(PinGate* removalGate READ removalGate CONSTANT)

public:
    PinSectionModel(PinCodeManager& pins, platform::Clock& clock, QObject* parent = nullptr);
    ~PinSectionModel() override;

    bool isPinSet() const;
    bool showSetup() const { return m_showSetup; }
    // Only closes the card from outside; the flow opens through `open`.
    void setShowSetup(bool show);
    bool showRemove() const;
    PinSetupFlow* setupFlow() const { return m_flow; }
    PinGate* removalGate() const { return m_removal; }

    // Whether the local user may change settings now (a family child's Mac: only with the parent's
    // unlock). None: always. Also handed to the setup flow.
    void setChangeRight(std::function<bool()> mayChange);

    // The card's tap.
    Q_INVOKABLE void open();

signals:
    void isPinSetChanged();
    void showSetupChanged();
    void showRemoveChanged();

private:
    PinCodeManager& m_pins;
    PinSetupFlow* m_flow;
    PinGate* m_removal;
    std::function<bool()> m_mayChange;
    bool m_showSetup = false;
};
