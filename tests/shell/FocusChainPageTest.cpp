// A small data page of rooms bound to the project's table, run as the planner runs it: keys
// reach the page first (its key preview), the focus chain moves through the fields, and the
// command bar drives the record-editing protocol that the page answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "shell/KeyDispatch.h"
#include "support/ProjectFixture.h"

using namespace dd;
using namespace dd::controls;

// Runs a small record page under the command bar with simulated keys, then checks the focus, the
// stored rows and the order of the bar's requests. The page logs the requests it receives in
// events and answers some by reading or writing its rooms recordset; it refuses one by setting the
// cancel reference. The fixture registers the bar, builds the page, shows the window and only then
// activates the page, because keys go to the focused widget. This printer makes gtest show string
// lists readably, and stands outside the unnamed namespace so that argument-dependent lookup finds
// it.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(", ").toStdString() << "]";
}

namespace {

constexpr int kFind = 0, kNew = 2, kEdit = 4, kDelete = 8, kSave = 12, kUndo = 14;

// The rooms page: a grid of rooms above an input frame with the label (F), the name, the
// building (a lookup combo) and the cabinet flag (L).
class RoomsPage : public QWidget {
  public:
    RoomsPage(VoComndBar& bar) : bar_(bar) {
        setObjectName(core::window::kFProstori);
        resize(640, 420);
        // Lies wholly outside the page, at -66 pixels with a size of 10, yet can hold the focus:
        // it has it once the bar is back in browse and the fields are locked.
        past = new QLineEdit(this);
        past->setObjectName("Past");
        past->setGeometry(-1000 / 15, -1000 / 15, 10, 10);
        past->setReadOnly(true);
        core::OpenRecordset(rooms,
                            "SELECT ID, OZNAKA, IME, KABINET, ID_STAVBE FROM PROSTORI "
                            "ORDER BY OZNAKA");
        core::OpenRecordset(buildings, "SELECT ID, OZNAKA, IME FROM STAVBE ORDER BY OZNAKA");
        grid = new VoDataGrid(this);
        grid->setDataField("OZNAKA;IME");
        grid->setDataFieldCaption("Label;Name");
        grid->setDataSource(&rooms);
        // Move counts in twips, so at 15 to the pixel the grid spans 10 to 410 across and stays
        // clear of the frame at 420.
        grid->Move(150, 150, 6000, 3300);
        frame = new VoFrame(this);
        frame->setCaption("Room");
        frame->setGeometry(420, 10, 210, 300);
        label = field("F", 0, 40);
        label->setForceCase(VoText::kUpper);
        label->setDataField("OZNAKA");
        label->setDataSource(&rooms);
        name = field("M", 1, 80);
        name->setForceCase(VoText::kWordCapitals);
        building = new VoComboBox(frame);
        building->setTag("M");
        building->setTabIndex(2);
        building->setListFields("OZNAKA;IME");
        building->setIdField("ID");
        building->setRowSource(&buildings);
        building->setGeometry(10, 120, building->width(), 26);
        cabinet = new VoCheckBox(frame);
        cabinet->setTag("L");
        cabinet->setTabIndex(3);
        cabinet->setCaption("Cabinet");
        cabinet->setGeometry(10, 160, 150, 22);
        // Runs after the fields exist with their tags and tab indexes, since it is handed nothing
        // but the frame that holds them.
        InitControlChain(frame);
        preview = new shell::KeyPreview(this);
        // Connected after the fields are created: loadFields uses their pointers, and a row change
        // raised by setDataSource above would find them unset.
        connect(grid, &VoDataGrid::RowColChange, this, [this] { loadFields(); });
        answer();
    }

    // Hands the bar the client, the input frame and the grid, then fills the fields from the
    // current record. The client's handlers are already connected by the constructor, so requests
    // raised from here on are answered.
    void activate() {
        bar_.Init(&client, frame, {kFind, kNew, kEdit, kDelete, kSave, kUndo, grid});
        bar_.UpdateStatus(false);
        loadFields();
    }

