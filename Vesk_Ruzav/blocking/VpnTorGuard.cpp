/*
 * Builds the guard's rule from built-in tables and a JSON list in the defaults, and stops VPN
 * tunnels whose provider is blocked. Remote text is decoded, compared with the stored list and, if
 * it differs, stored before the policy change is queued. The rule reads the stored list afresh,
 * merges it with the tables and takes out exempted applications. The tunnel side is separate: it
 * lists the system's configurations, matches their owners against blocked identifiers and stops
 * the matches, on a pool thread when asked through stopBlockedVpnTunnels. Both sides use the same
 * test for one identifier lying below another.
 */
#include "blocking/VpnTorGuard.h"

#include "blocking/BlockingPolicyChanged.h"
#include "blocking/JsonFields.h"
#include "blocking/RedavPreferences.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {

// Returns a reference to the pointer itself, so that shared() reads and setShared() writes the
// same variable. The instance is not owned.
VpnTorList*& sharedList()
{
    static VpnTorList* instance = nullptr;
    return instance;
}

VpnTunnels*& sharedTunnels()
{
    static VpnTunnels* instance = nullptr;
    return instance;
}

// Each text once, ascending by code point.
QStringList sortedUnique(QStringList texts)
{
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

// `identifier` is `parent` or an identifier below it ("parent.child").
bool isSameOrBelow(const QString& identifier, const QString& parent)
{
    // The dot keeps a mere common prefix from matching: "com.nordvpn.macos.NordVPNLauncher" lies
    // below "com.nordvpn.macos", but "com.nordvpn.macosx" would not. The size test comes first
    // because at() needs an index inside the text.
    return identifier == parent
        || (identifier.size() > parent.size() && identifier.startsWith(parent)
            && identifier.at(parent.size()) == QLatin1Char('.'));
}

// The order must match the `lists` array in Payload::fromJson, which pairs the two by index.
const char* const payloadMembers[] = {"bundleIDs", "hosts", "extensionIDs"};

} // namespace

// MARK: - VpnTorList::Payload

