#pragma once
// The container in which a page groups its edit fields: a sunken 3D panel with a caption
// strip (type 1), a classic group box (type 2) or nothing (type 0). The controls the page
// places inside belong to the page; ContContr lists them for the focus chain, whose first and
// last indexes the frame only keeps. Its contents rect is the room its controls have: inside
// its lines and below its caption strip. Layout unit: pixels.

#include <QList>
#include <QWidget>

#include "controls/Appearance.h"

class QGroupBox;

namespace dd::controls {

class VoLabel;

class VoFrame : public QWidget {
    Q_OBJECT
  public:
    enum Type { kNoFrame = 0, kLines = 1, kClassic = 2 };

    explicit VoFrame(QWidget* parent = nullptr);

    bool CaptionShown() const { return captionShown_; }
    void setCaptionShown(bool shown);
    int FrameType() const { return frameType_; }
    void setFrameType(int type);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int FirstControl() const { return firstControl_; }
    void setFirstControl(int index) { firstControl_ = index; }
    int LastControl() const { return lastControl_; }
    void setLastControl(int index) { lastControl_ = index; }

    void setFrameColor(int colourType);
    void setLabelColorType(int colourType);
    // Twips taken by the caption at the top.
    int LabelHeight() const;
    // The controls the page placed inside the frame, in the order they were added.
    QList<QWidget*> ContContr() const;

    VoLabel* captionStrip() const { return label_; }
    QGroupBox* classicFrame() const { return frame1_; }
    // Lines 1 to 6 (index 0 to 5).
    const LineSegment& line(int i) const { return lines_[i]; }
    int layoutCount() const { return layouts_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void layoutParts();
    void keepRoom();
    void setFixedLinesVisible(bool on);

    VoLabel* label_;
    QGroupBox* frame1_;
    LineSegment lines_[6];
    bool captionShown_ = true;
    int frameType_ = kLines;
    QString caption_;
    int firstControl_ = 0;
    int lastControl_ = 0;
    int layouts_ = 0;
};

}  // namespace dd::controls
