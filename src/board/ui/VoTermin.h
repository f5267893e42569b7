#pragma once
// One cell of the timetable board: one period of one weekday.
//
// The cell knows nothing of the timetable model. The grid (VoUrnik) gives it a caption
// (Oznaka), the lesson and block it shows (Termin, Razpored) and boolean states; the cell
// turns them into its subject label, six letter markers ("R" room, "T" teacher, "U" unit:
// red on top for prohibited, blue below for occupied) and the colours of three surfaces:
// the cell background, the marker frame and the subject label. It does not combine flags:
// on each surface the state set last wins, so the grid decides the precedence by the order
// in which it sets them. Every Oznaka resets the cell to its default look first. A caption
// too wide for the label is drawn smaller, or cut, never losing its first letters
// (gui::FitTextInFont).
//
// The control draws itself (no child widgets) and hit-tests its parts, so a click on a
// shown marker or on the frame raises no Click, as the board expects. Layout unit: pixels,
// placed from the design layout in twips.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>

#include "board/BoardRendering.h"
#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"

namespace dd::board {

class VoTermin : public QWidget {
    Q_OBJECT
  public:
    enum Marker { ProstorP, UciteljP, OddelekP, ProstorZ, UciteljZ, OddelekZ };
    // The parts the pointer can be over.
    enum class Part { Background, Frame, Marker, Label };

    static const QColor kDefaultColour;       // RGB(250, 250, 240)
    static const QColor kLabelDefaultColour;  // RGB(211, 211, 211)

    explicit VoTermin(QWidget* parent = nullptr);

    int Termin() const { return termin_; }
    void setTermin(int termin) { termin_ = termin; }
    int Razpored() const { return razpored_; }
    void setRazpored(int block) { razpored_ = block; }

    // Sets the caption and resets every marker and colour (also for the same caption).
    void setOznaka(const QString& caption);
    QString Oznaka() const { return caption_; }

    void setProstorPrepovedan(bool on) { showMarker(ProstorP, on); }
    void setUciteljPrepovedan(bool on) { showMarker(UciteljP, on); }
    void setOddelekPrepovedan(bool on) { showMarker(OddelekP, on); }
    void setProstorZaseden(bool on) { showMarker(ProstorZ, on); }
    void setUciteljZaseden(bool on) { showMarker(UciteljZ, on); }
    void setOddelekZaseden(bool on) { showMarker(OddelekZ, on); }
    void setBrezProstora(bool on);
    void setSamoTaTurnus(bool on);
    void setVeckratZaseden(bool on);
    void setIzpraznjenTermin(bool on);
    void setNizjiNivo(bool on);
    void setZadnjiTermin(bool on);
    void setPredZadnjiTermin(bool on);
    void setIzbranPredmet(bool on);
    void setPodobenPredmet(bool on);
    void setDvojniPredmet(bool on);
    void setStalenPredmet(bool on);
    void setOznacenTermin(bool on);
    // The state of a rendering flag, by its name in the rendering.
    void setFlag(CellFlag flag, bool on);

    // The subject label's place inside the cell, in pixels.
    int PredmetOffsetX() const { return labelRect_.x(); }
    int PredmetOffsetY() const { return labelRect_.y(); }
    // True while a prohibition marker (top row) is shown.
    bool Prepoved() const;

    // What is shown, for the grid and for checks.
    bool markerShown(Marker m) const { return markers_[m]; }
    bool labelShown() const { return !caption_.isEmpty(); }
    QColor controlColour() const { return controlColour_; }
    QColor frameColour() const { return frameColour_; }
    QColor labelColour() const { return labelColour_; }
    bool divisionLineControlShown() const { return divisionControl_; }
    bool divisionLineFrameShown() const { return divisionFrame_; }
    QRect labelRect() const { return labelRect_; }
    // The label as drawn: its text and font after fitting it into its room, and the left end
    // of its baseline. The baseline stays where the cells' font puts it, whatever the size.
    struct DrawnLabel {
        QString text;
        QFont font;
        QPointF origin;
    };
    DrawnLabel drawnLabel() const;
    QRect frameRect() const { return frameRect_; }
    QRect markerRect(Marker m) const { return markerRects_[m]; }
    Part partAt(const QPoint& p) const;

  Q_SIGNALS:
    void Click();
    void MouseMove(int x, int y);
    void MouseDown(int button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void showMarker(Marker m, bool on);
    void setControlColour(const QColor& c);
    void setFrameColour(const QColor& c);
    void setLabelColour(const QColor& c);
    void placeBevel();
    // The room the label's text is centred in: inside the bevel's left and right lines.
    QRect labelContentsRect() const;

    int termin_ = 0;
    int razpored_ = 0;
    QString caption_;
    FittedLabel fitted_;
    std::array<bool, 6> markers_{};
    std::array<QRect, 6> markerRects_;
    QRect frameRect_, labelRect_;
    QColor controlColour_, frameColour_, labelColour_;
    QColor rememberedControl_, rememberedFrame_;
    bool divisionControl_ = false;
    bool divisionFrame_ = false;
    controls::LineSegment bevel_[6];
    QFont labelFont_, markerFont_;
    Part pressedPart_ = Part::Background;
};

}  // namespace dd::board
