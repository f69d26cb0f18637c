// The data import: the delimited-text reader, the data formats, the
// workbook readers with their hostile files, the six modes written whole
// or not at all into a table and a memory table, and the settings file
// files.
#include "../scripting/scripttest.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "customscreens/customscreenservices.h"
#include "customscreens/frmimportwizard.h"
#include "customscreens/importengine.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/report/biff8writer.h"
#include "platform/report/delimitedtext.h"
#include "platform/report/workbook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QFile>
#include <QStringEncoder>
#include <QThread>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

using namespace customscreens;

// QStringEncoder writes a byte order mark only when WriteBom asks for it. The mark FF FE in front
// is what lets the decoder recognise the bytes; without it the UTF-16 row of the next test would
// have nothing to be told apart by.
QByteArray utf16WithMark(const QString &Text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(Text);
}

QStringList allRecords(const QString &Text, report::DelimitedOptions Options = {})
{
    report::DelimitedTextReader reader(Text, Options);
    QStringList out;
    QStringList fields;
    int line = 0;
    while (reader.next(fields, line))
        out << QString::number(line) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
    return out;
}

// The encoding is found from the bytes alone. A mark decides first; bytes without one that are no
// valid UTF-8 are read as Windows-1252. In "M\xFCller \x80" the byte FC followed by "l" cannot be
// UTF-8, so FC becomes ü and 80 becomes the euro sign.
TEST(DelimitedText, BytesBecomeTextByWhatTheyAre)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"utf-8", QByteArray("M\xC3\xBCller"), QStringLiteral("Müller")},
        {"utf-8 with its mark", QByteArray("\xEF\xBB\xBFM\xC3\xBCller"), QStringLiteral("Müller")},
        {"utf-16 by its mark", utf16WithMark(QStringLiteral("Müller €")), QStringLiteral("Müller €")},
        {"windows-1252", QByteArray("M\xFCller \x80"), QStringLiteral("Müller €")},
    };
    // The trace carries the row's name, so a failure says which encoding broke.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report::decodeTextBytes(c.bytes), c.text);
    }
    try {
        // The length 16 is given because a QByteArray built from a plain literal stops at the
        // first NUL. It would hold only the 11 bytes up to "A", and the refusal would not be
        // exercised. Anyone who edits the literal must count the bytes again.
        report::decodeTextBytes(QByteArray("CODE,NAME\nA\0B,x\n", 16));
        // Reached only when nothing was thrown. Without it a decoder that accepts the NUL would
        // let the test pass unnoticed.
        ADD_FAILURE() << "a NUL byte was taken for text";
    } catch (const report::DelimitedTextError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("The file is not a text file"));
    }
}

