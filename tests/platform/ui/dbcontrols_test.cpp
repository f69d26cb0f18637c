// The data-aware controls of entry pages, driven with keys and clicks over
// an in-memory table: what they show follows the current record, what the
// user enters reaches the field at once (the dataset put into edit), and a
// number that cannot be read is not written.
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/popuppanel.h"

#include <QApplication>
#include <QStyleOptionViewItem>
#include <QStandardItemModel>
#include <QPainter>
#include <QImage>
#include <QBuffer>
#include <QCalendarWidget>
#include <QTableView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <QLocale>
#include <limits>
#include <QCoreApplication>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class DbControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.setObjectName(QStringLiteral("tblItems"));
        table.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 20);
        table.addField(QStringLiteral("QTY"), db::FieldType::Double);
        table.addField(QStringLiteral("TRACKED"), db::FieldType::SmallInt);
        table.addField(QStringLiteral("FLAG"), db::FieldType::VarChar, 1);
        table.addField(QStringLiteral("STATUS"), db::FieldType::VarChar, 20);
        table.addField(QStringLiteral("NOTES"), db::FieldType::BlobText);
        table.addField(QStringLiteral("INTRODATE"), db::FieldType::Timestamp);
        table.addField(QStringLiteral("SEQ"), db::FieldType::Integer);
        table.addField(QStringLiteral("PRICE"), db::FieldType::Numeric, 18, 4);
        table.open();
        add({"A1", 2.5, 1, "T", "Active", "first", QDateTime(QDate(2026, 3, 1), QTime()), 4});
        add({"B2", 7.0, 0, "F", "Obsolete", "", QVariant(), 0});
        table.first();
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ui::clearShownMessages();
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    }

    void TearDown() override
    {
        ui::setMessageAnswerer({});
        QLocale::setDefault(QLocale::c());
    }

    static bool told(const QString &text)
    {
        QCoreApplication::processEvents();
        for (const ui::MessageRequest &r : ui::shownMessages())
            if (r.text == text)
                return true;
        return false;
    }

    static void tick(QWidget *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    void add(const QVariantList &values)
    {
        table.append();
        for (int i = 0; i < values.size(); ++i)
            table.field(i).setValue(values.at(i));
        table.post();
    }

    // A control of each kind, bound to its field and shown.
    template <typename Control, typename... Args>
    Control *bound(const char *field, Args &&...args)
    {
        auto *c = new Control(std::forward<Args>(args)..., &window);
        c->setDataBinding(&table, QString::fromLatin1(field));
        c->show();
        return c;
    }
    ui::TDBComboBox *statusBox()
    {
        auto *c = bound<ui::TDBComboBox>("STATUS");
        c->setValues({QStringLiteral("Active"), QStringLiteral("Planned")});
        return c;
    }

    db::MemTable table;
    QWidget window;
};

TEST_F(DbControlsTest, AComboGivenAnotherListOffersItAndKeepsShowingTheField)
{
    auto *status = statusBox();
    const auto items = [status] {
        QStringList out;
        for (int i = 0; i < status->count(); ++i)
            out << status->itemText(i);
        return out;
    };
    // As long, but not the same: the new list.
    status->setValues({QStringLiteral("Active"), QStringLiteral("Closed")});
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Active"), QStringLiteral("Closed")}));
    EXPECT_EQ(status->currentText(), QStringLiteral("Active"));
    status->setValues({QStringLiteral("Active"), QStringLiteral("Closed")});
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Active"), QStringLiteral("Closed")}));
    EXPECT_EQ(status->currentText(), QStringLiteral("Active"));
    table.next();
    status->setValues({QStringLiteral("Obsolete"), QStringLiteral("Active")});
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Obsolete"), QStringLiteral("Active")}));
    EXPECT_EQ(status->currentText(), QStringLiteral("Obsolete"));
}

TEST_F(DbControlsTest, ControlsFollowTheCurrentRecord)
{
    auto *code = bound<ui::TDBEdit>("CODE");
    auto *tracked = bound<ui::TDBCheckBox>("TRACKED", QStringLiteral("Tracked"));
    auto *flag = bound<ui::TDBCheckBox>("FLAG", QStringLiteral("Flag"));
    auto *status = statusBox();
    auto *notes = bound<ui::TDBMemo>("NOTES");
    auto *date = bound<ui::TDBDateEdit>("INTRODATE");

    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_TRUE(tracked->isChecked());
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(status->currentText(), QStringLiteral("Active"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(date->date(), QDate(2026, 3, 1));

    table.next();
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    EXPECT_FALSE(tracked->isChecked());
    EXPECT_FALSE(flag->isChecked());
    // A stored value the list does not offer still shows.
    EXPECT_EQ(status->currentText(), QStringLiteral("Obsolete"));
    EXPECT_TRUE(notes->toPlainText().isEmpty());
    EXPECT_EQ(date->date(), date->minimumDate());

    table.close();
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_FALSE(tracked->isChecked());
}

// A Detail page behind the list, as the record screens have it, with
// sub-pages of its own: the record its controls show when it comes to the
// front is the current one, however often it moved while it was behind,
// on its sub-pages not in front too.
class PageBehindTest : public DbControlsTest {
protected:
    void SetUp() override
    {
        DbControlsTest::SetUp();
        pages = new QTabWidget(&window);
        pages->resize(280, 280);
        front = new QWidget;
        back = new QWidget;
        pages->addTab(front, QStringLiteral("List"));
        pages->addTab(back, QStringLiteral("Detail"));
        subPages = new QTabWidget(back);
        subPages->setGeometry(0, 120, 260, 120);
        subFront = new QWidget;
        subBack = new QWidget;
        subPages->addTab(subFront, QStringLiteral("General"));
        subPages->addTab(subBack, QStringLiteral("Notes"));
        ui::showRecordWhenInFront(back);
        pages->show();
        QCoreApplication::processEvents();
    }

    static void turnTo(QTabWidget *tabs, QWidget *page)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->currentWidget(), page);
    }

    template <typename Control>
    Control *on(QWidget *page, Control *c, const char *field, int y)
    {
        c->setParent(page);
        c->move(0, y);
        c->setDataBinding(&table, QString::fromLatin1(field));
        c->show();
        return c;
    }

    QTabWidget *pages = nullptr;
    QWidget *front = nullptr;
    QWidget *back = nullptr;
    QTabWidget *subPages = nullptr;
    QWidget *subFront = nullptr;
    QWidget *subBack = nullptr;
};

