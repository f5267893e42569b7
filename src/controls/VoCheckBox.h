#pragma once
// The check box of the data pages: the live box (Check) carries the caption and takes the
// clicks; a second, disabled box without caption (Check1) lies over its left end and shows
// the same value. Locked brings the greyed box to the front, so a locked check box still
// shows its caption in full contrast. Layout unit: twips.
//
// A click by the planner is validated after the box toggled: a cancelled Validating sets
// the value back as by code (no Click, nothing marked); otherwise the page's data are marked
// as changed (ShowChange) and Click follows.

#include <QWidget>

#include "controls/VoInputControl.h"

class QCheckBox;

namespace dd::controls {

class VoCheckBox : public QWidget, public VoInputControl {
    Q_OBJECT
  public:
    explicit VoCheckBox(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);
    int Value() const;
    void setValue(int value);
    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override;
    int BackColor() const { return backColorType_; }
    void setBackColor(int colourType);
    void setShowChange(bool on) { showChange_ = on; }
    void Validate(bool& cancel) override;
    QWidget* inputWidget() override { return this; }

    QCheckBox* check() const { return check_; }
    QCheckBox* check1() const { return check1_; }

  Q_SIGNALS:
    void Validating(bool& cancel);
    void Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onClicked();
    void setBoth(bool checked);

    QCheckBox* check_;
    QCheckBox* check1_;
    bool locked_ = true;
    bool showChange_ = true;
    int backColorType_ = 6;
    bool setByCode_ = false;
};

}  // namespace dd::controls
