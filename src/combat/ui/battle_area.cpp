/*
 * Keeps the battle scene in an off-screen image and repaints the widget where something changed.
 * BattleCanvas passes drawing on to a QtChartCanvas and widens drawn_ by the box of each figure,
 * while Show moves the picture controls and gathers their old and new places in changedPlaces_.
 * Present empties both records and repaints their union, which brings paintEvent to copy that part
 * of the image. The open canvas must be ended before the image is read, so Present, Surface and
 * paintEvent do that first. The functions at the end load or make the pictures for the controls.
 */
#include "combat/ui/battle_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <span>
#include <utility>

#include "platform/console_colors.h"
#include "platform/picture_file.h"
#include "store/files.h"
#include "store/picture_archive.h"
#include "store/console_colors.h"

namespace vk {

namespace {

bool LoadPictureFile(platform::Image& image, const std::filesystem::path& path) {
    // Read afresh each time: the archive's pictures all pass through one
    // file, which a cached load would give back unchanged.
    const QImage picture = platform::ReadPictureFile(path);
    if (picture.isNull()) return false;
    image.SetPicture(QPixmap::fromImage(picture));
    return true;
}

bool LoadFileIfPresent(platform::Image& image, const std::filesystem::path& folder, const std::string& name) {
    return LoadPictureFile(image, ResolveFile(folder, name));
}

}  // namespace

BattleArea::BattleArea(QWidget* parent)
    : QWidget(parent), image_(kBattleAreaWidth, kBattleSurfaceHeight, QImage::Format_RGB32) {
    setObjectName("BattleArea");
    setFixedSize(kBattleAreaWidth, kBattleSurfaceHeight);
    // A new QImage holds undefined pixels, so it is filled before anything can paint it.
    image_.fill(Qt::black);
    const char* names[2][4] = {{"imgIcon1", "imgShield1", "picRed1", "imgLittleBoom1"},
                               {"imgIcon2", "imgShield2", "picRed2", "imgLittleBoom2"}};
    // The controls are children of the area, which deletes them. Later children lie above earlier
    // ones, so a side's explosion covers its icon. They stay hidden until Show places them.
    for (std::size_t s = 0; s < 2; ++s) {
        SidePictures& p = sides_[s];
        p.icon = new platform::Image(this, names[s][0]);
        p.shield = new platform::Image(this, names[s][1]);
        p.red = new platform::Image(this, names[s][2]);
        p.boom = new platform::Image(this, names[s][3]);
        p.boom->SetPicture(LittleBoomPicture());
        for (platform::Image* image : {p.icon, p.shield, p.red, p.boom}) image->hide();
    }
}

// --- the canvas -------------------------------------------------------------------

QtChartCanvas& BattleCanvas::painter() {
    // Made at the first call after End, so that a run of drawing calls shares one canvas.
    if (!painter_) painter_.emplace(image_, Qt::black);
    return *painter_;
}

void BattleCanvas::Touch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // The corners may come in either order: Line(10, 5, 4, 5) gives the box from (3, 4) to (11,
    // 6). Cutting it to the image means a figure wholly outside adds nothing.
    const QRect box(QPoint(std::min(x1, x2) - 1, std::min(y1, y2) - 1),
                    QPoint(std::max(x1, x2) + 1, std::max(y1, y2) + 1));
    drawn_ |= box & image_.rect();
}

QRect BattleCanvas::TakeDrawn() { return std::exchange(drawn_, QRect()); }

void BattleCanvas::Clear() {
    painter().Clear();
    drawn_ = image_.rect();
}

void BattleCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    painter().Line(x1, y1, x2, y2);
    Touch(x1, y1, x2, y2);
}

void BattleCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    painter().Line(x1, y1, x2, y2, color);
    Touch(x1, y1, x2, y2);
}

void BattleCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    painter().Rectangle(x1, y1, x2, y2);
    Touch(x1, y1, x2, y2);
}

void BattleCanvas::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   ChartColor color) {
    painter().FilledRectangle(x1, y1, x2, y2, color);
    Touch(x1, y1, x2, y2);
}

void BattleCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    painter().Ellipse(left, top, right, bottom);
    Touch(left, top, right, bottom);
}

void BattleCanvas::Pixel(std::int32_t x, std::int32_t y, ChartColor color) {
    painter().Pixel(x, y, color);
    Touch(x, y, x, y);
}

