#pragma once
// A standard push button framed as the default button, with the tooltips "Key Enter" and
// "Key Esc" of the default and the cancel button. Layout unit: twips.

#include <QWidget>

#include "controls/Appearance.h"

class QPushButton;

namespace dd::controls {

class VoButton : public QWidget {
    Q_OBJECT
  public:
    explicit VoButton(QWidget* parent = nullptr);

    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool DefaultButton() const { return lines_[0].visible; }
    void setDefaultButton(bool on);
    bool CancelButton() const { return cancel_; }
    void setCancelButton(bool on);
    bool Enabled() const;
    void setEnabled(bool on);
    QPushButton* Button() const { return gumb_; }
    int NextControl() const { return next_; }
    void setNextControl(int i) { next_ = i; }
    int PreviousControl() const { return previous_; }
    void setPreviousControl(int i) { previous_ = i; }
    // Left, top, right, bottom frame lines.
    const LineSegment& line(int i) const { return lines_[i]; }

  Q_SIGNALS:
    void Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* gumb_;
    LineSegment lines_[4];
    bool locked_ = false;
    bool cancel_ = false;
    int next_ = -1;
    int previous_ = -1;
};

}  // namespace dd::controls
