#include "websites/DomainEntry.h"

std::optional<QStringList> appendingValidatedDomain(const QString& text, const QStringList& domains)
{
    const std::optional<QString> domain = validatedDomain(text);
    if (!domain)
        return std::nullopt;
    if (domains.contains(*domain))
        return domains;
    QStringList appended = domains;
    appended << *domain;
    return appended;
}

DomainFieldState::DomainFieldState(QObject* parent)
    : DomainFieldState(&validatedDomain, parent)
{
}

DomainFieldState::DomainFieldState(Rule rule, QObject* parent)
    : QObject(parent)
    , m_rule(std::move(rule))
{
}

void DomainFieldState::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    setShowsInvalidHint(false);
}

bool DomainFieldState::isValid() const
{
    return m_rule(m_text).has_value();
}

QString DomainFieldState::preview() const
{
    const std::optional<QString> domain = m_rule(m_text);
    if (!domain || *domain == m_text.trimmed())
        return {};
    return *domain;
}

bool DomainFieldState::submit()
{
    const bool accepted = isValid();
    setShowsInvalidHint(!accepted);
    return accepted;
}

void DomainFieldState::setShowsInvalidHint(bool shows)
{
    if (shows == m_showsInvalidHint)
        return;
    m_showsInvalidHint = shows;
    emit showsInvalidHintChanged();
}
