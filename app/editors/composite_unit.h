// A composite unit (кг*м^2/с^2) as the engine parses it: the owning handle of
// its composition and the calls the measure and composite-unit dialogs make,
// with texts converted where they leave the engine.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "editors/dimensions.h"
#include "engine/engine.h"

namespace tessarin {

class CompositeUnit {
  public:
    // Parses `mark`; the engine's result code of the parse is `parseCode()`.
    explicit CompositeUnit(const QString &mark);

    uint16_t parseCode() const { return parseCode_; }

    // The marks of the component units, in the engine's order.
    QStringList units() const;
    // Tells the composition what each component is: entries "mark=name=
    // coefficient=L,M,T,I,Q,N,J,R,S" joined by ";".
    void correct(const QByteArray &information);

    QString mark() const;
    QString name() const;
    long double multiplier() const;
    Exponents dimension() const;

    uint8_t prefix(const QString &unit) const;
    void setPrefix(const QString &unit, uint8_t prefix);

  private:
    engine::CompositionHandle handle_;
    uint16_t parseCode_ = 0;
};

// The engine's prefix names in prefix order, the first (no prefix) empty.
QStringList prefixNames();

}  // namespace tessarin
