// The application's entry: builds the composition root and runs the event loop.
#include "app/VeskRuzavMacApp.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char** argv)
{
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vesk Redav"));
    QApplication::setOrganizationDomain(QStringLiteral("quorle.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    VeskRuzavMacApp root(platform::Platform::createForApplication(QString::fromLatin1(VeskRuzavMacApp::bundleIdentifier)));
    if (!root.start())
        return 1;
    return QApplication::exec();
}
