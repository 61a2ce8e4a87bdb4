// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/journal_store.h"

#include "kana/kana_sets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <bitset>
#include <limits>
#include <dlfcn.h>
#include <map>
#include <sqlite3.h>
#include <tuple>
#include <unordered_map>
#include <sys/stat.h>

namespace learn {

namespace {

// More than either set has tiles.
constexpr std::size_t MaxTiles = 128;
static_assert(MaxTiles > std::size_t(kana::KataCount) && MaxTiles > std::size_t(kana::HiraCount));

// SQLite's result codes, as the driver reports them.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADb = 26;

// The statistics files need a few kilobytes to be saved; the journal leaves
// this much of the disk to them and writes nothing when less is free.
constexpr qint64 ReserveBytes = 1 << 20;

const char *const Schema[] = {
    "CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL, ended_ms INTEGER,"
    " kana_set TEXT NOT NULL, selection TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS answers(id INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL, day INTEGER NOT NULL,"
    " game_id INTEGER REFERENCES games(id), kana_set TEXT NOT NULL, tile INTEGER NOT NULL, chosen TEXT NOT NULL,"
    " is_right INTEGER NOT NULL, answer_ms INTEGER NOT NULL)",
    // The plots group a set's answers by day, the speed view takes a tile's
    // latest answers, the confusions count a set's wrong answers.
    "CREATE INDEX IF NOT EXISTS answers_by_day ON answers(kana_set, day, answer_ms)",
    "CREATE INDEX IF NOT EXISTS answers_by_tile ON answers(kana_set, tile, at_ms)",
    "CREATE INDEX IF NOT EXISTS answers_by_game ON answers(game_id)",
    "CREATE INDEX IF NOT EXISTS wrong_answers ON answers(kana_set, tile, chosen) WHERE is_right = 0",
    "CREATE INDEX IF NOT EXISTS games_by_start ON games(kana_set, started_ms)",
    // Each day's and each tile's day's sums, kept by the trigger in the
    // answer's own transaction, so the plots never read every answer.
    "CREATE TABLE IF NOT EXISTS days(kana_set TEXT NOT NULL, day INTEGER NOT NULL, answers INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL, median_ms INTEGER, PRIMARY KEY(kana_set, day)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS tile_days(kana_set TEXT NOT NULL, day INTEGER NOT NULL, tile INTEGER NOT NULL,"
    " answers INTEGER NOT NULL, right_answers INTEGER NOT NULL, PRIMARY KEY(kana_set, day, tile)) WITHOUT ROWID",
    // How many connections have the journal open: more than none at an
    // opening means one may have ended without closing it.
    "CREATE TABLE IF NOT EXISTS open_state(id INTEGER PRIMARY KEY CHECK(id = 1), connections INTEGER NOT NULL)",
    "INSERT OR IGNORE INTO open_state VALUES(1, 0)",
    // An earlier layout's answers are summed once, as it is upgraded.
    "INSERT OR IGNORE INTO days(kana_set, day, answers, right_answers)"
    " SELECT kana_set, day, COUNT(*), SUM(is_right <> 0) FROM answers GROUP BY kana_set, day",
    "UPDATE days SET median_ms = m.ms FROM (SELECT kana_set, day, SUM(answer_ms) / COUNT(*) AS ms FROM ("
    " SELECT kana_set, day, answer_ms, ROW_NUMBER() OVER (PARTITION BY kana_set, day ORDER BY answer_ms) AS k,"
    " COUNT(*) OVER (PARTITION BY kana_set, day) AS n FROM answers)"
    " WHERE k IN ((n + 1) / 2, (n + 2) / 2) GROUP BY kana_set, day) AS m"
    " WHERE days.kana_set = m.kana_set AND days.day = m.day",
    "INSERT OR IGNORE INTO tile_days SELECT kana_set, day, tile, COUNT(*), SUM(is_right <> 0) FROM answers"
    " GROUP BY kana_set, day, tile",
    // The day's median is the middle one or two of its times, as median()
    // takes it; the index by day hands them over in order.
    "CREATE TRIGGER IF NOT EXISTS answers_summed AFTER INSERT ON answers BEGIN"
    " INSERT INTO days VALUES(NEW.kana_set, NEW.day, 1, NEW.is_right <> 0, NULL) ON CONFLICT DO UPDATE"
    "  SET answers = answers + 1, right_answers = right_answers + excluded.right_answers;"
    " UPDATE days SET median_ms = (SELECT (MIN(ms) + MAX(ms)) / 2 FROM (SELECT answer_ms AS ms FROM answers"
    "   WHERE kana_set = NEW.kana_set AND day = NEW.day ORDER BY answer_ms"
    "   LIMIT 2 - (SELECT answers FROM days WHERE kana_set = NEW.kana_set AND day = NEW.day) % 2"
    "   OFFSET ((SELECT answers FROM days WHERE kana_set = NEW.kana_set AND day = NEW.day) - 1) / 2))"
    "  WHERE kana_set = NEW.kana_set AND day = NEW.day;"
    " INSERT INTO tile_days VALUES(NEW.kana_set, NEW.day, NEW.tile, 1, NEW.is_right <> 0) ON CONFLICT DO UPDATE"
    "  SET answers = answers + 1, right_answers = right_answers + excluded.right_answers;"
    " END",
};

// The kind of each answer: 0 chosen, 1 typed, 2 heard.
constexpr char KindColumn[] = "kind INTEGER NOT NULL DEFAULT 0";

// Layout 3 adds the kind of each answer (the column is added before these
// run) and the same sums kept apart by kind; "all answers" still read the
// sums above.
const char *const KindSchema[] = {
    "CREATE INDEX IF NOT EXISTS answers_by_kind_day ON answers(kana_set, kind, day, answer_ms)",
    "CREATE TABLE IF NOT EXISTS kind_days(kana_set TEXT NOT NULL, kind INTEGER NOT NULL, day INTEGER NOT NULL,"
    " answers INTEGER NOT NULL, right_answers INTEGER NOT NULL, median_ms INTEGER,"
    " PRIMARY KEY(kana_set, kind, day)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS kind_tile_days(kana_set TEXT NOT NULL, kind INTEGER NOT NULL, day INTEGER NOT NULL,"
    " tile INTEGER NOT NULL, answers INTEGER NOT NULL, right_answers INTEGER NOT NULL,"
    " PRIMARY KEY(kana_set, kind, day, tile)) WITHOUT ROWID",
    "INSERT OR IGNORE INTO kind_days(kana_set, kind, day, answers, right_answers)"
    " SELECT kana_set, kind, day, COUNT(*), SUM(is_right <> 0) FROM answers GROUP BY kana_set, kind, day",
    "UPDATE kind_days SET median_ms = m.ms FROM (SELECT kana_set, kind, day, SUM(answer_ms) / COUNT(*) AS ms FROM ("
    " SELECT kana_set, kind, day, answer_ms,"
    " ROW_NUMBER() OVER (PARTITION BY kana_set, kind, day ORDER BY answer_ms) AS k,"
    " COUNT(*) OVER (PARTITION BY kana_set, kind, day) AS n FROM answers)"
    " WHERE k IN ((n + 1) / 2, (n + 2) / 2) GROUP BY kana_set, kind, day) AS m"
    " WHERE kind_days.kana_set = m.kana_set AND kind_days.kind = m.kind AND kind_days.day = m.day",
    "INSERT OR IGNORE INTO kind_tile_days SELECT kana_set, kind, day, tile, COUNT(*), SUM(is_right <> 0) FROM answers"
    " GROUP BY kana_set, kind, day, tile",
    "CREATE TRIGGER IF NOT EXISTS answers_summed_by_kind AFTER INSERT ON answers BEGIN"
    " INSERT INTO kind_days VALUES(NEW.kana_set, NEW.kind, NEW.day, 1, NEW.is_right <> 0, NULL) ON CONFLICT DO UPDATE"
    "  SET answers = answers + 1, right_answers = right_answers + excluded.right_answers;"
    " UPDATE kind_days SET median_ms = (SELECT (MIN(ms) + MAX(ms)) / 2 FROM (SELECT answer_ms AS ms FROM answers"
    "   WHERE kana_set = NEW.kana_set AND kind = NEW.kind AND day = NEW.day ORDER BY answer_ms"
    "   LIMIT 2 - (SELECT answers FROM kind_days WHERE kana_set = NEW.kana_set AND kind = NEW.kind"
    "     AND day = NEW.day) % 2"
    "   OFFSET ((SELECT answers FROM kind_days WHERE kana_set = NEW.kana_set AND kind = NEW.kind"
    "     AND day = NEW.day) - 1) / 2))"
    "  WHERE kana_set = NEW.kana_set AND kind = NEW.kind AND day = NEW.day;"
    " INSERT INTO kind_tile_days VALUES(NEW.kana_set, NEW.kind, NEW.day, NEW.tile, 1, NEW.is_right <> 0)"
    "  ON CONFLICT DO UPDATE SET answers = answers + 1, right_answers = right_answers + excluded.right_answers;"
    " END",
};

// A database file's first bytes, and where its header keeps the marks.
constexpr char SqliteMagic[] = "SQLite format 3";
constexpr int HeaderSize = 100;
constexpr int UserVersionOffset = 60;
constexpr int ApplicationIdOffset = 68;

// The tables as SQLite keeps their text, which drops "IF NOT EXISTS".
QString storedSql(const char *statement)
{
    return QString::fromLatin1(statement).replace(QLatin1String(" IF NOT EXISTS"), QString());
}

QString setName(bool hira)
{
    return hira ? QStringLiteral("hira") : QStringLiteral("kata");
}

int nativeCode(const QSqlError &error)
{
    // The driver may append the extended code's text; the number comes first.
    return error.nativeErrorCode().section(QLatin1Char(' '), 0, 0).toInt() & 0xff;
}

// 0 for a reading no tile has; the first tile of a reading two share.
int tileOfReading(bool hira, QByteArrayView reading)
{
    static const auto byReading = [] {
        std::array<QHash<QByteArray, int>, 2> sets;
        for (int set = 0; set < 2; ++set) {
            const auto tiles = kana::tiles(set == 1);
            for (std::size_t i = tiles.size() - 1; i >= 1; --i)
                sets[std::size_t(set)][QByteArray(tiles[i].reading)] = int(i);
        }
        return sets;
    }();
    return byReading[hira ? 1 : 0].value(QByteArray::fromRawData(reading.data(), reading.size()));
}

// The driver's own connection, for a pass that QSqlQuery's per-row values
// would slow. Only when the driver uses the SQLite library linked here: a
// handle of a copy built into the driver is not this library's to use.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    static const bool sameLibrary = [&] {
        // The driver's meta-object lies in the plugin that holds it.
        Dl_info plugin{};
        if (!dladdr(db.driver()->metaObject(), &plugin) || !plugin.dli_fname)
            return false;
        void *loaded = dlopen(plugin.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!loaded)
            return false;
        const bool same = dlsym(loaded, "sqlite3_step") == reinterpret_cast<void *>(&sqlite3_step);
        dlclose(loaded);
        return same;
    }();
    const QVariant handle = db.driver()->handle();
    if (!sameLibrary || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

JournalStore::JournalStore(QString path, int busyTimeoutMs)
    : m_path(std::move(path))
    , m_busyTimeoutMs(busyTimeoutMs)
    , m_connection(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

JournalStore::~JournalStore()
{
    close();
}

void JournalStore::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            // A clean end: the next opening need not look for damage.
            if (m_counted && !m_broken && stillOurFile())
                QSqlQuery(db).exec(QStringLiteral("UPDATE open_state SET connections = MAX(connections - 1, 0)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
    m_broken = false;
    m_counted = false;
    // What was read belongs to the file just closed.
    m_kept.reset();
}

bool JournalStore::fail(const QString &problem)
{
    m_problem = problem;
    m_busy = false;
    return false;
}

bool JournalStore::isCorrupt(const QSqlError &error) const
{
    const int code = nativeCode(error);
    return code == SqliteCorrupt || code == SqliteNotADb;
}

bool JournalStore::fail(const QString &what, const QSqlError &error)
{
    QString why;
    switch (nativeCode(error)) {
    case SqliteBusy:
    case SqliteLocked:
        why = QStringLiteral("another program holds it locked");
        break;
    case SqliteReadOnly:
        why = QStringLiteral("it cannot be written here");
        break;
    case SqliteFull:
        why = QStringLiteral("the disk is full");
        break;
    case SqliteCantOpen:
        why = QStringLiteral("it cannot be opened here");
        break;
    default:
        why = error.text();
        break;
    }
    // The connection may hold a broken transaction or a file gone bad; the
    // next call begins with a clean one. A lock is only waited out.
    const bool busy = nativeCode(error) == SqliteBusy || nativeCode(error) == SqliteLocked;
    if (!busy)
        m_broken = true;
    fail(what + QStringLiteral(": ") + why);
    m_busy = busy;
    return false;
}

bool JournalStore::stillOurFile() const
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(m_path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           quint64(info.st_ino) == m_inode;
}

bool JournalStore::roomToWrite()
{
    QStorageInfo disk(QFileInfo(m_path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < ReserveBytes)
        return fail(QStringLiteral("the disk is full"));
    return true;
}

bool JournalStore::ready()
{
    // A journal deleted or replaced while open would swallow rows unseen.
    if (m_open && (m_broken || !stillOurFile()))
        close();
    return roomToWrite() && (m_open || open());
}

bool JournalStore::open()
{
    close();
    if (!roomToWrite())
        return false;
    const QString asideBefore = m_setAside;
    if (openFresh())
        return true;
    // A damaged journal was just set aside: a new one begins in its place.
    if (m_setAside == asideBefore)
        return false;
    close();
    return openFresh();
}

bool JournalStore::mayOpen()
{
    const QByteArray native = QFile::encodeName(m_path);
    struct stat link
    {
    };
    if (::lstat(native.constData(), &link) != 0)
        return true; // made anew
    struct stat info
    {
    };
    // SQLite would make the file a link points at, wherever that is.
    if (::stat(native.constData(), &info) != 0)
        return fail(
            QCoreApplication::translate("Journal", "it is a link to a file that is not there, and is left as it is"));
    // SQLite would wait for ever on a pipe and cannot use a folder; neither
    // is ours to move.
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(QFileInfo(m_path).fileName()));
    if (info.st_size == 0) {
        if (S_ISLNK(link.st_mode))
            return fail(QCoreApplication::translate("Journal",
                                                    "it is a link to an empty file elsewhere, and is left as it is"));
        return true;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("Journal", "cannot open: it cannot be read here"));
    // The header tells most files apart without SQLite touching them.
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize || !header.startsWith(QByteArrayView(SqliteMagic, sizeof SqliteMagic)))
        return fail(QCoreApplication::translate(
            "Journal", "it is not a Tirasol journal but some other file, and is left as it is"));
    const quint32 id = qFromBigEndian<quint32>(header.constData() + ApplicationIdOffset);
    if (id == JournalApplicationId)
        return true;
    const qint32 version = qFromBigEndian<qint32>(header.constData() + UserVersionOffset);
    // Without a write-ahead log beside it the header is the whole truth.
    const bool log = QFileInfo::exists(m_path + QStringLiteral("-wal"));
    if (id != 0 || (!log && (version < 1 || version > JournalVersion)))
        return fail(QCoreApplication::translate("Journal", "it is another program's database, and is left as it is"));
    return looksOurs();
}

bool JournalStore::looksOurs()
{
    // Unmarked: an earlier Tirasol's journal, or another program's database.
    // Read only, so that nothing of the file changes while we look; the mark
    // may also wait in the write-ahead log of a journal not yet checkpointed.
    enum { Ours, Earlier, Other, Unreadable, Locked } found = Unreadable;
    const QString name = m_connection + QStringLiteral("-look");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Without a log beside it the file is all there is: read as it
        // stands, SQLite takes no lock and makes no -wal or -shm beside it.
        const bool log = QFileInfo::exists(m_path + QStringLiteral("-wal"));
        db.setDatabaseName(
            log ? m_path : QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (db.open()) {
            QSqlQuery query(db);
            const auto read = [&](const QString &sql) {
                if (query.exec(sql) && query.next())
                    return query.value(0).toLongLong();
                const int code = nativeCode(query.lastError());
                if (code == SqliteBusy || code == SqliteLocked)
                    found = Locked;
                return qint64(-1);
            };
            const qint64 id = read(QStringLiteral("PRAGMA application_id"));
            const qint64 version = read(QStringLiteral("PRAGMA user_version"));
            if (quint32(id) == JournalApplicationId) {
                found = Ours;
            } else if (id == 0 && version >= 1 && version <= JournalVersion &&
                       query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"
                                                 " ORDER BY name"))) {
                // Both tables of the first layout, and no table but ours; the
                // answers may have the kind column added since.
                QStringList ours;
                for (const auto &statements :
                     {std::span<const char *const>(Schema), std::span<const char *const>(KindSchema)}) {
                    for (const char *statement : statements) {
                        const QString sql = storedSql(statement);
                        if (sql.startsWith(QLatin1String("CREATE TABLE ")))
                            ours << sql.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('('), 0, 0) +
                                        QLatin1Char(' ') + sql;
                    }
                }
                const QString withKind = ours[1].chopped(1) + QStringLiteral(", %1)").arg(QLatin1String(KindColumn));
                ours << withKind;
                int known = 0;
                bool other = false;
                while (query.next()) {
                    const QString table = query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
                    other = other || !ours.contains(table);
                    known += table == ours[0] || table == ours[1] || table == withKind ? 1 : 0;
                }
                found = !other && known == 2 ? Earlier : Other;
            } else if (found != Locked && id >= 0 && version >= 0) {
                found = Other;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    switch (found) {
    case Ours:
    case Earlier:
        return true;
    case Other:
        return fail(QCoreApplication::translate("Journal", "it is another program's database, and is left as it is"));
    case Locked:
        fail(QStringLiteral("cannot read: another program holds it locked"));
        m_busy = true;
        return false;
    case Unreadable:
        break;
    }
    return fail(QCoreApplication::translate("Journal",
                                            "it is not a Tirasol journal but some other file, and is left as it is"));
}

bool JournalStore::openFresh()
{
    if (!mayOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid())
        return fail(QStringLiteral("Qt's SQLite driver is not installed"));
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!db.open())
        return fail(QStringLiteral("cannot open"), db.lastError());
    m_open = true;
    return createOrCheck();
}

bool JournalStore::createOrCheck()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Reading the version is the first touch of the file's pages: a file
    // that is not a database says so here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        if (isCorrupt(query.lastError()))
            return moveAside();
        return fail(QStringLiteral("cannot read"), query.lastError());
    }
    const int version = query.value(0).toInt();
    if (version > JournalVersion) {
        m_broken = true;
        return fail(QStringLiteral("it was written by a newer Tirasol (layout %1)").arg(version));
    }
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        if (isCorrupt(query.lastError()))
            return moveAside();
        return fail(QStringLiteral("cannot write"), query.lastError());
    }
    if (version < JournalVersion) {
        // One transaction from any earlier layout to this one: a kill meanwhile
        // leaves the file as it was.
        if (!db.transaction())
            return fail(QStringLiteral("cannot write"), db.lastError());
        const auto run = [&](const QString &sql) {
            if (query.exec(sql))
                return true;
            const QSqlError error = query.lastError();
            db.rollback();
            if (isCorrupt(error))
                moveAside();
            else
                fail(QStringLiteral("cannot write"), error);
            return false;
        };
        for (const char *statement : Schema) {
            if (!run(QString::fromLatin1(statement)))
                return false;
        }
        // Answers written before kinds were kept were all chosen from a list.
        if (!run(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('answers') WHERE name = 'kind'")))
            return false;
        const bool hasKind = query.next() && query.value(0).toInt() > 0;
        if (!hasKind && !run(QStringLiteral("ALTER TABLE answers ADD COLUMN ") + QLatin1String(KindColumn)))
            return false;
        for (const char *statement : KindSchema) {
            if (!run(QString::fromLatin1(statement)))
                return false;
        }
        if (!query.exec(QStringLiteral("PRAGMA application_id=%1").arg(qint32(JournalApplicationId))) ||
            !query.exec(QStringLiteral("PRAGMA user_version=%1").arg(JournalVersion)) || !db.commit()) {
            const QSqlError error = query.lastError().isValid() ? query.lastError() : db.lastError();
            db.rollback();
            return fail(QStringLiteral("cannot write"), error);
        }
    } else if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next() ||
               quint32(query.value(0).toLongLong()) != JournalApplicationId) {
        // An earlier Tirasol's journal, found to be ours, is marked now.
        if (!query.exec(QStringLiteral("PRAGMA application_id=%1").arg(qint32(JournalApplicationId))))
            return fail(QStringLiteral("cannot write"), query.lastError());
    }
    // The whole file is read for damage only when a connection ended without
    // closing it, so that an opening does not grow with the journal. Once
    // checked, this connection is the one counted; one of another program
    // open meanwhile is forgotten, and checked for again after its crash only
    // if it outlives this one.
    if (!query.exec(QStringLiteral("SELECT connections FROM open_state")) || !query.next()) {
        if (isCorrupt(query.lastError()))
            return moveAside();
        return fail(QStringLiteral("cannot read"), query.lastError());
    }
    const bool unclean = query.value(0).toLongLong() > 0;
    if (unclean && (!query.exec(QStringLiteral("PRAGMA quick_check(1)")) || !query.next() ||
                    query.value(0).toString() != QLatin1String("ok")))
        return moveAside();
    // A journal that cannot be written now is still read; it is not counted.
    m_counted = query.exec(unclean ? QStringLiteral("UPDATE open_state SET connections = 1")
                                   : QStringLiteral("UPDATE open_state SET connections = connections + 1"));
    if (!m_counted && isCorrupt(query.lastError()))
        return moveAside();
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0)
        m_inode = quint64(info.st_ino);
    m_problem.clear();
    return true;
}

