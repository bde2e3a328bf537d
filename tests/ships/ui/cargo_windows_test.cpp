// The cargo windows driven as a player drives them: the arrow grid, the
// arrow keys, the typed keys and the buttons; what reaches the files and
// the turn; and every way of closing a transporter keeping the cargo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <map>
#include <utility>

#include "planets/structures.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/sound.h"
#include "ships/cargo_fixture.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "platform/console_colors.h"
#include "platform/units.h"
#include "support/ui/help_recorder.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

using test::CargoRace;
using test::ChecksumMatches;
using test::FieldAt;
using test::FindCommand;
using test::PlanetOnDisk;
using test::ShipBytesOnDisk;
using test::ShipOnDisk;

void TypeKey(platform::Form& window, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    test::TypeKey(window, key, text, modifiers);
}

// A left click released on the arrow grid at a position in twips.
void ClickGrid(platform::PictureBox& grid, int xTwips, int yTwips) {
    const QPointF at(xTwips / 15.0, yTwips / 15.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&grid, &release);
}

QString Caption(const platform::Label* label) { return label->Caption(); }
QString Grouped(std::int64_t value) { return QString::fromStdString(GroupedNumber(value)); }

template <class W>
platform::Form* Loaded() {
    return W::IsLoaded() ? &W::Default() : nullptr;
}

// Runs a script once the modal window of class W is up; should the script
// leave it open, the window is hidden after a while so the test goes on.
// Hides the window that `form` names, should a test's script leave it open
// after a while, so that its modal loop ends and the test goes on.
class HideIfLeftOpen {
public:
    explicit HideIfLeftOpen(std::function<platform::Form*()> form) {
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [form = std::move(form)] {
            if (platform::Form* window = form()) window->Hide();
        });
        guard_.start(5000);
    }

private:
    QTimer guard_;
};

template <class W>
class WhileShown {
public:
    explicit WhileShown(const std::function<void()>& script) { QTimer::singleShot(0, script); }

private:
    HideIfLeftOpen guard_{&Loaded<W>};
};

// Records the sound effects played to their end.
struct WaitedSounds : AudioOutput {
    WaitedSounds() : previous_(Sound()) {
        CurrentPreferences().SoundSwitch = -1;
        for (int slot = 1; slot <= 20; ++slot) Sound().Sounds[static_cast<std::size_t>(slot)] = {std::to_string(slot), 1};
        Sound().Audio = this;
    }
    ~WaitedSounds() override { Sound() = previous_; }
    void PlayEffect(const std::string& file, bool wait) override {
        if (wait) slots.push_back(std::stoi(std::filesystem::path(file).filename().string()));
    }
    void StartMusic(const std::string&) override {}
    void StopMusic() override {}
    std::vector<int> slots;

private:
    SoundState previous_;
};

class CargoWindows : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::UnloadAllWindows(); }
};

