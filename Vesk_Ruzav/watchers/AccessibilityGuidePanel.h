#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccessibilityPermissionManager;
class QQmlEngine;

namespace platform {
class Clock;
class DesktopSettingsOpener;
class Timer;
class WindowList;
class Workspace;
} // namespace platform

// The guide that shows how to give this application the accessibility permission: it opens the
// system settings at the accessibility list and keeps a transparent, floating panel docked over the
// lower right of the settings window, with a card the user drags into the list above it and a hand
// that demonstrates the gesture.
//
// While open, a 0.25-second tick re-docks the panel to the settings window, hides it while that window
// cannot be seen, closes the guide after 32 ticks in a row without the window, and closes it as soon
// as the permission is held. The panel is made at show and dropped at close. GUI thread only.
class AccessibilityGuidePanel : public QObject {
    Q_OBJECT
    // What the guide view shows.
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QUrl bundleUrl READ bundleUrl CONSTANT)
    Q_PROPERTY(QUrl iconSource READ iconSource CONSTANT)

public:
    static constexpr QSizeF panelSize{512, 393};
    static constexpr std::chrono::milliseconds trackInterval{250};
    static constexpr int missesBeforeClosing = 32;
    // A settings window must be larger than this in both directions to be docked to.
    static constexpr qreal smallestSettingsSide = 300;
    // The panel's right edge this far inside the window's right edge, its bottom edge this far above
    // the window's bottom edge.
    static constexpr qreal dockRightInset = 46;
    static constexpr qreal dockBottomInset = 18;
    static constexpr const char* systemSettingsBundleID = "com.apple.systempreferences";
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/Watchers/qml/AccessibilityGuideWindow.qml";
    static constexpr const char* iconProviderName = "vesk-guide-icon";
    static constexpr const char* fallbackAppName = "Vesk Redav";

    // One screen in Qt's global coordinates (top-left origin, y down): its whole frame and the part
    // left for windows (no panels or docks).
    struct Screen {
        QRectF frame;
        QRectF visibleFrame;
    };
    struct ScreenLayout {
        // In the system's order; the first is the primary screen, whose top left is the origin of the
        // window list's coordinates.
        QList<Screen> screens;
        // The screen of the window that takes keyboard input, when there is one.
        std::optional<Screen> mainScreen;
    };
    using ScreenLayoutSource = std::function<ScreenLayout()>;

    // `workspace` tells which processes are the system settings, `windowList` where their windows are;
    // `permissions` tells when the guide is no longer needed. `mainBundlePath` is this application's
    // bundle (empty outside a bundle): its name is shown and its address is what the card drags.
    AccessibilityGuidePanel(const platform::Workspace& workspace, const platform::WindowList& windowList,
                            platform::Clock& clock, const AccessibilityPermissionManager& permissions,
                            const QString& mainBundlePath, QObject* parent = nullptr);
    ~AccessibilityGuidePanel() override;
    AccessibilityGuidePanel(const AccessibilityGuidePanel&) = delete;
    AccessibilityGuidePanel& operator=(const AccessibilityGuidePanel&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AccessibilityGuidePanel* shared();
    static void setShared(AccessibilityGuidePanel* instance);

    // What opens the desktop's accessibility settings (must outlive the guide); until one is installed,
    // show opens nothing.
    void setDesktopSettings(platform::DesktopSettingsOpener* opener);
    // Where ticks read the screens; currentScreenLayout unless replaced.
    void setScreenLayoutSource(ScreenLayoutSource source);

    // Opens the desktop's accessibility settings, makes the panel when there is none (an open one is kept), restarts the
    // docking ticks and runs one at once. The panel appears only once a tick finds the settings window.
    Q_INVOKABLE void show();
    // Stops the ticks and drops the panel; nothing on a closed guide.
    Q_INVOKABLE void close();
    // One docking tick.
    void track();

    bool isOpen() const { return m_window != nullptr; }
    bool isShown() const;
    int missedTicks() const { return m_missedTicks; }
    // The panel while the guide is open.
    QQuickWindow* window() const { return m_window; }

    QString appName() const { return m_appName; }
    QUrl bundleUrl() const;
    QUrl iconSource() const;

    // The frame, in the window list's coordinates, of the frontmost on-screen ordinary window (layer 0)
    // of a running settings process that is larger than 300 points both ways; nothing without one.
    static std::optional<QRectF> systemSettingsWindowFrame(const platform::Workspace& workspace,
                                                           const platform::WindowList& windowList);
    // The panel's frame for the settings window `settingsFrame` on a screen whose visible frame is
    // `visibleFrame` (both global): docked by the insets, kept inside the visible frame; on a visible
    // frame narrower (lower) than the panel, it starts at the left (bottom) edge.
    static QRectF guidePanelFrame(const QRectF& settingsFrame, const QRectF& visibleFrame,
                                  const QSizeF& size = panelSize);
    // The panel's frame for a settings window given in the window list's coordinates: on the first
    // screen the window overlaps, else the main screen, else at the origin. Nothing without screens.
    static std::optional<QRectF> panelFrameFor(const QRectF& windowListFrame, const ScreenLayout& layout);
    // The screens now, as QGuiApplication reports them (the primary first).
    static ScreenLayout currentScreenLayout();
    // The name the guide shows: the bundle's display name, else its name (each preferring the
    // localised value), when text; else "Vesk Redav".
    static QString appNameOfBundle(const QString& bundlePath);

private:
    bool ensureWindow();
    void missed();

    const platform::Workspace& m_workspace;
    const platform::WindowList& m_windowList;
    platform::Clock& m_clock;
    const AccessibilityPermissionManager& m_permissions;
    const QString m_bundlePath;
    const QString m_appName;
    platform::DesktopSettingsOpener* m_desktopSettings = nullptr;
    ScreenLayoutSource m_screens;

    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<platform::Timer> m_trackTimer;
    int m_missedTicks = 0;
};
