/*
 * Builds the survey window of the current planet and keeps its labels, pictures and mineral gauges
 * in step with shown_, the window's own planet record. A refresh sets shown_ from the work planet,
 * has DescribeSurvey turn it into texts, writes those to the labels, hands the picture paths to
 * the loaders and redraws the gauges. A cargo change alters shown_ and repeats only the texts and
 * gauges. Other code opens, closes and updates the window through the functions in vk::planets at
 * the end, which apart from ShowSurvey touch it only while it is loaded.
 */
#include "planets/ui/frmSurvey.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>

#include "planets/picture_loaders.h"
#include "planets/planet_resources.h"
#include "planets/planet_screen.h"
#include "planets/survey_gauges.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/operations.h"
#include "platform/picture_box.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "starbases/build_workspace.h"
#include "store/config.h"
#include "store/files.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

using platform::Label;

constexpr const char* kFormationKey = "RR1.Isotope Trans-uranium Mutation rate";
// Form_Load looks this up in the session's picture folder and keeps the picture in imgSUR, from
// where each gauge gets it.
constexpr const char* kGaugeBackground = "qrx38.bmp";

bool NoBitmaps() { return CurrentPreferences().NoBitmapsOption != 0; }

// The error_code overload does not throw, so a missing or unreadable path simply gives false, as
// do an empty path and a folder.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// A label wide enough for `widest`, its longest text.
Label* ValueLabel(QWidget* parent, const char* name, const char* widest) {
    // The width is measured in the label's own font when the window is built. It is a minimum, so
    // a shorter value does not shift its neighbours and a longer one can still widen the label.
    auto* label = new Label(parent, QString::fromLatin1(name));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 4);
    return label;
}

Label* CaptionLabel(QWidget* parent, const char* name, const char* caption) {
    return new Label(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
}

platform::PictureBox* GaugeBox(QWidget* parent, const char* name) {
    auto* box = new platform::PictureBox(parent, QString::fromLatin1(name));
    box->setFixedSize(kGaugeWidth, kGaugeHeight);
    box->SetBackColor(platform::ConsoleColor(0));
    return box;
}

// Draws the gauges' sectors on a picture box with its fill state.
class PictureBoxGauge : public GaugeCanvas {
public:
    // Only a reference is kept, so the box must outlive the canvas; DrawGauges makes one on the
    // stack for each box.
    explicit PictureBoxGauge(platform::PictureBox& box) : box_(box) {}
    void SetFillColor(std::int16_t colour) override { box_.FillColor = platform::ConsoleColor(colour); }
    void SetFillStyle(std::int16_t style) override { box_.FillStyle = static_cast<platform::FillStyle>(style); }
    // Arc is given the outline colour only. The fill comes from what SetFillColor and SetFillStyle
    // last left in the box, so they have to be called first.
    void Sector(int x, int y, int radius, std::int16_t outline, float start, float end) override {
        box_.Arc(x, y, radius, start, end, platform::ConsoleColor(outline));
    }

private:
    platform::PictureBox& box_;
};

void Write(Label* label, const std::string& text) { label->SetCaption(platform::PlainCaption(text)); }

}  // namespace

