// The folders of game slot 1 in a test's temporary folder, made the
// session's: the program folder with the slot's work folder and the picture
// folder in it, and a race link socket of the test's own, so that test
// programs running side by side do not meet.
#pragma once

#include <QByteArray>

#include <filesystem>

#include "shell/ui/race_link.h"
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk::test {

struct SlotFolders {
    std::filesystem::path program;
    std::filesystem::path game;
};

inline SlotFolders UseSlotFolders(TempDir& dir) {
    const SlotFolders folders{dir.makeDir("program"), dir.makeDir("program/KRWORK1")};
    Session& session = CurrentSession();
    session.programFolder = folders.program;
    session.gameFolder = folders.game;
    session.currentSlot = 1;
    session.pictureFolder = dir.makeDir("program/bmp");
    qputenv(kLinkPathVariable, QByteArray::fromStdString((folders.program / "link").string()));
    return folders;
}

}  // namespace vk::test
