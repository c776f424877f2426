#pragma once

#include "platform/TrialCommands.h"
#include "platform/UserNotifications.h"
#include "prayer/CityDatabase.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PrayerServices;

namespace platform {
class Platform;
class Timer;
} // namespace platform

// The prayer commands of a trial run, acting on the running application's prayer services:
//
//   prayer-search <text>              prints the first cities found ("1. Karachi, Pakistan (PK) 24.86, 67.01")
//   prayer-pick <n>                   picks the n-th city of the last search in a settings sheet over the
//                                     service (the city's own time zone) and prints the saved settings
//   prayer-windows                    prints today's windows in the place's zone ("fajr 05:31–06:48")
//   prayer-reminders <sound> [waqt,...]
//                                     applies the reminders' set-up choice and prints how many prayer
//                                     reminders are pending and the next one (identifier, local time)
//   prayer-state                      prints the current and next prayer, the prayer notifications delivered
//                                     and the adhans played so far
//   prayer-widget-start [small|medium]
//                                     starts the widget program on the trial's clock file and relays its lines
//   prayer-widget-sync                writes the trial clock's now to that file and waits (10 s at most) until
//                                     the widget prints a line
//
// The widget program is ended with the run.
class TrialPrayerCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    struct Reach {
        // The running application's platform (null before it starts).
        std::function<platform::Platform*()> platform;
        // The running application's prayer services (null before it starts).
        std::function<PrayerServices*()> services;
        // The running application's notification centre (null before it starts).
        std::function<platform::UserNotificationCenter*()> notifications;
        // The adhans the application has played so far, in order (empty: none known).
        std::function<QStringList()> adhansPlayed;
        // The folder of the widget's clock file (empty: the platform's Application Support).
        QString root;
    };

    static constexpr int listedCities = 5;
    static constexpr const char* widgetClockFileName = "prayer-widget-clock";
    static constexpr std::chrono::seconds widgetSyncLimit{10};

    explicit TrialPrayerCommands(Reach reach, QObject* parent = nullptr);
    ~TrialPrayerCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

    // "1. Karachi, Pakistan (PK) 24.86, 67.01".
    static QString cityLine(int number, const CitySearchResult& city);
    // The widget program inside the application bundle.
    static QString widgetProgram(const QString& mainBundlePath);

private:
    void search(const QString& text);
    void pick(int number);
    void windows();
    void reminders(const QStringList& arguments);
    void state();
    void startWidget(const QString& family);
    void syncWidget(std::function<void()> done);
    void relayWidgetOutput();
    void writeWidgetClock();
    QString clockFilePath() const;

    Reach m_reach;
    QList<CitySearchResult> m_results;
    QPointer<QProcess> m_widget;
    QByteArray m_widgetBuffer;
    std::function<void()> m_syncDone;
    std::unique_ptr<platform::Timer> m_syncLimit;
    // The running application's platform; only while it runs (every command checks the services first).
    platform::Platform& platformNow() const { return *m_reach.platform(); }
};
