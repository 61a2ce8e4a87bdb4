#pragma once

#include "app/main_window.h"

#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A window in a scratch folder, with a fixed seed, animations that take no
// time and a warning box that only records what it was asked to show.
struct FormFixture
{
    explicit FormFixture(quint64 seed = 1, bool withFiles = true)
    {
        QDir::setCurrent(folder.path());
        if (withFiles) {
            writeZeroFile(QStringLiteral("hirastats.txt"), kana::HiraCount);
            writeZeroFile(QStringLiteral("katastats.txt"), kana::KataCount);
        }
        Form1Options options;
        options.seed = seed;
        options.sleep = [this](int ms) {
            ++sleeps;
            sleptMs += ms;
            if (onSleep)
                onSleep(ms);
        };
        options.warn = [this](const QString &title, const QString &text) { warnings << title + QLatin1Char('|') + text; };
        form = std::make_unique<Form1>(options);
    }

    static void writeZeroFile(const QString &name, int lines)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < lines; ++i)
            file.write("0 0\r\n");
    }

    bool showAndWait()
    {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    // A point in logical pixels where the tile is the topmost control, if any.
    static std::optional<QPoint> clickablePoint(Form1 &w, const ImageControl *tile)
    {
        const QRect rect = tile->pixelRect().intersected(w.surface->rect());
        for (int y = rect.top() + rect.height() / 2, dy = 0; dy < rect.height(); ++dy) {
            for (int x = rect.left(); x <= rect.right(); x += 3) {
                const QPoint p(x, rect.top() + (y - rect.top() + dy) % rect.height());
                if (w.surface->controlAt(p) == tile)
                    return p;
            }
        }
        return std::nullopt;
    }

    // The centre of a row of a list box, in its viewport.
    static QPoint rowCentre(QListWidget *list, int row)
    {
        return list->visualItemRect(list->item(row)).center();
    }

    static void clickMenuBarItem(Form1 &w, QAction *action)
    {
        QMenuBar *bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    }

    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    int sleeps = 0;
    int sleptMs = 0;
    // Called at every animation step, to look at what the step left on screen.
    std::function<void(int ms)> onSleep;
    QStringList warnings;
};
