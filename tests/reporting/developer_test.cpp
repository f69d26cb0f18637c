// The reports and views developer: definition files against hand-made
// bytes, the checks and rows of a definition, and the import of files into
// a company.
#include "reportingtest.h"

#include "core/runstate.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "reporting/developer/creatorrules.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/developer/frmcreator.h"
#include "reporting/developer/frmnewdataoutput.h"
#include "platform/ui/dbcontrols.h"
#include "platform/settings/settings.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/layouts/layoutstorage.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

using namespace reporting;

namespace {

// Builds a stream by hand, independent of the writer under test. Each call appends at the end and
// returns the same object, so a chain reads in the order of the bytes in the file. Numbers are
// turned to little-endian here, which gives the same bytes on every host.
struct Bytes {
    QByteArray b;
    Bytes &raw(const QByteArray &s) { b.append(s); return *this; }
    Bytes &i32(qint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); return *this; }
    Bytes &i16(qint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); return *this; }
    Bytes &u8(quint8 v) { b.append(char(v)); return *this; }
    // The bits of the double are copied into an integer of the same width first, so that the byte
    // order can be set without converting the value.
    Bytes &f64(double d) { quint64 x; std::memcpy(&x, &d, 8); char c[8]; qToLittleEndian(x, c); b.append(c, 8); return *this; }
    // One field descriptor: size, type code, name length, name, closing zero. The length counts
    // the zero as well: field("X", 4, 3) gives 04 00 00 00, 03 00, 02 00, 58, 00, ten bytes in
    // all.
    Bytes &field(const QByteArray &name, qint32 size, qint16 code)
    {
        return i32(size).i16(code).i16(qint16(name.size() + 1)).raw(name).u8(0);
    }
    // A text value is a byte 1, a 32-bit count of bytes and the bytes themselves, with no closing
    // zero, unlike a field name. "abc" takes 1 + 4 + 3 = 8 bytes.
    Bytes &text(const QByteArray &s) { return u8(1).i32(s.size()).raw(s); }
};

// Three fields: the name (with the euro sign, byte 0x80), the type and the
// main-menu flag; one record "Sales €", 4, true.
Bytes threeFields(bool signature)
{
    // The two forms differ in more than the head. With the signature come "Ver" and the version as
    // a double, and the integer and the boolean each have a byte 1 before them; without it those
    // values stand bare. The text keeps its leading byte in both.
    Bytes f;
    if (signature)
        f.raw("Ver").f64(1.91);
    // The count of fields comes before the descriptors, and the values of the record follow in the
    // same order. The sizes 4 and 2 are the widths that the integer and the boolean take below.
    f.i32(3).field("OUTPUTNAME", 50, 1).field("OUTPUTTYPE", 4, 3).field("INCLUDEMAIN", 2, 5);
    f.text("Sales \x80");
    if (signature)
        f.u8(1).i32(4).u8(1).i16(-1);
    else
        f.i32(4).i16(-1);
    return f;
}

// Gives the message of a refused stream, or an empty string when the stream was read. Only a
// UsageError is caught; an exception of another kind leaves the function and fails the test that
// called it.
QString readError(const QByteArray &bytes)
{
    try {
        ReadDefinitionFile(bytes);
    } catch (const db::UsageError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Reads the hand-made bytes and writes the result again, so reader and writer are held to one
// layout and cannot drift together. The size checks are ASSERTs because the at() calls after them
// need the elements to exist.
TEST(DefinitionFile, AThreeFieldFileIsReadAndWrittenToTheByte)
{
    const db::VerTable t = ReadDefinitionFile(threeFields(true).b);
    ASSERT_EQ(t.fields.size(), 3);
    EXPECT_EQ(t.fields.at(0).name, QStringLiteral("OUTPUTNAME"));
    EXPECT_EQ(t.fields.at(0).size, 50);
    EXPECT_EQ(t.fields.at(2).typeCode, db::vertype::Boolean);
    ASSERT_EQ(t.records.size(), 1);
    EXPECT_EQ(t.records.at(0).at(0).toString(), QStringLiteral("Sales \u20AC"));
    EXPECT_EQ(t.records.at(0).at(1).toInt(), 4);
    EXPECT_TRUE(t.records.at(0).at(2).toBool());
    // Written back: the same bytes, true as FF FF and the euro as 0x80.
    EXPECT_EQ(db::writeVerStream(t, DefinitionFileFormat()).toHex(), threeFields(true).b.toHex());
}

// Without the leading "Ver" the first four bytes are already the field count, and the version is
// reported as 0. The values must come out the same as from the signed form, although the number
// and the flag have no byte before them.
TEST(DefinitionFile, AFileWithoutSignatureIsReadAsVersionZero)
{
    const db::VerTable t = ReadDefinitionFile(threeFields(false).b);
    EXPECT_EQ(t.version, 0.0);
    ASSERT_EQ(t.records.size(), 1);
    EXPECT_EQ(t.records.at(0).at(0).toString(), QStringLiteral("Sales \u20AC"));
    EXPECT_EQ(t.records.at(0).at(1).toInt(), 4);
    EXPECT_TRUE(t.records.at(0).at(2).toBool());
}

// Each stream is built to be wrong in one way, and each must end in the same message. The counts
// that promise more than the stream holds matter most: they have to be compared with the bytes
// left before anything is read or allocated.
TEST(DefinitionFile, DamagedFilesAreInvalidWithoutReadingPastTheirEnd)
{
    Bytes truncated = threeFields(true);
    // Cuts the boolean at the end in half: one FF is left where two bytes are due.
    truncated.b.chop(1);
    Bytes longName;
    // The length 301 agrees with the 300 letters and the zero, so the name is all there and it is
    // its length that is refused, not a missing byte.
    longName.raw("Ver").f64(1.91).i32(1).i32(50).i16(1).i16(301).raw(QByteArray(300, 'N')).u8(0);
    Bytes unknownKind;
    unknownKind.raw("Ver").f64(1.91).i32(1).field("X", 4, 77);
    Bytes wrongSize;
    // Type code 3 is a four-byte integer in the other streams. Here it claims 8, and eight bytes
    // do follow, so only a check of size against type can catch it.
    wrongSize.raw("Ver").f64(1.91).i32(1).field("OUTPUTTYPE", 8, 3).u8(1).i32(1).i32(0);
    Bytes hugeText;
    // The largest 32-bit count with three bytes behind it. A bounds check that added it to the
    // position in 32 bits would overflow, so the count has to be compared with what is left.
    hugeText.raw("Ver").f64(1.91).i32(1).field("OUTPUTNAME", 50, 1).u8(1).i32(0x7FFFFFFF).raw("abc");
    Bytes hugeMemo;
    hugeMemo.raw("Ver").f64(1.91).i32(1).field("MASTERSQL", 0, 14).i32(2000000000);
    Bytes manyFields;
    // 4000 fields are announced and one is described, so the reader meets the end of the stream in
    // the second descriptor.
    manyFields.raw("Ver").f64(1.91).i32(4000).field("X", 4, 3);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"truncated", truncated.b},   {"300-byte name", longName.b}, {"unknown kind", unknownKind.b},
                 {"wrong size", wrongSize.b},  {"text count", hugeText.b},    {"memo count", hugeMemo.b},
                 {"field count", manyFields.b}, {"empty", QByteArray()}};
    // The text after the comparison names the damaged stream in a failure, since all of them
    // expect one message.
    for (const auto &c : cases)
        EXPECT_EQ(readError(c.bytes), QStringLiteral("Invalid stream format")) << c.what;
}

