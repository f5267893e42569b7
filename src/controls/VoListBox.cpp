/*
 * Fills a titled list from one field of a recordset and keeps its focus policy in step with its
 * content and lock state. Both setRowSource and setLocked finish in updateTabStops, because either
 * can change whether the list may take the focus. While locked, the event filter also swallows
 * mouse presses and sends the focus away.
 */
#include "controls/VoListBox.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "controls/MoverList.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kTitleHeightTwips = 360;
}

VoListBox::VoListBox(QWidget* parent)
    : QWidget(parent),
      shape_(new QWidget(this)),
      label_(new FittingLabel(this)),
      listB_(new MoverList(this)) {
    shape_->setObjectName("Shape");
    label_->setObjectName("Label");
    listB_->setObjectName("ListB");
    SetBackground(this, GetColour(core::kColourControlBack));
    SetBackground(shape_, GetColour(core::kColourCaptionBack));
    label_->setAlignment(Qt::AlignCenter);
    label_->setSideMargin(2);
    label_->setCaptionFont(FontOfType(core::kFontMoverCaption));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, GetColour(core::kColourCaptionText));
    label_->setPalette(palette);
    listB_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listB_->setFont(FontOfType(core::kFontListFixed));
    palette = listB_->palette();
    palette.setColor(QPalette::Base, GetColour(core::kColourLocked));
    listB_->setPalette(palette);
    // Mouse presses reach a scroll area's viewport, whereas focus events reach the list or the box
    // itself, so the filter sits on all three.
    listB_->viewport()->installEventFilter(this);
    installEventFilter(this);
    listB_->installEventFilter(this);
    setFocusProxy(listB_);
    updateTabStops();
}

QString VoListBox::Caption() const {
    return label_->Caption();
}

void VoListBox::setCaption(const QString& caption) {
    label_->setCaption(caption);
}

// The list field must be set first, as it is read here for each row. The recordset is kept as a
// plain pointer and is not deleted here. A null or empty one leaves no texts, so the list is
// emptied.
void VoListBox::setRowSource(db::Recordset* recordset) {
    rowSource_ = recordset;
    QStringList texts;
    if (core::HasRecords(recordset)) {
        recordset->moveFirst();
        const int count = recordset->recordCount();
        // The count is taken once before the loop; the eof test stops it early if the rows run out
        // sooner.
        for (int i = 0; i < count && !recordset->eof(); ++i) {
            texts << core::FieldValue(*recordset, listField_).toString();
            recordset->moveNext();
        }
    }
    // Sorted as every other list of names and labels; a list that keeps the focus goes on
    // from the row it stood on, highlighted.
    listB_->Refill(texts, std::max(listB_->currentRow(), 0));
    updateTabStops();
}

QStringList VoListBox::items() const {
    QStringList out;
    for (int i = 0; i < listB_->count(); ++i) out << listB_->item(i)->text();
    return out;
}

void VoListBox::setLocked(bool locked) {
    locked_ = locked;
    updateTabStops();
}

bool VoListBox::TabStop() const {
    return !locked_;
}

void VoListBox::updateTabStops() {
    // An empty list is no tab stop even when unlocked, so this must run again after each filling.
    const bool stop = !locked_ && listB_->count() > 0;
    listB_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
    setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
}

bool VoListBox::eventFilter(QObject* watched, QEvent* event) {
    if (!locked_) return false;
    if (watched == listB_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press is consumed, so the list never gets to select the clicked row.
        listB_->clearSelection();
        return true;
    }
    // A NoFocus policy does not stop setFocus() called from code, so focus that still arrives is
    // passed to the window.
    if (event->type() == QEvent::FocusIn && (watched == listB_ || watched == this)) {
        if (QWidget* holder = window()) holder->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void VoListBox::resizeEvent(QResizeEvent*) {
    const int top = gui::twipsToPixels(kTitleHeightTwips);
    shape_->setGeometry(0, 0, width(), top);
    label_->setGeometry(0, 0, width(), top);
    // At 15 twips to a pixel the title takes 24 pixels; a control 20 high gives the list height 0,
    // not -4.
    listB_->setGeometry(0, top, width(), std::max(0, height() - top));
}

}  // namespace dd::controls
