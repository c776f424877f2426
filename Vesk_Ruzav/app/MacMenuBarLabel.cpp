/*
 * Derives the title from the pass countdown and the session list. A change of sessions, language
 * or countdown leads to update(), which works the text out anew and announces it only when it
 * differs.
 */
#include "app/MacMenuBarLabel.h"

#include "app/MenuBarSessions.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

// The resources of a static library are registered by hand.
static void initMenuBarResources()
{
    // This macro cannot be used inside a namespace, so the function stands outside the unnamed one
    // below.
    Q_INIT_RESOURCE(MenuBarResources);
}

namespace {
const QString titleSeparator = QStringLiteral(" \u00B7 ");
}

QImage MacMenuBarLabel::icon()
{
    initMenuBarResources();
    return QImage(QString::fromLatin1(iconPath));
}

MacMenuBarLabel::MacMenuBarLabel(MenuBarSessions& sessions, LanguageManager* language, QObject* parent)
    : QObject(parent)
    , m_sessions(sessions)
{
    connect(&m_sessions, &MenuBarSessions::sessionsChanged, this, &MacMenuBarLabel::update);
    if (language)
        connect(language, &LanguageManager::selectedLanguageChanged, this, &MacMenuBarLabel::update);
    // Sessions already running at this point get their title without waiting for a change.
    update();
}

MacMenuBarLabel::~MacMenuBarLabel() = default;

void MacMenuBarLabel::setPassSecondsLeft(std::optional<int> secondsLeft)
{
    if (secondsLeft == m_passSecondsLeft)
        return;
    m_passSecondsLeft = secondsLeft;
    emit passSecondsLeftChanged();
    update();
}

void MacMenuBarLabel::update()
{
    QString title;
    // Only the presence of a value counts, so a pass with 0 seconds left still goes before the
    // sessions.
    if (m_passSecondsLeft) {
        title = appLocalized(QStringLiteral("Emergency pass")) + titleSeparator + formatRemaining(*m_passSecondsLeft);
    } else if (!m_sessions.sessions().isEmpty() && m_sessions.sessions().first().remaining) {
        // Only the first entry is looked at, so the choice rests on the order of the list.
        const MenuBarSessions::Session& first = m_sessions.sessions().first();
        title = first.name + titleSeparator + formatRemaining(*first.remaining);
    }
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}
