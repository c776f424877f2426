#pragma once

#include "blocking/InstalledApps.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The searchable list of installed applications with a check mark per row, over a set of bundle
// identifiers that its owner keeps: the owner sets `selection`, a tap toggles one identifier in it and
// the new set comes back through selectionChanged. Identifiers the list does not show (applications
// not installed, rows filtered away) stay as they are. The search text is the picker's own. GUI thread
// only.
class AppPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that embeds the picker")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The owner's set, in any order.
    Q_PROPERTY(QStringList selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // {bundleID, name, iconUrl, selected} per listed application, in name order.
    Q_PROPERTY(QVariantList apps READ appRows NOTIFY appsChanged)

public:
    // `ownBundleID` is this application's identifier, never listed (none: nothing is left out).
    AppPickerModel(InstalledApps& installedApps, std::optional<QString> ownBundleID, QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QStringList selection() const { return m_selection.values(); }
    const QSet<QString>& selectionSet() const { return m_selection; }
    void setSelection(const QStringList& selection);
    void setSelection(const QSet<QString>& selection);

    // The installed applications in name order without this one; with a query only those whose name
    // holds it, compared case-insensitively as typed (bundle identifiers are not searched).
    QList<MacInstalledApp> filteredApps() const;
    QVariantList appRows() const;

    // Removes the identifier from the selection when it is there, else adds it.
    Q_INVOKABLE void toggle(const QString& bundleID);

signals:
    void queryChanged();
    void selectionChanged();
    void appsChanged();

private:
    InstalledApps& m_installedApps;
    const std::optional<QString> m_ownBundleID;
    QString m_query;
    QSet<QString> m_selection;
};