// Positions matter as much as names here, because values in a record carry no name and are matched
// to fields by order alone. The stored form is the plain one with three layout fields added at the
// end, 86 + 3 = 89, so the first 86 keep their places.
TEST(DefinitionFile, TheExportedFieldsKeepTheirOrderKindsAndSizes)
{
    const QList<db::VerField> plain = DefinitionFileFields(false);
    const QList<db::VerField> stored = DefinitionFileFields(true);
    ASSERT_EQ(plain.size(), 86);
    ASSERT_EQ(stored.size(), 89);
    // The number counts from 1, so field 41 is at index 40. The entries are samples from both ends
    // and from places where the kind or the series of names changes.
    const struct {
        int number;
        const char *name;
        int code;
        int size;
    } spots[] = {{1, "OUTPUTNAME", 1, 50},        {3, "OUTPUTTYPE", 3, 4},        {7, "DETAILSQL1", 14, 0},
                 {26, "DETAILLINKINDEX10", 3, 4}, {27, "OUTPUTFILENAME", 1, 30},  {31, "ARCHIVEREPORT", 5, 2},
                 {38, "SYSDATECREATED", 11, 8},   {40, "SYSUNIQUEID", 6, 8},      {41, "DETAILLINKINDEX11", 3, 4},
                 {60, "DETAILSQL20", 14, 0},      {62, "OUTPUTTYPENAME", 1, 10},  {65, "DETAILCAPTION1", 1, 25},
                 {84, "DETAILCAPTION20", 1, 25},  {86, "EDITVIEWLAYOUT", 14, 0},  {87, "LAYOUTDESCRIPTION", 1, 200},
                 {88, "LAYOUTID", 1, 50},         {89, "LAYOUTSTORAGE", 13, 0}};
    for (const auto &s : spots) {
        const db::VerField &f = stored.at(s.number - 1);
        EXPECT_EQ(f.name, QString::fromLatin1(s.name)) << s.number;
        EXPECT_EQ(f.typeCode, s.code) << s.name;
        EXPECT_EQ(f.size, s.size) << s.name;
        // The plain list ends at 86; entries 87 to 89 exist in the stored list only, and asking
        // the plain list for them would go past its end.
        if (s.number <= 86) {
            EXPECT_EQ(plain.at(s.number - 1).name, f.name);
        }
    }
}

// The file holds one byte per character, so é and € fit and the two characters in the second query
// do not. The first definition could be written, yet none is: the refusal must come before a file
// appears, not halfway through it.
TEST(DefinitionFile, ADefinitionWithCharactersTheFileCannotCarryWritesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.dat"));
    const QVariantMap fine{{QStringLiteral("OUTPUTNAME"), QStringLiteral("Café € list")},
                           {QStringLiteral("MASTERSQL"), QStringLiteral("select * from ITEMMASTER")}};
    // Only the query is changed to something that cannot be written, while the name stays plain.
    // The message can then quote the output by name and give the field at fault in brackets.
    QVariantMap foreign = fine;
    foreign[QStringLiteral("OUTPUTNAME")] = QStringLiteral("Umsatz");
    foreign[QStringLiteral("MASTERSQL")] = QStringLiteral("select * from ITEMMASTER -- \u65E5\u672C");
    try {
        SaveDefinitionFile(path, {fine, foreign}, false);
        ADD_FAILURE() << "wrote a definition the file cannot carry";
    } catch (const db::UsageError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The output \"Umsatz\" holds characters that a definition file cannot carry (MASTERSQL)"));
    }
    EXPECT_FALSE(QFile::exists(path));
    // The same path and the same first definition succeed once the second is left out, which shows
    // that the refusal came from the characters and not from the folder.
    SaveDefinitionFile(path, {fine}, false);
    const db::VerTable back = LoadDefinitionFile(path);
    ASSERT_EQ(back.records.size(), 1);
    EXPECT_EQ(back.records.at(0).at(0).toString(), QStringLiteral("Café € list"));
}

// The size alone must lead to the refusal. The file is one byte over the limit, the smallest size
// that is too large, and its content is no valid definition, so the message tells whether the size
// was looked at first.
TEST(DefinitionFile, AFileOverTheLimitIsNotRead)
{
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.dat")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxDefinitionFileBytes + 1)); // sparse: nothing is really written
    big.close();
    try {
        LoadDefinitionFile(big.fileName());
        ADD_FAILURE() << "read a file over the limit";
    } catch (const db::UsageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The definition file is too large (more than 256 MB)"));
    }
}

// Each draft is given with the first message it must produce. The order is query, category, file
// name, extension, path, and the checks stop at the first failure, so a later rule is tested with
// all earlier fields filled in properly.
TEST(CreatorRules, TheChecksBeforeAPostComeInTheirOrder)
{
    const QString select = QStringLiteral("select * from SALESHEADER");
    // An empty message means that the draft passes. The first row shows that a query of blanks
    // counts as missing. Among the inquiries, "select *" is accepted without the key being named,
    // and a lower-case key behind a table alias is found too.
    const struct {
        int type;
        const char *sql;
        const char *group;
        const char *file;
        const char *message;
    } cases[] = {
        {0, "  ", "Sales", "Invoice", "Please type a Master Query SQL Statement"},
        {0, "select 1 from RDB$DATABASE", "", "Invoice", "Please select a category"},
        {0, "select 1 from RDB$DATABASE", "Sales", "", "A report file name is required"},
        {0, "select 1 from RDB$DATABASE", "Sales", "Invoice.fr3", "Please remove the file extention from the report file name"},
        {0, "select 1 from RDB$DATABASE", "Sales", "Reports\\Invoice", "Please remove the file path from the report file name"},
        {0, "select 1 from RDB$DATABASE", "Sales", "Sales Summary", ""},
        // The file-name rules are a report's only.
        {1, "select 1 from RDB$DATABASE", "Sales", "Reports\\x.fr3", ""},
        {4, "select ORDERNUMBER, CUSTOMER from SALESHEADER", "Sales", "",
         "The Master SQL for an Inquiry must contain the field SYSUNIQUEID or GRIDUNIQUEINDEX"},
        {4, "select * from SALESHEADER", "Sales", "", ""},
        {4, "select h.sysuniqueid, ORDERNUMBER from SALESHEADER h", "Sales", "", ""},
        {5, "select ORDERNUMBER from SALESHEADER", "", "",
         "The Master SQL for an Edit View contain the field SYSUNIQUEID or GRIDUNIQUEINDEX"},
        {5, "select GRIDUNIQUEINDEX, ORDERNUMBER from SALESHEADER", "", "", ""},
    };
    for (const auto &c : cases) {
        // The draft is a variable and not a temporary because the check may change it: for an edit
        // view it sets the category.
        DefinitionDraft d{c.type, QString::fromLatin1(c.sql), QString::fromLatin1(c.group), QString::fromLatin1(c.file)};
        EXPECT_EQ(DefinitionProblem(d), QString::fromLatin1(c.message)) << c.type << " " << c.sql << " " << c.file;
    }
    // An edit view is always "Custom", whatever was chosen.
    DefinitionDraft editView{5, select, QStringLiteral("Sales"), QString()};
    // This call comes before the look at OutputGroup, since it is the check itself that replaces
    // "Sales" with "Custom". That is also why the edit views in the table pass with an empty
    // category.
    EXPECT_EQ(DefinitionProblem(editView), QString());
    EXPECT_EQ(editView.OutputGroup, QStringLiteral("Custom"));
}

