// The editors' dialogs on a small base of their own: no main window, only
// the two libraries started in a scratch directory, and a few quantities and
// units to build composite units from.
#pragma once

#include <gtest/gtest.h>

#include "app/base_fixture.h"
#include "base.h"
#include "solver.h"

namespace tessarin::testing {

class EditorsOnBase : public InProgramDirectory {
  protected:
    void SetUp() override {
        InProgramDirectory::SetUp();
        BaseInit(inProgram(QStringLiteral("Data.tob")).toLocal8Bit().constData());
        SolverInit();
        length = addDimension({1, 0, 0, 0, 0, 0, 0, 0, 0});
        time = addDimension({0, 0, 1, 0, 0, 0, 0, 0, 0});
        mass = addDimension({0, 1, 0, 0, 0, 0, 0, 0, 0});
        energy = addDimension({2, 1, -2, 0, 0, 0, 0, 0, 0});
        lengthQuantity = addQuantity(QStringLiteral("Длина"), length);
        distance = addQuantity(QStringLiteral("Расстояние"), length);
        timeQuantity = addQuantity(QStringLiteral("Время"), time);
        massQuantity = addQuantity(QStringLiteral("Масса"), mass);
        work = addQuantity(QStringLiteral("Работа"), energy);
        heat = addQuantity(QStringLiteral("Теплота"), energy);
        metre = addMeasure(QStringLiteral("м"), QStringLiteral("метр"), 1, length);
        kilometre = addMeasure(QStringLiteral("км"), QStringLiteral("километр"), 1000, length);
        second = addMeasure(QStringLiteral("с"), QStringLiteral("секунда"), 1, time);
        kilogram = addMeasure(QStringLiteral("кг"), QStringLiteral("килограмм"), 1, mass);
        metreOfLength = addTie(lengthQuantity, metre);
        addTie(distance, metre);
        addTie(lengthQuantity, kilometre);
        addTie(timeQuantity, second);
        addTie(massQuantity, kilogram);
    }
    void TearDown() override {
        SolverDone();
        BaseDone();
        InProgramDirectory::TearDown();
    }

    DimensionClass *length, *time, *mass, *energy;
    Quantity *lengthQuantity, *distance, *timeQuantity, *massQuantity, *work, *heat;
    Measure *metre, *kilometre, *second, *kilogram;
    Tie *metreOfLength;
};

}  // namespace tessarin::testing
