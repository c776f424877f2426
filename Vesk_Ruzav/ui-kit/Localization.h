#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <optional>
#include <vector>

// The application's texts in the twelve languages.
//
// Every language has one compiled catalogue, "<code>.qm" (built from translations/<code>.ts), whose
// messages are keyed by id: the id is the English text itself ("Update available") or, for a few texts,
// a dotted key ("progress.today"). English is the development language: its catalogue holds every key
// with its English text, and it answers wherever the selected language has no translation.
//
// Views look texts up with qsTrId("Update available") (qsTr works as well: the installed catalogues
// ignore the context); code that builds texts outside the views uses appLocalized.

// The catalogue names a language code is looked up under, most specific first: "zh-Hans" gives "zh-Hans"
// then "zh", "zh_CN" gives "zh-CN" then "zh", "en" gives only "en", an empty code gives none.
QStringList lprojCandidates(const QString& code);

// One folder of compiled catalogues, "<name>.qm" each: by default the catalogues built into the
// application's resources.
class TranslationCatalogues {
public:
    explicit TranslationCatalogues(QString folder = builtInFolder());

    static QString builtInFolder();
    // The language every key has a text in.
    static QString developmentLanguage() { return QStringLiteral("en"); }

    const QString& folder() const { return m_folder; }
    // The catalogue of that name, opened; nullptr when the folder has none or it cannot be read.
    std::shared_ptr<const QTranslator> open(const QString& name) const;
    // The catalogue of the first candidate name of `code` that opens, with that name; nullptr when none
    // does.
    std::shared_ptr<const QTranslator> openForCode(const QString& code, QString* openedName = nullptr) const;

private:
    QString m_folder;
};

// The translation of `key` in one catalogue; nothing when the catalogue has none.
std::optional<QString> catalogueTranslation(const QTranslator& catalogue, const QString& key, int count = -1);

// An installed catalogue answers every lookup by its key alone, whatever context the caller names, so
// that qsTr in any QML file and tr in any class find the same texts as qsTrId and appLocalized.
class ContextFreeTranslator : public QTranslator {
public:
    explicit ContextFreeTranslator(std::shared_ptr<const QTranslator> catalogue, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    std::shared_ptr<const QTranslator> m_catalogue;
};

// A language's catalogues for texts that carry a count ("%n minutes"), with the locale to format the
// count in. Made by appLocalizedBundle; safe to use on any thread.
class LocalizedBundle {
public:
    LocalizedBundle() = default;
    LocalizedBundle(QString name, std::vector<std::shared_ptr<const QTranslator>> catalogues, QLocale locale);

    // The name of the language catalogue (e.g. "fr"); empty when this is the application's own set.
    const QString& name() const { return m_name; }
    const QLocale& locale() const { return m_locale; }

    // The text of `key`, in the plural form for `count` when one is given and with "%n" / "%Ln"
    // replaced by the count written in the locale; the key itself when no catalogue has it.
    QString localized(const QString& key, int count = -1) const;

private:
    QString m_name;
    std::vector<std::shared_ptr<const QTranslator>> m_catalogues;
    QLocale m_locale = QLocale::c();
};

// The text of `key` in the language stored now under "language" (read afresh on every call), from that
// language's catalogue; when it has none, from the application's installed translations; at last
// `fallback`, or the key itself. Never fails; callable from any thread. Meant for occasional texts
// (notifications, menus, alerts): it opens the catalogue on every call.
QString appLocalized(const QString& key, const std::optional<QString>& fallback = std::nullopt);

// The catalogue of the language stored now, or the application's own translations when no catalogue of
// that language opens.
LocalizedBundle appLocalizedBundle();
