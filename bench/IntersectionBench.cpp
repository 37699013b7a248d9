// Times the intersection against the quadratic method it replaces and against the same hash
// table run over plain vectors, then prints how the figures stand against their goals.
#include "Intersection.h"
#include "ReferenceIntersection.h"
#include "ValueTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

enum Distribution : std::int64_t {
    Duplicates = 0, // values drawn from a range as large as the list
    Distinct = 1,   // distinct values; half of the second list is in the first
};

struct Input {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
};

Input MakeInput(std::int64_t distribution, std::size_t size) {
    std::mt19937 random(12345u);
    Input input;
    input.first.resize(size);
    input.second.resize(size);
    if (distribution == Duplicates) {
        std::uniform_int_distribution<std::int32_t> value(0, static_cast<std::int32_t>(size) - 1);
        for (std::size_t i = 0; i < size; ++i) {
            input.first[i] = value(random);
            input.second[i] = value(random);
        }
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            input.first[i] = static_cast<std::int32_t>(i);
            // Even positions take a value of the first list, odd ones a value outside it.
            input.second[i] = static_cast<std::int32_t>(i % 2 == 0 ? i : size + i);
        }
        std::shuffle(input.first.begin(), input.first.end(), random);
        std::shuffle(input.second.begin(), input.second.end(), random);
    }
    return input;
}

void Fill(TIntList& list, const std::vector<std::int32_t>& values) {
    for (std::int32_t value : values) {
        AppendValue(list, value);
    }
}

void CountPerElement(benchmark::State& state, std::size_t elements) {
    state.counters["per_element"] = benchmark::Counter(
        static_cast<double>(elements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <bool (*Method)(const TIntList&, const TIntList&, TIntList&, TIntList&)>
void RunOnLists(benchmark::State& state, const Input& input) {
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
    const Input input = MakeInput(state.range(0), static_cast<std::size_t>(state.range(1)));
    RunOnLists<Method>(state, input);
}

// The lower bound for this approach: the same table over contiguous arrays, no nodes to chase
// and no matches list to build, only the result.
std::vector<std::int32_t> VectorIntersection(const std::vector<std::int32_t>& first,
                                             const std::vector<std::int32_t>& second) {
    std::vector<std::int32_t> result;
    TValueTable<std::size_t> table(second.size());
    for (std::int32_t value : second) {
        ++table.Insert(value).Count;
    }
    bool found = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (auto* entry = table.Find(first[i])) {
            entry->Last = i;
            found = true;
        }
    }
    if (found) {
        for (std::size_t i = 0; i < first.size(); ++i) {
            const auto* entry = table.Find(first[i]);
            if (entry != nullptr && entry->Last == i) {
                result.push_back(first[i]);
            }
        }
    }
    return result;
}

void BM_VectorBaseline(benchmark::State& state) {
    const Input input = MakeInput(state.range(0), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(VectorIntersection(input.first, input.second));
    }
    CountPerElement(state, input.first.size() + input.second.size());
}

// One value typed 3,000 times into each list: nine million matching pairs.
void BM_OneValueRepeated(benchmark::State& state) {
    Input input;
    input.first.assign(3000, 7);
    input.second.assign(3000, 7);
    RunOnLists<BuildIntersection>(state, input);
}

const std::vector<std::int64_t> distributions{Duplicates, Distinct};

BENCHMARK(BM_Lists<ReferenceIntersection>)
    ->Name("Literal")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lists<BuildIntersection>)
    ->Name("Linear")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorBaseline)
    ->Name("VectorBaseline")
    ->ArgNames({"dist", "n"})
    ->ArgsProduct({distributions, {100, 1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneValueRepeated)->Name("OneValueRepeated3000")->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the goals can be judged as ratios within
// this one run; with --benchmark_repetitions the medians are taken, which a busy machine sways
// less than any single measurement.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations <= 0) {
                continue;
            }
            const double perIteration =
                run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Iteration) {
                single[run.run_name.str()] = perIteration;
            } else if (run.aggregate_name == "median") {
                median[run.run_name.str()] = perIteration;
            }
        }
    }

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

void PrintGoals(const GoalReporter& reporter) {
    std::printf("\nGoals (ratios within this run):\n");
    for (const char* dist : {"0", "1"}) {
        const std::string args = std::string("/dist:") + dist;
        const double literal = reporter.Of("Literal" + args + "/n:10000");
        const double linear = reporter.Of("Linear" + args + "/n:10000");
        if (literal > 0 && linear > 0) {
            std::printf("  dist %s, n 10000: literal / linear = %.0f (goal >= 300)\n", dist,
                        literal / linear);
        }
        const double big = reporter.Of("Linear" + args + "/n:1000000");
        const double baseline = reporter.Of("VectorBaseline" + args + "/n:1000000");
        if (big > 0 && baseline > 0) {
            std::printf("  dist %s, n 1000000: linear / vector baseline = %.2f (goal <= 4)\n", dist,
                        big / baseline);
        }
    }
    const double repeated = reporter.Of("OneValueRepeated3000");
    if (repeated > 0) {
        std::printf("  one value 3000 times in each list: %.3f s (goal <= 0.6 s)\n", repeated);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintGoals(reporter);
    return 0;
}
