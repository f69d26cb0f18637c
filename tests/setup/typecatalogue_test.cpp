// The type catalogue of the Types editor held against the written entries
// of its types (typeseditor/catalogue_expected.md, read by a parser of its own
// here), against the company database, and through the editor itself.

#include "setuptest.h"

#include "core/coresettings.h"
#include "common/screenprep.h"
#include "core/actioncatalogue.h"
#include "core/maindm.h"
#include "core/editrepository.h"
#include "core/systemsettings.h"
#include "../core/standins.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/verticalgrid.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/typeseditor/typecatalogue.h"
#include "setup/typeseditor/typecolumns.h"
#include "setup/typeseditor/typesecrets.h"
#include "core/companychoice.h"
#include "core/systemsettings.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <map>

namespace {

using setup::TfrmEditDefault;
using setup::TypeDefinition;

// --- the written entries --------------------------------------------------

struct WrittenColumn {
    QString caption; // "notvisible" for a hidden column
    QString editor;  // the editor the notation stands for; empty: none
};

struct WrittenEntry {
    int number = -1;
    QString title;
    QString table;
    QString listQuery;
    QStringList orderedBy;
    bool specialOrder = false; // ordered by a list of values in a stated order
    QString keyColumn;
    QString action, actionCaption, actionCategory;
    QStringList defaults;
    QList<WrittenColumn> columns;
    QString source; // the entry's own text, for messages
};

// Splits at the separator outside parentheses.
QStringList splitOutside(const QString &text, QChar separator)
{
    QStringList parts;
    int depth = 0;
    QString current;
    for (QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == separator && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QString editorOfNotation(const QString &notation)
{
    static const QRegularExpression dropDown(QStringLiteral("^drop-down `(\\w+)`$"));
    static const QRegularExpression lookup(QStringLiteral("^lookup (\\d+)(?:,.*| on `\\w+`)?$"));
    static const QRegularExpression button(QStringLiteral("^button `(\\w+)`, lookup (\\d+)(?: on `\\w+`)?$"));
    static const QRegularExpression images(QStringLiteral("^image list `(\\w+)`$"));
    QRegularExpressionMatch m;
    if ((m = dropDown.match(notation)).hasMatch())
        return QStringLiteral("Repositry;%1;0").arg(m.captured(1));
    if ((m = button.match(notation)).hasMatch())
        return QStringLiteral("Repositry;%1;1;%2").arg(m.captured(1), m.captured(2));
    if ((m = lookup.match(notation)).hasMatch())
        return QStringLiteral("Repositry;GridOneButtonLookup;1;%1").arg(m.captured(1));
    if ((m = images.match(notation)).hasMatch())
        return QStringLiteral("Repositry;%1;2").arg(m.captured(1));
    if (notation == QLatin1String("read-only"))
        return QStringLiteral("READONLY");
    return QString();
}

// One item of a column list: a caption with its bracketed editor, "hidden",
// or a count of hidden columns.
QList<WrittenColumn> columnsOfItem(const QString &item)
{
    static const QRegularExpression count(
        QStringLiteral("^(?:then )?(\\d+) hidden( \\(the first of them read-only\\))?$"));
    const QRegularExpressionMatch m = count.match(item);
    if (m.hasMatch()) {
        QList<WrittenColumn> hidden;
        for (int i = 0; i < m.captured(1).toInt(); ++i)
            hidden << WrittenColumn{QStringLiteral("notvisible"),
                                    i == 0 && !m.captured(2).isEmpty() ? QStringLiteral("READONLY") : QString()};
        return hidden;
    }
    if (item == QLatin1String("hidden"))
        return {WrittenColumn{QStringLiteral("notvisible"), QString()}};
    // A hidden column with an editor: "hidden (lookup 1123, Users)".
    if (item.startsWith(QLatin1String("hidden (")) && item.endsWith(QLatin1Char(')')))
        return {WrittenColumn{QStringLiteral("notvisible"), editorOfNotation(item.mid(8, item.size() - 9))}};
    // A bracket at the end, after a blank, holding a notation; a caption's
    // own parentheses ("Script Timeout(Seconds)") stay in the caption.
    if (item.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        for (int i = int(item.size()) - 1; i > 0; --i) {
            if (item.at(i) == QLatin1Char(')'))
                ++depth;
            else if (item.at(i) == QLatin1Char('(') && --depth == 0) {
                const QString notation = item.mid(i + 1, item.size() - i - 2);
                const QString editor = editorOfNotation(notation);
                if (item.at(i - 1) == QLatin1Char(' ') && !editor.isEmpty())
                    return {WrittenColumn{item.left(i - 1), editor}};
                break;
            }
        }
    }
    return {WrittenColumn{item, QString()}};
}

WrittenEntry parseEntry(const QString &line)
{
    WrittenEntry e;
    e.source = line;
    static const QRegularExpression head(QStringLiteral("^- \\*\\*(\\d+) ([^*]+)\\*\\*: `(\\w+)`(.*)$"));
    const QRegularExpressionMatch h = head.match(line);
    if (!h.hasMatch())
        return e;
    e.number = h.captured(1).toInt();
    e.title = h.captured(2);
    e.table = h.captured(3);
    const QString rest = h.captured(4);

    static const QRegularExpression query(QStringLiteral("list query \"([^\"]+)\""));
    if (const auto m = query.match(rest); m.hasMatch())
        e.listQuery = m.captured(1);
    static const QRegularExpression ordered(QStringLiteral("^, ordered by (.*?)(?:, key column|\\. Opened)"));
    if (const auto m = ordered.match(rest); m.hasMatch() && e.listQuery.isEmpty()) {
        e.specialOrder = m.captured(1).contains(QLatin1String("in the order"));
        static const QRegularExpression name(QStringLiteral("`(\\w+)`"));
        for (auto it = name.globalMatch(m.captured(1)); it.hasNext();)
            e.orderedBy << it.next().captured(1);
    }
    static const QRegularExpression key(QStringLiteral("key column `(\\w+)`"));
    if (const auto m = key.match(rest); m.hasMatch())
        e.keyColumn = m.captured(1);
    static const QRegularExpression action(QStringLiteral("Opened by `(\\w+)` \\(\"([^\"]*)\", category ([\\w ]+)\\)"));
    if (const auto m = action.match(rest); m.hasMatch()) {
        e.action = m.captured(1);
        e.actionCaption = m.captured(2);
        e.actionCategory = m.captured(3);
    }
    static const QRegularExpression defaults(QStringLiteral("Default setting: ([^.]*)\\."));
    if (const auto m = defaults.match(rest); m.hasMatch()) {
        static const QRegularExpression name(QStringLiteral("`(\\w+)`"));
        for (auto it = name.globalMatch(m.captured(1)); it.hasNext();)
            e.defaults << it.next().captured(1);
    }
    // The column list runs to the first full stop outside brackets.
    const qsizetype start = rest.indexOf(QLatin1String("Columns: "));
    if (start < 0)
        return e;
    int depth = 0;
    qsizetype end = start + 9;
    for (; end < rest.size(); ++end) {
        const QChar c = rest.at(end);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char('.') && depth == 0 && (end + 1 == rest.size() || rest.at(end + 1) == QLatin1Char(' ')))
            break;
    }
    for (const QString &item : splitOutside(rest.mid(start + 9, end - start - 9), QLatin1Char(';')))
        e.columns << columnsOfItem(item);
    return e;
}

QString partsText()
{
    QFile file(QStringLiteral(TV_CATALOGUE_EXPECTED));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QList<WrittenEntry> writtenEntries(const QString &text)
{
    QList<WrittenEntry> entries;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("- **")))
            entries << parseEntry(line);
    return entries;
}

// Where the program's definition differs from the written entry.
// Columns that the job and warranty routines added to a type's table after
// its entry was written: hidden in the type's list, after the written
// columns of the table's own.
WrittenEntry withAddedColumns(WrittenEntry e)
{
    if (e.number == 12) // WARRANTYCODES: the unit and term of a warranty
        for (int i = 0; i < 2; ++i)
            e.columns.insert(3, WrittenColumn{QStringLiteral("notvisible"), QString()});
    if (e.number == 1008) // POSRULES: the payments screen kept on top
        for (qsizetype i = 0; i < e.columns.size(); ++i)
            if (e.columns.at(i).caption == QLatin1String("Allow Application of Account Payment")) {
                e.columns.insert(i + 1, WrittenColumn{QStringLiteral("notvisible"), QString()});
                break;
            }
    return e;
}

QStringList differences(const WrittenEntry &written, const TypeDefinition *d)
{
    const WrittenEntry e = withAddedColumns(written);
    QStringList out;
    const auto differ = [&](const QString &what, const QString &written, const QString &program) {
        if (written != program)
            out << QStringLiteral("type %1 %2: written \"%3\", program \"%4\"").arg(e.number).arg(what, written, program);
    };
    if (!d)
        return {QStringLiteral("type %1 has no definition").arg(e.number)};
    differ(QStringLiteral("title"), e.title, d->Title);
    differ(QStringLiteral("table"), e.table, d->TableName);
    if (!e.listQuery.isEmpty()) {
        differ(QStringLiteral("list query"), e.listQuery, d->ListQuery);
    } else if (e.specialOrder) {
        // The ordering columns in their order, with the listed values in
        // theirs between them.
        const QString q = d->ListQuery;
        qsizetype at = q.indexOf(QLatin1String(" Order By "));
        if (!q.startsWith(QStringLiteral("select * from ") + e.table) || at < 0)
            out << QStringLiteral("type %1 list query \"%2\" is not a select of the table ordered").arg(e.number).arg(q);
        for (const QString &c : e.orderedBy) {
            const qsizetype next = q.indexOf(c, at);
            if (next < 0)
                out << QStringLiteral("type %1 list query is not ordered by %2 in its place").arg(e.number).arg(c);
            at = std::max(at, next);
        }
    } else {
        QString expected = QStringLiteral("select * from ") + e.table;
        if (!e.orderedBy.isEmpty())
            expected += QStringLiteral(" Order By ") + e.orderedBy.join(QLatin1Char(','));
        differ(QStringLiteral("list query"), expected, d->ListQuery);
    }
    differ(QStringLiteral("key column"), e.keyColumn.isEmpty() ? QStringLiteral("SYSUNIQUEID") : e.keyColumn,
           d->KeyColumn);
    QStringList programDefaults;
    if (!d->DefaultColumn.isEmpty())
        programDefaults << d->DefaultColumn;
    if (!d->SecondDefaultColumn.isEmpty())
        programDefaults << d->SecondDefaultColumn;
    differ(QStringLiteral("default"), e.defaults.join(QLatin1Char(',')), programDefaults.join(QLatin1Char(',')));

    QStringList captions;
    QStringList editors;
    bool anyEditor = false;
    for (const WrittenColumn &c : e.columns) {
        captions << c.caption;
        editors << (c.editor.isEmpty() ? QStringLiteral("NONE") : c.editor);
        anyEditor = anyEditor || !c.editor.isEmpty();
    }
    if (!anyEditor)
        editors.clear();
    // A list query that names its columns may have fewer fields than the
    // written list has captions: the captions past its last field are hidden
    // ones and make no column.
    if (!e.listQuery.isEmpty() && !e.listQuery.startsWith(QLatin1String("select *")))
        while (captions.size() > d->ColumnCaptions.size() && captions.last() == QLatin1String("notvisible")) {
            captions.removeLast();
            if (editors.size() > captions.size())
                editors.removeLast();
        }
    const qsizetype n = std::max(captions.size(), d->ColumnCaptions.size());
    for (qsizetype i = 0; i < n; ++i) {
        differ(QStringLiteral("caption %1").arg(i + 1), captions.value(i), d->ColumnCaptions.value(i));
        differ(QStringLiteral("editor of column %1").arg(i + 1), editors.value(i), d->ColumnEditors.value(i));
    }
    if (!e.action.isEmpty()) {
        const core::ActionDef *action = nullptr;
        for (const core::ActionDef &a : core::ActionCatalogue())
            if (a.name == e.action)
                action = &a;
        if (!action) {
            out << QStringLiteral("type %1: no action %2").arg(e.number).arg(e.action);
        } else {
            // Some written captions end in a blank that the action list lacks.
            differ(QStringLiteral("action caption"), e.actionCaption.trimmed(), action->caption);
            differ(QStringLiteral("action category"), e.actionCategory, action->category);
        }
    }
    return out;
}

// The written entries and their program definitions agree, type by type.
TEST(TypeCatalogue, DefinitionsAreTheWrittenEntries)
{
    const QList<WrittenEntry> entries = writtenEntries(partsText());
    ASSERT_EQ(entries.size(), 187);
    QStringList faults;
    for (const WrittenEntry &e : entries) {
        EXPECT_NE(e.number, -1) << e.source.toStdString();
        EXPECT_FALSE(e.columns.isEmpty()) << e.source.toStdString();
        faults << differences(e, setup::FindTypeDefinition(e.number));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // The reading itself, on entries whose notation is the least plain.
    const std::map<int, const WrittenEntry *> byNumber = [&] {
        std::map<int, const WrittenEntry *> m;
        for (const WrittenEntry &e : entries)
            m[e.number] = &e;
        return m;
    }();
    const WrittenEntry &payment = *byNumber.at(63);
    EXPECT_EQ(payment.columns.at(8).editor, QStringLiteral("Repositry;ComboPaymentTypeImage;2"));
    EXPECT_EQ(payment.columns.at(15).caption, QStringLiteral("Script Timeout(Seconds)"));
    const WrittenEntry &ledger = *byNumber.at(141);
    EXPECT_EQ(ledger.columns.size(), 23);
    EXPECT_EQ(ledger.columns.at(13).editor, QStringLiteral("READONLY"));
    EXPECT_EQ(ledger.columns.at(15).editor, QStringLiteral("READONLY"));
    EXPECT_EQ(byNumber.at(1001)->columns.at(25).caption, QStringLiteral("Allocate  Job Purchases to Stock"));
    EXPECT_EQ(byNumber.at(91)->columns.at(2).editor, QStringLiteral("Repositry;GridOneButtonLookup;1;1077"));
    EXPECT_EQ(byNumber.at(184)->actionCaption, QStringLiteral("Supplier Categories "));
    EXPECT_TRUE(byNumber.at(145)->specialOrder);
}

// The comparison reads the written text: one caption changed there is one
// difference, named by its type and column.
TEST(TypeCatalogue, AChangedWrittenCaptionIsFound)
{
    QString text = partsText();
    ASSERT_TRUE(text.contains(QLatin1String("Columns: Price Level; Description;")));
    text.replace(QLatin1String("Columns: Price Level; Description;"), QLatin1String("Columns: Price Levels; Description;"));
    QStringList faults;
    for (const WrittenEntry &e : writtenEntries(text))
        faults << differences(e, setup::FindTypeDefinition(e.number));
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(faults.first(), QStringLiteral("type 42 caption 1: written \"Price Levels\", program \"Price Level\""));
}

// A malformed catalogue stops the loader at the line of the fault.
TEST(TypeCatalogue, MalformedBlocksNameTheirLine)
{
    const struct {
        const char *text;
        const char *line;
    } cases[] = {
        {"type 1 \"A\"\n  table T\n  X \"x\n", "line 3"},
        {"\n  table T\n", "line 2"},
        {"type x \"A\"\n  table T\n  X \"x\"\n", "line 1"},
        {"type 1 \"A\"\n  table T\n  X\n  Y \"y\"\n", "line 4"},
        {"type 1 \"A\"\n  X \"x\"\n", "line 1"},
        {"type 1 \"A\"\n  table T\n  X \"x\"\ntype 1 \"B\"\n  table T\n  X \"x\"\n", "line 4"},
        {"type 1 \"A\"\n  table T\n  param file P F\n", "line 3"},
        {"type 1 \"A\"\n  table T\n  order A,b c\n", "line 3"},
        {"tipe 1 \"A\"\n", "line 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            setup::ParseTypeCatalogue(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const setup::TypeCatalogueError &e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        }
    }
    // Editors: "NONE" for the other captioned columns once one has an editor.
    const QList<TypeDefinition> one = setup::ParseTypeCatalogue(QStringLiteral(
        "type 7 \"Seven\"\n  table T\n  order A\n  A \"a\"\n  B notvisible READONLY\n  C \"c\"\n  D\n"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().ListQuery, QStringLiteral("select * from T Order By A"));
    EXPECT_EQ(one.first().ColumnCaptions, QStringList({"a", "notvisible", "c"}));
    EXPECT_EQ(one.first().ColumnEditors, QStringList({"NONE", "READONLY", "NONE"}));
    EXPECT_EQ(one.first().ColumnNames, QStringList({"A", "B", "C", "D"}));
}

// --- against the database -------------------------------------------------

class TypeCatalogueDbTest : public setuptest::SetupTest {
protected:
    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        QList<QVariantList> out;
        db::Query q(&d, sql, &read);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.columnCount(); ++i)
                r << q.value(i);
            out << r;
        }
        read.commit();
        return out;
    }

    QStringList column(const QString &sql, const QVariantMap &params = {}) const
    {
        QStringList out;
        for (const QVariantList &r : rows(sql, params))
            out << r.value(0).toString().trimmed();
        return out;
    }

    const QList<int> &writtenNumbers()
    {
        static const QList<int> numbers = [] {
            QList<int> n;
            for (const WrittenEntry &e : writtenEntries(partsText()))
                n << e.number;
            return n;
        }();
        return numbers;
    }

    TfrmEditDefault *open(int type, bool offerDefault, const QString &parentKey = QString())
    {
        auto *f = new TfrmEditDefault(type, offerDefault, parentKey);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // A value a user could give the column: a drop-down's first word, a
    // number, a date, a flag or a short text that fits.
    QVariant valueOfKind(const db::Field &field, const QString &editor, int type, db::DataSet &row) const
    {
        const QStringList spec = editor.split(QLatin1Char(';'));
        if (spec.value(0) == QLatin1String("Repositry") && (spec.value(2) == QLatin1String("0") || spec.value(2) == QLatin1String("2"))) {
            core::RepositoryComboEditor *combo = core::dmModule()->Repository->findCombo(spec.value(1));
            // The table names are read as their list first opens.
            if (spec.value(1) == QLatin1String("ComboTableNames"))
                return core::EditRepository::CompanyTableNames().value(0);
            // The field names, as their list opens on the row's table.
            if (spec.value(1) == QLatin1String("ComboFieldNames")) {
                db::Field *table = row.findField(QStringLiteral("TABLENAME"));
                if (!table)
                    table = row.findField(QStringLiteral("LINKEDTABLENAME"));
                return table ? core::EditRepository::TableFieldNames(table->asString()).value(0) : QVariant();
            }
            if (!combo || combo->items.isEmpty())
                return QVariant();
            // The screen filters' first two entries open the select dialogs.
            return spec.value(1) == QLatin1String("FilterScreensCombo") ? combo->items.last() : combo->items.first();
        }
        switch (field.type()) {
        case db::FieldType::SmallInt:
            return 1;
        case db::FieldType::Integer:
        case db::FieldType::BigInt:
            return 7;
        case db::FieldType::Numeric:
        case db::FieldType::Float:
        case db::FieldType::Double:
            return 2.5;
        case db::FieldType::Date:
            return QDate(2026, 3, 4);
        case db::FieldType::Timestamp:
            return QDateTime(QDate(2026, 3, 4), QTime(9, 30));
        case db::FieldType::Time:
            return QTime(9, 30);
        case db::FieldType::BlobText:
            return QStringLiteral("Note %1").arg(type);
        case db::FieldType::BlobBinary:
        case db::FieldType::Boolean:
        case db::FieldType::Unknown:
            return QVariant();
        default:
            break;
        }
        const QString text = QStringLiteral("V%1%2").arg(type).arg(field.name().left(3));
        return field.def().size > 0 ? text.left(field.def().size) : text;
    }

    // Runs fn on the modal editor once it shows, however long the machine
    // takes, then closes it.
    static std::unique_ptr<QTimer> onEditorShown(std::function<void(TfrmEditDefault *)> fn)
    {
        auto poll = std::make_unique<QTimer>();
        // The editor is up as soon as its modal loop runs: looked for at
        // once, not a tick later.
        poll->setInterval(1);
        QTimer *timer = poll.get();
        QObject::connect(timer, &QTimer::timeout, [timer, fn] {
            auto *f = qobject_cast<TfrmEditDefault *>(QApplication::activeModalWidget());
            if (!f || !f->isVisible())
                return;
            timer->stop();
            fn(f);
            f->close();
        });
        poll->start();
        return poll;
    }

    static QStringList shownCaptions(TfrmEditDefault *f)
    {
        QStringList shown;
        if (f->Definition()->IsRulesTable()) {
            for (ui::TVerticalGridRow *r : f->VGrid->rows())
                if (r->isVisible())
                    shown << r->caption();
        } else {
            for (ui::TGridColumn *c : f->DBView->visibleColumns())
                shown << c->caption();
        }
        return shown;
    }
};

// Every table holds the catalogue's columns in its order, the drop-downs
// are the domains they are named after, and every rules table has its row.
TEST_F(TypeCatalogueDbTest, TablesHoldTheCatalogueColumns)
{
    const QStringList system{"SYSUNIQUEID", "SYSDATECREATED", "SYSDATEMODIFIED", "SYSUSERCREATED", "SYSUSERMODIFIED"};
    for (int number : writtenNumbers()) {
        const TypeDefinition *d = setup::FindTypeDefinition(number);
        ASSERT_NE(d, nullptr) << number;
        SCOPED_TRACE(number);
        QStringList columns = column(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                                    "where RDB$RELATION_NAME=:T order by RDB$FIELD_POSITION"),
                                     {{QStringLiteral("T"), d->TableName}});
        // Columns the table keeps for others than the Types editor: the
        // desktop's identifier and picture of a tile, and the names by
        // which the job invoicing routines read two of the editor's job
        // settings, and the names by which the issue screens read the two
        // purchasing "to stock" settings, the order screen's new line type, the receipts' invoice-creation
        // default, the supplier invoicing screen's charge tax code and speed-entry order, a new shipment charge's method, and the mailing of reports' on-behalf
        // rule and the documents-folder copy rule (computed from the editor's own columns), the assembly "receipt to job" setting the written
        // catalogue does not list, and the names by which the assembly order screen reads three assembly rules.
        static const QHash<QString, QStringList> kOthersColumns{
            {QStringLiteral("TILEDETAILS"), {QStringLiteral("TILEUUID"), QStringLiteral("TILETEXTURE")}},
            {QStringLiteral("JOBRULES"),
             {QStringLiteral("PENDINGINVOICEAPPROVALS"), QStringLiteral("STARTTABFORNEWORDER"),
              QStringLiteral("LEADTIMEFORREQUIREDDATE"), QStringLiteral("SPEEDENTRYORDER"),
              QStringLiteral("DEFAULTLINETYPE"), QStringLiteral("PRICECHANGEDWITHCOST"),
              QStringLiteral("SHOWADDONSALEMESSAGE"),
              // and the name by which "Job Values" reads the estimating level
              QStringLiteral("COMPLETIONESTIMATING"),
              // and the names by which the job issue batches read their
              // approval and delivery settings
              QStringLiteral("ISSUEAPPROVALS"), QStringLiteral("JOBDELIVERYISSUEDEFAULT")}},
            // and the names by which the job order screen reads them
            {QStringLiteral("JOBTYPES"),
             {QStringLiteral("STOPINVOICEIFRECEIPTSDUE"), QStringLiteral("ORDERSTYLE"),
              QStringLiteral("DISPLAYCOSTINGLINE"), QStringLiteral("SIMPLESCHEDULING"), QStringLiteral("DEFAULTTEMPLATE")}},
            {QStringLiteral("PURCHASERULES"),
             {QStringLiteral("JOBALLOCATIONSTOSTOCK"), QStringLiteral("ASSEMBLYALLOCATIONTOSTOCK"),
              QStringLiteral("DEFAULTPURCHASELINETYPE"), QStringLiteral("DEFAULTINVOICECREATION"),
              QStringLiteral("DEFAULTCHARGETAXCODE"), QStringLiteral("SPEEDENTRYORDERINV"),
              QStringLiteral("DEFAULTCHARGESMETHOD")}},
            {QStringLiteral("ASSEMBLYRULES"),
             {QStringLiteral("RECEIPTTOJOB"), QStringLiteral("ORDERPREFIX"), QStringLiteral("DEFAULTLINETYPE"),
              QStringLiteral("SPEEDENTRYORDER"), QStringLiteral("ITEMCOSTROLLUPTYPE"),
              // and the names by which the issue and receipt batches read
              // their approval and cost settings
              QStringLiteral("ISSUEAPPROVALS"), QStringLiteral("RECEIPTAPPROVALS"),
              QStringLiteral("DEFAULTRECEIPTCOST")}},
            // and the names by which the support dialog reads the partner
            {QStringLiteral("PARTNERSUPPORT"),
             {QStringLiteral("TARVANEPARTNERNAME"), QStringLiteral("TARVANEPARTNERCONTACT"),
              QStringLiteral("TARVANEPARTNERWEB"), QStringLiteral("TARVANEPARTNEREMAIL")}},
            {QStringLiteral("GENERALRULES"),
             {QStringLiteral("EMAILREPORTONBEHALF"), QStringLiteral("JOBANDASSEMBLYCOPY"),
              QStringLiteral("BATCHDISPLAYDIALOG")}},
            // and the rule by which the job task screen offers labour codes
            {QStringLiteral("LABOURRULES"),
             {QStringLiteral("LABOURCODEUSED"),
              // and the names by which the time sheets read four of them,
              // and their default entry style, which the written catalogue
              // does not list
              QStringLiteral("DEFAULTENTRYSTYLE"), QStringLiteral("TIMESHEETINTERPRETED"),
              QStringLiteral("INTERPRETEDSTYLE"), QStringLiteral("CUSTOMINTERPRETEDPROCEDURE"),
              QStringLiteral("DEFAULTTIMESHEETTYPE")}},
            // and the name by which the job creation reads the service job type
            {QStringLiteral("CRMRULES"), {QStringLiteral("DEFAULTJOBTYPEFORSERVICE")}},
            // and the names by which the call centre reads the styles' flags
            // and orders a ticket's steps
            {QStringLiteral("CALLNOTESTYLES"),
             {QStringLiteral("ISMODIFIABLE"), QStringLiteral("DISPLAYEXPECTEDCOST"), QStringLiteral("DISPLAYCOMPLETION")}},
            {QStringLiteral("SERVICEAGREEMENTSTEPS"), {QStringLiteral("SERVICESTEPSEQUENCE")}},
            // and the names by which the operations centre and its mail
            // replies read the OC Rules (computed from the editor's own
            // columns)
            {QStringLiteral("OPCENTRERULES"),
             {QStringLiteral("DAYSBACK"), QStringLiteral("PRODUCTHISTORYDAYSBACK"), QStringLiteral("JOBSINFOSQL"),
              QStringLiteral("REPLYSIGNATURE")}},
            // and the gap the board keeps between a resource's bookings
            {QStringLiteral("ASSIGNMENTRULES"), {QStringLiteral("TRANSITIONMINUTES")}},
            // and the name by which the service orders read the due-days
            // horizon (computed from the editor's own column)
            {QStringLiteral("SERVICERULES"), {QStringLiteral("DEFAULTSERVICEDUEDAYS")}},
            {QStringLiteral("JOBCALENDARRULES"), {QStringLiteral("CALENDARINQUIRYACTIVE")}},
            // and the names by which the data-sheet screen reads the editing
            // and deletion rights (computed from the editor's own columns)
            {QStringLiteral("MOBILITYRULES"),
             {QStringLiteral("ALLOWSERVICEEDIT"), QStringLiteral("ALLOWSERVICEDELETION")}},
            // and the names by which the point-of-sale screens and the
            // posting read the POS rules and the payment methods (computed
            // from the editor's own columns)
            {QStringLiteral("POSRULES"),
             {QStringLiteral("DEFAULTPOSCUSTOMER"), QStringLiteral("BACKORDERSACTIVE"),
              QStringLiteral("ALLOWINVOICECONFIRMPRINT"), QStringLiteral("UNITPRICESINCLUDETAX"),
              QStringLiteral("ENABLESALESDEPOSITS"), QStringLiteral("ENABLEJOBDEPOSITS"),
              QStringLiteral("PAYMENTMETHODFORCASH"), QStringLiteral("NOCHANGEFORZEROSALE")}},
            {QStringLiteral("PAYMENTMETHOD"),
             {QStringLiteral("POSROUNDING"), QStringLiteral("POSRESTRICTTOSITE"), QStringLiteral("POSACCOUNTCODE")}},
            {QStringLiteral("WARRANTYCODES"),
             {QStringLiteral("WARRANTYCOVERS"), QStringLiteral("WARRANTYDETAILCOVER"),
              QStringLiteral("WARRANTYEXCLUSIONS"), QStringLiteral("STANDARDNOTES")}},
            // and the names by which the replenishment run reads its defaults
            {QStringLiteral("INVREPLENISHMENTRULES"),
             {QStringLiteral("REPLENISHEXCLUDESODEMAND"), QStringLiteral("REPLENISHEXCLUDEJODEMAND"),
              QStringLiteral("REPLENISHEXCLUDEAODEMAND"), QStringLiteral("REPLENISHEXCLUDEPOSUPPLY"),
              QStringLiteral("REPLENISHEXCLUDEAOSUPPLY"), QStringLiteral("REPLENISHEXCLUDEPLANNED"),
              QStringLiteral("REPLENISHEXCLUDEONHOLD"), QStringLiteral("REPLENISHFORECASTSTYLE"),
              QStringLiteral("REPLENISHFORECASTFROM"), QStringLiteral("REPLENISHHISTORYSOURCE"),
              QStringLiteral("REPLENISHHISTORYDAYS"), QStringLiteral("REPLENISHHISTORYFACTOR"),
              QStringLiteral("REPLENISHEXPEDITEPO"), QStringLiteral("REPLENISHEXPEDITEAO"),
              QStringLiteral("RESULTSBUCKET"),
              // and the names by which the order availability run reads them
              QStringLiteral("PRIORITYSEQUENCEONE"), QStringLiteral("PRIORITYSEQUENCETWO"),
              QStringLiteral("PRIORITYSEQUENCETHREE"), QStringLiteral("INCLUDEJOBS"),
              QStringLiteral("INCLUDESALES"), QStringLiteral("INCLUDEASSEMBLIES"),
              QStringLiteral("INCLUDEPLANNED"), QStringLiteral("INCLUDEONHOLD"), QStringLiteral("INCLUDEQUOTE"),
              QStringLiteral("INCLUDESUPPLY"), QStringLiteral("ORDERFULFILMENTPOLICY"),
              QStringLiteral("REQUIREDHORIZONINDAYS"), QStringLiteral("SUPPLYHORIZONINDAYS"),
              // and the names by which the scheduling board reads its inquiry
              QStringLiteral("SCHEDULEINQUIRYACTIVE"), QStringLiteral("RESOURCEINQUIRYSQL"),
              QStringLiteral("ORDERINQUIRYSQL")}},
            // the names by which the data sheet screens read the editing and
            // deletion rules and the employee locations map the look-back
            // and refresh settings
            {QStringLiteral("MOBILITYRULES"),
             {QStringLiteral("ALLOWSERVICEEDIT"), QStringLiteral("ALLOWSERVICEDELETION"), QStringLiteral("HOURSBACK"),
              QStringLiteral("REFRESHINTERVAL")}},
            // and the company identifier the online accounting sign-in stores
            {QStringLiteral("GENERALLEDGERSETTINGS"), {QStringLiteral("REALMID")}}};
        for (const QString &c : kOthersColumns.value(d->TableName))
            columns.removeAll(c);
        QStringList tail = columns.mid(columns.size() - 5);
        std::sort(tail.begin(), tail.end());
        QStringList sortedSystem = system;
        std::sort(sortedSystem.begin(), sortedSystem.end());
        EXPECT_EQ(tail, sortedSystem);
        if (d->ListQuery.startsWith(QLatin1String("select * from "))) {
            EXPECT_EQ(columns, d->ColumnNames);
        } else {
            // A query that names its columns takes them in the table's order.
            QStringList named;
            for (const QString &c : columns)
                if (d->ColumnNames.contains(c))
                    named << c;
            EXPECT_EQ(named, d->ColumnNames);
        }
        // The list query prepares and runs.
        QVariantMap params;
        if (!d->ParameterName.isEmpty())
            params.insert(d->ParameterName,
                          d->Parameter == setup::TypeParameter::ParentKeyNumber ? QVariant(1.0) : QVariant(QString()));
        EXPECT_NO_THROW(rows(d->ListQuery, params));
        // Upper-case drop-downs are the column's domain.
        for (int i = 0; i < d->ColumnEditors.size(); ++i) {
            const QStringList spec = d->ColumnEditors.at(i).split(QLatin1Char(';'));
            if (spec.value(0) != QLatin1String("Repositry") || spec.value(2) != QLatin1String("0")
                || spec.value(1).toUpper() != spec.value(1))
                continue;
            EXPECT_EQ(column(QStringLiteral("select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS "
                                            "where RDB$RELATION_NAME=:T and RDB$FIELD_NAME=:F"),
                             {{QStringLiteral("T"), d->TableName}, {QStringLiteral("F"), d->ColumnNames.at(i)}}),
                      QStringList{spec.value(1)})
                << d->ColumnNames.at(i).toStdString();
        }
        if (d->IsRulesTable()) {
            EXPECT_EQ(rows(QStringLiteral("select count(*) from ") + d->TableName).value(0).value(0).toInt(), 1);
        }
    }

    // Columns that other screens and rules read, by the caption they stand for.
    const struct {
        int type;
        const char *caption;
        const char *column;
    } named[] = {
        {1004, "Container Tracking", "CONTAINERTRACKING"},
        {1004, "Automatically create Unique Item Code", "AUTOITEMCODE"},
        {1004, "Cost by Site", "COSTBYSITE"},
        {1004, "Default Inventory Availability Period", "DEFAULTAVAILABILITYPERIOD"},
        {1004, "Pack Size OnHand Calculation", "PACKSIZEONHANDCALC"},
        {1004, "Availability Transaction Running Total", "TRANSACTIONRUNNINGTOTAL"},
        {1000, "Replenishment Days or Weeks", "REPLENISHDAYS"},
        {1000, "Graphical Plant View Filename", "PLANTVIEWFILENAME"},
        {1001, "No Auto Code Creation", "NOAUTOCODECREATION"},
        {1001, "Touch Pad Filename", "TOUCHPADFILENAME"},
        {1003, "De Activate Order Pricing Matrix Rules", "DEACTIVATEORDERPRICINGMATRIX"},
        {1005, "Completion Unit Cost Tolerance", "UNITCOSTTOLERANCE"},
        {1005, "Allow Costs to be posted to Quotes", "ALLOWQUOTECOSTS"},
        {2, "Tax Rate %", "TAXRATE"},
        {2, "Tax Type", "TAXTYPE"},
        {2, "Description", "CODEDESCRIPTION"},
        {52, "Invoice Style", "INVOICESTYLE"},
        {52, "Create an Item", "OUTPUTITEM"},
        {75, "RTF Filename", "RTFFILEPATH"},
        {111, "From Site", "FROMSITE"},
        {145, "Specific Employee", "SPECIFICEMPLOYEE"},
        {145, "Employee Name", "EMPLOYEENAME"},
        {145, "Day of Week", "DAYOFWEEK"},
        {145, "Specific Date", "SPECIFICDATE"},
        {145, "Hours from Day Start", "NUMBEROFHOURS"},
        {145, "Rate Scale", "RATESCALE"},
        {154, "Hours", "ALLOCATEDHOURS"},
        {162, "Default Type", "DEFAULTYPE"},
        {162, "Default Value", "DEFAULTVALUE"},
        {163, "Assignment Type", "ASSIGNMENTTYPE"},
        {163, "Field Name", "CAPTIONFIELDNAME"},
        {164, "Resource Type", "RESOURCETYPE"},
        {164, "Resource Name", "RESOURCENAME"},
        {164, "Start Time", "BLOCKEDSTARTTIME"},
        {164, "Finish Time", "BLOCKEDENDTIME"},
        {166, "Change Over By", "CHANGEOVERBY"},
        {166, "From Code", "FROMITEMCODE"},
        {166, "To Code", "TOITEMCODE"},
        {141, "Accounting Link", "ACCLINKOUTPUTSTYLE"},
        {141, "Version", "SCRIPTVERSION"},
    };
    for (const auto &n : named) {
        const TypeDefinition *d = setup::FindTypeDefinition(n.type);
        const qsizetype at = d->ColumnCaptions.indexOf(QString::fromLatin1(n.caption));
        ASSERT_GE(at, 0) << n.type << " " << n.caption;
        EXPECT_EQ(d->ColumnNames.value(at), QString::fromLatin1(n.column)) << n.type << " " << n.caption;
    }
    // The accounting-link panel's columns and the breakdown of tax codes.
    const QStringList ledger = column(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                                     "where RDB$RELATION_NAME='GENERALLEDGERSETTINGS'"));
    for (const char *c : {"URLPATH", "DATABASEPATH", "USERNAME", "PASSWORD", "APITOKEN", "PRIVATEKEYPATH",
                          "DLLVERSION", "OAUTHUID", "CONNECTIONSCRIPT", "SETUPSCRIPT", "LEDGERCODESCRIPT",
                          "CUSTOMERSCRIPT", "SUPPLIERSCRIPT", "EXPORTCUSTOMERSCRIPT", "EXPORTSUPPLIERSCRIPT",
                          "LEDGERSCRIPT"})
        EXPECT_TRUE(ledger.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(column(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                    "where RDB$RELATION_NAME='TAXCODEBREAKDOWN' order by RDB$FIELD_POSITION"))
                  .mid(0, 3),
              QStringList({"TAXCODE", "CHILDTAXCODE", "CHILDSEQUENCE"}));
}

