#pragma once

#include "block-editor/InstalledApp.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The searchable single choice among a child device's applications, shared by the quick-block and the
// usage-limit sheets. The owner gives the candidates in display order; the search text is the pane's
// own. The selection does not depend on the search: an application the search hides stays chosen.
// GUI thread only.
class AppPickerPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the sheet that embeds the pane")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // {packageName, name, initial, selected, last} per listed application, in the given order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)

public:
    explicit AppPickerPaneModel(QList<InstalledApp> apps = {}, QObject* parent = nullptr);

    const QList<InstalledApp>& apps() const { return m_apps; }
    void setApps(QList<InstalledApp> apps);

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    // With an empty search every candidate; otherwise, in order, those whose name holds the search text
    // (case ignored), or failing that whose package name does. The text is used as typed, blanks too.
    QList<InstalledApp> filteredApps() const;
    QVariantList rows() const;

    const std::optional<InstalledApp>& selectedApp() const { return m_selected; }
    bool hasSelection() const { return m_selected.has_value(); }
    QString selectedName() const { return m_selected ? m_selected->displayName() : QString(); }

    // Tapping a row: the chosen application again clears the choice, any other becomes the choice.
    Q_INVOKABLE void toggle(const QString& packageName);
    void clearSelection();

signals:
    void searchTextChanged();
    void rowsChanged();
    void selectionChanged();

private:
    QList<InstalledApp> m_apps;
    QString m_searchText;
    std::optional<InstalledApp> m_selected;
};
