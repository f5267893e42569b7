#pragma once
// The header line at the top of the main window: a centred title between two sunken rules.
// The lower rule shows only under a text. Takes no input. Layout unit: pixels.

#include <QWidget>

namespace dd::controls {

class VoLabel;

class VoHeaderLine : public QWidget {
    Q_OBJECT
  public:
    explicit VoHeaderLine(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString Text() const;

    VoLabel* line1() const { return line1_; }
    VoLabel* label() const { return label_; }
    VoLabel* line2() const { return line2_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();

    VoLabel* label_;
    VoLabel* line1_;
    VoLabel* line2_;
};

}  // namespace dd::controls
