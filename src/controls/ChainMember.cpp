/*
 * Builds the text field through chainMember, which names and places it, then sets its case
 * forcing; parent owns it.
 */
#include "controls/ChainMember.h"

#include "controls/VoText.h"

namespace dd::controls {

VoText* chainTextField(QWidget* parent, const QString& name, const QString& tag, int order,
                       int forceCase) {
    auto* text = chainMember<VoText>(parent, name, tag, order);
    text->setForceCase(forceCase);
    return text;
}

}  // namespace dd::controls
