#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

IniSettings settings;
RecentMenuBuilder recentMenuBuilder;

const QString kRecentFiles = QStringLiteral("[recent files]");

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

// Writes lines as the whole file; the sentence that says why not when the file could not be
// written (empty when it was).
QString WriteAllLines(const QString& path, const QStringList& lines) {
    // Where a link leads, as every file put in place (FileAside.h): a link to a file not there
    // yet gets it, so nothing is lost. Links in a circle, which hold nothing, another user's
    // link in a shared folder, and a settings file the planner made read-only (which an
    // export would refuse) are left as they are.
    const WriteCheck written = CheckWriteTarget(path);
    if (written.refusal == WriteRefusal::LinkLoop || written.refusal == WriteRefusal::OthersLink ||
        written.protects() || written.refusal == WriteRefusal::SharedFolder)
        return written.message();
    QByteArray data;
    for (const QString& line : lines) data += line.toUtf8() + "\r\n";
    try {
        WriteFileOver(
            written.refusal == WriteRefusal::DanglingLink ? written.leadsTo : written.path, data);
    } catch (const db::DbError& e) {
        // The settings stay as they were.
        return CannotWriteText(e, path);
    }
    return QString();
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
int ReadId(const QStringList& values) {
    const QString text = FirstLine(values).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return -1;
    if (std::fabs(value) > 2147483647.0) return -1;
    return static_cast<int>(std::nearbyint(value));
}

// Replaces options only when the section has exactly as many lines as there are options.
void ReadOptions(const QStringList& values, QStringList& options) {
    if (values.size() == options.size()) options = values;
}

QStringList Repeat(const QString& value, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << value;
    return list;
}

// One section of the file: how LoadIni takes its lines and what SaveIni writes into it. A
// section without save is written elsewhere: "[recent files]" whenever a project opens.
// The one list of both, so no section is read under one name and written under another.
struct IniSection {
    QString name;
    std::function<void(const QStringList& values, IniSettings&, IniCurrentIds&)> load;
    std::function<QStringList(const IniSettings&, const IniCurrentIds&)> save;
};

IniSection Folder(const char* name, int entry) {
    return {QString::fromLatin1(name),
            [entry](const QStringList& v, IniSettings& s, IniCurrentIds&) {
                s.folders[entry] = FirstLine(v);
            },
            [entry](const IniSettings& s, const IniCurrentIds&) {
                return QStringList{s.folders[entry]};
            }};
}

IniSection Options(const char* name, QStringList IniSettings::*options) {
    return {QString::fromLatin1(name),
            [options](const QStringList& v, IniSettings& s, IniCurrentIds&) {
                ReadOptions(v, s.*options);
            },
            [options](const IniSettings& s, const IniCurrentIds&) { return s.*options; }};
}

IniSection Option(const char* name, QString IniSettings::*option) {
    return {
        QString::fromLatin1(name),
        [option](const QStringList& v, IniSettings& s, IniCurrentIds&) {
            QStringList single{s.*option};
            ReadOptions(v, single);
            s.*option = single[0];
        },
        [option](const IniSettings& s, const IniCurrentIds&) { return QStringList{s.*option}; }};
}

IniSection CurrentId(const char* name, int IniCurrentIds::*id) {
    return {QString::fromLatin1(name),
            [id](const QStringList& v, IniSettings&, IniCurrentIds& ids) { ids.*id = ReadId(v); },
            [id](const IniSettings&, const IniCurrentIds& ids) {
                return QStringList{QString::number(ids.*id)};
            }};
}

void LoadRecentFiles(const QStringList& values, IniSettings& s, IniCurrentIds&) {
    for (const QString& file : values.mid(0, kMaxRecentFiles))
        if (!file.isEmpty()) s.recentFiles << file;
}

void LoadMagnification(const QStringList& values, IniSettings& s, IniCurrentIds&) {
    s.magnification[0] = ReadZoom(values, 0);
    s.magnification[1] = ReadZoom(values, 1);
    s.previewMaximized = !(values.size() > 2 && values[2] == QLatin1String("N"));
}

QStringList SaveMagnification(const IniSettings& s, const IniCurrentIds&) {
    return {ZoomText(s.magnification[0]), ZoomText(s.magnification[1]),
            s.previewMaximized ? QStringLiteral("Y") : QStringLiteral("N")};
}

// In the order SaveIni appends the sections a file lacks.
const std::vector<IniSection>& Sections() {
    static const std::vector<IniSection> sections = {
        {kRecentFiles, LoadRecentFiles, nullptr},
        Folder("[inport directory]", 0),
        Folder("[export directory ementary data]", 1),
        Folder("[export directory arrangements]", 2),
        Folder("[export directory menagement]", 3),
        Folder("[export directory timetables]", 4),
        Folder("[export directory html]", 5),
        Folder("[open file]", kProjectFolder),
        Folder("[export directory replacement]", 7),
        {QStringLiteral("[magnification]"), LoadMagnification, SaveMagnification},
        Folder("[inport directory project]", kSourceProjectFolder),
        CurrentId("[arrangement]", &IniCurrentIds::arrangementId),
        CurrentId("[timetable]", &IniCurrentIds::timetableId),
        CurrentId("[turn]", &IniCurrentIds::turnId),
        Options("[individual units]", &IniSettings::individualUnitsOptions),
        Options("[individual student]", &IniSettings::individualStudentsOptions),
        Options("[individual rooms]", &IniSettings::individualRoomsOptions),
        Options("[individual teachers]", &IniSettings::individualTeachersOptions),
        Options("[free students]", &IniSettings::freeStudentsOptions),
        Options("[tabular units]", &IniSettings::tabularUnitsOptions),
        Options("[tabular rooms]", &IniSettings::tabularRoomsOptions),
        Options("[tabular teachers]", &IniSettings::tabularTeachersOptions),
        Options("[construction]", &IniSettings::constructionOptions),
        Option("[timetable deletion]", &IniSettings::timetableDeletionOption),
        Option("[elective]", &IniSettings::electiveUseTeachers),
        Options("[print]", &IniSettings::printOptions),
    };
    return sections;
}

// The value lines of section in lines: those after its first occurrence.
QStringList SectionValues(const QStringList& lines, const QString& section) {
    const qsizetype start = lines.indexOf(section);
    if (start < 0) return {};
    QStringList values;
    for (qsizetype i = start + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        values << lines[i];
    return values;
}

// Puts values in place of the value lines of every occurrence of section in lines, or appends
// the section with them. A value is one line: a line break in it would end the section early
// and could start another, so such a section is left as it is (false).
bool ReplaceSection(QStringList& lines, const QString& section, const QStringList& values) {
    for (const QString& value : values)
        if (value.contains('\n') || value.contains('\r')) return false;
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
    lines = out;
    return true;
}

// The lines of the file as a write starts from them: none when there is no file yet (the
// write creates it); false when a file is there but cannot be read, which is then left alone.
bool LinesToRewrite(const QString& path, QStringList& lines) {
    if (!QFileInfo::exists(path)) return true;
    return ReadAllLines(path, lines);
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
    if (!QFileInfo::exists(path)) WriteAllLines(path, {});
    return path;
}

QStringList ReadIniSection(const QString& section) {
    QStringList lines;
    if (!ReadAllLines(EnsureIniFile(), lines)) return {};
    return SectionValues(lines, section);
}

void WriteIniSection(const QString& section, const QStringList& values) {
    const QString path = Paths().iniFilePath;
    QStringList lines;
    if (!LinesToRewrite(path, lines)) return;
    if (ReplaceSection(lines, section, values)) WriteAllLines(path, lines);
}

QStringList IniSectionNames(IniSectionUse use) {
    QStringList names;
    for (const IniSection& section : Sections())
        if (use == IniSectionUse::Loaded || section.save) names << section.name;
    return names;
}

void LoadIni(IniSettings& s, IniCurrentIds& ids) {
    s = IniSettings();
    ids = IniCurrentIds();
    QStringList lines;
    if (!ReadAllLines(EnsureIniFile(), lines)) lines.clear();
    for (const IniSection& section : Sections())
        section.load(SectionValues(lines, section.name), s, ids);
}

QString SaveIni(const IniSettings& s, const IniCurrentIds& ids) {
    // The whole file is built first and put in place once: a stop at any moment leaves the
    // old settings or the new ones.
    const QString path = Paths().iniFilePath;
    QStringList lines;
    if (!LinesToRewrite(path, lines))
        return QStringLiteral("The file %1 cannot be read.").arg(path);
    for (const IniSection& section : Sections())
        if (section.save) ReplaceSection(lines, section.name, section.save(s, ids));
    return WriteAllLines(path, lines);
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
    const QString failure =
        SaveIni(settings, IniCurrentIds{ctx.arrangementId, ctx.timetableId, ctx.turnId});
    if (failure.isEmpty()) return;
    // The last word of the run: the planner learns that what was set up in it is lost, and
    // why, before the program ends all the same.
    ShowPlainMessage(kMsgWarning,
                     QString::fromLatin1(kSettingsNotSavedText) + QStringLiteral("\r\n") + failure +
                         QStringLiteral("\r\n") +
                         KeptFileText(Paths().iniFilePath, QFileInfo::exists(Paths().iniFilePath)));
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
