// Times the intersection against the quadratic method it replaces and against a flat hash set run
// over plain vectors (the limit for a hash-based method), then prints how the figures stand against
// their goals. With one of IntersectionTimings.h's modes, runs that alone.
#include "Intersection.h"
#include "IntersectionBenchCases.h"
#include "IntersectionTimings.h"
#include "ListTesting.h"
#include "ReferenceIntersection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns the figure into time per element: the rate multiplies the elements by the iterations and
// divides by the time, and kInvert flips it. With 2000 elements and 20 microseconds an iteration,
// it shows 10 ns.
void CountPerElement(benchmark::State& state, std::size_t elements) {
    state.counters["per_element"] = benchmark::Counter(
        static_cast<double>(elements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <bool (*Method)(const TIntList&, const TIntList&, TIntList&, TIntList&)>
void RunOnLists(benchmark::State& state, const Input& input) {
    // The lists are filled once, outside the timing. matches and result outlive the iterations, so
    // from the second one on Method is handed the previous output, and what it does with that is
    // timed too.
    TIntList first, second, matches, result;
    Fill(first, input.first);
    Fill(second, input.second);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Method(first, second, matches, result));
        benchmark::ClobberMemory();
    }
    CountPerElement(state, input.first.size() + input.second.size());
}

template <bool (*Method)(const TIntList&, const TIntList&, TIntList&, TIntList&)>
void BM_Lists(benchmark::State& state) {
    // The order of the ranges is that of ArgNames and ArgsProduct below: distribution first, then
    // size.
    const Input input = MakeInput(state.range(0), static_cast<std::size_t>(state.range(1)));
    RunOnLists<Method>(state, input);
}

void BM_VectorBaseline(benchmark::State& state) {
    const Input input = MakeInput(state.range(0), static_cast<std::size_t>(state.range(1)));
    // Built outside the loop, so only the first iteration grows its buffers; later ones clear and
    // refill them.
    FlatSetIntersection baseline;
    for (auto _ : state) {
        benchmark::DoNotOptimize(baseline.Run(input.first, input.second).data());
        benchmark::ClobberMemory();
    }
    CountPerElement(state, input.first.size() + input.second.size());
}

// One value typed n times into each list: n x n matching pairs.
void BM_OneValueRepeated(benchmark::State& state) {
    // With n = 3000 that is 9,000,000 pairs, yet per_element divides by the 6000 elements.
    Input input;
    input.first.assign(static_cast<std::size_t>(state.range(0)), 7);
    input.second.assign(static_cast<std::size_t>(state.range(0)), 7);
    RunOnLists<Linear>(state, input);
}

// Name, argument names and values together form the run name, such as Literal/dist:0/n:10000,
// which PrintGoals looks up as text. If either side changes alone, that goal's line is left out
// without an error.
BENCHMARK(BM_Lists<ReferenceIntersection>)
    ->Name("Literal")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lists<Linear>)
    ->Name("Linear")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorBaseline)
    ->Name("VectorBaseline")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneValueRepeated)
    ->Name("OneValueRepeated")
    ->ArgName("n")
    ->Arg(3000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the goals can be judged as ratios within
// this one run; with --benchmark_repetitions the medians are taken, which a busy machine sways
// less than any single measurement.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A run that failed or was skipped has no iterations to divide by.
            if (run.iterations <= 0) {
                continue;
            }
            // Seconds, whatever unit the benchmark displays: 2 s over 400 iterations gives 0.005.
            const double perIteration =
                run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Iteration) {
                // Repetitions share a run name, so the last one stays here; Of prefers the median
                // where there is one.
                single[run.run_name.str()] = perIteration;
            } else if (run.aggregate_name == "median") {
                median[run.run_name.str()] = perIteration;
            }
        }
    }

    // Seconds per iteration, or -1 for a benchmark that did not run, for example one filtered out
    // on the command line. Callers test for > 0 before dividing or printing.
    double Of(const std::string& name) const {
        for (const auto* times : {&median, &single}) {
            if (const auto it = times->find(name); it != times->end()) {
                return it->second;
            }
        }
        return -1.0;
    }

private:
    std::map<std::string, double> single;
    std::map<std::string, double> median;
};

// Prints figures beside their goals without judging them. The first-run figures don't come from
// the reporter: each FirstRunMedian call starts program five times, 25 processes in all, whatever
// benchmarks were selected.
void PrintGoals(const GoalReporter& reporter, const char* program) {
    std::printf("\nGoals (ratios within this run):\n");
    for (const char* dist : {"0", "1"}) {
        const std::string args = std::string("/dist:") + dist;
        const double literal = reporter.Of("Literal" + args + "/n:10000");
        const double linear = reporter.Of("Linear" + args + "/n:10000");
        if (literal > 0 && linear > 0) {
            std::printf("  dist %s, n 10000: literal / linear = %.0f (goal >= 300)\n", dist,
                        literal / linear);
        }
        // A failed process counts as -1 and sorts to the front, so the middle of five stays
        // positive with up to two failures and the line is dropped from three on.
        const double firstLiteral = FirstRunMedian(program, std::string("literal-") + dist, 5);
        const double firstLinear = FirstRunMedian(program, std::string("linear-") + dist, 5);
        if (firstLiteral > 0 && firstLinear > 0) {
            std::printf("  dist %s, n 10000, first run in a fresh process: literal / linear = %.0f "
                        "(goal >= 300)\n",
                        dist, firstLiteral / firstLinear);
        }
        const double big = reporter.Of("Linear" + args + "/n:1000000");
        const double baseline = reporter.Of("VectorBaseline" + args + "/n:1000000");
        if (big > 0 && baseline > 0) {
            std::printf("  dist %s, n 1000000: linear / flat-set baseline = %.2f (goal <= 2.5)\n",
                        dist, big / baseline);
        }
    }
    const double repeated = reporter.Of("OneValueRepeated/n:3000");
    if (repeated > 0) {
        std::printf("  one value 3000 times in each list: %.6f s (goal <= 0.6 s)\n", repeated);
    }
    const double firstRepeated = FirstRunMedian(program, "repeated3000", 5);
    if (firstRepeated > 0) {
        std::printf("  the same, first run in a fresh process: %.6f s (goal <= 0.6 s)\n",
                    firstRepeated);
    }
    const double many = reporter.Of("OneValueRepeated/n:100000");
    // Compares 200,000 equal elements, with 10^10 matching pairs, against 2,000,000 elements of
    // the distinct case.
    const double distinct = reporter.Of("Linear/dist:1/n:1000000");
    if (many > 0 && distinct > 0) {
        std::printf("  one value 100000 times in each list: %.4f s, against %.4f s for 1000000 "
                    "distinct (goal: no slower)\n",
                    many, distinct);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before Initialize: the timing modes are not the library's flags and would be
    // rejected as unrecognized. The child processes of FirstRunMedian also enter here, and their
    // parent reads the seconds from the start of their output. A negative status means no mode was
    // given.
    if (const int status = RunTimings(argc, argv); status >= 0) {
        return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Needs the finished runs, as it reads what the reporter gathered. A missed goal leaves the
    // exit code at 0.
    PrintGoals(reporter, argv[0]);
    PrintPhases();
    PrintLargeRuns(argv[0]);
    return 0;
}