    // Copies the current record into the fields, or blanks them when there is no row. It also
    // serves as the undo of an edit, because typed text reaches the recordset only through store.
    void loadFields() {
        const bool row = rooms.hasCurrentRow();
        label->setText(row ? rooms.value("OZNAKA").toString() : QString());
        name->setText(row ? rooms.value("IME").toString() : QString());
        cabinet->setValue(row && rooms.value("KABINET").toBool() ? 1 : 0);
        QString buildingLabel;
        if (row && !rooms.value("ID_STAVBE").isNull()) {
            // Searches a clone, so that find is not run on buildings itself, whose current row
            // store takes as the chosen building. A null or unknown building leaves the combo
            // empty.
            db::Recordset b = buildings.clone();
            if (b.find(db::Criteria::eq("ID", rooms.value("ID_STAVBE"))))
                buildingLabel = b.value("OZNAKA").toString();
        }
        building->setText(buildingLabel);
    }

    QStringList events;
    // While true, BeforeAddNew is refused, so no further record is started after one is stored.
    bool stopAdding = false;
    db::Recordset rooms, buildings;
    VoComndBarClient client;
    QLineEdit* past;
    VoDataGrid* grid;
    VoFrame* frame;
    VoText* label;
    VoText* name;
    VoComboBox* building;
    VoCheckBox* cabinet;
    shell::KeyPreview* preview;

  private:
    VoText* field(const char* tag, int tabIndex, int top) {
        auto* f = new VoText(frame);
        f->setTag(tag);
        f->setTabIndex(tabIndex);
        f->setGeometry(10, top, 180, 26);
        return f;
    }

    // Writes the fields to the current record, or to a new one when adding. Returns false, with
    // nothing set in the recordset, when the label is blank; the callers turn that into cancel.
    bool store(bool adding) {
        for (VoText* f : {label, name}) {
            bool cancel = false;
            // Called for its effect on the text, "big " becoming "Big". The cancel flag is not
            // read; whether to store is decided by the label check below.
            f->Validate(cancel);
        }
        if (label->Text().trimmed().isEmpty()) {
            core::ShowMessage(core::kMsgStatusWarning, "Enter the label.");
            return false;
        }
        // ButtonClick has already called AddNew on the grid, so the recordset may be in add mode;
        // the test avoids a second addNew.
        if (adding && rooms.editMode() != db::EditMode::Add) rooms.addNew();
        rooms.setValue("OZNAKA", label->Text());
        rooms.setValue("IME", name->Text());
        rooms.setValue("KABINET", cabinet->Value() != 0);
        // The text is tested as well as the row, because buildings can have a current row while
        // the combo is empty. An empty combo stores null.
        const bool chosen = !building->Text().isEmpty() && buildings.hasCurrentRow();
        rooms.setValue("ID_STAVBE", chosen ? buildings.value("ID") : QVariant());
        rooms.update();
        // Follows update, so that the grid reads the record as stored, including a label that
        // changes its place in the order.
        grid->Requery("OZNAKA");
        return true;
    }

    // Connects the page to the bar's requests. The handlers taking bool& must run directly within
    // the signal, as the bar reads the answer when the emission returns.
    void answer() {
        using C = VoComndBarClient;
        // Builds a handler that does nothing but log its name. It keeps the bare pointer, which is
        // fine for string literals as they live as long as the program.
        auto note = [this](const char* e) { return [this, e] { events << e; }; };
        connect(&client, &C::ButtonClick, this, [this](int type, bool&) {
            events << QString("ButtonClick(%1)").arg(type);
            if (type != 3) return;
            // The grid starts the new record first and the fields are blanked afterwards, so
            // values loaded by a row change during AddNew do not remain.
            grid->AddNew();
            label->setText({});
            name->setText({});
            building->setText({});
            cabinet->setValue(0);
        });
        connect(&client, &C::AcceptEdit, this, [this](bool& cancel) {
            events << "AcceptEdit";
            cancel = !store(false);
        });
        connect(&client, &C::AcceptAddNew, this, [this](bool& cancel) {
            events << "AcceptAddNew";
            cancel = !store(true);
        });
        connect(&client, &C::BeforeAddNew, this, [this](bool& cancel) {
            events << "BeforeAddNew";
            cancel = stopAdding;
        });
        connect(&client, &C::CancelAddNew, this, [this] {
            events << "CancelAddNew";
            // The grid leaves the new record first; loadFields then shows the record that is
            // current again.
            grid->AddNewCancel();
            loadFields();
        });
        connect(&client, &C::CancelEdit, this, [this] {
            events << "CancelEdit";
            loadFields();
        });
        connect(&client, &C::EditBegin, this, note("EditBegin"));
        connect(&client, &C::EditEnd, this, note("EditEnd"));
        connect(&client, &C::EditAccepted, this, note("EditAccepted"));
        connect(&client, &C::AddNewCanceled, this, note("AddNewCanceled"));
        connect(&client, &C::KeyProcessEditAccepted, this, note("KeyProcessEditAccepted"));
    }

