/*
 * Lays out an evaluated report in device units and paints it. paintReport measures first: it
 * places the columns, fits the frame that each page repeats, fits the body lines and has Paginator
 * share them among pages. Only then does Painter draw, so the page count is known for the footer.
 * Fitting and drawing must agree: both take their fonts from Metrics, and FittedText carries the
 * wrapped lines and the scale from one to the other. Pages hold pointers to fitted lines, which
 * point to body lines in turn, so those containers must stay put until painting ends.
 */
#include "report/renderer.h"

#include "base/error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <deque>

namespace drf::report {
namespace {

constexpr double marginMm = 12;
constexpr double cellPaddingMm = 1.2;
constexpr double linePaddingMm = 0.6;
constexpr double headingGapMm = 4;
constexpr double bodyPointSize = 9;
// The leading space matters, as this is appended straight to the group's caption.
const char* const continued = " (suite)";

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

/// Fonts and distances of one device, in its own units.
class Metrics
{
public:
    // Millimetres become device units through the dots per inch over 25.4: at 1200 dpi a
    // millimetre is about 47.2 units, so the cell padding of 1.2 mm takes about 56.7.
    explicit Metrics(QPagedPaintDevice& device)
        : device_(device)
        , dotsPerMm_(device.logicalDpiY() / 25.4)
    {
        const QStringList families{"Arial", "Liberation Sans", "DejaVu Sans"};
        for (QFont* font : {&body, &bold, &title, &heading, &footer})
            font->setFamilies(families);
        body.setPointSizeF(bodyPointSize);
        bold.setPointSizeF(bodyPointSize);
        bold.setBold(true);
        title.setPointSizeF(13);
        title.setBold(true);
        heading.setPointSizeF(10);
        footer.setPointSizeF(7.5);
    }

    double mm(double millimetres) const { return millimetres * dotsPerMm_; }
    // Fonts are measured against the device, since the same point size covers a different number
    // of units at another resolution.
    double lineSpacing(const QFont& font) const { return QFontMetricsF(font, &device_).lineSpacing(); }
    double advance(const QFont& font, const QString& text) const
    {
        return QFontMetricsF(font, &device_).horizontalAdvance(text);
    }
    QPaintDevice& device() const { return device_; }