// The first input covers several rules at once: a doubled qualifier gives one quote, a line feed
// inside a quoted field stays in the field, and the final CRLF ends record 3 without opening an
// empty fourth one. The empty line still counts, which is why the last record is number 3 and not
// 2.
TEST(DelimitedText, RecordsFieldsAndQualifiers)
{
    // A separator and a doubled qualifier inside qualified text, an empty
    // record, a qualifier in the middle of a field taken as it is.
    EXPECT_EQ(allRecords(QStringLiteral("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",x\"y\r\n")),
              (QStringList{QStringLiteral("1:a|b,c|say \"hi\""), QStringLiteral("2:"),
                           QStringLiteral("3:two\nlines|x\"y")}));
    // LF-only files read with the default separator; CR alone when asked.
    EXPECT_EQ(allRecords(QStringLiteral("a,b\nc,d")), (QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:c|d")}));
    // With CR as the separator the closing CR ends the second record and starts no third, just as
    // the CRLF does above.
    EXPECT_EQ(allRecords(QStringLiteral("a,b\rc,d\r"), {.separator = report::RecordSeparator::CR}),
              (QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:c|d")}));
    // No qualifier: quotes are text.
    EXPECT_EQ(allRecords(QStringLiteral("\"a,b\""), {.qualifier = QChar()}),
              (QStringList{QStringLiteral("1:\"a|b\"")}));
    // A single-quote qualifier.
    EXPECT_EQ(allRecords(QStringLiteral("'a,b',c"), {.qualifier = QLatin1Char('\'')}),
              (QStringList{QStringLiteral("1:a,b|c")}));

    // A quote left open is refused at its line instead of swallowing the rest.
    try {
        allRecords(QStringLiteral("CODE,NAME\nA,one\nB,\"two\nC,three\n"));
        ADD_FAILURE() << "an open quote was taken";
    } catch (const report::DelimitedTextError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Line 3: a quoted field is not closed"));
    }
}

// Runs ConvertImportValue over a table of text, field, formats and result. The function answers
// through three channels: the return value for success, one out parameter for the value and one
// for the reason of a refusal.
TEST(ImportFormats, ValuesReadByTheFormats)
{
    // Builds only the parts of a field definition that the conversion looks at here. The domain
    // matters as well as the type: a SmallInt of domain BOOLEAN_INT is read by the true and false
    // words, while a plain SmallInt is read as a number.
    const auto field = [](db::FieldType Type, int Size = 0, const char *Domain = "") {
        db::FieldDef f;
        f.name = QStringLiteral("F");
        f.type = Type;
        f.size = Size;
        f.domain = QLatin1String(Domain);
        return f;
    };
    // Left at the defaults. The rows below rely on these being day before month with slashes, a
    // decimal point, a comma between thousands, a dollar sign, and the words True and False.
    ImportDataFormats dmy;
    ImportDataFormats mdy;
    mdy.dateOrder = doMDY;
    ImportDataFormats ymdDash;
    ymdDash.dateOrder = doYMD;
    ymdDash.dateSeparator = QStringLiteral("-");
    ImportDataFormats european;
    european.decimalSeparator = QStringLiteral(",");
    european.thousandsSeparator = QStringLiteral(".");
    european.currencyText = QStringLiteral("€");
    european.trueWord = QStringLiteral("Ja");
    european.falseWord = QStringLiteral("Nein");
    // A custom pattern may have no separators at all, so "20261231" has to be cut by the pattern's
    // widths: 2026, 12, 31. The "mm" stands for the month here.
    ImportDataFormats custom;
    custom.dateOrder = doCustom;
    custom.customDateFormat = QStringLiteral("yyyymmdd");
    // Both separators are emptied. The rows then expect "1234.5" to be read still, so an empty
    // decimal separator falls back to the point, while "1,234" is refused because no character is
    // left that may group digits.
    ImportDataFormats noThousands;
    noThousands.thousandsSeparator.clear();
    noThousands.decimalSeparator.clear();

    // A row with an empty "why" must convert, one with text must be refused with just that text.
    // The blank row at the end has an invalid expected value and still must convert, because blank
    // text means null and is no error.
    struct Case {
        const char *text;
        db::FieldDef field;
        const ImportDataFormats *formats;
        QVariant expected; // invalid: refused
        const char *why;
    };
    // Some rows guard against a plausible wrong reading. "12.5" under the European formats has a
    // point as thousands separator; simply dropping it would give 125, so the group length has to
    // be checked. "1/2/26" is 1 February 2026, which fixes both the order and the century. 40000
    // is a good integer but above 32767, the most a SmallInt holds, so it gets another message
    // than "abc". "12/31/2026" is good under month first and refused under day first, and the
    // order is never swapped to make a date fit.
    const Case cases[] = {
        {"12.5", field(db::FieldType::Numeric), &dmy, QVariant::fromValue(db::Decimal::parse("12.5")), ""},
        {"$1,234.50", field(db::FieldType::Numeric), &dmy, QVariant::fromValue(db::Decimal::parse("1234.50")), ""},
        {"12,5", field(db::FieldType::Numeric), &european, QVariant::fromValue(db::Decimal::parse("12.5")), ""},
        {"€ 1.234,5", field(db::FieldType::Double), &european, 1234.5, ""},
        {"12.5", field(db::FieldType::Numeric), &european, QVariant(), "is not a number"},
        {"1,234", field(db::FieldType::Numeric), &noThousands, QVariant(), "is not a number"},
        {"1234.5", field(db::FieldType::Numeric), &noThousands, QVariant::fromValue(db::Decimal::parse("1234.5")), ""},
        {"abc", field(db::FieldType::Integer), &dmy, QVariant(), "is not a number"},
        {"-42", field(db::FieldType::Integer), &dmy, qint64(-42), ""},
        {"40000", field(db::FieldType::SmallInt), &dmy, QVariant(), "is not a whole number the field can hold"},
        {"31/12/2026", field(db::FieldType::Date), &dmy, QDate(2026, 12, 31), ""},
        {"12/31/2026", field(db::FieldType::Date), &mdy, QDate(2026, 12, 31), ""},
        {"1/2/26", field(db::FieldType::Date), &dmy, QDate(2026, 2, 1), ""},
        {"2026-12-31", field(db::FieldType::Date), &ymdDash, QDate(2026, 12, 31), ""},
        {"20261231", field(db::FieldType::Date), &custom, QDate(2026, 12, 31), ""},
        {"31/02/2026", field(db::FieldType::Date), &dmy, QVariant(), "is not a date"},
        {"12/31/2026", field(db::FieldType::Date), &dmy, QVariant(), "is not a date"},
        {"31/12/2026 13:45", field(db::FieldType::Timestamp), &dmy, QDateTime(QDate(2026, 12, 31), QTime(13, 45)), ""},
        {"1:05:30 PM", field(db::FieldType::Time), &dmy, QTime(13, 5, 30), ""},
        {"true", field(db::FieldType::Boolean), &dmy, true, ""},
        {"Nein", field(db::FieldType::Boolean), &european, false, ""},
        {"Ja", field(db::FieldType::SmallInt, 0, "BOOLEAN_INT"), &european, 1, ""},
        {"maybe", field(db::FieldType::Boolean), &dmy, QVariant(), "is neither \"True\" nor \"False\""},
        {"ABCDEF", field(db::FieldType::VarChar, 5), &dmy, QVariant(), "is longer than the 5 characters the field holds"},
        {"  ", field(db::FieldType::Integer), &dmy, QVariant(), ""}, // empty: null, no error
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QVariant out;
        QString why;
        const bool ok = ConvertImportValue(QString::fromUtf8(c.text), c.field, *c.formats, out, why);
        // Looks at the first character of the text, so an empty string means that success is
        // expected. The continue keeps refused rows away from the value checks below.
        if (*c.why) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(why, QString::fromUtf8(c.why));
            continue;
        }
        ASSERT_TRUE(ok) << why.toStdString();
        // A Decimal sits in the QVariant as a custom type, so it is taken out and compared by its
        // text. The other rows use the comparison of QVariant, which treats int 1 and a 64-bit 1
        // as equal; the row with "Ja" can therefore expect a plain 1.
        if (c.expected.typeId() == qMetaTypeId<db::Decimal>())
            EXPECT_EQ(out.value<db::Decimal>().toString(), c.expected.value<db::Decimal>().toString());
        else
            EXPECT_EQ(out, c.expected) << out.toString().toStdString();
    }
}

TEST(ImportFormats, ColumnLettersAndSources)
{
    // Column letters have no zero digit, so the carries are where mistakes happen. Z is 25 and AA
    // follows as 26. ZZ is 26 * 26 + 26 = 702 counted from one, hence 701 counted from zero, and
    // 702 is already AAA. Each pair is checked in both directions, so the two functions stay
    // inverses of each other.
    const std::pair<int, const char *> letters[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto &[column, text] : letters) {
        EXPECT_EQ(ColumnLetters(column), QLatin1String(text));
        EXPECT_EQ(SourceColumn(QLatin1String(text), true), column);
    }
    // The second argument chooses the notation: letters for workbooks, "FieldN" for text files. N
    // counts from 1 and the result from 0, so "Field3" is 2. A missing number, or a letter given
    // for a text file, yields -1 and not some default column.
    EXPECT_EQ(SourceColumn(QStringLiteral("Field3"), false), 2);
    EXPECT_EQ(SourceColumn(QStringLiteral("Field"), false), -1);
    EXPECT_EQ(SourceColumn(QStringLiteral("C"), false), -1);
    // The name alone decides, without regard to case. ReadWorkbookRows is given ".XLSM" and ".xls"
    // files further down and must send each to a different reader.
    EXPECT_TRUE(IsOoxmlWorkbookName(QStringLiteral("list.XLSM")));
    EXPECT_TRUE(IsOoxmlWorkbookName(QStringLiteral("list.xlsx")));
    EXPECT_FALSE(IsOoxmlWorkbookName(QStringLiteral("list.xls")));
}

// A zip file of the given parts, stored (ZIP_CM_STORE) or deflated.
void writeZip(const QString &Path, const QList<QPair<QString, QByteArray>> &Parts)
{
    // The assertions below leave only this helper, not the test that called it. The failure is
    // recorded, but the caller goes on with whatever file is there.
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(Path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    // libzip does not copy the buffers and reads them only in zip_close, so the bytes have to live
    // until then. Growing the vector moves the QByteArray objects but not the heap data they point
    // to, so pointers handed out earlier stay good.
    std::vector<QByteArray> keep;
    for (const auto &[name, data] : Parts) {
        keep.push_back(data);
        // The last argument 0 tells libzip not to free the buffer, which belongs to the vector
        // above.
        zip_source_t *source = zip_source_buffer(zip, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
    }
    // This is where the parts are compressed and the file is written; before it only a list of
    // changes exists. The result is checked because a read error in a part shows up here and not
    // in zip_file_add.
    ASSERT_EQ(zip_close(zip), 0);
}

// Gives each test an empty folder of its own. The process id in the name keeps test programs
// running at the same time apart, and the folder goes with its content after each test.
class ImportWorkbookTest : public ::testing::Test {
protected:
    QString dir = QDir::tempPath() + QStringLiteral("/importwb-") + QString::number(QCoreApplication::applicationPid());
    void SetUp() override { QDir().mkpath(dir); }
    void TearDown() override { QDir(dir).removeRecursively(); }

    // The third row, index 2, is left out on purpose: a reader that skips blank rows would return
    // three rows and put TOOLS at index 2. The rates are number cells, so the tests can tell a
    // kept number from a number turned into text.
    report::Workbook categories() const
    {
        report::Workbook book;
        report::WorkbookSheet &sheet = book.sheet(0);
        sheet.setCellText(0, 0, QStringLiteral("CATEGORY"));
        sheet.setCellText(0, 1, QStringLiteral("RATE"));
        sheet.setCellText(1, 0, QStringLiteral("FASTENERS"));
        sheet.setCellNumber(1, 1, 12.5);
        sheet.setCellText(3, 0, QStringLiteral("TOOLS"));
        sheet.setCellNumber(3, 1, 3);
        return book;
    }
    // Turns the refusal into a string that can be compared. An empty result means that the
    // workbook was read. Only ImportError is caught; another type of exception would escape and
    // fail the test, which also holds the reader to its one error type.
    QString errorOf(const QString &Path)
    {
        try {
            ReadWorkbookRows(Path);
        } catch (const ImportError &e) {
            return e.text();
        }
        return QString();
    }
};

// Writes the same table in both file forms and expects the same rows from both readers.
TEST_F(ImportWorkbookTest, BothFormsReadBackWithTheirKinds)
{
    // ".XLSM" is an Office Open XML name; ".xls" goes through the binary reader.
    const QString xlsx = dir + QStringLiteral("/list.xlsx");
    const QString xlsm = dir + QStringLiteral("/list.XLSM");
    QString why;
    ASSERT_TRUE(categories().save(xlsx, &why)) << why.toStdString();
    // The copy only changes the name. QFile::copy does not overwrite, so it needs the target to be
    // absent, which the fresh folder ensures.
    ASSERT_TRUE(QFile::copy(xlsx, xlsm));
    const QString xls = dir + QStringLiteral("/list.xls");
    {
        // The binary form is built in memory; an empty array means failure, with the reason in
        // "why". The block around it closes the file before the reader opens it, otherwise
        // buffered bytes could still be missing.
        const QByteArray bytes = report::biff8WorkbookFile(categories(), &why);
        ASSERT_FALSE(bytes.isEmpty()) << why.toStdString();
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const QString &path : {xlsm, xls}) {
        SCOPED_TRACE(path.toStdString());
        const WorkbookRows rows = ReadWorkbookRows(path);
        // Four rows, counting the blank one. This is an assertion that ends the test because the
        // index accesses below would run past the end of a shorter list.
        ASSERT_EQ(rows.rows.size(), 4);
        EXPECT_EQ(rows.columnCount, 2);
        EXPECT_EQ(rows.rows.at(1).at(0).toString(), QStringLiteral("FASTENERS"));
        EXPECT_EQ(rows.rows.at(1).at(1).typeId(), QMetaType::Double);
        EXPECT_EQ(rows.rows.at(1).at(1).toDouble(), 12.5);
        EXPECT_EQ(rows.rows.at(3).at(0).toString(), QStringLiteral("TOOLS"));
    }
    // The workbook as a renamed one that is not.
    QFile::copy(xlsx, dir + QStringLiteral("/posing.xls"));
    // The zip package now has a ".xls" name, so the name sends it to the binary reader, which must
    // refuse it as an ImportError. Only the start is compared because the rest depends on the
    // reader's own reason.
    EXPECT_TRUE(errorOf(dir + QStringLiteral("/posing.xls")).startsWith(QStringLiteral("The workbook could not be read: ")));
}

// Two different causes, sheer size and a document type declaration, share one message, and a file
// that is no zip at all gets another one. The tests compare the whole text, so they also show
// which check refused the file.
TEST_F(ImportWorkbookTest, HostilePackagesAreRefusedBeforeUnpacking)
{
    // 300 MB of zeros packs into a few hundred kilobytes.
    const QString bomb = dir + QStringLiteral("/bomb.xlsx");
    // 300 * 1024 * 1024 is 314,572,800 bytes of one repeated character, which still fits an int.
    // The file on disk stays small, so a limit on the file size would not catch it; the unpacked
    // size has to be looked at.
    writeZip(bomb, {{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                    {QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray(300 * 1024 * 1024, ' ')}});
    EXPECT_EQ(errorOf(bomb), QStringLiteral("The workbook is too large or damaged"));

    const QString doctype = dir + QStringLiteral("/doctype.xlsx");
    // The declaration carries an entity, the means by which a short XML text can expand to a very
    // long one. The part is tiny, so the size limit cannot be what refuses it.
    writeZip(doctype, {{QStringLiteral("xl/workbook.xml"),
                        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaa\">]><workbook/>")}});
    EXPECT_EQ(errorOf(doctype), QStringLiteral("The workbook is too large or damaged"));

    const QString garbage = dir + QStringLiteral("/garbage.xlsx");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no workbook");
    }
    // Not a zip archive, so opening it fails, and that has the wording of a workbook that could
    // not be read.
    EXPECT_TRUE(errorOf(garbage).startsWith(QStringLiteral("The workbook could not be read: "))) << errorOf(garbage).toStdString();
}

// ---- runs against a company database

class ImportRunTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal assertion in the base class only returns from the base SetUp. Without this check
        // the inserts would run against a database that may not have been created.
        if (HasFatalFailure())
            return;
        // The two rows that every run test starts from. The text in kOriginal has to match them.
        execOn(company, {QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('FASTENERS', 'Bolts')"),
                         QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('TOOLS', 'Hand tools')")});
        testsupport::closeSharedAttachments();
    }

    // Writes into the test's program folder and returns the full path. An existing file of that
    // name is replaced, which one wizard test uses to put other data under a path already saved in
    // a settings file. The file is closed when the function returns, so the import can open it at
    // once. A literal passed in is cut at its first NUL; bytes with a NUL need an explicit length.
    QString file(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = QDir(programDir).filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
        return path;
    }

    // CATEGORY=Field1, CATEGORYDESCRIPTION=Field2 from line 2.
    ImportSettings categorySettings(const QString &Path, int Mode = imAppend)
    {
        ImportSettings s;
        s.sourceFileName = Path;
        s.mode = Mode;
        // Rows count from 1 as in an editor, so 2 skips the heading line. The engine takes its
        // columns from the mappings below, where Field1 is the first column; the heading names do
        // not choose them.
        s.firstRow = 2;
        s.fieldNamesRow = 1;
        s.mappings = {QStringLiteral("CATEGORY=Field1"), QStringLiteral("CATEGORYDESCRIPTION=Field2")};
        return s;
    }

    // Every category with its description, in name order.
    QString categories()
    {
        // A read transaction of its own, started for each call, so that the answer shows what a
        // run left behind and not an older view. The coalesce turns a null description into "-":
        // "NEWCAT=-" is a null, "NEWCAT=" would be an empty string.
        db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
        db::Query q(dm->IBDatabase,
                    QStringLiteral("select CATEGORY, coalesce(CATEGORYDESCRIPTION, '-') from CATEGORIES order by CATEGORY"),
                    &read);
        q.execute();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        q.close();
        read.commit();
        return out.join(QLatin1Char(','));
    }

    // Runs one import into CATEGORIES over the program's write transaction, with a new target each
    // time. Errors may be null, and then the messages are dropped; the outcome still tells of the
    // failure. An empty Progress is allowed and means that nobody watches or cancels.
    ImportResult run(const ImportSettings &Settings, ImportErrorLines *Errors = nullptr,
                     std::function<bool(const ImportStatistics &)> Progress = {})
    {
        auto target = MakeTableTarget(*dm->IBDatabase, dm->WriteTransaction, QStringLiteral("CATEGORIES"));
        ImportObserver observer;
        observer.progress = std::move(Progress);
        observer.error = [Errors](const QString &m) {
            if (Errors)
                Errors->add(m);
        };
        return RunImport(Settings, *target, observer);
    }

    // What categories() returns for the two seeded rows. A test compares with it to show that a
    // failed or cancelled run left nothing behind.
    const QString kOriginal = QStringLiteral("FASTENERS=Bolts,TOOLS=Hand tools");
};

// One file goes through five modes. FASTENERS exists already and NEWCAT does not, so each mode has
// to treat the two rows differently. The empty line in between must not count as a row, and the
// empty description of NEWCAT must arrive as null.
TEST_F(ImportRunTest, ModesWriteWhatTheySay)
{
    const QString path = file(QStringLiteral("cats.csv"), "Category,Description\r\n"
                                                         "FASTENERS,Nuts and bolts\r\n"
                                                         "\r\n"
                                                         "NEWCAT,\r\n");
    struct Case {
        int mode;
        const char *after;
        int added, updated, deleted, skipped;
    };
    // Each row that was read ends in one of the four counts, so they add up to 2. Update skips
    // NEWCAT, which matches nothing; append-new skips FASTENERS, which is there already; delete
    // removes FASTENERS and skips NEWCAT. Copy empties the table first, yet reports 0 deleted: the
    // count is for rows deleted because of a row in the file, not for the clearing.
    const Case cases[] = {
        {imAppendUpdate, "FASTENERS=Nuts and bolts,NEWCAT=-,TOOLS=Hand tools", 1, 1, 0, 0},
        {imUpdate, "FASTENERS=Nuts and bolts,TOOLS=Hand tools", 0, 1, 0, 1},
        {imAppendNew, "FASTENERS=Bolts,NEWCAT=-,TOOLS=Hand tools", 1, 0, 0, 1},
        {imDelete, "TOOLS=Hand tools", 0, 0, 1, 1},
        {imCopy, "FASTENERS=Nuts and bolts,NEWCAT=-", 2, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ImportModeName(c.mode).toStdString());
        ImportSettings s = categorySettings(path, c.mode);
        // Set for every mode, also for copy, which does not need a key and must not mind one.
        s.keyFields = QStringLiteral("CATEGORY");
        ImportErrorLines errors;
        const ImportResult r = run(s, &errors);
        ASSERT_EQ(r.outcome, ImportOutcome::Imported) << errors.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(categories(), QLatin1String(c.after));
        EXPECT_EQ(r.statistics.read, 2);
        EXPECT_EQ(r.statistics.added, c.added);
        EXPECT_EQ(r.statistics.updated, c.updated);
        EXPECT_EQ(r.statistics.deleted, c.deleted);
        EXPECT_EQ(r.statistics.skipped, c.skipped);
        // Back to the two rows for the next mode.
        execOn(company, {QStringLiteral("delete from CATEGORIES"),
                         QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('FASTENERS', 'Bolts')"),
                         QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('TOOLS', 'Hand tools')")});
        testsupport::closeSharedAttachments();
    }
    // New rows get generated keys and their audit columns from the database.
    ImportSettings s = categorySettings(path, imAppendNew);
    // The table holds the two seeded rows again at this point, so append-new adds just NEWCAT. The
    // file maps neither of the columns queried below.
    s.keyFields = QStringLiteral("CATEGORY");
    ASSERT_EQ(run(s).outcome, ImportOutcome::Imported);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from CATEGORIES where CATEGORY = 'NEWCAT' "
                                                "and SYSUNIQUEID > 0 and SYSDATECREATED is not null"))
                  .toInt(),
              1);
}

// Three failures at different depths: a value that does not fit, a row the database rejects, and a
// file that breaks off in the middle. In each case rows were already deleted or could have been
// written, and in each the table must look untouched.
TEST_F(ImportRunTest, AFailingRowLeavesTheTableAsItWas)
{
    // Copy deletes first: the third row's value too long for CATEGORY
    // (50) must bring every deleted row back.
    const QString longName = QString(60, QLatin1Char('X'));
    // Two good rows come before the bad one, so the run has deleted the old rows and got past two
    // new ones when it fails. Only a rollback of the whole run can give kOriginal again.
    const QString path = file(QStringLiteral("bad.csv"), ("Category,Description\n"
                                                          "A1,first\n"
                                                          "A2,second\n"
                                                          + longName + ",third\n")
                                                             .toUtf8());
    ImportErrorLines errors;
    ImportResult r = run(categorySettings(path, imCopy), &errors);
    EXPECT_EQ(r.outcome, ImportOutcome::Failed);
    EXPECT_EQ(categories(), kOriginal);
    // ErrorLines puts a heading and a blank line before the messages, so the first message is at
    // index 2 and the list has three lines for one error. The row in the message is the line in
    // the file: the heading is 1, A1 is 2, A2 is 3 and the long name is 4.
    ASSERT_EQ(errors.lines().size(), 3);
    EXPECT_EQ(errors.lines().at(0), QStringLiteral("**** IMPORTING ERRORS ****"));
    EXPECT_EQ(errors.lines().at(1), QString());
    EXPECT_EQ(errors.lines().at(2), QStringLiteral("#1: Row 4, column CATEGORY: \"%1\" is longer than the 50 characters "
                                                   "the field holds")
                                        .arg(longName));

    // Append whose first row breaks the unique key: the database's refusal, nothing stays.
    const QString dup = file(QStringLiteral("dup.csv"), "Category,Description\nFASTENERS,again\nZZ,last\n");
    ImportErrorLines dupErrors;
    r = run(categorySettings(dup), &dupErrors);
    EXPECT_EQ(r.outcome, ImportOutcome::Failed);
    EXPECT_EQ(categories(), kOriginal);
    // count() counts messages and leaves out the heading and the blank line. One message also
    // means that the run stopped at the failing row and did not go on to ZZ.
    ASSERT_EQ(dupErrors.count(), 1);
    // Only the start is fixed, as the rest is the database's own wording.
    EXPECT_TRUE(dupErrors.lines().at(2).startsWith(QStringLiteral("#1: Row 2: "))) << dupErrors.lines().at(2).toStdString();

    // A quote left open: refused, nothing written.
    const QString open = file(QStringLiteral("open.csv"), "Category,Description\nQ1,one\nQ2,\"two\nQ3,three\n");
    ImportErrorLines openErrors;
    r = run(categorySettings(open, imCopy), &openErrors);
    EXPECT_EQ(r.outcome, ImportOutcome::Failed);
    // The message says "Line" and not "Row" because it comes from the text reader, before there is
    // a row to speak of. value(2) gives an empty string when the list is too short, so a missing
    // message fails the comparison and does not stop the program.
    EXPECT_EQ(openErrors.lines().value(2), QStringLiteral("#1: Line 3: a quoted field is not closed"));
    EXPECT_EQ(categories(), kOriginal);

    // The write transaction is free for the next unit of work.
    EXPECT_EQ(run(categorySettings(file(QStringLiteral("ok.csv"), "h\nOK1,fine\n"))).outcome, ImportOutcome::Imported);
}

// The progress callback returns true to go on and false to cancel. The test cancels from the
// second report, when the first rows may already be in the transaction.
TEST_F(ImportRunTest, CancelRollsBackAndSaysSo)
{
    QByteArray text = "Category,Description\n";
    for (int i = 0; i < 3000; ++i)
        text += "C" + QByteArray::number(i) + ",row\n";
    const QString path = file(QStringLiteral("many.csv"), text);
    int calls = 0;
    // The first report (before anything is written) lets it start and
    // takes its time, so the next one comes after the first row: Cancel.
    const ImportResult r = run(categorySettings(path), nullptr, [&calls](const ImportStatistics &s) {
        ++calls;
        // Reports are spaced by time. Without the pause the 3000 rows might go by before a second
        // report falls due, and there would be no moment to cancel in.
        if (s.read == 0)
            QThread::msleep(150);
        return s.read == 0;
    });
    EXPECT_EQ(r.outcome, ImportOutcome::Cancelled);
    EXPECT_EQ(r.resultText, QStringLiteral("The import was cancelled; nothing was imported"));
    // Just two calls: after a false the engine must not ask again or go on writing.
    EXPECT_EQ(calls, 2);
    // The same file is then run a second time without a callback and must add all 3000 rows. A row
    // left behind by the cancelled run would collide with its own name in that run.
    EXPECT_EQ(categories(), kOriginal);
    // The transaction is free again.
    EXPECT_EQ(run(categorySettings(path)).statistics.added, 3000);
}

// Settings that can do harm or do nothing are refused with a reason: no key, a key without a
// column, an audit column as the target. The last part shows the exception, SYSUNIQUEID, which may
// be mapped to find rows.
TEST_F(ImportRunTest, KeysAndNeverWrittenColumns)
{
    const QString path = file(QStringLiteral("k.csv"), "a,b,c\nFASTENERS,Nuts,999\n");
    ImportSettings s = categorySettings(path, imUpdate);
    ImportErrorLines errors;
    EXPECT_EQ(run(s, &errors).outcome, ImportOutcome::Failed);
    EXPECT_EQ(errors.lines().value(2), QStringLiteral("#1: You must supply at least one key field for this import mode"));

    // CATEGORYIMAGE is a real column of the table but has no mapping, so no row of the file could
    // ever supply a value to search by.
    s.keyFields = QStringLiteral("CATEGORYIMAGE");
    ImportErrorLines unmapped;
    run(s, &unmapped);
    EXPECT_EQ(unmapped.lines().value(2), QStringLiteral("#1: The key field \"CATEGORYIMAGE\" is not mapped"));

    // An audit column is never written from a file.
    s = categorySettings(path, imAppend);
    s.mappings << QStringLiteral("SYSUSERCREATED=Field3");
    ImportErrorLines audit;
    run(s, &audit);
    EXPECT_EQ(audit.lines().value(2), QStringLiteral("#1: The column \"SYSUSERCREATED\" cannot be imported into CATEGORIES"));

    // SYSUNIQUEID finds the row to update and is not written itself.
    const qint64 id = valueFrom(company, QStringLiteral("select SYSUNIQUEID from CATEGORIES where CATEGORY = 'TOOLS'")).toLongLong();
    testsupport::closeSharedAttachments();
    const QString byId = file(QStringLiteral("id.csv"), "id,d\n" + QByteArray::number(id) + ",Spanners\n");
    ImportSettings u;
    u.sourceFileName = byId;
    u.mode = imUpdate;
    u.firstRow = 2;
    u.keyFields = QStringLiteral("SYSUNIQUEID");
    u.mappings = {QStringLiteral("SYSUNIQUEID=Field1"), QStringLiteral("CATEGORYDESCRIPTION=Field2")};
    ImportErrorLines idErrors;
    const ImportResult r = run(u, &idErrors);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << idErrors.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.statistics.updated, 1);
    // Only TOOLS changed, and its name is still there although the file did not carry it: columns
    // without a mapping keep their values.
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS=Bolts,TOOLS=Spanners"));
}

// Takes the decoding and the formats, tested alone above, through a whole run to the stored value.
TEST_F(ImportRunTest, FormatsAndEncodingsReachTheTable)
{
    // A Windows-1252 file keeps its umlaut.
    const QString latin = file(QStringLiteral("latin.csv"), "Category,Description\nMUELLER,M\xFCller GmbH\n");
    ASSERT_EQ(run(categorySettings(latin)).outcome, ImportOutcome::Imported);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select CATEGORYDESCRIPTION from CATEGORIES where CATEGORY = 'MUELLER'")).toString(),
              QStringLiteral("Müller GmbH"));
    testsupport::closeSharedAttachments();

    // A decimal comma into a tax rate, a true word into a flag.
    ImportSettings s;
    s.sourceFileName = file(QStringLiteral("rates.csv"), "GST12,\"12,5\",Ja\n");
    s.formats.decimalSeparator = QStringLiteral(",");
    // The default separator for thousands is the comma, which now serves as the decimal sign. It
    // is emptied so that one character does not have two meanings.
    s.formats.thousandsSeparator.clear();
    s.formats.trueWord = QStringLiteral("Ja");
    s.mappings = {QStringLiteral("TAXCODE=Field1"), QStringLiteral("TAXRATE=Field2"), QStringLiteral("TAXINACTIVE=Field3")};
    auto target = MakeTableTarget(*dm->IBDatabase, dm->WriteTransaction, QStringLiteral("TAXCODES"));
    QStringList errors;
    const ImportResult r = RunImport(s, *target, {.progress = {}, .error = [&errors](const QString &m) { errors << m; }});
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << errors.join(QLatin1Char('\n')).toStdString();
    // The text has four decimals because the column stores that scale; "12,5" became 12.5000 and
    // not 125.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = 'GST12'")).toString(),
              QStringLiteral("12.5000"));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TAXINACTIVE from TAXCODES where TAXCODE = 'GST12'")).toInt(), 1);
    testsupport::closeSharedAttachments();

    // A table that does not exist, and the users' table, are refused.
    for (const char *table : {"NOSUCHTABLE", "USERMASTER"}) {
        try {
            MakeTableTarget(*dm->IBDatabase, dm->WriteTransaction, QLatin1String(table));
            ADD_FAILURE() << table;
        } catch (const ImportError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Table \"%1\" cannot be imported into").arg(QLatin1String(table)));
        }
    }
}

