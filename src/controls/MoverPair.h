#pragma once
// The parts the two mover controls share: the title band and the two list bands with their
// captions, the two sorted lists, the four move buttons (0 ">", 1 ">>", 2 "<", 3 "<<") and
// the type-ahead that shows what was typed in place of a list's caption, and the rule that an
// emptied list hands the keys to the other list. Each control lays the parts out, colours
// them and wires their signals in its own way.

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariant>

#include "controls/FittingLabel.h"

class QPushButton;
class QWidget;

namespace dd::controls {

class MoverList;

class MoverPair {
  public:
    // Sets the captions that are given (title, left list, right list); an invalid value
    // leaves its caption as it was.
    void SetCaptions(const QVariant& title = {}, const QVariant& left = {},
                     const QVariant& right = {});

    QPushButton* Button(int i) const { return op_[i]; }
    FittingLabel* CaptionLabel(int i) const { return label_[i]; }
    // Twips geometry of the parts, as the last layout left it.
    QRect ListRect(int i) const { return listRect_[i]; }
    QRect ButtonRect(int i) const { return buttonRect_[i]; }
    int ActiveList() const { return active_; }

  protected:
    static constexpr int kButtonWidth = 375;
    static constexpr int kButtonHeight = 330;

    explicit MoverPair(int activeList) : active_(activeList) {}
    ~MoverPair() = default;

    // Creates the parts on owner; owner watches the lists and their viewports for keys,
    // focus and the mouse. The tips name the keys that do a button's single and whole move.
    void buildParts(QWidget* owner, const QString& singleTip, const QString& allTip);
    void restoreCaptions();
    // A click on a move button leaves the focus in the list that holds it: the window would
    // otherwise give it to the control or the page, and the buttons, which follow the focused
    // list, would change under the pointer before the click reached them. Called whenever a
    // list gets the focus.
    void keepFocusOnButtonClick(int side);
    // An emptied list hands the keys to the other list: the side whose list takes the keys in
    // place of side's, which is the other one when side's list has no rows and the other has.
    int sideWithRows(int side) const;
    // When the list that has the focus has no rows while the other has, the other takes the
    // focus, on the row shown there (its first when none is); true when it did.
    bool handKeysFromEmptiedList();
    // Selects a row of a list as the control's own code does (not as the planner's choice).
    virtual void selectRow(int side, int row);
    // Feeds typed keys to a list's type-ahead; the list's caption shows what is typed.
    void typeAhead(int side, const QString& keys);
    // Puts the bands and captions where given (twips) and the lists and buttons where
    // listRect_ and buttonRect_ say.
    void placeParts(const QRect bands[3], const QRect captions[3]);
    static int roundHalfEven(double v);
    // Colours each caption and its band by its flag (title, left, right).
    void colourCaptions(const bool flags[3], const QColor& textOn, const QColor& textOff,
                        const QColor& bandOn, const QColor& bandOff);

    int active_;
    QString typed_;
    QString captions_[3];
    MoverList* list_[2] = {};
    QPushButton* op_[4] = {};
    FittingLabel* label_[3] = {};
    QWidget* band_[3] = {};
    QRect listRect_[2];
    QRect buttonRect_[4];
};

}  // namespace dd::controls
