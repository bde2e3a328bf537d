// An environment variable set (or removed) for a test while the object
// lives; the old value, or none, comes back at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vk::test {

class ScopedVariable {
public:
    // Sets `name` to `value`, or removes it when there is none.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace vk::test
