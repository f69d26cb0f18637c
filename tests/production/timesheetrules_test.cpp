// Time sheets without their screen: the hours of a line, the checks before
// a batch or a line is saved, the columns and cells a batch allows, which
// lines posting takes, the totals check, hours in a labour unit, the
// labour rules as read, the hours and totals the database keeps, and the
// interpretation of a batch, standard or custom.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/decimal.h"
#include "production/timesheetrules.h"

#include <QString>
#include <QStringList>

using namespace production;

namespace {

// An end earlier than its start is taken to be on the next day, so 22:00 to 06:00 gives 8 hours
// instead of minus 16. Equal times give 0, not a full day. The result is rounded to two decimals:
// 07:50 to 08:10 is 20 minutes, a third of an hour, and comes back as 0.33.
TEST(TimesheetHours, FromStartToEndAcrossMidnight)
{
    const struct {
        QTime start, end;
        double hours;
    } cases[] = {
        {QTime(8, 15), QTime(17, 30), 9.25},
        {QTime(22, 0), QTime(6, 0), 8},
        {QTime(23, 45), QTime(0, 15), 0.5},
        {QTime(7, 50), QTime(8, 10), 0.33},
        {QTime(9, 0), QTime(9, 0), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString() + " - " + c.end.toString().toStdString());
        // EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so an unrounded 0.3333
        // would fail against 0.33.
        EXPECT_DOUBLE_EQ(GetTimesheetLineHours(c.start, c.end), c.hours);
    }
}

// The entry style is checked before the selection, so a batch without a style gets the style
// message even when a selection is filled in. Blanks alone count as nothing entered for both. Job,
// Employee and Assembly each ask for their own kind of selection, while Non-Charge and Any pass
// without one.
TEST(TimesheetChecks, BatchNeedsTheSelectionOfItsEntryStyle)
{
    const struct {
        const char *style, *selection, *message;
    } cases[] = {
        {"", "J1001", "Please select make an Entries By selection"},
        {"   ", "", "Please select make an Entries By selection"},
        {"Job", "", "Please select a Job Order No"},
        {"Job", "  ", "Please select a Job Order No"},
        {"Employee", "", "Please select an Employee"},
        {"Assembly", "", "Please select an Assembly Order No"},
        {"Non-Charge", "", ""},
        {"Any", "", ""},
        {"Job", "J1001", ""},
        {"Employee", "Alex Field", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.style) + "/" + c.selection);
        // An empty expected message stands for a batch that may be saved. Qt compares a null
        // QString and an empty one as equal, so this doesn't tell the two apart.
        EXPECT_EQ(CheckTimesheetBatch(QLatin1String(c.style), QLatin1String(c.selection)), QLatin1String(c.message));
    }
}

// The posted check comes before the field checks: the Any row with every field blank still gets
// the message about the posted batch. What must be filled in then depends on the style. Job and
// Assembly need a task, Non-Charge and Any don't, and an Employee batch accepts a line with task,
// employee and code all blank.
TEST(TimesheetChecks, LineNeedsTaskEmployeeAndCodeByStyleAndNoPostedLine)
{
    const struct {
        const char *style;
        bool updatedLines, posting;
        const char *task, *employee, *code, *message;
    } cases[] = {
        {"Employee", true, false, "WORK", "Alex Field", "FITTING",
         "You cannot edit a Timesheet Batch that has been posted"},
        {"Any", true, false, "", "", "", "You cannot edit a Timesheet Batch that has been posted"},
        // posting itself marks the lines "Updated"
        {"Employee", true, true, "", "", "", ""},
        {"Employee", false, false, "", "", "", ""},
        {"Job", false, false, "", "Alex Field", "FITTING", "Please enter a Task Name"},
        {"Assembly", false, false, " ", "Alex Field", "FITTING", "Please enter a Task Name"},
        {"Job", false, false, "WORK", "", "FITTING", "Please enter an Employee Name"},
        {"Non-Charge", false, false, "", "", "FITTING", "Please enter an Employee Name"},
        {"Any", false, false, "", "Alex Field", "", "Please enter a Labour Code"},
        {"Non-Charge", false, false, "", "Alex Field", "FITTING", ""},
        {"Job", false, false, "WORK", "Alex Field", "FITTING", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.task + "/" + c.employee + "/" + c.code);
        // The struct is filled by position, and updatedLines and posting are neighbouring bools.
        // Swapping them would still compile, but would turn the refusal of a posted batch into the
        // exception made for posting.
        TimesheetLineToSave line{QLatin1String(c.style), c.updatedLines, c.posting,
                                 QLatin1String(c.task),  QLatin1String(c.employee), QLatin1String(c.code)};
        EXPECT_EQ(CheckTimesheetLine(line), QLatin1String(c.message));
    }
}

