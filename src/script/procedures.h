#pragma once
/// The procedures (and forms) that stored commands call by name.
///
/// Registering one takes one line; its arguments are converted from its C++ signature:
///
///     procedures.add("nblotdrf", &nblotdrf);   // void nblotdrf(Object&, int, const std::string&)
///
/// Parameter types understood: `Value` (any value, null when the argument is missing),
/// `Decimal`, `int` and `std::int64_t` (a whole number), `bool`, `std::string`, `std::string_view`,
/// `Date`, `Object&` or a reference to a class derived from it (the object must be of that
/// class), `std::shared_ptr<Object>` and `std::optional<T>` of any of those (nothing when the
/// argument is missing or null). A first parameter `Interpreter&` receives the interpreter that
/// runs the command, for procedures that run stored commands in turn. The result may be void
/// (null), `Value` or any type that a `Value` holds.
///
/// A mismatch gives an `Error` naming the procedure and the argument: "nblotdrf, argument 2 :
/// Type incompatible : nombre attendu, texte trouvé". Names are case-blind.

#include "base/error.h"
#include "expression/value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace drf {

class Interpreter;

class Procedures
{
public:
    using Body = std::function<Value(Interpreter&, std::vector<Value>&)>;
    /// What the registry holds, for its messages: "Procédure inconnue" or "Formulaire inconnu".
    enum class Kind
    {
        Procedure,
        Form
    };

    explicit Procedures(Kind kind = Kind::Procedure)
        : kind_(kind)
    {}

    /// Registers a function by its signature; replaces any procedure of that name.
    template <class R, class... A> void add(std::string_view name, R (*function)(A...));
    /// Registers a lambda or function object by its call signature.
    template <class F>
    requires(!std::is_pointer_v<std::decay_t<F>>) void add(std::string_view name, F&& callable)
    {
        add(name, std::function(std::forward<F>(callable)));
    }
    template <class R, class... A> void add(std::string_view name, std::function<R(A...)> function);
    /// Registers a body that takes the arguments as they come.
    void addRaw(std::string_view name, Body body);

    /// The procedure, or nullptr.
    const Body* find(std::string_view name) const;
    /// Calls the procedure; throws `Error` for an unknown name or a bad argument.
    Value call(Interpreter& interpreter, std::string_view name, std::vector<Value>& arguments) const;

private:
    Kind kind_;
    std::map<std::string, Body, std::less<>> bodies_;
};

namespace procedure_detail {

[[noreturn]] void throwArgumentError(std::string_view procedure, std::size_t position, const Error& error);
[[noreturn]] void throwArgumentCount(std::string_view procedure, std::size_t required, std::size_t maximum,
                                     std::size_t given);
/// The whole number that a value holds; throws `Error` for a fraction or another type.
std::int64_t wholeNumber(const Value& value);
/// The same for a parameter of type int, refused outside its range.
int smallWholeNumber(const Value& value);
[[noreturn]] void throwWrongObject(const Object& object);

template <class T> struct IsOptional : std::false_type
{};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{};

template <class T> using Bare = std::remove_cvref_t<T>;

/// Arguments that may be left out.
template <class T>
constexpr bool optionalParameter = IsOptional<Bare<T>>::value || std::is_same_v<Bare<T>, Value>;

/// The C++ value of one argument, for a parameter of type T.
template <class T> decltype(auto) convert(const Value& value)
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, Value>)
        return value;
    else if constexpr (IsOptional<U>::value) {
        using Inner = typename U::value_type;
        return value.isNull() ? U() : U(convert<Inner>(value));
    } else if constexpr (std::is_same_v<U, Decimal>)
        return value.number();
    else if constexpr (std::is_same_v<U, int>)
        return smallWholeNumber(value);
    else if constexpr (std::is_same_v<U, std::int64_t>)
        return wholeNumber(value);
    else if constexpr (std::is_same_v<U, bool>)
        return value.logical();
    else if constexpr (std::is_same_v<U, std::string>)
        return value.text();
    else if constexpr (std::is_same_v<U, std::string_view>)
        return std::string_view(value.text());
    else if constexpr (std::is_same_v<U, Date>)
        return value.date();
    else if constexpr (std::is_same_v<U, std::shared_ptr<Object>>)
        return value.objectPointer();
    else if constexpr (std::is_base_of_v<Object, U> && std::is_lvalue_reference_v<T>) {
        Object& object = value.object();
        if constexpr (std::is_same_v<U, Object>)
            return static_cast<T>(object);
        else {
            auto* derived = dynamic_cast<U*>(&object);
            if (derived == nullptr)
                throwWrongObject(object);
            return static_cast<T>(*derived);
        }
    } else
        static_assert(sizeof(T) == 0, "this parameter type cannot be given by a stored command");
}

template <class R> Value result(R&& value)
{
    return Value(std::forward<R>(value));
}

template <class... A> constexpr std::size_t requiredCount()
{
    constexpr bool optional[] = {optionalParameter<A>..., false};
    std::size_t required = 0;
    for (std::size_t i = 0; i < sizeof...(A); ++i)
        if (!optional[i])
            required = i + 1;
    return required;
}

template <class T>
decltype(auto) argument(std::string_view name, std::vector<Value>& arguments, std::size_t index)
{
    static const Value missing;
    const Value& value = index < arguments.size() ? arguments[index] : missing;
    try {
        return convert<T>(value);
    } catch (const Error& error) {
        throwArgumentError(name, index + 1, error);
    }
}

template <class... A> constexpr bool takesInterpreter()
{
    if constexpr (sizeof...(A) == 0)
        return false;
    else
        return std::is_same_v<std::tuple_element_t<0, std::tuple<A...>>, Interpreter&>;
}

/// Parameter I of the function: the interpreter itself, or a converted argument.
template <class T, std::size_t I, bool Injected>
decltype(auto) parameter(Interpreter& interpreter, std::string_view name, std::vector<Value>& arguments)
{
    if constexpr (Injected && I == 0)
        return (interpreter);
    else
        return argument<T>(name, arguments, Injected ? I - 1 : I);
}

template <class R, class... A, std::size_t... I>
Value invoke(const std::string& name, const std::function<R(A...)>& function, Interpreter& interpreter,
             std::vector<Value>& arguments, std::index_sequence<I...>)
{
    constexpr bool injected = takesInterpreter<A...>();
    constexpr std::size_t offset = injected ? 1 : 0;
    constexpr std::size_t required = requiredCount<A...>() - (requiredCount<A...>() > 0 ? offset : 0);
    if (arguments.size() < required || arguments.size() > sizeof...(A) - offset)
        throwArgumentCount(name, required, sizeof...(A) - offset, arguments.size());
    if constexpr (std::is_void_v<R>) {
        function(parameter<A, I, injected>(interpreter, name, arguments)...);
        return Value();
    } else
        return result(function(parameter<A, I, injected>(interpreter, name, arguments)...));
}

} // namespace procedure_detail

template <class R, class... A> void Procedures::add(std::string_view name, R (*function)(A...))
{
    add(name, std::function<R(A...)>(function));
}

template <class R, class... A> void Procedures::add(std::string_view name, std::function<R(A...)> function)
{
    addRaw(name,
           [label = std::string(name), function](Interpreter& interpreter, std::vector<Value>& arguments) {
               return procedure_detail::invoke(label, function, interpreter, arguments,
                                               std::index_sequence_for<A...>());
           });
}

} // namespace drf
