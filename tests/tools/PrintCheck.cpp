// Every printout of a real school, measured as it lands on paper: a developer's tool run by
// hand (tests/tools/print_check.sh runs it over the sample schools converted to projects).
//
//   print_check PROJECT.plr [--name SCHOOL] [--pdf FOLDER] [--pages 95,100,85]
//                           [--seed N] [--searches N] [--students N] [--details]
//
// An empty timetable is constructed first (seed 1 and round three for 20,000 searches
// unless told) and saved into the project. --students N enrols N made-up students of one
// name in each unit of the arrangement that has none, each in every subject group of its
// unit, and saves them too: the sample schools come without students, and pages 97 and 98
// print nothing without them. Then every timetable printout (pages 95 to 102) with every
// object chosen, in each variant of the options that change its layout, and every list of
// the report window that the school's data fill (the basic lists and the arrangement's
// reports; not the calendar's and the realization's, which need a calendar, absences and
// substitutions the samples lack), each laid out on the PDF printer's A4 page and drawn on a
// recording surface that measures with that printer's fonts. One line a printout:
//
//   SCHOOL PAGE FAMILY VARIANT sheets=N blank=N keep=N cut=N shrunk=N trunc=N days=N wide=N
//       overkind=N colsets=N offedge=N beside=N past=N over=N small=N lost=N nosubj=N nolabel=N
//
//   sheets   sheets printed
//   blank    timetable sheets whose body (all but the heading rows and the names column)
//            holds no text
//   keep     timetable sheets followed by a sheet of the same rows (by days: of the same day)
//            that keep more spare width than that sheet's first period needs (its texts at
//            their full size, and the day's name where it begins a day)
//   cut      texts cut or made smaller while another column of their table on their sheet
//            has spare width (PrintedRoom's cutBesideSpare)
//   shrunk   texts cut or made smaller, with room or not
//   trunc    texts cut (ending in an ellipsis)
//   days     tabular timetables by days: sheets whose periods stand under more than one day
//   wide     tabular timetables: period columns without a lesson wider than 25 pt and than
//            twice what their heading needs, on a sheet where a text is cut
//   overkind tabular timetables: bands of rows (sheets of the same names) on more sheets than
//            at the kind's widths (the names' column at its kind's width and each period at
//            1000 twips, 670 in the small font; by days, each day's periods apart)
//   colsets  lists: the sets of column edges of its tables over all sheets, a table whose
//            edges are among another's (a lone row of totals) counting with that one; 1 is
//            one table on every sheet, a report of two tables of other columns has 2
//   offedge  lists: sheets with a table at other edges than those of the most tables
//   beside   sheets standing beside another (horizontal pages after the first): a tabular
//            timetable across the days has them by design, a list should have none
//   past     texts and boxes drawn past the printable area
//   over     texts running past the right edge of the box they stand in
//   small    texts drawn under 5 pt
//   lost     texts of the document printed nowhere
//   nosubj   timetables: subject labels of the lessons the printout covers that no drawn
//            text holds (whole or cut), counted by label
//   nolabel  labels of the chosen objects that no drawn text holds
// A count that does not apply is "-". --details prints what each count found, indented.
// --pdf writes each printout as a PDF into FOLDER too, through the PDF printer the program
// prints with (pdftoppm -r 50 turns its sheets into pictures).

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/gui/Fonts.h"
#include "printing/PrintoutDocument.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetablePrintouts.h"
#include "printing/ui/PrinterSurface.h"
#include "reports/ArrangementReports.h"
#include "reports/BasicLists.h"
#include "reports/ReportPages.h"
#include "support/PrintedRoom.h"
#include "timetable/Construction.h"

namespace {

using namespace dd::printing;
using dd::test::PrintedLayout;
using dd::test::PrintedSheet;
using Op = RecordingSurface::Op;

struct Settings {
    QString project;
    QString name;
    QString pdfFolder;
    QSet<int> pages;  // empty: all
    quint64 seed = 1;
    long searches = 20000;
    int students = 0;
    bool details = false;
};

// Questions are answered Yes; messages go to the error stream.
class Answers : public dd::core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant&, const QVariant&,
                    bool) override {
        if (!text.isEmpty()) std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return (mode & 0xff) == dd::core::kMsgQuestion ? dd::core::kAnswerYes : 1;
    }
};

// Round three stops after a number of searches, the same point on every machine.
class SearchBudget : public dd::timetable::ConstructionSink {
  public:
    explicit SearchBudget(long searches) : left_(searches) {}
    void Attach(dd::timetable::Construction* engine) { engine_ = engine; }
    void Yield() override {
        if (engine_ && engine_->ThirdRoundRunning() && --left_ == 0) engine_->Stop();
    }

  private:
    long left_;
    dd::timetable::Construction* engine_ = nullptr;
};

dd::db::Connection& db() {
    return dd::core::ProjectConnection();
}

