/*
 * Reads the probe switch from the environment, where only its presence counts. After the first
 * paint it prints CLOCK_MONOTONIC as nanoseconds and ends the event loop with code 0.
 */
#include "ui/StartupProbe.h"

#include "ui/FirstPaint.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>

namespace vy {

bool startupProbeRequested()
{
    return qEnvironmentVariableIsSet("VY_STARTUP_PROBE");
}

void reportFirstPaintAndQuit(QWidget& window)
{
    runAfterFirstPaint(window, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace vy
