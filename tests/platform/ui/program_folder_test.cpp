/*
 * Checks which folder the program settles on and how that folder is made on disk. Of the command
 * line, the environment and the standard folder, the first one given wins, and a relative choice
 * is resolved against the current folder. Creation is tested apart, inside a temporary folder,
 * where an empty optional means success and a value means an error.
 */
#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "support/temp_dir.h"

namespace vk::platform {
namespace {

TEST(ProgramFolder, CommandLineBeforeEnvironmentBeforeStandard) {
    const std::filesystem::path standard = "/std";
    EXPECT_EQ(ChooseProgramFolder("/cmd", "/env", standard), "/cmd");
    EXPECT_EQ(ChooseProgramFolder(std::nullopt, "/env", standard), "/env");
    // An empty string counts as not given, so both choices are passed over.
    EXPECT_EQ(ChooseProgramFolder("", "", standard), standard);
    EXPECT_EQ(ChooseProgramFolder(std::nullopt, std::nullopt, standard), standard);
    EXPECT_FALSE(StandardProgramFolder().empty());
}

// A folder given relative to where the program was started (as the start
// script gives the demo folder) is kept by its whole path: messages that
// name its files name them whole.
TEST(ProgramFolder, ARelativeChoiceIsKeptByItsWholePath) {
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path standard = "/std";
    EXPECT_EQ(ChooseProgramFolder("build/demo-program", "/env", standard), here / "build" / "demo-program");
    // Path equality compares element by element and resolves no dots, so this holds only if "."
    // and "games/.." are already gone from the result.
    EXPECT_EQ(ChooseProgramFolder(std::nullopt, "./games/../demo", standard), here / "demo");
    EXPECT_EQ(ChooseProgramFolder("/cmd/./x/../y", std::nullopt, standard), "/cmd/y");
    EXPECT_TRUE(ChooseProgramFolder("rel", std::nullopt, standard).is_absolute());
    EXPECT_EQ((ChooseProgramFolder("build/demo-program", std::nullopt, standard) / "qrxhelp.chm").string(),
              (here / "build" / "demo-program" / "qrxhelp.chm").string());
}

TEST(ProgramFolder, MadeWhenMissingAndAnErrorWhenItCannotBe) {
    test::TempDir dir;
    EXPECT_EQ(EnsureFolder(dir / "a" / "b"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    // A folder that is already there counts as success, not as an error.
    EXPECT_EQ(EnsureFolder(dir / "a"), std::nullopt);
    test::WriteFile(dir / "file", "x");
    EXPECT_TRUE(EnsureFolder(dir / "file").has_value());
    // A regular file partway along the path is an error, as it is at the end.
    EXPECT_TRUE(EnsureFolder(dir / "file" / "sub").has_value());
    EXPECT_TRUE(EnsureFolder("").has_value());
}

}  // namespace
}  // namespace vk::platform