// The developer screen takes its visible rows, captions and number of queries from these
// functions, with the type as index. They need no window, so the whole table of types can be gone
// through here.
TEST(CreatorRules, RowsCaptionsAndQueriesFollowTheType)
{
    // Report, Analysis, Chart, Pivot, Inquiry, Edit View.
    const struct {
        const char *row;
        const char *shown; // one letter per type 0 to 5
    } rows[] = {{"CardViewMasterREPORTORFORM", "YNNNNN"},   {"CardViewMasterScriptName", "YNNNNN"},
                {"CardViewMasterARCHIVEREPORT", "YNNNNN"},  {"CardViewMasterSPECIFICSCREEN", "YNNNNN"},
                {"CardViewMasterINCLUDEMAIN", "YYYYYN"},    {"CardViewMasterOUTPUTGROUP", "YYYYYN"},
                {"CardViewMasterEDITVIEWSTYLE", "NNNNNY"},  {"CardViewMasterOUTPUTFILENAME", "YNNNNY"},
                {"CardViewMasterANALYSISTITLE", "NYYYYY"},  {"CardViewMasterMERGEDATAFILE", "NYNNNN"},
                {"CardViewMasterANALYSISMASTERKEY", "NYNNNN"}, {"CardViewMasterOUTPUTNAME", "YYYYYY"},
                {"CardViewMasterMASTERSQL", "YYYYYY"}};
    // The type is the position in the string: "YNNNNY" for the file name row means shown for 0, a
    // report, and 5, an edit view, and hidden for 1 to 4.
    for (const auto &r : rows)
        for (int type = 0; type <= 5; ++type)
            EXPECT_EQ(MasterRowShown(QString::fromLatin1(r.row), type), r.shown[type] == 'Y') << r.row << " " << type;

    EXPECT_EQ(OutputTypeWord(4), QStringLiteral("Inquiry"));
    EXPECT_EQ(OutputTypeWord(5), QStringLiteral("Edit View"));
    // 6 is one past the last type and gives an empty word instead of reading outside the list.
    EXPECT_EQ(OutputTypeWord(6), QString());
    // The number is set into the caption and the wording depends on the type: an inquiry's queries
    // carry a tab caption, a report's a description. The blank at the end belongs to the caption
    // and is compared too.
    EXPECT_EQ(DetailQueryCaption(3, 4), QStringLiteral("Query #3   Tab Caption "));
    EXPECT_EQ(DetailQueryCaption(12, 0), QStringLiteral("Query #12   Description "));
    // Indexed by type like the strings above: 12 for an inquiry at index 4, a single query for an
    // analysis at 1 and an edit view at 5, and 20 for the others.
    const int queries[] = {20, 1, 20, 20, 12, 1};
    for (int type = 0; type <= 5; ++type)
        EXPECT_EQ(DetailQueriesShown(type), queries[type]) << type;

    // The second argument changes the row of a report from a typed file name to a read-only
    // layout. For an edit view it makes no such change: the row is a script name and stays open to
    // typing.
    EXPECT_EQ(FileNameRowFor(5, true).Caption, QStringLiteral("Script Name"));
    EXPECT_FALSE(FileNameRowFor(5, true).ReadOnly);
    EXPECT_EQ(FileNameRowFor(0, true).Caption, QStringLiteral("Layout"));
    EXPECT_TRUE(FileNameRowFor(0, true).ReadOnly);
    EXPECT_EQ(FileNameRowFor(0, false).Caption, QStringLiteral("Report File Name"));
    EXPECT_FALSE(FileNameRowFor(0, false).Button);

    // The third argument decides for a report of level System, which is hidden without it. A
    // company's report is shown without it, an edit view is shown even at level System, and an
    // inquiry is not shown even with it.
    EXPECT_TRUE(EditShown(5, QStringLiteral("System"), false));
    EXPECT_FALSE(EditShown(0, QStringLiteral("System"), false));
    EXPECT_TRUE(EditShown(0, QStringLiteral("System"), true));
    EXPECT_TRUE(EditShown(0, QStringLiteral("Company"), false));
    EXPECT_FALSE(EditShown(4, QStringLiteral("Company"), true));
    EXPECT_EQ(ReportFormNames().size(), 25);
}

// A layout key is the title with its blanks turned into underscores, followed by the name of a
// grid. The keys have to match the stored ones letter for letter, or clearing a layout would
// delete nothing and give no error.
TEST(CreatorRules, TheViewerLayoutsOfADefinition)
{
    QStringList inquiry{QStringLiteral("Open_OrdersInqListGridDBView"), QStringLiteral("Open_OrdersLinesGridDBViewDetail")};
    // Both places marked %1 take the same number, so n = 3 gives Open_OrdersGrid_D3DBView_D3. With
    // the list and the lines this makes 2 + 12 = 14 keys, one for each of the twelve detail
    // queries an inquiry can have.
    for (int n = 1; n <= 12; ++n)
        inquiry << QStringLiteral("Open_OrdersGrid_D%1DBView_D%1").arg(n);
    EXPECT_EQ(ClearLayoutKeys(4, QStringLiteral("Open Orders")), inquiry);
    EXPECT_EQ(ClearLayoutKeys(4, QStringLiteral("Open Orders")).size(), 14);
    EXPECT_EQ(ClearLayoutKeys(3, QStringLiteral("Stock by Site")), QStringList{QStringLiteral("Stock_by_SitePivotGrid")});
    EXPECT_EQ(ClearLayoutKeys(1, QStringLiteral("A B")),
              (QStringList{QStringLiteral("A_BAnalysisGridDBView"), QStringLiteral("A_BAnalysisGridDBViewDetail")}));
    EXPECT_EQ(ClearLayoutKeys(0, QStringLiteral("Invoice")), QStringList());

    // A changed master query of an inquiry drops its list layout only.
    EXPECT_EQ(ChangedQueryLayoutKeys(4, QStringLiteral("Open Orders"), true, false),
              QStringList{QStringLiteral("Open_OrdersInqListGridDBView")});
    // The two flags tell which queries changed, the master query first. With both set, an edit
    // view loses the layouts of its list and of its two detail grids; for an analysis, below, the
    // same flags give no key.
    EXPECT_EQ(ChangedQueryLayoutKeys(5, QStringLiteral("Jobs"), true, true),
              (QStringList{QStringLiteral("JobsEditListGridDBView"), QStringLiteral("JobsDetailOnlyGridDBViewDetailOnly"),
                           QStringLiteral("JobsLinesGridDBViewDetail")}));
    EXPECT_EQ(ChangedQueryLayoutKeys(1, QStringLiteral("Jobs"), true, true), QStringList());

    // These columns belong to the one row they stand in: its key and stamps, its name and level,
    // its layout. Copying them would give two definitions one identity. The lower-case entry shows
    // that case does not matter.
    for (const char *own : {"SYSUNIQUEID", "sysusercreated", "OUTPUTNAME", "OUTPUTLEVEL", "OUTPUTTYPENAME", "LAYOUTID",
                            "LAYOUTDESCRIPTION"})
        EXPECT_FALSE(CopiedByCopy(QString::fromLatin1(own))) << own;
    EXPECT_TRUE(CopiedByCopy(QStringLiteral("MASTERSQL")));
    // An import skips the key and stamp columns as well. The layout id depends on the second
    // argument: it is taken over as it is when that is false, and left out when it is true.
    EXPECT_FALSE(CopiedByImport(QStringLiteral("SysDateCreated"), false));
    EXPECT_TRUE(CopiedByImport(QStringLiteral("LAYOUTID"), false));
    EXPECT_FALSE(CopiedByImport(QStringLiteral("LAYOUTID"), true));
}

