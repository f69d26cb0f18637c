// Keyboard work on the order screens: the code-type kinds, the speed-entry
// walk of the Enter key, the default speed-entry text, locking a panel's
// editors and the focus after a refused value.
#include "documentstest.h"

#include "common/datasetlocate.h"
#include "common/screenprep.h"
#include "documents/speedentry.h"
#include "items/pricing/taxcodes.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

using documentstest::DocumentsTest;

// Builds a small order form and calls the speed-entry routines directly, as the Enter key would
// lead to them, then looks at which editor has the focus and how often the add action fired. The
// editors are found by object name, the same names that the order text lists. The code-type and
// panel-locking cases need no form and use only the base fixture.
class SpeedEntryTest : public DocumentsTest {
protected:
    // A form with a line sheet holding the code, pack-quantity and quantity
    // editors, and the sheet's add action.
    void makeForm(const QString &formName, bool packVisible)
    {
        // Assigning a new form deletes the one before with its children, so sheet and add must be
        // set again, as happens below.
        form = std::make_unique<QWidget>();
        form->setObjectName(formName);
        auto *layout = new QVBoxLayout(form.get());
        sheet = new QWidget(form.get());
        sheet->setObjectName(QStringLiteral("tsLines"));
        layout->addWidget(sheet);
        auto *sheetLayout = new QVBoxLayout(sheet);
        for (const char *name : {"edtLineCode", "edtPackQty", "edtOrderQty"}) {
            auto *edit = new QLineEdit(sheet);
            edit->setObjectName(QLatin1String(name));
            sheetLayout->addWidget(edit);
        }
        // The hints are the captions on the left of "=" in the order text. The pack quantity gets
        // none here.
        code()->setProperty("hint", QStringLiteral("Code"));
        qty()->setProperty("hint", QStringLiteral("Qty"));
        // Hiding a child explicitly keeps it hidden when its parent is shown later.
        pack()->setVisible(packVisible);
        add = new QAction(form.get());
        QObject::connect(add, &QAction::triggered, [this] { ++added; });
        // Editors can hold the focus only in an active window, so the form is activated before the
        // code gets it.
        ASSERT_TRUE(activate(form.get()));
        code()->setFocus();
        QCoreApplication::processEvents();
    }
    QLineEdit *child(const char *name) const { return sheet->findChild<QLineEdit *>(QLatin1String(name)); }
    QLineEdit *code() const { return child("edtLineCode"); }
    QLineEdit *pack() const { return child("edtPackQty"); }
    QLineEdit *qty() const { return child("edtOrderQty"); }

    void enterOn(QWidget *current, QAction *action)
    {
        documents::FocusNextSpeedEntryControl(current, sheet, action, kOrder);
        QCoreApplication::processEvents();
    }

    // One "caption=object name" per line, in walking order. The pack quantity is left out on
    // purpose, for the cases on unlisted controls.
    const QString kOrder = QStringLiteral("Code=edtLineCode\r\nQty=edtOrderQty");
    std::unique_ptr<QWidget> form;
    QWidget *sheet = nullptr;
    QAction *add = nullptr;
    int added = 0;
};

TEST_F(SpeedEntryTest, CodeTypeKinds)
{
    // Several types share kind 1, and the last entry shows that case does not matter.
    const QList<QPair<QString, int>> cases{{"Item Code", 0},      {"Descriptor Code", 1}, {"Kitset Code", 1},
                                           {"Task Bill Code", 1}, {"Catalogue Code", 2},  {"Labour Code", 3},
                                           {"catalogue code", 2}};
    for (const auto &[type, kind] : cases)
        EXPECT_EQ(items::GetCodeTypeKind(type), kind) << type.toStdString();
}

TEST_F(SpeedEntryTest, EnterWalksTheListedFieldsThenAdds)
{
    makeForm(QStringLiteral("frmOther"), true);
    // The pack quantity is visible and lies between the two editors, but the walk follows the list
    // and goes straight to the quantity.
    enterOn(code(), add);
    EXPECT_TRUE(qty()->hasFocus());
    // The quantity is the last one listed, so Enter fires the add action here. Without an action,
    // as in the next call, nothing is added and the focus stays.
    enterOn(qty(), add);
    EXPECT_EQ(added, 1);
    enterOn(qty(), nullptr);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(qty()->hasFocus());
    // An unlisted pack quantity moves on to the quantity; any other
    // unlisted control keeps the focus.
    pack()->setFocus();
    enterOn(pack(), add);
    EXPECT_TRUE(qty()->hasFocus());
}

TEST_F(SpeedEntryTest, SalesOrdersTakeThePackQuantityFirst)
{
    // The order text is the same as before; the form's name alone makes the walk stop at the
    // unlisted pack quantity.
    makeForm(QStringLiteral("frmSalesOrders"), true);
    enterOn(code(), add);
    EXPECT_TRUE(pack()->hasFocus());
    form.reset();
    // With the pack quantity hidden, the same form falls back to the listed order.
    makeForm(QStringLiteral("frmSalesOrders"), false);
    enterOn(code(), add);
    EXPECT_TRUE(qty()->hasFocus());
}

TEST_F(SpeedEntryTest, FirstFieldAndDefaultOrderText)
{
    makeForm(QStringLiteral("frmOther"), true);
    qty()->setFocus();
    // Starts from the quantity so that the move to the first listed editor can be seen.
    documents::FocusNamedControl(sheet, kOrder);
    EXPECT_TRUE(code()->hasFocus());
    // A hint shown as a tool tip leaves the control out.
    pack()->setProperty("hint", QStringLiteral("Pack"));
    // The tool tip equals the hint. Without it the pack quantity would have a hint just like the
    // two listed editors.
    pack()->setToolTip(QStringLiteral("Pack"));
    QString text;
    // With true each line is "caption=name", with false only the caption.
    documents::GetSpeedEntryOrderText(sheet, true, text);
    EXPECT_EQ(text, kOrder);
    documents::GetSpeedEntryOrderText(sheet, false, text);
    EXPECT_EQ(text, QStringLiteral("Code\r\nQty"));
}

TEST_F(SpeedEntryTest, LockingAPanelKeepsOnlyPlainCaptions)
{
    // A class derived from QLabel without a Q_OBJECT of its own, so its meta-object is still
    // QLabel's and only the C++ type tells it from a plain caption.
    class LinkLabel : public QLabel {
    public:
        using QLabel::QLabel;
    };
    QWidget panel;
    auto *caption = new QLabel(QStringLiteral("Code"), &panel);
    auto *edit = new QLineEdit(&panel);
    auto *link = new LinkLabel(QStringLiteral("open"), &panel);
    // Being a kind of label does not save the link: it is locked like an editor, and only the
    // plain QLabel stays enabled.
    common::EnableNonLabelControls(&panel, false);
    EXPECT_TRUE(caption->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(link->isEnabled());
}

TEST_F(SpeedEntryTest, FocusAfterARefusedValue)
{
    makeForm(QStringLiteral("frmOther"), true);
    // The focus is moved away first, so the call has to bring it back. It also empties the editor,
    // so the refused "12x" is gone.
    QTest::keyClicks(qty(), QStringLiteral("12x"));
    code()->setFocus();
    common::FocusFieldControl(qty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(qty()->hasFocus());
    EXPECT_EQ(qty()->text(), QString());
}

} // namespace
