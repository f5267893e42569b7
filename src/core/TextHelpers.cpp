/*
 * Converts between texts, variants, numbers, paths and colours, and runs the checks made before an
 * output file is written. Number reading goes through readNumber for the syntax and toIntChecked
 * for rounding and range; the public functions differ in whether they allow text after the number
 * and in what they return on failure. ChooseFileToWrite settles the name with the planner, while
 * CanWriteOutputFile tells whether a path can be written and shows the refusal.
 */
#include "core/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileAside.h"
#include "core/MGlavni.h"

namespace dd::core {
namespace {

// Reads [blanks][sign]digits[.digits] from the start; sets ok when at least one digit was read
// and reports in end where the number stopped.
double readNumber(const QString& text, bool& ok, int& end) {
    // For "  -3.5 kg" the scan skips two blanks, collects "-3.5" and stops with end at 6. Only the
    // space character counts as a blank here, not a tab.
    int i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    QString number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    int digits = 0;
    while (i < text.size() && text[i].isDigit()) number += text[i++], ++digits;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && text[i].isDigit()) number += text[i++], ++digits;
    }
    end = i;
    // A sign or a point alone is no number, but ".5" is, since digits on either side of the point
    // are counted together.
    ok = digits > 0;
    if (!ok) return 0.0;
    return number.toDouble(&ok);
}

// Rounds before the range test, so 2147483647.4 still fits. The finite test is needed because NaN
// passes both comparisons, and casting it or an oversized value to int is undefined. The -1 for
// failure looks the same as a real -1; callers that care compare v as well.
int toIntChecked(double v) {
    const double r = RoundHalfEven(v);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() ||
        r > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(r);
}

// A positive percent takes a share of c away, otherwise a share of the distance to 255 is added.
// For c 200, 30 percent gives 200 - 60 = 140; -30 percent gives -16.5, rounded to -16, so 216. The
// clamp catches percentages beyond 100.
int shadeChannel(int c, int percent) {
    const double base = percent > 0 ? c : 255 - c;
    // percent * base / 100 keeps exact halves exact.
    const int v = c - static_cast<int>(RoundHalfEven(percent * base / 100.0));
    return std::clamp(v, 0, 255);
}

}  // namespace

double RoundHalfEven(double v) {
    return std::nearbyint(v);
}

// Ignores where the number stopped, so "12abc" gives 12.
double LeadingNumber(const QString& text) {
    bool ok = false;
    int end = 0;
    const double v = readNumber(text, ok, end);
    return ok ? v : 0.0;
}

// An empty code with a name still gets the separator: " - Name".
QString JoinCodeName(const QVariant& code, const QVariant& name) {
    const QString c = code.isNull() ? QString() : code.toString();
    const QString n = name.isNull() ? QString() : name.toString();
    if (n.isEmpty() || n.compare(c, Qt::CaseInsensitive) == 0) return c;
    return c + " - " + n;
}

// Replaces character by character, so the result can be longer than the text: "Žiga 1/2" becomes
// "Zhiga_1_2". Since č and ć both give "ch", different texts can end in the same name.
QString SafeFileName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
            case '/':
            case '\\':
            case '|':
            case '<':
            case '>':
            case ':':
            case ';':
            case ' ':
            case '"':
            case '#':
            case '%':
            case '?':
            case '*':
                out += '_';
                break;
            case u'š':
                out += "sh";
                break;
            case u'ž':
                out += "zh";
                break;
            case u'Š':
                out += "Sh";
                break;
            case u'Ž':
                out += "Zh";
                break;
            case u'č':
            case u'ć':
                out += "ch";
                break;
            case u'Č':
            case u'Ć':
                out += "Ch";
                break;
            case u'đ':
                out += "dj";
                break;
            case u'Đ':
                out += "Dj";
                break;
            default:
                out += ch.category() == QChar::Other_Control ? QChar('_') : ch;
        }
    }
    return out;
}

