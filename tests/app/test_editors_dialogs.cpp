// The tie frame, the variable, constant and group dialogs and the picture
// frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editors_fixture.h"
#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "editors/constant_props_form.h"
#include "editors/group_props_form.h"
#include "editors/picture_frame.h"
#include "editors/tie_frame.h"
#include "editors/var_props_form.h"
#include "editors/vars_frame.h"

namespace tessarin::testing {
namespace {

// Two quantities of length with two units, and time with one.
class UnitsBase : public EditorsOnBase {
  protected:
    void SetUp() override {
        EditorsOnBase::SetUp();
        DimensionClass *l = addDimension(1);
        length = addQuantity("Длина", l);
        distance = addQuantity("Расстояние", l);
        time = addQuantity("Время", addDimension(0, 0, 1));
        metre = addMeasure("м", "метр", 1, l);
        kilometre = addMeasure("км", "километр", 1000, l);
        second = addMeasure("с", "секунда", 1, time->DimensionClass);
        lengthInMetres = addTie(length, metre);
        addTie(length, kilometre);
        addTie(distance, kilometre);
        timeInSeconds = addTie(time, second);
    }
    Quantity *length, *distance, *time;
    Measure *metre, *kilometre, *second;
    Tie *lengthInMetres, *timeInSeconds;
};

template <class Record>
QStringList names(const std::vector<Record *> &records) {
    QStringList texts;
    for (Record *record : records) texts << fieldText(record->Name);
    return texts;
}

QStringList items(const QComboBox *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// ---- tie frame ----

using TieFrameTest = UnitsBase;

TEST_F(TieFrameTest, LoadedTieOffersItsDimensionUntilAllQuantitiesAreAsked) {
    TieChoice choice;
    choice.load(lengthInMetres);
    EXPECT_TRUE(choice.rated());
    EXPECT_EQ(names(choice.quantities()), QStringList({"Длина", "Расстояние"}));
    EXPECT_EQ(names(choice.measures()), QStringList({"метр", "километр"}));
    EXPECT_EQ(choice.selectedTie(), lengthInMetres);

    choice.useAllQuantities();
    EXPECT_EQ(names(choice.quantities()), QStringList({"Длина", "Расстояние", "Время"}));
    EXPECT_TRUE(choice.measures().empty());
    EXPECT_EQ(choice.selectedTie(), nullptr);
}

TEST_F(TieFrameTest, ChoicesNameATieOnlyWhileMeasured) {
    TieChoice choice;
    choice.load(nullptr);
    EXPECT_FALSE(choice.rated());
    EXPECT_TRUE(choice.quantities().empty());

    choice.setRated(true);
    EXPECT_EQ(choice.quantities().size(), 3u);
    choice.chooseQuantity(time);
    EXPECT_EQ(names(choice.measures()), QStringList({"секунда"}));
    EXPECT_FALSE(choice.complete());
    choice.chooseMeasure(second);
    EXPECT_EQ(choice.selectedTie(), timeInSeconds);
    choice.chooseMeasure(metre);  // a unit of another quantity: no tie
    EXPECT_EQ(choice.selectedTie(), nullptr);

    choice.setRated(false);
    EXPECT_TRUE(choice.quantities().empty() && choice.measures().empty());
    EXPECT_EQ(choice.selectedTie(), nullptr);
}

TEST_F(TieFrameTest, FrameListsAreSortedAndOpenOnlyWhenMeasured) {
    TTieFrame frame;
    frame.load(lengthInMetres);
    EXPECT_TRUE(child<QCheckBox>(frame, "RatedCheckBox")->isChecked());
    EXPECT_EQ(items(child<TIDComboBox>(frame, "MeasuresIDComboBox")), QStringList({"километр", "метр"}));
    EXPECT_EQ(child<TIDComboBox>(frame, "MeasuresIDComboBox")->SelectedID(), metre);
    EXPECT_TRUE(child<QGroupBox>(frame, "DimensionGroupBox")->isEnabled());

    frame.AllQuantitiesButtonClick();
    EXPECT_EQ(items(child<TIDComboBox>(frame, "QuantitiesIDComboBox")),
              QStringList({"Время", "Длина", "Расстояние"}));
    EXPECT_EQ(child<TIDComboBox>(frame, "QuantitiesIDComboBox")->currentIndex(), -1);
    child<TIDComboBox>(frame, "QuantitiesIDComboBox")->setSelectedID(time);
    frame.QuantitiesIDComboBoxChange();
    child<TIDComboBox>(frame, "MeasuresIDComboBox")->setCurrentIndex(0);
    frame.MeasuresIDComboBoxChange();
    EXPECT_EQ(frame.selectedTie(), timeInSeconds);

    child<QCheckBox>(frame, "RatedCheckBox")->setChecked(false);
    frame.RatedCheckBoxClick();
    EXPECT_EQ(child<TIDComboBox>(frame, "QuantitiesIDComboBox")->count(), 0);
    EXPECT_FALSE(child<QGroupBox>(frame, "DimensionGroupBox")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(frame, "AllQuantitiesButton")->isEnabled());
}

// ---- variable dialog ----

class VariableDialogTest : public UnitsBase {
  protected:
    Owned<Variable> variable(const char *mark, const char *description, Tie *tie) {
        Owned<Variable> record = tessarin::newRecord<Variable>();
        setFieldText(record->Mark, mark);
        setFieldText(record->Description, description);
        record->Tie = tie;
        return record;
    }
};

TEST_F(VariableDialogTest, ConstantBoxIsOfferedForAConstantOfTheMarkAndCheckedWhenDescribedAsIt) {
    addConstant("l", "Длина волны", 5e-7L, lengthInMetres);
    struct Case {
        const char *mark, *description;
        Tie *tie;
        bool enabled, checked;
    } cases[] = {
        {"l", "Длина волны", lengthInMetres, true, true},
        {"l", "Длина волны", nullptr, true, false},
        {"l", "Другое", lengthInMetres, true, false},
        {"x", "Длина волны", lengthInMetres, false, false},
    };
    for (const Case &c : cases) {
        VariableProperties properties;
        properties.load(*variable(c.mark, c.description, c.tie), false);
        EXPECT_EQ(properties.constantEnabled(), c.enabled) << c.mark << c.description;
        EXPECT_EQ(properties.constantChecked(), c.checked) << c.mark << c.description;
    }
}

TEST_F(VariableDialogTest, CheckingTheConstantTakesItsNameAndUnitIncludingNone) {
    addConstant("c", "Скорость света", 299792458, nullptr);
    TVarPropsForm form;
    Owned<Variable> record = variable("c", "Скорость", lengthInMetres);
    form.load(*record, false);
    EXPECT_EQ(child<QLabel>(form, "MarkLabel")->text(), "Имя переменной - c");
    EXPECT_TRUE(child<QCheckBox>(form, "RatedCheckBox")->isChecked());

    child<QCheckBox>(form, "ConstantCheckBox")->setChecked(true);
    form.ConstantCheckBoxClick();
    EXPECT_EQ(child<QLineEdit>(form, "NameLabeledEdit")->text(), "Скорость света");
    EXPECT_FALSE(child<QLineEdit>(form, "NameLabeledEdit")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(form, "RatedCheckBox")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
    // The constant has no unit, so the variable keeps none.
    form.applyTo(*record);
    EXPECT_EQ(record->Tie, nullptr);
    EXPECT_EQ(VariableList::constantText(*record), "да");

    child<QCheckBox>(form, "ConstantCheckBox")->setChecked(false);
    form.ConstantCheckBoxClick();
    EXPECT_TRUE(child<QLineEdit>(form, "NameLabeledEdit")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(form, "RatedCheckBox")->isEnabled());
}

TEST_F(VariableDialogTest, OKNeedsAQuantityAndAMeasureWhenMeasured) {
    TVarPropsForm form;
    form.load(*variable("x", "", nullptr), false);
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
    child<QCheckBox>(form, "RatedCheckBox")->setChecked(true);
    child<TTieFrame>(form, "TieFrame")->RatedCheckBoxClick();
    EXPECT_FALSE(child<QPushButton>(form, "OKButton")->isEnabled());
    child<TIDComboBox>(form, "QuantitiesIDComboBox")->setSelectedID(time);
    child<TTieFrame>(form, "TieFrame")->QuantitiesIDComboBoxChange();
    EXPECT_FALSE(child<QPushButton>(form, "OKButton")->isEnabled());
    child<TIDComboBox>(form, "MeasuresIDComboBox")->setSelectedID(second);
    child<TTieFrame>(form, "TieFrame")->MeasuresIDComboBoxChange();
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
}

TEST_F(VariableDialogTest, RestrictedDialogOffersOnlyAnotherMeasure) {
    addConstant("s", "Путь", 1, lengthInMetres);
    TVarPropsForm form;
    form.load(*variable("s", "Путь", lengthInMetres), true);
    EXPECT_FALSE(child<QLineEdit>(form, "NameLabeledEdit")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(form, "ConstantCheckBox")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(form, "RatedCheckBox")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "AllQuantitiesButton")->isEnabled());
    EXPECT_FALSE(child<TIDComboBox>(form, "QuantitiesIDComboBox")->isEnabled());
    EXPECT_FALSE(child<QLabel>(form, "QuantitiesLabel")->isEnabled());
    EXPECT_TRUE(child<TIDComboBox>(form, "MeasuresIDComboBox")->isEnabled());
}

TEST_F(VariableDialogTest, EntryStoresTheDialogOnOKAndNothingOnCancel) {
    Owned<Variable> record = variable("v", "Было", nullptr);
    platform.dialogDrivers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TVarPropsForm &>(dialog);
        EXPECT_EQ(form.windowTitle(), "Изменить переменную");
        child<QLineEdit>(form, "NameLabeledEdit")->setText(QString(300, QChar(u'ж')));
        form.NameLabeledEditChange();
        child<TTieFrame>(form, "TieFrame")->load(nullptr);
        return int(QDialog::Accepted);
    });
    record->Tie = lengthInMetres;
    EXPECT_TRUE(runVariableDialog(EditMode::Change, record.get()));
    EXPECT_EQ(fieldText(record->Description), QString(255, QChar(u'ж')));
    EXPECT_EQ(record->Tie, nullptr);

