#include "websites/DomainEntry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString longLabel = QString(63, QLatin1Char('a'));

} // namespace

TEST(ValidatedDomain, GivesTheBareAsciiHostABrowserWouldReport)
{
    const std::pair<QString, QString> accepted[] = {
        // Case, blanks at the ends, scheme, leading www, path and trailing dots.
        {"  HTTPS://WWW.Example.COM/some/path...  ", "example.com"},
        {"example.com.", "example.com"},
        {"example.com...", "example.com"},
        {"Example.com.:8080/x", "example.com"},
        {"news.example.co.uk", "news.example.co.uk"},
        // Only one leading www label goes.
        {"www.www.example.com", "www.example.com"},
        // Ports, user information, queries and fragments never reach a browser's host.
        {"example.com:8080", "example.com"},
        {"https://example.com:443/x", "example.com"},
        {"https://user:secret@shop.example.com/cart", "shop.example.com"},
        // A scheme counts only before the path, the query and the fragment; what follows them is no host.
        {"youtube.com/watch?v=x&ref=https://t.co/abc", "youtube.com"},
        {"example.com?next=https://t.co", "example.com"},
        {"example.com#https://t.co", "example.com"},
        {"youtube.com/@channel", "youtube.com"},
        {"example.com?q=1", "example.com"},
        {"example.com#top", "example.com"},
        {"example.com/a path with blanks", "example.com"},
        // Unicode names in their ASCII form.
        {QString::fromUtf8("bücher.de"), "xn--bcher-kva.de"},
        {QString::fromUtf8("https://BÜCHER.de/"), "xn--bcher-kva.de"},
        {"xn--bcher-kva.de", "xn--bcher-kva.de"},
        {"my-site.example", "my-site.example"},
        {"192.168.1.10", "192.168.1.10"},
        // Labels of 63 and a name of 253 characters are the limits.
        {longLabel + ".com", longLabel + ".com"},
        {QStringList(4, QString(61, QLatin1Char('b'))).join('.') + ".abcde", QStringList(4, QString(61, QLatin1Char('b'))).join('.') + ".abcde"},
    };
    for (const auto& [text, domain] : accepted)
        EXPECT_EQ(validatedDomain(text), domain) << text.toStdString();
    ASSERT_EQ(std::rbegin(accepted)->second.size(), 253);
}

TEST(ValidatedDomain, RefusesWhatCanNeverMatch)
{
    const QString refused[] = {
        "", "   ", "localhost", "www.com", "...", "//", "https://", "/example.com",
        "exa mple.com", "example .com", "example.com\tevil.com",
        "under_score.com", "example!.com", "a..b.com", "[::1]", "http://[2001:db8::1]/",
        "example.com:port",
        // User information stands only in an address with a scheme; without one, "@" names no host.
        "mailto:x@y.com", "a@b.com", "user:secret@shop.example.com/cart",
        longLabel + "a.com",                                                   // a 64-letter label
        QStringList(4, QString(62, QLatin1Char('b'))).join('.') + ".com",     // 255 characters
        QString::fromUtf8("☃ .com"),
    };
    for (const QString& text : refused)
        EXPECT_EQ(validatedDomain(text), std::nullopt) << text.toStdString();
}

TEST(ValidatedDomain, AppendingKeepsTheListWithoutRepeats)
{
    const QStringList list{"a.com", "b.com"};
    EXPECT_EQ(appendingValidatedDomain("WWW.B.com/x", list), list);
    EXPECT_EQ(appendingValidatedDomain("c.com:80", list), (QStringList{"a.com", "b.com", "c.com"}));
    EXPECT_EQ(appendingValidatedDomain("nodot", list), std::nullopt);
}

TEST(DomainFieldState, PreviewHintAndSubmit)
{
    DomainFieldState field;
    QSignalSpy hintChanges(&field, &DomainFieldState::showsInvalidHintChanged);

    // A preview only when normalising changed something.
    field.setText(" example.com ");
    EXPECT_TRUE(field.isValid());
    EXPECT_EQ(field.preview(), "");
    field.setText("HTTPS://www.Example.com/path.");
    EXPECT_EQ(field.preview(), "example.com");

    // A refused submit shows the hint and keeps the text; the next change hides it.
    field.setText("example");
    EXPECT_FALSE(field.submit());
    EXPECT_TRUE(field.showsInvalidHint());
    EXPECT_EQ(field.text(), "example");
    field.setText("example.");
    EXPECT_FALSE(field.showsInvalidHint());
    EXPECT_EQ(hintChanges.count(), 2);

    // An accepted submit hides the hint and leaves the text to the caller.
    field.setText("x");
    EXPECT_FALSE(field.submit());
    field.setText("x");
    EXPECT_TRUE(field.showsInvalidHint()); // the same text is no change
    field.setText("example.org");
    EXPECT_TRUE(field.submit());
    EXPECT_FALSE(field.showsInvalidHint());
    EXPECT_EQ(field.text(), "example.org");
}
