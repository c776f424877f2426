#include "platform/LogRules.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

// The log's defaults leave out the web engine's start-up dump and nothing else of its: its warnings, and
// every other category, stay as Qt has them.
TEST(LogRules, TheWebEnginesStartUpDumpIsLeftOutAndItsWarningsStay)
{
    QLoggingCategory context("qt.webenginecontext");
    QLoggingCategory other("qt.webengine.libraryinfo");
    ASSERT_TRUE(context.isInfoEnabled());
    platform::installDefaultLogRules();
    EXPECT_FALSE(context.isInfoEnabled());
    EXPECT_TRUE(context.isWarningEnabled());
    EXPECT_TRUE(other.isInfoEnabled());
    QLoggingCategory::setFilterRules({});
    EXPECT_TRUE(context.isInfoEnabled());
}