    platform.dialogDrivers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TVarPropsForm &>(dialog);
        child<QLineEdit>(form, "NameLabeledEdit")->setText("Другое");
        form.NameLabeledEditChange();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(runVariableDialog(EditMode::Change, record.get()));
    EXPECT_EQ(fieldText(record->Description), QString(255, QChar(u'ж')));
}

// ---- constant and group ----

using ConstantDialogTest = UnitsBase;

TEST_F(ConstantDialogTest, OKNeedsMarkNameAndWhenMeasuredBothChoices) {
    struct Case {
        const char *mark, *name;
        bool rated;
        Quantity *quantity;
        Measure *measure;
        bool ok;
    } cases[] = {
        {"g", "Ускорение", false, nullptr, nullptr, true}, {"", "Ускорение", false, nullptr, nullptr, false},
        {"g", "", false, nullptr, nullptr, false},         {"g", "Ускорение", true, nullptr, nullptr, false},
        {"g", "Ускорение", true, time, nullptr, false},    {"g", "Ускорение", true, time, second, true},
    };
    for (const Case &c : cases) {
        ConstantProperties properties;
        properties.setMark(c.mark);
        properties.setName(c.name);
        TieChoice tie;
        tie.setRated(c.rated);
        if (c.quantity) tie.chooseQuantity(c.quantity);
        if (c.measure) tie.chooseMeasure(c.measure);
        EXPECT_EQ(properties.okEnabled(tie), c.ok) << c.mark << "|" << c.name << "|" << c.rated;
    }
}

TEST_F(ConstantDialogTest, TextsAreCutToTheirFields) {
    ConstantProperties constant;
    constant.setMark(QString(30, u'к'));
    constant.setName(QString(200, u'н'));
    EXPECT_EQ(fieldText(constant.workingCopy().Mark), QString(25, u'к'));
    EXPECT_EQ(fieldText(constant.workingCopy().Name), QString(127, u'н'));
    GroupProperties group;
    group.setName(QString(100, u'г'));
    EXPECT_EQ(fieldText(group.workingCopy().Name), QString(63, u'г'));
    VariableProperties variable;
    variable.setDescription(QString(300, u'о'));
    EXPECT_EQ(fieldText(variable.workingCopy().Description), QString(255, u'о'));
}

TEST_F(ConstantDialogTest, FormKeepsTheValueExactAndOKFollowsTheRule) {
    Constant *stored = addConstant("e", "Число e", 2.71828182845904523536L, nullptr);
    TConstantPropsForm form;
    form.load(*stored);
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
    EXPECT_EQ(form.workingCopy().Value, stored->Value);

    child<QCheckBox>(form, "RatedCheckBox")->setChecked(true);
    child<TTieFrame>(form, "TieFrame")->RatedCheckBoxClick();
    child<QLineEdit>(form, "NameLabeledEdit")->setText("Основание натуральных логарифмов");
    EXPECT_FALSE(child<QPushButton>(form, "OKButton")->isEnabled());
    child<TIDComboBox>(form, "QuantitiesIDComboBox")->setSelectedID(length);
    child<TTieFrame>(form, "TieFrame")->QuantitiesIDComboBoxChange();
    child<TIDComboBox>(form, "MeasuresIDComboBox")->setSelectedID(kilometre);
    child<TTieFrame>(form, "TieFrame")->MeasuresIDComboBoxChange();
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
    EXPECT_EQ(form.selectedTie(), FindUniqueObject(okTie, "", length, kilometre));

    child<TRealEdit>(form, "ValueRealEdit")->setText("1,5е3");
    EXPECT_EQ(form.workingCopy().Value, 1500.0L);
    child<QLineEdit>(form, "MarkLabeledEdit")->setText(QString(30, u'м'));
    EXPECT_EQ(child<QLineEdit>(form, "MarkLabeledEdit")->text().size(), 25);
}

TEST_F(ConstantDialogTest, GroupNeedsAName) {
    TGroupPropsForm form;
    EXPECT_FALSE(child<QPushButton>(form, "OKButton")->isEnabled());
    Group *parent = addGroup("Механика");
    Owned<Group> group = tessarin::newRecord<Group>();
    group->Parent = parent;
    form.load(*group);
    EXPECT_FALSE(child<QPushButton>(form, "OKButton")->isEnabled());
    child<QLineEdit>(form, "NameLabeledEdit")->setText("Кинематика");
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isEnabled());
    EXPECT_EQ(fieldText(form.workingCopy().Name), "Кинематика");
    EXPECT_EQ(form.workingCopy().Parent, parent);
}

