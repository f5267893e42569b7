#pragma once
// The page's end of the record-editing protocol. A page owns one client per editing area,
// connects to the signals it answers and hands the client to the shared command bar with
// VoComndBar::Init. Only the bar raises them.
//
// Every signal with a bool& cancel is raised with cancel false; a page refuses by setting
// it. A signal that no page answers leaves everything as it is (cancel stays false).
//
//   ButtonClick(type, cancel)  a key of the page's own, Find, Copy, Copy turn, Delete; New
//                              when it starts an add and after each stored new record;
//                              every key in dialog mode
//   AcceptAddNew(cancel)       store the new record
//   CancelAddNew               drop the pending new record
//   ClearAddNew                empty the fields of the new record, stay in add
//   AcceptEdit(cancel)         store the edited record
//   CancelEdit                 reload the fields from the current record
//   EditBegin, EditEnd         the fields became editable / were locked again
//   BeforeAddNew(cancel)       a new record was stored; cancel ends the series
//   AddNewCanceled             the series of new records ended by BeforeAddNew
//   EditAccepted               a key action in which AcceptEdit was not cancelled
//   KeyProcessEditAccepted     after ProcessKey accepted an edit (and after its record move)
//   BeginEditClick(cancel)     the Edit key pressed outside edit; cancel refuses the edit

#include <QObject>

namespace dd::controls {

class VoComndBarClient : public QObject {
    Q_OBJECT
  public:
    explicit VoComndBarClient(QObject* parent = nullptr) : QObject(parent) {}

  Q_SIGNALS:
    void ButtonClick(int type, bool& cancel);
    void AcceptAddNew(bool& cancel);
    void CancelAddNew();
    void ClearAddNew();
    void AcceptEdit(bool& cancel);
    void CancelEdit();
    void EditBegin();
    void EditEnd();
    void BeforeAddNew(bool& cancel);
    void AddNewCanceled();
    void EditAccepted();
    void KeyProcessEditAccepted();
    void BeginEditClick(bool& cancel);
};

}  // namespace dd::controls
