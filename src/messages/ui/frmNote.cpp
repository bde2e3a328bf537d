/*
 * Runs the planet note and ship note windows, which edit one note at a time and save it without
 * asking. The show operations put an id into a window's tag and press its hidden load button,
 * which fills the text boxes and the number box. The window's id member names the note on show,
 * and saving writes the boxes to that id. So the old note has to be saved before another id is
 * shown; typing a new number, reopening, closing and unloading all save first. A successful save
 * also refreshes the note markers of other open screens.
 */
#include "messages/ui/frmNote.h"

#include <QHBoxLayout>
#include <QValidator>
#include <QVBoxLayout>

#include "messages/notes.h"
#include "messages/ui/message_ops.h"
#include "messages/ui/message_window_parts.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notes_auto.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

using platform::CommandButton;
using platform::FromAnsi;
using platform::ToAnsi;

CommandButton* Button(QWidget* parent, const char* name, const char* caption) {
    return new CommandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
}

// A note line as wide as its longest text, taking what its field holds.
platform::TextBox* NoteBox(QWidget* parent, const char* name, int columns, int maxLength) {
    auto* t = new platform::TextBox(parent, QString::fromLatin1(name));
    platform::TakeOnlyStorableText(*t, maxLength);
    t->setMinimumWidth(messageui::TextColumnsWidth(*t, columns));
    return t;
}

// The number box takes only an id of a note (1..last): a key or paste that
// would make it hold anything else is refused, so the box shows the id of
// the note shown. An emptied box waits for the next id while the player
// types on, and shows the id of the note again when the player leaves it or
// presses Return.
class NoteIdValidator : public QValidator {
public:
    // `shown` is kept by reference, so fixup() gives the id on show at that moment and not the one
    // from construction. The referenced member must last as long as the validator is used.
    NoteIdValidator(QObject* parent, const std::int16_t& shown, int last)
        : QValidator(parent), shown_(shown), last_(last) {}
    // Qt refuses an edit judged Invalid and lets an Intermediate one stand. With last 500, the
    // final digit of "501" is refused and the box keeps "50"; "0" is refused as well.
    State validate(QString& text, int&) const override {
        if (ParseNoteId(text.toStdString(), last_)) return Acceptable;
        return text.trimmed().isEmpty() ? Intermediate : Invalid;
    }
    // Qt calls this when the box is left or Return is pressed while its text is not Acceptable,
    // here when it is blank.
    void fixup(QString& text) const override { text = QString::number(shown_); }

private:
    const std::int16_t& shown_;
    int last_;
};

platform::TextBox* NumberBox(QWidget* parent, const std::int16_t& shown, int last) {
    auto* t = new platform::TextBox(parent, QStringLiteral("txtNumber"));
    // The box is the validator's parent and so deletes it.
    t->setValidator(new NoteIdValidator(t, shown, last));
    t->setMaximumWidth(messageui::TextColumnsWidth(*t, 4));
    return t;
}

// The note boxes above, the number box and the buttons below.
void LayOut(QWidget& window, std::initializer_list<QWidget*> notes, QWidget* number,
            std::initializer_list<QWidget*> buttons, QWidget* close) {
    auto* row = new QHBoxLayout;
    row->addWidget(number);
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    row->addStretch();
    row->addWidget(close);
    // Constructed on the window, this becomes its layout. The stretches on both sides of the
    // buttons keep them between the number box at the left and Close at the right.
    auto* whole = new QVBoxLayout(&window);
    for (QWidget* n : notes) whole->addWidget(n);
    whole->addLayout(row);
}

RandomAccessFile& NotesFile() { return CurrentRecords().slots[DataSlot::Notes]; }

// The number box shows the id of the note shown, without raising its change.
void ShowNumber(platform::TextBox& box, int id, bool& guard) {
    // Setting the text raises Change, which would save and load the note again; the handlers
    // return at once while the guard is set.
    guard = true;
    box.SetText(QString::number(id));
    guard = false;
}

// Escape goes through the Close button, so it saves the edits and does not discard them. Setting
// the key code to 0 marks the key as used.
bool Escape(int& keyCode, CommandButton& close) {
    if (keyCode != platform::vbKeyEscape) return false;
    keyCode = 0;
    close.Press();
    return true;
}

}  // namespace

// --- planet notes ------------------------------------------------------------------

