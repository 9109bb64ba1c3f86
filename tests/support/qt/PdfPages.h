#pragma once
// What a printed PDF holds, read with poppler's tools (poppler-utils) as a
// person would check a print: how many pages, each page as pixels, the text
// and where each word stands.
//
//   if (!PdfPages::available()) QSKIP("poppler-utils is not installed");
//   QCOMPARE(PdfPages::pageCount(pdf), 1);
//   const QImage page = PdfPages::page(pdf, 72);           // one pixel a point
//   const auto words = PdfPages::words(pdf);                // in points from the top-left
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace PdfPages {

inline QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

inline bool available() { return !tool("pdftoppm").isEmpty() && !tool("pdftotext").isEmpty() && !tool("pdfinfo").isEmpty(); }

// The standard output of a tool, empty when it failed.
inline QString run(const char* name, const QStringList& args)
{
    QProcess p;
    p.start(tool(name), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 0 for a file that is no PDF.
inline int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The page's size in points, as the PDF states it.
inline QSizeF pageSize(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"), QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The first page at `dpi` dots to the inch (72: one pixel a point).
inline QImage page(const QString& pdf, int dpi, const QString& keepAs = {})
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                     pdf, stem});
    const QImage image = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    if (!keepAs.isEmpty() && !image.isNull())
        image.save(keepAs);
    return image;
}

// The text in reading order, laid out as on the page.
inline QString text(const QString& pdf) { return run("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }

struct Word {
    QString text;
    QRectF box; // points, from the page's top-left
};

inline std::vector<Word> words(const QString& pdf)
{
    std::vector<Word> out;
    const QString html = run("pdftotext", {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        out.push_back(Word{t, QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// The words that read `text`, in page order.
inline std::vector<Word> wordsSaying(const QString& pdf, const QString& text)
{
    std::vector<Word> out;
    for (const Word& w : words(pdf))
        if (w.text == text)
            out.push_back(w);
    return out;
}

} // namespace PdfPages
