/*
 * Builds a decimal-comma locale with localedef and switches LC_NUMERIC to it for the life of an
 * object. A failed build is kept as text in the locale's problem field, and since the result is
 * built once and kept, each later CommaNumbers fails its test with the same reason. The object
 * restores the old setting only if it got as far as saving one.
 */
#include "support/comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "support/run_command.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace {

namespace fs = std::filesystem;

// German in ISO-8859-1: its numbers are those of de_DE.UTF-8 (a decimal
// comma, a point between thousands), and it builds in a fraction of the
// time, having far fewer characters to class and collate.
constexpr char kLocaleName[] = "de_DE";
constexpr char kSource[] = "de_DE";
constexpr char kCharacterSet[] = "ISO-8859-1";
constexpr unsigned kBuildSeconds = 120;

std::optional<fs::path> ProgramOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        // In the last folder no colon is found, so the position is clamped to the end: substr
        // takes the rest and remove_prefix below empties the view, which ends the loop. For
        // "/a:/b" the first round takes 2 characters and drops 3.
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const fs::path candidate = fs::path(std::string(folders.substr(0, colon))) / std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    return std::nullopt;
}

CommaLocale Build(const fs::path& folder) {
    const auto localedef = ProgramOnPath("localedef");
    if (!localedef) return {{}, {}, "localedef (glibc) is not installed"};
    const fs::path scratch = folder / "output";
    fs::create_directories(scratch);
    // The name handed to localedef contains a slash, so it writes a plain folder there instead of
    // adding to the system's locale archive.
    const fs::path target = folder / kLocaleName;
    const CommandRun run =
        RunCommand({localedef->string(), "-i", kSource, "-f", kCharacterSet, target.string()}, scratch, kBuildSeconds);
    // localedef ends with 1 when it only warned; the locale stands then.
    const bool built = run.startError.empty() && !run.timedOut && (run.exitCode == 0 || run.exitCode == 1) &&
                       fs::exists(target / "LC_NUMERIC");
    if (!built) {
        return {{}, {},
                "localedef -i " + std::string(kSource) + " -f " + kCharacterSet + " ended with " +
                    std::to_string(run.exitCode) + (run.timedOut ? " (timed out)" : "") + ": " + run.startError +
                    run.err + " (the locale sources come with Debian's package \"locales\")"};
    }
    return {folder.string(), kLocaleName, {}};
}

}  // namespace

// The last two texts are 1e400 and 1e-401, written out in digits: beyond a double's largest value
// and below its smallest.
const std::vector<std::string>& LocaleTestTexts() {
    static const std::vector<std::string> texts{
        "12.5", "13.5", "-2.5", "+7.25", " 3.5 ", ".5", "5.", "0.05", "12,5", "1,5e3", "1.000,5", "1,000.5",
        "1e3", "1.5E2", "2.5e-1", "1e", "12.5abc", "0x10", "inf", "nan", "", "-", ".", "1e999", "-1e999", "1e-999",
        "1" + std::string(400, '0'), "0." + std::string(400, '0') + "1",
    };
    return texts;
}

const CommaLocale& CommaLocaleOnce() {
    // Constructed before the locale and kept until the program ends, because setlocale needs the
    // built files each time a CommaNumbers is made.
    static const TempDir folder;
    static const CommaLocale locale = Build(folder.path());
    return locale;
}

CommaNumbers::CommaNumbers() {
    const CommaLocale& locale = CommaLocaleOnce();
    if (!locale.problem.empty()) {
        ADD_FAILURE() << "no decimal-comma locale for the test: " << locale.problem;
        return;
    }
    // Copied into a string at once: the text setlocale returns may be overwritten by the next
    // call.
    old_ = std::setlocale(LC_NUMERIC, nullptr);
    // glibc looks for the locale's files in LOCPATH when it is set, also at
    // run time (not in a set-user-id program).
    const ScopedVariable path("LOCPATH", locale.folder);
    // On failure setlocale returns null and leaves the setting as it was.
    if (!std::setlocale(LC_NUMERIC, locale.name.c_str())) {
        ADD_FAILURE() << "the locale " << locale.name << " built in " << locale.folder << " cannot be set";
        return;
    }
    active_ = std::string_view(std::localeconv()->decimal_point) == ",";
    if (!active_) ADD_FAILURE() << "the locale " << locale.name << " writes no decimal comma";
}

CommaNumbers::~CommaNumbers() {
    // Empty when the constructor gave up before switching anything.
    if (!old_.empty()) std::setlocale(LC_NUMERIC, old_.c_str());
}

}  // namespace vk::test
