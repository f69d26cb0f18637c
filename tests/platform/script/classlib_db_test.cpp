// Datasets, fields, queries and transactions of scripts against a company
// database copy and memory tables.

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/script/classlib/classlib.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/engine.h"
#include "support/testdb.h"

#include "platform/db/session.h"

#include <QTemporaryDir>
#include <thread>
#include <gtest/gtest.h>

using script::Value;

namespace classlibdb {

// The library is built once, on first use, and frozen before an engine sees it. The static's
// initialisation is thread-safe in C++, which matters because the worker test also gets here from
// its own thread. It is not deleted, so it outlives every engine made in these tests.
script::GlobalLibrary &dbLibrary()
{
    static script::GlobalLibrary *lib = [] {
        auto *l = new script::GlobalLibrary;
        script::registerStandardLibrary(*l);
        l->freeze();
        return l;
    }();
    return *lib;
}

// Runs one script and returns its outcome as text: the named globals joined by ", ", or the error
// message when the run did not complete. Since both come back the same way, a test compares either
// with one string. With no names, an empty result means that the run completed.
QString dbRun(const QString &globals, const QString &body, const QStringList &names,
            const std::function<void(script::Engine &)> &setUp = {})
{
    script::Engine engine(dbLibrary());
    // An empty std::function throws when called, so the default has to be tested first. Host
    // objects are registered before the text is set, so the script can name them.
    if (setUp)
        setUp(engine);
    engine.setText(QStringLiteral("var ") + globals + QStringLiteral(";\nbegin\n") + body + QStringLiteral("\nend."));
    const script::RunResult r = engine.run();
    if (!r.completed())
        return r.text();
    QStringList parts;
    // debugText writes strings in quotes with inner quotes doubled, so a text '7' can be told from
    // the number 7 in the joined result.
    for (const QString &n : names)
        parts << engine.value(n).debugText();
    return parts.join(QStringLiteral(", "));
}

class ScriptDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order counts. The connection parameters are taken from the shared attachment while
        // it exists, the shared attachments are then closed, and only after that does the test
        // open a connection of its own to the copy.
        path = testsupport::freshCompanyDatabase();
        database = std::make_unique<db::Database>();
        database->setDatabaseName(path);
        database->setParams(testsupport::sharedAttachment(path).params());
        testsupport::closeSharedAttachments();
        database->open();
        tx = std::make_unique<db::Transaction>(database.get());
        // The one transaction serves both reads and updates of host code that names none, so a
        // test that calls tx->commit() commits what db::execSql did before it.
        database->setDefaultTransaction(tx.get());
        database->setDefaultUpdateTransaction(tx.get());
        // Gives scripts the database to use when their queries and datasets name none.
        script::classlib::setScriptDatabase(database.get());
    }
    void TearDown() override
    {
        // Taken down in reverse: scripts lose the database first, then the transaction goes while
        // its database is still open, and the connection closes last.
        script::classlib::setScriptDatabase(nullptr);
        tx.reset();
        database->close();
    }
    std::function<void(script::Engine &)> withDb()
    {
        // The script knows the database as TarvaneDB, while the fixture keeps ownership. The
        // engine lives only inside dbRun and so is gone before TearDown closes the connection.
        return [this](script::Engine &e) {
            e.registerObject(QStringLiteral("TarvaneDB"), database.get(), QStringLiteral("TpFIBDatabase"));
        };
    }
    int groupCount(const QString &group)
    {
        // The name is bound as a parameter, so a text with quotes in it is compared as it stands
        // and needs no escaping.
        return db::selectValue(*database, QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = :G"),
                               {{QStringLiteral("G"), group}})
            .toInt();
    }
    QString path;
    std::unique_ptr<db::Database> database;
    // Declared after database, so even without TearDown it would be destroyed first, while the
    // object it was built on still exists.
    std::unique_ptr<db::Transaction> tx;
};

} // namespace classlibdb

using classlibdb::ScriptDataTest;

