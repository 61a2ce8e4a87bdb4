// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/memory_model.h"

#include <QTest>
#include <cmath>

using learn::Grade;
using learn::KanaMemory;
using learn::MemoryState;
using learn::Review;

Q_DECLARE_METATYPE(Grade)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The published figures were worked out in single precision and printed to
// seven or eight digits; a few steps of float rounding stay within this.
constexpr double Relative = 3e-6;

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= Relative * std::max(std::abs(expected), 1e-9);
}

} // namespace

// The forgetting curve's arithmetic against the figures published for its
// default weights, then the replay of reviews into each kana's memory.
class TestMemoryModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recall_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("expected");
        QTest::newRow("just reviewed") << 0.0 << 1.0 << 1.0;
        QTest::newRow("1 day, S 2") << 1.0 << 2.0 << 0.9403443;
        QTest::newRow("2 days, S 3") << 2.0 << 3.0 << 0.9253786;
        QTest::newRow("3 days, S 4") << 3.0 << 4.0 << 0.9185229;
        QTest::newRow("S days: 0.9") << 4.0 << 4.0 << 0.9;
        QTest::newRow("past S") << 5.0 << 2.0 << 0.8261359;
    }
    void recall()
    {
        QFETCH(double, days);
        QFETCH(double, stability);
        QFETCH(double, expected);
        const double r = learn::recallProbability(days, stability);
        QVERIFY2(near(r, expected), qPrintable(QString::number(r, 'g', 10)));
    }

    void interval()
    {
        const double days = learn::intervalDays(0.9, 121.01552);
        QVERIFY2(near(days, 121.01551), qPrintable(QString::number(days, 'g', 10)));
        // The inverse of the curve: recall after the interval is the retention asked for.
        QVERIFY(near(learn::recallProbability(learn::intervalDays(0.8, 7.5), 7.5), 0.8));
    }

    // From difficulty 5: the step a grade makes, then the step drawn back.
    void difficulty_data()
    {
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("next");
        QTest::newRow("again") << Grade::Again << 8.354889 << 8.341763;
        QTest::newRow("hard") << Grade::Hard << 6.6774445 << 6.6659956;
        QTest::newRow("good") << Grade::Good << 5.0 << 4.990228;
        QTest::newRow("easy") << Grade::Easy << 3.3225555 << 3.3144615;
    }
    void difficulty()
    {
        QFETCH(Grade, grade);
        QFETCH(double, step);
        QFETCH(double, next);
        QVERIFY2(near(learn::difficultyStep(5, grade), step),
                 qPrintable(QString::number(learn::difficultyStep(5, grade))));
        QVERIFY2(near(learn::nextDifficulty(5, grade), next),
                 qPrintable(QString::number(learn::nextDifficulty(5, grade))));
    }

    void difficultyStaysOnScale()
    {
        // The step is damped to nothing at the top, the result held at the bottom.
        QCOMPARE(learn::difficultyStep(10, Grade::Again), 10.0);
        QVERIFY(learn::nextDifficulty(10, Grade::Again) <= 10);
        QCOMPARE(learn::nextDifficulty(1, Grade::Easy), 1.0);
        QCOMPARE(learn::nextDifficulty(1.5, Grade::Easy), 1.0);
        QCOMPARE(learn::firstState(Grade::Easy).difficulty, 1.0);
        QVERIFY(near(learn::firstState(Grade::Again).difficulty, 6.4133));
    }

    // Stability 5 reviewed on a later day.
    void afterRecall_data()
    {
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<double>("recall");
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<double>("expected");
        QTest::newRow("D 1, R .9") << 1.0 << 0.9 << Grade::Again << 25.602541;
        QTest::newRow("D 2, R .8, hard") << 2.0 << 0.8 << Grade::Hard << 28.226582;
        QTest::newRow("D 3, R .7, good") << 3.0 << 0.7 << Grade::Good << 58.656002;
        QTest::newRow("D 4, R .6, easy") << 4.0 << 0.6 << Grade::Easy << 127.226685;
    }
    void afterRecall()
    {
        QFETCH(double, difficulty);
        QFETCH(double, recall);
        QFETCH(Grade, grade);
        QFETCH(double, expected);
        const double s = learn::stabilityAfterRecall({5, difficulty}, recall, grade);
        QVERIFY2(near(s, expected), qPrintable(QString::number(s, 'g', 10)));
    }

    void afterLapse_data()
    {
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<double>("recall");
        QTest::addColumn<double>("expected");
        QTest::newRow("D 1, R .9") << 1.0 << 0.9 << 1.0525396;
        QTest::newRow("D 2, R .8") << 2.0 << 0.8 << 1.1894329;
        QTest::newRow("D 3, R .7") << 3.0 << 0.7 << 1.3680838;
        QTest::newRow("D 4, R .6") << 4.0 << 0.6 << 1.584989;
    }
    void afterLapse()
    {
        QFETCH(double, difficulty);
        QFETCH(double, recall);
        QFETCH(double, expected);
        const double s = learn::stabilityAfterLapse({5, difficulty}, recall);
        QVERIFY2(near(s, expected), qPrintable(QString::number(s, 'g', 10)));
    }

    // A new kana given one grade, then the same grade `days` later, through
    // the replay of the journal's reviews.
    void twoReviews_data()
    {
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("expected");
        QTest::newRow("again, 1 day") << Grade::Again << 1 << 0.10088589;
        QTest::newRow("hard, 1 day") << Grade::Hard << 1 << 3.2494123;
        QTest::newRow("good, 1 day") << Grade::Good << 1 << 7.3153;
        QTest::newRow("easy, 1 day") << Grade::Easy << 1 << 18.014914;
        QTest::newRow("again, 2 days") << Grade::Again << 2 << 0.112798266;
        QTest::newRow("hard, 2 days") << Grade::Hard << 2 << 4.4694576;
    }
    void twoReviews()
    {
        QFETCH(Grade, grade);
        QFETCH(int, days);
        QFETCH(double, expected);
        const Review reviews[] = {{3, 20000, grade}, {3, 20000 + days, grade}};
        const auto memory = learn::replayReviews(reviews, 5);
        QCOMPARE(memory.size(), std::size_t(6));
        const KanaMemory &kana = memory[3];
        QVERIFY(kana.seen);
        QCOMPARE(kana.reviews, 2);
        QCOMPARE(kana.lastDay, qint64(20000 + days));
        QVERIFY2(near(kana.state.stability, expected), qPrintable(QString::number(kana.state.stability, 'g', 10)));
        QVERIFY(!memory[2].seen && !memory[4].seen);
    }

    // A new kana answered Good, then reviewed with the grade given at the end
    // of each interval at 0.9, rounded to whole days: the days between
    // reviews. Its due day is the first after the interval's end.
    void intervalsOnDueDays_data()
    {
        QTest::addColumn<Grade>("later");
        QTest::addColumn<QList<int>>("intervals");
        QTest::newRow("good") << Grade::Good << QList<int>{2, 11, 46, 163, 497};
        QTest::newRow("hard") << Grade::Hard << QList<int>{2, 8, 19, 36, 57};
    }
    void intervalsOnDueDays()
    {
        QFETCH(Grade, later);
        QFETCH(QList<int>, intervals);
        std::vector<Review> reviews{{1, 19000, Grade::Good}};
        QList<int> seen;
        for (int i = 0; i < intervals.size(); ++i) {
            const KanaMemory kana = learn::replayReviews(reviews, 1)[1];
            QVERIFY(!learn::isDue(kana, learn::dueDay(kana) - 1));
            QVERIFY(learn::isDue(kana, learn::dueDay(kana)));
            const qint64 interval =
                std::max<qint64>(1, qint64(std::round(learn::intervalDays(0.9, kana.state.stability))));
            QVERIFY(learn::dueDay(kana) - kana.lastDay - interval <= 1);
            seen << int(interval);
            reviews.push_back({1, kana.lastDay + interval, later});
        }
        QCOMPARE(seen, intervals);
    }

    // A second review the same day changes stability by the same-day rule,
    // not by the curve, and a right answer there never lowers it.
    void sameDay_data()
    {
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<bool>("lower");
        QTest::newRow("again") << Grade::Again << true;
        QTest::newRow("hard") << Grade::Hard << true;
        QTest::newRow("good") << Grade::Good << false;
    }
    void sameDay()
    {
        QFETCH(Grade, grade);
        QFETCH(bool, lower);
        const MemoryState first = learn::firstState(Grade::Good);
        const MemoryState next = learn::nextState(first, 0, grade);
        QVERIFY(near(next.stability, learn::stabilityAfterSameDay(first.stability, grade)));
        QCOMPARE(next.stability < first.stability, lower);
        QVERIFY(near(next.difficulty, learn::nextDifficulty(first.difficulty, grade)));
        // A clock set back reads as the same day.
        const Review reviews[] = {{1, 500, Grade::Good}, {1, 499, grade}};
        const KanaMemory kana = learn::replayReviews(reviews, 1)[1];
        QVERIFY(near(kana.state.stability, next.stability));
        QCOMPARE(kana.lastDay, qint64(500));
    }

    void grades_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("ms");
        QTest::addColumn<Grade>("grade");
        QTest::newRow("wrong, quick") << false << 500 << Grade::Again;
        QTest::newRow("wrong, slow") << false << 9000 << Grade::Again;
        QTest::newRow("right at once") << true << 0 << Grade::Good;
        QTest::newRow("right just under 4 s") << true << 3999 << Grade::Good;
        QTest::newRow("right at 4 s") << true << 4000 << Grade::Hard;
        QTest::newRow("right after a minute") << true << 60000 << Grade::Hard;
    }
    void grades()
    {
        QFETCH(bool, right);
        QFETCH(int, ms);
        QFETCH(Grade, grade);
        QCOMPARE(learn::gradeOf(right, ms), grade);
    }

    void replayPassesOverUnknownTiles()
    {
        const Review reviews[] = {
            {0, 10, Grade::Good}, {4, 10, Grade::Good}, {-1, 10, Grade::Good}, {2, 10, Grade::Again}};
        const auto memory = learn::replayReviews(reviews, 3);
        QCOMPARE(memory.size(), std::size_t(4));
        QVERIFY(!memory[0].seen && !memory[1].seen && !memory[3].seen);
        QVERIFY(memory[2].seen);
        QCOMPARE(memory[2].reviews, 1);
        QVERIFY(near(memory[2].state.stability, 0.212));
    }

    void recallOnDays()
    {
        const Review reviews[] = {{1, 100, Grade::Good}};
        const KanaMemory kana = learn::replayReviews(reviews, 1)[1];
        QCOMPARE(learn::recallOn(kana, 99), 1.0);
        QCOMPARE(learn::recallOn(kana, 100), 1.0);
        QVERIFY(near(learn::recallOn(kana, 103), learn::recallProbability(3, 2.3065)));
        QCOMPARE(learn::recallOn(KanaMemory{}, 100), 0.0);
        QVERIFY(!learn::isDue(KanaMemory{}, 100000));
    }

    // Kana due today, some days ahead, overdue, beyond the fortnight and
    // never seen, counted from day 1000.
    void dueOnNextDays()
    {
        std::vector<Review> reviews{
            {1, 1000, Grade::Good},                         // 2.3 days: due in 3 days
            {2, 999, Grade::Good},                          // due in 2 days
            {3, 990, Grade::Again},                         // long overdue: today
            {4, 998, Grade::Good},                          // due tomorrow
            {5, 1000, Grade::Again},                        // a lapse the same day: due tomorrow
            {6, 990, Grade::Good},   {6, 992, Grade::Good}, // 11.0 days: due on day 1003
            {7, 1000, Grade::Easy},                         // 8.3 days: due on day 1009
            {8, 900, Grade::Good},   {8, 902, Grade::Good},  {8, 913, Grade::Good},   // 46 days on: day 960, overdue
            {9, 950, Grade::Good},   {9, 952, Grade::Good},  {9, 963, Grade::Good},   // due on day 1010
            {10, 990, Grade::Good},  {10, 992, Grade::Good}, {10, 1003, Grade::Good}, // day 1050, beyond
        };
        const auto memory = learn::replayReviews(reviews, 12);
        const std::array<int, 14> due = learn::dueOnNextDays(memory, 1000);
        const std::array<int, 14> expected{2, 2, 1, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
        QCOMPARE(due, expected);
        int sum = 0;
        for (int n : due)
            sum += n;
        QCOMPARE(sum, 9); // tile 10 later, 11 and 12 never seen
    }
};

QTEST_GUILESS_MAIN(TestMemoryModel)
#include "tst_memory_model.moc"
