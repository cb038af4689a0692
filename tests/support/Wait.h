// Waiting on the event loop in tests: timers, serial lines and other processes go on while
// the test waits for what they should bring about.
#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace vx::test {

// Runs the event loop in steps of stepMs until done() holds or ms have passed; says whether
// done() holds at the end.
inline bool runUntil(const std::function<bool()>& done, int ms, int stepMs = 5)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(stepMs);
    return done();
}

} // namespace vx::test
