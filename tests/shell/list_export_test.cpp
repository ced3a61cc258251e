#include "shell/list_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;

/// The cells of the first sheet as an independent reader sees them, one line a row, cells
/// separated by "|", each as its type and value.
std::string readBack(const fs::path& file, bool withCellTypes = false)
{
    const std::string script = "import openpyxl,sys\n"
                               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "for row in ws.iter_rows():\n"
                               "    print('|'.join((c.data_type + ' ' if sys.argv[2] == '1' else '') + "
                               "type(c.value).__name__ + ':' +"
                               " str(c.value) for c in row))\n";
    const std::string command =
        "/usr/bin/python3 -c \"" + script + "\" '" + file.string() + "' " + (withCellTypes ? "1" : "0");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        output += buffer;
    return output;
}

TEST(ListExport, EachColumnIsWrittenByItsKind)
{
    ListSheet sheet;
    sheet.columns = {{"Code", 0}, {"Montant", 2}, {"Date", 3}, {"Parts", 1}};
    sheet.rows = {
        {" 001 ", "21086,25", "40617", "12"},
        {"Durand & fils", "abc", "", "-3.5"},
    };
    const auto file = fs::temp_directory_path() / "drf-test-export.xlsx";
    writeWorkbook(sheet, file);

    EXPECT_EQ(readBack(file), "str:Code|str:Montant|str:Date|str:Parts\n"
                              "str:001|float:21086.25|datetime:2011-03-15 00:00:00|int:12\n"
                              "str:Durand & fils|NoneType:None|NoneType:None|float:-3.5\n")
        << "an unreadable number leaves its cell empty";
    fs::remove(file);
}

TEST(ListExport, ATextThatLooksLikeAFormulaStaysText)
{
    ListSheet sheet;
    sheet.columns = {{"Nom", 0}};
    sheet.rows = {{"=HYPERLINK(\"http://x\",\"y\")"}, {"+1+2"}, {"@SUM(A1)"}};
    const auto file = fs::temp_directory_path() / "drf-test-export-formula.xlsx";
    writeWorkbook(sheet, file);

    EXPECT_EQ(readBack(file, true), "s str:Nom\n"
                                    "s str:=HYPERLINK(\"http://x\",\"y\")\n"
                                    "s str:+1+2\n"
                                    "s str:@SUM(A1)\n")
        << "a cell of type s is a string; a formula would be of type f";
    fs::remove(file);
}

} // namespace
} // namespace drf::shell
