/*
 * Builds the windows' controls on Qt widgets: each constructor names its widget and turns Qt's
 * signals into Click, Change, Scroll or Tick, leaving out those that mean no choice. Where a
 * constructor fills its control, it connects afterwards if the filling should stay silent.
 * Captions pass through StripAccessMarks and DisplayLines before a label or panel shows them, and
 * a new caption on a button or label is fitted again at the size remembered in a widget property.
 * Lines, shapes, gauges with a needle and coloured frames paint themselves from fields that their
 * setters change before asking for a repaint.
 */
#include "platform/controls.h"
#include "platform/fit.h"
#include "platform/form.h"
#include "platform/picture_file.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QMouseEvent>
#include <QPointer>
#include <QtMath>
#include <cmath>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

namespace vk::platform {

// Widgets paint their background from different roles: text fields and lists from Base, buttons
// from Button, plain ones from Window. All three are set so that one call serves any kind, and the
// automatic fill makes a label paint its background instead of letting its parent show through.
void SetBackColor(QWidget& widget, const QColor& color) {
    QPalette p = widget.palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, color);
    widget.setPalette(p);
    widget.setAutoFillBackground(true);
}

void SetForeColor(QWidget& widget, const QColor& color) {
    // A frame keeps the colour for its own painting. Its palette stays untouched, because the
    // controls inside it would inherit the change.
    if (auto* frame = qobject_cast<Frame*>(&widget)) {
        frame->SetCaptionColor(color);
        return;
    }
    QPalette p = widget.palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, color);
    widget.setPalette(p);
}

namespace {

// The property under which a control keeps the text size its caption was
// last fitted at, so that a new caption is fitted at it again.
constexpr const char* kFittedPoints = "vkFittedPoints";

// Changes the size without touching the remembered one, so that fitting can try sizes freely. The
// floor of 0.5 is there because Qt refuses a point size of zero or less.
void ApplyFontSize(QWidget& widget, double points) {
    QFont font = widget.font();
    font.setPointSizeF(std::max(0.5, points));
    widget.setFont(font);
}

}  // namespace

void SetFontSize(QWidget& widget, double points) {
    widget.setProperty(kFittedPoints, QVariant());  // a size of its own: no fit any more
    ApplyFontSize(widget, points);
}

// Asks the style for the part of the button left to its contents, so borders and the mark of a
// check box or radio button are not counted as room for text. The option is filled by hand because
// the button arrives as a plain QAbstractButton. A button of any other kind is measured as a push
// button.
QRect CaptionRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) element = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &option, &button);
}

namespace {

// The widest line decides the width and the number of lines the height. One pixel too many in
// height is let pass: three lines of 15 pixels need 45 and still fit a room 44 high.
bool LinesFit(const QFontMetrics& metrics, const QString& text, const QRect& room) {
    if (text.isEmpty()) return true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest <= room.width() && metrics.height() * static_cast<int>(lines.size()) <= room.height() + 1;
}

}  // namespace

bool CaptionFits(const QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // A button is at least one line of its text high, also one with a picture only.
        return metrics.height() <= button->height() &&
               LinesFit(metrics, StripAccessMarks(button->text()), CaptionRoom(*button));
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (!label->wordWrap()) return LinesFit(metrics, label->text(), label->contentsRect());
        const QRect room = label->contentsRect();
        // Wraps the text at the room's width in a rectangle far taller than needed, so that the
        // height comes out unlimited. The width is compared too, because a single word wider than
        // the room cannot be wrapped.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
        return label->text().isEmpty() || (needed.width() <= room.width() && needed.height() <= room.height());
    }
    // Other widgets count as fitting, so they keep the size asked for.
    return true;
}

namespace {

// Goes down from the wished size in quarter points until the caption fits: 10, 9.75, 9.5 and so
// on. It ends at 1 point even if the text is still too large. Since it starts from the wished size
// each time, a shorter caption gets larger letters again.
void FitFontSize(QWidget& widget, double points) {
    ApplyFontSize(widget, points);
    while (points > 1 && !CaptionFits(widget)) {
        points = std::max(1.0, points - 0.25);
        ApplyFontSize(widget, points);
    }
}

}  // namespace

