#pragma once
// The background of the main window's client area: the program title and, while it is
// known, the school name, each written three times one pixel apart so that it looks
// engraved (a black copy lower right, a white copy upper left, the background colour on top).
// A text wider than the background is fitted by the one text rule (smaller, then cut at its
// end with "…"), so a long school name keeps its start.

#include <QWidget>
#include <array>

class QLabel;

namespace dd::shell {

class FOzadje : public QWidget {
    Q_OBJECT
  public:
    explicit FOzadje(QWidget* parent);

    // The load handler: size and place, and the title with the version.
    void Load();
    // Writes the school name under the title.
    void NapisiImeSole(const QString& name);

    using OffsetLabels = std::array<QLabel*, 3>;
    const OffsetLabels& LabelNaslov() const { return labelNaslov_; }
    const OffsetLabels& Sola() const { return sola_; }

  private:
    void WriteOffsetLabels(const OffsetLabels& labels, const QString& text, int fontSize, int top);

    OffsetLabels labelNaslov_{};
    OffsetLabels sola_{};
};

}  // namespace dd::shell