namespace developertestdetail {

// Supplies the rows that the import tests write to a file and the counts by which they look at the
// table afterwards. The screen tests below build on it too.
class DefinitionImportTest : public reportingtest::ReportingTest {
protected:
    // A row as another company might have exported it. The type word "stale", the key and the date
    // of 2001 are there to be replaced, so finding one of them in the table later means that the
    // import took it over. Link 3 is set and link 4 is absent, to tell a value from a missing one.
    QVariantMap definition(const QString &name, int type, const QString &level) const
    {
        return {{QStringLiteral("OUTPUTNAME"), name},
                {QStringLiteral("OUTPUTTYPE"), type},
                {QStringLiteral("OUTPUTLEVEL"), level},
                {QStringLiteral("OUTPUTGROUP"), QStringLiteral("Sales")},
                {QStringLiteral("OUTPUTTYPENAME"), QStringLiteral("stale")},
                {QStringLiteral("MASTERSQL"), QStringLiteral("select * from SALESHEADER")},
                {QStringLiteral("INCLUDEMAIN"), 1},
                {QStringLiteral("DETAILLINKINDEX3"), 2},
                {QStringLiteral("SYSUNIQUEID"), 990000001.0},
                {QStringLiteral("SYSDATECREATED"), QDateTime(QDate(2001, 2, 3), QTime(4, 5))}};
    }

    // The condition is put into the statement as it stands, so a text in it needs its own quotes.
    // "1=1" counts the whole table.
    int count(const QString &where) const
    {
        return committed(QStringLiteral("select count(*) from OUTPUTMASTER where ") + where).toInt();
    }
};

} // namespace developertestdetail
using namespace developertestdetail;

// The rows go through the bytes of a file and back before they are imported, so the import gets
// values as the file carries them and not as the test made them.
TEST_F(DefinitionImportTest, EveryRowIsAddedAsANewDefinition)
{
    // 120 letters are longer than both the field size of 50 in the file and the column. The later
    // count finds 100 of them, so the file carries the text uncut and the cut to the column
    // happens in the import.
    QVariantMap longName = definition(QString(120, QLatin1Char('L')), 1, QStringLiteral("Company"));
    const db::VerTable file = ReadDefinitionFile(
        WriteDefinitionFile({definition(QStringLiteral("Sales Summary"), 0, QStringLiteral("Company")),
                             definition(QStringLiteral("Open Orders"), 4, QStringLiteral("System")), longName},
                            false));
    // Default options: nothing is deleted first and the rows are added to what is there. The keys
    // come back in the order of the rows, which lets a test find the row that a definition became.
    const DefinitionImportResult done = ImportDefinitionRows(core::companyDatabase(), file, {});
    ASSERT_EQ(done.Keys.size(), 3);
    // The inner select sorts by type and the outer one joins the words, so type 0 comes before 4.
    // "Report,Inquiry" shows that the word is worked out from the type again and that "stale" is
    // gone.
    EXPECT_EQ(committed(QStringLiteral("select list(OUTPUTTYPENAME, ',') from (select OUTPUTTYPENAME from OUTPUTMASTER "
                                       "where SYSUNIQUEID in (:A, :B) order by OUTPUTTYPE)"),
                        {{QStringLiteral("A"), done.Keys.at(0)}, {QStringLiteral("B"), done.Keys.at(1)}})
                  .toString(),
              QStringLiteral("Report,Inquiry"));
    // Keys and stamps are the new company's own; the rest is the file's.
    EXPECT_EQ(count(QStringLiteral("SYSUNIQUEID = 990000001 or SYSDATECREATED = timestamp '2001-02-03 04:05:00'")), 0);
    // The flag is FF FF in the file, which is -1 as a number, and must be 1 in the table. Link 4,
    // not given in the row, has to stay null and not turn into 0.
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Open Orders' and OUTPUTLEVEL = 'System' and INCLUDEMAIN = 1 "
                                   "and DETAILLINKINDEX3 = 2 and DETAILLINKINDEX4 is null and MASTERSQL = 'select * from SALESHEADER'")),
              1);
    // A name longer than the column is cut to it.
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = '") + QString(100, QLatin1Char('L')) + QLatin1Char('\'')), 1);
    EXPECT_FALSE(done.AddedEditView);
    // The same file again: each definition is there twice.
    ImportDefinitionRows(core::companyDatabase(), file, {});
    // An edit view among the rows is told (the menus of edit views change).
    EXPECT_TRUE(ImportDefinitionRows(core::companyDatabase(),
                                     ReadDefinitionFile(WriteDefinitionFile(
                                         {definition(QStringLiteral("Job Entry"), 5, QStringLiteral("Company"))}, false)),
                                     {})
                    .AddedEditView);
    // The first and the third import are different files; only the one with "Sales Summary" ran
    // twice. Two rows show that an equal name, type and level neither replaces a definition nor is
    // refused.
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Sales Summary' and OUTPUTTYPE = 0 and OUTPUTLEVEL = 'Company'")), 2);
}

// The refused row is the last of three and the old definitions are to be deleted first. By the
// time it fails there is both a deletion and two inserts to undo, so the count holds only if all
// of them share one transaction.
TEST_F(DefinitionImportTest, ARefusedRowLeavesTheCompanyAsItWas)
{
    // Without this row the deletion would have nothing to remove, and its being undone could not
    // be seen.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL) "
                        "values ('Kept', 0, 'Company', 'select 1 from RDB$DATABASE')"));
    const int before = count(QStringLiteral("1=1"));
    const db::VerTable file = ReadDefinitionFile(WriteDefinitionFile(
        {definition(QStringLiteral("First"), 0, QStringLiteral("System")),
         definition(QStringLiteral("Second"), 1, QStringLiteral("System")),
         definition(QStringLiteral("Third"), 1, QStringLiteral("Global"))},
        false));
    DefinitionImport all;
    all.DeleteExisting = true;
    try {
        ImportDefinitionRows(core::companyDatabase(), file, all);
        ADD_FAILURE() << "stored a definition of no level";
    } catch (const db::UsageError &e) {
        // Rows are counted from 1 in the message, so the definition of level "Global" at index 2
        // is row 3. Only the start is compared because the rest is the reason given for the
        // refusal.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Row 3 of the file could not be imported: ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("1=1")), before);
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Kept'")), 1);
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME in ('First', 'Second', 'Third')")), 0);
}

