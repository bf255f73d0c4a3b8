// What the test support asks of a POSIX system.
#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

inline void setEnv(const char* name, const std::string& value)
{
    ::setenv(name, value.c_str(), 1);
}

inline void unsetEnv(const char* name)
{
    ::unsetenv(name);
}

inline unsigned processNumber()
{
    return static_cast<unsigned>(::getpid());
}
