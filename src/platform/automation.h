#pragma once
/// Automation objects: objects that a client creates by class name and drives by the names of their
/// methods and properties, as the module drives the host's session component and as a client drives
/// the module's main window.
///
/// The process keeps a registry of its own classes (such as "drf2009.monappli"), each created by a
/// factory. `createAutomationObject` looks a class up there first; on Windows a class that the
/// registry does not have is the system's COM class of that name, reached through IDispatch;
/// elsewhere there is no such class. Class and member names are compared whatever their case, as
/// automation compares them.
///
/// A failed call is an Error in French that names the class and the member. A caller that can do
/// without the object, as the session look-up can, catches it and goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drf::platform {

struct AutomationValue;
/// A two-dimensional array, rows of columns, such as the (name, value) pairs of the session look-up.
using AutomationArray = std::vector<std::vector<AutomationValue>>;

/// A value passed to or returned by an automation member; text is UTF-8.
struct AutomationValue
{
    std::variant<std::monostate, bool, std::int64_t, double, std::string, AutomationArray> data;

    AutomationValue() = default;
    AutomationValue(bool value)
        : data(value)
    {}
    AutomationValue(int value)
        : data(std::int64_t{value})
    {}
    AutomationValue(std::int64_t value)
        : data(value)
    {}
    AutomationValue(double value)
        : data(value)
    {}
    AutomationValue(std::string value)
        : data(std::move(value))
    {}
    AutomationValue(const char* value)
        : data(std::string(value))
    {}
    AutomationValue(AutomationArray value)
        : data(std::move(value))
    {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(data); }
    bool operator==(const AutomationValue&) const = default;
};

class AutomationObject
{
public:
    virtual ~AutomationObject() = default;

    /// Calls the method `method`. The arguments are passed by reference: the method may change them,
    /// as the session component fills the array that it is given.
    AutomationValue call(std::string_view method, std::span<AutomationValue> arguments = {})
    {
        return invoke(method, arguments);
    }
    virtual AutomationValue get(std::string_view property) = 0;
    virtual void set(std::string_view property, const AutomationValue& value) = 0;

protected:
    virtual AutomationValue invoke(std::string_view method, std::span<AutomationValue> arguments) = 0;
};

/// An automation object of ours, made of named methods and properties.
class AutomationDispatch : public AutomationObject
{
public:
    using Method = std::function<AutomationValue(std::span<AutomationValue> arguments)>;
    using Getter = std::function<AutomationValue()>;
    using Setter = std::function<void(const AutomationValue& value)>;

    /// `className` names the object in error messages.
    explicit AutomationDispatch(std::string className);

    void addMethod(std::string_view name, Method method);
    /// A property without a setter is read only.
    void addProperty(std::string_view name, Getter getter, Setter setter = {});

    /// "Membre inconnu de l'objet <class> : <name>" for a property that it does not have.
    AutomationValue get(std::string_view property) override;
    /// Also "Propriété en lecture seule de l'objet <class> : <name>".
    void set(std::string_view property, const AutomationValue& value) override;

protected:
    AutomationValue invoke(std::string_view method, std::span<AutomationValue> arguments) override;

private:
    struct Property
    {
        Getter get;
        Setter set;
    };

    [[noreturn]] void unknown(std::string_view member) const;

    std::string className_;
    std::map<std::string, Method> methods_;      ///< by lower-case name
    std::map<std::string, Property> properties_; ///< by lower-case name
};

/// The automation classes of this process, by name.
class AutomationRegistry
{
public:
    using Factory = std::function<std::unique_ptr<AutomationObject>()>;

    /// Registers `className`; registering one name twice, in any case, is a programming error.
    void add(std::string_view className, Factory factory);
    /// A new object of `className`, or nullptr when the registry has no such class.
    std::unique_ptr<AutomationObject> create(std::string_view className) const;

private:
    std::map<std::string, Factory> factories_; ///< by lower-case name
};

/// A new object of `className`: the registry's class first, else the system's; nullptr when neither
/// has the class or the system cannot create it.
std::unique_ptr<AutomationObject> createAutomationObject(const AutomationRegistry& registry,
                                                         std::string_view className);

/// A new object of the system's automation class `className`: a COM object on Windows, nullptr when
/// the class is not registered there or cannot be created; always nullptr elsewhere.
std::unique_ptr<AutomationObject> createSystemAutomationObject(std::string_view className);

} // namespace drf::platform
