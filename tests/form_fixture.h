// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

// A window in a scratch folder made current, with a fixed seed, animations
// that take no time and a warning box that only records what it was asked to
// show. The folder gets a zero record first unless the test brings its own
// files and calls start() itself.
struct FormFixture
{
    struct EmptyFolder
    {
    };

    explicit FormFixture(EmptyFolder, quint64 seed = 1)
        : seed(seed)
    {
        QDir::setCurrent(folder.path());
        // Answers a save could not write are kept in the user's state folder:
        // one of the test's own.
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder.path()));
    }

    explicit FormFixture(quint64 seed = 1)
        : FormFixture(EmptyFolder{}, seed)
    {
        writeFile(QStringLiteral("hirastats.txt"), zeroFile(kana::HiraCount));
        writeFile(QStringLiteral("katastats.txt"), zeroFile(kana::KataCount));
        start();
    }

    ~FormFixture()
    {
        form.reset();
        QDir::setCurrent(previous);
    }

    FormFixture(const FormFixture &) = delete;
    FormFixture &operator=(const FormFixture &) = delete;

    // The options every window of the fixture gets; they all report to it.
    Form1Options options()
    {
        Form1Options options;
        options.seed = seed;
        options.sleep = [this](int ms) {
            ++sleeps;
            sleptMs += ms;
            if (onSleep)
                onSleep(ms);
        };
        options.warn = [this](const QString &title, const QString &text) {
            warnings << title + QLatin1Char('|') + text;
        };
        options.tell = [this](const QString &title, const QString &text) {
            notices << title + QLatin1Char('|') + text;
        };
        options.writeFault = [this](const QString &path, stats::WriteStep step) {
            return writeFault && writeFault(path, step);
        };
        return options;
    }

    // Opens the window, in place of any earlier one, on the files the folder
    // holds now.
    Form1 &start()
    {
        form.reset();
        form = std::make_unique<Form1>(options());
        return *form;
    }

    bool showAndWait() { return showAndWait(*form); }

    static bool showAndWait(Form1 &w)
    {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

    static QByteArray zeroFile(int lines)
    {
        QByteArray bytes;
        for (int i = 0; i < lines; ++i)
            bytes += "0 0\r\n";
        return bytes;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // The file once the record's saver, on its own thread, has written what
    // done() waits for (five seconds at most), without a turn of the event
    // loop: an answer reaches the disk whatever holds the game's thread.
    static QByteArray awaitFile(const QString &path, const std::function<bool(const QByteArray &)> &done)
    {
        QElapsedTimer waited;
        waited.start();
        QByteArray bytes = readFile(path);
        while (!done(bytes) && waited.elapsed() < 5000) {
            QThread::msleep(1);
            bytes = readFile(path);
        }
        return bytes;
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Everything in the folder, hidden files too, by name; the answer
    // journal, written on a thread of its own, is not the record's.
    QStringList entries() const
    {
        QStringList names =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        names.removeIf([](const QString &name) { return name.startsWith(QLatin1String("tirasol-journal.sqlite")); });
        return names;
    }

    // A point in logical pixels where the tile is the topmost control, if any.
    static std::optional<QPoint> clickablePoint(Form1 &w, const ImageControl *tile)
    {
        const Surface *surface = Form1Probe(w).surface();
        const QRect rect = tile->pixelRect().intersected(surface->rect());
        for (int y = rect.top() + rect.height() / 2, dy = 0; dy < rect.height(); ++dy) {
            for (int x = rect.left(); x <= rect.right(); x += 3) {
                const QPoint p(x, rect.top() + (y - rect.top() + dy) % rect.height());
                if (surface->controlAt(p) == tile)
                    return p;
            }
        }
        return std::nullopt;
    }

    // The centre of a row of a list box, in its viewport.
    static QPoint rowCentre(QListWidget *list, int row) { return list->visualItemRect(list->item(row)).center(); }

    static void clickMenuBarItem(Form1 &w, QAction *action)
    {
        QMenuBar *bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    }

    // A tile of the game in play that can be clicked, fed by the space bar
    // if none is on the board; 0 when the game has none left.
    static int playableTile(Form1 &w)
    {
        const std::span<ImageControl *const> tiles = Form1Probe(w).tilesInPlay();
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (int i = 1; i < int(tiles.size()); ++i) {
                const ImageControl *tile = tiles[i];
                if (tile->visible() && clickablePoint(w, tile))
                    return i;
            }
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        }
        return 0;
    }

    // Answers tile i of the game in play as a player does: a click, a
    // double-click, and a double-click on the right reading or a wrong one.
    // False when the tile could not be reached.
    static bool answer(Form1 &w, int i, bool right)
    {
        const Form1Probe p(w);
        const ImageControl *tile = p.tilesInPlay()[i];
        const std::optional<QPoint> at = clickablePoint(w, tile);
        if (!at)
            return false;
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
        const int row = right ? int(p.ChoicesList()->items().indexOf(tile->tag()))
                              : (p.ChoicesList()->itemText(0) == tile->tag() ? 1 : 0);
        if (!p.ChoicesList()->isVisible() || row < 0)
            return false;
        QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, rowCentre(p.ChoicesList(), row));
        return true;
    }

    quint64 seed;
    QString previous = QDir::currentPath();
    QTemporaryDir folder;
    QTemporaryDir stateFolder;
    std::unique_ptr<Form1> form;
    int sleeps = 0;
    int sleptMs = 0;
    // Called at every animation step, to look at what the step left on screen.
    std::function<void(int ms)> onSleep;
    QStringList warnings;
    // What the start-up box told of records read with changes.
    QStringList notices;
    // A disk error to make up, for the windows of the fixture.
    stats::WriteFault writeFault;
};