QStringList column(const QString& sql, const QVariantList& params = {}) {
    dd::db::Recordset rs;
    dd::core::OpenRecordset(rs, sql, params);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
    return out;
}

void setContext() {
    dd::core::CurrentContext& c = dd::core::current();
    c.arrangementId = db().scalar("SELECT MIN(ID) FROM PREDMETNIKI").toInt();
    c.arrangementName =
        db().scalar("SELECT IME FROM PREDMETNIKI WHERE ID = ?", {c.arrangementId}).toString();
    c.timetableId =
        db().scalar("SELECT MIN(ID) FROM URNIKI WHERE ID_PREDMETNIKA = ?", {c.arrangementId})
            .toInt();
    c.timetableName =
        db().scalar("SELECT IME FROM URNIKI WHERE ID = ?", {c.timetableId}).toString();
    c.turnId = db().scalar("SELECT MIN(ID) FROM TURNUSI WHERE ID <> 0").toInt();
    c.turnLabel = db().scalar("SELECT OZNAKA FROM TURNUSI WHERE ID = ?", {c.turnId}).toString();
}

void constructIfEmpty(const Settings& s) {
    const dd::core::CurrentContext& c = dd::core::current();
    if (db().scalar("SELECT COUNT(*) FROM TERMINI WHERE ID_URNIKA = ?", {c.timetableId}).toInt() >
        0)
        return;
    dd::timetable::TimetableModel model;
    dd::timetable::ConstructionOptions options;
    options.Seed = s.seed;
    options.UseGeneralRooms = true;
    options.ContinueUntilStopped = s.searches > 0;
    SearchBudget budget(s.searches);
    dd::timetable::Construction engine(db(), model, c.arrangementId, c.timetableId, c.turnId,
                                       options, &budget);
    budget.Attach(&engine);
    engine.Prepare();
    engine.Construct();
    engine.ZapisiVBazo();
    std::printf("%s constructed: %d of %d periods placed\n", qPrintable(s.name), engine.Placed(),
                engine.TotalHours());
}

void enrolStudents(const Settings& s) {
    if (s.students <= 0) return;
    const int arrangement = dd::core::current().arrangementId;
    dd::db::Transaction tx(db());
    int enrolled = 0;
    dd::db::Recordset units;
    dd::core::OpenRecordset(
        units,
        "SELECT O.ID, O.OZNAKA FROM ODDELKI_V_PREDMETNIKU P JOIN ODDELKI O ON O.ID = P.ID_ODDELKA"
        " WHERE P.ID_PREDMETNIKA = ? AND NOT EXISTS (SELECT 1 FROM KSV_UCENCI_ODDELKA K"
        " WHERE K.ID_ODDELKA = O.ID AND K.ID_PREDMETNIKA = P.ID_PREDMETNIKA) ORDER BY O.ID",
        {arrangement});
    for (; !units.eof(); units.moveNext()) {
        const QVariant unit = units.value(0);
        for (int k = 1; k <= s.students; ++k) {
            db().execute("INSERT INTO KSV_UCENEC (OZNAKA, PRIIMEK, IME) VALUES (NULL, ?, ?)",
                         {"Novak", "Ana"});
            const qint64 id = db().lastInsertRowId();
            db().execute("UPDATE KSV_UCENEC SET OZNAKA = ? WHERE ID = ?",
                         {QString("S%1").arg(id), id});
            db().execute(
                "INSERT INTO KSV_UCENCI_ODDELKA (ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA)"
                " VALUES (?, ?, ?)",
                {id, unit, arrangement});
            db().execute(
                "INSERT INTO KSV_UCENCI_PREDMETA (ID_UCENCA, ID_SKUPINE_ODDELKOV,"
                " ID_PREDMETNIKA, ID_PROGRAMA, ID_PREDMETI_V_SKUPINI, ID_TURNUSA)"
                " SELECT DISTINCT ?, R.ID_SKUPINE_ODDELKOV, R.ID_PREDMETNIKA, R.ID_PROGRAMA,"
                " R.ID_PREDMETI_V_SKUPINI, R.ID_TURNUSA FROM RAZPORED R"
                " JOIN ODDELKI_V_SKUPINI G ON G.ID_SKUPINE = R.ID_SKUPINE_ODDELKOV"
                " JOIN SKUPINE_PREDMETOV SP ON SP.ID = R.ID_SKUPINE_PREDMETOV"
                " WHERE R.ID_PREDMETNIKA = ? AND G.ID_ODDELKA = ?"
                " AND SP.ID_RAZ_PREDMETNIKA IS NOT NULL",
                {id, arrangement, unit});
            ++enrolled;
        }
    }
    tx.commit();
    if (enrolled > 0) std::printf("%s enrolled: %d students\n", qPrintable(s.name), enrolled);
}

// --- Measures --------------------------------------------------------------------------------

constexpr double kLeastPoints = 5.0;

