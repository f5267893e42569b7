/*
 * Lays out a framed question with three keys and passes each key's click on as a signal of its
 * own, deciding nothing itself. The keys' setup and the key codes reported to the page are both
 * looked up by the same catalogue numbers.
 */
#include "board/ui/VoUrnikOpozorilo.h"

#include <QLabel>

#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoTipka.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::twipsToPixels;

namespace {

constexpr int kButtonTop = 1440, kButtonWidth = 975, kButtonHeight = 570;
// The bar's size as designed; the frame fills whatever size the page gives it.
constexpr int kBarWidth = 4230, kBarHeight = 2955;

// Yields 0 when the catalogue has no such entry.
int CatalogueKeyCode(int id) {
    const auto entry = core::CommandButtonTable(id);
    return entry ? entry->keyCode : 0;
}

}  // namespace

VoUrnikOpozorilo::VoUrnikOpozorilo(QWidget* parent) : QWidget(parent) {
    frame_ = new controls::VoFrame(this);
    frame_->setCaption(QStringLiteral("Review changes"));
    resize(twipsToPixels(QSize(kBarWidth, kBarHeight)));
    frame_->setGeometry(rect());

    napisL_ = new QLabel(frame_);
    napisL_->setGeometry(twipsToPixels(QRect(120, 600, 3735, 495)));
    napisL_->setFont(controls::FontOfType(kFontDialog));
    napisL_->setAlignment(Qt::AlignCenter);
    napisL_->setAttribute(Qt::WA_TranslucentBackground);
    napisL_->setText(QStringLiteral("Save changes?"));

    // The left edges are in twips: with a width of 975 the keys span 105 to 1080, 1140 to 2115 and
    // 2160 to 3135, so they do not overlap.
    btMenjava_ = makeButton(kButtonReplacement, 105);
    btPotrdi_ = makeButton(kButtonSave, 1140);
    btPreklici_ = makeButton(kButtonCancel, 2160);
    connect(btPotrdi_, &controls::VoTipka::Click, this, [this](bool&) { Q_EMIT Potrdi(); });
    connect(btPreklici_, &controls::VoTipka::Click, this, [this](bool&) { Q_EMIT Preklici(); });
    connect(btMenjava_, &controls::VoTipka::Click, this, [this](bool&) { Q_EMIT NovaMenjava(); });
    setIzMenjave(false);
}

void VoUrnikOpozorilo::resizeEvent(QResizeEvent*) {
    // Only the frame follows the new size; the text and the keys keep their places inside it.
    frame_->setGeometry(rect());
}

controls::VoTipka* VoUrnikOpozorilo::makeButton(int catalogueId, int left) {
    auto* key = new controls::VoTipka(frame_);
    key->setGeometry(twipsToPixels(QRect(left, kButtonTop, kButtonWidth, kButtonHeight)));
    key->SetNormalButton(catalogueId);
    return key;
}

int VoUrnikOpozorilo::ButtonKeyCodePotrdi() const {
    return CatalogueKeyCode(kButtonSave);
}

int VoUrnikOpozorilo::ButtonKeyCodePreklici() const {
    return CatalogueKeyCode(kButtonCancel);
}

int VoUrnikOpozorilo::ButtonKeyCodeNovaMenjava() const {
    return CatalogueKeyCode(kButtonReplacement);
}

void VoUrnikOpozorilo::setIzMenjave(bool on) {
    izMenjave_ = on;
    // Hiding the key does not change ButtonKeyCodeNovaMenjava, which returns its code regardless
    // of this flag.
    btMenjava_->setVisible(on);
}

}  // namespace dd::board
