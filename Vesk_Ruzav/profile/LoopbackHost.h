#pragma once

#include <QHostAddress>
#include <QString>

// "localhost", 127.0.0.0/8 or ::1: the hosts plain http is accepted from (tests, trials).
inline bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
