// The core's one reporting hook for conditions that make going on unsafe.
//
// Core code (no Qt) calls RaiseFatal() where the program must stop: a record
// that does not belong to the current selection, a missing data file, damaged
// specification files. RaiseFatal() hands the message to the installed
// handler. The application installs a handler that shows the fatal error
// window (frmErr) and ends the process, so it never returns. Tests install a
// handler that records the message and returns; RaiseFatal() then throws
// FatalStop so that the core code after the call never runs, exactly as if
// the program had ended. Core code therefore treats RaiseFatal() as noreturn
// and must leave nothing half-written before calling it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace vk {

using FatalHandler = std::function<void(const std::string& message)>;

// Thrown by RaiseFatal when the installed handler returns.
class FatalStop : public std::runtime_error {
public:
    explicit FatalStop(const std::string& message) : std::runtime_error(message) {}
};

// Installs the handler; returns the one it replaces. An empty handler
// restores the default, which writes the message to stderr and returns.
FatalHandler SetFatalHandler(FatalHandler handler);

// Reports a fatal condition. Never returns: either the handler ends the
// program, or FatalStop is thrown.
[[noreturn]] void RaiseFatal(const std::string& message);

// Scoped handler for tests: records every fatal message and restores the
// previous handler when it goes out of scope.
class FatalCapture {
public:
    FatalCapture();
    ~FatalCapture();
    FatalCapture(const FatalCapture&) = delete;
    FatalCapture& operator=(const FatalCapture&) = delete;

    const std::string& last() const { return last_; }
    int count() const { return count_; }

private:
    FatalHandler previous_;
    std::string last_;
    int count_ = 0;
};

}  // namespace vk
