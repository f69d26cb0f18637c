#include "setup/frmcustomize.h"


#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

namespace {

// Drags move an item onto the place of the item it is dropped on; a drop
// from elsewhere, or on no item, changes nothing.
class OrderList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void dropEvent(QDropEvent *event) override
    {
        QListWidgetItem *onto = itemAt(event->position().toPoint());
        QListWidgetItem *dragged = currentItem();
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (event->source() != this || !onto || !dragged || onto == dragged)
            return;
        MoveCustomizeItem(this, row(dragged), row(onto));
    }
};

QStringList lines(const QString &text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out << line;
    }
    // The one line break at the end of a list ends its last line.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

QStringList CustomizeStartingOrder(const QStringList &Items, const QStringList &Saved)
{
    QStringList order;
    for (const QString &item : Items)
        if (!order.contains(item))
            order << item;
    for (int i = 0; i < Saved.size(); ++i) {
        if (i >= order.size())
            break;
        const int at = int(order.indexOf(Saved.at(i)));
        if (at >= 0)
            order.move(at, i);
    }
    return order;
}

TfrmCustomize::TfrmCustomize(const QString &AllItems, const QString &SavedItems, const QString &Caption,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(Caption.trimmed().isEmpty() ? QStringLiteral("Order") : Caption);
    auto *layout = new QVBoxLayout(this);
    lstItems = new OrderList(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lstItems->setToolTip(QStringLiteral("Drag and Drop  to change order"));
    // Moves within the list only: drops from elsewhere are refused.
    lstItems->setDragDropMode(QAbstractItemView::InternalMove);
    lstItems->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(lstItems);
    const QStringList saved = lines(SavedItems);
    const bool tickAll = SavedItems.trimmed().isEmpty();
    for (const QString &text : CustomizeStartingOrder(lines(AllItems), saved)) {
        auto *item = new QListWidgetItem(text, lstItems);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(tickAll || saved.contains(text) ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void MoveCustomizeItem(QListWidget *List, int From, int To)
{
    if (From < 0 || To < 0 || From >= List->count() || To >= List->count() || From == To)
        return;
    QListWidgetItem *item = List->takeItem(From);
    List->insertItem(To, item);
    List->setCurrentItem(item);
}

QString TfrmCustomize::Result() const
{
    QStringList ticked;
    for (int i = 0; i < lstItems->count(); ++i)
        if (lstItems->item(i)->checkState() == Qt::Checked)
            ticked << lstItems->item(i)->text();
    return ticked.join(QLatin1Char('\n'));
}

QString CustomizeRelatedOrder(const QString &AllItems, const QString &CurrentItems, const QString &Caption)
{
    TfrmCustomize form(AllItems, CurrentItems, Caption, QApplication::activeWindow());
    form.exec();
    return form.Result();
}

QString ShowCustomize(const QString &AllItems, const QString &CurrentItems, const QString &Caption)
{
    return CustomizeRelatedOrder(AllItems, CurrentItems, Caption);
}

} // namespace setup
