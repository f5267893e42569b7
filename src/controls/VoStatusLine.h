#pragma once
// The one-line strip of short messages at the bottom of the command bar and of the small
// dialogs: a message cell, the "Chg" cell (also a percentage), an optional third cell for the
// board, a progress bar laid over the message cell and a busy indicator. It only shows; it
// takes no input. Layout unit: pixels; the height is always 300 twips.
//
// The progress bar fills the room right of the message that stands when it shows, so that
// every letter of the message stays readable; with no message it has the whole cell.
//
// A message may stand (setStandingWarningText): for its time nothing the line is told replaces
// it, and the last message told meanwhile shows once the time is up, so that a word the planner
// must read (the wait text of a long run) is not written over by the run's own count at once.
//
// The "Chg" mark belongs to the data: it stays while changes are pending, so a message, the
// end of a progress display or the busy indicator never removes it for good; only
// setDataChanged(false) does.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/MGlavni.h"

namespace dd::controls {

class VoLabel;

class VoStatusLine : public QWidget, public dd::core::StatusLineTarget {
    Q_OBJECT
  public:
    explicit VoStatusLine(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setWarningText(const QString& text);
    void setEmphasisedText(const QString& text);
    // Shows text as a warning that stands for ms at least (see above).
    void setStandingWarningText(const QString& text, int ms);
    // Whether a standing message keeps back a message told since.
    bool keepsBack() const { return static_cast<bool>(keptBack_); }
    bool TextSet() const { return textSet_; }
    void setDataChanged(bool changed);
    bool dataChangedState() const { return dataChanged_; }
    bool DataChangedShown() const { return dataChangedShown_; }
    void setDataChangedShown(bool shown);
    bool StatusShown() const { return statusShown_; }
    void setStatusShown(bool shown);
    void setStatus1(const QString& text);
    void setStatus2(const QString& text);
    void ShowProgress(double value, double total, bool percent);
    void ShowDelam(int unused = 0);
    // The end of a progress display, whatever stands on the line: the bar goes, and the
    // percentage with it; the message stays.
    void endProgress();

    VoLabel* textBox(int i) const { return boxes_[i]; }
    QWidget* progressBar() const { return bar_; }

    // The message interface's view of the line.
    void setStatusText(const QString& text) override { setText(text); }
    void setStatusWarningText(const QString& text) override { setWarningText(text); }
    bool statusTextSet() const override { return textSet_; }
    void setStatusDataChanged(bool changed) override { setDataChanged(changed); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutCells();
    void showInFirstCell(const QString& text, int colourType, bool beep);
    // Whether a standing message is still up: the message told is kept back for later.
    bool standing(std::function<void()> told);
    void standingEnds();
    // What the second cell shows when nothing else is meant for it.
    void clearSecondCell();
    // Where the bar begins in the message cell: past the message's drawn text.
    int barLane() const;

    VoLabel* boxes_[3];
    QWidget* bar_;
    bool dataChangedShown_ = true;
    bool statusShown_ = false;
    bool dataChanged_ = false;
    bool textSet_ = false;
    QString busyText_;
    int barLane_ = 0;
    bool percentShown_ = false;  // the second cell shows a progress percentage
    int standsMs_ = 0;
    QElapsedTimer standsSince_;
    QTimer standingTimer_;
    std::function<void()> keptBack_;  // the last message told while one stood
};

}  // namespace dd::controls
