#pragma once

#include "profile/ReferralEnvironment.h"
#include "profile/ReferralInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class ReferralWebOpener;

namespace platform {
class Timer;
}

// The profile's referral card: which of its three faces shows, and what they do.
//
// It starts from the cached record ("active") or "loading", and each showing loads afresh: a record
// makes it "active", no record "notRegistered"; a failure keeps a record already shown and otherwise
// makes it "failed" (the join card, like "notRegistered"). The active face copies the code (a check mark
// for 1.5 seconds after the last copy) and shares the link; the join face opens the register page.
// The console hears of each load, never the code, the link or the figures. GUI thread.
class ReferralCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "active", "notRegistered" or "failed".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(QString commissionText READ commissionText NOTIFY changed)
    // Whether the link is a web address that can be shared.
    Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
    Q_PROPERTY(bool didCopy READ didCopy NOTIFY didCopyChanged)

public:
    enum class State { loading, active, notRegistered, failed };
    static constexpr std::chrono::milliseconds copiedDuration{1500};

    // From the installed environment (QML).
    explicit ReferralCardModel(QObject* parent = nullptr);
    explicit ReferralCardModel(std::optional<ReferralEnvironment> environment, QObject* parent = nullptr);
    ~ReferralCardModel() override;

    State stateValue() const { return m_state; }
    QString state() const;
    const std::optional<ReferralInfo>& info() const { return m_info; }
    QString code() const;
    QString link() const;
    QString commissionText() const;
    bool canShare() const;
    bool didCopy() const { return m_didCopy; }

    // The card is shown: ask the service afresh.
    Q_INVOKABLE void load();
    // Puts the code (not the link) on the clipboard.
    Q_INVOKABLE void copyCode();
    // The join button: records "referral_register" and opens the register page (once at a time).
    Q_INVOKABLE void join();
    // Shares the link to one of referral_text::shareTargets() through its share page.
    Q_INVOKABLE void shareTo(const QString& target);
    Q_INVOKABLE QStringList shareTargets() const;
    // The invitation and the link, for the share control.
    Q_INVOKABLE QString shareMessage() const;

signals:
    void changed();
    void didCopyChanged();

private:
    void setState(State state, std::optional<ReferralInfo> info);
    void capture(const char* event);

    std::optional<ReferralEnvironment> m_env;
    State m_state = State::loading;
    std::optional<ReferralInfo> m_info;
    bool m_didCopy = false;
    std::unique_ptr<platform::Timer> m_copyReset;
    std::unique_ptr<ReferralWebOpener> m_opener;
    std::shared_ptr<bool> m_alive;
};
