/*
 * Builds the simulator's controls, gathers what they say in inputs_, and turns that into one
 * battle record for the player window. Number boxes have a single way in: typing, the defaults of
 * Form_Load and the texts of a chosen hull all change a box's text, and BoxChanged checks it and
 * stores the value. Lists, combo boxes and check boxes write their fields directly. The
 * constructor has to create the boxes before it connects them, and Form_Load has to fill the lists
 * before it resets the inputs.
 */
#include "combat/ui/frmSIM.h"

#include <cctype>

#include "combat/ui/combat_window_parts.h"
#include "combat/ui/frmVCR.h"
#include "platform/ansi_text.h"
#include "platform/button_pictures.h"
#include "platform/text_entry.h"
#include "shell/general_random.h"
#include "shell/shell_state.h"
#include "store/spec_tables.h"

namespace vk {

using platform::ComboBox;
using platform::Label;
using platform::ListBox;
using platform::TextBox;
using combatui::Invert;
using combatui::LabelAt;

namespace {

constexpr int kSideWidth = 340;
constexpr int kListTop = 25;
constexpr int kChoiceTop = 142;
constexpr int kSimPanelTop = 142;
constexpr int kPanelLeft = 170;
constexpr int kPanelHeight = 250;
constexpr int kRowHeight = 26;

QString Numbered(const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n); }

}  // namespace

