#pragma once
// The printout page on a host window with its own command bar, over the small school of
// PrintoutSchool: units 5a (mentor NOV) and 5b, teachers NOV and KOS, rooms R1 and R2, and a
// few lessons in turns I and II. The preview and the printer are scripted: the preview
// counts its calls and answers printRequested, the printer counts and answers printed.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "controls/FocusChain.h"
#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "printing/PrintoutSchool.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/FIzpisUrnikovNastavitve.h"
#include "printing/ui/ReportPrinter.h"
#include "printing/ui/PdfReportPrinter.h"

namespace dd::printing::test {

class PageMessages : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool) override {
        modes << mode;
        texts << text;
        args << arg1.toString();
        details << arg2.toString();
        return (mode & 0xff) == core::kMsgQuestion && !answers.isEmpty() ? answers.takeFirst() : 0;
    }
    QList<int> modes;
    QStringList texts;
    QStringList args;
    QStringList details;  // the second arguments
    QList<int> answers;  // to the questions, in order; none left: No
};

class PrintoutPageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dd::test::StartOnThePdfPrinter();
        previous = core::setMessageHandler(&messages);
        school.teacher(1, "NOV", "Novak", "Ana");
        school.teacher(2, "KOS", "Kos", "Bor");
        school.unit(11, "5a", 1);
        school.unit(12, "5b");
        school.room(21, "R1", "Room one");
        school.room(22, "R2");
        school.subject(31, "MAT");
        school.subject(32, "ENG");
        school.row(1, 11, 31, 1, 1);
        school.row(2, 12, 32, 2, 2);
        school.lesson(1, 21, 1, 1, 1);
        school.lesson(1, 21, 1, 2, 1);
        school.lesson(2, 22, 2, 3, 2);
        controls::SetCommandBar(&bar);
        host.resize(16000 / 15, 10000 / 15);
        bar.setParent(&host);
        bar.setGeometry(0, 8500 / 15, host.width(), 1270 / 15);
        page.setGeometry(0, 0, 16000 / 15, 8400 / 15);
        page.setPreviewFunction([this](int slot) {
            ++previews;
            lastSlot = slot;
            return printRequested;
        });
        page.setPrintFunction([this] {
            ++prints;
            return printed;
        });
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override {
        controls::SetCommandBar(nullptr);
        core::setMessageHandler(previous);
        UseNormalFont();
    }

    void show(int pageId) { page.PrikaziForm(pageId); }
    QStringList listItems(int list) {
        QStringList out;
        controls::MoverList* l = page.IzborMTB()->List(list);
        for (int i = 0; i < l->count(); ++i)
            out << controls::MoverList::DisplayPart(l->ItemText(i));
        return out;
    }
    QStringList available() { return listItems(1); }
    QStringList chosen() { return listItems(0); }
    void choose(int id) { page.IzborMTB()->AddItem(id); }
    // A click of the planner: the box takes the focus, then toggles.
    void click(int box) {
        page.Check(box)->check()->setFocus();
        page.Check(box)->check()->click();
    }
    void type(controls::VoText* field, const QString& text) {
        auto* edit = field->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(edit, text);
    }
    // A key as the planner presses it on the page.
    void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        if (!target || !page.isAncestorOf(target)) {
            page.IzborMTB()->SetInnerFocus(1);
            target = QApplication::focusWidget();
        }
        QTest::keyClick(target ? target : &page, k);
    }

    PrintoutSchool school;
    PageMessages messages;
    core::MessageHandler* previous = nullptr;
    QWidget host;
    controls::VoComndBar bar;
    FIzpisUrnikovNastavitve page{&host, &bar};
    int previews = 0, prints = 0, lastSlot = -1;
    bool printRequested = false;
    bool printed = true;
};

}  // namespace dd::printing::test