struct Measures {
    int sheets = 0;
    int blank = -1;
    int keep = -1;
    int cut = 0;
    int shrunk = 0;
    int trunc = 0;
    int days = -1;
    int wide = -1;
    int overkind = -1;
    int over = 0;
    int colsets = -1;
    int offedge = -1;
    int beside = -1;
    int past = 0;
    int small = 0;
    int lost = 0;
    int nosubj = -1;
    int nolabel = -1;
    QStringList details;
};

// Texts that head a timetable's columns and rows rather than hold a lesson.
struct Headings {
    QSet<QString> days;
    QSet<QString> all;  // days, periods' names and labels
};

QString textOf(const PrintedLayout& l, size_t i) {
    return l.texts[i].text.trimmed();
}

// The texts of a sheet by the column of the box they stand in (-1: in no box).
std::map<int, std::vector<size_t>> textsByColumn(const PrintedLayout& l, const PrintedSheet& s) {
    std::map<int, std::vector<size_t>> out;
    for (size_t i : s.texts) {
        const int box = l.read[i].box;
        out[box < 0 ? -1 : s.columnOfBox[size_t(box)]].push_back(i);
    }
    return out;
}

// A timetable sheet's table: the one of most columns; its names column the leftmost column
// of it, its periods the columns right of that which no box spans with others.
struct TimetableSheet {
    int table = -1;
    int names = -1;
    std::vector<int> periods;  // by their left edge
    QStringList rowNames;      // the names column's texts from the top
    bool holdsLesson = false;
    QString dayOf(const PrintedLayout& l, const PrintedSheet& s, const Headings& h,
                  int column) const {
        const auto& c = s.columns[size_t(column)];
        for (size_t i : s.texts) {
            const int box = l.read[i].box;
            if (box < 0 || !h.days.contains(textOf(l, i))) continue;
            const Op& b = *s.boxes[size_t(box)];
            if (b.x1 <= c.x1 + 1 && b.x2 >= c.x2 - 1) return textOf(l, i);
        }
        return QString();
    }
    // The day's name that a box starting at the column's left edge carries.
    int dayNameNeed(const PrintedLayout& l, const PrintedSheet& s, const Headings& h,
                    int column) const {
        const auto& c = s.columns[size_t(column)];
        for (size_t i : s.texts) {
            const int box = l.read[i].box;
            if (box < 0 || !h.days.contains(textOf(l, i))) continue;
            if (std::abs(s.boxes[size_t(box)]->x1 - c.x1) <= 1) return l.read[i].lineNeed;
        }
        return 0;
    }
};

// The leftmost column of each table that no box spans with others.
std::map<int, int> namesColumns(const PrintedSheet& s) {
    std::map<int, int> names;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const auto& col = s.columns[c];
        if (col.spanning) continue;
        const auto found = names.find(col.table);
        if (found == names.end() || col.x1 < s.columns[size_t(found->second)].x1)
            names[col.table] = int(c);
    }
    return names;
}

TimetableSheet readTimetableSheet(const PrintedLayout& l, const PrintedSheet& s,
                                  const Headings& h) {
    TimetableSheet t;
    std::map<int, int> columnsOfTable;
    for (const auto& c : s.columns)
        if (!c.spanning) ++columnsOfTable[c.table];
    int most = 0;
    for (const auto& [table, count] : columnsOfTable)
        if (count > most) most = count, t.table = table;
    const std::map<int, int> names = namesColumns(s);
    if (names.empty()) return t;
    t.names = names.at(t.table);
    const auto isBody = [&](int c) {
        const auto& col = s.columns[size_t(c)];
        return !col.spanning && col.x1 >= s.columns[size_t(names.at(col.table))].x2 - 1;
    };
    for (size_t c = 0; c < s.columns.size(); ++c)
        if (s.columns[c].table == t.table && isBody(int(c))) t.periods.push_back(int(c));
    std::sort(t.periods.begin(), t.periods.end(),
              [&](int a, int b) { return s.columns[size_t(a)].x1 < s.columns[size_t(b)].x1; });
    const auto byColumn = textsByColumn(l, s);
    if (const auto found = byColumn.find(t.names); found != byColumn.end()) {
        std::vector<size_t> sorted = found->second;
        std::sort(sorted.begin(), sorted.end(),
                  [&](size_t a, size_t b) { return l.texts[a].y1 < l.texts[b].y1; });
        for (size_t i : sorted) t.rowNames << textOf(l, i);
    }
    // A lesson in any table of the sheet: a text in a body cell that heads no column or row.
    for (const auto& [c, texts] : byColumn) {
        if (c < 0 || !isBody(c)) continue;
        for (size_t i : texts)
            if (!h.all.contains(textOf(l, i))) t.holdsLesson = true;
    }
    return t;
}

// An individual timetable stands on its page: only a tabular one goes on to sheets of the
// same rows, so only its sheets keep room for another's periods.
// The kind's widths: the periods a sheet holds beside the names' column.
struct KindWidths {
    int period = 1000;
    int names = 1000;
    int perSheet(const PrintedLayout& l) const {
        const int room = int(std::floor(l.width)) - 2 * kRowLeft;
        return std::max(1, (room - names) / period);
    }
};