TEST_F(PageBehindTest, ItsControlsShowTheCurrentRecordWhenItComesToTheFront)
{
    auto *code = on(back, new ui::TDBEdit, "CODE", 0);
    auto *date = on(back, new ui::TDBDateEdit, "INTRODATE", 30);
    auto *tracked = on(back, new ui::TDBCheckBox(QStringLiteral("Tracked")), "TRACKED", 60);
    auto *lookup = on(back, new ui::TButtonEdit, "STATUS", 90);
    auto *notes = on(subBack, new ui::TDBMemo, "NOTES", 0);

    // Behind while the record goes to B2 and back and to B2 again.
    table.next();
    table.first();
    table.next();
    turnTo(pages, back);
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    EXPECT_EQ(date->date(), date->minimumDate());
    EXPECT_FALSE(tracked->isChecked());
    EXPECT_EQ(lookup->text(), QStringLiteral("Obsolete"));
    // Its own sub-page not in front is current as well.
    EXPECT_FALSE(notes->isVisible());
    EXPECT_TRUE(notes->toPlainText().isEmpty());

    // In front its controls follow each move at once, hidden sub-pages too.
    table.first();
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(date->date(), QDate(2026, 3, 1));
    EXPECT_TRUE(tracked->isChecked());
    EXPECT_EQ(lookup->text(), QStringLiteral("Active"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("first"));

    // A record changed in place while the page was behind shows as changed.
    turnTo(pages, front);
    table.edit();
    table.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("A1-X"));
    table.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("second"));
    table.post();
    turnTo(pages, back);
    EXPECT_EQ(code->text(), QStringLiteral("A1-X"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("second"));
}

TEST_F(PageBehindTest, ARefusedNumberOnAPageBehindGoesWithItsRecord)
{
    auto *qty = on(back, new ui::TDBEdit, "QTY", 0);
    auto *other = on(back, new ui::TDBEdit, "CODE", 30);
    turnTo(pages, back);
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("12x"));
    other->setFocus();
    ASSERT_TRUE(told(QStringLiteral("\"12x\" is not a valid number")));
    turnTo(pages, front);
    // Behind, the refused text still goes when the record moves: a save of
    // the next record is not refused over it.
    table.next();
    ui::clearShownMessages();
    EXPECT_FALSE(ui::refuseSaveOverRefusedText(&window, {&table}));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    turnTo(pages, back);
    EXPECT_EQ(qty->text(), QStringLiteral("7"));
    EXPECT_FALSE(qty->property("invalidValue").toBool());
    EXPECT_TRUE(qty->styleSheet().isEmpty());
}

// A panel of further fields dropped down from a button of the screen: its
// controls show the current record when it opens, however often the record
// moved while it was closed, and follow each move while it is open.
TEST_F(DbControlsTest, APanelDroppedDownShowsTheCurrentRecordWhenItOpens)
{
    auto *button = new QPushButton(QStringLiteral("More"), &window);
    button->move(0, 200);
    button->show();
    auto *panel = new ui::TPopupPanel(QStringLiteral("pnlMore"), &window);
    auto *code = new ui::TDBEdit(panel);
    code->setDataBinding(&table, QStringLiteral("CODE"));
    auto *lookup = new ui::TButtonEdit(panel);
    lookup->move(0, 30);
    lookup->setDataBinding(&table, QStringLiteral("STATUS"));
    QObject::connect(button, &QPushButton::clicked, panel, [panel, button] { panel->toggle(button); });

    table.next();
    table.first();
    table.next();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    EXPECT_EQ(lookup->text(), QStringLiteral("Obsolete"));

    table.first();
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(lookup->text(), QStringLiteral("Active"));

    panel->hide();
    table.next();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    panel->hide();
}

TEST_F(DbControlsTest, WhatTheUserEntersIsWrittenAtOnce)
{
    auto *code = bound<ui::TDBEdit>("CODE");
    auto *tracked = bound<ui::TDBCheckBox>("TRACKED", QStringLiteral("Tracked"));
    auto *flag = bound<ui::TDBCheckBox>("FLAG", QStringLiteral("Flag"));
    auto *status = statusBox();
    auto *notes = bound<ui::TDBMemo>("NOTES");
    auto *seq = bound<ui::TDBSpinEdit>("SEQ");

    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("Z9"));
    EXPECT_EQ(table.state(), db::DataSetState::Edit);
    EXPECT_EQ(table.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("Z9"));
    EXPECT_EQ(code->text(), QStringLiteral("Z9"));

    int changes = 0;
    QObject::connect(tracked, &ui::TDBCheckBox::valueChanged, [&changes] { ++changes; });
    tick(tracked);
    EXPECT_EQ(table.fieldByName(QStringLiteral("TRACKED")).value().toInt(), 0);
    EXPECT_EQ(changes, 1);
    tick(flag);
    EXPECT_EQ(table.fieldByName(QStringLiteral("FLAG")).asString(), QStringLiteral("F"));

    status->textActivated(QStringLiteral("Planned"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("STATUS")).asString(), QStringLiteral("Planned"));

    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" more"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("first more"));

    seq->setFocus();
    QTest::keyClick(seq, Qt::Key_Up);
    EXPECT_EQ(table.fieldByName(QStringLiteral("SEQ")).asInt(), 5);

    table.post();
    table.first();
    EXPECT_EQ(code->text(), QStringLiteral("Z9"));
    // Cancelling shows the stored values again.
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("X"));
    table.cancel();
    EXPECT_EQ(code->text(), QStringLiteral("Z9"));
}