TEST_F(CargoWindows, ShipTransporterBetweenOwnShipsByGridAndKeys) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    WhileShown<frmSTrans> shown([] {
        frmSTrans& w = frmSTrans::Default();
        EXPECT_EQ(w.Caption(), "Ship to Ship Transporter");
        EXPECT_EQ(Caption(w.lblShip2), "SHIP 6              ");
        EXPECT_EQ(Caption(w.lblFish), "Fighters");
        EXPECT_TRUE(w.rows.left[kRowAmmunition]->isVisibleTo(&w));
        EXPECT_EQ(Caption(w.lblMaxCargo2), " 520 /  540");
        ClickGrid(*w.ImgMain, 3000, 500);   // -1000 duranium: all 120 to the carrier
        ClickGrid(*w.ImgMain, 2000, 500);   // between the bands: only a refresh
        EXPECT_EQ(Caption(w.rows.left[kRowDuranium]), Grouped(0));
        EXPECT_EQ(Caption(w.rows.right[kRowDuranium]), Grouped(120));
        TypeKey(w, Qt::Key_Down, "");        // row 2
        TypeKey(w, Qt::Key_Left, "", Qt::ShiftModifier);  // +100 back to the freighter
        EXPECT_EQ(w.Keys.SelectedRow, 2);
        EXPECT_EQ(Caption(w.rows.left[kRowDuranium]), Grouped(100));
        EXPECT_EQ(Caption(w.lblCargoRoom2), "460");  // the target's room after a move, plain
        w.cmdClose->Press();
    });
    ships::ShowShipTransporter(test::kCarrier, "");
    EXPECT_FALSE(frmSTrans::Default().isVisible());
    const Bytes freighter = ShipBytesOnDisk(race.game(), test::kFreighter);
    const Bytes carrier = ShipBytesOnDisk(race.game(), test::kCarrier);
    EXPECT_EQ(FieldAt(freighter, 69), 100);
    EXPECT_EQ(FieldAt(carrier, 69), 20);
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, freighter));
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kCarrier, carrier));

    // Unloading the hidden window later applies nothing a second time.
    const auto files = test::SnapshotFolder(race.game());
    frmSTrans::UnloadDefault();
    EXPECT_EQ(test::SnapshotFolder(race.game()), files);

    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    ASSERT_NE(FindCommand(turn, 13, test::kCarrier), nullptr);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 13, test::kCarrier)->payload, 0), 20);
}

TEST_F(CargoWindows, ShipTransporterGivesAnOrderToAForeignShip) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    WhileShown<frmSTrans> shown([] {
        frmSTrans& w = frmSTrans::Default();
        EXPECT_EQ(Caption(w.lblShip2), "STRANGER");
        EXPECT_EQ(Caption(w.lblMaxFuel2), "???");
        EXPECT_EQ(Caption(w.lblCargoRoom2), "???");
        EXPECT_FALSE(w.rows.left[kRowMegacredits]->isVisibleTo(&w));
        EXPECT_FALSE(w.lblFish->isVisibleTo(&w));
        TypeKey(w, Qt::Key_Right, "");       // the first key: row 1, one neutronium to the order
        for (int i = 0; i < 6; ++i) TypeKey(w, Qt::Key_Down, "");  // stops at colonists
        EXPECT_EQ(w.Keys.SelectedRow, kRowColonists);
        TypeKey(w, Qt::Key_Right, "", Qt::ShiftModifier);  // 100 colonists asked, 20 aboard
        ClickGrid(*w.ImgMain, 2500, 2400);   // the hidden megacredit row does nothing
        test::HelpTopicRecorder help;
        TypeKey(w, Qt::Key_Question, "?");
        w.cmdHelp->Press();
        EXPECT_EQ(help.topics, (std::vector<std::int32_t>{84, 84}));
        TypeKey(w, Qt::Key_G, "G");
    });
    ships::ShowShipTransporter(test::kForeign, "STRANGER");
    const Bytes ship = ShipBytesOnDisk(race.game(), test::kFreighter);
    EXPECT_EQ(FieldAt(ship, 89), 1);     // neutronium of the order
    EXPECT_EQ(FieldAt(ship, 97), 20);    // colonists of the order
    EXPECT_EQ(FieldAt(ship, 101), test::kForeign);
    EXPECT_EQ(FieldAt(ship, 43), 0);
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, ship));
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    ASSERT_NE(FindCommand(turn, 9, test::kFreighter), nullptr);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 9, test::kFreighter)->payload, 8), 20);

    // The list of active transfers shows the order; "G" hides it.
    ships::ShowTransferList();
    frmINFO& info = frmINFO::Default();
    EXPECT_EQ(Caption(info.lblStatus), "Ship to ship transfer");
    EXPECT_EQ(Caption(info.lblTarget), "Ship # 5 to Ship # 300");
    EXPECT_EQ(Caption(info.lblN), "1");
    EXPECT_EQ(Caption(info.lblC), "20");
    TypeKey(info, Qt::Key_G, "G");
    EXPECT_FALSE(info.isVisible());
    race.selectShip(test::kCarrier);
    ships::ShowTransferList();
    EXPECT_EQ(Caption(info.lblStatus), "No transfers are active");
    EXPECT_EQ(Caption(info.lblD), " 0");
    EXPECT_EQ(Caption(info.lblTarget), "");
}

