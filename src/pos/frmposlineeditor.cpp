/*
 * Edits one line of a sale through data-bound boxes and keeps its prices, tracking fields and
 * visible options in step with it. The constructor builds all boxes once, unbound, in a table
 * keyed by caption; bind then attaches them to a borrowed line set, header set and pricing state.
 * Changes of the line set come back as signals, which refresh the enabled states or pass a
 * hand-typed price to the pricing routines, after which lineChanged is emitted. The host calls
 * prepareForLine to set the editor up for the current line, which reads the modes from the header
 * and picks the tracking boxes by item.
 */
#include "pos/frmposlineeditor.h"

#include "pos/poslinerules.h"
#include "pos/pospricing.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/lookupvalues.h"
#include "core/additionalfieldeditors.h"
#include "core/editrepository.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// The label of this box changes with the sale style, for example to "Invoice Qty", so the table
// needs a key that stays put.
const QString kQuantityKey = QStringLiteral("Qty");
// Serves as both first caption and table key. The key holds even while the label reads "Pick up
// Date" or "Delivery Date".
const QString kDateCaption = QStringLiteral("Delivery or Pickup Date");
// Height of one tracking cell. The row is 4 pixels higher, 44, and its cells start at 2, which
// leaves 2 pixels above and below.
constexpr int kTrackingBoxHeight = 40;

// Runs a reaction when the watched widget gets an event of one type (its
// resize, a command key pressed in it), letting the event go on.
class EventWatcher : public QObject {
public:
    // The parent owns the watcher, so giving it the watched widget makes both end together and
    // spares the caller from keeping a pointer.
    EventWatcher(QObject *Parent, QEvent::Type Type, std::function<void(QEvent *)> Seen)
        : QObject(Parent), m_type(Type), m_seen(std::move(Seen))
    {
    }
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The reaction runs before the watched widget handles the event, which the discount box
        // relies on to price the line ahead of a shortcut.
        if (Event->type() == m_type)
            m_seen(Event);
        return QObject::eventFilter(Watched, Event);
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_seen;
};

