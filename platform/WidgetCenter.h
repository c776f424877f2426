#pragma once

#include <QDBusConnection>
#include <QMutex>

#include <optional>

namespace platform {

// Asks the desktop widgets to build their timelines again (after the application wrote a document they
// show). No widget kind is named: every widget reloads.
class WidgetCenter {
public:
    virtual ~WidgetCenter() = default;
    virtual void reloadAllTimelines() = 0;
};

// Emits the session-bus signal the prayer widget listens to: path "/com/quorle/veskruzav/mac/PrayerWidget",
// interface "com.quorle.veskruzav.mac.WidgetCenter", member "ReloadAllTimelines", no arguments. Without a
// session bus nothing is sent (the widget also watches the shared folder itself).
class DBusWidgetCenter final : public WidgetCenter {
public:
    static constexpr const char* objectPath = "/com/quorle/veskruzav/mac/PrayerWidget";
    static constexpr const char* interfaceName = "com.quorle.veskruzav.mac.WidgetCenter";
    static constexpr const char* signalName = "ReloadAllTimelines";

    // The session bus.
    DBusWidgetCenter();
    // A given connection (a test's private bus).
    explicit DBusWidgetCenter(QDBusConnection connection);

    void reloadAllTimelines() override;

private:
    std::optional<QDBusConnection> m_connection;
};

// Reloads nothing: counts the requests. Used by tests and trial runs.
class RecordingWidgetCenter final : public WidgetCenter {
public:
    void reloadAllTimelines() override;
    int reloadCount() const;

private:
    mutable QMutex m_mutex;
    int m_reloads = 0;
};

} // namespace platform
