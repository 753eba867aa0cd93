/*
 * Turns a thrown EPlatformError into a returned message; other exceptions pass through.
 */
#include "platform/base/Failure.h"

#include "platform/base/Error.h"

std::optional<QString> FailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return std::nullopt;
}
