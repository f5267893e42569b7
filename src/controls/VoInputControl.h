#pragma once
// What every input control of a data page offers the focus chain and the editing state:
// Locked, the chain neighbours NextControl and PreviousControl, Validate(cancel), and the
// design-time placement values the chain is built from (Tag, TabIndex, TabStop).
//
// The chain itself (FocusChain.h) walks the controls of a container (VoFrame::ContContr) by
// position and reaches each member through this interface, so any widget that derives from
// it can take part: the text field, the combo, the check box, the option, the list box and
// the mover controls. A widget inside a container that does not derive from it is never a
// member, whatever else it is.
//
// Each control raises its Validate event as the signal Validating(bool& cancel), since the
// method Validate(cancel) of this interface already carries the name.
//
// Tag: empty = not in the chain; any text = in the chain; "F" marks the first member, "L"
// the last one (Enter does not advance from it); the letters are case-sensitive.

#include <QString>

class QWidget;

namespace dd::controls {

class VoInputControl {
  public:
    virtual ~VoInputControl() = default;

    virtual bool Locked() const = 0;
    virtual void setLocked(bool locked) = 0;
    // Validates the current value before the focus leaves; cancel keeps the focus.
    virtual void Validate(bool& cancel) = 0;
    // The widget that represents the control (the one placed in the container).
    virtual QWidget* inputWidget() = 0;

    int NextControl() const { return next_; }
    void setNextControl(int index) { next_ = index; }
    int PreviousControl() const { return previous_; }
    void setPreviousControl(int index) { previous_ = index; }

    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }
    virtual bool TabStop() const { return tabStop_; }
    virtual void setTabStop(bool on) { tabStop_ = on; }

  private:
    int next_ = -1;
    int previous_ = -1;
    QString tag_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
};

// The input control of a widget, or nullptr when the widget is none.
VoInputControl* InputControlOf(QWidget* widget);

}  // namespace dd::controls