TEST(TimesheetLookups, BySelectionOrderTypeAndChargeStyle)
{
    // The result is the number of the lookup to open for the selection. Any has no selection to
    // look up and gives 0.
    EXPECT_EQ(EntrySelectionLookup(QStringLiteral("Employee")), 1040);
    EXPECT_EQ(EntrySelectionLookup(QStringLiteral("Job")), 1193);
    EXPECT_EQ(EntrySelectionLookup(QStringLiteral("Assembly")), 1115);
    EXPECT_EQ(EntrySelectionLookup(QStringLiteral("Non-Charge")), 1129);
    EXPECT_EQ(EntrySelectionLookup(QStringLiteral("Any")), 0);

    // A line without an order type still has a lookup of its own, 1075. Once the type is known,
    // the line uses the same number as a batch selection of that name, so a change to one of the
    // two functions usually concerns the other.
    EXPECT_EQ(LineReferenceLookup(QString()), 1075);
    EXPECT_EQ(LineReferenceLookup(QStringLiteral("Job")), 1193);
    EXPECT_EQ(LineReferenceLookup(QStringLiteral("Assembly")), 1115);
    EXPECT_EQ(LineReferenceLookup(QStringLiteral("Non-Charge")), 1129);

    EXPECT_EQ(ChargeCodeLookup(QStringLiteral("Contract")), 1067);
    EXPECT_EQ(ChargeCodeLookup(QStringLiteral("Warranty")), 1070);
    EXPECT_EQ(ChargeCodeLookup(QStringLiteral("Non-Charge")), 1129);
    // 0 means there is no charge code to choose. This agrees with the cell rules further down,
    // where a Chargeable line doesn't offer its charge code for editing but Contract and Warranty
    // lines do.
    EXPECT_EQ(ChargeCodeLookup(QStringLiteral("Chargeable")), 0);

    // The three texts caption the copy choices for an order type, and an empty text means the
    // choice doesn't exist for it. Assembly has no invoice choice, and Non-Charge has none of the
    // three.
    const TimesheetCopyTicks job = CopyTicksForOrderType(QStringLiteral("Job"));
    EXPECT_EQ(job.History, QStringLiteral("Copy to Job History Notes"));
    EXPECT_EQ(job.Line, QStringLiteral("Copy to Job Line Instructions"));
    EXPECT_EQ(job.Invoice, QStringLiteral("Copy to Invoice Line Instructions"));
    const TimesheetCopyTicks assembly = CopyTicksForOrderType(QStringLiteral("Assembly"));
    EXPECT_EQ(assembly.History, QStringLiteral("Copy to Assembly History Notes"));
    EXPECT_EQ(assembly.Line, QStringLiteral("Copy to Assembly Line Instructions"));
    EXPECT_TRUE(assembly.Invoice.isEmpty());
    const TimesheetCopyTicks nonCharge = CopyTicksForOrderType(QStringLiteral("Non-Charge"));
    EXPECT_TRUE(nonCharge.History.isEmpty() && nonCharge.Line.isEmpty() && nonCharge.Invoice.isEmpty());
    // Assembly orders are made up of steps and jobs of tasks, so the same failed entry is worded
    // differently by order type.
    EXPECT_EQ(UnknownTaskOrStepMessage(QStringLiteral("Assembly")), QStringLiteral("Sorry - This Step Name does not exist"));
    EXPECT_EQ(UnknownTaskOrStepMessage(QStringLiteral("Job")), QStringLiteral("Sorry - This Task Name does not exist"));
}

// The columns as one word per shown column, in a fixed order.
QString shown(const TimesheetColumns &c)
{
    QStringList out;
    // The order of these pairs is the order of the words in the expected strings below. A new
    // column needs a pair here, or the tests won't notice whether it is shown.
    const std::pair<bool, const char *> all[] = {
        {c.OrderType, "type"},        {c.Reference, "ref"},        {c.Employee, "emp"},
        {c.TaskOrStep, "task"},       {c.LabourCode, "code"},      {c.ChargeStyle, "style"},
        {c.ChargeCode, "charge"},     {c.Times, "times"},          {c.BreakHours, "break"},
        {c.Interpreted, "interpreted"}};
    for (const auto &[on, name] : all)
        if (on)
            out << QLatin1String(name);
    return out.join(QLatin1Char(' '));
}

