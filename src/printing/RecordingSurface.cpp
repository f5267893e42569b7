/*
 * Stands in for a device by turning each drawing call into an Op. The draw methods and clear fill
 * in an Op and pass it to record, which settles the sheet number, counts the call and stores it if
 * recording is on. newPage only marks a sheet as pending, and the next record or newPage counts
 * it. Measuring uses the fixed model or, where given, the metrics surface.
 */
#include "printing/RecordingSurface.h"

namespace dd::printing {

RecordingSurface::RecordingSurface(double scaleWidth, double scaleHeight, QString name)
    : width_(scaleWidth), height_(scaleHeight), name_(std::move(name)) {}

RecordingSurface::RecordingSurface(DrawingSurface& metrics, QString name)
    : width_(0), height_(0), metrics_(&metrics), name_(std::move(name)) {}

// The font goes to both places: font_ is copied into text ops, while the metrics surface needs it
// to measure the same text.
void RecordingSurface::setFont(const SurfaceFont& font) {
    font_ = font;
    if (metrics_) metrics_->setFont(font);
}

// With a metrics surface these values are not read, as scaleWidth and scaleHeight ask that surface
// instead.
void RecordingSurface::setSize(double scaleWidth, double scaleHeight) {
    width_ = scaleWidth;
    height_ = scaleHeight;
}

double RecordingSurface::textWidth(const QString& text) {
    if (metrics_) return metrics_->textWidth(text);
    // Four characters at 10 points give 4 * 10 * 10 = 400 twips.
    return text.size() * font_.size * kCharWidthPerPoint;
}

double RecordingSurface::textHeight(const QString& text) {
    if (metrics_) return metrics_->textHeight(text);
    return font_.size * kHeightPerPoint;
}

void RecordingSurface::record(Op op) {
    // The pending sheet must be counted before the op is stamped, so that the first thing drawn on
    // it carries its number.
    if (pendingPage_) {
        pendingPage_ = false;
        ++sheet_;
        // Two newPage calls in a row can step past the chosen sheet, hence >= and not ==. The op
        // that sets off the failure is still counted and kept.
        if (failSheet_ > 0 && sheet_ >= failSheet_ && !failed_) {
            failed_ = true;
            error_ = QStringLiteral("The device stopped.");
        }
    }
    ++drawCount_;
    op.sheet = sheet_;
    if (recording_) ops_.push_back(std::move(op));
}

void RecordingSurface::drawText(double x, double y, const QString& text) {
    Op op;
    op.kind = Kind::Text;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    op.font = font_;
    op.color = color_;
    record(std::move(op));
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, int color,
                                PenStyle style, int widthPixels) {
    Op op;
    op.kind = Kind::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = color;
    op.pen = style;
    op.width = widthPixels;
    record(std::move(op));
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, int borderColor,
                               int fillColor, int widthPixels) {
    Op op;
    op.kind = Kind::Box;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = borderColor;
    op.fill = fillColor;
    op.width = widthPixels;
    record(std::move(op));
}

void RecordingSurface::clear() {
    // The list is emptied first, so with recording on the Clear op is the first entry left.
    ops_.clear();
    Op op;
    op.kind = Kind::Clear;
    record(std::move(op));
}

DocumentStart RecordingSurface::beginDocument() {
    ++jobsBegun_;
    // A refused start counts as begun but leaves the ops and sheet number of the job before.
    if (beginResult_ != DocumentStart::Started) {
        if (beginResult_ == DocumentStart::Failed) error_ = QStringLiteral("The device is off.");
        return beginResult_;
    }
    ops_.clear();
    sheet_ = 1;
    pendingPage_ = false;
    failed_ = false;
    error_.clear();
    return DocumentStart::Started;
}

void RecordingSurface::newPage() {
    // Draw, newPage, newPage, draw puts the second drawing on sheet 3.
    if (pendingPage_) ++sheet_;  // the sheet in between stays blank but is output
    pendingPage_ = true;
}

void RecordingSurface::endDocument() {
    ++jobsEnded_;
    // A last newPage with nothing drawn after it adds no sheet.
    pendingPage_ = false;
    sheets_ = sheet_;
}

// An abandoned job reaches no sheet of the device.
void RecordingSurface::abortDocument() {
    ++jobsAborted_;
    pendingPage_ = false;
    sheets_ = 0;
}

std::vector<RecordingSurface::Op> RecordingSurface::texts() const {
    std::vector<Op> out;
    for (const Op& op : ops_)
        if (op.kind == Kind::Text) out.push_back(op);
    return out;
}

std::vector<RecordingSurface::Op> RecordingSurface::boxes() const {
    std::vector<Op> out;
    for (const Op& op : ops_)
        if (op.kind == Kind::Box) out.push_back(op);
    return out;
}

// The pointer refers into ops_, so it holds only until the next recorded op, clear, beginDocument
// or reset.
const RecordingSurface::Op* RecordingSurface::findText(const QString& text) const {
    for (const Op& op : ops_)
        if (op.kind == Kind::Text && op.text == text) return &op;
    return nullptr;
}

QStringList RecordingSurface::textsOnSheet(int sheet) const {
    QStringList out;
    for (const Op& op : ops_)
        if (op.kind == Kind::Text && op.sheet == sheet) out << op.text;
    return out;
}

// Size, font, colour, the recording switch and the simulated trouble stay as they were set.
void RecordingSurface::reset() {
    ops_.clear();
    drawCount_ = 0;
    sheet_ = 1;
    pendingPage_ = false;
    sheets_ = 0;
    jobsBegun_ = jobsEnded_ = jobsAborted_ = 0;
    failed_ = false;
    error_.clear();
}

}  // namespace dd::printing
