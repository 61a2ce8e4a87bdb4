// SPDX-License-Identifier: GPL-3.0-or-later
// The libraries the game's first frame needs none of are not loaded by it.
// This test links the game without its modules, as the program does.
#include "form_fixture.h"

#include <QFile>
#include <QTest>

class TestFirstFrameLibraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notLoadedByTheFirstFrame_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("Qt Charts") << QStringLiteral("libQt6Charts.so");
        QTest::newRow("OpenGL widgets") << QStringLiteral("libQt6OpenGLWidgets.so");
        QTest::newRow("sound server client") << QStringLiteral("libpulse.so");
        QTest::newRow("sound codecs") << QStringLiteral("libsndfile.so");
        QTest::newRow("Qt SQL") << QStringLiteral("libQt6Sql.so");
        QTest::newRow("SQLite") << QStringLiteral("libsqlite3.so");
    }
    // The window is shown, its first frame painted and what it queued for
    // after the frame handled; none of the libraries is in the process.
    void notLoadedByTheFirstFrame()
    {
        QFETCH(QString, library);
        FormFixture f;
        QVERIFY(f.showAndWait());
        QTRY_VERIFY(Form1Probe(*f.form).surface()->framesPresented() > 0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString mapped = QString::fromLocal8Bit(maps.readAll());
        QVERIFY2(mapped.contains(QLatin1String("libQt6Widgets.so")), "the maps do not name the libraries");
        QVERIFY2(!mapped.contains(library), qPrintable(library + QStringLiteral(" is loaded")));
    }
};

QTEST_MAIN(TestFirstFrameLibraries)
#include "tst_first_frame_libraries.moc"
