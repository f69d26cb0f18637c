/*
 * Maps a named POSIX shared memory block and exchanges one UTF-16 LE text through it. ApiMap::open
 * must succeed before read or write does anything; close unmaps the block and also removes its
 * name if this object created it. The free functions work on a single static ApiMap, whose
 * destructor closes it at program exit.
 */
#include "apimap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

ApiMap::~ApiMap()
{
    close();
}

bool ApiMap::open(const char *Name)
{
    if (data_)
        return true;
    name_ = Name;
    created_ = false;
    int fd = ::shm_open(Name, O_RDWR, 0600);
    if (fd < 0) {
        // O_EXCL guarantees that a block marked as created here really is new, so close never
        // removes one made by somebody else.
        fd = ::shm_open(Name, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        created_ = true;
        if (::ftruncate(fd, off_t(kApiMapCreatedSize)) != 0) {
            ::close(fd);
            ::shm_unlink(Name);
            created_ = false;
            return false;
        }
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
        ::close(fd);
        if (created_)
            ::shm_unlink(Name);
        created_ = false;
        return false;
    }
    // The mapping stays valid after the descriptor is closed.
    void *at = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) {
        if (created_)
            ::shm_unlink(Name);
        created_ = false;
        return false;
    }
    data_ = static_cast<unsigned char *>(at);
    size_ = std::size_t(info.st_size);
    return true;
}

QString ApiMap::read() const
{
    QString text;
    if (!data_)
        return text;
    // Requiring at + 1 < size_ leaves out an odd last byte.
    for (std::size_t at = 0; at + 1 < size_ && text.size() < kApiMapMaxReadChars; at += 2) {
        const char16_t unit = char16_t(data_[at] | (data_[at + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

int ApiMap::write(const QString &Text)
{
    if (!data_ || size_ < 2)
        return 0;
    // A block of 100 bytes has room for 49 characters and the zero; longer text is cut and the
    // return value shows it.
    const std::size_t room = size_ / 2 - 1; // characters before the zero
    const std::size_t count = std::min<std::size_t>(room, std::size_t(Text.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = Text.at(qsizetype(i)).unicode();
        data_[2 * i] = static_cast<unsigned char>(unit & 0xFF);
        data_[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
    }
    data_[2 * count] = 0;
    data_[2 * count + 1] = 0;
    return int(count);
}

void ApiMap::close()
{
    if (!data_)
        return;
    ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    if (created_)
        ::shm_unlink(name_.constData());
    created_ = false;
}

ApiMap &processApiMap()
{
    static ApiMap map;
    return map;
}

bool OpenApiMap()
{
    return processApiMap().open();
}

QString ReadApiMapText()
{
    return processApiMap().read();
}

int WriteApiMapText(const QString &Text)
{
    return processApiMap().write(Text);
}

} // namespace os
