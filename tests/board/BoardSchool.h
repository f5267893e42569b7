#pragma once
// A small school in a fresh project for the board's tests, a board view that records what
// the controller asks of it, and a message handler that answers questions from a script.
//
// Arrangement 1, timetable 1 "Autumn", turn 1 "I"; shifts A and B; 5A in shift A.
// Rooms R1 (10), R2 (11), R3 (12) and the group $G = {R2, R3} (20); R3 is reserved on
// Monday period 3.
// Units 5A, 6A, 6B, 7A; the groups $6AB = {6A, 6B} and $57 = {5A, 7A}.
// Teachers T1 "Ana Novak", T2, T3, T4.
// Blocks (subject group: unit group, teacher, planned room, hours, length) and lessons:
//   MAT  5A  T1 R1  4/1  Mon 1, Tue 1 (R1)
//   SLO  5A  T2 R1  1/1  Wed 2 (R1)
//   FIZ  5A  T3 -   3/3  Fri 2, 3, 4
//   ANG  $6AB T4 R2 2/1  Mon 3, Tue 1 (R2)
//   ANG  $57 T4 -   2/1  Thu 10
//   BIO  7A  T1 R2  2/1  Thu 5 (R2)
//   GEO  5A  T2 -   1/1  Mon 7, permanent
//   NEM  5A  T3 R1 and T2 $G  2/1  none
// and one MAT lesson of 5A stored under turn 2 (Mon 0).

#include <QStringList>
#include <deque>
#include <functional>

#include "board/BoardController.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "support/ProjectFixture.h"
#include "support/ScriptedMessages.h"
#include "timetable/TimetableModel.h"

namespace dd::board::test {

class RecordingView : public BoardView {
  public:
    QString caption, status1, status2, text, warning, emphasised;
    QStringList warnings;
    int draws = 0, clears = 0, historyLines = 0, placementLines = 0, beeps = 0;
    int sideCells = 0, sideClears = 0;  // the side panel shown a cell, cleared
    bool barVisible = false, barReplacement = false, carrierShown = false;
    bool mainEnabled = true, infoEnabled = true, permanentCheck = false, listMarked = false;
    bool stepBackEnabled = false, replacementEnabled = false, cancelAllEnabled = false,
         unscheduleEnabled = false;
    QString viewSwitchCaption, labelCaption;
    int carrierPeriods = 0;
    std::function<bool(bool)> roomDialog;
    std::function<bool(const QStringList&, bool&)> unscheduleDialog;

    void SetStatus1(const QString& s) override { status1 = s; }
    void SetStatus2(const QString& s) override { status2 = s; }
    void SetStatusText(const QString& s) override { text = s; }
    void SetWarningText(const QString& s) override {
        warning = s;
        warnings << s;
    }
    void SetEmphasisedText(const QString& s) override { emphasised = s; }
    void SetCaption(const QString& s) override { caption = s; }
    void DrawWeek() override { ++draws; }
    void ClearGrid() override { ++clears; }
    void SetPopupCaptions(const QString& a, const QString& b) override {
        viewSwitchCaption = a;
        labelCaption = b;
    }
    void SetPopupEnabled(bool back, bool repl, bool all, bool unschedule) override {
        stepBackEnabled = back;
        replacementEnabled = repl;
        cancelAllEnabled = all;
        unscheduleEnabled = unschedule;
    }
    void SetPermanentCheck(bool on) override { permanentCheck = on; }
    void EnableMainControls(bool on) override { mainEnabled = on; }
    void ShowWarningBar(bool visible, bool repl) override {
        barVisible = visible;
        if (visible) barReplacement = repl;
    }
    void EnableInfoPanel(bool on) override { infoEnabled = on; }
    void ShowCarrier(bool on) override { carrierShown = on; }
    void SetCarrierPeriods(int n) override { carrierPeriods = n; }
    void AddHistoryLine() override { ++historyLines; }
    void AddPlacementLine() override { ++placementLines; }
    void ClearHistory(int keep) override {
        if (historyLines + placementLines > keep) {
            placementLines = 0;
            historyLines = std::min(historyLines, keep);
        }
    }
    void MarkUnscheduledList(bool on) override { listMarked = on; }
    void ShowSideCell(int, int, int) override { ++sideCells; }
    void ClearSide() override { ++sideClears; }
    bool UnscheduledListMarked() const override { return listMarked; }
    void Beep() override { ++beeps; }
    // As the board's window does: through the message interface, which the test scripts.
    void ReportFailure(const std::exception& error) override { core::ReportError(error); }
    bool AskReserved(const QString& text) override {
        return core::ShowMessageWithButtons(
                   text, core::kIconWarning,
                   {core::ToInt(core::CommandId::Yes), core::ToInt(core::CommandId::No)}) == 0;
    }
    void ShowLoadReport(const QString& report) override {
        core::ShowMessage(core::kMsgInfo, report, QVariant(), QVariant(), false);
    }
    bool ShowRoomDialog(bool potrjevanje) override {
        return roomDialog ? roomDialog(potrjevanje) : false;
    }
    bool ShowUnscheduleDialog(const QStringList& texts, bool& includePermanent) override {
        return unscheduleDialog ? unscheduleDialog(texts, includePermanent) : false;
    }
};

using ::dd::test::ScriptedMessages;

class BoardSchool {
  public:
    ::dd::test::ProjectFixture f;
    timetable::TimetableModel m;
    RecordingView view;
    ScriptedMessages messages;
    BoardController board{f.db(), m, view};