TEST_F(CargoWindows, PlanetTransporterMovesSellsAndWrites) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    WhileShown<frmPTrans> shown([] {
        frmPTrans& w = frmPTrans::Default();
        EXPECT_EQ(OpenState(Screen::PlanetTransfer), ScreenState::Open);
        EXPECT_EQ(Caption(w.lblMaxCargo), " 440 /  450");
        ClickGrid(*w.ImgMain, 3000, 500);    // the right half loads the ship: 1000 asked, 220 room
        EXPECT_EQ(Caption(w.rows.right[kRowDuranium]), Grouped(340));
        EXPECT_EQ(Caption(w.rows.left[kRowDuranium]), Grouped(780));
        TypeKey(w, Qt::Key_Left, "");        // row 1: one neutronium to the planet
        w.cmdSellAll->Press();               // 250 supplies: 150 sold
        EXPECT_EQ(Caption(w.rows.left[kRowSupplies]), Grouped(100));
        TypeKey(w, Qt::Key_Dollar, "$");     // the rest
        EXPECT_EQ(Caption(w.rows.left[kRowMegacredits]), Grouped(950));
        w.cmdClose->Press();
    });
    ships::ShowPlanetTransporter();
    EXPECT_EQ(OpenState(Screen::PlanetTransfer), ScreenState::Hidden);
    const ShipRecord ship = ShipOnDisk(race.game(), test::kFreighter);
    const Bytes planet = test::PlanetBytesOnDisk(race.game(), test::kHomePlanet);
    EXPECT_EQ(ship.Duranium, 340);
    EXPECT_EQ(ship.Neutronium, 39);
    EXPECT_EQ(GetInt32(planet, 14), 501);  // surface neutronium at offset 13
    EXPECT_EQ(GetInt32(planet, 34), 0);    // supplies at offset 33
    EXPECT_EQ(GetInt32(planet, 38), 950);  // megacredits at offset 37
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Planet, test::kHomePlanet, planet));
    EXPECT_EQ(race.sounds, (std::vector<int>{14, 14}));
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    ASSERT_NE(FindCommand(turn, 31, test::kHomePlanet), nullptr);
    EXPECT_EQ(test::PayloadInt32(FindCommand(turn, 31, test::kHomePlanet)->payload, 0), 950);
}

// The survey and the structures window open on the planet, neither the
// planet screen nor the mineral report: each move and sale shows there.
TEST_F(CargoWindows, PlanetTransporterMovesShowOnTheOpenSurveyAndStructuresWindowAlone) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    planets::ShowSurvey();
    planets::OpenStructures();
    ASSERT_FALSE(IsOpen(Screen::Planet));
    ASSERT_FALSE(IsOpen(Screen::MineralDetect));
    WhileShown<frmPTrans> shown([] {
        frmPTrans& w = frmPTrans::Default();
        const frmSurvey& survey = frmSurvey::Default();
        const frmBuild& structures = frmBuild::Default();
        const auto text = [](const platform::Label* label) { return label->Caption().toStdString(); };
        const auto kilotons = [](std::int64_t amount) { return ThousandsForm(amount) + " kt"; };
        ClickGrid(*w.ImgMain, 3000, 500);  // 220 duranium to the ship
        EXPECT_EQ(text(survey.minerals[1].surface), kilotons(780));
        TypeKey(w, Qt::Key_Left, "");  // row 1: one neutronium to the planet
        EXPECT_EQ(text(survey.minerals[0].surface), kilotons(501));
        w.cmdSellAll->Press();  // 250 supplies: 150 sold
        EXPECT_EQ(text(structures.lblEleS), kilotons(100));
        EXPECT_EQ(text(structures.lblMoney), StructuresMoneyText(850));
        w.cmdClose->Press();
    });
    ships::ShowPlanetTransporter();
    EXPECT_EQ(OpenState(Screen::PlanetTransfer), ScreenState::Hidden);
}

