// Records the help topics the windows ask for, through the help viewer the
// program's help calls reach; the previous viewer and help file come back at
// the end of its scope.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/sound.h"
#include "support/temp_dir.h"

namespace vk::test {

class HelpTopicRecorder : public HelpViewer {
public:
    HelpTopicRecorder() : previousHelp_(Sound().Help), previousFile_(Sound().HelpFile) {
        Sound().HelpFile = dir_.path() / kHelpFileName;
        std::ofstream(Sound().HelpFile) << "help";
        Sound().Help = this;
    }
    ~HelpTopicRecorder() override {
        Sound().Help = previousHelp_;
        Sound().HelpFile = previousFile_;
    }
    HelpTopicRecorder(const HelpTopicRecorder&) = delete;
    HelpTopicRecorder& operator=(const HelpTopicRecorder&) = delete;

    void Sync(const std::filesystem::path&) override {}
    void Command(const std::filesystem::path&, std::int32_t, std::int32_t topic) override { topics.push_back(topic); }
    void ReportMissing(const std::filesystem::path&) override {}

    std::vector<std::int32_t> topics;

private:
    TempDir dir_;
    HelpViewer* previousHelp_;
    std::filesystem::path previousFile_;
};

}  // namespace vk::test