void SetFittingFontSize(QWidget& widget, double points) {
    // Keeps the size asked for, not the one the fit arrives at; otherwise a long caption would
    // make all later ones small.
    widget.setProperty(kFittedPoints, points);
    FitFontSize(widget, points);
}

// Does nothing for a widget that was never fitted, or whose size was set by SetFontSize since, as
// the property is then invalid. The new caption must be in place before this call, because the fit
// measures the text the widget holds.
void FitCaptionAgain(QWidget& widget) {
    const QVariant points = widget.property(kFittedPoints);
    if (points.isValid()) FitFontSize(widget, points.toDouble());
}

QString DisplayLines(const QString& text) {
    QString lines = text;
    // The pair goes first: replacing the single "\r" before it would turn one "\r\n" into two line
    // ends.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

// "Fish && &Chips" becomes "Fish & Chips": each mark is skipped and the character after it taken
// as it is, even when that is another "&".
QString StripAccessMarks(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&x" shows x; "&&" shows one "&"; a last "&" stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        plain.append(caption[i]);
    }
    return plain;
}

namespace {

template <class W>
void Name(W* widget, const QString& name) {
    widget->setObjectName(name);
}

// Whether a release of the mouse button on a label-like control is the
// player's click on it (one on an unloaded window is none).
bool ReleaseClicks(const QWidget& widget, const QMouseEvent& event) {
    // A release outside the control is no click, so the player can take a press back by moving off
    // before letting go.
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint()) &&
           !WindowUnloaded(widget);
}

}  // namespace

// A control in a window that is no Form counts as not unloaded.
bool WindowUnloaded(const QWidget& control) {
    const auto* form = qobject_cast<const Form*>(control.window());
    return form && form->IsUnloaded();
}

void ButtonPress::Pressed(const QAbstractButton& button, const QMouseEvent& event) {
    // isDown() tells whether the button took the press, so this has to run after Qt's own handling
    // of it.
    if (event.button() == Qt::LeftButton) mouseHeld_ = button.isDown();
}

// True means the release may go on to its click. On an unloaded window the button is raised and
// the event accepted here, and false tells the caller that nothing is left to do. The held mark is
// cleared in both cases.
bool ButtonPress::Released(QAbstractButton& button, QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) mouseHeld_ = false;
    if (!WindowUnloaded(button)) return true;
    button.setDown(false);
    event.accept();
    return false;
}

// Qt lets go of a pressed button when the focus leaves it (QAbstractButton's
// focusOutEvent), and its release then clicks nothing.
void ButtonPress::KeepHeld(QAbstractButton& button, bool held) {
    if (held && !button.isDown()) button.setDown(true);
}

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption) : HeldPress(caption, parent) {
    Name(this, name);
    // In a dialog, Enter presses an auto-default button that has the focus; turning this off keeps
    // Enter from doing so.
    setAutoDefault(false);
}

void CommandButton::SetCaption(const QString& caption) {
    setText(caption);
    FitCaptionAgain(*this);
}

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
    Name(this, name);
    // Set before the first caption, so that a text that looks like markup is shown letter by
    // letter.
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

// The caption is kept with its access marks while the label shows it without them: a QLabel with
// no buddy would draw the "&" itself. The fit comes last because it measures the displayed text.
void Label::SetCaption(const QString& caption) {
    caption_ = caption;
    setText(DisplayLines(StripAccessMarks(caption)));
    FitCaptionAgain(*this);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (ReleaseClicks(*this, *event)) Q_EMIT Click();
}

// Qt sends press, release, double click, release, so a double click with the left button gives
// Click, DblClick and then Click again.
void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

