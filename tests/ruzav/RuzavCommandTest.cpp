#include "RuzavCommand.h"

#include <gtest/gtest.h>

TEST(RuzavCommand, OnlyTheFirstArgumentChoosesTheVerb)
{
    const struct {
        QStringList arguments;
        int status;
        const char* ran;
    } cases[] = {
        {{}, 2, ""},
        {{"help"}, 2, ""},
        {{"INSTALL"}, 2, ""},
        {{"--watch"}, 2, ""},
        {{""}, 2, ""},
        {{"extra", "install"}, 2, ""},
        {{"install"}, 10, "install"},
        {{"install", "extra"}, 10, "install"},
        {{"watch"}, 20, "watch"},
        {{"watch", "install"}, 20, "watch"},
        {{"dns"}, 30, "dns"},
        {{"DNS"}, 2, ""},
    };
    for (const auto& c : cases) {
        QString text;
        QTextStream err(&text);
        QString ran;
        const RuzavVerbs verbs{[&] { ran = "install"; return 10; }, [&] { ran = "watch"; return 20; },
                                [&] { ran = "dns"; return 30; }};
        EXPECT_EQ(runRuzavCommand(c.arguments, err, verbs), c.status) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(ran, QString::fromLatin1(c.ran));
        EXPECT_EQ(text, c.status == 2 ? "usage: VeskRuzavRuzav install|install-units|remove-units|watch|dns\n" : "");
    }
}
