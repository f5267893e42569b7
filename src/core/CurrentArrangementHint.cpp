#include "core/CurrentArrangementHint.h"

#include <QString>

#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"

namespace dd::core {
namespace {

// The hint stands on the status line: a page shown once an arrangement is current takes it
// away again, so that it never speaks of an arrangement that has been chosen meanwhile.
bool hintShown = false;

}  // namespace

bool SayWhenNoArrangementIsCurrent() {
    if (current().arrangementId >= 0) {
        if (hintShown) ShowMessage(kMsgStatusWarning, QString());
        hintShown = false;
        return true;
    }
    ShowMessage(kMsgStatusWarning, QString::fromLatin1(kNoCurrentArrangementText));
    hintShown = true;
    return false;
}

bool PageNeedsCurrentArrangement(int pageId) {
    const PageRow* row = PageRowOf(pageId);
    return row && row->needsArrangement(pageId);
}

void SayWhenPageLacksArrangement(int pageId) {
    if (PageNeedsCurrentArrangement(pageId)) SayWhenNoArrangementIsCurrent();
}

}  // namespace dd::core