    VoComndBar& bar_;
};

class FocusChainPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The busy state is shared by the whole process, and one test below switches it on.
        core::SetBusy(false);
        // MAIN is inserted first and is the building of all three rooms, but GYM sorts before it
        // in the combo.
        const qint64 main = project.insert("STAVBE", {{"OZNAKA", "MAIN"}, {"IME", "Main house"}});
        project.insert("STAVBE", {{"OZNAKA", "GYM"}, {"IME", "Sports hall"}});
        for (const char* room : {"R1", "R2", "R3"})
            project.insert("PROSTORI", {{"OZNAKA", room},
                                        {"IME", QString("Room ") + room},
                                        {"KABINET", 0},
                                        {"ID_STAVBE", main}});
        window.resize(660, 520);
        bar = new VoComndBar(&window);
        bar->setGeometry(0, 430, 660, 85);
        // The bar is registered globally because code such as HandleFormKeyDown reaches it without
        // being passed one. TearDown clears the registration before the window deletes the bar.
        SetCommandBar(bar);
        page = new RoomsPage(*bar);
        page->setParent(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        page->activate();
        // Drops whatever activation logged, so a test sees only its own events.
        page->events.clear();
    }
    void TearDown() override { SetCommandBar(nullptr); }

    // A key as the planner presses it: to the widget that has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        QTest::keyClick(target, key, modifiers);
    }
    // Has no fallback as press does: something must hold the focus, so the tests enter edit or add
    // mode first.
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    QString current() const { return page->rooms.value("OZNAKA").toString(); }

    // Declared before the window, so the page and its recordsets are destroyed while the project
    // still exists.
    test::ProjectFixture project;
    QWidget window;
    VoComndBar* bar = nullptr;
    RoomsPage* page = nullptr;
};

TEST_F(FocusChainPageTest, SaveInEditStoresTheRecordAndStaysInEdit) {
    press(Qt::Key_F5);
    ASSERT_EQ(bar->State(), VoComndBar::kEdit);
    EXPECT_EQ(ActiveControl(), page->label);
    press(Qt::Key_Return);  // on to the name, validating the label
    EXPECT_EQ(ActiveControl(), page->name);
    // Replaces "Room R1" as a whole, so entering the field must have selected its text; otherwise
    // the stored name would not be "Big".
    type("big ");
    EXPECT_TRUE(bar->DataChanged());
    page->events.clear();
    press(Qt::Key_F12);
    // Only the first three events are compared; others may follow. EditBegin after AcceptEdit
    // shows the bar opening the edit again.
    EXPECT_EQ(page->events.mid(0, 3), QStringList({"AcceptEdit", "EditBegin", "EditAccepted"}));
    EXPECT_EQ(bar->State(), VoComndBar::kEdit);
    EXPECT_FALSE(bar->StatusLine()->dataChangedState());
    // The page validates its fields before it stores them: the trailing blank is cut.
    EXPECT_EQ(project.count("PROSTORI", "IME = ?", {"Big"}), 1);
}

TEST_F(FocusChainPageTest, KeysReachThePageAfterItsWindowWasDisabledForALongOperation) {
    // A long operation disables the window: the focus leaves, and nothing has it afterwards,
    // so the window itself receives the keys.
    window.setEnabled(false);
    window.setEnabled(true);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(bar->State(), VoComndBar::kEdit);
    press(Qt::Key_Escape);
    EXPECT_EQ(bar->State(), VoComndBar::kBrowse);
    // A page that is not shown takes no keys.
    page->hide();
    window.setEnabled(false);
    window.setEnabled(true);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(bar->State(), VoComndBar::kBrowse);
}

