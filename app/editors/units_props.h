// The composite-unit dialog's model: the composite unit it borrows from the
// measure dialog, the unit chosen in "Единицы в составе:", and the mark,
// name and coefficient it shows, formed again after each prefix choice.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "editors/composite_unit.h"

namespace tessarin {

// The 17 items of "Приставки (множители):": "нет (1)", then each prefix
// name of the engine followed by its multiplier, "дека(10)" ... "атто(10^-18)".
QStringList prefixItems();

class UnitsProps {
  public:
    UnitsProps() = default;

    // Shows the measure dialog's mark, name and coefficient and attaches
    // `unit` (not owned); the first component is chosen.
    void Open(CompositeUnit *unit, const QString &mark, const QString &name, long double coefficient);

    // The component marks, in the engine's order.
    const QStringList &units() const { return units_; }
    QString selectedUnit() const { return selected_; }
    // Choosing a component shows its prefix.
    void selectUnit(const QString &unit);
    // The prefix of the chosen component (0 for none).
    int prefix() const { return prefix_; }
    // A click on prefix `index`: gives it to the chosen component and forms
    // mark, name and coefficient again.  The prefix the component already
    // has changes nothing.
    void clickPrefix(int index);

    QString mark() const { return mark_; }
    QString name() const { return name_; }
    long double coefficient() const { return coefficient_; }

  private:
    CompositeUnit *unit_ = nullptr;
    QStringList units_;
    QString selected_;
    int prefix_ = 0;
    QString mark_, name_;
    long double coefficient_ = 1;
};

}  // namespace tessarin
