// The print preview driven by its keys and buttons, and the printer dialog, under the
// offscreen platform with the PDF printer as the current printer.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "controls/VoTipka.h"
#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "printing/PreviewPages.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/FIzbiraTiskalnika.h"
#include "printing/ui/Fpreview.h"
#include "printing/ui/ReportPrinter.h"
#include "printing/ui/voPreview.h"
#include "support/TempDir.h"
#include "printing/ui/PdfReportPrinter.h"

namespace dd::printing {
namespace {

// Builds small reports in the engine's global state, opens them in the preview and checks the
// window, the scroll bars and that state after key presses, clicks and wheel turns; the last tests
// do the same for the printer dialog. A preview test first builds its document, then either shows
// the window modelessly through the fixture's open(), or queues an action with whenModal and calls
// the blocking PreviewReport. Printer, settings, page state and message handler are shared by the
// whole program, so the fixture sets them before each test. The handler here records texts in
// place of a message window.
class SilentMessages : public core::MessageHandler {
  public:
    // Answers 0 at once, so a message raised during a test never waits for somebody to close it.
    int showMessage(int, const QString& text, const QVariant&, const QVariant&, bool) override {
        texts << text;
        return 0;
    }
    QStringList texts;
};

// Runs action on the modal window once it is up (a test's way to answer exec()).
void whenModal(std::function<void(QWidget*)> action) {
    // The zero timer fires when an event loop next runs, which is the one inside exec(), so
    // whenModal has to be called before the blocking call. The action is captured by value because
    // this function has returned by then.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// A document of one block whose rows of 1000 twips fill exactly `pages` pages.
void buildPages(int pages) {
    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    // The count is read after each row, so the loop ends with the row that brings it to the wanted
    // number; even a report of one page gets a row.
    do {
        AddRow(0, false, false, false);
        AddCell(QString("row %1").arg(CurrentRowIndex() + 1), 2, 0, 3000, 910);
    } while (CountPages() < pages);
}

// One row three cells wide that runs over `bands` horizontal pages.
void buildWide(int bands, bool noMarks) {
    BeginReport(false, noMarks);
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    // A cell 500 short of the printable width fits on one page across, but two side by side do
    // not, so each cell starts a band of its own.
    const int width = static_cast<int>(PrinterScaleWidth()) - 500;
    for (int i = 0; i < bands; ++i) AddCell(QString("band %1").arg(i + 1), 2, 0, width, 240);
}

// Owns the modeless window and puts the global handler, factory and printer back after each test.
// A test that needs a modal preview leaves the window member empty and calls PreviewReport
// instead.
class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The printer has to be in place before a test builds its document, because the layout
        // measures on it.
        dd::test::StartOnThePdfPrinter();
        core::Settings().magnification = {1.0F, 1.0F};
        // The F12 test ends with this setting on; without the reset a later preview would open
        // maximized.
        core::Settings().previewMaximized = false;
        previous = core::setMessageHandler(&messages);
    }
    void TearDown() override {
        // The window goes first, while the handler and the printer it may use are still installed.
        // The handler is a member of the fixture, so the global pointer must be restored before
        // the fixture is destroyed.
        window.reset();
        core::setMessageHandler(previous);
        SetPreviewFactory(nullptr);
        SetReportPrinter(nullptr);
    }

    // Opens the preview as PreviewReport does, but shown modelessly so the test can look.
    Fpreview& open(int slot = 0, float zoom = 1.0F) {
        // Any reference from an earlier open() dangles after this line.
        window.reset();  // the engine forgets it
        // The factor is stored before the window exists, so its label and buttons can be checked
        // right after opening.
        SetMagnification(slot, zoom);
        InstallPreviewWindow();
        PageState().PreviewMode = 1;
        SetPreviewZoom(slot, false);
        // The engine hands out a plain pointer; from here the fixture owns the window and deletes
        // it at the next open() or in TearDown.
        window.reset(dynamic_cast<Fpreview*>(PreviewWindow()));
        GoToPage(1, 1, true);
        window->show();
        return *window;
    }

