// The quantity dialog: its working copy, the OK rule, the exponents' range
// and add mode, in which the user can only name the quantity.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/units_fixture.h"
#include "editors/quantity_props.h"
#include "editors/quantity_props_form.h"

namespace tessarin::testing {
namespace {

using QuantityDialog = UnitsOnBase;

TEST_F(QuantityDialog, LoadsTheNameAndTheExponentsOfItsClassIntoAWorkingCopy) {
    QuantityProps props;
    props.Load(*work);
    EXPECT_EQ(props.name(), QStringLiteral("Работа"));
    EXPECT_EQ(props.dimension(), (Exponents{2, 1, -2, 0, 0, 0, 0, 0, 0}));

    props.setName(QStringLiteral("Энергия"));
    props.setExponent(4, 1);
    EXPECT_STREQ(work->Name, toBase(QStringLiteral("Работа")).constData()) << "the stored quantity changed";
    EXPECT_EQ(exponentsOf(work->DimensionClass), (Exponents{2, 1, -2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(props.workingCopy().DimensionClass, energy);
}

TEST_F(QuantityDialog, OKNeedsANameThatIsCutToItsField) {
    const struct {
        QString typed;
        int stored;
        bool ok;
    } cases[] = {
        {QString(), 0, false},
        {QStringLiteral("Сила"), 4, true},
        {QString(127, QChar(u'я')), 127, true},
        {QString(200, QChar(u'я')), 127, true},
    };
    for (const auto &c : cases) {
        QuantityProps props;
        props.setName(c.typed);
        EXPECT_EQ(props.name().size(), c.stored) << c.typed.size();
        EXPECT_EQ(props.name(), c.typed.left(c.stored));
        EXPECT_EQ(props.OKEnabled(), c.ok) << c.typed.size();
    }
}

TEST_F(QuantityDialog, ExponentsStayWithinASignedByte) {
    QuantityProps props;
    const struct {
        int typed, kept;
    } cases[] = {{-128, -128}, {127, 127}, {-129, -128}, {128, 127}, {1000, 127}, {-3, -3}};
    for (const auto &c : cases) {
        props.setExponent(8, c.typed);
        EXPECT_EQ(props.exponent(8), c.kept) << c.typed;
    }
    props.setExponent(9, 5);  // no tenth exponent
    props.setExponent(-1, 5);
    EXPECT_EQ(props.dimension(), (Exponents{0, 0, 0, 0, 0, 0, 0, 0, -3}));
}

TEST_F(QuantityDialog, FormWritesEachSpinEditIntoItsExponentAndTheNameIntoTheCopy) {
    TQuantityPropsForm form;
    form.Load(*lengthQuantity);
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("NameLabeledEdit"));
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("OKButton"));
    ASSERT_TRUE(name && ok);
    EXPECT_EQ(name->text(), QStringLiteral("Длина"));
    EXPECT_EQ(form.findChild<QSpinBox *>(QStringLiteral("DLSpinEdit"))->value(), 1);

    form.findChild<QSpinBox *>(QStringLiteral("DTSpinEdit"))->setValue(-1);
    form.findChild<QSpinBox *>(QStringLiteral("DSSpinEdit"))->setValue(2);
    EXPECT_EQ(form.model().dimension(), (Exponents{1, 0, -1, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(form.findChild<QSpinBox *>(QStringLiteral("DQSpinEdit"))->minimum(), -128);
    EXPECT_EQ(form.findChild<QSpinBox *>(QStringLiteral("DQSpinEdit"))->maximum(), 127);

    name->clear();
    EXPECT_FALSE(ok->isEnabled());
    name->insert(QStringLiteral("Скорость"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(form.model().name(), QStringLiteral("Скорость"));

    form.findChild<QPushButton *>(QStringLiteral("HelpButton"))->click();
    EXPECT_EQ(platform.helpShown, QStringList{QStringLiteral("topic:QuantityEditor_Command")});
}

TEST_F(QuantityDialog, AddModeLeavesOnlyTheNameAndOK) {
    auto dimension = tessarin::newRecord<DimensionClass>();
    dimension->Exponent[0] = 3;
    auto quantity = tessarin::newRecord<Quantity>();
    quantity->DimensionClass = dimension.get();

    TQuantityPropsForm form;
    form.Load(*quantity);
    form.setAddMode(true);
    form.show();
    for (QSpinBox *spin : form.findChildren<QSpinBox *>())
        EXPECT_FALSE(spin->isEnabled()) << spin->objectName().toStdString();
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->isEnabled());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.model().dimension()[0], 3);

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "Escape backed out of add mode";
    form.findChild<QLineEdit *>(QStringLiteral("NameLabeledEdit"))->insert(QStringLiteral("Объём"));
    form.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(QuantityDialog, TheNameEditRefusesWhatARecordCannotHold) {
    TQuantityPropsForm form;
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("NameLabeledEdit"));
    name->insert(QStringLiteral("Сила"));
    name->insert(QStringLiteral("€"));  // Windows-1251 has the euro sign
    name->insert(QStringLiteral("ℏ"));
    EXPECT_EQ(form.model().name(), QStringLiteral("Сила€"));
    EXPECT_EQ(name->maxLength(), 127);
}

}  // namespace
}  // namespace tessarin::testing
