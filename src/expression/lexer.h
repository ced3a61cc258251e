#pragma once
/// Splits a line of the command language into tokens.
///
/// Names hold letters (accented ones too), digits and '_', and compare case-blind: a name's
/// `word` is its lower-case form. `.AND.`, `.OR.` and `.NOT.` read as the words `and`, `or` and
/// `not`; `.T.` and `.F.` are logicals where an operand may stand. A '.' before a name is a
/// member access (`ofrmref.lvtabname`, or `.lvtitletext` for the current object).
/// `&name` is a macro token whose word is the variable's name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

struct Token
{
    enum class Kind
    {
        End,
        Name,
        Number,
        Text,
        Logical,
        Macro,
        Symbol
    };

    Kind kind = Kind::End;
    std::string_view spelling; ///< the token as written
    std::string word;          ///< names and macros: lower case; texts: the content; symbols: the symbol
    std::size_t offset = 0;    ///< where it starts in the text
    bool isSymbol(std::string_view symbol) const { return kind == Kind::Symbol && word == symbol; }
    bool isWord(std::string_view lower) const { return kind == Kind::Name && word == lower; }
};

/// The tokens of `text` from `offset`, then an End token; throws `Error` naming the column of a
/// character that starts no token or of an unclosed text.
std::vector<Token> tokenize(std::string_view text, std::size_t offset = 0);

/// " (colonne N) dans « text »", the place of a fault for messages; columns count from 1.
std::string placeOf(std::string_view text, std::size_t offset);

} // namespace drf