TEST(ScriptMemDataTest, AMemoryTableFillsWalksSavesAndLoads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.dat"));
    // Both %1 become the same file: M saves to it and is freed, so what N2 holds can come only
    // from the file. N2 is given no field definitions either, and its two fields show that the
    // file carries them along with the rows.
    const QString body = QStringLiteral(
        "M := TdxMemData.Create(nil); M.FieldDefs.Add('CODE', ftString, 20); M.FieldDefs.Add('QTY', ftInteger); M.Open;\n"
        "M.Append; M.FieldByName('CODE').AsString := 'A'; M.FieldByName('QTY').AsInteger := 3; M.Post;\n"
        "M.Append; M.FieldByName('CODE').AsString := 'B'; M.FieldByName('QTY').AsInteger := 4; M.Post;\n"
        "M.First; while not M.Eof do begin sum := sum + M.FieldByName('QTY').AsInteger; M.Next; end;\n"
        "n := M.RecordCount; M.SaveToFile('%1'); M.Free;\n"
        "N2 := TdxMemData.Create(nil); N2.LoadFromFile('%1'); N2.First;\n"
        "s := N2.Fields[0].AsString + N2.Fields[1].AsString; N2.Next; s := s + N2.FieldByName('code').AsString + N2.FieldByName('QTY').AsString;\n"
        "k := N2.FieldDefs.Count; b := N2.Locate('CODE', 'a', [loCaseInsensitive]) and (N2.RecNo = 1);\n"
        "t := N2.Fields[1].FieldName; st := N2.State; N2.Edit; st2 := N2.State; N2.Cancel;")
                             .arg(file);
    // The sum over the rows is 3 + 4 = 7, starting from a global that begins at 0. "A3B4" is both
    // rows read back in order. Field names match in any case, as 'code' finds CODE, while Locate
    // needs loCaseInsensitive to match 'a' with A in record 1.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("M, N2: TdxMemData; sum, n, k: Integer; s, t: String; b: Boolean; st, st2: TDataSetState"),
                  body, {"sum", "n", "s", "k", "b", "t"})
                  .toStdString(),
              "7, 2, 'A3B4', 2, True, 'QTY'");

    // A missing field names the dataset and the field, as the db layer says.
    const QString missing = classlibdb::dbRun(QStringLiteral("M: TdxMemData; s: String"),
                                QStringLiteral("M := TdxMemData.Create(nil); M.FieldDefs.Add('CODE', ftString, 20); M.Open; "
                                               "s := M.FieldByName('NOPE').AsString;"),
                                {"s"});
    EXPECT_TRUE(missing.contains(QLatin1String("NOPE"))) << missing.toStdString();
    // FindField answers nil for an unknown name, where FieldByName stops the run. A script can
    // therefore test for a field with Assigned.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("M: TdxMemData; F: TField; b: Boolean"),
                  QStringLiteral("M := TdxMemData.Create(nil); M.FieldDefs.Add('CODE', ftString, 20); M.Open; "
                                 "F := M.FindField('NOPE'); b := Assigned(F);"),
                  {"b"})
                  .toStdString(),
              "False");

    // A field held after its table is freed reports it, never a dangling pointer.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("M: TdxMemData; F: TField; s: String"),
                  QStringLiteral("M := TdxMemData.Create(nil); M.FieldDefs.Add('CODE', ftString, 20); M.Open; "
                                 "F := M.FieldByName('CODE'); M.Free; s := F.AsString;"),
                  {"s"})
                  .toStdString(),
              "Object has been freed at 3:113");
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("D: TDataSet"), QStringLiteral("D := TDataSet.Create(nil);"), {}).toStdString(),
              "A script cannot create a TDataSet at 3:1");
}

