// A configurable assembly's features, options and feature groups on the
// bills of material screen: their numbering over the assembly's first
// version, the default step, the group's sequence, the option's code, and
// the pages offered only for a "Features" custom item.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"
#include "production/bomfeatures.h"
#include "production/frmbillsofmaterial.h"
#include "production/productionservices.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using production::TfrmBillsofMaterial;

class BomFeaturesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE) values "
                             "('CAB', 'Cabinet', 'EA', 'Custom', 'Features')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE) values "
                             "('TRAILER', 'Trailer', 'EA', 'Custom', 'Manual')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('PLAIN', 'Plain', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('LOCK-A', 'Lock', 'EA')")});
        for (const char *code : {"CAB", "TRAILER", "PLAIN"})
            bill(code, "STD", code, "Current");
    }

    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBillsofMaterial *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    void bill(const char *assembly, const char *version, const char *key, const char *status)
    {
        exec(QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                            "ITEMDESCRIPTION, ITEMUNIT) values (:A, :V, :K, :S, 1, :A, 'EA')"),
             {{QStringLiteral("A"), QLatin1String(assembly)}, {QStringLiteral("V"), QLatin1String(version)},
              {QStringLiteral("K"), QLatin1String(key)}, {QStringLiteral("S"), QLatin1String(status)}});
        refreshReads();
    }

    TfrmBillsofMaterial *openFeatures(const char *assembly)
    {
        production::ShowBillsOfMaterial(QLatin1String(assembly));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmBillsofMaterial *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                if (f->pcMaster->isTabEnabled(f->pcMaster->indexOf(f->tsFeatures))) {
                    f->pcMaster->setCurrentWidget(f->tsFeatures);
                    settle();
                }
                return f;
            }
        return nullptr;
    }

    void type(QWidget *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle(2);
    }

    static QString text(db::DataSet *rows, const char *field)
    {
        return rows->fieldByName(QLatin1String(field)).asString();
    }

    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
};

TEST_F(BomFeaturesTest, ThePagesAreOfferedForAFeaturesItemOnly)
{
    const struct {
        const char *assembly;
        bool offered;
    } cases[] = {{"CAB", true}, {"TRAILER", false}, {"PLAIN", false}};
    for (const auto &c : cases) {
        TfrmBillsofMaterial *f = openFeatures(c.assembly);
        ASSERT_NE(f, nullptr) << c.assembly;
        f->locateAssembly(QLatin1String(c.assembly));
        settle();
        EXPECT_EQ(f->pcMaster->isTabEnabled(f->pcMaster->indexOf(f->tsFeatures)), c.offered) << c.assembly;
        EXPECT_EQ(f->pcMaster->isTabEnabled(f->pcMaster->indexOf(f->tsFeatureGroups)), c.offered) << c.assembly;
    }
}

