// The intersection's figures that are timed by hand, not by Google Benchmark: they need nothing but
// the list model, and are taken on Windows as well.
#include "IntersectionTimings.h"

#include "Intersection.h"
#include "IntersectionBenchCases.h"
#include "IntersectionRun.h"
#include "ListTesting.h"
#include "ReferenceIntersection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The intersection's steps one by one, timed apart: the model's own run, taken a step at a time,
// so that the table shows where a run's time goes. The commit, which frees the old lists, last.
class PhaseClock {
public:
    static constexpr const char* Names[] = {"copy second", "size table", "count second",
                                            "copy first",  "pair first", "build matches",
                                            "build result"};
    static_assert(std::size(Names) == IntersectionSteps, "a name for every step of a run");
    static constexpr std::size_t Count = IntersectionSteps + 1;

    // With a space, every run lays out its workspace where the last one did, as the window's
    // runs do.
    void Run(const TIntList& first, const TIntList& second, TIntList& matches, TIntList& result,
             TIntersectionSpace* space = nullptr) {
        // Without one, a workspace of the run's own, which goes back to the system with it.
        TIntersectionSpace fresh;
        TIntersectionRun run(first, second, MatchesCeiling, space != nullptr ? *space : fresh);
        lap_ = Clock::now();
        // In parts of some thousand elements, each timed for the step it starts in.
        while (run.Step() != TIntersectionStep::Done) {
            const TIntersectionStep step = run.Step();
            run.Advance(4096);
            Mark(static_cast<std::size_t>(step));
        }
        {
            TDroppedNodes dropped;
            run.Commit(matches, result, dropped);
        }
        Mark(IntersectionSteps);
        ++runs_;
    }

    void Print(const char* title) const {
        double total = 0;
        for (double ms : spent_) {
            total += ms;
        }
        std::printf("\n%s (mean of %d runs, ms)\n", title, runs_);
        for (std::size_t i = 0; i < Count; ++i) {
            std::printf("  %-14s %8.3f\n", i < IntersectionSteps ? Names[i] : "commit",
                        spent_[i] / runs_);
        }
        std::printf("  %-14s %8.3f\n", "all", total / runs_);
    }

private:
    using Clock = std::chrono::steady_clock;

    void Mark(std::size_t phase) {
        const auto now = Clock::now();
        spent_[phase] += std::chrono::duration<double, std::milli>(now - lap_).count();
        lap_ = now;
    }

    double spent_[Count] = {};
    int runs_ = 0;
    Clock::time_point lap_;
};

