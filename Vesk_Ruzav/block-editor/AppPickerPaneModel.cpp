#include "block-editor/AppPickerPaneModel.h"

#include <QVariantMap>

AppPickerPaneModel::AppPickerPaneModel(QList<InstalledApp> apps, QObject* parent)
    : QObject(parent), m_apps(std::move(apps))
{
}

void AppPickerPaneModel::setApps(QList<InstalledApp> apps)
{
    if (apps == m_apps)
        return;
    m_apps = std::move(apps);
    emit rowsChanged();
}

void AppPickerPaneModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit rowsChanged();
}

QList<InstalledApp> AppPickerPaneModel::filteredApps() const
{
    if (m_searchText.isEmpty())
        return m_apps;
    QList<InstalledApp> found;
    for (const InstalledApp& app : m_apps) {
        if (app.appName.contains(m_searchText, Qt::CaseInsensitive)
            || app.packageName.contains(m_searchText, Qt::CaseInsensitive))
            found << app;
    }
    return found;
}

QVariantList AppPickerPaneModel::rows() const
{
    const QList<InstalledApp> apps = filteredApps();
    QVariantList rows;
    for (const InstalledApp& app : apps) {
        rows << QVariantMap{
            {QStringLiteral("packageName"), app.packageName},
            {QStringLiteral("name"), app.displayName()},
            {QStringLiteral("initial"), app.initial()},
            {QStringLiteral("selected"), m_selected && m_selected->packageName == app.packageName},
            {QStringLiteral("last"), app.packageName == apps.last().packageName},
        };
    }
    return rows;
}

void AppPickerPaneModel::toggle(const QString& packageName)
{
    if (m_selected && m_selected->packageName == packageName) {
        clearSelection();
        return;
    }
    for (const InstalledApp& app : m_apps) {
        if (app.packageName == packageName) {
            m_selected = app;
            emit selectionChanged();
            emit rowsChanged();
            return;
        }
    }
}

void AppPickerPaneModel::clearSelection()
{
    if (!m_selected)
        return;
    m_selected.reset();
    emit selectionChanged();
    emit rowsChanged();
}