// A column is left out where the batch already settles its value: an Employee batch hides the
// employee, a Job batch hides order type and reference. Any shows them all. The last two rows
// separate the switches: entering times adds only the times columns, while break hours and the
// interpreted mark come with interpretation.
TEST(TimesheetColumns, ShownByEntryStyleTimesAndInterpretation)
{
    const struct {
        const char *style;
        bool times, interpretation;
        const char *columns;
    } cases[] = {
        {"Employee", false, false, "type ref task code style charge"},
        {"Job", false, false, "emp task code style charge"},
        {"Assembly", false, false, "emp task code"},
        {"Non-Charge", false, false, "emp code"},
        {"Any", false, false, "type ref emp task code style charge"},
        {"Any", true, true, "type ref emp task code style charge times break interpreted"},
        {"Job", true, false, "emp task code style charge times"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(shown(TimesheetColumnsFor(QLatin1String(c.style), c.times, c.interpretation)),
                  QLatin1String(c.columns));
    }
}

// Each row gives one line's state and the cells it leaves open. Break hours open only on
// interpreted lines, and hours are closed in the row where they come from times. The charge code
// opens for Contract, Warranty and Non-Charge styles, but not on an assembly line of an Employee
// or Assembly batch. A batch with status Updated has no open cell, whatever its line says.
TEST(TimesheetCells, EditableByBatchStatusStyleAndLine)
{
    // hours, break, task, charge style, charge code
    const struct {
        const char *status, *style;
        bool times;
        const char *orderType;
        bool interpreted;
        const char *chargeStyle, *editable;
    } cases[] = {
        {"InProgress", "Employee", false, "Job", false, "Chargeable", "hours task style"},
        {"InProgress", "Employee", false, "Assembly", false, "Chargeable", "hours task"},
        {"InProgress", "Employee", false, "Non-Charge", false, "Chargeable", "hours"},
        {"InProgress", "Employee", false, "Job", false, "Contract", "hours task style charge"},
        {"InProgress", "Employee", false, "Assembly", false, "Contract", "hours task"},
        {"InProgress", "Job", true, "Job", true, "Warranty", "break task style charge"},
        {"InProgress", "Job", false, "Job", false, "", "hours task style"},
        {"InProgress", "Assembly", false, "Assembly", false, "Contract", "hours task"},
        {"InProgress", "Any", false, "Non-Charge", false, "Non-Charge", "hours task style charge"},
        {"InProgress", "Non-Charge", false, "Non-Charge", true, "Non-Charge", "hours break"},
        {"Updated", "Any", false, "Job", true, "Contract", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.style + " " + c.orderType + " " + c.chargeStyle);
        // Filled by position: batch status, entry style, times, then the line's order type,
        // interpreted mark and charge style. The entry style and the order type can differ, as in
        // an Employee batch holding a Job line, and the rules look at both.
        const TimesheetCellState cell{QLatin1String(c.status), QLatin1String(c.style), c.times,
                                      QLatin1String(c.orderType), c.interpreted, QLatin1String(c.chargeStyle)};
        QStringList out;
        // The five questions are asked in the word order of the expected strings, because the
        // joined text is compared as a whole.
        if (CanEditHours(cell))
            out << QStringLiteral("hours");
        if (CanEditBreakHours(cell))
            out << QStringLiteral("break");
        if (CanEditTaskOrStep(cell))
            out << QStringLiteral("task");
        if (CanEditChargeStyle(cell))
            out << QStringLiteral("style");
        if (CanEditChargeCode(cell))
            out << QStringLiteral("charge");
        EXPECT_EQ(out.join(QLatin1Char(' ')), QLatin1String(c.editable));
    }
}

// A line is due when it has actual hours, isn't already marked Updated, and its interpreted mark
// agrees with the interpretation setting. Without that last condition a recorded line and the
// interpreted line made from it would both be posted, counting the same work twice.
TEST(TimesheetPosting, LinesDueAndTheTotalsCheck)
{
    const struct {
        double actual;
        bool interpreted, interpretation;
        const char *status;
        bool due;
    } lines[] = {
        {8, false, false, "", true},
        {0, false, false, "", false},
        {8, false, false, "Updated", false},
        // with interpretation on only interpreted lines are posted, with it
        // off only the others
        {8, false, true, "", false},
        {7.5, true, true, "", true},
        {7.5, true, false, "", false},
    };
    for (const auto &l : lines) {
        SCOPED_TRACE(std::to_string(l.actual) + (l.interpreted ? " interpreted" : "") + " " + l.status);
        EXPECT_EQ(IsTimesheetLineDue(l.actual, l.interpreted, l.interpretation, QLatin1String(l.status)), l.due);
    }

    // The arguments are interpreted hours, break hours and total hours. 7.5 + 0.5 is 8.0 and
    // misses 8.5, while 8.0 + 0.5 meets it.
    EXPECT_FALSE(TimesheetTotalsMatch(7.5, 0.5, 8.5));
    EXPECT_TRUE(TimesheetTotalsMatch(8.0, 0.5, 8.5));
    // The comparison allows for small rounding differences: being 0.000004 over is accepted, being
    // 0.0001 over is not. An exact comparison of doubles could refuse a batch whose hours do add
    // up.
    EXPECT_TRUE(TimesheetTotalsMatch(8.000004, 0.5, 8.5));
    EXPECT_FALSE(TimesheetTotalsMatch(8.0001, 0.5, 8.5));
    EXPECT_EQ(kTimesheetTotalsMismatch,
              QStringLiteral("The Interpreted Hours plus Break Hours are required to match the Total Hours for the "
                             "Batch"));
}

TEST(TimesheetPosting, OrdersThatTakeNoActualsAreListedInTheWarning)
{
    // Entries are built one order at a time and simply joined. Non-Charge contributes an empty
    // text, as it has no order whose status could stop posting, so WORKSHOP is missing from the
    // result.
    const QString entries = ClosedOrderEntry(QStringLiteral("Job"), QStringLiteral("J9"))
                            + ClosedOrderEntry(QStringLiteral("Non-Charge"), QStringLiteral("WORKSHOP"))
                            + ClosedOrderEntry(QStringLiteral("Assembly"), QStringLiteral("AO7"));
    // Each entry brings its own closing carriage return, so the caller adds no separator between
    // entries or after the last.
    EXPECT_EQ(entries, QStringLiteral("Job Order: J9\rAssembly Order: AO7\r"));
    EXPECT_EQ(ClosedOrdersWarning(entries), QStringLiteral("The following orders statuses are neither Open or "
                                                          "InProgress so posting cannot continue\rJob Order: J9\r"
                                                          "Assembly Order: AO7\r"));
    // No entries give no warning, not the heading alone, so an empty result can be read as nothing
    // standing in the way of posting.
    EXPECT_TRUE(ClosedOrdersWarning(QString()).isEmpty());
}

// Text flags are trimmed and compared without regard to case, but only 1, true and yes count: Y
// and 2 are unset. Number flags are set by a value other than zero, even 0.5. A null is unset in
// both.
TEST(TimesheetRuleFlags, TextAndNumberFlags)
{
    for (const char *set : {"1", "True", "true", "YES", " yes "})
        EXPECT_TRUE(RuleTextIsSet(QString::fromLatin1(set))) << set;
    for (const char *unset : {"", "0", "No", "False", "Y", "2"})
        EXPECT_FALSE(RuleTextIsSet(QString::fromLatin1(unset))) << unset;
    EXPECT_FALSE(RuleTextIsSet(QVariant()));
    EXPECT_TRUE(RuleNumberIsSet(1));
    EXPECT_TRUE(RuleNumberIsSet(0.5));
    EXPECT_FALSE(RuleNumberIsSet(0));
    EXPECT_FALSE(RuleNumberIsSet(QVariant()));
}

// The fixture writes batches and lines with plain SQL and reads them back the same way. The actual
// hours and totals checked after such a write are therefore the ones the database worked out, not
// values computed in C++.
class TimesheetDatabaseTest : public documentstest::DocumentsTest {
protected:
    void batch(int BatchNo)
    {
        // No totals are given here, so whatever totals() reads later comes from the batch's lines.
        exec(QStringLiteral("insert into TIMESHEETS (TIMESHEETBATCHNO, ENTRYSTYLE, ENTRYSELECTION, "
                            "TIMESHEETBATCHDATE) values (:B, 'Employee', 'Alex Field', '2026-12-14')"),
             {{QStringLiteral("B"), BatchNo}});
    }
    // A line of the batch on J1001; its key.
    qlonglong line(int BatchNo, const QString &Hours, const QVariant &Break = {}, int Interpreted = 0,
                   const QVariant &Actual = {}, const QString &Status = QString())
    {
        // keys from the generator, so that the lines interpretation adds
        // come after them
        const qlonglong id =
            committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE")).toLongLong();
        // Hours and breaks are bound as text, so 9.25 reaches the database without passing through
        // a double. A default QVariant is bound as null, which matters for ACTUALHOURS: null
        // leaves the database to fill it in, while a value on an interpreted line is kept.
        // LINESTYLE and INTERPRETEDSOURCEID are left unset for the interpretation to write.
        exec(QStringLiteral("insert into TIMESHEETLINES (SYSUNIQUEID, TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, "
                            "REFERENCENUMBER, EMPLOYEENAME, TASKORSTEPNAME, LABOURCODE, HOURSWORKED, BREAKHOURS, "
                            "ACTUALHOURS, INTERPRETED, LINESTATUS, RECORDEDNOTES) values (:ID, :B, '2026-12-14', "
                            "'Job', 'J1001', 'Alex Field', 'WORK', 'FITTING', :H, :BR, :A, :I, :S, 'Fitted the pump')"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("B"), BatchNo},
              {QStringLiteral("H"), Hours},
              {QStringLiteral("BR"), Break},
              {QStringLiteral("A"), Actual},
              {QStringLiteral("I"), Interpreted},
              {QStringLiteral("S"), Status.isEmpty() ? QVariant() : QVariant(Status)}});
        // The key was drawn before the insert, so it can be handed back without searching for the
        // new row.
        return id;
    }
    // Total, interpreted and break hours of the batch, two decimals.
    QString totals(int BatchNo) const
    {
        // In SQL, joining a null with || makes the whole text null. A missing total would
        // therefore come back as an empty string and fail the comparison, not pass as 0.00.
        return committed(QStringLiteral("select cast(TIMESHEETTOTALHOURS as numeric(18,2)) || '|' || "
                                        "cast(TOTALINTERPRETEDHOURS as numeric(18,2)) || '|' || "
                                        "cast(TOTALBREAKHOURS as numeric(18,2)) from TIMESHEETS where "
                                        "TIMESHEETBATCHNO = :B"),
                         {{QStringLiteral("B"), BatchNo}})
            .toString();
    }
    QString actual(qlonglong Line) const
    {
        return committed(QStringLiteral("select cast(ACTUALHOURS as numeric(18,2)) from TIMESHEETLINES where "
                                        "SYSUNIQUEID = :ID"),
                         {{QStringLiteral("ID"), Line}})
            .toString();
    }
    // The batch's lines: hours, break, actual, interpreted, source line
    // (its place among the lines, 0 for none), style; in key order.
    QString linesOf(int BatchNo) const
    {
        // Keys differ from run to run, so the source is shown as a place: the number of the
        // batch's lines with a key up to INTERPRETEDSOURCEID. With keys 41, 42 and 43 a source of
        // 42 gives 2. A null source matches no line and gives 0. The line status comes last in
        // each entry. Hours and actual hours have no substitute for null, and LIST would skip such
        // a line altogether.
        return committed(
                   QStringLiteral(
                       "select list(R, ' / ') from (select cast(L.HOURSWORKED as numeric(18,2)) || ' ' || "
                       "coalesce(cast(L.BREAKHOURS as numeric(18,2)), '-') || ' ' || "
                       "cast(L.ACTUALHOURS as numeric(18,2)) || ' ' || coalesce(L.INTERPRETED, 0) || ' ' || "
                       "coalesce((select count(*) from TIMESHEETLINES S where S.TIMESHEETBATCHNO = L.TIMESHEETBATCHNO "
                       "and S.SYSUNIQUEID <= L.INTERPRETEDSOURCEID), 0) || ' ' || coalesce(L.LINESTYLE, '-') || "
                       "' ' || coalesce(L.LINESTATUS, '-') R from TIMESHEETLINES L where L.TIMESHEETBATCHNO = :B "
                       "order by L.SYSUNIQUEID)"),
                   {{QStringLiteral("B"), BatchNo}})
            .toString();
    }
    QString refusal(int BatchNo, const QString &Style, const QString &Name)
    {
        // Only a RecordRefused is turned into text. Other exceptions leave the method and fail the
        // test, so a database error can't pass for a refusal.
        try {
            InterpretTimesheetBatch(BatchNo, Style, Name);
        } catch (const core::RecordRefused &e) {
            return e.text();
        }
        // This says only that nothing was refused. The bool that InterpretTimesheetBatch returns
        // is dropped, so a style that runs nothing would give the same text.
        return QStringLiteral("<ran>");
    }
};

