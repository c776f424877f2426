/*
 * Checks the addresses the application links to and the stored choice of distribution environment.
 * The link tests compare C++ accessors with the host and path constants, then read two of the
 * links again through a QML engine. The environment test takes the identity address once, writes
 * different values under the storage key and compares the address again after storing a known
 * environment. It works on the defaults of a test platform.
 */
#include "ui-kit/AppLinks.h"
#include "app/DistributionEnvironment.h"

#include "backend/AccountServiceAddress.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AppLinks, EveryLinkIsAnAbsoluteSecureAddressWithItsPath)
{
    // The last two rows take their host and path from the full link constants, so they check that
    // the accessor and its constant agree.
    const struct {
        const char* name;
        QUrl link;
        QString host;
        QString path;
    } cases[] = {
        {"website", AppLinks::website(), AppLinks::websiteHost, "/"},
        {"companySite", AppLinks::companySite(), AppLinks::companyHost, "/"},
        {"privacyPolicy", AppLinks::privacyPolicy(), AppLinks::websiteHost, "/privacy-policy/"},
        {"terms", AppLinks::terms(), AppLinks::websiteHost, "/terms/"},
        {"support", AppLinks::support(), AppLinks::websiteHost, "/support/"},
        {"contact", AppLinks::contact(), AppLinks::companyHost, "/contact/"},
        {"feedbackForm", AppLinks::feedbackForm(), QUrl(AppLinks::feedbackFormLink).host(), QUrl(AppLinks::feedbackFormLink).path()},
        {"community", AppLinks::community(), QUrl(AppLinks::communityLink).host(), QUrl(AppLinks::communityLink).path()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.link.isValid()) << c.name;
        EXPECT_FALSE(c.link.isRelative()) << c.name;
        EXPECT_EQ(c.link.scheme(), "https") << c.name;
        // The expected host of some rows is parsed from a constant. If that constant did not
        // parse, both hosts would be empty and the comparison below would still pass.
        EXPECT_FALSE(c.host.isEmpty()) << c.name;
        EXPECT_EQ(c.link.host(), c.host) << c.name;
        EXPECT_EQ(c.link.path(), c.path) << c.name;
        EXPECT_TRUE(c.link.query().isEmpty() && c.link.fragment().isEmpty()) << c.name;
    }
}

TEST(AppLinks, ScreensReadTheLinksFromQml)
{
    // Created before the engine, so warnings from the import and the bindings are counted as well.
    QmlWarningGuard guard;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport VeskRuzav.UiKit\nQtObject { property url terms: AppLinks.terms; "
                      "property url shared: AppLinks.website }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // create() returns null when the text or its import fails, so the test stops here and prints
    // the reason.
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("terms").toUrl(), AppLinks::terms());
    EXPECT_EQ(object->property("shared").toUrl(), AppLinks::website());
    EXPECT_EQ(guard.warnings(), QStringList());
}

TEST(DistributionEnvironment, IsStoredByItsRawTextAndMovesNoAddress)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    const QUrl identity = identityBaseURL();
    EXPECT_EQ(identity, AccountServiceAddress::root());
    // A relative path resolved against a base without the final slash would replace the base's
    // last segment.
    EXPECT_TRUE(identity.path().endsWith('/'));
    // An empty store gives no environment, not a default one.
    EXPECT_EQ(DistributionEnvironments::stored(defaults), std::nullopt);

    for (const auto& [environment, raw] : {std::pair{DistributionEnvironment::dev, "dev"},
                                          std::pair{DistributionEnvironment::production, "production"}}) {
        DistributionEnvironments::store(defaults, environment);
        EXPECT_EQ(defaults.value(DistributionEnvironments::storageKey), QString::fromLatin1(raw));
        EXPECT_EQ(DistributionEnvironments::stored(defaults), environment);
        EXPECT_EQ(DistributionEnvironments::fromRawValue(QString::fromLatin1(raw)), environment);
        EXPECT_EQ(identityBaseURL(), identity);
    }
    // Matching is exact: a capital letter, an unlisted name and a number all read back as no
    // environment.
    for (const QVariant& unknown : {QVariant("Dev"), QVariant("staging"), QVariant(1)}) {
        defaults.set(DistributionEnvironments::storageKey, unknown);
        EXPECT_EQ(DistributionEnvironments::stored(defaults), std::nullopt) << unknown.toString().toStdString();
    }
}

} // namespace
