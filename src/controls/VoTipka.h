#pragma once
// The program's push key: a raised face with the command's caption above the name of its
// keyboard key. As a toggle key (the command bar) it stays pressed or released and offers
// every change of Value to the host as a cancellable Click: a release before it happens, a
// press after it happened. As a normal key (after SetNormalButton: message window, dialogs)
// it looks pressed while the mouse button is held and reports Click on release, wherever the
// pointer is then. Layout unit: pixels.

#include <QWidget>

#include "controls/Appearance.h"

namespace dd::controls {

class VoExtraTxt;

class VoTipka : public QWidget {
    Q_OBJECT
  public:
    explicit VoTipka(QWidget* parent = nullptr);

    bool Value() const { return value_; }
    void setValue(bool v);
    bool Enabled() const { return enabled_; }
    // Shadows QWidget::setEnabled: the key keeps its own enabled state and look.
    void setEnabled(bool on);
    bool NormalButton() const { return normal_; }
    // The key code while enabled, 0 while disabled (a disabled key never answers its key).
    int KeyCode() const { return enabled_ ? keyCode_ : 0; }
    void setKeyCode(int code) { keyCode_ = code; }
    QString Caption() const;
    void setCaption(const QString& caption);
    QString KeyCaption() const;
    void setKeyCaption(const QString& caption);
    // The width in pixels at which the key shows its caption and its key's name whole, in
    // the fonts they are painted with, inside its edges.
    int WidthToShow() const;
    // Get: the face colour now shown. Set: the released colour (and the pressed one from it).
    QColor BackColor() const { return faceColour(facePressed_); }
    void setBackColor(const QColor& colour);
    // Configures the key from entry id of the command-button catalogue.
    void SetNormalButton(int id);

    VoExtraTxt* label() const { return label_; }
    VoExtraTxt* keyLabel() const { return keyLabel_; }
    // Edge lines: 0 outer left, 1 outer top, 2 inner left, 3 inner top, 4 inner right,
    // 5 inner bottom, 6 outer right, 7 outer bottom.
    const LineSegment& edge(int i) const { return edges_[i]; }
    bool edgesPressed() const { return edgesPressed_; }

  Q_SIGNALS:
    void Click(bool& cancel);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor faceColour(bool pressed) const;
    void colourEdges(bool pressed);
    void repaintFor(bool pressed);
    bool raiseClick();

    VoExtraTxt* label_;
    VoExtraTxt* keyLabel_;
    LineSegment edges_[8];
    bool value_ = false;
    bool enabled_ = true;
    bool normal_ = false;
    int keyCode_ = 0;
    QColor base_, pressed_, keyName_;
    bool facePressed_ = false;
    bool edgesPressed_ = false;
    bool raising_ = false;
    bool suppressed_ = false;
};

}  // namespace dd::controls
