// Errors the platform raises; their messages are exactly what the application's error box shows.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// Any failure meant for the user: the message is shown as it stands. The system's own words for why, when it
// gave any ("No space left on device"), travel beside it: the box keeps the program's text, and the error line
// and the log carry both.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason))
    {
    }

    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A text that was to be read as a number is not one.
class ConversionError : public Error {
public:
    ConversionError() : Error("Could not convert variant of type (String) into type (Double)") {}
};

// A computation on numbers held as text gave a result that no text can hold and read back.
class OverflowError : public Error {
public:
    OverflowError() : Error("Floating point overflow") {}
};

// A list was asked for a place it does not have.
class ListIndexError : public Error {
public:
    explicit ListIndexError(long long index) : Error("List index out of bounds (" + std::to_string(index) + ")") {}
};

// Ends the process with a code from deep inside start-up, unwinding on the way like a return from main.
struct ProcessExit {
    int code = 0;
};

} // namespace platform