TEST_F(CargoWindows, PlanetTransporterAwayFromThePlanetSaysSoAndMovesNothing) {
    CargoRace race;
    race.selectShip(test::kLoner);
    test::ScriptedMsgBox boxes({});
    const auto files = test::SnapshotFolder(race.game());
    WhileShown<frmPTrans> shown([] {
        frmPTrans& w = frmPTrans::Default();
        ClickGrid(*w.ImgMain, 3000, 500);
        w.cmdSellAll->Press();
        w.cmdClose->Press();
    });
    ships::ShowPlanetTransporter();
    ASSERT_EQ(boxes.requests().size(), 3u);
    EXPECT_EQ(boxes.requests()[0].prompt, "Ship\\Planet ID error");
    for (const char* stem : {"SHIP", "PDATA"}) {
        const std::string name = test::DataFileName(stem, test::kCargoRace);
        EXPECT_EQ(test::SnapshotFolder(race.game()).at(name), files.at(name)) << name;
    }
}

TEST_F(CargoWindows, JettisonThrowsAwayOnlyWhatSpaceCargoCommits) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    WaitedSounds sounds;
    WhileShown<frmJettison> shown([] {
        frmJettison& w = frmJettison::Default();
        EXPECT_EQ(w.Caption(), "Jettison Cargo");
        EXPECT_EQ(Caption(w.lblShip2), "SPACE");
        ClickGrid(*w.ImgMain, 4200, 1700);   // one supply into space
        TypeKey(w, Qt::Key_S, "s");          // thrown away and written
        EXPECT_EQ(Caption(w.rows.right[kRowSupplies]), Grouped(0));
        ClickGrid(*w.ImgMain, 3000, 500);    // all duranium into space ...
        QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &deactivate);
        QApplication::sendEvent(&w, &activate);  // ... and a later activation keeps the column
        EXPECT_EQ(Caption(w.rows.right[kRowDuranium]), Grouped(120));
        w.close();                           // the close box: the duranium comes back
    });
    ships::ShowJettison();
    EXPECT_FALSE(frmJettison::IsLoaded());
    const Bytes ship = ShipBytesOnDisk(race.game(), test::kFreighter);
    EXPECT_EQ(FieldAt(ship, 73), 49);  // supplies
    EXPECT_EQ(FieldAt(ship, 69), 120);
    EXPECT_EQ(CurrentRecords().WorkShip.Duranium, 120);
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, ship));
    EXPECT_EQ(sounds.slots, (std::vector<int>{13, 8}));
    ASSERT_NE(FindCommand(test::CompileCargoTurn(race.game()), 15, test::kFreighter), nullptr);
}

// --- what the cargo windows show ---------------------------------------------------

// Every step band shows its whole caption: just inside each band's right
// border the band's own colour is untouched.
TEST_F(CargoWindows, TheStepBandsShowTheirWholeCaptions) {
    frmJettison& w = frmJettison::Default();
    const QImage grid = w.ImgMain->grab().toImage();
    const QColor fill = platform::ConsoleColor(7);
    for (int row = 1; row <= kCargoRowCount; ++row) {
        for (const QRect& room : StepBandCaptionRooms(row)) {
            const int x = room.right() + 1;
            for (int y = room.top(); y <= room.bottom(); ++y)
                ASSERT_EQ(QColor(grid.pixel(x, y)), fill) << "row " << row << " band at " << room.left() << ", y " << y;
        }
    }
    frmJettison::UnloadDefault();
}