// Creates the controls as children of the window, which makes Qt delete them with it, then lays
// them out from top to bottom and connects the buttons. cmdClose is not created here: it already
// exists when this body runs and is only placed in the button row.
frmSurvey::frmSurvey()
    : FlaggedWindow({.name = "frmSurvey", .caption = "Planetary Survey", .screen = Screen::Survey,
                     .slot = kSlotSurvey, .close = CloseAction::Hide}) {
    KeyPreview = true;
    cmdRefresh = new platform::CommandButton(this, "cmdRefresh", "Refresh");
    cmdHelp = new platform::CommandButton(this, "cmdHelp", "&Help");
    Spin1 = new platform::SpinButton(this, "Spin1");
    lblPlanet = ValueLabel(this, "lblPlanet", "MMMMMMMMMMMMMMMMMMMM");
    lblID = ValueLabel(this, "lblID", "ID  500");
    imgPlanet = new platform::Image(this, "imgPlanet");
    imgPlanet->setFixedSize(100, 100);
    imgPlanet->SetStretch(true);
    imgRace = new platform::Image(this, "imgRace");
    imgRace->setFixedSize(64, 64);
    imgRace->SetStretch(true);
    imgSUR = new platform::Image(this, "imgSUR");
    imgSUR->setFixedSize(kGaugeWidth, kGaugeHeight);
    imgSUR->hide();  // holds the gauges' background only
    lblNativeLife = ValueLabel(this, "lblNativeLife", "No Native Life");
    lblNativeLife->SetCaption(QStringLiteral("No Native Life"));
    Label3 = CaptionLabel(this, "Label3", "Population:");
    Label4 = CaptionLabel(this, "Label4", "Race:");
    Label5 = CaptionLabel(this, "Label5", "Gov:");
    lblNPop = ValueLabel(this, "lblNPop", " 99,999,999,900");
    lblNRace = ValueLabel(this, "lblNRace", "Amorphous Amorphous");
    lblNGov = ValueLabel(this, "lblNGov", "Representative");
    auto* Label7 = CaptionLabel(this, "Label7", "Colonists:");
    lblCPop = ValueLabel(this, "lblCPop", " 99,999,999,900");
    auto* Label6 = CaptionLabel(this, "Label6", "Mines:");
    // -32768 is the longest text a 16-bit number can give, so any such count fits.
    lblMine = ValueLabel(this, "lblMine", "-32768");
    auto* Label1 = CaptionLabel(this, "Label1", "Climate:");
    lblClimate = ValueLabel(this, "lblClimate", "-32768 deg");
    auto* Label2 = CaptionLabel(this, "Label2", "Friendly Code");
    lblFcode = ValueLabel(this, "lblFcode", "WWW");

    // Each row holds the caption label's name and text, then the names of the surface, yield,
    // residual, formation and density labels and of the gauge box. The row order is the mineral
    // index used throughout, so it must match the order of the report's minerals and of the
    // gauges.
    const char* names[kSurveyMinerals][8] = {
        {"Label13", "Neutronium", "lblEleN", "lblEletbmN", "lblAmountN", "lblEleTbfN", "lblMassN", "picN"},
        {"Label14", "Duranium", "lblEleD", "lblEleTbmD", "lblAmountD", "lblEleTbfD", "lblMassD", "picD"},
        {"Label15", "Tritanium", "lblEleT", "lblEleTbmT", "lblAmountT", "lblEleTbfT", "lblMassT", "picT"},
        {"Label16", "Molybdenum", "lblEleM", "lblEleTbmM", "lblAmountM", "lblEleTbfM", "lblMassM", "picM"},
    };
    for (std::size_t i = 0; i < kSurveyMinerals; ++i) {
        const auto& n = names[i];
        // The braces fill MineralControls in its field order, so a reordered field would put a
        // label in the wrong role. A braced list is evaluated from left to right, which also fixes
        // the order in which the controls are created.
        minerals[i] = {CaptionLabel(this, n[0], n[1]),
                       ValueLabel(this, n[2], " 9,999,999 kt"),
                       ValueLabel(this, n[3], " 99,999 kt to be mined"),
                       ValueLabel(this, n[4], "Residual=99999999"),
                       ValueLabel(this, n[5], " 99.75 kt to be formed"),
                       ValueLabel(this, n[6], "Large Masses  ( 100% )"),
                       GaugeBox(this, n[7])};
        // These captions stand only until the first ShowReport replaces them.
        minerals[i].surface->SetCaption(QStringLiteral("Currently in storage"));
        minerals[i].yield->SetCaption(QStringLiteral("To be mined"));
        minerals[i].formation->SetCaption(QStringLiteral("To be formed"));
    }
    // Second names for the boxes already held in minerals, not further controls; the indexes rely
    // on the row order of the names table.
    picN = minerals[0].gauge;
    picD = minerals[1].gauge;
    picT = minerals[2].gauge;
    picM = minerals[3].gauge;

    // The planet and its natives along the top.
    auto* heading = new QVBoxLayout;
    heading->addWidget(lblPlanet);
    heading->addWidget(lblID);
    heading->addWidget(Spin1, 0, Qt::AlignLeft);
    heading->addStretch();
    auto* natives = new QGridLayout;
    natives->addWidget(lblNativeLife, 0, 0, 1, 2);
    const std::pair<Label*, Label*> nativeRows[] = {{Label3, lblNPop}, {Label4, lblNRace}, {Label5, lblNGov}};
    for (int row = 0; const auto& [caption, value] : nativeRows) {
        // row is raised before use: the first pair lands in row 1, below lblNativeLife in row 0,
        // and the third in row 3.
        natives->addWidget(caption, ++row, 0);
        natives->addWidget(value, row, 1);
    }
    // Row 4 is empty and takes the spare height, which keeps rows 0 to 3 together at the top.
    natives->setRowStretch(4, 1);
    auto* header = new QHBoxLayout;
    header->addWidget(imgPlanet, 0, Qt::AlignTop);
    header->addLayout(heading);
    header->addStretch();
    header->addWidget(imgRace, 0, Qt::AlignTop);
    header->addLayout(natives);

    // Colonists, mines, climate and code in one row.
    auto* facts = new QHBoxLayout;
    const std::pair<Label*, Label*> factPairs[] = {{Label7, lblCPop}, {Label6, lblMine}, {Label1, lblClimate},
                                                   {Label2, lblFcode}};
    for (const auto& [caption, value] : factPairs) {
        facts->addWidget(caption);
        facts->addWidget(value);
        facts->addSpacing(12);
    }
    facts->addStretch();

    // One column per mineral: its gauge over its figures, the row captions on the left.
    auto* grid = new QGridLayout;
    // Column 0 is for row captions. Rows 4 and 6 have none, since their texts say themselves that
    // they are to be mined or to be formed.
    grid->addWidget(CaptionLabel(this, "Label10", "Surface"), 2, 0);
    grid->addWidget(CaptionLabel(this, "Label8", "In Ground"), 3, 0);
    grid->addWidget(CaptionLabel(this, "Label9", "Density"), 5, 0);
    for (int column = 1; const MineralControls& m : minerals) {
        grid->addWidget(m.caption, 0, column, Qt::AlignHCenter);
        grid->addWidget(m.gauge, 1, column, Qt::AlignHCenter);
        grid->addWidget(m.surface, 2, column);
        grid->addWidget(m.residual, 3, column);
        grid->addWidget(m.yield, 4, column);
        grid->addWidget(m.density, 5, column);
        grid->addWidget(m.formation, 6, column);
        ++column;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(header);
    whole->addLayout(facts);
    whole->addLayout(grid);
    whole->addLayout(buttons);
    // The window cannot be made smaller than its layout needs, so no figure is squeezed out of
    // view.
    whole->setSizeConstraint(QLayout::SetMinimumSize);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(Spin1, &platform::SpinButton::SpinUp, this, [] { StepFromShownPlanet(1); });
    connect(Spin1, &platform::SpinButton::SpinDown, this, [] { StepFromShownPlanet(-1); });
}

// The planet screen's bar may have been left on another planet (the ship
// screen's Survey button makes a planet current without it): it is put on
// the planet shown here before it steps.
void frmSurvey::StepFromShownPlanet(int delta) {
    // Setting the bar has to come first: with planet 120 shown here and the bar left on 80, the
    // step then starts from 120 and not from 80.
    planets::SetPlanetScreenPlanet(CurrentRecords().CurrentPlanetId);
    planets::StepPlanetScreen(delta);
}

void frmSurvey::Form_Load() {
    const std::filesystem::path background = ResolveFile(CurrentSession().pictureFolder, kGaugeBackground);
    if (FileExists(background.string())) imgSUR->LoadPicture(QString::fromStdString(background.string()));
    FlaggedWindow::Form_Load();
}

void frmSurvey::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// shown_ is set first because DescribeShown and DrawGauges both read it. ShowReport runs before
// UpdateSurveyPicture because both can set the visibility of imgRace, and the later call has the
// last word. The same planet picture is announced to the planet screen's loader as well.
void frmSurvey::cmdRefresh_Click() {
    shown_ = PlanetAsShown(CurrentRecords().WorkPlanet);
    const SurveyReport report = DescribeShown();
    planets::UpdatePlanetPicture(report.planetPicture, kPictureAnnounce);
    ShowReport(report);
    planets::UpdateSurveyPicture(report.planetPicture, report.racePicture, kPictureAnnounce);
    CurrentPlanetScreen().FormulaText = report.formulaText;
    // Drawing only adds sectors, so the old ones must be wiped first.
    ResetSurveyGauges();
    DrawGauges();
}

void frmSurvey::ShowAgain() {
    // ShowReport sets the spinner by the report, which would undo an earlier DisableSpin, so its
    // state is saved and put back. isVisibleTo gives the spinner's own setting even while the
    // window is hidden, when isVisible would be false.
    const bool spin = Spin1->isVisibleTo(this);
    cmdRefresh_Click();
    Spin1->setVisible(spin);
}

// The figures come from shown_, but the id and name come from the current planet. The texts are
// right only while both mean the same planet, which a refresh brings about and ShowCargo checks.
SurveyReport frmSurvey::DescribeShown() const {
    const std::int16_t id = CurrentRecords().CurrentPlanetId;
    const SurveySources sources{id,
                                static_cast<std::int16_t>(CurrentSession().race),
                                GetPlanetName(id),
                                CurrentSession().pictureFolder,
                                SurveyFormationRate(GetConfigValue(kFormationKey, "5")),
                                MiningRate(shown_.Owner)};
    return DescribeSurvey(shown_, sources);
}

// Only while the survey shows the current planet: the amount is that planet's.
void frmSurvey::ShowCargo(int row, std::int32_t planetAmount) {
    // The id test comes first, so with planet 120 shown and 80 current the amount never reaches
    // shown_. When TakeSurveyCargo returns false the window is left as it is.
    if (shown_.Id != CurrentRecords().CurrentPlanetId || !TakeSurveyCargo(shown_, row, planetAmount)) return;
    // The pictures are not announced again here; only texts and gauges are renewed.
    ShowReport(DescribeShown());
    ResetSurveyGauges();
    DrawGauges();
}

void frmSurvey::ShowReport(const SurveyReport& report) {
    Write(lblPlanet, report.planet);
    // repaint draws at once instead of waiting for the event loop, so the new name and id appear
    // before the rest of the refresh is done.
    lblPlanet->repaint();
    Write(lblID, report.id);
    lblID->repaint();
    // lblNativeLife is not in this list: it stays visible and carries its text with or without
    // natives.
    for (QWidget* w : std::initializer_list<QWidget*>{lblNPop, lblNRace, lblNGov, Label3, Label4, Label5, imgRace})
        w->setVisible(report.natives);
    Write(lblNativeLife, report.nativeLife);
    // Without natives these three labels keep their former text, which is not seen because they
    // were hidden just above.
    if (report.natives) {
        Write(lblNPop, report.nativePopulation);
        Write(lblNRace, report.nativeRace);
        Write(lblNGov, report.nativeGovernment);
    }
    Write(lblMine, report.mines);
    Write(lblCPop, report.colonists);
    Write(lblFcode, report.friendlyCode);
    Write(lblClimate, report.climate);
    for (std::size_t i = 0; i < kSurveyMinerals; ++i) {
        const SurveyMineralTexts& texts = report.minerals[i];
        const MineralControls& m = minerals[i];
        Write(m.surface, texts.surface);
        Write(m.yield, texts.yield);
        Write(m.residual, texts.residual);
        Write(m.formation, texts.formation);
        Write(m.density, texts.density);
    }
    Spin1->setVisible(report.spinner);
}

// Every gauge back to the background picture (or empty without one).
void frmSurvey::ResetSurveyGauges() {
    // The picture is converted once and shared by the gauges; without one the image stays null and
    // the boxes are only cleared.
    const QImage background = imgSUR->HasPicture() ? imgSUR->pixmap().toImage() : QImage();
    for (const MineralControls& m : minerals) {
        m.gauge->Cls();
        if (!background.isNull()) m.gauge->SetPicture(background);
    }
}

void frmSurvey::DrawGauges() {
    // Reads shown_ as it stands, so it must follow any change to it and a call of
    // ResetSurveyGauges. Each canvas lives for a single gauge.
    const auto gauges = DescribeSurveyGauges(shown_);
    for (std::size_t i = 0; i < kSurveyMinerals; ++i) {
        PictureBoxGauge canvas(*minerals[i].gauge);
        DrawGauge(canvas, gauges[i]);
    }
}

// Opened from a modal window (the structures window shown modally) the
// survey would stand behind it and take no click or key: it is then modal
// itself, above that window, and modeless again when a window that is not
// modal opens it. Shown again from where it already is modal, it stays so.
void frmSurvey::ShowOnTop() {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != this) {
        // If the survey is already open and modeless when a modal window calls for it, it is
        // hidden, made application modal and shown again by the Show below.
        const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != wanted) {
            if (isVisible()) hide();  // the modality changes only while hidden
            setWindowModality(wanted);
        }
    }
    Show();
}