frmNote::frmNote()
    : FlaggedWindow({.name = "frmNote", .caption = "Planet Note", .screen = Screen::PlanetNote, .slot = kSlotNote}) {
    // Lets the window see keys before its boxes do, so Escape works while the player is typing.
    KeyPreview = true;
    const int line = static_cast<int>(kPlanetNoteLineLength);
    txtNote = NoteBox(this, "txtNote", 60, line);
    txtNote2 = NoteBox(this, "txtNote2", 60, line);
    // The validator refers to PlanetId itself, so later changes of the id reach it without further
    // calls.
    txtNumber = NumberBox(this, PlanetId, kNotePlanetLast);
    cmdClear1 = Button(this, "cmdClear1", "Clear &1");
    cmdClear2 = Button(this, "cmdClear2", "Clear &2");
    cmdSave = Button(this, "cmdSave", "Save");
    cmdLoadP = Button(this, "cmdLoadP", "LoadP");
    // The load button is no control for the player: ShowNoteWindow presses it from code.
    cmdLoadP->hide();
    LayOut(*this, {txtNote, txtNote2}, txtNumber, {cmdClear1, cmdClear2, cmdSave}, cmdClose);
    connect(cmdLoadP, &QPushButton::clicked, this, &frmNote::cmdLoadP_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmNote::cmdSave_Click);
    // The clear buttons empty a box on screen; the file changes at the next save.
    connect(cmdClear1, &QPushButton::clicked, this, [this] { txtNote->clear(); });
    connect(cmdClear2, &QPushButton::clicked, this, [this] { txtNote2->clear(); });
    connect(txtNumber, &platform::TextBox::Change, this, &frmNote::txtNumber_Change);
}

void frmNote::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmNote::Form_Unload(int& cancel) {
    // Saves while the boxes still hold the text, so a window unloaded without its Close button
    // keeps the edits too.
    cmdSave_Click();
    FlaggedWindow::Form_Unload(cancel);
}

bool frmNote::Form_KeyDown(int& keyCode, int) { return Escape(keyCode, *cmdClose); }

// Replaces the boxes without saving them, so callers save the old note first. From here on a save
// goes to the new id.
void frmNote::ShowPlanet(int id) {
    PlanetId = static_cast<std::int16_t>(id);
    SetCaption(FromAnsi(PlanetNoteCaption(GetPlanetName(id), id)));
    const PlanetNote note = LoadPlanetNote(NotesFile(), id);
    txtNote->SetText(FromAnsi(note.line1));
    txtNote2->SetText(FromAnsi(note.line2));
}

void frmNote::cmdLoadP_Click() {
    Show();
    const int id = NoteIdFromTag(Tag.toStdString(), CurrentRecords().CurrentPlanetId);
    ShowPlanet(id);
    // Comes after ShowPlanet and under the guard, so the number does not start a second load.
    ShowNumber(*txtNumber, id, numberGuard_);
}

void frmNote::cmdSave_Click() {
    const auto hasNote = SavePlanetNote(NotesFile(), PlanetId, ToAnsi(txtNote->Text()), ToAnsi(txtNote2->Text()));
    // Nothing was written, so the index and the markers keep their state.
    if (!hasNote) return;
    MarkPlanetNote(CurrentNotesAuto().PlanetNoteIndex, PlanetId, *hasNote);
    // The other screens show the current planet, so a note saved for another planet changes the
    // index but not their markers.
    if (PlanetId == CurrentRecords().CurrentPlanetId) {
        if (IsOpen(Screen::Planet)) planets::ShowPlanetNoteMarker(*hasNote);
        if (IsOpen(Screen::Starbase)) starbases::ShowBaseNoteMarker(*hasNote);
    }
    shell::FollowOrder();
}

// Acts on each valid number while it is typed. Entering 12 in an emptied box first saves the old
// note and shows planet 1, then saves that note and shows planet 12. A blank box leaves the shown
// note alone.
void frmNote::txtNumber_Change() {
    if (numberGuard_) return;
    const auto id = ParseNoteId(txtNumber->Text().toStdString(), kNotePlanetLast);
    if (!id) return;
    cmdSave_Click();
    ShowPlanet(*id);
}

void frmNote::cmdClose_Click() {
    // Saved here before the window is marked as unloaded.
    cmdSave_Click();
    MarkUnloaded(Screen::PlanetNote);
    Unload();
    RequestChartRedraw();
}

// --- ship notes ------------------------------------------------------------------------

