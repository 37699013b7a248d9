#pragma once

#include <utility>

// Every event reaches its handler through Guard. Qt's own code must never see an exception, so
// whatever the handler throws stops at this frame and goes to the failure handler, which the
// application sets to its error box; with none set, it is dropped.
using TFailureHandler = void (*)() noexcept;

// Sets what Guard does with a failure; called from a catch block, the handler rethrows the
// exception being handled to learn what it is.
void SetFailureHandler(TFailureHandler handler) noexcept;
TFailureHandler FailureHandler() noexcept;

template <class Handler> void Guard(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        if (const TFailureHandler handle = FailureHandler()) {
            handle();
        }
    }
}
