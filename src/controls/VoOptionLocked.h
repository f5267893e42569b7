#pragma once
// The option indicator inside VoOption: one option button that only shows the state. It
// never takes input; Locked only changes its look.

#include <QWidget>

class QRadioButton;

namespace dd::controls {

class VoOptionLocked : public QWidget {
    Q_OBJECT
  public:
    explicit VoOptionLocked(QWidget* parent = nullptr);

    bool Value() const;
    void setValue(bool on);
    void setLocked(bool locked);
    QRadioButton* optionButton() const { return optionB_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRadioButton* optionB_;
};

}  // namespace dd::controls
