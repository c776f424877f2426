#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class LanguageManager;

// The language sheet's logic: the twelve languages in catalogue order, the one of the stored "language"
// marked, and a choice. A choice is told to the presenter (`selected`), stored at once through the
// language manager (which writes "language" and applies it as the platform's preferred language; the
// views follow) and then closes the sheet (`dismissRequested`), so that whatever the presenter reads
// when the sheet has gone is the stored choice. Choosing the marked language stores it again and changes
// nothing else. Without a language manager nothing is stored. GUI thread.
class LanguageSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {code, flagCode, nativeName, selected} for each of the twelve languages.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    // The shared language manager is used when made from QML.
    explicit LanguageSheetModel(QObject* parent = nullptr);
    LanguageSheetModel(LanguageManager* language, QObject* parent = nullptr);

    QVariantList rows() const;
    // The catalogue code of the marked row.
    QString selectedCode() const;

    // A click on the row of `code` (one of the twelve codes; anything else does nothing).
    Q_INVOKABLE void choose(const QString& code);

signals:
    void rowsChanged();
    void selected(const QString& code);
    void dismissRequested();

private:
    LanguageManager* m_language = nullptr;
};
