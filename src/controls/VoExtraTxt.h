#pragma once
// A centred caption with an enabled and a greyed look: the two text lines of a command key.
// It never takes the mouse, so a press on the text of a key is a press on the key.
// Layout unit: twips (the caption is centred; its metrics are the font's).

#include <QColor>
#include <QWidget>

namespace dd::controls {

class VoExtraTxt : public QWidget {
    Q_OBJECT
  public:
    explicit VoExtraTxt(QWidget* parent = nullptr);

    QString Caption() const { return caption_.trimmed(); }
    void setCaption(const QString& caption);
    int FontType() const { return fontType_; }
    void setFontType(int type);
    // The font the caption is painted in.
    const QFont& TextFont() const { return font_; }
    // The width in pixels that shows the caption whole.
    int TextWidth() const;
    QColor BackColor() const { return back_; }
    void setBackColor(const QColor& colour);
    QColor ForeColor() const { return fore_; }
    void setForeColor(const QColor& colour);
    bool TxtEnabled() const { return txtEnabled_; }
    void setTxtEnabled(bool on);
    // The colour the text is drawn in now (greyed while not TxtEnabled).
    QColor shownTextColour() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    int fontType_ = 5;
    QColor back_, fore_;
    bool txtEnabled_ = true;
    QFont font_;
};

}  // namespace dd::controls
