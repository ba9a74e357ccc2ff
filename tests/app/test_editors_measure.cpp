// The measure dialog: the OK rule and the moments it is evaluated, the
// quantities it serves, and the composite check with its outcomes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <limits>

#include "app/units_fixture.h"
#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "editors/measure_props.h"
#include "editors/measure_props_form.h"
#include "editors/units_props_form.h"

namespace tessarin::testing {
namespace {

const QString kUnitNotFound =
    QStringLiteral("Единица с обозначением \"%1\" не найдена\r\nВведите новое обозначение составной единицы");
const QString kNoQuantity = QStringLiteral("Для единицы \"%1\" не существует величины\r\nДобавьте величину");
const QString kChangeTheMark = QStringLiteral("В таком случае измените обозначение единицы");

class MeasureDialog : public UnitsOnBase {
  protected:
    // A new measure for `quantity`, as the units tab makes one.
    Owned<Measure> newMeasureOf(Quantity *quantity) {
        auto measure = tessarin::newRecord<Measure>();
        measure->DimensionClass = quantity->DimensionClass;
        return measure;
    }

    std::vector<Quantity *> listed(const MeasureProps &props, bool onlyChecked = false) {
        std::vector<Quantity *> quantities;
        for (const auto &item : props.quantities())
            if (item.checked || !onlyChecked) quantities.push_back(item.quantity);
        return quantities;
    }

    // The quantity dialog in add mode, answered by naming the quantity as
    // the edit entry stores it (with a stored class of its exponents), or
    // by nothing at all.
    MeasureProps::AddQuantity namesQuantity(const QString &name) {
        return [this, name](Quantity *&quantity) {
            offered.push_back(exponentsOf(quantity->DimensionClass));
            if (name.isEmpty()) return false;
            DimensionClass *dimension = findDimensionClass(exponentsOf(quantity->DimensionClass));
            if (!dimension) {
                std::array<int8_t, 9> exponents{};
                std::copy(quantity->DimensionClass->Exponent, quantity->DimensionClass->Exponent + 9,
                          exponents.begin());
                dimension = addDimension(exponents);
            }
            toField(name, quantity->Name, sizeof quantity->Name);
            quantity->DimensionClass = dimension;
            return AddToBase(okQuantity, quantity) == 0xFF;
        };
    }

    std::vector<Exponents> offered;
};

TEST_F(MeasureDialog, OKNeedsMarkNameAPositiveCoefficientAndACheckedQuantity) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    const struct {
        const char *mark, *name;
        long double coefficient;
        bool checked, ok;
    } cases[] = {
        {"мм", "миллиметр", 0.001L, true, true},
        {"", "миллиметр", 0.001L, true, false},
        {"мм", "", 0.001L, true, false},
        {"мм", "миллиметр", 0, true, false},
        {"мм", "миллиметр", -1, true, false},
        {"мм", "миллиметр", infinity, true, false},
        {"мм", "миллиметр", std::nanl(""), true, false},
        {"мм", "миллиметр", 0.001L, false, false},
    };
    for (const auto &c : cases) {
        MeasureProps props;
        auto measure = newMeasureOf(lengthQuantity);
        props.Load(*measure);
        props.LoadQuantity(lengthQuantity);
        if (!c.checked) props.setChecked(lengthQuantity, false);
        props.setMark(QString::fromUtf8(c.mark));
        props.setName(QString::fromUtf8(c.name));
        props.setCoefficient(c.coefficient);
        EXPECT_EQ(props.OKEnabled(), c.ok) << c.mark << " " << c.name << " " << double(c.coefficient);
        EXPECT_EQ(props.CompoundEnabled(), *c.mark != 0) << c.mark;
    }
}

TEST_F(MeasureDialog, AnOpenedMeasureWaitsForAClickBeforeOK) {
    MeasureProps props;
    props.Load(*metre);
    EXPECT_EQ(listed(props), (std::vector<Quantity *>{lengthQuantity, distance}));
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{lengthQuantity, distance}));
    EXPECT_FALSE(props.OKEnabled()) << "the rule ran before the marks were set";

    props.setChecked(distance, false);
    EXPECT_TRUE(props.OKEnabled());
    props.setChecked(lengthQuantity, false);
    EXPECT_FALSE(props.OKEnabled()) << "no quantity checked";
    props.setChecked(distance, true);
    EXPECT_TRUE(props.OKEnabled());
    EXPECT_EQ(props.workingCopy().DimensionClass, length);
}

