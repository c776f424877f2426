#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QQmlApplicationEngine;
#include <QQuickWindow>
class TrayIcon;

namespace platform {
class Platform;
}

// The application's composition root: it creates the platform and the services in start-up order,
// the main window and the tray icon, and owns them until the event loop ends.
class VeskRuzavMacApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";

    explicit VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent = nullptr);
    ~VeskRuzavMacApp() override;

    // Builds the scene; false when the main window could not be created.
    bool start();

    platform::Platform& platform() { return *m_platform; }
    QQuickWindow* mainWindow() const { return m_mainWindow; }
    void openMainWindow();

private:
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<TrayIcon> m_tray;
    QPointer<QQuickWindow> m_mainWindow;
};