bool JournalStore::moveAside()
{
    // Closed before the next use, once no query holds the connection.
    m_broken = true;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target))
        return fail(QStringLiteral("it is damaged and could not be set aside"));
    // Its write-ahead log belongs to it, not to the journal begun anew.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, target + suffix);
    }
    m_setAside = target;
    return fail(QStringLiteral("it was damaged and was set aside"));
}

qint64 JournalStore::beginGame(qint64 startedMs, bool hira, const QString &selection)
{
    if (!ready())
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO games(started_ms, kana_set, selection) VALUES(?, ?, ?)"));
    query.addBindValue(startedMs);
    query.addBindValue(setName(hira));
    query.addBindValue(selection);
    if (!query.exec()) {
        fail(QStringLiteral("cannot write"), query.lastError());
        return 0;
    }
    m_problem.clear();
    return query.lastInsertId().toLongLong();
}

bool JournalStore::endGame(qint64 gameId, qint64 endedMs)
{
    if (gameId <= 0 || !ready())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE games SET ended_ms = ? WHERE id = ?"));
    query.addBindValue(endedMs);
    query.addBindValue(gameId);
    if (!query.exec())
        return fail(QStringLiteral("cannot write"), query.lastError());
    m_problem.clear();
    return true;
}

bool JournalStore::append(const JournalAnswer &answer, qint64 gameId)
{
    if (!ready())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(
        QStringLiteral("INSERT INTO answers(at_ms, day, game_id, kana_set, tile, chosen, is_right, answer_ms, kind)"
                       " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(answer.atMs);
    query.addBindValue(answer.day);
    query.addBindValue(gameId > 0 ? QVariant(gameId) : QVariant(QMetaType(QMetaType::LongLong)));
    query.addBindValue(setName(answer.hira));
    query.addBindValue(answer.tile);
    query.addBindValue(answer.chosen);
    query.addBindValue(answer.right ? 1 : 0);
    query.addBindValue(answer.answerMs);
    query.addBindValue(int(answer.kind));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        if (isCorrupt(error))
            return moveAside();
        return fail(QStringLiteral("cannot write"), error);
    }
    m_problem.clear();
    return true;
}

std::optional<ProgressData> JournalStore::progress(const ProgressRequest &request)
{
    if (!ready())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    const QString set = setName(request.hira);
    const auto run = [&](const QString &sql, std::initializer_list<QVariant> values) {
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    };
    const auto failed = [&] {
        fail(QStringLiteral("cannot read"), query.lastError());
        return std::nullopt;
    };

    ProgressData data;
    data.hira = request.hira;
    data.range = request.range;
    data.latestOnly = request.latestOnly;
    data.kind = request.kind;

    // Every figure of the plots comes from the day sums, never the answers.
    // One kind's figures come from its own sums; the green band, which works
    // back from the record, always from all answers.
    const QVariant kind = request.kind ? QVariant(int(*request.kind)) : QVariant(QMetaType(QMetaType::Int));
    const QString days =
        request.kind ? QStringLiteral("kind_days WHERE kind = ? AND") : QStringLiteral("days WHERE ? IS NULL AND");
    if (!run(QStringLiteral("SELECT MIN(day) FROM days WHERE kana_set = ?"), {set}))
        return failed();
    if (query.next() && !query.value(0).isNull())
        data.knownFrom = query.value(0).toLongLong();
    const qint64 last = request.today;
    std::vector<DaySpan> spans = pointSpans(firstDayOf(request.range, last, data.knownFrom), last);
    if (request.latestOnly)
        spans.erase(spans.begin(), spans.end() - 1);
    const qint64 first = spans.front().first;
    data.days.resize(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        data.days[i].day = spans[i].first;
        data.days[i].lastDay = spans[i].last;
    }
    const auto pointOf = [&](qint64 day) {
        return std::size_t(std::upper_bound(spans.begin(), spans.end(), day,
                                            [](qint64 d, const DaySpan &span) { return d < span.first; }) -
                           spans.begin() - 1);
    };

    if (!run(QStringLiteral("SELECT day, answers, right_answers, median_ms FROM %1"
                            " kana_set = ? AND day BETWEEN ? AND ? ORDER BY day")
                 .arg(days),
             {kind, set, first, last}))
        return failed();
    std::vector<std::vector<std::pair<int, int>>> medians(spans.size());
    while (query.next()) {
        const std::size_t i = pointOf(query.value(0).toLongLong());
        const int answers = query.value(1).toInt();
        data.days[i].answers += answers;
        data.days[i].right += query.value(2).toInt();
        if (!query.value(3).isNull())
            medians[i].emplace_back(query.value(3).toInt(), answers);
    }
    for (std::size_t i = 0; i < spans.size(); ++i)
        data.days[i].medianMs = weightedMedian(std::move(medians[i]));

    // What each point's answers changed in each tile's record, summed by
    // SQLite over the point's days; the green band is worked back from it.
    QString values;
    for (std::size_t i = 0; i < spans.size(); ++i)
        values += i == 0 ? QStringLiteral("(?, ?)") : QStringLiteral(", (?, ?)");
    query.prepare(QStringLiteral("WITH spans(first, last) AS (VALUES %1)"
                                 " SELECT spans.last, t.tile, SUM(t.right_answers), SUM(t.answers - t.right_answers)"
                                 " FROM spans JOIN tile_days t ON t.kana_set = ? AND t.day BETWEEN spans.first AND"
                                 " spans.last GROUP BY spans.last, t.tile")
                      .arg(values));
    for (const DaySpan &span : spans) {
        query.addBindValue(span.first);
        query.addBindValue(span.last);
    }
    query.addBindValue(set);
    if (!query.exec())
        return failed();
    std::vector<TileDayCount> changes;
    while (query.next()) {
        changes.push_back(
            {query.value(0).toLongLong(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt()});
    }
    const std::vector<int> green = greenByDay(first, last, request.right, request.wrong, changes);
    for (DayPoint &point : data.days) {
        if (data.knownFrom && point.lastDay >= *data.knownFrom && std::size_t(point.lastDay - first) < green.size())
            point.green = green[std::size_t(point.lastDay - first)];
    }

    if (!run(QStringLiteral("SELECT g.id, g.started_ms, g.ended_ms FROM games g WHERE g.kana_set = ?"
                            " AND EXISTS (SELECT 1 FROM answers a WHERE a.game_id = g.id AND (? IS NULL OR a.kind = ?))"
                            " ORDER BY g.started_ms DESC, g.id DESC LIMIT 1"),
             {set, kind, kind}))
        return failed();
    if (query.next()) {
        LastGame game;
        const qint64 id = query.value(0).toLongLong();
        game.startedMs = query.value(1).toLongLong();
        if (!query.value(2).isNull())
            game.endedMs = query.value(2).toLongLong();
        if (!run(QStringLiteral("SELECT tile, is_right, answer_ms, at_ms FROM answers WHERE game_id = ?"
                                " AND (? IS NULL OR kind = ?) ORDER BY at_ms, id"),
                 {id, kind, kind}))
            return failed();
        std::vector<int> times;
        std::vector<std::pair<int, int>> slowest; // tile, longest time
        std::vector<int> seen;
        while (query.next()) {
            const int tile = query.value(0).toInt();
            const bool right = query.value(1).toBool();
            const int ms = query.value(2).toInt();
            game.lastAnswerMs = query.value(3).toLongLong();
            times.push_back(ms);
            if (!right)
                ++game.wrong;
            const auto known =
                std::find_if(slowest.begin(), slowest.end(), [tile](auto &p) { return p.first == tile; });
            if (known == slowest.end()) {
                slowest.emplace_back(tile, ms);
                ++game.tiles;
                if (right)
                    ++game.rightFirstTry;
            } else {
                known->second = std::max(known->second, ms);
            }
        }
        game.medianMs = median(times);
        std::stable_sort(slowest.begin(), slowest.end(), [](auto &a, auto &b) { return a.second > b.second; });
        slowest.resize(std::min<std::size_t>(slowest.size(), 5));
        game.slowest = slowest;
        data.lastGame = game;
    }

    // The look-alikes from what was kept of the answers read before.
    if (!readNewAnswers())
        return std::nullopt;
    data.confusions = rankConfusions(keptMistakes(request.hira));
    m_problem.clear();
    return data;
}

// What the answers read so far came to.
struct JournalStore::Kept
{
    qint64 lastId = 0;
    struct Set
    {
        std::vector<KanaMemory> memory;
        // Every game's tiles answered, not only the last game's: another
        // window on the same journal may still be answering in an earlier one.
        std::unordered_map<qint64, std::bitset<MaxTiles>> answered;
        // The same of each kind apart.
        std::array<std::vector<KanaMemory>, KindCount> kindMemory;
        std::array<std::vector<qint16>, KindCount> kindRight;
        std::array<std::vector<qint16>, KindCount> kindWrong;
        std::unordered_map<qint64, std::array<std::bitset<MaxTiles>, KindCount>> kindAnswered;
        // Wrong answers by tile shown and tile taken, at shown * MaxTiles +
        // taken; those with a tile or a reading out of the set's, by text.
        std::vector<int> wrong = std::vector<int>(MaxTiles * MaxTiles);
        std::map<std::pair<int, QString>, int> wrongElsewhere;
    };
    // Katakana first.
    Set sets[2];
};

bool JournalStore::readNewAnswers()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (m_kept) {
        // Answers are only ever appended; fewer of them is a journal begun anew.
        QSqlQuery last(db);
        if (!last.exec(QStringLiteral("SELECT MAX(id) FROM answers")) || !last.next())
            return fail(QStringLiteral("cannot read"), last.lastError());
        if (last.value(0).toLongLong() < m_kept->lastId)
            m_kept.reset();
    }
    if (!m_kept) {
        m_kept = std::make_unique<Kept>();
        for (const bool hira : {false, true}) {
            Kept::Set &set = m_kept->sets[hira];
            const std::size_t size = std::size_t(kana::tileCount(hira) + 1);
            set.memory.resize(size);
            for (std::size_t kind = 0; kind < KindCount; ++kind) {
                set.kindMemory[kind].resize(size);
                set.kindRight[kind].resize(size);
                set.kindWrong[kind].resize(size);
            }
        }
    }
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return fail(QStringLiteral("cannot read: Qt's SQLite driver does not use the system's SQLite library"));
    // Stepped by hand: a pass through QSqlQuery's values costs more than
    // SQLite's own reading. Both sets at once, as SQLite reads every row
    // either way; NOT INDEXED keeps it to the table in the order written,
    // which is faster than any index that leads back into it.
    sqlite3_stmt *raw = nullptr;
    int code = sqlite3_prepare_v2(handle,
                                  "SELECT id, kana_set, game_id, tile, day, is_right, answer_ms,"
                                  " CASE WHEN is_right THEN NULL ELSE chosen END, kind"
                                  " FROM answers NOT INDEXED WHERE id > ?1 ORDER BY id",
                                  -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    if (code == SQLITE_OK)
        code = sqlite3_bind_int64(raw, 1, m_kept->lastId);
    while (code == SQLITE_OK && (code = sqlite3_step(raw)) == SQLITE_ROW) {
        code = SQLITE_OK;
        // Kept row by row, so that a read cut short still leaves a whole state.
        m_kept->lastId = sqlite3_column_int64(raw, 0);
        const QByteArrayView set(reinterpret_cast<const char *>(sqlite3_column_text(raw, 1)),
                                 sqlite3_column_bytes(raw, 1));
        const bool hira = set == "hira";
        if (!hira && set != "kata")
            continue;
        Kept::Set &kept = m_kept->sets[hira];
        const int tileCount = int(kept.memory.size()) - 1;
        const int tile = sqlite3_column_int(raw, 3);
        if (sqlite3_column_type(raw, 7) != SQLITE_NULL) {
            const QByteArrayView chosen(reinterpret_cast<const char *>(sqlite3_column_text(raw, 7)),
                                        sqlite3_column_bytes(raw, 7));
            const int taken = tileOfReading(hira, chosen);
            if (tile >= 1 && tile <= tileCount && taken > 0)
                ++kept.wrong[std::size_t(tile) * MaxTiles + std::size_t(taken)];
            else
                ++kept.wrongElsewhere[{tile, QString::fromUtf8(chosen)}];
        }
        if (tile < 1 || tile > tileCount)
            continue;
        const std::size_t at = std::size_t(tile);
        const std::size_t kind = std::size_t(std::clamp(sqlite3_column_int(raw, 8), 0, int(KindCount) - 1));
        const bool right = sqlite3_column_int(raw, 5) != 0;
        qint16 &count = (right ? kept.kindRight : kept.kindWrong)[kind][at];
        count = qint16(std::min(count + 1, int(std::numeric_limits<qint16>::max())));
        // An answer whose game could not be written stands alone.
        bool first = true;
        bool firstOfKind = true;
        if (sqlite3_column_type(raw, 2) != SQLITE_NULL) {
            const qint64 game = sqlite3_column_int64(raw, 2);
            auto &tiles = kept.answered[game];
            first = !tiles.test(at);
            tiles.set(at);
            auto &ofKind = kept.kindAnswered[game][kind];
            firstOfKind = !ofKind.test(at);
            ofKind.set(at);
        }
        const Grade grade = gradeOf(right, sqlite3_column_int(raw, 6));
        if (first)
            applyReview(kept.memory[at], sqlite3_column_int64(raw, 4), grade);
        if (firstOfKind)
            applyReview(kept.kindMemory[kind][at], sqlite3_column_int64(raw, 4), grade);
    }
    if (code != SQLITE_DONE) {
        return fail(QStringLiteral("cannot read"), QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)),
                                                             QSqlError::StatementError, QString::number(code)));
    }
    return true;
}

