#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The VPN and Tor step's choice: blocking is chosen until the user picks "Allow"; nothing is stored until
// "Continue", which switches the user's guard "group_block_vpn_tor" to the choice (the guard switch itself
// refuses on a child's Mac) and ends the step. "Continue" acts once: a second click does nothing.
// Without an environment "Continue" stores nothing and still ends the step. GUI thread only.
class VpnTorBlockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True: "Block VPN & Proxy (recommended)"; false: "Allow VPN & Proxy".
    Q_PROPERTY(bool blocks READ blocks WRITE setBlocks NOTIFY blocksChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY completed)

public:
    static constexpr const char* guard = "group_block_vpn_tor";

    struct Environment {
        // Switches one of the user's guards on or off.
        std::function<void(const QString& guard, bool on)> setRuzavEnabled;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit VpnTorBlockModel(QObject* parent = nullptr);
    VpnTorBlockModel(Environment environment, QObject* parent = nullptr);

    bool blocks() const { return m_blocks; }
    void setBlocks(bool blocks);
    bool isFinished() const { return m_finished; }

    // "Continue".
    Q_INVOKABLE void continueTapped();

signals:
    void blocksChanged();
    void completed();

private:
    Environment m_env;
    bool m_blocks = true;
    bool m_finished = false;
};