TEST_F(MeasureDialog, ANewMeasureListsItsQuantitysDimensionWithThatQuantityChecked) {
    MeasureProps props;
    auto measure = newMeasureOf(distance);
    props.Load(*measure);
    props.LoadQuantity(distance);
    EXPECT_EQ(listed(props), (std::vector<Quantity *>{lengthQuantity, distance}));
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{distance}));
    EXPECT_EQ(props.coefficient(), 1) << "a new measure shows 1";
    EXPECT_TRUE(props.QuantitiesEnabled());
    EXPECT_TRUE(props.CancelEnabled());
}

TEST_F(MeasureDialog, TextsAreCutToTheirFields) {
    MeasureProps props;
    props.setMark(QString(300, QChar(u'м')));
    props.setName(QString(300, QChar(u'н')));
    EXPECT_EQ(props.mark(), QString(127, QChar(u'м')));
    EXPECT_EQ(props.name(), QString(255, QChar(u'н')));
}

TEST_F(MeasureDialog, UnitInformationCarriesMarkNameCoefficientAndDimension) {
    EXPECT_EQ(unitInformation(*kilometre), toBase(QStringLiteral("км=километр=1000=1,0,0,0,0,0,0,0,0")));
    Measure *odd = addMeasure(QStringLiteral("ед"), QStringLiteral("одна; другая=x"), 0.5L, energy);
    EXPECT_EQ(unitInformation(*odd), toBase(QStringLiteral("ед=одна  другая x=0.5=2,1,-2,0,0,0,0,0,0")));
}

TEST_F(MeasureDialog, ACompositeOfStoredUnitsTakesTheQuantitiesOfItsDimension) {
    MeasureProps props(namesQuantity({}));
    auto measure = newMeasureOf(lengthQuantity);
    props.Load(*measure);
    props.LoadQuantity(lengthQuantity);
    props.setMark(QStringLiteral("кг*м^2/с^2"));
    EXPECT_TRUE(props.setCompound(true));

    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(props.mark(), QStringLiteral("кг*м^2/с^2")) << "the mark stays as typed";
    EXPECT_EQ(props.name(), QStringLiteral("Килограмм-квадратный метр на секунду в квадрате"));
    EXPECT_NEAR(double(props.coefficient()), 1.0, 1e-12);
    EXPECT_EQ(listed(props), (std::vector<Quantity *>{work, heat}));
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{work, heat}));
    EXPECT_EQ(props.dimension(), exponentsOf(energy));
    EXPECT_EQ(props.workingCopy().DimensionClass, energy) << "the measure belongs to its composite dimension";
    EXPECT_TRUE(props.PropertiesEnabled());
    EXPECT_TRUE(props.OKEnabled());

    EXPECT_FALSE(props.setCompound(false));
    EXPECT_EQ(props.composite(), nullptr);
    EXPECT_FALSE(props.PropertiesEnabled());
}

TEST_F(MeasureDialog, ACompositeOfTheSameDimensionKeepsTheListAndItsMarks) {
    MeasureProps props;
    props.Load(*kilometre);
    props.setChecked(lengthQuantity, true);
    props.setChecked(distance, false);
    const int generation = props.quantitiesGeneration();
    props.setMark(QStringLiteral("км*с/с"));
    EXPECT_TRUE(props.setCompound(true));
    EXPECT_EQ(props.quantitiesGeneration(), generation);
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{lengthQuantity}));
    EXPECT_NEAR(double(props.coefficient()), 1000.0, 1e-9);
}

