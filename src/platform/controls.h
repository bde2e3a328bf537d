// The control kinds of the windows on Qt widgets: buttons, labels, text
// boxes, lists, combo boxes, check and option buttons, scroll bars, the spin
// button, the gauge, frames, panels, the tab strip, images, lines, shapes and
// the timer. Every control carries a name (its objectName), a Tag and its
// control-array index (see control.h). Captions take "&" before an access
// letter ("&&" for a plain "&"). Texts are shown as plain text, never as
// markup. Value changes made by code raise the same events as the player's.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/control.h"
#include "platform/typing_mark.h"

namespace vk::platform {

void SetBackColor(QWidget& widget, const QColor& color);
void SetForeColor(QWidget& widget, const QColor& color);
// The control's own font size (it ends a fit of SetFittingFontSize, fit.h).
void SetFontSize(QWidget& widget, double points);
// A text for display: CR LF, a lone CR and a lone LF all break the line.
QString DisplayLines(const QString& text);
// A caption without its access-letter marks: "Star&bases" -> "Starbases", "&&" -> "&".
QString StripAccessMarks(const QString& caption);

// Whether the control's window has been unloaded (it waits, hidden, to be
// deleted): a release of the mouse button on such a control clicks nothing,
// as no code of that window runs any more.
bool WindowUnloaded(const QWidget& control);

// The player's click on a button kind: the left mouse button pressed and let
// go on it. The press stands while the focus leaves the button meanwhile (a
// window that a handler shows becomes the active one between the two; Qt
// would let go of the button and its release would click nothing), and a
// release once the button's window was unloaded clicks nothing.
class ButtonPress {
public:
    void Pressed(const QAbstractButton& button, const QMouseEvent& event);
    // False when the release is not to reach the button: it was let go here.
    bool Released(QAbstractButton& button, QMouseEvent& event);
    // Whether a press of the player's stands as the focus is about to leave.
    bool Held(const QAbstractButton& button) const { return mouseHeld_ && button.isDown(); }
    // After the focus left: a press that stood stands again.
    static void KeepHeld(QAbstractButton& button, bool held);

private:
    bool mouseHeld_ = false;  // pressed with the left button and not yet let go
};

// A button kind of Qt's (`Button`, a QAbstractButton) that takes the
// player's click as ButtonPress says: every clickable button kind of the
// windows is one.
template <class Button>
class HeldPress : public Button {
public:
    using Button::Button;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        Button::mousePressEvent(event);
        press_.Pressed(*this, *event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (press_.Released(*this, *event)) Button::mouseReleaseEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        const bool held = press_.Held(*this);
        Button::focusOutEvent(event);
        ButtonPress::KeepHeld(*this, held);
    }

private:
    ButtonPress press_;
};

// Button (also the 3-D button and the picture button). Press() runs its
// click handler as a press by the player would; the window code decides
// whether a disabled button may be pressed. The player's click is taken as
// HeldPress says.
class CommandButton : public HeldPress<QPushButton>, public Control {
    Q_OBJECT
public:
    CommandButton(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return text(); }
    // A caption fitted to the button (SetFittingFontSize) is fitted again.
    void SetCaption(const QString& caption);
    void Press() { Q_EMIT clicked(false); }
};
using Button3D = CommandButton;

// Label. Click is raised when the player lets go of the left mouse button on
// it, unless its window was unloaded meanwhile (WindowUnloaded); so on the
// panel and the image too.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return caption_; }
    // A caption fitted to the label (SetFittingFontSize) is fitted again.
    void SetCaption(const QString& caption);
Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString caption_;
};

// Single-line text box. Change is raised on every change of the text, by
// the player or by code. It keeps the mark of text the player typed
// (typing_mark.h).
class TextBox : public QLineEdit, public Control, public TypingBox {
    Q_OBJECT
public:
    TextBox(QWidget* parent, const QString& name, const QString& text = {});
    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    int MaxLength() const { return maxLength() == 32767 ? 0 : maxLength(); }
    void SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
    int SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
    int SelLength() const { return static_cast<int>(selectedText().size()); }
    void SetSelection(int start, int length) { setSelection(start, length); }
    void SelectAll() { selectAll(); }
Q_SIGNALS:
    void Change();

protected:
    bool event(QEvent* event) override;
    bool LineModified() const override { return isModified(); }
    void SetLineModified() override { setModified(true); }
};

// Text box of several lines; Change and the typing mark as the text box's.
class MultiLineTextBox : public QPlainTextEdit, public Control, public TypingBox {
    Q_OBJECT
public:
    MultiLineTextBox(QWidget* parent, const QString& name);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text) { setPlainText(text); }
    // Text the player types, pastes or drops comes in only when `takes`
    // takes all of it (none given: any text). Text set by code is not checked.
    void TakeOnly(std::function<bool(const QString&)> takes) { takes_ = std::move(takes); }
