/*
 * Runs one edit of an application set: the constructor seeds the picker model with the caller's
 * set, save() passes the picker's current selection to the callback, and opened() and cancel()
 * just report to analytics.
 */
#include "block-editor/AppPickerViewModel.h"

#include "backend/AnalyticsManager.h"

AppPickerViewModel::AppPickerViewModel(InstalledApps& installedApps, std::optional<QString> ownBundleID,
                                       QSet<QString> apps, std::function<void(const QSet<QString>&)> onSave,
                                       AnalyticsManager& analytics, QObject* parent)
    : QObject(parent)
    , m_picker(installedApps, std::move(ownBundleID))
    , m_onSave(std::move(onSave))
    , m_analytics(analytics)
{
    m_picker.setSelection(apps);
}

void AppPickerViewModel::opened()
{
    m_analytics.capture(QStringLiteral("app_picker_opened"));
}

void AppPickerViewModel::save()
{
    const QSet<QString> chosen = draft();
    // Calling an empty std::function throws, so without this check a missing callback would also
    // lose the analytics event below.
    if (m_onSave)
        m_onSave(chosen);
    m_analytics.capture(QStringLiteral("app_picker_saved"), {{QStringLiteral("app_count"), int(chosen.size())}});
}

void AppPickerViewModel::cancel()
{
    m_analytics.capture(QStringLiteral("app_picker_cancelled"));
}
