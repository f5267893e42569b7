#pragma once
// The shared command bar, reduced to what navigation needs of it until the record-editing
// bar replaces this class: ResetAllKeys, asked before another page tab is shown and before
// a page closes, and the status line along its bottom edge.
//
// With no keys there is nothing pressed, so ResetAllKeys only asks whoever holds a pending
// edit through PendingEditCheck (a page may connect to it); with nothing connected the answer
// is "no cancel, nothing done".

#include <QWidget>

#include "core/MGlavni.h"

namespace dd::controls {

class VoStatusLine;

class VoComndBar : public QWidget, public core::CommandBarTarget {
    Q_OBJECT
  public:
    explicit VoComndBar(QWidget* parent = nullptr);
    ~VoComndBar() override;

    // Releases the pressed key, finishing its pending action; cancel when the action was
    // refused, someActionDone when something was saved or dropped on the way.
    void ResetAllKeys(bool& cancel, bool& someActionDone);

    // Marks the page's data as changed on the status line.
    void SetDataChanged() override;

    VoStatusLine* StatusLine() const { return statusLine_; }

  Q_SIGNALS:
    void PendingEditCheck(bool& cancel, bool& someActionDone);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    VoStatusLine* statusLine_;
};

}  // namespace dd::controls
