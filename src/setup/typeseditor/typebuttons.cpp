/*
 * Handles the button editors of a row. The handlers ask for a value through the functions in
 * TypesEditorPrompts and, when the answer is not empty, put the record in edit state and set the
 * field. TypeButtonClick chooses the dialog by type number and field, LookupButtonClick is given
 * its lookup number, and ComputerButtonClick asks for a computer name. The prompts are one object
 * shared by the whole program, while TypeButtonState belongs to the caller and carries the general
 * file filter from one click to the next.
 */
#include "setup/typeseditor/typebuttons.h"
#include "common/lookupeditors.h"

#include "common/datasetops.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QFileDialog>

namespace setup {

namespace {

const QString kRichTextFilter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*");
const QString kSpreadsheetFilter = QStringLiteral("Microsoft Excel 97 and later|*.xls|All Files (*.*)|*.*");
const QString kCertificateFilter =
    QStringLiteral("Certificate File (*.cer)|*.cer|Certificate File (*.crt)|*.crt|All Files (*.*)|*.*");
const QString kKeyFileFilter = QStringLiteral("Key File (*.pem)|*.pem|Key File (*.key)|*.key|All Files (*.*)|*.*");
const QString kAboutFileFilter = QStringLiteral("About File (*.dat)|*.dat|All Files (*.*)|*.*");
const QString kGraphicalFilter = QStringLiteral("Tarvane Graphical File (*.dat)|*.dat|All Files (*.*)|*.*");

// "Text|*.txt|All|*.*" as the file dialog writes its filters.
QString dialogFilter(const QString &filter)
{
    // Texts and patterns alternate, so the loop steps by two and a last text without a pattern is
    // dropped. "Text|*.txt|All|*.*" gives "Text (*.txt);;All (*.*)". Qt separates the patterns of
    // one filter by blanks, so "*.jpg;*.png" becomes "*.jpg *.png".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts.at(i) + QStringLiteral(" (") + QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

TypesEditorPrompts defaultPrompts()
{
    TypesEditorPrompts p;
    // The default extension has no effect in this prompt; only the filter reaches the dialog.
    p.PromptFile = [](const QString &filter, const QString &) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), dialogFilter(filter));
    };
    p.PromptFolder = [] { return QFileDialog::getExistingDirectory(QApplication::activeWindow()); };
    p.PromptComputer = [] { return common::PromptComputerName(); };
    // The pick list of the lookup catalogue; a list that depends on a
    // parent value is opened on the row's value, even a blank one.
    p.PickLookup = [](int number, const QString &start, const QString &parameter) {
        // Number 1040 without a parameter goes to GetLookupValue, 3001 without one still to
        // GetLookupValueWithParam.
        return number >= 3000 || !parameter.isEmpty() ? common::GetLookupValueWithParam(number, parameter, start)
                                                       : common::GetLookupValue(number, start);
    };
    return p;
}

// Writes the value into the field, putting the record in edit first.
void writeValue(db::DataSet &record, const QString &field, const QString &value)
{
    common::EnsureDataSetEditing(record);
    record.fieldByName(field).setValue(value);
}

void pickFile(db::DataSet &record, const QString &field, const QString &filter, const QString &defaultExt)
{
    // A prompt may be left unset; calling an empty std::function would throw, so the click does
    // nothing instead.
    if (!typesEditorPrompts().PromptFile)
        return;
    const QString file = typesEditorPrompts().PromptFile(filter, defaultExt);
    if (!file.isEmpty())
        writeValue(record, field, file);
}

QString pickLookup(int number, const QString &start, const QString &parameter = QString())
{
    // A notation whose lookup number is missing or unreadable is parsed as 0 and so opens no list.
    if (!typesEditorPrompts().PickLookup || number <= 0)
        return QString();
    // Trimming turns an answer of blanks into an empty string, which the callers take as
    // cancelled, so blanks never overwrite the field.
    return typesEditorPrompts().PickLookup(number, start, parameter).trimmed();
}

// A lookup chosen by the value of another field of the row.
struct LookupChoice {
    const char *value;
    int lookup;
};

// Compares the row's kind field with the choices, ignoring case, and opens the matching lookup on
// the field's present value. With "job type" in DEFAULTYPE, the DEFAULTVALUE button opens lookup
// 1049. A blank or unlisted kind leaves the lookup at 0 and nothing happens.
void pickByKind(db::DataSet &record, const QString &field, const QString &kindField,
                std::initializer_list<LookupChoice> choices)
{
    const QString kind = record.fieldByName(kindField).asString();
    int lookup = 0;
    for (const LookupChoice &c : choices)
        if (kind.compare(QLatin1String(c.value), Qt::CaseInsensitive) == 0)
            lookup = c.lookup;
    if (lookup == 0)
        return;
    // The row goes into edit only for a pick: a cancelled one leaves it as
    // it was.
    const QString pick = pickLookup(lookup, record.fieldByName(field).asString());
    if (pick.isEmpty())
        return;
    common::EnsureDataSetEditing(record);
    record.fieldByName(field).setValue(pick);
}