TEST_F(DbControlsTest, ANumberThatCannotBeReadIsNotWritten)
{
    auto *qty = bound<ui::TDBEdit>("QTY");
    auto *other = bound<ui::TDBEdit>("CODE");
    other->move(0, 40);
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("12.75"));
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("QTY")).asDouble(), 12.75);
    QTest::keyClicks(qty, QStringLiteral("x"));
    // While the text is no number the field holds what it held before.
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("QTY")).asDouble(), 2.5);
    EXPECT_TRUE(qty->property("invalidValue").toBool());
    EXPECT_TRUE(qty->styleSheet().contains(QLatin1String("#ffd8d8")));
    EXPECT_EQ(qty->text(), QStringLiteral("12.75x"));
    // Leaving it says why, and the text stays to be put right.
    other->setFocus();
    EXPECT_TRUE(told(QStringLiteral("\"12.75x\" is not a valid number")));
    EXPECT_EQ(qty->text(), QStringLiteral("12.75x"));
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("QTY")).asDouble(), 2.5);
    // An emptied number is no value.
    qty->setFocus();
    qty->selectAll();
    QTest::keyClick(qty, Qt::Key_Delete);
    EXPECT_TRUE(table.fieldByName(QStringLiteral("QTY")).isNull());
}

TEST_F(DbControlsTest, APriceIsReadAndShownUnderTheUsersLocale)
{
    auto *price = bound<ui::TDBEdit>("PRICE");
    auto *other = bound<ui::TDBEdit>("CODE");
    other->move(0, 40);
    auto type = [&](const QString &text) {
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, text);
        other->setFocus();
    };
    auto stored = [&] { return table.fieldByName(QStringLiteral("PRICE")).value().value<db::Decimal>(); };

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type(QStringLiteral("1.234,5"));
    EXPECT_EQ(stored(), db::Decimal(12345, 1));
    table.post();
    // Shown with the decimals of the column.
    EXPECT_EQ(price->text(), QStringLiteral("1.234,5000"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    price->setText(QString());
    for (const QString &text : {QStringLiteral("1.234,5"), QStringLiteral("12,3,4"), QStringLiteral("abc")}) {
        SCOPED_TRACE(text.toStdString());
        type(text);
        EXPECT_TRUE(told(QStringLiteral("\"%1\" is not a valid number").arg(text)));
        EXPECT_EQ(price->text(), text);
        EXPECT_EQ(stored(), db::Decimal(12345, 1));
        EXPECT_FALSE(table.isModified());
    }
    type(QStringLiteral("1,234.25"));
    EXPECT_EQ(stored(), db::Decimal(123425, 2));
}

TEST_F(DbControlsTest, ANumberPastTheFieldIsRefusedAsTooLarge)
{
    // PRICE holds four decimals: at most 922337203685477.5807.
    auto *price = bound<ui::TDBEdit>("PRICE");
    auto *other = bound<ui::TDBEdit>("CODE");
    other->move(0, 40);
    table.edit();
    table.fieldByName(QStringLiteral("PRICE")).setValue(QVariant::fromValue(db::Decimal(125, 1)));
    table.post();
    price->setFocus();
    price->selectAll();
    // Typed a key at a time: the first fourteen nines fit, the fifteenth
    // does not, and the field goes back to what it held before the typing.
    QTest::keyClicks(price, QStringLiteral("99999999999999"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE")).value().value<db::Decimal>(),
              db::Decimal::parse(QStringLiteral("99999999999999")));
    QTest::keyClicks(price, QStringLiteral("999"));
    EXPECT_TRUE(price->property("invalidValue").toBool());
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE")).value().value<db::Decimal>(), db::Decimal(125, 1));
    other->setFocus();
    EXPECT_TRUE(told(QStringLiteral("The number \"99999999999999999\" is too large for this field. Please enter a "
                                    "smaller number")))
        << (ui::shownMessages().isEmpty() ? std::string() : ui::shownMessages().last().text.toStdString());
    EXPECT_EQ(price->text(), QStringLiteral("99999999999999999"));
    table.post();
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE")).value().value<db::Decimal>(), db::Decimal(125, 1));

    // A computed double that is no decimal is still shown, not thrown.
    const QString mask = QStringLiteral("#,##0.00");
    EXPECT_EQ(ui::formatWithMask(1234.5, mask), QStringLiteral("1,234.50"));
    EXPECT_EQ(ui::formatWithMask(1e300, mask), QStringLiteral("1e+300"));
    EXPECT_FALSE(ui::formatWithMask(std::numeric_limits<double>::quiet_NaN(), mask).isEmpty());
    EXPECT_FALSE(ui::formatWithMask(std::numeric_limits<double>::infinity(), mask).isEmpty());

    // Decimals marked "#" drop their trailing zeros, those marked "0" keep
    // them.
    const std::pair<const char *, const char *> optional[] = {
        {"25.000000", "25"}, {"33.333000", "33.333"}, {"12.5", "12.5"}, {"0", "0"}, {"-7.250000", "-7.25"}};
    for (const auto &[value, shown] : optional)
        EXPECT_EQ(ui::formatWithMask(db::Decimal::parse(QLatin1String(value)), QStringLiteral("#,##0.######")),
                  QLatin1String(shown))
            << value;
    EXPECT_EQ(ui::formatWithMask(db::Decimal::parse(QStringLiteral("25")), QStringLiteral("0.00##")),
              QStringLiteral("25.00"));
}

} // namespace

namespace {

// A date that does not exist is refused when the user leaves the field: the
// text stays as typed for mending, and the field keeps its stored date.
TEST_F(DbControlsTest, ADateThatDoesNotExistIsRefusedAsTyped)
{
    ui::clearShownMessages();
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    auto *code = bound<ui::TDBEdit>("CODE");
    auto *date = bound<ui::TDBDateEdit>("INTRODATE");
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    const QDateTime stored(QDate(2026, 3, 1), QTime());
    for (const char *typed : {"31/02/2026", "29/02/2027", "00/01/2026", "31/04/2026"}) {
        SCOPED_TRACE(typed);
        ui::clearShownMessages();
        date->setFocus();
        date->findChild<QLineEdit *>()->setCursorPosition(0);
        QTest::keyClicks(date, QString::fromLatin1(typed));
        code->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text,
                  QString::fromLatin1(typed)
                      + QStringLiteral(" is not a valid date. Please enter a date that exists, as dd/mm/yyyy."));
        EXPECT_EQ(date->text(), QString::fromLatin1(typed));
        EXPECT_EQ(table.fieldByName(QStringLiteral("INTRODATE")).asDateTime(), stored);
        EXPECT_EQ(QApplication::focusWidget(), date);
    }
    // Enter refuses it as well; a date that exists is taken.
    ui::clearShownMessages();
    date->findChild<QLineEdit *>()->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("29/02/2028"));
    QTest::keyClick(date, Qt::Key_Return);
    code->setFocus();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(table.fieldByName(QStringLiteral("INTRODATE")).asDateTime(), QDateTime(QDate(2028, 2, 29), QTime()));
    ui::setMessageAnswerer({});
}


