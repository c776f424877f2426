#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

// The emergency quit's countdown panel: a small frameless window above every other window, at the top
// centre of the screen, showing a CountdownCard ("Vesk Redav quits in" and the time left) with the
// button that keeps protection on. It never takes the focus from the application in front. The window is
// made at the first show and kept. GUI thread only.
class EmergencyQuitPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel is made by the emergency quit's presenter.")
    Q_PROPERTY(double remaining READ remaining NOTIFY remainingChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY remainingChanged)

public:
    // The panel's top edge this far below the top of the screen's usable area.
    static constexpr int topInset = 24;
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/Lock/qml/EmergencyQuitWindow.qml";

    // The usable area (no panels or docks) of the screen the panel goes on; none without screens.
    using ScreenAreaSource = std::function<std::optional<QRect>()>;

    // `engine` makes the window and must outlive the panel.
    explicit EmergencyQuitPanel(QQmlEngine& engine, QObject* parent = nullptr);
    ~EmergencyQuitPanel() override;

    // What the card's button runs; nothing until set.
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    // mainScreenArea unless replaced.
    void setScreenAreaSource(ScreenAreaSource source) { m_screenArea = std::move(source); }

    // Shows the panel with `remaining` seconds, or updates it, places it and brings it to the front.
    void show(double remaining);
    void hide();
    bool isShown() const;
    // The window once the first show has made it.
    QQuickWindow* window() const { return m_window.get(); }

    double remaining() const { return m_remaining; }
    QString timeText() const;

    // The card's button.
    Q_INVOKABLE void cancel();

    // The frame of a panel of `size` on a screen whose usable area is `area`: centred across it, its top
    // `topInset` below the area's top.
    static QRect frameOn(const QSize& size, const QRect& area);
    // The usable area of the screen of the focus window, else of the primary screen; none without screens.
    static std::optional<QRect> mainScreenArea();
    // A window of the lock module from `url`, given `owner` as its `ownerProperty`, with an alpha channel
    // for its rounded corners; none (and one console line naming `what`) when it cannot be made.
    static std::unique_ptr<QQuickWindow> createWindow(QQmlEngine& engine, const QUrl& url, const QString& ownerProperty,
                                                      QObject* owner, const QString& what);

signals:
    void remainingChanged();

private:
    bool ensureWindow();

    QQmlEngine& m_engine;
    std::function<void()> m_onCancel;
    ScreenAreaSource m_screenArea;
    std::unique_ptr<QQuickWindow> m_window;
    double m_remaining = 0;
};
