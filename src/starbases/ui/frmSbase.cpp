/*
 * Runs the starbase screen, with a scan map on the left and a column of frames on the right for
 * the base, its planet and its orders. The constructor builds the controls and then connects them;
 * cmdResize_Click does the whole layout and is reached from loading, resizing and the default size
 * button. Keys mostly press the same buttons as the mouse. The handlers work on the shared working
 * records, which go to the files when the screen is hidden or unloaded. SizingInProgress, the
 * stored window slot and the scan point are state shared between these paths.
 */
#include "starbases/ui/frmSbase.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/main_loop_queue.h"
#include "platform/message_box.h"
#include "platform/units.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "ships/ship_orders.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_screen.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_order_windows.h"
#include "store/files.h"
#include "store/map_objects.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"

namespace vk {

namespace {

using platform::CommandButton;
using platform::FromAnsi;
using platform::PlainCaption;
using platform::Label;

constexpr int kHelpTopic = 66;
// There are 1440 twips to an inch, so at 96 dots per inch 15 twips make one pixel: 8000 by 11025
// twips is about 533 by 735 pixels.
constexpr int kMinimumWidth = 8000;     // twips
constexpr int kMinimumHeight = 11025;   // twips
constexpr int kColumnWidth = 3795;      // twips, the frames at design size
constexpr int kPlanetScanWidth = 1995;  // twips
constexpr int kMapGap = 15;             // twips between the map and the column
constexpr int kMapFoot = 5;             // twips below the map
constexpr int kEdge = 10;               // twips right of the column
constexpr int kScanSound = 14;
constexpr int kChartSound = 4;
constexpr const char* kDecoration = "qrx23.bmp";

using starbases_ui::CurrentHasBase;
using starbases_ui::PlanetEntryOf;
using starbases_ui::Records;
using starbases_ui::Tables;
// The block is shared by the whole program, so what is written through this reference is seen by
// the other screens.
DialogParamBlock& Dialog() { return Shell().Dialog; }
// A reference into the preferences: assigning to its fields changes the stored placement directly.
WindowSlot& PlacementSlot() { return CurrentPreferences().WindowPlacement[kSlotSbase]; }

// A value label wide enough for its longest text.
Label* ValueLabel(QWidget* parent, const char* name, const char* widest) {
    // The sample text is only measured, and the label starts empty. The width is a minimum with 4
    // pixels to spare, so the layout does not shift as values change, up to the length of the
    // sample.
    auto* label = new Label(parent, name);
    label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(QString::fromLatin1(widest)) + 4);
    return label;
}

Label* TitleLabel(QWidget* parent, const char* caption) { return new Label(parent, "", caption); }

// Rows of a title and a value in a grid.
void AddRow(QGridLayout* grid, int row, const char* title, QWidget* value, int column = 0) {
    // The title is created on the widget the grid is installed on, so the grid must already belong
    // to its frame, as one made by GridOf does.
    grid->addWidget(TitleLabel(grid->parentWidget(), title), row, column);
    grid->addWidget(value, row, column + 1);
}

CommandButton* ImageButton(QWidget* parent, const char* name, const char* stand, const char* tip) {
    auto* button = new CommandButton(parent, name, stand);
    if (tip) button->setToolTip(QString::fromLatin1(tip));
    // The side grows with the font: a font 20 pixels high gives 30, while one of 14 would give 24
    // and is raised to 26. A null tip leaves the button without one.
    const int side = std::max(26, QFontMetrics(button->font()).height() + 10);
    button->setFixedSize(side, side);
    return button;
}

CommandButton* TextButton(QWidget* parent, const char* name, const char* caption, const char* tip = nullptr) {
    auto* button = new CommandButton(parent, name, caption);
    if (tip) button->setToolTip(QString::fromLatin1(tip));
    return button;
}

QGridLayout* GridOf(QWidget* frame) {
    // Passing the frame installs the grid as its layout, so a frame can go through here only once.
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    return grid;
}

int HintHeight(const QWidget* w) { return w->sizeHint().height(); }

// A short caption's button: as wide as its caption needs, not the style's usual width.
void Narrow(CommandButton* button) {
    const QFontMetrics metrics(button->font());
    // Access marks are not drawn and so are not measured: "D1&0" counts as "D10". The width is
    // fixed from the present caption and font, so the caption must be set before the call and a
    // later, longer one would be cut off.
    button->setFixedWidth(std::max(36, metrics.horizontalAdvance(platform::StripAccessMarks(button->text())) + 18));
}

}  // namespace

// The controls must be built before they are connected, since ConnectControls uses the pointers
// that BuildControls fills. KeyPreview lets the form see keys before the control with the focus
// does.
frmSbase::frmSbase()
    : PlacedScreen({.name = "frmSbase", .slot = kSlotSbase, .screen = Screen::Starbase, .scaleIndex = 4,
                    .defaultWidth = kMinimumWidth, .defaultHeight = kMinimumHeight,
                    .followsTextSize = false}) {
    SetCaption("Starbase");
    KeyPreview = true;
    BuildControls();
    ConnectControls();
}