// Tabular sheets only: the measures of the check of a row's breaks (days, wide, overkind).
void measureTabularBreaks(const PrintedLayout& l, const Headings& h, bool byDays,
                          const KindWidths& kind,
                          const std::vector<std::pair<int, TimetableSheet>>& sheets, Measures& m) {
    m.days = byDays ? 0 : -1;
    m.wide = 0;
    m.overkind = 0;
    const int perSheet = kind.perSheet(l);
    std::map<QString, int> bandPeriods;  // by day ("" across)
    int bandSheets = 0;
    const auto endBand = [&](int lastSheet) {
        int allowed = 0;
        for (const auto& [day, periods] : bandPeriods)
            allowed += (periods + perSheet - 1) / perSheet;
        if (bandSheets > allowed) {
            ++m.overkind;
            m.details << QString("overkind: %1 sheets to sheet %2 where the kind's widths give %3")
                             .arg(bandSheets)
                             .arg(lastSheet)
                             .arg(allowed);
        }
        bandPeriods.clear();
        bandSheets = 0;
    };
    for (size_t k = 0; k < sheets.size(); ++k) {
        const auto& [number, t] = sheets[k];
        const PrintedSheet& s = l.sheets.at(number);
        if (t.periods.empty()) continue;
        QSet<QString> days;
        for (int c : t.periods) {
            const QString day = t.dayOf(l, s, h, c);
            days.insert(day);
            ++bandPeriods[byDays ? day : QString()];
        }
        ++bandSheets;
        if (byDays && days.size() > 1) {
            ++m.days;
            m.details << QString("days: sheet %1 shows %2")
                             .arg(number)
                             .arg(QStringList(days.values()).join(", "));
        }
        const bool bandEnds = k + 1 >= sheets.size() ||
                              sheets[k + 1].second.rowNames != t.rowNames || t.rowNames.isEmpty();
        if (bandEnds) endBand(number);
        const bool cut =
            std::any_of(s.texts.begin(), s.texts.end(), [&](size_t i) { return l.read[i].cut; });
        if (!cut) continue;
        const auto byColumn = textsByColumn(l, s);
        for (int c : t.periods) {
            const auto& col = s.columns[size_t(c)];
            // The period's own heading: a day's name over this column alone stands in a box
            // of the same edges.
            bool lesson = false;
            int heading = 0;
            if (const auto found = byColumn.find(c); found != byColumn.end())
                for (size_t i : found->second) {
                    lesson = lesson || !h.all.contains(textOf(l, i));
                    if (!h.days.contains(textOf(l, i)))
                        heading = std::max(heading, l.read[i].lineNeed);
                }
            const int width = col.x2 - col.x1;
            if (lesson || width <= 500 || width <= 2 * heading) continue;
            ++m.wide;
            m.details
                << QString("wide: sheet %1 gives %2 (%3) %4 for a heading of %5 beside a cut text")
                       .arg(number)
                       .arg(t.dayOf(l, s, h, c))
                       .arg(c)
                       .arg(width)
                       .arg(heading);
        }
    }
}

void measureTimetable(const PrintedLayout& l, const Headings& h, bool tabular, bool byDays,
                      const KindWidths& kind, Measures& m) {
    m.blank = 0;
    m.keep = tabular ? 0 : -1;
    std::vector<std::pair<int, TimetableSheet>> sheets;
    for (const auto& [number, sheet] : l.sheets)
        sheets.emplace_back(number, readTimetableSheet(l, sheet, h));
    if (tabular) measureTabularBreaks(l, h, byDays, kind, sheets, m);
    for (size_t k = 0; k < sheets.size(); ++k) {
        const auto& [number, t] = sheets[k];
        const PrintedSheet& s = l.sheets.at(number);
        if (t.periods.empty()) continue;  // no table on it
        if (!t.holdsLesson) {
            ++m.blank;
            m.details << QString("blank: sheet %1 (%2 periods from \"%3\")")
                             .arg(number)
                             .arg(t.periods.size())
                             .arg(t.dayOf(l, s, h, t.periods.front()));
        }
        if (!tabular || k + 1 >= sheets.size()) continue;
        const auto& [nextNumber, next] = sheets[k + 1];
        if (next.periods.empty() || next.rowNames != t.rowNames || next.rowNames.isEmpty())
            continue;
        const PrintedSheet& ns = l.sheets.at(nextNumber);
        const QString lastDay = t.dayOf(l, s, h, t.periods.back());
        const QString nextDay = next.dayOf(l, ns, h, next.periods.front());
        if (byDays && lastDay != nextDay) continue;
        int need = ns.columns[size_t(next.periods.front())].need;
        if (nextDay != lastDay)
            need = std::max(need, next.dayNameNeed(l, ns, h, next.periods.front()));
        const double spare = l.unused(number);
        if (spare > need) {
            ++m.keep;
            m.details << QString("keep: sheet %1 leaves %2 spare, sheet %3 starts %4 needing %5")
                             .arg(number)
                             .arg(int(spare))
                             .arg(nextNumber)
                             .arg(nextDay)
                             .arg(need);
        }
    }
}

