/// The built-in functions of the language, with the xBase meaning of each. Texts are counted
/// in characters, not bytes, since they are UTF-8 in memory and one byte a character in tables.

#include "base/text.h"
#include "expression/nodes.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace drf::detail {

namespace {

using Arguments = std::span<const Value>;

std::int64_t whole(const Value& value)
{
    return value.number().truncated();
}

// A negative argument becomes 0 before the cast. Without that, -1 would turn into a huge unsigned
// length; with it, LEFT(t, -1) asks for zero characters.
std::size_t count(const Value& value)
{
    return static_cast<std::size_t>(std::max<std::int64_t>(0, whole(value)));
}

/// The characters from `first` (from 0), at most `length` of them.
std::string_view characters(std::string_view text, std::size_t first, std::size_t length)
{
    // The skipped prefix is measured in characters but its `size()` is in bytes, and that is what
    // `substr` needs. In "été" with `first` 1, the prefix "é" takes two bytes, so the rest starts
    // at byte 2.
    std::string_view skipped = leftCharacters(text, first);
    std::string_view rest = text.substr(skipped.size());
    return leftCharacters(rest, length);
}

/// A number, date or logical as PADL and PADR show it.
std::string padText(const Value& value)
{
    if (value.isText())
        return value.text();
    if (value.isNumber() || value.isDate() || value.isLogical())
        return value.toString();
    return value.text();
}

/// The widest text that PADL and PADR make, far beyond any field or cell.
constexpr std::size_t maxPadding = 65535;

// Shared by PADL and PADR, which differ only in the side that gets the padding. PADL("7", 3, "0")
// has length 1 and adds two fills, giving "007". A text already as wide as asked is cut to its
// leftmost characters in both cases, so PADL("12345", 3) gives "123".
std::string pad(Arguments a, bool left)
{
    std::string text = padText(a[0]);
    std::size_t width = count(a[1]);
    // `count` only bounds the width from below, so the upper limit is tested here, before the loop
    // builds the padding.
    if (width > maxPadding)
        throw Error("longueur " + std::to_string(width) + " hors limites");
    // Only the first character of the third argument fills. An empty one falls back to a blank,
    // else the loop would add nothing and the result would stay narrower than `width`.
    std::string fill = a.size() > 2 ? std::string(leftCharacters(a[2].text(), 1)) : " ";
    if (fill.empty())
        fill = " ";
    std::size_t length = characterCount(text);
    if (length >= width)
        return std::string(leftCharacters(text, width));
    // One whole fill character is appended for each missing character, so the loop counts
    // characters even when the fill takes several bytes.
    std::string padding;
    for (std::size_t i = length; i < width; ++i)
        padding += fill;
    return left ? padding + text : text + padding;
}

Value fnAlltrim(Arguments a, const Env&)
{
    return Value(trim(a[0].text()));
}
Value fnLtrim(Arguments a, const Env&)
{
    return Value(trimLeft(a[0].text()));
}
Value fnRtrim(Arguments a, const Env&)
{
    return Value(trimRight(a[0].text()));
}
Value fnUpper(Arguments a, const Env&)
{
    return Value(toUpper(a[0].text()));
}
Value fnLower(Arguments a, const Env&)
{
    return Value(toLower(a[0].text()));
}
Value fnLeft(Arguments a, const Env&)
{
    return Value(leftCharacters(a[0].text(), count(a[1])));
}
Value fnRight(Arguments a, const Env&)
{
    const std::string& text = a[0].text();
    std::size_t length = characterCount(text);
    // Clamped to the text's length so that the unsigned `length - wanted` cannot wrap.
    // RIGHT("abc", 5) wants 3 characters from position 0, the whole text.
    std::size_t wanted = std::min(count(a[1]), length);
    return Value(characters(text, length - wanted, wanted));
}

// Positions count from 1 in the language and from 0 in `characters`: SUBSTR("abcdef", 3, 2) skips
// two characters and gives "cd". Without a length, `npos` asks for all that remains.
Value fnSubstr(Arguments a, const Env&)
{
    const std::string& text = a[0].text();
    std::int64_t start = whole(a[1]);
    // A start below 1 is an error, not clamped; `start - 1` would otherwise become a huge unsigned
    // offset.
    if (start < 1)
        throw Error("position " + std::to_string(start) + " invalide, la première est 1");
    std::size_t length = a.size() > 2 ? count(a[2]) : std::string::npos;
    return Value(characters(text, static_cast<std::size_t>(start - 1), length));
}

Value fnLen(Arguments a, const Env&)
{
    return Value(Decimal::fromInteger(static_cast<std::int64_t>(characterCount(a[0].text()))));
}
Value fnPadl(Arguments a, const Env&)
{
    return Value(pad(a, true));
}
Value fnPadr(Arguments a, const Env&)
{
    return Value(pad(a, false));
}

/// STR(n [, width [, decimals]]): rounded to `decimals`, right-aligned in `width` (10 by
/// default); asterisks when it does not fit.
Value fnStr(Arguments a, const Env&)
{
    std::int64_t width = a.size() > 1 ? whole(a[1]) : 10;
    std::int64_t decimals = a.size() > 2 ? whole(a[2]) : 0;
    // Both ranges are checked on the 64-bit values, before they are narrowed to `int` and
    // `size_t`.
    if (width < 1 || width > 255)
        throw Error("longueur " + std::to_string(width) + " invalide");
    if (decimals < 0 || decimals > Decimal::scaleDigits)
        throw Error("nombre de décimales " + std::to_string(decimals) + " invalide");
    int places = static_cast<int>(decimals);
    // STR(3.14159, 6, 2) rounds to "3.14", four characters, and gets two blanks in front.
    // STR(12345, 3) needs five places and gives "***".
    std::string text = a[0].number().round(places).toString(places);
    auto size = static_cast<std::size_t>(width);
    if (text.size() > size)
        return Value(std::string(size, '*'));
    return Value(std::string(size - text.size(), ' ') + text);
}

/// The number that the text begins with (blanks skipped, a sign, digits, one point), else 0.
Value fnVal(Arguments a, const Env&)
{
    std::string_view text = trimLeft(a[0].text());
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    std::size_t digitsStart = end;
    bool point = false;
    // A second point ends the scan, so "12.5.3" is read as "12.5".
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    // After the sign the scanned range holds only digits and points, so anything that is not a
    // point is a digit. A text such as "-." has none and gives 0.
    bool anyDigit =
        std::any_of(text.begin() + static_cast<std::ptrdiff_t>(digitsStart),
                    text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) { return c != '.'; });
    if (!anyDigit)
        return Value(Decimal());
    // A prefix that `Decimal::parse` refuses also gives 0 rather than an error.
    return Value(Decimal::parse(text.substr(0, end)).value_or(Decimal()));
}

