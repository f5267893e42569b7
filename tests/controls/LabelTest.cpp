#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "controls/VoFrame.h"
#include "controls/VoHeaderLine.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoLabelSunken.h"

using namespace dd::controls;

TEST(VoLabel, BorderAndCaptionPlace) {
    VoLabel label;
    label.resize(100, 30);
    label.show();
    const int th = label.textHeight();
    EXPECT_EQ(label.captionRect(), QRect(0, (30 - th) / 2, 100, th));  // flat: full width
    EXPECT_FALSE(label.line(0).visible);

    label.setLabelStyle(VoLabel::kSunken);
    EXPECT_EQ(label.captionRect().x(), 0);  // the style alone does not move the caption
    label.resize(100, 31);
    EXPECT_EQ(label.captionRect(), QRect(1, (31 - th) / 2, 98, th));
    EXPECT_TRUE(label.line(0).visible);
    EXPECT_EQ(label.line(0).colour, GetColour(13));  // sunken: dark top
    EXPECT_EQ(label.line(1).colour, GetColour(12));

    label.setShadowWidth(0);
    EXPECT_EQ(label.ShadowWidth(), 1);
    EXPECT_EQ(label.line(0).width, 1);
    EXPECT_EQ(label.line(0).from, QPoint(-2, 0));

    label.setShadowWidth(2);  // corner to (1, 1), rectangle one pixel larger
    EXPECT_EQ(label.line(3).from, QPoint(1, 1));
    EXPECT_EQ(label.line(2).to, QPoint(101, 30));
    EXPECT_EQ(label.line(1).from, QPoint(99, 1));

    label.setFontType(13);  // a new font keeps the caption's height until a resize
    EXPECT_EQ(label.captionRect().height(), th);
    label.resize(100, 32);
    EXPECT_EQ(label.captionRect().height(), label.textHeight());
}

TEST(VoHeaderLine, RulesAroundTheText) {
    VoHeaderLine header;
    header.resize(0, 30);
    header.setText("x");  // zero width: nothing laid out
    EXPECT_EQ(header.label()->pos(), QPoint(0, 0));

    header.resize(200, 30);
    header.show();
    header.setText("");
    EXPECT_FALSE(header.line1()->isHidden());
    EXPECT_TRUE(header.line2()->isHidden());
    header.setText("Teachers");
    EXPECT_FALSE(header.line2()->isHidden());
    EXPECT_EQ(header.line1()->geometry(), QRect(2, 0, 197, 2));
    EXPECT_EQ(header.label()->geometry(), QRect(2, 1, 197, 28));
    EXPECT_EQ(header.line2()->geometry(), QRect(2, 28, 197, 2));
    EXPECT_FALSE(header.isEnabled());
}

TEST(VoFrame, TypesCaptionAndLabelHeight) {
    VoFrame frame;
    frame.resize(300, 200);
    frame.show();
    auto* field = new QLineEdit(&frame);
    EXPECT_EQ(frame.ContContr(), QList<QWidget*>{field});
    frame.setCaption("Teacher");
    EXPECT_EQ(frame.captionStrip()->Caption(), "Teacher");
    EXPECT_EQ(frame.captionStrip()->geometry(), QRect(4, 4, 292, 22));
    EXPECT_EQ(frame.LabelHeight(), (22 + 9) * 15);
    EXPECT_EQ(frame.line(4).from, QPoint(299, 0));
    EXPECT_EQ(frame.line(5).from, QPoint(2, 199));

    const int layouts = frame.layoutCount();
    frame.setCaptionShown(true);  // unchanged: no new layout
    EXPECT_EQ(frame.layoutCount(), layouts);

    frame.setFrameType(VoFrame::kNoFrame);
    EXPECT_FALSE(frame.CaptionShown());
    EXPECT_EQ(frame.LabelHeight(), 15);
    frame.setCaption("Hidden");
    frame.setFrameType(VoFrame::kClassic);
    EXPECT_EQ(frame.classicFrame()->title(), "");  // only a later Caption moves it
    EXPECT_FALSE(frame.classicFrame()->isHidden());
    frame.setCaption("Shown");
    EXPECT_EQ(frame.classicFrame()->title(), "Shown");
    EXPECT_EQ(frame.classicFrame()->geometry(), QRect(0, 0, 300, 200));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &key);
    EXPECT_TRUE(key.isAccepted());  // discarded by the frame
}

