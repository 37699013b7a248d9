// Where Guard sends a handler's failure.
#include "Guard.h"

namespace {

TFailureHandler failureHandler = nullptr;

} // namespace

void SetFailureHandler(TFailureHandler handler) noexcept {
    failureHandler = handler;
}

TFailureHandler FailureHandler() noexcept {
    return failureHandler;
}
