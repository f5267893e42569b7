// Every page of every menu group, reached by its tab keys at the main window's default size
// over a school with data, shows its captions whole and stays inside the window: no header of
// a grid's column, caption of a list or text the page writes into a grid's fixed cells ("no
// room", the period numbers) is cut, also where a list's scroll bar takes its room; and no
// panel or control reaches past the client area or past the room the frame, group box or
// panel that holds it gives it (a combo with its arrow), as the page shows and as its editor
// opens to add or edit; and no scroll bar shows over nothing (a list whose content overflows
// its view by a pixel or two).

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/ControlsInside.h"
#include "app/ProgramPagesFixture.h"
#include "app/SmallSchool.h"
#include "controls/FittingLabel.h"
#include "controls/LabelBase.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoListBox.h"
#include "controls/VoTabStrip.h"
#include "controls/VoTipka.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/gui/FontText.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/FOzadje.h"
#include "shell/FTabStrip.h"
#include "shell/Navigation.h"

using namespace dd;

namespace {

// The main window's client area at its default size: 15500 twips wide and 10000 high (the
// fixture's client area is 20 pixels, the header line, less high than its window).
constexpr int kDefaultWidthTwips = 15500;
constexpr int kDefaultHeightTwips = 10000;
constexpr int kHeaderLinePixels = 20;

using test::describe;

class DefaultSizeLayoutTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        SeedSmallSchool(project);
        ASSERT_TRUE(openNavigation(gui::twipsToPixels(kDefaultWidthTwips),
                                   gui::twipsToPixels(kDefaultHeightTwips) + kHeaderLinePixels));
    }

    // The rectangle of w in the client area.
    QRect inClient(const QWidget* w) const { return test::rectIn(w, client); }

    // The windows of the client area inside it, and each panel and control of the page and of
    // the command bar inside the room its holder gives it (ControlsInside.h).
    void checkInside(QStringList& faults) const {
        for (QWidget* window :
             client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!window->isVisible()) continue;
            if (!client->rect().contains(inClient(window)))
                faults << describe(window, client) + " reaches past the client area";
            if (window == nav->CurrentChildForm() || window->isAncestorOf(controls::CommandBar()))
                test::checkControlsInside(window, client, faults);
            if (window == nav->CurrentChildForm()) checkBordersSeen(window, faults);
        }
    }
    // A sunken panel that reaches the page's right edge has its light border drawn over the
    // light frame around the page, where it is not seen: the panel looks cut off. (A classic
    // frame's etched border has a dark line, seen anywhere.)
    void checkBordersSeen(const QWidget* page, QStringList& faults) const {
        const QRect pageRect = inClient(page);
        for (auto* frame : page->findChildren<controls::VoFrame*>()) {
            if (!frame->isVisible() || frame->FrameType() != controls::VoFrame::kLines) continue;
            const QRect r = inClient(frame);
            if (r.right() >= pageRect.right() && r.left() < pageRect.right())
                faults << describe(frame, client) + " has its right border on the page's edge";
        }
    }

    // A column or header section shown only in part is cut, whatever it holds; one wholly
    // beyond the view's edge is out of view, where the view scrolls sideways.
    static bool cutByView(const QAbstractScrollArea* view, int position, int size) {
        const int edge = view->viewport()->width();
        if (position + size <= edge) return false;
        if (position >= edge) {
            const QScrollBar* bar = view->horizontalScrollBar();
            return !(bar && bar->isVisible() && bar->maximum() > 0);
        }
        return true;
    }

    void checkHeaders(QTableView* view, QStringList& faults) const {
        QHeaderView* header = view->horizontalHeader();
        if (!view->model() || header->isHidden()) return;
        const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s) || header->sectionSize(s) <= 0) continue;
            const QString text =
                view->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty()) continue;
            QFont font = header->font();
            const QVariant own = view->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
            if (own.canConvert<QFont>()) font = own.value<QFont>();
            const int need = QFontMetrics(font).horizontalAdvance(text) + margin;
            const int size = header->sectionSize(s);
            const int position = header->sectionViewportPosition(s);
            if (need > size || cutByView(view, position, size))
                faults << QString("header \"%1\" of %2 needs %3 px of %4 at %5, the view shows %6")
                              .arg(text, describe(view, client)).arg(need).arg(size)
                              .arg(position).arg(view->viewport()->width());
        }
    }

    // The texts a page writes into a grid's cells ("no room", the period numbers), with the
    // style's item margins unless the grid paints its cells itself (the calendars paint their
    // texts across the whole cell).
    void checkFixedCells(QTableWidget* table, QStringList& faults) const {
        const QAbstractItemDelegate& delegate = *table->itemDelegate();
        const bool ownPainting = typeid(delegate) != typeid(QStyledItemDelegate);
        const int gridLine = table->showGrid() ? 1 : 0;
        const int margin =
            gridLine +
            (ownPainting
                 ? 0
                 : 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1));
        for (int c = 0; c < table->columnCount(); ++c) {
            if (table->isColumnHidden(c)) continue;
            const int size = table->columnWidth(c);
            const int position = table->columnViewportPosition(c);
            const bool cut = cutByView(table, position, size);
            for (int r = 0; r < table->rowCount(); ++r) {
                const QTableWidgetItem* item = table->item(r, c);
                if (!item || item->text().isEmpty() || table->isRowHidden(r)) continue;
                const int need = QFontMetrics(item->font()).horizontalAdvance(item->text()) + margin;
                if (need > size || cut)
                    faults << QString("cell %1,%2 \"%3\" of %4 needs %5 px of %6 at %7, the view shows %8")
                                  .arg(r).arg(c).arg(item->text(), describe(table, client))
                                  .arg(need).arg(size).arg(position)
                                  .arg(table->viewport()->width());
            }
        }
    }

    void checkListCaptions(QStringList& faults) const {
        for (auto* list : client->findChildren<controls::VoListBox*>()) {
            if (!list->isVisible()) continue;
            auto* label = list->findChild<QLabel*>("Label");
            const int need = QFontMetrics(label->font()).horizontalAdvance(label->text());
            if (need > label->width())
                faults << QString("caption \"%1\" of %2 needs %3 px, shows %4")
                              .arg(label->text(), describe(list, client))
                              .arg(need).arg(label->width());
        }
    }

    // A scroll bar shown must reveal something: beyond the view lies at least half a line of
    // the view's font, as much as a row half hidden or a character's width; less holds nothing
    // a planner could read, and he scrolls to find it empty. The hidden part is measured in
    // pixels, whatever steps the bar counts in. The text fields' bars (a memo's) stand ready
    // for what is typed.
    static int hiddenPixels(const QAbstractScrollArea* area, Qt::Orientation o) {
        const QWidget* viewport = area->viewport();
        const int shown = o == Qt::Horizontal ? viewport->width() : viewport->height();
        if (const auto* table = qobject_cast<const QTableView*>(area)) {
            const QHeaderView* header =
                o == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
            return header->length() - shown;
        }
        if (const auto* list = qobject_cast<const QListView*>(area)) {
            QRect items;
            const QAbstractItemModel* model = list->model();
            for (int r = 0; model && r < model->rowCount(list->rootIndex()); ++r)
                items |= list->visualRect(model->index(r, list->modelColumn(), list->rootIndex()));
            return (o == Qt::Horizontal ? items.width() : items.height()) - shown;
        }
        const auto* scroll = qobject_cast<const QScrollArea*>(area);
        if (!scroll || !scroll->widget()) return 0;
        const QSize inner = scroll->widget()->size();
        return (o == Qt::Horizontal ? inner.width() : inner.height()) - shown;
    }
    void checkScrollBars(QStringList& faults) const {
        for (auto* area : nav->CurrentChildForm()->findChildren<QAbstractScrollArea*>()) {
            if (!area->isVisible() || qobject_cast<QPlainTextEdit*>(area) ||
                qobject_cast<QTextEdit*>(area))
                continue;
            for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
                const QScrollBar* bar =
                    o == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
                if (!bar || !bar->isVisible()) continue;
                const int something = QFontMetrics(area->font()).height() / 2;
                const int hidden = hiddenPixels(area, o);
                if (hidden < something)
                    faults << QString("%1 scroll bar of %2 reveals %3 px, less than %4")
                                  .arg(o == Qt::Horizontal ? "horizontal" : "vertical",
                                       describe(area, client))
                                  .arg(hidden)
                                  .arg(something);
            }
        }
    }

    // The keys of the page's bar, enabled now, that open its editor: Add new and New to add,
    // Edit to edit.
    std::vector<Qt::Key> editorKeys() const {
        std::vector<Qt::Key> keys;
        const controls::VoComndBar* bar = controls::CommandBar();
        if (!bar || bar->DialogMode() || bar->State() != controls::VoComndBar::kBrowse) return keys;
        for (int p = 0; p < bar->KeyCount(); ++p) {
            const std::optional<core::CommandButton> entry =
                core::CommandButtonTable(bar->KeyId(p));
            if (!entry || entry->passThrough || !bar->Button(p)->Enabled()) continue;
            if (entry->type == core::kBtnNew || entry->type == core::kBtnEdit)
                keys.push_back(Qt::Key(gui::QtKeyFromVirtualKey(entry->keyCode)));
        }
        return keys;
    }

    void checkPage(QStringList& faults) {
        QApplication::processEvents();
        QStringList here;
        checkInside(here);
        for (auto* view : nav->CurrentChildForm()->findChildren<QTableView*>()) {
            if (!view->isVisible()) continue;
            checkHeaders(view, here);
            if (auto* table = qobject_cast<QTableWidget*>(view)) checkFixedCells(table, here);
        }
        checkListCaptions(here);
        checkScrollBars(here);
        for (const QString& f : here) faults << QString("page %1: %2").arg(shownPage()).arg(f);
    }
};

