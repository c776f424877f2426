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
    if (remaining != m_remaining) {
        m_remaining = remaining;
        emit remainingChanged();
    }
    if (!ensureWindow())
        return;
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
    const int x = area.x() + (area.width() - size.width()) / 2;
    return QRect(QPoint(x, area.y() + topInset), size);
}

std::optional<QRect> EmergencyQuitPanel::mainScreenArea()
{
    QScreen* screen = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

bool EmergencyQuitPanel::ensureWindow()
{
    if (m_window)
        return true;
    QQmlComponent component(&m_engine, QUrl(QString::fromLatin1(windowUrl)));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue<QObject*>(this)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        delete created;
        platform::consoleLine(QStringLiteral("[EmergencyQuit] could not create the countdown panel: ")
                              + component.errorString().trimmed());
        return false;
    }
    // The card's rounded corners show what lies beneath.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    m_window.reset(window);
    return true;
}
