/*
 * Cuts a text into tokens in one pass from left to right, choosing each token's kind from its
 * first character and, for a point, from what follows and from the token before it. That last
 * look-back is why the tokens already produced are kept at hand: `.t.` is a logical where an
 * operand may stand but member access after a name. The list ends with an End token, which the
 * parser relies on to look ahead. The same code turns a byte offset into the column shown in error
 * messages.
 */
#include "expression/lexer.h"

#include "base/error.h"
#include "base/text.h"

#include <array>

namespace drf {

namespace {

// Bytes from 0x80 up count as letters, so a multi-byte UTF-8 character stays whole inside a name.
// The cast matters because `char` may be signed, and such bytes would then compare as negative.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Tokens after which a '.' is a member access rather than the start of an operand.
bool endsOperand(const std::vector<Token>& tokens)
{
    if (tokens.empty())
        return false;
    const Token& last = tokens.back();
    // These words are Name tokens, yet an operand follows them. Without this exception the `.t.`
    // in `a and .t.` would be read as a member access.
    bool operatorWord = last.isWord("and") || last.isWord("or") || last.isWord("not");
    return (last.kind == Token::Kind::Name && !operatorWord) || last.kind == Token::Kind::Macro ||
           last.isSymbol(")");
}

class Lexer
{
public:
    Lexer(std::string_view text, std::size_t offset)
        : text_(text)
        , pos_(offset)
    {}

    std::vector<Token> run()
    {
        // Blanks are skipped before each end test, so trailing ones never reach `next`, which
        // reads `text_[pos_]` without a check.
        for (skipBlanks(); pos_ < text_.size(); skipBlanks())
            tokens_.push_back(next());
        tokens_.push_back(Token{Token::Kind::End, {}, {}, text_.size()});
        return std::move(tokens_);
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Gives '\0' past the end, which is neither a digit nor a name character, so look-ahead needs
    // no bounds test of its own.
    char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    Token make(Token::Kind kind, std::size_t start, std::string word)
    {
        // Called once `pos_` is past the token. The spelling is a view into the caller's text,
        // which must outlive the tokens.
        return Token{kind, text_.substr(start, pos_ - start), std::move(word), start};
    }

    Token next()
    {
        char c = text_[pos_];
        if (isNameStart(c))
            return name();
        // Tested before the plain point below, so `.5` is a number where an operand may stand;
        // after a name or a ")" its point stays a separate symbol.
        if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)) && !endsOperand(tokens_)))
            return number();
        if (c == '\'' || c == '"')
            return quoted(c);
        if (c == '.')
            return dotted();
        if (c == '&' && isNameStart(at(pos_ + 1)))
            return macro();
        return symbol();
    }

    Token name()
    {
        std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        return make(Token::Kind::Name, start, toLower(text_.substr(start, pos_ - start)));
    }

    Token number()
    {
        std::size_t start = pos_;
        while (isDigit(at(pos_)))
            ++pos_;
        // The point belongs to the number only if a digit follows. In `1.and.2` the number is "1",
        // and `.and.` is then read as the operator.
        if (at(pos_) == '.' && isDigit(at(pos_ + 1))) {
            ++pos_;
            while (isDigit(at(pos_)))
                ++pos_;
        }
        return make(Token::Kind::Number, start, std::string(text_.substr(start, pos_ - start)));
    }

    Token quoted(char quote)
    {
        std::size_t start = pos_;
        // There is no escape: the text runs to the next quote of the same kind, so "l'an" in
        // double quotes may hold the single one.
        std::size_t close = text_.find(quote, pos_ + 1);
        if (close == std::string_view::npos)
            throw Error("Texte sans fin" + placeOf(text_, start));
        pos_ = close + 1;
        return make(Token::Kind::Text, start, std::string(text_.substr(start + 1, close - start - 1)));
    }

    /// `.AND.`, `.T.`, or a '.' alone (member access).
    Token dotted()
    {
        std::size_t start = pos_;
        std::size_t end = start + 1;
        while (end < text_.size() && isNameChar(text_[end]))
            ++end;
        if (at(end) == '.' && end > start + 1) {
            std::string inner = toLower(text_.substr(start + 1, end - start - 1));
            bool logical = (inner == "t" || inner == "f") && !endsOperand(tokens_);
            if (logical || inner == "and" || inner == "or" || inner == "not") {
                pos_ = end + 1;
                return make(logical ? Token::Kind::Logical : Token::Kind::Name, start, inner);
            }
        }
        // Only the point is consumed; the name after it becomes the next token. So `a.t.b` gives
        // a, ".", t, "." and b.
        ++pos_;
        return make(Token::Kind::Symbol, start, ".");
    }

    Token macro()
    {
        std::size_t start = pos_++;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        return make(Token::Kind::Macro, start, toLower(text_.substr(start + 1, pos_ - start - 1)));
    }

    Token symbol()
    {
        static constexpr std::array<std::string_view, 5> pairs = {"==", "<>", "!=", "<=", ">="};
        std::size_t start = pos_;
        std::string_view two = text_.substr(pos_, 2);
        // Pairs are tried before single characters, else `<=` would split into `<` and `=`.
        for (std::string_view pair : pairs)
            if (two == pair) {
                pos_ += 2;
                return make(Token::Kind::Symbol, start, std::string(pair));
            }
        static constexpr std::string_view singles = "+-*/%=#<>$!(),;";
        if (singles.find(text_[pos_]) == std::string_view::npos)
            throw Error("Caractère inattendu « " + std::string(text_.substr(pos_, 1)) + " »" +
                        placeOf(text_, pos_));
        ++pos_;
        return make(Token::Kind::Symbol, start, std::string(text_.substr(start, 1)));
    }

    std::string_view text_;
    std::size_t pos_;
    std::vector<Token> tokens_;
};

} // namespace

std::vector<Token> tokenize(std::string_view text, std::size_t offset)
{
    return Lexer(text, offset).run();
}

std::string placeOf(std::string_view text, std::size_t offset)
{
    // The offset is in bytes and the column in characters: in "é+", offset 2 has one character
    // before it and gives column 2. The offset is clamped because `substr` throws beyond the end.
    std::size_t column = characterCount(text.substr(0, std::min(offset, text.size()))) + 1;
    return " (colonne " + std::to_string(column) + ") dans « " + std::string(text) + " »";
}

} // namespace drf