// The same two rows are imported twice with different options. Both bring a layout, but only the
// report has an id and a description for it, which makes it plain which of the two was stored.
TEST_F(DefinitionImportTest, StoredLayoutsTravelWithTheirDefinitions)
{
    core::run().ReportsInDatabase = true;
    QVariantMap report = definition(QStringLiteral("Sales Summary"), 0, QStringLiteral("System"));
    report[QStringLiteral("LAYOUTID")] = QStringLiteral("OLD-ID");
    report[QStringLiteral("LAYOUTDESCRIPTION")] = QStringLiteral("Sales Summary [System]");
    report[QStringLiteral("LAYOUTSTORAGE")] = QByteArray("<report/>");
    QVariantMap view = definition(QStringLiteral("Stock"), 1, QStringLiteral("System"));
    view[QStringLiteral("LAYOUTSTORAGE")] = QByteArray("<view/>");
    // Writing with the second argument true adds the id, the description and the content of the
    // layout. With false they would be lost here and the rest of the test would have nothing to
    // store.
    const db::VerTable file = ReadDefinitionFile(WriteDefinitionFile({report, view}, true));
    ASSERT_EQ(file.fields.size(), 89);

    // The bulk import: only a report stores what it brings.
    DefinitionImport all;
    all.WithLayouts = true;
    all.LayoutsOfReportsOnly = true;
    QStringList told;
    // The callback gets the id from the file and must be called for the report alone. The list it
    // fills is captured by reference, so it has to outlive the import.
    all.StoringLayout = [&](const QString &id) { told << id; };
    const DefinitionImportResult bulk = ImportDefinitionRows(core::companyDatabase(), file, all);
    EXPECT_EQ(told, QStringList{QStringLiteral("OLD-ID")});
    EXPECT_TRUE(bulk.BroughtLayout);
    const QString id = committed(QStringLiteral("select LAYOUTID from OUTPUTMASTER where SYSUNIQUEID = :K"),
                                 {{QStringLiteral("K"), bulk.Keys.at(0)}})
                           .toString();
    EXPECT_FALSE(id.isEmpty());
    // The layout is stored under a new id and the definition points to that one. The content and
    // the description are then looked up by the new id, which ties all three together.
    EXPECT_NE(id, QStringLiteral("OLD-ID"));
    EXPECT_EQ(LoadReportLayout(id), QByteArray("<report/>"));
    EXPECT_EQ(committed(QStringLiteral("select LAYOUTDESCRIPTION from OUTPUTMASTERLAYOUTS where LAYOUTID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Sales Summary [System]"));
    // The second row also brought content, but it is an analysis, so under this option its
    // definition is added without a layout.
    EXPECT_TRUE(committed(QStringLiteral("select LAYOUTID from OUTPUTMASTER where SYSUNIQUEID = :K"),
                          {{QStringLiteral("K"), bulk.Keys.at(1)}})
                    .isNull());

    // One definition: the names the user gave rename it and its layout.
    DefinitionImport one;
    one.WithLayouts = true;
    // Both names are references, and what the callback leaves in them is stored. The description
    // is built from the new name, so "Copy 1" gets "Copy 1 [Company]" and the two cannot disagree.
    one.NameLayout = [](int row, QString &name, QString &description) {
        name = QStringLiteral("Copy %1").arg(row);
        description = name + QStringLiteral(" [Company]");
    };
    const DefinitionImportResult single = ImportDefinitionRows(core::companyDatabase(), file, one);
    EXPECT_EQ(single.LastLayoutName, QStringLiteral("Copy 1"));
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Copy 1' and LAYOUTDESCRIPTION = 'Copy 1 [Company]' "
                                   "and LAYOUTID is not null")),
              1);
}

namespace developertestdetail {

// Drives the real developer window. A test puts its rows in first, then calls open(), and arms an
// answer for a dialog before the action that shows it, because a modal dialog does not give
// control back to the test until it is closed.
class CreatorScreenTest : public DefinitionImportTest {
protected:
    // Runs after a failed ASSERT as well, so a window or the setting of the maker's installation
    // cannot leak into the next test. The window is closed before the base class takes down what
    // lies beneath it.
    void TearDown() override
    {
        if (frm)
            frm->close();
        settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerInstallation"));
        DefinitionImportTest::TearDown();
    }

    // The function that shows the window returns nothing that is used here, so the window is
    // looked for among the top-level ones. If two were alive, the last found would win. Null means
    // that there is none or that it did not appear in time, hence the ASSERT_TRUE around each
    // call.
    TfrmCreator *open()
    {
        ShowReportsDeveloper();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCreator *>(w))
                frm = f;
        if (frm && !QTest::qWaitForWindowExposed(frm))
            return nullptr;
        return frm;
    }

    // Inserts past the screen and its checks. The type word and the file name are not set, so a
    // test that finds them later knows that a save filled them in.
    void addOutput(const QString &name, int type, const QString &level, const QString &title = QString())
    {
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, OUTPUTGROUP, MASTERSQL, "
                            "ANALYSISTITLE) values (:N, :T, :L, 'Sales', 'select * from SALESHEADER', :A)"),
             {{QStringLiteral("N"), name}, {QStringLiteral("T"), type}, {QStringLiteral("L"), level},
              {QStringLiteral("A"), title}});
    }

    // The next file dialog: the path typed into its name box (what the box
    // proposed kept in Proposed), then its button pressed.
    void answerFile(const QString &Path, QString *Proposed = nullptr)
    {
        // The function object runs after this function has returned, so path and pointer are
        // copied into it. The string behind Proposed has to live until the dialog is closed.
        whenModal([Path, Proposed](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            ASSERT_TRUE(files);
            // This is the object name inside Qt's own file dialog; a native dialog of the platform
            // has no such child.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            if (Proposed)
                *Proposed = name->text();
            // The folder opened and the name typed over the proposal, as a
            // user does: a path only put into the box may leave the proposed
            // file (one of that name in the folder the dialog opened in)
            // chosen.
            files->setDirectory(QFileInfo(Path).absolutePath());
            name->clear();
            QTest::keyClicks(name, QFileInfo(Path).fileName());
            // Makes sure that the typed name leads to exactly the wanted path before the dialog is
            // accepted. Otherwise a wrong file would show up only later, as an odd result of the
            // import or export.
            EXPECT_EQ(files->selectedFiles(), QStringList{Path});
            // accept() is protected in QFileDialog but is a slot, so it can be called by name
            // through the meta-object.
            QMetaObject::invokeMethod(files, "accept");
        });
    }

    // F5 on the list; the "New Data Output" dialog answered from scratch
    // with the type and the name typed into it, or cancelled.
    void addFromScratch(int Type, const QString &Name, bool Cancel = false)
    {
        // Only arms the answer. It runs inside the key press at the end, when the dialog is up,
        // and reports through the member pointer that it was reached.
        whenModal([this, Type, Name, Cancel](QDialog *modal) {
            auto *d = qobject_cast<TfrmNewDataOutput *>(modal);
            ASSERT_TRUE(d);
            *whenModalShown = true;
            // The ids of the button group are the output types, so button 4 is the inquiry.
            d->rbTypeButtons->button(Type)->click();
            ui::focusEditor(d->edtName);
            QTest::qWait(20);
            // One letter at a time, with events handled between them, so that the editor has dealt
            // with each before the next arrives.
            for (const QChar c : Name) {
                QTest::keyClicks(d->edtName, QString(c));
                QCoreApplication::processEvents();
            }
            (Cancel ? d->btnCancel : d->btnOK)->click();
        });
        // Declared after the answer is armed but before F5 is sent, so the pointer has a target by
        // the time the dialog writes through it.
        bool shown = false;
        whenModalShown = &shown;
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm));
        // The key goes to the widget with the focus, as from a keyboard, and to the window itself
        // if nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frm.data(), Qt::Key_F5);
        QTest::qWait(20);
        // If F5 opened no dialog, none of the checks inside the answer ran; this line turns that
        // silence into a failure.
        EXPECT_TRUE(shown);
    }

    // The entry's category and master query set, then F6.
    void saveWith(const QString &Group, const QString &Sql)
    {
        // The values are set on the dataset and not typed into the rows, so the entry must already
        // be in edit or insert state when this is called.
        frm->qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTGROUP")).setValue(Group);
        frm->qryMasterEntry_->fieldByName(QStringLiteral("MASTERSQL")).setValue(Sql);
        // Cleared right before the save, so the messages a test reads afterwards come from this
        // save alone.
        ui::clearShownMessages();
        frm->acSave->trigger();
    }

    // Becomes null by itself when the window is deleted, which lets the closing at the end of a
    // test ask whether there is still one.
    QPointer<TfrmCreator> frm;
    bool *whenModalShown = nullptr;
};

} // namespace developertestdetail

