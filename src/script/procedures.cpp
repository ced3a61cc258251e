/*
 * Keeps callable bodies in a map under lower-case names, and holds the non-template half of
 * argument conversion. `call` finds the body and passes the arguments on; a body registered
 * through `add` checks their count, then converts them one by one, with the functions here for
 * whole numbers. A conversion that fails throws `Error`, which is thrown again with the procedure
 * and the argument position in front.
 */
#include "script/procedures.h"

#include "base/text.h"

#include <limits>

namespace drf {

namespace procedure_detail {

void throwArgumentError(std::string_view procedure, std::size_t position, const Error& error)
{
    throw Error(std::string(procedure) + ", argument " + std::to_string(position) + " : " + error.what());
}

void throwArgumentCount(std::string_view procedure, std::size_t required, std::size_t maximum,
                        std::size_t given)
{
    // Equality is tested first so that a procedure without parameters reads "0" and not "au plus
    // 0"; with 1 required out of 3 the text is "de 1 à 3".
    std::string expected = required == maximum ? std::to_string(maximum)
                           : required == 0
                               ? "au plus " + std::to_string(maximum)
                               : "de " + std::to_string(required) + " à " + std::to_string(maximum);
    throw Error(std::string(procedure) + " : " + std::to_string(given) + " argument(s) donné(s), " +
                expected + " attendu(s)");
}

std::int64_t wholeNumber(const Value& value)
{
    Decimal number = value.number();
    // The remainder is non-zero for a fraction of either sign, so `truncated` below drops nothing.
    if (number.units() % Decimal::scale != 0)
        throw Error("Type incompatible : nombre entier attendu, " + number.toString() + " trouvé");
    return number.truncated();
}

int smallWholeNumber(const Value& value)
{
    std::int64_t number = wholeNumber(value);
    // Compared while still 64 bits wide; after the cast an overflow could no longer be seen.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw Error("Nombre trop grand : " + std::to_string(number));
    return static_cast<int>(number);
}

void throwWrongObject(const Object& object)
{
    throw Error("Type incompatible : " + object.objectName() + " ne convient pas ici");
}

} // namespace procedure_detail

void Procedures::addRaw(std::string_view name, Body body)
{
    bodies_.insert_or_assign(toLower(name), std::move(body));
}

const Procedures::Body* Procedures::find(std::string_view name) const
{
    // The result points into the map: adding other names leaves it valid, but registering this
    // name again replaces the body behind it.
    auto found = bodies_.find(toLower(name));
    return found == bodies_.end() ? nullptr : &found->second;
}

Value Procedures::call(Interpreter& interpreter, std::string_view name, std::vector<Value>& arguments) const
{
    const Body* body = find(name);
    if (body == nullptr)
        throw Error((kind_ == Kind::Form ? "Formulaire inconnu : " : "Procédure inconnue : ") +
                    std::string(name));
    return (*body)(interpreter, arguments);
}

} // namespace drf
