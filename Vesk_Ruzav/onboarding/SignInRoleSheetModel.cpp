/*
 * Runs a role choice that either finishes at once or goes through an asynchronous browser sign-in.
 * choose filters the request, startSignIn allows one run at a time, and the signIn coroutine
 * decides the outcome from the session state after the login has ended. Because that coroutine can
 * outlive the model, it works on its own copies and shares a liveness flag with the destructor.
 */
#include "onboarding/SignInRoleSheetModel.h"

#include "backend/DeviceRole.h"
#include "onboarding/RoleChangeGuard.h"

namespace {

std::optional<SignInRoleSheetModel::Environment>& sharedSignInRoleSheetModelEnvironment()
{
    static std::optional<SignInRoleSheetModel::Environment> environment;
    return environment;
}

} // namespace

void SignInRoleSheetModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedSignInRoleSheetModelEnvironment() = std::move(environment);
}

SignInRoleSheetModel::SignInRoleSheetModel(QObject* parent)
    : SignInRoleSheetModel(sharedSignInRoleSheetModelEnvironment(), parent)
{
}

SignInRoleSheetModel::SignInRoleSheetModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
}

SignInRoleSheetModel::~SignInRoleSheetModel()
{
    *m_alive = false;
}

void SignInRoleSheetModel::setChosen(const QString& chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    emit chosenChanged();
}

void SignInRoleSheetModel::setSigningIn(bool signingIn)
{
    if (signingIn == m_isSigningIn)
        return;
    m_isSigningIn = signingIn;
    emit isSigningInChanged();
}

void SignInRoleSheetModel::choose(const QString& role)
{
    const std::optional<DeviceRole> parsed = deviceRoleFromRawValue(role);
    if (!parsed)
        return;
    if (*parsed != DeviceRole::personal) {
        emit finished();
        return;
    }
    if (!m_env || !m_env->login || !m_env->isSignedIn || (m_env->guard && !m_env->guard->allows(DeviceRole::personal)))
        return;
    setChosen(deviceRoleRawValue(DeviceRole::personal));
    startSignIn();
}

void SignInRoleSheetModel::startSignIn()
{
    if (m_isSigningIn)
        return;
    setSigningIn(true);
    // A QCoro task starts running at the call, so the returned task can be dropped and the sign-in
    // carries on by itself.
    signIn();
}

QCoro::Task<void> SignInRoleSheetModel::signIn()
{
    const std::shared_ptr<bool> alive = m_alive;
    // Copied so that the login function stays alive in the coroutine even if the model is
    // destroyed during the wait.
    const Environment env = *m_env;
    try {
        co_await env.login();
    } catch (...) {
        // The outcome is read from the session below.
    }
    // Must come before any use of a member, since the model may have been deleted while the login
    // was pending.
    if (!*alive)
        co_return;
    setSigningIn(false);
    if (env.isSignedIn()) {
        emit finished();
        co_return;
    }
    setChosen(QString());
}
