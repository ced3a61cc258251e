#pragma once
/// The document pane: the documents tree of the `ztab` records of type "RTF", the showing of one
/// document or help page, and the PDF opener.
///
/// A document is a file of the Documentation folder, of a folder named by a folder variable
/// ("%velmdrfd") or of a folder written out, or a text held in the record itself, which is written
/// to "tmp." + its extension in the run's private temporary folder; an extension that would name
/// something outside that folder is refused. A document marked for outside opening goes to the PDF
/// reader or to the desktop's program for its kind. Programs are started with a list of arguments,
/// never through a shell.

#include "base/feedback.h"
#include "platform/program.h"
#include "platform/temporary_folder.h"
#include "shell/settings.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace drf::explorer {
class ExplorerControl;
struct TreeState;
} // namespace drf::explorer

namespace drf::shell {

/// `nivrang`: the depth (1, 2 or 3) of a documents-tree node from its position number.
int nivrang(int rang);

/// The value of a folder variable by its name ("velmdrfd", any case); nothing for another name.
std::optional<std::filesystem::path> folderVariable(const tables::Installation& installation,
                                                    std::string_view name);

/// The file of a document record. A document held in the record is `temporary`'s "tmp." + alias
/// (an `Error` for an alias that could leave that folder); the memo is not written here.
std::filesystem::path documentPath(const tables::Ztab& record, const tables::Installation& installation,
                                   const platform::TemporaryFolder& temporary);

/// Finds the desktop's program for a document: the PDF association, "/n" before the document.
using AssociationLookup =
    std::function<std::optional<platform::ProgramCommand>(const std::filesystem::path&)>;

/// The command that opens `file` in the PDF reader: with "PDFModeAuto" "1" the program that the
/// desktop associates with PDF files, else the existing program "PDFReader"; nothing when neither.
std::optional<platform::ProgramCommand> pdfReaderCommand(const std::filesystem::path& file,
                                                         const PdfSettings& settings,
                                                         const AssociationLookup& associated);

/// `Open_PDF_File`: starts the PDF reader on `file` without waiting, with the "PDF" settings read
/// again from `settingsFile`; "Programme Adobe Acrobat Reader non trouvé" when there is none.
void Open_PDF_File(const std::filesystem::path& file, const std::filesystem::path& settingsFile,
                   Feedback& feedback);

/// The document pane of the main window's explorer.
class Documents
{
public:
    /// `showPane` shows the document pane with its mark and the image that hides it again.
    Documents(explorer::ExplorerControl& control, const tables::Installation& installation,
              const std::filesystem::path& settingsFile, const platform::TemporaryFolder& temporary,
              Feedback& feedback, std::function<void()> showPane);

    /// `trlrtf`: the documents tree in place of the tree, the list hidden, "index.htm" shown.
    void trlrtf(explorer::TreeState& tree, std::string_view treeName, bool expanded);
    /// `BRMEPHTML`: shows or opens the document of the `ztab` record of key `key`.
    void BRMEPHTML(int key);
    /// `open_help`: shows a page of the Documentation folder.
    void open_help(std::string_view page);

private:
    void openOutside(const tables::Ztab& record, const std::filesystem::path& path);

    explorer::ExplorerControl& control_;
    const tables::Installation& installation_;
    std::filesystem::path settingsFile_;
    const platform::TemporaryFolder& temporary_;
    Feedback& feedback_;
    std::function<void()> showPane_;
};

} // namespace drf::shell