    QFont body, bold, title, heading, footer;

private:
    QPagedPaintDevice& device_;
    double dotsPerMm_;
};

/// A text fitted into a width: the lines it wraps into, or one line in a smaller size.
struct FittedText
{
    QStringList lines;
    double scale = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

QStringList wrap(const QString& text, const QFont& font, double width, const Metrics& metrics)
{
    // QTextLayout lays out a single paragraph and breaks it at a line separator, not at '\n', so
    // the line breaks of the text are converted first; a '\r' would otherwise remain as a stray
    // character.
    QString laid = text;
    laid.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font, &metrics.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's start and length are read, as it decides how
        // much text the line takes and so where the next one begins.
        line.setLineWidth(width);
        lines << laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

FittedText fitWrapped(const QString& text, const QFont& font, double width, const Metrics& metrics,
                      Qt::Alignment alignment = Qt::AlignLeft)
{
    if (!text.contains(QLatin1Char('\n')) && metrics.advance(font, text) <= width)
        return {.lines = {text}, .alignment = alignment};
    return {.lines = wrap(text, font, width, metrics), .alignment = alignment};
}

FittedText fitShrunk(const QString& text, const QFont& font, double width, const Metrics& metrics)
{
    double advance = metrics.advance(font, text);
    // A number twice as wide as its column gets 1 / 2 * 0.98 = 0.49. The factor leaves 2 % spare,
    // as glyph widths need not shrink exactly in step with the point size.
    double scale = advance <= width ? 1 : width / advance * 0.98;
    return {.lines = {text}, .scale = scale, .alignment = Qt::AlignRight};
}

/// The smallest share of the body size that a caption is printed in: below it, a word too long
/// for its column is broken instead, so that a narrow column's title stays readable.
constexpr double smallestCaptionScale = 0.8;

/// `word` cut into as few pieces as fit `width` in `font`, of even lengths so that no piece is a
/// stray letter or two, every piece but the last ending with a hyphen; the word itself when it
/// fits. A column too narrow for even one letter and a hyphen gets the word a letter a piece.
QStringList hyphenated(const QString& word, const QFont& font, double width, const Metrics& metrics)
{
    QStringList pieces{word};
    for (qsizetype count = 2; count <= word.size(); ++count) {
        // Tests the pieces of the previous round before cutting again, so the loop stops at the
        // smallest count whose pieces fit.
        if (std::ranges::all_of(pieces,
                                [&](const QString& piece) { return metrics.advance(font, piece) <= width; }))
            break;
        pieces.clear();
        for (qsizetype i = 0; i < count; ++i) {
            // Multiplying before dividing spreads the remainder: ten letters in three pieces are
            // cut at 3 and 6, giving 3, 3 and 4 letters.
            auto from = word.size() * i / count;
            auto to = word.size() * (i + 1) / count;
            pieces << word.mid(from, to - from) + (i + 1 < count ? QStringLiteral("-") : QString());
        }
    }
    return pieces;
}

/// A column caption: it wraps between words, in a smaller size when its longest word is wider
/// than the column, and a word that would need a size below `smallestCaptionScale` is broken
/// with a hyphen rather than printed too small to read.
FittedText fitCaption(const QString& text, const QFont& font, double width, const Metrics& metrics,
                      Qt::Alignment alignment)
{
    // A run of white space, line breaks included, counts as one gap between words; the pieces are
    // later joined with single spaces.
    const auto words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    double longest = 0;
    for (const auto& word : words)
        longest = std::max(longest, metrics.advance(font, word));
    // In a column 100 wide, a longest word of 120 gives 100 / 120 * 0.98, about 0.82, and stays
    // whole. One of 150 would give 0.65, so the scale stops at 0.8, where the word is still about
    // 120 wide and gets hyphenated.
    double scale = longest <= width ? 1 : std::max(smallestCaptionScale, width / longest * 0.98);
    QFont used = font;
    used.setPointSizeF(font.pointSizeF() * scale);
    QStringList pieces;
    for (const auto& word : words)
        pieces << hyphenated(word, used, width, metrics);
    auto fitted = fitWrapped(pieces.join(u' '), used, width, metrics, alignment);
    fitted.scale = scale;
    return fitted;
}

// `font` is the size before `text.scale` applies, so the height is reduced by that scale here. A
// text with no lines still takes the height of one.
double textHeight(const FittedText& text, const QFont& font, const Metrics& metrics)
{
    auto lines = static_cast<double>(std::max<qsizetype>(1, text.lines.size()));
    return lines * metrics.lineSpacing(font) * std::min(1.0, text.scale);
}

/// A body line with its cells fitted and its height, ready to be placed.
struct FittedLine
{
    const BodyLine* line = nullptr;
    std::vector<FittedText> cells;
    double height = 0;
    double labelWidth = 0; ///< a total line's label spans the columns before the first total
};

/// Where the columns stand across the page.
struct Columns
{
    std::vector<double> left;
    std::vector<double> width;
    double total = 0;
};

// Widths are shares: 30, 10 and 20 on a page of 600 units give columns of 300, 100 and 200 that
// start at 0, 300 and 400. The sum must not be zero, which the parser ensures by refusing a zero
// width and a layout without columns.
Columns placeColumns(const ReportBody& body, double pageWidth)
{
    double shares = 0;
    for (int share : body.widths)
        shares += share;
    Columns columns{.total = pageWidth};
    double x = 0;
    for (int share : body.widths) {
        columns.left.push_back(x);
        columns.width.push_back(pageWidth * share / shares);
        x += columns.width.back();
    }
    return columns;
}

/// The width before the first total column; 0 when the first column is itself a total.
double labelWidth(const ReportBody& body, const Columns& columns)
{
    auto first = std::find(body.totals.begin(), body.totals.end(), true);
    return first == body.totals.end() ? columns.total : columns.left[first - body.totals.begin()];
}

// Fitting and painting both ask here, so a line is drawn in the font it was measured in. The
// reference returned points into `metrics`.
const QFont& fontOf(const BodyLine& line, const Metrics& metrics)
{
    bool plain = (line.kind == LineKind::Row && !line.bold) || line.kind == LineKind::Empty;
    return plain ? metrics.body : metrics.bold;
}

/// The line with its fonts at `scale` of their size.
FittedLine fitLineAt(const BodyLine& line, const ReportBody& body, const Columns& columns,
                     const Metrics& metrics, double scale)
{
    QFont font = fontOf(line, metrics);
    font.setPointSizeF(font.pointSizeF() * scale);
    double padding = metrics.mm(cellPaddingMm);
    FittedLine fitted{.line = &line};
    double height = 0;
    if (line.kind == LineKind::GroupCaption || line.kind == LineKind::Empty) {
        fitted.cells.push_back(
            fitWrapped(qt(line.cells.front()), font, columns.total - 2 * padding, metrics));
        height = textHeight(fitted.cells.back(), font, metrics);
    } else {
        if (line.kind == LineKind::Subtotal || line.kind == LineKind::Total)
            fitted.labelWidth = labelWidth(body, columns);
        for (std::size_t i = 0; i < line.cells.size(); ++i) {
            // The label may run over the columns before the first total because Totals::line
            // leaves their cells empty. When the first column is itself a total, the label width
            // is 0 and the cell keeps its column's width.
            double inner =
                (i == 0 && fitted.labelWidth > 0 ? fitted.labelWidth : columns.width[i]) - 2 * padding;
            auto text = qt(line.cells[i]);
            bool label = i == 0 && fitted.labelWidth > 0;
            // A right-aligned cell stays on one line and shrinks, since a number broken over two
            // lines could be misread; other cells wrap and make the line taller.
            fitted.cells.push_back(body.alignments[i] == Alignment::Right && !label
                                       ? fitShrunk(text, font, inner, metrics)
                                       : fitWrapped(text, font, inner, metrics));
            height = std::max(height, textHeight(fitted.cells.back(), font, metrics));
        }
    }
    // Applied only after the heights are taken: `font` is already reduced, so textHeight would
    // otherwise count the reduction twice.
    for (auto& cell : fitted.cells)
        cell.scale *= scale;
    fitted.height = height + 2 * metrics.mm(linePaddingMm);
    return fitted;
}

/// The line fitted into its columns. A line taller than `room` (a page's body, less a group
/// caption) could be neither kept whole nor drawn unclipped, so it is drawn in the largest size
/// that fits, found by halving the interval.
FittedLine fitLine(const BodyLine& line, const ReportBody& body, const Columns& columns,
                   const Metrics& metrics, double room)
{
    auto fitted = fitLineAt(line, body, columns, metrics, 1);
    if (fitted.height <= room)
        return fitted;
    // 0.01 is taken as fitting without a trial, and the first scale tried is 0.505. Ten halvings
    // narrow the interval from 0.99 to about 0.001, and `fits` ends as the largest tried scale
    // that fitted.
    double fits = 0.01;
    double tooLarge = 1;
    for (int step = 0; step < 10; ++step) {
        double scale = (fits + tooLarge) / 2;
        (fitLineAt(line, body, columns, metrics, scale).height <= room ? fits : tooLarge) = scale;
    }
    return fitLineAt(line, body, columns, metrics, fits);
}

/// The parts repeated on every page: headings, column captions and the footer.
struct PageFrame
{
    std::vector<FittedText> headings;
    double headingsHeight = 0;
    std::vector<FittedText> captions;
    double captionsHeight = 0;
    FittedText footer;
    double footerHeight = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
};

PageFrame fitFrame(const ReportBody& body, const Columns& columns, double pageHeight, const Metrics& metrics)
{
    PageFrame frame;
    for (std::size_t i = 0; i < body.headings.size(); ++i) {
        const QFont& font = i == 0 ? metrics.title : metrics.heading;
        frame.headings.push_back(
            fitWrapped(qt(body.headings[i]), font, columns.total, metrics, Qt::AlignHCenter));
        frame.headingsHeight += textHeight(frame.headings.back(), font, metrics);
    }
    double padding = metrics.mm(cellPaddingMm);
    for (std::size_t i = 0; i < body.captions.size(); ++i) {
        auto alignment = body.alignments[i] == Alignment::Right ? Qt::AlignRight : Qt::AlignLeft;
        frame.captions.push_back(fitCaption(qt(body.captions[i]), metrics.bold,
                                            columns.width[i] - 2 * padding, metrics, alignment));
        frame.captionsHeight =
            std::max(frame.captionsHeight, textHeight(frame.captions.back(), metrics.bold, metrics));
    }
    frame.captionsHeight += 2 * metrics.mm(linePaddingMm);
    frame.footer = fitWrapped(qt(body.footer), metrics.footer, columns.total * 0.75, metrics);
    // The 2 mm are the gaps that Painter::footer leaves, one above its rule and one below.
    frame.footerHeight = textHeight(frame.footer, metrics.footer, metrics) + metrics.mm(2);
    frame.bodyTop =
        frame.headingsHeight + (frame.headings.empty() ? 0 : metrics.mm(headingGapMm)) + frame.captionsHeight;
    frame.bodyBottom = pageHeight - frame.footerHeight;
    return frame;
}

/// The lines of each page, in order; continuation captions are kept in `extra`.
struct Pagination
{
    std::vector<std::vector<const FittedLine*>> pages;
    // Deques, because pages keep pointers to these fitted lines and each of them points to its
    // BodyLine: adding at the end of a deque leaves the existing elements where they are, while a
    // growing vector would move them.
    std::deque<FittedLine> extra;
    std::deque<BodyLine> extraLines;
};

// Shares out the fitted lines in order, opening a page when the next line no longer fits. An
// object serves for one run, as `run` moves the result out.
class Paginator
{
public:
    Paginator(const ReportBody& body, const Columns& columns, const PageFrame& frame, const Metrics& metrics)
        : body_(body)
        , columns_(columns)
        , frame_(frame)
        , metrics_(metrics)
    {}

    Pagination run(const std::vector<FittedLine>& lines)
    {
        result_.pages.emplace_back();
        used_ = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A group caption asks for its own height and that of the next line: with 100 units of
            // room and 90 used, a caption of 6 before a row of 6 needs 12 and moves to the next
            // page, though it would fit alone.
            double needed = lines[i].height;
            if (lines[i].line->kind == LineKind::GroupCaption && i + 1 < lines.size())
                needed += lines[i + 1].height;
            // A page that is still empty is not broken: that would leave it blank and give the
            // line no more room on the next.
            if (!result_.pages.back().empty() && used_ + needed > room())
                breakPage(lines[i]);
            place(lines[i]);
        }
        return std::move(result_);
    }

private:
    double room() const { return frame_.bodyBottom - frame_.bodyTop; }

    void place(const FittedLine& line)
    {
        result_.pages.back().push_back(&line);
        used_ += line.height;
    }

    void breakPage(const FittedLine& next)
    {
        result_.pages.emplace_back();
        used_ = 0;
        // Groups count from 1, and 0 means none. A line that is itself a caption needs no repeat,
        // as it introduces its own group.
        bool inGroup = next.line->group > 0 && next.line->kind != LineKind::GroupCaption;
        if (!inGroup)
            return;
        // The caption goes into extraLines before it is fitted, because the fitted line keeps its
        // address. Placing it adds its height to `used_` before `run` places the line that caused
        // the break.
        auto& caption = result_.extraLines.emplace_back(
            BodyLine{.kind = LineKind::GroupCaption,
                     .cells = {body_.groupCaptions[next.line->group - 1] + continued}});
        place(result_.extra.emplace_back(fitLine(caption, body_, columns_, metrics_, room())));
    }

    const ReportBody& body_;
    const Columns& columns_;
    const PageFrame& frame_;
    const Metrics& metrics_;
    Pagination result_;
    double used_ = 0;
};

/// Paints the frame and the lines of pages onto the device.
class Painter
{
public:
    Painter(QPainter& painter, const Columns& columns, const PageFrame& frame, const Metrics& metrics,
            double pageHeight)
        : painter_(painter)
        , columns_(columns)
        , frame_(frame)
        , metrics_(metrics)
        , pageHeight_(pageHeight)
    {}

