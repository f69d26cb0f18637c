#include "setup/typeseditor/selecttablename.h"

#include "common/screenprep.h"
#include "core/workstation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace setup {

namespace {

const char *const kLookupEntries[] = {
#include "setup/typeseditor/selectlookup_data.inc"
};

// The strip at the bottom with OK (the default button) and Cancel.
QHBoxLayout *buttonStrip(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    strip->addWidget(ok);
    strip->addWidget(cancel);
    return strip;
}

void fixDialog(QDialog *dialog, const QString &name, const QString &caption, int width, int height)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(width, height);
    dialog->setModal(true);
}

} // namespace

TfrmSelectTable::TfrmSelectTable(QWidget *parent) : QDialog(parent)
{
    fixDialog(this, QStringLiteral("frmSelectTable"), QStringLiteral("Select Tablename"), 265, 88);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Tablename"), this));
    cbxTablename = new QComboBox(this);
    cbxTablename->setObjectName(QStringLiteral("cbxTablename"));
    cbxTablename->setEditable(true);
    cbxTablename->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(cbxTablename, 1);
    layout->addLayout(row);
    layout->addLayout(buttonStrip(this, btnOK, btnCancel));
}

TfrmSelectLookup::TfrmSelectLookup(QWidget *parent) : QDialog(parent)
{
    fixDialog(this, QStringLiteral("frmSelectLookup"), QStringLiteral("Select Lookup"), 378, 116);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Lookup"), this), 0, 0);
    cbxLookup = new QComboBox(this);
    cbxLookup->setObjectName(QStringLiteral("cbxLookup"));
    cbxLookup->setEditable(true);
    cbxLookup->setInsertPolicy(QComboBox::NoInsert);
    cbxLookup->addItems(SelectLookupEntries());
    cbxLookup->setCurrentIndex(-1);
    grid->addWidget(cbxLookup, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Index"), this), 1, 0);
    sedtLUIndex = new QSpinBox(this);
    sedtLUIndex->setObjectName(QStringLiteral("sedtLUIndex"));
    sedtLUIndex->setRange(0, 9999);
    grid->addWidget(sedtLUIndex, 1, 1);
    layout->addLayout(grid);
    layout->addLayout(buttonStrip(this, btnOK, btnCancel));
    m_indexText = sedtLUIndex->text();
    // A number typed into the index is what the dialog answers.
    connect(sedtLUIndex, &QSpinBox::textChanged, this, [this](const QString &t) { m_indexText = t; });
    connect(cbxLookup, &QComboBox::currentTextChanged, this, &TfrmSelectLookup::cbxLookupPropertiesChange);
}

void TfrmSelectLookup::cbxLookupPropertiesChange(const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    // The spin edit shows the number; the text handed back keeps the
    // entry's own characters, padding included.
    const QString digits = text.mid(eq + 1, 4);
    bool ok = false;
    const int number = digits.trimmed().toInt(&ok);
    if (!ok)
        return;
    sedtLUIndex->setValue(number);
    m_indexText = digits;
}

QStringList SelectLookupEntries()
{
    QStringList entries;
    for (const char *e : kLookupEntries)
        entries << QString::fromUtf8(e);
    std::sort(entries.begin(), entries.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return entries;
}

bool SelectTableName(QString &TableName)
{
    TfrmSelectTable dialog;
    dialog.cbxTablename->addItems(core::CompanyTableNames());
    dialog.cbxTablename->setCurrentIndex(-1);
    common::PrepareScreen(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    TableName = dialog.cbxTablename->currentText();
    return ok;
}

bool SelectLookupIndex(QString &LookupIndex)
{
    TfrmSelectLookup dialog;
    common::PrepareScreen(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    LookupIndex = dialog.IndexText();
    return ok;
}

} // namespace setup
