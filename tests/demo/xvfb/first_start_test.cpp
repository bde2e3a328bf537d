// The first start as a new user makes it: scripts/start.sh (what
// scripts/run.sh ends in) with an empty home folder lays out the demo folder
// and starts the program on it, which opens the demo's game list. A program
// folder of the user's own is used as it is and never touched.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr int kReachGameListMs = 120000;
constexpr int kAnswerMs = 30000;

const QString kStartScript = QStringLiteral(VORKAND_SOURCE_DIR "/scripts/start.sh");

// A new user's environment: the home folder given, nothing of the program's
// in the environment, the demo laid out in `demo`.
QProcessEnvironment NewUserEnvironment(const fs::path& home, const fs::path& demo) {
    auto env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "VORKAND_PROGRAM_FOLDER"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    env.insert(QStringLiteral("VORKAND_DEMO_FOLDER"), QString::fromStdString(demo.string()));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    return env;
}

QString BuildFolder() { return QString::fromStdString(fs::path(VORKAND_PATH).parent_path().string()); }

TEST(FirstStart, WithAnEmptyHomeLaysOutTheDemoAndOpensItsGameList) {
    test::TempDir dir;
    const fs::path home = dir.makeDir("home"), demo = dir / "demo";
    test::RunningChild start(QStringLiteral("bash"),
                             {kStartScript, BuildFolder(), QStringLiteral("--test-trace"), QStringLiteral("--test-press"),
                              QStringLiteral("frmMain.cmdStart")},
                             NewUserEnvironment(home, demo));
    ASSERT_TRUE(start.WaitForOutput("shown frmGLIST\n", 1, kReachGameListMs)) << start.output();
    EXPECT_EQ(start.Count("\nshown frmErr"), 0) << start.output();
    const std::string said = "No program folder of your own yet: laid out the demo game in " + demo.string() +
                             " and starting on it.\n";
    EXPECT_EQ(start.Count(said), 1) << start.output();
    EXPECT_EQ(start.Count("No program folder"), 1) << start.output();
    EXPECT_LT(start.output().find(said), start.output().find("shown frmMain")) << start.output();
    EXPECT_TRUE(fs::exists(demo / "GAMESTAT.DAT"));
    EXPECT_TRUE(fs::exists(demo / "bmp" / "qrx14.bmp"));
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "vorkand"));  // the program ran on the demo folder
}

// Only the decision, by the script's exit status: 0 = the user's own folder.
struct FolderCase {
    const char* what;
    QStringList arguments;
    const char* environmentFolder;  // VORKAND_PROGRAM_FOLDER, or nullptr
    const char* pictureInStandardFolder;  // relative to the standard folder, or nullptr for none
    bool standardFolderExists;
    bool own;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

class FolderDecision : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderDecision, OnlyAUserWithoutAProgramFolderGetsTheDemo) {
    const FolderCase& c = GetParam();
    test::TempDir dir;
    const fs::path home = dir.makeDir("home"), standard = home / ".local" / "share" / "vorkand";
    if (c.standardFolderExists) fs::create_directories(standard);
    if (c.pictureInStandardFolder) {
        fs::create_directories((standard / c.pictureInStandardFolder).parent_path());
        test::WriteTestBitmap(standard / c.pictureInStandardFolder);
    }
    const auto before = test::SnapshotFolder(home);
    auto env = NewUserEnvironment(home, dir / "demo");
    if (c.environmentFolder) env.insert(QStringLiteral("VORKAND_PROGRAM_FOLDER"), QString::fromLatin1(c.environmentFolder));

    test::RunningChild ask(QStringLiteral("bash"), QStringList{kStartScript, QStringLiteral("--has-own-folder")} + c.arguments,
                           env);
    ASSERT_TRUE(ask.WaitForEnd(kAnswerMs));
    EXPECT_EQ(ask.ExitCode(), c.own ? 0 : 1) << ask.output();
    EXPECT_EQ(test::SnapshotFolder(home), before);
    EXPECT_FALSE(fs::exists(dir / "demo"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDecision,
    ::testing::Values(FolderCase{"NoStandardFolder", {}, nullptr, nullptr, false, false},
                      FolderCase{"StandardFolderWithoutPictures", {}, nullptr, nullptr, true, false},
                      FolderCase{"PictureFolderWithoutTheCheckedPicture", {}, nullptr, "bmp/QRX15.BMP", true, false},
                      FolderCase{"StandardFolderWithPictures", {}, nullptr, "bmp/QRX14.BMP", true, true},
                      FolderCase{"PicturesInAnyCase", {}, nullptr, "BMP/qrx14.bmp", true, true},
                      FolderCase{"FolderGivenOnTheCommandLine", {"--program-folder", "/elsewhere"}, nullptr, nullptr,
                                 false, true},
                      FolderCase{"FolderGivenWithAnEqualsSign", {"--program-folder=/elsewhere"}, nullptr, nullptr,
                                 false, true},
                      FolderCase{"FolderInTheEnvironment", {}, "/elsewhere", nullptr, false, true}),
    [](const auto& row) { return std::string(row.param.what); });

}  // namespace
}  // namespace vk
