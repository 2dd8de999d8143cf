// The web engine's sandbox refuses to run for root, which is how containers and CI run
// the suite. Tests turn it off for themselves (never the program for a user); call before
// the application object exists.
#pragma once

#include <QtGlobal>

#include <unistd.h>

namespace test {

inline void allowWebEngineAsRoot()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace test
