// Number dialog rules and the new-password write.
#include "shell/dialog_values.h"

#include <optional>

#include "store/files.h"
#include "store/gen_record.h"
#include "store/host_settings.h"
#include "store/number_text.h"

namespace vk {

namespace {

// The value of a number text between blanks; nothing when it is none.
std::optional<double> ValueOf(std::string_view text) { return NumberInBox(text); }

}  // namespace

bool IsNumberText(std::string_view text) { return ValueOf(text).has_value(); }

std::string NumberBoxText(std::string_view text) { return IsNumberText(text) ? std::string(text) : "0"; }

std::string LimitNumberText(std::string_view text) {
    const auto value = ValueOf(text);
    if (!value) return "0";
    // Only a value beyond the limit is rewritten: "40000" becomes "32000", while a text within the
    // limits keeps its spelling, exponent and blanks included.
    if (*value > kNumberDialogLimit) return std::to_string(kNumberDialogLimit);
    if (*value < -kNumberDialogLimit) return std::to_string(-kNumberDialogLimit);
    return std::string(text);
}

std::int16_t DialogNumberOf(std::string_view text) {
    const auto value = WholeNumberInBox(text);  // halves to the even number
    if (!value) return 0;
    // The bounds tested are those of the 16-bit result, not the dialog's limit: 32500 comes back
    // as 32500, but 32768 as 32000. Callers can therefore get values beyond kNumberDialogLimit.
    if (*value < -32768 || *value > 32767) return *value < 0 ? -kNumberDialogLimit : kNumberDialogLimit;
    return static_cast<std::int16_t>(*value);
}

bool WriteNewPassword(const std::filesystem::path& gameFolder, int race, std::string_view remembered) {
    RandomAccessFile file;
    if (!file.open(GenFilePath(gameFolder, race), true)) return false;
    GenRecord gen;
    gen.NewPasswordFlag = kNewPasswordWaiting;
    gen.NewPassword = StoredPasswordForm(remembered);
    // Just these two fields are named for writing; the rest of `gen` holds defaults that must not
    // reach an existing status file.
    return WriteGenFields(file, gen, {GenField::NewPasswordFlag, GenField::NewPassword});
}

// The range is that of a nonzero byte.
bool StorablePasswordCharacter(int code) { return code >= 1 && code <= 255; }

}  // namespace vk
