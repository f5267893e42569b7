#include "core/IniFile.h"

#include <QFile>
#include <cmath>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/Paths.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

IniSettings settings;
RecentMenuBuilder recentMenuBuilder;

const QString kRecentFiles = QStringLiteral("[recent files]");

// The folder sections in the order of their Folders entries 0 to 7; entry 8 has its own.
const std::array<const char*, 8> kFolderSections = {
    "[inport directory]",
    "[export directory ementary data]",
    "[export directory arrangements]",
    "[export directory menagement]",
    "[export directory timetables]",
    "[export directory html]",
    "[open file]",
    "[export directory replacement]",
};
const QString kSourceProjectSection = QStringLiteral("[inport directory project]");
const QString kMagnification = QStringLiteral("[magnification]");
const QString kArrangement = QStringLiteral("[arrangement]");
const QString kTimetable = QStringLiteral("[timetable]");
const QString kTurn = QStringLiteral("[turn]");

bool IsSectionLine(const QString& line) {
    return line.startsWith(QLatin1Char('['));
}

// Every line of the file; false when it cannot be read. A line ends at "\n" and one "\r"
// before it belongs to the ending, as WriteAllLines writes it; any other "\r" is the line's
// own, so reading and writing the file again gives the same file.
bool ReadAllLines(const QString& path, QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);  // a byte-order mark an editor added
    QList<QByteArray> raw = data.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
    for (QByteArray& line : raw) {
        if (line.endsWith('\r')) line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return true;
}

void WriteAllLines(const QString& path, const QStringList& lines) {
    // Where a link leads, as every file put in place (FileAside.h). The settings are written
    // when the program ends, with no one to tell: a link to a file not there yet gets it, so
    // nothing is lost, and links in a circle, which hold nothing, are left as they are.
    const WriteTarget written = ResolveWriteTarget(path);
    if (written.fault == LinkFault::Loop) return;
    QByteArray data;
    for (const QString& line : lines) data += line.toUtf8() + "\r\n";
    try {
        WriteFileOver(written.fault == LinkFault::Dangling ? written.leadsTo : written.path, data);
    } catch (const db::DbError&) {
        // As above: the settings stay as they were.
    }
}

QString FirstLine(const QStringList& values) {
    return values.isEmpty() ? QString() : values[0];
}

// A zoom percent line as a factor; 1 for a value that is not a number or lies outside 49 to
// 151 %.
float ReadZoom(const QStringList& values, int index) {
    if (values.size() <= index) return 1.0f;
    bool ok = false;
    const double factor = values[index].trimmed().toDouble(&ok) / 100.0;
    // NaN passes no comparison: it is refused with the text that is no number.
    if (!ok || !(factor >= 0.49 && factor <= 1.51)) return 1.0f;
    return static_cast<float>(factor);
}

// The factor as a whole percentage, through its four-decimal text (1.1 gives 110).
QString ZoomText(float factor) {
    const double rounded = QString::number(factor, 'f', 4).toDouble();
    return QString::number(static_cast<long long>(std::nearbyint(rounded * 100.0)));
}

// A current id line: -1 when the section is missing, its first line empty or not a number.
int ReadId(const QString& section) {
    const QString text = FirstLine(ReadIniSection(section)).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return -1;
    if (std::fabs(value) > 2147483647.0) return -1;
    return static_cast<int>(std::nearbyint(value));
}

// Replaces options only when the section has exactly as many lines as there are options.
void ReadOptions(const QString& section, QStringList& options) {
    const QStringList values = ReadIniSection(section);
    if (values.size() == options.size()) options = values;
}

QStringList Repeat(const QString& value, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << value;
    return list;
}

}  // namespace

IniSettings::IniSettings()
    : individualUnitsOptions(Repeat(QStringLiteral("N"), 7)),
      individualStudentsOptions(Repeat(QStringLiteral("N"), 7)),
      individualTeachersOptions(Repeat(QStringLiteral("N"), 5)),
      freeStudentsOptions(Repeat(QStringLiteral("N"), 2)),
      individualRoomsOptions(Repeat(QStringLiteral("N"), 6)),
      tabularUnitsOptions(Repeat(QStringLiteral("N"), 9)),
      tabularRoomsOptions(Repeat(QStringLiteral("N"), 8)),
      tabularTeachersOptions(Repeat(QStringLiteral("N"), 9)),
      constructionOptions(Repeat(QStringLiteral("N"), 5)),
      printOptions({QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"),
                    QStringLiteral("Y"), QString(), QString()}) {}

IniSettings& Settings() {
    return settings;
}

QString EnsureIniFile() {
    const QString path = Paths().iniFilePath;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.close();
    }
    return path;
}

QStringList ReadIniSection(const QString& section) {
    QStringList lines;
    if (!ReadAllLines(EnsureIniFile(), lines)) return {};
    const qsizetype start = lines.indexOf(section);
    if (start < 0) return {};
    QStringList values;
    for (qsizetype i = start + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        values << lines[i];
    return values;
}

void WriteIniSection(const QString& section, const QStringList& values) {
    // A value is one line: a line break in it would end the section early and could start
    // another, so such a section is not written at all.
    for (const QString& value : values)
        if (value.contains('\n') || value.contains('\r')) return;
    const QString path = EnsureIniFile();
    QStringList lines;
    if (!ReadAllLines(path, lines)) return;
    QStringList out;
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out << lines[i];
        if (lines[i] != section) continue;
        found = true;
        out << values;
        while (i + 1 < lines.size() && !IsSectionLine(lines[i + 1])) ++i;
    }
    if (!found) out << section << values;
    WriteAllLines(path, out);
}