    void page(const std::vector<const FittedLine*>& lines, int number, int count)
    {
        headings();
        captions();
        double y = frame_.bodyTop;
        // Counts data rows since the top of the page or the last group caption, for the alternate
        // shading.
        int row = 0;
        for (const auto* line : lines) {
            body(*line, y, row);
            y += line->height;
        }
        footer(number, count);
    }

private:
    void text(const FittedText& fitted, const QFont& font, double x, double y, double width)
    {
        QFont used = font;
        if (fitted.scale < 1)
            used.setPointSizeF(font.pointSizeF() * fitted.scale);
        painter_.setFont(used);
        double spacing = metrics_.lineSpacing(used);
        const int flags = static_cast<int>(fitted.alignment.toInt()) | Qt::AlignVCenter | Qt::TextDontClip;
        for (const auto& line : fitted.lines) {
            painter_.drawText(QRectF(x, y, width, spacing), flags, line);
            y += spacing;
        }
    }

    void headings()
    {
        double y = 0;
        for (std::size_t i = 0; i < frame_.headings.size(); ++i) {
            const QFont& font = i == 0 ? metrics_.title : metrics_.heading;
            text(frame_.headings[i], font, 0, y, columns_.total);
            y += textHeight(frame_.headings[i], font, metrics_);
        }
    }