// A key that runs a command rather than typing into a box.
bool isCommandKey(const QKeyEvent *Key)
{
    // F1 to F35 have consecutive key codes in Qt, so a range test covers them. F9 and Ctrl+S count
    // as commands; Shift+A does not, since Shift is part of ordinary typing.
    return (Key->key() >= Qt::Key_F1 && Key->key() <= Qt::Key_F35)
        || (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

struct TPosLineEditor::Impl {
    // A box and its caption, bound to one field of the line.
    struct Box {
        QWidget *widget = nullptr;
        QLabel *label = nullptr;
        QString field;
        // Zero means that the box has no lookup.
        int lookup = 0;
    };
    // The public widget; it must be set before build(), which makes its controls children of it.
    TPosLineEditor *q = nullptr;
    // This set, the header and the pricing state are borrowed from bind() and null until then.
    // Nothing here deletes them, and most routines test them before use.
    db::DataSet *lines = nullptr;
    db::DataSet *header = nullptr;
    PosPricingState *state = nullptr;
    QHash<QString, Box> boxes;       // by caption (the quantity box by kQuantityKey)
    QList<QString> trackingCaptions; // in kind order
    QWidget *trackingRow = nullptr;
    // The cell holding a tracking box and its label, under the same caption as in boxes; showing
    // or hiding the cell handles both at once.
    QHash<QString, QWidget *> trackingCells;
    QGroupBox *costPanel = nullptr;
    QTabWidget *tabs = nullptr;
    QWidget *additionalPage = nullptr;
    ui::TDBVerticalGrid *additionalGrid = nullptr;
    ui::TDBMemo *notes = nullptr;
    // Connections to the line set bound now. They are kept so that rebind() can cut them;
    // otherwise an earlier set would go on driving the editor.
    QList<QMetaObject::Connection> lineConnections;
    // False until the host grants it, so the price boxes start out disabled.
    bool canChangePrice = false;
    bool backOrdersActive = false;
    bool pricesIncludeTax = false;
    bool allowWarehouseOverride = false;
    QString salesMode, deliveryMode, saleStyle;
    // The tracking boxes in use for the current line, in kind order; arrangeTracking places their
    // parent cells by this list.
    QList<QWidget *> shownTracking;
    // A discount amount typed and not reacted to yet.
    bool discountAmountPending = false;

    // Gives null for no set, a closed or empty one, or an unknown field, so a caller needs a
    // single test.
    db::Field *lineField(const QString &Name) const
    {
        return lines && lines->isActive() && !lines->isEmpty() ? lines->findField(Name) : nullptr;
    }
    // A missing value reads as an empty text, so comparisons with a mode or code type simply fail
    // when there is no line.
    QString lineText(const char *Name) const
    {
        db::Field *f = lineField(QLatin1String(Name));
        return f ? f->asString() : QString();
    }
    QString headerText(const char *Name) const
    {
        db::Field *f = header && header->isActive() ? header->findField(QLatin1String(Name)) : nullptr;
        return f ? f->asString() : QString();
    }

    // The control classes are tried in turn, as each has its own setDataBinding. A box of a
    // further class would stay unbound without a branch here. A null line set is passed on as it
    // is, which is how bind() with null detaches the boxes.
    void bindWidget(QWidget *W, const QString &Field) const
    {
        if (auto *e = qobject_cast<ui::TDBEdit *>(W))
            e->setDataBinding(lines, Field);
        else if (auto *b = qobject_cast<ui::TButtonEdit *>(W))
            b->setDataBinding(lines, Field);
        else if (auto *c = qobject_cast<ui::TDBCheckBox *>(W))
            c->setDataBinding(lines, Field);
        else if (auto *c = qobject_cast<ui::TDBComboBox *>(W))
            c->setDataBinding(lines, Field);
        else if (auto *d = qobject_cast<ui::TDBDateEdit *>(W))
            d->setDataBinding(lines, Field);
        else if (auto *m = qobject_cast<ui::TDBMemo *>(W))
            m->setDataBinding(lines, Field);
    }

    QLabel *makeLabel(const QString &Caption, QWidget *Parent)
    {
        // The object name is the caption without spaces, percent signs and slashes: "B/O Qty"
        // gives lblBOQty and "Discount %" gives lblDiscount.
        auto *l = new QLabel(Caption, Parent);
        l->setObjectName(QStringLiteral("lbl") + QString(Caption).remove(QLatin1Char(' ')).remove(QLatin1Char('%'))
                                                     .remove(QLatin1Char('/')));
        return l;
    }

    // Decimals below zero leaves the number format and alignment alone, as for texts and
    // quantities; zero or more fixes the decimals and aligns to the right.
    ui::TDBEdit *edit(const QString &Name, bool ReadOnly, int Decimals, QWidget *Parent)
    {
        auto *e = new ui::TDBEdit(Parent);
        e->setObjectName(Name);
        e->setReadOnly(ReadOnly);
        // A read-only box is left out of the Tab order but can still be clicked, for instance to
        // copy its text.
        if (ReadOnly)
            e->setFocusPolicy(Qt::ClickFocus);
        if (Decimals >= 0) {
            e->decimals = Decimals;
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return e;
    }

    // A box whose button (or F3) opens a lookup of values that depend on
    // the line's code or the sale's site; a non-blank pick is written into
    // the line.
    ui::TButtonEdit *paramLookup(const QString &Name, int Lookup, QWidget *Parent,
                                 std::function<QString()> Param)
    {
        auto *e = new ui::TButtonEdit(Parent, 1);
        e->setObjectName(Name);
        e->setTag(Lookup);
        e->pressF3 = true;
        // Param is called at each click and not when the box is made, so the lookup follows
        // whatever line or site is current by then.
        QObject::connect(e, &ui::TButtonEdit::buttonClicked, q, [this, e, Lookup, Param](int Button) {
            if (Button != 0 || !e->isEnabled() || e->isReadOnly())
                return;
            const QString picked = common::GetLookupValueWithParam(Lookup, Param(), e->text());
            // A cancelled or blank pick leaves the line as it was, and does not even put it into
            // edit mode.
            if (picked.trimmed().isEmpty() || !lines || !lines->isActive())
                return;
            // A field can only be written while its set is editing. A newly inserted line already
            // is, and must not be switched.
            if (!lines->isEditing())
                lines->edit();
            // The target column is asked from the box at this moment, so the one binding decides
            // where the value goes.
            lines->fieldByName(e->dataField()).setValue(picked);
            e->setText(picked);
            emit q->lineChanged();
        });
        return e;
    }

    // A box whose lookup is one of the common lists (the repository's
    // editor opens it and checks what is typed).
    ui::TButtonEdit *listLookup(const QString &Name, int Lookup, QWidget *Parent)
    {
        auto *e = new ui::TButtonEdit(Parent);
        e->setObjectName(Name);
        e->setRepositoryItem(core::kEditOneButtonLookup);
        e->setTag(Lookup);
        e->pressF3 = true;
        return e;
    }

    // Column counts pairs of caption and box: pair 2 takes the grid columns 4 and 5. The caption
    // becomes a child of W's parent, so W must be created with its parent already set.
    void add(QGridLayout *Grid, int Row, int Column, const QString &Caption, QWidget *W, const QString &Field,
             int Lookup = 0, const QString &Key = QString())
    {
        Box b;
        b.widget = W;
        b.field = Field;
        b.lookup = Lookup;
        b.label = makeLabel(Caption, W->parentWidget());
        b.label->setBuddy(W);
        Grid->addWidget(b.label, Row, Column * 2);
        Grid->addWidget(W, Row, Column * 2 + 1);
        // Inserting under an existing key replaces the earlier box, which would then never be
        // bound. Captions therefore have to be unique across the detail, tracking and cost boxes.
        boxes.insert(Key.isEmpty() ? Caption : Key, b);
    }

    // An unknown key gives a default Box and so a null pointer. Callers with fixed captions use
    // the result untested, so renaming a caption in build() means renaming it there as well.
    QWidget *widget(const QString &Key) const { return boxes.value(Key).widget; }
    QLabel *labelOf(const QString &Key) const { return boxes.value(Key).label; }

    void build();
    void buildTrackingRow(QWidget *Parent);
    void arrangeTracking();
    void rebind();
    void updateStates();
    void priceBoxesEnabled();
    void priceEdited(void (*Routine)(db::DataSet &, const db::DataSet &, PosPricingState &));
    void handEdited(const QString &Field);
    void applyDiscountAmount();
};

// Runs once, from the constructor. It only creates and connects controls; the column names given
// here take effect when rebind() goes through the table.
void TPosLineEditor::Impl::build()
{
    auto *column = new QVBoxLayout(q);
    column->setContentsMargins(4, 4, 4, 4);

    auto *details = new QWidget(q);
    details->setObjectName(QStringLiteral("pnlLineDetail"));
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    // Both read the current line or header when called, so they may be created before anything is
    // bound.
    auto codeParam = [this] { return lineText("LINECODE"); };
    auto siteParam = [this] { return headerText("COMPANYSITE"); };

    add(grid, 0, 0, QStringLiteral("Line No"), edit(QStringLiteral("edtLineNo"), true, -1, details), QStringLiteral("LINENUMBER"));
    add(grid, 0, 1, QStringLiteral("Line Type"), edit(QStringLiteral("edtLineType"), true, -1, details),
        QStringLiteral("CODETYPE"));
    add(grid, 0, 2, QStringLiteral("Code"), edit(QStringLiteral("edtLineCode"), true, -1, details), QStringLiteral("LINECODE"));
    add(grid, 0, 3, QStringLiteral("Unit"), paramLookup(QStringLiteral("edtLineUnit"), 3000, details, codeParam),
        QStringLiteral("LINEUNIT"), 3000);

    // Entered by hand because add() gives a box a single grid column. This one starts at column 1
    // and spans 7, the full width of the four pairs in the other rows.
    auto *description = edit(QStringLiteral("edtLineDescription"), false, -1, details);
    Box d;
    d.widget = description;
    d.field = QStringLiteral("LINEDESCRIPTION");
    d.label = makeLabel(QStringLiteral("Description"), details);
    d.label->setBuddy(description);
    grid->addWidget(d.label, 1, 0);
    grid->addWidget(description, 1, 1, 1, 7);
    boxes.insert(QStringLiteral("Description"), d);

    add(grid, 2, 0, QStringLiteral("Qty"), edit(QStringLiteral("edtOrderQty"), false, -1, details),
        QStringLiteral("ORDERQTY"), 0, kQuantityKey);
    add(grid, 2, 1, QStringLiteral("B/O Qty"), edit(QStringLiteral("edtRemainingQty"), false, -1, details),
        QStringLiteral("REMAININGQTY"));
    add(grid, 2, 2, QStringLiteral("Original Qty"), edit(QStringLiteral("edtOriginalQty"), true, -1, details),
        QStringLiteral("ORIGINALORDERQTY"));
    add(grid, 2, 3, QStringLiteral("Inv ToDate Qty"), edit(QStringLiteral("edtInvToDateQty"), true, -1, details),
        QStringLiteral("INVOICEDTODATEQTY"));

    // ORDERUNITPRICE is only the starting column; with prices that include tax, rebind() and
    // setPricesIncludeTax bind the box to ORDERUNITPRICEWITHTAX.
    add(grid, 3, 0, QStringLiteral("Unit Price"), edit(QStringLiteral("edtUnitPrice"), false, kPosCurrencyDecimals, details),
        QStringLiteral("ORDERUNITPRICE"));
    add(grid, 3, 1, QStringLiteral("Discount %"), edit(QStringLiteral("edtDiscountPercent"), false, -1, details),
        QStringLiteral("DISCOUNTPERCENT"));
    add(grid, 3, 2, QStringLiteral("Discount Amt"),
        edit(QStringLiteral("edtDiscountAmount"), false, kPosCurrencyDecimals, details), QStringLiteral("DISCOUNTAMOUNT"));
    // The check box has no text of its own, since add() puts its caption into the grid like any
    // other.
    auto *overrideBox = new ui::TDBCheckBox(QString(), details);
    overrideBox->setObjectName(QStringLiteral("chbxPriceOverride"));
    add(grid, 3, 3, QStringLiteral("Price Override"), overrideBox, QStringLiteral("PRICEOVERRIDE"));

    add(grid, 4, 0, QStringLiteral("Tax Code"), listLookup(QStringLiteral("edtTaxCode"), 1022, details),
        QStringLiteral("TAXCODE"), 1022);
    add(grid, 4, 1, QStringLiteral("Analysis Group"), listLookup(QStringLiteral("edtAnalysisCode"), 1027, details),
        QStringLiteral("ANALYSISCODE"), 1027);
    add(grid, 4, 2, QStringLiteral("Override Warehouse Code"),
        paramLookup(QStringLiteral("edtOverrideWarehouse"), 3024, details, siteParam),
        QStringLiteral("OVERRIDEWAREHOUSECODE"), 3024);

    add(grid, 5, 0, QStringLiteral("Nett Amount"), edit(QStringLiteral("edtNettAmount"), true, kPosCurrencyDecimals, details),
        QStringLiteral("EXTENDEDNETTPRICE"));
    add(grid, 5, 1, QStringLiteral("Tax Amount"), edit(QStringLiteral("edtTaxAmount"), true, kPosCurrencyDecimals, details),
        QStringLiteral("EXTENDEDTAX"));
    add(grid, 5, 2, QStringLiteral("Total Amount"),
        edit(QStringLiteral("edtTotalAmount"), true, kPosCurrencyDecimals, details), QStringLiteral("EXTENDEDTOTALPRICE"));
    add(grid, 6, 0, QStringLiteral("Order Nett Amount"),
        edit(QStringLiteral("edtOrderNettAmount"), true, kPosCurrencyDecimals, details), QStringLiteral("ORDERNETTPRICE"));
    add(grid, 6, 1, QStringLiteral("Order Tax Amount"),
        edit(QStringLiteral("edtOrderTaxAmount"), true, kPosCurrencyDecimals, details), QStringLiteral("ORDERTAX"));
    add(grid, 6, 2, QStringLiteral("Order Total Amount"),
        edit(QStringLiteral("edtOrderTotalAmount"), true, kPosCurrencyDecimals, details), QStringLiteral("ORDERTOTALPRICE"));

    auto *mode = new ui::TDBComboBox(details);
    mode->setObjectName(QStringLiteral("cbxLineDeliveryMode"));
    // These words are compared literally in applyLineDeliveryMode, so a change here must be made
    // there too.
    mode->setValues({QStringLiteral("Counter"), QStringLiteral("Pickup"), QStringLiteral("Deliver")});
    add(grid, 7, 0, QStringLiteral("Delivery Mode"), mode, QStringLiteral("DELIVERYMODE"));
    auto *date = new ui::TDBDateEdit(details);
    date->setObjectName(QStringLiteral("edtLineFirstDate"));
    add(grid, 7, 1, kDateCaption, date, QStringLiteral("FIRSTDATE"));
    column->addWidget(details);

    buildTrackingRow(q);
    column->addWidget(trackingRow);

    costPanel = new QGroupBox(QStringLiteral("Costs"), q);
    costPanel->setObjectName(QStringLiteral("pnlCosts"));
    auto *costs = new QGridLayout(costPanel);
    costs->setContentsMargins(4, 4, 4, 4);
    add(costs, 0, 0, QStringLiteral("Unit Cost"), edit(QStringLiteral("edtUnitCost"), true, kPosCurrencyDecimals, costPanel),
        QStringLiteral("ORDERUNITCOST"));
    add(costs, 0, 1, QStringLiteral("Markup %"), edit(QStringLiteral("edtMarkup"), true, 2, costPanel),
        QStringLiteral("ORDERUNITMARKUP"));
    add(costs, 0, 2, QStringLiteral("Margin %"), edit(QStringLiteral("edtMargin"), true, 2, costPanel),
        QStringLiteral("ORDERUNITMARGIN"));
    add(costs, 1, 0, QStringLiteral("Unit Profit"),
        edit(QStringLiteral("edtUnitProfit"), true, kPosCurrencyDecimals, costPanel), QStringLiteral("ORDERUNITPROFIT"));
    add(costs, 1, 1, QStringLiteral("Extended Cost"),
        edit(QStringLiteral("edtExtendedCost"), true, kPosCurrencyDecimals, costPanel), QStringLiteral("EXTENDEDORDERCOST"));
    add(costs, 1, 2, QStringLiteral("Extended Profit"),
        edit(QStringLiteral("edtExtendedProfit"), true, kPosCurrencyDecimals, costPanel),
        QStringLiteral("EXTENDEDORDERPROFIT"));
    // Costs stay hidden until setDisplayCosts(true), so a host that sets nothing does not reveal
    // them.
    costPanel->setVisible(false);
    column->addWidget(costPanel);

    tabs = new QTabWidget(q);
    tabs->setObjectName(QStringLiteral("pcLineDetail"));
    notes = new ui::TDBMemo(tabs);
    notes->setObjectName(QStringLiteral("memLineNotes"));
    common::OfferCommonTexts(notes);
    tabs->addTab(notes, QStringLiteral("Notes"));
    // Not a page of the tabs until the company defines line fields.
    additionalPage = new QWidget(q);
    additionalPage->hide();
    additionalPage->setObjectName(QStringLiteral("tsAdditionalFields"));
    auto *page = new QVBoxLayout(additionalPage);
    page->setContentsMargins(0, 0, 0, 0);
    additionalGrid = new ui::TDBVerticalGrid(QStringLiteral("vgLineAdditionalFields"), additionalPage);
    page->addWidget(additionalGrid);
    column->addWidget(tabs, 1);

    QObject::connect(tabs, &QTabWidget::currentChanged, q, [this](int Index) {
        // The first field is where the user starts typing.
        if (tabs->widget(Index) != additionalPage || !additionalGrid->model())
            return;
        additionalGrid->setFocus();
        if (additionalGrid->model()->rowCount() > 0)
            additionalGrid->setCurrentIndex(additionalGrid->model()->index(0, 1));
    });

    auto *amount = qobject_cast<ui::TDBEdit *>(widget(QStringLiteral("Discount Amt")));
    // Qt emits editingFinished on Enter and again when the focus leaves. The pending flag lets
    // only the first of the two change the price.
    QObject::connect(amount, &QLineEdit::editingFinished, q, [this] { applyDiscountAmount(); });
    // Qt sends ShortcutOverride to the focused widget before a shortcut is carried out. A save key
    // pressed while the amount is still being typed therefore finds the line already priced.
    amount->installEventFilter(new EventWatcher(amount, QEvent::ShortcutOverride, [this](QEvent *Event) {
        if (isCommandKey(static_cast<QKeyEvent *>(Event)))
            applyDiscountAmount();
    }));
    // Changing the override prices the line again, but only in an open edit. The states are
    // refreshed in either case, which disables the box once the override is cleared.
    QObject::connect(overrideBox, &ui::TDBCheckBox::valueChanged, q, [this] {
        if (lines && header && state && lines->isEditing()) {
            PriceLine(*lines, *header, *state);
            emit q->lineChanged();
        }
        updateStates();
    });
    QObject::connect(mode, &ui::TDBComboBox::valueChanged, q, [this] { q->applyLineDeliveryMode(); });
}

// Creates one hidden cell for each tracking kind up front; SetupTrackingFields later only shows
// the ones the item needs. The cells have no common layout, as arrangeTracking sets their
// positions itself.
void TPosLineEditor::Impl::buildTrackingRow(QWidget *Parent)
{
    trackingRow = new QWidget(Parent);
    trackingRow->setObjectName(QStringLiteral("pnlTracking"));
    trackingRow->setFixedHeight(kTrackingBoxHeight + 4);
    auto codeParam = [this] { return lineText("LINECODE"); };
    for (const TrackingKind &k : PosTrackingKinds()) {
        const QString caption = QLatin1String(k.caption);
        auto *cell = new QWidget(trackingRow);
        cell->setObjectName(QStringLiteral("pnlTracking") + QString(caption).remove(QLatin1Char(' ')));
        auto *l = new QVBoxLayout(cell);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
        QWidget *w = nullptr;
        int lookup = 0;
        const QString name = QStringLiteral("edt") + QString(caption).remove(QLatin1Char(' '));
        // Kind 0 is typed as plain text and kind 1 is a date. The rest are lookups that depend on
        // the line's code.
        switch (k.kind) {
        case 0:
            w = edit(name, false, -1, cell);
            break;
        case 1: {
            auto *date = new ui::TDBDateEdit(cell);
            date->setObjectName(name);
            w = date;
            break;
        }
        default:
            // Turns the kind into its lookup number: kind 2 gives 1112, kind 4 gives 1012, and
            // whatever is not listed falls through to 1014. A new lookup kind needs its own step
            // here, or it opens the last list.
            lookup = k.kind == 2 ? 1112 : k.kind == 3 ? 1011 : k.kind == 4 ? 1012 : k.kind == 5 ? 1013 : 1014;
            w = paramLookup(name, lookup, cell, codeParam);
            break;
        }
        // Filled by hand because the label sits above its box in a cell, not beside it in a grid.
        // It goes into the same table, so binding treats it like the other boxes.
        Box b;
        b.widget = w;
        b.field = QLatin1String(k.field);
        b.lookup = lookup;
        b.label = makeLabel(caption, cell);
        b.label->setBuddy(w);
        l->addWidget(b.label);
        l->addWidget(w);
        boxes.insert(caption, b);
        trackingCaptions << caption;
        trackingCells.insert(caption, cell);
        cell->setVisible(false);
    }
    trackingRow->setVisible(false);
    // The row's width is not known until the layout has run, so the cells are placed again at each
    // resize.
    trackingRow->installEventFilter(new EventWatcher(trackingRow, QEvent::Resize, [this](QEvent *) { arrangeTracking(); }));
}

void TPosLineEditor::Impl::arrangeTracking()
{
    // One pair of left edge and width per shown box; the loop below reads them by the same index.
    const QList<QPair<int, int>> geometry = ArrangeTrackingFields(trackingRow->width(), int(shownTracking.size()));
    // The parent of a tracking box is its cell, so the label moves along with it.
    for (int i = 0; i < shownTracking.size(); ++i)
        shownTracking.at(i)->parentWidget()->setGeometry(geometry.at(i).first, 2, geometry.at(i).second,
                                                          kTrackingBoxHeight);
    // With nothing to show, the hidden cells still get a width, worked out for zero fields, so
    // they do not keep one from an earlier line.
    if (shownTracking.isEmpty())
        for (QWidget *cell : std::as_const(trackingCells))
            cell->resize(TrackingFieldWidth(trackingRow->width(), 0), kTrackingBoxHeight);
}

void TPosLineEditor::Impl::rebind()
{
    // Cut first, since the loop and the connections below may concern another set than before.
    for (const QMetaObject::Connection &c : std::as_const(lineConnections))
        QObject::disconnect(c);
    lineConnections.clear();
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        QString field = it->field;
        // Looked up again here, so the tax setting holds whether it was given before or after
        // bind().
        if (it.key() == QLatin1String("Unit Price") && pricesIncludeTax)
            field = QStringLiteral("ORDERUNITPRICEWITHTAX");
        bindWidget(it->widget, field);
    }
    notes->setDataBinding(lines, QStringLiteral("LINENOTES"));
    additionalGrid->setDataSet(lines);
    // Everything is detached by now, and there is no set to listen to.
    if (!lines)
        return;
    auto follow = [this] {
        // A typed amount belongs to the line and the edit it was typed in.
        if (!lines->isEditing())
            discountAmountPending = false;
        updateStates();
    };
    // Opening, moving to another row and changing state all affect which boxes may be used, so the
    // three share one reaction.
    lineConnections << QObject::connect(lines, &db::DataSet::stateChanged, q, follow)
                    << QObject::connect(lines, &db::DataSet::currentRowChanged, q, follow)
                    << QObject::connect(lines, &db::DataSet::opened, q, follow)
                    << QObject::connect(lines, &db::DataSet::fieldChanged, q, [this](const QString &Field) {
                           // The override only alters what is enabled and the delivery mode only
                           // what is visible. A change of any other column may be a price typed by
                           // hand and is examined as such.
                           if (Field == QLatin1String("PRICEOVERRIDE"))
                               updateStates();
                           else if (Field == QLatin1String("DELIVERYMODE"))
                               q->applyLineDeliveryMode();
                           else
                               handEdited(Field);
                       });
}

// A disabled box cannot hold the focus, so without the permission handEdited finds no price box
// being typed into.
void TPosLineEditor::Impl::priceBoxesEnabled()
{
    for (const char *caption : {"Unit Price", "Discount %", "Discount Amt"})
        if (QWidget *w = widget(QLatin1String(caption)))
            w->setEnabled(canChangePrice);
}

// Works out each state anew from the flags and the current line and keeps no history, so it can be
// called after any event and as often as needed. It needs the boxes, so it must not run before
// build().
void TPosLineEditor::Impl::updateStates()
{
    priceBoxesEnabled();
    widget(QStringLiteral("B/O Qty"))->setEnabled(backOrdersActive);
    q->refreshUnitState();
    // The box can clear an override, never set one.
    db::Field *overrideField = lineField(QStringLiteral("PRICEOVERRIDE"));
    // Without a line, or with no override set, the box is disabled.
    widget(QStringLiteral("Price Override"))->setEnabled(overrideField && overrideField->asBool());
    const bool overrideShown = allowWarehouseOverride;
    // The box and its label are hidden together; a label left behind would name nothing.
    widget(QStringLiteral("Override Warehouse Code"))->setVisible(overrideShown);
    labelOf(QStringLiteral("Override Warehouse Code"))->setVisible(overrideShown);
}

void TPosLineEditor::Impl::handEdited(const QString &Field)
{
    // The operator typing into a price box: reacted to as the value is
    // written, so the box shows the priced line once the typing ends. A
    // change the pricing itself makes is no hand edit (the routines ignore
    // it), nor is one made while the box is not being typed into.
    struct Edit {
        const char *caption;
        void (*routine)(db::DataSet &, const db::DataSet &, PosPricingState &);
    };
    for (const Edit &e : {Edit{"Unit Price", &UnitPriceEdited}, Edit{"Discount %", &DiscountPercentEdited}}) {
        auto *box = qobject_cast<ui::TDBEdit *>(widget(QLatin1String(e.caption)));
        // Compares with the column the box is bound to now, not with a fixed name, so the unit
        // price is recognised both with and without tax.
        if (box && box->hasFocus() && box->dataLink().dataField() == Field) {
            priceEdited(e.routine);
            return;
        }
    }
    // The amount comes off the unit price each time it is reacted to: it
    // is taken once the operator has finished typing it (Enter, leaving
    // the box, or a command key such as the save), not at every key.
    auto *amount = qobject_cast<ui::TDBEdit *>(widget(QStringLiteral("Discount Amt")));
    // While PricingInProgress is set, the amount is being written by the pricing routines and must
    // not be taken for typing. Without a pricing state that cannot be the case.
    if (amount && amount->hasFocus() && Field == QLatin1String("DISCOUNTAMOUNT")
        && !(state && state->PricingInProgress))
        discountAmountPending = true;
}

// With a unit price of 100 and 5 typed, Enter takes the amount off once. The focus change that
// follows finds the flag cleared and returns, where a second run would take off another 5.
void TPosLineEditor::Impl::applyDiscountAmount()
{
    if (!discountAmountPending)
        return;
    // Cleared before the pricing runs, so events raised on the way cannot start it again.
    discountAmountPending = false;
    priceEdited(&DiscountAmountEdited);
}

// The common path for all three price boxes. It checks the permission once more, so a price is not
// reworked without it even if a box was reached some other way.
void TPosLineEditor::Impl::priceEdited(void (*Routine)(db::DataSet &, const db::DataSet &, PosPricingState &))
{
    if (!lines || !header || !state || !canChangePrice)
        return;
    Routine(*lines, *header, *state);
    emit q->lineChanged();
}

// The order is fixed: build() needs q as the parent, updateStates() needs the boxes, and
// setSaleStyle needs the quantity label, which then reads "Invoice Qty".
TPosLineEditor::TPosLineEditor(QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("POSLineEditor"));
    setWindowTitle(QStringLiteral("Edit Line Detail (F9)"));
    d->q = this;
    d->build();
    d->updateStates();
    setSaleStyle(QStringLiteral("Invoice"));
}

// Defined here because the unique_ptr must see the complete Impl to delete it, and the struct is
// known only in this source.
TPosLineEditor::~TPosLineEditor() = default;

// The pointers are kept, not copied, so they must stay valid until bind() is called with others or
// with null. The tracking boxes and the delivery mode are not set up here; prepareForLine does
// that for the current line.
void TPosLineEditor::bind(db::DataSet *Lines, db::DataSet *Header, PosPricingState *State)
{
    d->lines = Lines;
    d->header = Header;
    d->state = State;
    d->rebind();
    d->updateStates();
}

void TPosLineEditor::setCanChangePrice(bool Allowed)
{
    d->canChangePrice = Allowed;
    d->priceBoxesEnabled();
}

void TPosLineEditor::setDisplayCosts(bool Shown)
{
    d->costPanel->setVisible(Shown);
}

void TPosLineEditor::setAllowWarehouseOverride(bool Shown)
{
    d->allowWarehouseOverride = Shown;
    d->updateStates();
}

void TPosLineEditor::setBackOrdersActive(bool Active)
{
    d->backOrdersActive = Active;
    d->widget(QStringLiteral("B/O Qty"))->setEnabled(Active);
}

// Moves only the unit price box to its other column. The flag is kept so that a later rebind()
// chooses the same one.
void TPosLineEditor::setPricesIncludeTax(bool IncludeTax)
{
    if (d->pricesIncludeTax == IncludeTax)
        return;
    d->pricesIncludeTax = IncludeTax;
    d->bindWidget(d->widget(QStringLiteral("Unit Price")),
                  IncludeTax ? QStringLiteral("ORDERUNITPRICEWITHTAX") : QStringLiteral("ORDERUNITPRICE"));
}

// Holds until prepareForLine finds an open header, whose own value then takes its place. The same
// goes for the delivery mode.
void TPosLineEditor::setSalesMode(const QString &SalesMode)
{
    d->salesMode = SalesMode;
    applyLineDeliveryMode();
}

void TPosLineEditor::setDeliveryMode(const QString &DeliveryMode)
{
    d->deliveryMode = DeliveryMode;
    applyLineDeliveryMode();
}

// "Invoice" gives the label "Invoice Qty". Only the label changes; the box stays in the table
// under kQuantityKey.
void TPosLineEditor::setSaleStyle(const QString &SaleStyle)
{
    d->saleStyle = SaleStyle;
    d->labelOf(kQuantityKey)->setText(SaleStyle + QStringLiteral(" Qty"));
}

// The header's modes are read first, because applyLineDeliveryMode works from them. They are
// stored directly and not through the setters, so the visibility is worked out once at the end.
// With a closed header the values set earlier remain.
void TPosLineEditor::prepareForLine()
{
    if (d->header && d->header->isActive()) {
        d->salesMode = d->headerText("SALESMODE");
        d->deliveryMode = d->headerText("DELIVERYMODE");
        setSaleStyle(d->headerText("ORDERSTYLE"));
    }
    SetupTrackingFields();
    applyLineDeliveryMode();
    d->updateStates();
}

// Decides per item which tracking boxes appear, so it has to run again whenever the line or its
// code changes. It rebuilds shownTracking from nothing and ends by placing the cells.
void TPosLineEditor::SetupTrackingFields()
{
    d->shownTracking.clear();
    const bool itemLine = d->lineText("CODETYPE") == QLatin1String("Item Code");
    const QString code = d->lineText("LINECODE");
    const bool gradeContainers = items::IsGradeUsedForContainers();
    const bool colourContainers = items::IsColourUsedForContainers();
    for (const TrackingKind &k : PosTrackingKinds()) {
        const QString caption = QLatin1String(k.caption);
        // The cheap tests come first: a line that is not an item, or has no code yet, never
        // reaches the item lookup.
        const bool shown = itemLine && !code.isEmpty() && items::IsItemTrackedBy(code, k.kind);
        d->trackingCells.value(caption)->setVisible(shown);
        // Grade (kind 5) and colour (kind 4) can each be turned over to container numbers by a
        // setting, independently of each other.
        const bool container = (k.kind == 5 && gradeContainers) || (k.kind == 4 && colourContainers);
        if (k.kind == 4 || k.kind == 5) {
            // The label is set in both cases, so the normal caption returns when the setting no
            // longer applies.
            d->labelOf(caption)->setText(container ? QStringLiteral("Container") : caption);
            // A container is typed in, not picked, so the lookup button goes. F3 follows suit,
            // because lookupFocusedBox does nothing for a hidden button.
            if (auto *e = qobject_cast<ui::TButtonEdit *>(d->widget(caption)))
                e->setButtonVisible(0, !container);
        }
        if (shown)
            d->shownTracking << d->widget(caption);
    }
    d->trackingRow->setVisible(!d->shownTracking.isEmpty());
    d->arrangeTracking();
}

void TPosLineEditor::refreshUnitState()
{
    QWidget *unit = d->widget(QStringLiteral("Unit"));
    // The unit can be chosen only while the line is being inserted; editing a stored line, or
    // having no line set, leaves it disabled.
    unit->setEnabled(d->lines && d->lines->state() == db::DataSetState::Insert);
}

// The line's own mode outranks the sale's. In a retail sale with mode Counter, a line set to
// Deliver shows "Delivery Date", while a Counter line in a Deliver sale shows no date. Outside
// retail both the mode and the date are hidden.
void TPosLineEditor::applyLineDeliveryMode()
{
    const bool retail = d->salesMode == QLatin1String("Retail");
    const QString lineMode = d->lineText("DELIVERYMODE");
    QWidget *mode = d->widget(QStringLiteral("Delivery Mode"));
    QWidget *date = d->widget(kDateCaption);
    QLabel *dateLabel = d->labelOf(kDateCaption);
    mode->setVisible(retail);
    d->labelOf(QStringLiteral("Delivery Mode"))->setVisible(retail);
    // The answer for a line without a mode of its own: the date is shown with its general caption
    // unless the sale is handed over at the counter.
    bool dateShown = retail && d->deliveryMode != QLatin1String("Counter");
    QString caption = kDateCaption;
    if (lineMode == QLatin1String("Counter")) {
        dateShown = false;
    } else if (lineMode == QLatin1String("Pickup")) {
        caption = QStringLiteral("Pick up Date");
        dateShown = retail;
    } else if (lineMode == QLatin1String("Deliver")) {
        caption = QStringLiteral("Delivery Date");
        dateShown = retail;
    }
    dateLabel->setText(caption);
    date->setVisible(dateShown);
    dateLabel->setVisible(dateShown);
    const bool additional = common::AdditionalFieldsExist(QStringLiteral("POS Lines"));
    // Minus one means that the page is not among the tabs. Testing it keeps repeated calls from
    // adding the page, or creating its rows, twice.
    const int at = d->tabs->indexOf(d->additionalPage);
    if (additional && at < 0) {
        d->tabs->addTab(d->additionalPage, QStringLiteral("Additional Fields"));
        core::CreateAddVGRows(d->additionalGrid, QStringLiteral("POS Lines"));
    } else if (!additional && at >= 0) {
        // removeTab takes the page out without deleting it, so it can be added again later; it has
        // to be hidden by hand.
        d->tabs->removeTab(at);
        d->additionalPage->hide();
    }
}

QWidget *TPosLineEditor::quantityBox() const
{
    return d->widget(kQuantityKey);
}

// Accepts the quantity label as the user sees it: "Invoice Qty" is no key and leads to the
// quantity box, while "B/O Qty" is a key and is found directly. Other unknown captions give null.
QWidget *TPosLineEditor::box(const QString &Caption) const
{
    if (Caption.endsWith(QLatin1String(" Qty")) && !d->boxes.contains(Caption))
        return d->widget(kQuantityKey);
    return d->widget(Caption);
}

QLabel *TPosLineEditor::label(const QString &Caption) const
{
    if (Caption.endsWith(QLatin1String(" Qty")) && !d->boxes.contains(Caption))
        return d->labelOf(kQuantityKey);
    return d->labelOf(Caption);
}

QList<QWidget *> TPosLineEditor::shownTrackingBoxes() const
{
    return d->shownTracking;
}

QWidget *TPosLineEditor::trackingRow() const
{
    return d->trackingRow;
}

QWidget *TPosLineEditor::costPanel() const
{
    return d->costPanel;
}

QTabWidget *TPosLineEditor::tabs() const
{
    return d->tabs;
}

// Acts only on an enabled lookup box inside this editor that has the focus and a visible button.
// False tells the caller that the key was not used and may go on.
bool TPosLineEditor::lookupFocusedBox()
{
    auto *e = qobject_cast<ui::TButtonEdit *>(QApplication::focusWidget());
    if (!e || !isAncestorOf(e) || !e->isEnabled() || e->buttonCount() == 0 || !e->isButtonVisible(0))
        return false;
    // Uses the button's own click, so key and mouse run the same checks and write the value in the
    // same way.
    e->clickButton(0);
    return true;
}

void TPosLineEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->arrangeTracking();
}

void TPosLineEditor::keyPressEvent(QKeyEvent *event)
{
    // F3 counts only without modifiers. If no lookup takes it, the key goes to the base class and
    // from there can reach the parent window.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier && lookupFocusedBox()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pos
