#pragma once
// The key handling of a data page: every key the page sees goes to HandleFormKeyDown,
// which hands it to the right receiver, in this order: an open drop-down list (Enter and
// Esc; a key of the bar has the list take its row and goes on, any other key is the
// list's), nothing while the program is busy, the focus chain
// (NumLock, Enter moving on), the tab strip (Ctrl+digit), the control with the focus when it
// takes a key of the bar first (TakenBeforeBar: a month picker's PgUp/PgDn change its month)
// and finally the command bar (Escape, PgUp/PgDn, Enter as the save key, the function keys).
//
// Pages see their keys before their controls do ("key preview"): KeyPreview watches the
// key presses meant for any widget of the page and runs them through HandleFormKeyDown
// first; a key that comes back as 0 is consumed and never reaches the control. Key
// releases keep the page's LastShift.
//
// Up and Down (alone or with Shift) while the focus rests on the page's focus holder or on a
// grid's (no field has it: the page was just shown, or a grid row was clicked) move the
// record as PgUp and PgDn do, so a list page's first arrow key moves its grid; in a field
// they stay the focus chain's keys.

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace dd::shell {

// keyCode is a virtual-key code, shift 1 Shift, 2 Ctrl, 4 Alt; lastShift is the page's own.
void HandleFormKeyDown(int& keyCode, int shift, int& lastShift);

// The one place where a window that sees keys before its controls offers a key to the control
// that holds the focus before the command bar gets it: the nearest of focus and its holders
// that takes keys first (controls::KeyBeforeBar) is asked; a key it takes comes back as 0
// (true). Any other key, or a focus in no such control, is left as it is.
bool TakenBeforeBar(int& keyCode, int shift, QWidget* focus);

// The digit key (Qt::Key_0 to Qt::Key_9, the same numbers as its virtual-key code) that was
// pressed, also when Shift made it report its symbol, so that Ctrl+Shift+digit reads as
// the digit; 0 for any other key.
int DigitKeyOf(const QKeyEvent* event);

class KeyPreview : public QObject {
    Q_OBJECT
  public:
    // Watches the keys of page for as long as both live.
    explicit KeyPreview(QWidget* page);
    ~KeyPreview() override;

    // The page's wheel: a positive delta is PgUp, any other PgDn, through the same dispatch.
    void MouseWheel(int delta);

    // Told of every key press of the page (key code, shift) before it is dispatched; a page
    // that remembers which key came last sets one.
    void setKeyDownObserver(std::function<void(int, int)> observer) {
        keyDownObserver_ = std::move(observer);
    }

    // The page's focus holder ("Past" of the record pages); none by default.
    void setFocusHolder(QWidget* holder) { holder_ = holder; }

    int LastShift() const { return lastShift_; }
    int& LastShiftRef() { return lastShift_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool restsOnHolder(const QWidget* focus) const;

    QPointer<QWidget> page_;
    QPointer<QWidget> holder_;
    int lastShift_ = 0;
    std::function<void(int, int)> keyDownObserver_;
};

}  // namespace dd::shell
