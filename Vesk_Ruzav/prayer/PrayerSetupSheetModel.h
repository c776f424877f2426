#pragma once

#include "prayer/PrayerNotificationSettings.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class MacModalPresenter;
class QJSEngine;
class QQmlComponent;
class QQmlEngine;

// The one-time card that offers prayer reminders once a place is chosen: the prayers to be reminded of
// (Fajr, Dhuhr, Asr, Maghrib and Isha to start with), one sound for all of them, "Turn On Notifications"
// and "Not Now". Nothing is stored until the user turns reminders on; every other way out only closes
// the card. GUI thread only.
class PrayerSetupSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The set-up card's model is made by PrayerSetupSheetPresenter.")

    Q_PROPERTY(QString city READ city CONSTANT)
    // Not localised: the same text in every language.
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    // One row per prayer in card order: {waqt (case name), title (key), icon, selected}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY selectionChanged)
    Q_PROPERTY(int soundIndex READ soundIndex NOTIFY soundChanged)
    Q_PROPERTY(QString soundLabel READ soundLabel NOTIFY soundChanged)
    Q_PROPERTY(QStringList soundLabels READ soundLabels CONSTANT)
    // "Turn On Notifications" is enabled, and drawn on its gradient, while a prayer is selected;
    // otherwise it is disabled on appGreen at 40 %.
    Q_PROPERTY(bool canTurnOn READ canTurnOn NOTIFY selectionChanged)

public:
    struct Environment {
        // The planner's applySetupChoice: stores the choice and re-plans.
        std::function<void(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound)> applySetupChoice;
        // Removes the card.
        std::function<void()> dismiss;
    };

    static QSet<PrayerReminderWaqt> defaultSelection();

    PrayerSetupSheetModel(QString city, Environment environment, QObject* parent = nullptr);
    ~PrayerSetupSheetModel() override;

    QString city() const { return m_city; }
    QString explanation() const;
    QVariantList rows() const;
    const QSet<PrayerReminderWaqt>& selected() const { return m_selected; }
    PrayerReminderSound sound() const { return m_sound; }
    int soundIndex() const { return int(m_sound); }
    QString soundLabel() const;
    QStringList soundLabels() const;
    bool canTurnOn() const { return !m_selected.isEmpty(); }

    Q_INVOKABLE void setSelected(int row, bool on);
    Q_INVOKABLE void setSound(int index);
    // Applies the choice, then closes the card. Nothing while no prayer is selected.
    Q_INVOKABLE void turnOn();
    // "Not Now", the close button: closes the card and stores nothing.
    Q_INVOKABLE void decline();

signals:
    void selectionChanged();
    void soundChanged();

private:
    QString m_city;
    Environment m_environment;
    QSet<PrayerReminderWaqt> m_selected;
    PrayerReminderSound m_sound = PrayerReminderSound::adhanMakkah;
};

// Shows the set-up card over the window through the kit's card stack, under one identifier for the whole
// process, so that presenting again replaces the card. A click on the backdrop and Escape decline, as
// the card's own buttons do. The card's content reaches its model through this singleton's `model`.
class PrayerSetupSheetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(PrayerSetupSheetModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(QString cardId READ cardIdText CONSTANT)

public:
    struct Environment {
        // The engine of the window whose card stack shows the card.
        QQmlEngine* engine = nullptr;
        // The card stack; null: the shared one.
        MacModalPresenter* cards = nullptr;
        std::function<void(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound)> applySetupChoice;
    };

    // The card's size inside the kit's 800 by 700 card layer.
    static constexpr int cardWidth = 460;
    static constexpr int cardHeight = 640;

    explicit PrayerSetupSheetPresenter(Environment environment, QObject* parent = nullptr);
    ~PrayerSetupSheetPresenter() override;

    static PrayerSetupSheetPresenter* shared();
    static void setShared(PrayerSetupSheetPresenter* instance);
    // The QML singleton: the shared instance.
    static PrayerSetupSheetPresenter* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The card's identifier, a random one made on first use and kept for the process.
    static QUuid cardId();
    static QString cardIdText();

    PrayerSetupSheetModel* model() const { return m_model; }

    // Shows the card for the place's label, with the default selection and the Makkah adhan.
    void present(const QString& city);
    // Removes the card.
    Q_INVOKABLE void dismiss();

signals:
    void modelChanged();

private:
    MacModalPresenter* cards() const;

    Environment m_environment;
    QPointer<PrayerSetupSheetModel> m_model;
    QPointer<QQmlComponent> m_layer;
};
