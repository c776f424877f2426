#pragma once

#include <QByteArray>
#include <QString>

// The pages a browser sees of the local account service. Every text from a request or from the state is
// escaped before it reaches the page.
namespace account_pages {

// The sign-in page: an email address and a password, to sign in or to create an account. The return
// address rides along in a hidden field, and so does `formToken` (field "form": the service's mark that
// the form is its own); `message` (plain text) says what went wrong, when something did.
QByteArray signIn(const QString& formToken, const QString& returnUrl, const QString& email = {},
                  const QString& message = {});
// The page a parent approves a child's computer on: the code the child's computer shows, and the parent's
// email address and password (and `formToken`, as above).
QByteArray pair(const QString& formToken, const QString& code = {}, const QString& email = {},
                const QString& message = {});
// A page of one heading and one paragraph (plain text); with a link when `link` is given.
QByteArray notice(const QString& heading, const QString& text, const QString& link = {},
                  const QString& linkText = {});

QString escaped(const QString& text);

} // namespace account_pages