    void captions()
    {
        double top = frame_.bodyTop - frame_.captionsHeight;
        // The fill goes first, as later painting covers earlier; `body` does the same for its
        // shaded lines.
        painter_.fillRect(QRectF(0, top, columns_.total, frame_.captionsHeight), QColor(0xE4, 0xE8, 0xEE));
        for (std::size_t i = 0; i < frame_.captions.size(); ++i)
            cell(frame_.captions[i], metrics_.bold, i, top);
        rule(frame_.bodyTop, 0.3);
    }

    /// A cell of its column, or of `width` when it is given.
    void cell(const FittedText& fitted, const QFont& font, std::size_t column, double top, double width = 0)
    {
        double padding = metrics_.mm(cellPaddingMm);
        text(fitted, font, columns_.left[column] + padding, top + metrics_.mm(linePaddingMm),
             (width > 0 ? width : columns_.width[column]) - 2 * padding);
    }

    void body(const FittedLine& line, double top, int& row)
    {
        const QFont& font = fontOf(*line.line, metrics_);
        QRectF area(0, top, columns_.total, line.height);
        switch (line.line->kind) {
        case LineKind::Row:
            if (row++ % 2 == 1)
                painter_.fillRect(area, QColor(0xF4, 0xF5, 0xF7));
            break;
        case LineKind::GroupCaption:
            row = 0;
            painter_.fillRect(area, QColor(0xEC, 0xEE, 0xF2));
            break;
        case LineKind::Subtotal:
            rule(top, 0.2);
            break;
        case LineKind::Total:
            rule(top, 0.4);
            break;
        case LineKind::Empty:
            break;
        }
        if (line.line->kind == LineKind::GroupCaption || line.line->kind == LineKind::Empty) {
            double padding = metrics_.mm(cellPaddingMm);
            text(line.cells.front(), font, padding, top + metrics_.mm(linePaddingMm),
                 columns_.total - 2 * padding);
            return;
        }
        for (std::size_t i = 0; i < line.cells.size(); ++i)
            cell(line.cells[i], font, i, top, i == 0 ? line.labelWidth : 0);
    }