TEST(PlainLabels, CaptionPlaces) {
    VoLabelNavadna navadna;
    navadna.resize(100, 40);
    navadna.show();
    const int h = navadna.captionRect().height();
    EXPECT_EQ(navadna.captionRect(), QRect(0, (40 - h) / 2, 100, h));
    EXPECT_EQ(navadna.TextTopOffset(), (40 - h) / 2 * 15);
    EXPECT_EQ(navadna.BackColor(), 6);

    VoLabelSunken sunken;
    sunken.resize(100, 30);
    sunken.show();
    EXPECT_EQ(sunken.captionRect(),
              QRect(4, (30 - sunken.textHeight()) / 2, 92, sunken.textHeight()));
    int clicks = 0;
    QObject::connect(&sunken, &VoLabelSunken::Click, [&clicks] { ++clicks; });
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&sunken, &move);
    QCoreApplication::sendEvent(&sunken, &move);
    EXPECT_EQ(clicks, 2);
}

namespace {

const QString kLongCaption = "Teacher:  " + QString(60, 'W');
const QChar kEllipsis(0x2026);

// A caption drawn whole, or its beginning followed by "…": never without its start.
void expectFittedFromItsStart(const QString& caption, const dd::gui::FittedFontText& drawn,
                              const QFont& own, int room) {
    SCOPED_TRACE(caption.toStdString());
    EXPECT_LE(drawn.width, room);
    if (dd::gui::TextAdvance(caption, own) <= room) {
        EXPECT_EQ(drawn.text, caption);
        EXPECT_EQ(drawn.font.pointSizeF(), own.pointSizeF());
        return;
    }
    ASSERT_TRUE(drawn.text.endsWith(kEllipsis));
    EXPECT_TRUE(drawn.text.startsWith("Teacher"));
    EXPECT_TRUE(caption.startsWith(drawn.text.chopped(1)));
    EXPECT_LT(drawn.font.pointSizeF(), own.pointSizeF()) << "made smaller before it is cut";
}

}  // namespace

// A caption wider than its element was clipped on both sides when centred, and at its start
// when right-aligned; it is now drawn smaller and then cut at its end.
TEST(CaptionFit, LongCaptionsKeepTheirStart) {
    for (const QString& caption : {QString("Teachers"), kLongCaption}) {
        for (int align : {VoLabel::kLeft, VoLabel::kRight, VoLabel::kCentre}) {
            VoLabel label;
            label.setCaptionHorizAlign(align);
            label.setCaption(caption);
            label.resize(150, 22);
            label.show();
            expectFittedFromItsStart(caption, label.drawnCaption(), FontOfType(label.FontType()),
                                     label.captionRect().width());
        }
        VoLabelSunken sunken;
        sunken.setCaption(caption);
        sunken.resize(150, 22);
        sunken.show();
        expectFittedFromItsStart(caption, sunken.drawnCaption(), FontOfType(sunken.FontType()),
                                 sunken.captionRect().width());
        VoLabelNavadna navadna;
        navadna.setCaption(caption);
        navadna.resize(150, 22);
        navadna.show();
        expectFittedFromItsStart(caption, navadna.drawnCaption(), navadna.font(),
                                 navadna.captionRect().width());
    }
}