TEST_F(CargoWindows, JettisonWithoutAmmunitionShowsSevenRowsAndAClassBesideNoHeading) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    CurrentRecords().WorkShip.FighterBays = 0;
    CurrentRecords().WorkShip.TorpedoLaunchers = 0;
    WhileShown<frmJettison> shown([] {
        frmJettison& w = frmJettison::Default();
        EXPECT_FALSE(w.lblFish->isVisibleTo(&w));
        // The eighth row of the grid lies under the bottom picture.
        const QPoint rowEight = w.ImgMain->geometry().bottomLeft() + QPoint(w.ImgMain->width() / 2, -3);
        EXPECT_NE(w.childAt(rowEight), w.ImgMain);
        const QPoint rowSeven = w.ImgMain->mapTo(&w, QPoint(w.ImgMain->width() / 2, platform::TwipsToPixels(GridRowTop(7)) + 3));
        EXPECT_EQ(w.childAt(rowSeven), w.ImgMain);
        w.cmdClose->Press();
    });
    ships::ShowJettison();

    WhileShown<frmPTrans> planet([] {
        frmPTrans& w = frmPTrans::Default();
        w.lblClass->SetCaption(QStringLiteral("HULL 15 CLASS"));
        const test::Faults faults = test::ControlFaults(w);
        EXPECT_TRUE(faults.empty()) << test::Lines(faults);
        w.cmdClose->Press();
    });
    ships::ShowPlanetTransporter();
}

// --- every way out keeps the cargo -----------------------------------------------

enum class Route { Button, KeyG, Escape, CloseBox, LeaveRace, Exit };
constexpr Route kRoutes[] = {Route::Button, Route::KeyG, Route::Escape, Route::CloseBox, Route::LeaveRace, Route::Exit};
const char* RouteName(Route route) {
    static constexpr const char* kNames[] = {"button", "g", "Escape", "close box", "leaving the race", "exit"};
    return kNames[static_cast<int>(route)];
}

void CloseBy(platform::Form& window, platform::CommandButton& close, Route route, CargoRace& race) {
    switch (route) {
        case Route::Button: close.Press(); break;
        case Route::KeyG: TypeKey(window, Qt::Key_G, "g"); break;
        case Route::Escape: TypeKey(window, Qt::Key_Escape, "\x1b"); break;  // as the close box
        case Route::CloseBox: window.close(); break;
        case Route::LeaveRace:  // the race's windows are unloaded, then its files closed
            window.Unload(platform::UnloadMode::AppWindows);
            race.leave();
            break;
        case Route::Exit:  // the program ends with the race already left
            race.leave();
            window.Unload(platform::UnloadMode::AppWindows);
            break;
    }
}

// Each row's sum over the ships' holds and their orders, and the planet.
std::vector<std::int64_t> CargoInFiles(const std::filesystem::path& game) {
    const ShipRecord a = ShipOnDisk(game, test::kFreighter);
    const ShipRecord b = ShipOnDisk(game, test::kCarrier);
    const PlanetRecord p = PlanetOnDisk(game, test::kHomePlanet);
    const auto row = [](const ShipRecord& s, std::int16_t ShipRecord::*hold, std::int16_t PendingTransfer::*order) {
        return static_cast<std::int64_t>(s.*hold) + s.ShipTransfer.*order + s.PlanetTransfer.*order;
    };
    return {row(a, &ShipRecord::Neutronium, &PendingTransfer::Neutronium) +
                row(b, &ShipRecord::Neutronium, &PendingTransfer::Neutronium) + p.Neutronium,
            row(a, &ShipRecord::Duranium, &PendingTransfer::Duranium) +
                row(b, &ShipRecord::Duranium, &PendingTransfer::Duranium) + p.Duranium,
            row(a, &ShipRecord::Colonists, &PendingTransfer::Colonists) +
                row(b, &ShipRecord::Colonists, &PendingTransfer::Colonists) + p.Colonists,
            static_cast<std::int64_t>(a.Megacredits) + b.Megacredits + p.Megacredits,
            static_cast<std::int64_t>(a.Ammunition) + b.Ammunition};
}

