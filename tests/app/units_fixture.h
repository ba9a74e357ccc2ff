// A base to build units on: lengths, times, masses and energies with a few
// measures, so that composite units such as кг*м^2/с^2 have their
// components and their quantities.
#pragma once

#include "app/editors_fixture.h"

namespace tessarin::testing {

class UnitsOnBase : public EditorsOnBase {
  protected:
    void SetUp() override {
        EditorsOnBase::SetUp();
        length = addDimension(1);
        time = addDimension(0, 0, 1);
        mass = addDimension(0, 1);
        energy = addDimension(2, 1, -2);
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
        addTie(lengthQuantity, metre);
        addTie(distance, metre);
        addTie(lengthQuantity, kilometre);
        addTie(timeQuantity, second);
        addTie(massQuantity, kilogram);
    }

    DimensionClass *length, *time, *mass, *energy;
    Quantity *lengthQuantity, *distance, *timeQuantity, *massQuantity, *work, *heat;
    Measure *metre, *kilometre, *second, *kilogram;
};

}  // namespace tessarin::testing