// Backspace or Delete in an empty date field leaves it empty: clicked into
// or tabbed into, pressed once or again, also after a date was stepped in
// with the arrow keys and erased whole. It never shows the lowest date the
// editor keeps for none, a key in an empty field starts no edit, and the
// record saved after it holds no date.
TEST_F(DbControlsTest, BackspaceInAnEmptyDateLeavesItEmpty)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto *code = bound<ui::TDBEdit>("CODE");
    auto *date = bound<ui::TDBDateEdit>("INTRODATE");
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto *line = date->findChild<QLineEdit *>();
    const struct {
        const char *how;
        Qt::Key key;
        bool tabbed;
        bool stepped;
        int presses;
    } cases[] = {{"clicked, Backspace", Qt::Key_Backspace, false, false, 1},
                 {"tabbed, Backspace", Qt::Key_Backspace, true, false, 1},
                 {"clicked, Backspace twice", Qt::Key_Backspace, false, false, 2},
                 {"clicked, Delete", Qt::Key_Delete, false, false, 1},
                 {"tabbed, Delete twice", Qt::Key_Delete, true, false, 2},
                 {"stepped, erased, Backspace", Qt::Key_Backspace, false, true, 2},
                 {"stepped, erased, Delete", Qt::Key_Delete, true, true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        table.last();
        ASSERT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());
        code->setFocus();
        QApplication::processEvents();
        if (c.tabbed)
            QTest::keyClick(code, Qt::Key_Tab);
        else
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 3, line->height() / 2));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), date);
        if (c.stepped) {
            QTest::keyClick(date, Qt::Key_Up);
            ASSERT_FALSE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());
            line->selectAll();
        } else {
            EXPECT_EQ(table.state(), db::DataSetState::Browse);
        }
        for (int i = 0; i < c.presses; ++i) {
            QTest::keyClick(date, c.key);
            QApplication::processEvents();
            EXPECT_EQ(line->text().trimmed(), QString()) << "press " << i + 1;
            EXPECT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());
        }
        if (!c.stepped) {
            EXPECT_EQ(table.state(), db::DataSetState::Browse) << "an empty field erased starts no edit";
        }
        code->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(line->text().trimmed(), QString());
        if (table.isEditing())
            table.post();
        EXPECT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());
        EXPECT_EQ(line->text().trimmed(), QString());
        EXPECT_TRUE(ui::shownMessages().isEmpty());
    }
    // Back on a record with a date, it shows; rubbed out key by key and
    // saved, none is stored.
    table.first();
    EXPECT_EQ(line->text(), QStringLiteral("01/03/2026"));
    date->setFocus();
    line->end(false);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(line->text().trimmed(), QString());
    code->setFocus();
    QApplication::processEvents();
    if (table.isEditing())
        table.post();
    EXPECT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());
    EXPECT_EQ(line->text().trimmed(), QString());
}