// Each drop-down offers exactly its domain's words; the words other
// screens rely on are there.
TEST_F(TypeCatalogueDbTest, DropDownsOfferTheirDomainsWords)
{
    core::EditRepository &repository = *core::dmModule()->Repository;
    int domains = 0;
    QSet<QString> seen;
    for (int number : writtenNumbers())
        for (const QString &e : setup::FindTypeDefinition(number)->ColumnEditors) {
            const QStringList spec = e.split(QLatin1Char(';'));
            if (spec.value(2) != QLatin1String("0") || spec.value(1).toUpper() != spec.value(1)
                || seen.contains(spec.value(1)))
                continue;
            seen.insert(spec.value(1));
            ++domains;
            core::RepositoryComboEditor *combo = repository.findCombo(spec.value(1));
            ASSERT_NE(combo, nullptr) << spec.value(1).toStdString();
            const QString check = rows(QStringLiteral("select RDB$VALIDATION_SOURCE from RDB$FIELDS where "
                                                      "RDB$FIELD_NAME=:D"),
                                       {{QStringLiteral("D"), spec.value(1)}})
                                      .value(0)
                                      .value(0)
                                      .toString();
            QStringList words;
            static const QRegularExpression word(QStringLiteral("'([^']*)'"));
            for (auto it = word.globalMatch(check); it.hasNext();)
                words << it.next().captured(1);
            EXPECT_FALSE(words.isEmpty()) << spec.value(1).toStdString();
            EXPECT_EQ(combo->items, words) << spec.value(1).toStdString();
        }
    EXPECT_EQ(domains, 156);
    const auto items = [&](const char *name) { return repository.findCombo(QString::fromLatin1(name))->items; };
    EXPECT_TRUE(items("TAX_TYPE").contains(QStringLiteral("Standard")));
    EXPECT_EQ(items("CONTAINER_TRACKING"),
              QStringList({"No Tracking", "Use Grade for Tracking", "Use Colour for Tracking"}));
    EXPECT_TRUE(items("INVOICE_STYLE").contains(QStringLiteral("No Invoice")));
    EXPECT_EQ(items("WEEK_DAY"), QStringList({"All Days", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                              "Saturday", "Sunday", "Date"}));
    EXPECT_EQ(items("PROJECTED_PERIOD"), QStringList({"Days", "Weeks", "Months"}));
    EXPECT_TRUE(items("PACKSIZE_ONHANDCALC").contains(QStringLiteral("Batch Count")));
    EXPECT_EQ(items("CAPABILITY_TYPES"), QStringList({"Customer", "Job Type", "Task Name", "Step Name"}));
    EXPECT_EQ(items("ASSIGNMENT_TYPE"),
              QStringList({"Job", "Assembly", "Delivery", "Ticket Action", "Assets", "Activity"}));
    EXPECT_EQ(items("SETUP_GROUPING"), QStringList({"Item Code", "Setup Group"}));
    for (const char *style : {"MYOB Link", "Reckon Accounts Desktop", "Sage Pastel Evolution", "Xero", "MoneyWorks",
                              "AccountRight Live Desktop", "AccountRight Live Cloud", "Other Accounting Solution",
                              "Quickbooks Online", "Sage Evolution Live", "NetSuite", "Reckon Accounts Hosted",
                              "Quickbooks Link"})
        EXPECT_TRUE(items("ACCOUNTINGLINK_STYLE").contains(QString::fromLatin1(style))) << style;
    // The fixed lists of the repository.
    for (const char *fixed : {"OrderNumberingCombo", "JobStyleCombo", "OrderCreationStatus",
                              "DescriptorCostMethodCombo", "LabourCostMethodCombo", "KitsetandTBCostMethodCombo",
                              "DurationCombo", "JobLineTypeNoTB", "ComboPaymentTypeImage"})
        EXPECT_FALSE(items(fixed).isEmpty()) << fixed;
}

