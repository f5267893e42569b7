#pragma once
// The report engine as the printing windows' tests start it: the report styles, a fresh page
// state, and the PDF printer (always installed) as the printer the layout measures on.

#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"

namespace dd::test {

inline void StartOnThePdfPrinter() {
    using namespace dd::printing;
    InitReportStyles();
    PageState() = ReportPageState{};
    ChoosePrinter(kPdfPrinterName);
    InstallReportPrinter();
}

}  // namespace dd::test
