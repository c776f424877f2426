#include "app/TrayIcon.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {
QIcon makeTrayIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x9E, 0x7A));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(22, 18, 20, 28), 6, 6);
    return QIcon(pixmap);
}
} // namespace

TrayIcon::TrayIcon(std::function<void()> openMainWindow, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    QAction* open = m_menu->addAction(tr("Open Vesk Redav"));
    connect(open, &QAction::triggered, this, [openMainWindow] { openMainWindow(); });

    m_icon->setIcon(makeTrayIcon());
    m_icon->setToolTip(QStringLiteral("Vesk Redav"));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [openMainWindow](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            openMainWindow();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isVisible() const { return m_icon->isVisible(); }