frmSIM::frmSIM()
    : FlaggedWindow({.name = "frmSIM", .caption = "SIM", .screen = Screen::CombatSimulator}) {
    KeyPreview = true;
    // Two sides of 340 with three gaps of 10 give a width of 710: the left side starts at 10, the
    // right one at 360.
    resize(2 * kSideWidth + 30, kSimPanelTop + kPanelHeight + 50);
    BuildSide(1, 10);
    BuildSide(2, 20 + kSideWidth);
    panShip2 = new platform::Panel(this, "panShip2");
    panShip2->setGeometry(20 + kSideWidth + kPanelLeft, kSimPanelTop, kSideWidth - kPanelLeft, kPanelHeight);
    BuildShipBoxes(2, panShip2);
    // Lies over the place of side 2's race list and ship panel, so chkPfg_Click shows either those
    // or this panel.
    BuildPlanetPanel(20 + kSideWidth, kSimPanelTop);
    // Sits on the window itself, under the left race list, which ends at 142 + 4 * 26 = 246; this
    // row starts at 252.
    AddBox(this, SimBox::Bonus, "txtBonus1", "Shield Bonus:", kChoiceTop + 4 * kRowHeight + 6);

    const int bottom = kSimPanelTop + kPanelHeight + 12;
    chkPfg = new platform::CheckBox(this, "chkPfg", QStringLiteral("&Planet"));
    chkPfg->setGeometry(10, bottom, 100, 26);
    cmdSIM = new platform::CommandButton(this, "cmdSIM", QStringLiteral("&Run Sim"));
    cmdSIM->setGeometry(width() / 2 - 50, bottom, 100, 28);
    platform::ShowPicture(*cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    cmdClose->setGeometry(width() - 60, bottom, 50, 28);

    for (int n : {1, 2}) ConnectSide(n);
    // Goes through every SimBox value, so each needs its AddBox call above: seven for each ship,
    // five for the planet and the bonus make the 20 of kSimBoxCount. A new box must be added to
    // the enum, the count and a panel together.
    for (int b = 0; b < kSimBoxCount; ++b) {
        const auto box = static_cast<SimBox>(b);
        connect(&Box(box), &TextBox::Change, this, [this, box] { BoxChanged(box); });
    }
    for (SimBox engine : {SimBox::Engine1, SimBox::Engine2}) {
        // A key typed into an engine box replaces its text by the digit it stands for.
        Box(engine).KeyPress = [this, engine](int& keyAscii) {
            Box(engine).SetText(QString::fromStdString(EngineKeyText(keyAscii)));
            // The key is used up here; otherwise it would also be typed into the text just set.
            keyAscii = 0;
        };
    }
    connect(chkPfg, &platform::CheckBox::Click, this, [this] { chkPfg_Click(); });
    connect(chkStarBase, &platform::CheckBox::Click, this, [this] { inputs_.starbase = chkStarBase->Value() == 1; });
    connect(cmdSIM, &QPushButton::clicked, this, [this] { cmdSIM_Click(); });
}

// --- building the controls ----------------------------------------------------------

void frmSIM::BuildSide(int n, int left) {
    SideControls& c = side(n);
    c.lblHull = LabelAt(this, Numbered("lblHull", n), {left, 4, kSideWidth, 18});
    c.lstShips = new ListBox(this, Numbered("lstShips", n));
    c.lstShips->setGeometry(left, kListTop, kSideWidth, kChoiceTop - kListTop - 6);
    // Hull lines are padded with blanks, so their numbers line up only in a font of fixed width.
    c.lstShips->setFont(QFont(QStringLiteral("Monospace")));
    c.lstRace = new ListBox(this, Numbered("lstRace", n));
    c.lstRace->setGeometry(left, kChoiceTop, kPanelLeft - 10, 4 * kRowHeight);
    // Side 2's panel is made in the constructor instead, because it is kept as a member to be
    // hidden for a planet battle. This one always stays visible.
    if (n == 1) {
        auto* panel = new platform::Panel(this, "panShip1");
        panel->setGeometry(left + kPanelLeft, kSimPanelTop, kSideWidth - kPanelLeft, kPanelHeight);
        BuildShipBoxes(1, panel);
    }
}

// The weapon choices and the number boxes of one ship.
void frmSIM::BuildShipBoxes(int n, QWidget* panel) {
    SideControls& c = side(n);
    c.cmbBeam = new ComboBox(panel, Numbered("cmbBeam", n));
    c.cmbBeam->setGeometry(4, 4, panel->width() - 8, 24);
    c.cmbTorp = new ComboBox(panel, Numbered("cmbTorp", n));
    c.cmbTorp->setGeometry(4, 32, panel->width() - 8, 24);
    const bool one = n == 1;
    const struct {
        SimBox box;
        const char* name;
        const char* caption;
    } rows[] = {
        {one ? SimBox::Damage1 : SimBox::Damage2, "txtDamage", "Damage:"},
        {one ? SimBox::Shield1 : SimBox::Shield2, "txtShield", "Shield:"},
        {one ? SimBox::Crew1 : SimBox::Crew2, "txtCrew", "Crew:"},
        {one ? SimBox::Beam1 : SimBox::Beam2, "txtBeam", "Beams:"},
        {one ? SimBox::Torp1 : SimBox::Torp2, "txtTorp", "Launchers:"},
        {one ? SimBox::Fish1 : SimBox::Fish2, "txtFish", "Fighters/Torps:"},
        {one ? SimBox::Engine1 : SimBox::Engine2, "txtEngine", "Engine Class:"},
    };
    // The combo boxes above end at 32 + 24 = 56. Seven rows of 26 from 62 put the last at 218, and
    // its box ends at 240, within the panel's 250.
    int top = 62;
    for (const auto& row : rows) {
        // The Latin-1 bytes live only until this call ends, which is enough as AddBox makes its
        // own strings from the name.
        AddBox(panel, row.box, Numbered(row.name, n).toLatin1().constData(), row.caption, top);
        top += kRowHeight;
    }
}

void frmSIM::BuildPlanetPanel(int left, int top) {
    panPlanet = new platform::Panel(this, "panPlanet");
    panPlanet->setGeometry(left, top, kSideWidth, kPanelHeight);
    // Each call moves row on before using it, so the order of the calls is the layout: 8, 34, the
    // check box at 64, then 94, 120 and 146.
    int row = 8;
    AddBox(panPlanet, SimBox::Defense, "txtDefense", "Defense:", row);
    AddBox(panPlanet, SimBox::PShield, "txtPShield", "Planet Shield:", row += kRowHeight);
    chkStarBase = new platform::CheckBox(panPlanet, "chkStarBase", QStringLiteral("Star&Base"));
    chkStarBase->setGeometry(4, row += kRowHeight + 4, 150, 24);
    // Matches the default of inputs_.starbase. The click handler is not connected yet, so the two
    // must be kept equal by hand.
    chkStarBase->SetValue(1);
    AddBox(panPlanet, SimBox::BDefense, "txtBDefense", "Base Defense:", row += kRowHeight + 4);
    AddBox(panPlanet, SimBox::BBeamTech, "txtBBeamTech", "Beam Tech:", row += kRowHeight);
    AddBox(panPlanet, SimBox::BFighters, "txtBFighters", "Fighters:", row += kRowHeight);
    panPlanet->hide();
}

TextBox* frmSIM::AddBox(QWidget* parent, SimBox box, const char* name, const char* caption, int top) {
    LabelAt(parent, QString::fromLatin1(name) + "Caption", {4, top + 3, 100, 18}, QString::fromLatin1(caption));
    auto* text = new TextBox(parent, QString::fromLatin1(name));
    text->setGeometry(104, top, 60, 22);
    platform::MarkNumberBox(*text);
    // This entry is how the rest of the window finds the box by its SimBox value.
    boxes_[static_cast<std::size_t>(box)] = text;
    return text;
}

void frmSIM::ConnectSide(int n) {
    SideControls& c = side(n);
    // The handlers below keep this reference. It stays good because Form_Load assigns new values
    // to inputs_ and does not replace the object.
    VcrSide& record = n == 1 ? inputs_.side.Left : inputs_.side.Right;
    connect(c.lstShips, &ListBox::Click, this, [this, n] { HullChosen(n); });
    connect(c.lstRace, &ListBox::Click, this, [&record, list = c.lstRace] {
        record.Owner = static_cast<std::int16_t>(list->ListIndex() + 1);
    });
    connect(c.cmbBeam, &ComboBox::Click, this, [&record, combo = c.cmbBeam] {
        if (combo->ListIndex() >= 0) record.BeamType = static_cast<std::int16_t>(combo->ListIndex() + 1);
    });
    connect(c.cmbTorp, &ComboBox::Click, this, [&record, combo = c.cmbTorp] {
        if (combo->ListIndex() >= 0) record.TorpType = static_cast<std::int16_t>(combo->ListIndex() + 1);
    });
}

// --- loading ------------------------------------------------------------------------------

void frmSIM::Form_Load() {
    Move(0, 0);
    FillLists();
    inputs_ = SimInputs{};  // after the lists: filling a combo box chooses its first line
    for (int b = 0; b < kSimBoxCount; ++b) {
        const auto box = static_cast<SimBox>(b);
        Box(box).SetText(QString::fromLatin1(SimBoxDefaultText(box)));
        BoxChanged(box);  // the default may equal the empty box's text
    }
}

void frmSIM::FillLists() {
    const SpecTables& specs = CurrentSpecTables();
    for (int h = 1; h <= kHullCount; ++h) {
        const QString line = platform::FromAnsi(SimHullLine(HullSpecOf(specs, h), h));
        side(1).lstShips->AddItem(line);
        side(2).lstShips->AddItem(line);
    }
    // Added in order from 1, so that race r stands at index r - 1; ConnectSide counts on this when
    // it stores the index plus 1. The beams and torpedoes below follow the same rule.
    for (int r = 1; r <= 11; ++r) {
        const QString name = platform::FromAnsi(RaceName(specs, r, 1));
        side(1).lstRace->AddItem(name);
        side(2).lstRace->AddItem(name);
    }
    for (int t = 1; t <= 10; ++t) {
        const QString beam = platform::FromAnsi(BeamSpecOf(specs, t).Name);
        side(2).cmbBeam->AddItem(beam);
        side(1).cmbBeam->AddItem(beam);
    }
    for (int t = 1; t <= 10; ++t) {
        const QString torpedo = platform::FromAnsi(TorpedoSpecOf(specs, t).Name);
        side(1).cmbTorp->AddItem(torpedo);
        side(2).cmbTorp->AddItem(torpedo);
    }
    // The defaults stand until the player chooses: no line shows chosen.
    for (int n : {1, 2}) {
        side(n).cmbBeam->SetListIndex(-1);
        side(n).cmbTorp->SetListIndex(-1);
    }
}

void frmSIM::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// --- the inputs -----------------------------------------------------------------------------

// A box whose text breaks its rule is rewritten; the rewrite's own change
// notification is ignored.
void frmSIM::BoxChanged(SimBox box) {
    TextBox& text = Box(box);
    if (platform::IsNoLoop(text)) return;
    const SimBoxValue checked = CheckSimBox(box, platform::ToAnsi(text.Text()));
    if (checked.rewrite) {
        // SetText raises Change again. The guard makes that inner call return at the check above,
        // and the value is stored once, below.
        platform::NoLoop quiet(text);
        text.SetText(QString::fromStdString(*checked.rewrite));
    }
    SimBoxField(inputs_, box) = checked.value;
}

void frmSIM::HullChosen(int n) {
    SideControls& c = side(n);
    if (c.lstShips->ListIndex() < 0) return;
    const std::int16_t h = SimHullOfLine(platform::ToAnsi(c.lstShips->List(c.lstShips->ListIndex())));
    // A line without a hull number gives 0. This stops it before it is used to look up the hull
    // table.
    if (h < 1 || h > kHullCount) return;
    const HullSpec& hull = HullSpecOf(CurrentSpecTables(), h);
    c.lblHull->SetCaption(platform::PlainCaption(hull.Name));
    (n == 1 ? inputs_.HullLeft : inputs_.HullRight) = h;
    const SimHullTexts texts = HullBoxTexts(hull);
    const bool one = n == 1;
    // Setting the texts runs BoxChanged for each box, so the hull's numbers pass the same rules as
    // typed ones and reach inputs_ that way. They replace what was typed there; damage, shield and
    // engine stay as they are.
    Box(one ? SimBox::Beam1 : SimBox::Beam2).SetText(QString::fromStdString(texts.beams));
    Box(one ? SimBox::Torp1 : SimBox::Torp2).SetText(QString::fromStdString(texts.launchers));
    Box(one ? SimBox::Fish1 : SimBox::Fish2).SetText(QString::fromStdString(texts.ammo));
    Box(one ? SimBox::Crew1 : SimBox::Crew2).SetText(QString::fromStdString(texts.crew));
}

void frmSIM::chkPfg_Click() {
    // Only what is visible changes. The hull and numbers of side 2 stay in inputs_ and are there
    // again when the box is unchecked.
    inputs_.planet = chkPfg->Value() == 1;
    panShip2->setVisible(!inputs_.planet);
    side(2).lstRace->setVisible(!inputs_.planet);
    side(2).lstShips->setVisible(!inputs_.planet);
    panPlanet->setVisible(inputs_.planet);
}

// --- running and closing ----------------------------------------------------------------------

// Without the hulls it needs a run does nothing and says nothing.
void frmSIM::cmdSIM_Click() {
    // Tested before any random number is drawn, so a run refused here does not move the general
    // random sequence on.
    if (inputs_.HullLeft < 1 || (!inputs_.planet && inputs_.HullRight < 1)) return;
    SimRandom random{GeneralRandom(), 0};
    // Drawn after the seed and only for two ships: a ship battle takes two numbers from the
    // sequence, a planet battle one.
    if (!inputs_.planet) random.carrier = GeneralRandom();
    const std::optional<VcrRecord> record = BuildSimBattle(inputs_, CurrentSpecTables(), random);
    if (!record) return;
    // Hidden and not unloaded, so the inputs are kept while the battle plays.
    Hide();
    frmVCR::Default().ShowSimulatedBattle(*record);
}

void frmSIM::cmdClose_Click() {
    MarkUnloaded(Screen::CombatSimulator);
    RequestChartRedraw();
    Unload();
}

bool frmSIM::Form_KeyPress(int& keyAscii) {
    // The mask keeps the value within 0..255, as std::tolower is undefined for other negative or
    // larger numbers. Capital and small letters act alike.
    switch (std::tolower(keyAscii & 0xFF)) {
        case 'r': cmdSIM->Press(); break;
        case 'p': Invert(*chkPfg); break;
        case 'g': cmdClose->Press(); break;
        case 'b':
            // Without the planet panel there is no starbase to switch, so the key is left unused
            // and passed on.
            if (panPlanet->isHidden()) return false;
            Invert(*chkStarBase);
            break;
        default: return false;
    }
    // Reached only by keys that were acted on; the cleared code and the true result both report
    // the key as used.
    keyAscii = 0;
    return true;
}

}  // namespace vk
