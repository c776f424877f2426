#include "RuzavCommand.h"

#include <gtest/gtest.h>

TEST(RuzavCommand, AnythingButOneVerbIsAUsageError)
{
    const QStringList bad[] = {{}, {"help"}, {"INSTALL"}, {"install", "extra"}, {"--watch"}, {""}};
    for (const auto& args : bad) {
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(runRuzavCommand(args, err), 2) << args.join(' ').toStdString();
        EXPECT_EQ(text, "usage: VeskRuzavRuzav install|watch\n");
    }
}

TEST(RuzavCommand, VerbsThatCannotRunYetFailWithoutTheUsageLine)
{
    for (const char* verb : {"install", "watch"}) {
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(runRuzavCommand({QString::fromLatin1(verb)}, err), 1);
        EXPECT_TRUE(text.startsWith("ruzav: ")) << text.toStdString();
    }
}
