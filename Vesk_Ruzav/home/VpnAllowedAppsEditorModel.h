#pragma once

#include "home/GuardEditorEnvironment.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "lock/PinGate.h"

// The list of applications exempt from the VPN and Tor guard, at the bottom of that guard's sheet. The
// list is read once, at creation, and again after each change made here. Adding applications weakens
// the guard and waits for the PIN (no PIN on a child's Mac the parent has unlocked); removing never
// asks. On a child's Mac the parent has unlocked, a change goes to the parent's restriction for this
// device (never to the local key); without an unlock a child's change is refused and said so. Rights
// are checked here, whatever the view offers. GUI thread only.
class VpnAllowedAppsEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One chip per application, in bundle-identifier order (code points, case-sensitive):
    // {bundleID, title, iconPath ("" for the generic application icon), iconUrl (where a screen loads that
    // icon from, appicon::url)}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY allowedChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY allowedChanged)
    // Why the last change was not made, localised; empty when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    static QString parentUnlockNeededMessage();

    // Over the environment the composition root installed.
    explicit VpnAllowedAppsEditorModel(QObject* parent = nullptr);
    explicit VpnAllowedAppsEditorModel(GuardEditorEnvironment environment, QObject* parent = nullptr);

    static void setEnvironment(GuardEditorEnvironment environment);

    QSet<QString> allowed() const { return m_allowed; }
    QStringList orderedAllowed() const;
    QVariantList chips() const;
    bool isEmpty() const { return m_allowed.isEmpty(); }
    QString message() const { return m_message; }
    PinGate* pinGate() const { return m_env.pinGate; }

    // The picker's saved set: when it adds an application (and the Mac is not a child's the parent has
    // unlocked) the commit waits for the PIN; otherwise it is committed at once.
    void applySelection(const QSet<QString>& chosen);
    Q_INVOKABLE void applySelection(const QStringList& chosen);
    // Stores the set (the local key, or the parent's restriction on an unlocked child's Mac) and reads
    // the list again.
    void commit(const QSet<QString>& chosen);
    // A chip's tap: the list without that application, committed without a PIN.
    Q_INVOKABLE void remove(const QString& bundleID);
    // A new app picker card's model over the list; its Save applies the selection. Null without a picker.
    Q_INVOKABLE QObject* makeAppPicker();
    Q_INVOKABLE void clearMessage() { setMessage({}); }

signals:
    void allowedChanged();
    void messageChanged();

private:
    bool isParentUnlocked() const;
    bool canChangeSettings() const;
    void reload();
    void setMessage(const QString& message);

    GuardEditorEnvironment m_env;
    QSet<QString> m_allowed;
    QString m_message;
    // A write to the parent's restriction is under way; one at a time.
    bool m_writing = false;
};
