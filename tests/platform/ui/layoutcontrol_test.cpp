// The free layout: items made for controls in groups, the stream that
// brings an arrangement back on controls made again in another order (a
// control that is gone leaves an empty item, a new one is added, a stream
// that cannot be read changes nothing), and customisation by the mouse and
// the keys: moving, placing side by side, resizing, renaming, hiding and
// showing again, while the controls take no input.
#include "platform/ui/layoutcontrol.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::TLayoutControl;
using ui::TLayoutElement;
using ui::TLayoutGroup;
using ui::TLayoutItem;

QLineEdit *editor(const QString &name)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The arrangement as a short text: each element by name, a group's
// elements in brackets, a hidden one with "-", a horizontal group with
// "=", an empty item with "?".
QString shape(const TLayoutGroup *group)
{
    QStringList parts;
    for (const TLayoutElement *e : group->elements()) {
        QString s = (e->isVisible() ? QString() : QStringLiteral("-")) + e->objectName();
        if (e->kind() == TLayoutElement::Kind::Item && !static_cast<const TLayoutItem *>(e)->control())
            s += QLatin1Char('?');
        if (e->kind() == TLayoutElement::Kind::Group) {
            const auto *g = static_cast<const TLayoutGroup *>(e);
            s += (g->direction() == TLayoutGroup::Direction::Horizontal ? QStringLiteral("=[") : QStringLiteral("["))
                + shape(g) + QLatin1Char(']');
        }
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

// A view's layout: four editors in the root, the last two in a group.
struct Fixture {
    std::unique_ptr<TLayoutControl> lc = std::make_unique<TLayoutControl>();
    TLayoutItem *rego, *make, *odometer, *notes;
    TLayoutGroup *service;

    Fixture()
    {
        lc->resize(700, 500);
        TLayoutGroup *root = lc->root();
        rego = root->addItem(editor("edtREGO"), "Rego", "cxLayoutCtrl_0");
        make = root->addItem(editor("edtMAKE"), "Make", "cxLayoutCtrl_1");
        service = root->addGroup("Service", "grpService");
        odometer = service->addItem(editor("edtODOMETER"), "Odometer", "cxLayoutCtrl_2");
        auto *memo = new QPlainTextEdit;
        memo->setObjectName("edtNOTES");
        notes = service->addItem(memo, "Notes", "cxLayoutCtrl_3");
    }

    QWidget *overlay() const { return lc->customizeOverlay(); }

    // A point of an element's frame in the overlay, from its top left by
    // fractions of its size.
    QPoint at(const TLayoutElement *e, double fx = 0.5, double fy = 0.5) const
    {
        const QWidget *f = e->frame();
        const QPoint local(int(f->width() * fx), int(f->height() * fy));
        return overlay()->mapFromGlobal(f->mapToGlobal(local));
    }

    void drag(const QPoint &from, const QPoint &to) const
    {
        QTest::mousePress(overlay(), Qt::LeftButton, {}, from);
        QTest::mouseMove(overlay(), from + (to - from) / 2);
        QTest::mouseMove(overlay(), to);
        QTest::mouseRelease(overlay(), Qt::LeftButton, {}, to);
        settle();
    }
};

TEST(LayoutControl, ItemsHoldTheirControlsWithCaptionsInTheirGroups)
{
    Fixture f;
    f.lc->show();
    settle();
    EXPECT_EQ(f.lc->root()->objectName(), "LayoutControlGroup_Root");
    EXPECT_EQ(shape(f.lc->root()), "cxLayoutCtrl_0 cxLayoutCtrl_1 grpService[cxLayoutCtrl_2 cxLayoutCtrl_3]");
    EXPECT_EQ(f.lc->itemOfControl(f.lc->findChild<QLineEdit *>("edtODOMETER")), f.odometer);
    EXPECT_EQ(f.lc->findItem("cxLayoutCtrl_3"), f.notes);
    EXPECT_TRUE(f.rego->control()->isVisible());
    EXPECT_TRUE(f.rego->frame()->isAncestorOf(f.rego->control()));
    EXPECT_EQ(f.rego->defaultCaption(), "Rego");
    // The editors of a column start at one edge, whatever their captions.
    EXPECT_EQ(f.rego->control()->mapTo(f.lc.get(), QPoint()).x(), f.make->control()->mapTo(f.lc.get(), QPoint()).x());

    // A name in use is made unique; a blank one gets one of its kind.
    EXPECT_EQ(f.lc->root()->addItem(editor("edtX"), "X", "cxLayoutCtrl_0")->objectName(), "cxLayoutCtrl_01");
    EXPECT_EQ(f.lc->root()->addEmptySpace()->objectName(), "LayoutEmptySpace1");

    // Hidden: no room taken; the control is kept.
    f.make->setVisible(false);
    settle();
    EXPECT_FALSE(f.make->control()->isVisible());
    EXPECT_FALSE(f.make->frame()->isVisible());

    // A control freed elsewhere leaves its item empty; a removed item hands
    // its control back.
    delete f.odometer->control();
    EXPECT_EQ(f.odometer->control(), nullptr);
    QWidget *notesEditor = f.notes->control();
    f.lc->removeElement(f.notes);
    EXPECT_EQ(f.lc->findItem("cxLayoutCtrl_3"), nullptr);
    EXPECT_EQ(notesEditor->parent(), f.lc.get());
    EXPECT_EQ(shape(f.lc->root()), "cxLayoutCtrl_0 -cxLayoutCtrl_1 grpService[cxLayoutCtrl_2?] cxLayoutCtrl_01 "
                                   "LayoutEmptySpace1");

    // The root stays.
    EXPECT_FALSE(f.rego->moveTo(nullptr));
    EXPECT_FALSE(f.service->moveTo(f.service));
    f.lc->removeElement(f.lc->root());
    EXPECT_EQ(f.lc->findElement("LayoutControlGroup_Root"), f.lc->root());
}

TEST(LayoutControl, TheStreamBringsTheArrangementBackOnControlsMadeAgain)
{
    QByteArray stored;
    {
        Fixture f;
        f.notes->moveTo(f.lc->root(), 0);
        f.service->setDirection(TLayoutGroup::Direction::Horizontal);
        f.make->moveTo(f.service, 0);
        f.rego->setCaption("Registration");
        f.rego->setSize(240, 0);
        f.odometer->setVisible(false);
        f.odometer->setCaptionVisible(false);
        stored = f.lc->saveToJson();
    }
    // The view built again: its items made in field order with other names,
    // one field gone (ODOMETER), one new (COLOUR).
    TLayoutControl lc;
    lc.root()->addItem(editor("edtREGO"), "Rego", "item0");
    lc.root()->addItem(editor("edtMAKE"), "Make", "item1");
    lc.root()->addItem(editor("edtCOLOUR"), "Colour", "item2");
    auto *memo = new QPlainTextEdit;
    memo->setObjectName("edtNOTES");
    lc.root()->addItem(memo, "Notes", "item3");
    lc.loadFromJson(stored);

    EXPECT_EQ(shape(lc.root()), "item3 item0 grpService=[item1 -cxLayoutCtrl_2?] item2");
    TLayoutItem *rego = lc.findItem("item0");
    EXPECT_EQ(rego->caption(), "Registration");
    EXPECT_EQ(rego->defaultCaption(), "Rego");
    EXPECT_EQ(rego->width(), 240);
    EXPECT_EQ(rego->control()->objectName(), "edtREGO");
    const TLayoutElement *gone = lc.findElement("cxLayoutCtrl_2");
    EXPECT_FALSE(gone->isCaptionVisible());
    EXPECT_EQ(gone->caption(), "Odometer");
    EXPECT_EQ(lc.findElement("grpService")->caption(), "Service");

    // The same stream again gives the same arrangement.
    const QByteArray once = lc.saveToJson();
    lc.loadFromJson(once);
    EXPECT_EQ(lc.saveToJson(), once);
}

TEST(LayoutControl, AStreamItCannotReadLeavesTheLayoutAsItWas)
{
    Fixture f;
    f.make->moveTo(f.lc->root(), 0);
    const QByteArray before = f.lc->saveToJson();
    const QByteArray unreadable[] = {
        "{not json",
        "[1, 2]",
        R"({"layout": "SomethingElse", "version": 1, "root": {"kind": "group", "name": "R"}})",
        R"({"layout": "TLayoutControl", "version": 9, "root": {"kind": "group", "name": "R"}})",
        R"({"layout": "TLayoutControl", "version": 1, "root": {"kind": "item", "name": "R"}})",
        // A bad element deep inside: nothing before it is applied either.
        R"({"layout": "TLayoutControl", "version": 1, "root": {"kind": "group", "name": "R", "elements": [
             {"kind": "item", "name": "cxLayoutCtrl_1", "control": "edtMAKE"},
             {"kind": "group", "name": "g", "elements": [{"kind": "picture", "name": "p"}]}]}})",
        R"({"layout": "TLayoutControl", "version": 1, "root": {"kind": "group", "name": "R", "elements": 3}})",
    };
    for (const QByteArray &stream : unreadable) {
        EXPECT_THROW(f.lc->loadFromJson(stream), ui::LayoutError) << stream.constData();
        EXPECT_EQ(f.lc->saveToJson(), before) << stream.constData();
    }
    // No stored layout yet: nothing changes and nothing is wrong.
    EXPECT_NO_THROW(f.lc->loadFromJson(QByteArray()));
    EXPECT_EQ(f.lc->saveToJson(), before);
}

