#include "blocking/VpnExtensions.h"

#include "platform/Paths.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Found = VpnExtensions::Found;

const QString proton = QStringLiteral("jplgfhpmjnbigmhklmmbgecoobifkmpa");      // Proton VPN
const QString windscribe = QStringLiteral("hnmpcagpplmpfojmgmnngilcnanddlhb");  // Windscribe
const QString surfshark = QStringLiteral("{732216ec-0dab-43bb-ac85-4b5e1977599d}"); // Surfshark VPN
const QString unknown = QStringLiteral("aaaabbbbccccddddeeeeffffgggghhhh");

// Fake browser data folders under the Application Support folder of a private root.
struct BrowserData {
    BrowserData() : base(platform::Paths::underRoot(root.path()).applicationSupport()) {}

    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = base + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(bytes);
    }
    void mkdir(const QString& relative) { QDir().mkpath(base + QLatin1Char('/') + relative); }

    std::optional<Found> find(const QString& dataFolder)
    {
        return VpnExtensions::findBrowserVpnExtensions(VpnExtensions::extensionNames(QStringList()), base,
                                                       {dataFolder});
    }

    QTemporaryDir root;
    QString base;
};

QByteArray chromiumSettings(const QString& id, const QByteArray& entry)
{
    return QByteArray(R"({"extensions":{"settings":{")") + id.toUtf8() + "\":" + entry + "}}}";
}

QByteArray localState(const QByteArray& infoCache)
{
    return QByteArray(R"({"profile":{"info_cache":)") + infoCache + "}}";
}

} // namespace