// The menu action of each type opens it, with the company default offered
// exactly for the types that have one.
TEST_F(TypeCatalogueDbTest, ActionsOpenTheirTypes)
{
    const QList<int> withDefault{0, 1, 2, 29, 44, 66, 72, 73, 141, 192};
    for (const WrittenEntry &e : writtenEntries(partsText())) {
        if (e.action.isEmpty())
            continue;
        SCOPED_TRACE(e.number);
        int opened = -1;
        bool offered = false;
        const auto poll = onEditorShown([&](TfrmEditDefault *f) {
            opened = f->TypeNumber();
            offered = f->btnDefault->isVisible();
        });
        ui::TAction *action = core::dmModule()->MainActions->find(e.action);
        ASSERT_NE(action, nullptr);
        action->execute();
        EXPECT_EQ(opened, e.number);
        EXPECT_EQ(offered, withDefault.contains(e.number));
    }
}

// Price levels open from the item side as the user meets them, and a saved
// level is one row.
TEST_F(TypeCatalogueDbTest, PriceLevelsAndPricingGroups)
{
    TfrmEditDefault *f = open(42, false);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Price Levels"));
    EXPECT_EQ(shownCaptions(f), QStringList({"Price Level", "Description", "Currency Code"}));
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("CURRENCYCODE"))->tag(), 1137);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    f->qryTypes_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("TRADE"));
    f->qryTypes_->fieldByName(QStringLiteral("LEVELDESCRIPTION")).setValue(QStringLiteral("Trade prices"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICELEVELS where PRICELEVEL='TRADE'")).toInt(), 1);
    f->close();

    TfrmEditDefault *g = open(38, false);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Pricing Groups"));
    EXPECT_EQ(shownCaptions(g), QStringList({"Name", "Description"}));
}

// A code that differs from a stored one only in letter case is refused by
// the table's unique index with the editor's own message.
TEST_F(TypeCatalogueDbTest, CaseOnlyDuplicatesAreRefusedByTheIndex)
{
    exec(QStringLiteral("insert into SUPPLIERREGIONS (REGIONCODE, CODEDESCRIPTION) values ('NORTH', 'North')"));
    TfrmEditDefault *f = open(8, false);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    f->qryTypes_->fieldByName(QStringLiteral("REGIONCODE")).setValue(QStringLiteral("North"));
    f->qryTypes_->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("Again"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - Duplicates are not allowed")});
    EXPECT_TRUE(f->qryTypes_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SUPPLIERREGIONS")).toInt(), 1);
}

// Tax codes: six columns and, below them, the components of the current
// code in their order with the components' own descriptions and rates.
TEST_F(TypeCatalogueDbTest, TaxCodesShowTheirBreakdown)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE) values "
                        "('G1', 'Combined', 12.5, 'Composite')"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE) values "
                        "('S1', 'State', 5, 'Standard')"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE) values "
                        "('S2', 'City', 7.5, 'Standard')"));
    exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE) values ('G1', 'S2', 20)"));
    exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE) values ('G1', 'S1', 10)"));
    TfrmEditDefault *f = open(2, true);
    EXPECT_EQ(shownCaptions(f), QStringList({"Code", "Description", "Tax Rate %", "Tax Type", "External Tax Code",
                                             "External Purchase Tax Code"}));
    ASSERT_TRUE(f->pnlTax->isVisible());
    QStringList breakdown;
    for (ui::TGridColumn *c : f->DBViewTaxBreakdown->visibleColumns())
        breakdown << c->caption();
    EXPECT_EQ(breakdown, QStringList({"Code", "Sequence", "Description", "Rate"}));
    EXPECT_EQ(f->DBViewTaxBreakdown->columnByFieldName(QStringLiteral("CHILDTAXCODE"))->tag(), 1022);

    const auto shown = [&] {
        QStringList rows;
        QAbstractItemModel *m = f->DBViewTaxBreakdown->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('/'));
        }
        return rows;
    };
    ASSERT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("G1"));
    EXPECT_EQ(shown(), QStringList({"S1/10/State/5", "S2/20/City/7.5"}));
    f->qryTypes_->next();
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("S1"));
    EXPECT_TRUE(shown().isEmpty());
    f->qryTypes_->first();
    EXPECT_EQ(shown().size(), 2);

    QTest::mouseClick(f->btnDefault, Qt::LeftButton);
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Default: G1"));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTTAXCODE from SYSTEMMASTER")).toString(), QStringLiteral("G1"));
    f->close();
    // Every other type leaves the panel hidden.
    EXPECT_FALSE(open(0, false)->pnlTax->isVisible());
}

