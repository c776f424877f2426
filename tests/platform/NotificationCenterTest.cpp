/*
 * Exercises the notification centre through its public calls: the tests register lambdas with
 * addObserver, keep the returned tokens, post by name and check a log, counter or id that the
 * lambdas capture. Delivery happens inside post, so expectations can follow it directly without an
 * event loop. A registration lasts only as long as its token, which is why tokens that are never
 * read again still sit in named variables.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;

TEST(NotificationCenter, DeliversSynchronouslyInRegistrationOrderByNameAndSender)
{
    NotificationCenter center;
    QStringList log;
    // Just the addresses of these two matter: they stand for two distinct senders.
    int sender = 0, other = 0;
    auto a = center.addObserver(QStringLiteral("changed"), [&](const Notification& n) { log << "a:" + n.userInfo.value("k").toString(); });
    // A null name matches every name posted below, and the observer keeps its place in
    // registration order.
    auto all = center.addObserver(QString(), [&](const Notification& n) { log << "all:" + n.name; });
    auto fromSender = center.addObserver(QStringLiteral("changed"), [&](const Notification&) { log << QStringLiteral("sender"); }, &sender);
    auto b = center.addObserver(QStringLiteral("changed"), [&](const Notification&) { log << QStringLiteral("b"); });

    // The post comes from &other, so the observer bound to &sender is skipped while the three
    // without a sender run.
    center.post(QStringLiteral("changed"), {{"k", "1"}}, &other);
    EXPECT_EQ(log, (QStringList{"a:1", "all:changed", "b"}));
    log.clear();
    center.post(QStringLiteral("changed"), {{"k", "2"}}, &sender);
    EXPECT_EQ(log, (QStringList{"a:2", "all:changed", "sender", "b"}));
    log.clear();
    center.post(QStringLiteral("unrelated"));
    EXPECT_EQ(log, (QStringList{"all:unrelated"}));
}

TEST(NotificationCenter, TokensUnregisterWhenDestroyedResetOrMoved)
{
    NotificationCenter center;
    int calls = 0;
    {
        auto scoped = center.addObserver(QStringLiteral("n"), [&](const Notification&) { ++calls; });
        EXPECT_TRUE(scoped.isRegistered());
        center.post(QStringLiteral("n"));
    }
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);

    ObserverToken moved;
    {
        auto original = center.addObserver(QStringLiteral("n"), [&](const Notification&) { ++calls; });
        // The registration moves with the token, so the end of original's scope must not drop it:
        // calls goes from 1 to 2.
        moved = std::move(original);
    }
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 2);
    moved.reset();
    EXPECT_FALSE(moved.isRegistered());
    EXPECT_EQ(center.observerCount(), 0);

    // A token that outlives its centre is harmless.
    auto orphan = std::make_unique<NotificationCenter>();
    ObserverToken dangling = orphan->addObserver(QStringLiteral("n"), [](const Notification&) {});
    orphan.reset();
    EXPECT_FALSE(dangling.isRegistered());
}

TEST(NotificationCenter, HandlersMayUnregisterOthersAndRegisterNewOnesDuringDelivery)
{
    NotificationCenter center;
    QStringList log;
    ObserverToken second, late;
    auto first = center.addObserver(QStringLiteral("n"), [&](const Notification&) {
        log << QStringLiteral("first");
        // second was registered when this post began, yet it must be skipped once its token is
        // reset.
        second.reset();
        // late must wait for the next post, and the check keeps that post from registering it
        // again.
        if (!late.isRegistered())
            late = center.addObserver(QStringLiteral("n"), [&](const Notification&) { log << QStringLiteral("late"); });
    });
    second = center.addObserver(QStringLiteral("n"), [&](const Notification&) { log << QStringLiteral("second"); });

    center.post(QStringLiteral("n"));
    EXPECT_EQ(log, QStringList{QStringLiteral("first")});
    log.clear();
    center.post(QStringLiteral("n"));
    EXPECT_EQ(log, (QStringList{"first", "late"}));
}

TEST(NotificationCenter, PostsFromAnotherThreadAreDeliveredOnThatThread)
{
    NotificationCenter center;
    std::thread::id deliveredOn;
    auto token = center.addObserver(QStringLiteral("n"), [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id poster;
    std::thread t([&] {
        poster = std::this_thread::get_id();
        center.post(QStringLiteral("n"));
    });
    // Joining orders both writes before the comparison, so the ids need no lock.
    t.join();
    EXPECT_EQ(deliveredOn, poster);
}
