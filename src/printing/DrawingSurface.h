#pragma once
// The drawing surface of the report engine: everything the layout does to the printer or
// to the preview's paper, in twips of the printer's printable area (x to the right of its
// left edge, y down from its top edge).
//
// Three implementations: the printer (a QPainter on a QPrinter), the preview's paper (a
// QPainter on a QPixmap scaled to the printable area at the preview's zoom) and a recording
// surface that keeps every call, for tests and benchmarks. The interface stays below QtGui
// so that the whole layout is plain logic.
//
// Text is written with its top-left corner at the given point, without a line break, in the
// font last set; sizes may be fractional. A print job is begun explicitly; newPage ends the
// current sheet, and a sheet begun by newPage but never drawn on before endDocument is not
// output, so a loop that starts a page after every page leaves no trailing blank sheet.

#include <QString>

namespace dd::printing {

struct SurfaceFont {
    QString name;
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
};

enum class PenStyle { Solid, Dotted };

enum class DocumentStart { Started, Cancelled, Failed };

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    // The printable area in twips.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // The name shown for the device ("Preview" and the like for the non-printers).
    virtual QString deviceName() const = 0;

    virtual void setFont(const SurfaceFont& font) = 0;
    virtual void setForeColor(int color) = 0;
    virtual double textWidth(const QString& text) = 0;
    virtual double textHeight(const QString& text) = 0;
    virtual void drawText(double x, double y, const QString& text) = 0;

    // widthPixels is in pixels of the output device.
    virtual void drawLine(double x1, double y1, double x2, double y2, int color, PenStyle style,
                          int widthPixels) = 0;
    // fillColor kNoFill (-1) leaves the inside transparent.
    virtual void drawBox(double x1, double y1, double x2, double y2, int borderColor, int fillColor,
                         int widthPixels) = 0;
    // Wipes the surface white (the preview's paper).
    virtual void clear() = 0;

    // A print job. The preview and the recording surface accept them as no-ops or records.
    virtual DocumentStart beginDocument() { return DocumentStart::Started; }
    virtual void newPage() {}
    virtual void endDocument() {}
    // Abandons the job: nothing of it is output (a file it was writing is removed).
    virtual void abortDocument() { endDocument(); }
    // True once the device reported an error during the current job; errorText says what.
    virtual bool failed() const { return false; }
    virtual QString errorText() const { return QString(); }
};

}  // namespace dd::printing
