/*
 * Keeps named values in a map under lower-cased names, so setting "ZCle" after "zcle" replaces the
 * same slot; looking up an absent name gives a null pointer.
 */
#include "report/report_variables.h"

#include "base/text.h"

namespace drf::report {

void ReportVariables::set(std::string_view name, Value value)
{
    values_[toLower(name)] = std::move(value);
}

void ReportVariables::remove(std::string_view name)
{
    if (auto found = values_.find(toLower(name)); found != values_.end())
        values_.erase(found);
}

Value* ReportVariables::variable(std::string_view name)
{
    auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

} // namespace drf::report
