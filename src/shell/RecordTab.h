#pragma once
// One editing tab of a record page: the records of one table in a grid on the left, an
// editor frame of label and field pairs beside it, and the command-bar client through which
// the shared command bar runs the record-editing protocol. Read this before writing a page.
//
// How a page uses it
// ------------------
// A data page (a list of the school's data with a label) stands on shell/EditingTab.h, which
// adds the remembered row, the label check and the tests before a delete to this base.
// A page window (shell/RecordPage.h) creates one RecordTab subclass per page id it edits
// this way and registers it with addTab(pageId, tab). The subclass states what is its own and
// nothing else:
//   - Settings: the grid's caption and columns, the entity captions of the editor frame
//     ("Teacher", "New teacher"), the label column, the duplicate-label text (or none), the
//     keys of the bar (the standard six by default: Find, Edit, New, Delete, Undo, Save);
//   - openRecords(rs)        open the tab's recordset (through the page's logic class);
//   - layOutFields(layout)   one layout.LayoutField per field, in chain order, with the
//                            fields' tags ("F" first, "M", "L" last) set in the constructor;
//   - loadFields(rs) / clearFields()   current row to the fields / every field empty;
//   - storeRecord(rs, adding)          fields to the row and update, plus any further rows;
//     or, for rows that a rule of the logic class writes on its own (a join, several
//     tables), saveRecord(adding, confirmed) answering with a core::Outcome, and fieldOf(n)
//     for the field a refusal names;
//   - deleteRecord(rs)                 the statements of a delete;
//   - deleteQuestion(rs), and deleteRefusal(rs) when a record can be refused.
// A tab whose keys hold no Delete deletes nothing and states none of the last two.
// Statements belong to the subsystem's logic library: the tab calls it, it holds no SQL.
//
// What the tab does for every page
// --------------------------------
// ShowTab(pageId) builds the tab once (recordset, grid, editor frame, fields, focus chain;
// PageLayout does the placing), or refreshes its recordset when shown again, then shows it,
// hands the bar its keys (Init with the grid and the keys) and fills the editor. The grid's
// row change refills the editor. The client's events run the standard flows:
//   Find    the grid's search pop-up;
//   New     a new row in the grid (the bar is already in add state);
//   Save    check (checkFields), then storeRecord inside one transaction; then the grid is
//           requeried at the label column (or Settings::requeryColumn, for labels that may
//           repeat) so the same record stays current (edit), or the saved record is found
//           again (add, before the bar starts the next one). A tab
//           with saveRecord instead has its answer settled (shell/Guarded.h): a question
//           asked and, when confirmed, saveRecord run again confirmed; a refusal warned of
//           with the focus on its field. Storing() is true meanwhile; after a save that
//           went through, afterSave();
//   Undo    CancelEdit refills the editor, ClearAddNew empties it, CancelAddNew drops the row;
//   Delete  (only with Delete among the keys) deleteRefusal (a status-line warning),
//           ConfirmAction with deleteQuestion (a question without text deletes at once),
//           SaveRowPos, deleteRecord inside one transaction, RestoreRowPos.
// A unique label refused by the database (with duplicateText set) puts the stored label back
// into the recordset's edit buffer, warns on the status line and focuses the label field; the
// typed fields stay so the planner can correct them. A save refused because another program
// changed or deleted the record since it was read (the recordset's optimistic update) drops
// the edit, shows the stored record and then says why. Every other failure of a flow is
// reported with ShowMessage mode 5 and answered with cancel, so the bar keeps its state. The
// busy state covers every flow that touches data.

#include <QVariant>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/CommandIds.h"
#include "core/Outcome.h"
#include "platform/db/Recordset.h"

namespace dd::db {
class Connection;
class DbError;
}  // namespace dd::db
namespace dd::controls {
class VoComndBar;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
}  // namespace dd::controls

namespace dd::shell {
namespace ui {
class PageLayout;
}

class RecordPage;

class RecordTab : public QWidget {
    Q_OBJECT
  public:
    // Find, Edit, New, Delete, Undo, Save: the keys of a standard editing tab.
    static const std::vector<core::CommandId> kStandardKeys;

    struct Settings {
        QString gridCaption;        // the grid frame's caption, the entity in plural
        QString gridFields;         // the grid's columns ("A;B"); empty: the label alone
        QString gridFieldCaptions;  // their captions
        QString gridFieldWidths;    // their widths in characters
        int gridWidth = 0;          // twips; 0: the grid's own width
        QString entityCaption;      // the editor frame's caption before ":  "
        QString newCaption;         // its caption in add state
        QString labelColumn = QStringLiteral("OZNAKA");  // requery key, trapped label
        QString requeryColumn;  // the key an edited record is found by again; empty: the label
        QString nameColumn;                              // the name beside the label in the caption
        QString duplicateText;    // status-line warning of a unique label; empty: no trap
        QString findPrompt;       // the search pop-up's prompt
        bool findByName = false;  // the search pop-up wide and in mixed case (names)
        std::vector<core::CommandId> keys = kStandardKeys;
    };

