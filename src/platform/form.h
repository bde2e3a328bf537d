// The base of every window: one default instance per window class, loaded on
// first use and unloaded explicitly, with the window events the windows
// handle (load, query-unload, unload, activate, deactivate, resize, key down,
// key press with key preview), a Tag, modal and modeless showing, placement
// in twips and the window state.
//
// A window class derives from FormClass<itself> and builds its controls in
// its constructor; FormClass<frmX>::Default() loads it (constructor, then
// Form_Load) when it is first used. Unload() runs Form_QueryUnload and
// Form_Unload, hides the window and forgets the default instance, so the
// next Default() loads a fresh one.
#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/activation_return.h"
#include "platform/main_loop_queue.h"

class QEventLoop;

namespace vk::platform {

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class ShowMode { Modeless = 0, Modal = 1 };

// Why a window is being unloaded, as Form_QueryUnload is told.
enum class UnloadMode { ControlMenu = 0, Code = 1, AppWindows = 2, TaskManager = 3, OwnerForm = 5 };

// Key codes of Form_KeyDown (letters and digits are their upper-case
// character codes, 'A' = 65, '0' = 48).
enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110,
    vbKeyDivide = 111, vbKeyF1 = 112,
};
// Shift state bits of Form_KeyDown.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name);
    ~Form() override;

    QString Tag;
    bool KeyPreview = false;  // key events reach Form_KeyDown/Form_KeyPress before the control
    // For a window whose unloading takes other windows or the race's files
    // with it: its close box, pressed while a handler lets events run (a
    // screen's load), unloads it once that handler has returned, as a held
    // Back does (main_loop_queue.h). Shown modal, it closes at once.
    bool CloseWaitsForHandlers = false;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetBackColor(const QColor& color);

    // The outer window in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    // The margins of the window's frame in pixels: those drawn, or those it
    // will get once the window manager frames it.
    QMargins FrameMargins() const;
    // The client area in pixels.
    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }

    WindowState State() const;
    void SetState(WindowState state);

    // Keeps the window above the program's other windows (tool bars, panels).
    void SetTopMost(bool topMost);
    // Changes the window's flags. The window system hides a shown window to
    // change them: it is shown again (`beforeShowing`, run after the change,
    // comes first), and the program's active window (this one or another)
    // stays the active one. Make one change for all of a switch's flags: a
    // window manager still taking on the window shown by a first change can
    // lose it when a second one hides and shows it again at once.
    void ChangeWindowFlags(Qt::WindowFlags flags, const std::function<void()>& beforeShowing = {});
    // Moves a shown window that the program grew so that its frame lies on
    // the screen again, as far as it fits.
    void MoveFrameOntoScreen();

    // Modeless: shows the window and returns. Modal: shows it and returns
    // when it is hidden or unloaded; other windows take no input meanwhile.
    // An unloaded window is not shown again.
    // A window that was never given a place opens over the window that was
    // active (its opener); every window opens with its frame on the screen.
    // Hidden or unloaded by the player, it leaves the window the player came
    // from active (activation_return.h).
    void Show(ShowMode mode = ShowMode::Modeless);
    void Hide();
    bool IsModalShowing() const { return modalLoop_ != nullptr; }

    // Runs Form_QueryUnload and Form_Unload; when neither cancels, closes the
    // message boxes and dialogs the window is the parent of, hides the
    // window, forgets the default instance and deletes the window once the
    // event loop is back and no handler lets events run (main_loop_queue.h):
    // a handler of the window below a pump finds it unloaded, never freed.
    // Returns false when cancelled.
    bool Unload(UnloadMode mode = UnloadMode::Code);
    bool IsUnloaded() const { return unloaded_; }

    // Runs Form_Load once; FormClass::Default() calls it.
    void Load();

    // After an order given in any window (the shell's FollowOrder): a window
    // that shows an object shows it again as a fresh opening on it would,
    // from the working records. It gives no order, asks nothing, and opens,
    // closes and writes nothing; text the player typed and has not entered
    // stays (FollowOrder keeps it). A window that shows no object leaves it
    // empty.
    virtual void ShowAgain() {}

    // Whether the focus is on a button: Return presses it once the window's
    // key maps leave the key alone, so a window whose Return acts elsewhere
    // (its OK) leaves Return on a button with the focus to that button.
    bool ReturnPressesFocusedButton() const;

    // The key handling of the window, as the keyboard filter calls it: true
    // when the window acted on the key.
    bool RaiseKeyDown(int& keyCode, int shift) { return Form_KeyDown(keyCode, shift); }
    bool RaiseKeyPress(int& keyAscii) { return Form_KeyPress(keyAscii); }

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& cancel, UnloadMode mode) {}
    virtual void Form_Unload(int& cancel) {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}  // also on minimising and restoring
    // The window's key maps. Each returns true when the window acted on the
    // key: the key is then that one action. It never reaches the control
    // with the focus, nor a later handler (one taken on its way down is no
    // key press for the window or the control). A key the window leaves
    // alone goes on to the control; setting the code to 0 swallows it, a
    // changed character is typed in its place. The keys that edit the text
    // of a text box with the focus (text_entry.h) are the box's and never
    // reach these maps.
    virtual bool Form_KeyDown(int& keyCode, int shift) { return false; }
    virtual bool Form_KeyPress(int& keyAscii) { return false; }

    // Forgets the default instance (FormClass overrides it).
    virtual void DetachDefault() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class ActivationReturn;

    void EndModalLoop();
    void ApplyOuterSize();
    void PlaceOverOpener();
    void KeepFrameOnScreen();
    void ShowFittedBySizeShown();
    void ShowWithoutActivating();
    void KeepFrameOnScreenWhileFraming();  // queued from a paint
    void SettleForAMoment();
    void KeepDecorationOnScreen();
    void ShrinkFrameToArea(const QRect& area, const QMargins& margins);

    // Set from showing until the window manager has framed the window: the
    // frame is pulled onto the screen once its size is known.
    bool keepOnScreen_ = false;
    // A moment after the frame was first seen: the manager's own moves are
    // checked again.
    bool settling_ = false;
    bool settleStarted_ = false;
    int timesShown_ = 0;
    // Where the program placed the shown window (its inner corner), when it
    // showed or since moved it; none when the window manager chose the place.
    std::optional<QPoint> placed_;

    // Outer size in pixels asked for while the frame was not known yet.
    int outerWidth_ = -1;
    int outerHeight_ = -1;

    ActivationReturn activation_;
    QEventLoop* modalLoop_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
};

