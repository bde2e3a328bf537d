/*
 * Changes the process-wide C locale, so it belongs before other threads start.
 */
#include "platform/c_numbers.h"

#include <clocale>

namespace vk::platform {

void UseCNumbers() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace vk::platform