TEST_F(MeasureDialog, CompositeCheckRefusals) {
    const struct {
        const char *mark;
        QString message;
        MessageKind kind;
    } cases[] = {
        {"кг*фут", kUnitNotFound.arg(QStringLiteral("фут")), MessageKind::Error},
        {"фут/с", kUnitNotFound.arg(QStringLiteral("фут")), MessageKind::Error},
        {"м/с/с", QStringLiteral("Неверный формат выражения"), MessageKind::Error},
        {"м^0", QStringLiteral("Недопустима нулевая степень"), MessageKind::Error},
        {"м^x", QStringLiteral("Неверный формат номера в выражении"), MessageKind::Error},
        {"м*", kUnitNotFound.arg(QString()), MessageKind::Error},
    };
    for (const auto &c : cases) {
        platform.messages.clear();
        MeasureProps props(namesQuantity({}));
        props.Load(*kilometre);
        props.setMark(QString::fromUtf8(c.mark));
        const QString nameBefore = props.name();
        EXPECT_FALSE(props.setCompound(true)) << c.mark;
        EXPECT_EQ(props.composite(), nullptr);
        EXPECT_FALSE(props.PropertiesEnabled());
        ASSERT_EQ(platform.messages.size(), 1u) << c.mark;
        EXPECT_EQ(platform.messages[0].text, c.message) << c.mark;
        EXPECT_EQ(platform.messages[0].kind, c.kind);
        EXPECT_EQ(props.name(), nameBefore) << c.mark;
        EXPECT_TRUE(offered.empty());
    }
}

TEST_F(MeasureDialog, ACompositeWithoutAQuantityAsksForOneAndGivesUpWithoutIt) {
    MeasureProps props(namesQuantity({}));
    props.Load(*metre);
    props.setMark(QStringLiteral("м^3"));
    EXPECT_FALSE(props.setCompound(true));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (Exponents{3, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, kNoQuantity.arg(QStringLiteral("м^3")));
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Hint);
    EXPECT_EQ(platform.messages[1].text, kChangeTheMark);
    EXPECT_EQ(platform.messages[1].kind, MessageKind::Hint);
    EXPECT_EQ(props.composite(), nullptr);
    EXPECT_EQ(props.workingCopy().DimensionClass, length);
    EXPECT_EQ(listed(props), (std::vector<Quantity *>{lengthQuantity, distance}));
}

TEST_F(MeasureDialog, ACompositeWithoutAQuantityServesTheQuantityTheUserAdds) {
    MeasureProps props(namesQuantity(QStringLiteral("Объём")));
    props.Load(*metre);
    props.setMark(QStringLiteral("м^3"));
    EXPECT_TRUE(props.setCompound(true));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, kNoQuantity.arg(QStringLiteral("м^3")));
    auto *volume = static_cast<Quantity *>(
        FindUniqueObject(okQuantity, toBase(QStringLiteral("Объём")).constData(), nullptr, nullptr));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{volume}));
    EXPECT_EQ(props.workingCopy().DimensionClass, volume->DimensionClass);
    EXPECT_EQ(props.name(), QStringLiteral("Кубический метр"));
}

TEST_F(MeasureDialog, AddModeFixesTheQuantity) {
    MeasureProps props;
    auto measure = newMeasureOf(work);
    props.Load(*measure);
    props.LoadForAdd(heat);
    EXPECT_EQ(listed(props, true), (std::vector<Quantity *>{heat}));
    EXPECT_FALSE(props.QuantitiesEnabled());
    EXPECT_FALSE(props.CancelEnabled());
    props.setMark(QStringLiteral("Дж"));
    props.setName(QStringLiteral("джоуль"));
    EXPECT_TRUE(props.OKEnabled());
}

// ---- the form ----

class MeasureForm : public MeasureDialog {
  protected:
    template <typename Widget>
    Widget *child(QWidget &form, const char *name) {
        auto *widget = form.findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(MeasureForm, ShowsTheMeasureAndEnablesOKAfterAClickInTheList) {
    TMeasurePropsForm form;
    form.Load(*metre);
    auto *list = child<TIDCheckListBox>(form, "QuantitiesIDCheckListBox");
    auto *ok = child<QPushButton>(form, "OKButton");
    EXPECT_EQ(child<QLineEdit>(form, "MarkLabeledEdit")->text(), QStringLiteral("м"));
    EXPECT_EQ(child<QLineEdit>(form, "NameLabeledEdit")->text(), QStringLiteral("метр"));
    EXPECT_EQ(child<TRealEdit>(form, "CoefficientRealEdit")->text(), QStringLiteral("1"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Длина"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Расстояние"));
    EXPECT_EQ(list->CheckedCount(), 2);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(form, "CompoundCheckBox")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "CompoundButton")->isEnabled());

