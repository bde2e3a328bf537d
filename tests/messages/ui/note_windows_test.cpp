// The planet and ship note windows over a loaded race: loading by Tag or the
// current object, saving with the note index and markers, switching by the
// number box, clearing, and the ways the windows close.
#include "messages/notes.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/override.h"
#include "shell/ui/exit_sequence.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/spec_tables.h"
#include "message_window_fixture.h"

namespace vk {
namespace {

using test::MessageWindowTest;

class NoteWindowsTest : public MessageWindowTest {
protected:
    // Makes an own ship current with its records read, as the screens do.
    static void MakeShipCurrent(std::int16_t id) { ships::MakeShipCurrent(id); }
    static RandomAccessFile& Notes() { return CurrentRecords().slots[DataSlot::Notes]; }
    // As the chart panel opens them: on an id, 0 for the current object.
    static frmNote& OpenPlanetNote(std::int16_t id = 0) {
        messages::ShowNoteWindow(id);
        return frmNote::Default();
    }
    static frmNoteS& ShipNote(std::int16_t id = 0) {
        messages::ShowShipNoteWindow(id);
        return frmNoteS::Default();
    }
};

TEST_F(NoteWindowsTest, PlanetNotesLoadSaveAndSwitch) {
    std::vector<std::string> markers;
    auto planetMarker = test::Override(&planets::ShowPlanetNoteMarker,
                                       [&](bool shown) { markers.push_back(shown ? "planet on" : "planet off"); });
    auto baseMarker = test::Override(&starbases::ShowBaseNoteMarker,
                                     [&](bool shown) { markers.push_back(shown ? "base on" : "base off"); });
    MarkOpen(Screen::Planet);
    CurrentRecords().CurrentPlanetId = 20;
    ASSERT_EQ(SavePlanetNote(Notes(), 20, "Natives", "trade"), true);
    frmNote& note = OpenPlanetNote();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.Caption().toStdString(), "Planet: " + GetPlanetName(20) + " ( 20 )");
    EXPECT_EQ(note.txtNote->Text(), "Natives");
    EXPECT_EQ(note.txtNote2->Text(), "trade");
    EXPECT_EQ(note.txtNumber->Text(), "20");
    EXPECT_TRUE(IsOpen(Screen::PlanetNote));

    note.cmdClear1->Press();
    note.cmdClear2->Press();
    EXPECT_EQ(LoadPlanetNote(Notes(), 20).line1, "Natives");  // not saved until the next save
    note.cmdSave->Press();
    EXPECT_EQ(LoadPlanetNote(Notes(), 20), vk::PlanetNote{});
    EXPECT_EQ(CurrentNotesAuto().PlanetNoteIndex[19], '.');
    EXPECT_EQ(markers, std::vector<std::string>{"planet off"});  // the starbase screen is not open
    MarkOpen(Screen::Starbase);

    note.txtNote->SetText(QStringLiteral("Fort"));
    note.txtNumber->SetText(QStringLiteral("12"));  // saves 20, shows 12
    EXPECT_EQ(note.PlanetId, 12);
    EXPECT_EQ(LoadPlanetNote(Notes(), 20).line1, "Fort");
    EXPECT_EQ(CurrentNotesAuto().PlanetNoteIndex[19], 'X');
    EXPECT_EQ(markers, (std::vector<std::string>{"planet off", "planet on", "base on"}));
    EXPECT_EQ(note.txtNote->Text(), "");
    for (const char* typed : {"0", "501", "x", ""}) {
        note.txtNumber->SetText(QString::fromLatin1(typed));
        EXPECT_EQ(note.PlanetId, 12) << typed;
    }
    note.txtNote2->SetText(QStringLiteral("second line"));
    note.cmdClose->Press();
    test::ProcessEvents();
    EXPECT_FALSE(frmNote::IsLoaded());
    EXPECT_FALSE(IsScreenLoaded(Screen::PlanetNote));
    EXPECT_EQ(LoadPlanetNote(Notes(), 12), (vk::PlanetNote{"", "second line"}));
    EXPECT_EQ(markers.size(), 3u);  // planet 12 is not the current planet

