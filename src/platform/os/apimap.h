#pragma once
// The shared block through which a calling program passes a request to a
// "SCRIPT_DLL=" run and reads its result: POSIX shared memory "/tvnapimap"
// holding one zero-terminated UTF-16 LE text at byte 0.

#include <QString>
#include <cstddef>

namespace os {

inline constexpr const char *kApiMapName = "/tvnapimap";
// The size of a block this program makes; a caller's block keeps its own.
inline constexpr std::size_t kApiMapCreatedSize = 100;
// The most a request is read to.
inline constexpr int kApiMapMaxReadChars = 5000;

class ApiMap {
public:
    ApiMap() = default;
    ~ApiMap();
    ApiMap(const ApiMap &) = delete;
    ApiMap &operator=(const ApiMap &) = delete;

    // Opens the caller's block, or makes one of kApiMapCreatedSize bytes
    // (mode 0600); false when neither works.
    bool open(const char *Name = kApiMapName);
    bool isOpen() const { return data_ != nullptr; }
    std::size_t size() const { return size_; }
    bool createdHere() const { return created_; }
    // The text up to its zero, at most kApiMapMaxReadChars characters and
    // never past the block.
    QString read() const;
    // Writes Text and its zero, cut so the zero fits; the characters
    // written (before the zero).
    int write(const QString &Text);
    // Unmaps; a block made here is removed with it.
    void close();

private:
    QByteArray name_;
    unsigned char *data_ = nullptr;
    std::size_t size_ = 0;
    bool created_ = false;
};

// The process's block, opened by OpenApiMap and kept until the program
// ends (the named block goes with its last user).
ApiMap &processApiMap();
bool OpenApiMap();
QString ReadApiMapText();
int WriteApiMapText(const QString &Text);

} // namespace os