// The setting of the maker's installation is absent, so a System definition may be looked at but
// not changed, exported or deleted. Deleting is tried through the action itself, and the row has
// to be there afterwards, so the message is not the only proof.
TEST_F(CreatorScreenTest, ASystemDefinitionIsProtectedOutsideTheMakersInstallation)
{
    addOutput(QStringLiteral("Invoice"), 0, QStringLiteral("System"));
    ASSERT_TRUE(open());
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Reports and Views Developer"));
    EXPECT_EQ(frm->pcMaster->tabText(0), QStringLiteral("List"));
    EXPECT_EQ(frm->pcMaster->tabText(1), QStringLiteral("Master Settings"));
    EXPECT_EQ(frm->pcMaster->tabText(2), QStringLiteral("Detail Querys"));
    EXPECT_FALSE(frm->btnExportAll->isVisible());
    EXPECT_FALSE(frm->btnImportAll->isVisible());
    // "Export" is for the company's own definitions only.
    EXPECT_FALSE(frm->btnExport->isEnabled());
    // Going to this page loads the entry for the row selected in the list, so it comes before the
    // rows and the title are looked at.
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    for (ui::TVerticalGridRow *r : frm->CardViewMaster->rows())
        EXPECT_TRUE(r->readOnly) << r->objectName().toStdString();
    EXPECT_EQ(frm->grpDetail->title(), QStringLiteral("Invoice [Report]"));
    frm->pcMaster->setCurrentWidget(frm->tsList);
    ui::clearShownMessages();
    frm->acDelete->trigger();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("You cannot delete a system created output")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Invoice'")), 1);
}

TEST_F(CreatorScreenTest, TheMakersInstallationEditsSystemDefinitionsAndExportsThemAll)
{
    // Written before the window is opened, so the setting is in place for whatever the window
    // reads from it while it is built.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerInstallation"),
                         QStringLiteral("1"));
    addOutput(QStringLiteral("Invoice"), 0, QStringLiteral("System"));
    addOutput(QStringLiteral("Our Invoice"), 0, QStringLiteral("Company"));
    ASSERT_TRUE(open());
    EXPECT_TRUE(frm->btnExportAll->isVisible());
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    for (ui::TVerticalGridRow *r : frm->CardViewMaster->rows()) {
        // With layouts in the database the file name row of a report shows a layout and is
        // read-only for anyone, so it is left out in that case only.
        if (r->objectName() != QLatin1String("CardViewMasterOUTPUTFILENAME") || !LayoutsInDatabase()) {
            EXPECT_FALSE(r->readOnly) << r->objectName().toStdString();
        }
    }
    frm->pcMaster->setCurrentWidget(frm->tsList);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.dat"));
    answerFile(path);
    // The handler is called directly, with the answer to its file dialog already armed. When it
    // returns, the file is written and can be loaded.
    frm->btnExportAllClick();
    const db::VerTable file = LoadDefinitionFile(path);
    ASSERT_EQ(file.fields.size(), 86);
    // Two definitions are in the table and one is in the file: the export takes the System ones
    // and leaves "Our Invoice" with its company.
    ASSERT_EQ(file.records.size(), 1);
    EXPECT_EQ(file.records.at(0).at(0).toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(file.fields.at(3).name, QStringLiteral("MASTERSQL"));
    EXPECT_EQ(file.records.at(0).at(3).toString(), QStringLiteral("select * from SALESHEADER"));
    // Index 60 is field number 61, the level, just before the type word, which is number 62.
    EXPECT_EQ(file.records.at(0).at(60).toString(), QStringLiteral("System"));
}

