#pragma once

#include "onboarding/IntroStepEnvironment.h"
#include "ui-kit/LanguageEnum.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LanguageSheetModel;

// The welcome step's logic: six language cards, the "More Languages" sheet around them, and "Get
// Started". A card click stores its language under "language" at once (the views follow that text); the
// sheet stores its own choice (LanguageSheetModel). Events, each the onboarding way: the step shown
// ("onboard_first_language_opened"), a card or sheet choice ("onboard_language_selected" with "language"
// and "source"), the sheet opened ("onboard_more_languages_tapped") and gone
// ("onboard_language_sheet_dismissed" with "changed": whether "language" now differs from what it was
// when the sheet opened, and "language"), and "Get Started" ("onboard_get_started_tapped" with the
// language's code). "Get Started" acts once: later clicks do nothing. GUI thread.
class WelcomeLanguageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The six cards, in grid order: {code, flagCode, nativeName, selected}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(bool sheetShown READ sheetShown NOTIFY sheetShownChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    // The composition root's environment (see IntroStepEnvironment) is taken when made from QML.
    explicit WelcomeLanguageModel(QObject* parent = nullptr);
    WelcomeLanguageModel(std::optional<IntroStepEnvironment> environment, QObject* parent = nullptr);

    // english, bengali, arabic, malay, indonesian, turkish.
    static const QList<LanguageEnum>& defaultPrimaryLanguages();
    // The languages of the cards for the stored text: the six defaults when they hold its language, else
    // its language first and the first five defaults after it.
    static QList<LanguageEnum> primaryLanguages(const QString& appLanguage);

    QVariantList cards() const;
    bool sheetShown() const { return m_sheetShown; }
    bool started() const { return m_started; }
    // The stored "language", or the desktop's default when none is stored.
    QString appLanguage() const;

    // The screen is shown: a stored language that is not a catalogue code is rewritten as one, and the
    // step is reported as opened once per funnel run (shown again in a new language, it is the same one).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void selectCard(const QString& code);
    Q_INVOKABLE void openMoreLanguages();
    // Follows the shown sheet's choice and closing directly, so that they reach this step even when the
    // stored choice has rebuilt the views in the new language.
    Q_INVOKABLE void attachSheet(LanguageSheetModel* sheet);
    // The sheet's choice, before the sheet stores it.
    Q_INVOKABLE void sheetSelected(const QString& code);
    // The sheet went away, however it closed; nothing unless it was open.
    Q_INVOKABLE void sheetDismissed();
    Q_INVOKABLE void getStarted();

signals:
    void cardsChanged();
    void sheetShownChanged();
    void startedChanged();
    // "Get Started": the flow moves on. Emitted once.
    void continueRequested();

private:
    std::optional<QString> storedLanguage() const;

    std::optional<IntroStepEnvironment> m_env;
    bool m_sheetShown = false;
    QString m_languageBeforeSheet;
    bool m_started = false;
};