// The window is hidden and not destroyed, so its controls and shown_ keep their contents until the
// next refresh.
void frmSurvey::cmdClose_Click() {
    SetFlag(ScreenState::Hidden);
    Hide();
    setWindowModality(Qt::NonModal);  // hidden, it blocks nothing either way
    RequestChartRedraw();
}

void frmSurvey::cmdHelp_Click() { ShowHelpContents(HelpTopic::Survey); }

// This lasts only until the next ShowReport, which sets the spinner by the report again; ShowAgain
// is the one refresh that keeps it.
void frmSurvey::DisableSpin() { Spin1->setVisible(false); }
void frmSurvey::EnableSpin() { Spin1->setVisible(true); }

// Keys act by pressing the controls, so they take the same path as a mouse click. A handled key is
// set to 0 and reported with true; any other is left unchanged and reported with false.
bool frmSurvey::Form_KeyDown(int& keyCode, int) {
    switch (keyCode) {
        case platform::vbKeyPageDown: Spin1->PressDown(); break;
        case platform::vbKeyPageUp: Spin1->PressUp(); break;
        case platform::vbKeyHome: shell::BringRaceWindowsForward(); break;
        case platform::vbKeyEscape: cmdClose->Press(); break;
        default: return false;
    }
    keyCode = 0;
    return true;
}

