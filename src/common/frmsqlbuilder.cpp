#include "common/frmsqlbuilder.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "common/screenprep.h"
#include "core/workstation.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidgetItem>
#include <QTextCursor>
#include <memory>

namespace common {

namespace {

constexpr int kBuilderMinWidth = 618;
constexpr int kOkModeHeight = 340;
constexpr int kRunModeHeight = 524;

QStringList columnsOf(const QString &sql, const QString &param = QString(), const QString &value = QString())
{
    QStringList names;
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    if (!param.isEmpty())
        q.setParam(param, value);
    q.execute();
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

} // namespace

TfrmSqlBuilder::TfrmSqlBuilder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSqlBuilder"));
    setWindowTitle(QStringLiteral("Query Builder"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(kBuilderMinWidth);

    auto *layout = new QHBoxLayout(this);
    auto *lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Tables"), this));
    ListTables = new QListWidget(this);
    ListTables->setObjectName(QStringLiteral("ListTables"));
    lists->addWidget(ListTables, 1);
    btnAddTable = new QPushButton(QStringLiteral("Add Table to Query"), this);
    btnAddTable->setObjectName(QStringLiteral("btnAddTable"));
    lists->addWidget(btnAddTable);
    lists->addWidget(new QLabel(QStringLiteral("Fields"), this));
    ListFields = new QListWidget(this);
    ListFields->setObjectName(QStringLiteral("ListFields"));
    lists->addWidget(ListFields, 1);
    btnAddField = new QPushButton(QStringLiteral("Add Field to Query"), this);
    btnAddField->setObjectName(QStringLiteral("btnAddField"));
    lists->addWidget(btnAddField);
    layout->addLayout(lists);

    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Query"), this));
    memSQL = new QPlainTextEdit(this);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    middle->addWidget(memSQL, 1);
    pnlConditions = new QWidget(this);
    pnlConditions->setObjectName(QStringLiteral("pnlConditions"));
    pnlConditions->hide();
    middle->addWidget(pnlConditions);
    layout->addLayout(middle, 1);

    auto *buttons = new QVBoxLayout;
    btnRun = new QPushButton(QStringLiteral("Ok"), this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnRun);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    ListTables->addItems(columnsOf(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS "
                                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")));
    if (ListTables->count() > 0)
        ListTables->setCurrentRow(0);
    listFields();

    connect(ListTables, &QListWidget::currentRowChanged, this, [this] { listFields(); });
    const auto addTable = [this] {
        if (!ListTables->currentItem())
            return;
        const QString table = ListTables->currentItem()->text();
        if (memSQL->toPlainText().isEmpty()) {
            memSQL->setPlainText(QStringLiteral("Select  from ") + table);
            m_insertAt = 7;
            QTextCursor c = memSQL->textCursor();
            c.setPosition(m_insertAt);
            memSQL->setTextCursor(c);
            memSQL->setFocus();
        } else {
            insertText(table);
        }
    };
    const auto addField = [this] {
        if (ListFields->currentItem())
            insertText(ListFields->currentItem()->text());
    };
    connect(btnAddTable, &QPushButton::clicked, this, addTable);
    connect(ListTables, &QListWidget::itemDoubleClicked, this, addTable);
    connect(btnAddField, &QPushButton::clicked, this, addField);
    connect(ListFields, &QListWidget::itemDoubleClicked, this, addField);
    connect(memSQL, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int at = memSQL->textCursor().position();
        if (at > 0)
            m_insertAt = at;
    });
    connect(btnRun, &QPushButton::clicked, this, [this] { runClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSqlBuilder::listFields()
{
    ListFields->clear();
    if (!ListTables->currentItem())
        return;
    ListFields->addItems(columnsOf(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                                  "where RDB$RELATION_NAME=:TN order by RDB$FIELD_POSITION"),
                                   QStringLiteral("TN"), ListTables->currentItem()->text()));
}

void TfrmSqlBuilder::selectStatementTable(const QString &sql)
{
    const QString table = core::GetFromClauseTable(sql, QString()).section(QLatin1Char(','), 0, 0).trimmed();
    const QList<QListWidgetItem *> found = ListTables->findItems(table, Qt::MatchFixedString);
    if (!table.isEmpty() && !found.isEmpty())
        ListTables->setCurrentItem(found.first());
}

void TfrmSqlBuilder::insertText(const QString &text)
{
    QString sql = memSQL->toPlainText();
    const int at = qBound(0, m_insertAt, int(sql.size()));
    sql.insert(at, text);
    memSQL->setPlainText(sql);
    m_insertAt = at + int(text.size());
    QTextCursor c = memSQL->textCursor();
    c.setPosition(m_insertAt);
    memSQL->setTextCursor(c);
    memSQL->setFocus();
}

QString RefusedStatementMessage(const QString &Statement)
{
    const QString upper = Statement.toUpper();
    for (const char *word : {"UPDATE", "INSERT", "DELETE"}) {
        const QString w = QString::fromLatin1(word);
        if (upper.startsWith(w + QLatin1Char(' ')) || upper.contains(QLatin1Char(' ') + w + QLatin1Char(' '))) {
            const QString name = w.left(1) + w.mid(1).toLower();
            return name + QStringLiteral(" is not permitted");
        }
    }
    return QString();
}

void TfrmSqlBuilder::runClick()
{
    const QString sql = memSQL->toPlainText();
    if (sql.isEmpty() && !OkMode)
        return;
    const QString refused = RefusedStatementMessage(sql);
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, core::MsgKind::Error, ui::BtnOK);
        memSQL->setFocus();
        return;
    }
    accept();
}

bool ShowQueryBuilder(QString &Statement, QStringList *Criteria, bool OkMode, const QString &InitialText)
{
    auto form = std::make_unique<TfrmSqlBuilder>(QApplication::activeWindow());
    PrepareScreen(form.get());
    form->OkMode = OkMode;
    form->memSQL->setPlainText(InitialText);
    form->btnRun->setText(OkMode ? QStringLiteral("Ok") : QStringLiteral("Run"));
    form->resize(form->width(), core::ScaleToScreenDPI(OkMode ? kOkModeHeight : kRunModeHeight));
    if (OkMode && !InitialText.trimmed().isEmpty())
        form->selectStatementTable(InitialText);
    const bool confirmed = form->exec() == QDialog::Accepted;
    if (Criteria)
        Criteria->clear();
    if (confirmed)
        Statement = form->memSQL->toPlainText();
    return confirmed;
}

} // namespace common
