// A kernel object's handle owned by one object, closed when the object goes.
#pragma once

#include <windows.h>

namespace platform::winapi {

class Handle {
public:
    // Takes a handle as a creating call returns it: null and INVALID_HANDLE_VALUE both stand for none.
    explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Closes now, for a caller that must know whether the close worked.
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = nullptr;
        return handle != nullptr && ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

} // namespace platform::winapi
