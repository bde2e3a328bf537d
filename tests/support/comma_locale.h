// A decimal-comma locale for tests of number texts: glibc's German locale,
// built once per test program with localedef from the system's locale
// sources (Debian's `locales`), into a test folder of the program's own, and
// LC_NUMERIC switched to it while a CommaNumbers object lives. Where it
// cannot be built, the test fails with the reason.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <span>
#include <string>
#include <vector>

namespace vk::test {

// The folder that holds the locale (for LOCPATH) and the locale's name.
struct CommaLocale {
    std::string folder;
    std::string name;
    std::string problem;  // why it could not be built; empty when it was
};

// The locale, built on the first call of the program.
const CommaLocale& CommaLocaleOnce();

// LC_NUMERIC in the comma locale while the object lives; the setting it
// found comes back at the end. A locale that cannot be built or set, or
// that writes no decimal comma, fails the calling test (`active()` false).
class CommaNumbers {
public:
    CommaNumbers();
    ~CommaNumbers();
    CommaNumbers(const CommaNumbers&) = delete;
    CommaNumbers& operator=(const CommaNumbers&) = delete;
    bool active() const { return active_; }

private:
    std::string old_;
    bool active_ = false;
};

// Number texts that a locale could read otherwise: points and commas,
// signs, exponents, blanks, hexadecimal, infinities, and numbers too large
// or too small for a double.
const std::vector<std::string>& LocaleTestTexts();

// Expects `read` to give for each text under the comma locale what it gives
// under the "C" locale.
template <class Read>
void ExpectReadAlikeUnderCommaLocale(Read read, std::span<const std::string> texts = LocaleTestTexts()) {
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the test program must start in the C locale";
    using Result = decltype(read(texts.front()));
    std::vector<Result> inC;
    for (const std::string& text : texts) inC.push_back(read(text));
    const CommaNumbers comma;
    ASSERT_TRUE(comma.active());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("the text \"" + texts[i] + "\"");
        EXPECT_EQ(read(texts[i]), inC[i]);
    }
}

}  // namespace vk::test