TEST_F(FocusChainPageTest, PgDnWhileAddingStoresAndStartsTheNextRecord) {
    press(Qt::Key_F6);
    ASSERT_EQ(bar->State(), VoComndBar::kAdd);
    EXPECT_EQ(ActiveControl(), page->label);
    type("r9");
    EXPECT_EQ(page->label->Text(), "R9");
    page->events.clear();
    press(Qt::Key_PageDown);
    // Storing comes first: AcceptAddNew writes R9, BeforeAddNew lets the next record start, and
    // ButtonClick(3) blanks the fields for it.
    EXPECT_EQ(page->events, QStringList({"AcceptAddNew", "BeforeAddNew", "ButtonClick(3)"}));
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R9'"), 1);
    EXPECT_EQ(bar->State(), VoComndBar::kAdd);
    EXPECT_EQ(page->label->Text(), "");

    // A new record without a label is refused; the page says why and the bar stays.
    page->events.clear();
    press(Qt::Key_PageDown);
    // The blank label makes store return false, so the sequence stops at its first step and no new
    // record is begun.
    EXPECT_EQ(page->events, QStringList({"AcceptAddNew"}));
    EXPECT_TRUE(bar->StatusLine()->TextSet());
    EXPECT_EQ(bar->State(), VoComndBar::kAdd);
}

TEST_F(FocusChainPageTest, RefusedBeforeAddNewEndsInBrowse) {
    // F6 still starts the first record; the refusal takes effect when F12 has stored it and the
    // bar asks for the next. CancelAddNew then drops only that next one, and R7 stays in the
    // table.
    page->stopAdding = true;
    press(Qt::Key_F6);
    type("r7");
    page->events.clear();
    press(Qt::Key_F12);
    EXPECT_EQ(page->events, QStringList({"AcceptAddNew", "BeforeAddNew", "CancelAddNew", "EditEnd",
                                         "AddNewCanceled"}));
    EXPECT_EQ(bar->State(), VoComndBar::kBrowse);
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R7'"), 1);
    EXPECT_TRUE(page->label->Locked());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->past));
}

TEST_F(FocusChainPageTest, TypedNameTakesCapitalsAtWordStarts) {
    press(Qt::Key_F5);
    press(Qt::Key_Down);
    ASSERT_EQ(ActiveControl(), page->name);
    page->name->textBox()->selectAll();
    type("john sMITH");
    EXPECT_EQ(page->name->Text(), "John Smith");
}

TEST_F(FocusChainPageTest, EnterWalksTheFieldsAndTheLastOneSavesAndMovesOn) {
    press(Qt::Key_F5);
    type("a1");
    press(Qt::Key_Return);
    EXPECT_EQ(ActiveControl(), page->name);
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), page->building);
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), page->cabinet);
    press(Qt::Key_Up, Qt::ShiftModifier);  // Shift+Up does nothing
    EXPECT_EQ(ActiveControl(), page->cabinet);
    page->events.clear();
    press(Qt::Key_Return);  // the last field: Enter is the Save key, then the next record
    EXPECT_EQ(page->events.mid(0, 3), QStringList({"AcceptEdit", "EditBegin", "EditAccepted"}));
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'A1'"), 1);
    EXPECT_EQ(bar->State(), VoComndBar::kEdit);
    // Renaming R1 to A1 leaves the order A1, R2, R3, so the record after the saved one is R2.
    EXPECT_EQ(current(), "R2");
}

TEST_F(FocusChainPageTest, ComboChoiceByTypingAndEnter) {
    press(Qt::Key_F5);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(ActiveControl(), page->building);
    page->building->inner()->textBox()->selectAll();
    type("g");
    EXPECT_TRUE(page->building->ListDropped());
    press(Qt::Key_Return);  // taken by the page for the open list: accept, then move on
    EXPECT_FALSE(page->building->ListDropped());
    EXPECT_EQ(page->building->Text(), "GYM");
    EXPECT_EQ(ActiveControl(), page->cabinet);
    press(Qt::Key_F12);
    // The ID comes from the current row of buildings, which the choice moved to GYM. R1 began in
    // MAIN, so a count of 1 proves that the new building was stored.
    EXPECT_EQ(
        project.count("PROSTORI", "OZNAKA = 'R1' AND ID_STAVBE = ?", {page->buildings.value("ID")}),
        1);
}

