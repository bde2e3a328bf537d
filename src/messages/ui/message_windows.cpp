#include "messages/ui/message_windows.h"

#include "messages/ui/message_ops.h"
#include "platform/operations.h"
#include "shell/race_summary.h"
#include "store/session.h"

namespace vk {

frmReadMess::frmReadMess()
    : FlaggedWindow(
          {.name = "frmReadMess", .caption = "Read Messages", .screen = Screen::MessageReader, .slot = kSlotReadMess}) {
    lstCategories = new platform::ListBox(this, "lstCategories");
    lstCategories->setGeometry(10, 10, 230, 180);
    cmdRefresh = new platform::CommandButton(this, "cmdRefresh", "&Refresh");
    cmdRefresh->setGeometry(250, 10, 100, 30);
    QObject::connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
}

void frmReadMess::cmdRefresh_Click() {
    const Session& session = CurrentSession();
    const std::int16_t count = ReadCountWord(session.gameFolder, "MDATA" + std::to_string(session.race) + ".DAT");
    lstCategories->Clear();
    lstCategories->AddItem(QStringLiteral("All messages (%1)").arg(count));
}

frmSendMess::frmSendMess()
    : FlaggedWindow({.name = "frmSendMess", .caption = "Write Message", .screen = Screen::MessageEditor,
                     .slot = kSlotSendMess, .close = CloseAction::Hide}) {}

frmNote::frmNote()
    : FlaggedWindow({.name = "frmNote", .caption = "Planet Note", .screen = Screen::PlanetNote, .slot = kSlotNote}) {}

frmNoteS::frmNoteS()
    : FlaggedWindow({.name = "frmNoteS", .caption = "Ship Note", .screen = Screen::ShipNote, .slot = kSlotNoteS}) {}

namespace messages {

void ShowMessageReader() {
    VK_OVERRIDABLE(ShowMessageReader);
    frmReadMess& reader = frmReadMess::Default();
    reader.Show();
    reader.cmdRefresh->Press();
    MarkOpen(Screen::MessageReader);
}

void ShowMessageEditor() {
    VK_OVERRIDABLE(ShowMessageEditor);
    MarkOpen(Screen::MessageEditor);
    frmSendMess::Default().Show();
}

// Least form: the window shows no note text yet.
void ShowNoteWindow(std::int16_t planetId) {
    VK_OVERRIDABLE(ShowNoteWindow, planetId);
    frmNote& note = frmNote::Default();
    note.NoteOf = planetId;
    note.Show();
    MarkOpen(Screen::PlanetNote);
}

// Least form: the window shows no note text yet, so there is nothing to save.
void ShowShipNoteWindow(std::int16_t shipId) {
    VK_OVERRIDABLE(ShowShipNoteWindow, shipId);
    frmNoteS& note = frmNoteS::Default();
    note.NoteOf = shipId;
    note.Show();
    note.raise();
    MarkOpen(Screen::ShipNote);
}

const operations::Registration kOperations{VK_OPERATION(ShowMessageReader), VK_OPERATION(ShowMessageEditor),
                                           VK_LEAST_FORM(ShowNoteWindow), VK_LEAST_FORM(ShowShipNoteWindow)};

}  // namespace messages
}  // namespace vk