// A descriptor's freight rates: only its own, by unit and quantity, and a
// new rate belongs to it.
TEST_F(TypeCatalogueDbTest, FreightRatesBelongToTheirDescriptor)
{
    exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
                        "DIMENSIONALRATE) values ('FR1', 20, 'Weight', 9)"));
    exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
                        "DIMENSIONALRATE) values ('FR1', 5, 'Weight', 4)"));
    exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
                        "DIMENSIONALRATE) values ('FR1', 1, 'Volume', 3)"));
    exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
                        "DIMENSIONALRATE) values ('FR2', 2, 'Weight', 8)"));
    TfrmEditDefault *f = open(99, false, QStringLiteral("FR1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Descriptor Freight Rates"));
    EXPECT_EQ(shownCaptions(f), QStringList({"Quantity", "Weight or Volume", "Rate"}));
    QStringList listed;
    for (int r = 0; r < f->qryTypes_->recordCount(); ++r)
        listed << f->qryTypes_->valueAt(r, QStringLiteral("DIMENSIONALUNIT")).toString() + QLatin1Char(' ')
                      + QString::number(f->qryTypes_->valueAt(r, QStringLiteral("DIMENSIONALQTY")).toDouble());
    EXPECT_EQ(listed, QStringList({"Volume 1", "Weight 5", "Weight 20"}));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    f->qryTypes_->fieldByName(QStringLiteral("DIMENSIONALQTY")).setValue(50);
    f->qryTypes_->fieldByName(QStringLiteral("DIMENSIONALUNIT")).setValue(QStringLiteral("Weight"));
    f->qryTypes_->fieldByName(QStringLiteral("DIMENSIONALRATE")).setValue(12);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTORCODE from DESCRIPTORFREIGHTRATES where DIMENSIONALQTY=50"))
                  .toString(),
              QStringLiteral("FR1"));
}

