#pragma once
// A drawing surface that keeps what is drawn instead of showing it: tests read back the
// positions and texts, the benchmark lays out long documents without a device.
//
// Its text metrics are a fixed model (every character is half an em wide, a text is 1.15
// em high), so positions computed from them are exact numbers a test can state; or, given a
// device to measure on, that device's printable area and metrics, so that what it keeps is
// what the device would have printed. It follows
// the printer's sheet rule: a sheet begun by newPage counts only once something is drawn on
// it or another newPage follows.

#include <QString>
#include <QStringList>
#include <vector>

#include "printing/DrawingSurface.h"

namespace dd::printing {

class RecordingSurface : public DrawingSurface {
  public:
    enum class Kind { Text, Line, Box, Clear };
    struct Op {
        Kind kind = Kind::Text;
        int sheet = 1;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        SurfaceFont font;
        int color = 0;  // text colour, line colour or border colour
        int fill = -1;
        int width = 0;
        PenStyle pen = PenStyle::Solid;
    };

    RecordingSurface(double scaleWidth, double scaleHeight, QString name = "Recorder");
    // Measures on metrics (not owned), which must outlive the recorder; nothing is drawn there.
    explicit RecordingSurface(DrawingSurface& metrics, QString name = "Recorder");

    // Width of one character in twips per point of font size, and height per point.
    static constexpr double kCharWidthPerPoint = 10.0;
    static constexpr double kHeightPerPoint = 23.0;

    double scaleWidth() const override { return metrics_ ? metrics_->scaleWidth() : width_; }
    double scaleHeight() const override { return metrics_ ? metrics_->scaleHeight() : height_; }
    QString deviceName() const override { return name_; }
    void setSize(double scaleWidth, double scaleHeight);

    void setFont(const SurfaceFont& font) override;
    void setForeColor(int color) override { color_ = color; }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int color, PenStyle style,
                  int widthPixels) override;
    void drawBox(double x1, double y1, double x2, double y2, int borderColor, int fillColor,
                 int widthPixels) override;
    void clear() override;

    DocumentStart beginDocument() override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    bool failed() const override { return failed_; }
    QString errorText() const override { return error_; }

    // Keeping the calls costs memory; a benchmark only counts them.
    void setRecording(bool on) { recording_ = on; }
    // Simulated device trouble: the job refuses to start, or fails once this sheet begins.
    void failToBegin(DocumentStart result) { beginResult_ = result; }
    void failOnSheet(int sheet) { failSheet_ = sheet; }

    const std::vector<Op>& ops() const { return ops_; }
    std::vector<Op> texts() const;
    std::vector<Op> boxes() const;
    // The first text op that reads text, or nullptr.
    const Op* findText(const QString& text) const;
    QStringList textsOnSheet(int sheet) const;
    long drawCount() const { return drawCount_; }
    int jobsBegun() const { return jobsBegun_; }
    int jobsEnded() const { return jobsEnded_; }
    int jobsAborted() const { return jobsAborted_; }
    // Sheets of the last job that reached the device.
    int sheets() const { return sheets_; }
    void reset();

  private:
    void record(Op op);

    double width_;
    double height_;
    DrawingSurface* metrics_ = nullptr;
    QString name_;
    SurfaceFont font_;
    int color_ = 0;
    bool recording_ = true;
    std::vector<Op> ops_;
    long drawCount_ = 0;
    int sheet_ = 1;
    bool pendingPage_ = false;
    int sheets_ = 0;
    int jobsBegun_ = 0;
    int jobsEnded_ = 0;
    int jobsAborted_ = 0;
    DocumentStart beginResult_ = DocumentStart::Started;
    int failSheet_ = 0;
    bool failed_ = false;
    QString error_;
};

}  // namespace dd::printing
