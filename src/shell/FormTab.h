#pragma once
// One form tab of a record page: an editor frame of fields without a grid, and the
// command-bar client through which the shared command bar runs Edit, Undo and Save on it.
// Read shell/RecordTab.h first: this is its sibling for a page that edits one set of values
// (a setting, the project's turns) instead of the rows of a table.
//
// How a page uses it
// ------------------
// The smallest page on it is the School tab of the infrastructure window
// (basicdata/ui/FInfrastruktura.cpp, SchoolTab): copy it. The page window creates the tab and
// calls ShowTab(pageId) from its showPage. The subclass states what is its own:
//   - Settings: the keys of the bar (Edit, Undo, Save by default; Import or others beside);
//   - build()          lays the fields out in Editor() (PageLayout), once per visit of the
//                      group;
//   - fill()           the stored values into the fields: on every show, on Undo and after a
//                      save;
//   - save(confirmed)  reads the fields and calls the rule of the page's logic class, which
//                      answers with a core::Outcome (core/Outcome.h);
//   - checkFields(), fieldOf(n), afterSave(saved), barRecords() and buttonClick(type, cancel)
//     where the page needs them.
// Every query, statement and rule sits in the subsystem's logic library; the tab holds no
// SQL and opens no transaction.
//
// What the tab does for every page
// --------------------------------
//   ShowTab   builds or keeps the fields, shows the tab, hands the bar its client, editor and
//             keys (with barRecords() first when the page has a record the bar edits), fills;
//   Save      (F12, Enter) checkFields(), then save until it stops asking, as the
//             master-detail tab does (shell/Guarded.h, settle); after a save, afterSave()
//             (fill() by default); a save declined or refused keeps the bar in edit state;
//   Undo      fill() again;
//   any other key of the bar goes to buttonClick().
// Every flow is busy meanwhile; a failure is reported with ShowMessage mode 5 and answered
// with cancel, so the bar keeps its state.

#include <QWidget>
#include <vector>

#include "core/CommandIds.h"
#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db
namespace dd::controls {
class VoComndBar;
class VoComndBarClient;
class VoFrame;
}  // namespace dd::controls

namespace dd::shell {

class RecordPage;

class FormTab : public QWidget {
    Q_OBJECT
  public:
    struct Settings {
        std::vector<core::CommandId> keys{core::CommandId::Edit, core::CommandId::Undo,
                                          core::CommandId::Save};
    };

    FormTab(RecordPage* page, Settings settings);
    ~FormTab() override;

    // Builds (once per visit) or keeps the fields, shows the tab, attaches the bar, fills.
    void ShowTab(int pageId);

    controls::VoFrame* Editor() const { return editor_; }
    controls::VoComndBarClient* Client() const { return client_; }
    controls::VoComndBar* Bar() const;
    RecordPage* Page() const { return page_; }
    // The project's connection its page was handed (shell/PageWindow.h).
    db::Connection& connection() const;

  protected:
    // --- What each page states ------------------------------------------------------------
    virtual void build() = 0;
    virtual void fill() = 0;
    virtual core::Outcome save(bool confirmed) = 0;

    // --- Where a page may differ ----------------------------------------------------------
    virtual bool checkFields() { return true; }
    virtual QWidget* fieldOf(int /*field*/) const { return nullptr; }
    virtual void afterSave(const core::Outcome& /*saved*/) { fill(); }
    // The record the bar edits; none by default (the bar then edits the fields alone).
    virtual db::Recordset* barRecords() { return nullptr; }
    // A key of the bar beside Edit, Undo and Save.
    virtual void buttonClick(int /*type*/, bool& /*cancel*/) {}

  private:
    void attachBar();
    void onAcceptEdit(bool& cancel);

    RecordPage* page_;
    Settings settings_;
    controls::VoFrame* editor_;
    controls::VoComndBarClient* client_;
    bool built_ = false;
};

}  // namespace dd::shell