std::optional<StudyFacts> JournalStore::studyFacts(bool hira)
{
    if (!ready() || !readNewAnswers())
        return std::nullopt;
    StudyFacts facts;
    facts.hira = hira;
    facts.memory = m_kept->sets[hira].memory;
    facts.kindMemory = m_kept->sets[hira].kindMemory;
    facts.kindRight = m_kept->sets[hira].kindRight;
    facts.kindWrong = m_kept->sets[hira].kindWrong;
    facts.mistakes = keptMistakes(hira);
    // Most first; a tie in tile order.
    std::sort(facts.mistakes.begin(), facts.mistakes.end(), [](const Mistake &a, const Mistake &b) {
        return std::tie(b.count, a.shown, a.taken) < std::tie(a.count, b.shown, b.taken);
    });
    m_problem.clear();
    return facts;
}

std::vector<Mistake> JournalStore::keptMistakes(bool hira) const
{
    const Kept::Set &kept = m_kept->sets[hira];
    std::vector<Mistake> mistakes;
    for (std::size_t i = 0; i < kept.wrong.size(); ++i) {
        if (kept.wrong[i] > 0)
            mistakes.push_back({int(i / MaxTiles), int(i % MaxTiles), kept.wrong[i]});
    }
    for (const auto &[key, count] : kept.wrongElsewhere)
        mistakes.push_back({key.first, tileOfReading(hira, key.second.toUtf8()), count});
    return mistakes;
}