// The edges of the columns of each table of a sheet, none spanning others.
std::map<int, std::set<int>> edgesOf(const PrintedSheet& s) {
    std::map<int, std::set<int>> edges;
    for (const auto& c : s.columns)
        if (!c.spanning) edges[c.table].insert({c.x1, c.x2});
    return edges;
}

bool within(const std::set<int>& part, const std::set<int>& whole) {
    return std::all_of(part.begin(), part.end(), [&](int e) {
        const auto found = whole.lower_bound(e - 1);
        return found != whole.end() && *found <= e + 1;
    });
}

QString edgeText(const std::set<int>& edges) {
    QStringList e;
    for (int x : edges) e << QString::number(x);
    return e.join(" ");
}

// The tables of a list, sheet by sheet: the sets of their column edges, where a table whose
// edges are among another's (a row of totals, a bar alone) counts with that one; the sheets
// with a table at other edges than those of the most tables.
void measureList(const PrintedLayout& l, Measures& m) {
    std::vector<std::pair<int, std::set<int>>> tables;  // sheet and edges
    for (const auto& [number, sheet] : l.sheets)
        for (auto& [table, edges] : edgesOf(sheet)) tables.emplace_back(number, edges);
    std::vector<std::pair<int, std::set<int>>> bySize = tables;
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) {
        return a.second.size() > b.second.size();
    });
    std::vector<std::set<int>> sets;
    std::vector<int> counts;
    for (const auto& table : bySize) {
        const std::set<int>& edges = table.second;
        auto found = std::find_if(sets.begin(), sets.end(),
                                  [&](const std::set<int>& s) { return within(edges, s); });
        if (found == sets.end()) {
            sets.push_back(edges);
            counts.push_back(1);
        } else {
            ++counts[size_t(found - sets.begin())];
        }
    }
    m.colsets = int(sets.size());
    m.offedge = 0;
    const auto commonest = std::max_element(counts.begin(), counts.end());
    if (commonest != counts.end()) {
        const std::set<int>& main = sets[size_t(commonest - counts.begin())];
        m.details << QString("edges of the most tables: %1").arg(edgeText(main));
        std::set<int> off;
        for (const auto& [number, edges] : tables)
            if (!within(edges, main)) {
                off.insert(number);
                m.details << QString("offedge: a table on sheet %1 at %2")
                                 .arg(number)
                                 .arg(edgeText(edges));
            }
        m.offedge = int(off.size());
    }
}

// A label is printed when a drawn text reads it whole, holds it between word boundaries, or
// is cut from it.
int countUnprinted(const PrintedLayout& l, const QStringList& labels, const char* what,
                   Measures& m) {
    QSet<QString> whole;
    QStringList all;
    QStringList cut;
    for (size_t i = 0; i < l.texts.size(); ++i) {
        const QString t = textOf(l, i);
        if (t.isEmpty()) continue;
        whole.insert(t);
        all << t;
        if (l.read[i].cut) cut << t.chopped(1).trimmed();
    }
    int missing = 0;
    for (const QString& label : labels) {
        if (label.isEmpty() || whole.contains(label)) continue;
        const QRegularExpression inText("(^|\\W)" + QRegularExpression::escape(label) + "($|\\W)");
        const bool found = std::any_of(all.begin(), all.end(),
                                       [&](const QString& t) { return t.contains(inText); }) ||
                           std::any_of(cut.begin(), cut.end(), [&](const QString& p) {
                               return !p.isEmpty() && label.startsWith(p);
                           });
        if (found) continue;
        ++missing;
        m.details << QString("%1: \"%2\" printed nowhere").arg(what, label);
    }
    return missing;
}

void measureCommon(RecordingSurface& rec, const PrintedLayout& l, Measures& m) {
    m.sheets = rec.sheets();
    const dd::test::PrintedRoom room = dd::test::CheckPrintedRoom(l);
    m.cut = int(room.cutBesideSpare.size());
    for (const auto& r : l.read) m.trunc += r.cut;
    m.beside = std::max(0, m.sheets - CountPages());
    for (const auto& [number, sheet] : l.sheets)
        for (size_t i : sheet.texts) {
            const dd::test::PrintedText& r = l.read[i];
            if (r.cut || r.smaller) ++m.shrunk;
            if (r.box < 0) continue;
            const Op& box = *sheet.boxes[size_t(r.box)];
            if (l.texts[i].x1 + r.drawn <= box.x2 + 1) continue;
            ++m.over;
            m.details << QString("over: \"%1\" runs %2 past its box on sheet %3")
                             .arg(textOf(l, i))
                             .arg(int(l.texts[i].x1 + r.drawn - box.x2))
                             .arg(number);
        }
    m.past = int(room.pastArea.size());
    m.lost = int(room.missing.size());
    for (const QString& t : room.cutBesideSpare) m.details << "cut: " + t;
    for (const QString& t : room.pastArea) m.details << "past: " + t;
    for (const QString& t : room.missing) m.details << "lost: " + t;
    for (const Op& t : l.texts)
        if (!t.text.trimmed().isEmpty() && t.font.size < kLeastPoints) {
            ++m.small;
            m.details << QString("small: \"%1\" at %2 pt on sheet %3")
                             .arg(t.text.trimmed())
                             .arg(t.font.size)
                             .arg(t.sheet);
        }
}

