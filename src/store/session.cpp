/*
 * Keeps the program's one Session and one set of notification hooks as function-local statics,
 * each built on first use. Warnings, beeps, event pumping and sound effects go to the hooks set
 * last; an unset hook makes the call do nothing, except that a warning then goes to stderr.
 */
#include "store/session.h"

#include <cstdio>

#include "store/notify.h"

namespace vk {

Session& CurrentSession() {
    static Session session;
    return session;
}

namespace {

NotifyHooks& Hooks() {
    static NotifyHooks hooks;
    return hooks;
}

}  // namespace

NotifyHooks SetNotifyHooks(NotifyHooks hooks) {
    // Taken before the overwrite, so the caller can put the old set back.
    NotifyHooks previous = Hooks();
    Hooks() = std::move(hooks);
    return previous;
}

void ShowWarning(const std::string& text) {
    if (Hooks().warning) Hooks().warning(text);
    else std::fprintf(stderr, "warning: %s\n", text.c_str());
}

std::string CannotWriteText(const std::vector<std::string>& fileNames) {
    if (fileNames.size() == 1) return fileNames.front() + " cannot be written. Changes to it are not kept.";
    std::string list;
    for (const auto& name : fileNames) list += (list.empty() ? "" : ", ") + name;
    return "These files cannot be written. Changes to them are not kept: " + list + ".";
}

void Beep() {
    if (Hooks().beep) Hooks().beep();
}

void PumpEvents() {
    if (Hooks().pumpEvents) Hooks().pumpEvents();
}

void PlaySoundEffect(int slot) {
    if (Hooks().soundEffect) Hooks().soundEffect(slot);
}

}  // namespace vk
