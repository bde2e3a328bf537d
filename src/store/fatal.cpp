/*
 * Keeps one process-wide handler, called by RaiseFatal() before it throws, which FatalCapture
 * swaps for a recording one and puts back at its end, so nested captures must end in reverse
 * order.
 */
#include "store/fatal.h"

#include <cstdio>

namespace vk {
namespace {

void DefaultHandler(const std::string& message) {
    std::fprintf(stderr, "fatal: %s\n", message.c_str());
}

FatalHandler& CurrentHandler() {
    static FatalHandler handler = DefaultHandler;
    return handler;
}

}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler) {
    FatalHandler previous = std::move(CurrentHandler());
    // Calling an empty std::function would throw std::bad_function_call, so the default takes its
    // place.
    CurrentHandler() = handler ? std::move(handler) : FatalHandler(DefaultHandler);
    return previous;
}

void RaiseFatal(const std::string& message) {
    CurrentHandler()(message);
    throw FatalStop(message);
}

FatalCapture::FatalCapture() {
    previous_ = SetFatalHandler([this](const std::string& message) {
        last_ = message;
        ++count_;
    });
}

FatalCapture::~FatalCapture() { SetFatalHandler(std::move(previous_)); }

}  // namespace vk
