// The style sheet and the pictures the build puts beside the program, which every HTML export
// copies beside its pages: the style sheet gives a look to every class the pages write, and
// the pictures are the GIF files the pages name.

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

QByteArray programFile(const char* name) {
    QFile f(QStringLiteral(DADA_PROGRAM_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The class named in a class text such as " Class=MarkBorder ".
QString classOf(const QString& classText) {
    const QString text = classText.trimmed();
    return text.mid(text.indexOf('=') + 1).trimmed();
}

TEST(SiteFilesTest, TheStyleSheetStylesEveryClassThePagesWrite) {
    const QString css = QString::fromUtf8(programFile("pl.css"));
    ASSERT_FALSE(css.isEmpty()) << "pl.css is missing from the program folder";
    // The pages have no document type: browsers match class names without regard to case.
    QSet<QString> styled;
    static const QRegularExpression selector(QStringLiteral("\\.([A-Za-z][A-Za-z0-9]*)"));
    for (const QRegularExpressionMatch& m : selector.globalMatch(css))
        styled.insert(m.captured(1).toLower());

    InitReportStyles();
    QStringList written = {"BorderBackground", "item", "Overline", "Title", "List"};
    for (int i = 0; i < 25; ++i) written << TextStyles(i).CssClass;
    for (int i = 0; i < 7; ++i)
        if (!BoxStyles(i).CssClass.trimmed().isEmpty()) written << classOf(BoxStyles(i).CssClass);
    for (int i = 0; i < 2; ++i)
        if (!LineStyles(i).CssClass.trimmed().isEmpty())
            written << classOf(LineStyles(i).CssClass);
    for (const QString& name : written) EXPECT_TRUE(styled.contains(name.toLower())) << name.toStdString();
    // The dotted rule is the dots picture.
    EXPECT_TRUE(css.contains("url(dots.gif)"));
}

TEST(SiteFilesTest, ThePicturesAreGifsOfTheirSize) {
    struct Picture {
        const char* name;
        int width;
        int height;
    };
    // The menu page shows the logo 32 by 32; the dots are one dot and one gap.
    for (const Picture& p : {Picture{"pl.gif", 32, 32}, Picture{"dots.gif", 2, 1}}) {
        const QByteArray bytes = programFile(p.name);
        ASSERT_GE(bytes.size(), 10) << p.name;
        EXPECT_TRUE(bytes.startsWith("GIF89a") || bytes.startsWith("GIF87a")) << p.name;
        const auto u = [&](int i) { return int(static_cast<unsigned char>(bytes[i])); };
        EXPECT_EQ(u(6) | (u(7) << 8), p.width) << p.name;
        EXPECT_EQ(u(8) | (u(9) << 8), p.height) << p.name;
    }
}

}  // namespace
}  // namespace dd::printing
