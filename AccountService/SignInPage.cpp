/*
 * Builds complete HTML pages as UTF-8 bytes from fixed templates. Each public page function
 * escapes its texts, fills its own body template and hands the result to one shared frame that
 * adds head and style. No state is kept between calls, so whatever a form must carry to the next
 * request travels in its fields.
 */
#include "AccountService/SignInPage.h"

namespace account_pages {

namespace {

// `title` is plain text and escaped here, while `body` goes in as it is and must already be
// finished HTML.
QByteArray page(const QString& title, const QString& body)
{
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        // Its own origin goes with its forms (and no address of it to any other site).
        "<meta name=\"referrer\" content=\"same-origin\">"
        "<title>%1</title><style>"
        "body{font-family:sans-serif;max-width:26em;margin:3em auto;padding:0 1em;color:#222}"
        "label{display:block;margin-top:1em}input{width:100%;padding:.4em;box-sizing:border-box}"
        "button{margin:1.2em .6em 0 0;padding:.5em 1em}.problem{color:#a00}.note{color:#666;font-size:.9em}"
        "</style></head><body>%2</body></html>\n");
    // Both values are filled in by one arg() call, so a "%1" typed by a user into the body stays
    // text; chained calls would substitute into it.
    return html.arg(escaped(title), body).toUtf8();
}

QString problem(const QString& message)
{
    // An empty message yields an empty string, so the %1 of the page template simply disappears.
    return message.isEmpty() ? QString() : QStringLiteral("<p class=\"problem\" role=\"alert\">%1</p>").arg(escaped(message));
}

} // namespace

QString escaped(const QString& text)
{
    // toHtmlEscaped() leaves the single quote alone, so it is replaced afterwards. The order
    // matters: replacing first would turn "it's" into "it&amp;#39;s", because the new ampersand
    // would be escaped again.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QByteArray signIn(const QString& formToken, const QString& returnUrl, const QString& email, const QString& message)
{
    // Markers follow the order of the arguments, not their place in the page: the token is %4
    // though its field comes first. A browser sends only the pressed button's `action`, and Enter
    // normally uses the first button, here signing in.
    return page(QStringLiteral("Sign in to Vesk Redav"),
                QStringLiteral(
                    "<h1>Sign in to Vesk Redav</h1>%1"
                    "<form method=\"post\" action=\"/sign-in\">"
                    "<input type=\"hidden\" name=\"form\" value=\"%4\">"
                    "<input type=\"hidden\" name=\"returnUrl\" value=\"%2\">"
                    "<label>Email address<input name=\"email\" type=\"email\" autocomplete=\"username\" value=\"%3\" required></label>"
                    "<label>Password<input name=\"password\" type=\"password\" autocomplete=\"current-password\" required></label>"
                    "<label>Your name (for a new account)<input name=\"name\" autocomplete=\"name\"></label>"
                    "<button name=\"action\" value=\"sign-in\" type=\"submit\">Sign in</button>"
                    "<button name=\"action\" value=\"create\" type=\"submit\">Create account</button>"
                    "</form><p class=\"note\">This is the local account service on this computer: your account "
                    "stays here. A new account needs a password of at least 8 characters.</p>")
                    .arg(problem(message), escaped(returnUrl), escaped(email), escaped(formToken)));
}

QByteArray pair(const QString& formToken, const QString& code, const QString& email, const QString& message)
{
    return page(QStringLiteral("Approve a child's computer"),
                QStringLiteral(
                    "<h1>Approve a child's computer</h1>%1"
                    "<p>Enter the code the child's computer shows, and sign in with the parent's account.</p>"
                    "<form method=\"post\" action=\"/pair\">"
                    "<input type=\"hidden\" name=\"form\" value=\"%4\">"
                    "<label>Code<input name=\"code\" value=\"%2\" autocomplete=\"off\" required></label>"
                    "<label>Email address<input name=\"email\" type=\"email\" autocomplete=\"username\" value=\"%3\" required></label>"
                    "<label>Password<input name=\"password\" type=\"password\" autocomplete=\"current-password\" required></label>"
                    "<button type=\"submit\">Approve</button></form>")
                    .arg(problem(message), escaped(code), escaped(email), escaped(formToken)));
}

QByteArray notice(const QString& heading, const QString& text, const QString& link, const QString& linkText)
{
    QString body = QStringLiteral("<h1>%1</h1><p>%2</p>").arg(escaped(heading), escaped(text));
    if (!link.isEmpty())
        body += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(escaped(link), escaped(linkText));
    // `heading` is passed unescaped because page() escapes it for the title; escaping it here too
    // would show "&amp;" for "&".
    return page(heading, body);
}

} // namespace account_pages
