#pragma once
/// The report header variables: the texts that a caller sets just before a layout runs and that
/// the layout's headings and cells read by name (`zfiltre`, `zlibfiltre`, `zcopyright`, `zpropr`,
/// `zcle`, `zlibetat`, `zlibfiltre1`, `zcol1`, ...). A caller that already keeps variables passes
/// its own `Scope` to the report instead.

#include "expression/expression.h"

#include <map>
#include <string>
#include <string_view>

namespace drf::report {

class ReportVariables final : public Scope
{
public:
    /// Creates or replaces the variable; names are case-blind.
    void set(std::string_view name, Value value);
    void remove(std::string_view name);

    Value* variable(std::string_view name) override;

private:
    std::map<std::string, Value, std::less<>> values_; ///< a map keeps each slot at its address
};

} // namespace drf::report
