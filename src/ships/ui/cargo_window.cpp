/*
 * Builds and runs the parts that the cargo windows have in common: the frame, the arrow grid, the
 * amount labels on both sides, the footer and the row marker. Labels, step bands and marker take
 * their height from GridRowTop, so they line up row by row. Rows count from 1, and entry 0 of the
 * row arrays stays unused. Arrow keys are turned into a row and a step here, while the transfer
 * itself is left to the caller's move function.
 */
#include "ships/ui/cargo_window.h"

#include <QFontMetrics>
#include <utility>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "ships/ui/frmShip.h"
#include "shell/ui/window_placement.h"

namespace vk {

using platform::PlaceTwips;

namespace {

constexpr int kRowLabelHeight = 300;
constexpr int kFooterLineHeight = 330;

// Indexed by grid row. Drawing starts at row 1, so entry 0 only keeps the index equal to the row.
const char* const kRowNames[] = {"", "Neutronium", "Duranium", "Tritanium", "Molybdenum",
                                 "Supplies", "Colonists", "Megacredits", ""};

// The band of each step, with its caption, left to right.
struct StepBand {
    int from;
    int to;
    const char* caption;
};
// Edges are twips from the grid's left side. The right half mirrors the left, and the space from
// 1550 to 2830 stays free for the row's name.
constexpr StepBand kStepBands[] = {
    {0, 425, "<1"},     {445, 800, "<10"},    {820, 1160, "<100"},  {1180, 1550, "<1K"},
    {2830, 3200, "1K>"}, {3220, 3560, "100>"}, {3580, 3920, "10>"},  {3940, 4350, "1>"},
};

int Px(int twips) { return platform::TwipsToPixels(twips); }

// Centres a label on its grid row, in window twips. The last row has no next row to end at, so the
// grid's height closes it. A row from 400 to 800 has its middle at 600, which gives 700 + 600 -
// 150 = 1150.
int RowLabelTop(int row) {
    const int bandTop = GridRowTop(row);
    const int bandBottom = row < kCargoRowCount ? GridRowTop(row + 1) : kGridHeight;
    return kCargoGridY + (bandTop + bandBottom) / 2 - kRowLabelHeight / 2;
}

}  // namespace

void MakeFixedDialog(platform::Form& form, int widthTwips, int heightTwips) {
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close box
    // named here remain.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form.setFixedSize(platform::TwipsToPixels(widthTwips), platform::TwipsToPixels(heightTwips));
}

// Entries outside 1..rows stay null, so code that walks the labels must not go past the number of
// rows built.
CargoRowLabels MakeCargoRowLabels(QWidget* parent, const std::array<const char*, kCargoRowCount + 1>& leftNames,
                                  const std::array<const char*, kCargoRowCount + 1>& rightNames, int rows) {
    CargoRowLabels labels;
    for (int row = 1; row <= rows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        labels.left[i] = new platform::Label(parent, leftNames[i]);
        labels.right[i] = new platform::Label(parent, rightNames[i]);
        PlaceTwips(*labels.left[i], kCargoLeftColumnX, RowLabelTop(row), kCargoColumnWidth, kRowLabelHeight);
        PlaceTwips(*labels.right[i], kCargoRightColumnX, RowLabelTop(row), kCargoColumnWidth, kRowLabelHeight);
        labels.left[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels.right[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return labels;
}

platform::Label* MakeFooterLabel(QWidget* parent, const char* name, double left, int line, const QString& caption) {
    auto* label = new platform::Label(parent, name, caption);
    PlaceTwips(*label, left, kCargoFooterY + line * kFooterLineHeight, kCargoColumnWidth, kRowLabelHeight);
    return label;
}

// The rooms come in the order of kStepBands, and callers pair the two by index. Each is inset from
// its box by 2 pixels at the sides and 1 at top and bottom, which keeps the captions off the
// border.
std::vector<QRect> StepBandCaptionRooms(int row) {
    const int top = GridRowTop(row);
    const int bottom = row < kCargoRowCount ? GridRowTop(row + 1) - 20 : kGridHeight;
    std::vector<QRect> rooms;
    for (const StepBand& band : kStepBands)
        rooms.push_back(QRect(QPoint(Px(band.from) + 2, Px(top) + 1), QPoint(Px(band.to) - 2, Px(bottom) - 1)));
    return rooms;
}

// Tries the base size first and goes down in quarter points, as 8.25, 8, 7.75, until all captions
// fit the rooms of row 1. If none fits, the last size tried stays. A font set in pixels reports a
// point size of -1, so the loop is skipped and the font comes back unchanged.
QFont StepBandCaptionFont(const QFont& base) {
    QFont font = base;
    const std::vector<QRect> rooms = StepBandCaptionRooms(1);
    for (double points = base.pointSizeF(); points >= 1; points -= 0.25) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (std::size_t i = 0; i < rooms.size() && fits; ++i)
            fits = metrics.horizontalAdvance(QString::fromLatin1(kStepBands[i].caption)) <= rooms[i].width() &&
                   metrics.height() <= rooms[i].height();
        if (fits) break;
    }
    return font;
}

platform::PictureBox* MakeArrowGrid(QWidget* parent, int rows) {
    auto* grid = new platform::PictureBox(parent, "ImgMain");
    PlaceTwips(*grid, kCargoGridX, kCargoGridY, kGridWidth, kGridHeight);
    grid->SetBackColor(platform::ConsoleColor(8));
    grid->ForeColor = platform::ConsoleColor(15);
    // The grid's own size is read before the loop, since the font is switched to the caption size
    // and back in each row.
    const double namePoints = grid->FontSize();
    const double bandPoints = StepBandCaptionFont(grid->font()).pointSizeF();
    for (int row = 1; row <= rows; ++row) {
        const int top = GridRowTop(row);
        // Ends 20 twips above the next row, which leaves a gap between the bands;
        // StepBandCaptionRooms uses the same bottom, so a change here belongs there too.
        const int bottom = row < kCargoRowCount ? GridRowTop(row + 1) - 20 : kGridHeight;
        grid->SetFontSize(bandPoints);
        const std::vector<QRect> rooms = StepBandCaptionRooms(row);
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const StepBand& band = kStepBands[i];
            grid->FilledBox(Px(band.from), Px(top), Px(band.to), Px(bottom), platform::ConsoleColor(7));
            grid->Box(Px(band.from), Px(top), Px(band.to), Px(bottom), platform::ConsoleColor(0));
            grid->ForeColor = platform::ConsoleColor(0);
            grid->TextAt(rooms[i].left(), rooms[i].top(), band.caption);
        }
        grid->SetFontSize(namePoints);
        grid->ForeColor = platform::ConsoleColor(15);
        // 1600 lies just right of the fourth band, which ends at 1550.
        grid->TextAt(Px(1600), Px(top) + 2, kRowNames[row]);
    }
    return grid;
}

// The height is worked out from the panel's present position, so the panel must already stand
// under the last row. Both widgets need the same parent for their y values to compare. The panel
// keeps at least 45 twips, and raising it lets it hide the grid rows behind it.
void CoverGridBelow(platform::Panel& bottom, const QWidget& grid) {
    const int gridBottom = grid.y() + grid.height();
    bottom.resize(bottom.width(), std::max(Px(45), gridBottom - bottom.y()));
    bottom.raise();
}

double GridTwips(int pixels) { return platform::PixelsToTwips(pixels); }

platform::Label* MakeHint(QWidget* parent) {
    auto* hint = new platform::Label(parent, "Label1", QStringLiteral("Shift = 100 units"));
    PlaceTwips(*hint, kCargoLeftColumnX, kCargoWindowHeight - 450, 2000, 300);
    return hint;
}

platform::CommandButton* MakeCloseButton(QWidget* parent) {
    auto* button = new platform::CommandButton(parent, "cmdClose", QStringLiteral("Close"));
    // Starting 2150 twips from the right edge with a width of 2000 leaves a margin of 150.
    PlaceTwips(*button, kCargoWindowWidth - 2150, kCargoWindowHeight - 500, 2000, 400);
    return button;
}

platform::Shape* MakeRowMarker(QWidget* parent, const char* name) {
    auto* marker = new platform::Shape(parent, name);
    marker->SetBorderColor(platform::ConsoleColor(12));
    // Spans both label columns and the grid between them, with 60 twips to spare at each side. It
    // stays hidden until PlaceRowMarker first moves it to a row.
    PlaceTwips(*marker, kCargoLeftColumnX - 60, RowLabelTop(1), kCargoRightColumnX + kCargoColumnWidth - kCargoLeftColumnX + 120,
               kRowLabelHeight);
    marker->setVisible(false);
    return marker;
}

void PlaceRowMarker(platform::Shape& marker, const platform::Label& rowLabel) {
    marker.move(marker.x(), rowLabel.y());
    marker.setVisible(true);
}

platform::Panel* MakeGridBottom(QWidget* parent) {
    auto* bottom = new platform::Panel(parent, "imgBott");
    PlaceTwips(*bottom, kCargoLeftColumnX, kCargoGridY + kGridHeight, kCargoWindowWidth - 2 * kCargoLeftColumnX, 45);
    return bottom;
}

void PlaceUnder(QWidget& picture, const QWidget& label) {
    picture.move(picture.x(), label.y() + label.height() + platform::TwipsToPixels(2));
}

// lastRow must not exceed the rows built by MakeCargoRowLabels, because the labels beyond them are
// null and are dereferenced here.
void ShowColumns(const CargoRowLabels& rows, const CargoColumn& left, const CargoColumn& right, int lastRow) {
    for (int row = 1; row <= lastRow; ++row) {
        SetText(*rows.left[static_cast<std::size_t>(row)], GroupedNumber(left[row]));
        SetText(*rows.right[static_cast<std::size_t>(row)], GroupedNumber(right[row]));
    }
}

bool CargoArrowKeys::KeyDown(int keyCode, int shift, int lastRow, int leftStep, platform::Shape& marker,
                             const CargoRowLabels& rows, const std::function<void(int row, std::int32_t step)>& move) {
    if (keyCode < kKeyLeft || keyCode > kKeyDown) return false;
    // A dropped key still counts as handled, so it isn't passed on as an unknown key.
    if (busy_) return true;
    busy_ = true;
    const ArrowKeyAction action = ArrowKey(keyCode, shift, SelectedRow, lastRow, leftStep);
    SelectedRow = action.row;
    // The row and its marker are settled before the transfer runs, so the marker already shows the
    // row that move works on.
    if (action.moved) PlaceRowMarker(marker, *rows.left[static_cast<std::size_t>(SelectedRow)]);
    if (action.step != 0) move(SelectedRow, action.step);
    busy_ = false;
    return true;
}

void SetText(platform::Label& label, const std::string& text) { label.SetCaption(platform::PlainCaption(text)); }

void SetShipScreenLabel(const char* labelName, const std::string& text) {
    if (!frmShip::IsLoaded()) return;
    // The label is looked up by object name, so renaming it on the ship screen would silently end
    // the update; a name not found is passed over.
    if (auto* label = frmShip::Default().findChild<platform::Label*>(labelName)) SetText(*label, text);
}

void ShowCargoHelp() { ShowHelpContents(kCargoHelpTopic); }

void RequestChartRedrawIfOpen() { RequestChartRedraw(); }

}  // namespace vk
