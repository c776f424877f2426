#pragma once

#include "platform/NotificationCenter.h"
#include "ui-kit/LanguageEnum.h"
#include "ui-kit/Localization.h"

#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Defaults;
}

// The one holder of the interface language the user picked inside the application, independent of
// the desktop's own language.
//
// The choice is the standard-defaults text "language" (absent until the user chooses; the desktop's
// language, mapped to a supported one, stands in for it meanwhile). The manager follows that text
// whoever writes it (this manager, another object holding the same defaults, a script): every change
// of it counts as a change of the selection. While a manager exists, the
// application's translations speak the selected language: its catalogue is installed over the English
// one, the default locale and the layout direction follow it, and every QML engine that uses the
// manager is retranslated at once when the choice changes through it. Views wrap their content in
// AppLanguageModifier, which also rebuilds it in the new language.
//
// GUI thread, except localized() and localizedBundle(), which may be called from any thread.
class LanguageManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The stored code, or the desktop's default when none is stored; writing stores it.
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage WRITE setSelectedLanguage NOTIFY selectedLanguageChanged)
    // The selected language as one of the twelve codes.
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY selectedLanguageChanged)
    Q_PROPERTY(bool isRightToLeft READ isRightToLeft NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QLocale locale READ locale NOTIFY selectedLanguageChanged)

public:
    static constexpr const char* languageKey = "language";
    static constexpr const char* appleLanguagesKey = "AppleLanguages";

    // `standardDefaults` is the application's own domain; `systemDefaultCode` the code the desktop's
    // preferred language maps to; `catalogues` where the compiled catalogues are.
    explicit LanguageManager(platform::Defaults& standardDefaults,
                             QString systemDefaultCode = LanguageEnum::systemDefaultCode(),
                             TranslationCatalogues catalogues = TranslationCatalogues(), QObject* parent = nullptr);
    ~LanguageManager() override;

    // The composition root's instance (nullptr until it installs one). Safe to read from any thread.
    static LanguageManager* shared();
    static void setShared(LanguageManager* instance);
    // The QML singleton: the shared instance, which also retranslates that engine from then on.
    static LanguageManager* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QString selectedLanguage() const;
    void setSelectedLanguage(const QString& code);
    QString languageCode() const;
    bool isRightToLeft() const;
    QLocale locale() const;
    const QString& systemDefaultCode() const { return m_systemDefaultCode; }

    // Normalises the stored choice (writing it back only when it changes) and records the selected
    // language as the one-element "AppleLanguages". Called at start and after each change the user makes.
    Q_INVOKABLE void applyLanguage();

    // An engine to retranslate whenever the language changes (engines that reach the QML singleton are
    // added by themselves).
    void addEngine(QQmlEngine* engine);

    // What appLocalized answers (see Localization.h), reading "language" afresh.
    QString localized(const QString& key, const std::optional<QString>& fallback = std::nullopt) const;
    // What appLocalizedBundle answers.
    LocalizedBundle localizedBundle() const;

signals:
    void selectedLanguageChanged();

private:
    // The stored "language" when it is text, else the desktop's default; read afresh each time.
    QString storedOrDefaultCode() const;
    // Takes up the stored choice when it differs from the one in force: the interface speaks it and
    // selectedLanguageChanged is emitted.
    void followStoredLanguage();
    // Installs the catalogue of the selected language for the interface and retranslates the engines.
    void updateInterfaceLanguage();
    void uninstallTranslators();

    platform::Defaults& m_defaults;
    const QString m_systemDefaultCode;
    const TranslationCatalogues m_catalogues;

    // The application's own translations: the selected language's catalogue over the English one.
    // Guarded, because appLocalized may read them from other threads.
    mutable QMutex m_mutex;
    std::shared_ptr<const QTranslator> m_developmentCatalogue;
    std::shared_ptr<const QTranslator> m_languageCatalogue;

    QString m_interfaceCode;
    std::unique_ptr<ContextFreeTranslator> m_installedDevelopment;
    std::unique_ptr<ContextFreeTranslator> m_installedLanguage;
    QLocale m_previousDefaultLocale;
    Qt::LayoutDirection m_previousLayoutDirection = Qt::LeftToRight;
    QList<QPointer<QQmlEngine>> m_engines;
    // The selection in force (the stored text, or the desktop's default).
    QString m_selected;
    platform::ObserverToken m_defaultsObserver;
};