// --- The printouts ---------------------------------------------------------------------------

// What a box of a page does, for the names of the variants: the layout's boxes name both of
// their states ("all" periods or "trunc"), the content boxes are added when ticked.
QString boxName(int pageId, int box, bool on) {
    const bool tabular = IsTabularPage(pageId);
    switch (box) {
        case 1:
            if (tabular) return on ? "days" : "across";
            return on ? "trunc" : "all";
        case 2:
            if (tabular) return on ? "small" : "normal";
            return on ? "newpage" : "";
        case 3:
            if (pageId == kPageFreeStudents) return on ? "gaps" : "free";
            return on ? "sgroups" : "";
        case 4:
            if (tabular) return on ? "subjects" : "";
            if (pageId == kPageTeachers) return on ? "rooms" : "";
            return on ? "teachers" : "";
        case 5:
            if (tabular) return on ? "trunc" : "all";
            if (pageId == kPageStudents) return on ? "unitname" : "";
            return on ? "small" : "";
        case 6:
            if (pageId == kPageTabularTeachers) return on ? "rooms" : "";
            return on ? "teachers" : "";
        case 7:
            if (pageId == kPageTabularUnits) return on ? "rooms" : "";
            return on ? "units" : "";
        case 8:
            if (pageId == kPageTabularTeachers) return on ? "whole" : "";
            return on ? "sgroups" : "";
        default:
            return QString();
    }
}

QString variantName(int pageId, const std::array<bool, 9>& box, const QList<int>& layoutBoxes) {
    QStringList layout;
    QStringList content;
    for (int b = 1; b <= 8; ++b) {
        const QString name = boxName(pageId, b, box[size_t(b)]);
        if (name.isEmpty()) continue;
        (layoutBoxes.contains(b) ? layout : content) << name;
    }
    return layout.join(",") + (content.isEmpty() ? QString() : "+" + content.join("+"));
}

struct Run {
    Settings s;
    PrinterSurface pdf{kPdfPrinterName};
    Headings headings;
    QStringList periodNames;
    QStringList periodLabels;
    int printed = 0;

    // Lays the current document out on the recording surface, prints it and, when asked,
    // writes it as PDF.
    void print(const QString& page, const QString& family, const QString& variant,
               const std::function<bool()>& build,
               const std::function<void(const PrintedLayout&, Measures&)>& measure) {
        RecordingSurface rec(pdf, "PDF");
        SetReportPrinter(&rec);
        UseNormalFont();
        Measures m;
        if (!build()) {
            std::printf("%s %s %s %s refused\n", qPrintable(s.name), qPrintable(page),
                        qPrintable(family), qPrintable(variant));
            SetReportPrinter(nullptr);
            return;
        }
        PageState() = ReportPageState{};
        if (!PrintDocument()) std::fprintf(stderr, "%s: not printed\n", qPrintable(variant));
        const PrintedLayout layout = dd::test::ReadPrintedLayout(rec);
        measureCommon(rec, layout, m);
        measure(layout, m);
        const auto n = [](int v) { return v < 0 ? QString("-") : QString::number(v); };
        std::printf(
            "%s %s %s %s sheets=%d blank=%s keep=%s cut=%d shrunk=%d trunc=%d days=%s wide=%s "
            "overkind=%s colsets=%s offedge=%s beside=%s past=%d over=%d small=%d lost=%d "
            "nosubj=%s nolabel=%s\n",
            qPrintable(s.name), qPrintable(page), qPrintable(family), qPrintable(variant), m.sheets,
            qPrintable(n(m.blank)), qPrintable(n(m.keep)), m.cut, m.shrunk, m.trunc,
            qPrintable(n(m.days)), qPrintable(n(m.wide)), qPrintable(n(m.overkind)),
            qPrintable(n(m.colsets)), qPrintable(n(m.offedge)), qPrintable(n(m.beside)), m.past,
            m.over, m.small, m.lost, qPrintable(n(m.nosubj)), qPrintable(n(m.nolabel)));
        if (s.details)
            for (const QString& d : m.details) std::printf("    %s\n", qPrintable(d));
        std::fflush(stdout);
        if (!s.pdfFolder.isEmpty()) {
            const QString file =
                QDir(s.pdfFolder)
                    .filePath(QString("%1-%2-%3-%4.pdf").arg(s.name, page, family, variant));
            QFile::remove(file);
            pdf.setOutputFile(file);
            SetReportPrinter(&pdf);
            PageState() = ReportPageState{};
            if (!PrintDocument()) std::fprintf(stderr, "%s: no PDF\n", qPrintable(file));
        }
        SetReportPrinter(nullptr);
    }