Value fnCtod(Arguments a, const Env&)
{
    // A text that is not a date gives a default `Date` instead of an error.
    return Value(Date::parseFrench(a[0].text()).value_or(Date()));
}
Value fnDtoc(Arguments a, const Env&)
{
    return Value(a[0].date().french());
}
Value fnDtos(Arguments a, const Env&)
{
    return Value(a[0].date().dtos());
}
Value fnYear(Arguments a, const Env&)
{
    return Value(a[0].date().year());
}
Value fnMonth(Arguments a, const Env&)
{
    return Value(a[0].date().month());
}
Value fnDay(Arguments a, const Env&)
{
    return Value(a[0].date().day());
}
Value fnDate(Arguments, const Env& env)
{
    // The scope's clock comes first, so an injected day is honoured; the system's day serves only
    // when there is no scope.
    return Value(env.scope != nullptr ? env.scope->today() : Date::today());
}

Value fnEmpty(Arguments a, const Env&)
{
    return Value(a[0].isEmpty());
}
Value fnBetween(Arguments a, const Env&)
{
    // Both bounds are included: BETWEEN(5, 1, 5) is true. The upper bound is not compared when the
    // value already fails the lower one.
    return Value(std::is_lteq(Value::compare(a[1], a[0])) && std::is_lteq(Value::compare(a[0], a[2])));
}
Value fnInlist(Arguments a, const Env&)
{
    // The first argument is the value sought, the others are the candidates. The search stops at
    // the first match, so later candidates are not compared.
    return Value(std::any_of(a.begin() + 1, a.end(),
                             [&](const Value& v) { return std::is_eq(Value::compare(a[0], v)); }));
}
Value fnAbs(Arguments a, const Env&)
{
    return Value(a[0].number().abs());
}
Value fnRound(Arguments a, const Env&)
{
    std::int64_t places = whole(a[1]);
    // Rounding to as many places as a `Decimal` keeps, or more, changes nothing. This test and the
    // floor of -18 below also keep a huge argument from overflowing the cast to `int`.
    if (places >= Decimal::scaleDigits)
        return Value(a[0].number());
    return Value(a[0].number().round(static_cast<int>(std::max<std::int64_t>(places, -18))));
}
Value fnInt(Arguments a, const Env&)
{
    return Value(Decimal::fromInteger(a[0].number().truncated()));
}

