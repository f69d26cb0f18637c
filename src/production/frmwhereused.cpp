/*
 * Answers which bills contain a chosen code and, level by level, which bills contain those. The
 * type combo leads to codeTypeChanged, which empties the screen, and the code box leads to
 * CodeChange, which refills it; setCode drives the same path for callers outside the form.
 * CodeChange first has WhereUsedDescription settle the stored spelling, then fills the tree
 * through the declaration of WhereUsedTreeDecl. The screen and both functions take their table
 * names, column names and type words from kMasters.
 */
#include "production/frmwhereused.h"
#include "production/bomrules.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/screenregistry.h"
#include "documents/dialogeditors.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace production {

namespace {

const QString kItemCode = QStringLiteral("Item Code");

// One code type as BOMLINES.CODETYPE spells it, the tag that gives the code box its lookup, and
// the master's table and columns. The last three are pasted into SQL text, so they have to be
// plain identifiers.
struct CodeMaster {
    const char *codeType;
    int lookup;
    const char *table, *key, *description;
};
// The order here is the order in the combo. Item Code has to stay first: masterOf falls back to
// the first entry, and the constructor gives the code box its lookup.
constexpr CodeMaster kMasters[] = {
    {"Item Code", 1004, "ITEMMASTER", "ITEMCODE", "ITEMDESCRIPTION"},
    {"Descriptor Code", 1010, "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORDESCRIPTION"},
    {"Labour Code", 1063, "LABOURMASTER", "LABOURCODE", "LABOURDESCRIPTION"}};

// The match is exact and case-sensitive, so "labour code" or a blank type answers the Item Code
// entry. The reference points at static data and stays valid.
const CodeMaster &masterOf(const QString &CodeType)
{
    for (const CodeMaster &m : kMasters)
        if (CodeType == QLatin1String(m.codeType))
            return m;
    return kMasters[0];
}

// The QPointer turns null when the form is deleted, so the next ShowWhereUsed does not meet a
// dangling pointer.
QPointer<TfrmWhereUsed> frmWhereUsed;

} // namespace

common::HierarchyTreeDecl WhereUsedTreeDecl(const QString &CodeType)
{
    common::HierarchyTreeDecl d;
    d.selectSql = QStringLiteral("select B.ITEMCODE, M.ITEMDESCRIPTION, cast(B.PERQTY as double precision) as PERQTY, B.LINEUNIT "
                                 "from BOMLINES B "
                                 "join ITEMMASTER M on M.ITEMCODE = B.ITEMCODE where B.CODETYPE = :CODETYPE");
    // selectSql already has its where, so the condition on the parent has to be joined to it with
    // "and".
    d.furtherLine = QStringLiteral("and");
    // The walk goes upwards: a node's code is looked for as LINECODE, and the ITEMCODE of the bill
    // found is the next code to look for. With BOLT a line of FRAME and FRAME a line of CART, the
    // root BOLT gets the child FRAME, and that gets CART.
    d.parentKeyField = QStringLiteral("B.LINECODE");
    d.childKeyField = QStringLiteral("ITEMCODE");
    // The bills found are items: above the first level they are looked for
    // as item lines.
    const QString first = QLatin1String(masterOf(CodeType).codeType);
    // first is captured by value because the lambda leaves with d and runs after this function's
    // locals are gone.
    d.levelParams = [first](int Level) {
        return QVariantMap{{QStringLiteral("CODETYPE"), Level <= 1 ? first : kItemCode}};
    };
    return d;
}

QString WhereUsedDescription(const QString &CodeType, const QString &Code, QString *Stored)
{
    const CodeMaster &m = masterOf(CodeType);
    const QString key = QLatin1String(m.key);
    // The code matches in any case, and iif ranks the exact spelling 0 before the others at 1:
    // with both AB1 and ab1 in the master, asking for ab1 reads ab1.
    const common::FirstRow row =
        common::ReadFirstRow(QStringLiteral("select first 1 %1 as D, %3 as K from %2 where upper(%3)=upper(:C) "
                                            "order by iif(%3=:C, 0, 1)")
                                 .arg(QLatin1String(m.description), QLatin1String(m.table), key),
                             {{QStringLiteral("C"), Code}});
    if (Stored)
        *Stored = row.Found ? db::variantText(row.value(QStringLiteral("K"))) : Code;
    return db::variantText(row.value(QStringLiteral("D")));
}