Q_SIGNALS:
    void Change();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool LineModified() const override { return true; }
    void SetLineModified() override {}

private:
    bool Refuses(const QString& text) const { return takes_ && !text.isEmpty() && !takes_(text); }
    bool RefusesKey(const QEvent& event) const;
    std::function<bool(const QString&)> takes_;
};

// List box. ListIndex is -1 when nothing is chosen. Click is raised when the
// player clicks a line (also the line already chosen), when a key moves the
// choice and when code chooses another line; the focus arriving chooses
// nothing and raises nothing.
class ListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    ListBox(QWidget* parent, const QString& name);
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index) { setCurrentRow(index); }
    std::int32_t ItemData(int index) const;
    void SetItemData(int index, std::int32_t value);
Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool focusArriving_ = false;
};

// What a combo box takes: only a choice from its list, or also a value the
// player types.
enum class ComboEntry { ListOnly, Typed };

// Combo box; a list of fixed choices unless made one the player types into
// (its text then is what was typed, never completed from the list).
class ComboBox : public QComboBox, public Control, public TypingBox {
    Q_OBJECT
public:
    ComboBox(QWidget* parent, const QString& name, ComboEntry entry = ComboEntry::ListOnly);
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index) { removeItem(index); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    void SetList(int index, const QString& text) { setItemText(index, text); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    std::int32_t ItemData(int index) const { return itemData(index).toInt(); }
    void SetItemData(int index, std::int32_t value) { setItemData(index, value); }
Q_SIGNALS:
    void Click();
    void Change();

protected:
    // An editable box keeps the mark of text the player typed into its line.
    bool event(QEvent* event) override;
    bool LineModified() const override { return lineEdit() && lineEdit()->isModified(); }
    void SetLineModified() override;
};

// Check box: Value 0 unchecked, 1 checked, 2 grey. Click is raised when the
// value changes, by the player or by code; the player's click is taken as
// HeldPress says.
class CheckBox : public HeldPress<QCheckBox>, public Control {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const QString& name, const QString& caption = {});
    int Value() const;
    void SetValue(int value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
Q_SIGNALS:
    void Click();
};

// Option button; the options with the same parent exclude each other. Click
// is raised when it becomes chosen, by the player or by code; the player's
// click is taken as HeldPress says.
class OptionButton : public HeldPress<QRadioButton>, public Control {
    Q_OBJECT
public:
    OptionButton(QWidget* parent, const QString& name, const QString& caption = {});
    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
Q_SIGNALS:
    void Click();
};

// Scroll bar. Change is raised when the value is set (by code, a click or
// the end of a drag); Scroll while the thumb is dragged. Min may lie above
// Max: the Min end is then still at the top (or left) and the arrows step
// towards Max.
class ScrollBar : public QScrollBar, public Control {
    Q_OBJECT
public:
    ScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation);
    int Value() const { return FromQt(value()); }
    void SetValue(int value) { setValue(FromQt(value)); }
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    void SetSmallChange(int step) { setSingleStep(step); }
    void SetLargeChange(int step) { setPageStep(step); }
Q_SIGNALS:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // With Min above Max the Qt value runs the other way: the mapping is its own inverse.
    int FromQt(int value) const { return min_ > max_ ? min_ + max_ - value : value; }
    int min_ = 0;
    int max_ = 32767;
};
class HScrollBar : public ScrollBar {
public:
    HScrollBar(QWidget* parent, const QString& name) : ScrollBar(parent, name, Qt::Horizontal) {}
};
class VScrollBar : public ScrollBar {
public:
    VScrollBar(QWidget* parent, const QString& name) : ScrollBar(parent, name, Qt::Vertical) {}
};

// Spin button: two arrows that raise SpinUp and SpinDown (each arrow takes
// the player's click as HeldPress says); it holds no value.
// Its arrows keep a small font of their own, whatever the window's text size.
inline constexpr double kSpinArrowPoints = 6;
class SpinButton : public QWidget, public Control {
    Q_OBJECT
public:
    SpinButton(QWidget* parent, const QString& name);
    void PressUp() { Q_EMIT SpinUp(); }
    void PressDown() { Q_EMIT SpinDown(); }
Q_SIGNALS:
    void SpinUp();
    void SpinDown();
};

// Gauge: a bar filled from Min to Max, or a needle on a dial that turns
// clockwise from the left (9 o'clock) once round over Min..Max.
class Gauge : public QProgressBar, public Control {
    Q_OBJECT
public:
    Gauge(QWidget* parent, const QString& name);
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    void SetRange(int min, int max) { setRange(min, max); }
    void SetNeedle(bool needle);
    bool Needle() const { return needle_; }
    // The needle's direction in degrees, clockwise from the left.
    double NeedleAngle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool needle_ = false;
};

