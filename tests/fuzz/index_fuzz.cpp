/// A compound index of any bytes, used as a program uses one: every tag listed, scanned both ways,
/// sought, changed and written back.

#include "fuzz_input.h"

#include "base/error.h"
#include "xbase/compound_index.h"
#include "xbase/index_storage.h"

#include <memory>
#include <vector>

namespace {

using namespace drf::xbase;
using Bytes = std::vector<std::uint8_t>;

// Works on a copy in memory, so the changes made here never reach the fuzzer's input.
void useIndex(const Bytes& bytes)
{
    auto copy = std::make_shared<Bytes>(bytes);
    auto index = CompoundIndex::open(std::make_unique<MemoryStorage>(copy), true);
    for (std::size_t tag = 0; tag < index.tags().size(); ++tag) {
        const auto& info = index.tags()[tag];
        (void)index.findTag(info.name);
        // A tag that is not writable is looked up by name but neither scanned nor changed.
        if (!info.writable())
            continue;
        index.setKeyFill(tag, info.keyLength == 8 ? KeyFill::Zero : KeyFill::Blank);
        // The loops set no limit of their own: on a damaged chain of pages they end only if the
        // cursor reaches its end or throws.
        for (auto cursor = index.first(tag); !cursor.atEnd(); cursor.next())
            (void)cursor.entry();
        for (auto cursor = index.last(tag); !cursor.atEnd(); cursor.previous())
            (void)cursor.entry();
        const IndexKey key(info.keyLength, 'M');
        (void)index.seek(tag, key.substr(0, 1));
        (void)index.find(tag, key);
        // Removes the same key and record number that it has just inserted, so both paths run on
        // the pages that the input describes.
        index.insert(tag, key, 77);
        index.remove(tag, key, 77);
    }
    index.flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        useIndex(Bytes(data, data + size));
    } catch (const drf::Error&) {
    }
    return 0;
}
