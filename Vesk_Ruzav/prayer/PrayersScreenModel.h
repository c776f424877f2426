#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class LiveCountdownModel;
class PrayerTimeService;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// What the Prayers screen reads of the prayer-time service and asks of it. `changed` follows any change
// of the settings, the month table, `isLocating` or `locationError`. over() reads a PrayerTimeService.
class PrayerScreenSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<PrayerSettings> settings() const = 0;
    virtual QList<HijriMonth> months() const = 0;
    virtual bool isLocating() const = 0;
    virtual QString locationError() const = 0;
    virtual void detectLocation() = 0;
    virtual QCoro::Task<void> refreshHijriFeed() = 0;

    static std::unique_ptr<PrayerScreenSource> over(PrayerTimeService& service);

signals:
    void changed();
};

// The Prayers screen: for the saved place, the hero (the date line, the title of the window in force or
// of the one the user picked, a countdown and the next prayer), today's prayer windows on the day's
// rail, and while no place is saved the location card. The schedule is built anew at the start of every
// minute (a timer on the clock to the next whole minute) and whenever the service publishes a change;
// every value below is derived from it and from `now`, the start of the current minute. The screen
// keeps two pieces of state of its own: the window the user picked (`preview`) and whether the settings
// sheet is shown. GUI thread only.
class PrayersScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY screenChanged)
    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY screenChanged)
    Q_PROPERTY(bool isLocating READ isLocating NOTIFY screenChanged)
    // The localisation key of the last location failure ("" for none).
    Q_PROPERTY(QString locationError READ locationError NOTIFY screenChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY screenChanged)
    // A running count of the changes of the previewed window, for the hero's transition.
    Q_PROPERTY(int previewChanges READ previewChanges NOTIFY screenChanged)
    // The hero's date line, title and columns are shown (a schedule and a shown moment exist).
    Q_PROPERTY(bool heroVisible READ heroVisible NOTIFY screenChanged)
    // The date line: the Hijri date (drawn bold), then "  ·  " and the civil date.
    Q_PROPERTY(QString hijriDateText READ hijriDateText NOTIFY screenChanged)
    Q_PROPERTY(QString civilDateText READ civilDateText NOTIFY screenChanged)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY screenChanged)
    // The shown moment's waqt title ("Fajr", "Prohibited Time", ...; localised), "" when there is none.
    Q_PROPERTY(QString title READ title NOTIFY screenChanged)
    // The case name of the shown moment's waqt for the hero's picture, "" for none.
    Q_PROPERTY(QString backgroundWaqt READ backgroundWaqt NOTIFY screenChanged)
    // The first column: "time", "endsIn", "startsIn" or "" for none, with its label key.
    Q_PROPERTY(QString firstColumn READ firstColumn NOTIFY screenChanged)
    Q_PROPERTY(QString firstLabelKey READ firstLabelKey NOTIFY screenChanged)
    // The previewed window's "<start> – <end>".
    Q_PROPERTY(QString timeRangeText READ timeRangeText NOTIFY screenChanged)
    Q_PROPERTY(LiveCountdownModel* countdown READ countdown CONSTANT)
    Q_PROPERTY(bool showNext READ showNext NOTIFY screenChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY screenChanged)
    Q_PROPERTY(QString nextTimeText READ nextTimeText NOTIFY screenChanged)
    // Today's rows, each a map of PrayerRow::toVariant().
    Q_PROPERTY(QVariantList rows READ rows NOTIFY screenChanged)
    Q_PROPERTY(bool showCityButton READ showCityButton NOTIFY screenChanged)
    Q_PROPERTY(QString cityLabel READ cityLabel NOTIFY screenChanged)
    // The language of the settings (the dates' and times' locale), "" without a schedule.
    Q_PROPERTY(QString displayLanguage READ displayLanguage NOTIFY screenChanged)
    // The prayer settings sheet of this module, empty while the module has none.
    Q_PROPERTY(QUrl settingsSheetUrl READ settingsSheetUrl CONSTANT)

public:
    using ScheduleBuilder = std::function<PrayerSchedule(const PrayerSettings& settings,
                                                         const QList<HijriMonth>& months, qint64 now,
                                                         const QTimeZone& fallbackZone)>;

    // The screen made by QML: PrayerTimeService::shared() and the installed clock; without either it
    // shows the location card and keeps no timer.
    explicit PrayersScreenModel(QObject* parent = nullptr);
    // `build` defaults to PrayerSchedule::build.
    PrayersScreenModel(std::unique_ptr<PrayerScreenSource> source, platform::Clock& clock,
                       ScheduleBuilder build = {}, QObject* parent = nullptr);
    ~PrayersScreenModel() override;

    // The clock of the screens made by QML; the composition root installs it (null to remove).
    static void installClock(platform::Clock* clock);

    bool hasSettings() const;
    bool hasSchedule() const { return m_schedule.has_value(); }
    bool isLocating() const;
    QString locationError() const;
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);
    bool isPreviewing() const { return m_preview.has_value(); }
    int previewChanges() const { return m_previewChanges; }
    bool heroVisible() const;
    QString hijriDateText() const;
    QString civilDateText() const;
    QString dateLine() const;
    QString title() const;
    QString backgroundWaqt() const;
    QString firstColumn() const;
    QString firstLabelKey() const;
    QString timeRangeText() const;
    LiveCountdownModel* countdown() const { return m_countdown.get(); }
    bool showNext() const;
    QString nextTitle() const;
    QString nextTimeText() const;
    QVariantList rows() const;
    bool showCityButton() const;
    QString cityLabel() const;
    QString displayLanguage() const;
    static QUrl settingsSheetUrl();

    // The derived values, for the view and for tests.
    qint64 now() const { return m_now; }
    const std::optional<PrayerSchedule>& schedule() const { return m_schedule; }
    const std::optional<PrayerMoment>& preview() const { return m_preview; }
    std::optional<PrayerMoment> currentMoment() const;
    std::optional<PrayerMoment> currentPrayer() const;
    std::optional<PrayerMoment> nextPrayer() const;
    std::optional<PrayerMoment> shownMoment() const;
    QList<PrayerMoment> todaysList() const;

    // A tap on today's row at `index`: the previewed or the current prayer's row clears the preview,
    // any other row becomes the preview.
    Q_INVOKABLE void tapRow(int index);
    Q_INVOKABLE void backToNow();
    Q_INVOKABLE void openSettings() { setShowSettings(true); }
    Q_INVOKABLE void detectLocation();
    // The screen was shown or hidden: while shown it brings the Hijri month table up to date once.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_shown; }

signals:
    void screenChanged();
    void showSettingsChanged();

private:
    void rebuild();
    void armMinuteTick();
    QCoro::Task<void> refreshWhileShown(quint64 appearance);
    void updateCountdown();
    void setPreview(std::optional<PrayerMoment> preview);

    std::unique_ptr<PrayerScreenSource> m_source;
    platform::Clock* m_clock = nullptr;
    ScheduleBuilder m_build;
    std::unique_ptr<platform::Timer> m_minuteTick;
    std::unique_ptr<LiveCountdownModel> m_countdown;
    qint64 m_now = 0;
    std::optional<PrayerSchedule> m_schedule;
    std::optional<PrayerMoment> m_preview;
    int m_previewChanges = 0;
    bool m_showSettings = false;
    bool m_shown = false;
    quint64 m_appearance = 0;
};
