/*
 * Replaces the placeholder words of menu captions and commands by current values. `menuCaption`
 * and `menuCommand` share `replaceWords`, which scans the text, finds a word in the table and
 * appends what `valueOf` makes of it. Values are written as source text of the command language:
 * numbers as digits, dates as `CTOD` calls and the code as a literal from `textLiteral`. A new
 * word needs an enumerator, a table entry placed before any shorter word that begins it, and a
 * case in `valueOf`.
 */
#include "explorer/menus/placeholders.h"

#include "base/text.h"

#include <fmt/format.h>

namespace drf::explorer {

namespace {

enum class Word
{
    Exenc,
    Expre,
    Ecpropr,
    Ecimm,
    Eclot,
    Eccode,
    FiscanneeSuiv,
    Fiscannee,
    Fischonorttc,
    Fischonor,
    FiscdebSuiv,
    Fiscdeb,
    FiscfinSuiv,
    Fiscfin,
    CdebSuiv,
    Cdeb,
    CfinSuiv,
    Cfin,
    Fiscmeuble,
};

struct Placeholder
{
    std::string_view text;
    Word word;
    // When false, the word stays as written in a caption and is replaced in commands alone.
    bool inCaptions;
};

/// In the order in which they are tried at each place: a longer word before a shorter one that
/// it begins with.
constexpr Placeholder placeholders[] = {
    {"&exenc", Word::Exenc, true},
    {"&expre", Word::Expre, true},
    {"&ecpropr", Word::Ecpropr, false},
    {"&ecimm", Word::Ecimm, false},
    {"&eclot", Word::Eclot, false},
    {"&eccode", Word::Eccode, false},
    {"&fiscanneesuiv", Word::FiscanneeSuiv, true},
    {"&fiscannee", Word::Fiscannee, true},
    {"&fischonorttc", Word::Fischonorttc, false},
    {"&fischonor", Word::Fischonor, false},
    {"&fiscdebsuiv", Word::FiscdebSuiv, false},
    {"&fiscdeb", Word::Fiscdeb, false},
    {"&fiscfinsuiv", Word::FiscfinSuiv, false},
    {"&fiscfin", Word::Fiscfin, false},
    {"&cdebsuiv", Word::CdebSuiv, false},
    {"&cdeb", Word::Cdeb, false},
    {"&cfinsuiv", Word::CfinSuiv, false},
    {"&cfin", Word::Cfin, false},
    {"&fiscmeuble", Word::Fiscmeuble, false},
};

/// "CTOD('dd/mm/yyyy')"; the empty date as "CTOD('')".
std::string dateExpression(Date date)
{
    return "CTOD('" + (date.isEmpty() ? std::string() : date.french()) + "')";
}

/// The date a year later (29 February gives 28 February), its day and month right-aligned on
/// two characters.
std::string nextYearExpression(Date date)
{
    // An empty date has no next year and stays the empty expression.
    if (date.isEmpty())
        return dateExpression(date);
    const Date later = date.addYears(1);
    // 5 March 2023 gives "CTOD(' 5/ 3/2024')": day and month are padded with a blank, not a zero.
    return fmt::format("CTOD('{:2d}/{:2d}/{:04d}')", later.day(), later.month(), later.year());
}

std::string valueOf(Word word, const PlaceholderValues& values)
{
    const auto& selection = values.selection;
    const auto& declaration = values.declaration;
    switch (word) {
    case Word::Exenc:
        return fmt::format("{:04d}", values.currentYear);
    case Word::Expre:
        return fmt::format("{:04d}", values.currentYear - 1);
    case Word::Ecpropr:
        // The width is a minimum: 7 becomes two blanks and "7", while 1234 keeps its four digits.
        return fmt::format("{:3d}", selection.ecpropr);
    case Word::Ecimm:
        return fmt::format("{:3d}", selection.ecimm);
    case Word::Eclot:
        return fmt::format("{:3d}", selection.eclot);
    case Word::Eccode: {
        const auto code = trim(selection.eccode);
        // A blank code becomes the text "0", still quoted, so the command keeps an operand in that
        // place.
        return textLiteral(code.empty() ? std::string_view("0") : code);
    }
    case Word::FiscanneeSuiv:
        return fmt::format("{:04d}", declaration.fiscannee + 1);
    case Word::Fiscannee:
        return std::to_string(declaration.fiscannee);
    case Word::Fischonorttc:
        // Flags are written as the numbers 1 and 0, not as logical values.
        return declaration.fischonorttc ? "1" : "0";
    case Word::Fischonor:
        return declaration.fischonor ? "1" : "0";
    case Word::FiscdebSuiv:
        return nextYearExpression(declaration.fiscdeb);
    case Word::Fiscdeb:
        return dateExpression(declaration.fiscdeb);
    case Word::FiscfinSuiv:
        return nextYearExpression(declaration.fiscfin);
    case Word::Fiscfin:
        return dateExpression(declaration.fiscfin);
    case Word::CdebSuiv:
        return nextYearExpression(declaration.cdeb);
    case Word::Cdeb:
        return dateExpression(declaration.cdeb);
    case Word::CfinSuiv:
        return nextYearExpression(declaration.cfin);
    case Word::Cfin:
        return dateExpression(declaration.cfin);
    case Word::Fiscmeuble:
        return std::to_string(declaration.fiscmeuble);
    }
    return {};
}

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

// Copies the text character by character and swaps in a value wherever a known word starts. With
// `caption` true, the words not meant for captions are passed over, so "&ecimm" is shown as it
// stands.
std::string replaceWords(std::string_view text, const PlaceholderValues& values, bool caption)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Placeholder* found = nullptr;
        if (text[at] == '&')
            for (const auto& placeholder : placeholders)
                if ((!caption || placeholder.inCaptions) && text.substr(at).starts_with(placeholder.text)) {
                    // The first match wins, which is why the order of the table matters: "&cdeb"
                    // tried first would leave "suiv" behind in the text.
                    found = &placeholder;
                    break;
                }
        if (found == nullptr) {
            // An "&" that begins no known word is copied like any other character.
            out += text[at++];
            continue;
        }
        const std::size_t end = at + found->text.size();
        // Holds only when the same quote stands on both sides. For '&eccode' and the code A1, the
        // opening quote is already in `out` and is taken back, "A1" goes in with its double
        // quotes, and reading resumes after the closing quote. Otherwise the literal would sit
        // inside another pair of quotes.
        if (found->word == Word::Eccode && at > 0 && isQuote(text[at - 1]) && end < text.size() &&
            text[end] == text[at - 1]) {
            // The literal takes the place of the quoted placeholder, its quotes included.
            out.pop_back();
            out += valueOf(found->word, values);
            at = end + 1;
            continue;
        }
        out += valueOf(found->word, values);
        // Reading goes on after the word in the source text, so the inserted value is not scanned.
        at = end;
    }
    return out;
}

} // namespace

// Prefers double quotes, then single ones, since a literal cannot hold its own delimiter. With
// both inside, a"b'c is split at the double quote and becomes ("a" + '"' + "b'c"); the parentheses
// keep the sum a single operand wherever it is put in.
std::string textLiteral(std::string_view text)
{
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    // Both quotes: the parts between double quotes, joined by a double quote in single ones.
    std::string literal = "(";
    bool first = true;
    for (const auto part : split(text, '"')) {
        literal += (first ? "\"" : " + '\"' + \"") + std::string(part) + "\"";
        first = false;
    }
    return literal + ")";
}

std::string menuCaption(std::string_view caption, const PlaceholderValues& values)
{
    return replaceWords(caption, values, true);
}

std::string menuCommand(std::string_view command, const PlaceholderValues& values)
{
    return replaceWords(command, values, false);
}

} // namespace drf::explorer
