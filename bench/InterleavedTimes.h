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

inline Times measureInterleaved(const std::function<void()>& program, const std::function<void()>& anchor,
                                int runs)
{
    program();
    anchor();
    Times t;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            t.program.push_back(msOf(program));
            t.anchor.push_back(msOf(anchor));
        } else {
            t.anchor.push_back(msOf(anchor));
            t.program.push_back(msOf(program));
        }
    }
    return t;
}

} // namespace vy::bench
