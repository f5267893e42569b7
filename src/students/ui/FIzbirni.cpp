/*
 * Hosts the elective pages in one window and picks the frame to show by page id. PrikaziForm()
 * records the id and lets the base class do the showing, while showPage() sends it to the tab that
 * handles it. The window also filters the application's key presses: currentPageId_ decides
 * whether Enter becomes Tab, and a flag set by the subjects tab makes the next key bring back its
 * warning.
 */
#include "students/ui/FIzbirni.h"

#include <QApplication>
#include <QKeyEvent>

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoStatusLine.h"
#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/KeyDispatch.h"
#include "shell/PageRegistry.h"
#include "students/ui/AvtomatskoFrame.h"
#include "students/ui/ElectiveGroupTab.h"
#include "students/ui/ElectiveSetsTab.h"
#include "students/ui/ElectiveSubjectsTab.h"
#include "students/ui/StudentSelectionsTab.h"
#include "students/ui/SetUnitsTab.h"
#include "students/ui/AssignmentPerStudentTab.h"
#include "students/ui/AssignmentPerSubjectTab.h"

namespace dd::students::ui {

FIzbirni::FIzbirni(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      avtomatsko_(new AvtomatskoFrame(this)),
      setSubjects_(new ElectiveSubjectsTab(this)),
      setUnits_(new SetUnitsTab(this)),
      selections_(new StudentSelectionsTab(this)),
      perSubject_(new AssignmentPerSubjectTab(this)),
      perStudent_(new AssignmentPerStudentTab(this)),
      izbirneSkupine_(new ElectiveGroupTab(this)),
      emptyFrame_(new QWidget(this)),
      emptyClient_(new controls::VoComndBarClient(this)) {
    // No member keeps this tab and showPage() has no branch naming it, so its page depends on
    // TabOf() finding it.
    new ElectiveSetsTab(this);
    setObjectName(core::window::kFIzbirni);
    emptyFrame_->setObjectName(QStringLiteral("EmptyFrame"));
    emptyFrame_->hide();
    addTab(emptyFrame_);
    // Installed after the key preview, so this window sees its keys first.
    qApp->installEventFilter(this);
}

// The id is stored before the base class shows the page, so a key press filtered during the
// showing is already judged by the new page.
void FIzbirni::PrikaziForm(int pageId) {
    currentPageId_ = pageId;
    RecordPage::PrikaziForm(pageId);
    // The bar locks the fields it does not edit; the settings of page 39 stay open.
    if (pageId == core::page::kAutomaticAssignment)
        controls::SetChainEditable(avtomatsko_->AvtomatskoCon(), true, true);
}

// The order of the tests matters: the range test at the end also covers the ids named above it and
// would give them the empty frame if it came earlier. An id outside the range shows no frame here,
// but the teacher option is still refreshed.
void FIzbirni::showPage(int pageId) {
    if (TabOf(pageId)) {
        RecordPage::showPage(pageId);
    } else if (pageId == core::page::kElectiveSetSubjects) {
        setSubjects_->ShowTab(pageId);
    } else if (pageId == core::page::kElectiveSetUnits) {
        setUnits_->ShowTab(pageId);
    } else if (pageId == core::page::kAssignmentPerSubject) {
        perSubject_->ShowTab(pageId);
    } else if (pageId == core::page::kStudentSelections) {
        selections_->ShowTab(pageId);
    } else if (pageId == core::page::kAssignmentPerStudent ||
               pageId == core::page::kAssignmentDifferences) {
        perStudent_->ShowTab(pageId);
    } else if (pageId == core::page::kAutomaticAssignment) {
        avtomatsko_->SetUpAutomaticPage();
    } else if (pageId == core::page::kElectiveGroups) {
        izbirneSkupine_->ShowTab(pageId);
    } else if (pageId >= core::page::kElectiveSets && pageId <= core::page::kElectiveGroups) {
        // The size is taken afresh at each showing, since the window may have been resized while
        // the frame was hidden.
        emptyFrame_->setGeometry(rect());
        emptyFrame_->show();
        if (controls::VoComndBar* bar = Bar()) bar->Init(emptyClient_, nullptr, {});
    }
    // Set by code: no event, nothing stored.
    avtomatsko_->UpostevajUciteljeCB()->setValue(
        core::Settings().electiveUseTeachers == QLatin1String("Y") ? 1 : 0);
}

// Enter on the automatic-assignment page is a Tab; a pending "no teacher" warning is shown
// again once the next key has been handled in full (key preview, bar and control).
bool FIzbirni::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application, so it sees key presses for all its objects. Qt offers an
    // unaccepted key to the parents in turn; accepting only the focused widget inside this visible
    // window handles each press once. Returning false lets the key go its normal way.
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget() || !isAncestorOf(widget) ||
        !isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (currentPageId_ == core::page::kAutomaticAssignment && !core::Busy() &&
        controls::KeyCodeOf(key) == gui::kVkReturn) {
        // The Tab passes through this filter again, where it no longer matches Enter; a pending
        // warning is dealt with on that inner pass. Returning true ends the Enter itself.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &tab);
        return true;
    }
    if (!opozoriloBrezUcitelja_) return false;
    // Cleared before the key is sent again: the copy comes back through this filter and would
    // otherwise be resent without end. If handling the key chooses another subject without
    // teachers, the flag is set anew for the key after it.
    opozoriloBrezUcitelja_ = false;
    // The copy carries the native codes, text and repeat state, so that handlers see the same key.
    // sendEvent() returns only after they have finished, so the warning written next is not
    // overwritten by them; returning true then stops the original from being handled a second
    // time.
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                    key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                    key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(widget, &again);
    if (controls::VoComndBar* bar = Bar())
        bar->StatusLine()->setEmphasisedText(QString::fromLatin1(kTextNoTeacher));
    return true;
}

// The factory passes only the parent, so a window made this way gets a null bar in its
// constructor.
void RegisterElectivePages() {
    shell::RegisterPageWindow(core::window::kFIzbirni,
                             [](QWidget* parent) { return new FIzbirni(parent); });
}

}  // namespace dd::students::ui
