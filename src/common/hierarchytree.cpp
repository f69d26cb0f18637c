/*
 * Builds a tree widget from parent-child rows by running one prepared statement again for each
 * node it expands. FillHierarchyTree composes the statement, makes the root and passes both to
 * loadHierarchyChildren, which adds a node per row and calls itself with the row's child key. Each
 * node keeps its level in Qt::UserRole of column 0, where ColourTreeLevels later reads it to pick
 * a colour. Filling sets no colours itself: they come from a call of ColourTreeLevels or the next
 * change of the current item.
 */
#include "common/hierarchytree.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace common {

namespace {

// What the recursion shares during one fill. It only refers to the declaration and the query, so
// both must outlive it.
struct TreeLoad {
    const HierarchyTreeDecl &decl;
    db::Query &query;
    int nodes = 0;
};

// Adds the rows below ParentValue to Parent, depth first. Path holds the trimmed upper-case codes
// from the root down to Parent and is left as it was found.
void loadHierarchyChildren(TreeLoad &Load, QTreeWidgetItem *Parent, const QString &ParentValue, int Level,
                           QStringList &Path)
{
    Load.query.setParam(QStringLiteral("PF"), ParentValue);
    if (Load.decl.levelParams) {
        const QVariantMap params = Load.decl.levelParams(Level);
        // Set again before each execute, because a deeper call leaves the values of its own level
        // in the shared query.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            Load.query.setParam(it.key(), it.value());
    }
    Load.query.execute();
    QStringList names;
    for (const db::ColumnInfo &c : Load.query.columns())
        names << c.name.toUpper();
    struct Row {
        QVariantList values;
        QString childKey;
    };
    // The rows read whole before descending: the one statement serves every
    // level.
    QList<Row> rows;
    // -1 when the statement does not return the child key field: every key is then empty and the
    // tree stops after one level.
    const int childColumn = int(names.indexOf(Load.decl.childKeyField.toUpper()));
    while (Load.query.next()) {
        Row r;
        for (int i = 0; i < names.size(); ++i)
            r.values << Load.query.value(i);
        r.childKey = childColumn >= 0 ? r.values.value(childColumn).toString() : QString();
        rows << r;
    }
    // Closed before the loop below, whose recursive calls execute this same query.
    Load.query.close();
    for (const Row &r : rows) {
        auto *node = new QTreeWidgetItem(Parent);
        node->setText(0, HierarchyNodeCaption(Level, names, r.values, Load.decl.hiddenFields));
        node->setData(0, Qt::UserRole, Level);
        ++Load.nodes;
        const bool descends = !Load.decl.descends || Load.decl.descends(names, r.values);
        // The trimmed upper-case form serves only the comparison with Path; the query receives the
        // key as it was read.
        const QString key = r.childKey.trimmed().toUpper();
        if (!descends || key.isEmpty() || Path.contains(key))
            continue;
        // The code is on the path only while its own branch is loaded. With A > B > A the second A
        // is shown but not expanded, while a B found under two different parents is expanded under
        // both.
        Path << key;
        loadHierarchyChildren(Load, node, r.childKey, Level + 1, Path);
        Path.removeLast();
    }
}

} // namespace

QString HierarchyValueText(const QVariant &Value)
{
    if (Value.isNull())
        return QString();
    const int type = Value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double v = Value.toDouble();
        // Fifteen significant digits hide binary rounding, so 0.1 stays "0.1". Very large or small
        // numbers come out with an exponent and are written again with six decimals: 2.5e15
        // becomes "2500000000000000.000000" and loses its zeros and point, and 0.00001234 becomes
        // "0.000012".
        QString text = QString::number(v, 'g', 15);
        if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            text = QString::number(v, 'f', 6);
            if (text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
        }
        return text;
    }
    return Value.toString();
}

QString HierarchyNodeCaption(int Level, const QStringList &Names, const QVariantList &Values,
                             const QStringList &Hidden)
{
    QString text;
    bool first = true;
    for (int i = 0; i < Values.size(); ++i) {
        if (Hidden.contains(Names.value(i), Qt::CaseInsensitive))
            continue;
        const QString v = HierarchyValueText(Values.at(i));
        // The first visible value goes without brackets, even when hidden columns precede it.
        // Level 2 with the values AB and 3 gives "[2]  AB   ( 3 )   ".
        if (first)
            text = v + QStringLiteral("   ");
        else
            text += QStringLiteral("( ") + v + QStringLiteral(" )   ");
        first = false;
    }
    return QStringLiteral("[") + QString::number(Level) + QStringLiteral("]  ") + text;
}

int FillHierarchyTree(QTreeWidget *Tree, const QString &RootCaption, const QString &RootCode,
                      const HierarchyTreeDecl &Decl)
{
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    // The nodes are made away from the tree and handed to it at once: the
    // view then takes them in one step, not one change per node.
    auto *root = new QTreeWidgetItem();
    root->setText(0, RootCaption.isEmpty() ? RootCode : RootCaption);
    root->setData(0, Qt::UserRole, 0);
    // The parent comparison comes directly after furtherLine, so a furtherLine with conditions of
    // its own must end ready for one more, for example in "and".
    QString sql = Decl.selectSql + QLatin1Char('\n') + Decl.furtherLine + QLatin1Char('\n') + Decl.parentKeyField
                  + QStringLiteral("=:PF");
    if (!Decl.orderBy.trimmed().isEmpty())
        sql += QStringLiteral("\nOrder by ") + Decl.orderBy;
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.prepare();
    TreeLoad load{Decl, q};
    // The root's code starts the path, so a row that names the root again is not expanded.
    QStringList path{RootCode.trimmed().toUpper()};
    loadHierarchyChildren(load, root, RootCode, 1, path);
    Tree->addTopLevelItem(root);
    root->setExpanded(true);
    Tree->setUpdatesEnabled(true);
    return load.nodes;
}

QColor BomTreeLevelColour(int Level)
{
    static const QColor palette[] = {QColor(0, 0, 255),   QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 0),
                                     QColor(128, 128, 0), QColor(0, 0, 128),   QColor(128, 0, 128), QColor(0, 128, 128),
                                     QColor(85, 107, 47), QColor(255, 0, 0)};
    // The second remainder keeps the index within 0 to 9 for negative levels too: 12 gives 2, and
    // -1 gives -1 + 10 = 9.
    return palette[((Level % 10) + 10) % 10];
}

void ColourTreeLevels(QTreeWidget *Tree)
{
    QTreeWidgetItem *current = Tree->currentItem();
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        pending << Tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeFirst();
        // An invalid variant removes the colour set earlier, so the current node falls back to the
        // default one.
        if (node == current)
            node->setData(0, Qt::ForegroundRole, QVariant());
        else
            node->setForeground(0, BomTreeLevelColour(node->data(0, Qt::UserRole).toInt()));
        for (int c = 0; c < node->childCount(); ++c)
            pending << node->child(c);
    }
}

QTreeWidget *AddHierarchyTreePage(QTabWidget *Pages, QWidget *&Page)
{
    Page = new QWidget(Pages);
    Page->setObjectName(QStringLiteral("tsHierarchyTree"));
    auto *layout = new QVBoxLayout(Page);
    auto *tree = new QTreeWidget(Page);
    tree->setObjectName(QStringLiteral("tvHierarchy"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tree);
    Pages->addTab(Page, QStringLiteral("Hierarchy Tree"));
    // Colouring changes only item data, not the current item, so it does not set off this signal
    // again.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [tree] { ColourTreeLevels(tree); });
    return tree;
}

} // namespace common
