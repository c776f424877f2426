#pragma once

#include "backend/ParentGatedMutation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// A parent's unlock of a child's Mac: the parent's access token while the unlock lasts. The token is a
// secret; it never reaches a log line. GUI thread only.
class ParentUnlock : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUnlocked READ isUnlocked NOTIFY tokenChanged)

public:
    explicit ParentUnlock(QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static ParentUnlock* shared();
    static void setShared(ParentUnlock* instance);

    const std::optional<QString>& token() const { return m_token; }
    bool isUnlocked() const { return m_token.has_value(); }

    // Adopts a token (starting an unlock) or, with nothing, ends the unlock. Announces only real changes.
    void setToken(std::optional<QString> token);

    // Ends the unlock. When a token was held it is forgotten and one forced organisation check-in is
    // started on the GUI thread (through the requester), so that the parent's changes reach this Mac;
    // without a token nothing changes.
    void lock();
    // The organisation sync's forced check-in, installed by the composition root. Its owner waits for a
    // running check-in to end before it starts this one.
    void setForcedCheckInRequester(std::function<void()> requester);

signals:
    void tokenChanged();

private:
    std::optional<QString> m_token;
    std::function<void()> m_forcedCheckIn;
};
