/*
 * Checks how a received message's category, sender and object number lead to an object kind, a
 * picture, a sound and a wait flag, and which jump buttons an object gets. The fixture writes
 * small stub files into temporary picture and sound folders, because a name is chosen only if its
 * file is there. Tests call ChooseMessageMedia through a helper that reads the fixture's settings
 * on each call, so changing a setting between two calls shows its effect alone. The name and jump
 * button tests use no files; the latter fill the race and map tables by hand.
 */
#include "messages/message_view.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class MessageMediaTest : public ::testing::Test {
protected:
    MessageMediaTest() : pictures(dir.makeDir("bmp")), sounds(dir.makeDir("wav")) {
        // QRX22.BMP is in capitals on purpose: the row for race kind 1 expects that same spelling
        // back, so the lookup must ignore case and return the name as it stands on disk.
        for (const char* name : {"qrx8.bmp", "qrx205.bmp", "QRX22.BMP", "qrx75.bmp", "nrliz.bmp", "kraux007.bmp",
                                 "qrx212.bmp"}) {
            test::WriteFile(pictures / name, "BM");
        }
        for (const char* name : {"qrx8.wav", "qrx205.wav", "kraux007.wav"}) test::WriteFile(sounds / name, "RIFF");
        settings.pictureFolder = pictures;
        settings.programFolder = dir.path();
        settings.sounds = true;
        settings.currentPlayer = 3;
        settings.raceKinds = DefaultRaceKinds();
        // Player 3 gets a race kind that differs from the player number, so a lookup that used the
        // number 3 directly would not arrive at qrx75.bmp.
        settings.raceKinds[3] = 5;
    }

    MessageMedia Media(int category, int sender = 1, int object = 0, bool valid = true) const {
        return ChooseMessageMedia(category, MessageHeader{valid, false, sender, object}, settings);
    }

    // Members are built in the order they are declared, so dir must stay above pictures and
    // sounds, whose folders are made inside it.
    test::TempDir dir;
    fs::path pictures;
    fs::path sounds;
    MessageMediaSettings settings;
};

TEST_F(MessageMediaTest, PictureSoundAndObjectByCategory) {
    using K = MessageObjectKind;
    struct Row {
        int category, sender, object;
        K kind;
        const char* picture;  // "" none
        const char* sound;
        bool wait;
    };
    // Rows with an empty picture or sound cover two cases: the category has none, or it names a
    // file that the fixture did not write. Category 9 has its picture qrx212.bmp but no matching
    // wav, so picture and sound are looked up separately.
    const Row rows[] = {
        {12, 1, 5, K::Ship, "qrx8.bmp", "qrx8.wav", true},
        {13, 1, 5, K::Ship, "qrx8.bmp", "qrx8.wav", true},
        {17, 1, 5, K::Planet, "qrx8.bmp", "qrx8.wav", true},
        {5, 1, 0, K::None, "qrx205.bmp", "qrx205.wav", true},
        {9, 1, 3, K::Minefield, "qrx212.bmp", "", true},  // no sound file
        {1, 1, 0, K::None, "QRX22.BMP", "", true},         // race kind 1
        {1, 3, 0, K::None, "qrx75.bmp", "", true},          // player 3 plays race kind 5
        {1, 12, 0, K::None, "", "", true},                  // race kind 0: no picture
        {6, 3, 40, K::Planet, "nrliz.bmp", "", false},
        {6, 12, 40, K::Planet, "qrx75.bmp", "", true},      // the loaded race's own picture
        {6, 10, 40, K::Planet, "", "", false},
        {20, 1, 7, K::None, "kraux007.bmp", "kraux007.wav", false},
        {3, 1, 5, K::Ship, "", "", false},
        {2, 1, 0, K::None, "", "", false},
        {4, 1, 0, K::None, "", "", false},
        {21, 1, 0, K::None, "", "", false},
        {16, 1, 9, K::Starbase, "", "", true},              // qrx23.bmp is not there
        {14, 1, 2, K::IonStorm, "", "", true},
        {11, 1, 2, K::Explosion, "", "", true},
        {15, 1, 2, K::Ship, "", "", true},
        {18, 1, 2, K::Planet, "", "", true},
        {19, 1, 2, K::None, "", "", true},
        {8, 1, 2, K::Planet, "", "", true},
    };
    for (const Row& r : rows) {
        const MessageMedia m = Media(r.category, r.sender, r.object);
        EXPECT_EQ(m.objectKind, r.kind) << r.category;
        EXPECT_EQ(m.picture.filename().string(), r.picture) << r.category << "/" << r.sender;
        EXPECT_EQ(m.sound.filename().string(), r.sound) << r.category;
        // The wait flag is compared only when a sound was found, so the last column of a row
        // without a sound is not checked.
        if (!m.sound.empty()) {
            EXPECT_EQ(m.waitForSound, r.wait) << r.category;
        }
    }
    // For category 7 the object kind depends on the loaded player and not on the message: player 5
    // gets a ship, player 4 a planet.
    settings.currentPlayer = 5;
    EXPECT_EQ(Media(7).objectKind, K::Ship);
    settings.currentPlayer = 4;
    EXPECT_EQ(Media(7).objectKind, K::Planet);
}