    // A key as the planner presses it: to whatever has the focus in the window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With no focus widget the key goes to the window itself.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    SilentMessages messages;
    core::MessageHandler* previous = nullptr;
    std::unique_ptr<Fpreview> window;
};

TEST_F(PreviewTest, CaptionButtonsAndTooltips) {
    buildPages(1);
    Fpreview& w = open();
    EXPECT_EQ(w.windowTitle(), "Preview (" + kPdfPrinterName + ")");
    const std::tuple<QAbstractButton*, QString, QString> buttons[] = {
        {w.Tiskaj_CB(), "Print", "Key Enter"}, {w.NatisniStranCB(), "Print page", "Key F5"},
        {w.CloseCB(), "Close", "Key Esc"},     {w.ZoomOutCB(), "-", "Key \"-\""},
        {w.ZoomInCB(), "+", "Key \"+\""},      {w.MaximizeCB(), "", "Key F12"},
        {w.NormalSizeCB(), "", "Key F12"},     {w.PgUpCB(), "", "Key Page Up"},
        {w.PgDnCb(), "", "Key Page Down"},     {w.PGLeftCB(), "", "Left arrow"},
        {w.PGRightCB(), "", "Right arrow"},
    };
    for (const auto& [button, caption, tip] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), tip);
    }
    EXPECT_TRUE(gui::IsMouseWheelHooked(&w));
}

TEST_F(PreviewTest, ZoomLabelAndButtonsFollowTheSlotsFactor) {
    buildPages(1);
    // At 1.5 zooming in is disabled and at 0.5 zooming out. All three factors are exact in binary,
    // so the float can be compared with the preview's double without a tolerance.
    const std::tuple<float, QString, bool, bool> cases[] = {
        {1.5F, "150%", false, true}, {0.5F, "50%", true, false}, {1.0F, "100%", true, true}};
    for (const auto& [factor, text, in, out] : cases) {
        Fpreview& w = open(0, factor);
        EXPECT_EQ(w.MeriloLB()->text(), text);
        EXPECT_EQ(w.ZoomInCB()->isEnabled(), in) << text.toStdString();
        EXPECT_EQ(w.ZoomOutCB()->isEnabled(), out) << text.toStdString();
        EXPECT_DOUBLE_EQ(w.PrintPreview()->Merilo(), factor);
    }
}

TEST_F(PreviewTest, ZoomKeysStepByATenthWithinTheLimits) {
    buildPages(1);
    Fpreview& w = open(1, 0.55F);
    // Ten steps lead from 0.55 to 1.55: at 1.45 the limit of 1.49 is not yet reached, so one more
    // step is taken. The last two of the twelve presses change nothing.
    for (int i = 0; i < 12; ++i) press(i % 2 ? Qt::Key_Plus : Qt::Key_Equal);
    EXPECT_NEAR(Magnification(1), 1.55, 1e-5) << "stops once at 1.49 or more";
    // The label does not show 155% here: a factor of about 1.55 reads as 160%.
    EXPECT_EQ(w.MeriloLB()->text(), "160%");
    EXPECT_FALSE(w.ZoomInCB()->isEnabled());
    // Eleven steps lead from 1.55 to 0.45, as 0.55 is still above 0.51, and the twelfth does
    // nothing. Every second press carries the keypad modifier, so both minus keys are covered.
    for (int i = 0; i < 12; ++i) press(Qt::Key_Minus, i % 2 ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_NEAR(Magnification(1), 0.45, 1e-5) << "stops once at 0.51 or less";
    EXPECT_FALSE(w.ZoomOutCB()->isEnabled());
    EXPECT_NEAR(Magnification(0), 1.0, 1e-6) << "the other slot keeps its factor";
    EXPECT_DOUBLE_EQ(w.PrintPreview()->Merilo(), Magnification(1));
}

TEST_F(PreviewTest, PageKeysTurnPagesOnlyWhereThereIsOne) {
    buildPages(5);
    Fpreview& w = open();
    EXPECT_EQ(w.StranLB()->text(), "1/5");
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.StranLB()->text(), "1/5");
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.StranLB()->text(), "2/5");
    press(Qt::Key_Down);
    EXPECT_EQ(w.StranLB()->text(), "3/5");
    press(Qt::Key_Up);
    EXPECT_EQ(w.StranLB()->text(), "2/5");
    QTest::mouseClick(w.PgDnCb(), Qt::LeftButton);
    EXPECT_EQ(PageState().PageNumber, 3);
    // From page 3 two presses reach page 5; the other two must leave it there.
    for (int i = 0; i < 4; ++i) press(Qt::Key_PageDown);
    EXPECT_EQ(w.StranLB()->text(), "5/5");
    EXPECT_FALSE(w.PgDnCb()->isEnabled());
    EXPECT_TRUE(w.PgUpCB()->isEnabled());
    EXPECT_TRUE(w.PGLeftCB()->isHidden()) << "one band: no horizontal controls";
    // The label sits in a container that is hidden as a whole, so the parent is asked.
    EXPECT_TRUE(w.StraniDesnoLB()->parentWidget()->isHidden());
    EXPECT_FALSE(core::Busy());

    buildPages(1);
    // This destroys the window that w refers to, so the checks below go through the window member.
    open();
    press(Qt::Key_PageDown);
    press(Qt::Key_PageUp);
    EXPECT_EQ(PageState().PageNumber, 1);
    EXPECT_EQ(window->StranLB()->text(), "1/1");
}