// What the label paints is the fitted caption, as its own painter would draw it.
TEST(CaptionFit, LabelPaintsTheFittedCaption) {
    VoLabel label;
    label.setCaption(kLongCaption);
    label.resize(150, 22);
    label.show();
    const dd::gui::FittedFontText drawn = label.drawnCaption();
    ASSERT_TRUE(drawn.cut);
    QImage expected(label.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&expected);
        p.fillRect(expected.rect(), label.backColour());
        p.setFont(drawn.font);
        p.setPen(label.foreColour());
        p.drawText(label.captionRect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   drawn.text);
    }
    QImage shown(label.size(), QImage::Format_ARGB32_Premultiplied);
    label.render(&shown);
    EXPECT_EQ(shown, expected);
}

// The captions of the movers and the list box: fitted again whenever the band changes width;
// the whole text stays the caption and, while cut, the tooltip.
TEST(CaptionFit, FittingLabelFollowsItsWidth) {
    FittingLabel label;
    label.setAlignment(Qt::AlignCenter);
    label.setCaptionFont(FontOfType(12));
    label.setCaption(kLongCaption);
    label.show();
    for (int width : {2000, 400, 150, 0}) {
        SCOPED_TRACE(width);
        label.resize(width, 20);
        const int room = label.contentsRect().width();
        EXPECT_LE(dd::gui::TextAdvance(label.text(), label.font(), &label), std::max(room, 0));
        EXPECT_EQ(label.Caption(), kLongCaption);
        // One line, as drawn.
        const std::vector<dd::gui::FittedFontText> lines = label.drawnLines();
        if (!label.text().isEmpty()) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, label.text());
            EXPECT_EQ(lines[0].cut, label.isCut());
        }
        if (label.text() == kLongCaption) {
            EXPECT_EQ(label.font().pointSizeF(), FontOfType(12).pointSizeF());
            EXPECT_TRUE(label.toolTip().isEmpty());
            continue;
        }
        if (width > 0) {
            EXPECT_TRUE(label.text().endsWith(kEllipsis));
            EXPECT_TRUE(kLongCaption.startsWith(label.text().chopped(1)));
        }
        EXPECT_EQ(label.toolTip(), kLongCaption);
    }
}

// The information under the calendars: lines break at blanks as in a word-wrapping label; a
// word wider than the label stands alone, smaller and then cut at its end, and the other lines
// keep the label's size. The whole text stays the label's text.
TEST(CaptionFit, LinesOfInformationFitOnlyTheWordThatIsTooWide) {
    const QString name = "1" + QString(49, 'W');
    const QString info = "\nTime table: " + name + "\n\nTurn: A\n\nDay: Monday";
    FittingLabel label;
    label.setAlignment(Qt::AlignCenter);
    label.setFont(FontOfType(1));
    label.setText(info);
    label.resize(180, 200);
    label.show();
    const double own = FontOfType(1).pointSizeF();
    QStringList drawn;
    for (const dd::gui::FittedFontText& line : label.drawnLines()) {
        EXPECT_LE(line.width, label.textRoom() + 0.5) << line.text.toStdString();
        drawn << line.text;
        if (line.text.startsWith(name.left(5))) {
            EXPECT_TRUE(line.cut);
            EXPECT_TRUE(line.text.endsWith(kEllipsis));
            EXPECT_TRUE(name.startsWith(line.text.chopped(1)));
            EXPECT_LT(line.font.pointSizeF(), own);
        } else {
            EXPECT_EQ(line.font.pointSizeF(), own) << line.text.toStdString();
        }
    }
    EXPECT_EQ(drawn.size(), 7);
    EXPECT_EQ(drawn.value(1), "Time table:");
    EXPECT_EQ(drawn.value(4), "Turn: A");
    EXPECT_EQ(label.text(), info);
    // Words that fit are only wrapped, at their own size.
    label.setText("\nChristmas and New Year holidays");
    label.resize(80, 200);
    for (const dd::gui::FittedFontText& line : label.drawnLines()) {
        EXPECT_FALSE(line.cut);
        EXPECT_EQ(line.font.pointSizeF(), own);
        EXPECT_LE(line.width, label.textRoom() + 0.5);
    }
    EXPECT_GT(label.drawnLines().size(), 2u);
}
