#include "app/TrialNetwork.h"

#include "safe-internet/SafeInternetHealthProbes.h"

#include <gtest/gtest.h>

namespace {

// The local resolvers answer the monitor's probe, block the canary like the filtering service, and
// refuse what is not one readable question.
TEST(TrialNetwork, ResolversAnswerProbesAndBlockTheCanary)
{
    const SafeInternetEndpoints& endpoints = SafeInternetEndpoints::standard();
    const auto ask = [](const QString& name) { return TrialNetwork::dnsAnswer(SafeInternetHealthProbes::dnsQueryMessage(name)); };

    const auto probe = ask(endpoints.probeQueryName);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(SafeInternetHealthProbes::isProbeAnswer({*probe, 200}));
    EXPECT_EQ(TrialNetwork::answerAddresses(*ask(endpoints.canaryHost)), QSet<QString>{TrialNetwork::blockAddress});
    EXPECT_EQ(TrialNetwork::answerAddresses(*ask(endpoints.blockAnswerHost)), QSet<QString>{TrialNetwork::blockAddress});
    EXPECT_EQ(TrialNetwork::answerAddresses(*ask("example.org")), QSet<QString>{TrialNetwork::ordinaryAddress});

    const QByteArray query = SafeInternetHealthProbes::dnsQueryMessage("example.org");
    QByteArray response = query;
    response[2] = char(0x81);
    QByteArray twoQuestions = query;
    twoQuestions[5] = 2;
    QByteArray overrun = query;
    overrun[12] = 60; // the first label claims more bytes than follow
    QByteArray pointer = query;
    pointer[12] = char(0xc0);
    const QByteArray malformed[] = {query.left(11), query.left(query.size() - 2), response, twoQuestions, overrun, pointer};
    for (const QByteArray& message : malformed)
        EXPECT_FALSE(TrialNetwork::dnsAnswer(message)) << message.toHex().toStdString();
    // A truncated answer yields no address rather than a misread one.
    EXPECT_TRUE(TrialNetwork::answerAddresses(ask("example.org")->chopped(2)).isEmpty());
}

} // namespace
