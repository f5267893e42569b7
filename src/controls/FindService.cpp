/*
 * Keeps one opener for the whole program and passes find requests to it; installing another
 * replaces it.
 */
#include "controls/FindService.h"

namespace dd::controls {
namespace {
FindOpener& opener() {
    static FindOpener o;
    return o;
}
}  // namespace

void SetFindOpener(FindOpener o) {
    opener() = std::move(o);
}

bool OpenFindPopup(const FindRequest& request) {
    if (!opener()) return false;
    opener()(request);
    return true;
}

}  // namespace dd::controls
