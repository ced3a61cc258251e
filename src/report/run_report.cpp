/*
 * Turns a layout and a cursor into drawn pages in one fixed order: load the layout, check that it
 * names this cursor, evaluate the whole body, then send that body to a PDF, a preview or a
 * printer. Both public entries end in `run`, which picks the output by the variant's type. The
 * outputs share an already evaluated `PreparedReport` and never read the cursor, so a change to
 * the rows can't alter a page being drawn. Errors leave as exceptions.
 */
#include "report/run_report.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"
#include "report/layout.h"
#include "report/renderer.h"
#include "script/cursor.h"
#include "script/workspace.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <optional>

namespace drf::report {
namespace {

// Names compare case-blind, so a layout for "Ventes" accepts a cursor named "VENTES".
void checkCursor(const Layout& layout, const Cursor& cursor)
{
    if (!equalsNoCase(layout.cursor, cursor.name()))
        throw Error("Mise en page « " + layout.name + " » : elle imprime le curseur " + layout.cursor +
                    ", pas " + cursor.name());
}

/// What a report needs to be drawn, however it is output.
struct PreparedReport
{
    std::string title; ///< what the reader calls the report: its first heading that is not blank
    Orientation orientation;
    ReportBody body;
};

/// The report's first heading that is not blank, as the reader sees it at the top of the page;
/// the layout's name only when every heading is blank.
std::string reportTitle(const ReportBody& body, std::string_view layoutName)
{
    // With headings "", "  " and "Ventes", the first two trim to nothing and the title is
    // "Ventes".
    for (const auto& heading : body.headings)
        if (auto title = trim(heading); !title.empty())
            return std::string(title);
    return std::string(layoutName);
}

int toPdf(const PreparedReport& report, const std::filesystem::path& file)
{
    QPdfWriter writer(QString::fromStdString(platform::toUtf8(file)));
    writer.setTitle(QString::fromStdString(report.title));
    writer.setCreator(QStringLiteral("Module DRF"));
    setReportPage(writer, report.orientation);
    try {
        // A drawing error gets the file's path added, since the painter only knows the device it
        // draws on.
        return paintReport(report.body, writer);
    } catch (const Error& error) {
        throw error.withContext(platform::toUtf8(file));
    }
}

int toPreview(const PreparedReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(report.title));
    setReportPage(printer, report.orientation);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Aperçu avant impression - ") +
                          QString::fromStdString(report.title));
    // The dialog may ask for painting several times, for instance when its page setup changes or
    // when it prints; each pass overwrites `pages`, so the count returned is that of the last
    // successful drawing.
    int pages = 0;
    std::optional<Error> failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // Qt doesn't support exceptions thrown through its signal delivery, so an error is stored
        // here and thrown again once `exec` has returned.
        try {
            pages = paintReport(report.body, *target);
        } catch (const Error& error) {
            failure = error;
        }
    });
    dialog.exec();
    if (failure)
        throw *failure;
    return pages;
}

int toPrinter(const PreparedReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(report.title));
    setReportPage(printer, report.orientation);
    QPrintDialog dialog(&printer, parent);
    // Cancelling returns before anything is painted, which gives the caller its count of 0.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return paintReport(report.body, printer);
}

// Takes the layout by value because `evaluateReport` needs one it can modify.
int run(Layout layout, std::string_view layoutName, const Cursor& cursor, Scope& variables,
        const ReportOutput& output, QWidget* parent)
{
    checkCursor(layout, cursor);
    auto body = evaluateReport(layout, cursor, variables);
    // Braced initializers run from left to right, so the title is read from `body` before the last
    // one moves it away. Keep `title` ahead of `body` in the struct.
    PreparedReport report{
        .title = reportTitle(body, layoutName), .orientation = layout.orientation, .body = std::move(body)};
    return std::visit(
        [&](const auto& target) {
            using Target = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<Target, Pdf>)
                return toPdf(report, target.file);
            else if constexpr (std::is_same_v<Target, Preview>)
                return toPreview(report, parent);
            else
                return toPrinter(report, parent);
        },
        output);
}

} // namespace

int runReport(const std::filesystem::path& reports, std::string_view layoutName, const Cursor& cursor,
              Scope& variables, const ReportOutput& output, QWidget* parent)
{
    return run(loadLayout(reports, layoutName), layoutName, cursor, variables, output, parent);
}

int runReport(const std::filesystem::path& reports, std::string_view layoutName, const Workspace& workspace,
              Scope& variables, const ReportOutput& output, QWidget* parent)
{
    // The layout has to be loaded first: it alone says which cursor to fetch from the workspace.
    auto layout = loadLayout(reports, layoutName);
    auto cursor = workspace.cursor(layout.cursor);
    if (cursor == nullptr)
        throw Error("Mise en page « " + layout.name + " » : le curseur " + layout.cursor +
                    " qu'elle imprime n'existe pas");
    return run(std::move(layout), layoutName, *cursor, variables, output, parent);
}

} // namespace drf::report