// The rules tables show one record with a row per setting, and the list
// types the sizes a user counts.
TEST_F(TypeCatalogueDbTest, RulesAndWideListsShowEverySetting)
{
    const struct {
        int type;
        int shown;
        const char *first;
    } cases[] = {
        {1004, 31, "Default Warehouse"}, {1003, 57, "Show Add-On Sales Message"}, {1000, 41, "Replenishment Horizon"},
        {52, 21, "Job Type"}, {1017, 41, "No Automatic Data Sheet Posting"}, {1007, 44, "Stock"},
        {103, 34, "Reporting Period"}, {191, 9, "Collection Key"}, {78, 9, "Module"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TfrmEditDefault *f = open(c.type, false);
        const QStringList shown = shownCaptions(f);
        EXPECT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.value(0), QString::fromLatin1(c.first));
        EXPECT_EQ(f->btnAdd->isVisible(), c.type < 1000);
        f->close();
    }
    TfrmEditDefault *jobs = open(52, false);
    EXPECT_EQ(shownCaptions(jobs).mid(0, 3), QStringList({"Job Type", "Job Style", "Invoice Style"}));
    jobs->close();
    // Only Blocked Times lets the user filter and sort; its start is a date
    // and a time of day.
    for (int type : writtenNumbers())
        EXPECT_EQ(setup::FindTypeDefinition(type)->ColumnFilteringAndSorting, type == 164) << type;
    TfrmEditDefault *blocked = open(164, false);
    EXPECT_TRUE(blocked->DBView->columnFiltering);
    EXPECT_EQ(blocked->DBView->columnByFieldName(QStringLiteral("BLOCKEDSTARTTIME"))->properties.kind,
              ui::EditorKind::DateTime);
}

