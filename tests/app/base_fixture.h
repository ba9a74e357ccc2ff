// Small bases built in a test: the main window is started on an empty base
// in a scratch program directory, the test adds its records through the
// base library, and `refill` shows them as a base change does.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "app/main_form_access.h"
#include "app/recording_editors.h"
#include "app/recording_platform.h"
#include "base.h"
#include "main/configuration.h"
#include "main/main_form.h"
#include "main/paths.h"
#include "platform/text.h"

namespace tessarin::testing {

template <typename Record>
Record *stored(ObjectKind kind, Record *record) {
    EXPECT_EQ(AddToBase(kind, record), 0xFF) << "the base refused a record of kind " << int(kind);
    return record;
}

template <typename Record>
Record *newRecord(ObjectKind kind) {
    return static_cast<Record *>(NewObject(kind));
}

inline Group *addGroup(const QString &name, Group *parent = nullptr) {
    auto *group = newRecord<Group>(okGroup);
    toField(name, group->Name, sizeof group->Name);
    group->Parent = parent;
    return stored(okGroup, group);
}

inline Complex *addComplex(const QString &name, Group *group, Picture *picture = nullptr) {
    auto *complex = newRecord<Complex>(okComplex);
    toField(name, complex->Name, sizeof complex->Name);
    complex->Group = group;
    complex->Picture = picture;
    return stored(okComplex, complex);
}

inline Formula *addFormula(const QString &description, const QString &content, Group *group,
                           Complex *complex = nullptr, Picture *picture = nullptr) {
    auto *formula = newRecord<Formula>(okFormula);
    toField(description, formula->Description, sizeof formula->Description);
    toField(content, formula->Content, sizeof formula->Content);
    formula->Group = group;
    formula->Complex = complex;
    formula->Picture = picture;
    return stored(okFormula, formula);
}

inline DimensionClass *addDimension(const std::array<int8_t, 9> &exponents) {
    auto *dimension = newRecord<DimensionClass>(okDimensionClass);
    std::copy(exponents.begin(), exponents.end(), dimension->Exponent);
    return stored(okDimensionClass, dimension);
}

inline Quantity *addQuantity(const QString &name, DimensionClass *dimension) {
    auto *quantity = newRecord<Quantity>(okQuantity);
    toField(name, quantity->Name, sizeof quantity->Name);
    quantity->DimensionClass = dimension;
    return stored(okQuantity, quantity);
}

inline Measure *addMeasure(const QString &mark, const QString &name, long double coefficient,
                           DimensionClass *dimension) {
    auto *measure = newRecord<Measure>(okMeasure);
    toField(mark, measure->Mark, sizeof measure->Mark);
    toField(name, measure->Name, sizeof measure->Name);
    measure->Coefficient = coefficient;
    measure->DimensionClass = dimension;
    return stored(okMeasure, measure);
}

inline Tie *addTie(Quantity *quantity, Measure *measure) {
    auto *tie = newRecord<Tie>(okTie);
    tie->Quantity = quantity;
    tie->Measure = measure;
    return stored(okTie, tie);
}

inline Constant *addConstant(const QString &mark, const QString &name, long double value, Tie *tie) {
    auto *constant = newRecord<Constant>(okConstant);
    toField(mark, constant->Mark, sizeof constant->Mark);
    toField(name, constant->Name, sizeof constant->Name);
    constant->Value = value;
    constant->Tie = tie;
    return stored(okConstant, constant);
}

inline Variable *addVariable(const QString &mark, const QString &description, Complex *complex,
                             Formula *formula, Tie *tie = nullptr) {
    auto *variable = newRecord<Variable>(okVariable);
    toField(mark, variable->Mark, sizeof variable->Mark);
    toField(description, variable->Description, sizeof variable->Description);
    variable->Complex = complex;
    variable->Formula = formula;
    variable->Tie = tie;
    return stored(okVariable, variable);
}

// A picture with one ink pixel at its top left corner.
inline Picture *addPicture() {
    auto *picture = newRecord<Picture>(okPicture);
    picture->Bits[0] = 1;
    return stored(okPicture, picture);
}

// The program lives in a scratch directory that is also the working
// directory, as the program's entry arranges; messages and dialogs go to
// `platform`.
class InProgramDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        setProgramDirectory(program.path());
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(program.path());
    }
    void TearDown() override {
        setProgramDirectory({});
        QDir::setCurrent(previousDirectory);
    }

    QString inProgram(const QString &name) const { return program.filePath(name); }
    static void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir program;
    QString previousDirectory;
    RecordingPlatform platform;
    RecordingEditors editors;
};

// The main window on an empty base of its own.
class WindowOnBase : public InProgramDirectory {
  protected:
    void SetUp() override {
        InProgramDirectory::SetUp();
        Configuration config;
        config.baseName = QStringLiteral("Data.tob");
        writeFile(inProgram(QStringLiteral("Tessarin.tcf")), encodeConfiguration(config));
        form = std::make_unique<TMainForm>();
        form->show();
        platform.messages.clear();
    }
    void TearDown() override {
        form.reset();
        InProgramDirectory::TearDown();
    }

    // Shows the base's records as after connecting the base.
    void refill() {
        form->FillQuantities(nullptr);
        form->FillMeasures(nullptr, nullptr);
        form->FillConstants(nullptr);
        form->ShowLevel(0, nullptr, nullptr, 0);
        form->RefreshCommands();
    }

    // The texts of one column of a grid, row by row.
    static QStringList column(const TSpecialGrid *grid, int column) {
        QStringList texts;
        for (int row = 0; row < grid->RowCount(); ++row) texts << grid->CellText(column, row);
        return texts;
    }

    std::unique_ptr<TMainForm> form;
};

}  // namespace tessarin::testing
