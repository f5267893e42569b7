#pragma once
// The small window that stands below the construction page's options while the third round
// of the automatic construction runs: a turning wheel, the time since the start and since the
// last change, the number of changes, the share constructed, and one key, Finish (F5), which
// ends the round. The construction page places and fills it (its timer turns the wheel),
// hides it when the round ends and shows it again, cleared, for its next run; the window
// itself only lays itself out and reports Finish.
//
// The wheel is a strip of 20 cells of 108 x 95 pixels, a golden coil spring on a grey-blue
// ground in 20 steps of one turn, drawn once by the program.

#include <QPixmap>
#include <QWidget>

#include "timetable/Construction.h"

class QLabel;

namespace dd::controls {
class VoFrame;
class VoLabel;
class VoLabelNavadna;
class VoTipka;
}  // namespace dd::controls

namespace dd::timetable::ui {

class FAvtomatskoTretjiKrog : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWheelCells = 20;
    static constexpr int kCellWidth = 108;
    static constexpr int kCellHeight = 95;

    explicit FAvtomatskoTretjiKrog(QWidget* parent = nullptr);

    // Shows cell (0..19) of the wheel strip.
    void ShowCell(int cell);
    int ShownCell() const { return cell_; }
    // The four values of ShowThirdRoundProgress.
    void ShowProgress(const ThirdRoundProgress& progress);
    // The wheel's first cell and empty values, as at the start of a round.
    void Clear();
    // The Finish key: clears the third round's running flag and tells the page.
    void Finish();

    // The wheel strip (2160 x 95 pixels).
    static const QPixmap& WheelStrip();

    controls::VoFrame* DrugiKrogFrame() const { return frame_; }
    controls::VoLabelNavadna* Caption(int i) const { return captions_[i]; }
    controls::VoLabel* Value(int i) const { return values_[i]; }
    controls::VoTipka* Gumb() const { return gumb_; }
    QLabel* NaslovL(int i) const { return naslov_[i]; }
    QLabel* PictureKolo() const { return picture_; }

  Q_SIGNALS:
    void FinishPressed();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    controls::VoFrame* frame_;
    QLabel* picture_;
    controls::VoLabelNavadna* captions_[4];
    controls::VoLabel* values_[4];
    controls::VoTipka* gumb_;
    QLabel* naslov_[3];
    int cell_ = -1;  // none yet
};

}  // namespace dd::timetable::ui
