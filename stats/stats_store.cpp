#include "app/main_window.h"

#include "stats/stats_file.h"
#include "stats/stats_store.h"

#include <QMessageBox>
#include <array>
#include <span>

namespace stats {

std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

RecordSaver::RecordSaver(Warning showWarning)
    : m_showWarning(std::move(showWarning))
{
}

void RecordSaver::warn(const QString &title, const QString &text)
{
    if (m_holdWarning)
        m_warningHeld = true;
    else if (m_showWarning)
        m_showWarning(title, text);
}

RecordSaver::Counts RecordSaver::countsOf(const Form1 &window)
{
    return {window.HiraRight, window.HiraWrong, window.KataRight, window.KataWrong};
}

void RecordSaver::saveForSession(Form1 &window, const std::function<bool()> &mayInteract)
{
    const QString caption = window.windowTitle();
    m_holdWarning = true;
    m_warningHeld = false;
    const bool saved = window.Form_Terminate();
    m_holdWarning = false;
    window.setWindowTitle(caption);

    bool told = false;
    if (m_warningHeld && mayInteract && mayInteract()) {
        warn(QString(SaveWarningTitle), QString(SaveWarningText));
        told = true;
    }
    m_sessionSave = SessionSave{countsOf(window), saved, told};
}

bool RecordSaver::saveAtEnd(Form1 &window)
{
    // Already on disk, or already told that it could not be: nothing to add.
    if (m_sessionSave && m_sessionSave->counts == countsOf(window) && (m_sessionSave->saved || m_sessionSave->told))
        return m_sessionSave->saved;
    return window.Form_Terminate();
}

} // namespace stats

void Form1::LoadStats()
{
    // The katakana file is read even when the hiragana one fails: otherwise
    // one missing file would cost the other set its record at the next save.
    const std::array<stats::FileReport, 2> reports{{
        {stats::HiraFileName, stats::loadCounts(stats::HiraFileName, HiraRight, HiraWrong)},
        {stats::KataFileName, stats::loadCounts(stats::KataFileName, KataRight, KataWrong)},
    }};
    for (const stats::FileReport &report : reports) {
        const QString name = report.fileName;
        if (report.result.leftLinesUnread() && !m_partlyRead.contains(name))
            m_partlyRead += name;
    }
    const QString caption = stats::describeAll(reports);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

bool Form1::Form_Terminate()
{
    setWindowTitle(stats::SavingCaption);

    struct Record
    {
        QLatin1StringView fileName;
        std::span<const qint16> right;
        std::span<const qint16> wrong;
    };
    const std::array<Record, 2> records{{
        {stats::HiraFileName, HiraRight, HiraWrong},
        {stats::KataFileName, KataRight, KataWrong},
    }};

    // Each file on its own: one that cannot be written does not stop the other.
    bool allSaved = true;
    for (const Record &record : records) {
        const QString name = record.fileName;
        // Lines that could not be read at start-up are kept in a copy before
        // the file is replaced. Without a copy the file is left as it is, and
        // this run's answers for that set go unsaved rather than those lines.
        if (m_partlyRead.contains(name)) {
            if (stats::copyAside(name).isEmpty()) {
                allSaved = false;
                continue;
            }
            m_partlyRead.removeAll(name);
        }
        if (!stats::saveCounts(name, record.right, record.wrong))
            allSaved = false;
    }

    if (!allSaved) {
        const QString title = stats::SaveWarningTitle;
        const QString text = stats::SaveWarningText;
        if (m_options.warn) {
            m_options.warn(title, text);
        } else {
            // The window has usually closed by now; a box tied to a hidden
            // window would open wherever that window last was.
            const auto box = stats::saveWarningBox(isVisible() ? this : nullptr, title, text);
            box->exec();
        }
    }
    return allSaved;
}
