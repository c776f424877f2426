/*
 * Keeps translators, default locale, layout direction and QML engines in step with a language code
 * held in the defaults. A change, whether made here or reported by the defaults observer, runs
 * through followStoredLanguage(), which updates the interface first and then emits the signal. The
 * stored text is kept as written and normalised on reading, so m_selected holds the raw choice and
 * m_interfaceCode the catalogue code in use. Text lookups from other threads read the defaults
 * afresh and take the current catalogue under a mutex.
 */
#include "ui-kit/LanguageManager.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>
#include <QMetaType>
#include <QThread>

#include <atomic>

namespace {

// Atomic because shared() may be read from other threads while the instance is set or cleared.
std::atomic<LanguageManager*>& sharedLanguageManager()
{
    static std::atomic<LanguageManager*> instance{nullptr};
    return instance;
}

QString normalisedCode(const QString& code)
{
    return LanguageEnum::fromIdentifier(code).code();
}

// The stored text; a value of another kind counts as nothing stored.
std::optional<QString> storedText(const platform::Defaults& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

LanguageManager::LanguageManager(platform::Defaults& standardDefaults, QString systemDefaultCode,
                                 TranslationCatalogues catalogues, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_systemDefaultCode(std::move(systemDefaultCode))
    , m_catalogues(std::move(catalogues))
    , m_developmentCatalogue(m_catalogues.open(TranslationCatalogues::developmentLanguage()))
    , m_previousDefaultLocale(QLocale())
    , m_previousLayoutDirection(QGuiApplication::layoutDirection())
{
    if (m_developmentCatalogue && QCoreApplication::instance()) {
        // Installed before the selected language's translator, because Qt asks the most recently
        // installed translator first; this one then answers only what the other lacks.
        m_installedDevelopment = std::make_unique<ContextFreeTranslator>(m_developmentCatalogue);
        QCoreApplication::installTranslator(m_installedDevelopment.get());
    }
    m_selected = storedOrDefaultCode();
    // m_interfaceCode is still empty here, so this first call does not return early and sets up
    // the interface even for the default language.
    updateInterfaceLanguage();
    m_defaultsObserver = m_defaults.addChangeObserver([this] {
        // A change may be reported on another thread. The interface must be updated on this
        // object's own thread, so such a report is queued there.
        if (QThread::currentThread() == thread())
            followStoredLanguage();
        else
            QMetaObject::invokeMethod(this, &LanguageManager::followStoredLanguage, Qt::QueuedConnection);
    });
}

LanguageManager::~LanguageManager()
{
    // Stops change reports before the state they would use is taken down.
    m_defaultsObserver.reset();
    LanguageManager* self = this;
    // Clears the shared pointer only if it still names this object, so an instance installed since
    // stays in place. The local copy is needed because a failed exchange overwrites it.
    sharedLanguageManager().compare_exchange_strong(self, nullptr);
    uninstallTranslators();
    QLocale::setDefault(m_previousDefaultLocale);
    QGuiApplication::setLayoutDirection(m_previousLayoutDirection);
}

LanguageManager* LanguageManager::shared()
{
    return sharedLanguageManager().load();
}

void LanguageManager::setShared(LanguageManager* instance)
{
    sharedLanguageManager().store(instance);
}

LanguageManager* LanguageManager::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    LanguageManager* manager = shared();
    if (manager) {
        // Without this the QML engine could delete an instance that C++ code owns.
        QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
        manager->addEngine(qmlEngine);
    }
    return manager;
}

QString LanguageManager::storedOrDefaultCode() const
{
    // An empty stored text still counts as a choice: it normalises to English, not to the
    // desktop's default.
    return storedText(m_defaults, QString::fromLatin1(languageKey)).value_or(m_systemDefaultCode);
}

QString LanguageManager::selectedLanguage() const
{
    return storedOrDefaultCode();
}

void LanguageManager::setSelectedLanguage(const QString& code)
{
    const std::optional<QString> stored = storedText(m_defaults, QString::fromLatin1(languageKey));
    // Compares with the stored text, not the effective one, so picking the language that is
    // already the default still records it as a choice.
    if (stored == code)
        return;
    m_defaults.set(QString::fromLatin1(languageKey), code);
    // If the observer has already taken up the new text, this call finds it equal to m_selected
    // and does nothing.
    followStoredLanguage();
}

void LanguageManager::followStoredLanguage()
{
    const QString stored = storedOrDefaultCode();
    if (stored == m_selected)
        return;
    // Set before the update and the signal, so a nested call for the same text returns at once.
    // Receivers of the signal find the new translators already installed.
    m_selected = stored;
    updateInterfaceLanguage();
    emit selectedLanguageChanged();
}

QString LanguageManager::languageCode() const
{
    return normalisedCode(selectedLanguage());
}

bool LanguageManager::isRightToLeft() const
{
    return LanguageEnum::fromIdentifier(selectedLanguage()).layoutDirection() == Qt::RightToLeft;
}

QLocale LanguageManager::locale() const
{
    return QLocale(languageCode());
}

void LanguageManager::applyLanguage()
{
    const QString read = selectedLanguage();
    const QString normalised = normalisedCode(read);
    // A stored "fr_CA" is rewritten as "fr". With nothing stored and a default that is already a
    // catalogue code, nothing is written, so the choice stays absent.
    if (normalised != read)
        setSelectedLanguage(normalised);
    m_defaults.set(QString::fromLatin1(appleLanguagesKey), QStringList{normalised});
    m_defaults.synchronize();
}

void LanguageManager::addEngine(QQmlEngine* engine)
{
    if (!engine)
        return;
    // QPointer turns null when its engine is destroyed; such entries are dropped before the search
    // for duplicates.
    m_engines.removeAll(nullptr);
    for (const QPointer<QQmlEngine>& known : std::as_const(m_engines)) {
        if (known == engine)
            return;
    }
    m_engines.append(engine);
    // Gives an engine added late the language already in force.
    engine->setUiLanguage(m_interfaceCode);
}

void LanguageManager::updateInterfaceLanguage()
{
    const QString code = languageCode();
    // Different stored texts can share a code: going from "en-GB" to "en" reinstalls nothing,
    // although followStoredLanguage() still emits the signal.
    if (code == m_interfaceCode)
        return;
    m_interfaceCode = code;

    std::shared_ptr<const QTranslator> catalogue;
    // For the development language the pointer stays null, as the catalogue installed by the
    // constructor already answers.
    if (code != TranslationCatalogues::developmentLanguage())
        catalogue = m_catalogues.openForCode(code);
    {
        // The lock covers just the pointer swap. A reader on another thread holds its own shared
        // pointer, which keeps the old catalogue alive until its lookup ends.
        QMutexLocker lock(&m_mutex);
        m_languageCatalogue = catalogue;
    }

    if (QCoreApplication::instance()) {
        // The old translator is taken out of the application before it is destroyed.
        if (m_installedLanguage)
            QCoreApplication::removeTranslator(m_installedLanguage.get());
        m_installedLanguage.reset();
        if (catalogue) {
            m_installedLanguage = std::make_unique<ContextFreeTranslator>(catalogue);
            QCoreApplication::installTranslator(m_installedLanguage.get());
        }
    }
    QLocale::setDefault(QLocale(code));
    QGuiApplication::setLayoutDirection(LanguageEnum::fromIdentifier(code).layoutDirection());

    m_engines.removeAll(nullptr);
    for (const QPointer<QQmlEngine>& engine : std::as_const(m_engines)) {
        engine->setUiLanguage(code);
        // Comes after the translators are installed, because retranslating evaluates the bindings
        // against whatever is installed at that moment.
        engine->retranslate();
    }
}

void LanguageManager::uninstallTranslators()
{
    if (!QCoreApplication::instance())
        return;
    if (m_installedLanguage)
        QCoreApplication::removeTranslator(m_installedLanguage.get());
    if (m_installedDevelopment)
        QCoreApplication::removeTranslator(m_installedDevelopment.get());
}

QString LanguageManager::localized(const QString& key, const std::optional<QString>& fallback) const
{
    const QString code = normalisedCode(storedOrDefaultCode());
    for (const QString& candidate : lprojCandidates(code)) {
        const std::shared_ptr<const QTranslator> catalogue = m_catalogues.open(candidate);
        if (!catalogue)
            continue;
        const std::optional<QString> text = catalogueTranslation(*catalogue, key);
        // A text equal to its key counts as untranslated, so the search goes on to the next
        // candidate.
        if (text && *text != key)
            return *text;
    }

    // No catalogue of the stored language translates the key: the application's own translations
    // answer (the interface language over English), and a key they lack gives the fallback.
    std::shared_ptr<const QTranslator> language;
    {
        QMutexLocker lock(&m_mutex);
        language = m_languageCatalogue;
    }
    // The language pointer is null for the development language, hence the check.
    // m_developmentCatalogue is not reassigned after construction, so it is read without the lock.
    // Here a text equal to its key is accepted.
    for (const auto& catalogue : {language, m_developmentCatalogue}) {
        if (!catalogue)
            continue;
        if (std::optional<QString> text = catalogueTranslation(*catalogue, key))
            return *text;
    }
    return fallback.value_or(key);
}

LocalizedBundle LanguageManager::localizedBundle() const
{
    const QString code = normalisedCode(storedOrDefaultCode());
    QString name;
    if (std::shared_ptr<const QTranslator> catalogue = m_catalogues.openForCode(code, &name))
        return LocalizedBundle(name, {catalogue}, QLocale(code));

    std::shared_ptr<const QTranslator> language;
    {
        QMutexLocker lock(&m_mutex);
        language = m_languageCatalogue;
    }
    // Without a catalogue for the code the bundle has an empty name and uses the application's
    // translations, but its locale still follows the selected language.
    return LocalizedBundle(QString(), {language, m_developmentCatalogue}, QLocale(code));
}
