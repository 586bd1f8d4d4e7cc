#pragma once

#include <QByteArray>
#include <QString>

#include <thread>

// Makes a node that is no regular file: "null" and "full", character
// devices as /dev/null and /dev/full are (only root may make them); "fifo";
// "disk", a block device of no disk (root only); "socket", a bound Unix
// socket. False, with a warning that says why, when it cannot be made.
[[nodiscard]] bool makeNode(const QString &path, const QString &kind);

// What the name shows, following links: "file", "folder", "fifo", "socket",
// "character MAJOR:MINOR", "block MAJOR:MINOR", or "missing".
QString kindOf(const QString &path);

// Reads a FIFO on a thread of its own from the moment it is made, so that a
// writer finds a reader, until a writer has written and closed it, or 30
// seconds have passed.
class FifoReader
{
public:
    explicit FifoReader(const QString &path);
    ~FifoReader();
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // Waits for the end and gives what was read.
    QByteArray bytes();

private:
    int m_descriptor = -1;
    QByteArray m_bytes;
    std::thread m_thread;
};

// A file system in memory of the given size mounted on a folder, for as
// long as it lives; only root may mount one, and a container may not allow
// it.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Fills what is left of it with a file of that name; false if it cannot.
    [[nodiscard]] bool fill(const QString &path) const;

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
