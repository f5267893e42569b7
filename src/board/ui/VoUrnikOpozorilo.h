#pragma once
// The warning bar: the box with which the board asks the planner to confirm a chain of
// moves or a found replacement ("Review changes", "Save changes?").
//
// Its keys come from the command-button catalogue: Save (F12) and Cancel (Esc), and Repl.
// (F4), shown only while the bar shows a replacement (IzMenjave). The bar only reports
// which key was pressed (Potrdi, Preklici, NovaMenjava); the board page decides what each
// answer does and answers the same keys from its own key handler through the ButtonKeyCode
// properties. Layout unit: pixels, placed from the design layout in twips.

#include <QWidget>

class QLabel;

namespace dd::controls {
class VoFrame;
class VoTipka;
}  // namespace dd::controls

namespace dd::board {

// Catalogue entries of the bar's keys.
inline constexpr int kButtonSave = 12;
inline constexpr int kButtonCancel = 31;
inline constexpr int kButtonReplacement = 50;

class VoUrnikOpozorilo : public QWidget {
    Q_OBJECT
  public:
    explicit VoUrnikOpozorilo(QWidget* parent = nullptr);

    int ButtonKeyCodePotrdi() const;
    int ButtonKeyCodePreklici() const;
    int ButtonKeyCodeNovaMenjava() const;
    bool IzMenjave() const { return izMenjave_; }
    void setIzMenjave(bool on);

    controls::VoFrame* frame() const { return frame_; }
    QLabel* napisL() const { return napisL_; }
    controls::VoTipka* btMenjava() const { return btMenjava_; }
    controls::VoTipka* btPotrdi() const { return btPotrdi_; }
    controls::VoTipka* btPreklici() const { return btPreklici_; }

  Q_SIGNALS:
    void Potrdi();
    void Preklici();
    void NovaMenjava();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    controls::VoTipka* makeButton(int catalogueId, int left);

    controls::VoFrame* frame_;
    QLabel* napisL_;
    controls::VoTipka* btMenjava_;
    controls::VoTipka* btPotrdi_;
    controls::VoTipka* btPreklici_;
    bool izMenjave_ = false;
};

}  // namespace dd::board
