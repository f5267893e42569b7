#pragma once
// Page 22 of the programs window, Subjects in programs: the programs of the current
// arrangement (the same list as page 21), the lines of the selected program with a turn
// filter and the total of their periods, and the editor of one line (subject group,
// periods / block length, turn, difficulty).
//
// The shared command bar runs the record-editing protocol with the programs grid as its
// first grid and the lines grid as its second; Add new (F6), Edit, Save and Delete act on
// the lines. A line is known by program, subject group and turn: the subject group never
// changes on a stored line, and periods and turn stay locked while the arrangement uses the
// line's subject group in the program. Lines are written by statements keyed by those
// three values (arrangements/ProgramLines.h), so a refused save leaves the stored line as it
// was while the fields keep what was typed.
//
// In browse state the bar does not track changes and the turn filter holds the focus; a
// chosen turn shows its lines and those of every week (turn 0). During one run of additions
// each new line proposes the turn of the line saved before it; a run starts with "0".

#include <QWidget>

#include "platform/db/Recordset.h"

namespace dd::controls {
class VoComboBox;
class VoComndBar;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls
namespace dd::shell {
class RecordPage;
}

namespace dd::arrangements {

struct LineRefusal;

class PreVPredTab : public QWidget {
    Q_OBJECT
  public:
    explicit PreVPredTab(shell::RecordPage* page);

    // Builds the page once per visit of its group, reads its lists and ends on the program
    // last selected.
    void ShowTab(int pageId);

    controls::VoDataGrid* PreVPredPredmetnikiDG() const { return programsGrid_; }
    controls::VoDataGrid* PreVPredPredmetiDG() const { return linesGrid_; }
    controls::VoComboBox* VTurnusuDC() const { return filter_; }
    controls::VoLabelNavadna* SkupajUrD() const { return total_; }
    controls::VoFrame* PreVPredCon() const { return editor_; }
    controls::VoComboBox* PreVPredOznakaDC() const { return subjectGroup_; }
    controls::VoText* PreVPredStUrE() const { return periods_; }
    controls::VoText* PreVPredDolzinaTerminaE() const { return block_; }
    controls::VoComboBox* PreVPredTurnusDC() const { return turn_; }
    controls::VoComboBox* PreVPredZahtevnostDC() const { return difficulty_; }
    db::Recordset& Programs() { return programs_; }
    db::Recordset& Lines() { return lines_; }

  private:
    controls::VoComndBar* bar() const;
    int state() const;
    int programId() const;
    void build();
    void layOutEditor();
    void layOutFilter();
    void attachBar();

    // Page refreshes.
    void refreshForProgram();
    void readLines();
    void rebuildTurnList();
    void setFilterLock();
    void fill();
    void setLocks();
    void setDefaults();
    void findLine(const QVariant& subjectGroupId, const QVariant& turnId);

    // Events.
    void onProgramChange();
    void onLineChange();
    void onFilterChange();
    void onButtonClick(int type, bool& cancel);
    void onEditBegin();
    void onEditEnd();
    bool save(bool adding);
    void deleteLine(bool& cancel);
    bool refuse(const LineRefusal& refusal);
    bool validateField(QWidget* field);

    shell::RecordPage* page_;
    controls::VoDataGrid* programsGrid_;
    controls::VoDataGrid* linesGrid_;
    controls::VoFrame* filterFrame_;
    controls::VoLabelNavadna* filterL_;
    controls::VoComboBox* filter_;
    controls::VoLabelNavadna* totalL_;
    controls::VoLabelNavadna* total_;
    controls::VoFrame* editor_;
    controls::VoLabelNavadna* captions_[4];
    controls::VoLabelNavadna* slash_;
    controls::VoComboBox* subjectGroup_;
    controls::VoText* periods_;
    controls::VoText* block_;
    controls::VoComboBox* turn_;
    controls::VoComboBox* difficulty_;
    controls::VoComndBarClient* client_;

    db::Recordset programs_;
    db::Recordset lines_;
    db::Recordset lineTurns_;
    db::Recordset subjectGroups_;
    db::Recordset turns_;
    db::Recordset difficulties_;

    bool built_ = false;
    bool editing_ = false;
    bool refreshing_ = false;
    int turnFilter_ = -1;  // -1: every line
    QString nextTurn_ = QStringLiteral("0");
};

}  // namespace dd::arrangements
