/// A settings file of any bytes: read, looked up, and changed in one entry, which must then read
/// back as written while the file keeps every other line.

#include "fuzz_input.h"

#include "base/error.h"
#include "platform/ini_file.h"

#include <cstdlib>

namespace {

using drf::platform::IniFile;

void lookUp(const IniFile& file)
{
    for (const auto* section : {"", "Drf", "drf", "[", "Fichiers"})
        for (const auto* key : {"", "Chemin", "chemin", "=", ";"})
            (void)file.read(section, key, "défaut");
}

void changeOneEntry(const std::filesystem::path& path)
{
    auto file = IniFile::load(path);
    lookUp(file);
    file.write("Fuzz", "Cle", "valeur écrite");
    file.save();
    const auto again = IniFile::load(path);
    if (again.find("fuzz", "CLE") != "valeur écrite")
        std::abort();
    if (drf::platform::readIniEntry(path, "FUZZ", "cle", "") != "valeur écrite")
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = drf::fuzz::writeFile("fuzz.ini", drf::fuzz::text(data, size));
    try {
        changeOneEntry(path);
    } catch (const drf::Error&) {
    }
    return 0;
}