QByteArray VpnTorList::Payload::toJson() const
{
    const QJsonObject object{
        {QStringLiteral("bundleIDs"), QJsonArray::fromStringList(bundleIDs)},
        {QStringLiteral("hosts"), QJsonArray::fromStringList(hosts)},
        {QStringLiteral("extensionIDs"), QJsonArray::fromStringList(extensionIDs)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// `error` may be null. Decoding is all or nothing: one member of the wrong type discards the
// others too, so a caller never gets a half-filled payload.
std::optional<VpnTorList::Payload> VpnTorList::Payload::fromJson(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("VpnTorList.Payload: ") + parseError.errorString();
        return std::nullopt;
    }
    // An array or a scalar document reaches JsonFields as a non-object and fails there.
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(QJsonValue::Null);
    JsonFields fields(root, "VpnTorList.Payload", error);
    if (!fields.isObject())
        return std::nullopt;
    Payload payload;
    QStringList* lists[] = {&payload.bundleIDs, &payload.hosts, &payload.extensionIDs};
    // A further member needs an entry in payloadMembers and in `lists`, and a higher bound here;
    // toJson and the defaulted comparison work on the struct's members, not on these arrays.
    for (int i = 0; i < 3; ++i) {
        const char* key = payloadMembers[i];
        // Missing and null both mean an empty list.
        if (fields.has(key) && !fields.object().value(QLatin1String(key)).isNull()
            && !fields.required(key, *lists[i]))
            return std::nullopt;
    }
    return payload;
}

// MARK: - VpnTorList

const QStringList& VpnTorList::builtInBundleIDs()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Helpers and launchers have entries of their own beside their main application;
    // exempting "com.nordvpn.macos" takes out "com.nordvpn.macos.NordVPNLauncher" as well, but not
    // "com.nordvpn.NordVPN".
    static const QStringList ids{
        QStringLiteral("org.torproject.torbrowser"),
        QStringLiteral("org.torproject.orbot"),
        QStringLiteral("com.pentaloop.torbrowser"),
        QStringLiteral("com.roundcherryapps.vpnTor"),
        QStringLiteral("ca.psiphon.Psiphon"),
        QStringLiteral("org.getlantern.lantern"),
        QStringLiteral("org.outline.macos.client"),
        QStringLiteral("org.hola.hola"),
        QStringLiteral("org.hola.hola2"),
        QStringLiteral("tech.v2box.mac"),
        QStringLiteral("com.metacubex.ClashX.meta"),
        QStringLiteral("io.github.clash-verge-rev.clash-verge-rev"),
        QStringLiteral("top.gydi.clashverge"),
        QStringLiteral("com.zy.clash.osx"),
        QStringLiteral("com.alny.speedup.osx"),
        QStringLiteral("com.jnk.apeu"),
        QStringLiteral("com.nordvpn.macos"),
        QStringLiteral("com.nordvpn.NordVPN"),
        QStringLiteral("com.nordvpn.macos.NordVPNLauncher"),
        QStringLiteral("com.express.vpn"),
        QStringLiteral("com.expressvpn.iosvpn"),
        QStringLiteral("com.surfshark.vpnclient.macos"),
        QStringLiteral("com.surfshark.vpnclient.macos.direct"),
        QStringLiteral("com.surfshark.vpnclient.macos.direct.launchAgent"),
        QStringLiteral("ch.protonvpn.mac"),
        QStringLiteral("ch.protonvpn.ProtonVPNStarter"),
        QStringLiteral("com.cyberghostsrl.cyberghostmac"),
        QStringLiteral("com.privateinternetaccess.vpn"),
        QStringLiteral("com.privateinternetaccess.ios.PIA-VPN"),
        QStringLiteral("com.ipvanish.IPVanish"),
        QStringLiteral("com.ipvanish.IPVanish-LaunchAtLoginHelper"),
        QStringLiteral("com.windscribe.client"),
        QStringLiteral("com.windscribe.launcher.macos"),
        QStringLiteral("com.tunnelbear.mac.TunnelBear"),
        QStringLiteral("com.tunnelbear.mac.TunnelBear.Launcher"),
        QStringLiteral("com.anchorfree.hss-mac"),
        QStringLiteral("net.mullvad.vpn"),
        QStringLiteral("com.purevpn.app.mac"),
        QStringLiteral("com.purevpn.mac.launcher"),
        QStringLiteral("com.eventur.vpn.mac"),
        QStringLiteral("hidemyname.vpn"),
        QStringLiteral("com.goldenfrog.vyprvpn.mac"),
        QStringLiteral("com.goldenfrog.VyprVPNUserAgent"),
        QStringLiteral("com.privax.osx.provpn"),
        QStringLiteral("96HLSU34RN.com.privax.osx.provpn.helper"),
        QStringLiteral("com.avast.osx.secureline"),
        QStringLiteral("com.avast.osx.secureline.extensionmanager"),
        QStringLiteral("com.avg.osx.securevpn"),
        QStringLiteral("org.mozilla.macos.FirefoxVPN"),
        QStringLiteral("com.cloudflare.1dot1dot1dot1.macos"),
        QStringLiteral("com.urban-vpn.mac"),
        QStringLiteral("com.ios.urban-vpn-cyber-security"),
        QStringLiteral("com.betternet.macos"),
        QStringLiteral("com.inconnecting.turbovpnformac"),
        QStringLiteral("com.mac.xvpn"),
        QStringLiteral("com.macroot.xvpn"),
        QStringLiteral("com.simplexsolutionsinc.vpnguardMac"),
        QStringLiteral("com.atrix.rusvpn"),
        QStringLiteral("com.astrill.astrill"),
        QStringLiteral("com.connectify.Speedify"),
        QStringLiteral("me.connectify.Speedify-Mac-Helper"),
        QStringLiteral("com.vpn.itopmac"),
        QStringLiteral("com.vpn.itopmac.helper"),
        QStringLiteral("org.openvpn.client.app"),
        QStringLiteral("net.openvpn.connect.app"),
        QStringLiteral("net.tunnelblick.tunnelblick"),
        QStringLiteral("net.tunnelblick.launcher"),
        QStringLiteral("net.torguard.TorRuzavDesktopQt"),
        QStringLiteral("com.kaspersky.ksec"),
        QStringLiteral("com.wireguard.macos"),
        QStringLiteral("com.norton.macos.nsv.MainApp"),
        QStringLiteral("com.algoritmico.ios.Passepartout"),
        QStringLiteral("org.freevpn.vpn"),
        QStringLiteral("freevpn.vpn"),
        QStringLiteral("app.jumpjumpvpn.jumpjumpvpn"),
        QStringLiteral("com.free.vpn.hotspot.secure.vpnify"),
        QStringLiteral("com.freevpnplanet.mac"),
        QStringLiteral("com.easy.to.do"),
        QStringLiteral("Skytells.VPN"),
        QStringLiteral("com.monobytetech.adblocker.naka"),
        QStringLiteral("com.r7ruzav.app"),
        QStringLiteral("com.appyogi.vpnapp"),
        QStringLiteral("AppLaunchers.vpn"),
        QStringLiteral("com.panpipe.vpn"),
        QStringLiteral("VPN.TOGGLE"),
        QStringLiteral("com.xusto.anony"),
        QStringLiteral("com.itorxy.app"),
        QStringLiteral("net.langui.iSSH"),
        QStringLiteral("com.northghost.mac.touchvpn"),
        QStringLiteral("com.nthlink.macos.client"),
        QStringLiteral("us.ultrasurf.fqcdn.ios"),
        QStringLiteral("com.qiuyuzhou.ShadowsocksX-NG"),
        QStringLiteral("net.yanue.V2rayU"),
        QStringLiteral("io.nekohasekai.sfavt"),
    };
    return ids;
}

const QStringList& VpnTorList::builtInHosts()
{
    // Entries must be lower case: allHosts lowers only the remote hosts, and its removal of
    // duplicates compares case-sensitively.
    static const QStringList hosts{
        QStringLiteral("torproject.org"),
        QStringLiteral("psiphon.ca"),
        QStringLiteral("getlantern.org"),
        QStringLiteral("getoutline.org"),
        QStringLiteral("hola.org"),
        QStringLiteral("holavpn.com"),
        QStringLiteral("nordvpn.com"),
        QStringLiteral("expressvpn.com"),
        QStringLiteral("surfshark.com"),
        QStringLiteral("protonvpn.com"),
        QStringLiteral("cyberghostvpn.com"),
        QStringLiteral("privateinternetaccess.com"),
        QStringLiteral("ipvanish.com"),
        QStringLiteral("windscribe.com"),
        QStringLiteral("tunnelbear.com"),
        QStringLiteral("hotspotshield.com"),
        QStringLiteral("mullvad.net"),
        QStringLiteral("purevpn.com"),
        QStringLiteral("eventurvpn.com"),
        QStringLiteral("vyprvpn.com"),
        QStringLiteral("hidemyass.com"),
        QStringLiteral("urban-vpn.com"),
        QStringLiteral("betternet.co"),
        QStringLiteral("turbovpn.com"),
        QStringLiteral("xvpn.io"),
        QStringLiteral("vpnunlimited.com"),
        QStringLiteral("freevpnplanet.com"),
        QStringLiteral("planetvpn.app"),
        QStringLiteral("astrill.com"),
        QStringLiteral("speedify.com"),
        QStringLiteral("itopvpn.com"),
        QStringLiteral("tunnelblick.net"),
        QStringLiteral("torguard.net"),
    };
    return hosts;
}

VpnTorList::VpnTorList(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                       const RedavPreferences& preferences)
    : m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_preferences(preferences)
    , m_mainQueue(std::make_unique<QObject>())
{
}

// Destroying m_mainQueue discards the posts still queued to it, so none is delivered after this
// object is gone.
VpnTorList::~VpnTorList() = default;

VpnTorList* VpnTorList::shared()
{
    return sharedList();
}

void VpnTorList::setShared(VpnTorList* instance)
{
    sharedList() = instance;
}

void VpnTorList::applyRemote(const QString& text)
{
    const QString trimmed = text.trimmed();
    Payload payload;
    // Blank text skips decoding and leaves the payload empty, which then replaces a stored list
    // like any other value. Text that fails to decode returns early, so the last good list stays
    // in force.
    if (!trimmed.isEmpty()) {
        std::optional<Payload> decoded = Payload::fromJson(trimmed.toUtf8());
        if (!decoded)
            return;
        payload = std::move(*decoded);
    }
    // Receiving the same list again neither writes nor posts, which spares the observers needless
    // work. Blank text with nothing stored ends here too, since both sides are empty.
    if (payload == storedPayload())
        return;
    // What is stored is the payload encoded anew, not the received text, so members unknown to
    // Payload are dropped. It is written before the post is queued, so that observers reading it
    // back find the new list.
    m_defaults.set(QLatin1String(remoteListKey), payload.toJson());
    platform::NotificationCenter* center = &m_defaultCenter;
    // The queued connection defers the post even when the caller is already on the receiving
    // thread, so observers do not run inside applyRemote. The lambda holds the centre rather than
    // `this`; the centre must outlive the queue object.
    QMetaObject::invokeMethod(
        m_mainQueue.get(), [center] { center->post(blockingPolicyChanged); }, Qt::QueuedConnection);
}

// Nothing is cached: each call reads and decodes the stored bytes, so a newly stored list shows up
// in the next rule without any invalidation.
VpnTorList::Payload VpnTorList::storedPayload() const
{
    const std::optional<QByteArray> bytes = m_defaults.data(QLatin1String(remoteListKey));
    if (!bytes)
        return {};
    return Payload::fromJson(*bytes).value_or(Payload());
}

QStringList VpnTorList::allBundleIDs() const
{
    // A remote identifier that is also built in appears once. Case is kept, so two spellings that
    // differ in case remain two entries.
    return sortedUnique(builtInBundleIDs() + storedPayload().bundleIDs);
}

QStringList VpnTorList::allHosts() const
{
    QStringList hosts = builtInHosts();
    // Lowering comes before the removal of duplicates, so a remote "NordVPN.com" merges with the
    // built-in "nordvpn.com".
    for (const QString& host : storedPayload().hosts)
        hosts << host.toLower();
    return sortedUnique(std::move(hosts));
}

// Exemptions affect applications only; the hosts of an exempted provider stay in the rule.
AppBlockRule VpnTorList::rule() const
{
    const QSet<QString> exempt = m_preferences.userVpnAllowedApps();
    QStringList bundleIDs = allBundleIDs();
    // An exemption works downwards, not upwards: exempting "com.surfshark.vpnclient.macos.direct"
    // also removes its ".launchAgent" entry but leaves "com.surfshark.vpnclient.macos" blocked.
    bundleIDs.removeIf([&exempt](const QString& id) {
        return std::any_of(exempt.begin(), exempt.end(),
                           [&id](const QString& allowed) { return isSameOrBelow(id, allowed); });
    });
    return AppBlockRule{QLatin1String(ruleID), bundleIDs, allHosts()};
}

// MARK: - VpnTunnels

VpnTunnels::VpnTunnels(platform::ProcessRunner& processRunner)
    : m_processRunner(processRunner)
{
    // Stopping tunnels is housekeeping: it must never compete with the user interface.
    m_pool.setThreadPriority(QThread::LowPriority);
}

// Pool tasks capture `this` and use the process runner through it, so both must still exist until
// the last task ends.
VpnTunnels::~VpnTunnels()
{
    waitForStops();
}

void VpnTunnels::waitForStops()
{
    // Blocks without a time limit, also for tasks still waiting in the pool's queue. A task of
    // this pool must not call it, as it would wait for itself.
    m_pool.waitForDone();
}

VpnTunnels* VpnTunnels::shared()
{
    return sharedTunnels();
}

void VpnTunnels::setShared(VpnTunnels* instance)
{
    sharedTunnels() = instance;
}

// A failed launch and a run without output both give an empty text, which listTunnels turns into
// an empty list, so stopTunnels then has nothing to do.
QString VpnTunnels::runScutil(const QStringList& arguments) const
{
    const platform::ProcessResult result = m_processRunner.run(QLatin1String(scutilPath), arguments);
    if (!result.launched)
        return {};
    return QString::fromUtf8(result.standardOutput);
}

QList<VpnTunnels::Tunnel> VpnTunnels::listTunnels(const QString& output)
{
    // "* (Connected)      <36-character id> VPN (<owner>) "<name>" [VPN:<owner>]"
    static const QRegularExpression line(
        QStringLiteral(R"(\((\w+)\)\s+([0-9A-Fa-f-]{36})\s+\S+\s+\(([^)]+)\))"));
    QList<Tunnel> tunnels;
    // The pattern is searched for anywhere in the line, so a leading "* " does no harm, and lines
    // of another form, such as a heading, are passed over. The captures are the status word, the
    // identifier and the owner in the second pair of brackets.
    for (const QString& text : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        // Testing for the two idle states instead of for "Connected" also catches a tunnel in
        // transition: "Connecting" counts as connected, so it is stopped before it is up.
        const QString status = match.captured(1);
        tunnels << Tunnel{match.captured(2), match.captured(3),
                          status != QLatin1String("Disconnected") && status != QLatin1String("Invalid")};
    }
    return tunnels;
}

void VpnTunnels::stopTunnels(const QSet<QString>& blockedBundleIDs) const
{
    // The listing is taken once, and the stops below work from it; a tunnel that connects
    // afterwards is left to the next call.
    const QList<Tunnel> tunnels =
        listTunnels(runScutil({QStringLiteral("--nc"), QStringLiteral("list")}));
    for (const Tunnel& tunnel : tunnels) {
        if (!tunnel.connected)
            continue;
        // The owner may be an extension inside the blocked application, so a child identifier
        // matches too: an owner "com.wireguard.macos.network-extension" is covered by a blocked
        // "com.wireguard.macos". The reverse does not hold: blocking the extension does not cover
        // an owner named by the shorter identifier.
        const bool blocked = std::any_of(blockedBundleIDs.begin(), blockedBundleIDs.end(),
                                         [&tunnel](const QString& id) { return isSameOrBelow(tunnel.owner, id); });
        if (blocked)
            runScutil({QStringLiteral("--nc"), QStringLiteral("stop"), tunnel.id});
    }
}

void VpnTunnels::stopBlockedVpnTunnels(const QSet<QString>& blockedBundleIDs)
{
    // With no blocked identifier no owner could match, so the listing process is not launched at
    // all.
    if (blockedBundleIDs.isEmpty())
        return;
    // The set is captured by value because the caller's set may be gone by the time the task runs.
    // `this` is captured as a plain pointer, which the wait in the destructor makes valid.
    m_pool.start([this, blockedBundleIDs] { stopTunnels(blockedBundleIDs); });
}
