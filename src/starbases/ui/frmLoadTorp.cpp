/*
 * Moves fighters or torpedoes between the working ship and the working base, and writes both back
 * when the window goes. Buttons and keys end in the same member, MoveAmmunition, with a signed
 * amount; it changes the records, shows the new counts and lets the other windows follow. What is
 * being moved is held in kind_, which ShowCurrentLoading sets on load and again on each
 * activation, so it has to run before a move.
 */
#include "shell/ui/shell_ops.h"
#include "starbases/ui/frmLoadTorp.h"

#include <QGridLayout>

#include <cctype>

#include "planets/planet_selection.h"
#include "platform/button_pictures.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "ships/ship_orders.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"

namespace vk {
namespace {

using starbases_ui::Records;
using starbases_ui::SetText;
using starbases_ui::Tables;

constexpr int kLoadingHelpTopic = 9;

// Looked up at each call from the ship now in the records, so the limit handed to a move fits that
// ship's hull.
std::int32_t HullCargo() { return HullSpecOf(CurrentSpecTables(), Records().WorkShip.Hull).Cargo; }

}  // namespace

frmLoadTorp::frmLoadTorp() : FormClass(QStringLiteral("frmLoadTorp")) {
    SetCaption("Load Fighters/Torps");
    platform::CloseOnEscape(*this);  // as the close box
    KeyPreview = true;
    auto* grid = new QGridLayout(this);
    const auto label = [&](const char* name, const QString& caption, int row, int column, int span = 1) {
        auto* l = new platform::Label(this, QString::fromLatin1(name), caption);
        grid->addWidget(l, row, column, 1, span);
        return l;
    };
    lblName = label("lblName", {}, 0, 0, 2);
    lblClass = label("lblClass", {}, 0, 2, 2);
    lblType = label("lblType", {}, 1, 0, 4);
    label("lblBaseCaption", "Starbase", 2, 0);
    label("lblShipCaption", "Starship", 2, 3);
    lblBaseTorp = label("lblBaseTorp", {}, 3, 0);
    lblShipTorp = label("lblShipTorp", {}, 3, 3);
    // The sign gives the direction: cmdShip10 passes 10 towards the ship, cmdBase10 passes -10
    // towards the base. The click handler copies amount, since the parameter is gone by the time
    // the button is pressed.
    const auto button = [&](const char* name, const QString& caption, int row, int column, int amount) {
        auto* b = new platform::CommandButton(this, QString::fromLatin1(name), caption);
        grid->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, [this, amount] { MoveAmmunition(amount); });
        return b;
    };
    const char* steps[] = {"1", "10", "100 "};
    for (int i = 0; i < 3; ++i) label("lblStep", steps[i], 4 + i, 1);
    cmdShip1 = button("cmdShip1", "->", 4, 2, 1);
    cmdShip10 = button("cmdShip10", "->", 5, 2, 10);
    cmdShip100 = button("cmdShip100", "->", 6, 2, 100);
    cmdBase1 = button("cmdBase1", "<-", 4, 0, -1);
    cmdBase10 = button("cmdBase10", "<-", 5, 0, -10);
    cmdBase100 = button("cmdBase100", "<-", 6, 0, -100);
    label("lblRoomCaption", "Cargo Room Remaining:", 7, 0, 2);
    lblCargoRoom = label("lblCargoRoom", {}, 7, 2);
    label("lblKt", "kt", 7, 3);
    cmdHelp = new platform::CommandButton(this, "cmdHelp", "&Help");
    cmdClose = new platform::CommandButton(this, "cmdClose");
    platform::ShowPicture(*cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    cmdClose->setMinimumWidth(40);
    grid->addWidget(cmdHelp, 8, 0);
    grid->addWidget(cmdClose, 8, 3);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContents(kLoadingHelpTopic); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The counts are shown before the window is, so that its layout is sized
// for them from the start.
void frmLoadTorp::Form_Load() {
    // Opens over the starbase screen's top left corner when that screen is loaded; otherwise the
    // position is left alone.
    if (frmSbase::IsLoaded()) Move(frmSbase::Default().Left(), frmSbase::Default().Top());
    ShowCurrentLoading();
}

// A ship that carries neither fighters nor torpedoes hides the window.
void frmLoadTorp::Form_Activate() {
    // The flag below is set just when the window stays up; a ship with nothing to load returns
    // before it.
    if (!ShowCurrentLoading()) {
        Hide();
        return;
    }
    Shell().WindowActivatedFlag = 1;
}

// The kind is worked out again each time, and the base of the current planet
// is brought in before the counts are shown; false when the ship carries
// neither.
bool frmLoadTorp::ShowCurrentLoading() {
    // The kind comes first: with None the base is not brought in and the labels keep their former
    // text.
    kind_ = LoadingKindOf(Records().WorkShip);
    if (kind_.kind == AmmunitionKind::None) return false;
    BringCurrentBaseIn(Records(), Tables());
    ShowCounts();
    return true;
}

void frmLoadTorp::ShowCounts() {
    const LoadingView v = DescribeLoading(Records().WorkShip, Records().WorkBase, kind_, CurrentSpecTables());
    SetText(lblName, v.name);
    SetText(lblClass, v.hullName);
    SetText(lblType, v.type);
    SetText(lblBaseTorp, v.base);
    SetText(lblShipTorp, v.ship);
    SetText(lblCargoRoom, v.cargoRoom);
}

void frmLoadTorp::MoveAmmunition(int amount) {
    // The vk:: is needed: inside the class the bare name finds the member, which takes a single
    // argument and hides the free function.
    vk::MoveAmmunition(Records().WorkShip, Records().WorkBase, kind_, amount, HullCargo());
    ShowCounts();
    shell::FollowOrder();
}

bool frmLoadTorp::Form_KeyDown(int& keyCode, int shift) {
    // The comparison is for equality, so Shift held together with another modifier does not count
    // as Shift. An amount of 0 means the key is not one of the loading keys, and it is passed on
    // unhandled.
    const int amount = LoadingKeyAmount(keyCode, shift == platform::vbShiftMask);
    if (amount == 0) return false;
    MoveAmmunition(amount);
    return true;
}

bool frmLoadTorp::Form_KeyPress(int& keyAscii) {
    switch (std::tolower(keyAscii)) {
        case 'h': cmdHelp->Press(); break;
        // Leaves like the close button, but without asking for a chart redraw.
        case 'g':
            WriteShownShip();
            Unload();
            break;
        default: return false;
    }
    return true;
}

void frmLoadTorp::cmdClose_Click() {
    // The ship is written before the redraw is requested; Unload then runs Form_Unload, which also
    // writes the base and the planet.
    WriteShownShip();
    if (IsOpen(Screen::Chart)) RequestChartRedraw();
    Unload();
}

// Every unload writes the ship and the current planet's base and planet;
// the open windows then show the ship as written.
void frmLoadTorp::Form_Unload(int&) {
    // Without a current ship nothing is written, neither ship nor base nor planet. Otherwise the
    // refresh comes last, after both writes, so that the windows show the stored figures.
    if (Records().CurrentShipId <= 0) return;
    WriteShownShip();
    CommitCurrentPlanet(Records(), Tables());
    shell::FollowOrder();
}

}  // namespace vk
