#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

// The emergency quit's alerts: a small window of our own, above the others and centred on the screen,
// with a bold message, an informative text and one or more buttons stacked under them (the first one
// the default: Return chooses it, Escape or closing the window the last). One alert at a time. GUI
// thread only.
class EmergencyQuitAlert : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The alert is made by the emergency quit's presenter.")
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QString informativeText READ informativeText NOTIFY contentChanged)
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY contentChanged)

public:
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/Lock/qml/EmergencyQuitAlertWindow.qml";
    static constexpr int width = 360;

    using ScreenAreaSource = std::function<std::optional<QRect>()>;

    // `engine` makes the window and must outlive the alert.
    explicit EmergencyQuitAlert(QQmlEngine& engine, QObject* parent = nullptr);
    ~EmergencyQuitAlert() override;

    // The usable area of the screen the alert is centred on; the panel's main screen unless replaced.
    void setScreenAreaSource(ScreenAreaSource source) { m_screenArea = std::move(source); }

    // Shows the texts (already in the user's language) and the buttons, and takes the focus. `answer`
    // receives the index of the chosen button, once. An alert still open is answered with its last
    // button first.
    void present(const QString& message, const QString& informativeText, const QStringList& buttons,
                 std::function<void(int chosen)> answer);
    // Closes the alert and answers it; an index out of range counts as the last button. Nothing when no
    // alert is open.
    Q_INVOKABLE void choose(int index);

    bool isShown() const;
    QQuickWindow* window() const { return m_window.get(); }

    QString message() const { return m_message; }
    QString informativeText() const { return m_informative; }
    QStringList buttons() const { return m_buttons; }

    // The frame of an alert of `size` centred on `area`.
    static QRect frameOn(const QSize& size, const QRect& area);

signals:
    void contentChanged();

private:
    bool ensureWindow();

    QQmlEngine& m_engine;
    ScreenAreaSource m_screenArea;
    std::unique_ptr<QQuickWindow> m_window;
    QString m_message;
    QString m_informative;
    QStringList m_buttons;
    std::function<void(int)> m_answer;
};
