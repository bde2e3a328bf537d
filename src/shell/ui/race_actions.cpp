/*
 * Builds a companion tool's start from the session's folders and race, then launches it detached;
 * when no start can be built, nothing is launched.
 */
#include "shell/ui/race_actions.h"

#include "platform/detached_start.h"
#include "shell/race_summary.h"
#include "store/session.h"

namespace vk {

bool StartCompanionTool(const std::string& tool) {
    const Session& session = CurrentSession();
    const auto start = CompanionToolStart(session.programFolder, tool, session.gameFolder, session.race);
    if (!start) return false;
    return platform::StartDetached({start->program, start->arguments, session.programFolder});
}

}  // namespace vk
