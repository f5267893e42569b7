#pragma once
// The working part of the lookup combo box: a text field with a drop button over a
// recordset of choices, whose drop list shows one or more columns of every row and whose
// text must match the first column of a row. VoComboBox, the control the pages place,
// holds one of these filling its area. Layout unit: pixels.
//
// Typing searches the rows by prefix as the planner types and takes back a character that
// no row allows; the list opens on the first typed character (also on F4, Ctrl+Down,
// Alt+Down and the drop button) and floats above the window so that no frame of the page
// clips it. Enter, a mouse press on a row or the drop button accept the highlighted row; Esc
// restores the text that stood before; losing the focus closes the list without accepting its
// highlight, except that a typed text that begins exactly one row takes that row (a typed "m"
// left by Tab means the one choice "male"). The list closes whenever the combo goes out of
// sight (its dialog closed in any way), and never outlives the window it floats over.
// A typed text marks the page's data changed (with ShowDataChanged), as a choice does: the
// record-editing protocol then stores or refuses it rather than dropping it unasked.
//
// Every search goes through the recordset's Find from its first row with the typed or
// chosen text kept apart as a value (never built into a criterion text), so a value with an
// apostrophe or a wildcard is found like any other. After a choice RowSource stands on the
// chosen row (found by IdField when it is set, so two rows with the same text stay apart).

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>

class QFrame;
class QLineEdit;
class QToolButton;

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class VoCBText : public QWidget {
    Q_OBJECT
  public:
    explicit VoCBText(QWidget* parent = nullptr);
    ~VoCBText() override;

    // Column names split at ";"; the first may carry ":n", the width in characters.
    void setListFields(const QString& fields);
    QStringList ListFields() const { return columns_; }
    void setIdField(const QString& field) { idField_ = field; }
    QString IdField() const { return idField_; }
    // A ranked list (its best choice first) opens with an empty text on its first row
    // highlighted, so that Enter takes that choice; otherwise nothing is highlighted then.
    void setOfferFirstRow(bool on) { offerFirstRow_ = on; }
    db::Recordset* RowSource() const { return rowSource_; }
    void setRowSource(db::Recordset* recordset);
    QString Text() const;
    void setText(const QString& text);
    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    bool ListDropped() const { return FListDropped; }
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    int FontType() const { return fontType_; }
    void setFontType(int type);
    int ControlWidth() const { return controlWidth_; }
    bool NiListe() const { return niListe_; }

    void ProcessKeyDown(int& keyCode, int shift);
    void ProcessDropClick(bool keepOldValue);
    void UpdateTextFromList();
    void HideDropList();
    // The field is left while its list is open: the list closes without accepting its
    // highlight, but a typed text that begins exactly one row takes that row.
    void CloseListOnLeaving();
    void TextE_Validate(bool& cancel);
    void MyRefresh() { update(); }

    QLineEdit* textBox() const { return textE_; }
    QListWidget* dropList() const { return dropList_; }
    QToolButton* dropButton() const { return dropButton_; }
    int lineHeight() const { return lineHeight_; }
    int charWidth() const { return charWidth_; }
    int backColourType() const { return backColourType_; }
    const std::vector<QString>& rowValues() const { return rowValues_; }

    bool FListDropped = false;
    bool ShowDataChanged = true;

  Q_SIGNALS:
    void OnDataChange();
    void Change();
    void SoftChange();
    void Validating(bool& cancel);
    void KeyDown(int& keyCode, int& shift, bool& done);
    void NiListeClick();
    void test();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onTextChanged();
    void DropAndSearch();
    void FillList();
    void applyWidthRule();
    void layoutParts();
    void listClick();
    void acceptRow(int row);
    int soleRowStartingWithText() const;
    void highlight(int row, bool& flag);
    int rowAt(int y) const;
    double rowHeight() const;
    void rememberKeyDown();
    void restoreKeyDown();
    void findRow(const QString& column, const QVariant& value);
    void moveAfterLast();
    void selectAllIfEditable();

    QFrame* frame_;
    QLineEdit* textE_;
    QToolButton* dropButton_;
    // Guarded: a list floating over a dialog is that dialog's child and may go down with it.
    QPointer<QListWidget> dropList_;
    db::Recordset* rowSource_ = nullptr;
    QStringList columns_{QString()};
    int explicitWidth_ = 0;
    QString idField_;
    bool offerFirstRow_ = false;
    std::vector<QString> rowValues_;
    std::vector<QVariant> rowIds_;
    int rowCount_ = 0;
    bool niListe_ = true;
    int listIndex_ = -1;
    bool locked_ = true;
    int fontType_ = 0;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    int widthInChars_ = 0;
    int controlWidth_ = 0;
    int itemLength_ = 0;
    QString oldValue_;
    QString keyDownText_;
    int keyDownSelStart_ = 0;
    int keyDownSelLength_ = 0;
    bool dropButtonVisible_ = false;
    bool hasFocus_ = false;
    bool setByCode_ = false;
    bool searchPositioning_ = false;
    bool mouseTracking_ = false;
    bool mousePressedInList_ = false;
    bool dropClickRunning_ = false;
    int lastTrackedY_ = 0;
    int backColourType_ = 22;
};

}  // namespace dd::controls
