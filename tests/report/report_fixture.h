#pragma once
/// Reports printed to PDF in an application without a screen, and read back by an independent
/// reader (pdftotext, pdfinfo) so that a test sees what a reader of the paper would see.

#include "base/error.h"
#include "platform/temporary_folder.h"
#include "report/report_variables.h"
#include "report/run_report.h"
#include "script/cursor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace drf::report::testing {

/// The standard output of a command; the test fails when it does not succeed.
inline std::string commandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (auto read = fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe.release()), 0) << command;
    return output;
}

class ReportTest : public ::testing::Test
{
protected:
    /// Writes a layout file into the test's REPORTS folder.
    void writeLayout(const std::string& name, const std::string& text)
    {
        std::ofstream(folder.path() / (name + ".layout"), std::ios::binary) << text;
    }

    /// Runs the layout to a PDF and returns the file.
    std::filesystem::path toPdf(const std::string& name, const Cursor& cursor)
    {
        auto file = folder.path() / (name + ".pdf");
        pages = runReport(folder.path(), name, cursor, variables, Pdf{file});
        return file;
    }

    /// The text of the PDF, pages separated by form feeds, in reading layout.
    static std::string text(const std::filesystem::path& pdf)
    {
        return commandOutput("pdftotext -layout '" + pdf.string() + "' -");
    }

    /// The text of each page.
    static std::vector<std::string> pageTexts(const std::filesystem::path& pdf)
    {
        std::vector<std::string> result;
        auto all = text(pdf);
        std::size_t start = 0;
        for (auto feed = all.find('\f'); feed != std::string::npos; feed = all.find('\f', start)) {
            result.push_back(all.substr(start, feed - start));
            start = feed + 1;
        }
        return result;
    }

    platform::TemporaryFolder folder;
    ReportVariables variables;
    int pages = 0;
};

} // namespace drf::report::testing
