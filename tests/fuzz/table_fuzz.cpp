/// A table file of any bytes, opened and read whole through every decoder of every field. A sound
/// memo file lies beside it, so that memo fields of any width and pointer are read too.

#include "fuzz_input.h"
#include "memo_table.h"

#include "base/error.h"
#include "xbase/table.h"

namespace {

using namespace drf::xbase;

void decodeEveryWay(const RecordView& record, int field)
{
    const auto decoders = {
        +[](const RecordView& r, int f) { (void)r.raw(f); },
        +[](const RecordView& r, int f) { (void)r.text(f); },
        +[](const RecordView& r, int f) { (void)r.textView(f); },
        +[](const RecordView& r, int f) { (void)r.number(f); },
        +[](const RecordView& r, int f) { (void)r.integer(f); },
        +[](const RecordView& r, int f) { (void)r.date(f); },
        +[](const RecordView& r, int f) { (void)r.logical(f); },
        +[](const RecordView& r, int f) { (void)r.isNull(f); },
        +[](const RecordView& r, int f) { (void)r.memo(f); },
        +[](const RecordView& r, int f) { (void)r.memoBlock(f); },
        +[](const RecordView& r, int f) { (void)r.value(f); },
    };
    for (const auto decode : decoders) {
        try {
            decode(record, field);
        } catch (const drf::Error&) {
            // A decoder that does not suit the field, or a stored value it refuses.
        }
    }
}

void readTable(const std::filesystem::path& path)
{
    auto table = Table::open(path, OpenMode::ReadOnly);
    (void)table.tags();
    const auto fieldCount = static_cast<int>(table.fields().size());
    RecordReader reader(table);
    while (auto record = reader.next()) {
        (void)record->deleted();
        for (int field = 0; field < fieldCount; ++field)
            decodeEveryWay(*record, field);
    }
    for (const auto recno : {0U, 1U, table.recordCount(), table.recordCount() + 1}) {
        try {
            auto copy = table.read(recno);
            for (int field = 0; field < fieldCount; ++field)
                decodeEveryWay(copy.view(), field);
        } catch (const drf::Error&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto memos =
        drf::fuzz::writeFile("fuzz.fpt", drf::fuzz::makeMemoTable(drf::fuzz::folder()).memos);
    const auto path = drf::fuzz::writeFile("fuzz.dbf", drf::fuzz::text(data, size));
    try {
        readTable(path);
    } catch (const drf::Error&) {
    }
    return 0;
}
