// A turn end dispatched to the current player's 32 achievements at a score
// of 25,000, with 30 entries in the current record and 200 past records of
// 30 entries each (the score lets the ice rule read every record). Against
// it, in the same run, a bare loop reading the same records once: each
// entry's colour and frozen byte, each record's counts. Target: the
// dispatch at most 2 times the bare loop.
//
// No rule unlocks: the past turns collected no starred monster, so the
// combo stays at 3, and the last entry of the oldest record is iced, which
// only sends the ice rule out of the level; the marks are put back before
// every dispatch.

#include <vector>

#include <benchmark/benchmark.h>

#include "level_bench_stage.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/play/shape.h"
#include "quobble/play/turn_tracker.h"

namespace {

constexpr int Entries = 30;
constexpr int PastRecords = 200;
constexpr int Score = 25000;

// Three starred monsters among them when starred, else plain monsters only.
void Fill(TurnRecord& record, bool starred)
{
    for (int i = 0; i < Entries; ++i) {
        RemovedShapeEntry entry;
        entry.kind = starred && i % 10 == 0 ? Shape::BornKind : Shape::CharacterKind;
        entry.colour_index = i % 5;
        record.removed_shapes.push_back(entry);
        record.monsters_collected += entry.kind == Shape::BornKind ? 1 : 0;
    }
}

// The level, its collection after the level's start, and the turns.
class Turns {
public:
    static Turns& Get()
    {
        static Turns& turns = *new Turns;
        return turns;
    }

    Level& GetLevel() { return stage_.GetLevel(); }
    TurnTracker& GetTracker() { return tracker_; }
    AchievementCollection& GetCollection() { return *AchievementCollection::Current(); }

    // The marks as the level's start left them.
    void Restore()
    {
        AchievementCollection& collection = GetCollection();
        for (int i = 0; i < collection.GetCount(); ++i) {
            collection.GetAt(i)->SetAchieved(false);
            collection.GetAt(i)->SetActive(active_[static_cast<std::size_t>(i)]);
        }
    }

private:
    Turns()
    {
        for (int i = 0; i < PastRecords; ++i) {
            Fill(tracker_.GetCurrent(), false);
            if (i == 0)
                tracker_.GetCurrent().removed_shapes.back().frozen = true;
            tracker_.EndTurn();
        }
        Fill(tracker_.GetCurrent(), true);
        GetLevel().AddScore(Score);
        AchievementCollection& collection = GetCollection();
        collection.OnLevelStart(GetLevel());
        for (int i = 0; i < collection.GetCount(); ++i)
            active_.push_back(collection.GetAt(i)->IsActive());
    }

    level_bench::Stage stage_{QUOBBLE_LEVEL_BENCH_FOLDER, 2};
    TurnTracker tracker_{nullptr};
    std::vector<bool> active_;
};

void BM_TurnEndToTheAchievements(benchmark::State& state)
{
    Turns& turns = Turns::Get();
    AchievementCollection& collection = turns.GetCollection();
    int achieved = 0;
    for (auto _ : state) {
        turns.Restore();
        collection.OnTurn(turns.GetLevel(), turns.GetTracker());
        achieved = 0;
        for (int i = 0; i < collection.GetCount(); ++i)
            achieved += collection.GetAt(i)->IsAchieved() ? 1 : 0;
        benchmark::DoNotOptimize(achieved);
    }
    state.counters["achieved"] = achieved;
}
BENCHMARK(BM_TurnEndToTheAchievements)->Unit(benchmark::kMicrosecond);

void ReadRecord(const TurnRecord& record, int& sum)
{
    sum += record.monsters_collected + record.monsters_born + record.bottles_collected + record.bombs_exploded;
    for (const RemovedShapeEntry& entry : record.removed_shapes)
        sum += entry.colour_index + (entry.frozen ? 1 : 0);
}

void BM_BareRecordReading(benchmark::State& state)
{
    const TurnTracker& tracker = Turns::Get().GetTracker();
    for (auto _ : state) {
        int sum = 0;
        ReadRecord(tracker.GetCurrent(), sum);
        for (const auto& record : tracker.GetPastTurns())
            ReadRecord(*record, sum);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareRecordReading)->Unit(benchmark::kMicrosecond);

} // namespace