bool is(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

TypesEditorPrompts &typesEditorPrompts()
{
    // Built on first use and handed out by reference, so a replaced function stays in force for
    // later clicks until it is set again.
    static TypesEditorPrompts prompts = defaultPrompts();
    return prompts;
}

// An unlisted type, or a listed type on a field it does not name, writes nothing. Types 194 and
// 1013 do not look at FieldName and write to fixed fields.
void TypeButtonClick(int TypeNumber, const QString &FieldName, db::DataSet &Record, TypeButtonState &State)
{
    const QString &f = FieldName;
    switch (TypeNumber) {
    case 25:
        // Uses whatever filter an earlier click left in State, or All Files when none has set it.
        if (is(f, "CUSTOMLINKPATH"))
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        break;
    case 75:
    case 76:
        if (is(f, "RTFFILEPATH")) {
            // Stored in State as well as used, because types 25 and 191 read the filter from
            // there.
            State.GeneralFilter = kRichTextFilter;
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        }
        break;
    case 87:
    case 117:
    case 1001:
    case 1002:
    case 1003:
    case 1005:
        // The graphical filter is passed directly, so State keeps its general filter.
        if (is(f, "TOUCHPADFILENAME"))
            pickFile(Record, f, kGraphicalFilter, QStringLiteral("dat"));
        break;
    case 140:
        // Set before the field is checked, so a click on another field of type 140 also changes
        // the filter for later buttons.
        State.GeneralFilter = kSpreadsheetFilter;
        if (is(f, "FORMFILENAME"))
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        break;
    case 191:
        if (is(f, "TILEACTION"))
            pickFile(Record, f, State.GeneralFilter, QString());
        break;
    case 162:
        if (is(f, "DEFAULTVALUE"))
            pickByKind(Record, f, QStringLiteral("DEFAULTYPE"),
                       {{"Customer", 1015}, {"Job Type", 1049}, {"Task Name", 1118}, {"Step Name", 1119}});
        break;
    case 163:
        if (is(f, "CAPTIONFIELDNAME"))
            pickByKind(Record, f, QStringLiteral("ASSIGNMENTTYPE"),
                       {{"Job", 1211}, {"Assembly", 1212}, {"Delivery", 1213}, {"Ticket Action", 1214}, {"Assets", 1253}});
        break;
    case 164:
        if (is(f, "RESOURCENAME"))
            pickByKind(Record, f, QStringLiteral("RESOURCETYPE"), {{"Employee", 1040}, {"Asset", 1052}});
        break;
    case 166:
        // CHANGEOVERBY decides for both fields, so the from and to codes are picked from the same
        // lookup.
        if (is(f, "FROMITEMCODE") || is(f, "TOITEMCODE"))
            pickByKind(Record, f, QStringLiteral("CHANGEOVERBY"), {{"Item Code", 1004}, {"Setup Group", 1220}});
        break;
    case 194: {
        const QString pick = pickLookup(1263, QString());
        if (pick.isEmpty())
            break;
        common::EnsureDataSetEditing(Record);
        // Only the part before the first semicolon is the key: "12;Front" stores "12" in LAYOUTID.
        // OUTPUTNAME is then read by that same key, which keeps the two fields in step.
        const QString layoutId = pick.section(QLatin1Char(';'), 0, 0);
        Record.fieldByName(QStringLiteral("LAYOUTID")).setValue(layoutId);
        Record.fieldByName(QStringLiteral("OUTPUTNAME"))
            .setValue(core::GetFieldValueByKey(QStringLiteral("OUTPUTMASTERLAYOUTS"), QStringLiteral("OUTPUTNAME"),
                                                 layoutId, QStringLiteral("LAYOUTID")));
        break;
    }
    case 1000:
        if (is(f, "PLANTVIEWFILENAME"))
            pickFile(Record, f, kGraphicalFilter, QStringLiteral("dat"));
        break;
    case 1012:
        if (is(f, "SSLCERTIFICATEFILENAME")) {
            State.GeneralFilter = kCertificateFilter;
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        } else if (is(f, "SSLKEYFILENAME")) {
            State.GeneralFilter = kKeyFileFilter;
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        }
        break;
    case 1013: {
        if (!typesEditorPrompts().PromptFolder)
            break;
        const QString folder = typesEditorPrompts().PromptFolder();
        if (!folder.isEmpty())
            writeValue(Record, QStringLiteral("FOLDERPATH"), folder);
        break;
    }
    case 1014:
        if (is(f, "ABOUTFILENAME")) {
            State.GeneralFilter = kAboutFileFilter;
            pickFile(Record, f, State.GeneralFilter, QStringLiteral("rtm"));
        }
        break;
    default:
        break;
    }
}

void LookupButtonClick(int LookupNumber, const QString &ButtonCaption, const QString &FieldName, db::DataSet &Record)
{
    QString parameter;
    // In "DS1;qryTypes_;FROMSITE;" section 2 is FROMSITE. The dataset name in section 1 is not
    // used, as the field is sought in Record. A field that Record lacks leaves the parameter
    // empty.
    if (ButtonCaption.startsWith(QLatin1String("DS1;"))) {
        const QString source = ButtonCaption.section(QLatin1Char(';'), 2, 2);
        if (db::Field *f = Record.findField(source))
            parameter = f->asString();
    }
    const QString pick = pickLookup(LookupNumber, Record.fieldByName(FieldName).asString(), parameter);
    if (!pick.isEmpty())
        writeValue(Record, FieldName, pick);
}

void ComputerButtonClick(const QString &FieldName, db::DataSet &Record)
{
    if (!typesEditorPrompts().PromptComputer)
        return;
    const QString name = typesEditorPrompts().PromptComputer();
    if (!name.isEmpty())
        writeValue(Record, FieldName, name);
}

} // namespace setup
