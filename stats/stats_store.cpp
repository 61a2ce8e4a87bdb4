// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "record/change_words.h"
#include "stats/stats_store.h"

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <array>
#include <span>

namespace stats {

std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace stats

namespace {

bool allSaved(std::span<const qint16> counts, const std::vector<qint16> &saved)
{
    return std::equal(counts.begin(), counts.end(), saved.begin(), saved.end());
}

} // namespace

// Reads one set's file into its counters and tells, in the returned text,
// what reading changed in its record and where the file as it was is kept.
QString Form1::loadSet(bool hira, stats::FileReport &report)
{
    const QString path = report.fileName;
    const KanaSet set = kanaSet(hira);
    stats::SavedCounts &saved = hira ? m_hiraSaved : m_kataSaved;
    QByteArray bytes;
    report.result = stats::loadCounts(path, set.right, set.wrong, &bytes);
    saved.right.assign(set.right.begin(), set.right.end());
    saved.wrong.assign(set.wrong.begin(), set.wrong.end());
    const QString changes = stats::changesRead(report.fileName, bytes, report.result, set.right, set.wrong);
    if (changes.isEmpty())
        return {};
    // Kept aside now, not at the first save, so the learner is told where;
    // a copy an earlier run made of the same bytes serves again.
    QString copy = stats::keptCopyOf(path);
    if (copy.isEmpty())
        copy = stats::copyAside(path, m_options.writeFault);
    if (!copy.isEmpty())
        saved.keptAside = bytes;
    return changes + QLatin1Char('\n') + stats::whereKept(copy);
}

void Form1::LoadStats()
{
    // The katakana file is read even when the hiragana one fails: otherwise
    // one missing file would cost the other set its record at the next save.
    std::array<stats::FileReport, 2> reports{{{stats::HiraFileName, {}}, {stats::KataFileName, {}}}};
    QStringList changes;
    for (const bool hira : {true, false}) {
        const QString told = loadSet(hira, reports[hira ? 0 : 1]);
        if (!told.isEmpty())
            changes += told;
    }

    const bool firstRun = std::all_of(reports.begin(), reports.end(), [](const stats::FileReport &report) {
        return report.result.failure == stats::Failure::Missing;
    });
    const QString caption =
        firstRun ? QCoreApplication::translate("Record", stats::FirstRunCaption.data()) : stats::describeAll(reports);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!changes.isEmpty())
        tellChanges(QCoreApplication::translate("Record", stats::ChangesIntro.data()) +
                    changes.join(QLatin1String("\n\n")));
}

void Form1::tellChanges(const QString &text)
{
    const QString title = QCoreApplication::translate("Record", stats::ChangesTitle.data());
    if (m_options.tell) {
        m_options.tell(title, text);
        return;
    }
    // The caption goes at the first game; this box stays until the learner
    // has read it, and lets the game go on meanwhile.
    QTimer::singleShot(0, this, [this, title, text] {
        auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::NonModal);
        // The game keeps the keyboard: its first Ctrl+H or Space is the
        // learner's, not the box's.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->show();
    });
}

stats::FileSave Form1::saveSet(bool hira)
{
    stats::SaveOptions options;
    options.fault = m_options.writeFault;
    if (hira)
        return stats::saveCounts(stats::HiraFileName, HiraRight, HiraWrong, m_hiraSaved, options);
    return stats::saveCounts(stats::KataFileName, KataRight, KataWrong, m_kataSaved, options);
}

stats::SaveResult Form1::saveRecord()
{
    // Each file on its own: one that cannot be written does not stop the
    // other. A set with nothing new is not touched at all, so a file that
    // cannot be written costs nothing until there is something to write.
    stats::SaveResult result;
    if (!allSaved(HiraRight, m_hiraSaved.right) || !allSaved(HiraWrong, m_hiraSaved.wrong))
        result.files += saveSet(true);
    if (!allSaved(KataRight, m_kataSaved.right) || !allSaved(KataWrong, m_kataSaved.wrong))
        result.files += saveSet(false);
    return result;
}

void Form1::queueSave()
{
    if (m_saveQueued)
        return;
    m_saveQueued = true;
    QTimer::singleShot(0, this, &Form1::saveAnswers);
}

void Form1::saveAnswers()
{
    m_saveQueued = false;
    // The answer is on screen before the disk is touched.
    m_surface->present();
    // A set whose save fails keeps its answers in memory, and the next answer
    // or the end tries again; only the end tells the player.
    saveRecord();
}

void Form1::saveForSession(const std::function<bool()> &mayInteract)
{
    if (!saveRecord().ok() && mayInteract && mayInteract())
        warnSaveFailed();
}

stats::SaveResult Form1::saveAtEnd()
{
    setWindowTitle(QCoreApplication::translate("Record", stats::SavingCaption.data()));
    return saveRecord();
}

bool Form1::Form_Terminate()
{
    const bool saved = saveAtEnd().ok();
    if (!saved)
        warnSaveFailed();
    return saved;
}
void Form1::warnSaveFailed()
{
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    const QString title = QCoreApplication::translate("Record", stats::SaveWarningTitle.data());
    const QString text = QCoreApplication::translate("Record", stats::SaveWarningText.data());
    if (m_options.warn) {
        m_options.warn(title, text);
        return;
    }
    // The window has usually closed by now; a box tied to a hidden window
    // would open wherever that window last was.
    const auto box = stats::saveWarningBox(isVisible() ? this : nullptr, title, text);
    box->exec();
}
