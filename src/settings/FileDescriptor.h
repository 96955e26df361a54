#pragma once

#include <unistd.h>
#include <utility>

namespace maruclock {

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        FileDescriptor old(std::exchange(m_Fd, std::exchange(other.m_Fd, -1)));
        return *this;
    }
    ~FileDescriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }

    int get() const { return m_Fd; }
    bool valid() const { return m_Fd >= 0; }
    // False when the close reports an error, such as a write that failed late.
    bool close() { return ::close(std::exchange(m_Fd, -1)) == 0; }

private:
    int m_Fd = -1;
};

} // namespace maruclock