    // The subject labels of the lessons a page covers (none where subjects are not printed).
    QStringList subjectsOf(int pageId, bool subjects) {
        if (!subjects) return {};
        QString where;
        if (pageId == kPageTeachers || pageId == kPageTabularTeachers)
            where = " AND R.ID_UCITELJA IS NOT NULL";
        if (pageId == kPageRooms || pageId == kPageTabularRooms)
            where = " AND T.ID_PROSTORA IS NOT NULL";
        const auto& c = dd::core::current();
        return column(
            "SELECT DISTINCT P.OZNAKA FROM TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA"
            " JOIN PREDMETI P ON P.ID = R.ID_PREDMETA WHERE T.ID_URNIKA = ? AND"
            " (T.ID_TURNUSA = ? OR ? = 0)" +
                where,
            {c.timetableId, c.turnId, c.turnId});
    }

    void timetables(int pageId, const QString& family, const QList<int>& layoutBoxes,
                    const QList<int>& includeBoxes, int subjectBox) {
        if (!s.pages.isEmpty() && !s.pages.contains(pageId)) return;
        dd::db::Recordset rs;
        OpenObjectList(db(), rs, pageId);
        ChosenIds ids{0};
        QStringList labels;
        for (; !rs.eof(); rs.moveNext()) {
            ids << rs.value("id").toInt();
            labels << rs.value("Oznaka").toString();
        }
        // The list offers students by unit and name; they are printed by their labels.
        if (pageId == kPageStudents)
            labels = column(
                "SELECT DISTINCT U.OZNAKA FROM KSV_UCENEC U JOIN KSV_UCENCI_ODDELKA K"
                " ON K.ID_UCENCA = U.ID WHERE K.ID_PREDMETNIKA = ? AND K.ID_ODDELKA IN"
                " (SELECT G.ID_ODDELKA FROM TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA"
                " JOIN ODDELKI_V_SKUPINI G ON G.ID_SKUPINE = R.ID_SKUPINE_ODDELKOV"
                " WHERE T.ID_URNIKA = ?)",
                {dd::core::current().arrangementId, dd::core::current().timetableId});
        const bool tabular = IsTabularPage(pageId);
        if (ids.size() == 1) {
            std::printf("%s %d %s - no objects\n", qPrintable(s.name), pageId, qPrintable(family));
            return;
        }
        // Every combination of the layout's boxes with every content box ticked, then each
        // content box alone (and none, where the page allows it).
        std::vector<std::array<bool, 9>> variants;
        for (int mask = 0; mask < (1 << layoutBoxes.size()); ++mask) {
            std::array<bool, 9> box{};
            for (int b = 0; b < layoutBoxes.size(); ++b)
                box[size_t(layoutBoxes[b])] = mask >> b & 1;
            for (int b : includeBoxes) box[size_t(b)] = true;
            variants.push_back(box);
        }
        if (includeBoxes.size() > 1 || !tabular)
            for (int only = tabular ? 0 : -1; only < includeBoxes.size(); ++only) {
                std::array<bool, 9> box{};
                if (only >= 0) box[size_t(includeBoxes[only])] = true;
                if (std::find(variants.begin(), variants.end(), box) == variants.end())
                    variants.push_back(box);
            }
        const QString page = QString::number(pageId);
        for (const auto& box : variants) {
            PrintoutOptions o;
            o.pageId = pageId;
            o.box = box;
            o.periodNames = periodNames;
            o.periodLabels = periodLabels;
            if (pageId == kPageFreeStudents)
                for (auto& row : o.cells) row.fill(true);
            const QString variant = variantName(pageId, box, layoutBoxes);
            const bool byDays = tabular && box[1];
            KindWidths kind;
            kind.period = kColumnWidths[box[2] ? 1 : 0];
            kind.names = pageId == kPageTabularTeachers && box[8]
                             ? kWholeNameColumnWidths[box[2] ? 1 : 0]
                             : kind.period;
            const bool subjects = pageId == kPageFreeStudents ? false
                                  : tabular                   ? box[size_t(subjectBox)]
                                                              : true;
            print(
                page, family, variant, [&] { return !BuildPrintoutDocument(o, ids).refused(); },
                [&](const PrintedLayout& l, Measures& m) {
                    if (pageId != kPageFreeStudents)
                        measureTimetable(l, headings, tabular, byDays, kind, m);
                    m.nosubj = countUnprinted(l, subjectsOf(pageId, subjects), "subject", m);
                    // Only the students with free periods or gaps are listed.
                    if (pageId != kPageFreeStudents)
                        m.nolabel = countUnprinted(l, labels, "label", m);
                });
        }
    }