std::optional<std::vector<std::optional<int>>> JournalStore::speeds(bool hira)
{
    if (!ready())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // One short walk down the index per tile beats ranking every answer.
    query.prepare(QStringLiteral("SELECT answer_ms FROM answers WHERE kana_set = ? AND tile = ?"
                                 " ORDER BY at_ms DESC LIMIT %1")
                      .arg(SpeedWindow));
    const int count = kana::tileCount(hira);
    std::vector<std::optional<int>> result(std::size_t(count + 1));
    for (int tile = 1; tile <= count; ++tile) {
        query.bindValue(0, setName(hira));
        query.bindValue(1, tile);
        if (!query.exec()) {
            fail(QStringLiteral("cannot read"), query.lastError());
            return std::nullopt;
        }
        std::vector<int> times;
        while (query.next())
            times.push_back(query.value(0).toInt());
        result[std::size_t(tile)] = median(times);
    }
    m_problem.clear();
    return result;
}

bool JournalStore::exportCsv(const QString &target, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!ready())
        return failed(m_problem);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT at_ms, kana_set, tile, chosen, is_right, answer_ms, game_id FROM answers"
                                   " ORDER BY at_ms, id"))) {
        fail(QStringLiteral("cannot read"), query.lastError());
        return failed(m_problem);
    }
    file.write(csvLine({QStringLiteral("answered_utc"), QStringLiteral("set"), QStringLiteral("tile"),
                        QStringLiteral("kana"), QStringLiteral("reading"), QStringLiteral("chosen"),
                        QStringLiteral("right"), QStringLiteral("answer_ms"), QStringLiteral("game")})
                   .toUtf8());
    while (query.next()) {
        const bool hira = query.value(1).toString() == QLatin1String("hira");
        const int tile = query.value(2).toInt();
        const auto tiles = kana::tiles(hira);
        const bool known = tile > 0 && std::size_t(tile) < tiles.size();
        const QString stamp = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), QTimeZone::utc())
                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
        file.write(
            csvLine({stamp, query.value(1).toString(), QString::number(tile),
                     known ? QString::fromUtf8(tiles[std::size_t(tile)].shows) : QString(),
                     known ? QString::fromLatin1(tiles[std::size_t(tile)].reading) : QString(),
                     query.value(3).toString(), query.value(4).toBool() ? QStringLiteral("1") : QStringLiteral("0"),
                     query.value(5).toString(), query.value(6).toString()})
                .toUtf8());
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

} // namespace learn
