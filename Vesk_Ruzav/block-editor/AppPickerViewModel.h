#pragma once

#include "mindful-pause/AppPickerModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AnalyticsManager;
class InstalledApps;

// The card for choosing applications of this Mac by bundle identifier (AppPickerView): the searchable
// list edits a draft of the caller's set, and only "Save" hands the draft back, whole. "Cancel" and
// closing the card otherwise leave the caller's set as it was. Each card opening makes a new one.
// GUI thread only.
class AppPickerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that opens the picker card")
    Q_PROPERTY(AppPickerModel* picker READ picker CONSTANT)

public:
    // `apps` is the caller's set, `onSave` takes the saved set; `ownBundleID` is never listed.
    AppPickerViewModel(InstalledApps& installedApps, std::optional<QString> ownBundleID, QSet<QString> apps,
                       std::function<void(const QSet<QString>&)> onSave, AnalyticsManager& analytics,
                       QObject* parent = nullptr);

    AppPickerModel* picker() { return &m_picker; }
    QSet<QString> draft() const { return m_picker.selectionSet(); }

    // The card was shown: "app_picker_opened".
    Q_INVOKABLE void opened();
    // Hands the draft to the caller, then "app_picker_saved" with its "app_count". The view closes the
    // card after it.
    Q_INVOKABLE void save();
    // "app_picker_cancelled"; the caller's set is not touched.
    Q_INVOKABLE void cancel();

private:
    AppPickerModel m_picker;
    std::function<void(const QSet<QString>&)> m_onSave;
    AnalyticsManager& m_analytics;
};
