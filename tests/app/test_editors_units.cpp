// The composite-unit dialog: its prefix items, and the mark, name and
// coefficient formed again after each prefix choice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "app/units_fixture.h"
#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "editors/measure_props.h"
#include "editors/units_props.h"
#include "editors/units_props_form.h"

namespace tessarin::testing {
namespace {

class CompositeUnitDialog : public UnitsOnBase {
  protected:
    // A composite unit corrected with the stored units, as the measure
    // dialog hands it over.
    std::unique_ptr<CompositeUnit> corrected(const QString &mark) {
        auto unit = std::make_unique<CompositeUnit>(mark);
        EXPECT_EQ(unit->parseCode(), 0);
        QByteArray information;
        for (const QString &component : unit->units()) {
            auto *measure = static_cast<const Measure *>(
                FindUniqueObject(okMeasure, toBase(component).constData(), nullptr, nullptr));
            EXPECT_NE(measure, nullptr) << component.toStdString();
            if (!measure) continue;
            if (!information.isEmpty()) information += ';';
            information += unitInformation(*measure);
        }
        unit->correct(information);
        return unit;
    }
};

TEST_F(CompositeUnitDialog, PrefixItemsJoinTheEnginesNamesToTheirMultipliers) {
    const QStringList items = prefixItems();
    ASSERT_EQ(items.size(), 17);
    const struct {
        int index;
        const char *text;
    } cases[] = {{0, "нет (1)"},   {1, "дека(10)"},      {3, "кило(1000)"},    {8, "эксо(10^18)"},
                 {9, "деци(0.1)"}, {11, "милли(0.001)"}, {12, "микро(10^-6)"}, {16, "атто(10^-18)"}};
    for (const auto &c : cases) EXPECT_EQ(items[c.index], QString::fromUtf8(c.text)) << c.index;
}

TEST_F(CompositeUnitDialog, OpensOnTheFirstUnitWithItsRecognisedPrefix) {
    auto unit = corrected(QStringLiteral("кг*м^2/с^2"));
    UnitsProps props;
    props.Open(unit.get(), QStringLiteral("кг*м^2/с^2"), QStringLiteral("джоуль"), 1);
    EXPECT_EQ(props.units(), (QStringList{QStringLiteral("г"), QStringLiteral("м"), QStringLiteral("с")}));
    EXPECT_EQ(props.selectedUnit(), QStringLiteral("г"));
    EXPECT_EQ(props.prefix(), 3);
    EXPECT_EQ(props.name(), QStringLiteral("джоуль")) << "opening shows the measure dialog's fields";
    props.selectUnit(QStringLiteral("с"));
    EXPECT_EQ(props.prefix(), 0);
    props.selectUnit(QStringLiteral("фут"));
    EXPECT_EQ(props.selectedUnit(), QStringLiteral("с")) << "a unit not in the composite is no choice";
}

TEST_F(CompositeUnitDialog, APrefixClickFormsMarkNameAndCoefficientAgain) {
    auto unit = corrected(QStringLiteral("кг*м^2/с^2"));
    UnitsProps props;
    props.Open(unit.get(), QStringLiteral("кг*м^2/с^2"), QStringLiteral("джоуль"), 1);
    props.selectUnit(QStringLiteral("с"));
    props.clickPrefix(11);
    EXPECT_EQ(props.mark(), QStringLiteral("кг*м^2/мс^2"));
    EXPECT_EQ(props.name(), QStringLiteral("Килограмм-квадратный метр на миллисекунду в квадрате"));
    EXPECT_NEAR(double(props.coefficient()), 1e6, 1e-6);

    props.selectUnit(QStringLiteral("г"));
    props.clickPrefix(0);
    EXPECT_EQ(props.mark(), QStringLiteral("г*м^2/мс^2"));
    EXPECT_NEAR(double(props.coefficient()), 1e3, 1e-9);
}

TEST_F(CompositeUnitDialog, ThePrefixAUnitAlreadyHasChangesNothing) {
    auto unit = corrected(QStringLiteral("км/с"));
    UnitsProps props;
    props.Open(unit.get(), QStringLiteral("км/с"), QStringLiteral("свой текст"), 1000);
    props.clickPrefix(3);
    EXPECT_EQ(props.name(), QStringLiteral("свой текст"));
    props.clickPrefix(17);
    props.clickPrefix(-1);
    EXPECT_EQ(props.mark(), QStringLiteral("км/с"));
    EXPECT_EQ(props.prefix(), 3);
}

TEST_F(CompositeUnitDialog, FormListsUnitsSortedAndPrefixesInFourColumns) {
    auto unit = corrected(QStringLiteral("с*м*кг"));
    TUnitsPropsForm form(unit.get(), QStringLiteral("с*м*кг"), QStringLiteral("x"), 1);
    auto *units = form.findChild<TIDComboBox *>(QStringLiteral("UnitsIDComboBox"));
    auto *prefixes = form.findChild<TIDRadioGroup *>(QStringLiteral("PrefixesIDRadioGroup"));
    ASSERT_TRUE(units && prefixes);
    EXPECT_EQ(units->count(), 3);
    EXPECT_EQ(units->itemText(0), QStringLiteral("г"));
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(prefixes->Columns(), 4);
    EXPECT_EQ(prefixes->Items(), prefixItems());
    EXPECT_EQ(prefixes->ItemIndex(), 3);
    for (const char *name : {"MarkLabeledEdit", "NameLabeledEdit"})
        EXPECT_TRUE(form.findChild<QLineEdit *>(QString::fromLatin1(name))->isReadOnly()) << name;
    EXPECT_TRUE(form.findChild<TRealEdit *>(QStringLiteral("CoefficientRealEdit"))->isReadOnly());

    units->setCurrentIndex(units->findText(QStringLiteral("м")));
    EXPECT_EQ(prefixes->ItemIndex(), 0);
    prefixes->findChildren<QAbstractButton *>()[10]->click();  // санти
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("MarkLabeledEdit"))->text(),
              QStringLiteral("с*см*кг"));
    EXPECT_EQ(form.findChild<TRealEdit *>(QStringLiteral("CoefficientRealEdit"))->text(),
              QStringLiteral("0.01"));
}

}  // namespace
}  // namespace tessarin::testing