void frmSbase::BuildControls() {
    // Both buttons exist before this method runs. Earlier connections to this form are dropped
    // because ConnectControls attaches this class's own handlers, and otherwise one click would
    // run two.
    QObject::disconnect(cmdNorm, nullptr, this, nullptr);
    QObject::disconnect(cmdResize, nullptr, this, nullptr);
    Tips1->setVisible(false);  // the popup-help switch; it takes no room
    PicMap->SetBackColor(platform::ConsoleColor(0));
    PicMap->setFocusPolicy(Qt::StrongFocus);
    lblPlanet = new Label(this, "lblPlanet", "Star base");
    // This minimum, 32 average characters, also enters the least window width in cmdResize_Click,
    // so the planet's name keeps its room beside the column.
    lblPlanet->setMinimumWidth(QFontMetrics(lblPlanet->font()).averageCharWidth() * 32);
    lblPlanet->adjustSize();
    platform::SetForeColor(*lblPlanet, platform::ConsoleColor(15));

    // Picture buttons, the base's number, code and note marker.
    frImageButtons = new platform::Frame(this, "frImageButtons");
    {
        auto* grid = GridOf(frImageButtons);
        QWidget* f = frImageButtons;
        cmdClose = ImageButton(f, "cmdClose", "X", "Goodbye");
        // The default size button moves into the frame so that the grid can place it among the
        // picture buttons, at the size of cmdClose.
        cmdNorm->setParent(f);
        cmdNorm->SetCaption(QStringLiteral("A"));
        cmdNorm->setToolTip("Adjust window size to default");
        cmdNorm->setFixedSize(cmdClose->size());
        cmdHelp = ImageButton(f, "cmdHelp", "?", nullptr);
        cmdSellAll = ImageButton(f, "cmdSellAll", "$", "Sell all but 100 supplies");
        cmdSell = ImageButton(f, "cmdSell", "J", "Build mines, factories and defense");
        cmdChart = ImageButton(f, "cmdChart", "Z", "Show base on main starchart");
        cmdMineral = ImageButton(f, "cmdMineral", "D", "Mineral detect");
        cmdPlanet = ImageButton(f, "cmdPlanet", "P", "Go to planet's surface");
        cmdShip = ImageButton(f, "cmdShip", "S", "Go to ship at this starbase");
        QWidget* const rows[2][4] = {{cmdClose, cmdNorm, cmdHelp, cmdSellAll},
                                     {cmdSell, cmdChart, cmdMineral, cmdPlanet}};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) grid->addWidget(rows[row][column], row, column);
        }
        grid->addWidget(cmdShip, 0, 4);
        spnBase = new platform::SpinButton(f, "spnBase");
        spnBase->setToolTip("Previous / next starbase");
        spnBase->setFixedSize(18, cmdClose->height());
        grid->addWidget(spnBase, 1, 4);
        lblID = ValueLabel(f, "lblID", "#  500");
        lblFcode = ValueLabel(f, "lblFcode", " WWW");
        lblFcode->setToolTip("Click to change Friendly Code.");
        ledNOTE = new platform::Shape(f, "ledNOTE", platform::Shape::Kind::Circle);
        ledNOTE->setFixedSize(12, 12);
        ledNOTE->SetFillStyle(platform::FillStyle::Solid);
        ledNOTE->SetFillColor(platform::ConsoleColor(14));
        ledNOTE->setVisible(false);
        cmdNote = TextButton(f, "cmdNote", "Note");
        Narrow(cmdNote);
        Image1 = new platform::Image(f, "Image1");
        Image1->setFixedSize(56, 56);
        Image1->SetStretch(true);
        auto* info = new QHBoxLayout;
        info->addWidget(lblID);
        info->addWidget(lblFcode);
        info->addWidget(ledNOTE);
        info->addWidget(cmdNote);
        info->addStretch();
        grid->addLayout(info, 2, 0, 1, 6);
        grid->addWidget(Image1, 0, 5, 2, 1);
        grid->setColumnStretch(5, 1);
    }

    frDefense = new platform::Frame(this, "frDefense", "Defense");
    {
        auto* grid = GridOf(frDefense);
        grid->setContentsMargins(4, 4, 4, 4);
        QWidget* f = frDefense;
        cmdD10 = TextButton(f, "cmdD10", "D1&0", "Increase starbase defense by 10");
        cmdDefense = TextButton(f, "cmdDefense", "D&1", "Increase starbase defense by one");
        lblDefense = ValueLabel(f, "lblDefense", " 9999");
        lblDamage = ValueLabel(f, "lblDamage", " 9999");
        lblFighters = ValueLabel(f, "lblFighters", " 9999");
        Narrow(cmdD10);
        Narrow(cmdDefense);
        grid->addWidget(cmdD10, 0, 0);
        grid->addWidget(cmdDefense, 0, 1);
        AddRow(grid, 1, "Defense:", lblDefense);
        AddRow(grid, 2, "Damage:", lblDamage);
        AddRow(grid, 3, "Fighters:", lblFighters);
    }

    frPlanetScan = new platform::Frame(this, "frPlanetScan", "Scan");
    {
        auto* box = new QVBoxLayout(frPlanetScan);
        box->setContentsMargins(4, 4, 4, 4);
        box->setSpacing(2);
        lblScan = ValueLabel(frPlanetScan, "lblScan", "A Xxxxxxxxxx ship");
        lblDistance = ValueLabel(frPlanetScan, "lblDistance", "100.00 Light Years");
        auto* buttons = new QHBoxLayout;
        cmdX = TextButton(frPlanetScan, "cmdX", "&X", "Jump to another starbase on the starbase starchart");
        cmdV = TextButton(frPlanetScan, "cmdV", "&V", "Visual scan of starship");
        Narrow(cmdX);
        Narrow(cmdV);
        buttons->addWidget(cmdX);
        buttons->addWidget(cmdV);
        box->addWidget(lblScan);
        box->addWidget(lblDistance);
        box->addLayout(buttons);
        box->addStretch();
        // Both start disabled because no point has been scanned yet. The keys for jump and visual
        // scan go through PressIfEnabled and so obey this state too.
        cmdX->setEnabled(false);
        cmdV->setEnabled(false);
    }

    frTechLevel = new platform::Frame(this, "frTechLevel", "Tech Levels");
    {
        auto* grid = GridOf(frTechLevel);
        QWidget* f = frTechLevel;
        const auto bar = [f](const char* name) {
            auto* b = new platform::HScrollBar(f, name);
            // The range is set before ConnectControls attaches the Change handlers, so setting it
            // up cannot reach TechBarChanged.
            b->SetRange(1, kTechLevelMaximum);
            b->SetSmallChange(1);
            b->SetLargeChange(1);
            b->setMinimumWidth(120);
            return b;
        };
        scrollHulls = bar("scrollHulls");
        scrollEngines = bar("scrollEngines");
        scrollWeapon = bar("scrollWeapon");
        scrollTorpedoes = bar("scrollTorpedoes");
        lblHtech = ValueLabel(f, "lblHtech", " 10");
        lblEtech = ValueLabel(f, "lblEtech", " 10");
        lblWtech = ValueLabel(f, "lblWtech", " 10");
        lblTtech = ValueLabel(f, "lblTtech", " 10");
        const struct {
            const char* title;
            platform::HScrollBar* bar;
            Label* level;
        } rows[] = {{"Hulls:", scrollHulls, lblHtech},
                    {"Engines:", scrollEngines, lblEtech},
                    {"Beams:", scrollWeapon, lblWtech},
                    {"Torpedoes:", scrollTorpedoes, lblTtech}};
        int row = 0;
        for (const auto& r : rows) {
            grid->addWidget(TitleLabel(f, r.title), row, 0);
            grid->addWidget(r.bar, row, 1);
            grid->addWidget(r.level, row, 2);
            ++row;
        }
        grid->setColumnStretch(1, 1);
    }

    frResources = new platform::Frame(this, "frResources", "Planet");
    {
        auto* grid = GridOf(frResources);
        QWidget* f = frResources;
        lblEleN = ValueLabel(f, "lblEleN", "2147483647 kT");
        lblEleT = ValueLabel(f, "lblEleT", "2147483647 kT");
        lblEleD = ValueLabel(f, "lblEleD", "2147483647 kT");
        lblEleM = ValueLabel(f, "lblEleM", "2147483647 kT");
        lblMoney = ValueLabel(f, "lblMoney", "MC:  2,147,483,647 ");
        lblEleS = ValueLabel(f, "lblEleS", "Sup:  2,147,483,647 ");
        AddRow(grid, 0, "Neutronium:", lblEleN);
        AddRow(grid, 1, "Tritanium:", lblEleT);
        AddRow(grid, 2, "Duranium:", lblEleD);
        AddRow(grid, 3, "Molybdenum:", lblEleM);
        grid->addWidget(lblMoney, 4, 0, 1, 2);
        grid->addWidget(lblEleS, 5, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    }

    frOrders = new platform::Frame(this, "frOrders", "Orders");
    {
        auto* grid = GridOf(frOrders);
        QWidget* f = frOrders;
        cbFixRecycle = new platform::ComboBox(f, "cbFixRecycle");
        for (std::string_view entry : kShipyardEntries) cbFixRecycle->AddItem(QString::fromLatin1(entry));
        // An index of -1 leaves no entry selected until the base's own order is shown.
        cbFixRecycle->SetListIndex(-1);
        lblFixRecycle = ValueLabel(f, "lblFixRecycle", "Fix/Crew");
        lblShipname = ValueLabel(f, "lblShipname", "Xxxxxxxxxxxxxxxxxxxx");
        cbPrimOrder = new platform::ComboBox(f, "cbPrimOrder");
        cbBuildNew = TextButton(f, "cbBuildNew", "New Ship");
        cmdLoadTorp = TextButton(f, "cmdLoadTorp", "&Load Torps/Fighters", "Load torps or fighters onto starship");
        cmdBuildTorp = TextButton(f, "cmdBuildTorp", "&Build T. / F.", "Build torpedoes and fighters");
        grid->addWidget(TitleLabel(f, "Shipyard:"), 0, 0);
        grid->addWidget(cbFixRecycle, 0, 1);
        grid->addWidget(lblFixRecycle, 0, 2);
        grid->addWidget(lblShipname, 1, 1, 1, 2);
        grid->addWidget(TitleLabel(f, "Mission:"), 2, 0);
        grid->addWidget(cbPrimOrder, 2, 1, 1, 2);
        grid->addWidget(cbBuildNew, 3, 0);
        grid->addWidget(cmdBuildTorp, 3, 1, 1, 2);
        grid->addWidget(cmdLoadTorp, 4, 0, 1, 3);
    }

    frBuild = new platform::Frame(this, "frBuild", "Ship Build Order");
    {
        auto* grid = GridOf(frBuild);
        QWidget* f = frBuild;
        imgBuild = new platform::Image(f, "imgBuild");
        imgBuild->setFixedSize(56, 56);
        imgBuild->SetStretch(true);
        lbHull = ValueLabel(f, "lbHull", "Xxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        lbEngins = ValueLabel(f, "lbEngins", "Xxxxxxxxxxxxxxxxxxxx");
        lbWeapons = ValueLabel(f, "lbWeapons", "Xxxxxxxxxxxxxxxxxxxx");
        lbTorpedoes = ValueLabel(f, "lbTorpedoes", "Xxxxxxxxxxxxxxxxxxxx");
        grid->addWidget(imgBuild, 0, 0, 3, 1);
        grid->addWidget(lbEngins, 0, 1);
        grid->addWidget(lbWeapons, 1, 1);
        grid->addWidget(lbTorpedoes, 2, 1);
        grid->addWidget(lbHull, 3, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    }

    frButtons = new platform::Frame(this, "frButtons");
    {
        auto* box = new QHBoxLayout(frButtons);
        box->setContentsMargins(6, 4, 6, 4);
        cmdBuildTech = TextButton(frButtons, "cmdBuildTech", "BuildTech");
        cmdUpDateTech = TextButton(frButtons, "cmdUpDateTech", "UpDateTech");
        // These two buttons are never seen by the player but must stay connected: other windows
        // press them from code to make this screen act, as the torpedo window does with
        // cmdUpDateTech.
        cmdBuildTech->setVisible(false);
        cmdUpDateTech->setVisible(false);
        box->addStretch();
    }
}

// Connects each control to its handler and must run once only, as a second run would make every
// click act twice.
void frmSbase::ConnectControls() {
    connect(cmdNorm, &QPushButton::clicked, this, &frmSbase::cmdNorm_Click);
    connect(cmdResize, &QPushButton::clicked, this, &frmSbase::cmdResize_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSbase::cmdClose_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSbase::cmdHelp_Click);
    connect(cmdShip, &QPushButton::clicked, this, &frmSbase::cmdShip_Click);
    connect(cmdPlanet, &QPushButton::clicked, this, &frmSbase::cmdPlanet_Click);
    connect(cmdChart, &QPushButton::clicked, this, &frmSbase::cmdChart_Click);
    connect(cmdV, &QPushButton::clicked, this, &frmSbase::cmdV_Click);
    connect(cmdX, &QPushButton::clicked, this, &frmSbase::cmdX_Click);
    connect(cmdNote, &QPushButton::clicked, this, &frmSbase::cmdNote_Click);
    connect(cmdMineral, &QPushButton::clicked, this, &frmSbase::cmdMineral_Click);
    connect(lblFcode, &Label::Click, this, &frmSbase::lblFcode_Click);
    connect(PicMap, &platform::PictureBox::MouseDown, this, &frmSbase::PicMap_MouseDown);
    connect(cmdDefense, &QPushButton::clicked, this, &frmSbase::cmdDefense_Click);
    connect(cmdD10, &QPushButton::clicked, this, &frmSbase::cmdD10_Click);
    // The player's choice, not the refresh showing the base's order.
    connect(cbFixRecycle, &QComboBox::activated, this, [this] { cbFixRecycle_Change(); });
    connect(cbPrimOrder, &platform::ComboBox::Click, this, &frmSbase::cbPrimOrder_Change);
    connect(cmdSell, &QPushButton::clicked, this, &frmSbase::cmdSell_Click);
    connect(cmdSellAll, &QPushButton::clicked, this, &frmSbase::cmdSellAll_Click);
    connect(cbBuildNew, &QPushButton::clicked, this, &frmSbase::cbBuildNew_Click);
    connect(cmdBuildTorp, &QPushButton::clicked, this, &frmSbase::cmdBuildTorp_Click);
    connect(cmdLoadTorp, &QPushButton::clicked, this, &frmSbase::cmdLoadTorp_Click);
    connect(cmdBuildTech, &QPushButton::clicked, this, &frmSbase::cmdBuildTech_Click);
    connect(cmdUpDateTech, &QPushButton::clicked, this, &frmSbase::cmdUpDateTech_Click);
    // Up means the next base and down the previous one, the same as Page Up and Page Down in
    // Form_KeyDown.
    connect(spnBase, &platform::SpinButton::SpinUp, this, &frmSbase::StepToNextBase);
    connect(spnBase, &platform::SpinButton::SpinDown, this, &frmSbase::StepToPreviousBase);
    const std::pair<platform::HScrollBar*, TechKind> bars[] = {{scrollEngines, TechKind::Engines},
                                                                {scrollHulls, TechKind::Hulls},
                                                                {scrollWeapon, TechKind::Beams},
                                                                {scrollTorpedoes, TechKind::Torpedoes}};
    for (const auto& [bar, kind] : bars) {
        // Each handler keeps its own copy of the kind, because the array and the loop variable are
        // gone by the time a bar is moved.
        connect(bar, &platform::ScrollBar::Change, this, [this, kind = kind] { TechBarChanged(kind); });
    }
}

// --- loading, layout, closing ---------------------------------------------------------

// The column's frames at their hint heights, the defence and scan frames side by side.
int frmSbase::ColumnHeight() const {
    // Must add up the same frames that cmdResize_Click stacks. With hints of 90 for defence and 70
    // for scan, that pair counts 90 and the other six are added to it; a frame placed there but
    // left out here would be cut off at the bottom.
    int height = std::max(HintHeight(frDefense), HintHeight(frPlanetScan));
    for (const auto* frame : {frImageButtons, frTechLevel, frResources, frOrders, frBuild, frButtons})
        height += HintHeight(frame);
    return height;
}

void frmSbase::Form_Load() {
    // The first call of cmdResize_Click only arms the layout, so for a freshly created screen with
    // a stored placement this call moves nothing and the press at the end of this method does the
    // layout.
    if (PlaceSizableScreen(*this, PlacementSlot(), SizingInProgress).stored) cmdResize_Click();
    const Preferences& prefs = CurrentPreferences();
    const auto& folder = CurrentSession().pictureFolder;
    // With an error code, a path that cannot be examined counts as not being a file and no
    // exception is thrown.
    std::error_code error;
    const auto picture = folder.empty() ? std::filesystem::path() : ResolveFile(folder, kDecoration);
    // The tests run from left to right, so loading is tried only when pictures are on and the file
    // exists. If any step fails the image is hidden and the screen opens without it.
    const bool shown = prefs.NoBitmapsOption == 0 && !picture.empty() &&
                       std::filesystem::is_regular_file(picture, error) &&
                       Image1->LoadPicture(QString::fromStdString(picture.string()));
    Image1->setVisible(shown);
    SetBackColor(prefs.DarkWindowsOption != 0 ? platform::ColorFromValue(0) : QColor(64, 64, 64));
    // While the shared dialog block carries the mark of an opening screen, the layout is not
    // started from here.
    if (Dialog().PickedId != kPickedIdScreenOpening) cmdResize->Press();
}

void frmSbase::cmdNorm_Click() {
    // The window leaves the maximised or minimised state first, so that the sizes below apply to a
    // normal window.
    SetState(platform::WindowState::Normal);
    // Keeps Form_Resize from laying out after each of the two size changes; one layout follows
    // when both are done.
    SizingInProgress = 1;
    SetHeight(kMinimumHeight);
    SetWidth(kMinimumWidth);
    SizingInProgress = 0;
    cmdResize_Click();
}

void frmSbase::Form_Resize() {
    // cmdResize_Click changes the window size itself, so without this test it would call itself
    // again through the resize event.
    if (SizingInProgress == 0) cmdResize->Press();
}

// The column's frames at their widths and heights for the text size; the
// map fills the rest. The window never gets smaller than the column needs.
void frmSbase::cmdResize_Click() {
    // The very first call only sets the flag and returns; every later call does the layout.
    if (!layoutArmed_) {
        layoutArmed_ = true;
        return;
    }
    platform::Frame* frames[] = {frImageButtons, frPlanetScan, frDefense, frTechLevel,
                                 frResources,    frOrders,     frBuild,   frButtons};
    const int edge = platform::TwipsToPixels(kEdge);
    const int gap = platform::TwipsToPixels(kMapGap);
    const std::optional<QRect> room = platform::ScreenRoom(*this);
    // The column takes the widest need. At 96 dots per inch it starts at 253 pixels; if the orders
    // frame asks for 280 it becomes 280, and defence at 140 beside scan at 133 needs 273, which
    // fits. The pair is left out of the loop because the two share one row.
    int column = platform::TwipsToPixels(kColumnWidth);
    for (auto* frame : frames) {
        if (frame != frDefense && frame != frPlanetScan) column = std::max(column, frame->sizeHint().width());
    }
    const int scanWidth = std::max(platform::TwipsToPixels(kPlanetScanWidth), frPlanetScan->sizeHint().width());
    column = std::max(column, frDefense->sizeHint().width() + scanWidth);
    const int rowHeight = std::max(HintHeight(frDefense), HintHeight(frPlanetScan));
    const int columnHeight = ColumnHeight();

    // Below the least size the window is set back to it.
    const int outerWidth = Width() - platform::PixelsToTwips(ScaleWidth());
    const int outerHeight = Height() - platform::PixelsToTwips(ScaleHeight());
    // For example, with 450 twips of border, a column of 760 pixels and 15 twips to the pixel, the
    // need is 450 + 762 * 15 = 11880, which beats 11025. On a screen with room for 768 pixels the
    // limit below brings it down to 11520.
    int leastHeight = std::max(kMinimumHeight, outerHeight + platform::PixelsToTwips(columnHeight + 2));
    int leastWidth = std::max(
        kMinimumWidth, outerWidth + platform::PixelsToTwips(column + gap + edge + lblPlanet->minimumWidth()));
    if (room) {  // on a screen lower or narrower than the least size, the screen's room is the least
        leastHeight = std::min(leastHeight, platform::PixelsToTwips(room->height()));
        leastWidth = std::min(leastWidth, platform::PixelsToTwips(room->width()));
    }
    // Compared in whole pixels, as the window is sized.
    const auto below = [](int twips, int least) {
        // The window has whole pixels only, so a size read back can be a few twips short of the
        // one set; without the conversion that would count as too small.
        return platform::TwipsToPixels(twips) < platform::TwipsToPixels(least);
    };
    // The size changes below raise resize events, which Form_Resize ignores while this is set.
    SizingInProgress = 1;
    if (below(Height(), leastHeight)) SetHeight(leastHeight);
    if (below(Width(), leastWidth)) SetWidth(leastWidth);
    if (room) {  // never larger than the screen
        // Growing to the least size cannot conflict with this limit, because the least size was
        // already cut to the screen's room.
        if (Height() > platform::PixelsToTwips(room->height())) SetHeight(platform::PixelsToTwips(room->height()));
        if (Width() > platform::PixelsToTwips(room->width())) SetWidth(platform::PixelsToTwips(room->width()));
    }
    SizingInProgress = 0;

    // Hidden while they are moved, so the player does not see half a layout; they are shown again
    // once all have their places.
    for (auto* frame : frames) frame->setVisible(false);
    WindowSlot& slot = PlacementSlot();
    // Must be worked out before the slot takes the new size, or the comparison would always be
    // false.
    const bool shrank = Height() < slot.Height || Width() < slot.Width;
    slot.Height = Height();
    slot.Width = Width();

    // All positions from here on are in pixels inside the window, with the column against the
    // right edge.
    const int left = ScaleWidth() - edge - column;
    lblPlanet->setGeometry(0, 0, std::max(1, left - gap), lblPlanet->sizeHint().height());
    // The map starts below the planet label, so the label must have its height first. The lower
    // bound of 1 keeps the size positive when the window is narrower or lower than what surrounds
    // the map.
    PicMap->setGeometry(0, lblPlanet->height(), std::max(1, ScaleWidth() - gap - column),
                        std::max(1, ScaleHeight() - platform::TwipsToPixels(kMapFoot) - lblPlanet->height()));
    int top = 0;
    // Reads top at the time of each call, so top must be moved on only after a row is complete.
    // Defence and scan share one top and one height, even when one of them needs less.
    const auto place = [&](platform::Frame* frame, int x, int width, int height) {
        frame->setGeometry(x, top, width, height);
    };
    place(frImageButtons, left, column, HintHeight(frImageButtons));
    top += frImageButtons->height();
    place(frDefense, left, column - scanWidth, rowHeight);
    place(frPlanetScan, left + column - scanWidth, scanWidth, rowHeight);
    top += rowHeight;
    for (auto* frame : {frTechLevel, frResources, frOrders, frBuild, frButtons}) {
        place(frame, left, column, HintHeight(frame));
        top += frame->height();
    }
    for (auto* frame : frames) frame->setVisible(true);
    // Drawn only now, because the map has just been given its new size.
    if (CurrentHasBase() && IsOpen(Screen::Starbase)) starbases::DrawBaseScanMap();
    if (shrank && IsOpen(Screen::Chart)) RequestChartRedraw();
}

void frmSbase::SavePlacement() { StoreWindowPlacement(*this, PlacementSlot()); }

void frmSbase::Form_Activate() {
    // The picture option may have changed while another window was in front. A picture that was
    // not loaded by Form_Load is not loaded here either.
    Image1->setVisible(CurrentPreferences().NoBitmapsOption == 0 && Image1->HasPicture());
    Shell().WindowActivatedFlag = 1;
    ShowBuildOrderSummary(false);
}

void frmSbase::Form_Deactivate() { SavePlacement(); }

// The base, its planet and its automation record go to the files; only a
// planet with a record is ever written.
void frmSbase::WriteBaseRecords() { CommitCurrentPlanet(Records(), Tables()); }

// The common end of hiding and unloading. The placement is saved while the window still has its
// size, and the chart is redrawn after that.
void frmSbase::AfterClosing() {
    starbases::CloseBuildOrderWindow();
    SavePlacement();
    if (IsOpen(Screen::Chart)) RequestChartRedraw();
}

// Hides the screen but keeps it loaded, so its controls and its IsLoaded state outlive the close.
// The screen is marked hidden first, so code that runs during the write no longer finds it open.
void frmSbase::cmdClose_Click() {
    MarkHidden(Screen::Starbase);
    if (Records().CurrentPlanetId > 0 && CurrentHasBase()) WriteBaseRecords();
    Hide();
    AfterClosing();
}

void frmSbase::Form_Unload(int&) {
    MarkUnloaded(Screen::Starbase);
    if (Records().CurrentPlanetId > 0) WriteBaseRecords();
    AfterClosing();
}

// --- keys ------------------------------------------------------------------------------

void frmSbase::PressIfEnabled(CommandButton* button) {
    // Keeps a key from doing what the disabled button would refuse to the mouse.
    if (button->isEnabled()) button->Press();
}

void frmSbase::PressIfVisible(CommandButton* button) {
    // isHidden looks at the button's own state. isVisible would also be false while the frame
    // around it is not shown, and the key would then fail for the wrong reason.
    if (!button->isHidden()) button->Press();
}

// Handles the keys that produce no character; letters and digits go to Form_KeyPress. A key that
// was used is set to 0 and reported with true, so nothing else acts on it.
bool frmSbase::Form_KeyDown(int& keyCode, int) {
    switch (keyCode) {
        case platform::vbKeyEscape: cmdClose->Press(); break;
        case platform::vbKeyPageUp: StepToNextBase(); break;
        case platform::vbKeyPageDown: StepToPreviousBase(); break;
        case platform::vbKeyHome: shell::BringRaceWindowsForward(); break;
        default: return false;
    }
    keyCode = 0;
    return true;
}

bool frmSbase::Form_KeyPress(int& keyAscii) {
    // The code must fit in one byte before it is cast to char, or a larger code could be cut down
    // to some unrelated letter.
    if (keyAscii < 0 || keyAscii > 255) return false;
    const BaseKey key = BaseKeyOf(static_cast<char>(keyAscii));
    switch (key) {
        case BaseKey::NextBase: StepToNextBase(); break;
        case BaseKey::PreviousBase: StepToPreviousBase(); break;
        case BaseKey::SellAll: cmdSellAll->Press(); break;
        case BaseKey::Ship: PressIfVisible(cmdShip); break;
        case BaseKey::Planet: cmdPlanet->Press(); break;
        case BaseKey::Defense10: PressIfEnabled(cmdD10); break;
        case BaseKey::Defense1: PressIfEnabled(cmdDefense); break;
        case BaseKey::Help: cmdHelp->Press(); break;
        case BaseKey::VisualScan: PressIfEnabled(cmdV); break;
        case BaseKey::Jump: PressIfEnabled(cmdX); break;
        // The four tech keys call UpgradeTech directly, as the screen has scroll bars and no
        // buttons for these purchases.
        case BaseKey::BuyHullTech: UpgradeTech(TechKind::Hulls); break;
        case BaseKey::BuyEngineTech: UpgradeTech(TechKind::Engines); break;
        case BaseKey::BuyBeamTech: UpgradeTech(TechKind::Beams); break;
        case BaseKey::BuyTorpedoTech: UpgradeTech(TechKind::Torpedoes); break;
        case BaseKey::LoadAmmunition: PressIfEnabled(cmdLoadTorp); break;
        case BaseKey::MineralDetect: cmdMineral->Press(); break;
        case BaseKey::Note: cmdNote_Click(); break;
        case BaseKey::FriendlyCode: lblFcode_Click(); break;
        case BaseKey::Structures: cmdSell->Press(); break;
        case BaseKey::DefaultSize: cmdNorm->Press(); break;
        case BaseKey::Close: cmdClose->Press(); break;
        case BaseKey::BuildAmmunition: cmdBuildTorp->Press(); break;
        case BaseKey::None: return false;
    }
    keyAscii = 0;
    return true;
}

// --- jumps -------------------------------------------------------------------------------

void frmSbase::cmdHelp_Click() { ShowHelpContents(kHelpTopic); }

void frmSbase::cmdShip_Click() {
    const ShipChoice ships = OwnShipsAt(Tables(), CurrentPlayer(), Records().CurrentPlanetId);
    if (ships.count == 0) return;
    // The picker is used only when the choice needs it; otherwise the ship found is taken at once.
    // An id of 0 or less means that no ship was picked.
    const std::int16_t id = ships.needsPicker() ? ships::PickShip("xjumpX", ships.ship).ship : ships.ship;
    if (id <= 0) return;
    platform::Form& screen = ships::LoadShipScreen();
    // The ship screen must be loaded and open before the ship is made current, because it follows
    // that change. It is shown again and activated at the end to come to the front.
    if (!IsOpen(Screen::Ship)) {
        MarkOpen(Screen::Ship);
        screen.Show();
    }
    if (!ships::MakeShipCurrent(id)) return;  // the open ship screen follows
    if (IsOpen(Screen::Waypoint)) ships::SelectMainWaypoint();
    screen.Show();
    screen.activateWindow();
}

void frmSbase::cmdPlanet_Click() {
    platform::Form& planet = planets::LoadPlanetScreen();
    // An open planet screen is only brought forward. Otherwise it is shown and filled first and
    // marked open last, so during these steps a check of IsOpen still finds it closed.
    if (IsOpen(Screen::Planet)) {
        planet.activateWindow();
        return;
    }
    planet.Show();
    planets::RefreshPlanetScreen();
    planets::DrawPlanetScanMap();
    planets::DescribePlanetPoint();
    planets::SetPlanetScreenPlanet(Records().CurrentPlanetId);
    MarkOpen(Screen::Planet);
}

void frmSbase::cmdChart_Click() {
    // Tested before the chart is opened, so the sound is heard only when this click is what opens
    // it.
    if (!IsOpen(Screen::Chart)) PlaySoundEffect(kChartSound);
    Dialog().DialogNumber = 3;
    Dialog().PickedId = Records().CurrentPlanetId;
    chart::FindOnChart(3, Records().CurrentPlanetId);
}

void frmSbase::cmdV_Click() {
    const PlanetEntry& here = PlanetEntryOf(Records().CurrentPlanetId);
    const ScanClickState& scan = Openers().scan;
    std::int16_t count = 0;
    std::int16_t last = 0;
    // The scan point is kept as an offset from the base's planet: with the planet at 2000, 1500
    // and an offset of 12, -5, ships are counted at 2012, 1495. The sums are computed as int and
    // cast back to the 16 bits of map coordinates.
    CountShipsAt(static_cast<std::int16_t>(here.X + scan.ScanPointDx), static_cast<std::int16_t>(here.Y + scan.ScanPointDy),
                 0, 1, count, last);
    std::int16_t scanned = 0;
    // Several ships bring up the picker and a single one is taken directly. With none, or a
    // cancelled picker, scanned stays 0 and no scan is shown, though the sound still plays.
    if (count > 1) scanned = ships::PickShip("vscanpX").ship;
    else if (count == 1) scanned = last;
    if (scanned > 0) ships::ShowVisualScan(scanned);
    // Gives the windows a chance to paint before the sound starts.
    platform::RunPendingEvents();
    PlaySoundEffect(kScanSound);
}

// Goes only to the base at the map's point now, never to one the map pointed
// at before (the point may have moved since on the base's own planet).
void frmSbase::cmdX_Click() {
    ScanClickState& click = Openers().scan;
    const std::int16_t current = Records().CurrentPlanetId;
    const std::int16_t pointed = BaseAtPoint(Tables(), CurrentPlayer(), current, click.ScanPointDx, click.ScanPointDy);
    const std::int16_t target = BaseJumpTarget(Tables(), CurrentPlayer(), pointed, current);
    if (target <= 0) {
        // Nothing to jump to at the point, so the button is switched off until something enables
        // it again.
        cmdX->setEnabled(false);
        return;
    }
    // The offset is measured from the current planet and would mean another place after the jump:
    // 30, -10 from a planet at 1000, 1000 is 1030, 990, but from a target there it would be 1060,
    // 980. It is cleared before the change because the screens follow at once.
    click.ScanPointDx = click.ScanPointDy = 0;
    // The open planet screen and this one follow: the target's base shown,
    // or this screen closed when the target has none.
    planets::MakePlanetCurrent(target);
}

void frmSbase::cmdNote_Click() { messages::ShowNoteWindow(Records().CurrentPlanetId); }

void frmSbase::cmdMineral_Click() { planets::ShowMineralDetection(Records().CurrentPlanetId); }

void frmSbase::PicMap_MouseDown(int button, int, int x, int y) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    std::int16_t kind = 0;
    // The button bits are 1 for left, 2 for right and 4 for middle. A middle click alone reaches
    // the map handler with both flags 0 and then jumps, provided the jump button is enabled.
    shell::HandleScanMapClick(fx, fy, (button & 1) ? 1 : 0, (button & 2) ? 1 : 0, kind);
    if ((button & 4) != 0) PressIfEnabled(cmdX);
}

// The code typed becomes the planet's; cancelled, it stays. Either way the
// open windows follow (the planet screen shows the code).
void frmSbase::lblFcode_Click() {
    // A reference to the working record, so the assignment below changes the planet itself. A
    // cancelled dialog returns no value and skips the assignment, but the rest still runs.
    PlanetRecord& planet = Records().WorkPlanet;
    if (const auto code = ships::AskFriendlyCode(ships::CodeFor::Starbase, planet.FriendlyCode, this))
        planet.FriendlyCode = *code;
    lblFcode->SetCaption(PlainCaption(" " + planet.FriendlyCode));
    const std::int16_t id = Records().CurrentPlanetId;
    // An index of 0 means the planet has no record in the table, and then there is nothing to
    // write. Otherwise the planet goes out together with its automation record.
    if (id > 0 && PlanetEntryOf(id).PlanetRecordIndex > 0) {
        WritePlanetRecord(Records(), PlanetEntryOf(id).PlanetRecordIndex);
        WriteAutoBuildRecord(id);
    }
    // Minefield codes are assigned after the planet's code is settled and before the chart is
    // drawn, so the chart and the windows that follow see the new state.
    AssignMinefieldCodes();
    if (IsOpen(Screen::Chart)) chart::BlueMap();
    shell::FollowOrder();
}

}  // namespace vk
