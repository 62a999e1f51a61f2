#include "core/store/database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/store/database_error.h"
#include "core/store/gpslog_store.h"
#include "core/store/schema.h"
#include "core/store/statement.h"
#include "core/store/transaction.h"
#include "support/gpslog_rows.h"
#include "support/store_engines.h"
#include "support/temp_dir.h"
#ifdef KV820_WITH_POSTGRES
#include "core/store/postgres_engine.h"
#endif

namespace kv820 {
namespace {

TEST(Database, NeverCreatesTheFileWhenOpeningAndRefusesAFileThatIsNotADatabase) {
    test::TempDir dir;
    const std::string path = dir.file(DatabaseFileName);
    EXPECT_THROW(Database db(path), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ofstream(path) << "Standard Jet DB, not SQLite";
    EXPECT_THROW(Database db(path), DatabaseError);
}

// Every column is text: a phone number keeps its leading zero, a coordinate its digits.
TEST(CreateDatabaseFile, CreatesBothTablesAllTextThenLeavesTheFileAlone) {
    test::TempDir dir;
    const std::string path = dir.file(DatabaseFileName);
    EXPECT_EQ(createDatabase(path), CreateDatabaseResult::Created);
    Database(path).execute("INSERT INTO users VALUES ('a', '0912345678', '354612071234567')");
    EXPECT_EQ(createDatabase(path), CreateDatabaseResult::AlreadyExists);
    Database db(path);
    Statement columns(db,
                      "SELECT group_concat(m.name || ':' || p.type) FROM sqlite_master m, "
                      "pragma_table_info(m.name) p WHERE m.type='table' AND p.type <> 'TEXT'");
    ASSERT_TRUE(columns.step());
    EXPECT_EQ(columns.text(0), std::nullopt);
    Statement phone(db, "SELECT phone FROM users");
    ASSERT_TRUE(phone.step());
    EXPECT_EQ(*phone.text(0), "0912345678");
}

// A password given in a URL never reaches a message, a log or a title.
TEST(DatabaseLocation, APasswordIsNeverShown) {
    const std::pair<const char*, const char*> shown[] = {
        {"KV820Y.mdb", "KV820Y.mdb"},
        {"/srv/a:b@c.mdb", "/srv/a:b@c.mdb"},
        {"postgresql://desk@db.example/kv820", "postgresql://desk@db.example/kv820"},
        {"postgresql://desk:s3cret@db.example/kv820", "postgresql://desk@db.example/kv820"},
        {"postgres://desk:p@ss@db:5433/kv820?sslmode=require",
         "postgres://desk@db:5433/kv820?sslmode=require"},
        {"postgresql://db/kv820?password=s3cret&sslmode=require",
         "postgresql://db/kv820?sslmode=require"},
        {"postgresql://db/kv820?sslmode=require&password=s3cret",
         "postgresql://db/kv820?sslmode=require"},
        {"postgresql://db/kv820?application_name=mypassword=x",
         "postgresql://db/kv820?application_name=mypassword=x"},
    };
    for (const auto& [location, expected] : shown) {
        EXPECT_EQ(shownLocation(location), expected) << location;
    }
}

#ifdef KV820_WITH_POSTGRES
TEST(PostgresPlaceholders, NumberedAndBareMarksBecomeDollarsOutsideQuotes) {
    struct Case {
        const char* sql;
        const char* expected;
        int highest;
    };
    const Case cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"a=?1 AND b=?2 OR ?1=''", "a=$1 AND b=$2 OR $1=''", 2},
        {"VALUES (?, ?, ?)", "VALUES ($1, $2, $3)", 3},
        {"x='?1' AND \"?\"=?3", "x='?1' AND \"?\"=$3", 3},
        {"LIMIT ?6", "LIMIT $6", 6},
        {"a='it''s ?' AND ?2", "a='it''s ?' AND $2", 2},
    };
    for (const Case& c : cases) {
        int highest = -1;
        std::string used;
        EXPECT_EQ(postgresPlaceholders(c.sql, &highest, &used), c.expected) << c.sql;
        EXPECT_EQ(highest, c.highest) << c.sql;
    }
    std::string used;
    postgresPlaceholders("a=?2 AND b=?5", nullptr, &used);
    EXPECT_EQ(used, std::string("\0\0\1\0\0\1", 6));
}

// The tables of a shared database are the file's, with the row number SQLite keeps by
// itself as a column; made once, then left alone.
TEST(CreateDatabase, MakesTheTablesInAnEmptyServerDatabaseOnce) {
    const std::string url = test::PostgresServer::shared().createDatabase();
    EXPECT_EQ(createDatabase(url), CreateDatabaseResult::Created);
    Database db(url);
    db.execute("INSERT INTO users (name, phone, imei) VALUES ('a', '0912345678', '35461207')");
    EXPECT_EQ(createDatabase(url), CreateDatabaseResult::AlreadyExists);
    Statement columns(db,
                      "SELECT string_agg(table_name || '.' || column_name || ':' || data_type, "
                      "',' ORDER BY table_name, column_name) FROM information_schema.columns "
                      "WHERE table_schema = current_schema() AND data_type <> 'text'");
    ASSERT_TRUE(columns.step());
    EXPECT_EQ(columns.text(0), "gpslog.rowid:bigint,users.rowid:bigint");
    Statement phone(db, "SELECT phone, rowid FROM users");
    ASSERT_TRUE(phone.step());
    EXPECT_EQ(phone.text(0), "0912345678");
    EXPECT_EQ(phone.integer(1), 1);
}

// Two receivers that store copies of one report at once: one row, and the second insert is
// no failure but "stored already".
TEST(SharedStore, TwoConnectionsStoringOneReportKeepOneRow) {
    const std::string url = test::PostgresServer::shared().createDatabase();
    createDatabase(url);
    Database first(url);
    Database second(url);
    const GpslogRow row = test::reportRow("354612071234567", "2026/12/08", "10:00:00", "3D");
    Transaction firstWrites(first);
    EXPECT_TRUE(GpslogStore(first).append(row));
    std::thread other([&] {
        Transaction secondWrites(second);
        EXPECT_FALSE(GpslogStore(second).append(row));
        secondWrites.commit();
    });
    firstWrites.commit();  // the other insert waited for this one's outcome
    other.join();
    Statement count(first, "SELECT count(*) FROM gpslog");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 1);
}
#endif

}  // namespace
}  // namespace kv820