TEST_F(CreatorScreenTest, ClearLayoutDeletesTheViewerLayoutsOfTheInquiry)
{
    addOutput(QStringLiteral("Open Orders"), 4, QStringLiteral("Company"), QStringLiteral("Open Orders"));
    // The fourteen keys of the inquiry are stored along with one of an analysis with the same
    // title. That last one has the same beginning, so a deletion by the start of the key would
    // take it too.
    QStringList keys = ClearLayoutKeys(4, QStringLiteral("Open Orders"));
    keys << QStringLiteral("Open_OrdersAnalysisGridDBView"); // another type's: kept
    for (const QString &key : keys)
        exec(QStringLiteral("insert into GRIDLAYOUTS (USERNAME, LAYOUTKEY, GRIDLAYOUT) values ('CLERK', :K, 'x')"),
             {{QStringLiteral("K"), key}});
    ASSERT_TRUE(open());
    EXPECT_TRUE(frm->btnClear->isVisible());
    ui::clearShownMessages();
    QTest::mouseClick(frm->btnClear, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Layout cleared")});
    // The list joins all keys left over. A single name in it proves both halves at once: the
    // fourteen are gone and the other is kept.
    EXPECT_EQ(committed(QStringLiteral("select list(LAYOUTKEY) from GRIDLAYOUTS where USERNAME = 'CLERK'")).toString(),
              QStringLiteral("Open_OrdersAnalysisGridDBView"));
}

TEST_F(CreatorScreenTest, AStoredConditionRowIsStoredWithItsDefinition)
{
    addOutput(QStringLiteral("Open Orders"), 4, QStringLiteral("Company"), QStringLiteral("Open Orders"));
    ASSERT_TRUE(open());
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    // Puts a new condition row into edit. Until it is saved it cannot be deleted, which the
    // disabled button shows.
    QTest::mouseClick(frm->btnAdd, Qt::LeftButton);
    ASSERT_TRUE(frm->tblConditions_->isEditing());
    EXPECT_FALSE(frm->btnDelete->isEnabled());
    frm->tblConditions_->fieldByName(QStringLiteral("Condition")).setValue(QStringLiteral("Customer;CUSTOMER = :P"));
    QTest::mouseClick(frm->btnSave, Qt::LeftButton);
    // A second row whose type was left 0 is given the text type.
    QTest::mouseClick(frm->btnAdd, Qt::LeftButton);
    frm->tblConditions_->fieldByName(QStringLiteral("Condition")).setValue(QStringLiteral("From;ORDERDATE >= :D"));
    // 0 stands for no choice made; the save replaces it, and both rows end with the type 2001 in
    // the table.
    frm->tblConditions_->fieldByName(QStringLiteral("TypeIndex")).setValue(0);
    QTest::mouseClick(frm->btnSave, Qt::LeftButton);
    // The conditions are kept in two columns of the definition, not in a table of their own. Each
    // condition is quoted and separated by a comma, and the types stand in the same order, so the
    // second 2001 belongs to "From". One column must not change without the other.
    EXPECT_EQ(committed(QStringLiteral("select SELECTIONCRITERIA || '|' || SELECTIONEDITTYPES from OUTPUTMASTER "
                                       "where OUTPUTNAME = 'Open Orders'"))
                  .toString(),
              QStringLiteral("\"Customer;CUSTOMER = :P\",\"From;ORDERDATE >= :D\"|2001,2001"));
}

TEST_F(CreatorScreenTest, ASaveIsRefusedWithTheFirstFailingCheckAndTheRowStaysInEdit)
{
    addOutput(QStringLiteral("Invoice"), 0, QStringLiteral("Company"));
    addOutput(QStringLiteral("Jobs"), 5, QStringLiteral("Company"));
    ASSERT_TRUE(open());
    // The list is moved to the row first, and the change of page then loads that row into the
    // entry. The ASSERT on its name makes sure that the right one is edited.
    ASSERT_TRUE(frm->qryMaster_->locate(QStringLiteral("OUTPUTNAME"), QStringLiteral("Invoice")));
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    ASSERT_EQ(frm->qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTNAME")).asString(), QStringLiteral("Invoice"));
    // The second name is tried while the row is still in edit from the first refusal, as a user
    // would go on. Each name breaks one rule only: the first has a dot and no folder, the second
    // the reverse.
    for (const char *file : {"Invoice.fr3", "Reports\\Invoice"}) {
        frm->qryMasterEntry_->edit();
        frm->qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(QString::fromLatin1(file));
        ui::clearShownMessages();
        frm->acSave->trigger();
        EXPECT_TRUE(frm->qryMasterEntry_->isEditing()) << file;
        ASSERT_EQ(messageTexts().size(), 1) << file;
        EXPECT_EQ(messageTexts().first(), QString::fromLatin1(file).contains(QLatin1Char('.'))
                                              ? QStringLiteral("Please remove the file extention from the report file name")
                                              : QStringLiteral("Please remove the file path from the report file name"));
        // The page is kept while the row is refused.
        frm->pcMaster->setCurrentWidget(frm->tsList);
        // The list page was asked for one line earlier, and the screen went back by itself.
        // Leaving would move the list and lose the refused entry.
        EXPECT_EQ(frm->pcMaster->currentWidget(), frm->tsDetail) << file;
    }
    frm->qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTFILENAME")).setValue(QStringLiteral("Invoice"));
    frm->acSave->trigger();
    EXPECT_FALSE(frm->qryMasterEntry_->isEditing());
    // The type word was not set when the row was inserted, so "Report" comes from this save.
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Invoice' and OUTPUTFILENAME = 'Invoice' and OUTPUTTYPENAME = 'Report'")), 1);

    // An edit view is always stored under "Custom".
    frm->pcMaster->setCurrentWidget(frm->tsList);
    ASSERT_TRUE(frm->qryMaster_->locate(QStringLiteral("OUTPUTNAME"), QStringLiteral("Jobs")));
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    frm->qryMasterEntry_->edit();
    // "Sales" is put in on purpose; the save must overrule it, not merely fill in a missing
    // category.
    frm->qryMasterEntry_->fieldByName(QStringLiteral("OUTPUTGROUP")).setValue(QStringLiteral("Sales"));
    frm->acSave->trigger();
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Jobs' and OUTPUTGROUP = 'Custom' and OUTPUTTYPENAME = 'Edit View'")), 1);
}

TEST_F(CreatorScreenTest, ImportAddsTheFilesDefinitionAndAsksForItsReportFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.dat"));
    SaveDefinitionFile(path, {definition(QStringLiteral("Sales Summary"), 0, QStringLiteral("Company"))}, false);
    QStringList asked;
    // Records each question and answers No, so the report file is not copied and no further dialog
    // needs an answer.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrNo);
    });
    ASSERT_TRUE(open());
    QString proposed;
    answerFile(path, &proposed);
    QTest::mouseClick(frm->btnImport, Qt::LeftButton);
    // The first proposal is "CustomReport.dat". After the import the window holds
    // "ReportData.dat", so the name is proposed anew and not kept from the earlier dialog.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("CustomReport.dat"))) << proposed.toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Would you like Tarvane to copy in your Report(.fr3) file now")});
    EXPECT_EQ(frm->ProposedFileName, QStringLiteral("ReportData.dat"));
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Sales Summary' and OUTPUTLEVEL = 'Company' and OUTPUTTYPENAME = 'Report'")),
              1);
    EXPECT_TRUE(frm->qryMaster_->isActive());
    // The list is open again and stands on the new definition, so the user does not have to look
    // for it.
    EXPECT_EQ(frm->qryMaster_->fieldByName(QStringLiteral("OUTPUTNAME")).asString(), QStringLiteral("Sales Summary"));
}

