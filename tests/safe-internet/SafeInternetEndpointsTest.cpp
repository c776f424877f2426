/*
 * Checks how the endpoints used by the health probes are read from the settings. fromDefaults()
 * starts from the standard set and takes over a configured value when its type and form are right;
 * otherwise the standard value stays. The test goes through three stages on one settings file:
 * nothing set, valid values for all five keys, then one invalid value at a time.
 */
#include "safe-internet/SafeInternetHealthProbes.h"

#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings replace the fallback and check endpoints only with values of the right form; the names the
// probes ask for never change.
TEST(SafeInternetEndpoints, SettingsReplaceOnlyWithValidValues)
{
    // Declared before the defaults, so the directory outlives the object whose file lies in it.
    // The real user settings are not touched.
    QTemporaryDir root;
    platform::Defaults defaults("test", root.filePath("test.plist"));
    const SafeInternetEndpoints& standard = SafeInternetEndpoints::standard();

    const SafeInternetEndpoints untouched = SafeInternetEndpoints::fromDefaults(defaults);
    EXPECT_EQ(untouched.fallbackURL, standard.fallbackURL);
    EXPECT_EQ(untouched.fallbackServers, standard.fallbackServers);
    EXPECT_EQ(untouched.captiveCheckURL, standard.captiveCheckURL);

    defaults.set(SafeInternetEndpoints::fallbackURLKey, "http://127.0.0.1:5301/dns-query");
    defaults.set(SafeInternetEndpoints::fallbackIPv4URLKey, "https://127.0.0.1:5301/ipv4/dns-query");
    // An IPv6 address needs brackets inside a URL, while the server list further down takes the
    // bare form "::1".
    defaults.set(SafeInternetEndpoints::fallbackIPv6URLKey, "http://[::1]:5301/dns-query");
    defaults.set(SafeInternetEndpoints::captiveCheckURLKey, "http://127.0.0.1:5302/hotspot-detect.html");
    defaults.set(SafeInternetEndpoints::fallbackServersKey, QVariantList{"127.0.0.1", "::1"});
    const SafeInternetEndpoints local = SafeInternetEndpoints::fromDefaults(defaults);
    EXPECT_EQ(local.fallbackURL, QUrl("http://127.0.0.1:5301/dns-query"));
    EXPECT_EQ(local.fallbackIPv4URL, QUrl("https://127.0.0.1:5301/ipv4/dns-query"));
    EXPECT_EQ(local.fallbackIPv6URL, QUrl("http://[::1]:5301/dns-query"));
    EXPECT_EQ(local.captiveCheckURL, QUrl("http://127.0.0.1:5302/hotspot-detect.html"));
    EXPECT_EQ(local.fallbackServers, (QStringList{"127.0.0.1", "::1"}));
    EXPECT_EQ(local.probeQueryName, standard.probeQueryName);
    EXPECT_EQ(local.canaryHost, standard.canaryHost);
    EXPECT_EQ(local.blockAnswerHost, standard.blockAnswerHost);

    // Clears the valid values first. Any left behind would still replace the standard ones and
    // break the comparisons in the loop below.
    for (const char* key : {SafeInternetEndpoints::fallbackURLKey, SafeInternetEndpoints::fallbackIPv4URLKey,
                            SafeInternetEndpoints::fallbackIPv6URLKey, SafeInternetEndpoints::captiveCheckURLKey,
                            SafeInternetEndpoints::fallbackServersKey})
        defaults.remove(key);
    struct Case {
        const char* key;
        QVariant value;
    };
    const Case invalid[] = {
        {SafeInternetEndpoints::fallbackURLKey, "ftp://127.0.0.1/dns-query"},
        {SafeInternetEndpoints::fallbackURLKey, "http:///dns-query"},
        {SafeInternetEndpoints::fallbackURLKey, "/dns-query"},
        {SafeInternetEndpoints::fallbackURLKey, "http://exa mple.com/dns-query"},
        {SafeInternetEndpoints::captiveCheckURLKey, 5302},
        {SafeInternetEndpoints::captiveCheckURLKey, QVariantList{"http://127.0.0.1/"}},
        {SafeInternetEndpoints::fallbackServersKey, QVariantList{}},
        {SafeInternetEndpoints::fallbackServersKey, QVariantList{"127.0.0.1", "dns.example"}},
        {SafeInternetEndpoints::fallbackServersKey, "127.0.0.1"},
    };
    for (const auto& c : invalid) {
        defaults.set(c.key, c.value);
        const SafeInternetEndpoints read = SafeInternetEndpoints::fromDefaults(defaults);
        // All three values are compared for each case, so a bad value must neither be taken over
        // nor disturb the other settings.
        EXPECT_EQ(read.fallbackURL, standard.fallbackURL) << c.key << " " << c.value.toString().toStdString();
        EXPECT_EQ(read.captiveCheckURL, standard.captiveCheckURL) << c.key;
        EXPECT_EQ(read.fallbackServers, standard.fallbackServers) << c.key;
        // Keeps the cases independent: each one starts with no setting present.
        defaults.remove(c.key);
    }
}

} // namespace
