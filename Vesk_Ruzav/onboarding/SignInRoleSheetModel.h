#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class RoleChangeGuard;

// The profile's sign-in card: the role chooser first; the personal role then signs in through the browser
// ("Continuing in your browser…") and the card finishes once an account is signed in, or goes back to the
// chooser when the sign-in ends without one. A completed pairing or enrolment finishes the card at once.
// At most one sign-in runs; it is not cancelled when the card closes. Without an environment the personal
// role starts nothing and the chooser stays. GUI thread.
class SignInRoleSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "" while the chooser is shown; "personal" while the browser sign-in runs.
    Q_PROPERTY(QString chosen READ chosen NOTIFY chosenChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)

public:
    struct Environment {
        // The browser sign-in (VeskIdManager::login); its failure is ignored.
        std::function<QCoro::Task<void>()> login;
        // Whether an account is signed in (VeskIdManager::isAuthenticated).
        std::function<bool()> isSignedIn;
        // Whether the personal role may be chosen now (may be null: allowed).
        const RoleChangeGuard* guard = nullptr;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit SignInRoleSheetModel(QObject* parent = nullptr);
    SignInRoleSheetModel(std::optional<Environment> environment, QObject* parent = nullptr);
    ~SignInRoleSheetModel() override;

    QString chosen() const { return m_chosen; }
    bool isSigningIn() const { return m_isSigningIn; }

    // The chooser's report. "family_child" and "fleet" finish the card; "personal" starts the sign-in.
    Q_INVOKABLE void choose(const QString& role);

signals:
    void chosenChanged();
    void isSigningInChanged();
    // The choice is complete: the card closes.
    void finished();

private:
    void startSignIn();
    QCoro::Task<void> signIn();
    void setChosen(const QString& chosen);
    void setSigningIn(bool signingIn);

    std::optional<Environment> m_env;
    QString m_chosen;
    bool m_isSigningIn = false;
    std::shared_ptr<bool> m_alive;
};
