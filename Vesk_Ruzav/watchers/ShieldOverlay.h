#pragma once

#include "blocking/BlockReason.h"
#include "blocking/ShieldPresenter.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtWebEngineCore/qwebenginenavigationrequest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;


namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// The shield page's side of the shield window: the object behind the page's "shield" message handler
// (published to the page through the web channel) and the judge of every navigation in the window.
// postMessage is the one method it offers the page; the navigation judge is private.
class ShieldBridge : public QObject {
    Q_OBJECT
public:
    // `onClose` runs, from the event loop, after each message of the page.
    explicit ShieldBridge(std::function<void()> onClose, QObject* parent = nullptr);

    // Whether the window lets a navigation go ahead: only the application's own loads and reloads,
    // in the main frame. A followed link, a form, back or forward, a redirect, a navigation the page's
    // script starts, a sub-frame: cancelled.
    static bool allowsNavigation(QWebEngineNavigationRequest::NavigationType type, bool isMainFrame);

    // The page's message to the "shield" handler; its body is not read.
    Q_INVOKABLE void postMessage(const QJsonValue& body);

private slots:
    // Connected to the web view's navigationRequested.
    void judgeNavigation(QWebEngineNavigationRequest* request);

private:
    std::function<void()> m_onClose;
};

// The one shield window: a frameless window above every other window that shows the shield page over
// what is blocked, and hides itself after six seconds or when the page asks. The window, its web view
// and the bridge are made at the first show and then kept for the life of the process. GUI thread only.
class ShieldOverlay : public QObject, public ShieldPresenter {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds dismissDelay{6};
    static constexpr const char* windowUrl = "qrc:/qt/qml/VeskRuzav/Watchers/qml/ShieldWindow.qml";
    // The page among the bundle's resources, and its built-in copy for runs outside a bundle.
    static constexpr const char* pageFileName = "shield.html";
    static constexpr const char* builtInPageUrl = "qrc:/qt/qml/VeskRuzav/Watchers/resources/shield.html";
    // The standard-defaults string of the application language.
    static constexpr const char* languageKey = "language";

    // The screens as the window system reports them, in top-left-origin global coordinates.
    struct ScreenLayout {
        // In the system's order; the first is the primary screen, whose top left is the origin of
        // the coordinates targets are given in.
        QList<QRect> screens;
        // The screen of the window that takes keyboard input, when there is one.
        std::optional<QRect> mainScreen;
        QPoint mouse;
    };
    using ScreenLayoutSource = std::function<ScreenLayout()>;
    // Counts one block (subject, reason); called first by every show.
    using BlockRecorder = std::function<void(const QString& subject, BlockReason reason)>;

    // `standardDefaults` hold the application language; `mainBundlePath` is the bundle the page is
    // read from (empty outside a bundle: the built-in copy serves).
    ShieldOverlay(platform::Clock& clock, platform::Defaults& standardDefaults, QString mainBundlePath,
                  QObject* parent = nullptr);
    ~ShieldOverlay() override;

    // The composition root's instance (nullptr until it installs one).
    static ShieldOverlay* shared();
    static void setShared(ShieldOverlay* instance);

    // Until a recorder is installed, shows count nothing.
    void setBlockRecorder(BlockRecorder recorder);
    // Where shows read the screens; currentScreenLayout unless replaced.
    void setScreenLayoutSource(ScreenLayoutSource source);

    // Shows the shield page for `subject` and `reason` over `targetFrame` without taking focus from the
    // blocked application, or, without a usable frame, over the whole screen under the mouse, taking
    // focus. A show while the shield is up replaces the page, moves the window and restarts the six
    // seconds.
    void show(const QString& subject, BlockReason reason, std::optional<QRectF> targetFrame, bool forApp) override;
    void dismiss() override;

    bool isShown() const;
    // The shield window once the first show has made it.
    QQuickWindow* window() const { return m_window; }
    // The address of the last page loaded; empty when none was.
    QUrl pageAddress() const { return m_pageAddress; }

    // The screens now: QGuiApplication's screens (the primary first), the screen of the focus window,
    // and the mouse position.
    static ScreenLayout currentScreenLayout();
    // The first screen that holds the mouse, else the main screen, else the first screen; with no
    // screen at all an empty rectangle at the origin.
    static QRect screenUnderMouse(const ScreenLayout& layout);
    // The window rectangle covering `target`: none without screens or when the target has no positive
    // width or height.
    static std::optional<QRect> windowRectForTarget(const QRectF& target, const ScreenLayout& layout);
    // The application language's code: the stored language, else the system's, as one of the twelve.
    static QString languageCode(const platform::Defaults& standardDefaults);
    // The page file: "<bundle>/Contents/Resources/shield.html" of a bundle (empty when the bundle has
    // none), or the built-in copy when not running from a bundle.
    static QUrl pageResource(const QString& mainBundlePath);
    // The address the window loads: `page` with `reason`, `lang`, `host` = "app" and, over a browser
    // window (forApp false), `foot` = "web", and the subject in the fragment.
    static QUrl windowPageAddress(const QUrl& page, const QString& subject, BlockReason reason, const QString& lang,
                                  bool forApp);

private:
    bool ensureWindow();
    void loadPage(const QString& subject, BlockReason reason, bool forApp);

    platform::Clock& m_clock;
    platform::Defaults& m_defaults;
    const QString m_bundlePath;
    BlockRecorder m_recordBlock;
    ScreenLayoutSource m_screens;

    std::unique_ptr<QQmlEngine> m_engine;
    ShieldBridge* m_bridge = nullptr;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_webView;
    std::unique_ptr<platform::Timer> m_dismissTimer;
    QUrl m_pageAddress;
};
