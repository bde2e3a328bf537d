/*
 * Draws into a backing image and copies that image to the screen when Qt asks for a repaint. The
 * drawing calls get their QPainter from Painter, which opens it on demand, sets pen and brush and
 * requests a repaint. Code that reads, fills or replaces the image directly calls Flush first, and
 * the next drawing call opens the painter again. Mouse and resize events are passed on as signals.
 */
#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/picture_file.h"
#include "platform/pie_sector.h"

namespace vk::platform {
namespace {

int ButtonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) bits |= 1;
    if (buttons & Qt::RightButton) bits |= 2;
    if (buttons & Qt::MiddleButton) bits |= 4;
    return bits;
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

// A QRect made from two points includes both: corners at 2 and 5 give a width of 4. Box and
// Ellipse subtract from that width to suit the pen.
QRect Between(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized(); }

}  // namespace

PictureBox::PictureBox(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    // paintEvent covers the box with the image, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At least one pixel each way, because a QImage without an area is null and cannot be painted
    // on.
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image_.fill(back_);
}

PictureBox::~PictureBox() { Flush(); }

// The size is checked only when the painter opens. Pen and brush are set on each call, so no
// primitive inherits them from the one before.
QPainter& PictureBox::Painter(const QColor& pen, bool fill) {
    if (!painter_.isActive()) {
        FitImage();
        painter_.begin(&image_);
        painter_.setFont(font());
    }
    painter_.setPen(QPen(pen, std::max(1, DrawWidth), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter_.setBrush(fill ? BrushFor(FillStyle, FillColor) : QBrush(Qt::NoBrush));
    Changed();
    return painter_;
}

void PictureBox::Flush() {
    if (painter_.isActive()) painter_.end();
}

// Many primitives between two repaints cost one update(); paintEvent clears the flag so that later
// drawing asks again.
void PictureBox::Changed() {
    if (updatePending_) return;
    updatePending_ = true;
    update();
}

void PictureBox::SetBackColor(const QColor& color) {
    back_ = color;
    Cls();
}

void PictureBox::SetFontSize(double points) {
    QFont f = font();
    f.setPointSizeF(std::max(0.5, points));
    setFont(f);
    // An open painter keeps the font it was given at begin, so it is told as well; otherwise text
    // would not match TextWidth and TextHeight.
    if (painter_.isActive()) painter_.setFont(f);
}

void PictureBox::Cls() {
    Flush();
    FitImage();
    image_.fill(back_);
    CurrentX = 0;
    CurrentY = 0;
    Changed();
}

void PictureBox::Line(int x1, int y1, int x2, int y2, std::optional<QColor> color) {
    Painter(color.value_or(ForeColor), false).drawLine(x1, y1, x2, y2);
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::Box(int x1, int y1, int x2, int y2, std::optional<QColor> color) {
    const QRect r = Between(x1, y1, x2, y2);
    // A one-pixel pen outlines one pixel more than the width passed to drawRect: corners 2 and 5
    // give width 4, 3 is passed, and the edges fall on 2 and 5.
    Painter(color.value_or(ForeColor), false).drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::FilledBox(int x1, int y1, int x2, int y2, std::optional<QColor> color) {
    const QColor c = color.value_or(ForeColor);
    Painter(c, false).fillRect(Between(x1, y1, x2, y2), c);
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::Circle(int x, int y, int radius, std::optional<QColor> color) {
    Painter(color.value_or(ForeColor), true).drawEllipse(QPoint(x, y), radius, radius);
    CurrentX = x;
    CurrentY = y;
}

void PictureBox::Arc(int x, int y, int radius, double start, double end, std::optional<QColor> color) {
    const ArcGeometry arc = DescribeArc(start, end);
    Painter(color.value_or(ForeColor), arc.Closed()).drawPath(ArcPath(x, y, radius, arc));
    CurrentX = x;
    CurrentY = y;
}

void PictureBox::Ellipse(int left, int top, int right, int bottom) {
    const QRect r = Between(left, top, right, bottom);
    // With left 0 and right 10 the rectangle is 11 wide and 9 is passed, so a one-pixel pen covers
    // 0 to 9. CurrentX and CurrentY stay as they are, unlike in Circle.
    Painter(ForeColor, true).drawEllipse(r.x(), r.y(), std::max(0, r.width() - 2), std::max(0, r.height() - 2));
}

void PictureBox::PSet(int x, int y, std::optional<QColor> color) {
    Painter(color.value_or(ForeColor), false).drawPoint(x, y);
    CurrentX = x;
    CurrentY = y;
}

void PictureBox::Pixel(int x, int y, const QColor& color) {
    QPainter& p = Painter(color, false);
    // Replaces the pen of DrawWidth with a one-pixel pen; the next call to Painter sets its own
    // again.
    p.setPen(color);
    p.drawPoint(x, y);
}

// Closes the painter to read the image, so alternating Point with drawing calls reopens it each
// time.
QColor PictureBox::Point(int x, int y) {
    Flush();
    FitImage();
    if (!image_.valid(x, y)) return QColor();
    return image_.pixelColor(x, y);
}

void PictureBox::TextAt(int x, int y, const QString& text) {
    QPainter& p = Painter(ForeColor, false);
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

void PictureBox::Print(const QString& text) {
    TextAt(CurrentX, CurrentY, text);
    CurrentX = 0;
    CurrentY += TextHeight();
}

int PictureBox::TextWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }
int PictureBox::TextHeight() const { return fontMetrics().height(); }

void PictureBox::SetPicture(const QImage& picture) {
    Cls();
    Painter(ForeColor, false).drawImage(0, 0, picture);
}

void PictureBox::DrawPicture(const std::function<void(QImage&)>& draw) {
    Cls();
    // Cls has closed the painter and requested the repaint, so draw may write to the image
    // directly. The sizes differ when the box has no area, since FitImage then leaves the image
    // alone.
    if (image_.size() == size()) return draw(image_);
    // A box without an area keeps its image; the picture is drawn a pixel wide.
    QImage picture(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    draw(picture);
    SetPicture(picture);
}

bool PictureBox::LoadPicture(const QString& path) {
    const QImage picture = ReadPictureFile(path);
    // Checked before SetPicture clears the box, so a failed load keeps the present drawing.
    if (picture.isNull()) return false;
    SetPicture(picture);
    return true;
}

// The reference is to the live image, which later drawing changes; a caller that needs this state
// must copy it.
const QImage& PictureBox::Picture() {
    Flush();
    FitImage();
    return image_;
}

void PictureBox::paintEvent(QPaintEvent*) {
    Flush();
    updatePending_ = false;
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitImage();
    // Sent after the image has the new size, so a handler can redraw at once.
    Q_EMIT Resize();
}

// Grows or shrinks the backing image to the box's size, keeping what is
// drawn. A hidden box gets no resize events, so drawing checks it too.
void PictureBox::FitImage() {
    if (size() == image_.size() || width() <= 0 || height() <= 0) return;
    // The painter must be closed before the image under it is replaced.
    Flush();
    QImage fitted(size(), QImage::Format_RGB32);
    fitted.fill(back_);
    QPainter p(&fitted);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(fitted);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseDown(ButtonBits(event->button()), ShiftBits(event->modifiers()), at.x(), at.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move reports all buttons held, so left and right together give 3; press and release report
    // the one that changed.
    Q_EMIT MouseMove(ButtonBits(event->buttons()), ShiftBits(event->modifiers()), at.x(), at.y());
}

// A release on an unloaded window raises nothing (see WindowUnloaded).
void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (WindowUnloaded(*this)) return;
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseUp(ButtonBits(event->button()), ShiftBits(event->modifiers()), at.x(), at.y());
    if (event->button() == Qt::LeftButton && rect().contains(at)) Q_EMIT Click();
}

// The second press of a double click gives DblClick instead of MouseDown; its release still goes
// through mouseReleaseEvent.
void PictureBox::mouseDoubleClickEvent(QMouseEvent*) { Q_EMIT DblClick(); }

void Ellipse(DeviceContext& dc, int left, int top, int right, int bottom) { dc.Box().Ellipse(left, top, right, bottom); }

void TextOutA(DeviceContext& dc, int x, int y, std::string_view text) { dc.Box().TextAt(x, y, FromAnsi(text)); }

void SetPixel(DeviceContext& dc, int x, int y, std::int32_t color) { dc.Box().Pixel(x, y, ColorFromValue(color)); }

}  // namespace vk::platform
