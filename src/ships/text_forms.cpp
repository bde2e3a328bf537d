/*
 * Turns whole numbers into decimal text and makes text exactly fill a column, cutting or padding
 * at its right end.
 */
#include "ships/text_forms.h"

namespace vk::text {

std::string BlankLed(std::int64_t value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

std::string Plain(std::int64_t value) { return std::to_string(value); }

std::string Fit(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace vk::text
