#pragma once
// The carrier: the small light-yellow box that shows the subject group of the lesson being
// moved on the board and follows the pointer from pick-up to drop.
//
// It is drawn one grid period high per carried period, the label repeated in each period
// below a separator line, inside a raised border. It only reports: pointer moves beyond 14
// twips from its grab point (MouseOffsetX, MouseOffsetY) as the distance in twips by which
// the board is to move it (see board/CarrierMotion.h), clicks (the drop) and presses. The
// board page positions it, hit-tests it against the grid and the lists, and drops on Click.
// Layout unit: pixels; everything exchanged with the board is in twips.

#include <QFont>
#include <QString>
#include <QWidget>

#include "board/ui/BoardUi.h"

namespace dd::board {

class VoPrenosnik : public QWidget {
    Q_OBJECT
  public:
    static const QColor kBackColour;  // RGB(255, 255, 128)

    explicit VoPrenosnik(QWidget* parent = nullptr);

    // The grab point in twips from the carrier's top-left corner.
    int MouseOffsetX = 0;
    int MouseOffsetY = 0;

    // The label, centred in the carrier's width as it is when the label is set; one too wide
    // for the carrier's inside is fitted as the cells fit theirs.
    void setOznaka(const QString& caption);
    QString Oznaka() const { return caption_; }
    // The label as drawn (the text and font after fitting) and the width it may take.
    QString drawnText() const { return drawn_.text; }
    QFont drawnFont() const { return drawn_.font; }
    double labelRoom() const;
    // Height of one grid period in pixels.
    void setVisinaUre(int pixels);
    int VisinaUre() const { return visinaUre_; }
    // Number of periods shown; sets the height.
    void setSteviloUr(int count);
    int SteviloUr() const { return steviloUr_; }

    int labelLeft() const { return labelLeft_; }
    int labelTop() const { return labelTop_; }

  Q_SIGNALS:
    void MouseMove(int button, int shift, int dX, int dY);
    void Click();
    void MouseDown(int button, int shift, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    QFont font_;
    FittedLabel drawn_;
    int steviloUr_ = 0;
    int visinaUre_ = 0;
    int labelLeft_ = 0;
    int labelTop_ = 2;
    int baseHeight_ = 0;
    bool pressed_ = false;
};

}  // namespace dd::board