// Captions wider than their room: a caption is drawn by the one text rule, smaller and then
// cut at its end with "…", so it always shows its first characters and stays inside its
// rectangle. Checked with labels and names of full length that sort first, so that the pages
// show them: the captions above the editors and lists ("Teacher:", "Room group:",
// "Program:"), the movers' titles, the printout pages' captions and the information under the
// calendars (the timetable of the day); no plain label clips its text, and a text field that
// the page filled and the planner has not entered shows the start of its text.
class CaptionStartTest : public DefaultSizeLayoutTest {
  protected:
    void SetUp() override {
        DefaultSizeLayoutTest::SetUp();
        const QString w10(10, 'W'), w15(15, 'W'), w30(30, 'W'), w50(50, 'W');
        const int arrangement = core::current().arrangementId;
        project.teacher("0" + w10.left(9), w30, w30, w30);
        const int unit = project.unit("0" + w10.left(9), w50);
        const int subject = project.subject("0" + w10.left(9), w50);
        project.room("0" + w10.left(9), w50);
        project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "0" + w15.left(14)}, {"IME", w50}});
        const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "0" + w15.left(14)},
                                                            {"IME", w50},
                                                            {"ID_RAZ_PREDMETNIKA", arrangement}}));
        // The unit follows the program, which teaches the subject: the arrangement by unit
        // shows the subject's label in its editor.
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}});
        project.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_ODDELKOV", unit}});
        project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                               {"ID_SKUPINE_PREDMETOV", subject},
                                               {"ID_TURNUSA", 1},
                                               {"STEVILO_UR", 2},
                                               {"DOLZINA_TERMINA", 1}});
        // The printout pages name the arrangement and the timetable in their caption.
        auto& c = core::current();
        c.arrangementName = w50;
        project.db().execute("UPDATE PREDMETNIKI SET IME = ? WHERE ID = ?",
                             QVariantList{w50, c.arrangementId});
        c.timetableId = project.timetable(c.arrangementId, "0" + w50.left(49));
        c.timetableName = "0" + w50.left(49);
        // The information panels of the calendar, the absences and the planner name the
        // timetable scheduled on the day.
        project.db().execute("UPDATE URNIKI SET IME = ? WHERE IME = 'Autumn'",
                             QVariantList{"1" + w50.left(49)});
    }

    static bool keepsItsStart(const QString& caption, const QString& drawn) {
        if (drawn == caption) return true;
        return drawn.endsWith(QChar(0x2026)) && caption.startsWith(drawn.chopped(1));
    }
    void checkCaption(const QWidget* w, const QString& caption, const QString& drawn,
                      double width, int room, QStringList& faults) const {
        if (!w->isVisible() || caption.isEmpty()) return;
        if (!keepsItsStart(caption, drawn) || width > room + 0.5)
            faults << QString("caption \"%1\" of %2 is drawn as \"%3\", %4 px in %5")
                          .arg(caption, describe(w, client), drawn)
                          .arg(width).arg(room);
    }
    void checkCaptionStarts(QStringList& faults) const {
        QWidget* page = nav->CurrentChildForm();
        for (auto* label : page->findChildren<controls::LabelBase*>()) {
            const gui::FittedFontText drawn = label->drawnCaption();
            checkCaption(label, label->Caption(), drawn.text, drawn.width,
                         label->captionRect().width(), faults);
        }
        for (auto* label : page->findChildren<controls::VoLabelNavadna*>()) {
            const gui::FittedFontText drawn = label->drawnCaption();
            checkCaption(label, label->Caption(), drawn.text, drawn.width,
                         label->captionRect().width(), faults);
        }
        // The one-line captions; lines of information are checked with the plain labels.
        for (auto* label : page->findChildren<controls::FittingLabel*>()) {
            if (label->wordWrap()) continue;
            checkCaption(label, label->Caption(), label->text(),
                         gui::TextAdvance(label->text(), label->font(), label),
                         label->contentsRect().width(), faults);
        }
        checkPlainLabels(page, faults);
        checkTextFieldStarts(page, faults);
    }
    // A plain label draws its text as it is: each line (each word, where it wraps at blanks)
    // must fit its rectangle, or the label clips it, at both sides where it is centred.
    void checkPlainLabels(const QWidget* page, QStringList& faults) const {
        for (auto* label : page->findChildren<QLabel*>()) {
            if (auto* fitting = qobject_cast<controls::FittingLabel*>(label)) {
                if (fitting->wordWrap()) checkFittedLines(fitting, faults);
                continue;
            }
            if (!label->isVisible() ||
                label->text().isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin();
            const QStringList lines = label->text().split('\n');
            for (const QString& line : lines) {
                const QStringList pieces =
                    label->wordWrap() ? line.split(' ', Qt::SkipEmptyParts) : QStringList{line};
                for (const QString& piece : pieces) {
                    const double width = gui::TextAdvance(piece, label->font(), label);
                    if (width > room + 0.5)
                        faults << QString("text \"%1\" of %2 is %3 px in %4")
                                      .arg(piece, describe(label, client))
                                      .arg(width).arg(room);
                }
            }
        }
    }
    // A label of several lines draws each whole, or a word of it cut at its end.
    void checkFittedLines(const controls::FittingLabel* label, QStringList& faults) const {
        if (!label->isVisible()) return;
        const QStringList words = label->text().split(QRegularExpression("\\s+"));
        for (const gui::FittedFontText& line : label->drawnLines()) {
            const bool whole = !line.cut && label->text().contains(line.text);
            const bool wordStart =
                line.cut && line.text.endsWith(QChar(0x2026)) &&
                std::any_of(words.begin(), words.end(), [&](const QString& word) {
                    return word.startsWith(line.text.chopped(1));
                });
            if ((!whole && !wordStart) || line.width > label->textRoom() + 0.5)
                faults << QString("line \"%1\" of %2 is drawn as \"%3\", %4 px in %5")
                              .arg(label->text(), describe(label, client), line.text)
                              .arg(line.width).arg(label->textRoom());
        }
    }
    // A text field the planner has not entered shows the start of the text it was given; one
    // that shows its end (where the caret of a text just set lies) hides its first letters,
    // the first of them cut in half at the field's edge.
    void checkTextFieldStarts(const QWidget* page, QStringList& faults) const {
        for (auto* field : page->findChildren<QLineEdit*>()) {
            if (!field->isVisible() || field->hasFocus() || field->text().isEmpty()) continue;
            // The caret's rectangle stands centred on the caret.
            const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const double before =
                gui::TextAdvance(field->text().left(field->cursorPosition()), field->font(), field);
            const double start = caret.center().x() - before;
            if (start < -0.5)
                faults << QString("text \"%1\" of %2 shows from %3 px past its start")
                              .arg(field->text(), describe(field, client))
                              .arg(-start);
        }
    }
};

