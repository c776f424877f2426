/*
 * Puts the shield page in one reusable window and takes it down again. A show records the block,
 * turns the target into a window rectangle, creates the window if needed, loads the page and
 * starts the dismiss timer. The timer and the page's message, which arrives through ShieldBridge,
 * both end in dismiss(), which only hides the window. The bridge also answers the web view's
 * navigation requests, so an address set or reloaded by loadPage must be of a type that
 * allowsNavigation accepts.
 */
#include "watchers/ShieldOverlay.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/X11Desktop.h"
#include "ui-kit/LanguageEnum.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>
#include <QVariantMap>

ShieldBridge::ShieldBridge(std::function<void()> onClose, QObject* parent)
    : QObject(parent)
    , m_onClose(std::move(onClose))
{
}

bool ShieldBridge::allowsNavigation(QWebEngineNavigationRequest::NavigationType type, bool isMainFrame)
{
    // The window's own loads arrive as typed navigations; reloads are the window's too.
    return isMainFrame
        && (type == QWebEngineNavigationRequest::TypedNavigation
            || type == QWebEngineNavigationRequest::ReloadNavigation);
}

void ShieldBridge::postMessage(const QJsonValue& body)
{
    Q_UNUSED(body);
    // Queued, so the close runs only after the page's call has returned. With the bridge as
    // context object, a pending close is dropped if the bridge is destroyed first.
    QMetaObject::invokeMethod(this, [this] { m_onClose(); }, Qt::QueuedConnection);
}

void ShieldBridge::judgeNavigation(QWebEngineNavigationRequest* request)
{
    if (!request)
        return;
    if (allowsNavigation(request->navigationType(), request->isMainFrame()))
        request->accept();
    else
        request->reject();
}

namespace {
ShieldOverlay* sharedOverlay = nullptr;

} // namespace

ShieldOverlay::ShieldOverlay(platform::Clock& clock, platform::Defaults& standardDefaults, QString mainBundlePath,
                             QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(standardDefaults)
    , m_bundlePath(std::move(mainBundlePath))
    , m_screens(&ShieldOverlay::currentScreenLayout)
{
}

ShieldOverlay::~ShieldOverlay()
{
    // The window has no parent to delete it, and it must go before m_engine, which made it and is
    // destroyed after this body. If no show has made a window, the pointer is null and the delete
    // does nothing.
    m_dismissTimer.reset();
    delete m_window.data();
    if (sharedOverlay == this)
        sharedOverlay = nullptr;
}

ShieldOverlay* ShieldOverlay::shared() { return sharedOverlay; }

void ShieldOverlay::setShared(ShieldOverlay* instance) { sharedOverlay = instance; }

void ShieldOverlay::setBlockRecorder(BlockRecorder recorder) { m_recordBlock = std::move(recorder); }

void ShieldOverlay::setScreenLayoutSource(ScreenLayoutSource source)
{
    // An empty source brings back the default, so show() can call m_screens without testing it.
    m_screens = source ? std::move(source) : ScreenLayoutSource(&ShieldOverlay::currentScreenLayout);
}

void ShieldOverlay::show(const QString& subject, BlockReason reason, std::optional<QRectF> targetFrame, bool forApp)
{
    // Recorded before the window is tried, so a block counts even when the window cannot be
    // created.
    if (m_recordBlock)
        m_recordBlock(subject, reason);

    const ScreenLayout layout = m_screens();
    std::optional<QRect> frame;
    if (targetFrame)
        frame = windowRectForTarget(*targetFrame, layout);
    // No usable frame means the shield covers a whole screen and takes the focus. A target of zero
    // width, for example, gives no frame and ends up here just like a missing one.
    const bool activate = !frame;
    const QRect rect = frame ? *frame : screenUnderMouse(layout);

    if (ensureWindow()) {
        loadPage(subject, reason, forApp);
        m_window->setGeometry(rect);
        // Over a target the blocked application keeps the focus; over the whole screen the shield takes it.
        m_window->setFlag(Qt::WindowDoesNotAcceptFocus, !activate);
        // Applied only while the window is hidden, just before it appears; a show over a visible
        // shield skips it.
        if (!m_window->isVisible())
            platform::keepWindowOffTaskbar(m_window);
        m_window->show();
        m_window->raise();
        if (activate)
            m_window->requestActivate();
    }

    // The new timer replaces the one held here: shows at seconds 0 and 4 hide the window at second
    // 10, not 6. It is started even when no window could be made, and dismiss() then has nothing
    // to hide.
    m_dismissTimer = m_clock.singleShot(dismissDelay, [self = QPointer<ShieldOverlay>(this)] {
        if (self)
            self->dismiss();
    });
}

void ShieldOverlay::dismiss()
{
    m_dismissTimer.reset();
    if (m_window)
        m_window->hide();
}

bool ShieldOverlay::isShown() const { return m_window && m_window->isVisible(); }

// True when m_window is ready to use. After a failure m_window stays null, so the next show tries
// again with the engine and bridge already made.
bool ShieldOverlay::ensureWindow()
{
    if (m_window)
        return true;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    // Made before the window because the window takes it as an initial property. The overlay is
    // its parent and deletes it.
    if (!m_bridge) {
        m_bridge = new ShieldBridge(
            [self = QPointer<ShieldOverlay>(this)] {
                if (self)
                    self->dismiss();
            },
            this);
    }

    QQmlComponent component(m_engine.get(), QUrl(QString::fromLatin1(windowUrl)));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("bridge"), QVariant::fromValue<QObject*>(m_bridge)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    // The component may have produced nothing or an object that is not a window; the delete covers
    // both.
    if (!window) {
        delete created;
        platform::consoleLine(QStringLiteral("[ShieldOverlay] could not create the shield window: ")
                              + component.errorString().trimmed());
        return false;
    }
    // The page's transparent parts show what lies beneath.
    QSurfaceFormat format = window->requestedFormat();
    // Set before the first show, because the format is applied when the native window is created
    // and later changes have no effect on it.
    format.setAlphaBufferSize(8);
    window->setFormat(format);

    m_window = window;
    m_webView = window->findChild<QObject*>(QStringLiteral("shieldPage"));
    // The view is known here only as a QObject, hence the connection by signature strings. Both
    // signatures must match the declared signal and slot exactly, as a mismatch shows only at run
    // time.
    if (m_webView) {
        connect(m_webView, SIGNAL(navigationRequested(QWebEngineNavigationRequest*)), m_bridge,
                SLOT(judgeNavigation(QWebEngineNavigationRequest*)));
    }
    return true;
}

void ShieldOverlay::loadPage(const QString& subject, BlockReason reason, bool forApp)
{
    const QUrl page = pageResource(m_bundlePath);
    // Without a page file or page view nothing is loaded, and pageAddress() keeps its earlier
    // value.
    if (page.isEmpty() || !m_webView)
        return;
    const QUrl address = windowPageAddress(page, subject, reason, languageCode(m_defaults), forApp);
    m_pageAddress = address;
    // A repeated block can give the very address the view already holds; the reload starts that
    // page afresh.
    if (m_webView->property("url").toUrl() == address)
        QMetaObject::invokeMethod(m_webView, "reload");
    else
        m_webView->setProperty("url", address);
}

ShieldOverlay::ScreenLayout ShieldOverlay::currentScreenLayout()
{
    ScreenLayout layout;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        layout.screens << primary->geometry();
    // The primary screen has to stay first in the list, since windowRectForTarget takes its top
    // left as the origin of targets.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            layout.screens << screen->geometry();
    }
    // Qt reports only this application's own windows here, so mainScreen stays empty while another
    // application has the focus.
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->screen())
        layout.mainScreen = focus->screen()->geometry();
    layout.mouse = QCursor::pos();
    return layout;
}

