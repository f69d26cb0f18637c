// Form workbooks filled for the field and read back when returned. A form
// marks its fields in the cells of its first sheet: "[Name]" with the value
// in the cell to its right, or a head row of "[Group]" "[Field1]" ... with
// one line per row below it until a blank row.
#include "scriptfunctions.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/report/workbook.h"
#include "platform/script/interpreter.h"

#include <QFileInfo>

namespace scripting {

// Named apart, so the unit's helpers meet no other family's.
namespace scriptform {

const QString kOk = QStringLiteral("OK");
const QString kNoSuchFile = QStringLiteral("No Such File");
const QString kNotValid = QStringLiteral("Not A valid spreadsheet file");

bool isMarker(const QString &Cell)
{
    return Cell.startsWith(QLatin1Char('['));
}

QString withoutBrackets(QString Text)
{
    Text.remove(QLatin1Char('['));
    Text.remove(QLatin1Char(']'));
    return Text;
}

// The first sheet as the markers are read from it: its used extent.
struct FormSheet {
    explicit FormSheet(report::WorkbookSheet &Sheet)
        : sheet(Sheet), rows(Sheet.rowCount()), columns(Sheet.columnCount())
    {
    }

    QString cell(int Row, int Column) const { return sheet.cellText(Row, Column); }

    bool isBlankRow(int Row) const
    {
        for (int c = 0; c < columns; ++c)
            if (!cell(Row, c).trimmed().isEmpty())
                return false;
        return true;
    }
    // A marked field whose value cell holds no marker of its own.
    bool isHeaderFieldRow(int Row) const
    {
        for (int c = 0; c < columns; ++c)
            if (isMarker(cell(Row, c)) && !cell(Row, c + 1).contains(QLatin1Char('[')))
                return true;
        return false;
    }
    // The column where a group's head starts (two markers side by side),
    // -1 when the row heads no group.
    int groupHeadColumn(int Row) const
    {
        for (int c = 0; c < columns; ++c)
            if (isMarker(cell(Row, c)) && isMarker(cell(Row, c + 1)))
                return c;
        return -1;
    }

    report::WorkbookSheet &sheet;
    const int rows;
    const int columns;
};

void loadForm(report::Workbook &Book, const QString &FileName)
{
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    if (!format.isEmpty())
        Book.setDateFormat(format);
    QString error;
    if (!Book.load(FileName, &error))
        throw std::runtime_error(error.toStdString());
}

// The first row of the statement, each column by name with its text.
QList<QPair<QString, QString>> firstRowValues(const QString &SQL, const QString &KeyValue)
{
    db::Database &database = core::companyDatabase();
    db::TransactionParams readOnly = db::TransactionParams::read();
    readOnly.readOnly = true;
    db::Transaction transaction(&database, readOnly);
    db::Query query(&database, SQL, &transaction);
    query.setParam(QStringLiteral("KEYFIELD"), KeyValue);
    query.execute();
    QList<QPair<QString, QString>> values;
    if (query.next())
        for (int i = 0; i < query.columnCount(); ++i)
            values.append({query.columns().at(i).name, db::variantText(db::resolveBlob(query.value(i)))});
    query.close();
    transaction.commit();
    return values;
}

QString PopulateSpreadSheetData(const QString &FileName, const QString &SQL, const QString &KeyValue)
{
    const QList<QPair<QString, QString>> values = firstRowValues(SQL, KeyValue);
    // Saving under no name could only fail after the walk; say so first.
    if (FileName.trimmed().isEmpty())
        throw script::RuntimeError(QStringLiteral("A spreadsheet file name is required"));
    if (!QFileInfo(FileName).isFile())
        return kNoSuchFile;
    report::Workbook book;
    try {
        loadForm(book, FileName);
    } catch (const std::exception &) {
        return kNotValid;
    }
    FormSheet form(book.sheet(0));
    bool inGroup = false;
    for (int r = 0; r < form.rows; ++r) {
        if (inGroup) {
            // A group's lines are what the field staff enter: left as they are.
            inGroup = !form.isBlankRow(r);
            continue;
        }
        if (form.groupHeadColumn(r) >= 0) {
            inGroup = true;
            continue;
        }
        if (!form.isHeaderFieldRow(r))
            continue;
        for (int c = 0; c < form.columns; ++c) {
            const QString cell = form.cell(r, c);
            if (!isMarker(cell))
                continue;
            const QString name = withoutBrackets(cell);
            for (const auto &value : values) {
                if (value.first.compare(name, Qt::CaseInsensitive) == 0) {
                    form.sheet.setCellText(r, c + 1, value.second);
                    break;
                }
            }
        }
    }
    QString error;
    if (!book.save(FileName, &error))
        throw script::RuntimeError(error);
    return kOk;
}

// The rows a returned form gives, each written on a transaction of its own
// so that a script failing later keeps what was read.
class IncomingWriter {
public:
    IncomingWriter(QString Employee, QString EmailID, QString FileName)
        : m_employee(std::move(Employee)), m_emailId(std::move(EmailID)), m_fileName(std::move(FileName))
    {
    }