TfrmWhereUsed::TfrmWhereUsed(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmWhereUsed"), QStringLiteral("Where Used Inquiry"), parent)
{
    resize(760, 560);
    auto *column = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    cbxCodeType = new QComboBox(this);
    cbxCodeType->setObjectName(QStringLiteral("cbxCodeType"));
    for (const CodeMaster &m : kMasters)
        cbxCodeType->addItem(QLatin1String(m.codeType));
    // The combo selects its first entry as soon as it is filled, so the box starts with that
    // entry's lookup; codeTypeChanged swaps the tag later.
    edtCode = documents::LookupEdit(this, "edtCode", kMasters[0].lookup);
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setReadOnly(true);
    const struct {
        const char *caption;
        QWidget *editor;
    } rows[] = {{"Code Type", cbxCodeType}, {"Code", edtCode}, {"Description", edtDescription}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QLatin1String(r.caption), this);
        label->setBuddy(r.editor);
        r.editor->setAccessibleName(QLatin1String(r.caption));
        fields->addWidget(label, row, 0);
        fields->addWidget(r.editor, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    column->addLayout(fields);

    tvWhereUsed = new QTreeWidget(this);
    tvWhereUsed->setObjectName(QStringLiteral("tvWhereUsed"));
    tvWhereUsed->setHeaderHidden(true);
    tvWhereUsed->setAccessibleName(QStringLiteral("Where Used"));
    // The shared tree menu offers "Goto BOM" on the node's bill.
    BindBomTree(tvWhereUsed);
    column->addWidget(tvWhereUsed, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    qryWhereUsedSummary_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryWhereUsedSummary_->setObjectName(QStringLiteral("qryWhereUsedSummary_"));
    // Grouping adds up repeated lines of a bill per unit: lines of 2 and 3 in the same unit give
    // one row of 5, where the tree's statement gives two rows.
    qryWhereUsedSummary_->setSelectSql(QStringLiteral("select B.ITEMCODE, M.ITEMDESCRIPTION, sum(B.PERQTY) as PERQTY, B.LINEUNIT "
                                     "from BOMLINES B join ITEMMASTER M on M.ITEMCODE = B.ITEMCODE "
                                     "where B.CODETYPE = :CODETYPE and B.LINECODE = :LINECODE "
                                     "group by B.ITEMCODE, M.ITEMDESCRIPTION, B.LINEUNIT"));
    qryWhereUsedSummary_->setTransaction(core::companyReadTransaction());

    // Connected after the combo is filled; earlier, the first addItem would run codeTypeChanged
    // before the tree and the dataset exist.
    connect(cbxCodeType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_setting)
            core::RunHandler([this] { codeTypeChanged(); });
    });
    connect(edtCode, &QLineEdit::textChanged, this, [this] {
        if (!m_setting)
            core::RunHandler([this] { CodeChange(); });
    });
    // Entering the code offers the codes of the type.
    edtCode->installEventFilter(this);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

TfrmWhereUsed::~TfrmWhereUsed() = default;

// The list is filled at each focus-in, so it follows the type the combo shows at that moment. The
// event still goes on to the base class.
bool TfrmWhereUsed::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCode && event->type() == QEvent::FocusIn)
        core::RunHandler([this] { items::FillLineCodeLookupItems(edtCode, cbxCodeType->currentText()); });
    return ui::TScreenForm::eventFilter(watched, event);
}

void TfrmWhereUsed::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    cbxCodeType->setFocus();
}

void TfrmWhereUsed::codeTypeChanged()
{
    edtCode->setTag(masterOf(cbxCodeType->currentText()).lookup);
    // clear() emits textChanged, which would run CodeChange; the flag mutes that, and the lines
    // below do the emptying.
    m_setting = true;
    edtCode->clear();
    m_setting = false;
    edtDescription->clear();
    tvWhereUsed->clear();
    qryWhereUsedSummary_->close();
}

// The type has to be set before the code, because a change of type empties the code box.
void TfrmWhereUsed::setCode(const QString &CodeType, const QString &Code)
{
    const int at = cbxCodeType->findText(CodeType);
    cbxCodeType->setCurrentIndex(at < 0 ? 0 : at);
    edtCode->setText(Code);
    // The same text again fills nothing by itself.
    CodeChange();
}

void TfrmWhereUsed::CodeChange()
{
    // Closed ahead of the early return, so a blank code does not leave the previous code's rows
    // open either.
    qryWhereUsedSummary_->close();
    const QString code = edtCode->text().trimmed();
    if (code.isEmpty()) {
        edtDescription->clear();
        tvWhereUsed->clear();
        return;
    }
    const QString type = cbxCodeType->currentText();
    // The bills name the code as its master stores it.
    QString stored;
    // Has to run before the tree is filled, since it sets stored: for ab1 typed and only AB1 in
    // the master, stored is AB1.
    edtDescription->setText(WhereUsedDescription(type, code, &stored));
    common::FillHierarchyTree(tvWhereUsed, code, stored, WhereUsedTreeDecl(type));
    PaintBomTreeLevels(tvWhereUsed);
}

void ShowWhereUsed(const QString &CodeType, const QString &Code)
{
    common::OpenScreen(
        frmWhereUsed, [CodeType, Code](TfrmWhereUsed &f) { f.setCode(CodeType, Code); },
        [CodeType, Code](TfrmWhereUsed &f) {
            // With no type and a blank code the form keeps what it shows. A type alone still goes
            // through: "Item Code" with no code selects the type and empties the rest.
            if (!Code.trimmed().isEmpty() || !CodeType.isEmpty())
                f.setCode(CodeType, Code);
        });
}

void RegisterWhereUsed()
{
    // value() answers an empty QVariant past the end of the list, so a call with fewer than two
    // arguments passes empty texts on.
    core::RegisterOpenRoutine(QStringLiteral("ShowWhereUsed"), [](const QVariantList &args) {
        ShowWhereUsed(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace production
