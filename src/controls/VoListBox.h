#pragma once
// A titled, sorted list of one recordset column (the members of a group: the rooms of a
// room group). A title band across the top, the list below it. Locked takes the control out
// of the tab order and makes clicks select nothing. Layout unit: twips.

#include <QWidget>

#include "controls/MoverList.h"
#include "controls/VoInputControl.h"

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class FittingLabel;

class VoListBox : public QWidget, public VoInputControl {
    Q_OBJECT
  public:
    explicit VoListBox(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);
    QString ListField() const { return listField_; }
    void setListField(const QString& field) { listField_ = field; }
    db::Recordset* RowSource() const { return rowSource_; }
    // Stores the recordset and lists its rows (moving it through them).
    void setRowSource(db::Recordset* recordset);
    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override;
    bool TabStop() const override;
    void Validate(bool& cancel) override { cancel = false; }
    QWidget* inputWidget() override { return this; }

    MoverList* list() const { return listB_; }
    QStringList items() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateTabStops();

    QWidget* shape_;
    FittingLabel* label_;
    MoverList* listB_;
    QString listField_;
    db::Recordset* rowSource_ = nullptr;
    bool locked_ = false;
};

}  // namespace dd::controls