// A memory table has no database transaction to roll back, so the target itself has to keep the
// old rows and put them back when a run fails.
TEST_F(ImportRunTest, AMemoryTableGetsItsRowsBack)
{
    db::MemTable prices;
    prices.setObjectName(QStringLiteral("tblImport_"));
    prices.addField(QStringLiteral("ItemCode"), db::FieldType::VarChar, 50);
    prices.addField(QStringLiteral("NewPrice"), db::FieldType::Double);
    prices.open();
    // One row from before the import. It shows that an append leaves existing rows alone and that
    // a failed copy restores them.
    prices.append();
    prices.fieldByName(QStringLiteral("ItemCode")).setValue(QStringLiteral("KEEP"));
    prices.fieldByName(QStringLiteral("NewPrice")).setValue(1.0);
    prices.post();
    // Set on the field and not on the data. It is checked at the end, because restoring the rows
    // by rebuilding the table would lose it.
    prices.fieldByName(QStringLiteral("NewPrice")).displayLabel = QStringLiteral("New Price");

    ImportSettings s;
    s.firstRow = 2;
    s.mappings = {QStringLiteral("ItemCode=Field1"), QStringLiteral("NewPrice=Field2")};
    s.sourceFileName = file(QStringLiteral("pricefile.csv"), "Code,Price\nBOLT-M8,0.45\nNUT-M8,0.12\n");
    auto target = MakeDataSetTarget(&prices);
    ASSERT_EQ(RunImport(s, *target).outcome, ImportOutcome::Imported);
    // One old row and two new ones. The mode was not set, so this also shows that append is the
    // default; the new rows follow KEEP at indexes 1 and 2.
    ASSERT_EQ(prices.recordCount(), 3);
    EXPECT_EQ(prices.valueAt(1, QStringLiteral("ItemCode")).toString(), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(prices.valueAt(2, QStringLiteral("NewPrice")).toDouble(), 0.12);

    // Copy, failing on its second row: the three rows it had come back.
    s.mode = imCopy;
    s.sourceFileName = file(QStringLiteral("bad.csv"), "Code,Price\nA,1\nB,cheap\n");
    QStringList errors;
    auto again = MakeDataSetTarget(&prices);
    EXPECT_EQ(RunImport(s, *again, {.progress = {}, .error = [&errors](const QString &m) { errors << m; }}).outcome,
              ImportOutcome::Failed);
    // There is no "#1: " in front here. The engine sends the bare message, and the numbering comes
    // from ImportErrorLines, which this test does not use.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Row 3, column NewPrice: \"cheap\" is not a number")});
    ASSERT_EQ(prices.recordCount(), 3);
    EXPECT_EQ(prices.valueAt(0, QStringLiteral("ItemCode")).toString(), QStringLiteral("KEEP"));
    EXPECT_EQ(prices.fieldByName(QStringLiteral("NewPrice")).displayLabel, QStringLiteral("New Price"));
}

// Saves settings that differ from the defaults in many places, looks at the file itself and then
// loads it again. A round trip alone would not notice if writer and reader changed in the same way
// and could no longer read older files.
TEST_F(ImportRunTest, SpecificationsKeepTheSettings)
{
    ImportSpecification spec;
    spec.tableName = QStringLiteral("CATEGORIES");
    spec.settings = categorySettings(QStringLiteral("/data/categories.csv"), imAppendUpdate);
    spec.settings.keyFields = QStringLiteral("CATEGORY");
    spec.settings.recordSeparator = report::RecordSeparator::LF;
    spec.settings.textQualifier = QLatin1Char('\'');
    spec.settings.formats.dateOrder = doYMD;
    spec.settings.formats.decimalSeparator = QStringLiteral(",");
    spec.settings.formats.trueWord = QStringLiteral("Yes");
    const QString path = QDir(programDir).filePath(QStringLiteral("categories.smi"));
    SaveImportSpecification(path, spec);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // FF FE is the UTF-16 little-endian mark, so the file must start with it. decodeTextBytes then
    // relies on that same mark.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = report::decodeTextBytes(bytes);
    // Fixed names and numbers of the file format. "Mode=2" ties the file to the numeric value of
    // imAppendUpdate, so renumbering the modes would change the meaning of files already saved.
    for (const char *line : {"[Common]", "Mode=2", "TableType=Text", "[Mappings]", "CATEGORY=Field1", "[Text]",
                             "[DataFormat]", "[Extended]", "TableName=CATEGORIES"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    const ImportSpecification loaded = LoadImportSpecification(path);
    EXPECT_EQ(loaded.tableName, QStringLiteral("CATEGORIES"));
    EXPECT_EQ(loaded.settings.mode, imAppendUpdate);
    EXPECT_EQ(loaded.settings.keyFields, QStringLiteral("CATEGORY"));
    EXPECT_EQ(loaded.settings.mappings, spec.settings.mappings);
    EXPECT_EQ(loaded.settings.firstRow, 2);
    EXPECT_EQ(loaded.settings.fieldNamesRow, 1);
    EXPECT_EQ(loaded.settings.sourceFileName, QStringLiteral("/data/categories.csv"));
    EXPECT_EQ(loaded.settings.recordSeparator, report::RecordSeparator::LF);
    EXPECT_EQ(loaded.settings.textQualifier, QLatin1Char('\''));
    EXPECT_EQ(loaded.settings.formats.dateOrder, doYMD);
    EXPECT_EQ(loaded.settings.formats.decimalSeparator, QStringLiteral(","));
    EXPECT_EQ(loaded.settings.formats.trueWord, QStringLiteral("Yes"));
    EXPECT_FALSE(loaded.settings.workbook);
    // Gives the kind of source without loading the settings: 0 for text, 1 for a workbook. The
    // second save below goes over the same path, so it must replace the file and not add to it.
    EXPECT_EQ(ImportSpecificationFileType(path), 0);

    spec.settings.workbook = true;
    SaveImportSpecification(path, spec);
    EXPECT_EQ(ImportSpecificationFileType(path), 1);
    EXPECT_TRUE(LoadImportSpecification(path).settings.workbook);
}

// ---- the wizard, typed into

class ImportWizardTest : public ImportRunTest {
protected:
    void SetUp() override
    {
        ImportRunTest::SetUp();
        if (HasFatalFailure())
            return;
        // The message list outlives a single test. Without clearing it lastMessage() could return
        // a text from the test before.
        ui::clearShownMessages();
        // The auto-map question answered Yes, every other message with OK.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : int(ui::mrOk);
        });
    }
    void TearDown() override
    {
        // Windows left open by a failed test are deleted here, before the base class takes down
        // the database they work on.
        ui::setMessageAnswerer({});
        // Guarded pointers, because deleting one wizard may take another one with it; its pointer
        // is then null, and deleting null does nothing.
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("customscreens::TfrmImportWizard"))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        ImportRunTest::TearDown();
    }

    // As the "Data Importing" action opens it, shown without its modal loop.
    TfrmImportWizard *openFromMenu()
    {
        ImportWizardPresets p;
        // Created on the heap and not deleted by the caller. The test closes it, and TearDown
        // removes what is still there.
        auto *w = new TfrmImportWizard(p);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // The statistics window once its run has ended: looked at, then closed.
    void whenRunEnds(std::function<void(QWidget *)> Look)
    {
        whenModalUp(
            [](QWidget *m) {
                auto *close = m->findChild<QPushButton *>(QStringLiteral("btnClose"));
                return m->objectName() == QLatin1String("frmImportStatistics") && close && close->isVisible();
            },
            [Look](QWidget *m) {
                // Looks first and clicks afterwards, because the labels are gone once the window
                // closes. The click is needed even with an empty Look, or the modal window would
                // stay up and the test would hang.
                Look(m);
                QTest::mouseClick(m->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
            });
    }
    static QString lastMessage()
    {
        // Empty when no message was shown. The tests also append it to page assertions, so a page
        // that did not change says why.
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().constLast().text;
    }
    // Types as a user would, so the input rules of the box apply, which setText or setValue would
    // pass by. The old content is selected first and so replaced by the first key. A spin box is
    // no QLineEdit, hence the two casts. The Tab at the end leaves the box, which makes a spin box
    // take over the typed text.
    static void type(QWidget *Box, const QString &Text)
    {
        Box->setFocus();
        if (auto *spin = qobject_cast<QSpinBox *>(Box))
            spin->selectAll();
        if (auto *edit = qobject_cast<QLineEdit *>(Box))
            edit->selectAll();
        for (const QChar c : Text) {
            QTest::keyClicks(Box, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(Box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void chooseTable(TfrmImportWizard *W, const QString &Table)
    {
        // An exact match that must be unique. On a failure only this helper returns, and the
        // caller's next page check then fails as well.
        const QList<QListWidgetItem *> items = W->ListTables->findItems(Table, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << Table.toStdString();
        W->ListTables->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }
    static QString caption(TfrmImportWizard *W, int Column)
    {
        QTableWidgetItem *h = W->MappingGrid->horizontalHeaderItem(Column);
        return h ? h->text() : QString();
    }
    static QComboBox *mapCell(TfrmImportWizard *W, int Column)
    {
        // Row 0 of the grid holds the mapping boxes and the preview starts in row 1. Null when the
        // cell has no combo box.
        return qobject_cast<QComboBox *>(W->MappingGrid->cellWidget(0, Column));
    }
    static QString mapped(TfrmImportWizard *W, int Column)
    {
        QComboBox *c = mapCell(W, Column);
        if (!c)
            return QStringLiteral("<none>");
        return c->currentIndex() < 0 ? c->placeholderText() : c->currentText();
    }
    // Walks from the file-type page through CATEGORIES and the file to the mapping page.
    void toMapping(TfrmImportWizard *W, const QString &Path, int NamesRow = 1, int StartRow = 2)
    {
        // Expects the wizard on its first page. For a workbook the file type has to be chosen
        // before this call, since the click leaves that page at once.
        QTest::mouseClick(W->btnNext, Qt::LeftButton);
        chooseTable(W, QStringLiteral("CATEGORIES"));
        QTest::mouseClick(W->btnNext, Qt::LeftButton);
        ASSERT_EQ(W->activePage(), TfrmImportWizard::pgOptions) << lastMessage().toStdString();
        type(W->edtFileName, Path);
        // The names row is typed before the start row, and 0 means that the file has no names.
        type(W->sedtFieldNames, QString::number(NamesRow));
        type(W->sedtStartAtRow, QString::number(StartRow));
        QTest::mouseClick(W->btnNext, Qt::LeftButton);
        ASSERT_EQ(W->activePage(), TfrmImportWizard::pgPreview) << lastMessage().toStdString();
    }
};

// Which pages there are depends on the caller, and leaving a page depends on its content. Each
// wrong entry must give its message and keep the wizard on the page.
TEST_F(ImportWizardTest, PagesByCallerAndTheMoveChecks)
{
    // The menu's wizard, and the price update's over its memory table.
    TfrmImportWizard *w = openFromMenu();
    using W = TfrmImportWizard;
    EXPECT_EQ(w->shownPages(), (QList<int>{W::pgType, W::pgTable, W::pgOptions, W::pgPreview, W::pgFormats, W::pgMode, W::pgExecute}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Data Importing"));
    EXPECT_FALSE(w->btnBack->isEnabled());
    db::MemTable prices;
    prices.addField(QStringLiteral("ItemCode"), db::FieldType::VarChar, 50);
    prices.addField(QStringLiteral("NewPrice"), db::FieldType::Double);
    prices.open();
    // The price update hands over its own table and hides the table and mode pages. Without a mode
    // page the mode has to come out as append.
    ImportWizardPresets p;
    p.dataSet = &prices;
    p.showTablePage = false;
    p.showModePage = false;
    auto *price = new TfrmImportWizard(p);
    EXPECT_EQ(price->shownPages(), (QList<int>{W::pgType, W::pgOptions, W::pgPreview, W::pgFormats, W::pgExecute}));
    EXPECT_EQ(price->importMode(), imAppend);
    // This wizard was never shown and is removed before the walk through the other one begins.
    delete price;

    // No table; the table list holds neither USERMASTER nor system tables.
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgTable);
    EXPECT_TRUE(w->btnBack->isEnabled());
    EXPECT_TRUE(w->ListTables->findItems(QStringLiteral("USERMASTER"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(w->ListTables->findItems(QStringLiteral("RDB$"), Qt::MatchContains).isEmpty());
    // Nothing is selected yet. The list must not start with a chosen table, or a careless Next
    // would import into whichever came first.
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please select a Table to import into"));
    EXPECT_EQ(w->activePage(), W::pgTable);
    chooseTable(w, QStringLiteral("CATEGORIES"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgOptions);

    // Blanks only, then a file that is not there (an error).
    type(w->edtFileName, QStringLiteral("   "));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please select a file to import"));
    type(w->edtFileName, QStringLiteral("/nope.csv"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("The file you have selected could not be found"));
    EXPECT_EQ(ui::shownMessages().constLast().kind, ui::MsgKind::Error);
    EXPECT_EQ(w->activePage(), W::pgOptions);

    type(w->sedtFieldNames, QStringLiteral("-3"));
    // A typed "-3" ends as 0, neither negative nor 3. Since 0 stands for no names row, no
    // impossible row number can reach the reader.
    EXPECT_EQ(w->sedtFieldNames->value(), 0);

    // A NUL byte is said at the file page.
    type(w->edtFileName, file(QStringLiteral("nul.csv"), QByteArray("a,b\n\0\n", 6)));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("The file is not a text file"));
    EXPECT_EQ(w->activePage(), W::pgOptions);

    // Another file type empties the file box.
    QTest::mouseClick(w->btnBack, Qt::LeftButton);
    QTest::mouseClick(w->btnBack, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgType);
    w->rbXLSX->click();
    EXPECT_TRUE(w->edtFileName->text().isEmpty());
    // This is the wizard's own numbering, in which the XLSX choice is 2.
    // ImportSpecificationFileType has another one, where any workbook is 1.
    EXPECT_EQ(w->fileType(), 2);
    w->close();
}

TEST_F(ImportWizardTest, TheMappingPageFromATextFile)
{
    TfrmImportWizard *w = openFromMenu();
    // The three lines have three, three and four fields, so the width of the grid must come from
    // the longest line and not from the names row.
    const QString path = file(QStringLiteral("categories.csv"), "category,\"CategoryDescription\",Other\r\n"
                                                                "FASTENERS,Nuts and bolts,x\r\n"
                                                                "PAINT,Paints,y,extra\r\n");
    toMapping(w, path);
    // Names row 1: captions as written, the quoted one keeps its quotes and is not auto-mapped.
    ASSERT_EQ(w->MappingGrid->columnCount(), 4);
    // "category" is still mapped to CATEGORY, so captions and fields are compared without regard
    // to case, while the caption keeps the spelling of the file.
    EXPECT_EQ(caption(w, 0), QStringLiteral("category"));
    EXPECT_EQ(caption(w, 1), QStringLiteral("\"CategoryDescription\""));
    EXPECT_EQ(mapped(w, 0), QStringLiteral("CATEGORY"));
    EXPECT_EQ(mapped(w, 1), QStringLiteral("(Click here to Map)"));
    EXPECT_EQ(mapped(w, 2), QStringLiteral("(Click here to Map)"));
    // A later line's extra field: no caption, a blank mapping cell.
    EXPECT_EQ(caption(w, 3), QString());
    EXPECT_EQ(mapped(w, 3), QString());
    // Preview from line 2; the drop-down: the empty entry, then the fields without the audit columns.
    EXPECT_EQ(w->MappingGrid->rowCount(), 3);
    EXPECT_EQ(w->MappingGrid->item(1, 0)->text(), QStringLiteral("FASTENERS"));
    QComboBox *cell = mapCell(w, 1);
    EXPECT_EQ(cell->itemText(0), QString());
    QStringList offered;
    // Starts at 1 to pass over the empty entry, which takes a mapping back.
    for (int i = 1; i < cell->count(); ++i)
        offered << cell->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("CATEGORY"), QStringLiteral("CATEGORYDESCRIPTION"),
                                    QStringLiteral("CATEGORYIMAGE"), QStringLiteral("SYSUNIQUEID")}));
    // The quoted caption was not mapped by itself, so it is chosen by hand. gridMappings() then
    // lists the mapped columns in grid order and leaves the other two out.
    cell->setCurrentIndex(cell->findText(QStringLiteral("CATEGORYDESCRIPTION")));
    EXPECT_EQ(w->gridMappings(), (QStringList{QStringLiteral("CATEGORY=Field1"), QStringLiteral("CATEGORYDESCRIPTION=Field2")}));

    // Back and forward again keeps the grid as it was.
    QTest::mouseClick(w->btnBack, Qt::LeftButton);
    type(w->sedtStartAtRow, QStringLiteral("3"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(w->MappingGrid->item(1, 0)->text(), QStringLiteral("FASTENERS"));

    // No names row: "Field1", "Field2" …
    auto *again = openFromMenu();
    // Without a names row the captions are made up from the column numbers, counted from 1. They
    // match no field, so nothing is mapped automatically, and that sets up the refusal below.
    toMapping(again, path, 0, 1);
    EXPECT_EQ(caption(again, 0), QStringLiteral("Field1"));
    EXPECT_EQ(caption(again, 2), QStringLiteral("Field3"));
    // Nothing mapped: the page cannot be left forwards.
    QTest::mouseClick(again->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please map at least one field for importing"));
    again->close();
    w->close();
}

// Follows one import from the first page to the finished run, saves its settings on the way, and
// then uses them on a file that fails.
TEST_F(ImportWizardTest, TheRoadThroughTheSummaryToTheRunAndItsSpecification)
{
    TfrmImportWizard *w = openFromMenu();
    const QString path = file(QStringLiteral("categories.csv"), "CATEGORY,CATEGORYDESCRIPTION\r\n"
                                                                "FASTENERS,Nuts and bolts\r\n"
                                                                "NEWCAT,New things\r\n");
    toMapping(w, path);
    EXPECT_EQ(w->gridMappings(), (QStringList{QStringLiteral("CATEGORY=Field1"), QStringLiteral("CATEGORYDESCRIPTION=Field2")}));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgFormats);
    EXPECT_EQ(w->cbxDateFormat->currentText(), QStringLiteral("DMY"));
    EXPECT_EQ(w->edtDecimal->text(), QStringLiteral("."));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgMode);
    // Plain append needs no key, so the key box is off until a mode that searches for rows is
    // chosen.
    EXPECT_FALSE(w->checkcomboKeys->isEnabled());
    // The button ids are the mode numbers, so an im constant can be used to find the button.
    w->rgpModeButtons->button(imAppendUpdate)->click();
    EXPECT_TRUE(w->checkcomboKeys->isEnabled());
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("You must supply at least one key field for this import mode"));
    EXPECT_EQ(w->activePage(), TfrmImportWizard::pgMode);
    // A key no column gives would match nothing: said before the run.
    w->checkcomboKeys->setCheckedText(QStringLiteral("CATEGORYIMAGE"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("The key field \"CATEGORYIMAGE\" is not mapped"));
    EXPECT_EQ(w->activePage(), TfrmImportWizard::pgMode);
    w->checkcomboKeys->setCheckedText(QStringLiteral("CATEGORY"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute);
    EXPECT_EQ(w->btnNext->text(), QStringLiteral("Execute"));
    EXPECT_EQ(w->btnSpecification->text(), QStringLiteral("Save Specification"));
    // A text file gives 17 lines. The positions are used below: 0 is the file type, 1 the mode, 15
    // the keys and 16 the table.
    ASSERT_EQ(w->SummaryView->rowCount(), 17);
    EXPECT_EQ(w->SummaryView->item(0, 1)->text(), QStringLiteral("CSV"));
    EXPECT_EQ(w->SummaryView->item(1, 1)->text(), QStringLiteral("Append / Update"));
    EXPECT_EQ(w->SummaryView->item(15, 1)->text(), QStringLiteral("CATEGORY"));
    EXPECT_EQ(w->SummaryView->item(16, 1)->text(), QStringLiteral("CATEGORIES"));

    const QString spec = QDir(programDir).filePath(QStringLiteral("categories.smi"));
    // Called directly with a path, so no file dialog opens. The path of the CSV file is saved with
    // the settings, and that matters further down.
    w->SaveSpecification(spec);
    ASSERT_TRUE(QFileInfo(spec).isFile());

    // The run: the window's counts, then the wizard closes.
    QString updated, added;
    // The wizard may be gone after a successful run, so it is only looked at through the guard
    // from here on.
    QPointer<TfrmImportWizard> guard(w);
    // Set up before the click. The local variables are captured by reference, which works because
    // the window is opened and closed while this function is still running.
    whenRunEnds([&](QWidget *m) {
        updated = m->findChild<QLabel *>(QStringLiteral("lblUpdated"))->text();
        added = m->findChild<QLabel *>(QStringLiteral("lblAdded"))->text();
    });
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(updated, QStringLiteral("1"));
    EXPECT_EQ(added, QStringLiteral("1"));
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS=Nuts and bolts,NEWCAT=New things,TOOLS=Hand tools"));
    // Gives a delayed close the time to happen. Either result counts: the object deleted, or still
    // there but hidden.
    QTest::qWait(50);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());

    // The settings file on a copy with a bad row: the summary page, then the error view.
    file(QStringLiteral("categories.csv"), ("CATEGORY,CATEGORYDESCRIPTION\r\nFASTENERS,Changed\r\n" + QString(60, QLatin1Char('Y')) + ",bad\r\n").toUtf8());
    TfrmImportWizard *again = openFromMenu();
    again->LoadSpecification(spec);
    // Loading the settings jumps over all other pages to the summary, with the table, mode, keys
    // and mappings already in force.
    ASSERT_EQ(again->activePage(), TfrmImportWizard::pgExecute) << lastMessage().toStdString();
    EXPECT_TRUE(again->specificationInForce());
    EXPECT_EQ(again->GetSelectedTableName(), QStringLiteral("CATEGORIES"));
    EXPECT_EQ(again->importMode(), imAppendUpdate);
    EXPECT_EQ(again->checkcomboKeys->checkedText(), QStringLiteral("CATEGORY"));
    EXPECT_EQ(again->engineSettings().mappings,
              (QStringList{QStringLiteral("CATEGORY=Field1"), QStringLiteral("CATEGORYDESCRIPTION=Field2")}));
    // Nothing to look at here, but the window still has to be closed for the click below to
    // return.
    whenRunEnds([](QWidget *) {});
    QTest::mouseClick(again->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    // A failed run keeps the wizard open and shows the errors in place of the summary, with Close
    // and Print at hand and Execute gone, so the same run cannot simply be started again.
    EXPECT_TRUE(again->memErrors->isVisible());
    const QStringList lines = again->memErrors->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("**** IMPORTING ERRORS ****"));
    EXPECT_EQ(lines.at(1), QString());
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("#1: Row 3, column CATEGORY: "))) << lines.at(2).toStdString();
    EXPECT_TRUE(again->btnClose->isVisible());
    EXPECT_TRUE(again->btnPrint->isVisible());
    EXPECT_FALSE(again->btnNext->isVisible());
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS=Nuts and bolts,NEWCAT=New things,TOOLS=Hand tools"));
    again->close();
}

// A settings file can be written by hand, so its names are checked against what the wizard would
// offer. Saving such a file works; loading it is refused.
TEST_F(ImportWizardTest, ASpecificationNamingWhatIsNotThereIsRefused)
{
    ImportSpecification spec;
    spec.tableName = QStringLiteral("USERMASTER");
    spec.settings.mappings = {QStringLiteral("USERNAME=Field1")};
    const QString users = QDir(programDir).filePath(QStringLiteral("users.smi"));
    SaveImportSpecification(users, spec);
    spec.tableName = QStringLiteral("CATEGORIES");
    spec.settings.mappings = {QStringLiteral("NOSUCHCOLUMN=Field1")};
    const QString column = QDir(programDir).filePath(QStringLiteral("column.smi"));
    SaveImportSpecification(column, spec);
    TfrmImportWizard *w = openFromMenu();
    w->LoadSpecification(users);
    EXPECT_EQ(lastMessage(), QStringLiteral("Table \"USERMASTER\" cannot be imported into"));
    w->LoadSpecification(column);
    EXPECT_EQ(lastMessage(), QStringLiteral("The specification maps the column \"NOSUCHCOLUMN\", which CATEGORIES does not have"));
    // Neither attempt may leave something half loaded: no settings in force, and still the first
    // page.
    EXPECT_FALSE(w->specificationInForce());
    EXPECT_EQ(w->activePage(), TfrmImportWizard::pgType);
    w->close();
}

// The catalogue screen passes its own open data set. This adds mandatory fields, a page for
// defaults that appears only when needed, and a hook on the data set that must not outlast the
// wizard.
TEST_F(ImportWizardTest, SupplierCatalogueModeChecksAndDefaults)
{
    execOn(company, {QStringLiteral("insert into TAXGROUPS (TAXGROUP) values ('GST')"),
                     QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('HARDWARE')")});
    testsupport::closeSharedAttachments();
    // The catalogue screen's lines of catalogue 7, its number given to new rows.
    db::SqlDataSet lines(dm->IBDatabase);
    lines.setObjectName(QStringLiteral("qryDetailLines_"));
    lines.setTransaction(dm->ReadTransaction);
    lines.setUpdateTransaction(dm->WriteTransaction);
    lines.setSelectSql(QStringLiteral("select CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDBUYPRICE, "
                                      "STDSELLPRICE, TAXGROUP, ANALYSISGROUP, SYSUNIQUEID from CATALOGUELINES "
                                      "where CATALOGUENO = 7"));
    lines.setUpdateTable(QStringLiteral("CATALOGUELINES"));
    lines.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // The file has no catalogue number, so each new row gets its 7 here. Without it the rows would
    // not belong to the catalogue that the select above asks for.
    lines.onNewRecord = [](db::DataSet &d) { d.fieldByName(QStringLiteral("CATALOGUENO")).setValue(7); };
    lines.open();

    // The link field and the purpose make this a catalogue import. The price update gives -1 as
    // its purpose and gets no mandatory check.
    ImportWizardPresets p;
    p.linkField = QStringLiteral("CATALOGUENO");
    p.purpose = 0;
    p.dataSet = &lines;
    p.showTablePage = false;
    auto *w = new TfrmImportWizard(p);
    w->show();
    using W = TfrmImportWizard;
    EXPECT_EQ(w->shownPages(), (QList<int>{W::pgType, W::pgOptions, W::pgPreview, W::pgFormats, W::pgMode, W::pgExecute}));
    // isVisibleTo asks whether the button would show if the wizard did, so the answer depends on
    // the button's own state and not on that of its parents.
    EXPECT_FALSE(w->btnSpecification->isVisibleTo(w));

    // Without STDSELLPRICE: the mandatory message.
    const QString partial = file(QStringLiteral("partial.csv"), "CATALOGUECODE,CODEDESCRIPTION,STDBUYPRICE,CODEUNIT\nB1,Bolt,1,EA\n");
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    type(w->edtFileName, partial);
    type(w->sedtFieldNames, QStringLiteral("1"));
    type(w->sedtStartAtRow, QStringLiteral("2"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgPreview) << lastMessage().toStdString();
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    // The message lists all five fields, also those that are mapped. The separators are carriage
    // returns and have to match as they stand.
    EXPECT_EQ(lastMessage(), QStringLiteral("The following fields are mandatory for Supplier Catalogues\r\rCATALOGUECODE\r"
                                            "CODEDESCRIPTION\rSTDBUYPRICE\rSTDSELLPRICE\rCODEUNIT"));
    EXPECT_EQ(w->activePage(), W::pgPreview);
    w->close();

    // All five and the analysis group mapped, no tax group: the defaults page with the tax box only.
    const QString full = file(QStringLiteral("full.csv"), "CATALOGUECODE,CODEDESCRIPTION,STDBUYPRICE,STDSELLPRICE,CODEUNIT,ANALYSISGROUP\n"
                                                         "B1,Bolt,,2.5,EA,HARDWARE\n"
                                                         "N1,Nut,0.1,0.3,EA,HARDWARE\n");
    w = new TfrmImportWizard(p);
    w->show();
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    type(w->edtFileName, full);
    type(w->sedtFieldNames, QStringLiteral("1"));
    type(w->sedtStartAtRow, QStringLiteral("2"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgPreview) << lastMessage().toStdString();
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    // The defaults page was not among the pages listed at the start. It comes up because no column
    // gives the tax group, and it asks for that alone, since the analysis group is in the file.
    ASSERT_EQ(w->activePage(), W::pgCatDefaults) << lastMessage().toStdString();
    EXPECT_TRUE(w->cbxTaxGroup->isVisibleTo(w->tsCatDefaults));
    EXPECT_FALSE(w->cbxAnalysisGrp->isVisibleTo(w->tsCatDefaults));
    // GST is at index 1, behind a first entry that does not count as a choice; Next is refused
    // while that one stands.
    EXPECT_EQ(w->cbxTaxGroup->findText(QStringLiteral("GST")), 1);
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("You must select a Tax Group to use"));
    w->cbxTaxGroup->setCurrentIndex(1);
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgFormats);
    // Two steps, over the formats and the mode page. The mode stays at append, so no key is asked
    // for.
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), W::pgExecute);
    ASSERT_EQ(w->SummaryView->rowCount(), 17);
    // The table line stays empty because the target is a data set and no table was chosen.
    EXPECT_EQ(w->SummaryView->item(16, 1)->text(), QString());
    whenRunEnds([](QWidget *) {});
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    // One string for all rows of the catalogue. The inner select sorts them, so the list comes out
    // in code order. GST comes from the defaults page, 0.0000 from the empty price.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(CATALOGUECODE || ':' || TAXGROUP || ':' || STDBUYPRICE || ':' || "
                                                "ANALYSISGROUP, ',') from (select * from CATALOGUELINES "
                                                "where CATALOGUENO = 7 order by CATALOGUECODE)"))
                  .toString(),
              QStringLiteral("B1:GST:0.0000:HARDWARE,N1:GST:0.1000:HARDWARE"));
    // The hook is gone with the wizard.
    EXPECT_FALSE(bool(lines.beforePost));

    // The lines' own posts are one unit of work too: a second row that
    // fails takes the first one back out of the database.
    ImportSettings bad;
    // No heading line and the default first row, so "Row 2" in the message is the second line. C1
    // is already posted when C2 fails on "cheap".
    bad.sourceFileName = file(QStringLiteral("bad.csv"), "C1,Cog,1,2,EA\nC2,Cam,cheap,2,EA\n");
    bad.mappings = {QStringLiteral("CATALOGUECODE=Field1"), QStringLiteral("CODEDESCRIPTION=Field2"),
                    QStringLiteral("STDBUYPRICE=Field3"), QStringLiteral("STDSELLPRICE=Field4"),
                    QStringLiteral("CODEUNIT=Field5")};
    QStringList badErrors;
    auto linesTarget = MakeDataSetTarget(&lines);
    EXPECT_EQ(RunImport(bad, *linesTarget, {.progress = {}, .error = [&badErrors](const QString &m) { badErrors << m; }})
                  .outcome,
              ImportOutcome::Failed);
    EXPECT_EQ(badErrors, QStringList{QStringLiteral("Row 2, column STDBUYPRICE: \"cheap\" is not a number")});
    // Still B1 and N1 only, in the database and in the open data set as well. A rollback that left
    // C1 in the data set would show the user a row that does not exist.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from CATALOGUELINES where CATALOGUENO = 7")).toInt(), 2);
    testsupport::closeSharedAttachments();
    EXPECT_EQ(lines.recordCount(), 2);

    // The catalogue screen's call, through the open routine: its lines,
    // no table page, the mode page, no saved settings, the hook while open.
    RegisterImportWizard();
    // The checks sit in a callback, so this flag proves that the callback ran. Without it a wizard
    // that never opened would pass.
    bool seen = false;
    whenModalUp([](QWidget *m) { return m->inherits("customscreens::TfrmImportWizard"); },
                [&](QWidget *m) {
                    auto *opened = static_cast<TfrmImportWizard *>(m);
                    seen = true;
                    EXPECT_EQ(opened->shownPages(),
                              (QList<int>{W::pgType, W::pgOptions, W::pgPreview, W::pgFormats, W::pgMode, W::pgExecute}));
                    EXPECT_FALSE(opened->btnSpecification->isVisible());
                    EXPECT_EQ(opened->importMode(), imAppend);
                    EXPECT_TRUE(bool(lines.beforePost));
                    opened->close();
                });
    // Returns only once the wizard is closed, so the callback has to be set up before. The hook is
    // set while the wizard is open and must be gone right after this call.
    ShowImportWizard(QStringLiteral("CATALOGUENO"), 0, &lines, false, true, 0, -1, QString(), -1, -1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(bool(lines.beforePost));
}

// Drives the wizard from inside its own modal loop, the way the price update uses it, and finds
// the rows in the caller's memory table afterwards.
TEST_F(ImportWizardTest, ThePriceUpdateFillsItsMemoryTableThroughTheOpenRoutine)
{
    RegisterImportWizard();
    db::MemTable prices;
    prices.setObjectName(QStringLiteral("tblImport_"));
    prices.addField(QStringLiteral("ItemCode"), db::FieldType::VarChar, 50);
    prices.addField(QStringLiteral("NewPrice"), db::FieldType::Double);
    prices.open();
    const QString path = file(QStringLiteral("pricefile.csv"), "ItemCode,NewPrice\nBOLT-M8,0.45\nNUT-M8,0.12\n");
    whenModalUp([](QWidget *m) { return m->inherits("customscreens::TfrmImportWizard"); },
                [this, path](QWidget *m) {
                    auto *w = static_cast<TfrmImportWizard *>(m);
                    EXPECT_FALSE(w->isPageShown(TfrmImportWizard::pgTable));
                    EXPECT_FALSE(w->isPageShown(TfrmImportWizard::pgMode));
                    QTest::mouseClick(w->btnNext, Qt::LeftButton);
                    type(w->edtFileName, path);
                    type(w->sedtFieldNames, QStringLiteral("1"));
                    type(w->sedtStartAtRow, QStringLiteral("2"));
                    // Three clicks: from the file page to the mapping, then the formats, then the
                    // summary. Both captions equal field names, so the mapping needs no hand work,
                    // and there is no mode page on the way.
                    QTest::mouseClick(w->btnNext, Qt::LeftButton);
                    QTest::mouseClick(w->btnNext, Qt::LeftButton);
                    QTest::mouseClick(w->btnNext, Qt::LeftButton);
                    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute) << lastMessage().toStdString();
                    EXPECT_EQ(w->SummaryView->item(1, 1)->text(), QStringLiteral("Append"));
                    // Nested waiting: the wizard is already modal, and the statistics window opens
                    // on top of it.
                    whenRunEnds([](QWidget *) {});
                    QTest::mouseClick(w->btnNext, Qt::LeftButton);
                });
    ShowImportWizard(QString(), -1, &prices, false, false, 0, -1, QString(), -1, -1);
    ASSERT_EQ(prices.recordCount(), 2);
    EXPECT_EQ(prices.valueAt(0, QStringLiteral("ItemCode")).toString(), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(prices.valueAt(1, QStringLiteral("NewPrice")).toDouble(), 0.12);
    // No wizard is reported as open once the call has returned.
    EXPECT_EQ(OpenImportWizard(), nullptr);
}

// The demo's files: its settings file imports its CSV file, and its
// workbook holds the same rows.
TEST_F(ImportWizardTest, TheDemoFilesImportAsTheirSpecificationSays)
{
    // AppPath is changed only for the load and put back before the first assertion, so a failing
    // check cannot leave it altered for later tests. The run further down still finds the CSV
    // file, so the path is settled while loading.
    const QString saved = core::run().AppPath;
    core::run().AppPath = testsupport::schemaDir() + QLatin1Char('/');
    TfrmImportWizard *w = openFromMenu();
    w->LoadSpecification(testsupport::schemaDir() + QStringLiteral("/demo/import/categories.smi"));
    core::run().AppPath = saved;
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute) << lastMessage().toStdString();
    EXPECT_EQ(w->importMode(), imAppendUpdate);
    whenRunEnds([](QWidget *) {});
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    // FASTENERS and TOOLS have new descriptions and four categories are added, as append-update
    // should do with the two seeded rows.
    EXPECT_EQ(categories(), QStringLiteral("CABLE=Cable and wire,FASTENERS=Bolts, nuts, screws and washers,"
                                           "PAINT=Paint and coatings,PLUMBING=Pipes and fittings,"
                                           "SAFETY=Safety equipment,TOOLS=Hand and power tools"));

    const WorkbookRows book = ReadWorkbookRows(testsupport::schemaDir() + QStringLiteral("/demo/import/categories.xlsx"));
    // The first row stays at its default, so the heading line is read and compared too.
    ImportSettings csv;
    csv.sourceFileName = testsupport::schemaDir() + QStringLiteral("/demo/import/categories.csv");
    auto rows = OpenImportSource(csv);
    int row = 0;
    QVector<QVariant> values;
    int n = 0;
    while (rows->next(row, values)) {
        // The source counts rows from 1 and the list from 0, hence row - 1. The assertion comes
        // first because at() must not go past the end. value(0) and value(1) give an empty value
        // for a row that is too short.
        ASSERT_LT(row - 1, book.rows.size());
        EXPECT_EQ(book.rows.at(row - 1).value(0).toString(), values.value(0).toString());
        EXPECT_EQ(book.rows.at(row - 1).value(1).toString(), values.value(1).toString());
        ++n;
    }
    // The loop only looks at the rows of the CSV file, so both totals are needed to show that the
    // workbook has no rows beyond them. Seven is the heading and six categories.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(book.rows.size(), 7);
}

// A workbook file: columns by their letters, captions from the names row,
// mapping lines by letter; the formats page shows the engine's formats
// again after going back.
TEST_F(ImportWizardTest, TheMappingPageFromAWorkbook)
{
    report::Workbook book;
    report::WorkbookSheet &sheet = book.sheet(0);
    sheet.setCellText(0, 0, QStringLiteral("Category"));
    // Column B gets no caption but does get a number below. It must still take its place in the
    // grid, or the letters of the columns after it would shift.
    sheet.setCellText(0, 2, QStringLiteral("Description"));
    sheet.setCellText(1, 0, QStringLiteral("PAINT"));
    sheet.setCellText(1, 2, QStringLiteral("Paints"));
    sheet.setCellNumber(1, 1, 4.5);
    const QString path = QDir(programDir).filePath(QStringLiteral("list.XLSM"));
    QString why;
    // Saved under the lower-case name and then copied to ".XLSM", so the wizard works with a name
    // in capitals.
    ASSERT_TRUE(book.save(QDir(programDir).filePath(QStringLiteral("list.xlsx")), &why)) << why.toStdString();
    ASSERT_TRUE(QFile::copy(QDir(programDir).filePath(QStringLiteral("list.xlsx")), path));

    TfrmImportWizard *w = openFromMenu();
    w->rbXLSX->click();
    toMapping(w, path);
    ASSERT_EQ(w->MappingGrid->columnCount(), 3);
    EXPECT_EQ(caption(w, 0), QStringLiteral("Category"));
    EXPECT_EQ(caption(w, 1), QString());
    EXPECT_EQ(caption(w, 2), QStringLiteral("Description"));
    EXPECT_EQ(mapped(w, 0), QStringLiteral("CATEGORY"));
    // The mapping row and one data row.
    ASSERT_EQ(w->MappingGrid->rowCount(), 2);
    EXPECT_EQ(w->MappingGrid->item(1, 1)->text(), QStringLiteral("4.5"));
    QComboBox *description = mapCell(w, 2);
    // "Description" equals no field name, so this column is mapped by hand. The lines then name A
    // and C; a count of the mapped columns only would have given B.
    description->setCurrentIndex(description->findText(QStringLiteral("CATEGORYDESCRIPTION")));
    EXPECT_EQ(w->gridMappings(), (QStringList{QStringLiteral("CATEGORY=A"), QStringLiteral("CATEGORYDESCRIPTION=C")}));

    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgFormats);
    // The comma is typed but not taken any further: going back and forward again shows the point,
    // so entries on this page do not survive leaving it backwards.
    type(w->edtDecimal, QStringLiteral(","));
    QTest::mouseClick(w->btnBack, Qt::LeftButton);
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(w->edtDecimal->text(), QStringLiteral("."));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute);
    // Two lines fewer than the 17 of a text file. The type reads "XLS" for this form of workbook
    // as well.
    ASSERT_EQ(w->SummaryView->rowCount(), 15);
    EXPECT_EQ(w->SummaryView->item(0, 1)->text(), QStringLiteral("XLS"));
    whenRunEnds([](QWidget *) {});
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS=Bolts,PAINT=Paints,TOOLS=Hand tools"));
}

// Cancel in the statistics window while rows are written, or Escape
// there: nothing stays, the window says so, and the wizard waits on its
// summary page.
TEST_F(ImportWizardTest, CancelInTheStatisticsWindowLeavesTheTableAsItWas)
{
    QByteArray text = "CATEGORY,CATEGORYDESCRIPTION\n";
    // Enough rows for the run to be still busy when the window is up and the click or key arrives.
    // With a small file it could be finished before that.
    for (int i = 0; i < 50000; ++i)
        text += "C" + QByteArray::number(i) + ",row\n";
    const QString path = file(QStringLiteral("many.csv"), text);
    // Both ways must have the same effect. Escape goes to the window itself, so it must not just
    // close the window over a run that is still writing.
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"Cancel", [](QWidget *m) { QTest::mouseClick(m->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton); }},
        {"Escape", [](QWidget *m) { QTest::keyClick(m, Qt::Key_Escape); }},
    };
    for (const auto &[name, cancel] : ways) {
        SCOPED_TRACE(name);
        TfrmImportWizard *w = openFromMenu();
        toMapping(w, path);
        // Three steps: formats, mode and summary. Both captions are field names, so the mapping is
        // already done.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
        ASSERT_EQ(w->activePage(), TfrmImportWizard::pgExecute) << lastMessage().toStdString();
        bool cancelled = false;
        // Two waits follow one another on the same window. This one fires while Cancel is visible,
        // the one set up after it once Close has appeared.
        whenModalUp(
            [](QWidget *m) {
                auto *button = m->findChild<QPushButton *>(QStringLiteral("btnCancel"));
                return m->objectName() == QLatin1String("frmImportStatistics") && button && button->isVisible();
            },
            [&cancelled, cancel = cancel](QWidget *m) {
                // Noted before the action, so the assertion below can tell a cancel that did not
                // work from a window that was never seen.
                cancelled = true;
                cancel(m);
            });
        QString result;
        whenRunEnds([&result](QWidget *m) { result = m->findChild<QLabel *>(QStringLiteral("lblResult"))->text(); });
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Without this check a run that never showed its window would only be noticed through the
        // label text.
        ASSERT_TRUE(cancelled);
        EXPECT_EQ(result, QStringLiteral("The import was cancelled; nothing was imported"));
        EXPECT_EQ(categories(), kOriginal);
        // After a cancel the wizard stays on its summary page, so the user can start again; a
        // successful run closes it. The error list stays empty because a cancel is no error.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->activePage(), TfrmImportWizard::pgExecute);
        EXPECT_EQ(w->errorLines().count(), 0);
        // Closed within the loop, so the second way starts with a new wizard and not with one that
        // has already been cancelled.
        w->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