bool frmSurvey::Form_KeyPress(int& keyAscii) {
    // tolower is defined only for unsigned char values and EOF, so a code outside 0 to 255 becomes
    // 0 and matches neither letter. Capitals work too: 'H' (72) becomes 'h' (104).
    const int key = keyAscii >= 0 && keyAscii <= 255 ? std::tolower(keyAscii) : 0;
    if (key == 'h') {
        keyAscii = 0;
        cmdHelp->Press();
    } else if (key == 'g') {
        keyAscii = 0;
        cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

}  // namespace vk

namespace vk::planets {

// Pressing Refresh fills the window from the current work planet each time it is called for, even
// if it was open already. raise and activateWindow come last, to bring it to the front with the
// keyboard focus.
void ShowSurvey() {
    VK_OVERRIDABLE(ShowSurvey);
    frmSurvey& survey = frmSurvey::Default();
    survey.ShowOnTop();
    MarkOpen(Screen::Survey);
    survey.cmdRefresh->Press();
    survey.raise();
    survey.activateWindow();
}

void CloseSurvey() {
    VK_OVERRIDABLE(CloseSurvey);
    // IsLoaded is tested before Default is reached, and closing goes through the button so that
    // the same steps run as for a click.
    if (IsOpen(Screen::Survey) && frmSurvey::IsLoaded()) frmSurvey::Default().cmdClose->Press();
}

// Moves the survey's picture loader on by one action and loads whatever the step says is due.
// cmdRefresh_Click passes the race picture as name.
void UpdateSurveyPicture(const std::string& path, const std::string& name, std::int16_t action) {
    VK_OVERRIDABLE(UpdateSurveyPicture, path, name, action);
    SurveyPictureState& state = CurrentPictureLoaders().survey;
    const SurveyPictureStep step = StepSurveyLoader(state, path, name, action, NoBitmaps());
    // The loader's state and the timer are dealt with before the test for the window, so the
    // loader moves on even while the survey is not loaded.
    if (action == kPictureAnnounce && state.Ticks != 0) shell::StartPictureTimer();
    if (!frmSurvey::IsLoaded()) return;
    frmSurvey& survey = frmSurvey::Default();
    if (step.loadPlanet) {
        if (FileExists(state.PlanetPath)) survey.imgPlanet->LoadPicture(QString::fromStdString(state.PlanetPath));
        survey.imgPlanet->setVisible(true);
    }
    // If no race picture is due or its file is missing, imgRace keeps the picture it had and the
    // visibility ShowReport gave it.
    if (step.loadRace && FileExists(state.RacePath)) {
        survey.imgRace->LoadPicture(QString::fromStdString(state.RacePath));
        survey.imgRace->setVisible(true);
    }
}

void DisableSurveySpin() {
    VK_OVERRIDABLE(DisableSurveySpin);
    if (frmSurvey::IsLoaded()) frmSurvey::Default().DisableSpin();
}

void EnableSurveySpin() {
    VK_OVERRIDABLE(EnableSurveySpin);
    if (frmSurvey::IsLoaded()) frmSurvey::Default().EnableSpin();
}

// A namespace-scope object, so the registration happens during static initialization without any
// call. An operation added above has to be listed here too.
const operations::Registration kSurveyOperations{VK_OPERATION(ShowSurvey), VK_OPERATION(CloseSurvey),
                                                 VK_OPERATION(UpdateSurveyPicture), VK_OPERATION(DisableSurveySpin),
                                                 VK_OPERATION(EnableSurveySpin)};

}  // namespace vk::planets
