#pragma once

#include "PrayerTimeline.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace platform {
class Clock;
class Timer;
} // namespace platform

class QDBusConnection;

// What the widget shows, for QML: it holds the timeline, steps to the entry whose date has come on the
// clock, asks for a new timeline at the timeline's reload date, when the shared folder changes and when
// the application asks for it, and derives from the entry shown what the two families draw. The
// countdown's relative text is redrawn each time its value changes (once a minute). GUI thread only.
class PrayerWidgetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget program")
    // "small" or "medium".
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY familyChanged)
    Q_PROPERTY(bool small READ isSmall NOTIFY familyChanged)
    // Drawn in the dark appearance (the desktop's scheme).
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY darkChanged)

    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY entryChanged)
    Q_PROPERTY(QString promptText READ promptText NOTIFY entryChanged)
    Q_PROPERTY(QString language READ language NOTIFY entryChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY entryChanged)
    Q_PROPERTY(QString hijriText READ hijriText NOTIFY entryChanged)
    Q_PROPERTY(QString cityLabel READ cityLabel NOTIFY entryChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY entryChanged)
    Q_PROPERTY(QString title READ title NOTIFY entryChanged)
    // "Waqt ends in" or "Waqt starts in" (localised), empty with neither a current nor a next waqt.
    Q_PROPERTY(QString countdownKey READ countdownKey NOTIFY entryChanged)
    // The key, a blank and the time left until the target.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    Q_PROPERTY(bool showNextLine READ showNextLine NOTIFY entryChanged)
    Q_PROPERTY(QString nextLineText READ nextLineText NOTIFY entryChanged)
    // One map per column of the day strip: title, time, current (bool), next (bool), waqt (its name).
    Q_PROPERTY(QVariantList dayColumns READ dayColumns NOTIFY entryChanged)
    // The background picture's waqt (the current one's name, "" for none) and set ("Small" or "").
    Q_PROPERTY(QString backgroundWaqt READ backgroundWaqt NOTIFY entryChanged)
    Q_PROPERTY(QString backgroundSet READ backgroundSet NOTIFY familyChanged)

public:
    PrayerWidgetModel(const prayerwidget::PrayerTimelineProvider& provider, platform::Clock& clock,
                      QObject* parent = nullptr);
    ~PrayerWidgetModel() override;

    // Reads the first timeline and starts following the clock and the shared folder.
    void start();
    // Asks for a new timeline now.
    Q_INVOKABLE void reload();
    // Asks for a new timeline when the application's widget centre sends "ReloadAllTimelines" on `bus`.
    bool listenForReloads(QDBusConnection bus);

    QString family() const { return m_family; }
    void setFamily(const QString& family);
    bool isSmall() const { return m_family == QLatin1String("small"); }
    bool isDark() const { return m_dark; }
    void setDark(bool dark);

    const prayerwidget::PrayerTimeline& timeline() const { return m_timeline; }
    const prayerwidget::PrayerEntry& entry() const { return m_entry; }
    std::optional<PrayerMoment> current() const { return m_current; }
    std::optional<PrayerMoment> next() const { return m_next; }

    bool hasSchedule() const { return m_entry.schedule.has_value(); }
    QString promptText() const;
    QString language() const;
    bool rightToLeft() const;
    QString hijriText() const;
    QString cityLabel() const;
    QString symbol() const;
    QString title() const;
    QString countdownKey() const;
    QString countdownText() const;
    bool showNextLine() const;
    QString nextLineText() const;
    QVariantList dayColumns() const;
    QString backgroundWaqt() const;
    QString backgroundSet() const { return isSmall() ? QStringLiteral("Small") : QString(); }
    // A text of the widget in the shown entry's language.
    Q_INVOKABLE QString text(const QString& key) const;

    // One line naming what is shown: "[PrayerWidget] <family> <shown waqt or none> <ends|starts> <HH:mm>
    // next <waqt or none> <HH:mm>", or "[PrayerWidget] <family> no place" without a schedule.
    QString summaryLine() const;

signals:
    void familyChanged();
    void darkChanged();
    void entryChanged();
    void countdownChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void reloadFromBus();

private:
    void step();
    // Shows the entry (or asks for the timeline) that the clock has reached, when a timer came late.
    void catchUp();
    void show(const prayerwidget::PrayerEntry& entry);
    void scheduleCountdown();
    void watchFolder();
    qint64 nowSeconds() const;
    std::unique_ptr<platform::Timer> timerAt(qint64 instant, std::function<void()> fire);
    QTimeZone zone() const;
    QString timeText(qint64 t) const;
    std::optional<qint64> countdownTarget() const;

    const prayerwidget::PrayerTimelineProvider& m_provider;
    platform::Clock& m_clock;
    QString m_family = QStringLiteral("medium");
    bool m_dark = false;
    prayerwidget::PrayerTimeline m_timeline;
    prayerwidget::PrayerEntry m_entry;
    bool m_hasEntry = false;
    std::optional<PrayerMoment> m_current;
    std::optional<PrayerMoment> m_next;
    QFileSystemWatcher m_watcher;
    std::unique_ptr<platform::Timer> m_entryTimer;
    std::unique_ptr<platform::Timer> m_reloadTimer;
    std::unique_ptr<platform::Timer> m_countdownTimer;
    std::unique_ptr<platform::Timer> m_catchUpTimer;
};
