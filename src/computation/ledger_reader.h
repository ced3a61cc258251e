#pragma once
/// Reads the host ledger `mvtecr` for the allocation: a million lines in well under a second.
///
/// Each record is decoded in two steps: the few fields that decide whether the line can take part
/// (owner, kinds, date, matching key), then, for the lines kept, the rest of the fields that the
/// allocation reads, the label and voucher going with the texts of the owner's books. Numbers,
/// dates and texts in their usual stored forms (digits with a point, YYYYMMDD, plain text) are read
/// straight from the record's bytes; any other form is left to the table layer's decoders, which
/// read every form and report a bad value naming the field.

#include "computation/allocation.h"
#include "xbase/table.h"

#include <optional>

namespace drf {

class LedgerReader
{
public:
    /// Binds the ledger's fields by name; a field that the table lacks is an error naming it.
    explicit LedgerReader(const xbase::Table& table);

    /// The owner of the line `record`, read as `read` reads it: a code too large is an error.
    int owner(const xbase::RecordView& record) const;

    /// Decodes `record` into `line` when it is a line of `propr` (of any owner when empty) that
    /// can take part in an allocation over `settings`; false, with `line` partly filled, otherwise.
    bool read(const xbase::RecordView& record, std::optional<int> propr, const AllocationSettings& settings,
              LedgerLine& line) const;
    /// Keeps the label and voucher of the line `record`, which `read` took, with the texts of
    /// `books`, the books of its owner.
    void readTexts(const xbase::RecordView& record, LedgerLine& line, OwnerBooks& books) const;

    struct Field
    {
        int index = 0;
        int offset = 0;
        int width = 0;
        xbase::FieldType type = xbase::FieldType::Character;
    };

private:
    Field propr_, typtiers_, typnature_, complt_, date_, lettrage_;
    Field imm_, lot_, ecriture_, ligne_, code_, compte_, libel_, mtdebt_, mtcrdt_, piece_, nnature_, repbase_,
        refligne_, reptyp_, repdeb_, repfin_, reguldeb_, regulfin_;
};

} // namespace drf
