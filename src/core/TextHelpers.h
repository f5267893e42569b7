#pragma once
// The small text and value conversions that pages, exports and controls share. Each rule
// here binds every caller: the mover lists, the exports and the settings code rely on the
// exact results (blanks, rounding, separators).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/FileAside.h"

namespace dd::core {

// "code - name"; the code alone when the name is empty or equals the code apart from case.
QString JoinCodeName(const QVariant& code, const QVariant& name);
// A text usable as a file name and in a link: separators, blanks, the characters that break a
// link or a shell pattern (" # % ? *) and control characters become "_"; the Slovenian and
// Croatian letters with a caron or stroke are spelled out in ASCII ("š" gives "sh").
QString SafeFileName(const QString& text);
// Escapes "<" and ">" and maps š, ž, Š and Ž to the characters that the windows-1250 code page
// writes as the ISO-8859-2 bytes of those letters, so a page written in windows-1250 reads
// correctly when a browser takes it as ISO-8859-2.
QString HtmlLatin2(const QString& text);
// Every "%" doubled.
QString EscapePercent(const QString& text);
// The text without any occurrence of ch.
QString RemoveChar(const QString& text, QChar ch);
// True for a never-assigned (invalid) or null value.
bool IsEmptyOrNull(const QVariant& value);
// The number of a numeric value or text, rounded to the nearest whole number (a half to the
// even neighbour); -1 for an empty, null or non-numeric value and for one out of range.
int ToInteger(const QVariant& value);
// The number at the start of the last 20 characters of text (leading blanks skipped), rounded;
// 0 when they do not begin with a number. Items of the mover lists keep their id there.
int TrailingNumber(const QString& text);
// "NAME:3" gives name "NAME" and number 3; without ":" the whole text and 0.
void SplitTextNumber(const QString& text, QString& name, int& number);
// The ";"-separated parts; an empty part is an empty element, the empty text one empty element.
QStringList SplitList(const QString& text);
// The inverse of SplitList.
QString JoinList(const QStringList& list);
// Splits a path at the platform's separator: folder up to and including the last separator,
// file the rest. Without a separator folder is left unchanged, file is the whole path and the
// result is true; an empty path gives the separator as folder and an empty file.
bool SplitPath(const QString& path, QString& folder, QString* file = nullptr);
// Whether path can take a file written whole (WriteFileOver, FileAside.h), told before any of
// it is written (CheckWriteTarget decides it, a link followed or replaced as links says). A
// refusal is shown on the status line with the path quoted: "File # is write protected." for
// a folder that is missing, a target that cannot be written (read-only, a folder); a link that
// leads nowhere or round in a circle, or another user's link in a shared folder, is named as
// such.
bool CanWriteOutputFile(const QString& path, LinkUse links = LinkUse::Follow);

// A window's save dialog, started at a folder with a proposed file name; the path chosen, or
// nothing when the planner cancelled. It asks nothing about a file that exists.
using SaveDialog =
    std::function<std::optional<QString>(const QString& folder, const QString& fileName)>;
// Chooses a file that the program writes for the planner (an export, a PDF, a site) through
// dialog, and for one that exists asks first whether to write over it (kReplaceQuestion,
// naming where a link leads: ReplacedFileName); No shows the dialog again at the name chosen.
// A name the write refuses is not asked about: the write says why, before it writes anything.
// The path as the dialog gave it (an empty one too), or nothing when the planner cancelled.
std::optional<QString> ChooseFileToWrite(const SaveDialog& dialog, QString folder,
                                         QString fileName);

// Colours in the tables' layout (&HBBGGRR).
constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}
constexpr int RedOf(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
// Each channel c becomes c - round(percent/100 * c) for a positive percent (darker) and
// c - round(percent/100 * (255 - c)) otherwise (lighter); rounding halves to even.
std::uint32_t ShadeColour(std::uint32_t colour, int percent);

// Rounds to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double v);
// The number at the start of text as the old Val read it: blanks skipped, an optional sign,
// digits with an optional "." fraction; 0 when nothing numeric begins the text.
double LeadingNumber(const QString& text);

}  // namespace dd::core
