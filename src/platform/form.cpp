#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/end_actions.h"
#include "platform/escape_close.h"
#include "platform/control.h"
#include "platform/fit.h"
#include "platform/text_entry.h"
#include "platform/units.h"

namespace vk::platform {
namespace {

std::vector<Form*>& FormList() {
    static std::vector<Form*> forms;
    return forms;
}

// Deletes an unloaded window from the event loop, once no handler lets
// events run: its own code may wait below a pump or a nested loop.
void DeleteWhenNoHandlerRunsEvents(Form* form) {
    if (!HandlerRunsEvents()) {
        form->deleteLater();
        return;
    }
    RunAtMainLoop([form = QPointer<Form>(form)] {
        if (form) form->deleteLater();
    });
}

// Qt hands an activation from window to window by plain pointers to the
// windows it activates and deactivates, running each one's activation
// handlers in turn. A handler that lets events run there (the chart panel's
// redraw pumps) must not let a window those pointers name be deleted below
// it: a window whose deletion comes up meanwhile is deleted once the last
// activation handler has returned.
class ActivationHandlerScope {
public:
    ActivationHandlerScope() { ++depth_; }
    ~ActivationHandlerScope() {
        if (--depth_ > 0) return;
        for (const QPointer<Form>& form : std::exchange(waiting_, {}))
            if (form) form->deleteLater();
    }
    ActivationHandlerScope(const ActivationHandlerScope&) = delete;
    ActivationHandlerScope& operator=(const ActivationHandlerScope&) = delete;

    // Keeps the window's deletion for later when an activation handler runs.
    static bool KeepsDeletionOf(Form& form) {
        if (depth_ == 0) return false;
        waiting_.emplace_back(&form);
        return true;
    }

private:
    static inline int depth_ = 0;
    static inline std::vector<QPointer<Form>> waiting_;
};

// Ends the loops of the dialogs (message boxes among them) whose parent is
// the window: they go with it.
void CloseChildDialogs(QWidget& window) {
    for (QDialog* dialog : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible()) dialog->reject();
    }
}

EndProgramHandler& EndHandler() {
    static EndProgramHandler handler;
    return handler;
}

constexpr const char* kEscapeClosesProperty = "vkEscapeCloses";
constexpr const char* kNumberBoxProperty = "vkNumberBox";

int ShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return vbKeyNumpad0 + (key - Qt::Key_0);
    if (keypad && key == Qt::Key_Asterisk) return vbKeyMultiply;
    if (keypad && key == Qt::Key_Plus) return vbKeyAdd;
    if (keypad && key == Qt::Key_Minus) return vbKeySubtract;
    if (keypad && key == Qt::Key_Slash) return vbKeyDivide;
    if (keypad && key == Qt::Key_Period) return vbKeyDecimal;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    default: return 0;
    }
}

// Tab and Shift+Tab (Qt's Backtab) without Control or Alt move the focus
// through the window's controls, as the system's dialog keys do: no window
// key map ever sees them.
bool IsFocusKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// A character key held with Alt (and without Control, which with Alt is the
// AltGr of a layout that types with it) is a system key: it raises the
// key-down handlers with the Alt shift state and types nothing, so that one
// key press never runs a window's key-down and key-press maps both.
bool IsSystemCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    return held == Qt::AltModifier && !event.text().isEmpty();
}

// The character code a key types, 0 when it types none.
int KeyAsciiOf(const QKeyEvent& event) {
    if (IsSystemCharacter(event)) return 0;
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const int code = ToAnsiCode(text.front());
    return code < 0 ? 0 : code;
}

// True for the keys a text box with the focus needs to edit its text: the
// cursor keys, Backspace and Delete (Shift or Control held too, not Alt),
// and the characters it types (a number box: digits, signs and the decimal
// point).
bool EditsText(const QWidget& widget, const QKeyEvent& event) {
    if (!IsTextEntry(widget)) return false;
    switch (event.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return !(event.modifiers() & Qt::AltModifier);
    default:
        break;
    }
    const int typed = KeyAsciiOf(event);
    if (typed < ' ' || typed == 127) return false;
    if (!IsNumberBox(widget)) return true;
    return (typed >= '0' && typed <= '9') || typed == '-' || typed == '+' || typed == '.';
}