TextBox::TextBox(QWidget* parent, const QString& name, const QString& text) : QLineEdit(text, parent) {
    Name(this, name);
    // Slots run in the order they were connected, so TextChanged() has finished before a handler
    // of Change runs.
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

bool TextBox::event(QEvent* event) {
    // Lives until the base class has handled the event, so a change of text made by that handling
    // falls within its lifetime.
    const Handling handling(*this, *event);
    return QLineEdit::event(event);
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    Name(this, name);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
}

bool MultiLineTextBox::event(QEvent* event) {
    if (RefusesKey(*event)) return true;  // as if the key had not been typed
    const Handling handling(*this, *event);
    return QPlainTextEdit::event(event);
}

// A key whose text the box would put in (a printable character or a pair of
// surrogates, a TAB, a line end; not a shortcut) that TakeOnly refuses.
bool MultiLineTextBox::RefusesKey(const QEvent& event) const {
    if (event.type() != QEvent::KeyPress || !takes_) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const QString text = key.text();
    if (text.isEmpty() || (key.modifiers() & Qt::ControlModifier)) return false;
    const QChar first = text.front();
    // Backspace and Escape carry a control character as their text, which is none of these, so
    // they reach the box whatever TakeOnly says.
    const bool typed = first.isPrint() || first.isSurrogate() || first == u'\t' || first == u'\r' || first == u'\n';
    return typed && Refuses(text);
}

// Pasted and dropped text arrives here without key events and needs its own check. It is taken or
// refused as a whole; nothing is cut out of it.
void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText() && Refuses(source->text())) return;
    QPlainTextEdit::insertFromMimeData(source);
}

// The mouse's input (a click, a drop, the context menu) arrives at the viewport.
bool MultiLineTextBox::viewportEvent(QEvent* event) {
    const Handling handling(*this, *event);
    return QPlainTextEdit::viewportEvent(event);
}

ListBox::ListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
    Name(this, name);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that the choice was cleared, which is no click. The flag silences the row
        // Qt picks by itself while the focus arrives.
        if (row >= 0 && !focusArriving_) Q_EMIT Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, &ListBox::DblClick);
}

// Qt makes the first line current when a list without a chosen line gets the
// keyboard focus (by Tab, or as its window opens); here the list stays
// without a choice, so that nothing acts on a line nobody chose.
void ListBox::focusInEvent(QFocusEvent* event) {
    const bool hadChoice = currentIndex().isValid();
    focusArriving_ = true;
    QListWidget::focusInEvent(event);
    focusArriving_ = false;
    if (!hadChoice && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// A click on the line already chosen changes no row, yet is the player's
// choice all the same (after Stop, the battle's line sets it up again).
void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    // The base class may send Click through the row change, and a handler may delete the list; the
    // pointer is then null and no member is touched.
    const QPointer<ListBox> self(this);
    QListWidget::mousePressEvent(event);
    if (!self || event->button() != Qt::LeftButton || before < 0) return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    // Only for a row that stayed the same, so that one press never gives two Clicks. With row 3
    // chosen, a press on 3 sends Click here; a press on 5 has sent it through the row change, and
    // 5 differs from `before`.
    if (hit.isValid() && hit.row() == before && currentRow() == before) Q_EMIT Click();
}

void ListBox::AddItem(const QString& text, int index) {
    // An index outside the list, such as -1, puts the line at the end.
    if (index < 0 || index > count()) index = count();
    insertItem(index, text);
}

void ListBox::RemoveItem(int index) {
    // takeItem() hands the item over to the caller, so it has to be deleted here. An index outside
    // the list is ignored.
    if (index >= 0 && index < count()) delete takeItem(index);
}

QString ListBox::List(int index) const {
    const QListWidgetItem* row = item(index);
    return row ? row->text() : QString();
}

void ListBox::SetList(int index, const QString& text) {
    if (QListWidgetItem* row = item(index)) row->setText(text);
}

// A missing line and a line whose number was never set both give 0.
std::int32_t ListBox::ItemData(int index) const {
    const QListWidgetItem* row = item(index);
    return row ? row->data(Qt::UserRole).toInt() : 0;
}

void ListBox::SetItemData(int index, std::int32_t value) {
    if (QListWidgetItem* row = item(index)) row->setData(Qt::UserRole, value);
}

ComboBox::ComboBox(QWidget* parent, const QString& name, ComboEntry entry) : QComboBox(parent) {
    Name(this, name);
    setEditable(entry == ComboEntry::Typed);
    // Without this, Enter in a typed box would add the text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // The text is what the player typed: no choice of the list completes it
    // on the way (a typed "3" is not "3.00").
    if (isEditable()) setCompleter(nullptr);
    // Index -1 is a cleared choice and sends nothing. Filling the box can send Click as well,
    // since Qt makes the first line added to an empty box the current one.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Q_EMIT Click();
    });
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::Change);
    connect(this, &QComboBox::editTextChanged, this, [this] { TextChanged(); });
}

