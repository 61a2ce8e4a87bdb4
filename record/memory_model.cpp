// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/memory_model.h"

#include "record/history_rules.h"

#include <algorithm>
#include <cmath>

namespace learn {

namespace {

// FSRS-6's default weights w0..w20, fitted on millions of reviews.
constexpr std::array<double, 21> W = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                      0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                      1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
constexpr double Decay = W[20];
// Stability is kept within a thousandth of a day and a hundred years.
constexpr double LeastStability = 0.001;
constexpr double MostStability = 36500;

double factor()
{
    // Chosen so that recall is exactly 0.9 when elapsed days equal stability;
    // worked out once, as every review of a replay needs it.
    static const double value = std::pow(0.9, -1 / Decay) - 1;
    return value;
}

double g(Grade grade)
{
    return double(int(grade));
}

// Unclamped: the drawing back of difficulty aims at Easy's raw start.
double startDifficulty(Grade grade)
{
    return W[4] - std::exp(W[5] * (g(grade) - 1)) + 1;
}

double clampDifficulty(double difficulty)
{
    return std::clamp(difficulty, 1.0, 10.0);
}

double clampStability(double stability)
{
    return std::clamp(stability, LeastStability, MostStability);
}

} // namespace

double recallProbability(double elapsedDays, double stability)
{
    return std::pow(1 + factor() * elapsedDays / stability, -Decay);
}

double intervalDays(double retention, double stability)
{
    return stability / factor() * (std::pow(retention, -1 / Decay) - 1);
}

MemoryState firstState(Grade grade)
{
    return {W[std::size_t(int(grade) - 1)], clampDifficulty(startDifficulty(grade))};
}

double difficultyStep(double difficulty, Grade grade)
{
    // Damped as it nears 10, so a hard kana never runs off the scale.
    return difficulty + (10 - difficulty) / 9 * (-W[6] * (g(grade) - 3));
}

double nextDifficulty(double difficulty, Grade grade)
{
    return clampDifficulty(W[7] * startDifficulty(Grade::Easy) + (1 - W[7]) * difficultyStep(difficulty, grade));
}

double stabilityAfterRecall(MemoryState state, double recall, Grade grade)
{
    const double hard = grade == Grade::Hard ? W[15] : 1;
    const double easy = grade == Grade::Easy ? W[16] : 1;
    return state.stability * (1 + std::exp(W[8]) * (11 - state.difficulty) * std::pow(state.stability, -W[9]) *
                                      (std::exp(W[10] * (1 - recall)) - 1) * hard * easy);
}

double stabilityAfterLapse(MemoryState state, double recall)
{
    const double lapse = W[11] * std::pow(state.difficulty, -W[12]) * (std::pow(state.stability + 1, W[13]) - 1) *
                         std::exp(W[14] * (1 - recall));
    return std::min(lapse, state.stability / std::exp(W[17] * W[18]));
}

double stabilityAfterSameDay(double stability, Grade grade)
{
    const double increase = std::exp(W[17] * (g(grade) - 3 + W[18])) * std::pow(stability, -W[19]);
    return stability * (grade >= Grade::Good ? std::max(increase, 1.0) : increase);
}

MemoryState nextState(MemoryState state, qint64 elapsedDays, Grade grade)
{
    double stability;
    if (elapsedDays <= 0) {
        stability = stabilityAfterSameDay(state.stability, grade);
    } else {
        const double recall = recallProbability(double(elapsedDays), state.stability);
        stability =
            grade == Grade::Again ? stabilityAfterLapse(state, recall) : stabilityAfterRecall(state, recall, grade);
    }
    return {clampStability(stability), nextDifficulty(state.difficulty, grade)};
}

Grade gradeOf(bool right, int answerMs)
{
    if (!right)
        return Grade::Again;
    return answerMs < SlowFromMs ? Grade::Good : Grade::Hard;
}

void applyReview(KanaMemory &kana, qint64 day, Grade grade)
{
    if (!kana.seen) {
        kana.seen = true;
        kana.state = firstState(grade);
        kana.lastDay = day;
    } else {
        // A clock set back reads as a review the same day.
        kana.state = nextState(kana.state, std::max<qint64>(day - kana.lastDay, 0), grade);
        kana.lastDay = std::max(kana.lastDay, day);
    }
    ++kana.reviews;
}

std::vector<KanaMemory> replayReviews(std::span<const Review> oldestFirst, int tileCount)
{
    std::vector<KanaMemory> memory(std::size_t(std::max(tileCount, 0) + 1));
    for (const Review &review : oldestFirst) {
        if (review.tile >= 1 && review.tile <= tileCount)
            applyReview(memory[std::size_t(review.tile)], review.day, review.grade);
    }
    return memory;
}

double recallOn(const KanaMemory &memory, qint64 day)
{
    if (!memory.seen)
        return 0;
    if (day <= memory.lastDay)
        return 1;
    return recallProbability(double(day - memory.lastDay), memory.state.stability);
}

qint64 dueDay(const KanaMemory &memory)
{
    // Recall falls to StudyRetention after `stability` days, so the first
    // whole day past it is the first below; the loop settles the rounding.
    qint64 day = memory.lastDay + std::max<qint64>(1, qint64(std::floor(memory.state.stability)));
    while (day > memory.lastDay + 1 && recallOn(memory, day - 1) < StudyRetention)
        --day;
    while (recallOn(memory, day) >= StudyRetention)
        ++day;
    return day;
}

bool isDue(const KanaMemory &memory, qint64 today)
{
    return memory.seen && recallOn(memory, today) < StudyRetention;
}

std::array<int, 14> dueOnNextDays(std::span<const KanaMemory> memory, qint64 today)
{
    std::array<int, 14> counts{};
    for (const KanaMemory &kana : memory) {
        if (!kana.seen)
            continue;
        const qint64 ahead = std::max<qint64>(dueDay(kana) - today, 0);
        if (ahead < qint64(counts.size()))
            ++counts[std::size_t(ahead)];
    }
    return counts;
}

} // namespace learn