// Gives every key event first to the window's key preview and then to the
// control's own key handlers, before the control itself sees it.
class KeyboardFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || resending_) return false;
        if (IsFocusKey(static_cast<QKeyEvent&>(*event))) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* form = widget ? qobject_cast<Form*>(widget->window()) : nullptr;
        if (!form) return widget && DispatchAtOpenList(*widget, static_cast<QKeyEvent&>(*event));
        // Only the first receiver: a key that travels on to the parents is not raised again.
        QWidget* first = form->focusWidget() ? form->focusWidget() : form;
        if (widget != first) return false;
        return Dispatch(*form, *widget, static_cast<QKeyEvent&>(*event));
    }

private:
    // A character typed while a combo box's list is dropped open is typed
    // at the box as far as its window's key maps go (the system keeps the
    // focus on the box there): a key the window acts on is that act alone
    // and closes the list. The keys that move in the open list, choose and
    // close it stay the list's, as do the characters no handler takes.
    bool DispatchAtOpenList(QWidget& widget, const QKeyEvent& event) {
        QWidget& popup = *widget.window();
        auto* box = popup.windowType() == Qt::Popup ? qobject_cast<QComboBox*>(popup.parentWidget()) : nullptr;
        auto* form = box ? qobject_cast<Form*>(box->window()) : nullptr;
        const int typed = KeyAsciiOf(event);
        if (!form || typed < ' ' || typed == 127) return false;
        if (&widget != (popup.focusWidget() ? popup.focusWidget() : &popup)) return false;
        QPointer<QComboBox> list(box);
        if (!Dispatch(*form, *box, event)) return false;
        if (list) list->hidePopup();
        return true;
    }

    bool Dispatch(Form& formRef, QWidget& widgetRef, const QKeyEvent& event) {
        QPointer<Form> form(&formRef);
        QPointer<QWidget> widget(&widgetRef);
        auto* control = dynamic_cast<Control*>(&widgetRef);
        // The keys that edit the text of the text box with the focus are the
        // box's: no key map of the window sees them.
        const bool formSees = (form->KeyPreview || &widgetRef == &formRef) && !EditsText(widgetRef, event);
        const int typed = KeyAsciiOf(event);
        const int mapped = KeyCodeOf(event);
        int keyCode = mapped;
        int keyAscii = typed;
        const int shift = ShiftState(event.modifiers());

        // A key the window acts on is that one action: it never reaches the
        // control with the focus (a list would also take a letter as a
        // search, Home as its first row), nor a later handler.
        bool taken = formSees && keyCode && form->RaiseKeyDown(keyCode, shift);
        if (!taken && widget && control && control->KeyDown && keyCode) control->KeyDown(keyCode, shift);
        if (!taken && keyAscii && form && formSees) taken = form->RaiseKeyPress(keyAscii);
        if (!taken && keyAscii && widget && control && control->KeyPress) control->KeyPress(keyAscii);

        if (taken || !widget) return true;
        // Escape that no key-down handler took closes a window that asks for it.
        if (keyCode == vbKeyEscape && form && !form->IsUnloaded() && form->property(kEscapeClosesProperty).toBool()) {
            form->close();
            return true;
        }
        // A key that types nothing goes on to the control unless a handler
        // took it; one no key map knows (the menu key, Caps Lock, the
        // system's own keys) was never offered to the handlers and goes on
        // as well.
        if (typed == 0) {
            if (mapped != 0 && keyCode == 0) return true;
            if (!IsSystemCharacter(event)) return false;
            // A system key reaches the control without its character.
            QKeyEvent plain(QEvent::KeyPress, event.key(), event.modifiers(), QString());
            Resend(*widget, plain);
            return true;
        }
        if (keyAscii == '\r' && typed == '\r' && PressFocusedButton(*widget)) return true;
        if (keyAscii == 0) return true;
        if (keyAscii != typed) {
            // The character a handler put in its place is typed as such: a
            // text box ignores text that comes with Control held (Ctrl+J
            // turned into a blank would vanish).
            const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::ControlModifier;
            QKeyEvent changed(QEvent::KeyPress, 0, modifiers, QString(FromAnsiCode(keyAscii)));
            Resend(*widget, changed);
            return true;
        }
        return false;
    }

    // Gives the control a key of the filter's making, which no handler sees again.
    void Resend(QWidget& widget, QKeyEvent& event) {
        resending_ = true;
        QApplication::sendEvent(&widget, &event);
        resending_ = false;
    }

    // Return presses the button that has the focus (buttons are made
    // without the automatic default, which alone would take Return).
    static bool PressFocusedButton(QWidget& widget) {
        auto* button = qobject_cast<QPushButton*>(&widget);
        if (!button || !button->isEnabled() || button->autoDefault() || button->isDefault()) return false;
        button->click();
        return true;
    }

    bool resending_ = false;
};