// A definition from scratch takes the dialog's name and type with the
// settings of a new definition; outside the maker's installation it is the
// company's without a question, in it the question answered No gives the
// same. An edit view has no file name and is filed under "Custom".
TEST_F(CreatorScreenTest, ANewDefinitionFromScratchIsTheCompanysOwn)
{
    struct Case {
        bool maker;
        int type;
        const char *name;
        const char *fileName; // null: none stored
        const char *group;    // as stored
        QStringList questions;
    };
    const Case cases[] = {
        {false, 0, "Sales Summary", "Sales Summary", "Sales", {}},
        {true, 0, "Maker Summary", "Maker Summary", "Sales", {QStringLiteral("Create as System Output?")}},
        {false, 5, "Job Entry", nullptr, "Custom", {}},
    };
    // Each case opens a window of its own and clears up after itself, because the setting of one
    // case must not reach the next.
    for (const Case &c : cases) {
        if (c.maker)
            settings::writeValue(settings::Hive::LocalMachine,
                                 settings::productKey() + QStringLiteral("\\MakerInstallation"), QStringLiteral("1"));
        QStringList asked;
        // The answerer holds a reference to the list of this round. It is taken away again at the
        // end of the round, before that list goes out of scope.
        ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
            asked << r.text;
            return int(ui::mrNo);
        });
        ASSERT_TRUE(open()) << c.name;
        addFromScratch(c.type, QString::fromLatin1(c.name));
        EXPECT_EQ(asked, c.questions) << c.name;
        // Still an insert: the dialog has only filled the entry, and nothing is in the table until
        // the save below.
        ASSERT_EQ(frm->qryMasterEntry_->state(), db::DataSetState::Insert) << c.name;
        EXPECT_EQ(frm->pcMaster->currentWidget(), frm->tsDetail) << c.name;
        EXPECT_EQ(frm->grpDetail->title(), QString::fromLatin1(c.name) + QStringLiteral(" [")
                                               + OutputTypeWord(c.type) + QStringLiteral("]"));
        // The query names SYSUNIQUEID because the edit view among the cases would be refused
        // without a key field.
        saveWith(QStringLiteral("Sales"), QStringLiteral("select * from SALESHEADER where SYSUNIQUEID > 0"));
        EXPECT_FALSE(frm->qryMasterEntry_->isEditing()) << c.name;
        // All twenty links must be 0, not null. They are checked in one condition, so a single
        // null makes the count 0.
        QString links;
        for (int n = 1; n <= 20; ++n)
            links += QStringLiteral(" and DETAILLINKINDEX%1 = 0").arg(n);
        const QString file = c.fileName ? QStringLiteral("OUTPUTFILENAME = '%1'").arg(QString::fromLatin1(c.fileName))
                                        : QStringLiteral("OUTPUTFILENAME is null");
        // The last three parts are put in by one call, so a text inserted for one place is not
        // searched again for the next.
        EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = '%1' and OUTPUTTYPE = %2 and OUTPUTLEVEL = 'Company' and %3 "
                                       "and OUTPUTGROUP = '%4' and INCLUDEMAIN = 1 and REPORTORFORM = 'Report'%5")
                            .arg(QString::fromLatin1(c.name))
                            .arg(c.type)
                            .arg(file, QString::fromLatin1(c.group), links)),
                  1)
            << c.name;
        frm->close();
        // Carries out deletions that are still waiting, so the next open() cannot find the window
        // that was just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer({});
        settings::removeValue(settings::Hive::LocalMachine,
                              settings::productKey() + QStringLiteral("\\MakerInstallation"));
    }
}

// Cancelling the dialog gives the new row up; an inquiry's master query
// must name its key field (or select everything).
TEST_F(CreatorScreenTest, ACancelledDialogAddsNothingAndAnInquiryNeedsItsKey)
{
    // The same window serves both halves. The dropped name was typed in full before the cancel, so
    // the later count shows that neither it nor an empty row was left behind.
    ASSERT_TRUE(open());
    const int before = count(QStringLiteral("1=1"));
    addFromScratch(4, QStringLiteral("Dropped"), true);
    QTest::qWait(20);
    EXPECT_NE(frm->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(frm->pcMaster->currentWidget(), frm->tsList);

    addFromScratch(4, QStringLiteral("Open Orders"));
    ASSERT_EQ(frm->qryMasterEntry_->state(), db::DataSetState::Insert);
    // This query lacks the key, and the row stays in edit, so the next call can correct the query
    // without starting again.
    saveWith(QStringLiteral("Sales"), QStringLiteral("select ORDERNUMBER, CUSTOMER from SALESHEADER"));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("The Master SQL for an Inquiry must contain the field SYSUNIQUEID or GRIDUNIQUEINDEX")});
    EXPECT_TRUE(frm->qryMasterEntry_->isEditing());
    saveWith(QStringLiteral("Sales"), QStringLiteral("select * from SALESHEADER"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // One more than at the start: the cancelled dialog and the refused save added nothing.
    EXPECT_EQ(count(QStringLiteral("1=1")), before + 1);
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME = 'Open Orders' and OUTPUTTYPENAME = 'Inquiry' and OUTPUTFILENAME = 'Open Orders'")), 1);
}

// A changed master query of an inquiry drops the user's saved layout of
// its list, not the one of its lines.
TEST_F(CreatorScreenTest, AChangedInquiryQueryDropsTheLayoutOfItsList)
{
    // The title is the same as the name because the stored keys begin with "Open_Orders".
    addOutput(QStringLiteral("Open Orders"), 4, QStringLiteral("Company"), QStringLiteral("Open Orders"));
    for (const char *key : {"Open_OrdersInqListGridDBView", "Open_OrdersLinesGridDBViewDetail"})
        exec(QStringLiteral("insert into GRIDLAYOUTS (USERNAME, LAYOUTKEY, GRIDLAYOUT) values ('CLERK', :K, 'x')"),
             {{QStringLiteral("K"), QString::fromLatin1(key)}});
    ASSERT_TRUE(open());
    frm->pcMaster->setCurrentWidget(frm->tsDetail);
    frm->qryMasterEntry_->edit();
    // Only the condition of the query differs, and the columns are the same, yet that is enough to
    // drop the layout of the list. The layout goes with the save, so the state is checked before
    // the table is read.
    saveWith(QStringLiteral("Sales"), QStringLiteral("select * from SALESHEADER where STATUS = 'Open'"));
    ASSERT_FALSE(frm->qryMasterEntry_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select list(LAYOUTKEY) from GRIDLAYOUTS where USERNAME = 'CLERK'")).toString(),
              QStringLiteral("Open_OrdersLinesGridDBViewDetail"));
}

// "Import All" with both questions answered Yes deletes and imports as one:
// a row of the file the database refuses leaves every earlier definition
// and none of the file's.
TEST_F(CreatorScreenTest, ImportAllIsUndoneWholeByARefusedRow)
{
    // "Import All" is shown in the maker's installation only.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerInstallation"),
                         QStringLiteral("1"));
    addOutput(QStringLiteral("Kept One"), 0, QStringLiteral("System"));
    addOutput(QStringLiteral("Kept Two"), 4, QStringLiteral("Company"));
    const int before = count(QStringLiteral("1=1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.dat"));
    // The row that will be refused comes last, so the old definitions are deleted and two new ones
    // added before the failure.
    SaveDefinitionFile(path,
                       {definition(QStringLiteral("New One"), 0, QStringLiteral("System")),
                        definition(QStringLiteral("New Two"), 1, QStringLiteral("System")),
                        definition(QStringLiteral("New Three"), 1, QStringLiteral("Global"))},
                       false);
    QStringList asked;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    ASSERT_TRUE(open());
    ASSERT_TRUE(frm->btnImportAll->isVisible());
    answerFile(path);
    QTest::mouseClick(frm->btnImportAll, Qt::LeftButton);
    // Two questions and the error are the least there can be. The questions are checked from the
    // front and the error from the back, so another message in between would not break the test.
    ASSERT_GE(asked.size(), 3) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked.at(0), QStringLiteral("Delete existing records first, otherwise records will append"));
    EXPECT_EQ(asked.at(1), QStringLiteral("Last chance, Are you sure?"));
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("Row 3 of the file could not be imported: ")))
        << asked.last().toStdString();
    // The total alone could hold by chance, with old rows lost and new ones added, so the old and
    // the new names are counted separately as well.
    EXPECT_EQ(count(QStringLiteral("1=1")), before);
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME in ('Kept One', 'Kept Two')")), 2);
    EXPECT_EQ(count(QStringLiteral("OUTPUTNAME starting with 'New '")), 0);
    // The list has to be open again after the failure, or the window would be left without its
    // rows.
    EXPECT_TRUE(frm->qryMaster_->isActive());
}
