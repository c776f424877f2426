#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// Why a browser sign-in ended without a session, as one short line for the user: the account service's
// own message where it sent one, otherwise a text key (English, translated where it is shown) that
// names the kind of failure: a cancelled or timed-out browser sign-in, a browser that could not be
// opened, a callback without a usable token, no connection, a slow or failing service, a refused
// session, too many attempts, a sign-in that could not be stored. Pure functions.
namespace SignInFailure {

// The line for a failure that the sign-in threw; empty for one it cannot name (the caller says its own
// general line then). A service's message is outside text: show it as plain text.
QString reason(const std::exception& error);
// Every text key reason gives, for the catalogues.
QStringList texts();

} // namespace SignInFailure
