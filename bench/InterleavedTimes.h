// Timing the program's side and its anchor in the same run: the two run in turn, the order swapped
// every time, after one untimed run of each, so a slow moment of the machine does not fall on one side.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace vy::bench {

struct Times {
    std::vector<double> program, anchor; // milliseconds, one per run

    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
    double ratioOfMedians() const { return median(program) / median(anchor); }
    double ratioOfLeast() const { return least(program) / least(anchor); }
};

inline double msOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each sample runs its side as often as the anchor needs to fill minSampleMs (once by default) and
// counts the time of one run: a query of a few microseconds is then timed over many, not at the
// grain of the clock and the scheduler.
inline Times measureInterleaved(const std::function<void()>& program, const std::function<void()>& anchor, int runs,
                                double minSampleMs = 0)
{
    program();
    const double anchorOnce = msOf(anchor);
    const int repeat = anchorOnce > 0 && anchorOnce < minSampleMs ? int(minSampleMs / anchorOnce) + 1 : 1;
    const auto sample = [repeat](const std::function<void()>& side) {
        const double ms = msOf([&] {
            for (int i = 0; i < repeat; ++i)
                side();
        });
        return ms / repeat;
    };
    Times t;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            t.program.push_back(sample(program));
            t.anchor.push_back(sample(anchor));
        } else {
            t.anchor.push_back(sample(anchor));
            t.program.push_back(sample(program));
        }
    }
    return t;
}

} // namespace vy::bench