TEST(ScriptMemDataTest, CopyFromDataSetTakesFieldsAndRowsOfAHostTable)
{
    db::MemTable source;
    source.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 10);
    source.addField(QStringLiteral("PRICE"), db::FieldType::Numeric, 0, 4);
    source.open();
    for (const auto &[name, price] : {std::pair{"x", "1.2500"}, std::pair{"y", "0.1050"}}) {
        source.append();
        source.fieldByName(QStringLiteral("NAME")).setValue(QString::fromLatin1(name));
        // The prices are parsed from text into decimals, so 0.1050 is exact from the start and
        // does not pass through a binary double.
        source.fieldByName(QStringLiteral("PRICE")).setValue(QVariant::fromValue(db::Decimal::parse(QString::fromLatin1(price))));
        source.post();
    }
    // After the appends the cursor is on the last row. Scripts work with the table as they find
    // it, so it is put on the first.
    source.first();
    auto hand = [&source](script::Engine &e) { e.registerObject(QStringLiteral("Src"), &source, QStringLiteral("TDataSet")); };
    // The text is three pieces run together: 'y' from the last row, '0.105' for its price, and 7
    // for Ord of the field's type. The copy must thus bring over the field types as well as the
    // rows.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("M: TdxMemData; n: Integer; s: String; t: TFieldType"),
                  QStringLiteral("M := TdxMemData.Create(nil); M.CopyFromDataSet(Src); n := M.RecordCount; M.Last; "
                                 "s := M.FieldByName('NAME').AsString + FloatToStr(M.FieldByName('PRICE').AsCurrency); "
                                 "t := M.FieldByName('PRICE').DataType; s := s + IntToStr(Ord(t));"),
                  {"n", "s"}, hand)
                  .toStdString(),
              "2, 'y0.1057'");
    // The script edits the host's record: the value lands in its current row.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("x: Integer"),
                  QStringLiteral("Src.Next; Src.Edit; Src.FieldByName('PRICE').AsCurrency := Src.FieldByName('PRICE').AsCurrency; "
                                 "Src.FieldByName('NAME').AsString := 'z'; Src.Post;"),
                  {}, hand)
                  .toStdString(),
              "");
    // Only the second row may change: the first keeps its name x after the edit.
    EXPECT_EQ(source.valueAt(0, 0).toString(), QStringLiteral("x"));
    EXPECT_EQ(source.valueAt(1, 0).toString(), QStringLiteral("z"));
    const db::Decimal kept = source.valueAt(1, 1).value<db::Decimal>();
    // Reading the price through AsCurrency and writing it back must not alter it. At four places
    // 0.1050 is the whole number 1050, so the comparison is exact.
    EXPECT_EQ(kept.rescaled(4).scaledValue(), 1050);
    // The table belongs to the host, here to this function's stack, so Free from a script is
    // refused with a message that uses the script's name for it.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("x: Integer"), QStringLiteral("Src.Free;"), {}, hand).toStdString(),
              "Cannot free 'Src' at 3:1");
}

TEST_F(ScriptDataTest, AQueryInsertsThroughParametersAndItsTransactionDecides)
{
    // The script does not start T itself: a is True because ExecQuery did so. In a script a quote
    // inside a string is doubled, so the value bound is X' or '1'='1. Only the statement put in
    // for %1 differs between the two runs.
    const QString body = QStringLiteral(
        "T := TpFIBTransaction.Create(nil); T.DefaultDatabase := TarvaneDB;\n"
        "Q := TpFIBQuery.Create(nil); Q.Database := TarvaneDB; Q.Transaction := T;\n"
        "Q.SQL.Text := 'insert into ANALYSISGROUPS (ANALYSISGROUP) values (:G)';\n"
        "Q.ParamByName('G').AsString := 'X'' or ''1''=''1';\n"
        "Q.ExecQuery; a := T.InTransaction; n := Q.RowsAffected; %1; b := T.Active;");
    const QString evil = QStringLiteral("X' or '1'='1");
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("T: TpFIBTransaction; Q: TpFIBQuery; a, b: Boolean; n: Integer"),
                  body.arg(QStringLiteral("T.Rollback")), {"a", "n", "b"}, withDb())
                  .toStdString(),
              "True, 1, False");
    // RowsAffected was 1 in this run as well, so the row did exist inside T, and the rollback is
    // what removed it.
    EXPECT_EQ(groupCount(evil), 0);
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("T: TpFIBTransaction; Q: TpFIBQuery; a, b: Boolean; n: Integer"),
                  body.arg(QStringLiteral("T.Commit")), {"a", "n", "b"}, withDb())
                  .toStdString(),
              "True, 1, False");
    // The same script ending in Commit leaves exactly one row, the value taken whole as data.
    EXPECT_EQ(groupCount(evil), 1);
    // Reads the stored text itself, without going through the parameter that wrote it, and finds
    // the quotes unchanged.
    EXPECT_EQ(db::selectValue(*database, QStringLiteral("select ANALYSISGROUP from ANALYSISGROUPS where ANALYSISGROUP starting with 'X'"))
                  .toString(),
              evil);

    // Reading walks the rows and fields; a missing field says which.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("Q: TpFIBQuery; s: String; n, c: Integer"),
                  QStringLiteral("Q := TpFIBQuery.Create(nil); Q.SQL.Add('select ANALYSISGROUP, 7 as SEVEN from ANALYSISGROUPS');\n"
                                 "Q.SQL.Add('where ANALYSISGROUP = :G'); Q.ParamByName('g').Value := 'X'' or ''1''=''1'; Q.ExecQuery;\n"
                                 "while not Q.Eof do begin s := s + Q.FieldByName('ANALYSISGROUP').AsString + '|'; "
                                 "n := n + Q.Fields[1].AsInteger; c := c + 1; Q.Next; end; c := c * 10 + Q.FieldCount; Q.Close;"),
                  {"s", "n", "c"})
                  .toStdString(),
              "'X'' or ''1''=''1|', 7, 12");
    // Like the script before it, this one names no database, so the query uses the one SetUp
    // handed to setScriptDatabase. RDB$DATABASE is Firebird's system table of one row, so the
    // select succeeds and the unknown field is what stops the run.
    const QString missing = classlibdb::dbRun(QStringLiteral("Q: TpFIBQuery; s: String"),
                                QStringLiteral("Q := TpFIBQuery.Create(nil); Q.SQL.Text := 'select 1 as A from RDB$DATABASE'; "
                                               "Q.ExecQuery; s := Q.FieldByName('NOPE').AsString;"),
                                {"s"});
    EXPECT_TRUE(missing.contains(QLatin1String("NOPE"))) << missing.toStdString();
    // The path in s is not compared, but it must be readable: an error in DatabaseName would
    // return its message in place of "True".
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("s: String; b: Boolean"), QStringLiteral("s := TarvaneDB.DatabaseName; b := TarvaneDB.Connected;"),
                  {"b"}, withDb())
                  .toStdString(),
              "True");
}