// A message from the natives (category 6) shows the picture of the native
// race that sent it, from the first native race to the last; a sender just
// outside them shows none, and 12, the loaded race itself, its own.
TEST_F(MessageMediaTest, TheNativeSendersPicturesFromTheFirstToTheLast) {
    // The file named just ".bmp" is a trap: if a sender without a native race gave an empty name,
    // adding the extension would find this file. Senders 0, 10 and 11 must therefore be turned
    // down before a file name is made.
    for (const char* name : {"nrhuman.bmp", "nrsil.bmp", ".bmp"}) test::WriteFile(pictures / name, "BM");
    const std::pair<int, const char*> rows[] = {
        {0, ""}, {1, "nrhuman.bmp"}, {9, "nrsil.bmp"}, {10, ""}, {11, ""}, {12, "qrx75.bmp"}};
    for (const auto& [sender, picture] : rows) {
        const MessageMedia m = Media(6, sender, 40);
        EXPECT_EQ(m.picture.filename().string(), picture) << "sender " << sender;
        EXPECT_EQ(m.objectKind, MessageObjectKind::Planet) << "sender " << sender;
    }
}

TEST_F(MessageMediaTest, InvalidHeaderShowsNothing) {
    // The same category, sender and object give a ship, qrx8.bmp and qrx8.wav when the header is
    // valid, so the flag alone empties the result.
    const MessageMedia m = Media(12, 1, 5, false);
    EXPECT_EQ(m.objectKind, MessageObjectKind::None);
    EXPECT_TRUE(m.picture.empty());
    EXPECT_TRUE(m.sound.empty());
}

TEST_F(MessageMediaTest, OptionsGateNumberedPicturesAndSounds) {
    // Only the qrx pictures follow this switch; the native race pictures and the kraux pictures
    // still show.
    settings.numberedPictures = false;
    EXPECT_TRUE(Media(12).picture.empty());
    EXPECT_EQ(Media(12).sound.filename(), "qrx8.wav");  // sounds follow the sound switch only
    EXPECT_EQ(Media(6, 3).picture.filename(), "nrliz.bmp");
    EXPECT_EQ(Media(20, 1, 7).picture.filename(), "kraux007.bmp");
    // The sound switch covers both families, so kraux007.wav goes silent together with qrx8.wav.
    settings.sounds = false;
    EXPECT_TRUE(Media(12).sound.empty());
    EXPECT_TRUE(Media(20, 1, 7).sound.empty());
}

// The qrx names take the number as it is, while the kraux names pad it to three digits: 8 gives
// qrx8, 7 gives kraux007. -999 is tried because its digits alone would fit the three places.
TEST(MessageMediaNames, OnlyWholeNumbersUpTo999) {
    EXPECT_EQ(NumberedPictureName(8), "qrx8.bmp");
    EXPECT_EQ(NumberedSoundName(212), "qrx212.wav");
    EXPECT_EQ(OwnPictureName(7), "kraux007.bmp");
    EXPECT_EQ(OwnPictureName(0), "kraux000.bmp");
    EXPECT_EQ(OwnSoundName(999), "kraux999.wav");
    for (const int n : {-1, 1000, -999}) {
        EXPECT_FALSE(NumberedPictureName(n)) << n;
        EXPECT_FALSE(OwnPictureName(n)) << n;
        EXPECT_FALSE(OwnSoundName(n)) << n;
    }
    EXPECT_EQ(RacePictureNumber(11), 150);
    EXPECT_FALSE(RacePictureNumber(12));
    EXPECT_FALSE(RacePictureNumber(0));
}

TEST(MessageJumps, ButtonsByObjectKind) {
    RaceTables tables;
    MapObjects objects;
    // The player asking is 3, so ship 24 and planets 40 and 41 are own objects, while ship 23 and
    // planet 42 are foreign.
    tables.ships[23].Owner = 4;
    tables.ships[24].Owner = 3;
    tables.planets[40].Owner = 3;
    tables.planets[41].Owner = 3;
    // The record index is what gives planet 41 a starbase; planet 40 keeps the default and so gets
    // no starbase button.
    tables.planets[41].BaseRecordIndex = 1;
    tables.planets[42].Owner = 6;
    objects.minefields[5].Owner = 2;
    objects.ionStorms[3].Voltage = 40;
    objects.explosions[2].X = 100;
    using K = MessageObjectKind;
    struct Row {
        K kind;
        int n;
        JumpButtons shown;
    };
    // The four flags stand for ship, planet, starbase and chart, in that order. The numbers 1000,
    // 501 and 51 lie one past the last ship, planet or minefield, and storm or explosion; they and
    // 0 must give no buttons.
    const Row rows[] = {
        {K::Ship, 23, {false, false, false, true}},   // a foreign ship: the chart only
        {K::Ship, 24, {true, false, false, true}},
        {K::Ship, 25, {}},                             // nobody's
        {K::Ship, 1000, {}},
        {K::Planet, 40, {false, true, false, true}},
        {K::Planet, 42, {false, false, false, true}},
        {K::Planet, 501, {}},
        {K::Starbase, 40, {false, false, false, true}},  // no starbase there
        {K::Starbase, 41, {false, false, true, true}},
        {K::Minefield, 5, {false, false, false, true}},
        {K::Minefield, 6, {}},
        {K::Minefield, 501, {}},
        {K::IonStorm, 3, {false, false, false, true}},
        {K::IonStorm, 4, {}},
        {K::IonStorm, 51, {}},
        {K::Explosion, 2, {false, false, false, true}},
        {K::Explosion, 51, {}},
        {K::Planet, 0, {}},
        {K::None, 40, {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ChooseJumpButtons(r.kind, r.n, 3, tables, objects), r.shown)
            << static_cast<int>(r.kind) << "/" << r.n;
    }
}

}  // namespace
}  // namespace vk
