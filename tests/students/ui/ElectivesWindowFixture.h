#pragma once
// The electives window placed above the shared command bar on a project with one
// arrangement, current; each page shown as the tab strip would show it.

#include <gtest/gtest.h>

#include <QApplication>

#include "core/Context.h"
#include "core/IniFile.h"
#include "core/PageMap.h"
#include "students/ElectiveSeed.h"
#include "students/ui/FIzbirni.h"
#include "support/PageDriver.h"

namespace dd::test {

class ElectivesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        core::current().arrangementId = project.arrangementId;
        core::RememberedSetId() = 0;
        core::Settings().electiveUseTeachers = "N";
    }
    void TearDown() override {
        core::ClearTabLoaded();
        core::Settings().electiveUseTeachers = "N";
    }

    students::ui::FIzbirni* open(int pageId) {
        if (!page) page = driver.place(new students::ui::FIzbirni);
        driver.show(pageId);
        return page;
    }
    QWidget* focused() { return QApplication::focusWidget(); }

    ElectiveSeed project;
    PageDriver driver;
    students::ui::FIzbirni* page = nullptr;
};

}  // namespace dd::test
