#pragma once
/// The installation's settings file `drf.ini`, in the module folder, read once at start and partly
/// written back at exit.
///
/// Reading: every entry has a default, kept when the file, the section or the key is missing and
/// also when the value cannot be read (a date that is no date, a position of fewer than four whole
/// numbers), so that a hand-edited file never stops the program. Section and key names are compared
/// without regard to case, and the fiscal period of "FONCIER", when present, wins over the one of
/// "FONCIER2003".
///
/// Writing, at exit: only the window position, the documentation entries and the fiscal period
/// (under "FONCIER2003"), each in its place; every other line of the file, comments included, keeps
/// its bytes and its order. The stored height is the window's height less 20, which the next start
/// takes as it stands. A file that cannot be written is left as it was and nothing is reported.

#include "base/date.h"
#include "explorer/window_state.h"
#include "platform/ini_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drf::shell {

/// `ficinit`: the settings file's name, in the module folder.
inline constexpr std::string_view settingsFileName = "drf.ini";

/// The main window's place on the screen, in pixels ("WINDOW" "Position": top,left,height,width).
using explorer::DeclarationSettings;

struct WindowPosition
{
    int top = 0;
    int left = 0;
    int height = 540;
    int width = 720;

    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

/// The documentation entries, read and written back as they are.
struct DocumentationSettings
{
    bool docafficher = true;
    bool docpagedroite = true;
    bool docpleinepage = false;
    std::string docpageinitiale = "accueil.html";

    friend bool operator==(const DocumentationSettings&, const DocumentationSettings&) = default;
};

/// How PDF files are opened ("PDF" section).
struct PdfSettings
{
    bool pdfModeAuto = false; ///< "PDFModeAuto" "1": the program that the desktop opens PDF files with
    std::string pdfReader;    ///< "PDFReader": the reader's path otherwise

    friend bool operator==(const PdfSettings&, const PdfSettings&) = default;
};

struct Settings
{
    WindowPosition position;
    DeclarationSettings declaration;
    DocumentationSettings documentation;
    std::string modemenu = "V40";           ///< menu mode at start: "SYSTEM" asks for the system password
    std::string ficcouleurs = "defaut.ini"; ///< colour style file of the record forms
    std::string vPathInit;                  ///< host folder chosen by the user, with its trailing backslash
    PdfSettings pdf;
    /// The installation's master password of system mode ("INITIALISATION" "MotDePasse"), accepted
    /// whatever the challenge key; none without the entry.
    std::optional<int> masterPassword;

    friend bool operator==(const Settings&, const Settings&) = default;
};

/// The settings file of the module folder, whatever the case of its name ("DRF.INI").
std::filesystem::path settingsFile(const std::filesystem::path& moduleFolder);

/// `readini` and the main window's start chain: every entry of `ini`, or its default.
Settings readSettings(const platform::IniFile& ini);
/// The settings of `file`; the defaults when it is missing or cannot be read.
Settings loadSettings(const std::filesystem::path& file);
/// The "PDF" entries of `file`, read again at each opening of a PDF file.
PdfSettings readPdfSettings(const std::filesystem::path& file);

/// `majini`: puts the window position (height less 20), the documentation entries and the fiscal
/// period into `ini`, changing no other line.
void writeSettings(platform::IniFile& ini, const Settings& settings);
/// `majini` on `file`: false when the file could not be read or written, which is not reported.
bool saveSettings(const std::filesystem::path& file, const Settings& settings);

/// Stores the host folder that the user chose ("VELM41" "vPathInit"); false, unreported, when the
/// file could not be written.
bool storeHostFolder(const std::filesystem::path& file, std::string_view vPathInit);

} // namespace drf::shell
