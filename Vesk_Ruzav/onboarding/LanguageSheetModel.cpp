/*
 * Builds the rows of the language list from the catalogue and carries out a choice. The rows are
 * computed anew on each read, with the mark taken from the language manager, whose change signal
 * is passed on as rowsChanged. A choice runs in a fixed order: tell the presenter, store and
 * apply, then ask to close.
 */
#include "onboarding/LanguageSheetModel.h"

#include "ui-kit/LanguageEnum.h"
#include "ui-kit/LanguageManager.h"

#include <QPointer>

LanguageSheetModel::LanguageSheetModel(QObject* parent)
    : LanguageSheetModel(LanguageManager::shared(), parent)
{
}

LanguageSheetModel::LanguageSheetModel(LanguageManager* language, QObject* parent)
    : QObject(parent)
    , m_language(language)
{
    if (m_language)
        connect(m_language, &LanguageManager::selectedLanguageChanged, this, &LanguageSheetModel::rowsChanged);
}

QString LanguageSheetModel::selectedCode() const
{
    // Without a manager the mark falls on the system's default language.
    const QString stored = m_language ? m_language->selectedLanguage() : LanguageEnum::systemDefaultCode();
    return LanguageEnum::fromIdentifier(stored).code();
}

QVariantList LanguageSheetModel::rows() const
{
    const QString marked = selectedCode();
    QVariantList rows;
    for (LanguageEnum language : LanguageEnum::allCases()) {
        rows << QVariantMap{{QStringLiteral("code"), language.code()},
                            {QStringLiteral("flagCode"), language.flagCode()},
                            {QStringLiteral("nativeName"), language.nativeName()},
                            {QStringLiteral("selected"), language.code() == marked}};
    }
    return rows;
}

void LanguageSheetModel::choose(const QString& code)
{
    const std::optional<LanguageEnum> language = LanguageEnum::fromRawValue(code);
    if (!language)
        return;
    // Storing may rebuild the views that show this sheet; what follows must not need them.
    const QPointer<LanguageSheetModel> self(this);
    // Handlers of selected may also destroy the manager, so both objects are watched before the
    // signal goes out.
    const QPointer<LanguageManager> manager(m_language);
    emit selected(language->code());
    if (manager) {
        manager->setSelectedLanguage(LanguageEnum::fromIdentifier(language->code()).code());
        manager->applyLanguage();
    }
    // Checked last, because emitting on a destroyed sheet would be undefined behaviour.
    if (self)
        emit dismissRequested();
}