TEST_F(CaptionStartTest, EveryCaptionKeepsItsStartInsideItsRectangle) {
    QStringList faults;
    forEveryPageByItsKeys([&](int) {
        QApplication::processEvents();
        QStringList here;
        checkCaptionStarts(here);
        for (const QString& f : here) faults << QString("page %1: %2").arg(shownPage()).arg(f);
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The school's name on the background of the client area, as the main window writes it
// there: each of its three copies keeps the name's start and lies inside the background.
TEST_F(CaptionStartTest, TheSchoolNameOnTheBackgroundKeepsItsStart) {
    auto* background = new shell::FOzadje(client);
    background->Load();
    const QString name = "0" + QString(254, 'W');
    background->NapisiImeSole(name);
    QStringList faults;
    for (const QLabel* copy : background->Sola()) {
        const double width = gui::TextAdvance(copy->text(), copy->font(), copy);
        if (!keepsItsStart(name, copy->text()) || width > copy->width() + 0.5)
            faults << QString("\"%1\" is drawn as \"%2\", %3 px in %4")
                          .arg(name, copy->text()).arg(width).arg(copy->width());
        if (!background->rect().contains(copy->geometry()))
            faults << QString("\"%1\" at %2,%3 %4x%5 reaches past the background %6x%7")
                          .arg(copy->text()).arg(copy->x()).arg(copy->y())
                          .arg(copy->width()).arg(copy->height())
                          .arg(background->width()).arg(background->height());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    // A name that fits is written whole at its own size.
    background->NapisiImeSole("Hill School");
    EXPECT_EQ(background->Sola()[1]->text(), "Hill School");
    EXPECT_EQ(background->Sola()[1]->font().pointSize(), 36);
}

// A chooser takes the width of its list when it gets one, which the editor's fields get as
// the planner adds or edits a record: each page is checked again in every editing state its
// bar offers, entered by the bar's key (Add new, New, Edit) and left by Esc.
TEST_F(DefaultSizeLayoutTest, EveryControlLiesInsideItsFrameInEveryEditingState) {
    QStringList faults;
    forEveryPageByItsKeys([&](int) {
        const int page = shownPage();
        for (const Qt::Key editorKey : editorKeys()) {
            key(editorKey);
            QApplication::processEvents();
            const int state = controls::stateOf(controls::CommandBar());
            if (state != controls::VoComndBar::kAdd && state != controls::VoComndBar::kEdit) {
                faults << QString("page %1: %2 opens no editor").arg(page).arg(editorKey);
                continue;
            }
            QStringList here;
            checkInside(here);
            for (const QString& f : here)
                faults << QString("page %1 by key %2: %3").arg(page).arg(editorKey).arg(f);
            key(Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(controls::stateOf(controls::CommandBar()), controls::VoComndBar::kBrowse)
                << "page " << page << ": Esc leaves the editor";
        }
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The editor of the arrangement by teacher as the planner adds a row by keys: the subject
// chosen gives the unit chooser its list, the unit the room chooser its own, and each chooser
// takes its list's width (a unit group's label has 15 characters), its drop button inside
// the editor.
TEST_F(DefaultSizeLayoutTest, TheArrangementByTeacherHoldsItsChoosersWithTheirLists) {
    ASSERT_TRUE(showPage(core::page::kArrangementByTeacher));
    key(Qt::Key_F6);
    ASSERT_EQ(controls::stateOf(controls::CommandBar()), controls::VoComndBar::kAdd);
    const QWidget* editor = nav->CurrentChildForm()->findChild<controls::VoFrame*>("RazpUciCon");
    ASSERT_TRUE(editor);
    QStringList faults;
    checkInside(faults);
    const std::pair<const char*, const char*> choices[] = {{"RazpUciPredmetDC", "MAT"},
                                                           {"RazpUciOddelekDC", "1A"}};
    for (const auto& [name, typed] : choices) {
        auto* chooser = editor->findChild<controls::VoComboBox*>(name);
        ASSERT_TRUE(chooser);
        QLineEdit* text = chooser->inner()->textBox();
        text->setFocus();
        QTest::keyClicks(text, typed);
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(chooser->Text(), typed);
        checkInside(faults);
    }
    auto* room = editor->findChild<controls::VoComboBox*>("RazpUciProstorDC");
    EXPECT_FALSE(room->Locked()) << "the unit chosen opens the room chooser";
    EXPECT_GE(editor->findChild<controls::VoComboBox*>("RazpUciOddelekDC")->width(),
              editor->findChild<controls::VoComboBox*>("RazpUciPredmetDC")->width())
        << "the unit chooser has its list's width";
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    key(Qt::Key_Escape);
}

TEST_F(DefaultSizeLayoutTest, EveryPageShowsItsCaptionsWholeInsideTheWindow) {
    QStringList faults;
    forEveryPageByItsKeys([&](int) { checkPage(faults); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

}  // namespace