frmNoteS::frmNoteS()
    : FlaggedWindow({.name = "frmNoteS", .caption = "Ship Note", .screen = Screen::ShipNote, .slot = kSlotNoteS}) {
    KeyPreview = true;
    txtNote = NoteBox(this, "txtNote", 50, static_cast<int>(kNoteSize));
    txtNumber = NumberBox(this, ShipId, kNoteShipLast);
    cmdClear = Button(this, "cmdClear", "C&lear");
    cmdSave = Button(this, "cmdSave", "Save");
    cmdLoad = Button(this, "cmdLoad", "Load");
    cmdLoad->hide();
    LayOut(*this, {txtNote}, txtNumber, {cmdClear, cmdSave}, cmdClose);
    connect(cmdLoad, &QPushButton::clicked, this, &frmNoteS::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmNoteS::cmdSave_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] { txtNote->clear(); });
    connect(txtNumber, &platform::TextBox::Change, this, &frmNoteS::txtNumber_Change);
}

void frmNoteS::Form_Load() {
    FlaggedWindow::Form_Load();
    Shell().Dialog.PickedId = 0;
    Show();
    // Puts the cursor in the text, so typing does not land in the number box and switch ships.
    txtNote->setFocus();
}

void frmNoteS::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmNoteS::Form_Unload(int& cancel) {
    cmdSave_Click();
    FlaggedWindow::Form_Unload(cancel);
}

bool frmNoteS::Form_KeyDown(int& keyCode, int) { return Escape(keyCode, *cmdClose); }

void frmNoteS::ShowShip(int id) {
    ShipId = static_cast<std::int16_t>(id);
    SetCaption(FromAnsi(ShipNoteCaption(id)));
    txtNote->SetText(FromAnsi(LoadShipNote(NotesFile(), id)));
}

void frmNoteS::cmdLoad_Click() {
    if (!IsOpen(Screen::ShipNote)) Show();
    MarkOpen(Screen::ShipNote);
    const int id = NoteIdFromTag(Tag.toStdString(), CurrentRecords().CurrentShipId);
    // The tag serves for one load; left in place, it would override the current ship the next
    // time.
    Tag.clear();
    ShowShip(id);
    ShowNumber(*txtNumber, id, numberGuard_);
}

// Unlike planet notes, ship notes have no index to update here, just the marker of an open ship
// screen showing the same ship.
void frmNoteS::cmdSave_Click() {
    const auto hasNote = SaveShipNote(NotesFile(), ShipId, ToAnsi(txtNote->Text()));
    if (!hasNote) return;
    if (ShipId == CurrentRecords().CurrentShipId && IsOpen(Screen::Ship)) ships::ShowShipNoteMarker(*hasNote);
    shell::FollowOrder();
}

void frmNoteS::txtNumber_Change() {
    if (numberGuard_) return;
    const auto id = ParseNoteId(txtNumber->Text().toStdString(), kNoteShipLast);
    if (!id) return;
    // Must precede ShowShip, which overwrites both ShipId and the text.
    cmdSave_Click();
    ShowShip(*id);
}

void frmNoteS::cmdClose_Click() {
    cmdSave_Click();
    MarkUnloaded(Screen::ShipNote);
    RequestChartRedraw();
    Unload();
}

// --- operations ---------------------------------------------------------------------------

namespace messages {

// The id goes into the window's tag for its load button; an open window
// first saves the note it shows.
void ShowNoteWindow(std::int16_t planetId) {
    VK_OVERRIDABLE(ShowNoteWindow, planetId);
    const bool open = IsOpen(Screen::PlanetNote);
    frmNote& note = frmNote::Default();
    // Saves the note on show before the load replaces it. A window that was not open has no edits
    // to keep.
    if (open) note.cmdSave->Press();
    note.Tag = QString::number(planetId);
    // The tag has to be set before this press and is cleared after it, because cmdLoadP_Click
    // reads it but leaves it. An id of 0 makes the window fall back to the current planet.
    note.cmdLoadP->Press();
    note.Tag.clear();
    MarkOpen(Screen::PlanetNote);
}

void ShowShipNoteWindow(std::int16_t shipId) {
    VK_OVERRIDABLE(ShowShipNoteWindow, shipId);
    const bool open = IsOpen(Screen::ShipNote);
    frmNoteS& note = frmNoteS::Default();
    if (open) note.cmdSave->Press();
    note.Tag = QString::number(shipId);
    // cmdLoad_Click clears the tag and marks the screen open itself, so neither step follows here
    // as it does for planets.
    note.cmdLoad->Press();
    note.raise();
}

const operations::Registration kNoteOperations{VK_OPERATION(ShowNoteWindow), VK_OPERATION(ShowShipNoteWindow)};

}  // namespace messages
}  // namespace vk