void InstallKeyboardFilter() {
    static KeyboardFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new KeyboardFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// The application's style, drawing with one palette object for each set of
// colours. The style keeps its drawings of controls in the program-wide
// pixmap cache under a key made from the palette's cache key, and every
// palette a window gets is a new object with a new key, even with the colours
// of the window before it: a window made again and again with colours of its
// own would leave new drawings and new keys there each time. Drawn with the
// palette of its colours made once, the same keys come again.
class SharedPaletteStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, Shared(option), painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, Shared(option), painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(Shared(option)), painter,
                                        widget);
    }

private:
    // The option, its palette replaced by the one made first with its colours
    // (the option is the caller's own copy, made for this drawing).
    const QStyleOption* Shared(const QStyleOption* option) const {
        if (!option) return option;
        const QPalette& palette = option->palette;
        for (const QPalette& made : palettes_) {
            if (made.cacheKey() == palette.cacheKey()) return option;
            if (made.resolveMask() == palette.resolveMask() && made == palette) {
                // The group drawn in (active, inactive, disabled) is the option's own.
                const QPalette::ColorGroup group = palette.currentColorGroup();
                QPalette& drawn = const_cast<QStyleOption*>(option)->palette;
                drawn = made;
                drawn.setCurrentColorGroup(group);
                return option;
            }
        }
        // A few sets of colours are in use; the bound matters only for a
        // program that made colours without end.
        constexpr std::size_t kMaxPalettes = 64;
        if (palettes_.size() == kMaxPalettes) palettes_.pop_front();
        palettes_.push_back(palette);
        return option;
    }

    mutable std::deque<QPalette> palettes_;
};

void InstallSharedPaletteStyle() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QApplication::setStyle(new SharedPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace

Form::Form(const QString& name) : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    InstallKeyboardFilter();
    InstallSharedPaletteStyle();
    FormList().push_back(this);
}

namespace {

// True when the window or one of its controls was given colours of its own.
bool HasOwnPalette(const QWidget& window) {
    if (window.testAttribute(Qt::WA_SetPalette)) return true;
    const auto children = window.findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* child) { return child->testAttribute(Qt::WA_SetPalette); });
}

}  // namespace

Form::~Form() {
    // The style keeps its drawings of buttons and frames in the program-wide
    // pixmap cache under the key of their palette. A window with colours of
    // its own has palettes whose keys no later window has again: what was
    // drawn for them could only pile up, window after window, until the
    // cache's limit of megabytes. It goes with the window.
    if (HasOwnPalette(*this)) QPixmapCache::clear();
    EndModalLoop();
    auto& forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

bool Form::ReturnPressesFocusedButton() const {
    const auto* button = qobject_cast<const QPushButton*>(focusWidget());
    return button && button->isEnabled();
}

void CloseOnEscape(Form& form) { form.setProperty(kEscapeClosesProperty, true); }

bool IsTextEntry(const QWidget& widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) return !rich->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->isEditable();
    return false;
}

void MarkNumberBox(QWidget& box) { box.setProperty(kNumberBoxProperty, true); }
bool IsNumberBox(const QWidget& box) { return box.property(kNumberBoxProperty).toBool(); }

std::vector<Form*> LoadedForms() {
    std::vector<Form*> loaded;
    for (Form* form : FormList()) {
        if (!form->IsUnloaded()) loaded.push_back(form);
    }
    return loaded;
}

void Form::SetBackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

int Form::Left() const { return PixelsToTwips(frameGeometry().x()); }
int Form::Top() const { return PixelsToTwips(frameGeometry().y()); }
int Form::Width() const {
    const QMargins frame = FrameMargins();
    return PixelsToTwips(width() + frame.left() + frame.right());
}
int Form::Height() const {
    const QMargins frame = FrameMargins();
    return PixelsToTwips(height() + frame.top() + frame.bottom());
}

// The program's own moves and sizes stand: a window it places is no longer
// settling.
void Form::SetLeft(int twips) {
    settling_ = false;
    move(TwipsToPixels(twips), frameGeometry().y());
}
void Form::SetTop(int twips) {
    settling_ = false;
    move(frameGeometry().x(), TwipsToPixels(twips));
}

void Form::SetWidth(int twips) {
    settling_ = false;
    outerWidth_ = std::max(0, TwipsToPixels(twips));
    ApplyOuterSize();
}

