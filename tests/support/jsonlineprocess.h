#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

namespace ryvo::test {

// Drives a child process that takes commands on standard input and writes one JSON object per
// line on standard output: `ryvo --headless` and the UDP probe. Lines are kept until a wait
// consumes them; standard error is collected for failure messages.
class JsonLineProcess : public QObject
{
    Q_OBJECT

public:
    using Predicate = std::function<bool(const QJsonObject &)>;

    explicit JsonLineProcess(QObject *parent = nullptr);
    ~JsonLineProcess() override;

    bool start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    void send(const QByteArray &line);
    // Writes bytes as they are (no line break added), then optionally ends the child's input.
    void sendRaw(const QByteArray &bytes) { m_process.write(bytes); }
    void closeInput() { m_process.closeWriteChannel(); }

    // Takes the first line (received so far or within `timeoutMs`) that matches.
    std::optional<QJsonObject> waitFor(const Predicate &predicate, int timeoutMs = 10000);
    // Sends a command and takes its answer: the next line that is not an event.
    std::optional<QJsonObject> command(const QByteArray &line, int timeoutMs = 10000);
    // The same, for a comparison of the answer's values: when no answer comes, the output so far
    // is logged as a warning and an empty object is returned, so that the comparison fails.
    QJsonObject answerTo(const QByteArray &line, int timeoutMs = 10000);
    // True when no line matching `predicate` arrives within `timeoutMs`.
    bool staysSilent(const Predicate &predicate, int timeoutMs);

    // Waits for the process to end; returns its exit code, or -1 when it did not end normally.
    int waitForExit(int timeoutMs = 10000);
    void kill();
    qint64 processId() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // The line the last successful wait took, exactly as it was written.
    QByteArray lastLine() const { return m_lastLine; }
    QString standardError() const { return QString::fromUtf8(m_stderr); }
    QString describe() const;

    static Predicate isEvent(const QString &event);

private:
    void onStandardOutput();
    std::optional<QJsonObject> take(const Predicate &predicate);

    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_stderr;
    QList<std::pair<QJsonObject, QByteArray>> m_lines;
    QByteArray m_lastLine;
    QList<QByteArray> m_invalid;
};

} // namespace ryvo::test
