/*
 * Runs a child process and turns its standard output into a queue of JSON objects that waits
 * search and consume. Output passes through onStandardOutput, which splits it into lines, and
 * take, which removes the first match; waitFor repeats take while the event loop runs. The other
 * waits and commands build on waitFor, so they share one queue, and a line taken by one is gone
 * for the next.
 */
#include "support/jsonlineprocess.h"

#include <QJsonDocument>
#include <QTest>

namespace ryvo::test {

JsonLineProcess::JsonLineProcess(QObject *parent)
    : QObject(parent)
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &JsonLineProcess::onStandardOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_process.readAllStandardError(); });
}

JsonLineProcess::~JsonLineProcess()
{
    kill();
}

bool JsonLineProcess::start(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

void JsonLineProcess::send(const QByteArray &line)
{
    m_process.write(line + '\n');
}

std::optional<QJsonObject> JsonLineProcess::waitFor(const Predicate &predicate, int timeoutMs)
{
    std::optional<QJsonObject> found = take(predicate);
    if (!found) {
        (void)QTest::qWaitFor([&] {
            found = take(predicate);
            // Ends the wait early once the child has exited, instead of using up the whole
            // timeout.
            return found.has_value() || m_process.state() == QProcess::NotRunning;
        }, timeoutMs);
    }
    if (!found)
        found = take(predicate);
    return found;
}

std::optional<QJsonObject> JsonLineProcess::command(const QByteArray &line, int timeoutMs)
{
    // The wait also searches lines kept from before, so an earlier answer left unread would be
    // taken for this one. Read each answer before sending the next command.
    send(line);
    return waitFor([](const QJsonObject &object) { return !object.contains(QStringLiteral("event")); }, timeoutMs);
}

QJsonObject JsonLineProcess::answerTo(const QByteArray &line, int timeoutMs)
{
    const std::optional<QJsonObject> answer = command(line, timeoutMs);
    if (!answer) {
        qWarning().noquote() << "no answer to" << QString::fromUtf8(line) << "within" << timeoutMs << "ms;"
                             << describe();
        return {};
    }
    return *answer;
}

bool JsonLineProcess::staysSilent(const Predicate &predicate, int timeoutMs)
{
    // A matching line already in the queue counts too, and is consumed. If the child exits without
    // a match, the result is true before the time is up.
    return !waitFor(predicate, timeoutMs).has_value();
}

int JsonLineProcess::waitForExit(int timeoutMs)
{
    // A timeout gives -1 and leaves the child running; a crash gives -1 as well, below.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return -1;
    // Collects what the child wrote last, so that describe() and later waits still see it after
    // the exit.
    m_stderr += m_process.readAllStandardError();
    onStandardOutput();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void JsonLineProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString JsonLineProcess::describe() const
{
    QStringList parts;
    // Parsed lines come first and the rest after them, so the order between the two kinds is not
    // the order of arrival.
    for (const auto &line : m_lines)
        parts.append(QString::fromUtf8(line.second));
    for (const QByteArray &line : m_invalid)
        parts.append(QStringLiteral("(not JSON) ") + QString::fromUtf8(line));
    return QStringLiteral("unread output:\n") + parts.join(QLatin1Char('\n')) + QStringLiteral("\nstandard error:\n")
        + standardError();
}

JsonLineProcess::Predicate JsonLineProcess::isEvent(const QString &event)
{
    return [event](const QJsonObject &object) { return object.value(QStringLiteral("event")).toString() == event; };
}

void JsonLineProcess::onStandardOutput()
{
    m_buffer += m_process.readAllStandardOutput();
    qsizetype end;
    // Only whole lines are cut off. After {"a":1}, a line break and {"b", one object is queued and
    // {"b" stays in the buffer until its line break arrives.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // Valid JSON that is not an object, such as an array, is filed as invalid too.
        if (error.error == QJsonParseError::NoError && document.isObject())
            m_lines.append({document.object(), line});
        else
            m_invalid.append(line);
    }
}

std::optional<QJsonObject> JsonLineProcess::take(const Predicate &predicate)
{
    onStandardOutput();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (predicate(m_lines.at(i).first)) {
            // Removes only the match; the lines skipped before it keep their order for later
            // waits.
            auto [object, raw] = m_lines.takeAt(i);
            m_lastLine = raw;
            return object;
        }
    }
    return std::nullopt;
}

} // namespace ryvo::test
