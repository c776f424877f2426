#pragma once

#include "parental-child/ChildBlockerModel.h"

#include <QObject>
#include <QString>

#include <optional>

class ChildBlockerLink;

// The child blocker's state for the process, shared by the pull of the parent's restrictions and the push
// of local edits: what the Mac last knew of the parent's items and the fingerprint of the model last
// applied or pushed. The change generation and the pending and unsent marks of local edits are kept by
// the blocking stores' link (ChildBlockerLink), which this object reads. Never persisted: every launch
// starts empty. GUI thread only.
class ChildBlockerState : public QObject {
    Q_OBJECT

public:
    explicit ChildBlockerState(ChildBlockerLink& link, QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static ChildBlockerState* shared();
    static void setShared(ChildBlockerState* instance);

    ChildBlockerLink& link() const { return m_link; }

    // The parent's items as last pulled, or as last written by a push; empty at start.
    const ParentItems& lastParentItems() const { return m_lastParentItems; }
    void setLastParentItems(ParentItems items) { m_lastParentItems = std::move(items); }
    void setLastParentAppItems(QList<RestrictedItemInput> items) { m_lastParentItems.appItems = std::move(items); }

    // The fingerprint of the model last applied by a pull or last pushed; none at start.
    const std::optional<QString>& lastFingerprint() const { return m_lastFingerprint; }
    void setLastFingerprint(std::optional<QString> fingerprint) { m_lastFingerprint = std::move(fingerprint); }

    // The number of local edits counted so far (the link's generation).
    qint64 pushGeneration() const;
    // A local edit has not reached the parent yet: pulls leave the local stores alone.
    bool localPushPending() const;

    // True while a push is writing.
    bool pushInFlight() const { return m_pushInFlight; }
    void setPushInFlight(bool inFlight) { m_pushInFlight = inFlight; }

private:
    ChildBlockerLink& m_link;
    ParentItems m_lastParentItems;
    std::optional<QString> m_lastFingerprint;
    bool m_pushInFlight = false;
};