    BoardSchool() {
        f.seedTimeStructure();
        ins("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        ins("IZMENE", {{"ID", 2}, {"OZNAKA", "B"}});
        room(10, "R1");
        room(11, "R2");
        room(12, "R3");
        ins("SKUPINE_PROSTOROV", {{"ID", 20}, {"OZNAKA", "$G"}});
        ins("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PROSTORA", 11}});
        ins("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PROSTORA", 12}});
        ins("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 12}, {"DAN", 1}, {"URA", 3}});
        ins("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        unit(1, "5A");
        unit(2, "6A");
        unit(3, "6B");
        unit(4, "7A");
        group(30, "$6AB", {2, 3});
        group(31, "$57", {1, 4});
        ins("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 1}, {"ID_PREDMETNIKA", 1}, {"ID_IZMENE", 1}});
        ins("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}, {"IME", "Ana"}, {"PRIIMEK", "Novak"}});
        ins("UCITELJI", {{"ID", 2}, {"OZNAKA", "T2"}});
        ins("UCITELJI", {{"ID", 3}, {"OZNAKA", "T3"}});
        ins("UCITELJI", {{"ID", 4}, {"OZNAKA", "T4"}});
        ins("PROGRAMI", {{"ID", 1}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        subject(100, "MAT", 4, 1);
        subject(101, "SLO", 1, 1);
        subject(102, "FIZ", 3, 3);
        subject(103, "ANG", 2, 1);
        subject(104, "BIO", 2, 1);
        subject(105, "GEO", 1, 1);
        subject(106, "NEM", 2, 1);
        ins("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "Autumn"}});
        mat = row(1, 100, 1, 10);
        slo = row(1, 101, 2, 10);
        fiz = row(1, 102, 3, QVariant());
        ang6 = row(30, 103, 4, 11);
        ang57 = row(31, 103, 4, QVariant());
        bio = row(4, 104, 1, 11);
        geo = row(1, 105, 2, QVariant());
        nem1 = row(1, 106, 3, 10);
        nem2 = row(1, 106, 2, 20);
        lesson(mat, 10, 1, 1);
        lesson(mat, 10, 2, 1);
        lesson(slo, 10, 3, 2);
        for (int p = 2; p <= 4; ++p) lesson(fiz, QVariant(), 5, p);
        lesson(ang6, 11, 1, 3);
        lesson(ang6, 11, 2, 1);
        lesson(ang57, QVariant(), 4, 10);
        lesson(bio, 11, 4, 5);
        lesson(geo, QVariant(), 1, 7, 1, "s");
        lesson(mat, 10, 1, 0, 2);
        core::CurrentContext& c = core::current();
        c.arrangementId = 1;
        c.arrangementName = "Main";
        c.timetableId = 1;
        c.timetableName = "Autumn";
        c.turnId = 1;
        c.turnLabel = "I";
    }

    qint64 ins(const QString& table, const QVariantMap& values) { return f.insert(table, values); }
    void room(int id, const QString& label) {
        ins("PROSTORI", {{"ID", id}, {"OZNAKA", label}, {"KABINET", 0}});
        ins("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
    }
    void unit(int id, const QString& label) {
        ins("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
        ins("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
        ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
    }
    void group(int id, const QString& label, const QList<int>& units) {
        ins("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", 1}});
        for (int u : units) ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", id}});
    }
    void subject(int id, const QString& label, int hours, int length) {
        ins("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
        ins("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
        ins("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", 1},
                                    {"ID_SKUPINE_PREDMETOV", id},
                                    {"ID_TURNUSA", 1},
                                    {"STEVILO_UR", hours},
                                    {"DOLZINA_TERMINA", length},
                                    {"ZAHTEVNOST", 2}});
    }
    int row(int unitGroup, int subject, const QVariant& teacher, const QVariant& room) {
        return static_cast<int>(ins("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                 {"ID_SKUPINE_ODDELKOV", unitGroup},
                                                 {"ID_PROGRAMA", 1},
                                                 {"ID_SKUPINE_PREDMETOV", subject},
                                                 {"ID_PREDMETA", subject},
                                                 {"ID_UCITELJA", teacher},
                                                 {"ID_SKUPINE_PROSTOROV", room},
                                                 {"ID_TURNUSA", 1}}));
    }
    int lesson(int row, const QVariant& room, int day, int period, int turn = 1,
               const QString& type = "a") {
        return static_cast<int>(ins("TERMINI", {{"ID_URNIKA", 1},
                                                {"ID_RAZPOREDA", row},
                                                {"ID_PROSTORA", room},
                                                {"DAN", day},
                                                {"URA", period},
                                                {"TIP", type},
                                                {"ID_TURNUSA", turn},
                                                {"ODDELEK_NASTISNJEN", 1},
                                                {"PROSTOR_NATISNJEN", 1},
                                                {"UCITELJ_NATISNJEN", 1}}));
    }

    // Model lookups by label.
    int unitIx(const QString& label) const {
        for (int u = 1; u <= timetable::LastPosition(m.ModelUnits); ++u)
            if (m.ModelUnits[u].Label == label) return u;
        return 0;
    }
    int teacherIx(const QString& label) const {
        for (int t = 1; t <= timetable::LastPosition(m.ModelTeachers); ++t)
            if (m.ModelTeachers[t].Label == label) return t;
        return 0;
    }
    int roomIx(const QString& label) const {
        for (int r = 1; r <= timetable::LastPosition(m.ModelRooms); ++r)
            if (m.ModelRooms[r].Label == label) return r;
        return 0;
    }
    // The block of a subject group in the unit group whose first member is the unit.
    int blockOf(const QString& subject, const QString& unitGroup) const {
        for (int b = 1; b <= timetable::LastPosition(m.ModelBlocks); ++b) {
            const auto& block = m.ModelBlocks[b];
            if (m.ModelSubjectGroups[block.SubjectGroup] == subject &&
                m.ModelUnitGroups[block.UnitGroup].Label == unitGroup)
                return b;
        }
        return 0;
    }
    // The lesson of a unit at a cell.
    int at(const QString& unit, int day, int period) const {
        return m.ModelUnits[unitIx(unit)].Occupancy(day, period);
    }
    // Picks up the lesson of the unit at the cell, as a click on the grid does.
    bool pick(const QString& unit, int day, int period) {
        const int t = at(unit, day, period);
        return board.Moves().TerminClick(day, period, t, m.ModelTermini[t].Block);
    }
    // Rows of TERMINI of the arrangement row at the cell (turn 1).
    int stored(int arrangementRow, int day, int period, const QString& extra = {}) {
        return f.count("TERMINI",
                       "ID_RAZPOREDA = ? AND DAN = ? AND URA = ? AND ID_TURNUSA = 1" + extra,
                       {arrangementRow, day, period});
    }
    void show(int page = kPageAllTimetables) { board.PrikaziForm(page); }

    int mat = 0, slo = 0, fiz = 0, ang6 = 0, ang57 = 0, bio = 0, geo = 0, nem1 = 0, nem2 = 0;
};

}  // namespace dd::board::test
