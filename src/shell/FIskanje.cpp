/*
 * Runs a search-as-you-type over a recordset or a list and registers the dialog that answers find
 * requests. A request builds one dialog and sets its place and field options; then Poisci or
 * PoisciVListi prepares the mode, blocks in exec() and drops the borrowed pointers in finish().
 * While the dialog is open, onChange passes the text to the search of the current mode, which
 * moves the caller's recordset or list directly. Options must be set before the opening call,
 * because the prepare step reads them.
 */
#include "shell/FIskanje.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "controls/Appearance.h"
#include "controls/FindService.h"
#include "controls/FocusChain.h"
#include "controls/VoText.h"
#include "core/MGlavni.h"
#include "shell/WindowHelpers.h"
#include "platform/db/DbError.h"
#include "platform/gui/FixedDialogFrame.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/gui/FontText.h"

namespace dd::shell::ui {

using dd::gui::pixelsToTwips;
using dd::gui::twipsToPixels;

namespace {
// Measures in twips; setPrompt keeps these tops and heights and varies only the horizontal layout.
constexpr int kFieldTop = 240;
constexpr int kFieldHeight = 390;
constexpr int kLabelTop = 330;
constexpr int kLabelHeight = 315;
constexpr int kDesignHeight = 900;
}  // namespace

FIskanje::FIskanje(QWidget* parent)
    : QDialog(parent),
      label_(new QLabel(this)),
      edit_(new controls::VoText(this)) {
    gui::UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Find"));
    setModal(true);
    setFont(controls::FontOfType(2));
    label_->setFont(font());
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setGeometry(twipsToPixels(QRect(120, kLabelTop, 2235, kLabelHeight)));
    edit_->setFontType(2);
    edit_->setShowChange(false);
    edit_->setLocked(false);
    edit_->setGeometry(twipsToPixels(QRect(1080, kFieldTop, 900, kFieldHeight)));
    // Only the height is final here: the setPrompt call below works out the width again from the
    // prompt and the field width.
    setFixedSize(twipsToPixels(QSize(2430, kDesignHeight)));
    connect(edit_, &controls::VoText::Change, this, &FIskanje::onChange);
    setPrompt(QStringLiteral("Label"));
}

FIskanje::~FIskanje() = default;

void FIskanje::setTwipsWidth(int width) {
    setFixedWidth(twipsToPixels(width));
}

// Lays the window out again for the new field width. The label already ends with the colon that
// setPrompt adds, so one colon is cut off first; otherwise "Label:" would become "Label::".
void FIskanje::setFieldWidth(int twips) {
    fieldWidth_ = twips;
    setPrompt(label_->text().chopped(label_->text().endsWith(':') ? 1 : 0));
}

int FIskanje::twipsHeight() const {
    return pixelsToTwips(height());
}

int FIskanje::twipsWidth() const {
    return pixelsToTwips(width());
}

QPoint FIskanje::twipsPosition() const {
    return QPoint(pixelsToTwips(x()), pixelsToTwips(y()));
}

// Sizes the window around the measured prompt, so the dialog font must be set before. A text 600
// twips wide gives a label width of 900; a 900-twip field then starts at 1080 and the window
// becomes 2310 wide.
void FIskanje::setPrompt(const QString& promptText) {
    const QString text = promptText + QLatin1Char(':');
    const int labelWidth = pixelsToTwips(gui::TextPixels(text, font())) + 300;
    label_->setGeometry(twipsToPixels(QRect(90, kLabelTop, labelWidth, kLabelHeight)));
    edit_->setGeometry(
        twipsToPixels(QRect(labelWidth + 180, kFieldTop, fieldWidth_, kFieldHeight)));
    setFixedWidth(twipsToPixels(fieldWidth_ + labelWidth + 510));
    label_->setText(text);
}

void FIskanje::placeDefault() {
    if (top_ >= 1) {
        move(twipsToPixels(QPoint(left_, top_)));
        return;
    }
    QWidget* main = MainWindow();
    if (!main) return;
    const QRect m = main->frameGeometry();
    // A quarter of the spare width but half of the spare height: with a main window 12000 twips
    // wide at x 0 and a pop-up of 2400, left is 2400.
    const int left = pixelsToTwips(m.x()) + (pixelsToTwips(m.width()) - twipsWidth()) / 4;
    const int top = pixelsToTwips(m.y()) + (pixelsToTwips(m.height()) - twipsHeight()) / 2;
    move(twipsToPixels(QPoint(left, top)));
}

// --- Opening ------------------------------------------------------------------------------

void FIskanje::prepareGrid(db::Recordset& rs, const QString& field, bool groupFlag,
                           std::function<void()> refresh, const QString& promptText) {
    gridMode_ = true;
    field_ = field;
    groupFlag_ = groupFlag;
    edit_->setText({});
    edit_->setAllowD(true);
    edit_->setForceCase(upperCase_ ? controls::VoText::kUpper : controls::VoText::kCaseNone);
    setPrompt(promptText);
    rs_ = &rs;
    // A recordset that is not open leaves copy_ null, and searchGrid then returns without doing
    // anything.
    copy_.reset();
    if (rs.isOpen()) {
        copy_ = std::make_unique<db::Recordset>(rs.clone());
        if (!rs.sort().isEmpty()) copy_->setSort(rs.sort());
    }
    refresh_ = std::move(refresh);
    placeDefault();
}

void FIskanje::prepareList(QListWidget* list, const QString& promptText) {
    gridMode_ = false;
    list_ = list;
    savedIndex_ = list ? list->currentRow() : -1;
    edit_->setAllowD(false);
    edit_->setForceCase(upperCase_ ? controls::VoText::kUpper : controls::VoText::kCaseNone);
    // A list can have a current row with nothing selected; -1 makes Esc clear the selection
    // instead of selecting that row.
    if (list && list->selectedItems().isEmpty()) savedIndex_ = -1;
    setPrompt(promptText);
    placeDefault();
}

void FIskanje::Poisci(db::Recordset& rs, const QString& field, bool groupFlag,
                      std::function<void()> refresh, const QString& promptText) {
    prepareGrid(rs, field, groupFlag, std::move(refresh), promptText);
    exec();
    finish();
}

void FIskanje::PoisciVListi(QListWidget* list, const QString& promptText) {
    prepareList(list, promptText);
    exec();
    finish();
}

// Recordset and list belong to the caller, so the pointers are dropped as soon as the modal loop
// ends; the clone and the callback are released with them.
void FIskanje::finish() {
    copy_.reset();
    rs_ = nullptr;
    refresh_ = nullptr;
    list_ = nullptr;
}

// Clears the field on showing because prepareList does not, and puts the focus into the inner text
// box so that typing can start at once.
void FIskanje::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edit_->setText({});
    edit_->textBox()->setFocus();
}

