/// An expression of any text: parsed, bound to variables of every type, evaluated; and read as the
/// start of a statement.

#include "fuzz_input.h"

#include "base/error.h"
#include "expression/expression.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace drf;

/// Answers for every name, with a value whose type the name's first letter gives (n, d, l, else
/// text), as stored lines name variables.
class AnyVariable : public Scope
{
public:
    Value* variable(std::string_view name) override
    {
        auto& slot = values_[std::string(name)];
        if (!slot)
            slot = std::make_unique<Value>(sample(name));
        return slot.get();
    }
    Date today() const override { return Date::fromYmd(2011, 3, 15); }

private:
    static Value sample(std::string_view name)
    {
        switch (name.empty() ? ' ' : name.front()) {
        case 'n':
            return Decimal(-12345) / Decimal(10);
        case 'd':
            return Date::fromYmd(2010, 12, 31);
        case 'l':
            return true;
        default:
            return "Dupont  ";
        }
    }

    std::map<std::string, std::unique_ptr<Value>, std::less<>> values_;
};

void parseBindEvaluate(std::string_view text)
{
    AnyVariable scope;
    auto expression = Expression::parse(text);
    expression.bind(nullptr, &scope);
    (void)expression.evaluate().toString();
}

void parseAsStatementStart(std::string_view text)
{
    std::size_t offset = 0;
    (void)Expression::parsePrefix(text, offset);
    if (offset > text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = fuzz::text(data, size);
    try {
        parseBindEvaluate(text);
    } catch (const Error&) {
    }
    try {
        parseAsStatementStart(text);
    } catch (const Error&) {
    }
    return 0;
}
