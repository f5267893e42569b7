#pragma once
// A text that wraps at word boundaries (a word wider than its line, such as a path, anywhere
// within it) and whose text element fits its height to the wrapped lines; the control keeps the
// size its host gives (the message window sizes it). Layout unit: twips.

#include <QWidget>

class QLabel;

namespace dd::controls {

class VoNapis : public QWidget {
    Q_OBJECT
  public:
    explicit VoNapis(QWidget* parent = nullptr);

    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);  // 0 left, 1 right, 2 centred
    QString Caption() const;
    void setCaption(const QString& caption);
    int FontType() const { return fontType_; }
    void setFontType(int type);
    int BackColorType() const { return backColorType_; }
    void setBackColorType(int type);

    QLabel* textElement() const { return label_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();

    QLabel* label_;
    int alignment_ = 0;
    int fontType_ = 2;
    int backColorType_ = 6;
};

}  // namespace dd::controls
