#pragma once
/// The table that the memo target reads: four records with a memo field, the first two of which
/// point where the fuzzer says. The input is those two block numbers (4 bytes each, as stored)
/// followed by the memo file.

#include "xbase/table.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace drf::fuzz {

struct MemoTable
{
    std::string table;      ///< the .dbf bytes
    std::string memos;      ///< the .fpt bytes it was written with
    std::size_t pointers{}; ///< offset of the first record's memo pointer
    std::size_t stride{};   ///< record length
};

inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Writes the table in `folder`, with memos of several lengths (one over several blocks).
inline MemoTable makeMemoTable(const std::filesystem::path& folder)
{
    const auto path = folder / "template.dbf";
    std::filesystem::remove(path);
    std::filesystem::remove(folder / "template.fpt");
    MemoTable made;
    {
        auto table = xbase::Table::create(
            path, {xbase::FieldInfo::character("NOM", 8), xbase::FieldInfo::memo("NOTES")});
        const std::string texts[] = {"Loyer de janvier", "", std::string(300, 'x'), "Charges récupérables"};
        for (const auto& memo : texts) {
            auto row = table.blank();
            row.setText(0, "ligne");
            row.setMemo(1, memo);
            table.append(row);
        }
        made.pointers = static_cast<std::size_t>(table.headerLength() + table.fields()[1].offset);
        made.stride = static_cast<std::size_t>(table.recordLength());
    }
    made.table = fileBytes(path);
    made.memos = fileBytes(folder / "template.fpt");
    return made;
}

} // namespace drf::fuzz
