/*
 * Drives one countdown window drawn by a QML scene. Each show stores the remaining seconds,
 * signals a change, makes the window if there is none yet, then places and raises it. The window
 * receives this object as its panel property, through which the scene can read the time and call
 * cancel. A failed creation leaves the pointer null, so nothing appears and the next show tries
 * again.
 */
#include "lock/EmergencyQuitPanel.h"

#include "lock/CountdownCard.h"

#include "platform/Console.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

EmergencyQuitPanel::EmergencyQuitPanel(QQmlEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_screenArea(&EmergencyQuitPanel::mainScreenArea)
{
}

EmergencyQuitPanel::~EmergencyQuitPanel() = default;

QString EmergencyQuitPanel::timeText() const { return CountdownCard::timeText(m_remaining); }

void EmergencyQuitPanel::show(double remaining)
{
    // Stored before the window is made, so a scene created below starts with the right time
    // instead of zero.
    if (remaining != m_remaining) {
        m_remaining = remaining;
        emit remainingChanged();
    }
    if (!ensureWindow())
        return;
    // Placed on each show, so the panel can move to another screen; with no area to go by, it
    // keeps its last position.
    if (const std::optional<QRect> area = m_screenArea ? m_screenArea() : std::nullopt)
        m_window->setGeometry(frameOn(m_window->size(), *area));
    m_window->show();
    m_window->raise();
}

void EmergencyQuitPanel::hide()
{
    if (m_window)
        m_window->hide();
}

bool EmergencyQuitPanel::isShown() const { return m_window && m_window->isVisible(); }

void EmergencyQuitPanel::cancel()
{
    if (m_onCancel)
        m_onCancel();
}

QRect EmergencyQuitPanel::frameOn(const QSize& size, const QRect& area)
{
    // With an area starting at 0 and 1440 wide and a panel 300 wide, x is 0 + 1140 / 2 = 570.
    const int x = area.x() + (area.width() - size.width()) / 2;
    return QRect(QPoint(x, area.y() + topInset), size);
}

std::optional<QRect> EmergencyQuitPanel::mainScreenArea()
{
    // The focus window is one of this application's own, so it is null while another application
    // is in front.
    QScreen* screen = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

std::unique_ptr<QQuickWindow> EmergencyQuitPanel::createWindow(QQmlEngine& engine, const QUrl& url,
                                                               const QString& ownerProperty, QObject* owner,
                                                               const QString& what)
{
    QQmlComponent component(&engine, url);
    QObject* created = component.createWithInitialProperties({{ownerProperty, QVariant::fromValue(owner)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        // Covers a root object that is no window; when creation itself failed this is null and the
        // delete does nothing.
        delete created;
        platform::consoleLine(QStringLiteral("[EmergencyQuit] could not create the %1: ").arg(what)
                              + component.errorString().trimmed());
        return nullptr;
    }
    // The card's rounded corners show what lies beneath.
    QSurfaceFormat format = window->requestedFormat();
    // Must be set before the native window is created, because a later format has no effect on it.
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    return std::unique_ptr<QQuickWindow>(window);
}

bool EmergencyQuitPanel::ensureWindow()
{
    if (!m_window)
        m_window = createWindow(m_engine, QUrl(QString::fromLatin1(windowUrl)), QStringLiteral("panel"), this,
                                QStringLiteral("countdown panel"));
    return m_window != nullptr;
}
