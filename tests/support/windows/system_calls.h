// What the test support asks of Windows.
#pragma once

#include <cstdlib>
#include <string>

#include <windows.h>

// An empty value removes the variable: Windows keeps no empty variables.
inline void setEnv(const char* name, const std::string& value)
{
    ::_putenv_s(name, value.c_str());
}

inline void unsetEnv(const char* name)
{
    ::_putenv_s(name, "");
}

inline unsigned processNumber()
{
    return static_cast<unsigned>(::GetCurrentProcessId());
}
