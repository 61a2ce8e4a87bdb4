// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/answer_kind.h"
#include "record/journal_store.h"

#include <QObject>
#include <optional>
#include <vector>

namespace learn {

// What the game asks of the answer journal and hears from it. The journal
// lives in a module loaded on first use (learn/modules.h); the game reaches it
// through this alone, without linking it.
class JournalLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // UTC milliseconds, the journal's clock.
    virtual qint64 now() const = 0;
    virtual void start() = 0;
    virtual void gameStarted(bool hira, const QString &selection, int tiles = 0) = 0;
    virtual void choicesShown(bool hira, int index) = 0;
    // A typed answer brings what was typed as `chosen`; a heard one the
    // reading of the tile picked.
    virtual void answered(bool hira, int index, const QString &chosen, bool right,
                          AnswerKind kind = AnswerKind::Chosen) = 0;
    virtual void requestSpeeds(bool hira) = 0;
    virtual void requestStudyFacts(bool hira) = 0;

Q_SIGNALS:
    void problemChanged(const QString &problem);
    void waitingChanged(int rows, bool forLock);
    void answerWritten();
    void progressReady(const learn::ProgressData &data);
    void progressFailed(const QString &problem);
    void speedsReady(bool hira, const std::vector<std::optional<int>> &medians);
    void studyFactsReady(const learn::StudyFacts &facts);
    void studyFactsFailed(bool hira, const QString &problem);
    void exported(const QString &target, const QString &error);
};

} // namespace learn