// A time or a date typed into a grid cell that does not exist is refused as
// the date field refuses it: the message, the cell still in edit with the
// text as typed, the stored value unchanged. One that exists is written.
TEST_F(DbControlsTest, AGridCellRefusesATimeOrDateThatDoesNotExist)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    db::MemTable times;
    times.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    times.addField(QStringLiteral("STARTTIME"), db::FieldType::Time);
    times.addField(QStringLiteral("DUEDATE"), db::FieldType::Timestamp);
    times.open();
    times.append();
    times.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("A"));
    times.fieldByName(QStringLiteral("STARTTIME")).setValue(QTime(8, 30));
    times.fieldByName(QStringLiteral("DUEDATE")).setValue(QDateTime(QDate(2026, 3, 1), QTime()));
    times.post();
    ui::TGrid grid(QStringLiteral("GridTimes"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewTimes"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    view->addColumn(QStringLiteral("STARTTIME"), QStringLiteral("Start"), 80)->properties.kind = ui::EditorKind::Time;
    view->addColumn(QStringLiteral("DUEDATE"), QStringLiteral("Due"), 100)->properties.kind = ui::EditorKind::Date;
    view->setDataSet(&times);
    grid.resize(300, 200);
    grid.show();

    // Types into the cell's editor and presses Enter; the editor, or null
    // once it has closed.
    const auto type = [&](int column, const QString &text) -> ui::TTypedDateTimeEdit * {
        const QModelIndex at = view->model()->index(0, column);
        // Escape leaves another cell's refused text, as the user would.
        for (int other = 1; other <= 2; ++other)
            if (QWidget *open = view->indexWidget(view->model()->index(0, other)); open && other != column) {
                QTest::keyClick(open, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        if (!view->indexWidget(at)) {
            view->setFocus();
            view->setCurrentIndex(at);
            view->edit(at);
        }
        auto *edit = qobject_cast<ui::TTypedDateTimeEdit *>(view->indexWidget(at));
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return nullptr;
        edit->setFocus();
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        return qobject_cast<ui::TTypedDateTimeEdit *>(view->indexWidget(at));
    };
    struct Case {
        int column;
        const char *typed;
        const char *message;
    };
    const Case refused[] = {
        {1, "25:10", " is not a valid time. Please enter a time that exists, as hh:mm."},
        {1, "12:60", " is not a valid time. Please enter a time that exists, as hh:mm."},
        {1, "24:00", " is not a valid time. Please enter a time that exists, as hh:mm."},
        {1, "25:61", " is not a valid time. Please enter a time that exists, as hh:mm."},
        {2, "31/02/2026", " is not a valid date. Please enter a date that exists, as dd/mm/yyyy."},
        {2, "29/02/2027", " is not a valid date. Please enter a date that exists, as dd/mm/yyyy."},
        {2, "00/01/2026", " is not a valid date. Please enter a date that exists, as dd/mm/yyyy."},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        ui::TTypedDateTimeEdit *edit = type(c.column, QString::fromLatin1(c.typed));
        ASSERT_NE(edit, nullptr) << "the cell stays in edit";
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text, QString::fromLatin1(c.typed) + QString::fromLatin1(c.message));
        EXPECT_EQ(edit->findChild<QLineEdit *>()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(times.fieldByName(QStringLiteral("STARTTIME")).value().toTime(), QTime(8, 30));
        EXPECT_EQ(times.fieldByName(QStringLiteral("DUEDATE")).asDateTime(), QDateTime(QDate(2026, 3, 1), QTime()));
    }

    // Times and dates that exist are written.
    ui::clearShownMessages();
    EXPECT_EQ(type(2, QStringLiteral("29/02/2028")), nullptr);
    EXPECT_EQ(times.fieldByName(QStringLiteral("DUEDATE")).asDateTime(), QDateTime(QDate(2028, 2, 29), QTime()));
    EXPECT_EQ(type(1, QStringLiteral("17:45")), nullptr);
    EXPECT_EQ(times.fieldByName(QStringLiteral("STARTTIME")).value().toTime(), QTime(17, 45));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// A time shown with its seconds (a locale whose short time has them) is
// typed as hours and minutes, as users type times; seconds typed still
// count, and a time that does not exist is still refused.
TEST_F(DbControlsTest, ATimeShownWithSecondsIsTypedAsHoursAndMinutes)
{
    ui::TTypedDateTimeEdit edit(QMetaType::QTime);
    edit.setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const struct {
        const char *typed;
        QTime stored;
    } cases[] = {{"08:15", QTime(8, 15)}, {"22:00", QTime(22, 0)}, {"17:30:45", QTime(17, 30, 45)},
                 {"25:10", QTime()}, {"12:60", QTime()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        edit.setTypedText(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.typedValue().toTime(), c.stored);
        EXPECT_EQ(edit.typedValueExists(), c.stored.isValid());
    }
}

// A date, date-and-time or time cell the user only tabs through stays
// empty: the editor's own starting value never reaches the field.
TEST_F(DbControlsTest, AGridDateOrTimeCellTabbedThroughStaysEmpty)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    db::MemTable rows;
    rows.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    rows.addField(QStringLiteral("DUEDATE"), db::FieldType::Date);
    rows.addField(QStringLiteral("BOOKED"), db::FieldType::Timestamp);
    rows.addField(QStringLiteral("STARTTIME"), db::FieldType::Time);
    rows.addField(QStringLiteral("NOTE"), db::FieldType::VarChar, 20);
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("A"));
    rows.post();
    ui::TGrid grid(QStringLiteral("GridBlank"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewBlank"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    view->addColumn(QStringLiteral("DUEDATE"), QStringLiteral("Due"), 100)->properties.kind = ui::EditorKind::Date;
    view->addColumn(QStringLiteral("BOOKED"), QStringLiteral("Booked"), 120)->properties.kind = ui::EditorKind::DateTime;
    view->addColumn(QStringLiteral("STARTTIME"), QStringLiteral("Start"), 80)->properties.kind = ui::EditorKind::Time;
    view->addColumn(QStringLiteral("NOTE"), QStringLiteral("Note"), 100);
    view->setDataSet(&rows);
    grid.resize(600, 200);
    grid.show();

    const auto editorAt = [&](int column) { return view->indexWidget(view->model()->index(0, column)); };
    // Types into the code cell, then Tab through the three empty cells to
    // the note, each cell opening in edit as the focus reaches it.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClicks(view, QStringLiteral("B"));
    ASSERT_NE(editorAt(0), nullptr);
    QTest::keyClick(editorAt(0), Qt::Key_Tab);
    for (int column = 1; column <= 3; ++column) {
        SCOPED_TRACE(column);
        auto *edit = qobject_cast<ui::TTypedDateTimeEdit *>(editorAt(column));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->findChild<QLineEdit *>()->text(), QString()) << "an empty cell shows blank in edit";
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    ASSERT_NE(editorAt(4), nullptr);
    QTest::keyClicks(editorAt(4), QStringLiteral("noted"));
    QTest::keyClick(editorAt(4), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("B"));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("noted"));
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("DUEDATE")).isNull());
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("BOOKED")).isNull());
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("STARTTIME")).isNull());

    // A stored date is shown in edit; Backspace over the whole of it empties
    // the cell, and the field, when the user leaves it.
    rows.edit();
    rows.fieldByName(QStringLiteral("DUEDATE")).setValue(QDate(2026, 3, 1));
    rows.post();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 1));
    view->edit(view->model()->index(0, 1));
    auto *due = qobject_cast<ui::TTypedDateTimeEdit *>(editorAt(1));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->findChild<QLineEdit *>()->text(), QStringLiteral("01/03/2026"));
    due->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(due, Qt::Key_Backspace);
    QTest::keyClick(due, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("DUEDATE")).isNull());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

} // namespace