TEST_F(PreviewTest, WideReportShowsItsBandsOnATintedSheetWithTheOverlapStrip) {
    buildWide(3, false);
    Fpreview& w = open();
    EXPECT_FALSE(w.PGRightCB()->isHidden());
    EXPECT_EQ(w.StraniDesnoLB()->text(), "1/3");
    EXPECT_EQ(w.PrintPreview()->Podlaga()->palette().color(QPalette::Window),
              QColor(255, 240, 240));
    // Reads the picture anew at each call, since turning the band redraws it. At 15 twips a pixel
    // the strip is 24 pixels wide, so a point 5 pixels from the right edge lies well inside it.
    const auto stripColour = [&w] {
        const QImage image = w.PrintPreview()->Papir().pixmap().toImage();
        return image.pixelColor(image.width() - 5, image.height() / 2);
    };
    EXPECT_EQ(stripColour(), QColor(244, 244, 244)) << "the 360-twip strip at the right edge";
    // When the variable holds a path, a picture of the window is saved there for looking at; no
    // check depends on it.
    const QString png = qEnvironmentVariable("DADA_PREVIEW_SAMPLE");
    if (!png.isEmpty()) w.grab().save(png);

    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(w.StraniDesnoLB()->text(), "3/3");
    EXPECT_FALSE(w.PGRightCB()->isEnabled());
    EXPECT_EQ(stripColour(), QColor(Qt::white)) << "no strip on the last band";
    press(Qt::Key_Left);
    EXPECT_EQ(PageState().HorizontalPage, 2);

    // With noMarks the sheet stays white even though the report has two bands.
    buildWide(2, true);
    open();
    EXPECT_EQ(window->PrintPreview()->Podlaga()->palette().color(QPalette::Window),
              QColor(Qt::white));
}

TEST_F(PreviewTest, EnterAsksForPrintingEscAndTheCloseBoxDoNot) {
    buildPages(2);
    // Each action is queued before its PreviewReport, which returns only after the action has
    // closed the window. The result is true when printing was asked for.
    whenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
    EXPECT_TRUE(PreviewReport(0));
    EXPECT_EQ(PreviewWindow(), nullptr) << "the engine forgets the closed window";

    whenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); });
    EXPECT_FALSE(PreviewReport(0));

    whenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(PreviewReport(1));
    EXPECT_EQ(PageState().ZoomSlot, 1);

    whenModal([](QWidget* w) {
        EXPECT_TRUE(gui::IsMouseWheelHooked(w));
        QTest::mouseClick(static_cast<Fpreview*>(w)->Tiskaj_CB(), Qt::LeftButton);
    });
    EXPECT_TRUE(PreviewReport(0));
}