// Text reaches as far as its font: the whole image counts as drawn.
void BattleCanvas::Text(std::int32_t x, std::int32_t y, std::string_view text) {
    painter().Text(x, y, text);
    drawn_ = image_.rect();
}

// --- the area ---------------------------------------------------------------------

void BattleArea::Present() {
    canvas_.End();
    // Both records are emptied before painting, so a change is shown once. Unlike update(),
    // repaint() paints before it returns, so a step of the battle is visible even if the caller
    // does not go back to the event loop.
    const QRegion unshown = std::exchange(changedPlaces_, QRegion()) + canvas_.TakeDrawn();
    if (!unshown.isEmpty()) repaint(unshown);
}

const QImage& BattleArea::Surface() {
    // The drawn box is not taken here, so the next Present still shows what was drawn.
    canvas_.End();
    return image_;
}

void BattleArea::Show(const BattleView& view) {
    for (Side s : {Side::Left, Side::Right}) {
        const SideView& v = view.side(s);
        const SidePictures& p = side(s);
        const std::pair<platform::Image*, const SpritePlace*> places[] = {
            {p.icon, &v.icon}, {p.shield, &v.shield}, {p.red, &v.red}, {p.boom, &v.boom}};
        for (const auto& [image, place] : places) {
            // isHidden tells the control's own state; isVisible would also be false while the
            // window around it is not shown. A hidden control counts as an empty place.
            const QRect before = image->isHidden() ? QRect() : image->geometry();
            // Sized to its present picture before the places are compared, so a picture of another
            // size counts as a change.
            image->adjustSize();
            image->move(place->left, place->top);
            image->setVisible(place->visible);
            const QRect after = image->isHidden() ? QRect() : image->geometry();
            // An icon 20 wide that moves from 100 to 103 adds both places: the old one must get
            // its background back, the new one must show the icon.
            if (after != before) changedPlaces_ += QRegion(before) + after;
        }
    }
}

void BattleArea::paintEvent(QPaintEvent* event) {
    // The window system can ask for a paint between two Presents, while drawing is still open.
    canvas_.End();
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void LoadChosenPicture(platform::Image& image, const PictureChoice& choice, const BattlePictureFolders& folders,
                       const platform::Image* icon) {
    using From = PictureChoice::From;
    if (choice.clearFirst) image.ClearPicture();
    switch (choice.from) {
        case From::Nothing: return;
        case From::File: LoadFileIfPresent(image, folders.pictures, choice.file); return;
        case From::FirstArchive:
        case From::SecondArchive: {
            const PictureSet set = choice.from == From::FirstArchive ? PictureSet::First : PictureSet::Second;
            // The file is read at once, because the next picture extracted from the archive
            // overwrites it.
            if (const auto file = ExtractPictureIn(folders.program, set, choice.number)) LoadPictureFile(image, *file);
            return;
        }
        case From::Icon:
            // Unlike a missing file, a missing icon empties the control even when clearFirst is
            // not set.
            if (icon && icon->HasPicture()) image.SetPicture(icon->pixmap());
            else image.ClearPicture();
            return;
    }
}

QPixmap RedCopyOf(const QPixmap& icon) {
    // The fixed format makes each pixel one 32-bit value, which the cast of the rows below depends
    // on. A null icon has no rows and gives a null pixmap.
    QImage copy = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    const std::uint32_t red = platform::ConsoleColor(kLightRed).rgba();
    for (int y = 0; y < copy.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(copy.scanLine(y));
        RedCopy(std::span(row, static_cast<std::size_t>(copy.width())), red);
    }
    return QPixmap::fromImage(copy);
}

QPixmap LittleBoomPicture() {
    QImage boom(20, 20, QImage::Format_ARGB32);
    boom.fill(Qt::transparent);
    QPainter painter(&boom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::ConsoleColor(kLightRed));
    // The discs share one centre and are drawn from radius 9 down to 2, as each covers the middle
    // of the one before. The largest leaves a pixel free at each edge of the 20 by 20 image.
    painter.drawEllipse(QPointF(10, 10), 9, 9);
    painter.setBrush(platform::ConsoleColor(14));
    painter.drawEllipse(QPointF(10, 10), 5, 5);
    painter.setBrush(platform::ConsoleColor(15));
    painter.drawEllipse(QPointF(10, 10), 2, 2);
    return QPixmap::fromImage(boom);
}

}  // namespace vk