namespace {

// An amount typed into a money editor is held to the money type (18
// digits, 4 decimals) before anything is written, whatever its column
// stores: a grid's money cell over a double column and over an exact one,
// and a money edit over a double field. A number past it is refused as too
// large, not as no number; "-0" is 0; numbers show in the user's locale.
TEST_F(DbControlsTest, AnAmountIsHeldToTheMoneyTypeInEveryMoneyEditor)
{
    ui::TGrid grid(QStringLiteral("GridAmounts"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewAmounts"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    view->addColumn(QStringLiteral("QTY"), QStringLiteral("Amount"), 120)->properties.kind = ui::EditorKind::Currency;
    view->addColumn(QStringLiteral("PRICE"), QStringLiteral("Price"), 120);
    view->setDataSet(&table);
    grid.resize(400, 200);
    grid.show();
    const auto editorAt = [&](int column) { return qobject_cast<QLineEdit *>(view->indexWidget(view->model()->index(0, column))); };
    // Types into the cell and presses Enter: the editor while the cell
    // stays in edit, else null.
    const auto type = [&](int column, const QString &text) {
        const QModelIndex at = view->model()->index(0, column);
        if (!view->indexWidget(at)) {
            view->setFocus();
            view->setCurrentIndex(at);
            view->edit(at);
        }
        QLineEdit *edit = editorAt(column);
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return static_cast<QLineEdit *>(nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The refusal is shown and the cell reopened once the closed
        // editor's own events are over.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return editorAt(column);
    };
    const auto amount = [&] { return table.fieldByName(QStringLiteral("QTY")).value(); };
    const auto price = [&] { return table.fieldByName(QStringLiteral("PRICE")).value(); };
    table.first();
    table.edit();
    table.fieldByName(QStringLiteral("PRICE")).setValue(QVariant::fromValue(db::Decimal(125, 1)));
    table.post();

    const QString tooLarge =
        QStringLiteral("The number \"%1\" is too large for this field. Please enter a smaller number");
    struct Case {
        int column;
        const char *typed;
        QString message;
    };
    const Case refused[] = {
        // 10^17 at 4 decimals needs 21 digits; 10^14 x 10^4 still fits.
        {1, "99999999999999999", tooLarge.arg(QStringLiteral("99999999999999999"))},
        {2, "99999999999999999", tooLarge.arg(QStringLiteral("99999999999999999"))},
        {1, "1000000000000000", tooLarge.arg(QStringLiteral("1000000000000000"))},
        // More digits than any exact number has.
        {1, "123456789012345678901", tooLarge.arg(QStringLiteral("123456789012345678901"))},
        {2, "-123456789012345678901", tooLarge.arg(QStringLiteral("-123456789012345678901"))},
        {1, "12abc", QStringLiteral("\"12abc\" is not a valid number")},
        {1, "1e5", QStringLiteral("\"1e5\" is not a valid number")},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        QLineEdit *edit = type(c.column, QString::fromLatin1(c.typed));
        ASSERT_NE(edit, nullptr) << "the cell stays in edit";
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text, c.message);
        EXPECT_EQ(amount().toDouble(), 2.5);
        EXPECT_EQ(price().value<db::Decimal>(), db::Decimal(125, 1));
        EXPECT_FALSE(table.isModified());
        QTest::keyClick(edit, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    // What fits is written; a negative zero is zero.
    ui::clearShownMessages();
    EXPECT_EQ(type(1, QStringLiteral("100000000000000")), nullptr);
    EXPECT_EQ(amount().toDouble(), 1e14);
    EXPECT_EQ(type(1, QStringLiteral("-0")), nullptr);
    EXPECT_EQ(amount().toDouble(), 0.0);
    EXPECT_FALSE(std::signbit(amount().toDouble()));
    EXPECT_EQ(type(2, QStringLiteral("-0")), nullptr);
    EXPECT_EQ(price().value<db::Decimal>(), db::Decimal(0));
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("0"));

    // Typed and shown under the user's locale, exact.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(type(1, QStringLiteral("1.234,5")), nullptr);
    EXPECT_EQ(amount().toDouble(), 1234.5);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("1.234,5"));
    EXPECT_EQ(type(2, QStringLiteral("0,1")), nullptr);
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), QStringLiteral("0,1000"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    table.post();
    QLocale::setDefault(QLocale::c());

    // A money edit over the double field: the same range.
    auto *edit = bound<ui::TDBEdit>("QTY");
    edit->displayMask = QStringLiteral("$,0.00;-$,0.00");
    auto *other = bound<ui::TDBEdit>("CODE");
    other->move(0, 40);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("99999999999999999"));
    EXPECT_EQ(amount().toDouble(), 1234.5);
    other->setFocus();
    EXPECT_TRUE(told(tooLarge.arg(QStringLiteral("99999999999999999"))));
    EXPECT_EQ(edit->text(), QStringLiteral("99999999999999999"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-0"));
    other->setFocus();
    EXPECT_FALSE(std::signbit(amount().toDouble()));
    EXPECT_EQ(amount().toDouble(), 0.0);
    EXPECT_EQ(edit->text(), QStringLiteral("$0.00"));
}

} // namespace

namespace {

// "nan", "inf" and a number past any double ("1e400") are refused by every
// number editor, the data-aware edit and a grid cell alike, over a double
// and over an exact field: nothing is written and the refusal says why.
TEST_F(DbControlsTest, ANumberNoFieldHoldsIsRefusedByEveryNumberEditor)
{
    struct Case {
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"nan", "\"nan\" is not a valid number"},
        {"inf", "\"inf\" is not a valid number"},
        {"-inf", "\"-inf\" is not a valid number"},
        {"1e400", "The number \"1e400\" is too large for this field. Please enter a smaller number"},
    };
    auto *qty = bound<ui::TDBEdit>("QTY");
    auto *price = bound<ui::TDBEdit>("PRICE");
    auto *code = bound<ui::TDBEdit>("CODE");
    price->move(0, 30);
    code->move(0, 60);
    table.first();
    for (const Case &c : cases)
        for (ui::TDBEdit *edit : {qty, price}) {
            SCOPED_TRACE(std::string(c.typed) + " in " + edit->dataLink().dataField().toStdString());
            const QVariant before = table.fieldByName(edit->dataLink().dataField()).value();
            ui::clearShownMessages();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QLatin1String(c.typed));
            code->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(table.fieldByName(edit->dataLink().dataField()).value(), before);
            ASSERT_FALSE(ui::shownMessages().isEmpty());
            EXPECT_EQ(ui::shownMessages().last().text, QLatin1String(c.message));
            EXPECT_EQ(edit->refusedTextMessage(), ui::shownMessages().last().text);
            // Mended before the next case.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("1"));
        }
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("QTY")).asDouble(), 1.0);