// The default instance of a window class.
template <class T>
class FormClass : public Form {
public:
    using Form::Form;
    ~FormClass() override { FormClass::DetachDefault(); }

    // The default instance, loaded on first use. One unloaded while it
    // loaded (its load let events run) comes back unloaded: it shows no more
    // and goes once no handler lets events run.
    static T& Default() {
        if (Slot()) return *Slot();
        T* loading = new T();
        Slot() = loading;
        loading->Load();
        return *loading;
    }
    static bool IsLoaded() { return Slot() != nullptr; }
    // Unloads the default instance when it is loaded.
    static bool UnloadDefault(UnloadMode mode = UnloadMode::Code) { return !Slot() || Slot()->Unload(mode); }

protected:
    void DetachDefault() override {
        if (Slot() == this) Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* instance = nullptr;
        return instance;
    }
};

// Every window that is loaded, in the order they were loaded.
std::vector<Form*> LoadedForms();

// What must not run below a handler that lets events run (leaving the race,
// unloading windows): while one does, `work` is handed to the main loop,
// where it runs unless the window has been unloaded by then, and the call
// returns true; else it returns false and the caller does the work at once.
bool HeldForMainLoop(Form& window, std::function<void()> work);

// Marks a nested event loop (a modal window, a message box) for as long as
// it runs: a handler lets events run meanwhile (main_loop_queue.h), so an
// unloaded window is not deleted (a child of it may be running that loop,
// or its own code may wait below it on the stack) and a companion's command
// waits; both happen once the outermost handler has returned.
class NestedLoopScope : private HandlerEventsScope {};

// Ends the program at once: no further window handler runs and nothing more
// is saved; only the end actions run (end_actions.h). Tests install a
// handler that records the call and returns.
using EndProgramHandler = std::function<void(int exitCode)>;
EndProgramHandler SetEndProgramHandler(EndProgramHandler handler);
void EndProgram(int exitCode);

}  // namespace vk::platform