TEST(LayoutControl, CustomisingMovesElementsWithTheMouse)
{
    Fixture f;
    f.lc->show();
    settle();
    QSignalSpy started(f.lc.get(), &TLayoutControl::customizationChanged);
    QSignalSpy changed(f.lc.get(), &TLayoutControl::layoutChanged);
    f.lc->setCustomizing(true);
    settle();
    ASSERT_EQ(started.count(), 1);
    EXPECT_TRUE(started.at(0).at(0).toBool());
    EXPECT_TRUE(f.overlay()->isVisible());
    EXPECT_TRUE(f.lc->customizePanel()->isVisible());

    // Make dropped on the upper half of Rego goes before it.
    f.drag(f.at(f.make), f.at(f.rego, 0.5, 0.3));
    EXPECT_EQ(shape(f.lc->root()), "cxLayoutCtrl_1 cxLayoutCtrl_0 grpService[cxLayoutCtrl_2 cxLayoutCtrl_3]");
    EXPECT_EQ(changed.count(), 1);

    // Rego dropped into the group, on the lower half of Notes: after it.
    f.drag(f.at(f.rego), f.at(f.notes, 0.5, 0.8));
    EXPECT_EQ(shape(f.lc->root()), "cxLayoutCtrl_1 grpService[cxLayoutCtrl_2 cxLayoutCtrl_3 cxLayoutCtrl_0]");

    // Make dropped on the right edge of Odometer: side by side with it, in
    // a group of their own; taken out again, that group goes.
    f.drag(f.at(f.make), f.at(f.odometer, 0.95, 0.5));
    const QString sideBySide = shape(f.lc->root());
    EXPECT_EQ(sideBySide, "grpService[LayoutGroup1=[cxLayoutCtrl_2 cxLayoutCtrl_1] cxLayoutCtrl_3 cxLayoutCtrl_0]");
    settle();
    EXPECT_EQ(f.make->frame()->mapToGlobal(QPoint()).y(), f.odometer->frame()->mapToGlobal(QPoint()).y());
    EXPECT_GT(f.make->frame()->mapToGlobal(QPoint()).x(), f.odometer->frame()->mapToGlobal(QPoint()).x());
    f.drag(f.at(f.make), f.at(f.notes, 0.5, 0.9));
    EXPECT_EQ(shape(f.lc->root()), "grpService[cxLayoutCtrl_2 cxLayoutCtrl_3 cxLayoutCtrl_1 cxLayoutCtrl_0]");
    EXPECT_EQ(f.lc->findElement("LayoutGroup1"), nullptr);

    // A group cannot be dropped into itself; a press without a move moves nothing.
    const QString now = shape(f.lc->root());
    f.drag(f.at(f.service, 0.5, 0.02), f.at(f.notes));
    EXPECT_EQ(shape(f.lc->root()), now);
    QTest::mouseClick(f.overlay(), Qt::LeftButton, {}, f.at(f.rego));
    EXPECT_EQ(shape(f.lc->root()), now);
    EXPECT_EQ(f.lc->selectedElement(), f.rego);

    // The panel's Close ends it.
    QTest::mouseClick(f.lc->customizePanel()->findChild<QPushButton *>("btnCloseCustomize"), Qt::LeftButton);
    EXPECT_FALSE(f.lc->isCustomizing());
    ASSERT_EQ(started.count(), 2);
    EXPECT_FALSE(started.at(1).at(0).toBool());
    EXPECT_FALSE(f.overlay()->isVisible());
}

