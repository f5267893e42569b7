#pragma once
// The list of records on a data page: a captioned frame around a read-only grid bound to
// one recordset, with four navigator buttons under it. Layout unit: twips.
//
// The grid follows its recordset: every move of the recordset, whoever makes it, ends in
// the row-change processing that raises RowColChange once per new current record (never
// twice for the same bookmark). The rows are read by position through RecordsetModel, so
// painting never moves the recordset.
//
// Leaving a record: a mouse press on another row and a navigator click first ask the
// command bar (RecordMoveGate) whether the current record may be left, so that pending
// changes are accepted first; a refusal moves nothing and raises nothing. Moves that code
// makes (the command bar's PgUp and PgDn, the page, the database helpers, the find pop-up)
// are not asked again: whoever moves the recordset asks first. Asking from inside those
// moves would run a second accept inside the bar's own one.
//
// The grid never keeps the keyboard focus; it hands it to the hidden Past, which passes
// every key on to the page, so keys never change the grid's row.
//
// Height: the grid is exactly as high as the rows that fit; the part below the last record
// is hidden under a cover strip, and the room of the scroll bar is taken only when the
// records do not all fit.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

#include "core/GridLink.h"
#include "platform/db/Recordset.h"

class QTableView;
class QToolButton;

namespace dd::controls {

class RecordsetModel;
class VoCover;
class VoFrame;

// What the grid asks of the command bar before it leaves a record.
class RecordMoveGate {
  public:
    virtual ~RecordMoveGate() = default;
    // The bar is adding or holds unsaved changes.
    virtual bool EditPending() const = 0;
    // Accepts the pending changes; false refuses the move. addCanceled tells that an add
    // was ended on the way.
    virtual bool RecordMoveAllowed(bool* addCanceled) = 0;
};

class VoDataGrid : public QWidget, public dd::core::GridLink {
    Q_OBJECT
  public:
    enum Move { kMoveNext = 1, kMovePrevious = 2, kMoveLast = 3, kMoveFirst = 4 };

    explicit VoDataGrid(QWidget* parent = nullptr);
    ~VoDataGrid() override;

    // The bar asked before a row change; none (the default) finds the shared one through
    // DefaultRecordMoveGate, and with no bar at all every move is allowed.
    void setRecordMoveGate(RecordMoveGate* gate) { gate_ = gate; }
    static void SetDefaultRecordMoveGate(RecordMoveGate* gate);

    QString DataField() const { return dataField_; }
    void setDataField(const QString& fields);
    void setDataFieldCaption(const QString& captions);
    void setDataFieldLenChrs(const QString& widths);
    void setDataFieldAlign(const QString& aligns);
    QString DatafielAligments;  // one letter a column, "C" centres it
    bool DontSubstractSliderWidth = false;

    dd::db::Recordset* DataSource() const { return rs_; }
    void setDataSource(dd::db::Recordset* rs) override;

    QString Caption() const;
    void setCaption(const QString& caption);
    bool LeadingChar() const { return leadingChar_; }
    void setLeadingChar(bool on) { leadingChar_ = on; }
    bool SecondKeySet() const { return secondKeySet_; }
    void setSecondKeySet(bool on);
    bool Locked() const { return locked_; }
    void setLocked(bool on);
    void setIzbran(bool selected);

    void AdjustHeight();
    void RefreshDG() override;
    void Move(int left, int top, int width, int height);
    void SaveRowPos();
    void RestoreRowPos(bool resetData = false) override;
    void AddNew();
    void AddNewCancel() override;
    void Requery(const QString& key1, const QString& key2 = {},
                 const QString& key3 = {}) override;
    void Find(const QString& prompt, bool byName);
    bool RecordMove(int move);

    // Geometry in twips within the control, as the last layout left it.
    int VisibleRows() const { return visibleRows_; }
    int ShownRows() const { return shownRows_; }
    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    int ScrollAllowance() const { return scrollAllowance_; }
    int ColumnWidth(int column) const;
    QRect GridRect() const { return gridRect_; }
    QRect CoverRect(int i) const;
    bool CoverVisible(int i) const;
    QRect NavigatorRect(int i) const;
    QToolButton* Navigator(int i) const { return nav_[i]; }
    QString ColumnCaption(int column) const;
    Qt::Alignment ColumnAlignment(int column) const;
    int ColumnCount() const { return columnCount_; }
    // The current record's row among the visible rows, -1 when it is not visible.
    int CurrentRowIndex() const;
    int FirstVisibleRow() const;
    QTableView* View() const { return view_; }
    QWidget* Past() const { return past_; }
    // Row under a y position of the view's rows, in pixels; -1 for none.
    int RowAt(int y) const;

  Q_SIGNALS:
    void RowColChange();
    void SameRecordClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildColumns();
    void setColumnPixels(int column, int pixels);
    // The control's width when its layout narrows it to its columns and the scroll bar.
    int widestTwips() const;
    void applyDefaultAlignments();
    void layoutParts();
    void bind(dd::db::Recordset* rs);
    void unbind();
    void onRecordsetEvent(dd::db::RecordsetEvent event);
    void rowChanged();
    void navigatorUpdate();
    void updateTooltips();
    void navigatorClicked(int index);
    bool mousePressed(const QPoint& pos);
    void mouseReleased(const QPoint& pos);
    void scrollToFirst(int firstRow);
    RecordMoveGate* gate() const;
    std::optional<dd::db::Bookmark> currentBookmark() const;
    int recordCountNow() const;

    VoFrame* frame_;
    QTableView* view_;
    RecordsetModel* model_;
    QToolButton* nav_[4];
    VoCover* cover_[2];
    QWidget* past_;
    RecordMoveGate* gate_ = nullptr;

    QString dataField_ = QStringLiteral("OZNAKA");
    QStringList fields_;
    int columnCount_ = 1;
    QVector<double> widthsChars_;
    QVector<int> columnWidths_;  // twips
    QVector<int> captionPixels_;  // the least width of each column: its caption whole
    bool headerShown_ = false;
    bool leadingChar_ = false;
    bool secondKeySet_ = false;
    bool locked_ = false;

    int scrollAllowance_ = 240;
    int gridRowHeight_ = 0;
    int rowHeight_ = 0;
    int headerHeight_ = 0;
    double charWidth_ = 0;
    int recordCount_ = 0;
    int visibleRows_ = 0;
    int shownRows_ = 0;
    QRect gridRect_;
    QRect coverRect_[2];
    bool coverShown_[2] = {false, true};
    QRect navRect_[4];
    bool inLayout_ = false;

    dd::db::Recordset* rs_ = nullptr;
    int listenerId_ = 0;
    bool bound_ = false;
    std::optional<dd::db::Bookmark> lastBookmark_;
    int savedPosition_ = 0;
    int savedFirstRow_ = 0;
    bool suppress_ = false;
    bool adding_ = false;
    bool mouseAllowed_ = false;
    bool mouseDown_ = false;
    bool pressedOnCurrent_ = false;
};

}  // namespace dd::controls