// One run of one case in this process, as the first thing it does: what a user meets on the first
// press of the intersection button. Prints the seconds it took.
int FirstRun(const std::string& name) {
    Input input;
    bool (*method)(const TIntList&, const TIntList&, TIntList&, TIntList&) = Linear;
    if (name == "repeated3000") {
        input.first.assign(3000, 7);
        input.second.assign(3000, 7);
    } else if (name == "linear-0" || name == "linear-1") {
        input = MakeInput(name.back() - '0', 10000);
    } else if (name == "literal-0" || name == "literal-1") {
        input = MakeInput(name.back() - '0', 10000);
        method = ReferenceIntersection;
    } else if (name.starts_with("model-") || name.starts_with("limit-")) {
        // model-DIST-N or limit-DIST-N: the window's first press, or the limit's first run.
        const std::int64_t dist = name[6] - '0';
        const std::size_t size = std::strtoull(name.c_str() + 8, nullptr, 10);
        input = MakeInput(dist, size);
        TIntList first, second, matches, result;
        Fill(first, input.first);
        Fill(second, input.second);
        const auto start = std::chrono::steady_clock::now();
        if (name.starts_with("model-")) {
            Keep(BuildIntersection(first, second, matches, result));
        } else {
            FlatListLimit limit;
            Keep(limit.Run(first, second, true));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.9f\n", took.count());
        return 0;
    } else {
        std::fprintf(stderr, "unknown case %s\n", name.c_str());
        return 1;
    }
    TIntList first, second, matches, result;
    Fill(first, input.first);
    Fill(second, input.second);
    if (std::getenv("TAMREL_PHASES") != nullptr) {
        PhaseClock clock;
        clock.Run(first, second, matches, result);
        clock.Print(("Phases of the first run, " + name).c_str());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    Keep(method(first, second, matches, result));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.9f\n", took.count());
    return 0;
}

} // namespace

double FirstRunMedian(const char* program, const std::string& name, int processes) {
    std::vector<double> times;
    for (int i = 0; i < processes; ++i) {
        const std::string command = std::string(program) + " --first-run=" + name;
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1;
        if (pipe != nullptr) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1) {
                seconds = -1;
            }
            pclose(pipe);
        }
        times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// After one run that warms the heap as a window's repeated presses would.
void PrintPhases(int runs) {
    for (std::int64_t dist : distributions) {
        const Input input = MakeInput(dist, 1000000);
        TIntList first, second, matches, result;
        Fill(first, input.first);
        Fill(second, input.second);
        PhaseClock warm;
        warm.Run(first, second, matches, result);
        PhaseClock clock;
        for (int i = 0; i < runs; ++i) {
            clock.Run(first, second, matches, result);
        }
        clock.Print(dist == Duplicates ? "Phases, dist 0, n 1000000, a workspace each run"
                                       : "Phases, dist 1, n 1000000, a workspace each run");
        TIntersectionSpace space;
        warm.Run(first, second, matches, result, &space);
        PhaseClock kept;
        for (int i = 0; i < runs; ++i) {
            kept.Run(first, second, matches, result, &space);
        }
        kept.Print(dist == Duplicates ? "Phases, dist 0, n 1000000, the workspace kept"
                                      : "Phases, dist 1, n 1000000, the workspace kept");
    }
}

namespace {

struct LargeRun {
    double Repeated = 0;    // the model, its workspace kept from the run before
    double LimitReused = 0; // the limit, its buffers reused
    double Nodes = 0;       // the nodes a repeated run makes and frees, made and freed alone
    double First = 0;       // the model's first run in a fresh process
    double LimitFresh = 0;  // the limit's first run in a fresh process
};

// What a repeated run's nodes cost by themselves, each allocated on its own and freed again as
// the run does it: the old entries freed first and as many new ones made, then the new values
// made and the old ones freed. A run can come no nearer the limit than this leaves it. Seconds,
// the median of runs.
double NodeTraffic(std::size_t entries, std::size_t values, int runs) {
    TIntList matches, result;
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ClearList(matches);
        for (std::size_t n = 0; n < entries; ++n) {
            AppendValue(matches, static_cast<std::int32_t>(n));
        }
        TIntList fresh;
        for (std::size_t n = 0; n < values; ++n) {
            AppendValue(fresh, static_cast<std::int32_t>(n));
        }
        ClearList(result);
        AppendList(result, fresh);
        const auto end = std::chrono::steady_clock::now();
        // The first lays out what the others find in place, as with the runs.
        if (i > 0) {
            times.push_back(std::chrono::duration<double>(end - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

LargeRun MeasureLarge(const char* program, std::int64_t dist, std::size_t size, int runs,
                      int processes) {
    const Input input = MakeInput(dist, size);
    TIntList first, second, matches, result;
    Fill(first, input.first);
    Fill(second, input.second);
    LargeRun run;
    TIntersectionSpace space;
    FlatListLimit limit;
    // Taken in turns, so that the machine's ups and downs fall on both alike; the first of each
    // lays out what the others find in place, and is not counted.
    std::vector<double> model, flat;
    for (int i = 0; i <= runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Keep(TIntersectionRun(first, second, MatchesCeiling, space).Finish(matches, result));
        const auto middle = std::chrono::steady_clock::now();
        Keep(limit.Run(first, second, false));
        const auto end = std::chrono::steady_clock::now();
        if (i > 0) {
            model.push_back(std::chrono::duration<double>(middle - start).count());
            flat.push_back(std::chrono::duration<double>(end - middle).count());
        }
    }
    std::sort(model.begin(), model.end());
    std::sort(flat.begin(), flat.end());
    run.Repeated = model[model.size() / 2];
    run.LimitReused = flat[flat.size() / 2];
    run.Nodes = NodeTraffic(Elements(matches).size(), Elements(result).size(), runs);
    if (processes > 0) {
        const std::string suffix = std::to_string(dist) + "-" + std::to_string(size);
        // Fresh processes in turns, one of each at a time, for the same reason.
        std::vector<double> firstModel, firstLimit;
        for (int i = 0; i < processes; ++i) {
            firstModel.push_back(FirstRunMedian(program, "model-" + suffix, 1));
            firstLimit.push_back(FirstRunMedian(program, "limit-" + suffix, 1));
        }
        std::sort(firstModel.begin(), firstModel.end());
        std::sort(firstLimit.begin(), firstLimit.end());
        run.First = firstModel[firstModel.size() / 2];
        run.LimitFresh = firstLimit[firstLimit.size() / 2];
    }
    return run;
}

} // namespace

void PrintLargeRuns(const char* program) {
    std::printf("\nLarge lists, seconds (medians; ratios within this run)\n");
    std::printf("  %-8s %-5s %9s %9s %6s %9s %9s %6s %9s %6s\n", "n", "dist", "repeated", "limit",
                "ratio", "first", "limit", "ratio", "nodes", "ratio");
    for (std::size_t size : {std::size_t{1000000}, std::size_t{10000000}}) {
        for (std::int64_t dist : distributions) {
            const LargeRun run = MeasureLarge(program, dist, size, 5, size > 1000000 ? 3 : 7);
            std::printf("  %-8zu %-5lld %9.4f %9.4f %6.2f %9.4f %9.4f %6.2f %9.4f %6.2f\n", size,
                        static_cast<long long>(dist), run.Repeated, run.LimitReused,
                        run.Repeated / run.LimitReused, run.First, run.LimitFresh,
                        run.First / run.LimitFresh, run.Nodes, run.Nodes / run.LimitReused);
        }
    }
    std::printf("  goals: repeated <= 2 x the limit with its buffers reused; first run <= 1.5 x "
                "the limit with fresh buffers\n");
    std::printf("  nodes: the entries and values a repeated run makes and frees, made and freed "
                "alone, one allocation a node; against the limit with its buffers reused\n");
}

namespace {

// One line for the test command: the repeated run at 10^6 against its limit, both
// distributions.
void PrintRatio() {
    double worst = 0;
    for (std::int64_t dist : distributions) {
        const LargeRun run = MeasureLarge(nullptr, dist, 1000000, 9, 0);
        if (std::getenv("TAMREL_RATIO_DETAILS") != nullptr) {
            std::printf("dist %lld: %.4f s against %.4f s; its nodes alone %.4f s\n",
                        static_cast<long long>(dist), run.Repeated, run.LimitReused, run.Nodes);
        }
        worst = std::max(worst, run.Repeated / run.LimitReused);
    }
    std::printf("%.2f\n", worst);
}

// A plain intersection of two vectors through std::unordered_set, with the same result: each
// common value once, in the order of its last occurrence in first.
std::vector<std::int32_t> UnorderedSetIntersection(const std::vector<std::int32_t>& first,
                                                   const std::vector<std::int32_t>& second) {
    const std::unordered_set<std::int32_t> inSecond(second.begin(), second.end());
    std::unordered_set<std::int32_t> taken;
    std::vector<std::int32_t> result;
    for (auto value = first.rbegin(); value != first.rend(); ++value) {
        if (inSecond.contains(*value) && taken.insert(*value).second) {
            result.push_back(*value);
        }
    }
    std::reverse(result.begin(), result.end());
    return result;
}

// Seconds a call of work takes, in batches long enough for the clock, two kinds of work taken
// in turns batch after batch so that the machine's ups and downs fall on both alike: the medians.
template <typename First, typename Second>
std::pair<double, double> MedianSecondsInTurns(std::size_t calls, First first, Second second) {
    constexpr int Batches = 15;
    std::vector<double> firsts, seconds;
    const auto batch = [calls](auto& work) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t call = 0; call < calls; ++call) {
            work();
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / static_cast<double>(calls);
    };
    for (int i = 0; i < Batches; ++i) {
        firsts.push_back(batch(first));
        seconds.push_back(batch(second));
    }
    std::ranges::sort(firsts);
    std::ranges::sort(seconds);
    return {firsts[Batches / 2], seconds[Batches / 2]};
}

// What a run costs on short lists against the plain intersection: no more than its work, with no
// fixed cost of its own however short the lists.
int PrintSmallRuns() {
    std::printf("BuildIntersection against std::unordered_set over two vectors, microseconds a "
                "run (medians of 15 batches)\n");
    std::printf("  %-5s %8s %12s %14s %7s\n", "dist", "n", "lists", "unordered_set", "ratio");
    bool met = true;
    for (std::int64_t dist : distributions) {
        for (std::size_t n :
             {std::size_t{10}, std::size_t{100}, std::size_t{1000}, std::size_t{10000}}) {
            const Input input = MakeInput(dist, n);
            TIntList first, second, matches, result;
            Fill(first, input.first);
            Fill(second, input.second);
            // Some tens of milliseconds a batch.
            const std::size_t calls = std::max<std::size_t>(1, 200000 / n);
            const auto [lists, plain] = MedianSecondsInTurns(
                calls, [&] { Keep(BuildIntersection(first, second, matches, result)); },
                [&] { Keep(UnorderedSetIntersection(input.first, input.second).data()); });
            const double ratio = lists / plain;
            met = met && ratio <= 2;
            std::printf("  %-5lld %8zu %12.2f %14.2f %7.2f\n", static_cast<long long>(dist), n,
                        lists * 1e6, plain * 1e6, ratio);
        }
    }
    std::printf("  goal: at most 2 times the plain intersection at every size: %s\n",
                met ? "met" : "NOT MET");
    return met ? 0 : 1;
}

} // namespace

int RunTimings(int argc, char** argv) {
    if (argc != 2) {
        return -1;
    }
    const std::string_view mode = argv[1];
    if (mode == "--large") {
        PrintLargeRuns(argv[0]);
        return 0;
    }
    if (mode == "--ratio") {
        PrintRatio();
        return 0;
    }
    if (mode == "--small") {
        return PrintSmallRuns();
    }
    if (mode == "--phases") {
        PrintPhases();
        return 0;
    }
    if (mode.starts_with("--first-run=")) {
        return FirstRun(std::string(mode.substr(std::strlen("--first-run="))));
    }
    return -1;
}
