#pragma once

#include "backend/DomainName.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// validatedDomain, the one rule that turns typed text into a bare domain or refuses it, comes from
// backend/DomainName.h: the restriction repository judges blocked sites with the same rule.

// `domains` with the validated domain of `text` added at the end: unchanged when the list already holds
// it (exact comparison), nullopt when validatedDomain refuses the text.
std::optional<QStringList> appendingValidatedDomain(const QString& text, const QStringList& domains);

// The state behind the domain entry field: whether the typed text is accepted, the preview of what it
// becomes, and the invalid hint that a refused submit shows until the next change of the text. The text is
// judged by validatedDomain unless the state is made with a rule of its own (a caller that checks more
// itself and says why it refuses).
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
    // The domain a text becomes, nullopt when the field refuses it.
    using Rule = std::function<std::optional<QString>(const QString& text)>;

    explicit DomainFieldState(QObject* parent = nullptr);
    explicit DomainFieldState(Rule rule, QObject* parent = nullptr);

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

    Rule m_rule;
    QString m_text;
    bool m_showsInvalidHint = false;
};
