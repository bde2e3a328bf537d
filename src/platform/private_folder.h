// Folders for the program's local sockets that only the current user can
// reach: a folder that another user made first (or one anybody may enter)
// would hand that user what other programs send to this one.
#pragma once

#include <string>

namespace vk::platform {

// Why `folder` is not a folder of this user's alone (not a real folder, a
// link, another user's, open to the group or to others); empty when it is.
std::string PrivateFolderProblem(const std::string& folder);

// "<tempFolder>/vorkand-<uid>", made with mode 0700 when missing. Refused
// (an empty path, the reason in `problem` when asked) when what stands there
// is not a folder of this user's alone; it is then left as it is.
std::string PrivateTempFolder(const std::string& tempFolder, std::string* problem = nullptr);

// The folder for the program's local sockets: `runtimeFolder` (the user's
// runtime folder; may be empty) when it is a folder of this user's alone,
// else PrivateTempFolder(tempFolder). A runtime folder shared with others
// is never used and never changed. Empty (the reason in `problem` when
// asked) when neither will do.
std::string PrivateSocketFolder(const std::string& runtimeFolder, const std::string& tempFolder,
                                std::string* problem = nullptr);

}  // namespace vk::platform