    // What Delete asks: text with "#" for argument, and an extra line (may be empty); an
    // empty text asks nothing.
    struct DeleteQuestion {
        QString text;
        QString extraLine;
        QVariant argument;
    };

    RecordTab(RecordPage* page, Settings settings);
    ~RecordTab() override;

    // Builds (once) or refreshes, shows the tab, attaches the bar and fills the editor.
    void ShowTab(int pageId);
    // Hands the bar this tab's client, editor frame, grid and keys; a tab that gives the bar
    // more grids overrides it.
    virtual void AttachBar();
    // The editor from the current row (emptied in add state or without a row).
    void Fill();

    db::Recordset& Records() { return records_; }
    controls::VoDataGrid* Grid() const { return grid_; }
    controls::VoFrame* Editor() const { return editor_; }
    controls::VoComndBarClient* Client() const { return client_; }
    controls::VoComndBar* Bar() const;
    RecordPage* Page() const { return page_; }
    // The connection of the tab's statements: the project's connection its page was handed
    // (shell/PageWindow.h), unless the tab works on a database of its own (ownConnection).
    db::Connection& connection() const;
    const Settings& settings() const { return settings_; }
    // From the check before a save until the rows are read again after it.
    bool Storing() const { return storing_; }

  protected:
    // --- What each page states ------------------------------------------------------------
    virtual void openRecords(db::Recordset& rs) = 0;
    virtual void layOutFields(ui::PageLayout& layout) = 0;
    virtual void loadFields(const db::Recordset& rs) = 0;
    virtual void clearFields() = 0;
    // One of these two: fields into the recordset, stored in the tab's one transaction, or
    // the rule of the logic class that writes the record and answers (the default runs
    // storeRecord; a tab with a saveRecord of its own states no storeRecord).
    virtual void storeRecord(db::Recordset& rs, bool adding);
    virtual core::Outcome saveRecord(bool adding, bool confirmed);
    // A tab that offers Delete states these; the question asks nothing by default.
    virtual void deleteRecord(db::Recordset& rs);
    virtual DeleteQuestion deleteQuestion(const db::Recordset& rs);
    // A refusal shown as a status-line warning instead of the question; none by default.
    virtual std::optional<QString> deleteRefusal(const db::Recordset& rs);

    // --- Where a page may differ ----------------------------------------------------------
    // A database other than the project that the tab's statements go to; none by default.
    virtual db::Connection* ownConnection() const { return nullptr; }
    // Run before a save; false refuses it (the page has said why).
    virtual bool checkFields() { return true; }
    // The field that gets the focus after a refused label.
    virtual QWidget* labelField() const { return nullptr; }
    // The field a refusal of saveRecord names (core::Outcome::field), to take the focus.
    virtual QWidget* fieldOf(int /*field*/) const { return nullptr; }
    // After a save that went through and the requery, with the answer of saveRecord.
    virtual void afterSave(bool /*adding*/, const core::Outcome& /*saved*/) {}
    // The name shown beside the label in the editor caption.
    virtual QVariant captionName(const db::Recordset& rs) const;
    // Places the grid and the editor frame with its fields (layOutFields); a tab with more
    // areas overrides it.
    virtual void layOut(ui::PageLayout& layout);
    // Around ShowTab: before anything moves the grid, and after the editor was filled.
    virtual void beforeShow(int /*pageId*/) {}
    virtual void afterShow(int /*pageId*/) {}
    // Shown again in the same visit: requeries the recordset and binds the grid again.
    virtual void refreshRecords();
    // After the editor was filled on a row change.
    virtual void rowChanged() {}
    // The grid that F3 searches (the tab's own by default).
    virtual controls::VoDataGrid* findGrid() const { return grid_; }
    // Undo while adding: the editor emptied for the pending new row (every field by default).
    virtual void clearAddNew() { clearFields(); }
    // The save of the page: check, store in one transaction (or settle saveRecord), requery,
    // afterSave. False refuses it.
    virtual bool save(bool adding);

  private:
    void build();
    bool store(bool adding);
    const QString& requeryKey() const;
    bool refuseStore(const db::DbError& error, const QVariant& storedLabel);
    void showStoredRecord();
    void requeryAfterStore(bool adding);
    void recoverAfterRollback(bool adding);
    void onRowColChange();
    void onButtonClick(int type, bool& cancel);
    void startNew();
    bool offersDelete() const;
    void deleteCurrent(bool& cancel);
    void onCancelEdit();
    void onCancelAddNew();

    RecordPage* page_;
    Settings settings_;
    db::Recordset records_;
    controls::VoDataGrid* grid_;
    controls::VoFrame* editor_;
    controls::VoComndBarClient* client_;
    bool built_ = false;
    bool keepFields_ = false;
    bool storing_ = false;
};

}  // namespace dd::shell