void LoadIni(IniSettings& s, IniCurrentIds& ids) {
    s = IniSettings();
    const QStringList recent = ReadIniSection(kRecentFiles).mid(0, kMaxRecentFiles);
    for (const QString& file : recent)
        if (!file.isEmpty()) s.recentFiles << file;

    for (size_t i = 0; i < kFolderSections.size(); ++i)
        s.folders[i] = FirstLine(ReadIniSection(QString::fromLatin1(kFolderSections[i])));

    const QStringList zoom = ReadIniSection(kMagnification);
    s.magnification[0] = ReadZoom(zoom, 0);
    s.magnification[1] = ReadZoom(zoom, 1);
    s.previewMaximized = !(zoom.size() > 2 && zoom[2] == QLatin1String("N"));

    ReadOptions(QStringLiteral("[individual units]"), s.individualUnitsOptions);
    ReadOptions(QStringLiteral("[individual student]"), s.individualStudentsOptions);
    ReadOptions(QStringLiteral("[individual teachers]"), s.individualTeachersOptions);
    ReadOptions(QStringLiteral("[free students]"), s.freeStudentsOptions);
    ReadOptions(QStringLiteral("[individual rooms]"), s.individualRoomsOptions);
    ReadOptions(QStringLiteral("[tabular units]"), s.tabularUnitsOptions);
    ReadOptions(QStringLiteral("[tabular rooms]"), s.tabularRoomsOptions);
    ReadOptions(QStringLiteral("[tabular teachers]"), s.tabularTeachersOptions);
    ReadOptions(QStringLiteral("[construction]"), s.constructionOptions);
    QStringList single{s.timetableDeletionOption};
    ReadOptions(QStringLiteral("[timetable deletion]"), single);
    s.timetableDeletionOption = single[0];
    single = QStringList{s.electiveUseTeachers};
    ReadOptions(QStringLiteral("[elective]"), single);
    s.electiveUseTeachers = single[0];
    ReadOptions(QStringLiteral("[print]"), s.printOptions);

    s.folders[kSourceProjectFolder] = FirstLine(ReadIniSection(kSourceProjectSection));

    ids.arrangementId = ReadId(kArrangement);
    ids.timetableId = ReadId(kTimetable);
    ids.turnId = ReadId(kTurn);
}

void SaveIni(const IniSettings& s, const IniCurrentIds& ids) {
    for (size_t i = 0; i < kFolderSections.size(); ++i)
        WriteIniSection(QString::fromLatin1(kFolderSections[i]), {s.folders[i]});
    WriteIniSection(kMagnification,
                    {ZoomText(s.magnification[0]), ZoomText(s.magnification[1]),
                     s.previewMaximized ? QStringLiteral("Y") : QStringLiteral("N")});
    WriteIniSection(kSourceProjectSection, {s.folders[kSourceProjectFolder]});
    WriteIniSection(kArrangement, {QString::number(ids.arrangementId)});
    WriteIniSection(kTimetable, {QString::number(ids.timetableId)});
    WriteIniSection(kTurn, {QString::number(ids.turnId)});
    WriteIniSection(QStringLiteral("[individual units]"), s.individualUnitsOptions);
    WriteIniSection(QStringLiteral("[individual student]"), s.individualStudentsOptions);
    WriteIniSection(QStringLiteral("[individual rooms]"), s.individualRoomsOptions);
    WriteIniSection(QStringLiteral("[individual teachers]"), s.individualTeachersOptions);
    WriteIniSection(QStringLiteral("[free students]"), s.freeStudentsOptions);
    WriteIniSection(QStringLiteral("[tabular units]"), s.tabularUnitsOptions);
    WriteIniSection(QStringLiteral("[tabular rooms]"), s.tabularRoomsOptions);
    WriteIniSection(QStringLiteral("[tabular teachers]"), s.tabularTeachersOptions);
    WriteIniSection(QStringLiteral("[construction]"), s.constructionOptions);
    WriteIniSection(QStringLiteral("[timetable deletion]"), {s.timetableDeletionOption});
    WriteIniSection(QStringLiteral("[elective]"), {s.electiveUseTeachers});
    WriteIniSection(QStringLiteral("[print]"), s.printOptions);
}

void LoadIni() {
    IniCurrentIds ids;
    LoadIni(settings, ids);
    CurrentContext& ctx = current();
    ctx.arrangementId = ids.arrangementId;
    ctx.timetableId = ids.timetableId;
    ctx.turnId = ids.turnId;
    if (recentMenuBuilder) recentMenuBuilder(settings.recentFiles);
}

void SaveIni() {
    const CurrentContext& ctx = current();
    SaveIni(settings, IniCurrentIds{ctx.arrangementId, ctx.timetableId, ctx.turnId});
}

void AddRecentFile(const QString& path) {
    QStringList& list = settings.recentFiles;
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecentFiles) list.removeLast();
    WriteIniSection(kRecentFiles, list);
    if (recentMenuBuilder) recentMenuBuilder(list);
}

void SetRecentMenuBuilder(RecentMenuBuilder builder) {
    recentMenuBuilder = std::move(builder);
}

}  // namespace dd::core