// The hours are divided by TIMEPERHOUR: 7.5 hours at 0.5 an hour make 15 units. They stay 7.5 when
// the unit isn't a time unit even though it has a factor, when the factor is 0 and can't be
// divided by, and when the unit is unknown.
TEST_F(TimesheetDatabaseTest, HoursInTheLabourUnit)
{
    rows({QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values ('HALFHR', 1, 0.5)"),
          QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values ('VISIT', 0, 0.5)"),
          QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values ('ZEROHR', 1, 0)")});
    const db::Decimal hours = db::Decimal::fromDouble(7.5);
    const struct {
        const char *unit;
        double qty;
    } cases[] = {{"HALFHR", 15}, {"VISIT", 7.5}, {"ZEROHR", 7.5}, {"NOSUCHUNIT", 7.5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(items::ConvertHoursToUnit(QLatin1String(c.unit), hours).toDouble(), c.qty) << c.unit;
}

// Recorded lines feed the first total, interpreted lines the second, and their breaks the third.
// The steps build on one another, so each expected total includes the changes before it.
TEST_F(TimesheetDatabaseTest, ActualHoursAndBatchTotalsFollowTheLines)
{
    batch(501);
    batch(502);
    const qlonglong day = line(501, QStringLiteral("9.25"));
    const qlonglong night = line(501, QStringLiteral("8"));
    EXPECT_EQ(actual(day), QStringLiteral("9.25"));
    EXPECT_EQ(actual(night), QStringLiteral("8.00"));
    // 9.25 + 8 is 17.25. With no interpreted line yet, the other two totals are 0.00, not null.
    EXPECT_EQ(totals(501), QStringLiteral("17.25|0.00|0.00"));

    // an interpreted line keeps the actual hours its interpretation wrote
    const qlonglong interpreted = line(501, QStringLiteral("8.5"), QStringLiteral("0.5"), 1, QStringLiteral("7.5"));
    // Hours less break would be 8.5 - 0.5 = 8.00. The values were chosen to disagree, so 7.50
    // shows that the written figure was kept.
    EXPECT_EQ(actual(interpreted), QStringLiteral("7.50"));
    EXPECT_EQ(totals(501), QStringLiteral("17.25|7.50|0.50"));
    // ... until its break changes without them
    exec(QStringLiteral("update TIMESHEETLINES set BREAKHOURS = 0.75 where SYSUNIQUEID = :ID"),
         {{QStringLiteral("ID"), interpreted}});
    // The update names only the break, so the actual hours are worked out anew as 8.5 - 0.75 =
    // 7.75, and the 7.50 is gone.
    EXPECT_EQ(actual(interpreted), QStringLiteral("7.75"));
    EXPECT_EQ(totals(501), QStringLiteral("17.25|7.75|0.75"));
    // an interpreted line without actual hours gets them
    const qlonglong unwritten = line(501, QStringLiteral("2"), QStringLiteral("0.25"), 1);
    EXPECT_EQ(actual(unwritten), QStringLiteral("1.75"));
    // Interpreted hours are 7.75 + 1.75 = 9.50 and breaks 0.75 + 0.25 = 1.00. The recorded total
    // stays 17.25, since interpreted lines don't count towards it.
    EXPECT_EQ(totals(501), QStringLiteral("17.25|9.50|1.00"));

    // a recorded line's hours changed, its actual hours written over, a
    // status posted: only what counts moves
    exec(QStringLiteral("update TIMESHEETLINES set HOURSWORKED = 10, ACTUALHOURS = 3 where SYSUNIQUEID = :ID"),
         {{QStringLiteral("ID"), day}});
    // For a recorded line the actual hours are the hours worked, so the 3 written in the same
    // update is replaced by 10.
    EXPECT_EQ(actual(day), QStringLiteral("10.00"));
    exec(QStringLiteral("update TIMESHEETLINES set LINESTATUS = 'Updated' where TIMESHEETBATCHNO = 501"));
    // 10 + 8 is 18.00. Marking the lines Updated leaves the totals alone: posted lines still
    // count.
    EXPECT_EQ(totals(501), QStringLiteral("18.00|9.50|1.00"));

    // a line moved to another batch, and one deleted
    exec(QStringLiteral("update TIMESHEETLINES set TIMESHEETBATCHNO = 502 where SYSUNIQUEID = :ID"),
         {{QStringLiteral("ID"), night}});
    // A move has to bring two batches up to date: 501 loses the 8 hours of the night line and 502
    // gains them.
    EXPECT_EQ(totals(501), QStringLiteral("10.00|9.50|1.00"));
    EXPECT_EQ(totals(502), QStringLiteral("8.00|0.00|0.00"));
    exec(QStringLiteral("delete from TIMESHEETLINES where SYSUNIQUEID = :ID"), {{QStringLiteral("ID"), interpreted}});
    // The deleted line takes its 7.75 hours and 0.75 break with it, leaving 1.75 and 0.25 from the
    // other interpreted line.
    EXPECT_EQ(totals(501), QStringLiteral("10.00|1.75|0.25"));

    // the batch written back as read before its lines, with its notes
    // changed: the totals stay the lines'
    exec(QStringLiteral("update TIMESHEETS set TIMESHEETTOTALHOURS = 0, TOTALINTERPRETEDHOURS = null, "
                        "TOTALBREAKHOURS = 99, TIMESHEETNOTES = 'Checked' where TIMESHEETBATCHNO = 501"));
    // The totals can't be set from outside. The 0, null and 99 in the update give way to the sums
    // of the lines, so a batch saved with stale totals does no harm to them.
    EXPECT_EQ(totals(501), QStringLiteral("10.00|1.75|0.25"));
    // lines written before their batch, and a batch given another number
    line(503, QStringLiteral("6"));
    batch(503);
    // Inserting the batch picks up the 6 hours of the line that was already there under its
    // number.
    EXPECT_EQ(totals(503), QStringLiteral("6.00|0.00|0.00"));
    exec(QStringLiteral("update TIMESHEETS set TIMESHEETBATCHNO = 504 where TIMESHEETBATCHNO = 503"));
    // The line keeps batch number 503, so the renumbered batch has no lines and its totals drop to
    // zero. Renumbering a batch doesn't take its lines along.
    EXPECT_EQ(totals(504), QStringLiteral("0.00|0.00|0.00"));
}

// Each recorded line is marked Recorded and gets an interpreted copy that points back to it, with
// a break taken off the longer ones. Interpreted lines of an earlier run that aren't posted are
// removed first, which is what makes a second run repeatable.
TEST_F(TimesheetDatabaseTest, StandardInterpretationMakesOneLinePerRecordedLine)
{
    batch(601);
    line(601, QStringLiteral("9.25"));
    line(601, QStringLiteral("4"));
    line(601, QStringLiteral("5"));
    // an interpretation of before, replaced
    line(601, QStringLiteral("3"), QStringLiteral("1"), 1, QStringLiteral("2"));
    ASSERT_TRUE(InterpretTimesheetBatch(601, QStringLiteral("Standard Procedure"), QString()));
    const QString once = QStringLiteral("9.25 - 9.25 0 0 Recorded - / 4.00 - 4.00 0 0 Recorded - / "
                                        "5.00 - 5.00 0 0 Recorded - / 9.25 0.50 8.75 1 1 Interpreted - / "
                                        "4.00 0.00 4.00 1 2 Interpreted - / 5.00 0.00 5.00 1 3 Interpreted -");
    EXPECT_EQ(linesOf(601), once);
    // 8.75 + 4 + 5 is 17.75, and with the 0.50 break it comes to the recorded 18.25, the balance
    // that TimesheetTotalsMatch asks for.
    EXPECT_EQ(totals(601), QStringLiteral("18.25|17.75|0.50"));
    // linesOf doesn't show who did the work or on what, so this count confirms that employee,
    // order, task, labour code and notes were carried over to the three copies.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TIMESHEETLINES where TIMESHEETBATCHNO = 601 and "
                                       "INTERPRETED = 1 and EMPLOYEENAME = 'Alex Field' and REFERENCENUMBER = "
                                       "'J1001' and LABOURCODE = 'FITTING' and TASKORSTEPNAME = 'WORK' and "
                                       "RECORDEDNOTES = 'Fitted the pump'"))
                  .toInt(),
              3);

    // again: the same lines, not twice as many
    ASSERT_TRUE(InterpretTimesheetBatch(601, QStringLiteral("Standard Procedure"), QString()));
    EXPECT_EQ(linesOf(601), once);

    // a part-posted batch keeps its posted interpreted line and gets no
    // second one for its recorded line
    exec(QStringLiteral("update TIMESHEETLINES set LINESTATUS = 'Updated' where TIMESHEETBATCHNO = 601 and "
                        "INTERPRETED = 1 and HOURSWORKED = 9.25"));
    // A new recorded line gives the third run something to do besides leaving the posted line
    // alone.
    line(601, QStringLiteral("6"));
    ASSERT_TRUE(InterpretTimesheetBatch(601, QStringLiteral("Standard Procedure"), QString()));
    // The sum isn't cast to two decimals here, so it comes back with the four decimals of 8.7500.
    EXPECT_EQ(committed(QStringLiteral("select count(*) || '|' || sum(ACTUALHOURS) from TIMESHEETLINES where "
                                       "TIMESHEETBATCHNO = 601 and INTERPRETED = 1 and HOURSWORKED = 9.25"))
                  .toString(),
              QStringLiteral("1|8.7500"));
    // The new line adds 6 to the recorded hours and 5.50 to the interpreted ones, so 6 hours
    // already carry the 0.50 break that 5 hours don't: 17.75 + 5.50 = 23.25.
    EXPECT_EQ(totals(601), QStringLiteral("24.25|23.25|1.00"));
}

TEST_F(TimesheetDatabaseTest, LabourRulesReadByTheirScreenNames)
{
    TimesheetRules rules = LoadTimesheetRules();
    EXPECT_EQ(rules.DefaultEntryStyle, QStringLiteral("Employee"));
    // Reading the column itself shows that Employee stands in the table by now and isn't just a
    // fallback inside LoadTimesheetRules.
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTENTRYSTYLE from LABOURRULES")).toString(),
              QStringLiteral("Employee"));

    // The flags are written in different forms on purpose: a 2 for HOURSBYTIMEOFDAY and yes, TRUE
    // and No for the copy choices. They must come out as the flag rules tested above would read
    // them.
    rows({QStringLiteral("update LABOURRULES set DEFAULTENTRYSTYLE = 'Non-Charge', HOURSBYTIMEOFDAY = 2, "
                         "LABOURCODEUSED = 'Only Labour Codes from Task', TIMESHEETSINTERPRETED = 1, "
                         "TIMESHEETAPPROVALS = 1, TIMESHEETINTERPRETEDLOGIC = 'Standard', "
                         "INTERPRETEDCUSTOMPROCEDURENAME = 'MY_BREAKS', DEFAULTTIMESHEETLINETYPE = 'Assembly', "
                         "COPYTOHISTORYNOTES = 'yes', COPYTOORDERLINENOTES = 'TRUE', COPYTOINVOICELINENOTES = 'No'")});
    rules = LoadTimesheetRules();
    EXPECT_EQ(rules.DefaultEntryStyle, QStringLiteral("Non-Charge"));
    EXPECT_TRUE(rules.HoursByTimeOfDay);
    EXPECT_EQ(rules.LabourCodeUsed, QStringLiteral("Only Labour Codes from Task"));
    EXPECT_TRUE(rules.Interpreted);
    EXPECT_TRUE(rules.Approvals);
    // The stored Standard is read as Standard Procedure. InterpretTimesheetBatch runs on the
    // longer name and does nothing for plain Standard, so dropping this translation would silently
    // stop the interpretation.
    EXPECT_EQ(rules.InterpretedStyle, QStringLiteral("Standard Procedure"));
    EXPECT_EQ(rules.CustomInterpretedProcedure, QStringLiteral("MY_BREAKS"));
    EXPECT_EQ(rules.DefaultTimesheetType, QStringLiteral("Assembly"));
    EXPECT_TRUE(rules.CopyToHistory);
    EXPECT_TRUE(rules.CopyToLine);
    EXPECT_FALSE(rules.CopyToInvoiceLine);

    rows({QStringLiteral("update LABOURRULES set TIMESHEETINTERPRETEDLOGIC = 'Custom Procedure', HOURSBYTIMEOFDAY = 0")});
    // The rules are a copy taken when loaded, so a change to the table shows only after loading
    // again.
    rules = LoadTimesheetRules();
    EXPECT_EQ(rules.InterpretedStyle, QStringLiteral("Custom Procedure"));
    EXPECT_FALSE(rules.HoursByTimeOfDay);
    // The database itself refuses an entry style it doesn't know, so LoadTimesheetRules needn't
    // expect one such as Weekly.
    EXPECT_ANY_THROW(exec(QStringLiteral("update LABOURRULES set DEFAULTENTRYSTYLE = 'Weekly'")));
}

