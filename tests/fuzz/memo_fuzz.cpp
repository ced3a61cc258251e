/// A memo file of any bytes, read through a table whose first two records point anywhere in it.

#include "fuzz_input.h"
#include "memo_table.h"

#include "base/error.h"
#include "xbase/table.h"

namespace {

using namespace drf::xbase;

constexpr std::size_t pointerBytes = 8;

void readMemos(const std::filesystem::path& path)
{
    auto table = Table::open(path, OpenMode::ReadOnly);
    RecordReader reader(table);
    // The try block lies inside the loop, so a pointer that leads nowhere in one record does not
    // keep the next ones from being read.
    while (auto record = reader.next()) {
        try {
            (void)record->memoBlock(1);
            (void)record->memo(1);
            (void)record->value(1);
        } catch (const drf::Error&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once per process; each run patches its own copy of the table bytes.
    static const auto layout = drf::fuzz::makeMemoTable(drf::fuzz::folder());
    const auto input = drf::fuzz::text(data, size);
    auto table = layout.table;
    const auto pointers = input.substr(0, pointerBytes);
    // i / 4 picks the record and i % 4 the byte of its pointer: i = 5 is byte 1 of record 1. An
    // input under eight bytes leaves the remaining pointer bytes as the template has them.
    for (std::size_t i = 0; i < pointers.size(); ++i)
        table[layout.pointers + i / 4 * layout.stride + i % 4] = pointers[i];
    drf::fuzz::writeFile("memo.fpt", input.substr(pointers.size()));
    const auto path = drf::fuzz::writeFile("memo.dbf", table);
    try {
        readMemos(path);
    } catch (const drf::Error&) {
    }
    return 0;
}
