/*
 * Shows the window name in one centred label, with the page id and title added when the id is 0 or
 * more. The page holds the keyboard focus itself, so key presses reach keyPressEvent, which offers
 * Ctrl combinations to the tab selection first.
 */
#include "shell/PlaceholderPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/KeyDispatch.h"
#include "shell/Navigation.h"

namespace dd::shell {
namespace {

// Shift adds 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
int shiftMaskOf(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

}  // namespace

PlaceholderPage::PlaceholderPage(const QString& windowName, QWidget* parent)
    : PageWindow(parent), windowName_(windowName), label_(new QLabel(this)) {
    setFocusPolicy(Qt::StrongFocus);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QFont font = label_->font();
    font.setPointSize(12);
    label_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
}

void PlaceholderPage::PrikaziForm(int pageId) {
    pageId_ = pageId;
    // A window shown outside the tabs (the import window) has no page id.
    if (pageId < 0)
        label_->setText(windowName_);
    else
        label_->setText(
            QString("%1\nPage %2: %3").arg(windowName_).arg(pageId).arg(core::PageTitle(pageId)));
    show();
    raise();
    // Must come before setFocus, which Qt ignores on a disabled widget.
    setEnabled(true);
    setFocus();
    core::SetBusy(false);
}

QString PlaceholderPage::Text() const {
    return label_->text();
}

void PlaceholderPage::keyPressEvent(QKeyEvent* event) {
    int shift = shiftMaskOf(event->modifiers());
    // Tests the Ctrl bit alone, so Ctrl+Shift passes too and CheckTabSelect gets the full mask. A
    // key that is no digit, or that it declines, goes on to the base class.
    if (shift & 2) {
        int keyCode = DigitKeyOf(event);
        if (keyCode != 0 && CheckTabSelect(keyCode, shift)) return;
    }
    PageWindow::keyPressEvent(event);
}

}  // namespace dd::shell
