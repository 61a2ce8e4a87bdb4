// SPDX-License-Identifier: GPL-3.0-or-later
// What a study game brings, from the memory the journal gives each kana: the
// due kana first, then new ones, the day the next falls due when there is
// nothing to study, and the learner's confusions as each other's look-alikes.

#include "drill/study_plan.h"
#include "kana/kana_sets.h"
#include "record/journal_store.h"
#include "record/memory_model.h"

#include <QTest>

namespace {

constexpr qint64 Today = 20000;

learn::KanaMemory seen(qint64 lastDay, double stability)
{
    learn::KanaMemory memory;
    memory.seen = true;
    memory.lastDay = lastDay;
    memory.state = {stability, 5};
    memory.reviews = 1;
    return memory;
}

learn::StudyFacts factsOf(bool hira)
{
    learn::StudyFacts facts;
    facts.hira = hira;
    facts.memory.resize(std::size_t(kana::tileCount(hira)) + 1);
    return facts;
}

} // namespace

class StudyPlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Never answered: ten new kana in the chart's order, a, i, u, e, o first.
    void aNewLearnerStartsWithTenNew()
    {
        const drill::StudyPlan plan = drill::planStudy(factsOf(true), Today);
        QCOMPARE(plan.due, 0);
        QCOMPARE(plan.fresh, 10);
        QCOMPARE(plan.queue.size(), 10);
        QStringList firstFive;
        for (int i = 0; i < 5; ++i)
            firstFive << QString::fromLatin1(kana::HiraTiles[plan.queue[i].toInt()].reading);
        QCOMPARE(firstFive, (QStringList{"a", "i", "u", "e", "o"}));
        QVERIFY(!plan.nextDueDay);
    }

    // The due kana come first, least likely recalled first; one reviewed
    // today is not due.
    void dueComeFirstLeastRecalledFirst()
    {
        learn::StudyFacts facts = factsOf(false);
        facts.memory[10] = seen(Today - 5, 2);  // recall about 0.83
        facts.memory[20] = seen(Today - 30, 2); // recall far lower
        facts.memory[30] = seen(Today, 0.1);    // answered today
        const drill::StudyPlan plan = drill::planStudy(facts, Today);
        QCOMPARE(plan.due, 2);
        QCOMPARE(plan.queue.mid(0, 2), (QStringList{"20", "10"}));
        QVERIFY(!plan.queue.contains(QStringLiteral("30")));
        QCOMPARE(plan.fresh, 10);
    }

    // With every kana known and none due, nothing is queued and the plan
    // says when the first falls due.
    void nothingDueTellsTheNextDay()
    {
        learn::StudyFacts facts = factsOf(true);
        for (int tile = 1; tile <= kana::HiraCount; ++tile)
            facts.memory[std::size_t(tile)] = seen(Today, 30 + tile);
        facts.memory[7] = seen(Today - 1, 5.5);
        const drill::StudyPlan plan = drill::planStudy(facts, Today);
        QVERIFY(plan.queue.isEmpty());
        QVERIFY(plan.nextDueDay);
        QCOMPARE(*plan.nextDueDay, learn::dueDay(facts.memory[7]));
        QCOMPARE(*plan.nextDueDay, Today - 1 + 6);
    }

    // A pair the learner mixed up is each other's look-alike, once, most
    // confused first.
    void confusionsGoBothWays()
    {
        learn::StudyFacts facts = factsOf(false);
        facts.mistakes = {{98, 58, 4}, {95, 104, 3}, {58, 98, 2}, {98, 69, 1}};
        const drill::StudyPlan plan = drill::planStudy(facts, Today);
        QCOMPARE(plan.confusions[98], (std::vector<int>{58, 69}));
        QCOMPARE(plan.confusions[58], (std::vector<int>{98}));
        QCOMPARE(plan.confusions[104], (std::vector<int>{95}));
        QCOMPARE(plan.confusions[1], std::vector<int>{});
    }
};

QTEST_GUILESS_MAIN(StudyPlanTest)
#include "tst_study_plan.moc"