TEST_F(CargoWindows, ClosingEachTransporterByEveryRouteKeepsTheCargo) {
    struct Window {
        const char* what;
        std::function<void()> open;
        platform::Form* (*form)();
        std::function<platform::CommandButton*()> close;
    };
    const auto sTrans = &Loaded<frmSTrans>;
    const auto pTrans = &Loaded<frmPTrans>;
    const auto jettison = &Loaded<frmJettison>;
    const Window windows[] = {
        {"own ship", [] { ships::ShowShipTransporter(test::kCarrier, ""); }, sTrans, [] { return frmSTrans::Default().cmdClose; }},
        {"foreign ship", [] { ships::ShowShipTransporter(test::kForeign, "X"); }, sTrans,
         [] { return frmSTrans::Default().cmdClose; }},
        {"planet order", [] { ships::ShowShipTransporter(-test::kWildPlanet, ""); }, sTrans,
         [] { return frmSTrans::Default().cmdClose; }},
        {"own planet", [] { ships::ShowPlanetTransporter(); }, pTrans, [] { return frmPTrans::Default().cmdClose; }},
        {"jettison", [] { ships::ShowJettison(); }, jettison, [] { return frmJettison::Default().cmdClose; }},
    };
    for (const Window& window : windows) {
        for (Route route : kRoutes) {
            SCOPED_TRACE(std::string(window.what) + " closed by " + RouteName(route));
            CargoRace race;
            race.selectShip(test::kFreighter);
            const auto before = CargoInFiles(race.game());
            const ShipRecord shipBefore = ShipOnDisk(race.game(), test::kFreighter);
            bool closed = false;
            const HideIfLeftOpen guard(window.form);
            QTimer::singleShot(0, [&] {
                platform::Form& form = *window.form();
                for (auto [x, y] : {std::pair{3000, 500}, std::pair{4200, 2000}, std::pair{200, 2400},
                                    std::pair{4200, 2800}, std::pair{3000, 100}})
                    ClickGrid(*form.findChild<platform::PictureBox*>("ImgMain"), x, y);
                CloseBy(form, *window.close(), route, race);
                closed = true;
            });
            window.open();
            EXPECT_TRUE(closed);
            EXPECT_EQ(CargoInFiles(race.game()), before);
            // The moves reached the files unless the race had been left first; a
            // jettison not committed never reaches them.
            const bool written = route != Route::Exit && window.form != jettison;
            EXPECT_EQ(ShipOnDisk(race.game(), test::kFreighter) != shipBefore, written);
            for (platform::Form* form : platform::LoadedForms()) form->Unload();
            test::ProcessEvents();
        }
    }
}

// The names of the files that differ between two snapshots of a game
// folder. The checksum file is left out: the fixture writes it without the
// records' sums, so that any write of a record, even of the same bytes,
// fills a sum in.
std::vector<std::string> ChangedRecordFiles(const std::map<std::string, Bytes>& before,
                                            const std::map<std::string, Bytes>& after) {
    const std::string checksums = test::DataFileName("CONTRL", test::kCargoRace);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (name != checksums && (was == before.end() || was->second != bytes)) changed.push_back(name);
    }
    for (const auto& [name, bytes] : before)
        if (!after.contains(name)) changed.push_back(name);
    return changed;
}

