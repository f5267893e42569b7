#pragma once
// The lookup combo box the pages place: one VoCBText filling its area, whose properties it
// forwards and whose events it relays, and its part in the input-control protocol (Locked,
// the chain neighbours, Validate, and ProcessKeyDown, which the page's key handling calls
// while the drop list floats). The keys the inner control does not use for its list go to
// the focus chain (Up, Down, Enter, Tab, Shift+Tab); a combo outside any chain leaves Tab
// and Shift+Tab to the window's tab order.

#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoInputControl.h"

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class VoCBText;

class VoComboBox : public QWidget, public VoInputControl, public DropDownOwner {
    Q_OBJECT
  public:
    explicit VoComboBox(QWidget* parent = nullptr);

    db::Recordset* RowSource() const { return rowSource_; }
    void setRowSource(db::Recordset* recordset);
    void setListFields(const QString& fields);
    void setIdField(const QString& field);
    QString Text() const;
    void setText(const QString& text);
    int ListIndex() const;
    void setListIndex(int index);
    bool ListDropped() const;
    bool ShowDataChanged() const;
    void setShowDataChanged(bool on);
    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override;
    int FontType() const { return fontType_; }
    void setFontType(int type);
    void Validate(bool& cancel) override;
    QWidget* inputWidget() override { return this; }
    void ProcessKeyDown(int& keyCode, int shift) override;
    void AcceptDropDown() override;

    VoCBText* inner() const { return textE_; }

  Q_SIGNALS:
    void OnDataChange();
    void Change();
    void SoftChange();
    void Validating(bool& cancel);
    void NiListeClick();
    void test();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    VoCBText* textE_;
    db::Recordset* rowSource_ = nullptr;
    bool locked_ = true;
    int fontType_ = 0;
};

}  // namespace dd::controls
