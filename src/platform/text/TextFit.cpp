#include "platform/text/TextFit.h"

#include <algorithm>

namespace dd::text {

double LeastTextSize(double size) {
    return std::min(size, std::max(kLeastReadableSize, size * 2.0 / 3.0));
}

FittedText FitText(const QString& text, double size, double room, const TextMeasure& measure) {
    double width = measure(text, size);
    if (width <= room || text.isEmpty()) return {text, size, false};
    const double least = LeastTextSize(size);
    if (room > 0) {
        // Widths follow the size closely; a few rounds absorb what they do not.
        double fitted = size;
        for (int round = 0; round < 4 && width > room && fitted >= least; ++round) {
            fitted *= room / width * (round == 0 ? 1.0 : 0.99);
            width = measure(text, std::max(fitted, least));
        }
        if (fitted >= least && width <= room) return {text, fitted, false};
        // Widths need not follow the size: the estimate may undershoot a text that fits whole
        // at the least size.
        if (measure(text, least) <= room) return {text, least, false};
    }
    // Cut at the least size: the longest beginning that leaves room for the ellipsis, never
    // splitting a surrogate pair.
    const QString ellipsis(QChar(0x2026));
    if (measure(ellipsis, least) > room) return {QString(), least, true};
    int low = 0;
    int high = static_cast<int>(text.size()) - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (measure(text.left(mid) + ellipsis, least) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate()) --low;
    return {text.left(low) + ellipsis, least, true};
}

}  // namespace dd::text
