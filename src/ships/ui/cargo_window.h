// What the cargo windows share: the fixed dialog frame, the arrow grid
// between the two columns with its rows of amount labels, the row marker,
// writing a label or pressing a button of another window by name, and the
// help of the cargo windows.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/escape_close.h"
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
// Where each step band of a grid row writes its caption ("<1" ... "1>"), left
// to right, in pixels of the grid, and the font (the grid's own, or smaller)
// at which every caption fits its band.
std::vector<QRect> StepBandCaptionRooms(int row);
QFont StepBandCaptionFont(const QFont& base);
// The bottom picture, placed under the last row, covers the grid's rows
// below it (a ship without ammunition has seven).
void CoverGridBelow(platform::Panel& bottom, const QWidget& grid);
// The twips of a grid mouse position in pixels.
double GridTwips(int pixels);

// The hint "Shift = 100 units" and the close button at the window's foot.
platform::Label* MakeHint(QWidget* parent);
platform::CommandButton* MakeCloseButton(QWidget* parent);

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
    // True for an arrow key: the window's own, also when dropped as busy.
    bool KeyDown(int keyCode, int shift, int lastRow, int leftStep, platform::Shape& marker,
                 const CargoRowLabels& rows, const std::function<void(int row, std::int32_t step)>& move);

private:
    bool busy_ = false;
};

inline constexpr int kCargoWindowHeight = kCargoFooterY + 3 * 330 + 600;

// What sets the cargo windows apart from each other.
struct CargoWindowLayout {
    const char* name;
    const char* caption;
    int rows;  // rows of the grid: 7 or 8
    std::array<const char*, kCargoRowCount + 1> leftNames;
    std::array<const char*, kCargoRowCount + 1> rightNames;
    const char* markerName;
    int leftStep;  // the step toward the left column: +1, or -1 where the left column is the target
};

// The base of the cargo windows: a fixed dialog with the arrow grid, the
// rows of amount labels beside it, the row marker, the hint, the close
// button, and the grid's and arrow keys' moves, which go to MoveRow.
template <class T>
class CargoWindow : public platform::FormClass<T> {
public:
    explicit CargoWindow(const CargoWindowLayout& layout)
        : platform::FormClass<T>(QString::fromLatin1(layout.name)), gridRows_(layout.rows), leftStep_(layout.leftStep) {
        this->KeyPreview = true;
        platform::CloseOnEscape(*this);
        this->SetCaption(QString::fromLatin1(layout.caption));
        MakeFixedDialog(*this, kCargoWindowWidth, kCargoWindowHeight);
        ImgMain = MakeArrowGrid(this, layout.rows);
        rows = MakeCargoRowLabels(this, layout.leftNames, layout.rightNames, layout.rows);
        imgBott = MakeGridBottom(this);
        RowMarker = MakeRowMarker(this, layout.markerName);
        Label1 = MakeHint(this);
        cmdClose = MakeCloseButton(this);
        QObject::connect(ImgMain, &platform::PictureBox::MouseUp, this, [this](int button, int shift, int x, int y) {
            ImgMain_MouseUp(button, shift, GridTwips(x), GridTwips(y));
        });
        QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    }

    CargoRowLabels rows;
    platform::PictureBox* ImgMain;
    platform::Panel* imgBott;
    platform::Shape* RowMarker;  // shpBox
    platform::Label* Label1;
    platform::CommandButton* cmdClose;
    std::int16_t MoveBusy = 0;
    CargoArrowKeys Keys;  // the selected row stays while the window is loaded

    // One row move; the sign is the window's (see leftStep).
    virtual void MoveRow(int row, std::int32_t step) = 0;
    virtual void cmdClose_Click() = 0;
    // A click on the arrow grid, in twips from its top-left corner: the row
    // by Y (outside the rows nothing), the step by X (0 between the bands).
    void ImgMain_MouseUp(int, int, double x, double y) {
        const int row = GridRow(y);
        if (row >= 1 && row <= gridRows_) MoveRow(row, leftStep_ * GridStep(x));
    }

protected:
    // The last row the arrow keys reach.
    virtual int LastRow() const = 0;
    bool Form_KeyDown(int& keyCode, int shift) override {
        return Keys.KeyDown(keyCode, shift, LastRow(), leftStep_, *RowMarker, rows,
                     [this](int row, std::int32_t step) { MoveRow(row, step); });
    }

private:
    int gridRows_;
    int leftStep_;
};

// A label's caption from a single-byte text.
void SetText(platform::Label& label, const std::string& text);
// A cargo label of the ship screen, when the screen is loaded.
void SetShipScreenLabel(const char* labelName, const std::string& text);

// Opens the help topic of the cargo windows.
void ShowCargoHelp();

// Sets the chart's redraw request while the chart is open.
void RequestChartRedrawIfOpen();

}  // namespace vk
