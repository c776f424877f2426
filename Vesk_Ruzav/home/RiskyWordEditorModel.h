#pragma once

#include "home/GuardEditorEnvironment.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "lock/PinGate.h"

// The user's own risky words and the organisation's (on a child's Mac, the parent's), at the bottom of
// the risky-word guard's sheet. Adding never asks for the PIN; removing one's own word waits for it. The
// organisation's words are locked, except on a child's Mac the parent has unlocked, where adding and
// removing change the parent's restriction for this device instead of the local words, with no PIN.
// The organisation's words are read again on every "veskBlockingPolicyChanged". GUI thread only.
class RiskyWordEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The draft, trimmed of blanks, has at least 3 UTF-16 units.
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)
    // The user's words, then the organisation's, each in code-point order: {word, locked}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY wordsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY wordsChanged)
    // Why the last change was not made, localised; empty when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // Said of a locked word ("Family protected" or "Set by your organisation").
    Q_PROPERTY(QString lockCaption READ lockCaption NOTIFY wordsChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    static constexpr int minimumLength = 3;
    static constexpr int maximumLength = 200;
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";

    // Over the environment the composition root installed.
    explicit RiskyWordEditorModel(QObject* parent = nullptr);
    explicit RiskyWordEditorModel(GuardEditorEnvironment environment, QObject* parent = nullptr);

    static void setEnvironment(GuardEditorEnvironment environment);

    // `text` without the blanks (space separators and tabs, not line breaks) at both ends.
    static QString trimBlanks(const QString& text);

    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canAdd() const;
    QStringList mine() const { return m_mine; }
    QStringList fleet() const { return m_fleet; }
    QVariantList chips() const;
    bool isEmpty() const { return m_mine.isEmpty() && m_fleet.isEmpty(); }
    QString message() const { return m_message; }
    QString lockCaption() const;
    PinGate* pinGate() const { return m_env.pinGate; }

    // The button or Return: adds the draft (the local words, or the parent's on an unlocked child's Mac)
    // and clears it; a draft shorter than 3 units after the blank trim stays and nothing happens.
    Q_INVOKABLE void add();
    // An unlocked chip's tap. Without a parent unlock, only one's own word, after the PIN.
    Q_INVOKABLE void remove(const QString& word);
    // Removes one's own word from the local words (after the PIN check).
    void removeOwnWord(const QString& word);
    void reloadOrganisationWords();
    Q_INVOKABLE void clearMessage() { setMessage({}); }

signals:
    void draftChanged();
    void wordsChanged();
    void messageChanged();

private:
    bool isParentUnlocked() const;
    void reloadOwnWords();
    void writeParentWords(std::function<QSet<QString>(QSet<QString>)> transform);
    void setMessage(const QString& message);

    GuardEditorEnvironment m_env;
    QString m_draft;
    QStringList m_mine;
    QStringList m_fleet;
    QString m_message;
    platform::ObserverToken m_policyObserver;
};