    list->setChecked(1, false);
    EXPECT_TRUE(ok->isEnabled());
    list->setChecked(0, false);
    EXPECT_FALSE(ok->isEnabled());

    auto *coefficient = child<TRealEdit>(form, "CoefficientRealEdit");
    list->setChecked(0, true);
    coefficient->setText(QStringLiteral("-"));
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("Неверный формат числа"));
    coefficient->setText(QStringLiteral("-2"));
    EXPECT_FALSE(ok->isEnabled());
    coefficient->setText(QStringLiteral("2,5е"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(form.model().coefficient(), 2.5L);
}

TEST_F(MeasureForm, TheCompositeBoxFillsNameAndCoefficientAndPropertiesRewriteTheMark) {
    Quantity *speed = addQuantity(QStringLiteral("Скорость"), addDimension({1, 0, -1, 0, 0, 0, 0, 0, 0}));
    TMeasurePropsForm form;
    auto measure = newMeasureOf(lengthQuantity);
    form.Load(*measure);
    form.LoadQuantity(lengthQuantity);
    auto *mark = child<QLineEdit>(form, "MarkLabeledEdit");
    auto *box = child<QCheckBox>(form, "CompoundCheckBox");
    EXPECT_FALSE(box->isEnabled());
    mark->insert(QStringLiteral("км/с"));
    ASSERT_TRUE(box->isEnabled());
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(child<QLineEdit>(form, "NameLabeledEdit")->text(), QStringLiteral("Километр в секунду"));
    EXPECT_EQ(child<TRealEdit>(form, "CoefficientRealEdit")->text(), QStringLiteral("1000"));
    auto *list = child<TIDCheckListBox>(form, "QuantitiesIDCheckListBox");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->ID(0), speed);
    EXPECT_TRUE(list->Checked(0));

    platform.dialogDrivers.push_back([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Составная единица"));
        auto *units = dialog.findChild<TIDComboBox *>(QStringLiteral("UnitsIDComboBox"));
        auto *prefixes = dialog.findChild<TIDRadioGroup *>(QStringLiteral("PrefixesIDRadioGroup"));
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("MarkLabeledEdit"))->text(),
                  QStringLiteral("км/с"));
        units->setCurrentIndex(units->findText(QStringLiteral("с")));
        EXPECT_EQ(prefixes->ItemIndex(), 0);
        prefixes->findChildren<QAbstractButton *>()[11]->click();  // милли
        return int(QDialog::Accepted);
    });
    child<QPushButton>(form, "CompoundButton")->click();
    EXPECT_EQ(mark->text(), QStringLiteral("км/мс"));
    EXPECT_EQ(form.model().mark(), QStringLiteral("км/мс"));
    EXPECT_EQ(child<QLineEdit>(form, "NameLabeledEdit")->text(), QStringLiteral("Километр в миллисекунду"));
    EXPECT_NEAR(double(form.model().coefficient()), 1e6, 1e-6);
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());

    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(child<QPushButton>(form, "CompoundButton")->isEnabled());
}

TEST_F(MeasureForm, ARefusedCompositeLeavesTheBoxUnchecked) {
    TMeasurePropsForm form;
    form.Load(*metre);
    auto *box = child<QCheckBox>(form, "CompoundCheckBox");
    child<QLineEdit>(form, "MarkLabeledEdit")->setText(QStringLiteral("м*фут"));
    box->click();
    EXPECT_FALSE(box->isChecked());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, kUnitNotFound.arg(QStringLiteral("фут")));
}

TEST_F(MeasureForm, AddModeDisablesTheListAndCancel) {
    auto measure = newMeasureOf(work);
    TMeasurePropsForm form;
    form.Load(*measure);
    form.LoadForAdd(work);
    form.show();
    EXPECT_FALSE(child<TIDCheckListBox>(form, "QuantitiesIDCheckListBox")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "CancelButton")->isEnabled());
    EXPECT_EQ(child<TIDCheckListBox>(form, "QuantitiesIDCheckListBox")->CheckedCount(), 1);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    child<QPushButton>(form, "HelpButton")->click();
    EXPECT_EQ(platform.helpShown, QStringList{QStringLiteral("topic:Measure_Edit")});
}

}  // namespace
}  // namespace tessarin::testing
