#include "watchers/AccessibilityGuidePanel.h"

#include "blocking/InstalledApps.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DesktopSettingsOpener.h"
#include "platform/SyntheticEvents.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QScreen>
#include <QSet>
#include <QSurfaceFormat>

#include <algorithm>

namespace {

AccessibilityGuidePanel* sharedPanel = nullptr;

// This application's icon for the guide's card; a clear square when the application has none.
class AppIconProvider final : public QQuickImageProvider {
public:
    AppIconProvider()
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
    {
    }

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        Q_UNUSED(id);
        const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(52, 52);
        QPixmap pixmap = QGuiApplication::windowIcon().pixmap(wanted);
        if (pixmap.isNull()) {
            pixmap = QPixmap(wanted);
            pixmap.fill(Qt::transparent);
        }
        if (size)
            *size = pixmap.size();
        return pixmap;
    }
};

} // namespace

AccessibilityGuidePanel::AccessibilityGuidePanel(const platform::Workspace& workspace,
                                                 const platform::WindowList& windowList, platform::Clock& clock,
                                                 const AccessibilityPermissionManager& permissions,
                                                 const QString& mainBundlePath, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_windowList(windowList)
    , m_clock(clock)
    , m_permissions(permissions)
    , m_bundlePath(mainBundlePath)
    , m_appName(appNameOfBundle(mainBundlePath))
    , m_screens(&AccessibilityGuidePanel::currentScreenLayout)
{
}

AccessibilityGuidePanel::~AccessibilityGuidePanel()
{
    m_trackTimer.reset();
    delete m_window.data();
    if (sharedPanel == this)
        sharedPanel = nullptr;
}

AccessibilityGuidePanel* AccessibilityGuidePanel::shared() { return sharedPanel; }

void AccessibilityGuidePanel::setShared(AccessibilityGuidePanel* instance) { sharedPanel = instance; }

void AccessibilityGuidePanel::setDesktopSettings(platform::DesktopSettingsOpener* opener) { m_desktopSettings = opener; }

void AccessibilityGuidePanel::setScreenLayoutSource(ScreenLayoutSource source)
{
    m_screens = source ? std::move(source) : ScreenLayoutSource(&AccessibilityGuidePanel::currentScreenLayout);
}

void AccessibilityGuidePanel::show()
{
    if (m_desktopSettings)
        m_desktopSettings->open(platform::DesktopSettingsPage::accessibility);
    if (!ensureWindow())
        return;
    m_missedTicks = 0;
    // The tick runs on this thread already; it may close the guide and so drop its own timer.
    m_trackTimer = m_clock.repeating(trackInterval, [self = QPointer<AccessibilityGuidePanel>(this)] {
        if (self)
            self->track();
    });
    track();
}

void AccessibilityGuidePanel::close()
{
    m_trackTimer.reset();
    m_missedTicks = 0;
    if (m_window) {
        m_window->hide();
        delete m_window.data();
    }
}

void AccessibilityGuidePanel::track()
{
    if (!m_window)
        return;
    if (m_permissions.hasPermission()) {
        close();
        return;
    }
    const std::optional<QRectF> settingsFrame = systemSettingsWindowFrame(m_workspace, m_windowList);
    if (!settingsFrame) {
        missed();
        return;
    }
    const std::optional<QRectF> frame = panelFrameFor(*settingsFrame, m_screens());
    if (!frame) {
        missed();
        return;
    }
    m_missedTicks = 0;
    m_window->setGeometry(frame->toRect());
    // In front of the settings window without taking the focus from it.
    m_window->show();
    m_window->raise();
}

void AccessibilityGuidePanel::missed()
{
    ++m_missedTicks;
    if (m_missedTicks >= missesBeforeClosing)
        close();
    else
        m_window->hide();
}

bool AccessibilityGuidePanel::isShown() const { return m_window && m_window->isVisible(); }

QUrl AccessibilityGuidePanel::bundleUrl() const
{
    // Outside a bundle the program's own folder stands for it.
    return QUrl::fromLocalFile(m_bundlePath.isEmpty() ? QCoreApplication::applicationDirPath() : m_bundlePath);
}

QUrl AccessibilityGuidePanel::iconSource() const
{
    return QUrl(QStringLiteral("image://%1/app").arg(QLatin1String(iconProviderName)));
}

bool AccessibilityGuidePanel::ensureWindow()
{
    if (m_window)
        return true;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->addImageProvider(QString::fromLatin1(iconProviderName), new AppIconProvider);
    }
    QQmlComponent component(m_engine.get(), QUrl(QString::fromLatin1(windowUrl)));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("guide"), QVariant::fromValue<QObject*>(this)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        delete created;
        platform::consoleLine(QStringLiteral("[AccessibilityGuidePanel] could not create the guide panel: ")
                              + component.errorString().trimmed());
        return false;
    }
    // Only the card is drawn; the settings list shows through the rest.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->resize(panelSize.toSize());
    m_window = window;
    return true;
}

