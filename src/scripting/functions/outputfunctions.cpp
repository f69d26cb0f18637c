// Reports, output queues and data views for scripts: the outputs of
// OUTPUTMASTER run by name with condition values, requests put on the
// output queue for the queue workstation, output definitions imported from
// a file, and any statement's rows picked from or exported.
#include "scriptfunctions.h"
#include "scripting/host/dmscripter.h"

#include "common/frmsimpleinquiry.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/queue/outputqueue.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace scripting {

namespace {

enum ScriptOutputKind { okReport = 0, okAnalysis = 1, okChart = 2, okPivot = 3, okInquiry = 4, okEditView = 5 };

// The device a script may send a report to while a calling program runs
// it through the automation interface: nobody is at the screen to answer
// anything else.
constexpr int kUnattendedReportDevice = 3;

const QString kQueueAccLinkMode = QStringLiteral("Import and Export");
const QString kQueueMailbox = QStringLiteral("INBOX");

// The names of the output's stored criteria, upper case.
QSet<QString> criterionNames(int OutputType, const QString &OutputName)
{
    db::Database &database = core::companyDatabase();
    const QVariant stored = db::resolveBlob(db::selectValue(
        database,
        QStringLiteral("select first 1 SELECTIONCRITERIA from OUTPUTMASTER"
                       " where OUTPUTNAME = :OUTPUTNAME and OUTPUTTYPE = :OUTPUTTYPE"),
        {{QStringLiteral("OUTPUTNAME"), reporting::ParseOutputName(OutputName).Name},
         {QStringLiteral("OUTPUTTYPE"), OutputType}},
        core::companyReadTransaction()));
    QSet<QString> names;
    for (const QString &criterion : core::ParseCommaText(stored.toString()))
        names.insert(reporting::CriterionName(criterion).trimmed().toUpper());
    return names;
}

// The Name=Value lines whose name is one of the output's criteria. The
// others are dropped here rather than passed on: the runner pairs values
// with criteria by their place, so a line for no criterion before a real
// one would hand its value to the wrong criterion.
QString criteriaLinesOfOutput(int OutputType, const QString &OutputName, const QString &CondValues)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = CondValues.split(lineBreak, Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QString();
    const QSet<QString> names = criterionNames(OutputType, OutputName);
    QStringList kept;
    for (const QString &line : lines) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        if (!name.isEmpty() && names.contains(name))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

void runOutput(int OutputType, const QString &OutputName, int DeviceIndex, const QString &CondValues,
               const QString &EmailAddress = QString(), const QString &CCAddress = QString(),
               const QString &BCCAddress = QString(), bool InvoicePreview = true)
{
    reporting::RunOutputWithCriteria(OutputType, OutputName, DeviceIndex,
                                     criteriaLinesOfOutput(OutputType, OutputName, CondValues), EmailAddress,
                                     CCAddress, BCCAddress, InvoicePreview);
}

bool automationCall()
{
    return AutomationCallLeavesOut();
}

class ImportBusyCursor {
public:
    ImportBusyCursor()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~ImportBusyCursor()
    {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    ImportBusyCursor(const ImportBusyCursor &) = delete;
    ImportBusyCursor &operator=(const ImportBusyCursor &) = delete;

private:
    bool m_set = false;
};

// Adds the output definitions of the file (a definition file, or the
// memory table's stream of earlier builds) as one: a row the database
// refuses rolls every row back and stops the import with the row's number
// and the database's message. The keys and dates of the other company are
// not brought along; a field the table has no column for is left out; with
// stored layouts a layout the file brings is stored beside its definition.
void ImportOutputDefinitions(const QString &FileName)
{
    ImportBusyCursor busy;
    const db::VerTable tblCopy_ = reporting::LoadDefinitionFile(FileName);
    reporting::DefinitionImport how;
    how.WithLayouts = reporting::LayoutsInDatabase();
    reporting::ImportDefinitionRows(core::companyDatabase(), tblCopy_, how);
}

// One request for the queue workstation in every form the scripts write
// it: never over TLS alone, no SASL, the inbox, both link directions.
bool addToQueue(const QString &OutputName, const QString &OutputType, const QString &SelectionCriteria,
                const QString &Recipients, const QString &BCC, const QString &Host, const QString &From,
                const QString &Subject, const QString &Body, const QString &Attachments, const QString &CC,
                const QString &User, const QString &Password, int Port, bool SSL)
{
    return reporting::AddOutputQueueEntry(OutputName, OutputType, SelectionCriteria, Recipients, BCC, Host, From,
                                          Subject, Body, Attachments, CC, User, Password, Port, SSL,
                                          kQueueAccLinkMode, QString(), QString(), QString(), false, kQueueMailbox,
                                          false);
}

} // namespace

void AddOutputFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;

    // The runners leave the script's result unset.
    t.insert(QStringLiteral("TarvaneReport"), [](const QString &, Args &a) -> Value {
        const int device = int(intArg(a, 1));
        if (automationCall() && device != kUnattendedReportDevice)
            return Value();
        runOutput(okReport, textArg(a, 0), device, textArg(a, 2), textArg(a, 3), textArg(a, 4), textArg(a, 5),
                  a.size() > 6 ? boolArg(a, 6) : true);
        return Value();
    });
    t.insert(QStringLiteral("TarvaneReportAsHTML"), [](const QString &, Args &) -> Value { return Value(); });
    const QList<QPair<QString, int>> viewers{{QStringLiteral("TarvaneAnalysis"), okAnalysis},
                                             {QStringLiteral("TarvaneChart"), okChart},
                                             {QStringLiteral("TarvanePivot"), okPivot},
                                             {QStringLiteral("TarvaneInquiry"), okInquiry}};
    for (const auto &[name, kind] : viewers)
        t.insert(name, [kind = kind](const QString &, Args &a) -> Value {
            if (!automationCall())
                runOutput(kind, textArg(a, 0), 0, textArg(a, 1));
            return Value();
        });
    t.insert(QStringLiteral("TarvaneEditView"), [](const QString &, Args &a) -> Value {
        if (automationCall())
            return Value();
        // The data screen's copy has no ClosePrevious and leaves the
        // request as it stands.
        const ScriptHostContext *host = currentHostContext();
        if (!host || host->Kind != ScriptHostKind::DataScreen)
            core::run().CloseEditViewOnOpen = boolArg(a, 2);
        runOutput(okEditView, textArg(a, 0), 0, textArg(a, 1));
        return Value();
    });
    // The condition values are taken and not used.
    t.insert(QStringLiteral("ImportReportView"), [](const QString &, Args &a) -> Value {
        if (!automationCall())
            ImportOutputDefinitions(textArg(a, 0));
        return Value();
    });

    t.insert(QStringLiteral("TarvaneReportAddToEmailQueue"), [](const QString &, Args &a) -> Value {
        return addToQueue(textArg(a, 0), QStringLiteral("Email Report"), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                          textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7), QString(), textArg(a, 8),
                          textArg(a, 9), textArg(a, 10), int(intArg(a, 11)), boolArg(a, 12));
    });
    t.insert(QStringLiteral("TarvaneReportAddToPrintQueue"), [](const QString &, Args &a) -> Value {
        return addToQueue(textArg(a, 0), QStringLiteral("Print Report"), textArg(a, 1), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0,
                          false);
    });
    t.insert(QStringLiteral("TarvaneAddToEmailQueue"), [](const QString &, Args &a) -> Value {
        return addToQueue(QString(), QStringLiteral("Email"), QString(), textArg(a, 0), textArg(a, 7), textArg(a, 1),
                          textArg(a, 2), textArg(a, 3), textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 8),
                          textArg(a, 9), int(intArg(a, 10)), boolArg(a, 11));
    });
    t.insert(QStringLiteral("TarvaneAddToScriptQueue"), [](const QString &, Args &a) -> Value {
        return addToQueue(textArg(a, 0), QStringLiteral("Script"), QString(), QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0, false);
    });

    // The pick grid with its search box, never above other windows.
    t.insert(QStringLiteral("DisplayData"), [](const QString &, Args &a) -> Value {
        QString result;
        common::SelectFromSqlInquiry(textArg(a, 0), textArg(a, 1), textArg(a, 2), int(intArg(a, 3)),
                                     int(intArg(a, 4)), true, QString(), boolArg(a, 5), false, result);
        return result;
    });
    t.insert(QStringLiteral("ExportData"), [](const QString &, Args &a) -> Value {
        QString fileName;
        return common::ExportSqlData(textArg(a, 0), textArg(a, 1), fileName);
    });
}

} // namespace scripting
