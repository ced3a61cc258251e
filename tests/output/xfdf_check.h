#pragma once
/// Independent readers of the XFDF files in tests: xmllint says whether a file is well formed, and
/// pdftk fills a small PDF form made here with the file's field names and reads the values back.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace drf::testing {

/// A fresh empty folder, removed when the value goes.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        auto base = std::filesystem::temp_directory_path();
        for (int n = 0;; ++n) {
            path_ = base / ("drf-output-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

/// True when xmllint reads the file without complaint.
inline bool wellFormed(const std::filesystem::path& file)
{
    return run("xmllint --noout '" + file.string() + "'") == 0;
}

/// A one-page PDF with an AcroForm text field for each name.
inline void writePdfForm(const std::filesystem::path& file, const std::vector<std::string>& names)
{
    std::vector<std::string> objects;
    std::string kids;
    int first = 5;
    for (std::size_t i = 0; i < names.size(); ++i)
        kids += std::to_string(first + static_cast<int>(i)) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + kids +
                      "] /NeedAppearances true /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Annots [" + kids + "] >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < names.size(); ++i) {
        int y = 800 - static_cast<int>(i % 70) * 11;
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + names[i] + ") /Rect [20 " +
                          std::to_string(y) + " 300 " + std::to_string(y + 10) +
                          "] /P 3 0 R /F 4 /DA (/Helv 0 Tf 0 g) >>");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    auto xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(file, std::ios::binary) << pdf;
}

/// The distinct field names of an XFDF file, in order of first appearance.
inline std::vector<std::string> fieldNames(const std::string& xfdf)
{
    std::vector<std::string> names;
    const std::string open = "<field name=\"";
    for (auto at = xfdf.find(open); at != std::string::npos; at = xfdf.find(open, at + 1)) {
        auto start = at + open.size();
        auto name = xfdf.substr(start, xfdf.find('"', start) - start);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

/// Fills a form made for the file's fields with pdftk and returns each field's value as pdftk
/// reads it back (UTF-8); empty when pdftk fails.
inline std::map<std::string, std::string> filledValues(const std::filesystem::path& xfdf)
{
    auto folder = xfdf.parent_path();
    auto form = folder / "form.pdf";
    auto filled = folder / "filled.pdf";
    auto dump = folder / "fields.txt";
    writePdfForm(form, fieldNames(readFile(xfdf)));
    std::map<std::string, std::string> values;
    if (run("pdftk '" + form.string() + "' fill_form '" + xfdf.string() + "' output '" + filled.string() +
            "'") != 0)
        return values;
    if (run("pdftk '" + filled.string() + "' dump_data_fields_utf8 output '" + dump.string() + "'") != 0)
        return values;
    std::istringstream lines(readFile(dump));
    std::string line, name;
    while (std::getline(lines, line)) {
        if (line.rfind("FieldName: ", 0) == 0)
            name = line.substr(11);
        else if (line.rfind("FieldValue: ", 0) == 0)
            values[name] = line.substr(12);
    }
    return values;
}

} // namespace drf::testing