QRect ShieldOverlay::screenUnderMouse(const ScreenLayout& layout)
{
    // With screens at x 0 and 1920, each 1920 by 1080, a mouse at (2000, 50) picks the second.
    for (const QRect& screen : layout.screens) {
        if (screen.contains(layout.mouse))
            return screen;
    }
    if (layout.mainScreen)
        return *layout.mainScreen;
    if (!layout.screens.isEmpty())
        return layout.screens.first();
    return QRect(0, 0, 0, 0);
}

std::optional<QRect> ShieldOverlay::windowRectForTarget(const QRectF& target, const ScreenLayout& layout)
{
    // Written as "not greater than zero" so that a NaN size is refused too. With the primary
    // screen at (1920, 0), a target at (100.5, 50) of 300 by 200 moves to x 2020.5 and is rounded
    // outwards to x 2020, width 301, so no edge of it stays uncovered.
    if (layout.screens.isEmpty() || !(target.width() > 0) || !(target.height() > 0))
        return std::nullopt;
    // Targets are measured from the primary screen's top left; the window system's global
    // coordinates start wherever it places that screen.
    return target.translated(layout.screens.first().topLeft()).toAlignedRect();
}

QString ShieldOverlay::languageCode(const platform::Defaults& standardDefaults)
{
    std::optional<QString> stored = standardDefaults.string(QString::fromLatin1(languageKey));
    // Only a missing entry falls back to the system language; a stored one goes to fromIdentifier
    // as it is.
    if (!stored)
        stored = LanguageEnum::systemDefaultCode();
    return LanguageEnum::fromIdentifier(stored).code();
}

QUrl ShieldOverlay::pageResource(const QString& mainBundlePath)
{
    if (mainBundlePath.isEmpty()) {
        const QUrl builtIn(QString::fromLatin1(builtInPageUrl));
        // QFileInfo knows resources by a leading colon, not by the qrc scheme, so the test looks
        // for ":/qt/qml/..." while the URL is what gets returned.
        return QFileInfo(QLatin1Char(':') + builtIn.path()).isFile() ? builtIn : QUrl();
    }
    const QString path = QDir(mainBundlePath).filePath(QStringLiteral("Contents/Resources/") + QLatin1String(pageFileName));
    // A bundle without the page gives an empty URL; the built-in copy does not step in.
    if (!QFileInfo(path).isFile())
        return {};
    return QUrl::fromLocalFile(path);
}

QUrl ShieldOverlay::windowPageAddress(const QUrl& page, const QString& subject, BlockReason reason,
                                      const QString& lang, bool forApp)
{
    ShieldPage::Items items;
    items.reason = reason;
    items.lang = lang;
    items.inShieldWindow = true;
    items.overBrowser = !forApp;
    items.subject = subject;
    return ShieldPage::address(page, items);
}
