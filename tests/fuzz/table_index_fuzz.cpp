/// A structural index of any bytes beside a sound table: its tags listed, their key and FOR
/// expressions bound to the table, and every tag sought.

#include "fuzz_input.h"
#include "index_table.h"

#include "base/error.h"
#include "xbase/table.h"

namespace {

using namespace drf;
using namespace drf::xbase;

void seekEveryTag(const std::filesystem::path& path)
{
    auto table = Table::open(path, OpenMode::ReadOnly);
    for (const auto& tag : table.tags()) {
        for (const auto& key : {Value("Nom1"), Value(""), Value(Decimal(2)), Value(true)}) {
            try {
                for (const auto recno : table.seek(tag.name, key))
                    (void)table.read(recno);
            } catch (const Error&) {
                // A key of another type than the tag's, or a tag that cannot be read.
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto sound = fuzz::makeIndexedTable(fuzz::folder());
    fuzz::writeFile("fuzz.cdx", fuzz::text(data, size));
    const auto path = fuzz::writeFile("fuzz.dbf", sound.table);
    try {
        seekEveryTag(path);
    } catch (const Error&) {
    }
    return 0;
}
