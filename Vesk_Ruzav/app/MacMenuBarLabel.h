#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class LanguageManager;
class MenuBarSessions;

// What the menu-bar item shows beside its icon, first match wins: a running emergency pass's countdown
// ("Emergency pass · 42m left"), else the name and time left of the session that ends first
// ("Deep Work · 25m left"), else nothing (the icon alone; also when only always-on sessions run).
//
// GUI thread only.
class MacMenuBarLabel : public QObject {
    Q_OBJECT
    // Empty when the icon stands alone.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    // The icon shown with or without a title: the image "menuBarIcon" of the application's resources, a
    // monochrome shape (black on transparent) that the tray tints to suit the desktop.
    static constexpr const char* iconPath = ":/VeskRuzav/App/menuBarIcon.png";
    static QImage icon();

    // `language`, when given, redraws the title in a newly selected language.
    explicit MacMenuBarLabel(MenuBarSessions& sessions, LanguageManager* language = nullptr, QObject* parent = nullptr);
    ~MacMenuBarLabel() override;

    QString title() const { return m_title; }

    // The running emergency pass's seconds left, republished every second while it runs; none while no
    // pass runs (idle or unavailable).
    void setPassSecondsLeft(std::optional<int> secondsLeft);
    std::optional<int> passSecondsLeft() const { return m_passSecondsLeft; }

signals:
    void titleChanged();
    void passSecondsLeftChanged();

private:
    void update();

    MenuBarSessions& m_sessions;
    std::optional<int> m_passSecondsLeft;
    QString m_title;
};
