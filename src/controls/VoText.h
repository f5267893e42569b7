#pragma once
// The single-line text field of the data pages: a borderless text box (TextE) inside a
// bordered label (Frame), with a key filter, normalisation on validation, the locked and
// editable colours and a width taken from a recordset column. Layout unit: pixels.
//
// The field never reads or writes the recordset it is given: DataSource and DataField only
// size it (and choose the digits-only filter for a one-byte column); the page moves values
// in and out through Text. Setting a property raises no Change and marks nothing; typing
// (and the normalisation on validation, which counts as typing) raises Change and, with
// ShowChange, marks the page's data as changed through the command bar.
//
// Validation runs when the chain moves on (Validate) and when the focus leaves the field
// for another control with a text the field has not yet validated; a cancel there brings
// the focus back. LostFocus follows every other departure of the focus to a control of the
// program (validated or unchanged), for checks that must run whatever the text did.

#include <QPointer>
#include <QWidget>

#include "controls/VoInputControl.h"

class QFrame;
class QLineEdit;

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class VoText : public QWidget, public VoInputControl {
    Q_OBJECT
  public:
    enum Case {
        kCaseNone = 0,
        kUpper = 1,
        kLower = 2,
        kWordCapitals = 3,
        kDigits = 4,
        kFirstCapital = 5
    };

    explicit VoText(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    bool Locked() const override;
    void setLocked(bool locked) override;
    void Validate(bool& cancel) override;
    QWidget* inputWidget() override { return this; }

    bool DisplayOnly() const { return displayOnly_; }
    void setDisplayOnly(bool on);
    int ForceCase() const { return forceCase_; }
    void setForceCase(int mode) { forceCase_ = mode; }
    QString LeadingChar() const { return leadingChar_; }
    void setLeadingChar(const QString& text) { leadingChar_ = text; }
    bool AllowD() const { return allowD_; }
    void setAllowD(bool on) { allowD_ = on; }
    bool ShowChange() const { return showChange_; }
    void setShowChange(bool on) { showChange_ = on; }
    int SelectOnEntry() const { return selectOnEntry_; }
    void setSelectOnEntry(int mode) { selectOnEntry_ = mode; }
    int FontType() const { return fontType_; }
    void setFontType(int type);
    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);
    void setWidthInChar(int chars);
    void setOnlyNumeric(bool on);
    bool OnlyNumeric() const { return digitsOnly_; }
    QString DataField() const { return dataField_; }
    void setDataField(const QString& descriptor);
    db::Recordset* DataSource() const { return dataSource_; }
    void setDataSource(db::Recordset* recordset);
    int MaxLength() const;

    QLineEdit* textBox() const { return textE_; }
    QFrame* frame() const { return frame_; }
    int lineHeight() const { return lineHeight_; }
    int charWidth() const { return charWidth_; }
    // The colour type of the background now shown (22 locked, 23 editable, 6 display-only).
    int backColourType() const { return backColourType_; }

  Q_SIGNALS:
    void Click();
    void DblClick();
    void Change();
    // The Validate event (named apart from the method that runs it).
    void Validating(bool& cancel);
    void LostFocus();
    void KeyUp(int& keyCode, int& shift);
    void KeyPress(int& keyAscii);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The filter of one typed character; 0 refuses it. raise tells whether KeyPress follows.
    int filterChar(int code, bool& raise) const;
    bool typeChar(int code);
    void onTextChanged();
    void setTextAsTyping(const QString& text);
    void applyWidthRule(int chars);
    void applyBackground(int colourType);
    void selectOnEntry();
    int caret() const;

    QFrame* frame_;
    QLineEdit* textE_;
    int forceCase_ = kCaseNone;
    QString leadingChar_;
    bool allowD_ = false;
    bool showChange_ = true;
    bool displayOnly_ = false;
    int selectOnEntry_ = 2;
    int fontType_ = 0;
    db::Recordset* dataSource_ = nullptr;
    QString dataField_;
    int explicitLength_ = 0;
    bool digitsOnly_ = false;
    bool digitsOnlySet_ = false;
    bool setByCode_ = false;
    bool hasFocus_ = false;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    int backColourType_ = 23;
    QString validatedText_;
};

}  // namespace dd::controls
