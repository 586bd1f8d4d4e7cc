#pragma once

#include <QString>
#include <QTest>

// Declares `variable` holding an environment variable that CTest sets for
// the tests (tests/CMakeLists.txt). Run outside CTest, the test is skipped
// and names the variable, instead of failing on an empty path.
#define FETCH_CTEST_VARIABLE(variable, name)                                                                 \
    const QString variable = qEnvironmentVariable(name);                                                     \
    if (variable.isEmpty())                                                                                  \
        QSKIP(name " is not set: run this test through CTest, which sets it");
