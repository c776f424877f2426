#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform {

// Hears what the push channel delivers: a new registration token, and silent messages.
class PushChannelDelegate {
public:
    virtual ~PushChannelDelegate() = default;
    // The channel's registration token, as the channel knows it (none or empty when it has none).
    virtual void didReceiveRegistrationToken(const std::optional<QString>& token) = 0;
    // A silent message: its data as key/value pairs.
    virtual void didReceiveMessage(const QVariantMap& message) = 0;
};

// The channel through which the back end sends messages to this machine. No push service exists on
// this platform: the channel is driven by tests and trial runs, which hand it a registration token and
// messages; the application sees them exactly as it would see a real service's. Nothing reaches the
// delegate before the application has registered. GUI thread only.
class PushChannel {
public:
    // Not owned; may be null.
    void setDelegate(PushChannelDelegate* delegate) { m_delegate = delegate; }
    PushChannelDelegate* delegate() const { return m_delegate; }

    // Registers for messages; the current registration token, when there is one, goes to the delegate.
    void registerForMessages();
    bool isRegistered() const { return m_registered; }
    std::optional<QString> registrationToken() const { return m_token; }

    // Driving the channel: a new registration token (handed to the delegate once registered) ...
    void setRegistrationToken(const std::optional<QString>& token);
    // ... and a silent message, handed to the delegate; false (dropped) while not registered.
    bool deliver(const QVariantMap& message);

private:
    PushChannelDelegate* m_delegate = nullptr;
    bool m_registered = false;
    std::optional<QString> m_token;
};

} // namespace platform
