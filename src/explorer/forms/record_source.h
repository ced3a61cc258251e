#pragma once
/// The table that a record form edits, reached row by row through the rows' key `code_fic`.
///
/// Every operation opens the table shared, finds its row by key, acts and closes the table again,
/// so a form never holds a record number: a row that a pack moved is found again under its key,
/// and one that another form or program deleted is reported rather than written over. A write
/// changes only the fields that it names, under the row's lock, so two forms open on one row keep
/// each other's changes to other fields. Rows marked deleted are invisible to every operation.

#include "explorer/forms/form_description.h"
#include "xbase/table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {

class RecordSource
{
public:
    /// The table `file`, in the order of its tag `order` (file order when empty).
    explicit RecordSource(std::filesystem::path file, std::string order = {},
                          xbase::OpenOptions options = {});

    const std::filesystem::path& file() const { return file_; }

    /// The keys of the visible rows, in the source's order.
    std::vector<int> keys() const;
    /// Every field of the visible row `key`; nothing when no visible row has that key.
    std::optional<RecordValues> read(int key) const;
    /// Writes `changes` into the visible row `key`; the other fields keep what is stored. Throws an
    /// `Error` naming the table when the row has gone, when a value does not fit its field and when
    /// the table refuses the write (locked row, read-only file, an index that cannot follow).
    void write(int key, const RecordValues& changes) const;
    /// Appends a row holding `values` (its key excepted) and returns its key: the table's own
    /// auto-increment value, or for a table without one the highest key of every row, deleted ones
    /// included, plus one; never 0, which would be no row at all.
    int append(const RecordValues& values) const;
    /// Marks the visible row `key` deleted; throws when it has gone.
    void markDeleted(int key) const;
    /// The table's fields, the hidden ones left out.
    std::vector<xbase::FieldInfo> fields() const;

private:
    xbase::Table open(xbase::OpenMode mode) const;

    std::filesystem::path file_;
    std::string order_;
    xbase::OpenOptions options_;
};

} // namespace drf::explorer
