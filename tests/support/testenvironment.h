#pragma once

#include <QString>
#include <QTemporaryDir>

namespace ryvo::test {

// Points XDG_DATA_HOME and XDG_CONFIG_HOME at a fresh temporary folder for the life of the
// object, so the history file and the preferences of a test never touch the user's own.
// Create it before anything reads QStandardPaths or QSettings.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString dataHome() const;
    QString configHome() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

} // namespace ryvo::test
