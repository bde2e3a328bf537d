/*
 * Reduces the requested folders to one sorted list of full paths, then locks them one after
 * another in that order. Each is first tried without waiting; when that fails, the caller is told
 * and a waiting try follows. The locks gathered so far live in the result object, so giving up
 * midway releases them.
 */
#include "store/folder_locks.h"

#include <algorithm>
#include <system_error>

namespace vk {

namespace fs = std::filesystem;

std::vector<fs::path> FolderLockOrder(const std::vector<fs::path>& folders) {
    std::vector<fs::path> order;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::path full = fs::weakly_canonical(folder, ec);
        if (ec) full = fs::absolute(folder, ec).lexically_normal();
        if (!full.has_filename()) full = full.parent_path();  // "a/b/" is "a/b"
        order.push_back(std::move(full));
    }
    std::sort(order.begin(), order.end());
    // unique drops neighbouring repeats alone, so the sort must come first.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    return order;
}

std::optional<FolderLocks> FolderLocks::Take(const std::vector<fs::path>& folders, std::string& error,
                                             std::chrono::milliseconds wait,
                                             const std::function<void(const fs::path&)>& beforeWaiting) {
    FolderLocks locks;
    for (const fs::path& folder : FolderLockOrder(folders)) {
        // A folder that is not there holds no set to guard.
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        // A first try without waiting tells whether another run holds it.
        std::string busy;
        auto lock = FolderLock::Take(folder, busy, std::chrono::milliseconds(0));
        if (!lock) {
            locks.waited_ = true;
            if (beforeWaiting) beforeWaiting(folder);
            // The wait starts anew for each folder: two busy folders at 10000 ms each can take 20
            // seconds.
            lock = FolderLock::Take(folder, error, wait);
        }
        if (!lock) return std::nullopt;
        locks.locks_.push_back(std::move(*lock));
    }
    return locks;
}

}  // namespace vk