TEST_F(ConstantDialogTest, EditsRefuseWhatARecordCannotHold) {
    TConstantPropsForm constant;
    TGroupPropsForm group;
    TVarPropsForm variable;
    for (QLineEdit *edit :
         {child<QLineEdit>(constant, "MarkLabeledEdit"), child<QLineEdit>(constant, "NameLabeledEdit"),
          child<QLineEdit>(group, "NameLabeledEdit"), child<QLineEdit>(variable, "NameLabeledEdit")}) {
        for (QChar typed : QStringLiteral("Ёж中€")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QApplication::sendEvent(edit, &key);
        }
        EXPECT_EQ(edit->text(), QStringLiteral("Ёж€")) << edit->objectName().toStdString();
    }
}

// ---- picture frame ----

class PictureTest : public EditorsOnBase {
  protected:
    bool bit(const Picture &picture, int x, int y) { return picture.Bits[y * 30 + x / 8] >> (x % 8) & 1; }
    QString file(const QString &name) const { return dir.filePath(name); }
};

TEST_F(PictureTest, SmallBitmapLandsInTheTopLeftCornerAndOnlyNonWhiteIsInk) {
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(99, 49, qRgb(255, 0, 0));
    image.setPixel(50, 20, qRgb(254, 255, 255));
    ASSERT_TRUE(image.save(file("small.bmp")));

    PictureHolder holder;
    ASSERT_FALSE(holder.loadFile(file("small.bmp")).has_value());
    ASSERT_NE(holder.picture(), nullptr);
    EXPECT_EQ(holder.image().size(), QSize(240, 240));
    int ink = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) ink += bit(*holder.picture(), x, y);
    EXPECT_EQ(ink, 3);
    EXPECT_TRUE(bit(*holder.picture(), 0, 0));
    EXPECT_TRUE(bit(*holder.picture(), 99, 49));
    EXPECT_TRUE(bit(*holder.picture(), 50, 20));
    EXPECT_TRUE(holder.clearEnabled());
}