void Form::SetHeight(int twips) {
    settling_ = false;
    outerHeight_ = std::max(0, TwipsToPixels(twips));
    ApplyOuterSize();
}

// The frame's size is known only once the window is shown: until then the
// asked-for outer size is kept and applied again when it shows.
void Form::ApplyOuterSize() {
    const QMargins margins = FrameMargins();
    const int frameWidth = margins.left() + margins.right();
    const int frameHeight = margins.top() + margins.bottom();
    resize(outerWidth_ < 0 ? width() : std::max(0, outerWidth_ - frameWidth),
           outerHeight_ < 0 ? height() : std::max(0, outerHeight_ - frameHeight));
    if (isVisible()) outerWidth_ = outerHeight_ = -1;
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (outerWidth_ >= 0 || outerHeight_ >= 0) ApplyOuterSize();
    if (event->spontaneous()) return;
    keepOnScreen_ = true;
    settleStarted_ = settling_ = false;
    placed_ = testAttribute(Qt::WA_Moved) ? std::optional<QPoint>(geometry().topLeft()) : std::nullopt;
    ++timesShown_;
    KeepFrameOnScreen();
}

// The frame last seen drawn around a window of the program in its normal
// state: stands in while no shown window is framed (the race list hidden as
// the race window opens).
static QMargins& LastDrawnFrameMargins() {
    static QMargins margins;
    return margins;
}

// The margins a window manager drew around the window, or none where none
// are known. A frame never has a negative side: such margins are a stale
// view of a window the manager is framing again, and count as unknown.
static QMargins DrawnFrameMargins(const QWidget& window) {
    if (!window.windowHandle()) return {};
    const QMargins margins = window.windowHandle()->frameMargins();
    const bool sound = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    if (!sound) return {};
    const bool normal = !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!margins.isNull() && normal) LastDrawnFrameMargins() = margins;
    return margins;
}

// The margins the window manager gives a shown window's frame, else those
// it last gave one (none without a window manager, or before any window was
// framed).
static QMargins FrameMarginsOfShownWindows() {
    for (const Form* form : FormList()) {
        if (!form->isVisible() || form->isMinimized()) continue;
        const QMargins margins = DrawnFrameMargins(*form);
        if (!margins.isNull()) return margins;
    }
    return LastDrawnFrameMargins();
}

// The margins of the window's frame: those the window manager drew, else
// (before it framed this window, or before Qt heard of it) those of a shown
// window, which every window of the program gets alike; else what Qt knows
// of the frame (none without a window manager).
QMargins Form::FrameMargins() const {
    const QMargins drawn = isVisible() ? DrawnFrameMargins(*this) : QMargins();
    if (!drawn.isNull()) return drawn;
    if (const QMargins shown = FrameMarginsOfShownWindows(); !shown.isNull()) return shown;
    const QRect frame = frameGeometry(), inner = geometry();
    return {std::max(0, inner.left() - frame.left()), std::max(0, inner.top() - frame.top()),
            std::max(0, frame.right() - inner.right()), std::max(0, frame.bottom() - inner.bottom())};
}

// Puts the window's frame at a point. Qt places a window by its frame only
// where it knows the frame; the margins the window manager drew (or, before
// this window is framed, those of a shown window) that Qt does not know yet
// are added.
static void MoveFrameTo(QWidget& window, QPoint frameTopLeft) {
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.testAttribute(Qt::WA_WState_Created)) {
        window.move(frameTopLeft);
        return;
    }
    QMargins drawn = DrawnFrameMargins(window);
    if (drawn.isNull()) drawn = FrameMarginsOfShownWindows();
    const QPoint known = window.geometry().topLeft() - window.frameGeometry().topLeft();
    window.move(frameTopLeft + QPoint(drawn.left(), drawn.top()) - known);
}

