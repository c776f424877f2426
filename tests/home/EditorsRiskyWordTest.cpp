#include "home/RiskyWordEditorModel.h"

#include "EditorsWorld.h"

#include "blocking/RiskyWords.h"

#include <gtest/gtest.h>

namespace {

QStringList words(const RiskyWordEditorModel& model, bool locked)
{
    QStringList found;
    for (const QVariant& chip : model.chips()) {
        if (chip.toMap().value("locked").toBool() == locked)
            found.append(chip.toMap().value("word").toString());
    }
    return found;
}

const QString twoEmoji = QStringLiteral("\U0001F525\U0001F525"); // 4 UTF-16 units

} // namespace

// The add button's test and the drafts that reach the user's words on a personal Mac.
TEST(EditorsRiskyWord, AddOnAPersonalMac)
{
    const QString builtIn = *RiskyWords::activeWords().cbegin();
    struct Case {
        QString draft;
        bool canAdd;
        QStringList stored;
        QString draftAfter;
    };
    const Case cases[] = {
        {QStringLiteral("ab"), false, {}, QStringLiteral("ab")},
        {QStringLiteral("  ab \t"), false, {}, QStringLiteral("  ab \t")},
        {QStringLiteral("\u00a0ab\u2003"), false, {}, QStringLiteral("\u00a0ab\u2003")}, // space separators are blanks
        {QStringLiteral("ab\n"), true, {}, QString()}, // a line break passes the button, not the store
        {QStringLiteral("  Gambling "), true, {QStringLiteral("gambling")}, QString()},
        {twoEmoji, true, {twoEmoji}, QString()},
        {QString(200, QLatin1Char('w')), true, {QString(200, QLatin1Char('w'))}, QString()},
        {QString(201, QLatin1Char('w')), true, {}, QString()},
        {builtIn, true, {}, QString()},
        {QStringLiteral("mine"), true, {QStringLiteral("mine")}, QString()}, // already the user's: no second copy
        {QStringLiteral("orgword"), true, {QStringLiteral("mine")}, QString()}, // already the organisation's
    };
    EditorsWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft.toStdString());
        w.store(RiskyWordSettings::userCustomWordsKey, c.stored.contains(QStringLiteral("mine")) ? QStringList{QStringLiteral("mine")} : QStringList{});
        w.store("org_custom_risky_words", {QStringLiteral("orgword")});
        RiskyWordEditorModel model(w.env);
        model.setDraft(c.draft);
        EXPECT_EQ(model.canAdd(), c.canAdd);
        model.add();
        EXPECT_EQ(model.draft(), c.draftAfter);
        EXPECT_EQ(w.stored(RiskyWordSettings::userCustomWordsKey), c.stored);
        EXPECT_EQ(model.mine(), c.stored);
        EXPECT_FALSE(w.gate.isAsking()) << "adding never asks for the PIN";
    }
}

// The user's words first, then the organisation's, each in code-point order without repeats; a word in
// both shows twice. The organisation's are locked except on a child's Mac the parent has unlocked.
TEST(EditorsRiskyWord, ChipsOrderAndLocks)
{
    struct Case {
        const char* road;
        bool orgLocked;
        const char* caption;
    };
    const Case cases[] = {
        {"personal", true, "Set by your organisation"},
        {"fleet", true, "Set by your organisation"},
        {"child", true, "Family protected"},
        {"unlocked child", false, "Family protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        EditorsWorld w;
        w.becomes(QString::fromLatin1(c.road));
        w.store(RiskyWordSettings::userCustomWordsKey, {QStringLiteral("zeta"), QStringLiteral("Beta"), QStringLiteral("alpha"), QStringLiteral("zeta")});
        w.store("org_custom_risky_words", {QStringLiteral("zeta"), QStringLiteral("casino")});
        RiskyWordEditorModel model(w.env);
        QStringList all;
        for (const QVariant& chip : model.chips())
            all.append(chip.toMap().value("word").toString());
        EXPECT_EQ(all, (QStringList{"Beta", "alpha", "zeta", "casino", "zeta"}));
        EXPECT_EQ(words(model, true), c.orgLocked ? (QStringList{"casino", "zeta"}) : QStringList{});
        EXPECT_EQ(model.lockCaption(), QString::fromLatin1(c.caption));
    }
}

// Removing one's own word waits for the PIN; a cancelled PIN keeps it; a locked word cannot be removed;
// the organisation's words follow the policy notification.
TEST(EditorsRiskyWord, RemoveBehindThePinAndReloadOrganisationWords)
{
    EditorsWorld w;
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("1234")));
    w.store(RiskyWordSettings::userCustomWordsKey, {QStringLiteral("alpha"), QStringLiteral("beta")});
    w.store("org_custom_risky_words", {QStringLiteral("casino")});
    RiskyWordEditorModel model(w.env);

    model.remove(QStringLiteral("alpha"));
    ASSERT_TRUE(w.gate.isAsking());
    w.gate.cancel();
    EXPECT_EQ(model.mine(), (QStringList{"alpha", "beta"}));

    model.remove(QStringLiteral("alpha"));
    ASSERT_TRUE(w.gate.submit(QStringLiteral("1234")));
    EXPECT_EQ(model.mine(), QStringList{"beta"});
    EXPECT_EQ(w.stored(RiskyWordSettings::userCustomWordsKey), QStringList{"beta"});

    model.remove(QStringLiteral("casino"));
    EXPECT_FALSE(w.gate.isAsking());
    EXPECT_EQ(w.stored("org_custom_risky_words"), QStringList{"casino"});

    w.store("org_custom_risky_words", {QStringLiteral("poker"), QStringLiteral("casino")});
    EXPECT_EQ(model.fleet(), QStringList{"casino"});
    w.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    EXPECT_EQ(model.fleet(), (QStringList{"casino", "poker"}));
}

// On a child's Mac the parent has unlocked, adding and removing change the parent's words, with no PIN
// and without touching the local words; a write that cannot be made is said.
TEST(EditorsRiskyWord, UnlockedChildWritesTheParentsWords)
{
    EditorsWorld w;
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("1234")));
    w.becomes(QStringLiteral("unlocked child"));
    w.store("org_custom_risky_words", {QStringLiteral("casino")});
    RiskyWordEditorModel model(w.env);
    const QString unreachable = QString::fromLatin1(ChildRestrictionWriters::unreachableMessage);

    model.setDraft(QStringLiteral(" Poker "));
    model.add(); // no writer installed yet
    EXPECT_EQ(model.message(), unreachable);
    EXPECT_TRUE(model.draft().isEmpty());

    w.installWriters(true);
    w.parentWords = {QStringLiteral("casino")};
    model.setDraft(QStringLiteral(" Poker "));
    model.add();
    EXPECT_TRUE(model.message().isEmpty());
    model.setDraft(QString(201, QLatin1Char('w')));
    model.add(); // dropped before any write
    model.remove(QStringLiteral("casino"));
    EXPECT_FALSE(w.gate.isAsking());
    EXPECT_EQ(w.parentWordWrites, 2);
    EXPECT_EQ(w.parentWords, QSet<QString>{QStringLiteral("poker")});
    EXPECT_TRUE(w.stored(RiskyWordSettings::userCustomWordsKey).isEmpty());

    w.installWriters(false);
    model.remove(QStringLiteral("poker"));
    EXPECT_EQ(model.message(), unreachable);
}