// A large image is cut to its corner; one too large to decode is refused
// by name, the previous picture kept.
TEST_F(PictureTest, LargeImageIsCutHugeOneRefusedAndTransparencyIsBackground) {
    QImage large(1000, 700, QImage::Format_RGB32);
    large.fill(Qt::white);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 239; ++x) large.setPixel(x, y, qRgb(0, 0, 90));
    ASSERT_TRUE(large.save(file("large.png")));
    PictureHolder holder;
    ASSERT_FALSE(holder.loadFile(file("large.png")).has_value());
    EXPECT_TRUE(bit(*holder.picture(), 238, 239));
    EXPECT_FALSE(bit(*holder.picture(), 239, 0));

    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.setColor(0, qRgb(255, 255, 255));
    huge.setColor(1, qRgb(0, 0, 0));
    huge.fill(0);
    ASSERT_TRUE(huge.save(file("huge.bmp")));
    huge = QImage();
    const std::optional<QString> refused = holder.loadFile(file("huge.bmp"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->endsWith("Картинка слишком велика")) << refused->toStdString();
    EXPECT_TRUE(bit(*holder.picture(), 238, 239));

    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(file("clear.png")));
    ASSERT_FALSE(holder.loadFile(file("clear.png")).has_value());
    EXPECT_FALSE(bit(*holder.picture(), 0, 0));
}

