#pragma once
/// The one kind of failure that the system reports to a user.
///
/// An `Error` carries a message in French that names what is at fault: the file, the field, the
/// stored line. Code that catches one to add context uses `withContext`, which keeps the
/// original message and puts the context before it.

#include <stdexcept>
#include <string>

namespace drf {

class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message)
    {}

    /// "context : message", for a caller that knows the file or line that the error came from.
    Error withContext(const std::string& context) const { return Error(context + " : " + what()); }
};

} // namespace drf
