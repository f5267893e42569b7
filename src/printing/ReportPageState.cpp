/*
 * Holds the page state and the installed printer in one object that every accessor here reaches
 * through engine(), so callers share and change the same values.
 */
#include "printing/ReportPageState.h"

namespace dd::printing {
namespace {

struct EngineState {
    ReportPageState page;
    DrawingSurface* printer = nullptr;
};

EngineState& engine() {
    // Built on the first call, so static initializers in other files can already use it.
    static EngineState state;
    return state;
}

}  // namespace

ReportPageState& PageState() {
    return engine().page;
}

void SetReportPrinter(DrawingSurface* printer) {
    engine().printer = printer;
}
DrawingSurface* ReportPrinter() {
    return engine().printer;
}

double PrinterScaleWidth() {
    DrawingSurface* printer = engine().printer;
    return printer ? printer->scaleWidth() : 0.0;
}

double PrinterScaleHeight() {
    DrawingSurface* printer = engine().printer;
    return printer ? printer->scaleHeight() : 0.0;
}

}  // namespace dd::printing
