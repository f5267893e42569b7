#pragma once
// Creating the controls of a data page: each one is named (the name the page's tests and
// key handling find it by), and an input control is placed in the focus chain by its Tag
// and TabIndex (see VoInputControl.h), so every page builds its members the same way.

#include <QString>

class QWidget;

namespace dd::controls {

class VoText;

// A new Control inside parent, named name.
template <typename Control>
Control* namedControl(QWidget* parent, const QString& name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

// A new input Control inside parent, named name, with the chain's tag and order.
template <typename Control>
Control* chainMember(QWidget* parent, const QString& name, const QString& tag, int order) {
    auto* control = namedControl<Control>(parent, name);
    control->setTag(tag);
    control->setTabIndex(order);
    return control;
}

// A chain member text field that forces the case of what is typed (VoText::Case).
VoText* chainTextField(QWidget* parent, const QString& name, const QString& tag, int order,
                       int forceCase);

}  // namespace dd::controls
