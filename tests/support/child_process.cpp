/*
 * Forks, runs prepare and then the call in the child, and brings the outcome back over a pipe, so
 * that what prepare changes in the process ends with the child.
 */
#include "support/child_process.h"

#include "support/thrown_error.h"

#include <QByteArray>

#include <sys/wait.h>
#include <unistd.h>

std::optional<QString> errorInChild(const std::function<bool()> &prepare, const std::function<void()> &call)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!prepare())
            ::_exit(1);
        const QString error = errorOf(call);
        // A message "x" travels as "!x" and no error as "-", so a message "-" is not taken for
        // none.
        const QByteArray reply = error.isNull() ? QByteArray("-") : "!" + error.toUtf8();
        const bool sent = ::write(pipeEnds[1], reply.constData(), size_t(reply.size())) == reply.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray reply;
    char chunk[256];
    // Read before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        reply.append(chunk, got);
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || reply.isEmpty())
        return std::nullopt;
    return reply == "-" ? QString() : QString::fromUtf8(reply.mid(1));
}
