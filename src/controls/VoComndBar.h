#pragma once
// The shared command bar, reduced to what navigation needs of it until the record-editing
// bar replaces this class: ResetAllKeys, asked before another page tab is shown and before
// a page closes, and the status line along its bottom edge.
//
// With no keys there is nothing pressed, so ResetAllKeys only asks whoever holds a pending
// edit through PendingEditCheck (a page may connect to it); with nothing connected the answer
// is "no cancel, nothing done".

#include <QWidget>

namespace dd::controls {

class VoComndBar : public QWidget {
    Q_OBJECT
  public:
    explicit VoComndBar(QWidget* parent = nullptr);

    // Releases the pressed key, finishing its pending action; cancel when the action was
    // refused, someActionDone when something was saved or dropped on the way.
    void ResetAllKeys(bool& cancel, bool& someActionDone);

    // The status line's place: the strip along the bottom of the bar.
    QWidget* StatusArea() const { return statusArea_; }

  Q_SIGNALS:
    void PendingEditCheck(bool& cancel, bool& someActionDone);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* statusArea_;
};

}  // namespace dd::controls
