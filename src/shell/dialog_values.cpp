// Number dialog rules and the new-password write.
#include "shell/dialog_values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "store/files.h"
#include "store/gen_record.h"
#include "store/host_settings.h"

namespace vk {

namespace {

std::string_view Stripped(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

double ValueOf(std::string_view text) {
    const std::string s(Stripped(text));
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace

bool IsNumberText(std::string_view text) {
    text = Stripped(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (Digit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        bool exponent = false;
        while (i < text.size() && Digit(text[i])) {
            exponent = true;
            ++i;
        }
        if (!exponent) return false;
    }
    return i == text.size();
}

std::string NumberBoxText(std::string_view text) { return IsNumberText(text) ? std::string(text) : "0"; }

std::string LimitNumberText(std::string_view text) {
    if (!IsNumberText(text)) return "0";
    const double value = ValueOf(text);
    if (value > kNumberDialogLimit) return std::to_string(kNumberDialogLimit);
    if (value < -kNumberDialogLimit) return std::to_string(-kNumberDialogLimit);
    return std::string(text);
}

std::int16_t DialogNumberOf(std::string_view text) {
    if (!IsNumberText(text)) return 0;
    const double value = std::nearbyint(ValueOf(text));  // the default rounding: halves to even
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
