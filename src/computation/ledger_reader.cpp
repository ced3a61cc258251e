/*
 * Decodes one ledger record at a time, trying a fast parser on the raw bytes first and the table
 * layer's decoder second. Field positions are resolved once, when the reader is built, and then
 * applied to each record. An empty result from a `plain...` parser means "not in the simple form",
 * not "wrong": the matching `...Of` function then asks the slower decoder, which has the last
 * word. Range and length checks sit on top, in `narrowOf` and `keyOf`. A caller runs `read` first,
 * and `readTexts` after it for a line that was taken.
 */
#include "computation/ledger_reader.h"

#include "base/text.h"
#include "computation/host_books.h"
#include "tables/table_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace drf {
namespace {

using Field = LedgerReader::Field;
using xbase::FieldType;

// Offset and width serve the direct reads; the index is kept as well, because the fallback
// decoders and the error messages need it.
Field bind(const xbase::Table& table, std::string_view name)
{
    int index = table.requireField(name);
    const auto& info = table.fields()[index];
    return {index, info.offset, info.width, info.type};
}

std::string_view bytesOf(const xbase::RecordView& record, const Field& f)
{
    return record.bytes().substr(f.offset, f.width);
}

// Compares with the ASCII range, so the result depends neither on the locale nor on `char` being
// signed.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Fields are padded with blanks, often many: they are passed over eight at a time.
constexpr std::uint64_t eightBlanks = 0x2020202020202020;

bool eightBlanksAt(const char* bytes)
{
    // The caller guarantees eight readable bytes. They are copied because the address may not be
    // aligned for a 64-bit load; byte order is irrelevant, as the eight bytes compared are equal.
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word == eightBlanks;
}

/// The place of the first character that is not a blank; the text's size when there is none.
std::size_t firstNonBlank(std::string_view text)
{
    std::size_t i = 0;
    // With ten blanks before "12", the first loop stops at 8, since fewer than eight characters
    // remain, and the second moves on to 10.
    while (i + 8 <= text.size() && eightBlanksAt(text.data() + i))
        i += 8;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

/// "  -12", "7", "12.00": the whole part of a plain numeric field; nothing for any other text.
std::optional<std::int64_t> plainInteger(std::string_view text)
{
    std::size_t i = firstNonBlank(text);
    // A blank field counts as zero, not as an unreadable one.
    if (i == text.size())
        return 0;
    bool negative = text[i] == '-';
    i += negative ? 1 : 0;
    std::int64_t value = 0;
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    // Decimals are skipped, so the value is cut towards zero: "-12.75" gives -12.
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ;
    // A text such as ".5", "+5", "- 5" or "5 " ends here with no result and goes to the fallback.
    if (digits == 0 || digits > 15 || i != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

/// "  1234.56", "-0.5", "12": a plain decimal of at most six decimals; nothing for any other text.
std::optional<Decimal> plainDecimal(std::string_view text)
{
    std::size_t i = firstNonBlank(text);
    if (i == text.size())
        return Decimal{};
    bool negative = text[i] == '-';
    i += negative ? 1 : 0;
    std::int64_t units = 0;
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
        units = units * 10 + (text[i] - '0');
    int decimals = 0;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++decimals)
            units = units * 10 + (text[i] - '0');
    // Unlike `plainInteger`, this accepts ".5", the digits on both sides being counted together.
    // Twelve whole digits and six decimals make at most eighteen, which fits 64 bits.
    if (digits + decimals == 0 || digits > 12 || decimals > Decimal::scaleDigits || i != text.size())
        return std::nullopt;
    // Brings the number to the fixed scale: "1234.56" has been read as 123456 with two decimals,
    // and four more zeros give 1234560000 units.
    for (int d = decimals; d < Decimal::scaleDigits; ++d)
        units *= 10;
    return Decimal::fromUnits(negative ? -units : units);
}

std::optional<Date> plainDate(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    // A blank date is a valid empty date, distinct from the empty result that calls for the
    // fallback.
    if (firstNonBlank(text) == text.size())
        return Date{};
    if (!std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    return Date::tryYmd(number(0, 4), number(4, 2), number(6, 2));
}

// These two types store numbers as text; bytes of another type must not go through the plain
// parsers.
bool isNumeric(const Field& f)
{
    return f.type == FieldType::Numeric || f.type == FieldType::Float;
}

std::int64_t integerOf(const xbase::RecordView& record, const Field& f)
{
    if (isNumeric(f))
        if (auto value = plainInteger(bytesOf(record, f)))
            return *value;
    return record.integer(f.index);
}

/// A code into its member of `LedgerLine`: a value that the member cannot hold, which only a field
/// wider than the host's usual one can store, is an error rather than a wrong code.
template <class Narrow> Narrow narrowOf(const xbase::RecordView& record, const Field& f)
{
    auto value = integerOf(record, f);
    // The test is made on the 64-bit value, before the cast could wrap it: 40000 is refused for a
    // 16-bit member, 200 for an 8-bit one.
    if (!std::in_range<Narrow>(value))
        throw tables::fieldError(record, f.index, "nombre trop grand (" + std::to_string(value) + ")");
    return static_cast<Narrow>(value);
}

Decimal decimalOf(const xbase::RecordView& record, const Field& f)
{
    if (isNumeric(f))
        if (auto value = plainDecimal(bytesOf(record, f)))
            return *value;
    return record.number(f.index);
}

Date dateOf(const xbase::RecordView& record, const Field& f)
{
    if (f.type == FieldType::Date)
        if (auto value = plainDate(bytesOf(record, f)))
            return *value;
    return record.date(f.index);
}

/// The stored bytes of a text field without its padding on the right (blanks and zero bytes).
std::string_view storedText(const xbase::RecordView& record, const Field& f)
{
    if (f.type != FieldType::Character)
        return record.textView(f.index);
    std::string_view bytes = bytesOf(record, f);
    std::size_t end = bytes.size();
    // "ABC" in a field of 20 goes from 20 to 12 to 4 by blocks, then to 3 by single bytes. A zero
    // byte ends the block loop early, and the next loop takes over. Blanks on the left are kept.
    while (end >= 8 && eightBlanksAt(bytes.data() + end - 8))
        end -= 8;
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return bytes.substr(0, end);
}

/// A key field into its short text; a key too long for it is an error.
template <std::size_t N>
void keyOf(const xbase::RecordView& record, const Field& f, tables::FixedText<N>& text)
{
    std::string converted;
    auto utf8 = utf8Of(storedText(record, f), converted);
    // The length is judged after conversion to UTF-8, where an accented letter takes more than one
    // byte, so a key can fit its field and still be refused.
    if (!tables::FixedText<N>::fits(utf8))
        throw tables::fieldError(record, f.index, "valeur trop longue (" + std::string(utf8) + ")");
    text.assign(utf8);
}

} // namespace

// The table itself is not kept, only positions in its records: the records passed later must have
// this same layout.
LedgerReader::LedgerReader(const xbase::Table& table)
    : propr_(bind(table, "propr"))
    , typtiers_(bind(table, "typtiers"))
    , typnature_(bind(table, "typnature"))
    , complt_(bind(table, "complt"))
    , date_(bind(table, "date"))
    , lettrage_(bind(table, "lettrage"))
    , imm_(bind(table, "imm"))
    , lot_(bind(table, "lot"))
    , ecriture_(bind(table, "ecriture"))
    , ligne_(bind(table, "ligne"))
    , code_(bind(table, "code"))
    , compte_(bind(table, "compte"))
    , libel_(bind(table, "libel"))
    , mtdebt_(bind(table, "mtdebt"))
    , mtcrdt_(bind(table, "mtcrdt"))
    , piece_(bind(table, "piece"))
    , nnature_(bind(table, "nnature"))
    , repbase_(bind(table, "repbase"))
    , refligne_(bind(table, "refligne"))
    , reptyp_(bind(table, "reptyp"))
    , repdeb_(bind(table, "repdeb"))
    , repfin_(bind(table, "repfin"))
    , reguldeb_(bind(table, "reguldeb"))
    , regulfin_(bind(table, "regulfin"))
{}

int LedgerReader::owner(const xbase::RecordView& record) const
{
    // No other field is decoded and `takesPart` is not consulted, so lines that `read` would drop
    // have an owner here too.
    return narrowOf<std::int16_t>(record, propr_);
}

bool LedgerReader::read(const xbase::RecordView& record, std::optional<int> propr,
                        const AllocationSettings& settings, LedgerLine& line) const
{
    line.propr = narrowOf<std::int16_t>(record, propr_);
    // Tested before anything else is decoded, so a bad date or key in another owner's line does
    // not stop a run for one owner.
    if (propr && line.propr != *propr)
        return false;
    line.typtiers = narrowOf<std::int8_t>(record, typtiers_);
    line.typnature = narrowOf<std::int8_t>(record, typnature_);
    line.complt = narrowOf<std::int8_t>(record, complt_);
    line.date = dateOf(record, date_);
    keyOf(record, lettrage_, line.lettrage);
    // At this point just the six fields above belong to this record; the others may still hold an
    // earlier record's values if the caller reuses `line`. A field that `takesPart` comes to need
    // must be decoded before this call.
    if (!takesPart(line, settings))
        return false;
    // From here on a bad value is an error for a kept line, whereas the same value in a dropped
    // line goes unnoticed.
    line.imm = narrowOf<std::int16_t>(record, imm_);
    line.lot = narrowOf<std::int16_t>(record, lot_);
    line.ecriture = narrowOf<std::int32_t>(record, ecriture_);
    line.ligne = narrowOf<std::int16_t>(record, ligne_);
    line.code = narrowOf<std::int32_t>(record, code_);
    keyOf(record, compte_, line.compte);
    line.mtdebt = decimalOf(record, mtdebt_);
    line.mtcrdt = decimalOf(record, mtcrdt_);
    line.nnature = narrowOf<std::int16_t>(record, nnature_);
    line.repbase = decimalOf(record, repbase_);
    line.refligne = narrowOf<std::int16_t>(record, refligne_);
    line.reptyp = narrowOf<std::int8_t>(record, reptyp_);
    line.repdeb = dateOf(record, repdeb_);
    line.repfin = dateOf(record, repfin_);
    line.reguldeb = dateOf(record, reguldeb_);
    line.regulfin = dateOf(record, regulfin_);
    // `libel` and `piece` have not been touched: they wait for `readTexts`.
    return true;
}

void LedgerReader::readTexts(const xbase::RecordView& record, LedgerLine& line, OwnerBooks& books) const
{
    // One buffer serves both conversions, so the label must be handed to `books` before the
    // voucher is converted.
    std::string converted;
    line.libel = books.keep<tables::LedgerLabel>(utf8Of(storedText(record, libel_), converted));
    line.piece = books.keep<tables::VoucherText>(utf8Of(storedText(record, piece_), converted));
}

} // namespace drf
