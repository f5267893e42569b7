#pragma once
// A header label of the board grid: a caption on a flat background with a left and a top
// edge line. The grid uses it for the corner ("Period"), the day heads and the period
// numbers; a top label has a black top edge and the bold font of the grid's heads, a left
// label a black left edge. Moving the pointer over the caption raises MouseMove, which the
// grid reports as the pointer having left its cells. Layout unit: pixels.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace dd::board {

class VoUrnikLabel : public QWidget {
    Q_OBJECT
  public:
    static const QColor kBackColour;  // RGB(190, 201, 205)

    explicit VoUrnikLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setTopLabel(bool on);
    void setLeftLabel(bool on);

    QColor topLineColour() const { return topLine_; }
    QColor leftLineColour() const { return leftLine_; }
    QFont captionFont() const { return font_; }
    QRect captionRect() const { return captionRect_; }

  Q_SIGNALS:
    void MouseMove();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    QFont font_;
    QColor topLine_, leftLine_;
    QRect captionRect_;
};

}  // namespace dd::board
