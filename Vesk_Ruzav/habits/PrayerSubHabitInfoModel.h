#pragma once

#include "habits/HabitModels.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct HabitEnvironment;

// The info sheet of one prayer sub-habit: its title and cards, the Arabic wordings with the explanatory
// texts of PrayerSubHabits. The texts are read again whenever the application's language changes, so an
// open sheet follows it. Records the sheet's opening and its "Done". GUI thread only.
class PrayerSubHabitInfoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The sub-habit's raw value ("prayed_in_masjid", ...).
    Q_PROPERTY(QString subHabitType READ subHabitType WRITE setSubHabitType NOTIFY subHabitTypeChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    // One map per card, in order, each with `kind`:
    //   "hadith": arabic, english, reference;  "dhikr": arabic, english, count;
    //   "verse": opening, arabic, reference;   "translation": english.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY textsChanged)
    // The note under the adhkar ("" for the other sub-habits).
    Q_PROPERTY(QString note READ note NOTIFY textsChanged)

public:
    explicit PrayerSubHabitInfoModel(QObject* parent = nullptr); // the installed environment
    explicit PrayerSubHabitInfoModel(HabitEnvironment* environment, QObject* parent = nullptr);

    QString subHabitType() const;
    void setSubHabitType(const QString& rawValue);
    QString title() const { return m_title; }
    QVariantList cards() const { return m_cards; }
    QString note() const { return m_note; }

    // The sheet was shown / "Done" was clicked.
    Q_INVOKABLE void opened();
    Q_INVOKABLE void done();

signals:
    void subHabitTypeChanged();
    void textsChanged();

private:
    void rebuild();

    HabitEnvironment* m_environment = nullptr;
    std::optional<PrayerSubHabitType> m_type;
    QString m_title;
    QVariantList m_cards;
    QString m_note;
};
