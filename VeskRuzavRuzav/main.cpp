#include "RuzavCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    return runRuzavCommand(QCoreApplication::arguments().mid(1), err);
}