// Centres a window that has no place of its own over the active window.
void Form::PlaceOverOpener() {
    if (isVisible() || testAttribute(Qt::WA_Moved)) return;
    QWidget* opener = QApplication::activeWindow();
    if (!opener || opener == this) return;
    const QRect over = opener->frameGeometry();
    move(over.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// Moves the frame onto the screen it lies on; the top left corner wins when
// the window is larger than the screen. Before the window is shown its
// frame is not known yet: the frame of a window already shown stands in for
// it, and the place is taken as the frame's. Once the window manager has
// framed the window it is checked again and then left where it is.
void Form::KeepFrameOnScreen() {
    const QScreen* on = screen();
    if (!on || isMinimized() || isMaximized()) return;
    const QMargins own = isVisible() ? DrawnFrameMargins(*this) : QMargins();
    const bool framed = !own.isNull();
    if (isVisible() && (!keepOnScreen_ || !framed)) return;
    const bool created = testAttribute(Qt::WA_WState_Created);
    const QMargins margins = framed ? own : FrameMarginsOfShownWindows();
    const QRect area = on->availableGeometry();
    if (framed) ShrinkFrameToArea(area, own);
    // A window the program placed keeps its place while the manager frames
    // and settles it: meanwhile the window system can report a passing place
    // (the window at the corner of a frame not yet moved to its place).
    QRect inner = geometry();
    if (framed && placed_ && (settling_ || !settleStarted_)) inner.moveTopLeft(*placed_);
    const QRect frame = created ? inner.marginsAdded(margins) : QRect(pos(), size().grownBy(margins));
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (isVisible()) {
        keepOnScreen_ = false;
        SettleForAMoment();
    }
    if (x != frame.left() || y != frame.top() || inner.topLeft() != geometry().topLeft())
        MoveFrameTo(*this, QPoint(x, y));
}

// A window sized to the screen before its frame was drawn is too large by
// its frame once framed: a sizable window is made smaller until its frame
// fits (never below its least size).
void Form::ShrinkFrameToArea(const QRect& area, const QMargins& margins) {
    if (minimumSize() == maximumSize()) return;
    const QSize room = area.size().shrunkBy(margins);
    const QSize fitting = size().boundedTo(room).expandedTo(minimumSize());
    if (fitting != size()) resize(fitting);
}

// A window placed by its inner corner before the window manager framed it
// can have its title bar pushed above the screen (or its border left of
// it) once framed, out of the player's reach. Where only the frame's
// decoration has left the screen, the frame is moved back onto it when the
// window system moves the window or activates it.
void Form::KeepDecorationOnScreen() {
    const QScreen* on = screen();
    if (!on || !isVisible() || isMinimized() || isMaximized()) return;
    const QMargins margins = DrawnFrameMargins(*this);
    if (margins.isNull()) return;
    const QRect inner = geometry();
    const QRect frame = inner.marginsAdded(margins);
    const QRect area = on->availableGeometry();
    const bool pokesLeft = frame.left() < area.left() && inner.left() >= area.left();
    const bool pokesAbove = frame.top() < area.top() && inner.top() >= area.top();
    if (!pokesLeft && !pokesAbove) return;
    MoveFrameTo(*this, QPoint(pokesLeft ? area.left() : frame.left(), pokesAbove ? area.top() : frame.top()));
}

void Form::KeepFrameOnScreenWhileFraming() {
    if (keepOnScreen_) KeepFrameOnScreen();
}

// The manager can still move a framed window while it settles it (Qt hears
// of the place it gave a moment later): for a short while after the frame
// was first seen, a move from the window system is checked again, until the
// program places or sizes the window itself.
void Form::SettleForAMoment() {
    constexpr int kSettleMs = 1000;
    if (settleStarted_) return;
    settleStarted_ = settling_ = true;
    QTimer::singleShot(kSettleMs, this, [this, shown = timesShown_] {
        if (shown == timesShown_) settling_ = false;
    });
}

void Form::MoveFrameOntoScreen() {
    const std::optional<QRect> room = ScreenRoom(*this);
    if (!room || !isVisible() || isMinimized() || isMaximized()) return;
    const QRect frame = geometry().marginsAdded(FrameMargins());
    const int x = std::max(room->left(), std::min(frame.left(), room->right() + 1 - frame.width()));
    const int y = std::max(room->top(), std::min(frame.top(), room->bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) MoveFrameTo(*this, QPoint(x, y));
}

void Form::Move(int left, int top) {
    settling_ = false;
    MoveFrameTo(*this, QPoint(TwipsToPixels(left), TwipsToPixels(top)));
}

void Form::Move(int left, int top, int width, int height) {
    Move(left, top);
    SetWidth(width);
    SetHeight(height);
}

WindowState Form::State() const {
    if (isMinimized()) return WindowState::Minimized;
    if (isMaximized()) return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetState(WindowState state) {
    Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowState::Minimized) states |= Qt::WindowMinimized;
    if (state == WindowState::Maximized) states |= Qt::WindowMaximized;
    setWindowState(states);
}

void Form::SetTopMost(bool topMost) {
    ChangeWindowFlags(topMost ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
}

void Form::ChangeWindowFlags(Qt::WindowFlags flags, const std::function<void()>& beforeShowing) {
    const bool visible = isVisible();
    const QPointer<Form> worksIn = visible ? ActivationReturn::ProgramsActive() : nullptr;
    setWindowFlags(flags);
    if (beforeShowing) beforeShowing();
    if (!visible || isVisible()) return;  // flags that were already set leave the window shown
    if (worksIn == this) {
        show();
    } else {
        ShowWithoutActivating();
    }
    if (worksIn && worksIn->isVisible()) ActivationReturn::ShownAgain(*worksIn);
}

// Shows the window without asking for the activation (on X, a user time of
// 0, which tells the window manager not to focus it).
void Form::ShowWithoutActivating() {
    const bool before = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

// A window that lays itself out again as it shows (a screen whose text size
// changed while it was hidden) can grow past the place fitted to its size
// before: it is fitted again by the size it is shown at.
void Form::ShowFittedBySizeShown() {
    const QSize fitted = size();
    show();
    if (size() != fitted) MoveFrameOntoScreen();
}

void Form::Show(ShowMode mode) {
    if (unloaded_) return;
    PlaceOverOpener();
    KeepFrameOnScreen();
    activation_.Shown(*this);
    if (mode == ShowMode::Modeless || modalLoop_) {
        ShowFittedBySizeShown();
        raise();
        activateWindow();
        return;
    }
    QPointer<Form> self(this);
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    ShowFittedBySizeShown();
    raise();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    NestedLoopScope nested;
    loop.exec(QEventLoop::DialogExec);
    if (!self) return;
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
}

void Form::Hide() {
    activation_.Closing(*this);
    hide();
}

bool Form::Unload(UnloadMode mode) {
    if (unloaded_) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    activation_.Closing(*this);
    unloaded_ = true;
    CloseChildDialogs(*this);
    hide();
    EndModalLoop();
    DetachDefault();
    DeleteWhenNoHandlerRunsEvents(this);
    return true;
}

void Form::EndModalLoop() {
    if (modalLoop_) modalLoop_->exit();
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate: {
        activation_.Activated();
        if (keepOnScreen_) KeepFrameOnScreen();
        else KeepDecorationOnScreen();
        ActivationHandlerScope handler;
        if (!unloaded_) Form_Activate();
        break;
    }
    case QEvent::WindowDeactivate: {
        ActivationHandlerScope handler;
        if (!unloaded_) Form_Deactivate();
        break;
    }
    case QEvent::DeferredDelete:
        if (ActivationHandlerScope::KeepsDeletionOf(*this)) return true;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (event->type() == QEvent::Move && !event->spontaneous() && isVisible())
            placed_ = geometry().topLeft();  // the program moved it
        if (settling_ && event->spontaneous()) keepOnScreen_ = true;
        if (keepOnScreen_) KeepFrameOnScreen();
        else if (event->type() == QEvent::Move && event->spontaneous()) KeepDecorationOnScreen();
        break;
    case QEvent::Paint:  // the first paint usually follows the framing; nothing is moved or sized within it
        if (keepOnScreen_) QMetaObject::invokeMethod(this, &Form::KeepFrameOnScreenWhileFraming, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        keepOnScreen_ = settling_ = false;
        break;
    case QEvent::WindowStateChange: {
        // Minimising or restoring from minimised keeps the size, so no resize
        // event comes; the window still hears of it through Form_Resize.
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (loaded_ && !unloaded_ && ((old & Qt::WindowMinimized) || isMinimized())) Form_Resize();
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box unloads the window unless a handler cancels.
    event->ignore();
    const auto closeBox = [this] { Unload(UnloadMode::ControlMenu); };
    if (CloseWaitsForHandlers && !IsModalShowing() && HeldForMainLoop(*this, closeBox)) return;
    closeBox();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loaded_ && !unloaded_) Form_Resize();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) EndModalLoop();
}

bool HeldForMainLoop(Form& window, std::function<void()> work) {
    if (!HandlerRunsEvents()) return false;
    RunAtMainLoop([form = QPointer<Form>(&window), work = std::move(work)] {
        if (form && !form->IsUnloaded()) work();
    });
    return true;
}

EndProgramHandler SetEndProgramHandler(EndProgramHandler handler) {
    EndProgramHandler previous = std::move(EndHandler());
    EndHandler() = std::move(handler);
    return previous;
}

void EndProgram(int exitCode) {
    if (EndHandler()) {
        EndHandler()(exitCode);
        return;
    }
    RunEndActions();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

}  // namespace vk::platform
