// Number dialog rules and the new-password write.
#include "shell/dialog_values.h"

#include <optional>
#include <cmath>

#include "store/files.h"
#include "store/gen_record.h"
#include "store/host_settings.h"
#include "store/number_text.h"

namespace vk {

namespace {

std::string_view Stripped(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The value of a number text between blanks; nothing when it is none.
std::optional<double> ValueOf(std::string_view text) { return DecimalValue(Stripped(text)); }

}  // namespace

bool IsNumberText(std::string_view text) { return ValueOf(text).has_value(); }

std::string NumberBoxText(std::string_view text) { return IsNumberText(text) ? std::string(text) : "0"; }

std::string LimitNumberText(std::string_view text) {
    const auto value = ValueOf(text);
    if (!value) return "0";
    if (*value > kNumberDialogLimit) return std::to_string(kNumberDialogLimit);
    if (*value < -kNumberDialogLimit) return std::to_string(-kNumberDialogLimit);
    return std::string(text);
}

std::int16_t DialogNumberOf(std::string_view text) {
    const auto read = ValueOf(text);
    if (!read) return 0;
    const double value = std::nearbyint(*read);  // the default rounding: halves to even
    if (!(value >= -32768.0 && value <= 32767.0)) return value < 0 ? -kNumberDialogLimit : kNumberDialogLimit;
    return static_cast<std::int16_t>(value);
}

bool WriteNewPassword(const std::filesystem::path& gameFolder, int race, std::string_view remembered) {
    RandomAccessFile file;
    if (!file.open(GenFilePath(gameFolder, race), true)) return false;
    GenRecord gen;
    gen.NewPasswordFlag = kNewPasswordWaiting;
    gen.NewPassword = StoredPasswordForm(remembered);
    return WriteGenFields(file, gen, {GenField::NewPasswordFlag, GenField::NewPassword});
}

bool StorablePasswordCharacter(int code) { return code >= 1 && code <= 255; }

}  // namespace vk
