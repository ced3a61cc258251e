#pragma once
/// The one description of a table: its field names bound to the members of its row struct,
/// used for reading, writing and copying alike.
///
/// A `TableLayout<Row>` lists `Column`s, each a field name, the member it fills, and the layout
/// the field gets in the tables that we create ourselves (sample hosts, installation tables).
/// A `Binding` matches the columns to a real table by name when the table is open, so the
/// host's widths, field order and extra fields make no difference. An operation binds only the
/// fields it uses; a field it needs and the table lacks is an error naming the file and field,
/// unless its column is optional.
///
/// Reading converts each field by the member's type (whole numbers, exact decimals, dates,
/// logicals, texts); a text member reads a character or a memo field alike. A code or key that
/// does not fit its member or field is an error; a label is cut to fit. `code_fic`, which the
/// table assigns, is read but never written.

#include "base/error.h"
#include "base/text.h"
#include "tables/fixed_text.h"
#include "xbase/table.h"

#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace drf::tables {

/// How a field is laid out in the tables that we create.
struct FieldLayout
{
    enum class Kind
    {
        Character,
        Numeric,
        Date,
        Logical,
        Integer,
        RecordKey, ///< `code_fic`: an integer that the table assigns on append
        Memo,
    };
    Kind kind = Kind::Character;
    int width = 0;
    int decimals = 0;
};

/// C(width)
constexpr FieldLayout character(int width)
{
    return {FieldLayout::Kind::Character, width, 0};
}
/// N(width, decimals)
constexpr FieldLayout numeric(int width, int decimals = 0)
{
    return {FieldLayout::Kind::Numeric, width, decimals};
}
constexpr FieldLayout dateField()
{
    return {FieldLayout::Kind::Date, 8, 0};
}
constexpr FieldLayout logicalField()
{
    return {FieldLayout::Kind::Logical, 1, 0};
}
constexpr FieldLayout memoField()
{
    return {FieldLayout::Kind::Memo, 4, 0};
}
constexpr FieldLayout recordKey()
{
    return {FieldLayout::Kind::RecordKey, 4, 0};
}

/// What a text too long for its member or field is.
enum class TextUse
{
    Label, ///< descriptive text: cut to fit
    Key,   ///< a code, account, matching key, filter or command: an error
};

template <class Row> struct Column
{
    std::string_view name; ///< field name, compared without regard to case
    FieldLayout layout;
    TextUse use = TextUse::Label;
    void (*read)(Row& row, const xbase::RecordView& record, int field, TextUse use) = nullptr;
    void (*write)(const Row& row, xbase::RecordBuffer& record, int field, TextUse use) = nullptr;
    /// A field that not every table has (one added by an upgrade of the host's table): bound when
    /// the table has it, else its member keeps its default.
    bool optional = false;
};

/// An index tag of the tables that we create.
struct TagLayout
{
    std::string_view name;
    std::string_view expression;
    std::string_view filter = {};
};

template <class Row> struct TableLayout
{
    std::span<const Column<Row>> columns;
    std::span<const TagLayout> tags = {};

    const Column<Row>* find(std::string_view name) const
    {
        for (const auto& column : columns)
            if (equalsNoCase(column.name, name))
                return &column;
        return nullptr;
    }
};

/// The fields that an operation uses; empty means every column of the layout.
using FieldNames = std::initializer_list<std::string_view>;

/// "Table <file>, champ <field> : <what>", the context of every field error.
Error fieldError(const xbase::RecordView& record, int field, std::string_view what);

