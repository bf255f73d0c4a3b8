// Sets an environment variable for the life of a scope, and puts back what was there before.
#pragma once

#include "system_calls.h"

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setEnv(name, value);
    }
    ~ScopedEnv()
    {
        if (old_)
            setEnv(name_, *old_);
        else
            unsetEnv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};
