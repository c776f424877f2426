#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The one rule that turns typed text into a bare domain, or refuses it.
//
// The text is read as an address: everything up to the first "://" is dropped, and what stands before
// the first "/", "?" or "#" is the authority, whose user name, password and port are left out. Its host
// is lower-cased and converted to its ASCII form (IDNA), trailing dots and one leading "www." label are
// removed, and the result must then be a name a browser would report: at least two labels, each of 1 to
// 63 letters, digits or hyphens, 253 characters in all. Anything else (no dot, blanks in the host, an
// address that does not parse, labels with other characters) is refused.
//
//     validatedDomain("  HTTPS://User@WWW.Example.com:8080/path?q  ")  -> "example.com"
//     validatedDomain("bücher.de")                                     -> "xn--bcher-kva.de"
//     validatedDomain("localhost")                                     -> nullopt
std::optional<QString> validatedDomain(const QString& text);

// `domains` with the validated domain of `text` added at the end: unchanged when the list already holds
// it (exact comparison), nullopt when validatedDomain refuses the text.
std::optional<QStringList> appendingValidatedDomain(const QString& text, const QStringList& domains);

// The state behind the domain entry field: whether the typed text is accepted, the preview of what it
// becomes, and the invalid hint that a refused submit shows until the next change of the text.
//
//     DomainFieldState { id: state; text: field.text }
//     ...  onAccepted: if (state.submit()) caller.add()
class DomainFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // validatedDomain accepts the text.
    Q_PROPERTY(bool isValid READ isValid NOTIFY textChanged)
    // The accepted domain when it differs from the text trimmed at both ends; empty otherwise.
    Q_PROPERTY(QString preview READ preview NOTIFY textChanged)
    Q_PROPERTY(bool showsInvalidHint READ showsInvalidHint NOTIFY showsInvalidHintChanged)

public:
    explicit DomainFieldState(QObject* parent = nullptr);

    QString text() const { return m_text; }
    // Any change hides the invalid hint.
    void setText(const QString& text);
    bool isValid() const;
    QString preview() const;
    bool showsInvalidHint() const { return m_showsInvalidHint; }

    // The return key or the "Add" button: true (hint hidden) when the text is accepted, so the caller
    // adds it; false and the invalid hint shown otherwise, the text left for correction.
    Q_INVOKABLE bool submit();

signals:
    void textChanged();
    void showsInvalidHintChanged();

private:
    void setShowsInvalidHint(bool shows);

    QString m_text;
    bool m_showsInvalidHint = false;
};