    void insertHeaderField(const QString &Name, const QString &Value)
    {
        QVariantMap params = common();
        params.insert(QStringLiteral("HEADERORLINE"), QStringLiteral("H"));
        params.insert(QStringLiteral("FIELD1NAME"), Name);
        params.insert(QStringLiteral("FIELD1VALUE"), Value);
        insert(params);
    }

    // A group's rows as read, the head row first; each row's cells from the
    // group's start column on. The cells stay whole, so a value holding a
    // "|" or a line break keeps its place.
    void storeGroup(const std::vector<QStringList> &Rows)
    {
        if (Rows.empty())
            return;
        QStringList head;
        for (const QString &item : Rows.front()) {
            const QString name = withoutBrackets(item);
            if (!name.trimmed().isEmpty())
                head << name;
        }
        if (head.isEmpty())
            return;
        const qsizetype fields = head.size() - 1;
        for (size_t l = 1; l < Rows.size(); ++l) {
            const QStringList &items = Rows.at(l);
            QVariantMap params = common();
            params.insert(QStringLiteral("HEADERORLINE"), QStringLiteral("L"));
            params.insert(QStringLiteral("GROUPNAME"), head.first());
            for (qsizetype i = 1; i <= fields; ++i) {
                params.insert(QStringLiteral("FIELD%1NAME").arg(i), head.at(i));
                params.insert(QStringLiteral("FIELD%1VALUE").arg(i), items.at(i));
            }
            insert(params);
        }
    }

private:
    QVariantMap common() const
    {
        return {{QStringLiteral("EMPLOYEENAME"), m_employee},
                {QStringLiteral("EMAILID"), m_emailId},
                {QStringLiteral("FILENAME"), m_fileName}};
    }

    static void insert(const QVariantMap &Params)
    {
        const QStringList columns = Params.keys();
        const QString sql = QStringLiteral("insert into INCOMINGDATA (%1) values (:%2)")
                                .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :")));
        db::Database &database = core::companyDatabase();
        db::Transaction own(&database);
        own.start();
        try {
            db::Query query(&database, sql, &own);
            for (auto it = Params.begin(); it != Params.end(); ++it)
                query.setParam(it.key(), it.value());
            query.executeNonQuery();
        } catch (...) {
            own.rollback();
            throw;
        }
        own.commit();
    }

    const QString m_employee;
    const QString m_emailId;
    const QString m_fileName;
};

QString ProcessIncomingData(const QString &Employee, const QString &EmailID, const QString &AttachFileName)
{
    if (AttachFileName.trimmed().isEmpty())
        return kOk;
    if (!QFileInfo(AttachFileName).isFile())
        return kNoSuchFile;
    IncomingWriter writer(Employee, EmailID, AttachFileName);
    try {
        report::Workbook book;
        loadForm(book, AttachFileName);
        const FormSheet form(book.sheet(0));
        bool inGroup = false;
        int start = 0;
        std::vector<QStringList> group;
        for (int r = 0; r < form.rows; ++r) {
            if (inGroup && form.isBlankRow(r)) {
                inGroup = false;
                writer.storeGroup(group);
                group.clear();
            }
            const int head = inGroup ? -1 : form.groupHeadColumn(r);
            if (inGroup || head >= 0) {
                if (head >= 0)
                    start = head;
                QStringList cells;
                for (int c = start; c < form.columns; ++c)
                    cells << form.cell(r, c);
                group.push_back(cells);
                inGroup = true;
            } else if (form.isHeaderFieldRow(r)) {
                for (int c = 0; c < form.columns; ++c)
                    if (isMarker(form.cell(r, c)))
                        writer.insertHeaderField(withoutBrackets(form.cell(r, c)), form.cell(r, c + 1));
            }
        }
        // The row after the used area is blank, so a group running to the
        // last row ends there.
        if (inGroup)
            writer.storeGroup(group);
    } catch (const std::exception &) {
        return kNotValid;
    }
    return kOk;
}

} // namespace scriptform

void AddFormFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("PopulateSpreadSheetData"), [](const QString &, Args &a) -> Value {
        return scriptform::PopulateSpreadSheetData(textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
    t.insert(QStringLiteral("ProcessIncomingData"), [](const QString &, Args &a) -> Value {
        return scriptform::ProcessIncomingData(textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
}

} // namespace scripting
