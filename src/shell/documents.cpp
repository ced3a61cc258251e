/*
 * Lists the document models in the tree and opens the chosen document, either in the browser pane
 * or in an outside program. `trlrtf` fills the tree from the "RTF" records and stores each
 * record's `code_fic` on its node; `BRMEPHTML` finds a record by that same number. `documentPath`
 * turns the record into a file path, and an empty `modele` keeps the document in the pane while
 * any other value sends it to `openOutside`. Problems the user can meet there, such as a missing
 * file or reader, go through `feedback_`; an unknown folder variable or a failed memo write throws
 * `Error`.
 */
#include "shell/documents.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/window_state.h"
#include "platform/path.h"
#include "shell/navigation.h"
#include "tables/layouts.h"

#include <algorithm>
#include <fstream>

namespace drf::shell {

namespace {

constexpr int documentsColumnWidth = 300;

std::filesystem::path fromUtf8(std::string_view text)
{
    // Built from `char8_t` so that the bytes are read as UTF-8; on Windows a path made from plain
    // `char` would be read in the active code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

QString qpath(const std::filesystem::path& path)
{
    const auto text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The overload with an error code does not throw on a file system error: a path that cannot be
    // examined simply counts as no file.
    return std::filesystem::is_regular_file(path, error);
}

void writeMemo(const std::filesystem::path& path, std::string_view memo)
{
    // Binary mode keeps the memo's line ends as stored, and truncation removes what a longer
    // earlier memo left.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(memo.data(), static_cast<std::streamsize>(memo.size()));
    // A file that could not be opened is caught here too, as the stream is then already in a
    // failed state and `write` does nothing.
    if (!out)
        throw Error("Impossible d'écrire le fichier " + path.string());
}

} // namespace

// Gives the tree level, 1 to 3, from the last four digits of `rang`, read as two pairs. 10000 ends
// in 0000 and gives 1; 10200 and 10003 each have one pair at zero and give 2; 10203 has none and
// gives 3.
int nivrang(int rang)
{
    const int lastFour = rang % 10000;
    const int lastTwo = rang % 100;
    const int middleTwo = (rang / 100) % 100;
    if (lastFour == 0)
        return 1;
    if (lastTwo == 0 || middleTwo == 0)
        return 2;
    return 3;
}

// The name is trimmed and compared without regard to case. An unknown name gives nothing, which
// differs from a known folder whose path is empty.
std::optional<std::filesystem::path> folderVariable(const tables::Installation& installation,
                                                    std::string_view name)
{
    const std::pair<std::string_view, const std::filesystem::path*> folders[] = {
        {"velmdrf", &installation.velmdrf},     {"velmdrfd", &installation.velmdrfd},
        {"velmdrfs", &installation.velmdrfs},   {"velmdoc", &installation.velmdoc},
        {"vpathinit", &installation.vpathinit}, {"velmdata", &installation.velmdata},
        {"velmsys", &installation.velmsys},     {"velmdrfc", &installation.velmdrfc},
        {"velmtmp", &installation.velmtmp},
    };
    for (const auto& [folderName, folder] : folders)
        if (equalsNoCase(folderName, trim(name)))
            return *folder;
    return std::nullopt;
}

// The cases go from the least information to the most. Without a table name the document is a
// temporary file named after `alias`; without a directory it lies in `velmdoc`; "%velmdata" with
// table "notice.htm" gives notice.htm inside `velmdata`; any other directory is taken literally.
std::filesystem::path documentPath(const tables::Ztab& record, const tables::Installation& installation,
                                   const platform::TemporaryFolder& temporary)
{
    const auto table = trim(record.table);
    const auto directory = trim(record.directory);
    if (table.empty())
        return temporary.tmpFile(trim(record.alias));
    if (directory.empty())
        return installation.velmdoc / fromUtf8(table);
    if (directory.starts_with('%')) {
        // All that follows the percent sign is the variable's name, so a subfolder after it makes
        // the name unknown and throws.
        const auto folder = folderVariable(installation, directory.substr(1));
        if (!folder)
            throw Error("Variable de dossier inconnue : " + std::string(directory.substr(1)));
        return *folder / fromUtf8(table);
    }
    // Backslashes become slashes so that the directory splits into folders on every platform. A
    // relative directory is resolved against the current one.
    return fromUtf8(replaceAll(directory, "\\", "/")) / fromUtf8(table);
}

std::optional<platform::ProgramCommand> pdfReaderCommand(const std::filesystem::path& file,
                                                         const PdfSettings& settings,
                                                         const AssociationLookup& associated)
{
    // The two modes do not back each other up: a configured reader that is missing gives nothing,
    // even if the system has an association for PDF files.
    if (settings.pdfModeAuto)
        return associated ? associated(file) : std::nullopt;
    const auto reader = fromUtf8(trim(settings.pdfReader));
    if (reader.empty() || !isFile(reader))
        return std::nullopt;
    return platform::ProgramCommand{reader, {file.string()}};
}

void Open_PDF_File(const std::filesystem::path& file, const std::filesystem::path& settingsFile,
                   Feedback& feedback)
{
    const auto lookup = [](const std::filesystem::path& document) {
        return platform::associatedCommand(
            document, {.extension = "pdf", .registeredApplication = "Acrobat.exe", .windowsOptions = {"/n"}});
    };
    // The settings are read from the file at each call, so a reader changed in between is used at
    // the next opening.
    const auto command = pdfReaderCommand(file, readPdfSettings(settingsFile), lookup);
    if (!command) {
        feedback.monmessage("Programme Adobe Acrobat Reader non trouvé");
        return;
    }
    platform::startProgram(*command);
}

Documents::Documents(explorer::ExplorerControl& control, const tables::Installation& installation,
                     const std::filesystem::path& settingsFile, const platform::TemporaryFolder& temporary,
                     Feedback& feedback, std::function<void()> showPane)
    : control_(control)
    , installation_(installation)
    , settingsFile_(settingsFile)
    , temporary_(temporary)
    , feedback_(feedback)
    , showPane_(std::move(showPane))
{}

void Documents::trlrtf(explorer::TreeState& tree, std::string_view treeName, bool expanded)
{
    tree.trtabname = std::string(treeName);
    control_.trclearnodes();
    control_.trclearcolumns();
    // The titles need a column of their own to be drawn in.
    control_.traddcolumn({}, documentsColumnWidth);
    control_.setTrdisplay(true);
    control_.setTrvisible(true);
    control_.setTrpicturetype(3);
    control_.setTrtabstext({});
    control_.setTrtabsamount(0);
    control_.setTrtabstype(0);
    control_.setTrtitletext("Liste des modèles");
    control_.lvclearlist();
    control_.lvclearcolumns();
    control_.setLvtitletext({});
    control_.setLvdisplay(false);
    control_.setBrposition(1);
    // `showPane_` may be empty, hence the test here and in the other methods; the pane is shown
    // before the browser navigates.
    if (showPane_)
        showPane_();
    control_.brnavigateto(qpath(installation_.velmdoc / "index.htm"));

    auto records = ztabRecords(installation_, "RTF");
    // Ascending `rang` puts a heading before what it covers, as in 10000, 10200, 10203 with levels
    // 1, 2, 3. The stable sort keeps records of equal `rang` in the order they were read.
    std::stable_sort(records.begin(), records.end(),
                     [](const tables::Ztab& a, const tables::Ztab& b) { return a.rang < b.rang; });
    for (const auto& record : records) {
        const int node = control_.traddnode(QString::fromStdString(record.title), 0, nivrang(record.rang));
        control_.setTrnodedata(node, record.code_fic);
        if (expanded)
            control_.setTrnodeexpanded(node, true);
    }
}

void Documents::BRMEPHTML(int key)
{
    if (showPane_)
        showPane_();
    // Looked up without regard to case for file systems that tell "ZTAB.DBF" from "ztab.dbf"; if
    // nothing is found, the plain name is tried.
    const auto path = platform::findNoCase(installation_.velmdrfs, "ztab.dbf");
    std::optional<tables::Ztab> record;
    // The loop runs to the end, so the last record wins if several share the key.
    for (auto& row : tables::readFile<tables::Ztab>(path.value_or(installation_.velmdrfs / "ztab.dbf")))
        if (row.code_fic == key)
            record = std::move(row);
    // An unknown key ends quietly, with the pane already shown but its page unchanged.
    if (!record)
        return;
    const auto file = documentPath(*record, installation_, temporary_);
    // A record without a table name carries its document in the memo. It has to be written before
    // the test below, which would otherwise not find the file.
    if (trim(record->table).empty())
        writeMemo(file, record->memo);
    if (!isFile(file)) {
        feedback_.monmessage("(MSG801) - Fichier non trouvé : " + file.string());
        return;
    }
    if (trim(record->modele).empty())
        control_.brnavigateto(qpath(file));
    else
        openOutside(*record, file);
}

void Documents::openOutside(const tables::Ztab& record, const std::filesystem::path& path)
{
    const auto kind = trim(record.alias);
    // Compared in upper case and without surrounding blanks; `toLower` below turns the same value
    // into the file extension, "DOC" into "doc".
    if (kind == "PDF") {
        Open_PDF_File(path, settingsFile_, feedback_);
    } else if (kind == "DOC" || kind == "RTF") {
        if (!platform::openDocument(path, {.extension = toLower(kind)}))
            feedback_.monmessage("Traitement de texte non trouvé");
    }
}

// `page` is relative to `velmdoc`. Unlike `BRMEPHTML`, this does not test that the file exists
// before navigating.
void Documents::open_help(std::string_view page)
{
    if (showPane_)
        showPane_();
    control_.brnavigateto(qpath(installation_.velmdoc / fromUtf8(page)));
}

} // namespace drf::shell
