#pragma once
// The program's own pages over the navigation of tests/support/NavigationFixture.h: the report
// styles and the PDF printer set up as the program sets them up at start, every page
// registered, and "today" a Monday, 14 December 2026. A test derives from it, adds its rows in
// SetUp and opens the navigation.

#include <QDate>

#include "app/Pages.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "support/NavigationFixture.h"

namespace dd::test {

class ProgramPagesFixture : public NavigationFixture {
  protected:
    ProgramPagesFixture() : NavigationFixture(QDate(2026, 12, 14)) {}
    void SetUp() override {
        NavigationFixture::SetUp();
        printing::InitReportStyles();
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        app::RegisterPages();
    }
};

}  // namespace dd::test