    void lists() {
        namespace r = dd::reports;
        const auto& c = dd::core::current();
        for (int pageId = 0; pageId < 200; ++pageId) {
            if (!r::IsReportPage(pageId) || (!s.pages.isEmpty() && !s.pages.contains(pageId)))
                continue;
            const bool basic = pageId >= r::kPageBuildings && pageId <= r::kPageStudents &&
                               pageId != r::kPageUnitGroups;
            if (!basic && !r::IsArrangementReportPage(pageId)) continue;
            for (bool individual : {false, true}) {
                if (individual && pageId != r::kPageStudentsOfGroup) continue;
                r::ArrangementReportRequest request;
                request.pageId = pageId;
                request.arrangementId = c.arrangementId;
                request.arrangementName = c.arrangementName;
                request.projectFileName = dd::core::Project().projectFileName;
                request.individualStudents = individual;
                ReportArray table;
                request.reportTable = &table;
                request.chosenIds << QString();
                if (const auto list = r::ObjectListOf(pageId)) {
                    dd::db::Recordset rs;
                    r::OpenObjectList(db(), rs, pageId, c.arrangementId);
                    if (rs.isOpen())
                        for (; !rs.eof(); rs.moveNext())
                            request.chosenIds << rs.value(list->idField).toString();
                }
                print(
                    QString::number(pageId), "list", individual ? "individual" : "plain",
                    [&] {
                        if (basic)
                            return r::BuildBasicLists(db(), pageId, dd::core::kBtnPrint,
                                                      request.projectFileName);
                        r::BuildArrangementReport(db(), request);
                        return true;
                    },
                    [](const PrintedLayout& l, Measures& m) { measureList(l, m); });
            }
        }
    }
};

int usage() {
    std::fprintf(stderr,
                 "usage: print_check PROJECT.plr [--name SCHOOL] [--pdf FOLDER] "
                 "[--pages 95,100,...] [--seed N] [--searches N] [--students N] [--details]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Settings s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--details") {
            s.details = true;
            continue;
        }
        if (!a.startsWith("--")) {
            s.project = a;
            continue;
        }
        if (i + 1 >= args.size()) return usage();
        const QString value = args[++i];
        if (a == "--name")
            s.name = value;
        else if (a == "--pdf")
            s.pdfFolder = value;
        else if (a == "--seed")
            s.seed = value.toULongLong();
        else if (a == "--searches")
            s.searches = value.toLong();
        else if (a == "--students")
            s.students = value.toInt();
        else if (a == "--pages")
            for (const QString& p : value.split(',', Qt::SkipEmptyParts)) s.pages << p.toInt();
        else
            return usage();
    }
    if (s.project.isEmpty() || !QFileInfo::exists(s.project)) return usage();
    if (s.name.isEmpty()) s.name = QFileInfo(s.project).completeBaseName();
    if (!s.pdfFolder.isEmpty()) QDir().mkpath(s.pdfFolder);

    QTemporaryDir folder;
    Answers answers;
    dd::core::setMessageHandler(&answers);
    dd::gui::installFontSubstitutions();
    try {
        // The program's folder with a template and an option database of its own.
        dd::core::SetUpPaths(folder.path(), folder.path(), folder.path());
        {
            dd::db::Connection c;
            c.create(QDir(folder.path()).filePath("pl.opp"));
            dd::core::createProjectSchema(c);
        }
        QFile::copy(QDir(folder.path()).filePath("pl.opp"), QDir(folder.path()).filePath("pl.opm"));
        dd::core::OpenOptionDatabase();
        if (!dd::core::OpenProject(QFileInfo(s.project).absoluteFilePath())) {
            std::fprintf(stderr, "%s could not be opened\n", qPrintable(s.project));
            return 1;
        }
        setContext();
        constructIfEmpty(s);
        enrolStudents(s);
        InitReportStyles();
        Run run;
        run.s = s;
        ReadPeriodTexts(db(), run.periodNames, run.periodLabels);
        for (int day = 1; day <= 5; ++day) run.headings.days << dd::core::DayNames(day);
        run.headings.all = run.headings.days;
        for (const QString& t : run.periodNames + run.periodLabels) run.headings.all << t.trimmed();
        run.timetables(kPageUnits, "units", {1, 2, 5}, {3, 4}, 0);
        run.timetables(kPageTeachers, "teachers", {1, 2}, {4}, 0);
        run.timetables(kPageStudents, "students", {1, 2}, {3, 4, 5}, 0);
        run.timetables(kPageRooms, "rooms", {1, 2}, {4}, 0);
        run.timetables(kPageFreeStudents, "free-students", {3}, {}, 0);
        run.timetables(kPageTabularUnits, "tab-units", {1, 2, 5}, {4, 6, 7, 8}, 4);
        run.timetables(kPageTabularTeachers, "tab-teachers", {1, 2, 5, 8}, {4, 6, 7}, 4);
        run.timetables(kPageTabularRooms, "tab-rooms", {1, 2, 5}, {4, 6, 7}, 4);
        run.lists();
        dd::core::CloseProject();
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
