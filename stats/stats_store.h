#pragma once

#include "kana/kana_sets.h"

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Form1;
class QMessageBox;
class QWidget;

namespace stats {

// Shown in the window's caption while the files are written at the end.
inline constexpr QLatin1StringView SavingCaption{"Saving files on current folder..."};

// The one warning given when a statistics file could not be saved. The two
// carriage returns make an empty line between the sentences; Qt's plain-text
// layout breaks paragraphs at a carriage return as it does at a line feed.
inline constexpr QLatin1StringView SaveWarningTitle{"ATTENTION"};
inline constexpr QLatin1StringView SaveWarningText{
    "Unable to save stats files for Tirasol.\r\r"
    "Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)"};

// The save warning as a modal box: warning icon, a single OK button.
std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text);

// Sees to it that the record reaches the disk once however the run ends.
// Besides the save after the event loop, a desktop session that is ending
// asks for the program's data first and may then end the process without
// another word; so the record is saved right then. The session may also be
// cancelled and the game go on: the save at the end then runs again, unless
// nothing has changed since.
class RecordSaver
{
public:
    using Warning = std::function<void(const QString &title, const QString &text)>;

    explicit RecordSaver(Warning showWarning);

    // For Form1Options::warn.
    void warn(const QString &title, const QString &text);

    // The save on the session's behalf. The window keeps its caption, since
    // the game may go on. A failure is told only if mayInteract() allows it
    // (a session manager hands out turns to speak to the user); otherwise it
    // is told at the end.
    void saveForSession(Form1 &window, const std::function<bool()> &mayInteract);

    // The save when the program ends; true when the record is on disk.
    bool saveAtEnd(Form1 &window);

private:
    struct Counts
    {
        std::array<qint16, kana::HiraCount + 1> hiraRight;
        std::array<qint16, kana::HiraCount + 1> hiraWrong;
        std::array<qint16, kana::KataCount + 1> kataRight;
        std::array<qint16, kana::KataCount + 1> kataWrong;
        friend bool operator==(const Counts &, const Counts &) = default;
    };
    static Counts countsOf(const Form1 &window);

    struct SessionSave
    {
        Counts counts;
        bool saved;
        bool told;
    };

    Warning m_showWarning;
    bool m_holdWarning = false;
    bool m_warningHeld = false;
    std::optional<SessionSave> m_sessionSave;
};

} // namespace stats