namespace detail {

template <class T> struct MemberOf;
template <class R, class T> struct MemberOf<T R::*>
{
    using Row = R;
    using Type = T;
};

template <class T> struct IsFixedText : std::false_type
{};
template <std::size_t N> struct IsFixedText<FixedText<N>> : std::true_type
{};

int readInt(const xbase::RecordView& record, int field);
/// The field's text as UTF-8 without the blanks on the right; no allocation for plain ASCII.
std::string_view readText(const xbase::RecordView& record, int field, std::string& scratch);
bool isMemo(const xbase::RecordView& record, int field);
bool isMemo(const xbase::RecordBuffer& record, int field);

inline xbase::RecordBuffer::TooLong tooLong(TextUse use)
{
    return use == TextUse::Key ? xbase::RecordBuffer::TooLong::Refuse : xbase::RecordBuffer::TooLong::Cut;
}

template <auto Member>
void readMember(typename MemberOf<decltype(Member)>::Row& row, const xbase::RecordView& record, int field,
                TextUse use)
{
    using T = typename MemberOf<decltype(Member)>::Type;
    T& value = row.*Member;
    if constexpr (std::is_same_v<T, int>)
        value = readInt(record, field);
    else if constexpr (std::is_same_v<T, Decimal>)
        value = record.number(field);
    else if constexpr (std::is_same_v<T, Date>)
        value = record.date(field);
    else if constexpr (std::is_same_v<T, bool>)
        value = record.logical(field);
    else if constexpr (std::is_same_v<T, std::string>)
        value = isMemo(record, field) ? record.memo(field) : record.text(field);
    else if constexpr (IsFixedText<T>::value) {
        std::string scratch;
        auto text = readText(record, field, scratch);
        if (use == TextUse::Key && !T::fits(text))
            throw fieldError(record, field, "valeur trop longue (" + std::string(text) + ")");
        value.assign(text);
    } else
        static_assert(sizeof(T) == 0, "no field conversion for this member type");
}

template <auto Member>
void writeMember(const typename MemberOf<decltype(Member)>::Row& row, xbase::RecordBuffer& record, int field,
                 TextUse use)
{
    using T = typename MemberOf<decltype(Member)>::Type;
    const T& value = row.*Member;
    if constexpr (std::is_same_v<T, int>)
        record.setInteger(field, value);
    else if constexpr (std::is_same_v<T, Decimal>)
        record.setNumber(field, value);
    else if constexpr (std::is_same_v<T, Date>)
        record.setDate(field, value);
    else if constexpr (std::is_same_v<T, bool>)
        record.setLogical(field, value);
    else if constexpr (std::is_same_v<T, std::string> || IsFixedText<T>::value) {
        std::string_view text = value;
        if (isMemo(record, field))
            record.setMemo(field, text);
        else
            record.setText(field, text, tooLong(use));
    } else
        static_assert(sizeof(T) == 0, "no field conversion for this member type");
}

} // namespace detail

/// A column bound to `Member`: `column<&Lot::nom>("nom", character(30))`.
template <auto Member>
constexpr Column<typename detail::MemberOf<decltype(Member)>::Row>
column(std::string_view name, FieldLayout layout, TextUse use = TextUse::Label)
{
    return {name, layout, use, &detail::readMember<Member>, &detail::writeMember<Member>};
}

/// A column whose field a table may lack: `optionalColumn<&Propr::valnomp>("valnomp", numeric(10, 3))`.
template <auto Member>
constexpr Column<typename detail::MemberOf<decltype(Member)>::Row> optionalColumn(std::string_view name,
                                                                                  FieldLayout layout)
{
    auto c = column<Member>(name, layout);
    c.optional = true;
    return c;
}

/// The field descriptors of a new table of this layout.
template <class Row> std::vector<xbase::FieldInfo> fieldInfos(const TableLayout<Row>& layout);
/// The tag definitions of a new table of this layout.
std::vector<xbase::TagDefinition> tagDefinitions(std::span<const TagLayout> tags);
xbase::FieldInfo fieldInfo(std::string_view name, FieldLayout layout);

/// The columns of a layout matched to the fields of one open table.
template <class Row> class Binding
{
public:
    /// Binds `names` (every column when empty); a name the table lacks is an error naming the file
    /// and field, a name the layout lacks is a programming error.
    Binding(const xbase::Table& table, const TableLayout<Row>& layout, FieldNames names = {})
    {
        if (names.size() == 0)
            for (const auto& c : layout.columns)
                bind(table, c);
        else
            for (auto name : names)
                bind(table, requireColumn(layout, name));
    }

    /// Binds every column whose field the table has, for copying what two layouts share.
    static Binding available(const xbase::Table& table, const TableLayout<Row>& layout)
    {
        Binding binding;
        for (const auto& c : layout.columns)
            if (auto field = table.fieldIndex(c.name))
                binding.bound_.push_back({&c, *field});
        return binding;
    }

    void read(const xbase::RecordView& record, Row& row) const
    {
        for (const auto& [c, field] : bound_)
            c->read(row, record, field, c->use);
    }
    Row read(const xbase::RecordView& record) const
    {
        Row row;
        read(record, row);
        return row;
    }
    /// Writes the bound fields, `code_fic` excepted; the record's other fields keep their bytes.
    void write(const Row& row, xbase::RecordBuffer& record) const
    {
        for (const auto& [c, field] : bound_)
            if (c->layout.kind != FieldLayout::Kind::RecordKey)
                c->write(row, record, field, c->use);
    }

    /// The indexes of the fields that `write` writes.
    std::vector<int> writtenFields() const
    {
        std::vector<int> fields;
        for (const auto& [c, field] : bound_)
            if (c->layout.kind != FieldLayout::Kind::RecordKey)
                fields.push_back(field);
        return fields;
    }

private:
    Binding() = default;
    static const Column<Row>& requireColumn(const TableLayout<Row>& layout, std::string_view name)
    {
        if (auto* c = layout.find(name))
            return *c;
        throw Error("Champ inconnu de la description de table : " + std::string(name));
    }
    void bind(const xbase::Table& table, const Column<Row>& c)
    {
        if (!c.optional)
            bound_.push_back({&c, table.requireField(c.name)});
        else if (auto field = table.fieldIndex(c.name))
            bound_.push_back({&c, *field});
    }

    std::vector<std::pair<const Column<Row>*, int>> bound_;
};

