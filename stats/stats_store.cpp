// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "record/change_words.h"
#include "stats/stats_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <array>
#include <limits>
#include <span>

namespace stats {

std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace stats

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
    restoreUnsaved();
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

stats::RecordSaver &Form1::saver()
{
    if (!m_saver) {
        stats::SaveOptions options;
        options.fault = m_options.writeFault;
        options.lockWaitMs = m_options.lockWaitMs;
        m_unsavedPath = stats::UnsavedAnswers::pathFor(QDir::current().absolutePath());
        m_saver = std::make_unique<stats::RecordSaver>(
            stats::RecordSaver::Set{stats::HiraFileName, m_hiraSaved},
            stats::RecordSaver::Set{stats::KataFileName, m_kataSaved}, m_unsavedPath, m_unsavedTaken, options,
            [this](const stats::SaverState &state) {
                QMetaObject::invokeMethod(
                    this, [this, state] { showSaveState(state); }, Qt::QueuedConnection);
            });
    }
    return *m_saver;
}

// Answers an earlier run could not write are added to the counters read, and
// saved with them at once; their file goes only once they are on disk.
void Form1::restoreUnsaved()
{
    const QString folder = QDir::current().absolutePath();
    QFile file(stats::UnsavedAnswers::pathFor(folder));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto counts =
        stats::UnsavedAnswers::read(file.read(stats::MaxFileBytes), folder, kana::HiraCount, kana::KataCount);
    if (!counts || counts->total() == 0)
        return;
    const auto add = [](std::span<qint16> into, const std::vector<int> &more) {
        for (std::size_t i = 1; i < into.size() && i < more.size(); ++i)
            into[i] = qint16(std::min<int>(into[i] + more[i], std::numeric_limits<qint16>::max()));
    };
    add(m_session.HiraRight, counts->hiraRight);
    add(m_session.HiraWrong, counts->hiraWrong);
    add(m_session.KataRight, counts->kataRight);
    add(m_session.KataWrong, counts->kataWrong);
    m_unsavedTaken = true;
    saveAnswer(true);
    saveAnswer(false);
    showNotice(QCoreApplication::translate("Record",
                                           "Answers an earlier game could not save, now added to your record: %n.",
                                           nullptr, counts->total()),
               NoticeMs);
}

void Form1::saveAnswer(bool hira)
{
    if (hira)
        saver().submit(true, m_session.HiraRight, m_session.HiraWrong);
    else
        saver().submit(false, m_session.KataRight, m_session.KataWrong);
}

stats::SaveResult Form1::saveRecord(int waitMs)
{
    saveAnswer(true);
    saveAnswer(false);
    const stats::SaverState state = saver().flush(waitMs);
    showSaveState(state);
    return state.result;
}

void Form1::showSaveState(const stats::SaverState &state)
{
    if (!state.result.ok()) {
        m_saveFailing = true;
        QStringList why;
        for (const stats::FileSave &file : state.result.files) {
            if (!file.ok())
                why += QCoreApplication::translate("Record", "%1: %2")
                           .arg(file.path, stats::saveFailureReason(file.failure));
        }
        const QString kept =
            state.keptInStateFolder
                ? QCoreApplication::translate("Record", "They are kept, and saved by themselves as soon as that can "
                                                        "be done.")
                : QCoreApplication::translate("Record", "They are kept while the game is open, and saved by "
                                                        "themselves as soon as that can be done.");
        showNotice(QCoreApplication::translate("Record", "Answers not saved yet: %n (%1).", nullptr, state.unsaved)
                       .arg(why.join(QLatin1String("; "))) +
                   QLatin1Char(' ') + kept);
        return;
    }
    if (state.notCounted > 0) {
        showNotice(tooManyText(state.notCounted), NoticeMs);
        return;
    }
    if (m_saveFailing && state.unsaved == 0) {
        m_saveFailing = false;
        showNotice(QCoreApplication::translate("Record", "Your answers are saved again."), NoticeMs);
    }
}

QString Form1::tooManyText(int notCounted)
{
    return QCoreApplication::translate("Record",
                                       "A count reached the largest the record can hold (%1); answers "
                                       "not counted: %n.",
                                       nullptr, notCounted)
        .arg(std::numeric_limits<qint16>::max());
}

void Form1::showNotice(const QString &text, int hideAfterMs)
{
    if (!m_notice) {
        m_notice = new QLabel(m_surface);
        m_notice->setObjectName(QStringLiteral("recordNotice"));
        m_notice->setWordWrap(true);
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setFocusPolicy(Qt::NoFocus);
        // Over the board, but every click goes through to the tiles below.
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_notice->setAutoFillBackground(true);
        m_notice->setMargin(6);
        m_notice->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: black; }"));
        m_noticeTimer = new QTimer(this);
        m_noticeTimer->setSingleShot(true);
        connect(m_noticeTimer, &QTimer::timeout, m_notice, &QLabel::hide);
    }
    m_notice->setText(text);
    const int width = m_surface->width();
    m_notice->setFixedWidth(width);
    m_notice->adjustSize();
    m_notice->move(0, m_surface->height() - m_notice->height());
    m_notice->show();
    m_notice->raise();
    if (hideAfterMs > 0)
        m_noticeTimer->start(hideAfterMs);
    else
        m_noticeTimer->stop();
}

QString Form1::recordNotice() const
{
    return m_notice && !m_notice->isHidden() ? m_notice->text() : QString();
}

void Form1::saveForSession(const std::function<bool()> &mayInteract)
{
    const stats::SaveResult result = saveRecord();
    if (!result.ok() && mayInteract && mayInteract())
        warnSaveFailed(result);
}

stats::SaveResult Form1::saveAtEnd()
{
    setWindowTitle(QCoreApplication::translate("Record", stats::SavingCaption.data()));
    return saveRecord();
}

bool Form1::Form_Terminate()
{
    const stats::SaveResult result = saveAtEnd();
    if (!result.ok())
        warnSaveFailed(result);
    return result.ok();
}

QString Form1::unsavedPath() const
{
    return m_unsavedPath.isEmpty() || !QFileInfo::exists(m_unsavedPath) ? QString() : m_unsavedPath;
}

void Form1::warnSaveFailed(const stats::SaveResult &result)
{
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    const QString title = QCoreApplication::translate("Record", stats::SaveWarningTitle.data());
    // A folder that cannot be written keeps the old words; another window's
    // lock or a full disk is named, as nothing about the device is wrong.
    const auto failed = [&result](stats::SaveFailure failure) {
        return std::any_of(result.files.begin(), result.files.end(),
                           [failure](const stats::FileSave &file) { return file.failure == failure; });
    };
    QLatin1StringView text = stats::SaveWarningText;
    if (failed(stats::SaveFailure::DiskFull))
        text = stats::SaveWarningFullText;
    else if (failed(stats::SaveFailure::Busy))
        text = stats::SaveWarningBusyText;
    QString told = QCoreApplication::translate("Record", text.data());
    if (text != stats::SaveWarningText && !unsavedPath().isEmpty())
        told += QCoreApplication::translate("Record", stats::SaveWarningKeptText.data());
    if (m_options.warn) {
        m_options.warn(title, told);
        return;
    }
    // The window has usually closed by now; a box tied to a hidden window
    // would open wherever that window last was.
    const auto box = stats::saveWarningBox(isVisible() ? this : nullptr, title, told);
    box->exec();
}