// A custom procedure runs only if its name matches an existing procedure whose single input is
// PASSEDTIMESHEETBATCHNO. Batch 702 stands by to show that nothing reaches beyond the batch asked
// for.
TEST_F(TimesheetDatabaseTest, CustomInterpretationRunsOnlyAProcedureOfTheBatch)
{
    exec(QStringLiteral("create procedure MY_BREAKS (PASSEDTIMESHEETBATCHNO integer) as begin "
                        "update TIMESHEETLINES set LINESTYLE = 'Custom' where TIMESHEETBATCHNO = "
                        ":PASSEDTIMESHEETBATCHNO; end"));
    // This one and TWO_INPUTS update without a where clause, so if either ran, the style would
    // change in both batches and the checks below would see it.
    exec(QStringLiteral("create procedure OTHER_INPUT (BATCHNO integer) as begin "
                        "update TIMESHEETLINES set LINESTYLE = 'Other'; end"));
    exec(QStringLiteral("create procedure TWO_INPUTS (PASSEDTIMESHEETBATCHNO integer, X integer) as begin "
                        "update TIMESHEETLINES set LINESTYLE = 'Two'; end"));
    batch(701);
    batch(702);
    line(701, QStringLiteral("9.25"));
    line(702, QStringLiteral("4"));
    const QString untouched = QStringLiteral("9.25 - 9.25 0 0 - -");

    const QString custom = QStringLiteral("Custom Procedure");
    // The names fail for different reasons: no such procedure, one input under another name, the
    // right input plus a second one, and texts with SQL around or after a name. The whole text is
    // looked up as a name, so MY_BREAKS followed by anything more isn't MY_BREAKS.
    const QStringList refused = {
        QStringLiteral("NO_SUCH_PROCEDURE"),
        QStringLiteral("OTHER_INPUT"),
        QStringLiteral("TWO_INPUTS"),
        QStringLiteral("MY_BREAKS(701); delete from TIMESHEETLINES; --"),
        QStringLiteral("MY_BREAKS\" (1); delete from TIMESHEETLINES; --"),
        QStringLiteral("x' or '1'='1"),
    };
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        // Every refusal has the same wording, even for OTHER_INPUT and TWO_INPUTS, which do exist
        // but don't have the input required. The name is repeated exactly as given.
        EXPECT_EQ(refusal(701, custom, name),
                  QStringLiteral("The interpretation procedure ") + name + QStringLiteral(" does not exist"));
        EXPECT_EQ(linesOf(701), untouched);
        EXPECT_EQ(linesOf(702), QStringLiteral("4.00 - 4.00 0 0 - -"));
    }

    // a procedure named as typed, in lower case, runs for this batch alone
    EXPECT_EQ(refusal(701, custom, QStringLiteral(" my_breaks ")), QStringLiteral("<ran>"));
    // The name was passed as my_breaks with blanks around it, so it is trimmed and matched in
    // upper case, the form in which the database keeps unquoted names. No interpreted line
    // appears, because a custom procedure replaces the standard steps entirely.
    EXPECT_EQ(linesOf(701), QStringLiteral("9.25 - 9.25 0 0 Custom -"));
    EXPECT_EQ(linesOf(702), QStringLiteral("4.00 - 4.00 0 0 - -"));

    // without a name the standard one; another style runs nothing
    ASSERT_TRUE(InterpretTimesheetBatch(702, custom, QString()));
    // With no procedure name the custom style falls back on the standard interpretation, and 4
    // hours give a copy without a break.
    EXPECT_EQ(linesOf(702), QStringLiteral("4.00 - 4.00 0 0 Recorded - / 4.00 0.00 4.00 1 1 Interpreted -"));
    // False means that no interpretation ran, which is different from a refusal: nothing is
    // thrown. A procedure name doesn't help when the style is missing.
    EXPECT_FALSE(InterpretTimesheetBatch(701, QString(), QStringLiteral("MY_BREAKS")));
    EXPECT_FALSE(InterpretTimesheetBatch(701, QStringLiteral("Standard"), QString()));
    // Neither of the two calls touched the batch, which still has the style the custom procedure
    // gave it.
    EXPECT_EQ(linesOf(701), QStringLiteral("9.25 - 9.25 0 0 Custom -"));
}

} // namespace