TEST(VpnExtensions, TablesHoldTheKnownExtensionsAndBrowsers)
{
    const QHash<QString, QString>& names = VpnExtensions::builtInExtensionNames();
    ASSERT_EQ(names.size(), 117);
    int chromium = 0, braced = 0, address = 0;
    const QRegularExpression chromiumID(QStringLiteral("^[a-p]{32}$"));
    const QRegularExpression bracedID(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    const QRegularExpression addressID(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        chromium += chromiumID.match(it.key()).hasMatch();
        braced += bracedID.match(it.key()).hasMatch();
        address += addressID.match(it.key()).hasMatch();
        EXPECT_FALSE(it.value().isEmpty()) << qPrintable(it.key());
    }
    EXPECT_EQ(chromium, 61);
    EXPECT_EQ(braced, 23);
    EXPECT_EQ(address, 33);
    EXPECT_EQ(names.value(proton), "Proton VPN");
    EXPECT_EQ(names.value(surfshark), "Surfshark VPN");

    const QHash<QString, QString>& folders = VpnExtensions::browserDataFolders();
    EXPECT_EQ(folders.size(), 18);
    EXPECT_EQ(folders.value("com.google.Chrome"), "Google/Chrome");
    EXPECT_EQ(folders.value("company.thebrowser.Browser"), "Arc/User Data");
    EXPECT_EQ(folders.value("org.mozilla.firefox"), "Firefox/Profiles");
}

TEST(VpnExtensions, RemoteIdentifiersJoinTheTableWithoutRenamingKnownOnes)
{
    const QHash<QString, QString> names = VpnExtensions::extensionNames({proton, "new@remote.vpn"});
    EXPECT_EQ(names.size(), 118);
    EXPECT_EQ(names.value(proton), "Proton VPN");
    EXPECT_EQ(names.value("new@remote.vpn"), "VPN extension");
    EXPECT_EQ(VpnExtensions::builtInExtensionNames().size(), 117) << "the built-in table is never changed";
}

TEST(VpnExtensions, ScanFindsTheFirstKnownExtensionOfEitherFamily)
{
    const struct {
        const char* what;
        std::function<void(BrowserData&)> setUp;
        QString dataFolder;
        std::optional<Found> expected;
    } cases[] = {
        {"Firefox add-on file",
         [](BrowserData& d) { d.write("Firefox/Profiles/ab12.default/extensions/" + surfshark + ".xpi", "zip"); },
         "Firefox/Profiles", Found{"Surfshark VPN", std::nullopt}},
        {"Chromium extension folder in the data folder itself",
         [](BrowserData& d) { d.mkdir("Chromium/Extensions/" + windscribe + "/1.0"); }, "Chromium",
         Found{"Windscribe", std::nullopt}},
        {"Preferences entry switched off (state 4), no folder",
         [](BrowserData& d) {
             d.write("Google/Chrome/Default/Preferences", chromiumSettings(proton, R"({"path":"x","state":4})"));
         },
         "Google/Chrome", std::nullopt},
        {"Preferences entry in state 1",
         [](BrowserData& d) {
             d.write("Google/Chrome/Default/Preferences", chromiumSettings(proton, R"({"path":"x","state":1})"));
         },
         "Google/Chrome", Found{"Proton VPN", std::nullopt}},
        {"Secure Preferences entry without a path",
         [](BrowserData& d) {
             d.write("Google/Chrome/Default/Secure Preferences", chromiumSettings(proton, R"({"state":1})"));
         },
         "Google/Chrome", std::nullopt},
        {"extensions.json add-on pending uninstall",
         [](BrowserData& d) {
             d.write("zen/Profiles/p1/extensions.json",
                     R"({"addons":[{"id":")" + surfshark.toUtf8() + R"(","pendingUninstall":true}]})");
         },
         "zen/Profiles", std::nullopt},
        {"extensions.json add-on not pending uninstall",
         [](BrowserData& d) {
             d.write("zen/Profiles/p1/extensions.json",
                     R"({"addons":[{"id":"other@x.y"},{"id":")" + surfshark.toUtf8() + R"(","pendingUninstall":false}]})");
         },
         "zen/Profiles", Found{"Surfshark VPN", std::nullopt}},
        {"only unknown extensions and malformed files",
         [](BrowserData& d) {
             d.mkdir("Vivaldi/Default/Extensions/" + unknown);
             d.write("Vivaldi/Default/Preferences", "{not json");
             d.write("Vivaldi/Default/extensions.json", "[]");
         },
         "Vivaldi", std::nullopt},
        {"missing data folder", [](BrowserData&) {}, "Microsoft Edge", std::nullopt},
        {"a path leading out of the base folder is not visited",
         [](BrowserData& d) { d.mkdir("../Outside/Extensions/" + proton); }, "../Outside", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowserData data;
        c.setUp(data);
        EXPECT_EQ(data.find(c.dataFolder), c.expected);
    }
}

TEST(VpnExtensions, ProfileNameComesFromLocalStateOnlyWithTwoProfiles)
{
    const QString fifty = QString(50, QChar(u'é'));
    // Characters outside the basic plane count once each, not as two halves.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(45);
    const struct {
        const char* what;
        QByteArray infoCache;
        std::optional<QString> expected;
    } cases[] = {
        {"one profile", R"({"Profile 1":{"name":"Work"}})", std::nullopt},
        {"two profiles", R"({"Default":{"name":"Home"},"Profile 1":{"name":"Work"}})", QString("Work")},
        {"holding profile not listed", R"({"Default":{"name":"Home"},"Profile 2":{"name":"Play"}})", std::nullopt},
        {"name not text", R"({"Default":{"name":"Home"},"Profile 1":{"name":7}})", std::nullopt},
        {"info_cache not an object", R"([1,2])", std::nullopt},
        {"fifty letters", R"({"Default":{"name":"Home"},"Profile 1":{"name":")" + fifty.toUtf8() + R"("}})",
         QString(40, QChar(u'é'))},
        {"non-BMP characters",
         R"({"Default":{"name":"Home"},"Profile 1":{"name":")" + emoji.toUtf8() + R"("}})",
         QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowserData data;
        data.write("Google/Chrome/Profile 1/Preferences", chromiumSettings(proton, R"({"path":"x"})"));
        data.write("Google/Chrome/Local State", localState(c.infoCache));
        EXPECT_EQ(data.find("Google/Chrome"), (Found{"Proton VPN", c.expected}));
    }
}

TEST(VpnExtensions, PreferenceFilesOfOtherShapesNameNothing)
{
    const struct {
        QByteArray json;
        QStringList expected;
    } cases[] = {
        // A "state" of another type than a number does not exclude; 4.0 is the number 4.
        {chromiumSettings("a", R"({"path":"x","state":"4"})"), {"a"}},
        {chromiumSettings("a", R"({"path":"x","state":4.0})"), {}},
        {chromiumSettings("a", R"({})"), {}},
        // Settings that are not all objects: not the Chromium shape; the add-ons are read instead.
        {R"({"extensions":{"settings":{"a":{"path":"x"},"b":1}},"addons":[{"id":"c"}]})", {"c"}},
        {R"({"addons":[{"id":"c"},{"id":3},{"pendingUninstall":false}]})", {"c"}},
        {R"({"addons":[{"id":"c"},"d"]})", {}},
        {R"([{"id":"c"}])", {}},
        {"", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.constData());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json);
        file.close();
        EXPECT_EQ(VpnExtensions::extensionIDsInFile(path), c.expected);
    }
    EXPECT_TRUE(VpnExtensions::extensionIDsInFile(dir.filePath("missing")).isEmpty());
    EXPECT_TRUE(VpnExtensions::directoryEntries(dir.filePath("missing")).isEmpty());
}