// Keeps the messages shown meanwhile.
struct Shown : core::MessageHandler {
    // Takes over the messages for its own lifetime and puts the previous handler back at the end,
    // so such objects must be nested, not overlapped.
    Shown() { previous = core::setMessageHandler(this); }
    ~Shown() override { core::setMessageHandler(previous); }
    int showModal(const QString& text, int, const std::vector<int>&) override {
        texts << text;
        // Answers at once, so no message box waits for a click during the test.
        return 0;
    }
    QStringList texts;
    core::MessageHandler* previous = nullptr;
};

TEST_F(FocusChainPageTest, AFailureOfThePageOnAKeyIsReportedInsteadOfLeavingTheEvent) {
    Shown shown;
    // The exception is thrown inside key handling. Qt does not support exceptions passing through
    // its event delivery, so it must be caught and shown before that; the focus stays on the name.
    QObject::connect(page->name, &VoText::Validating, [](bool&) {
        throw db::DbError(db::DbError::Kind::Closed, "The recordset is closed.");
    });
    press(Qt::Key_F5);
    press(Qt::Key_Down);
    ASSERT_EQ(ActiveControl(), page->name);
    type("x");
    press(Qt::Key_Return);  // the chain validates the name, whose page handler fails
    EXPECT_EQ(ActiveControl(), page->name);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains("The recordset is closed."));
}

TEST_F(FocusChainPageTest, WheelTurnsMoveTheRecord) {
    // One wheel step is 120, negative towards the user. Two steps down lead from R1 to R3 and one
    // up to R2, and the label follows through RowColChange.
    page->preview->MouseWheel(-120);
    page->preview->MouseWheel(-120);
    EXPECT_EQ(current(), "R3");
    page->preview->MouseWheel(120);
    EXPECT_EQ(current(), "R2");
    EXPECT_EQ(page->label->Text(), "R2");
}

TEST_F(FocusChainPageTest, EscapeDropsTheChangesAndLocksTheFields) {
    press(Qt::Key_F5);
    type("zz");
    press(Qt::Key_Escape);
    EXPECT_EQ(bar->State(), VoComndBar::kBrowse);
    // "zz" was only in the text box, so reloading the untouched record brings R1 back.
    EXPECT_EQ(page->label->Text(), "R1");
    EXPECT_TRUE(page->label->Locked());
    EXPECT_TRUE(page->building->Locked());
    EXPECT_TRUE(page->cabinet->Locked());
}

TEST_F(FocusChainPageTest, TheBusyPointerDropsNoKeyAndNumLockIsSwallowed) {
    core::SetBusy(true);
    press(Qt::Key_F5);
    core::SetBusy(false);
    EXPECT_EQ(bar->State(), VoComndBar::kEdit);
    press(Qt::Key_Escape);
    bar->StatusLine()->setText("Something happened.");
    int key = 144, lastShift = 0;
    // The key is passed by reference, and setting it to 0 marks it as swallowed. The call also
    // clears the message in the status line.
    shell::HandleFormKeyDown(key, 0, lastShift);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(bar->StatusLine()->TextSet());
}

TEST_F(FocusChainPageTest, PageLooksRightInEdit) {
    press(Qt::Key_F5);
    type("r1a");
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Set DADA_GRAB_DIR to look at the page.
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        image.save(QDir(qEnvironmentVariable("DADA_GRAB_DIR")).filePath("rooms-page.png"));
    EXPECT_EQ(page->label->backColourType(), 23);
    EXPECT_EQ(page->name->backColourType(), 23);

    // The open list floats below the combo, as wide as the combo or its items.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Two steps down led from the label to the building; F4 opens its list, which is a window of
    // its own only while open. Escape then closes it and the list is no longer a window.
    press(Qt::Key_F4);
    QListWidget* list = page->building->inner()->dropList();
    ASSERT_TRUE(list->isWindow());
    const QPoint below = page->building->mapToGlobal(QPoint(0, page->building->height()));
    EXPECT_LE(std::abs(list->geometry().top() - below.y()), 4);
    EXPECT_EQ(list->geometry().left(), below.x());
    EXPECT_EQ(list->count(), 2);
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        list->grab().save(QDir(qEnvironmentVariable("DADA_GRAB_DIR")).filePath("rooms-list.png"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(list->isWindow());
}

}  // namespace
