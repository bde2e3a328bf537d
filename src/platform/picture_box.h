// The picture box: a control that keeps what is drawn on it in a backing
// image, with the drawing calls the windows use (clear, line, box, filled
// box, circle, ellipse, point, text) and the device-context calls of the
// chart and map drawing (GetDC, Ellipse, TextOutA, SetPixel) on the same
// surface. Coordinates are pixels of the picture box.
//
// Drawing goes through one painter that stays open between calls, so a
// whole chart of thousands of primitives costs a few milliseconds; the
// painter is closed before the image is shown or read.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/control.h"
#include "platform/controls.h"

namespace vk::platform {

class PictureBox;

// A drawing handle on a picture box (GetDC ... ReleaseDC): the pen is the
// box's ForeColor and DrawWidth, the brush its FillColor and FillStyle.
class DeviceContext {
public:
    explicit DeviceContext(PictureBox& box) : box_(&box) {}
    PictureBox& Box() const { return *box_; }

private:
    PictureBox* box_;
};

class PictureBox : public QWidget, public Control {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QString& name);
    ~PictureBox() override;

    // Drawing state.
    QColor ForeColor = Qt::black;
    QColor FillColor = Qt::black;
    platform::FillStyle FillStyle = platform::FillStyle::Transparent;
    int DrawWidth = 1;
    int CurrentX = 0;
    int CurrentY = 0;
    int ScaleWidth() const { return width(); }  // pixels
    int ScaleHeight() const { return height(); }
    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& color);  // also clears, as a new background does
    double FontSize() const { return font().pointSizeF(); }
    void SetFontSize(double points);

    void Cls();  // clears to the background colour; CurrentX, CurrentY := 0
    void Line(int x1, int y1, int x2, int y2, std::optional<QColor> color = {});
    void Box(int x1, int y1, int x2, int y2, std::optional<QColor> color = {});        // outline, corners included
    void FilledBox(int x1, int y1, int x2, int y2, std::optional<QColor> color = {});  // filled with the line colour
    void Circle(int x, int y, int radius, std::optional<QColor> color = {});
    // An arc from start to end (radians; a negative angle also draws that
    // radius, platform/pie_sector.h); a closed sector is filled per the fill state.
    void Arc(int x, int y, int radius, double start, double end, std::optional<QColor> color = {});
    void Ellipse(int left, int top, int right, int bottom);  // bounding box; right and bottom excluded
    void PSet(int x, int y, std::optional<QColor> color = {});
    QColor Point(int x, int y);  // invalid colour outside the box
    void Pixel(int x, int y, const QColor& color);  // one pixel; the drawing state stays as it is
    // Text with its top-left corner at CurrentX, CurrentY; moves CurrentY to the next line.
    void Print(const QString& text);
    void TextAt(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight() const;

    // A picture as the background: drawn at the top left, kept.
    void SetPicture(const QImage& picture);
    // A whole new picture drawn by `draw` on an image the box's size, after
    // the box is cleared: the box's own image, so that a picture redrawn at
    // every step takes no new memory.
    void DrawPicture(const std::function<void(QImage&)>& draw);
    bool LoadPicture(const QString& path);

    DeviceContext GetDC() { return DeviceContext(*this); }

    // The drawing so far.
    const QImage& Picture();

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPainter& Painter(const QColor& pen, bool fill);
    void Flush();
    void Changed();
    void FitImage();

    QImage image_;
    QPainter painter_;
    QColor back_ = QColor(255, 255, 255);
    bool updatePending_ = false;
};

// Device-context calls over a picture box. Colours are stored colour values (0x00BBGGRR).
void Ellipse(DeviceContext& dc, int left, int top, int right, int bottom);
void TextOutA(DeviceContext& dc, int x, int y, std::string_view text);
void SetPixel(DeviceContext& dc, int x, int y, std::int32_t color);

}  // namespace vk::platform
