// Numbers keep the C library's conventions whatever locale the player's
// environment names: the QApplication takes the environment's locale, and
// the program (like this test program) sets LC_NUMERIC back to "C" at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/c_numbers.h"
#include "support/comma_locale.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace c_numbers_test {

// Set for a run of this program under a decimal-comma environment (below).
constexpr char kCommaRun[] = "VORKAND_TEST_COMMA_ENVIRONMENT";

bool ReadsThePoint() { return std::strtod("12.5", nullptr) == 12.5; }

TEST(CNumbers, PutBackAfterTheQApplicationTookTheEnvironmentsLocale) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_TRUE(ReadsThePoint());
    if (const char* locale = std::getenv(kCommaRun)) {
        // The environment did reach the QApplication: the other categories
        // follow it.
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), locale);
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), locale);
    }
}

TEST(CNumbers, AStartUnderADecimalCommaLocaleReadsNumbersWithThePoint) {
    const test::CommaLocale& locale = test::CommaLocaleOnce();
    ASSERT_TRUE(locale.problem.empty()) << "no decimal-comma locale for the test: " << locale.problem;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* shard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(shard));
    environment.insert(QStringLiteral("LOCPATH"), QString::fromStdString(locale.folder));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromStdString(locale.name));
    environment.insert(QString::fromLatin1(kCommaRun), QString::fromStdString(locale.name));
    const test::ChildResult run = test::RunChild(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=CNumbers.PutBackAfterTheQApplicationTookTheEnvironmentsLocale")},
        environment);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(CNumbers, UseCNumbersPutsThePointBack) {
    const test::CommaNumbers comma;
    ASSERT_TRUE(comma.active());
    ASSERT_FALSE(ReadsThePoint());
    platform::UseCNumbers();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_TRUE(ReadsThePoint());
}

}  // namespace c_numbers_test
}  // namespace vk
