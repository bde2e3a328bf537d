// Stands in for a window operation for a scope: the replacement runs in
// place of the owner's function until the returned object ends, and the
// operation is the owner's again (or the replacement before, when overrides
// nest).
//
//     auto refreshes = test::Override(&ships::RefreshShipScreen, [&] { ++count; });
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/operations.h"

namespace vk::test {

template <class R, class... A>
class [[nodiscard]] Replacement {
public:
    template <class F>
    Replacement(R (*op)(A...), F&& replacement)
        : op_(op),
          previous_(operations::ReplaceOperation(op, std::make_shared<std::function<R(A...)>>(std::forward<F>(replacement)))) {}
    ~Replacement() { operations::detail::Exchange(operations::AddressOf(op_), std::move(previous_)); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

private:
    R (*op_)(A...);
    std::shared_ptr<void> previous_;
};

template <class R, class... A, class F>
Replacement<R, A...> Override(R (*op)(A...), F&& replacement) {
    return Replacement<R, A...>(op, std::forward<F>(replacement));
}

}  // namespace vk::test