std::optional<QRectF> AccessibilityGuidePanel::systemSettingsWindowFrame(const platform::Workspace& workspace,
                                                                         const platform::WindowList& windowList)
{
    QSet<qint64> settingsProcesses;
    for (const platform::RunningApplication& app : workspace.runningApplications()) {
        if (app.bundleIdentifier == QLatin1String(systemSettingsBundleID))
            settingsProcesses.insert(app.processIdentifier);
    }
    if (settingsProcesses.isEmpty())
        return std::nullopt;
    for (const platform::WindowInfo& window : windowList.onScreenWindows()) {
        if (!settingsProcesses.contains(window.ownerProcessIdentifier) || window.layer != 0)
            continue;
        // Minimised or shrunk windows leave no room for the panel.
        if (window.bounds.width() > smallestSettingsSide && window.bounds.height() > smallestSettingsSide)
            return window.bounds;
    }
    return std::nullopt;
}

QRectF AccessibilityGuidePanel::guidePanelFrame(const QRectF& settingsFrame, const QRectF& visibleFrame,
                                                const QSizeF& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF& s = settingsFrame;
    const QRectF& v = visibleFrame;
    // The left edge: right edge inset from the window's, then kept inside the visible frame; a frame too
    // narrow for the panel starts it at its left edge.
    const qreal x = std::min(std::max(v.left(), v.right() - w), std::max(s.right() - dockRightInset - w, v.left()));
    // The bottom edge, likewise measured from the bottom: a frame too low starts it at its bottom edge.
    const qreal bottom = std::max(std::min(v.bottom(), v.top() + h), std::min(s.bottom() - dockBottomInset, v.bottom()));
    return QRectF(x, bottom - h, w, h);
}

std::optional<QRectF> AccessibilityGuidePanel::panelFrameFor(const QRectF& windowListFrame, const ScreenLayout& layout)
{
    if (layout.screens.isEmpty())
        return std::nullopt;
    // The window list measures from the primary screen's top left; Qt's global coordinates start
    // wherever the window system places that screen.
    const QRectF settings = windowListFrame.translated(layout.screens.first().frame.topLeft());
    std::optional<QRectF> visible;
    for (const Screen& screen : layout.screens) {
        if (screen.frame.intersects(settings)) {
            visible = screen.visibleFrame;
            break;
        }
    }
    if (!visible && layout.mainScreen)
        visible = layout.mainScreen->visibleFrame;
    if (!visible)
        visible = QRectF(QPointF(0, 0), panelSize);
    return guidePanelFrame(settings, *visible);
}

AccessibilityGuidePanel::ScreenLayout AccessibilityGuidePanel::currentScreenLayout()
{
    ScreenLayout layout;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        layout.screens << Screen{primary->geometry(), primary->availableGeometry()};
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            layout.screens << Screen{screen->geometry(), screen->availableGeometry()};
    }
    QScreen* main = primary;
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->screen())
        main = focus->screen();
    if (main)
        layout.mainScreen = Screen{main->geometry(), main->availableGeometry()};
    return layout;
}

QString AccessibilityGuidePanel::appNameOfBundle(const QString& bundlePath)
{
    const std::optional<AppBundle> bundle = bundlePath.isEmpty() ? std::nullopt : AppBundle::open(bundlePath);
    if (bundle) {
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
            const QString name = QString::fromLatin1(key);
            // The localised entry wins over the bundle's own.
            const QVariant value = bundle->localizedInfoDictionary().contains(name)
                                       ? bundle->localizedInfoDictionary().value(name)
                                       : bundle->infoDictionary().value(name);
            if (value.typeId() == QMetaType::QString)
                return value.toString();
        }
    }
    return QString::fromLatin1(fallbackAppName);
}
