#include "data_compiler/compiler.h"

#include "base/error.h"
#include "tables/layouts.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

using namespace drf;
using namespace drf::literals;
using namespace drf::tables;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

/// A data folder and an output folder of one test.
class DataFolders
{
public:
    // The random suffix keeps tests that run at the same time out of each other's folders. The
    // regroup file is written for every test because codes used elsewhere are checked against it:
    // 101 and 320 exist, whereas 104 and 999 in later tests do not.
    DataFolders()
        : root_(fs::temp_directory_path() / ("drf-datac-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(root_ / "data" / "Datadrf");
        fs::create_directories(root_ / "data" / "Systemdrf");
        write("Datadrf/regroup.txt", "fields: code | nom\n101 | Loyers\n320 | Travaux\n");
    }
    ~DataFolders() { fs::remove_all(root_); }

    void write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps line ends as given on every platform. The stream is a temporary, so
        // the file is flushed and closed at the end of this statement, before any compilation
        // reads it.
        std::ofstream(root_ / "data" / name, std::ios::binary) << text;
    }
    void compile() { datac::compileData(root_ / "data", root_ / "out"); }
    /// The message of the compilation's error; empty when it succeeds.
    std::string compileError()
    {
        // Only Error is turned into text; another exception fails the test. As success gives an
        // empty string, a check for an expected fragment also fails when the faulty input was
        // accepted.
        try {
            compile();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
    fs::path output(const std::string& name) const { return root_ / "out" / name; }

private:
    fs::path root_;
};

} // namespace

TEST(DataCompiler, WritesEveryInstalledTableFromItsTextFiles)
{
    DataFolders folders;
    folders.write("Systemdrf/codeliste.txt", "fields: table | code | vali | charac\nMONET | 1 | 0 | €\n");
    // A second file with an infix in its name adds rows to the same table, after those of the main
    // file, and has its own header with the columns in another order.
    folders.write("Systemdrf/codeliste.d2044.txt", "fields: code | table | vali\n100 | D2044 | 12\n");
    // "<<" opens a value of several lines that a line ">>" closes. The lines are joined with CR
    // LF, with none after the last, as the expected memo shows.
    folders.write("Systemdrf/ztab.txt", "fields: type | bname | alias | memo\n"
                                        "LVL | Lots | Lots | <<\n[GLOBAL]\nligne 2\n>>\n"
                                        "LVB | Tous | Tous |\n");
    folders.compile();

    auto codes = readFile<Codeliste>(folders.output("Systemdrf/codeliste.dbf"));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].charac, "€") << "the table's own file first";
    EXPECT_EQ(codes[1].table, "D2044");
    EXPECT_EQ(codes[1].vali, 12_dec);
    auto elements = readFile<Ztab>(folders.output("Systemdrf/ztab.dbf"));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].memo, "[GLOBAL]\r\nligne 2");
    EXPECT_TRUE(readFile<Foncier>(folders.output("Datadrf/foncier.dbf")).empty()) << "written empty";
}

TEST(DataCompiler, RefusesAFaultyValueWithItsFileAndLine)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Systemdrf/ztab.txt", "fields: type | alias\n\nLBL | Une légende bien trop longue\n",
         "ztab.txt, ligne 3"},
        {"Systemdrf/codeliste.txt", "fields: table | code\nAUTOC | un\n", "codeliste.txt, ligne 2"},
        {"Systemdrf/codeliste.txt", "fields: table | code\nAUTOC | 12345678\n", "codeliste.txt, ligne 2"},
        {"Systemdrf/codeliste.txt", "fields: code_fic | table\n1 | AUTOC\n", "code_fic"},
        {"Systemdrf/codeliste.txt", "fields: table | couleur\nAUTOC | bleu\n", "couleur"},
        {"Systemdrf/foncier.txt", "fields: propr\n1\n", "foncier"},
        {"Datadrf/cerfar.txt", "fields: cerfa\n2044\n", "cerfar"},
    };
    for (const auto& c : cases) {
        DataFolders folders;
        folders.write(c.file, c.text);
        EXPECT_THAT(folders.compileError(), HasSubstr(c.expected)) << c.text;
    }
}

