#pragma once

#include <QString>

namespace ryvo::test {

// A disk of known size for tests of a full disk: a tmpfs of `bytes` mounted over `folder`
// (made when missing). The
// mount is made in a mount namespace of the calling thread's own, with every other mount made
// private there first, so nothing outside sees it; the thread keeps that namespace, and the
// tmpfs goes when the object does. Needs root; skipReason() says why it cannot be used.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when a tmpfs can be mounted here.
    static QString skipReason();

    bool isMounted() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
};

} // namespace ryvo::test