// The first feature: sequence 10 and, without routing steps, no step, which
// its save refuses after the name; with steps the first by sequence.
TEST_F(BomFeaturesTest, ANewFeatureTakesTheNextSequenceAndTheFirstStep)
{
    TfrmBillsofMaterial *f = openFeatures("CAB");
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *features = f->qryFeatures_;
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(features->isEditing());
    EXPECT_EQ(features->fieldByName(QStringLiteral("SEQUENCENUMBER")).asInt(), 10);
    EXPECT_TRUE(text(features, "STEPNAME").isEmpty());
    EXPECT_EQ(text(features, "FEASTURESTYLE"), QStringLiteral("Options"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Feature Name"));
    type(f, "edtFeatureName", QStringLiteral("Finish"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Step Name"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMFEATURES")), QStringLiteral("0"));
    features->cancel();

    rows({QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CAB', 'PAINT', 20)"),
          QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CAB', 'CUT', 10)")});
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(text(features, "STEPNAME"), QStringLiteral("CUT"));
    type(f, "edtFeatureName", QStringLiteral("Finish"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select FEATURENAME || '|' || SEQUENCENUMBER || '|' || STEPNAME || '|' || "
                                   "FEASTURESTYLE from BOMFEATURES")),
              QStringLiteral("Finish|10|CUT|Options"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(features->fieldByName(QStringLiteral("SEQUENCENUMBER")).asInt(), 20);
    features->cancel();
}

// Another version open: the numbering and the step still come from the
// rows filed under the assembly code; the grid shows the version's own.
TEST_F(BomFeaturesTest, NumberingLooksAtTheFirstVersion)
{
    rows({QStringLiteral("update BOMMASTER set VERSIONSTATUS='Non Current' where ASSEMBLYCODE='CAB'"),
          QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CAB', 'CUT', 10)"),
          QStringLiteral("insert into BOMFEATURES (ITEMCODE, SEQUENCENUMBER, FEATURENAME, STEPNAME) values "
                         "('CAB', 30, 'Finish', 'CUT')")});
    bill("CAB", "V2", "CAB-V2", "Current");
    TfrmBillsofMaterial *f = openFeatures("CAB");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(text(f->qryMasterEntry_, "ITEMCODE"), QStringLiteral("CAB-V2"));
    EXPECT_EQ(f->qryFeatures_->recordCount(), 0);
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->qryFeatures_->fieldByName(QStringLiteral("SEQUENCENUMBER")).asInt(), 40);
    EXPECT_EQ(text(f->qryFeatures_, "STEPNAME"), QStringLiteral("CUT"));
    EXPECT_EQ(text(f->qryFeatures_, "ITEMCODE"), QStringLiteral("CAB-V2"));
    f->qryFeatures_->cancel();
}

// The group's sequence follows the group named; one the assembly lacks
// gives 0. A new group is numbered after the assembly's highest.
TEST_F(BomFeaturesTest, TheGroupSequenceFollowsTheGroup)
{
    rows({QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CAB', 'CUT', 10)"),
          QStringLiteral("insert into BOMFEATUREGROUPS (ITEMCODE, FEATUREGROUP, GROUPSEQUENCE) values ('CAB', 'Body', 20)")});
    EXPECT_EQ(production::FeatureGroupSequence(QStringLiteral("CAB"), QStringLiteral("Body")), 20);
    TfrmBillsofMaterial *f = openFeatures("CAB");
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    settle();
    type(f, "edtFeatureName", QStringLiteral("Lock"));
    type(f, "edtFeatureGroup", QStringLiteral("Body"));
    QTest::keyClick(f->findChild<QLineEdit *>(QStringLiteral("edtFeatureGroup")), Qt::Key_Tab);
    settle(2);
    EXPECT_EQ(f->qryFeatures_->fieldByName(QStringLiteral("GROUPSEQUENCE")).asInt(), 20);
    f->qryFeatures_->fieldByName(QStringLiteral("FEATUREGROUP")).setValue(QStringLiteral("Doors"));
    EXPECT_EQ(f->qryFeatures_->fieldByName(QStringLiteral("GROUPSEQUENCE")).asInt(), 0);
    f->qryFeatures_->fieldByName(QStringLiteral("FEATUREGROUP")).setValue(QStringLiteral("Body"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select FEATUREGROUP || '|' || GROUPSEQUENCE from BOMFEATURES")),
              QStringLiteral("Body|20"));

    f->pcMaster->setCurrentWidget(f->tsFeatureGroups);
    settle();
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryFeatureGroups_->isEditing());
    EXPECT_EQ(f->qryFeatureGroups_->fieldByName(QStringLiteral("GROUPSEQUENCE")).asInt(), 30);
    f->qryFeatureGroups_->cancel();
}

// On the options page under the feature's name: a new code type clears
// the code, a typed code must exist and is stored as its master spells it.
TEST_F(BomFeaturesTest, AnOptionsCodeFollowsItsType)
{
    rows({QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CAB', 'CUT', 10)"),
          QStringLiteral("insert into BOMFEATURES (ITEMCODE, SEQUENCENUMBER, FEATURENAME, STEPNAME) values "
                         "('CAB', 10, 'Lock', 'CUT')")});
    TfrmBillsofMaterial *f = openFeatures("CAB");
    ASSERT_NE(f, nullptr);
    f->pcFeatures->setCurrentIndex(1);
    settle();
    EXPECT_EQ(f->grpOptions->title(), QStringLiteral("Feature: Lock"));
    db::SqlDataSet *options = f->qryOptions_;
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(options->isEditing());
    EXPECT_EQ(text(options, "FEATURENAME"), QStringLiteral("Lock"));
    options->fieldByName(QStringLiteral("OPTIONNAME")).setValue(QStringLiteral("Keyed"));
    options->fieldByName(QStringLiteral("OPTIONITEMCODE")).setValue(QStringLiteral("NOPE"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Item Code does not exist"));
    options->fieldByName(QStringLiteral("OPTIONCODETYPE")).setValue(QStringLiteral("Labour Code"));
    EXPECT_TRUE(text(options, "OPTIONITEMCODE").isEmpty());
    options->fieldByName(QStringLiteral("OPTIONCODETYPE")).setValue(QStringLiteral("Item Code"));
    options->fieldByName(QStringLiteral("OPTIONITEMCODE")).setValue(QStringLiteral("lock-a"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select OPTIONNAME || '|' || OPTIONCODETYPE || '|' || OPTIONITEMCODE from BOMOPTIONS")),
              QStringLiteral("Keyed|Item Code|LOCK-A"));
    // Leaving the page returns it to the feature.
    f->pcMaster->setCurrentWidget(f->tsFeatureGroups);
    settle();
    EXPECT_EQ(f->pcFeatures->currentIndex(), 0);
}

} // namespace