TEST_F(PictureTest, UnreadableFileIsNamedAndThePreviousPictureStays) {
    Owned<Picture> stored = tessarin::newRecord<Picture>();
    stored->Bits[0] = 1;
    PictureHolder holder;
    holder.load(stored.get());
    ASSERT_NE(holder.picture(), stored.get());

    // A bitmap header that promises 10,000 x 10,000 pixels and has none.
    QByteArray damaged("BM");
    damaged += QByteArray::fromHex("36000000000000003600000028000000102700001027000001001800");
    damaged += QByteArray(24, '\0');
    const QString path = file("damaged.bmp");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    for (const QString &bad : {path, file("missing.bmp")}) {
        const std::optional<QString> failure = holder.loadFile(bad);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith("Не удалось загрузить картинку из файла")) << failure->toStdString();
        EXPECT_EQ(holder.picture()->Bits[0], 1);
    }
    holder.clear();
    EXPECT_EQ(holder.picture(), nullptr);
    EXPECT_FALSE(holder.clearEnabled());
}

TEST_F(PictureTest, FrameLoadsThroughTheOpenPictureDialogAndShowsFailures) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(file("black.bmp")));
    TPictureFrame frame;
    frame.load(nullptr);
    EXPECT_FALSE(child<QPushButton>(frame, "ClearPictureButton")->isEnabled());

    platform.fileAnswers = {file("black.bmp"), file("missing.bmp")};
    frame.LoadPictureButtonClick();
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_EQ(platform.fileDialogs[0].caption, "Загрузить картинку");
    EXPECT_TRUE(platform.fileDialogs[0].filter.startsWith("Картинки (BMP)|*.bmp|"));
    ASSERT_NE(frame.picture(), nullptr);
    EXPECT_EQ(frame.picture()->Bits[0], 0xFF);
    EXPECT_TRUE(child<QPushButton>(frame, "ClearPictureButton")->isEnabled());

    frame.LoadPictureButtonClick();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(frame.picture()->Bits[0], 0xFF);

    frame.ClearPictureButtonClick();
    EXPECT_EQ(frame.picture(), nullptr);
    EXPECT_FALSE(child<QPushButton>(frame, "ClearPictureButton")->isEnabled());
}

}  // namespace
}  // namespace tessarin::testing