// A closed preview takes its window and the picture of its page with it.
TEST_F(PreviewTest, AClosedPreviewLeavesNoWindowOrPicture) {
    buildPages(3);
    // A QPointer turns null when its widget is destroyed, so it can be asked safely after the
    // preview has closed.
    QPointer<QWidget> shown;
    QPointer<QWidget> paper;
    whenModal([&](QWidget* w) {
        shown = w;
        paper = static_cast<Fpreview*>(w)->PrintPreview();
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(PreviewReport(0));
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(paper.isNull());
    EXPECT_EQ(PreviewWindow(), nullptr);
}

TEST_F(PreviewTest, F5PrintsTheShownPageAndTheWindowStays) {
    test::TempDir dir;
    buildPages(3);
    Fpreview& w = open();
    press(Qt::Key_PageDown);
    // Set before the key, so that the print goes into the temporary folder.
    CurrentPrinter().setOutputFile(dir.file("page.pdf"));
    press(Qt::Key_F5);
    EXPECT_TRUE(QFile::exists(dir.file("page.pdf")));
    EXPECT_TRUE(w.isVisible());
    // F5 prints from within the open window; the request flag, which stands for closing in order
    // to print, stays unset.
    EXPECT_FALSE(PageState().PrintRequested);
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.StranLB()->text(), "3/3") << "the preview goes on after the print";
}

TEST_F(PreviewTest, F12TogglesMaximizedAndTheSettingsFileKeepsIt) {
    test::TempDir dir;
    // The settings file must lie in the temporary folder before SaveIni writes it.
    core::SetUpPaths(dir.path(), dir.path(), dir.path());
    buildPages(1);
    core::Settings().previewMaximized = true;
    Fpreview& w = open(0, 1.5F);
    EXPECT_TRUE(w.isMaximized()) << "opens maximized";
    EXPECT_FALSE(w.NormalSizeCB()->isHidden());
    press(Qt::Key_F12);
    EXPECT_FALSE(w.isMaximized());
    EXPECT_FALSE(core::Settings().previewMaximized);
    EXPECT_FALSE(w.MaximizeCB()->isHidden());
    EXPECT_TRUE(w.NormalSizeCB()->isHidden());
    press(Qt::Key_Minus);
    core::SaveIni(core::Settings(), core::IniCurrentIds{});
    // One step down from 1.5 gives 140 for the first slot, the untouched second slot gives 100,
    // and N stands for not maximized.
    EXPECT_EQ(core::ReadIniSection("[magnification]"), QStringList({"140", "100", "N"}));
    press(Qt::Key_F12);
    EXPECT_TRUE(w.isMaximized());
    core::SaveIni(core::Settings(), core::IniCurrentIds{});
    EXPECT_EQ(core::ReadIniSection("[magnification]").value(2), "Y");
}

TEST_F(PreviewTest, SheetIsCentredWhenSmallAndScrollsWhenLarge) {
    buildPages(1);
    Fpreview& w = open(0, 0.5F);
    w.resize(1200, 900);
    voPreview& view = *w.PrintPreview();
    QScrollBar* v = view.VBar();
    QScrollBar* h = view.HBar();
    ASSERT_TRUE(view.Podlaga()->width() < view.Ozadje()->width());
    EXPECT_EQ(h->minimum(), -45);
    EXPECT_EQ(h->maximum(), -45) << "a narrower sheet cannot move";
    // Equal gaps left and right mean that twice the left gap plus the sheet's width reaches the
    // vertical bar; two pixels allow for rounding.
    EXPECT_NEAR(view.Podlaga()->x() * 2 + view.Podlaga()->width(), view.VBar()->x(), 2)
        << "centred";

    press(Qt::Key_Plus);  // 0.6 and more: taller than the view
    while (Magnification(0) < 1.45F) press(Qt::Key_Plus);
    // For a window 900 pixels high this is 13500 - 360 - 255 = 12885 twips, so the small change
    // checked below is 12885 / 5 = 2577.
    const int visible = 900 * 15 - 360 - 255;
    const double sheet = PaperSizeTwips().height() * Magnification(0);
    ASSERT_GT(sheet, visible);
    // A sheet of 20000 twips, for example, would give a maximum of 7190; the tolerance is about
    // one pixel of 15 twips.
    EXPECT_NEAR(v->maximum(), sheet - visible + 75, 16);
    EXPECT_EQ(v->value(), -45);
    EXPECT_EQ(view.Podlaga()->y(), 3) << "45 twips in from the edge";

    // The wheel: one notch is one small change; a long turn stops at the ends.
    int keys = 0, x = 0, y = 0;
    // Qt counts 120 for one notch, and a negative turn moves down the page, so the value goes from
    // -45 to 2532.
    int delta = -120;
    w.MouseWheel(keys, delta, x, y);
    EXPECT_EQ(v->value(), -45 + v->singleStep());
    EXPECT_EQ(v->singleStep(), visible / 5);
    delta = -120 * 1000;
    w.MouseWheel(keys, delta, x, y);
    EXPECT_EQ(v->value(), v->maximum());
    delta = 120 * 1000;
    w.MouseWheel(keys, delta, x, y);
    EXPECT_EQ(v->value(), -45);

    // A turn over the sheet, which ignores it, arrives at the window and its hook.
    const QPointF at = view.ImagePapir()->mapTo(&w, QPoint(10, 10));
    QWheelEvent turn(at, w.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &turn);
    EXPECT_EQ(v->value(), -45 + v->singleStep());
}

// --- The printer dialog -------------------------------------------------------------------

std::optional<QString> runDialog(const gui::PrinterRequest& request,
                                 std::function<void(FIzbiraTiskalnika&)> act) {
    // Runs the dialog modally with act as the user and returns its choice, or nullopt when none
    // was made. act has to close the dialog, otherwise exec() does not return.
    FIzbiraTiskalnika dialog(request);
    whenModal([&dialog, act](QWidget*) { act(dialog); });
    dialog.exec();
    return dialog.chosen();
}

TEST(PrinterDialog, PreselectsThePrinterInUseAndAnswersByKeyOrDoubleClick) {
    const gui::PrinterRequest request{{"Office", "Lab", kPdfPrinterName}, "Lab"};
    FIzbiraTiskalnika dialog(request);
    EXPECT_EQ(dialog.windowTitle(), "Printer");
    EXPECT_EQ(dialog.size(), QSize(255, 371));
    EXPECT_EQ(dialog.PrintersLB()->currentRow(), 1);
    EXPECT_EQ(dialog.Gumb(0)->Caption(), "OK");
    EXPECT_EQ(dialog.Gumb(1)->Caption(), "Cancel");
    const QString png = qEnvironmentVariable("DADA_PRINTER_SAMPLE");
    if (!png.isEmpty()) dialog.grab().save(png);

    const auto key = [](int k) {
        return
            [k](FIzbiraTiskalnika& d) { QTest::keyClick(d.PrintersLB(), static_cast<Qt::Key>(k)); };
    };
    EXPECT_EQ(runDialog(request, key(Qt::Key_Return)), "Lab") << "Enter keeps the printer";
    EXPECT_EQ(runDialog(request,
                        [](FIzbiraTiskalnika& d) {
                            // Moving to another row before Escape shows that a mere selection is
                            // not taken as the choice.
                            QTest::keyClick(d.PrintersLB(), Qt::Key_Down);
                            QTest::keyClick(d.PrintersLB(), Qt::Key_Escape);
                        }),
              std::nullopt);
    EXPECT_EQ(runDialog(request,
                        [](FIzbiraTiskalnika& d) {
                            QTest::keyClick(d.PrintersLB(), Qt::Key_Up);
                            QTest::keyClick(d.PrintersLB(), Qt::Key_Enter);
                        }),
              "Office");
    EXPECT_EQ(runDialog(request,
                        [](FIzbiraTiskalnika& d) {
                            QListWidget* list = d.PrintersLB();
                            // Item rectangles are in the viewport's coordinates, so the clicks go
                            // to the viewport and not to the list.
                            const QRect r = list->visualItemRect(list->item(2));
                            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
                        }),
              kPdfPrinterName);
    EXPECT_EQ(runDialog(request,
                        [](FIzbiraTiskalnika& d) { QTest::mouseClick(d.Gumb(1), Qt::LeftButton); }),
              std::nullopt);
}

TEST(PrinterDialog, WithoutPrintersOkAndCancelJustClose) {
    // The printer in use is not in the empty list, so there is no row to select and even Enter
    // yields nullopt.
    const gui::PrinterRequest none{{}, "Lab"};
    for (int k : {Qt::Key_Return, Qt::Key_Escape}) {
        bool closed = false;
        EXPECT_EQ(runDialog(none,
                            [k, &closed](FIzbiraTiskalnika& d) {
                                QTest::keyClick(&d, static_cast<Qt::Key>(k));
                                // Read inside the action, right after the key, because after
                                // exec() the dialog would be hidden in any case.
                                closed = !d.isVisible();
                            }),
                  std::nullopt);
        EXPECT_TRUE(closed);
    }
}

TEST(PrinterDialog, SelectPrinterShowsTheDialogThroughTheDialogBackEnd) {
    // The call hands back the backend it replaces, which is kept and reinstalled at the end for
    // the tests that follow.
    auto previous = gui::setDialogBackend(std::make_unique<gui::QtDialogBackend>());
    ChoosePrinter(kPdfPrinterName);
    InstallPrinterDialog();
    QString shownCurrent;
    whenModal([&shownCurrent](QWidget* w) {
        auto* dialog = dynamic_cast<FIzbiraTiskalnika*>(w);
        ASSERT_NE(dialog, nullptr);
        shownCurrent = dialog->PrintersLB()->currentItem()->text();
        QTest::keyClick(dialog->PrintersLB(), Qt::Key_Return);
    });
    SelectPrinter();
    // Filled in while SelectPrinter was blocked; it would still be empty if the dialog had not
    // come up.
    EXPECT_EQ(shownCurrent, kPdfPrinterName);
    EXPECT_EQ(CurrentPrinterName(), kPdfPrinterName);
    gui::setDialogBackend(std::move(previous));
}

}  // namespace
}  // namespace dd::printing
