#pragma once
// The report window inside the program's navigation, over a fresh project: the settings in
// a temporary folder, the PDF printer current, the clock at 15 January 2025 and a recording
// message handler. Pages are reached by their page ids as a tab click reaches them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoTextMov.h"
#include "core/PageMap.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "reports/ui/FIzpisOsnovnihNastavitve.h"
#include "support/NavigationFixture.h"

namespace dd::reports::test {

using ui::FIzpisOsnovnihNastavitve;

class ReportWindowTest : public dd::test::NavigationFixture {
  protected:
    ReportWindowTest() : NavigationFixture(QDate(2025, 1, 15)) {}
    void SetUp() override {
        NavigationFixture::SetUp();
        printing::InitReportStyles();
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        ui::RegisterReportPages();
        unregisterAfterwards({core::window::kFIzpisOsnovnihNastavitve});
        ASSERT_TRUE(openNavigation(1040, 700));
        nav->ShowTabGroup(6, "&Reports");
    }

    FIzpisOsnovnihNastavitve* show(int pageId) {
        nav->onTabClick(pageId);
        return qobject_cast<FIzpisOsnovnihNastavitve*>(nav->CurrentChildForm());
    }
    // A click of the planner on a box: it takes the focus, then toggles.
    static void click(controls::VoCheckBox* box) {
        box->check()->setFocus();
        box->check()->click();
    }
    static QStringList items(controls::VoTextMov* list, int side) {
        QStringList out;
        for (const QString& text : list->List(side)->ItemTexts())
            out << controls::MoverList::DisplayPart(text);
        return out;
    }

    dd::test::ScriptedMessages& messages = program->messages;
};

}  // namespace dd::reports::test
