// Built under ThreadSanitizer only: a task on Qt's thread pool and the main
// thread write one plain int with nothing ordering the writes, a data race
// that must be reported whatever reports inside Qt are suppressed. Its test
// passes only when ThreadSanitizer names this file in a data race.
#include <QThread>
#include <QThreadPool>

namespace {

int shared = 0;

[[gnu::noinline]] void writeFromThePool(int value)
{
    shared = value;
}

[[gnu::noinline]] void writeFromTheMainThread(int value)
{
    shared = value;
}

} // namespace

int main()
{
    QThreadPool pool;
    // Both writes are made while the task runs, whenever Qt starts it.
    pool.start([] {
        writeFromThePool(1);
        QThread::msleep(200);
        writeFromThePool(3);
    });
    QThread::msleep(100);
    writeFromTheMainThread(2);
    pool.waitForDone();
    return shared > 0 ? 0 : 1; // read, so that the writes are kept
}
