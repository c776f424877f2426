/*
 * Builds the picker's rows afresh on each read from the installed applications, the search text
 * and the selected set. Both the QML list and a toggle end in the set-based setSelection, which
 * compares, stores and signals. A change of query, selection or installed applications makes the
 * view read the rows again.
 */
#include "mindful-pause/AppPickerModel.h"

#include "blocking/AppIconImage.h"

#include <QUrl>
#include <QVariantMap>

AppPickerModel::AppPickerModel(InstalledApps& installedApps, std::optional<QString> ownBundleID, QObject* parent)
    : QObject(parent)
    , m_installedApps(installedApps)
    , m_ownBundleID(std::move(ownBundleID))
{
    // An application installed or a program started while the picker is open joins the list.
    connect(&m_installedApps, &InstalledApps::listChanged, this, &AppPickerModel::appsChanged);
}

void AppPickerModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit appsChanged();
}

void AppPickerModel::setSelection(const QStringList& selection)
{
    setSelection(QSet<QString>(selection.cbegin(), selection.cend()));
}

void AppPickerModel::setSelection(const QSet<QString>& selection)
{
    // Equal sets stop here, so an owner that writes back the set it has just received starts no
    // loop of signals.
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
    // Each row carries its own check mark, so the rows are out of date as well.
    emit appsChanged();
}

QList<MacInstalledApp> AppPickerModel::filteredApps() const
{
    QList<MacInstalledApp> result;
    for (const MacInstalledApp& app : m_installedApps.all()) {
        if (m_ownBundleID && app.bundleID == *m_ownBundleID)
            continue;
        if (!m_query.isEmpty() && !app.name.contains(m_query, Qt::CaseInsensitive))
            continue;
        result << app;
    }
    return result;
}

QVariantList AppPickerModel::appRows() const
{
    QVariantList rows;
    for (const MacInstalledApp& app : filteredApps()) {
        const std::optional<InstalledApps::Info> info = m_installedApps.info(app.bundleID);
        rows << QVariantMap{{QStringLiteral("bundleID"), app.bundleID},
                            {QStringLiteral("name"), app.name},
                            {QStringLiteral("iconUrl"), appicon::url(info ? info->icon : std::nullopt)},
                            {QStringLiteral("selected"), m_selection.contains(app.bundleID)}};
    }
    return rows;
}

void AppPickerModel::toggle(const QString& bundleID)
{
    // Changes a copy: editing m_selection itself would make setSelection find equal sets and send
    // no signal. remove returns false for an absent identifier, which is then inserted.
    QSet<QString> next = m_selection;
    if (!next.remove(bundleID))
        next.insert(bundleID);
    setSelection(next);
}
