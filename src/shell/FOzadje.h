#pragma once
// The background of the main window's client area: the program title and, while it is
// known, the school name, each written three times one pixel apart so that it looks
// engraved (a black copy lower right, a white copy upper left, the background colour on top).
// Each copy is a fitted caption (controls/FittingLabel.h) as wide as the background less a
// margin at each side, so a long school name is drawn smaller, then cut at its end with "…",
// and keeps its start.

#include <QWidget>
#include <array>

namespace dd::controls {
class FittingLabel;
}

namespace dd::shell {

class FOzadje : public QWidget {
    Q_OBJECT
  public:
    explicit FOzadje(QWidget* parent);

    // The load handler: size and place, and the title with the version.
    void Load();
    // Writes the school name under the title.
    void NapisiImeSole(const QString& name);

    using OffsetLabels = std::array<controls::FittingLabel*, 3>;
    const OffsetLabels& LabelNaslov() const { return labelNaslov_; }
    const OffsetLabels& Sola() const { return sola_; }

  private:
    void WriteOffsetLabels(const OffsetLabels& labels, const QString& text, int fontSize, int top);

    OffsetLabels labelNaslov_{};
    OffsetLabels sola_{};
};

}  // namespace dd::shell
