// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

// How well each kana is remembered, worked out from the learner's reviews by
// the FSRS-6 forgetting curve with its published default weights. Plain
// arithmetic: no database and no window, so tests give it tables of cases.
namespace learn {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// Stability: days until recall falls to 90 %. Difficulty: 1 (easy) to 10.
struct MemoryState
{
    double stability = 0;
    double difficulty = 0;
};

// The share of reviews recalled that the schedule aims at.
inline constexpr double StudyRetention = 0.9;

double recallProbability(double elapsedDays, double stability);
// Days until recall falls to `retention`, not rounded.
double intervalDays(double retention, double stability);

// The state after a kana's first review.
MemoryState firstState(Grade grade);
// A review's step in difficulty, before it is drawn back towards the start.
double difficultyStep(double difficulty, Grade grade);
// The difficulty after a review: the step, drawn back a little, in [1, 10].
double nextDifficulty(double difficulty, Grade grade);
// Stability after a review on a later day, recalled (Hard, Good, Easy) or
// forgotten (Again), with the recall probability it was reviewed at.
double stabilityAfterRecall(MemoryState state, double recall, Grade grade);
double stabilityAfterLapse(MemoryState state, double recall);
// Stability after another review the same day.
double stabilityAfterSameDay(double stability, Grade grade);
// The state after a review `elapsedDays` whole days after the last one; 0 is
// the same day.
MemoryState nextState(MemoryState state, qint64 elapsedDays, Grade grade);

// A drill answer as a review. With three readings to choose from one answer in
// three is right by chance, so no answer is Easy; a right one hunted for
// among the readings is Hard.
Grade gradeOf(bool right, int answerMs);

struct Review
{
    int tile = 0;
    qint64 day = 0; // the learner's local day, as the journal numbers days
    Grade grade = Grade::Again;
};

struct KanaMemory
{
    bool seen = false;
    MemoryState state;
    qint64 lastDay = 0;
    int reviews = 0;
};

// One more review of a kana after those it has had, so that a journal read
// piece by piece replays as one read whole.
void applyReview(KanaMemory &kana, qint64 day, Grade grade);

// Every tile's memory after the reviews, indexed by tile, element 0 unused.
// Reviews of tiles outside 1..tileCount are passed over.
std::vector<KanaMemory> replayReviews(std::span<const Review> oldestFirst, int tileCount);

// The chance the kana is recalled on `day`: 1 up to its last review, 0 for
// one never reviewed.
double recallOn(const KanaMemory &memory, qint64 day);
// A kana is due once its chance of being recalled is below StudyRetention;
// its due day is the first day that holds.
qint64 dueDay(const KanaMemory &memory);
bool isDue(const KanaMemory &memory, qint64 today);
// How many kana fall due on each of the next 14 days, today first; those
// already overdue count for today.
std::array<int, 14> dueOnNextDays(std::span<const KanaMemory> memory, qint64 today);

} // namespace learn