    // The grid's number cells, a double and an exact one.
    ui::TGrid grid(QStringLiteral("GridNumbers"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewNumbers"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    view->addColumn(QStringLiteral("QTY"), QStringLiteral("Qty"), 80)->properties.kind = ui::EditorKind::Calc;
    view->addColumn(QStringLiteral("PRICE"), QStringLiteral("Price"), 80);
    view->setDataSet(&table);
    grid.resize(300, 200);
    grid.show();
    for (const Case &c : cases)
        for (int column : {1, 2}) {
            SCOPED_TRACE(std::string(c.typed) + " in cell " + std::to_string(column));
            const QModelIndex at = view->model()->index(0, column);
            const QVariant before = view->model()->data(at, Qt::EditRole);
            ui::clearShownMessages();
            view->setFocus();
            view->setCurrentIndex(at);
            view->edit(at);
            auto *edit = qobject_cast<QLineEdit *>(view->indexWidget(at));
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QLatin1String(c.typed));
            QTest::keyClick(edit, Qt::Key_Return);
            // The cell is written, then its refusal shows.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(view->model()->data(at, Qt::EditRole), before);
            ASSERT_EQ(ui::shownMessages().size(), 1) << view->model()->data(at, Qt::EditRole).toString().toStdString();
            EXPECT_EQ(ui::shownMessages().first().text, QLatin1String(c.message));
            // The cell is in edit again with the text, to be mended.
            auto *again = qobject_cast<QLineEdit *>(view->indexWidget(at));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), QLatin1String(c.typed));
            QTest::keyClick(again, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
}

// A text editor takes no more characters than its column holds, typed or
// pasted, on a form and in a grid cell; a shorter maximum set on the
// editor stays.
TEST_F(DbControlsTest, TextEditorsTakeNoMoreThanTheirColumn)
{
    auto *code = bound<ui::TDBEdit>("CODE");   // VARCHAR(20)
    auto *flag = bound<ui::TDBEdit>("FLAG");   // VARCHAR(1)
    auto *status = bound<ui::TDBEdit>("STATUS");
    status->setMaxLength(5);
    status->dataLink().show();
    flag->move(0, 30);
    status->move(0, 60);
    EXPECT_EQ(code->maxLength(), 20);
    EXPECT_EQ(flag->maxLength(), 1);
    EXPECT_EQ(status->maxLength(), 5);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QApplication::clipboard()->setText(QStringLiteral("0123456789012345678901234"));
    code->selectAll();
    QTest::keySequence(code, QKeySequence::Paste);
    EXPECT_EQ(code->text(), QStringLiteral("01234567890123456789"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("01234567890123456789"));

    // A memo over a text column, typed and pasted past it; an editable
    // drop-down over one.
    auto *memo = bound<ui::TDBMemo>("STATUS");   // VARCHAR(20)
    memo->move(0, 90);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("Held for inspection today"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Held for inspection "));
    EXPECT_EQ(table.fieldByName(QStringLiteral("STATUS")).asString(), QStringLiteral("Held for inspection "));
    memo->moveCursor(QTextCursor::Start);
    memo->moveCursor(QTextCursor::Right);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keySequence(memo, QKeySequence::Paste);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Held for inspection "));
    auto *box = bound<ui::TDBComboBox>("FLAG");
    box->setEditable(true);
    box->setValues({QStringLiteral("T"), QStringLiteral("F")});
    EXPECT_EQ(box->lineEdit()->maxLength(), 1);

    ui::TGrid grid(QStringLiteral("GridTexts"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewTexts"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    view->addColumn(QStringLiteral("FLAG"), QStringLiteral("Flag"), 60);
    view->setDataSet(&table);
    grid.resize(300, 200);
    grid.show();
    for (const auto &[column, length] : {std::pair{0, 20}, std::pair{1, 1}}) {
        SCOPED_TRACE(column);
        const QModelIndex at = view->model()->index(0, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *edit = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), length);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("zyxwvutsrqponmlkjihgfedcba"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->model()->data(at, Qt::EditRole).toString(),
                  QStringLiteral("zyxwvutsrqponmlkjihgfedcba").left(length));
    }
}

// A drop-down cell the user only passes through writes nothing: an empty
// cell stays empty, a chosen value stays; a value picked is written.
TEST_F(DbControlsTest, ADropDownCellPassedThroughWritesNothing)
{
    ui::TGrid grid(QStringLiteral("GridCombos"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewCombos"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 60);
    ui::TGridColumn *listOnly = view->addColumn(QStringLiteral("STATUS"), QStringLiteral("Status"), 80);
    listOnly->properties.kind = ui::EditorKind::Combo;
    listOnly->properties.items = {QStringLiteral("Standard"), QStringLiteral("Zero")};
    listOnly->properties.dropDownListOnly = true;
    ui::TGridColumn *editable = view->addColumn(QStringLiteral("NOTES"), QStringLiteral("Notes"), 80);
    editable->properties.kind = ui::EditorKind::Combo;
    editable->properties.items = {QStringLiteral("First"), QStringLiteral("Second")};
    view->setDataSet(&table);
    grid.resize(400, 200);
    grid.show();
    table.last(); // B2: status "Obsolete" (offered by neither list), notes empty
    table.edit();
    table.fieldByName(QStringLiteral("STATUS")).clear();
    table.post();
    const int row = table.recNo();
    const auto editorAt = [&](int column) { return view->indexWidget(view->model()->index(row, column)); };
    const auto passThrough = [&] {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
        view->edit(view->model()->index(row, 0));
        ASSERT_NE(editorAt(0), nullptr);
        QTest::keyClick(editorAt(0), Qt::Key_Tab);
        ASSERT_NE(editorAt(1), nullptr);
        QTest::keyClick(editorAt(1), Qt::Key_Tab);
        ASSERT_NE(editorAt(2), nullptr);
        QTest::keyClick(editorAt(2), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    passThrough();
    EXPECT_TRUE(table.fieldByName(QStringLiteral("STATUS")).isNull());
    EXPECT_TRUE(table.fieldByName(QStringLiteral("NOTES")).asString().isEmpty());
    if (table.isEditing())
        table.post();

    // Chosen values stay as they are when passed through again.
    table.edit();
    table.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("Zero"));
    table.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("Second"));
    table.post();
    passThrough();
    EXPECT_EQ(table.fieldByName(QStringLiteral("STATUS")).asString(), QStringLiteral("Zero"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("Second"));

    // A value picked is written.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, 1));
    view->edit(view->model()->index(row, 1));
    auto *combo = qobject_cast<QComboBox *>(editorAt(1));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Standard")));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.fieldByName(QStringLiteral("STATUS")).asString(), QStringLiteral("Standard"));
}

} // namespace

namespace {

// A time typed into a plain edit over a time field that does not exist
// ("25:61") is refused when the user leaves it, never written as midnight;
// the text stays for mending, and a time that exists is written.
TEST_F(DbControlsTest, AnImpossibleTimeInAnEditIsRefused)
{
    db::MemTable shifts;
    shifts.setObjectName(QStringLiteral("tblShifts"));
    shifts.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    shifts.addField(QStringLiteral("STARTTIME"), db::FieldType::Time);
    shifts.open();
    shifts.append();
    shifts.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("EARLY"));
    shifts.fieldByName(QStringLiteral("STARTTIME")).setValue(QTime(6, 15));
    shifts.post();
    auto *start = new ui::TDBEdit(&window);
    start->setDataBinding(&shifts, QStringLiteral("STARTTIME"));
    auto *code = new ui::TDBEdit(&window);
    code->setDataBinding(&shifts, QStringLiteral("CODE"));
    code->move(0, 30);
    start->show();
    code->show();
    for (const char *typed : {"25:61", "12:60", "24:00"}) {
        SCOPED_TRACE(typed);
        ui::clearShownMessages();
        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, QLatin1String(typed));
        code->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(shifts.fieldByName(QStringLiteral("STARTTIME")).value().toTime(), QTime(6, 15));
        EXPECT_EQ(start->text(), QLatin1String(typed));
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text,
                  QStringLiteral("\"%1\" is not a valid time. Please enter a time that exists").arg(QLatin1String(typed)));
        EXPECT_EQ(start->refusedTextMessage(), ui::shownMessages().first().text);
    }
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("07:45"));
    code->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(shifts.fieldByName(QStringLiteral("STARTTIME")).value().toTime(), QTime(7, 45));
    EXPECT_TRUE(start->refusedTextMessage().isEmpty());
}

// The calendar of a blank date opens on today, and its keys start there:
// Down, then Enter, picks a week from today. Opened and left with Escape,
// the field stays blank.
TEST_F(DbControlsTest, ABlankDatesCalendarStartsItsKeysOnToday)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto *date = bound<ui::TDBDateEdit>("INTRODATE");
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    const auto openCalendar = [date]() -> QWidget * {
        date->setFocus();
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        QApplication::processEvents();
        QCalendarWidget *calendar = date->calendarWidget();
        if (!calendar || !calendar->isVisible())
            return nullptr;
        QWidget *keys = QApplication::focusWidget();
        return keys && calendar->isAncestorOf(keys) ? keys : calendar->findChild<QTableView *>();
    };
    const QDate today = QDate::currentDate();
    table.last();
    ASSERT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull());

    QWidget *keys = openCalendar();
    ASSERT_TRUE(keys);
    EXPECT_EQ(date->calendarWidget()->selectedDate(), today);
    EXPECT_EQ(date->calendarWidget()->monthShown(), today.month());
    QTest::keyClick(keys, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(table.fieldByName(QStringLiteral("INTRODATE")).isNull()) << "only looked at";
    EXPECT_EQ(date->findChild<QLineEdit *>()->text().trimmed(), QString());

    keys = openCalendar();
    ASSERT_TRUE(keys);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(date->calendarWidget()->isVisible());
    EXPECT_EQ(table.fieldByName(QStringLiteral("INTRODATE")).asDateTime(), today.addDays(7).startOfDay());
    EXPECT_EQ(date->findChild<QLineEdit *>()->text(), today.addDays(7).toString(QStringLiteral("dd/MM/yyyy")));

    // A date that is there keeps its own place in the calendar.
    table.first();
    keys = openCalendar();
    ASSERT_TRUE(keys);
    EXPECT_EQ(date->calendarWidget()->selectedDate(), QDate(2026, 3, 1));
    QTest::keyClick(keys, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(table.fieldByName(QStringLiteral("INTRODATE")).asDateTime(), QDateTime(QDate(2026, 3, 1), QTime()));
}

// The note under a selected row is drawn in the selection's text colour;
// the rows not selected keep the link colour.
TEST_F(DbControlsTest, ThePreviewLineOfTheSelectedRowTakesTheSelectionsTextColour)
{
    ui::TGrid grid(QStringLiteral("GridNotes"), &window);
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("ViewNotes"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 200);
    view->setDataSet(&table);
    table.first();
    table.edit();
    table.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("WWWWWWWWWWWWWWWW"));
    table.post();
    table.last();
    table.edit();
    table.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("MMMMMMMMMMMMMMMM"));
    table.post();
    view->setPreviewField(QStringLiteral("NOTES"));
    const QColor link(0, 0, 255), fill(0, 0, 160), selectedText(255, 255, 0);
    QPalette colours = view->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Link, link);
        colours.setColor(group, QPalette::Highlight, fill);
        colours.setColor(group, QPalette::HighlightedText, selectedText);
        colours.setColor(group, QPalette::Base, Qt::white);
    }
    view->setPalette(colours);
    // Solid glyphs: every pixel of the text is the pen's colour.
    QFont font = view->font();
    font.setStyleStrategy(QFont::NoAntialias);
    view->setFont(font);
    grid.resize(300, 200);
    grid.show();
    view->selectRow(0);
    QApplication::processEvents();
    const QImage shown = view->viewport()->grab().toImage();
    // The pixels of one colour in the preview half of a row.
    const auto pixels = [&](int row, const QColor &colour) {
        const int top = view->rowViewportPosition(row), height = view->rowHeight(row);
        int n = 0;
        for (int y = top + height / 2; y < top + height; ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += QColor(shown.pixel(x, y)) == colour;
        return n;
    };
    ASSERT_TRUE(view->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_GT(pixels(0, selectedText), 0);
    EXPECT_EQ(pixels(0, link), 0);
    EXPECT_GT(pixels(1, link), 0);
    EXPECT_EQ(pixels(1, selectedText), 0);
}

} // namespace

namespace {

// An image cell paints its picture instead of the stored bytes: over the
// whole cell when stretched, else in its own shape in the cell's middle.
TEST(GridEditorDelegate, AnImageCellPaintsItsPictureStretchedOrInItsShape)
{
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    for (bool stretch : {true, false}) {
        QStandardItemModel model(1, 1);
        ui::EditorProperties properties;
        properties.kind = ui::EditorKind::Image;
        properties.stretchImage = stretch;
        model.setData(model.index(0, 0), png, Qt::EditRole);
        model.setData(model.index(0, 0), QVariant::fromValue(properties), ui::EditorPropertiesRole);
        ui::TGridEditorDelegate delegate;
        QImage canvas(42, 22, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 42, 22);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        // The cell's middle shows the picture either way; its edge only
        // when the picture fills the cell.
        EXPECT_EQ(QColor(canvas.pixel(20, 10)), QColor(Qt::red)) << stretch;
        EXPECT_EQ(QColor(canvas.pixel(3, 10)) == QColor(Qt::red), stretch);
    }
}

} // namespace