// Frame: a captioned container.
class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    Frame(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    // A frame's fore colour is its caption's alone: the controls inside keep
    // their own (SetForeColor on a frame comes here).
    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const { return captionColor_; }  // invalid: the palette's

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor captionColor_;
};

// 3-D panel: a raised container that may show a centred caption.
class Panel : public QFrame, public Control {
    Q_OBJECT
public:
    Panel(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
};

// Tab strip: numbered pages (from 0), each a container for controls. Click
// is raised with the previous tab when the current tab changes.
class TabStrip : public QTabWidget, public Control {
    Q_OBJECT
public:
    TabStrip(QWidget* parent, const QString& name, int tabs);
    int Tab() const { return currentIndex(); }
    void SetTab(int tab) { setCurrentIndex(tab); }
    int Tabs() const { return count(); }
    QString TabCaption(int tab) const { return tabText(tab); }
    void SetTabCaption(int tab, const QString& caption) { setTabText(tab, caption); }
    QWidget& Page(int tab) const;
Q_SIGNALS:
    void Click(int previousTab);

private:
    int current_ = 0;
};

// Image: shows a picture, optionally stretched to its size.
class Image : public QLabel, public Control {
    Q_OBJECT
public:
    Image(QWidget* parent, const QString& name);
    bool LoadPicture(const QString& path);  // false (and empty) when the file is no picture
    void SetPicture(const QPixmap& picture) { setPixmap(picture); }
    void ClearPicture() { clear(); }
    bool HasPicture() const { return !pixmap().isNull(); }
    void SetStretch(bool stretch) { setScaledContents(stretch); }
Q_SIGNALS:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Folder list: the folders below Path, opened by a double click (".." goes
// up). Change is raised when Path changes.
class FolderList : public QListWidget, public Control {
    Q_OBJECT
public:
    FolderList(QWidget* parent, const QString& name);
    QString Path() const { return path_; }
    void SetPath(const QString& path);
Q_SIGNALS:
    void Change();

private:
    void Fill();
    QString path_;
};

// Drive list: the file-system roots. Change is raised when Drive changes.
class DriveList : public QComboBox, public Control {
    Q_OBJECT
public:
    DriveList(QWidget* parent, const QString& name);
    QString Drive() const { return currentText(); }
    void SetDrive(const QString& drive);
Q_SIGNALS:
    void Change();
};

// Line drawn on its container between two points given in the container's
// pixels; it takes no mouse input.
class Line : public QWidget, public Control {
    Q_OBJECT
public:
    Line(QWidget* parent, const QString& name);
    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetBorderColor(const QColor& color) { color_ = color; update(); }
    void SetBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int width_ = 1;
    QColor color_ = Qt::black;
};

// Fill patterns of shapes and picture boxes.
enum class FillStyle { Solid = 0, Transparent = 1, HorizontalLine = 2, VerticalLine = 3,
                       UpwardDiagonal = 4, DownwardDiagonal = 5, Cross = 6, DiagonalCross = 7 };
QBrush BrushFor(FillStyle style, const QColor& color);

// Shape: rectangle, square, oval, circle or rounded rectangle.
class Shape : public QWidget, public Control {
    Q_OBJECT
public:
    enum class Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    Shape(QWidget* parent, const QString& name, Kind kind = Kind::Rectangle);
    void SetKind(Kind kind) { kind_ = kind; update(); }
    void SetBorderColor(const QColor& color) { border_ = color; update(); }
    void SetFillColor(const QColor& color) { fill_ = color; update(); }
    void SetFillStyle(FillStyle style) { fillStyle_ = style; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor border_ = Qt::black;
    QColor fill_ = Qt::black;
    FillStyle fillStyle_ = FillStyle::Transparent;
};

// Window timer: raises Tick (the window's "_Timer" event) every Interval
// milliseconds while enabled; an interval of 0 stops it. While a HandClock
// lives, no timer ticks by itself: a test raises Tick by hand, and
// Interval() and Enabled() still say how the timer would run.
class Timer : public QObject, public Control {
    Q_OBJECT
public:
    Timer(QObject* parent, const QString& name, int interval = 0);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Keeps the timer's ticks coarse (the platform's usual tick) or precise.
    void SetPrecise(bool precise);
Q_SIGNALS:
    void Tick();

private:
    void Restart();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// For tests that give timer ticks by hand: while one lives, every Timer's
// own ticks are held back.
class HandClock {
public:
    HandClock();
    ~HandClock();
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    static bool Running();
};

}  // namespace vk::platform