TEST(DataCompiler, RefusesACommandTooLongForItsField)
{
    DataFolders folders;
    folders.write("Systemdrf/ztab.txt",
                  "fields: type | bname | filtre\nLBL | x | " + std::string(129, 'x') + "\n");
    // The compiler must report the line of the text as well as the field, so the length has to be
    // checked while the source position is still known.
    auto error = folders.compileError();
    EXPECT_THAT(error, HasSubstr("ztab.txt, ligne 2"));
    EXPECT_THAT(error, HasSubstr("FILTRE"));
}

TEST(DataCompiler, RefusesANameThatRefersToNothing)
{
    struct Case
    {
        const char* file;
        std::string text;
        const char* expected;
    };
    const std::string lists =
        "fields: type | bname | fieldsname | filtre\nLVL | Lots | |\nLVL | Locataires | |\n";
    // Lists of names are split at commas and trimmed, so " Locataires " is found and only "Baux"
    // is reported. In the second case "Tous" is defined one line earlier and "Autres" nowhere. The
    // DRF03 values must be regroup codes: 101 is one, 104 is not. The tmenu case writes no
    // ztab.txt, so nothing defines "Lots".
    const Case cases[] = {
        {"Systemdrf/ztab.txt", lists + "LVB | Tous | Lots, Locataires ,Baux |\n",
         "ztab.txt, ligne 4 : « Baux »"},
        {"Systemdrf/ztab.txt", lists + "LVB | Tous | Lots |\nTRB | Arbre | | Tous,Autres\n",
         "ligne 5 : « Autres »"},
        {"Systemdrf/codeliste.txt", "fields: table | code | vali\nDRF03 | 1 | 101\nDRF03 | 2 | 104\n",
         "codeliste.txt, ligne 3 : « 104 »"},
        {"Systemdrf/tmenu.txt", "fields: nomform | type | nbar\nLots | b01 | 1\n",
         "tmenu.txt, ligne 2 : « Lots »"},
        {"Systemdrf/ztips.txt", "fields: liste | classe\nDéclaration | x\n", "ztips.txt, ligne 2"},
    };
    for (const auto& c : cases) {
        DataFolders folders;
        folders.write(c.file, c.text);
        EXPECT_THAT(folders.compileError(), HasSubstr(c.expected)) << c.text;
    }
}

TEST(DataCompiler, ExpandsTheFormulasIntoTheTermTablesAndChecksWhatTheyName)
{
    const std::string header = "fields: cerfa | ordre | type | rub | texte | calcul\n";
    // An R line names regroup codes and a C line names other lines by ordre, each with an optional
    // suffix. The R lines give three cerfar rows, 101 with 0, 101 with 6, and 320, the suffix
    // going to crl. The C line gives two cerfac rows, with the suffix in sens.
    const std::string lines = header + "2044 | 00010 | R | 211 | Loyers | 101-0,101-6\n"
                                       "2044 | 00020 | R | 224 | Travaux | 320\n"
                                       "2044 | 00030 | C | 261 | Résultat | 00010-0,00020-1\n";
    {
        DataFolders folders;
        folders.write("Datadrf/cerfa.txt", lines);
        folders.compile();
        auto codes = readFile<Cerfar>(folders.output("Datadrf/cerfar.dbf"));
        ASSERT_EQ(codes.size(), 3u);
        EXPECT_EQ(codes[1].crl, 6);
        auto terms = readFile<CerfaTerm>(folders.output("Datadrf/cerfac.dbf"));
        ASSERT_EQ(terms.size(), 2u);
        EXPECT_EQ(terms[1].cordre, "00020");
        EXPECT_EQ(terms[1].sens, 1);
    }
    {
        DataFolders folders;
        folders.write("Datadrf/cerfa.txt", lines + "2044 | 00040 | C | 263 | Total | 00030,00099-1\n");
        EXPECT_THAT(folders.compileError(), HasSubstr("cerfa.txt, ligne 5"));
    }
    {
        DataFolders folders;
        // 101 is in the regroup file and 999 is not, so the message must single out the unknown
        // code.
        folders.write("Datadrf/cerfa.txt", header + "2044 | 00010 | R | 211 | Loyers | 101,999\n");
        auto error = folders.compileError();
        EXPECT_THAT(error, HasSubstr("cerfa.txt, ligne 2"));
        EXPECT_THAT(error, HasSubstr("999"));
    }
}
