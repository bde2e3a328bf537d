// The seam between windows. Everything one window may ask of a window of
// another subsystem is an operation: a plain function declared in that
// subsystem's ui/*_ops.h and defined once, by the window that owns it. A
// caller includes the header and calls the function; a missing definition
// is a link error.
//
// Each definition starts with VK_OVERRIDABLE, through which a test can put
// a function of its own in the operation's place for a scope
// (tests/support/ui/override.h); the program itself never runs anything but
// the owner's function. Each owner lists its operations once in a
// Registration, marking those whose window is not built yet as least forms,
// so that a test can walk every operation of the program.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vk::operations {

enum class Form {
    Window,     // defined by the window that owns it, as the program's Parts ask
    LeastForm,  // the least its callers need until the owning window is built
};

struct Operation {
    const char* name;
    const void* address;
    Form form;
};

// Every operation of the program, in the order the owners registered them.
const std::vector<Operation>& All();

// An owner's list of its operations, made once at start-up.
class Registration {
public:
    Registration(std::initializer_list<Operation> operations);
};

template <class R, class... A>
const void* AddressOf(R (*op)(A...)) {
    return reinterpret_cast<const void*>(op);
}

namespace detail {
bool AnyOverride();
const void* Find(const void* address);
std::shared_ptr<void> Exchange(const void* address, std::shared_ptr<void> replacement);
}  // namespace detail

// The function standing in for an operation, or nullptr (always, outside tests).
template <class R, class... A>
const std::function<R(A...)>* OverrideOf(R (*op)(A...)) {
    if (!detail::AnyOverride()) return nullptr;
    return static_cast<const std::function<R(A...)>*>(detail::Find(AddressOf(op)));
}

// Puts a replacement in the operation's place (an empty pointer: the owner's
// function again); returns what stood there before. Tests use
// test::Override, which restores it at the end of its scope.
template <class R, class... A>
std::shared_ptr<void> ReplaceOperation(R (*op)(A...), std::shared_ptr<std::function<R(A...)>> replacement) {
    return detail::Exchange(AddressOf(op), std::move(replacement));
}

// Removes every replacement (a fresh program state).
void RemoveAllReplacements();

}  // namespace vk::operations

// First statement of an operation's definition: hands the call to a
// replacement when a test has put one in place.
#define VK_OVERRIDABLE(op, ...) \
    if (const auto* vk_replacement = ::vk::operations::OverrideOf(&op)) return (*vk_replacement)(__VA_ARGS__)

// Entries of an owner's Registration.
#define VK_OPERATION(op) ::vk::operations::Operation{#op, ::vk::operations::AddressOf(&op), ::vk::operations::Form::Window}
#define VK_LEAST_FORM(op) \
    ::vk::operations::Operation{#op, ::vk::operations::AddressOf(&op), ::vk::operations::Form::LeastForm}