// Rate scales by day run "All Days", then the week from Monday, then any
// other value.
TEST_F(TypeCatalogueDbTest, RateScaleMatrixOrdersTheDays)
{
    for (const char *day : {"Sunday", "Date", "All Days", "Tuesday"})
        exec(QStringLiteral("insert into EMPLOYEERATESCALEMATRIX (SPECIFICEMPLOYEE, EMPLOYEENAME, DAYOFWEEK) "
                            "values (0, 'ANN', :D)"),
             {{QStringLiteral("D"), QString::fromLatin1(day)}});
    TfrmEditDefault *f = open(145, false);
    QStringList days;
    for (int r = 0; r < f->qryTypes_->recordCount(); ++r)
        days << f->qryTypes_->valueAt(r, QStringLiteral("DAYOFWEEK")).toString();
    EXPECT_EQ(days, QStringList({"All Days", "Tuesday", "Sunday", "Date"}));
}

// General ledger settings: the wider window, the list columns, the labels
// by the company's accounting link, Connect running the row's script, and
// the check of the posting database when the window closes.
TEST_F(TypeCatalogueDbTest, GeneralLedgerSettingsConnectAndCheckTheDatabase)
{
    exec(QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Sage Evolution Live'"));
    core::LoadSystemSettings();
    const QString here = core::ConnectedSiteAndFile(*core::dmModule()->IBDatabase);
    exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, CONNECTIONSCRIPT, DATABASEPATH) "
                        "values ('Sage Evolution Live', '   ', :P)"),
         {{QStringLiteral("P"), here}});
    QStringList ran;
    coretest::standIns().RunScriptText = [&](const QString &text) { ran << text; };
    coretest::standIns().GetLedgerDatabasePath = [](const QString &style) { return core::ReadLedgerDatabasePath(style); };

    TfrmEditDefault *f = open(141, true);
    EXPECT_EQ(f->width(), 792);
    EXPECT_EQ(shownCaptions(f), QStringList({"Accounting Link", "Version", "Debugmode"}));
    for (QWidget *b : std::initializer_list<QWidget *>{f->btnConnectTest, f->btnImport, f->btnExport, f->btnUpdate})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_EQ(f->btnImport->text(), QStringLiteral("Import"));
    EXPECT_TRUE(f->pnlAccounting->isVisible());
    EXPECT_EQ(f->lblURL->text(), QStringLiteral("Common Connection"));
    EXPECT_EQ(f->lblPK->text(), QStringLiteral("Database Connection"));
    EXPECT_TRUE(f->lblEvoVersion->isVisible());
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Default: Sage Evolution Live"));
    EXPECT_EQ(f->edtPassword->echoMode(), QLineEdit::Password);

    QTest::mouseClick(f->btnConnectTest, Qt::LeftButton);
    EXPECT_TRUE(ran.isEmpty());
    f->qryTypes_->edit();
    f->qryTypes_->fieldByName(QStringLiteral("CONNECTIONSCRIPT")).setValue(QStringLiteral("Connect;"));
    QTest::mouseClick(f->btnConnectTest, Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{QStringLiteral("Connect;")});
    f->qryTypes_->cancel();
    f->close();

    // A row of another style reads the plain labels.
    exec(QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'"));
    exec(QStringLiteral("update GENERALLEDGERSETTINGS set ACCLINKOUTPUTSTYLE='Xero'"));
    core::LoadSystemSettings();
    TfrmEditDefault *g = open(141, false);
    EXPECT_EQ(g->lblURL->text(), QStringLiteral("URL or Path"));
    EXPECT_EQ(g->lblPK->text(), QStringLiteral("Private Key"));
    EXPECT_FALSE(g->lblEvoVersion->isVisible());
    g->close();
    exec(QStringLiteral("update GENERALLEDGERSETTINGS set ACCLINKOUTPUTSTYLE='Sage Evolution Live'"));

    // Closing compares the style's stored path with the connected database.
    exec(QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Sage Evolution Live'"));
    core::LoadSystemSettings();
    core::coreSettings().GLPostingAllowed = true;
    core::coreSettings().AccLinkIsOnline = true;
    core::coreSettings().AccLinkDatabaseMatches = false;
    core::dmModule()->AccLinkTimer->stop();
    const auto poll = onEditorShown([](TfrmEditDefault *) {});
    setup::ShowTypesEditor(141, true, QString());
    EXPECT_TRUE(core::coreSettings().AccLinkDatabaseMatches);
    EXPECT_TRUE(core::dmModule()->AccLinkTimer->isActive());
    core::dmModule()->AccLinkTimer->stop();
}

// Every type opens, shows its captions, saves a new row (or a changed
// setting) and reads it back after reopening.
TEST_F(TypeCatalogueDbTest, EveryTypeSavesAndReadsBack)
{
    // Types opened for a parent's rows.
    const QMap<int, QString> parents{{99, QStringLiteral("FR1")}, {154, QStringLiteral("4242")}};
    // Types whose further rules need a report or an HTML section, or (1013)
    // statements a plain text is not: their saves are tried with those in
    // place (typevalidation_test.cpp).
    const QSet<int> savedElsewhere{113, 150, 1013};
    // Types whose save asks first (the answer is the box's default).
    const QMap<int, QString> asked{
        {1004, QStringLiteral("Are you sure wish to set Site Costing? This will create records for every Site/Item "
                              "combination and may take some time to run")}};
    for (const WrittenEntry &entry : writtenEntries(partsText())) {
        const int number = entry.number;
        const TypeDefinition *d = setup::FindTypeDefinition(number);
        SCOPED_TRACE(number);
        ui::clearShownMessages();
        TfrmEditDefault *f = open(number, d->HasDefault(), parents.value(number));
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The written captions that are not hidden, without the audit users.
        QStringList expected;
        for (int i = 0; i < entry.columns.size(); ++i)
            if (entry.columns.at(i).caption != QLatin1String("notvisible")
                && !d->ColumnNames.value(i).startsWith(QLatin1String("SYSUSER")))
                expected << entry.columns.at(i).caption;
        EXPECT_EQ(shownCaptions(f), expected);

        if (savedElsewhere.contains(number)) {
            f->close();
            continue;
        }
        QMap<QString, QVariant> written;
        db::SqlDataSet &ds = *f->qryTypes_;
        if (d->IsRulesTable()) {
            ds.edit();
        } else {
            QTest::mouseClick(f->btnAdd, Qt::LeftButton);
        }
        for (int i = 0; i < d->ColumnCaptions.size(); ++i) {
            const QString name = d->ColumnNames.at(i);
            if (d->ColumnCaptions.at(i).toUpper() == QLatin1String("NOTVISIBLE") || name.startsWith(QLatin1String("SYS"))
                || d->ColumnEditors.value(i) == QLatin1String("READONLY"))
                continue;
            db::Field &field = ds.fieldByName(name);
            const QVariant v = valueOfKind(field, d->ColumnEditors.value(i), number, ds);
            if (!v.isValid())
                continue;
            field.setValue(v);
            written.insert(name, field.value());
        }
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        if (asked.contains(number))
            EXPECT_EQ(messageTexts(), QStringList{asked.value(number)});
        else
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(ds.isEditing());
        f->close();

        TfrmEditDefault *again = open(number, false, parents.value(number));
        db::SqlDataSet &back = *again->qryTypes_;
        bool found = false;
        for (int r = 0; r < back.recordCount() && !found; ++r) {
            bool same = true;
            for (auto it = written.begin(); it != written.end() && same; ++it)
                same = back.valueAt(r, it.key()).toString() == it.value().toString();
            found = same;
        }
        EXPECT_TRUE(found) << "no row with the values written";
        again->close();
    }
}

// What a new user meets first: the columns of the common texts, units and
// properties, and a text saved there offered by the text lookup at once.
TEST_F(TypeCatalogueDbTest, TextsUnitsAndPropertiesShowTheirColumns)
{
    TfrmEditDefault *texts = open(36, false);
    EXPECT_EQ(texts->windowTitle(), QStringLiteral("Frequently Used Text"));
    EXPECT_EQ(shownCaptions(texts), QStringList({"Name", "Description", "Text / Phrase"}));
    QTest::mouseClick(texts->btnAdd, Qt::LeftButton);
    texts->qryTypes_->fieldByName(QStringLiteral("COMMONDTEXTCODE")).setValue(QStringLiteral("THANKS"));
    texts->qryTypes_->fieldByName(QStringLiteral("TEXTDESCRIPTION")).setValue(QStringLiteral("Thank you"));
    texts->qryTypes_->fieldByName(QStringLiteral("COMMONTEXTBODY")).setValue(QStringLiteral("Thank you for your order."));
    QTest::mouseClick(texts->btnSave, Qt::LeftButton);
    texts->close();
    // Lookup 1133 "Select Text" reads these columns of COMMONTEXT.
    EXPECT_EQ(column(QStringLiteral("select COMMONDTEXTCODE from COMMONTEXT where COMMONDTEXTCODE='THANKS'")),
              QStringList{QStringLiteral("THANKS")});

    TfrmEditDefault *units = open(37, false);
    EXPECT_EQ(shownCaptions(units), QStringList({"Unit", "Description", "Is Time Unit", "Time Per Hour"}));
    QTest::mouseClick(units->btnAdd, Qt::LeftButton);
    EXPECT_EQ(units->qryTypes_->fieldByName(QStringLiteral("ISTIMEUNIT")).value().toInt(), 0);
    units->qryTypes_->cancel();
    units->close();

    TfrmEditDefault *properties = open(43, false);
    EXPECT_EQ(shownCaptions(properties), QStringList({"Property Name", "Property Type", "Property Values"}));
    EXPECT_EQ(properties->DBView->columnByFieldName(QStringLiteral("PROPERTYTYPE"))->properties.items,
              QStringList({"Text", "Decimal", "Integer", "Currency", "Yes/No", "Date", "Time"}));
    properties->close();

    TfrmEditDefault *fields = open(78, false);
    const QStringList modules = fields->DBView->columnByFieldName(QStringLiteral("MODULENAME"))->properties.items;
    EXPECT_EQ(modules.size(), 37);
    QStringList sorted = modules;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(modules, sorted);
    EXPECT_TRUE(modules.contains(QStringLiteral("Supplier Cat Lines")));
}

// Desktop tiles: only the templates are listed; a new tile is a template
// with its starting look, its colour picked and kept as an integer.
TEST_F(TypeCatalogueDbTest, DesktopTilesListTheTemplates)
{
    // Without the tiles of the company's own "Standard" template.
    exec(QStringLiteral("delete from TILEDETAILS"));
    exec(QStringLiteral("insert into TILEDETAILS (COLLECTIONKEY, TILECAPTION, COLLECTIONTYPE) values ('HOME', 'Mine', 'User')"));
    exec(QStringLiteral("insert into TILEDETAILS (COLLECTIONKEY, TILECAPTION, COLLECTIONTYPE) values ('HOME', 'Ours', 'Template')"));
    TfrmEditDefault *f = open(191, false);
    EXPECT_EQ(shownCaptions(f), QStringList({"Collection Key", "Link Type", "Link Value", "Caption", "Image",
                                             "Background Image", "Tile Size", "Tile Colour", "Caption Colour"}));
    ASSERT_EQ(f->qryTypes_->recordCount(), 1);
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TILECAPTION")).asString(), QStringLiteral("Ours"));
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("TILECOLOUR"))->properties.kind, ui::EditorKind::ColorPicker);
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("TILETYPE"))->properties.items,
              QStringList({"System Action", "URL", "File"}));
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("TILESIZE"))->properties.items,
              QStringList({"Small", "Regular", "Large", "Extra Large"}));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    f->qryTypes_->fieldByName(QStringLiteral("COLLECTIONKEY")).setValue(QStringLiteral("HOME"));
    f->qryTypes_->fieldByName(QStringLiteral("TILECAPTION")).setValue(QStringLiteral("New"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QList<QVariantList> stored = rows(QStringLiteral(
        "select COLLECTIONTYPE, TILESIZE, TILETYPE, TILECOLOUR, CAPTIONCOLOUR from TILEDETAILS where TILECAPTION='New'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(0).toString(), QStringLiteral("Template"));
    EXPECT_EQ(stored.first().value(1).toString(), QStringLiteral("Regular"));
    EXPECT_EQ(stored.first().value(2).toString(), QStringLiteral("System Action"));
    EXPECT_EQ(stored.first().value(3).toInt(), 0xBF7C00);
    EXPECT_EQ(stored.first().value(4).toString(), QStringLiteral("White"));
    f->close();

    TfrmEditDefault *collections = open(190, false);
    EXPECT_EQ(shownCaptions(collections), QStringList({"Name", "Description", "Background Image"}));
}

// The FTP password is typed and shown masked, kept enciphered, and read
// back in the clear by the screen and by the routine of its readers.
TEST_F(TypeCatalogueDbTest, EmailFtpPasswordIsKeptEnciphered)
{
    TfrmEditDefault *f = open(96, false);
    EXPECT_TRUE(f->DBView->columnByFieldName(QStringLiteral("FTPPASS"))->properties.password);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("EMAILADDRESS")).asString(), QStringLiteral("All Emails"));
    f->qryTypes_->fieldByName(QStringLiteral("EMAILADDRESS")).setValue(QStringLiteral("orders@alpha.example"));
    f->qryTypes_->fieldByName(QStringLiteral("FTPHOST")).setValue(QStringLiteral("ftp.alpha.example"));
    f->qryTypes_->fieldByName(QStringLiteral("FTPUSER")).setValue(QStringLiteral("alpha"));
    f->qryTypes_->fieldByName(QStringLiteral("FTPPASS")).setValue(QStringLiteral("s3cret"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("FTPPASS")).asString(), QStringLiteral("s3cret"));
    f->close();

    const QString stored =
        committed(QStringLiteral("select FTPPASS from EMAILLINK where EMAILADDRESS='orders@alpha.example'")).toString();
    EXPECT_NE(stored, QStringLiteral("s3cret"));
    EXPECT_EQ(core::DecryptString(stored, 0), QStringLiteral("s3cret"));

    TfrmEditDefault *again = open(96, false);
    EXPECT_EQ(again->qryTypes_->fieldByName(QStringLiteral("FTPPASS")).asString(), QStringLiteral("s3cret"));
    // Another field changed: the password is stored as before, not twice enciphered.
    again->qryTypes_->edit();
    again->qryTypes_->fieldByName(QStringLiteral("EMAILDESCRIPTION")).setValue(QStringLiteral("Alpha"));
    QTest::mouseClick(again->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    again->close();
    EXPECT_EQ(setup::EmailFtpPassword(QStringLiteral("orders@alpha.example")), QStringLiteral("s3cret"));
    // A password an older release left in the clear still reads.
    exec(QStringLiteral("update EMAILLINK set FTPPASS='plain' where EMAILADDRESS='orders@alpha.example'"));
    EXPECT_EQ(setup::EmailFtpPassword(QStringLiteral("orders@alpha.example")), QStringLiteral("plain"));
}

// User report layouts: the company column offers the companies of the
// company list, and only the company and the layout show.
TEST_F(TypeCatalogueDbTest, UserReportLayoutsOfferTheCompanies)
{
    db::MemTable t;
    t.addField(QStringLiteral("CompanyName"), db::FieldType::VarChar, 50);
    t.addField(QStringLiteral("CompanyColour"), db::FieldType::Integer);
    t.addField(QStringLiteral("ComputerName"), db::FieldType::VarChar, 50);
    t.addField(QStringLiteral("DatabasePath"), db::FieldType::VarChar, 255);
    t.open();
    for (const char *name : {"Alpha Ltd", "Beta Ltd"}) {
        t.append();
        t.fieldByName(QStringLiteral("CompanyName")).setValue(QString::fromLatin1(name));
        t.fieldByName(QStringLiteral("DatabasePath")).setValue(QStringLiteral("/data/%1.fdb").arg(QLatin1String(name)));
        t.post();
    }
    t.saveToFile(core::CompanyListFile());
    TfrmEditDefault *f = open(194, false);
    EXPECT_EQ(shownCaptions(f), QStringList({"User Name", "Layout"}));
    const QStringList offered = f->DBView->columnByFieldName(QStringLiteral("COMPANYNAME"))->properties.items;
    EXPECT_TRUE(offered.contains(QStringLiteral("Alpha Ltd")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Beta Ltd")));
    EXPECT_EQ(offered, core::GetCompanyNameList());
    EXPECT_EQ(setup::ButtonActionOf(f->DBView->columnByFieldName(QStringLiteral("LAYOUTID"))),
              setup::ButtonAction::TypeButton);
}

// The lookups that take their parameter from the row: the severity levels
// of the row's agreement, the sub-classes of the row's classification.
TEST_F(TypeCatalogueDbTest, RowLookupsNameTheirParameter)
{
    TfrmEditDefault *measures = open(83, false);
    const ui::TGridColumn *level = measures->DBView->columnByFieldName(QStringLiteral("SEVERITYLEVEL"));
    EXPECT_EQ(level->tag(), 3018);
    EXPECT_EQ(setup::ButtonCaptionOf(level), QStringLiteral("DS1;qryTypes_;SERVICEAGREEMENT;"));
    measures->close();
    TfrmEditDefault *notes = open(148, false);
    const ui::TGridColumn *sub = notes->DBView->columnByFieldName(QStringLiteral("SUBCLASS"));
    EXPECT_EQ(sub->tag(), 3007);
    EXPECT_EQ(setup::ButtonCaptionOf(sub), QStringLiteral("DS1;qryTypes_;CALLCLASSIFICATION;"));
    notes->close();
    TfrmEditDefault *periods = open(103, false);
    const QStringList words = periods->DBView->columnByFieldName(QStringLiteral("PERIOD1STARTDATETYPE"))->properties.items;
    EXPECT_TRUE(words.contains(QStringLiteral("None")));
    EXPECT_TRUE(words.contains(QStringLiteral("FixedDate")));
}

// Custom links belong to one user each: two users may both keep a link
// "Intranet", and each sees only their own.
TEST_F(TypeCatalogueDbTest, CustomLinksAreEachUsersOwn)
{
    for (const char *user : {"ADMIN", "CLERK"}) {
        SCOPED_TRACE(user);
        core::run().CurrentUserName = QString::fromLatin1(user);
        TfrmEditDefault *f = open(25, false);
        EXPECT_EQ(f->qryTypes_->recordCount(), 0);
        QTest::mouseClick(f->btnAdd, Qt::LeftButton);
        f->qryTypes_->fieldByName(QStringLiteral("LINKDESCRIPTION")).setValue(QStringLiteral("Intranet"));
        f->qryTypes_->fieldByName(QStringLiteral("CUSTOMLINKPATH")).setValue(QStringLiteral("https://intranet.example"));
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        f->close();
    }
    EXPECT_EQ(column(QStringLiteral("select USERNAME from CUSTOMLINKS order by USERNAME")),
              QStringList({"ADMIN", "CLERK"}));
    // The same caption again for one user, in other letters, is refused.
    TfrmEditDefault *again = open(25, false);
    QTest::mouseClick(again->btnAdd, Qt::LeftButton);
    again->qryTypes_->fieldByName(QStringLiteral("LINKDESCRIPTION")).setValue(QStringLiteral("INTRANET"));
    again->qryTypes_->fieldByName(QStringLiteral("CUSTOMLINKPATH")).setValue(QStringLiteral("x"));
    QTest::mouseClick(again->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - Duplicates are not allowed")});
    again->qryTypes_->cancel();
}

} // namespace
