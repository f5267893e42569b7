#pragma once
// The option button of the data pages, built from a check box that carries the caption and
// takes the clicks (OptionB) and an option indicator over its left end that shows the state
// (OptionB1). Options form a group as the elements of one control array: controls of the
// same window with the same object name and an ArrayIndex of 0 or more. Selecting one
// clears the others; a single option outside an array toggles on each click, while Value
// set to true by code selects it. Layout unit: pixels.
//
// A click always raises Click and marks the page's data as changed (unless ShowChange is
// off, as for options that only filter a list), also when nothing changed; Value set by
// code does neither.

#include <QWidget>

#include "controls/VoInputControl.h"

class QCheckBox;

namespace dd::controls {

class VoOptionLocked;

class VoOption : public QWidget, public VoInputControl {
    Q_OBJECT
  public:
    explicit VoOption(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);
    bool Value() const;
    void setValue(bool on);
    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override;
    bool ShowChange() const { return showChange_; }
    void setShowChange(bool on) { showChange_ = on; }
    // Options never refuse the focus to move on.
    void Validate(bool&) override {}
    QWidget* inputWidget() override { return this; }
    // The index in its control array; -1 (the default) for a single option.
    int ArrayIndex() const { return arrayIndex_; }
    void setArrayIndex(int index) { arrayIndex_ = index; }

    QCheckBox* optionB() const { return optionB_; }
    VoOptionLocked* optionB1() const { return optionB1_; }

  Q_SIGNALS:
    void Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void select(bool byCode);

    QCheckBox* optionB_;
    VoOptionLocked* optionB1_;
    bool locked_ = true;
    bool showChange_ = true;
    int arrayIndex_ = -1;
};

}  // namespace dd::controls
