#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

// The menu-bar extra's place on this desktop: an icon in the system tray with its menu.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(std::function<void()> openMainWindow, QObject* parent = nullptr);
    ~TrayIcon() override;

    bool isVisible() const;

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