// The row is null when an expression is evaluated without one, so functions that read the row go
// through here and get an error instead of a null dereference.
const Row& currentRow(const Env& env)
{
    if (env.row == nullptr)
        throw Error("aucune ligne courante");
    return *env.row;
}

Value fnDeleted(Arguments, const Env& env)
{
    return Value(currentRow(env).deleted());
}
Value fnRecno(Arguments, const Env& env)
{
    return Value(Decimal::fromInteger(currentRow(env).recno()));
}

constexpr std::size_t many = SIZE_MAX;

// The parser checks the argument count against these bounds before it makes a call node, so the
// functions index their arguments unchecked. An argument beyond the minimum must therefore be
// guarded by `a.size()`, as in `fnStr`. Names are lower case because they are compared with the
// lexer's lower-case words; the parser also looks for the name "deleted" itself.
constexpr Builtin builtins[] = {
    {"abs", 1, 1, fnAbs},         {"alltrim", 1, 1, fnAlltrim},  {"between", 3, 3, fnBetween},
    {"ctod", 1, 1, fnCtod},       {"date", 0, 0, fnDate},        {"day", 1, 1, fnDay},
    {"deleted", 0, 0, fnDeleted}, {"dtoc", 1, 1, fnDtoc},        {"dtos", 1, 1, fnDtos},
    {"empty", 1, 1, fnEmpty},     {"inlist", 2, many, fnInlist}, {"int", 1, 1, fnInt},
    {"left", 2, 2, fnLeft},       {"len", 1, 1, fnLen},          {"lower", 1, 1, fnLower},
    {"ltrim", 1, 1, fnLtrim},     {"month", 1, 1, fnMonth},      {"padl", 2, 3, fnPadl},
    {"padr", 2, 3, fnPadr},       {"recno", 0, 0, fnRecno},      {"right", 2, 2, fnRight},
    {"round", 2, 2, fnRound},     {"rtrim", 1, 1, fnRtrim},      {"str", 1, 3, fnStr},
    {"substr", 2, 3, fnSubstr},   {"trim", 1, 1, fnRtrim},       {"upper", 1, 1, fnUpper},
    {"val", 1, 1, fnVal},         {"year", 1, 1, fnYear},
};

} // namespace

// The parser calls this once for each call it reads, so the linear scan costs nothing at
// evaluation. The pointer leads into a constant table and stays valid for the whole run.
const Builtin* findBuiltin(std::string_view name)
{
    auto found = std::find_if(std::begin(builtins), std::end(builtins),
                              [&](const Builtin& b) { return b.name == name; });
    return found == std::end(builtins) ? nullptr : &*found;
}

} // namespace drf::detail
