/*
 * Answers a click on a planet or starbase scan map, and fills in the race summary on the race
 * window and the tool bar. HandleScanMapClick records the click in the shared ScanClickState, has
 * the open screens redraw their maps, and then works out the scanned point from that state.
 * ShowRaceSummary reads the session, the race tables and the count words of the game files, and
 * sets captions, pictures and buttons to match.
 */
#include "shell/ui/screen_openers_ui.h"

#include <QCoreApplication>
#include <filesystem>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/main_loop_queue.h"
#include "platform/operations.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/contacts.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

void DoEvents() { platform::RunPendingEvents(); }

namespace shell {
namespace {

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Loads a picture file into an image when it exists; otherwise the image keeps what it shows.
void LoadPictureIfPresent(platform::Image& image, const std::filesystem::path& path) {
    // With an error_code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) image.LoadPicture(PathText(path));
}

void EnableScanButton(Screen screen, bool enabled) {
    if (!IsOpen(screen)) return;
    if (platform::Form* window = LoadedScreenWindow(screen)) {
        if (auto* scan = window->findChild<platform::CommandButton*>(QStringLiteral("cmdV"))) scan->setEnabled(enabled);
    }
}

}  // namespace

// x, y and kind carry values both ways. Going in they are the click's position and the map
// clicked, 1 for the planet's and anything else for the starbase's; coming out they are the
// scanned point and 1 or 0 for a ship seen there or not.
void HandleScanMapClick(float& x, float& y, std::int16_t left, std::int16_t right, std::int16_t& kind) {
    VK_OVERRIDABLE(HandleScanMapClick, x, y, left, right, kind);
    const Screen clicked = kind == 1 ? Screen::Planet : Screen::Starbase;
    const ScreenParts* parts = LoadedScreenParts(clicked);
    // When the clicked screen is not loaded, the click is recorded with a map size of 0 by 0.
    const int width = parts ? parts->PicMap->width() : 0;
    const int height = parts ? parts->PicMap->height() : 0;
    ScanClickState& scan = Openers().scan;
    RecordScanClick(scan, x, y, left, right, width, height);

    const auto drawPlanet = [] { if (IsOpen(Screen::Planet)) planets::DrawPlanetScanMap(); };
    const auto drawBase = [] { if (IsOpen(Screen::Starbase)) starbases::DrawBaseScanMap(); };
    // The clicked map is redrawn first. kind still names that map here; further down it is
    // overwritten with the answer.
    if (kind == 1) {
        drawPlanet();
        drawBase();
    } else {
        drawBase();
        drawPlanet();
    }

    const RaceTables& tables = CurrentRaceTables();
    const int current = CurrentRecords().CurrentPlanetId;
    // An id outside the table gives a default entry instead of an access past its end. The scan
    // point is an offset from the planet: X 1200 with ScanPointDx -15 gives px 1185.
    const PlanetEntry planet = FitsPlanetTable(current) ? tables.planets[current] : PlanetEntry{};
    const std::int32_t px = planet.X + scan.ScanPointDx;
    const std::int32_t py = planet.Y + scan.ScanPointDy;
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    kind = ShipSeenAt(tables, CurrentContacts(), CurrentSession().race, px, py) ? 1 : 0;
    EnableScanButton(Screen::Planet, kind == 1);
    EnableScanButton(Screen::Starbase, kind == 1);
}

void ShowRaceSummary() {
    VK_OVERRIDABLE(ShowRaceSummary);
    const Session& session = CurrentSession();
    frmRace& race = frmRace::Default();
    race.lblName(0).SetCaption(platform::PlainCaption(RaceName(static_cast<std::int16_t>(session.race), 1)));

    const RacePictures pictures = RacePictureNumbers(RaceKindOf(static_cast<std::int16_t>(session.race)));
    // With any other setting, as with a missing file, the images keep what they show.
    if (CurrentPreferences().NoBitmapsOption == 0) {
        LoadPictureIfPresent(*race.imgLeader, PicturePath(session.pictureFolder, pictures.leader));
        LoadPictureIfPresent(*race.imgSim, PicturePath(session.pictureFolder, pictures.sim));
    }

    const ScreenButtons buttons = ScreenButtonStates(CurrentRaceTables(), session.race);
    frmbutbar& bar = frmbutbar::Default();
    race.cmdShip->setEnabled(buttons.ship);
    bar.cmdShip->setEnabled(buttons.ship);
    race.cmdPlanet->setEnabled(buttons.planet);
    bar.cmdPlanet->setEnabled(buttons.planet);
    race.cmdBase->setEnabled(buttons.base);
    bar.cmdSBase->setEnabled(buttons.base);

    const std::string number = std::to_string(session.race);
    // The race number goes into the names without padding: race 3 reads VCR3.DAT here and
    // MDATA3.DAT below. Without a caption the label is hidden and its old text stays in it.
    const auto vcr = CombatRecordingCaption(ReadCountWord(session.gameFolder, "VCR" + number + ".DAT"));
    race.lblVCR->setVisible(vcr.has_value());
    if (vcr) race.lblVCR->SetCaption(QString::fromLatin1(vcr->c_str()));
    const auto mess = MessageCaption(ReadCountWord(session.gameFolder, "MDATA" + number + ".DAT"));
    race.lblMess->setVisible(mess.has_value());
    if (mess) race.lblMess->SetCaption(QString::fromLatin1(mess->c_str()));
    // The read button follows the message label: no caption, no reading.
    race.cmdRead->setEnabled(mess.has_value());

    race.ShowScores();
}

const operations::Registration kScreenOpenersUiOperations{VK_OPERATION(HandleScanMapClick), VK_OPERATION(ShowRaceSummary)};

}  // namespace shell
}  // namespace vk
