/*
 * Keeps methods, properties and class factories in maps keyed by lower-case name, and folds every
 * name asked for in the same way before the search. A member found is run through its stored
 * function, and a member not found ends in an Error that quotes the name as the caller spelled it.
 * A class not found gives nullptr instead, which lets creation go on to the system's classes.
 */
#include "platform/automation.h"

#include "base/error.h"
#include "base/text.h"

#include <stdexcept>

namespace drf::platform {

AutomationDispatch::AutomationDispatch(std::string className)
    : className_(std::move(className))
{}

void AutomationDispatch::addMethod(std::string_view name, Method method)
{
    // Adding a name again replaces the earlier method: "Open" then "OPEN" leaves one entry.
    methods_[toLower(name)] = std::move(method);
}

void AutomationDispatch::addProperty(std::string_view name, Getter getter, Setter setter)
{
    properties_[toLower(name)] = {std::move(getter), std::move(setter)};
}

AutomationValue AutomationDispatch::get(std::string_view property)
{
    auto found = properties_.find(toLower(property));
    // `unknown` always throws, so the iterator is never dereferenced at the end of the map.
    if (found == properties_.end())
        unknown(property);
    return found->second.get();
}

void AutomationDispatch::set(std::string_view property, const AutomationValue& value)
{
    auto found = properties_.find(toLower(property));
    if (found == properties_.end())
        unknown(property);
    // An empty setter marks a read-only property; calling it would throw std::bad_function_call
    // instead of this message.
    if (!found->second.set)
        throw Error("Propriété en lecture seule de l'objet " + className_ + " : " + std::string(property));
    found->second.set(value);
}

AutomationValue AutomationDispatch::invoke(std::string_view method, std::span<AutomationValue> arguments)
{
    auto found = methods_.find(toLower(method));
    if (found == methods_.end())
        unknown(method);
    return found->second(arguments);
}

void AutomationDispatch::unknown(std::string_view member) const
{
    throw Error("Membre inconnu de l'objet " + className_ + " : " + std::string(member));
}

void AutomationRegistry::add(std::string_view className, Factory factory)
{
    // `emplace` keeps the first factory and reports false when the key exists.
    if (!factories_.emplace(toLower(className), std::move(factory)).second)
        throw std::logic_error("automation class registered twice: " + std::string(className));
}

std::unique_ptr<AutomationObject> AutomationRegistry::create(std::string_view className) const
{
    auto found = factories_.find(toLower(className));
    if (found == factories_.end())
        return nullptr;
    return found->second();
}

std::unique_ptr<AutomationObject> createAutomationObject(const AutomationRegistry& registry,
                                                         std::string_view className)
{
    if (auto object = registry.create(className))
        return object;
    return createSystemAutomationObject(className);
}

} // namespace drf::platform
