#pragma once
// The order dialog of a Related toolbar ("Customise"): the user ticks the
// buttons to show and drags them into the order wanted. What the dialog
// returns, however it is closed, is the ticked texts in their displayed
// order, one per line; the caller keeps it per user and screen.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace setup {

class TfrmCustomize : public QDialog {
    Q_OBJECT
public:
    // AllItems and SavedItems one per line; a blank Caption keeps "Order".
    TfrmCustomize(const QString &AllItems, const QString &SavedItems, const QString &Caption,
                  QWidget *parent = nullptr);
    // The ticked texts in their displayed order, one per line.
    QString Result() const;

    QListWidget *lstItems = nullptr;
    QPushButton *btnOK = nullptr;
};

// The list the dialog starts from: each distinct item once, in the given
// order, then each saved text that is an item moved to the place of its
// line (a saved text that is no item any more still uses up its place).
QStringList CustomizeStartingOrder(const QStringList &Items, const QStringList &Saved);

// Moves the item at From to the place of the item at To (a drop on it).
void MoveCustomizeItem(QListWidget *List, int From, int To);

// Shows the dialog modally and answers its result.
QString CustomizeRelatedOrder(const QString &AllItems, const QString &CurrentItems, const QString &Caption);
// The name the Related toolbar calls it by.
QString ShowCustomize(const QString &AllItems, const QString &CurrentItems, const QString &Caption);

} // namespace setup
