#include "shell/list_export.h"

#include "base/decimal.h"
#include "base/error.h"
#include "base/text.h"
#include "explorer/explorer_control.h"
#include "platform/program.h"

#include <xlsxwriter.h>

#include <memory>

namespace drf::shell {

namespace {

struct WorkbookCloser
{
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, int kind, const std::string& text,
               lxw_format* dateFormat)
{
    const auto cell = trim(text);
    switch (static_cast<ColumnKind>(kind)) {
    case ColumnKind::Text:
        worksheet_write_string(sheet, row, column, std::string(cell).c_str(), nullptr);
        return;
    case ColumnKind::Number:
    case ColumnKind::Amount:
    case ColumnKind::Date:
        if (const auto number = Decimal::parseLocal(cell))
            worksheet_write_number(sheet, row, column, number->toDouble(),
                                   static_cast<ColumnKind>(kind) == ColumnKind::Date ? dateFormat : nullptr);
        return;
    }
}

} // namespace

ListSheet listOnDisplay(const explorer::ExplorerControl& control)
{
    ListSheet sheet;
    for (int column = 1; column <= control.lvcolumncount(); ++column)
        sheet.columns.push_back(
            {control.lvcolumntext(column).toStdString(), control.lvcolumndatatype(column)});
    for (int row = 0; row < control.lvlistcount(); ++row) {
        auto& cells = sheet.rows.emplace_back();
        for (int column = 1; column <= control.lvcolumncount(); ++column)
            cells.push_back(control.lvcelltext(row, column).toStdString());
    }
    return sheet;
}

void writeWorkbook(const ListSheet& sheet, const std::filesystem::path& file)
{
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(file.string().c_str()));
    if (workbook == nullptr)
        throw Error("Impossible de créer le classeur " + file.string());
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), nullptr);
    lxw_format* dateFormat = workbook_add_format(workbook.get());
    // The built-in short date, which the spreadsheet shows in the user's own date order.
    format_set_num_format_index(dateFormat, 14);
    for (std::size_t column = 0; column < sheet.columns.size(); ++column)
        worksheet_write_string(worksheet, 0, static_cast<lxw_col_t>(column),
                               sheet.columns[column].title.c_str(), nullptr);
    for (std::size_t row = 0; row < sheet.rows.size(); ++row)
        for (std::size_t column = 0; column < sheet.columns.size() && column < sheet.rows[row].size();
             ++column)
            writeCell(worksheet, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column),
                      sheet.columns[column].kind, sheet.rows[row][column], dateFormat);
    if (workbook_close(workbook.release()) != LXW_NO_ERROR)
        throw Error("Impossible d'écrire le classeur " + file.string());
}

void exportlist(const explorer::ExplorerControl& control, const std::filesystem::path& folder,
                Feedback& feedback)
{
    const auto file = folder / "liste.xlsx";
    writeWorkbook(listOnDisplay(control), file);
    if (platform::openDocument(file, {.extension = "xlsx"}))
        return;
    feedback.monmessage("Aucun tableur n'ouvre les classeurs sur ce poste ; la liste est enregistrée dans " +
                        file.string());
}

} // namespace drf::shell
