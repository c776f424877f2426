#pragma once

#include "backend/AnalyticsManager.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

// A habit store in a private folder with a manual clock (Wednesday 18 March 2026, 10:00 in Berlin) and
// recorded analytics, installed as the shared habit environment while it lives.
struct HabitSheetsWorld {
    HabitSheetsWorld()
    {
        store = HabitStore::open(folder.path());
        environment.store = store.get();
        environment.clock = &clock;
        environment.analytics = &analytics;
        HabitEnvironment::setShared(&environment);
    }
    ~HabitSheetsWorld() { HabitEnvironment::setShared(nullptr); }

    QList<platform::RecordingAnalytics::Event> events() const { return recorder.events(); }
    // The recorded events of one name.
    QList<QVariantMap> events(const QString& name) const
    {
        QList<QVariantMap> found;
        for (const auto& event : recorder.events()) {
            if (event.name == name)
                found << event.properties;
        }
        return found;
    }

    // Makes every later write to the store fail, as a store on a disk that refuses writes would: each
    // table refuses inserts, updates and deletes. (Taking the write permission away would not do: tests
    // may run as root, whom file modes do not stop.)
    bool refuseWrites() const
    {
        sqlite3* db = nullptr;
        const QByteArray path = QDir(folder.path()).filePath(HabitStore::fileName()).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        QStringList tables;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                           &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        bool done = !tables.isEmpty();
        for (const QString& table : std::as_const(tables)) {
            for (const char* action : {"INSERT", "UPDATE", "DELETE"}) {
                const QByteArray sql = QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON \"%1\" BEGIN "
                                                      "SELECT RAISE(ABORT, 'read-only'); END;")
                                           .arg(table, QLatin1String(action))
                                           .toUtf8();
                done = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK && done;
            }
        }
        sqlite3_close(db);
        return done;
    }

    QTemporaryDir folder;
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 18), QTime(9, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    platform::RecordingAnalytics recorder;
    AnalyticsManager analytics{recorder};
    std::unique_ptr<HabitStore> store;
    HabitEnvironment environment;
};