// In ISO-8859-2 š is byte 0xB9, which windows-1250 reads as U+0105, so that character is put in
// its place; the other three work the same way. The letters č, ć and đ have one byte in both code
// pages and pass unchanged. The result only makes sense when it is then encoded as windows-1250.
QString HtmlLatin2(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case u'š':
                out += QChar(0x0105);
                break;
            case u'ž':
                out += QChar(0x013E);
                break;
            case u'Š':
                out += QChar(0x00A9);
                break;
            case u'Ž':
                out += QChar(0x00AE);
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Apply it once per text: a second pass turns "5%%" into "5%%%%".
QString EscapePercent(const QString& text) {
    QString out = text;
    return out.replace("%", "%%");
}

QString RemoveChar(const QString& text, QChar ch) {
    QString out = text;
    return out.remove(ch);
}

// A variant that holds an empty, non-null text counts as a value here.
bool IsEmptyOrNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

// Text must be a number from end to end after trimming: "3.5" gives 4, "12 kg" gives -1. A real -1
// cannot be told from a failure.
int ToInteger(const QVariant& value) {
    if (IsEmptyOrNull(value)) return -1;
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        int end = 0;
        const double v = readNumber(text, ok, end);
        if (!ok || end != text.size()) return -1;
        return toIntChecked(v);
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok) return -1;
    return toIntChecked(v);
}

// An item ending in 19 blanks and "7" gives 7. A -1 from toIntChecked stays only when the text
// really held -1; otherwise it means out of range and becomes 0.
int TrailingNumber(const QString& text) {
    const double v = LeadingNumber(text.right(20));
    const int n = toIntChecked(v);
    return n == -1 && v != -1 ? 0 : n;
}

// The first colon divides, so "A:B:3" gives "A" and 0, as "B:3" does not begin with a number. The
// name must not be the same string as text, because text is read again after name has been
// assigned.
void SplitTextNumber(const QString& text, QString& name, int& number) {
    const int colon = text.indexOf(':');
    if (colon < 0) {
        name = text;
        number = 0;
        return;
    }
    name = text.left(colon);
    const double v = LeadingNumber(text.mid(colon + 1));
    const int n = toIntChecked(v);
    number = n == -1 && v != -1 ? 0 : n;
}

QStringList SplitList(const QString& text) {
    return text.split(';');
}

// Nothing is escaped, so an element that contains ";" comes back from SplitList as two. An empty
// list comes back as one empty element.
QString JoinList(const QStringList& list) {
    return list.join(';');
}

// With "/" as separator "/a/b.txt" gives "/a/" and "b.txt". As folder is left alone when there is
// no separator, a caller can set a default in it beforehand.
bool SplitPath(const QString& path, QString& folder, QString* file) {
    const QChar sep = QDir::separator();
    if (path.isEmpty()) {
        folder = sep;
        if (file) file->clear();
        return false;
    }
    const int last = path.lastIndexOf(sep);
    if (last < 0) {
        if (file) *file = path;
        return true;
    }
    folder = path.left(last + 1);
    if (file) *file = path.mid(last + 1);
    return false;
}

// Folder and name are taken by value because a No overwrites them with the parts of the chosen
// path for the next round. The loop ends on a cancel, an empty path, a name with nothing to
// replace, or a Yes.
std::optional<QString> ChooseFileToWrite(const SaveDialog& dialog, QString folder,
                                         QString fileName) {
    for (;;) {
        std::optional<QString> chosen = dialog(folder, fileName);
        if (!chosen || chosen->trimmed().isEmpty()) return chosen;
        const QString replaced = ReplacedFileName(*chosen);
        // The name as it is, a "#" in it too (the second argument puts back the one it finds).
        if (replaced.isEmpty() ||
            ShowMessage(kMsgQuestion, QString::fromLatin1(kReplaceQuestion), replaced,
                        QStringLiteral("#"), false) == kAnswerYes)
            return chosen;
        const QFileInfo info(*chosen);
        folder = info.absolutePath();
        fileName = info.fileName();
    }
}

// An empty second name is handed on as an unset variant, not as an empty text.
bool CanWriteOutputFile(const QString& path, LinkUse links) {
    // Decided where the file is written, as the write itself decides it (FileAside.h).
    const WriteCheck check = CheckWriteTarget(path, links);
    if (!check.refused()) return true;
    ShowMessage(kMsgStatusWarning, check.text(), check.first(),
                check.second().isEmpty() ? QVariant() : QVariant(check.second()));
    return false;
}

// Reads only the three colour bytes, so a system colour must be resolved first: 0x8000000F with 0
// percent would come out as 0x00000F. Shading 0x9F734A by 50 percent takes 37, 58 and 80 from red,
// green and blue and gives 0x4F3925.
std::uint32_t ShadeColour(std::uint32_t colour, int percent) {
    if (percent == 0) return colour & 0xFFFFFF;
    return Rgb(shadeChannel(RedOf(colour), percent), shadeChannel(GreenOf(colour), percent),
               shadeChannel(BlueOf(colour), percent));
}

}  // namespace dd::core
