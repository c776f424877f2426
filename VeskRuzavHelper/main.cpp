// The login-item helper. It has nothing to watch yet: it starts and ends at once.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