    void footer(int number, int count)
    {
        // Starts from bodyBottom: the rule comes 1 mm lower and the text 1 mm below the rule. The
        // three quarters of the width must match what fitFrame wrapped the footer to; the page
        // number has the remaining quarter.
        double top = pageHeight_ - frame_.footerHeight + metrics_.mm(1);
        rule(top, 0.2);
        top += metrics_.mm(1);
        text(frame_.footer, metrics_.footer, 0, top, columns_.total * 0.75);
        FittedText page{.lines = {QStringLiteral("Page %1 / %2").arg(number).arg(count)},
                        .alignment = Qt::AlignRight};
        text(page, metrics_.footer, columns_.total * 0.75, top, columns_.total * 0.25);
    }

    void rule(double y, double thicknessMm)
    {
        painter_.save();
        painter_.setPen(QPen(Qt::black, metrics_.mm(thicknessMm)));
        painter_.drawLine(QPointF(0, y), QPointF(columns_.total, y));
        painter_.restore();
    }

    QPainter& painter_;
    const Columns& columns_;
    const PageFrame& frame_;
    const Metrics& metrics_;
    double pageHeight_;
};

} // namespace

// Goes before paintReport, which takes the page size from the device once and fits the whole
// report to it.
void setReportPage(QPagedPaintDevice& device, Orientation orientation)
{
    auto qtOrientation =
        orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qtOrientation,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                     QPageLayout::Millimeter));
}

int paintReport(const ReportBody& body, QPagedPaintDevice& device)
{
    Metrics metrics(device);
    double pageWidth = device.width();
    double pageHeight = device.height();
    auto columns = placeColumns(body, pageWidth);
    auto frame = fitFrame(body, columns, pageHeight, metrics);

    // A line is limited to the page body less a one-line caption, so that it still fits beneath a
    // repeated caption when it moves to a new page.
    double captionHeight = metrics.lineSpacing(metrics.bold) + 2 * metrics.mm(linePaddingMm);
    double room = frame.bodyBottom - frame.bodyTop - captionHeight;
    // Filled completely before pagination, as pages keep pointers into this vector and a
    // reallocation would leave them dangling.
    std::vector<FittedLine> lines;
    lines.reserve(body.lines.size());
    for (const auto& line : body.lines)
        lines.push_back(fitLine(line, body, columns, metrics, room));
    auto pagination = Paginator(body, columns, frame, metrics).run(lines);

    QPainter painter;
    if (!painter.begin(&device))
        throw Error("Impossible de commencer l'impression");
    Painter pages(painter, columns, frame, metrics, pageHeight);
    int count = static_cast<int>(pagination.pages.size());
    for (int i = 0; i < count; ++i) {
        // The device starts on its first page, so a new one is asked for only between pages.
        if (i > 0)
            device.newPage();
        pages.page(pagination.pages[i], i + 1, count);
    }
    painter.end();
    return count;
}

} // namespace drf::report
