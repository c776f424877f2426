#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class Clock;
class TrialClock;
} // namespace platform
namespace prayerwidget {
class PrayerTimelineProvider;
}
class PrayerWidgetModel;
class QQmlEngine;
class QQuickWindow;
class QTimer;

namespace prayerwidget {

// The program's options. The trial switches are honoured only when the environment names a root
// (VESK_ROOT), as in trial runs and tests.
struct WidgetOptions {
    QString family = QStringLiteral("medium");
    bool familyGiven = false;
    // Trial switches.
    QString trialClockFile;
    bool printEntries = false;
    QString screenshotDir;
    // Nothing with an error text for the command line.
    QString error;
};

// "--family small|medium", and with `trialsAllowed` "--trial-clock-file <path>", "--print-entries",
// "--screenshot-dir <dir>". A trial switch without trialsAllowed is an error.
WidgetOptions parseWidgetOptions(const QStringList& arguments, bool trialsAllowed);

// The instant an ISO-8601 UTC text names ("2026-03-02T10:00:00Z"), read from at most a few kilobytes of
// the file; nothing when the file or its text is not one.
std::optional<QDateTime> readTrialInstant(const QString& path);

// The widget's own small settings: its position on the desktop and its size, in one JSON file.
struct WidgetPlacement {
    std::optional<QPoint> position;
    std::optional<QString> family;

    static WidgetPlacement load(const QString& file);
    // Written whole through a temporary file and a rename; failures are ignored.
    void save(const QString& file) const;
};

// The running widget: the clock (real, or the trial clock the file names), the model over the shared
// prayer directory, and the window that shows it, frameless below other windows.
class WidgetProgram : public QObject {
    Q_OBJECT

public:
    // `sharedDirectory`: where the application writes the prayer documents; `placementFile`: the
    // widget's own settings file.
    WidgetProgram(WidgetOptions options, QString sharedDirectory, QString placementFile, QObject* parent = nullptr);
    ~WidgetProgram() override;

    // Loads the window and shows it; false when it could not be loaded.
    bool start();

    PrayerWidgetModel& model() { return *m_model; }
    QQuickWindow* window() const { return m_window.get(); }

private:
    void followTrialClockFile();
    void entryShown();
    void savePlacement();

    WidgetOptions m_options;
    QString m_placementFile;
    std::unique_ptr<platform::Clock> m_clock;
    platform::TrialClock* m_trialClock = nullptr;
    std::unique_ptr<PrayerTimelineProvider> m_provider;
    std::unique_ptr<PrayerWidgetModel> m_model;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QFileSystemWatcher m_clockFileWatcher;
    QTimer* m_placementTimer = nullptr;
    QString m_lastLine;
    int m_screenshots = 0;
};

} // namespace prayerwidget