// The keys typed into the line come to the box, which hands them on.
bool ComboBox::event(QEvent* event) {
    const Handling handling(*this, *event);
    return QComboBox::event(event);
}

void ComboBox::SetLineModified() {
    if (lineEdit()) lineEdit()->setModified(true);
}

void ComboBox::AddItem(const QString& text, int index) {
    if (index < 0 || index > count()) index = count();
    insertItem(index, text);
}

// In a box without typing, the text must match a line exactly, including case; an unknown one
// gives -1, which clears the choice without a Click.
void ComboBox::SetText(const QString& text) {
    if (isEditable()) setEditText(text);
    else setCurrentIndex(findText(text));
}

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption) : HeldPress(caption, parent) {
    Name(this, name);
    // Follows each change of state, whether by the player or by SetValue. A handler tells them
    // apart by the "noloopX" tag, so code that sets the value silently holds a NoLoop meanwhile.
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::Click);
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::SetValue(int value) {
    if (value == 2) setTristate(true);
    // Any value other than 1 and 2, a negative one included, clears the box.
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption) : HeldPress(caption, parent) {
    Name(this, name);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing one button of a group also toggles the old one off; only the newly chosen one
        // sends Click.
        if (on) Q_EMIT Click();
    });
}

ScrollBar::ScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation) : QScrollBar(orientation, parent) {
    Name(this, name);
    // Without tracking, the value changes only when the dragged box is let go: Scroll comes during
    // the drag, Change at its end.
    setTracking(false);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::Change);
    connect(this, &QScrollBar::sliderMoved, this, &ScrollBar::Scroll);
    SetRange(0, 32767);
}

// The limits may come in falling order: for 10 and 0, Qt gets the range 0..10, while min_ and max_
// keep the order given. The value is read before the limits change and clamped afterwards, so 50
// in a range cut to 0..30 is set to 30.
void ScrollBar::SetRange(int min, int max) {
    const int value = Value();
    min_ = min;
    max_ = max;
    setRange(std::min(min, max), std::max(min, max));
    SetValue(std::clamp(value, std::min(min, max), std::max(min, max)));
}

// Right moves a horizontal bar's box to the right and Left to the left, as
// the system's scroll bars do: Qt's scroll bars turn the arrow keys round
// together with the wheel, so that Right lowered the value.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
    const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (orientation() != Qt::Horizontal || !across) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // In a right-to-left layout the bar is mirrored, with its low end at the right, so there Right
    // has to lower the value.
    const bool toTheRight = (event->key() == Qt::Key_Right) != isRightToLeft();
    triggerAction(toTheRight ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
}

