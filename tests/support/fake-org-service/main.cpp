// vesk-fake-org-service [scenario.json]: the account service's fake of the tests (organisations, pairing,
// and families: parents who sign in on its page, their children and the children's devices) as a program
// of its own, for trials. It prints "port <n>" on its first line, then one line per call it answers
// ("fake: UpdateRestriction custom_app_blocker by parent token: accepted"), and runs until SIGTERM or
// SIGINT. It listens on 127.0.0.1 only. The managed-devices service (FakeManagedDevices) runs on the same
// server and reads the scenario's managed phones. parental-family.json beside this file is a family of one
// parent and two children (an Android phone with applications, and a Mac); parental-managed.json is the
// same family with a third child whose iPhone is a managed phone (its record with applications, a week of
// positions, and locate requests that the phone answers at the next read of its positions). The
// application store's lookup (FakeAppLookup) runs beside it on a port of its own, knowing the names of the
// managed phones' applications and serving their icons; its port follows on the second line
// ("lookup-port <n>").

#include "support/FakeAppLookup.h"
#include "support/FakeManagedDevices.h"
#include "support/FakeOrgService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonParseError>

#include <csignal>
#include <cstdio>
#include <mutex>

int main(int argc, char** argv)
{
    // The signals that end the program wait for sigwait below; the server's threads inherit the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    FakeOrgService fake;
    FakeManagedDevices managed(fake);
    // Started first: the icon addresses it hands out carry its port.
    FakeAppLookup lookup;
    if (!lookup.start()) {
        std::fprintf(stderr, "vesk-fake-org-service: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: vesk-fake-org-service [scenario.json]\n");
        return 2;
    }
    if (argc == 2) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "vesk-fake-org-service: cannot read %s\n", argv[1]);
            return 2;
        }
        QJsonParseError parseError;
        const QJsonDocument scenario = QJsonDocument::fromJson(file.readAll(), &parseError);
        QString error = parseError.errorString();
        if (!scenario.isObject() || !fake.loadScenario(scenario.object(), &error)
            || !managed.loadScenario(scenario.object(), &error)) {
            std::fprintf(stderr, "vesk-fake-org-service: %s: %s\n", argv[1], qPrintable(error));
            return 2;
        }
        // The lookup knows the store's applications of the scenario's managed phones by their names.
        const QJsonArray parents = scenario.object().value(QStringLiteral("parents")).toArray();
        for (const QJsonValue& parent : parents)
            for (const QJsonValue& child : parent.toObject().value(QStringLiteral("children")).toArray())
                for (const QJsonValue& device : child.toObject().value(QStringLiteral("devices")).toArray()) {
                    const QJsonArray apps = device.toObject()
                                                .value(QStringLiteral("managed")).toObject()
                                                .value(QStringLiteral("record")).toObject()
                                                .value(QStringLiteral("apps")).toArray();
                    for (const QJsonValue& app : apps) {
                        const QJsonObject entry = app.toObject();
                        if (!entry.value(QStringLiteral("apple")).toBool() && entry.contains(QStringLiteral("name")))
                            lookup.addApp(entry.value(QStringLiteral("id")).toString(),
                                          entry.value(QStringLiteral("name")).toString());
                    }
                }
    }

    std::mutex outputMutex;
    fake.onCall([&outputMutex](const FakeOrgService::Call& call) {
        const std::lock_guard lock(outputMutex);
        std::printf("%s\n", qPrintable(call.line()));
        std::fflush(stdout);
    });
    if (!fake.start()) {
        std::fprintf(stderr, "vesk-fake-org-service: cannot listen on 127.0.0.1\n");
        return 1;
    }
    {
        const std::lock_guard lock(outputMutex);
        std::printf("port %u\n", unsigned(fake.port()));
        std::printf("lookup-port %u\n", unsigned(lookup.rootAddress().port()));
        std::fflush(stdout);
    }

    int received = 0;
    sigwait(&endSignals, &received);
    return 0;
}
