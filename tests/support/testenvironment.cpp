/*
 * Swaps the process's two XDG base folders for subfolders of one temporary folder, and puts the
 * saved values back in the destructor body, which runs before the member m_dir deletes that
 * folder.
 */
#include "support/testenvironment.h"

#include <QDir>

namespace ryvo::test {

TestEnvironment::TestEnvironment()
    : m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
}

TestEnvironment::~TestEnvironment()
{
    // A null array means the variable was not set at all, so it is removed again instead of being
    // left behind as an empty string.
    if (m_oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldData);
    if (m_oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestEnvironment::dataHome() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString TestEnvironment::configHome() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

} // namespace ryvo::test