// --- Searching ----------------------------------------------------------------------------

void FIskanje::onChange() {
    // The field forces the case and turns a "." typed first into the "$" of group labels.
    const QString text = edit_->Text();
    if (gridMode_)
        searchGrid(text);
    else
        searchList(text);
}

void FIskanje::searchGrid(const QString& typed) {
    if (!rs_ || !copy_ || !rs_->isOpen() || rs_->recordCount() == 0) return;
    try {
        // The clone still stands on the previous hit; its position is kept because the search
        // restarts from the first record.
        const int p = copy_->absolutePosition();
        copy_->moveFirst();
        QString text = typed;
        if (groupFlag_ && !text.startsWith(QLatin1Char('$'))) text.prepend(QLatin1Char('$'));
        if (!typed.isEmpty() && !copy_->find(db::Criteria::startsWith(field_, text))) {
            // Counts the typed characters without a leading "$" in group mode. If "AB" hit record
            // 7 and "ABX" finds nothing, the length is 3 and record 7 is restored; a single
            // unmatched character goes to the first record instead.
            const int length = int(typed.size()) - (groupFlag_ && typed.startsWith('$') ? 1 : 0);
            if (length >= 2 && p > 1)
                copy_->setAbsolutePosition(p);
            else
                copy_->moveFirst();
        }
        // The hit is carried over from the clone by bookmark; if rs_ does not report that bookmark
        // as visible, the clone's position number is used instead.
        const db::Bookmark hit = copy_->bookmark();
        if (rs_->isBookmarkVisible(hit))
            rs_->setBookmark(hit);
        else
            rs_->setAbsolutePosition(copy_->absolutePosition());
    } catch (const db::DbError&) {
        // Leaving here also skips the refresh callback.
        return;  // nothing to find
    }
    if (refresh_) refresh_();
    core::DoEvents();
}

void FIskanje::searchList(const QString& typed) {
    if (!list_ || list_->count() == 0) return;
    // Row 0 is the result for empty text and for text that matches nothing, so unlike the grid
    // search a miss does not keep the previous hit.
    int found = 0;
    for (int i = 0; i < list_->count() && !typed.isEmpty(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        // Data stored under UserRole takes precedence over the displayed text, so an item may be
        // found by a text other than the one it shows.
        const QString text =
            item->data(Qt::UserRole).isValid() ? item->data(Qt::UserRole).toString() : item->text();
        if (text.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    list_->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
}

// --- Keys ---------------------------------------------------------------------------------

void FIskanje::keyPressEvent(QKeyEvent* event) {
    const int key = dd::gui::VirtualKeyFromQt(event->key());
    const int shift = controls::ShiftMaskOf(int(event->modifiers()));
    const bool esc = key == dd::gui::kVkEscape;
    // Only list mode undoes the search on Esc; in grid mode the record found last stays current.
    if (esc && !gridMode_ && list_) {
        if (savedIndex_ >= 0)
            list_->setCurrentRow(savedIndex_, QItemSelectionModel::ClearAndSelect);
        else
            list_->clearSelection();
    }
    if (esc || key == dd::gui::kVkReturn || controls::IsCommandKey(key, shift, 0)) {
        event->accept();
        // Esc is accepted like Enter: both openers ignore the result of exec(), so the restore
        // above is the only difference.
        done(QDialog::Accepted);
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Service ------------------------------------------------------------------------------

void InstallFindPopup() {
    controls::SetFindOpener([](const controls::FindRequest& r) {
        FIskanje popup(MainWindow());
        popup.setTwipsWidth(r.width);
        popup.setFieldWidth(r.fieldWidth);
        popup.setUpperCase(r.upperCase);
        popup.setTwipsLeft(r.left);
        // The limit of 1 matters because placeDefault ignores a top below 1: a bottom of 600 with
        // a height of 900 would give -300 and lose the requested place.
        popup.setTwipsTop(std::max(1, r.bottom - popup.twipsHeight()));
        // A list wins over a recordset when both are given; with neither, no window opens.
        if (r.list)
            popup.PoisciVListi(r.list, r.prompt);
        else if (r.recordset)
            popup.Poisci(*r.recordset, r.field, r.groupFlag, r.refresh, r.prompt);
    });
}

}  // namespace dd::shell::ui
