// Writes short transactions into a database while another program does the
// same: vx_db_other_program <file>. Says "ready" once the file is open, then
// writes rows named o0, o1, ... (each with one change to row P1) until it has
// written 100 and has seen rows of the other program appear meanwhile.
// Exit code 0 when done, 1 on a database error, 2 when the other program
// never wrote while this one did.
//
// vx_db_other_program --hold <file> keeps the file open, idle, after one
// read: says "ready", then waits for a line (or the end) on its input and
// says how many Parts rows it sees then ("rows N"). --hold-read does the
// same on a read-only connection.

#include "platform/db/database.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace vx::db;
    const bool hold = argc == 3 && qstrcmp(argv[1], "--hold") == 0;
    const bool holdRead = argc == 3 && qstrcmp(argv[1], "--hold-read") == 0;
    if (hold || holdRead) {
        try {
            auto db = Database::open(QString::fromLocal8Bit(argv[2]),
                                     holdRead ? Database::OpenMode::ReadOnly : Database::OpenMode::ReadWrite);
            db->scalar("SELECT count(*) FROM Parts");
            std::puts("ready");
            std::fflush(stdout);
            char line[16];
            (void)std::fgets(line, sizeof line, stdin);
            std::printf("rows %d\n", db->scalar("SELECT count(*) FROM Parts").toInt());
            return 0;
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    if (argc != 2)
        return 3;
    try {
        auto db = Database::open(QString::fromLocal8Bit(argv[1]));
        const auto others = [&db] { return db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ?", {"m%"}).toInt(); };
        const int atStart = others();
        std::puts("ready");
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0;; ++i) {
            Transaction t = db->transaction();
            db->execute("INSERT INTO Parts (Name, Qty) VALUES (?, ?)", {QStringLiteral("o%1").arg(i), i});
            db->execute("UPDATE Parts SET Qty = Qty + 1 WHERE Name = ?", {"P1"});
            t.commit();
            if (i >= 99 && others() > atStart)
                return 0;
            if (timer.elapsed() > 30000)
                return 2;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
