#pragma once

#include "blocking/RiskyWords.h"
#include "home/RuzavCatalog.h"
#include "lock/PinGate.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The toggle sheet of one guard group: a switch per guard, for the risky-word group the choice between
// "Standard" and "Strict", and where the two editors go. It is the one place guards are switched, and
// every rule is enforced here, whatever the screen shows:
// - provided guards (the organisation's, or the parent's on a child's Mac) write nothing;
// - switching off and going from "Strict" to "Standard" wait for the PIN; switching on and "Strict" run
//   at once;
// - on a child's Mac that a parent has unlocked, switches write the parent's restriction for this device
//   through the child side's writers, one write at a time per guard or level, with no PIN; a refused write
//   leaves the stores as they were and the sheet says "Couldn't reach Vesk ID. Try again.";
// - on a child's Mac without an unlock nothing is written and the parent is asked for
//   (parentGateRequested).
// Re-reads the user's choices on "veskBlockingPolicyChanged". GUI thread only.
class RuzavToggleSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY groupChanged)
    Q_PROPERTY(QString backdropImageName READ backdropImageName NOTIFY groupChanged)
    // [{id, iconName, title, detail, usesSymbol, isOn, isLocked}] in catalogue order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsLevelRows READ showsLevelRows NOTIFY changed)
    Q_PROPERTY(bool strict READ strict NOTIFY changed)
    Q_PROPERTY(bool standardLocked READ standardLocked NOTIFY changed)
    Q_PROPERTY(bool showsWordEditor READ showsWordEditor NOTIFY changed)
    Q_PROPERTY(bool showsVpnEditor READ showsVpnEditor NOTIFY changed)
    // False on a child's Mac without a parent unlock: the controls are disabled and ask for the parent.
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY changed)
    Q_PROPERTY(QString lockCaption READ lockCaption NOTIFY changed)
    // The last refused child-side write's message (a key), "" when none.
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    static constexpr const char* toggledEvent = "home_ruzav_toggled";

    explicit RuzavToggleSheetModel(QObject* parent = nullptr);
    explicit RuzavToggleSheetModel(RuzavEnvironment environment, QObject* parent = nullptr);

    QString group() const;
    void setGroup(const QString& raw);
    QString title() const;
    QString subtitle() const;
    QString backdropImageName() const;

    QVariantList rows() const;
    bool showsLevelRows() const;
    bool strict() const;
    bool standardLocked() const;
    bool showsWordEditor() const;
    bool showsVpnEditor() const;
    bool controlsEnabled() const;
    QString lockCaption() const { return m_catalog.ruzavLockCaption(); }
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    PinGate* pinGate() const { return m_pinGate; }

    const QSet<QString>& chosen() const { return m_chosen; }
    const QSet<RiskyWords::List>& chosenLists() const { return m_chosenLists; }
    const QHash<QString, bool>& pending() const { return m_pending; }
    // The switch as shown.
    bool isOn(const QString& id) const;

    Q_INVOKABLE void reload();
    // A guard's switch moved to `on`.
    Q_INVOKABLE void setRuzav(const QString& id, bool on);
    // A level row: "Standard" is (medium, false), "Strict" (medium, true).
    void selectLevel(RiskyWords::List level, bool enabled);
    // The same by the level's key ("block_medium_risk", "block_high_risk"); another key does nothing.
    Q_INVOKABLE void selectLevel(const QString& levelKey, bool enabled);
    // A tap on the disabled controls of a child's Mac.
    Q_INVOKABLE void requestParent();

signals:
    void groupChanged();
    void changed();
    void messageChanged();
    // The parent's lock PIN is needed before anything here can change.
    void parentGateRequested();

private:
    void refreshChoices();
    void capture(const QString& id, bool on);
    void childWriteDone(const QString& key, bool written);

    RuzavEnvironment m_env;
    RuzavCatalog m_catalog{m_env};
    PinGate* m_pinGate;
    std::optional<RuzavGroup> m_group;
    QSet<QString> m_chosen;
    QSet<RiskyWords::List> m_chosenLists;
    QHash<QString, bool> m_pending;
    QString m_message;
    platform::ObserverToken m_policyObserver;
};
