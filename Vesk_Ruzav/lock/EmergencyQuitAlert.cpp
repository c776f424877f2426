#include "lock/EmergencyQuitAlert.h"

#include "lock/EmergencyQuitPanel.h"

#include "platform/Console.h"

#include <QQmlComponent>
#include <QQmlEngine>

EmergencyQuitAlert::EmergencyQuitAlert(QQmlEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_screenArea(&EmergencyQuitPanel::mainScreenArea)
{
}

EmergencyQuitAlert::~EmergencyQuitAlert() = default;

void EmergencyQuitAlert::present(const QString& message, const QString& informativeText, const QStringList& buttons,
                                 std::function<void(int)> answer)
{
    if (m_answer)
        choose(int(m_buttons.size()) - 1);
    m_message = message;
    m_informative = informativeText;
    m_buttons = buttons;
    m_answer = std::move(answer);
    emit contentChanged();
    if (!ensureWindow()) {
        // Without a window nobody can agree: the last button is the cautious answer.
        choose(int(m_buttons.size()) - 1);
        return;
    }
    m_window->resize(width, m_window->height());
    m_window->show();
    if (const std::optional<QRect> area = m_screenArea ? m_screenArea() : std::nullopt)
        m_window->setGeometry(frameOn(m_window->size(), *area));
    m_window->raise();
    m_window->requestActivate();
}

void EmergencyQuitAlert::choose(int index)
{
    if (!m_answer)
        return;
    if (index < 0 || index >= m_buttons.size())
        index = int(m_buttons.size()) - 1;
    // Taken first: the answer may open the next alert.
    std::function<void(int)> answer = std::exchange(m_answer, nullptr);
    if (m_window)
        m_window->hide();
    answer(index);
}

bool EmergencyQuitAlert::isShown() const { return m_window && m_window->isVisible(); }

QRect EmergencyQuitAlert::frameOn(const QSize& size, const QRect& area)
{
    return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

bool EmergencyQuitAlert::ensureWindow()
{
    if (!m_window)
        m_window = EmergencyQuitPanel::createWindow(m_engine, QUrl(QString::fromLatin1(windowUrl)),
                                                    QStringLiteral("alert"), this, QStringLiteral("alert"));
    return m_window != nullptr;
}