/// Every live row (deleted ones skipped) of an open table.
template <class Row>
std::vector<Row> readRows(const xbase::Table& table, const TableLayout<Row>& layout, FieldNames names = {})
{
    Binding<Row> binding(table, layout, names);
    std::vector<Row> rows;
    rows.reserve(table.recordCount());
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted())
            binding.read(*record, rows.emplace_back());
    return rows;
}

/// The live rows for which `keep(row)` is true.
template <class Row, class Keep>
std::vector<Row> readRowsWhere(const xbase::Table& table, const TableLayout<Row>& layout, FieldNames names,
                               Keep keep)
{
    Binding<Row> binding(table, layout, names);
    std::vector<Row> rows;
    xbase::RecordReader reader(table);
    Row row;
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        binding.read(*record, row);
        if (keep(row))
            rows.push_back(row);
    }
    return rows;
}

/// Writes each row over the record number at its place in `places`, or appends it where `places`
/// gives 0 or ends; returns the record numbers. New rows written over the records of the rows they
/// replace keep the file from growing.
template <class Row>
std::vector<std::uint32_t> writeRows(xbase::Table& table, const TableLayout<Row>& layout,
                                     std::span<const Row> rows, std::span<const std::uint32_t> places,
                                     FieldNames names = {})
{
    // Rewrites go to the table in groups, whose runs of consecutive places it reads in one go; the
    // buffers of a group are reused by the next.
    constexpr std::size_t rewritesPerCall = 1024;
    Binding<Row> binding(table, layout, names);
    std::vector<std::uint32_t> recnos;
    recnos.reserve(rows.size());
    const auto blank = table.blank();
    auto record = blank;
    std::vector<std::uint32_t> rewritePlaces;
    std::vector<xbase::RecordBuffer> rewrites;
    auto rewriteHeld = [&] {
        table.update(rewritePlaces, std::span(rewrites).first(rewritePlaces.size()));
        rewritePlaces.clear();
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::uint32_t place = i < places.size() ? places[i] : 0;
        if (place == 0) {
            record = blank;
            binding.write(rows[i], record);
            recnos.push_back(table.append(record));
            continue;
        }
        if (rewritePlaces.size() == rewrites.size())
            rewrites.push_back(blank);
        else
            rewrites[rewritePlaces.size()] = blank;
        binding.write(rows[i], rewrites[rewritePlaces.size()]);
        recnos.push_back(place);
        rewritePlaces.push_back(place);
        if (rewritePlaces.size() == rewritesPerCall)
            rewriteHeld();
    }
    rewriteHeld();
    return recnos;
}

/// Appends each row as a new record; returns the record numbers.
template <class Row>
std::vector<std::uint32_t> appendRows(xbase::Table& table, const TableLayout<Row>& layout,
                                      std::span<const Row> rows, FieldNames names = {})
{
    return writeRows(table, layout, rows, {}, names);
}

/// Rewrites the named fields of record `recno` from `row`, under the record's lock; every other
/// field keeps the bytes stored at that moment, even when another program changed them meanwhile.
template <class Row>
void updateRow(xbase::Table& table, const TableLayout<Row>& layout, std::uint32_t recno, const Row& row,
               FieldNames names)
{
    Binding<Row> binding(table, layout, names);
    auto record = table.blank();
    binding.write(row, record);
    table.updateFields(recno, record, binding.writtenFields());
}

template <class Row> std::vector<xbase::FieldInfo> fieldInfos(const TableLayout<Row>& layout)
{
    std::vector<xbase::FieldInfo> fields;
    for (const auto& c : layout.columns)
        fields.push_back(fieldInfo(c.name, c.layout));
    return fields;
}

} // namespace drf::tables
