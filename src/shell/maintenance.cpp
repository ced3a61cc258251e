#include "shell/maintenance.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"
#include "xbase/table.h"

#include <filesystem>

namespace drf::shell {

namespace {

void compress(const std::filesystem::path& folder, std::string_view file)
{
    const auto path = platform::findNoCase(folder, file);
    if (!path)
        throw Error("(MSG801) - Fichier non trouvé : " + (folder / file).string());
    auto table = xbase::Table::open(*path, xbase::OpenMode::Exclusive);
    table.pack();
}

/// Copies `source` to a new file beside `target`, then renames it over `target`.
void copyOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    auto fresh = target;
    fresh += ".new";
    std::filesystem::copy_file(source, fresh, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(fresh, target);
}

} // namespace

void compressTables(const tables::Installation& installation)
{
    compress(installation.velmdrfd, "foncier.dbf");
    compress(installation.velmdrfd, "cmodeselect.dbf");
}

void replaceGroupings(const tables::Installation& installation)
{
    for (const auto& entry : std::filesystem::directory_iterator(installation.velmdrfd)) {
        if (!entry.is_regular_file() || !equalsNoCase(entry.path().stem().string(), "regroup"))
            continue;
        const auto name = entry.path().filename().string();
        const auto target =
            platform::findNoCase(installation.velmdata, name).value_or(installation.velmdata / name);
        try {
            copyOver(entry.path(), target);
        } catch (const std::filesystem::filesystem_error&) {
            throw Error("Impossible de remplacer le fichier " + target.string() +
                        " : il est peut-être ouvert");
        }
    }
}

} // namespace drf::shell
