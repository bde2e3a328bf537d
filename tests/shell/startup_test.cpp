#include <gtest/gtest.h>

#include "shell/startup.h"
#include "store/rule_tables.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(StartUp, BitmapCheckNamesWhatIsMissing) {
    test::TempDir dir;
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files missing"));
    test::WriteFile(dir / "bmp", "not a folder");
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files missing"));
    std::filesystem::remove(dir / "bmp");
    dir.makeDir("Bmp");
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files not installed"));
    EXPECT_EQ(DefaultPictureFolder(dir.path()), dir / "Bmp");
    test::WriteFile(dir / "Bmp" / "qrx14.bmp", "BM");
    EXPECT_EQ(BitmapCheck(dir.path()), std::nullopt);
}

TEST(StartUp, SplashNumbersRoundHalfToEvenOverTheWholeRange) {
    EXPECT_EQ(SplashPlanetNumber(0.0), 0);
    EXPECT_EQ(SplashPlanetNumber(0.001), 0);    // 0.5 goes to 0
    EXPECT_EQ(SplashPlanetNumber(0.003), 2);    // 1.5 goes to 2
    EXPECT_EQ(SplashPlanetNumber(0.999), 500);  // 499.5 goes to 500
    EXPECT_EQ(SplashPlanetNumber(0.9999999), 500);
    EXPECT_EQ(SplashPictureName(0), "QRX" + std::to_string(PlanetPictureNo(0)) + ".bmp");
    EXPECT_EQ(SplashPictureName(500), "QRX" + std::to_string(PlanetPictureNo(500)) + ".bmp");
}

TEST(StartUp, CentringRoundsHalfToEven) {
    EXPECT_EQ(CentredPosition(15360, 7200), 4080);
    EXPECT_EQ(CentredPosition(101, 0), 50);   // 50.5
    EXPECT_EQ(CentredPosition(103, 0), 52);   // 51.5
    EXPECT_EQ(CentredPosition(100, 300), -100);
}

TEST(StartUp, VersionText) { EXPECT_EQ(VersionText(), "Version 3.6.63"); }

}  // namespace
}  // namespace vk
