#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// A short confirmation shown at the top of the main window for 2.5 seconds ("Settings updated" after a
// restriction download changed the organisation's or the parent's settings). `show` sets the text key and
// starts the 2.5 seconds afresh; the clock's timer clears it, also while a menu is open. The message is
// the key's text in the interface language (the key itself without a translation); empty while no toast
// shows. SyncToastOverlay shows it. GUI thread.
class SyncToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    static constexpr std::chrono::milliseconds showTime{2500};
    static constexpr const char* settingsUpdated = "Settings updated";

    explicit SyncToast(platform::Clock& clock, QObject* parent = nullptr);
    ~SyncToast() override;

    // The composition root's instance; until one is installed, one on the system clock made on first use.
    static SyncToast& shared();
    static void setShared(SyncToast* instance);
    // The QML singleton: the shared instance.
    static SyncToast* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QString message() const;
    const QString& key() const { return m_key; }
    bool isShowing() const { return !m_key.isEmpty(); }

    Q_INVOKABLE void show(const QString& key);

signals:
    void messageChanged();

private:
    platform::Clock& m_clock;
    QString m_key;
    std::unique_ptr<platform::Timer> m_timer;
};
