// Folders for the program's local sockets that only the current user can
// reach and that no other user can take first: a folder that another user
// made (or one anybody may enter) would hand that user what other programs
// send to this one, or hide a running copy from a later start.
#pragma once

#include <cstddef>
#include <string>

namespace vk::platform {

// The longest name the program gives a socket in its socket folder: the
// single-copy socket's "vorkand-<uid>-<24 hex digits>" with a ten-digit uid.
inline constexpr std::size_t kLongestSocketName = 43;

// The places where the program may keep its sockets, as the environment
// names them.
struct SocketPlaces {
    std::string runtimeFolder;  // $XDG_RUNTIME_DIR; may be empty
    std::string stateFolder;    // $XDG_STATE_HOME, else $HOME/.local/state; empty without a home
    std::string tempFolder;     // $TMPDIR, else /tmp
};

// The places that this process's environment names (only absolute paths
// count; the home folder from the user database when $HOME is not set).
SocketPlaces SocketPlacesFromEnvironment();

// True when a socket of kLongestSocketName bytes in `folder` has a path
// short enough for a local socket's address.
bool SocketFitsIn(const std::string& folder);

// Why `folder` is not a folder of this user's alone (not a real folder, a
// link, another user's, open to the group or to others); empty when it is.
std::string PrivateFolderProblem(const std::string& folder);

// The folder for the program's local sockets, found the same way by every
// start of this user, and one that no other user can make first or
// replace (every folder above it is this user's or the system's, and only
// they may change it, bar a sticky folder's own entries):
//  1. `runtimeFolder` when it is a folder of this user's alone;
//  2. else "<stateFolder>/vorkand", made with mode 0700 (and the folders
//     above it that are missing, with mode 0700 too);
//  3. else a folder "vorkand-<uid>-XXXXXX" of this user's alone in the
//     temporary folder (or in /tmp when the temporary folder's path is too
//     long): the one with the first name when there are several, else a new
//     one with a name nobody can foresee. One that another user made with
//     such a name is passed over.
// Each is passed over when a socket's path in it would be too long (see
// SocketFitsIn). A folder that stands there and is not a folder of this
// user's alone is never used and never changed. Empty (the reasons in
// `problem` when asked) when none will do.
std::string PrivateSocketFolder(const SocketPlaces& places, std::string* problem = nullptr);

// PrivateSocketFolder of the places this process's environment names: the
// one rule that the single-copy socket and the race link follow.
std::string SocketFolder(std::string* problem = nullptr);

}  // namespace vk::platform
