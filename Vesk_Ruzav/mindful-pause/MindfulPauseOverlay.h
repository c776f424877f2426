#pragma once

#include "mindful-pause/MindfulPauseViewModel.h"
#include "mindful-pause/PauseRequest.h"
#include "watchers/ShieldOverlay.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class InstalledApps;
class QQmlEngine;

namespace platform {
class Clock;
} // namespace platform

// The pause window: a frameless window above every other window that shows the pause screen for one
// pause request, over the guarded application's focused window or, without a usable frame, over the
// whole screen under the pointer, in the application's selected language. It takes the focus when
// shown. The window is made at the first show and kept; every show builds a fresh pause screen (its
// countdown and breathing start over), and a hide takes the window off the screen and releases the
// screen. The window never ends a pause itself: the two actions given with the request do, and whoever
// owns the request hides the window. A close from the window manager (Alt+F4, a close button) while a
// pause shows is taken as walking away: the window stays and the let-go action runs, so the pause always
// ends with an outcome and its owner clears it. GUI thread only.
class MindfulPauseOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pause window is made by the composition root")
    // The pause screen's model while a pause is shown; null otherwise.
    Q_PROPERTY(MindfulPauseViewModel* viewModel READ viewModel NOTIFY viewModelChanged)

public:
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/MindfulPause/qml/MindfulPauseWindow.qml";

    // `clock` runs the pause screen's countdown and breathing; `installedApps` names applications (none:
    // their keys stand for them); the ambient video is looked for in `mainBundlePath` (empty: none).
    MindfulPauseOverlay(platform::Clock& clock, InstalledApps* installedApps = nullptr, QString mainBundlePath = {},
                        QObject* parent = nullptr);
    ~MindfulPauseOverlay() override;

    // Where shows read the screens; ShieldOverlay::currentScreenLayout unless replaced.
    void setScreenLayoutSource(ShieldOverlay::ScreenLayoutSource source);

    // Shows a fresh pause screen for `request` in the window, framed to the request's window frame or the
    // screen under the pointer, brings the window to the front and activates it. The screen's let-go
    // button runs `letGo`, its continue button `continueToApp`.
    void show(const PauseRequest& request, std::function<void()> letGo, std::function<void()> continueToApp);
    // Takes the window off the screen and releases its pause screen; the window is kept.
    void hide();

    bool isShown() const;
    // The window once the first show has made it.
    QQuickWindow* window() const { return m_window.get(); }
    MindfulPauseViewModel* viewModel() const { return m_viewModel.get(); }

    // The window rectangle for a request's window frame (top-left-origin screen coordinates): the frame
    // moved onto the window system's coordinates; without a frame, or for a frame without a positive
    // width and height, the screen under the pointer (else the main screen, else the first, else an
    // empty rectangle at the origin).
    static QRect targetFrame(const std::optional<QRectF>& windowFrame, const ShieldOverlay::ScreenLayout& layout);

signals:
    void viewModelChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ensureWindow();
    void replaceViewModel(std::unique_ptr<MindfulPauseViewModel> next);

    platform::Clock& m_clock;
    InstalledApps* m_installedApps;
    const QString m_bundlePath;
    ShieldOverlay::ScreenLayoutSource m_screens;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<MindfulPauseViewModel> m_viewModel;
};
