#pragma once
// The message window: a text with an optional icon and up to three keys from the
// command-button catalogue, laid out for the text (Init). It serves every modal message and
// question, the confirmations and the modeless progress message. Keys answer by their
// keyboard key (Enter, Esc, F9 ...) or a click; every other key is swallowed, so an OK window
// closes only with Enter or a click. Closed in any other way, it answers its last button.
//
// The window never grows taller than the screen's available height: a text too long for it
// stands in a box that scrolls (the wheel, the scroll bar, or the arrow and page keys, which
// the window otherwise swallows).

#include <QDialog>
#include <vector>

class QLineEdit;
class QScrollArea;

namespace dd::controls {
class VoNapis;
class VoTipka;
}  // namespace dd::controls

namespace dd::shell::ui {

class FSporocilo : public QDialog {
    Q_OBJECT
  public:
    explicit FSporocilo(QWidget* parent = nullptr);

    // Lays the window out for text, icon type (0 none, 1 error, 2 information, 3 warning)
    // and zero to three catalogue ids, the first the leftmost key.
    void Init(const QString& text, int iconType, const std::vector<int>& buttonIds);
    // The index of the chosen key; the last key's when closed in another way.
    int Odgovor() const { return answer_; }
    // Replaces the text without a new layout.
    void SetText(const QString& text);
    // Shows the window modally and returns Odgovor.
    int ShowModal();

    dd::controls::VoNapis* tekst() const { return tekst_; }
    // The box the text stands in; it scrolls when the text is taller than it.
    QScrollArea* textBox() const { return textBox_; }
    dd::controls::VoTipka* gumb(int i) const { return gumb_[i]; }
    int buttonCount() const { return buttons_; }
    int iconType() const { return iconType_; }
    // The window's size in twips, as laid out by Init.
    QSize sizeTwips() const { return QSize(widthTwips_, heightTwips_); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void choose(int index);
    bool handleKey(QKeyEvent* event);
    bool scrollText(int key);
    int availableHeightTwips() const;

    QScrollArea* textBox_;
    dd::controls::VoNapis* tekst_;
    dd::controls::VoTipka* gumb_[3];
    QLineEdit* text1_;
    int buttons_ = 0;
    int iconType_ = 0;
    int answer_ = 0;
    bool closingByProgram_ = false;
    int widthTwips_ = 4095, heightTwips_ = 2505;
};

}  // namespace dd::shell::ui
