// The help file shown by the desktop's default viewer for its kind of file.
// A missing help file is reported in a message box.
#pragma once

#include "shell/sound.h"

namespace vk::platform {

class DesktopHelp : public HelpViewer {
public:
    void Sync(const std::filesystem::path& helpFile) override;
    void Command(const std::filesystem::path& helpFile, std::int32_t command, std::int32_t data) override;
    void ReportMissing(const std::filesystem::path& helpFile) override;
};

}  // namespace vk::platform
