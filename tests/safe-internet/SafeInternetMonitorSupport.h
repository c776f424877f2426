#pragma once

// A monitor over real local servers: the selected DNS-over-HTTPS resolver, the fallback resolver and the
// captive-portal check page, each switched up or down by the test; the filter check answers from a table.
#include "safe-internet/SafeInternetMonitor.h"

#include "platform/NameLookup.h"
#include "support/LocalHttpServer.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>

#include <atomic>

namespace safe_internet_test {

// A correct answer to the probe query (identifier 0x1234, response, no error).
inline QByteArray probeAnswer()
{
    QByteArray bytes(12, '\0');
    const unsigned char header[] = {0x12, 0x34, 0x81, 0x80, 0x00, 0x01, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        bytes[i] = char(header[i]);
    return bytes;
}

// The system resolver as the filter check sees it: the canary resolves to the block answer while
// `filtered` holds.
class CanaryLookup final : public platform::NameLookup {
public:
    QSet<QString> resolveAddresses(const QString& host) override
    {
        if (host == QLatin1String("block.test"))
            return {QStringLiteral("10.0.0.1")};
        if (host == QLatin1String("canary.test"))
            return {filtered ? QStringLiteral("10.0.0.1") : QStringLiteral("93.184.216.34")};
        return {};
    }
    std::atomic<bool> filtered{true};
};

enum class Portal { open, intercepted };

class MonitorRig {
public:
    MonitorRig()
    {
        const auto dohAnswer = [](std::atomic<bool>& up) {
            return [&up](const LocalHttpServer::Request&) {
                return up ? LocalHttpServer::Response{200, probeAnswer(), "application/dns-message"}
                          : LocalHttpServer::Response{503, {}, "text/plain"};
            };
        };
        resolver.route("GET", "/dns-query", dohAnswer(resolverUp));
        fallback.route("GET", "/dns-query", dohAnswer(fallbackUp));
        fallback.route("GET", "/v6", dohAnswer(fallbackUp));
        portal.route("GET", "/hotspot", [this](const LocalHttpServer::Request&) {
            return portalState == Portal::open
                ? LocalHttpServer::Response{200, "<HTML><BODY>Success</BODY></HTML>", "text/html"}
                : LocalHttpServer::Response{302, {}, "text/html", {{"Location", "http://login.test/"}}};
        });
        started = resolver.start() && fallback.start() && portal.start();

        endpoints = SafeInternetEndpoints::standard();
        endpoints.fallbackIPv4URL = fallback.url("/dns-query");
        endpoints.fallbackIPv6URL = fallback.url("/v6");
        endpoints.captiveCheckURL = portal.url("/hotspot");
        endpoints.canaryHost = "canary.test";
        endpoints.blockAnswerHost = "block.test";

        ResolverStore store(t->standardDefaults(), t.clock());
        selected.id = QUuid::createUuid();
        selected.level = ProtectionLevel::strong;
        selected.configuration = Configuration::dnsOverHTTPS({{}, resolver.url("/dns-query")});
        store.setServers({selected});
        store.setUsedID(selected.id);
        installEnabled();
    }

    // The user has installed and enabled the selected resolver, in active mode.
    void installEnabled(QList<platform::DnsOnDemandRule> rules = {})
    {
        t->simulatedDnsSettingsManager().setStored(platform::SimulatedDnsSettingsManager::Stored{
            platform::DnsOverHttpsSettings{{}, resolver.url("/dns-query")}, std::move(rules), true});
    }

    std::unique_ptr<SafeInternetMonitor> makeMonitor()
    {
        auto monitor = std::make_unique<SafeInternetMonitor>(
            t.clock(), t->standardDefaults(), t->keychain(), t->simulatedDnsSettingsManager(),
            SafeInternetHealthProbes(lookup, endpoints, {std::chrono::milliseconds(2000), std::chrono::milliseconds(3000),
                                                         std::chrono::milliseconds(2000)}),
            SafeInternetStrictRule(DeviceRoleStore(t->keychain()), [] { return QSet<QString>{}; },
                                   [this] { return userGuards; }),
            t->networkPaths().createMonitor(), t->analytics());
        monitor->setStatusReport([this](bool forced) { reports << forced; });
        QObject::connect(monitor.get(), &SafeInternetMonitor::tickFinished, [this] { ++ticks; });
        return monitor;
    }

    // Runs what is due now and lets the running tick (and whatever it queued) finish; the manual clock
    // does not move meanwhile.
    void settle(const SafeInternetMonitor& monitor)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        QCoreApplication::processEvents();
        t.clock().advance(std::chrono::milliseconds(0));
        while (monitor.isBusy() && elapsed.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }

    // Advances the clock (firing a due tick) and lets the tick finish.
    void advance(SafeInternetMonitor& monitor, platform::Duration by)
    {
        t.clock().advance(by);
        settle(monitor);
    }

    std::optional<platform::DnsOverHttpsSettings> storedSettings()
    {
        const auto& stored = t->simulatedDnsSettingsManager().stored();
        if (!stored)
            return std::nullopt;
        return std::get<platform::DnsOverHttpsSettings>(stored->settings);
    }

    SafeInternetMonitor::Mode storedMode(const SafeInternetMonitor& monitor)
    {
        const auto& stored = t->simulatedDnsSettingsManager().stored();
        return monitor.modeOfConfiguration(stored->onDemandRules, storedSettings()->serverURL);
    }

    TestPlatform t;
    LocalHttpServer resolver;
    LocalHttpServer fallback;
    LocalHttpServer portal;
    bool started = false;
    std::atomic<bool> resolverUp{true};
    std::atomic<bool> fallbackUp{true};
    std::atomic<Portal> portalState{Portal::open};
    std::shared_ptr<CanaryLookup> lookup = std::make_shared<CanaryLookup>();
    SafeInternetEndpoints endpoints;
    Resolver selected;
    QSet<QString> userGuards;
    QList<bool> reports;
    int ticks = 0;
};

} // namespace safe_internet_test
