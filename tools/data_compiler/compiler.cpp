/*
 * Builds the installed tables in one pass that stops at the first error. Text rows are gathered
 * into a catalog that starts with an entry for each installed table, name references are checked
 * on that catalog, and only then are table files replaced. The form terms come next because they
 * are computed from the `cerfa` table just written and go into term tables that the same pass
 * created empty. The converted copy is built last, straight from its own sources and outside the
 * catalog. Field values stay text until `setValue` converts them to the type of their field.
 */
#include "data_compiler/compiler.h"

#include "base/error.h"
#include "base/text.h"
#include "computation/cerfa_expansion.h"
#include "data_compiler/references.h"
#include "data_compiler/text_table.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <algorithm>
#include <set>

namespace drf::datac {

namespace {

namespace fs = std::filesystem;
using tables::TableFolder;
using tables::TableSpec;

constexpr TableFolder installedFolders[] = {TableFolder::ModuleData, TableFolder::System};
// These are computed by `writeFormTerms`; `readSources` refuses a text file for any of them, so
// they are still empty when the terms are appended.
constexpr std::string_view termTables[] = {"cerfar", "cerfap", "cerfac"};

bool isTermTable(std::string_view name)
{
    return std::find(std::begin(termTables), std::end(termTables), name) != std::end(termTables);
}

/// The table that a file gives rows to: "codeliste.d2044.txt" gives to `codeliste`.
std::string tableOfFile(const fs::path& file)
{
    // Lower case lets the result match a catalog key whatever the case of the file name. Cutting
    // at the first dot, not the last, gives "codeliste" for both "codeliste.txt" and
    // "codeliste.d2044.txt".
    auto name = toLower(file.filename().string());
    return name.substr(0, name.find('.'));
}

/// Puts a table's files in name order, its own "<table>.txt" first.
void sortTableFiles(const std::string& table, std::vector<fs::path>& files)
{
    // The flag is false for the table's own file, and false sorts before true. Names alone would
    // put "codeliste.d2044.txt" ahead of "codeliste.txt", since "d" comes before "t". File order
    // matters because it becomes the row order of the table.
    auto key = [&](const fs::path& p) {
        auto name = toLower(p.filename().string());
        return std::pair(name != table + ".txt", name);
    };
    std::sort(files.begin(), files.end(),
              [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
}

/// The text files of one installed folder, by table, each table's files in name order.
std::map<std::string, std::vector<fs::path>> sourcesOf(const fs::path& folder)
{
    std::map<std::string, std::vector<fs::path>> sources;
    // A folder that does not exist counts as one without sources: its tables are simply written
    // empty.
    if (!fs::is_directory(folder))
        return sources;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            sources[tableOfFile(entry.path())].push_back(entry.path());
    // Directory iteration has no specified order, so without this sort the row order could differ
    // from one machine to another.
    for (auto& [table, files] : sources)
        sortTableFiles(table, files);
    return sources;
}

/// The index of each named field of `text` in the table's fields.
std::vector<int> fieldMap(const TextTable& text, const TableSpec& description)
{
    // Element i is the position in the table of the i-th field named by the file. For a table with
    // fields table, code, libelle, a file that names "code | table" gives {1, 0}.
    std::vector<int> indexes;
    std::set<int> seen;
    for (const auto& name : text.fields) {
        auto it = std::find_if(description.fields.begin(), description.fields.end(),
                               [&](const xbase::FieldInfo& f) { return equalsNoCase(f.name, name); });
        if (it == description.fields.end())
            throw Error(text.file.string() + " : la table " + description.name + " n'a pas de champ « " +
                        name + " »");
        if (it->autoIncrement)
            throw Error(text.file.string() + " : le champ " + name + " est attribué par la table");
        int index = static_cast<int>(it - description.fields.begin());
        // Comparing positions and not names also catches a repetition that differs only in case,
        // such as "code" and "CODE".
        if (!seen.insert(index).second)
            throw Error(text.file.string() + " : le champ « " + name + " » est nommé deux fois");
        indexes.push_back(index);
    }
    return indexes;
}

void addRows(CompiledTable& table, const TextTable& text)
{
    auto indexes = fieldMap(text, *table.description);
    for (const auto& row : text.rows) {
        // Values start as one empty optional per field of the table, so a field the file does not
        // name stays distinct from one given as an empty text. The place is kept so that later
        // errors can still point to the source line.
        Entry entry{placeOf(text.file, row.line),
                    std::vector<std::optional<std::string>>(table.description->fields.size())};
        // Each row has as many values as the file names fields, which the parser guarantees, so
        // `row.values[i]` exists for each index.
        for (std::size_t i = 0; i < indexes.size(); ++i)
            entry.values[indexes[i]] = row.values[i];
        table.entries.push_back(std::move(entry));
    }
}

Catalog readSources(const fs::path& dataFolder)
{
    Catalog catalog;
    // The catalog keeps pointers to these descriptions, so the container behind
    // `installedTables()` must outlive it. Entering each table here, before any file is read, is
    // what gets a table without sources written.
    for (const auto& description : tables::installedTables())
        catalog[description.name].description = &description;
    for (auto folder : installedFolders) {
        for (const auto& [name, files] : sourcesOf(dataFolder / tables::folderName(folder))) {
            auto it = catalog.find(name);
            // The folder is compared too: a file named after a table of the other installed folder
            // is refused, not silently accepted. `files.front()` is valid because `sourcesOf`
            // creates a list only when it has a file to put in it.
            if (it == catalog.end() || it->second.description->folder != folder)
                throw Error(files.front().string() + " : aucune table « " + name +
                            " » n'est installée dans " + std::string(tables::folderName(folder)));
            if (isTermTable(name))
                throw Error(files.front().string() + " : la table " + name +
                            " est remplie par le développement des formules de cerfa");
            for (const auto& file : files)
                addRows(it->second, readTextTable(file));
        }
    }
    return catalog;
}

std::optional<Date> readDate(const std::string& text)
{
    // The French form is tried first; the `fromDtos` form is read only when that fails.
    if (auto d = Date::parseFrench(text))
        return d;
    return Date::fromDtos(text);
}

bool readLogical(const std::string& text, bool& value)
{
    // An empty text reads as false. On an unreadable text the function returns false and leaves
    // `value` untouched, so the caller must test the result before using it.
    auto upper = toUpper(trim(text));
    if (upper.empty() || upper == "F" || upper == ".F." || upper == "N") {
        value = false;
        return true;
    }
    if (upper == "T" || upper == ".T." || upper == "Y") {
        value = true;
        return true;
    }
    return false;
}

// Errors thrown here name the field but not the source line; `writeTable` adds the line.
void setValue(xbase::RecordBuffer& record, int field, const xbase::FieldInfo& info, const std::string& value)
{
    using xbase::FieldType;
    switch (info.type) {
    case FieldType::Character:
    case FieldType::Varchar:
        record.setText(field, value, xbase::RecordBuffer::TooLong::Refuse);
        return;
    case FieldType::Memo:
        // The parser joins block lines with "\n" alone, whatever the line ends of the source file,
        // so the pair is restored here.
        record.setMemo(field, replaceAll(value, "\n", "\r\n"));
        return;
    case FieldType::Date: {
        auto date = readDate(value);
        if (!date)
            throw Error("champ " + info.name + " : date illisible « " + value + " »");
        record.setDate(field, *date);
        return;
    }
    case FieldType::Logical: {
        bool b = false;
        if (!readLogical(value, b))
            throw Error("champ " + info.name + " : valeur logique illisible « " + value + " »");
        record.setLogical(field, b);
        return;
    }
    default: {
        // An empty text becomes zero without going through `parse`, so a number left blank in a
        // row is not reported as unreadable.
        auto number = value.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(value);
        if (!number)
            throw Error("champ " + info.name + " : nombre illisible « " + value + " »");
        record.setNumber(field, *number);
        return;
    }
    }
}

fs::path folderOf(const fs::path& outputFolder, const TableSpec& description)
{
    return outputFolder / tables::folderName(description.folder);
}

/// Removes the files of an earlier build of the table.
void removeTableFiles(const fs::path& folder, const std::string& name)
{
    if (!fs::is_directory(folder))
        return;
    // The whole stem is compared, without regard to case and whatever the extension. Files that
    // accompany the table under its name go with it, while removing `cerfa` leaves `cerfar` alone.
    for (const auto& entry : fs::directory_iterator(folder))
        if (toLower(entry.path().stem().string()) == name)
            fs::remove(entry.path());
}

xbase::Table createEmpty(const fs::path& outputFolder, const TableSpec& description)
{
    auto folder = folderOf(outputFolder, description);
    // The folder must exist before the table is created, and old files must go first so that none
    // from an earlier build remains beside the new table.
    fs::create_directories(folder);
    removeTableFiles(folder, description.name);
    return tables::createTable(folder, description);
}

void writeTable(const fs::path& outputFolder, const CompiledTable& compiled)
{
    auto table = createEmpty(outputFolder, *compiled.description);
    for (const auto& entry : compiled.entries) {
        auto record = table.blank();
        try {
            // Entry values and description fields share the same index. A field without a value is
            // skipped and keeps what the blank record holds, whereas an empty text still goes
            // through `setValue`.
            for (std::size_t i = 0; i < entry.values.size(); ++i)
                if (entry.values[i])
                    setValue(record, static_cast<int>(i), compiled.description->fields[i], *entry.values[i]);
            table.append(record);
        } catch (const Error& e) {
            throw e.withContext(entry.place);
        }
    }
}

/// The distinct form codes of the lines, in their first order.
std::vector<std::string> formCodes(const std::vector<tables::Cerfa>& lines)
{
    std::vector<std::string> codes;
    for (const auto& line : lines) {
        // Trailing blanks are dropped before comparing, so codes that differ only in padding count
        // as one form and are expanded once.
        std::string code(trimRight(line.cerfa));
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

template <class Row>
void appendTerms(const fs::path& outputFolder, std::string_view name, const std::vector<Row>& rows)
{
    // The result is dereferenced unchecked, so `name` must be an installed table. The table must
    // also have been created already: rows are added to it, not replaced.
    const auto* description = tables::findTable(tables::installedTables(), name);
    auto table = xbase::Table::open(folderOf(outputFolder, *description) / (description->name + ".dbf"),
                                    xbase::OpenMode::Exclusive);
    tables::appendAll<Row>(table, rows);
}

/// Fills the three term tables with the expansion of every form of `cerfa`.
void writeFormTerms(const fs::path& outputFolder, const Catalog& catalog)
{
    const auto& cerfa = catalog.at("cerfa");
    // The lines are read back from the written table, which supplies them as typed rows, so this
    // must follow the writing of `cerfa`.
    auto lines = tables::readFile<tables::Cerfa>(folderOf(outputFolder, *cerfa.description) / "cerfa.dbf");
    CerfaTerms terms;
    for (const auto& code : formCodes(lines)) {
        auto expanded = expandFormulas(code, lines);
        terms.cerfar.insert(terms.cerfar.end(), expanded.cerfar.begin(), expanded.cerfar.end());
        terms.cerfap.insert(terms.cerfap.end(), expanded.cerfap.begin(), expanded.cerfap.end());
        terms.cerfac.insert(terms.cerfac.end(), expanded.cerfac.begin(), expanded.cerfac.end());
    }
    // Terms of all forms are gathered and checked before the first append, so a bad formula stops
    // the build with the term tables still empty.
    checkFormTerms(catalog, lines, terms);
    appendTerms(outputFolder, "cerfar", terms.cerfar);
    appendTerms(outputFolder, "cerfap", terms.cerfap);
    appendTerms(outputFolder, "cerfac", terms.cerfac);
}

/// The module's copy of a release-3.5 host: every table of its Data folder empty, its deletion
/// rules in its System folder, and the empty snapshot folder Conversion/DATA.
void writeConvertedCopy(const fs::path& dataFolder, const fs::path& outputFolder)
{
    for (const auto& description : tables::convertedCopyTables()) {
        CompiledTable compiled{&description, {}};
        // Files are looked up by table name, so a file here that matches no table of the copy is
        // passed over, unlike in `readSources`. These rows do not go through `checkReferences`
        // either.
        auto sources = sourcesOf(dataFolder / tables::folderName(description.folder));
        if (auto files = sources.find(description.name); files != sources.end())
            for (const auto& file : files->second)
                addRows(compiled, readTextTable(file));
        writeTable(outputFolder, compiled);
    }
    fs::create_directories(outputFolder / "Conversion" / "DATA");
}

} // namespace

void compileData(const fs::path& dataFolder, const fs::path& outputFolder)
{
    auto catalog = readSources(dataFolder);
    // This must precede the loop below: a dangling name then stops the build before any table of
    // an earlier build is removed. Values that do not fit their field are found only during
    // writing, when some tables may already have been replaced.
    checkReferences(catalog);
    for (const auto& [name, compiled] : catalog)
        writeTable(outputFolder, compiled);
    writeFormTerms(outputFolder, catalog);
    writeConvertedCopy(dataFolder, outputFolder);
}

} // namespace drf::datac
