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
#include "core/IniFile.h"
#include "core/PageMap.h"
#include "core/WorkingDates.h"
#include "core/Paths.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "reports/ui/FIzpisOsnovnihNastavitve.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "support/Scoped.h"
#include "support/ScriptedMessages.h"
#include "support/SeededProject.h"
#include "support/TempDir.h"

namespace dd::reports::test {

using ui::FIzpisOsnovnihNastavitve;

class ReportWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedPaths = core::Paths();
        core::SetUpPaths(dir.path(), dir.file("userdata"), dir.path());
        core::Settings() = core::IniSettings();
        core::ResetWorkingDates();
        printing::InitReportStyles();
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        core::ResetTabGroups();
        core::ClearTabLoaded();
        ui::RegisterFIzpisOsnovnihNastavitve();
        main.resize(1040, 700);
        client = new QWidget(&main);
        client->setGeometry(0, 0, 1040, 680);
        nav = new shell::Navigation(client);
        nav->RegisterLoadedWindow(&main);
        nav->RegisterLoadedWindow(new QWidget(client));  // background
        nav->RegisterLoadedWindow(new QWidget(client));  // dialog holder
        nav->PlaceCommandBar();
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        nav->ShowTabGroup(6, "&Reports");
    }
    void TearDown() override {
        nav->CloseChildForms();
        shell::UnregisterPageWindow(core::window::kFIzpisOsnovnihNastavitve);
        controls::SetCommandBar(nullptr);
        core::Settings() = core::IniSettings();
        core::ResetWorkingDates();
        core::SetPaths(savedPaths);
    }

    FIzpisOsnovnihNastavitve* show(int pageId) {
        nav->onTabClick(pageId);
        return qobject_cast<FIzpisOsnovnihNastavitve*>(nav->CurrentChildForm());
    }
    // A key on the focused control, or on the page when nothing has the focus.
    void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : nav->CurrentChildForm(), k);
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

    dd::test::ScopedClock clock{QDate(2025, 1, 15)};
    dd::test::ScriptedMessages messages;
    dd::test::TempDir dir;
    core::ProgramPaths savedPaths;
    dd::test::SeededProject project;
    QWidget main;
    QWidget* client = nullptr;
    shell::Navigation* nav = nullptr;
};

}  // namespace dd::reports::test
