// Sets an environment variable for the life of a scope, and puts back what was there before.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or removes a variable of this process's environment, on any system the tests run on.
inline void setEnv(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void unsetEnv(const char* name)
{
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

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
