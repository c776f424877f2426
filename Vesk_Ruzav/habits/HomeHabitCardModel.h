#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct HabitEnvironment;

// The home screen's habit card: today's (completed, total) of the tracked habits, read from the store on
// every refresh, and what the card says for them (the message, the call to action, the arrow, the green
// or blue accent). GUI thread only.
class HomeHabitCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int completed READ completed NOTIFY countsChanged)
    Q_PROPERTY(int total READ total NOTIFY countsChanged)

public:
    // The texts and look of a pair of counts.
    struct Band {
        QString message;       // text key of the second line
        QString callToAction;  // text key of the bottom line
        bool showsArrow = false;
        bool isGreen = false;
        double progress = 0;   // 0...1, the ring's fill
    };
    static Band band(int completed, int total);

    explicit HomeHabitCardModel(QObject* parent = nullptr); // the installed environment
    explicit HomeHabitCardModel(HabitEnvironment* environment, QObject* parent = nullptr);

    int completed() const { return m_completed; }
    int total() const { return m_total; }

    // Reads today's counts again.
    Q_INVOKABLE void refresh();
    // The band of any counts, for the card: message, callToAction, showsArrow, isGreen, progress.
    Q_INVOKABLE QVariantMap bandOf(int completed, int total) const;

signals:
    void countsChanged();

private:
    HabitEnvironment* m_environment = nullptr;
    int m_completed = 0;
    int m_total = 0;
};
