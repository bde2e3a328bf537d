// Each race of a fixture game loaded as the player loads it, through the race
// list's button and the race load's windows: the race window shows the
// race's full name, its pictures (its picture buttons' the same at every
// load), the counts of messages and combat recordings, and the screen
// buttons the race's data allows, and the tool bar's buttons follow.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <filesystem>
#include <optional>
#include <vector>

#include "shell/race_summary.h"
#include "store/gen_record.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "store/bytes.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct RaceCase {
    int race;
    std::int16_t messages;    // MDATA count; 0: no file
    std::int16_t recordings;  // VCR count; 0: no file
    bool starbase;            // the race keeps its starbase
    const char* messageCaption;
    const char* combatCaption;
};

void WriteCount(const fs::path& file, std::int16_t count) { test::WriteFile(file, Bytes{static_cast<std::uint8_t>(count), 0}); }

void WritePicture(const fs::path& file) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(QString::fromStdString(file.string()), "BMP");
}

class RaceWindowLoad : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        const test::SlotFolders folders = test::UseSlotFolders(dir_);
        program_ = folders.program;
        game_ = folders.game;
    }
    void TearDown() override { test::ResetProgramState(); }

    test::TempDir dir_;
    fs::path program_, game_;
};

TEST_F(RaceWindowLoad, EachFixtureRaceFillsTheRaceWindowThroughTheRaceSummary) {
    const RaceCase cases[] = {
        {1, 0, 2, true, nullptr, " 2 Visual Combat Recordings "},
        {2, 1, 0, true, " 1 message for you ", nullptr},
        {3, 7, 1, false, " 7 messages for you ", " 1 Visual Combat Recording "},
    };
    for (const RaceCase& c : cases) {
        test::Universe universe = test::DemoUniverse(c.race);
        if (!c.starbase) universe.starbases.clear();
        universe.write(game_, program_);
        ASSERT_TRUE(WriteUnpackedFlag(game_, c.race, 1));
        const std::string number = std::to_string(c.race);
        if (c.messages) WriteCount(game_ / ("MDATA" + number + ".DAT"), c.messages);
        if (c.recordings) WriteCount(game_ / ("VCR" + number + ".DAT"), c.recordings);
        const RacePictures pictures = RacePictureNumbers(c.race);
        WritePicture(PicturePath(CurrentSession().pictureFolder, pictures.leader));
    }
    // The start-up window's checks read the race names.
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());

    frmRacePick& list = frmRacePick::Default();
    list.Show();
    test::ProcessEvents();
    std::optional<std::vector<qint64>> firstPictures;  // the picture buttons' at the first load
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.race);
        ASSERT_TRUE(list.cmdRace(c.race).isEnabled());
        list.cmdRace(c.race).Press();
        test::ProcessEvents();
        ASSERT_TRUE(frmRace::IsLoaded());
        frmRace& race = frmRace::Default();
        EXPECT_TRUE(race.isVisible());
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(race.lblName(0).Caption().toStdString(), RaceName(static_cast<std::int16_t>(c.race), 1));
        EXPECT_FALSE(race.lblName(0).Caption().isEmpty());
        EXPECT_TRUE(race.imgLeader->HasPicture());
        EXPECT_EQ(race.lblMess->isVisibleTo(&race), c.messageCaption != nullptr);
        if (c.messageCaption) {
            EXPECT_EQ(race.lblMess->Caption().toStdString(), c.messageCaption);
        }
        EXPECT_EQ(race.lblVCR->isVisibleTo(&race), c.combatCaption != nullptr);
        if (c.combatCaption) {
            EXPECT_EQ(race.lblVCR->Caption().toStdString(), c.combatCaption);
        }
        EXPECT_EQ(race.cmdRead->isEnabled(), c.messages > 0) << "Read Messages only with messages";
        EXPECT_TRUE(race.cmdShip->isEnabled());
        EXPECT_TRUE(race.cmdPlanet->isEnabled());
        EXPECT_EQ(race.cmdBase->isEnabled(), c.starbase);
        frmbutbar& bar = frmbutbar::Default();
        EXPECT_EQ(bar.cmdShip->isEnabled(), race.cmdShip->isEnabled());
        EXPECT_EQ(bar.cmdPlanet->isEnabled(), race.cmdPlanet->isEnabled());
        EXPECT_EQ(bar.cmdSBase->isEnabled(), race.cmdBase->isEnabled());
        EXPECT_FALSE(race.lblScore(1).Caption().isEmpty()) << "the score board is filled";
        const std::vector<qint64> pictures{race.cmdBack->icon().cacheKey(), race.cmdNorm->icon().cacheKey(),
                                           race.cmdFlip->icon().cacheKey()};
        if (!firstPictures) firstPictures = pictures;
        EXPECT_EQ(pictures, *firstPictures) << "the picture buttons show the pictures of the first load, not new ones";

        race.cmdBack->Press();  // back to the race list for the next race
        test::ProcessEvents();
        EXPECT_FALSE(frmRace::IsLoaded());
        ASSERT_TRUE(list.isVisible());
    }
}

}  // namespace
}  // namespace vk
