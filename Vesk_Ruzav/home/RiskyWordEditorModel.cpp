/*
 * Backs the editor for risky words, which shows two lists as chips: the user's own words and the
 * organisation's. Each list is read from the settings, sorted and compared with the copy held, and
 * a change is signalled only when they differ. Adding and removing take one of two paths: with the
 * parent unlocked, the edit goes to the child restriction writers, otherwise it touches the user's
 * own words, and removal passes the PIN gate first.
 */
#include "home/RiskyWordEditorModel.h"

#include "account/DeviceRoleState.h"
#include "blocking/RiskyWordSettings.h"
#include "blocking/RiskyWords.h"
#include "home/ChildRestrictionWriters.h"
#include "lock/PinGate.h"
#include "ui-kit/Localization.h"

#include <QPointer>

#include <algorithm>

namespace {
GuardEditorEnvironment& sharedRiskyWordEditorModelEnvironment()
{
    static GuardEditorEnvironment environment;
    return environment;
}

// Without repeats, in code-point order.
QStringList loaded(QStringList words)
{
    // Sorting comes first because unique drops only neighbouring repeats: b, a, b becomes a, b, b
    // and then a, b.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

bool isBlank(QChar c)
{
    // A tab is a control character, not a space separator, so it needs its own test. Line breaks
    // don't count as blank here.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
} // namespace

RiskyWordEditorModel::RiskyWordEditorModel(QObject* parent)
    : RiskyWordEditorModel(sharedRiskyWordEditorModelEnvironment(), parent)
{
}

RiskyWordEditorModel::RiskyWordEditorModel(GuardEditorEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Both lists are loaded before the observer is registered, so the model starts complete even
    // if no policy notification ever arrives.
    reloadOwnWords();
    reloadOrganisationWords();
    if (m_env.defaultCenter)
        m_policyObserver = m_env.defaultCenter->addObserver(QString::fromLatin1(policyChangedNotification),
                                                            [this](const platform::Notification&) {
                                                                reloadOrganisationWords();
                                                            });
    if (m_env.roles) {
        // The organisation's words lock and unlock with the parent's unlock.
        connect(m_env.roles, &DeviceRoleState::isParentUnlockedChanged, this, &RiskyWordEditorModel::wordsChanged);
        connect(m_env.roles, &DeviceRoleState::roleChanged, this, &RiskyWordEditorModel::wordsChanged);
    }
}

void RiskyWordEditorModel::setEnvironment(GuardEditorEnvironment environment)
{
    sharedRiskyWordEditorModelEnvironment() = std::move(environment);
}

QString RiskyWordEditorModel::trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    // Stops at start, so a text made only of blanks gives an empty result and is never read out of
    // bounds.
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

void RiskyWordEditorModel::setDraft(const QString& draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

bool RiskyWordEditorModel::canAdd() const
{
    return trimBlanks(m_draft).size() >= minimumLength;
}

QVariantList RiskyWordEditorModel::chips() const
{
    QVariantList chips;
    for (const QString& word : m_mine)
        chips.append(QVariantMap{{QStringLiteral("word"), word}, {QStringLiteral("locked"), false}});
    // Applies to the organisation's words alone. A word found in both lists yields two chips, the
    // first of them unlocked.
    const bool locked = !isParentUnlocked();
    for (const QString& word : m_fleet)
        chips.append(QVariantMap{{QStringLiteral("word"), word}, {QStringLiteral("locked"), locked}});
    return chips;
}

QString RiskyWordEditorModel::lockCaption() const
{
    return m_env.lockCaption ? m_env.lockCaption() : QString();
}

bool RiskyWordEditorModel::isParentUnlocked() const
{
    // Without a role state the parent counts as locked.
    return m_env.roles && m_env.roles->isParentUnlocked();
}

void RiskyWordEditorModel::add()
{
    if (!canAdd())
        return;
    setMessage({});
    if (isParentUnlocked()) {
        // Taken before the draft is cleared. This trim also strips line breaks, which canAdd
        // leaves in, so "ab" plus a line break counts as three characters there and two here;
        // hence the second length check.
        const QString word = m_draft.trimmed().toLower();
        setDraft({});
        if (word.size() < minimumLength || word.size() > maximumLength)
            return;
        // A word that is already active is not sent again, though the draft has been cleared by
        // then.
        if (m_env.riskyWords && RiskyWords::activeWords(*m_env.riskyWords).contains(word))
            return;
        writeParentWords([word](QSet<QString> words) {
            words.insert(word);
            return words;
        });
        return;
    }
    if (m_env.riskyWords)
        m_env.riskyWords->addUserCustomRiskyWord(m_draft);
    setDraft({});
    reloadOwnWords();
}

void RiskyWordEditorModel::remove(const QString& word)
{
    setMessage({});
    if (isParentUnlocked()) {
        writeParentWords([word](QSet<QString> words) {
            words.remove(word);
            return words;
        });
        return;
    }
    // Without the parent's unlock only one's own words are unlocked.
    if (!m_mine.contains(word) || !m_env.pinGate)
        return;
    // The gate may answer after the editor has been closed, so the callback holds a guarded
    // pointer and its own copy of the word.
    QPointer<RiskyWordEditorModel> self(this);
    m_env.pinGate->run([self, word] {
        if (self)
            self->removeOwnWord(word);
    });
}

void RiskyWordEditorModel::removeOwnWord(const QString& word)
{
    if (m_env.riskyWords) {
        // Starts from the stored words and not from the list held here, so words saved since the
        // last load survive. If the word is no longer stored, nothing is written.
        const QStringList stored = m_env.riskyWords->userCustomWords();
        QSet<QString> words(stored.cbegin(), stored.cend());
        if (words.remove(word))
            m_env.riskyWords->saveUserCustomRiskyWords(words);
    }
    reloadOwnWords();
}

void RiskyWordEditorModel::writeParentWords(std::function<QSet<QString>(QSet<QString>)> transform)
{
    // The result comes back through the synchronisation into the organisation's words, and the
    // notification then reloads them; only a refusal is said here.
    const ChildRestrictionWriters none;
    // With no writers installed, an empty set stands in, so the call still goes through the same
    // refusal path.
    const ChildRestrictionWriters& writers = m_env.childWriters ? *m_env.childWriters : none;
    QPointer<RiskyWordEditorModel> self(this);
    // Passes an edit instead of a finished set, so the change is not based on this model's
    // possibly outdated list.
    ChildRestrictionWriters::call(writers.setCustomRiskyWords, [self](bool written) {
        if (self && !written)
            self->setMessage(appLocalized(QString::fromLatin1(ChildRestrictionWriters::unreachableMessage)));
    }, std::move(transform));
}

void RiskyWordEditorModel::reloadOwnWords()
{
    const QStringList words = loaded(m_env.riskyWords ? m_env.riskyWords->userCustomWords() : QStringList());
    // Both sides are sorted and free of repeats, so a mere change of order in the settings emits
    // nothing.
    if (words == m_mine)
        return;
    m_mine = words;
    emit wordsChanged();
}

void RiskyWordEditorModel::reloadOrganisationWords()
{
    const QStringList words = loaded(m_env.riskyWords ? m_env.riskyWords->orgCustomWords() : QStringList());
    if (words == m_fleet)
        return;
    m_fleet = words;
    emit wordsChanged();
}

void RiskyWordEditorModel::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}
