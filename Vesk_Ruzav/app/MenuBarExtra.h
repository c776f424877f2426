#pragma once

#include <QObject>

#include <memory>

class MacMenuBarLabel;
class MacMenuBarMenu;
class QMenu;
class QSystemTrayIcon;

// The menu-bar item on this desktop: an icon in the system tray. Its menu is rebuilt from the menu's
// rows whenever they change; the label's title goes where the desktop shows text for the icon (its tool
// tip, and the menu's title), the application's name while the icon stands alone. Clicking the icon opens
// the menu, as the menu bar does. The monochrome icon takes the desktop's text colour, also after the
// desktop changes its colours. Nothing is decided here.
class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    MenuBarExtra(MacMenuBarMenu& menu, MacMenuBarLabel& label, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* trayIcon() const { return m_icon.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildMenu();
    void updateTitle();

    MacMenuBarMenu& m_model;
    MacMenuBarLabel& m_label;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