TEST(LayoutControl, CustomisingResizesRenamesHidesAndShowsAgain)
{
    Fixture f;
    f.lc->show();
    settle();
    f.lc->setCustomizing(true);
    settle();
    QSignalSpy changed(f.lc.get(), &TLayoutControl::layoutChanged);

    // The right edge dragged 150 pixels in from the frame's left.
    const QPoint edge = f.at(f.rego, 1.0, 0.5) - QPoint(1, 0);
    const QPoint left = f.at(f.rego, 0.0, 0.5);
    f.drag(edge, left + QPoint(149, 0));
    EXPECT_EQ(f.rego->width(), 150);
    EXPECT_EQ(f.rego->frame()->width(), 150);
    EXPECT_EQ(changed.count(), 1);

    // The controls take no input meanwhile.
    auto *odometerEditor = static_cast<QLineEdit *>(f.odometer->control());
    QTest::mouseClick(f.overlay(), Qt::LeftButton, {}, f.at(f.odometer, 0.8, 0.5));
    QTest::keyClicks(QApplication::focusWidget(), "123");
    EXPECT_TRUE(odometerEditor->text().isEmpty());

    // Double-click, type, Enter: the new caption. Escape keeps the old one.
    QTest::mouseDClick(f.overlay(), Qt::LeftButton, {}, f.at(f.make));
    auto *rename = f.overlay()->findChild<QLineEdit *>("edtLayoutCaption");
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->text(), "Make");
    rename->selectAll();
    QTest::keyClicks(rename, "Manufacturer");
    QTest::keyClick(rename, Qt::Key_Return);
    settle();
    EXPECT_EQ(f.make->caption(), "Manufacturer");
    EXPECT_EQ(f.make->defaultCaption(), "Make");
    QTest::mouseDClick(f.overlay(), Qt::LeftButton, {}, f.at(f.make));
    rename = f.overlay()->findChild<QLineEdit *>("edtLayoutCaption");
    ASSERT_NE(rename, nullptr);
    QTest::keyClicks(rename, "zzz");
    QTest::keyClick(rename, Qt::Key_Escape);
    settle();
    EXPECT_EQ(f.make->caption(), "Manufacturer");

    // Delete hides the selected element; it waits in the panel's list, from
    // where Show puts it back in its place.
    QTest::mouseClick(f.overlay(), Qt::LeftButton, {}, f.at(f.odometer));
    QTest::keyClick(f.overlay(), Qt::Key_Delete);
    EXPECT_FALSE(f.odometer->isVisible());
    auto *hidden = f.lc->customizePanel()->findChild<QListWidget *>("lstHiddenItems");
    ASSERT_EQ(hidden->count(), 1);
    EXPECT_EQ(hidden->item(0)->text(), "Odometer");
    hidden->setCurrentRow(0);
    QTest::mouseClick(f.lc->customizePanel()->findChild<QPushButton *>("btnShowItem"), Qt::LeftButton);
    EXPECT_TRUE(f.odometer->isVisible());
    EXPECT_EQ(hidden->count(), 0);
    EXPECT_EQ(shape(f.lc->root()), "cxLayoutCtrl_0 cxLayoutCtrl_1 grpService[cxLayoutCtrl_2 cxLayoutCtrl_3]");

    // Ended, the editors take input again.
    f.lc->setCustomizing(false);
    settle();
    QTest::mouseClick(odometerEditor, Qt::LeftButton);
    QTest::keyClicks(odometerEditor, "123");
    EXPECT_EQ(odometerEditor->text(), "123");
}

} // namespace
