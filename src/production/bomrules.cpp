/*
 * Answers questions about a bill of material and sets up the trees that show one. The cycle test
 * and the batch size test hand a result back to the caller, while CheckBillStep refuses by
 * throwing core::RecordRefused. CheckBillStep takes the stored spelling from FindBillStep and only
 * then asks for that step's sequence. The tree functions share one convention: a node's level is
 * kept in its Qt::UserRole data, and its colour is derived from that.
 */
#include "production/bomrules.h"

#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

#include <QMenu>
#include <QTreeWidget>

#include <functional>

namespace production {

bool BomLineMakesCycle(const QString &Assembly, const QString &Code)
{
    if (Assembly.trimmed().isEmpty() || Code.trimmed().isEmpty())
        return false;
    // The stored procedure walks the bills; only a REACHES of exactly 1 counts as a cycle.
    return db::variantInt64(common::ReadFirstRow(QStringLiteral("select REACHES from BOM_REACHES_ASSEMBLY(:C, :A)"),
                                                    {{QStringLiteral("C"), Code}, {QStringLiteral("A"), Assembly}})
                                .value(QStringLiteral("REACHES")))
           == 1;
}

// An exact spelling ranks 0 and a match in other case 1, then the lower sequence wins. With Weld
// at 20 and WELD at 10, typing Weld finds Weld, and typing weld finds WELD.
QString FindBillStep(const QString &Assembly, const QString &Typed)
{
    const QString step = Typed.trimmed();
    if (Assembly.trimmed().isEmpty() || step.isEmpty())
        return QString();
    // The routing's steps are those whose bill key is the assembly, as the
    // line's first step and sequence are found.
    return db::variantText(common::ReadFirstRow(QStringLiteral("select first 1 STEPNAME from BOMSTEPS where ITEMCODE=:A "
                                                                  "and upper(STEPNAME)=upper(:S) "
                                                                  "order by iif(STEPNAME=:S, 0, 1), STEPSEQUENCE"),
                                                   {{QStringLiteral("A"), Assembly}, {QStringLiteral("S"), step}})
                               .value(QStringLiteral("STEPNAME")));
}

void CheckBillStep(db::DataSet &Line, const QString &Assembly)
{
    db::Field &name = Line.fieldByName(QStringLiteral("STEPNAME"));
    // A line need not name a step; its STEPSEQUENCE is then left as it was.
    if (name.asString().trimmed().isEmpty())
        return;
    const QString step = FindBillStep(Assembly, name.asString());
    if (step.isEmpty())
        throw core::RecordRefused(QStringLiteral("Sorry - This Step does not exist"));
    // The search trims and ignores case, so " weld " can come back as "Weld"; the field is touched
    // only when the two differ.
    if (step != name.asString())
        name.setValue(step);
    // Set even when the spelling was right, so a line moved from one valid step to another does
    // not keep the former sequence.
    Line.fieldByName(QStringLiteral("STEPSEQUENCE"))
        .setValue(documents::GetBOMStepSequence(Assembly, step, QStringLiteral("BOMSTEPS"), 0));
}

QString BatchSizeRefusal(const QVariant &Value)
{
    bool ok = false;
    // Text that is no number leaves ok false. So 0.5 passes, while 0, -1, "abc" and null are
    // refused.
    const double v = Value.isNull() ? 0 : Value.toDouble(&ok);
    return (!Value.isNull() && ok && v > 0) ? QString() : QStringLiteral("Batch Size must be greater than zero");
}

common::HierarchyTreeDecl BomTreeDecl()
{
    common::HierarchyTreeDecl d;
    d.selectSql = QStringLiteral("Select LINECODE,CODETYPE,LINEDESCRIPTION,PERBATCHQTY,LINEUNIT from BOMLINES");
    d.childKeyField = QStringLiteral("LINECODE");
    d.parentKeyField = QStringLiteral("ITEMCODE");
    d.orderBy = QStringLiteral("STEPSEQUENCE,LINENUMBER");
    // Only items have bills of their own.
    d.descends = [](const QStringList &Names, const QVariantList &Values) {
        // CODETYPE must stay in selectSql: without it indexOf gives -1, value returns an empty
        // variant and no line is expanded.
        return Values.value(int(Names.indexOf(QStringLiteral("CODETYPE")))).toString() == QLatin1String("Item Code");
    };
    return d;
}

void BindBomTree(QTreeWidget *Tree)
{
    Tree->setProperty("tag", 0);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Tree, &QTreeWidget::customContextMenuRequested, Tree, [Tree](const QPoint &at) {
        core::TGoToMenus &menus = core::goToMenus();
        // The menu object is shared between trees, so it is told which tree it serves before it is
        // prepared and shown.
        menus.PopupComponent = Tree;
        menus.TreeViewPopupPopup();
        menus.TreeViewPopup->popup(Tree->viewport()->mapToGlobal(at));
    });
    QObject::connect(Tree, &QTreeWidget::currentItemChanged, Tree, [](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        // Either node may be null: before on the first selection, now when the tree is emptied.
        if (before)
            before->setForeground(0, common::BomTreeLevelColour(before->data(0, Qt::UserRole).toInt()));
        // An empty variant removes the node's own colour, so the default text colour shows again.
        if (now)
            now->setData(0, Qt::ForegroundRole, QVariant());
    });
}

void PaintBomTreeLevels(QTreeWidget *Tree)
{
    // The lambda calls itself through the reference it captures, which is valid only while this
    // function runs.
    std::function<void(QTreeWidgetItem *)> paint = [&paint](QTreeWidgetItem *node) {
        node->setForeground(0, common::BomTreeLevelColour(node->data(0, Qt::UserRole).toInt()));
        for (int i = 0; i < node->childCount(); ++i)
            paint(node->child(i));
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        paint(Tree->topLevelItem(i));
}

} // namespace production
