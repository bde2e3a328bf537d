// What the cargo windows share: the fixed dialog frame, the arrow grid
// between the two columns with its rows of amount labels, the row marker,
// writing a label or pressing a button of another window by name, and the
// help topic of the cargo windows.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/cargo_transfer.h"

namespace vk {

inline constexpr int kCargoHelpTopic = 84;

// Layout of the cargo windows, in twips.
inline constexpr int kCargoLeftColumnX = 150;
inline constexpr int kCargoGridX = 1650;
inline constexpr int kCargoRightColumnX = kCargoGridX + kGridWidth + 150;
inline constexpr int kCargoColumnWidth = 1350;
inline constexpr int kCargoGridY = 700;
inline constexpr int kCargoWindowWidth = kCargoRightColumnX + kCargoColumnWidth + 150;
inline constexpr int kCargoFooterY = kCargoGridY + kGridHeight + 150;  // the "Room Left" row

// Makes a window a fixed-size dialog of the given size (no resizing, no
// minimise or maximise box).
void MakeFixedDialog(platform::Form& form, int widthTwips, int heightTwips);

// The eight rows of labels of a cargo window: left and right of the grid.
struct CargoRowLabels {
    std::array<platform::Label*, kCargoRowCount + 1> left{};   // index = row
    std::array<platform::Label*, kCargoRowCount + 1> right{};
};
// Builds the labels of rows 1..rows, named from the two lists (index =
// row), beside the grid.
CargoRowLabels MakeCargoRowLabels(QWidget* parent, const std::array<const char*, kCargoRowCount + 1>& leftNames,
                                  const std::array<const char*, kCargoRowCount + 1>& rightNames, int rows);
// A label of the footer rows (line 0 = "Room Left", 1, 2 below).
platform::Label* MakeFooterLabel(QWidget* parent, const char* name, double left, int line, const QString& caption = {});

// The arrow grid picture `ImgMain` with the row names of rows 1..rows
// (row 8 is named by a label of its own). Its MouseUp reports twips.
platform::PictureBox* MakeArrowGrid(QWidget* parent, int rows);
// The twips of a grid mouse position in pixels.
double GridTwips(int pixels);

// The marker `shpBox` around the selected row and the picture under the
// last row shown.
platform::Shape* MakeRowMarker(QWidget* parent, const char* name);
void PlaceRowMarker(platform::Shape& marker, const platform::Label& rowLabel);
platform::Panel* MakeGridBottom(QWidget* parent);
// Puts the picture under a label (2 twips below its bottom).
void PlaceUnder(QWidget& picture, const QWidget& label);

// Shows rows 1..lastRow of the two columns as grouped numbers.
void ShowColumns(const CargoRowLabels& rows, const CargoColumn& left, const CargoColumn& right, int lastRow);

// The arrow keys of a cargo window: the selected row (kept while the window
// stays loaded), the row marker, and a busy flag that drops a key arriving
// while the last one still runs.
class CargoArrowKeys {
public:
    int SelectedRow = 0;
    // Runs an arrow key (other keys do nothing): moves the row and its
    // marker, then calls `move` with the selected row and the step, if any.
    void KeyDown(int keyCode, int shift, int lastRow, int leftStep, platform::Shape& marker,
                 const CargoRowLabels& rows, const std::function<void(int row, std::int32_t step)>& move);

private:
    bool busy_ = false;
};

// A label's caption from a single-byte text.
void SetText(platform::Label& label, const std::string& text);
// The caption of a label of another loaded window; nothing when the window
// or the label is not there.
void SetLabelOf(const char* formName, const char* labelName, const std::string& text);
// Presses a button of another loaded window.
void PressButtonOf(const char* formName, const char* buttonName);
// Unloads a loaded window by name.
void UnloadWindow(const char* formName);

// The help of the cargo windows. The shell installs what opens help; the
// default does nothing.
using HelpHandler = std::function<void(int topic)>;
HelpHandler SetHelpHandler(HelpHandler handler);
void ShowHelpTopic(int topic);

// Sets the chart's redraw request while the chart is open.
void RequestChartRedrawIfOpen();

}  // namespace vk
