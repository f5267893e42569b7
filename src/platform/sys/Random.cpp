/*
 * Creates the shared generator on the first call, clock-seeded just then.
 */
#include "platform/sys/Random.h"

#include <chrono>

namespace dd::sys {

Random& random() {
    static Random r(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return r;
}

}  // namespace dd::sys