SpinButton::SpinButton(QWidget* parent, const QString& name) : QWidget(parent) {
    Name(this, name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto makeArrow = [this, layout](Qt::ArrowType arrow) {
        auto* button = new HeldPress<QToolButton>(this);
        button->setArrowType(arrow);
        // Holding an arrow down makes Qt send clicked again and again, so SpinUp or SpinDown
        // repeats as well.
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The arrows carry no text: a small font of their own lets each stay
        // half as high as a text button, at any text size of the window.
        SetFontSize(*button, kSpinArrowPoints);
        layout->addWidget(button);
        return button;
    };
    connect(makeArrow(Qt::UpArrow), &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(makeArrow(Qt::DownArrow), &QToolButton::clicked, this, &SpinButton::SpinDown);
}

Gauge::Gauge(QWidget* parent, const QString& name) : QProgressBar(parent) {
    Name(this, name);
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void Gauge::SetNeedle(bool needle) {
    needle_ = needle;
    update();
}

// The share of the range as part of a full turn: 25 in 0..100 gives 90 degrees. An empty range
// gives 0 instead of a division by zero.
double Gauge::NeedleAngle() const {
    const int span = maximum() - minimum();
    return span <= 0 ? 0.0 : 360.0 * (value() - minimum()) / span;
}

void Gauge::paintEvent(QPaintEvent* event) {
    if (!needle_) {
        QProgressBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest circle that fits, less two pixels so that its outline is not cut off at the
    // edge.
    const int side = std::min(width(), height()) - 2;
    const QRectF dial((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(dial);
    // Clockwise from the left: 0 points left, a quarter of the range up.
    const double radians = qDegreesToRadians(180.0 - NeedleAngle());
    const QPointF centre = dial.center();
    // The sine is subtracted because y grows downwards. At 25 of 100 the angle is 180 - 90 = 90
    // degrees, so the tip lies straight above the centre. With a side of 100 the needle is 45
    // long, inside the radius of 50.
    const QPointF tip(centre.x() + std::cos(radians) * side * 0.45, centre.y() - std::sin(radians) * side * 0.45);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(centre, tip);
}

Frame::Frame(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent) { Name(this, name); }

void Frame::SetCaptionColor(const QColor& color) {
    captionColor_ = color;
    update();
}

// The group box as the style draws it, with the caption in its own colour.
void Frame::paintEvent(QPaintEvent* event) {
    // An invalid colour means that none was set, and Qt paints the box unchanged.
    if (!captionColor_.isValid()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The colour goes into both the palette and the text colour, so that the style finds it
    // whichever of the two it reads.
    option.palette.setColor(QPalette::WindowText, captionColor_);
    option.textColor = captionColor_;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

Panel::Panel(QWidget* parent, const QString& name, const QString& caption) : QFrame(parent), caption_(caption) {
    Name(this, name);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent* event) {
    // The frame is painted first and the caption over it, since a QFrame has no text of its own.
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, DisplayLines(StripAccessMarks(caption_)));
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (ReleaseClicks(*this, *event)) Q_EMIT Click();
}

TabStrip::TabStrip(QWidget* parent, const QString& name, int tabs) : QTabWidget(parent) {
    Name(this, name);
    // Filled before the connection below, so the first page becoming current sends no Click.
    for (int i = 0; i < tabs; ++i) addTab(new QWidget(this), QStringLiteral("Tab %1").arg(i));
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = current_;
        // Changed before the signal goes out: a handler of Click sees the new tab as current and
        // gets the one left as the argument.
        current_ = tab;
        Q_EMIT Click(previous);
    });
}

QWidget& TabStrip::Page(int tab) const {
    QWidget* page = widget(tab);
    if (!page) throw std::out_of_range("tab " + std::to_string(tab) + " does not exist");
    return *page;
}

Image::Image(QWidget* parent, const QString& name) : QLabel(parent) { Name(this, name); }

bool Image::LoadPicture(const QString& path) {
    const QImage picture = ReadPictureFile(path);
    if (picture.isNull()) {
        // A failed load takes the old picture away, so the control never shows one that does not
        // belong to `path`.
        clear();
        return false;
    }
    setPixmap(QPixmap::fromImage(picture));
    return true;
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (ReleaseClicks(*this, *event)) Q_EMIT Click();
}

FolderList::FolderList(QWidget* parent, const QString& name) : QListWidget(parent) {
    Name(this, name);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        QDir dir(path_);
        // The ".." line goes up through the same cd(). When a folder has vanished since the list
        // was filled, cd() fails and the list stays where it is.
        if (dir.cd(item->text())) SetPath(dir.absolutePath());
    });
    SetPath(QDir::currentPath());
}

// The path already shown is neither read again nor reported. For a new one, the path and the lines
// are in place before Change goes out, so a handler sees the list complete.
void FolderList::SetPath(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    if (absolute == path_) return;
    path_ = absolute;
    Fill();
    Q_EMIT Change();
}

void FolderList::Fill() {
    clear();
    QDir dir(path_);
    // Added by hand so that it stands first and is missing at the root; the filter below keeps Qt
    // from listing it a second time.
    if (!dir.isRoot()) addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

DriveList::DriveList(QWidget* parent, const QString& name) : QComboBox(parent) {
    Name(this, name);
    for (const QFileInfo& drive : QDir::drives()) addItem(drive.absolutePath());
    // Connected after the drives are added, so the first one becoming current sends no Change.
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::Change);
}

void DriveList::SetDrive(const QString& drive) {
    // This match ignores case, so "c:/" finds "C:/". A drive not in the list leaves the choice as
    // it is.
    const int index = findText(drive, Qt::MatchFixedString);
    if (index >= 0) setCurrentIndex(index);
}

Line::Line(QWidget* parent, const QString& name) : QWidget(parent) {
    Name(this, name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Place();
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
    Place();
}

void Line::SetBorderWidth(int width) {
    width_ = std::max(1, width);
    Place();
}

// Lays the widget around both end points, with the line's width as a margin so that a thick stroke
// is not cut off. From (10, 20) to (50, 20) at width 1 it is placed at (9, 19), 43 wide and 3
// high. The extra 1 counts the end point itself.
void Line::Place() {
    const int margin = width_;
    setGeometry(std::min(x1_, x2_) - margin, std::min(y1_, y2_) - margin,
                std::abs(x2_ - x1_) + 2 * margin + 1, std::abs(y2_ - y1_) + 2 * margin + 1);
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(color_, width_));
    // The points are kept in the parent's coordinates, while painting uses the widget's own: (10,
    // 20) in a widget at (9, 19) is drawn at (1, 1).
    const QPoint origin = pos();
    painter.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

QBrush BrushFor(FillStyle style, const QColor& color) {
    switch (style) {
    case FillStyle::Solid: return QBrush(color, Qt::SolidPattern);
    case FillStyle::HorizontalLine: return QBrush(color, Qt::HorPattern);
    case FillStyle::VerticalLine: return QBrush(color, Qt::VerPattern);
    case FillStyle::UpwardDiagonal: return QBrush(color, Qt::BDiagPattern);
    case FillStyle::DownwardDiagonal: return QBrush(color, Qt::FDiagPattern);
    case FillStyle::Cross: return QBrush(color, Qt::CrossPattern);
    case FillStyle::DiagonalCross: return QBrush(color, Qt::DiagCrossPattern);
    case FillStyle::Transparent: break;
    }
    // Reached by Transparent and by a value outside the enumeration: the outline is drawn and the
    // inside left open.
    return QBrush(Qt::NoBrush);
}

Shape::Shape(QWidget* parent, const QString& name, Kind kind) : QWidget(parent), kind_(kind) {
    Name(this, name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(border_);
    painter.setBrush(BrushFor(fillStyle_, fill_));
    // A one-pixel outline reaches one pixel beyond the rectangle it is given, so the area is made
    // smaller to keep the right and bottom edges visible.
    QRect area = rect().adjusted(0, 0, -1, -1);
    const bool square = kind_ == Kind::Square || kind_ == Kind::Circle || kind_ == Kind::RoundedSquare;
    if (square) {
        const int side = std::min(area.width(), area.height());
        area = QRect(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    switch (kind_) {
    case Kind::Oval:
    case Kind::Circle: painter.drawEllipse(area); break;
    case Kind::RoundedRectangle:
    // Relative size makes 15 a percentage, so the corners grow with the shape.
    case Kind::RoundedSquare: painter.drawRoundedRect(area, 15, 15, Qt::RelativeSize); break;
    default: painter.drawRect(area); break;
    }
}

namespace {
// A count instead of a flag, so that clocks may overlap: timers stay silent until the last one is
// gone.
int gHandClocks = 0;
}  // namespace

HandClock::HandClock() { ++gHandClocks; }
HandClock::~HandClock() { --gHandClocks; }
bool HandClock::Running() { return gHandClocks > 0; }

Timer::Timer(QObject* parent, const QString& name, int interval) : QObject(parent) {
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // A timer already running when a HandClock is made goes on running; its ticks are dropped
        // here.
        if (!HandClock::Running()) Q_EMIT Tick();
    });
    SetInterval(interval);
}

void Timer::SetPrecise(bool precise) { timer_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer); }

void Timer::SetInterval(int milliseconds) {
    // A negative interval becomes 0, and 0 means no ticks at all; a QTimer started with 0 would
    // fire without pause.
    interval_ = std::max(0, milliseconds);
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() {
    // Starting a running QTimer begins its interval anew, so setting the interval, or enabling the
    // timer again, puts the next tick a full interval away.
    if (enabled_ && interval_ > 0 && !HandClock::Running()) timer_.start(interval_);
    else timer_.stop();
}

}  // namespace vk::platform