// A script's text that names a day or a clock that does not exist is
// refused wherever it would become a date or a time: bound to a parameter,
// set into a memory table's date field, read by StrToDateTime. The run
// stops with a message naming the text, and nothing is stored.
TEST_F(ScriptDataTest, ADateOrTimeThatDoesNotExistIsRefusedNamingItsText)
{
    db::execSql(*database, QStringLiteral("create table TVNT_WHEN (ID integer, D date, T time, TS timestamp)"), {},
                tx.get());
    // In Firebird other transactions can use a new table only once its creation is committed, and
    // each script below inserts through a transaction of its own.
    tx->commit();
    // One text is tried twice: as a parameter bound for the table's column, and as the value of a
    // memory field of the matching script type.
    struct Case {
        const char *column;
        const char *field;
        const char *text;
    };
    // Each text has the right shape but no real meaning: hour 25 and minute 61, hour 24 where a
    // day ends at 23:59, and 30 February both alone and with a valid time.
    const Case cases[] = {{"TS", "ftDateTime", "2026-01-01 25:61:00"},
                          {"T", "ftTime", "24:00:00"},
                          {"D", "ftDate", "2026-02-30"},
                          {"TS", "ftDateTime", "2026-02-30 10:00:00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        // The commit stands after ExecQuery, so a refusal at either the binding or the execution
        // ends the run before anything can be committed.
        const QString bound = classlibdb::dbRun(
            QStringLiteral("T: TpFIBTransaction; Q: TpFIBQuery"),
            QStringLiteral("T := TpFIBTransaction.Create(nil); T.DefaultDatabase := TarvaneDB;\n"
                           "Q := TpFIBQuery.Create(nil); Q.Database := TarvaneDB; Q.Transaction := T;\n"
                           "Q.SQL.Text := 'insert into TVNT_WHEN (ID, %1) values (1, :V)';\n"
                           "Q.ParamByName('V').AsString := '%2'; Q.ExecQuery; T.Commit;")
                .arg(QLatin1String(c.column), text),
            {}, withDb());
        // With no names to report, a run that completes returns an empty string. An accepted text
        // therefore fails this check, as does a message that leaves the text out.
        EXPECT_TRUE(bound.contains(text)) << bound.toStdString();
        const QString field = classlibdb::dbRun(
            QStringLiteral("M: TdxMemData; s: String"),
            QStringLiteral("M := TdxMemData.Create(nil); M.FieldDefs.Add('W', %1); M.Open; M.Append;\n"
                           "M.FieldByName('W').AsString := '%2'; M.Post; s := M.FieldByName('W').AsString;")
                .arg(QLatin1String(c.field), text),
            {QStringLiteral("s")});
        EXPECT_TRUE(field.contains(text)) << field.toStdString();
    }
    // The table has no key, so repeating ID 1 is no obstacle to an insert. A count of 0 after all
    // the cases means that each was refused for its date or time.
    EXPECT_EQ(db::selectValue(*database, QStringLiteral("select count(*) from TVNT_WHEN")).toInt(), 0);
    // The script's own reading of a date and time under its formats.
    const QString read = classlibdb::dbRun(QStringLiteral("d: TDateTime"),
                                           QStringLiteral("d := StrToDateTime('01/01/2026 25:61:00');"), {"d"});
    // Here the date itself is good, 1 January, and the clock alone must be enough to refuse the
    // whole text.
    EXPECT_TRUE(read.contains(QLatin1String("01/01/2026 25:61:00"))) << read.toStdString();
}

TEST_F(ScriptDataTest, AWorkerThreadsQueryUsesThatThreadsAttachment)
{
    db::execSql(*database, QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('W1')"));
    // The worker reads through another attachment, which sees the row only once it is committed.
    tx->commit();
    QString result;
    db::Database *seen = nullptr;
    // The attachment is looked up inside the thread because the answer depends on the calling
    // thread. The whole script runs there too, with an engine of its own.
    std::thread worker([&] {
        seen = script::classlib::attachmentFor(database.get());
        result = classlibdb::dbRun(QStringLiteral("Q: TpFIBQuery; n: Integer"),
                                   QStringLiteral("Q := TpFIBQuery.Create(nil); "
                                                  "Q.SQL.Text := 'select count(*) as N from ANALYSISGROUPS where ANALYSISGROUP = ''W1'''; "
                                                  "Q.ExecQuery; n := Q.FieldByName('N').AsInteger; Q.Free;"),
                                   {QStringLiteral("n")});
        // Ends the session of the calling thread, so it has to run on the worker itself, and after
        // the script has finished with its query.
        db::endThreadSession();
    });
    // result and seen are written by the worker without a lock, and the join is what makes it
    // right to read them here.
    worker.join();
    EXPECT_EQ(result.toStdString(), "1");
    // The worker's session has ended by now, so seen is compared as an address and not used as a
    // database. The null check is needed as well, since a null pointer would also differ from the
    // fixture's.
    EXPECT_NE(seen, database.get());
    EXPECT_NE(seen, nullptr);
}

TEST_F(ScriptDataTest, ACurrencyFieldWrittenBackKeepsItsExactValue)
{
    db::execSql(*database, QStringLiteral("create table T98 (ID integer not null primary key, P numeric(18,4))"));
    // The table has to be committed before the insert can use it.
    tx->commit();
    db::execSql(*database, QStringLiteral("insert into T98 (ID, P) values (1, 0.1050)"));
    tx->commit();
    // The value goes out through a Double, which cannot hold 0.105 exactly, and comes back through
    // AsCurrency. :OLD_ID in the update stands for the ID the row had before the edit, so the
    // statement finds the row that was read.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("D: TpFIBDataSet; v: Double"),
                  QStringLiteral("D := TpFIBDataSet.Create(nil); D.SelectSQL.Text := 'select ID, P from T98';\n"
                                 "D.UpdateSQL.Text := 'update T98 set P = :P where ID = :OLD_ID'; D.Open;\n"
                                 "v := D.FieldByName('P').AsCurrency; D.Edit; D.FieldByName('P').AsCurrency := v; D.Post;"),
                  {"v"})
                  .toStdString(),
              "0.105");
    const QVariant stored = db::selectValue(*database, QStringLiteral("select P from T98 where ID = 1"));
    // Rescaled to four places the stored price must be 1050, that is 0.1050. A leftover of the
    // binary value would show as a different whole number.
    EXPECT_EQ(stored.value<db::Decimal>().rescaled(4).scaledValue(), 1050);
}

// The ADO classes exist, so old scripts still compile and can set their properties. The run stops
// only where a connection would be needed, and no database fixture is involved.
TEST(ScriptAdoTest, AdoScriptsCompileButConnectNowhere)
{
    // Column 61 is the start of C.Open, so creating the object and setting its connection string
    // both went through.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("C: TADOConnection"),
                  QStringLiteral("C := TADOConnection.Create(nil); C.ConnectionString := 'x'; C.Open;"), {})
                  .toStdString(),
              "ADO connections are not available on this system at 3:61");
    // Column 121 is the start of Q.ExecSQL. The statements before it, which set and read back the
    // connection string and the SQL text, must therefore run without an error.
    EXPECT_EQ(classlibdb::dbRun(QStringLiteral("Q: TADOQuery; s: String"),
                  QStringLiteral("Q := TADOQuery.Create(nil); Q.MYOBConnectionString := 'y'; Q.SQL.Add('select 1'); "
                                 "s := Q.ConnectionString + Q.SQL.Text; Q.ExecSQL;"),
                  {})
                  .toStdString(),
              "ADO connections are not available on this system at 3:121");
}