// Opened and closed without a move, by every way out, no cargo window
// changes a byte of the race's files: no empty order is left to the target,
// an older order is not moved onto the target. With Transport Safety a
// transporter cancels the older orders as it opens and says so; that cancel
// stands: the ship's record alone changes, to hold it (unless the race was
// left before the window closed). (Opening towards an own ship cancels both
// ships' older orders whatever the option says, so that target starts
// without any.)
TEST_F(CargoWindows, ClosingACargoWindowWithoutAMoveLeavesTheFilesAsTheyWere) {
    struct Window {
        const char* what;
        std::function<void()> open;
        platform::Form* (*form)();
        std::function<platform::CommandButton*()> close;
        bool ownShip = false;
        bool cancelsWithTransportSafety = true;
    };
    const Window windows[] = {
        {"own ship", [] { ships::ShowShipTransporter(test::kCarrier, ""); }, &Loaded<frmSTrans>,
         [] { return frmSTrans::Default().cmdClose; }, true},
        {"foreign ship", [] { ships::ShowShipTransporter(test::kForeign, "X"); }, &Loaded<frmSTrans>,
         [] { return frmSTrans::Default().cmdClose; }},
        {"planet order", [] { ships::ShowShipTransporter(-test::kWildPlanet, ""); }, &Loaded<frmSTrans>,
         [] { return frmSTrans::Default().cmdClose; }},
        {"own planet", [] { ships::ShowPlanetTransporter(); }, &Loaded<frmPTrans>,
         [] { return frmPTrans::Default().cmdClose; }},
        {"jettison", [] { ships::ShowJettison(); }, &Loaded<frmJettison>, [] { return frmJettison::Default().cmdClose; },
         false, false},
    };
    struct Start {
        const char* what;
        bool olderOrders;
        bool transportSafety;
    };
    const Start starts[] = {
        {"no older order", false, false},
        {"older orders", true, false},
        {"older orders with Transport Safety", true, true},
    };
    for (const Start& start : starts) {
        for (const Window& window : windows) {
            if (start.olderOrders && window.ownShip) continue;
            for (Route route : kRoutes) {
                SCOPED_TRACE(std::string(window.what) + ", " + start.what + ", closed by " + RouteName(route));
                test::Universe universe = test::CargoUniverse();
                if (start.olderOrders) {
                    for (ShipRecord& ship : universe.ships) {
                        if (ship.Id != test::kFreighter) continue;
                        ship.PlanetTransfer = PendingTransfer{.Duranium = 7, .TargetId = test::kWildPlanet + 1};
                        ship.ShipTransfer = PendingTransfer{.Supplies = 3, .TargetId = test::kForeign + 1};
                    }
                }
                CargoRace race(universe);
                CurrentPreferences().TransportSafetyOption = start.transportSafety ? 1 : 0;
                race.selectShip(test::kFreighter);
                const auto before = test::SnapshotFolder(race.game());
                bool closed = false;
                const HideIfLeftOpen guard(window.form);
                QTimer::singleShot(0, [&] {
                    CloseBy(*window.form(), *window.close(), route, race);
                    closed = true;
                });
                window.open();
                EXPECT_TRUE(closed);
                const bool cancelStored =
                    start.transportSafety && window.cancelsWithTransportSafety && route != Route::Exit;
                EXPECT_EQ(ChangedRecordFiles(before, test::SnapshotFolder(race.game())),
                          cancelStored ? std::vector<std::string>{test::DataFileName("SHIP", test::kCargoRace)}
                                       : std::vector<std::string>{});
                if (cancelStored) {
                    const ShipRecord stored = ShipOnDisk(race.game(), test::kFreighter);
                    EXPECT_EQ(stored.PlanetTransfer, PendingTransfer{});
                    EXPECT_EQ(stored.ShipTransfer, PendingTransfer{});
                    EXPECT_EQ(stored.Duranium, 120 + 7);
                    EXPECT_EQ(stored.Supplies, 50 + 3);
                }
                for (platform::Form* form : platform::LoadedForms()) form->Unload();
                test::ProcessEvents();
            }
        }
    }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The ship screen's buttons reach the real cargo and waypoint windows.
TEST_F(CargoWindows, TheShipScreensButtonsReachTheseWindows) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    frmShip& screen = frmShip::Default();
    screen.cmdInfo->Press();
    EXPECT_TRUE(frmINFO::IsLoaded() && frmINFO::Default().isVisible());
    screen.cmdLongWP->Press();
    EXPECT_TRUE(frmWayPoint::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Waypoint), ScreenState::Open);
    screen.cmdClose->Press();
    EXPECT_FALSE(frmWayPoint::IsLoaded()) << "closing the ship screen unloads the waypoint window";
    QTimer::singleShot(0, [] { frmJettison::Default().cmdClose->Press(); });
    ships::ShowJettison();
    EXPECT_FALSE(frmJettison::IsLoaded());
    QTimer::singleShot(0, [] {
        EXPECT_EQ(frmSTrans::Default().lblShip2->Caption(), "STRANGER");
        frmSTrans::Default().cmdClose->Press();
    });
    ships::ShowShipTransporter(test::kForeign, "STRANGER");
    EXPECT_EQ(ShipOnDisk(race.game(), test::kFreighter).ShipTransfer.TargetId, 0) << "closed without a move: no order";
}

}  // namespace
}  // namespace vk