    frmNote& tagged = OpenPlanetNote(12);
    EXPECT_EQ(tagged.txtNote2->Text(), "second line");
    tagged.txtNote->SetText(QString(120, QLatin1Char('l')));
    EXPECT_EQ(tagged.txtNote->Text().size(), 100);  // at most 100 can be typed
}

TEST_F(NoteWindowsTest, NoCurrentPlanetShowsAnEmptyNoteAndSavesNothing) {
    const Bytes before = test::ReadFile(game() / NotesFileName(test::kMessageRace));
    frmNote& note = OpenPlanetNote();
    EXPECT_EQ(note.PlanetId, 0);
    EXPECT_EQ(note.txtNote->Text(), "");
    note.txtNote->SetText(QStringLiteral("lost"));
    note.cmdSave->Press();
    note.cmdClose->Press();
    test::ProcessEvents();
    EXPECT_EQ(test::ReadFile(game() / NotesFileName(test::kMessageRace)), before);
}

TEST_F(NoteWindowsTest, ShipNotesWithTheShipScreensMarker) {
    MakeShipCurrent(5);
    ships::ShowShipScreen();
    frmShip::Default().cmdNote->Press();  // the ship screen's Note button
    frmNoteS& note = frmNoteS::Default();
    EXPECT_TRUE(note.isVisible());
    EXPECT_TRUE(IsOpen(Screen::ShipNote));
    EXPECT_EQ(note.Caption(), "Ship: ID  5");
    note.txtNote->SetText(QStringLiteral("Flagship"));
    note.cmdSave->Press();
    EXPECT_EQ(LoadShipNote(Notes(), 5), "Flagship");
    EXPECT_TRUE(frmShip::Default().ledNOTE->isVisible());
    note.cmdClear->Press();
    note.cmdSave->Press();
    EXPECT_FALSE(frmShip::Default().ledNOTE->isVisible());

    note.txtNote->SetText(QStringLiteral("Escort"));
    note.txtNumber->SetText(QStringLiteral("999"));
    EXPECT_EQ(note.ShipId, 999);
    EXPECT_EQ(LoadShipNote(Notes(), 5), "Escort");
    for (const char* typed : {"0", "1000", "-3"}) {
        note.txtNumber->SetText(QString::fromLatin1(typed));
        EXPECT_EQ(note.ShipId, 999) << typed;
    }
    note.txtNote->SetText(QStringLiteral("far away"));

    frmNoteS& tagged = ShipNote(120);  // another window opens it on ship 120: the shown note is saved
    EXPECT_EQ(tagged.ShipId, 120);
    EXPECT_TRUE(tagged.Tag.isEmpty());
    EXPECT_EQ(LoadShipNote(Notes(), 999), "far away");
    test::TypeKey(tagged, Qt::Key_Escape, {});
    test::ProcessEvents();
    EXPECT_FALSE(frmNoteS::IsLoaded());
    EXPECT_FALSE(IsScreenLoaded(Screen::ShipNote));
}

// Notes written in the windows are there when the race is left and loaded again.
TEST_F(NoteWindowsTest, NotesSurviveLeavingAndLoadingTheRace) {
    frmNote& planet = OpenPlanetNote(30);
    planet.txtNote->SetText(QStringLiteral("Mining colony"));
    planet.cmdClose->Press();
    MakeShipCurrent(120);
    frmNoteS& ship = ShipNote();
    EXPECT_EQ(ship.ShipId, 120);
    ship.txtNote->SetText(QStringLiteral("Scout"));
    ship.cmdClose->Press();
    test::ProcessEvents();
    EXPECT_EQ(LoadShipNote(Notes(), 120), "Scout");
    UnloadRaceWindows();  // the race is left as the program leaves it
    SavePrefsAndCloseFiles();

    LoadRaceData(test::kMessageRace);
    EXPECT_EQ(CurrentNotesAuto().PlanetNoteIndex[29], 'X');
    EXPECT_EQ(OpenPlanetNote(30).txtNote->Text(), "Mining colony");
    EXPECT_EQ(ShipNote(120).txtNote->Text(), "Scout");
}

// The planet note window's marker on the starbase screen.
TEST_F(NoteWindowsTest, StarbaseScreenShowsThePlanetNoteMarker) {
    CurrentRecords().CurrentPlanetId = 10;
    starbases::LoadBaseScreen();
    MarkOpen(Screen::Starbase);
    frmNote& note = OpenPlanetNote();
    note.txtNote->SetText(QStringLiteral("Shipyard"));
    note.cmdSave->Press();
    EXPECT_FALSE(frmSbase::Default().ledNOTE->isHidden());
    note.cmdClear1->Press();
    note.cmdSave->Press();
    EXPECT_TRUE(frmSbase::Default().ledNOTE->isHidden());
}

TEST_F(NoteWindowsTest, CloseBoxSavesTheShownNote) {
    MakeShipCurrent(7);
    frmNoteS& note = ShipNote();
    note.txtNote->SetText(QStringLiteral("Tug"));
    note.close();
    test::ProcessEvents();
    EXPECT_FALSE(frmNoteS::IsLoaded());
    EXPECT_EQ(LoadShipNote(Notes(), 7), "Tug");
}

}  // namespace
}  // namespace vk
