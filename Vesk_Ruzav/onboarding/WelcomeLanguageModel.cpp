#include "onboarding/WelcomeLanguageModel.h"

#include "onboarding/LanguageSheetModel.h"

#include "backend/OnboardingAnalytics.h"
#include "platform/Defaults.h"
#include "ui-kit/LanguageManager.h"

namespace {

// The funnel run whose welcome step has been reported as opened: the step shown again in a new language
// (the window's content is built afresh) is the same opening.
QString& welcomeOpenedRun()
{
    static QString run;
    return run;
}

const QString languageKey = QString::fromLatin1(LanguageManager::languageKey);

} // namespace

WelcomeLanguageModel::WelcomeLanguageModel(QObject* parent)
    : WelcomeLanguageModel(IntroStepEnvironment::shared(), parent)
{
}

WelcomeLanguageModel::WelcomeLanguageModel(std::optional<IntroStepEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env && m_env->language)
        connect(m_env->language, &LanguageManager::selectedLanguageChanged, this, &WelcomeLanguageModel::cardsChanged);
}

const QList<LanguageEnum>& WelcomeLanguageModel::defaultPrimaryLanguages()
{
    static const QList<LanguageEnum> languages{LanguageEnum::english, LanguageEnum::bengali,    LanguageEnum::arabic,
                                               LanguageEnum::malay,   LanguageEnum::indonesian, LanguageEnum::turkish};
    return languages;
}

QList<LanguageEnum> WelcomeLanguageModel::primaryLanguages(const QString& appLanguage)
{
    const LanguageEnum current = LanguageEnum::fromIdentifier(appLanguage);
    const QList<LanguageEnum>& defaults = defaultPrimaryLanguages();
    if (defaults.contains(current))
        return defaults;
    return QList<LanguageEnum>{current} + defaults.first(5);
}

std::optional<QString> WelcomeLanguageModel::storedLanguage() const
{
    if (!m_env || !m_env->standardDefaults)
        return std::nullopt;
    const QVariant value = m_env->standardDefaults->value(languageKey);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QString WelcomeLanguageModel::appLanguage() const
{
    if (std::optional<QString> stored = storedLanguage())
        return *stored;
    if (m_env && m_env->language)
        return m_env->language->systemDefaultCode();
    return LanguageEnum::systemDefaultCode();
}

QVariantList WelcomeLanguageModel::cards() const
{
    const QString stored = appLanguage();
    QVariantList cards;
    for (LanguageEnum language : primaryLanguages(stored)) {
        cards << QVariantMap{{QStringLiteral("code"), language.code()},
                             {QStringLiteral("flagCode"), language.flagCode()},
                             {QStringLiteral("nativeName"), language.nativeName()},
                             // The stored text itself, not normalised (appear() normalises it).
                             {QStringLiteral("selected"), stored == language.code()}};
    }
    return cards;
}

void WelcomeLanguageModel::appear()
{
    if (!m_env)
        return;
    if (const std::optional<QString> stored = storedLanguage()) {
        const QString code = LanguageEnum::fromIdentifier(*stored).code();
        if (code != *stored && m_env->standardDefaults)
            m_env->standardDefaults->set(languageKey, code);
    }
    const QString run = m_env->funnel ? m_env->funnel->runID() : QString();
    if (run.isEmpty() || run != welcomeOpenedRun()) {
        welcomeOpenedRun() = run;
        m_env->capture(QStringLiteral("onboard_first_language_opened"));
    }
    emit cardsChanged();
}

void WelcomeLanguageModel::selectCard(const QString& code)
{
    const std::optional<LanguageEnum> language = LanguageEnum::fromRawValue(code);
    if (!m_env || !m_env->standardDefaults || !language)
        return;
    const IntroStepEnvironment env = *m_env; // the views may be rebuilt in the new language meanwhile
    env.standardDefaults->set(languageKey, language->code());
    env.capture(QStringLiteral("onboard_language_selected"),
                {{QStringLiteral("language"), language->code()}, {QStringLiteral("source"), QStringLiteral("card")}});
    emit cardsChanged();
}

void WelcomeLanguageModel::openMoreLanguages()
{
    if (m_env)
        m_env->capture(QStringLiteral("onboard_more_languages_tapped"));
    m_languageBeforeSheet = appLanguage();
    if (!m_sheetShown) {
        m_sheetShown = true;
        emit sheetShownChanged();
    }
}

void WelcomeLanguageModel::attachSheet(LanguageSheetModel* sheet)
{
    if (!sheet)
        return;
    connect(sheet, &LanguageSheetModel::selected, this, &WelcomeLanguageModel::sheetSelected, Qt::UniqueConnection);
    connect(sheet, &LanguageSheetModel::dismissRequested, this, &WelcomeLanguageModel::sheetDismissed,
            Qt::UniqueConnection);
}

void WelcomeLanguageModel::sheetSelected(const QString& code)
{
    const std::optional<LanguageEnum> language = LanguageEnum::fromRawValue(code);
    if (!m_env || !language)
        return;
    m_env->capture(QStringLiteral("onboard_language_selected"),
                   {{QStringLiteral("language"), language->code()}, {QStringLiteral("source"), QStringLiteral("sheet")}});
}

void WelcomeLanguageModel::sheetDismissed()
{
    if (!m_sheetShown)
        return;
    m_sheetShown = false;
    const QString now = appLanguage();
    if (m_env)
        m_env->capture(QStringLiteral("onboard_language_sheet_dismissed"),
                       {{QStringLiteral("changed"), now != m_languageBeforeSheet}, {QStringLiteral("language"), now}});
    emit sheetShownChanged();
}

void WelcomeLanguageModel::getStarted()
{
    if (m_started)
        return;
    m_started = true;
    if (m_env)
        m_env->capture(QStringLiteral("onboard_get_started_tapped"),
                       {{QStringLiteral("language"), LanguageEnum::fromIdentifier(appLanguage()).code()}});
    emit startedChanged();
    emit continueRequested();
}
