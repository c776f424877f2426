#include "app/VeskRuzavMacApp.h"

#include "app/TrayIcon.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

VeskRuzavMacApp::VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

VeskRuzavMacApp::~VeskRuzavMacApp() = default;

bool VeskRuzavMacApp::start()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    m_mainWindow = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_mainWindow)
        return false;
    connect(m_mainWindow, SIGNAL(quitRequested()), QCoreApplication::instance(), SLOT(quit()));

    m_tray = std::make_unique<TrayIcon>([this] { openMainWindow(); });
    return true;
}

void VeskRuzavMacApp::openMainWindow()
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->windowState() & Qt::WindowMinimized)
        m_mainWindow->showNormal();
    else
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->requestActivate();
}
