// The copy dialogs' shared frame and keys, on a dialog of two fields whose check and copy the
// test decides: refusals and failures keep the dialog open with the focus back in its first
// field, a success closes it, and the keys reach only the dialog's own buttons; on a dialog of
// one lookup combo, the keys that meet its open list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "shell/ModalDialog.h"
#include "support/ScriptedMessages.h"

namespace dd::shell {
namespace {

class TwoFieldCopy : public ModalDialog {
  public:
    TwoFieldCopy()
        : ModalDialog(nullptr, core::ProjectConnection(), "TwoFieldCopy", "Copy",
                      core::ToInt(core::CommandId::Copy)),
          frame(new controls::VoFrame(this)),
          first(new controls::VoText(frame)),
          second(new controls::VoText(frame)) {
        place(frame, 0, 0, 3000, 1500);
        place(first, 100, 100, 2000, 400);
        place(second, 100, 600, 2000, 400);
        first->setTag("F");
        first->setTabIndex(0);
        second->setTag("L");
        second->setTabIndex(1);
        controls::InitControlChain(frame);
        controls::SetChainEditable(frame, true, false);
        setFirstField(first);
        place(Gumb(0), 100, 1600, 975, 570);
        place(Gumb(1), 1200, 1600, 975, 570);
        place(StatusLine(), 0, 2300, 3000, 300);
        resize(220, 190);
    }
    void Press() override {
        ++copies;
        if (!refusal.isEmpty()) {
            refuse(refusal);
            return;
        }
        copyAndClose([this] {
            if (fail) throw std::runtime_error("disk full");
        });
    }

    using ModalDialog::leaveEnterToFields;

    controls::VoFrame* frame;
    controls::VoText* first;
    controls::VoText* second;
    QString refusal;
    bool fail = false;
    int copies = 0;
};

class CopyDialogFrame : public ::testing::Test {
  protected:
    void open() {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    bool focusIn(QWidget* field) const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == field || field->isAncestorOf(focus));
    }
    QString status() const { return dialog.StatusLine()->textBox(0)->Caption().trimmed(); }

    test::ScriptedMessages messages;
    TwoFieldCopy dialog;
};

TEST_F(CopyDialogFrame, ARefusalOrAFailureKeepsItOpenWithTheFocusInTheFirstField) {
    open();
    ASSERT_TRUE(focusIn(dialog.first));
    key(Qt::Key_Return);  // Enter moves along the chain
    EXPECT_TRUE(focusIn(dialog.second));

    dialog.refusal = "Name should not be empty.";
    key(Qt::Key_F7);
    EXPECT_EQ(status(), dialog.refusal);
    EXPECT_TRUE(focusIn(dialog.first));
    EXPECT_TRUE(dialog.isVisible());

    dialog.refusal.clear();
    dialog.fail = true;
    key(Qt::Key_Return);
    key(Qt::Key_F7);
    EXPECT_TRUE(messages.modes.contains(core::kMsgCurrentError));
    EXPECT_TRUE(status().isEmpty());  // no "Copying ..." left behind
    EXPECT_TRUE(focusIn(dialog.first));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Written());

    dialog.fail = false;
    key(Qt::Key_F7);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Written());
}

TEST_F(CopyDialogFrame, OnlyTheDialogsEnabledButtonsAnswerTheirKeys) {
    open();
    dialog.Gumb(0)->setEnabled(false);
    key(Qt::Key_F7);
    EXPECT_EQ(dialog.copies, 0);
    dialog.Gumb(0)->setEnabled(true);

    // A key of another window (a message the dialog opens) is that window's.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F7);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(dialog.copies, 0);
    EXPECT_TRUE(dialog.isVisible());

    key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Written());
}

TEST_F(CopyDialogFrame, EnterLeftToTheFieldsReachesTheFocusedField) {
    auto* list = new QLineEdit(&dialog);  // a field that takes Enter itself
    list->setGeometry(10, 10, 50, 20);
    int entered = 0;
    QObject::connect(list, &QLineEdit::returnPressed, [&] { ++entered; });
    dialog.leaveEnterToFields();
    open();
    list->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(focusIn(list));
    key(Qt::Key_F7);  // the buttons' keys still click them
    EXPECT_EQ(dialog.copies, 1);
}

// A plain dialog whose one field is a lookup combo of three labels; its action notes what
// the combo shows.
class ComboChoice : public ModalDialog {
  public:
    ComboChoice()
        : ModalDialog(nullptr, "ComboChoice", "Choose", 3600, 2400),
          combo(new controls::VoComboBox(this)) {
        rs.appendField("OZNAKA", db::FieldType::VarWChar, 20);
        rs.openInMemory();
        for (const char* label : {"ART", "MATH", "MUSIC"}) {
            rs.addNew();
            rs.setValue("OZNAKA", label);
            rs.update();
        }
        combo->setListFields("OZNAKA");
        combo->setRowSource(&rs);
        combo->setLocked(false);
        place(combo, 100, 100, 2000, 400);
        Gumb(0)->SetNormalButton(core::ToInt(core::CommandId::ConfirmF2));
        Gumb(1)->SetNormalButton(core::kButtonCancelEsc);
        place(Gumb(0), 100, 1200, 975, 570);
        place(Gumb(1), 1200, 1200, 975, 570);
    }
    void Press() override { pressed << combo->Text(); }
    QLineEdit* field() const { return combo->inner()->textBox(); }

    db::Recordset rs;
    controls::VoComboBox* combo;
    QStringList pressed;
};

// While the combo's list floats, Esc and Enter are the list's, and the action key first has
// the list take its highlighted row, so that the action takes what the field shows.
TEST(ComboDialogKeys, AnOpenListTakesEscAndEnterAndItsRowBeforeTheActionKey) {
    ComboChoice dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.field()->setFocus();
    const auto key = [&](Qt::Key k) { QTest::keyClick(dialog.field(), k); };

    QTest::keyClicks(dialog.field(), "m");
    ASSERT_TRUE(dialog.combo->ListDropped());
    key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.combo->ListDropped());
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClicks(dialog.field(), "mu");
    ASSERT_TRUE(dialog.combo->ListDropped());
    key(Qt::Key_Return);
    EXPECT_FALSE(dialog.combo->ListDropped());
    EXPECT_EQ(dialog.combo->Text(), "MUSIC");
    EXPECT_TRUE(dialog.isVisible());

    dialog.field()->selectAll();
    QTest::keyClicks(dialog.field(), "ma");
    ASSERT_TRUE(dialog.combo->ListDropped());
    key(Qt::Key_F2);
    EXPECT_FALSE(dialog.combo->ListDropped());
    EXPECT_FALSE(gui::DropDownAttached());
    EXPECT_EQ(dialog.pressed, QStringList{"MATH"});

    key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace dd::shell
