#pragma once

#include "DohForwarder.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTextStream>

#include <functional>

// What the `dns` verb runs: the daemon's Safe Internet service, from start to a clean stop.
struct SafeInternetServiceOptions {
    // The machine's root: "/" for real, a scratch folder in tests and trials. The configuration, the
    // control socket, the state files and the resolver's files are all under it.
    QString root = QStringLiteral("/");
    // logind's seat file, which names the console user allowed on the socket.
    QString seatFile = QStringLiteral("/run/systemd/seats/seat0");
    // Trial runs only: a resolver allowed besides the configuration's, and the certificates its TLS is
    // checked against besides the system's.
    QList<DohUpstream> trialResolvers;
    QList<QSslCertificate> trialCaCertificates;
};

// Reads the machine's configuration, finishes what a previous run left (the resolver pointed at the
// forwarder when the stored configuration is enabled, put back otherwise), serves the control socket
// with the forwarding backend, and runs the event loop until SIGTERM or SIGINT. On that clean stop the
// machine's resolver is put back and the forwarder stopped; the stored state stays as it is, so that
// the next start turns filtering on again. Lines on what it did go to `log`. Its status: 0 after a
// clean stop, 1 when the configuration cannot be read or the socket cannot be served.
int runSafeInternetService(const SafeInternetServiceOptions& options, QTextStream& log);
